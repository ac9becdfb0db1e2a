#pragma once
// The grain dealer's supplier payment plan as "FORMA DE PAGAMENTO DO CUPOM"
// builds it: the payment kind of a code, single payments, cheques and
// instalments one by one with the remainder on the last, card instalments
// in one run, due dates moved off the weekend, and the closing checks.
// The rows go into tbPagtoCompra through TdtmDocumento.

#include "backoffice/purchasing/TdtmDocumento.h"
#include "core/Money.h"

#include <QDate>
#include <QString>

#include <optional>

class TNucleo;

namespace paymentplan {

// What a note's editor opens the plan with ("&Pagamento" of the grain
// dealer): the note (number, store, dates, invoice, supplier, collection
// store) and the purchase's products, additions and discount.
struct PlanRequest {
    QString number, store, entryDate, issueDate, invoice, supplier, collection;
    Money products, additions, discount;
};

namespace texts {
inline const QString NotRegistered = QStringLiteral("Forma de Pagamento não Cadastrada!!!");
inline const QString InvalidCode = QStringLiteral("Código Inválido!!!");
inline const QString NoPlan = QStringLiteral("Você Precisa Definir a Forma de Pagamento!!!");
inline const QString Short =
    QStringLiteral("Soma de Pagamentos Inferior ao Total da Compra!!!\n\rFavor Verificar Cada Pagamento Novamente.");
inline const QString FewInstalments = QStringLiteral("Quantidade de Parcelas Abaixo do Permitido!!!\n\rO Limite Mínimo é de 1.");
inline const QString FewDays = QStringLiteral("Quantidade de Dias Abaixo do Permitido!!!\n\rO Mínimo Permitido é de 0.");
inline const QString NoChequeValue = QStringLiteral("Você precisa Informar o Valor do Cheque");
inline const QString NoInstalmentValue = QStringLiteral("Você precisa Informar o Valor da Parcela");
} // namespace texts

// Sunday moves one day on, Saturday two (both to the Monday).
QDate MoveOffWeekend(const QDate& d);

// The panels of the kinds.
enum class Panel { Registered, Cheque, Card, Instalments };
struct Kind {
    QString code;   // "000" .. "006"
    QString text;   // "BOL", "CHE", "DIN", "DUP", "DEP", "TED", "CAR"
    Panel panel;
    bool seriesFields;   // instalments, days, interval and bank enabled
};
// The kind of a three-digit code; nothing for another code.
std::optional<Kind> KindOf(const QString& code);
// The fixed list "000   BOLETO" .. "006   CARTÃO".
QStringList OperationList();

// The note the plan belongs to.
struct Note {
    QString number, store, invoice, supplier, billedCompany;
    QDateTime entryDate;
    QDate issueDate;
    Money products, additions, discount;
    Money Total() const { return products + additions - discount; }
};

class PaymentPlan {
public:
    enum class ChooseResult { Chosen, NotRegistered, Invalid };
    enum class Finish { NoPlan, Short, Done };

    PaymentPlan(TNucleo& nucleo, const Note& note, const QString& system, const QString& user);

    TdtmDocumento& documents() { return m_documents; }
    TdtmDocumento::PlanKey Key() const;
    Money Total() const { return m_note.Total(); }
    Money Paid();
    // TOTAL - PAGO when positive, else 0.
    Money Balance();

    // The dialog opens: the note's plan and its titles are erased.
    void Start();
    // "FECHAR": the plan and its titles are erased.
    void Cancel();
    // A code typed: the kind with its audit row; the counter restarts.
    ChooseResult Choose(const QString& code);
    const std::optional<Kind>& kind() const { return m_kind; }

    // "DIN", "DEP", "TED" (and any kind run as one payment): one row
    // "<invoice>-01/<nn>" due today + days; the value as typed for one
    // instalment, else rounded to cents.
    void AddSinglePayment(Money value, int instalments, int days, const QString& bank, const QDate& today);

    // Cheques, and instalments of "BOL" and "DUP": one per call, the last
    // taking what remains of the value. The value and the instalments are
    // the header's (taken at the first). Returns false when every
    // instalment is already in.
    struct SeriesStep {
        Money nextOffered;   // the share, or the remainder for the last
        QDate nextDue;
        bool lastIsFixed = false;   // the last instalment's value is read-only
        bool finished = false;      // every instalment in
    };
    std::optional<SeriesStep> AddSeriesEntry(Money value, int instalments, Money typed, const QDate& due, const QString& observation,
                                             int interval, const QDate& today);
    int counter() const { return m_counter; }

    // Card: every instalment at once, the share each and the remainder on
    // the last, due today + interval x n.
    void AddCardInstalments(Money value, int instalments, int interval, const QDate& today);

    // "OK": refused without rows or below the purchase total; the change
    // (PAGO - TOTAL) when more was paid.
    Finish Close(Money* change = nullptr);

private:
    void append(const QString& number, int instalments, const QDate& due, Money value, const QString& bank, const QString& observation);
    QString logTail() const;

    TNucleo& m_nucleo;
    Note m_note;
    QString m_system, m_user;
    TdtmDocumento m_documents;
    std::optional<Kind> m_kind;
    int m_counter = 1;
    Money m_remaining, m_share;
};

} // namespace paymentplan
