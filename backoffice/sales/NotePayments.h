#pragma once
// The small dialogs the document lists open on a note, without a window:
// the registered payments with their instalments and the change of the
// payments, the search of confirmed notes, the cancellation reason and the
// customer's name of a sale being keyed.

#include "backoffice/sales/DeliveryData.h"
#include "core/RowSet.h"
#include "core/Money.h"

#include <QDateTime>
#include <QSqlRecord>
#include <QString>

#include <functional>
#include <optional>

class TNucleo;

namespace salenotes {

// Who opens the payments view or the payment form, for the program's run:
// 1 the document list, 2 the sale-notes list, 3 the customer screens (view
// only).
int& PaymentScreenOrigin();

// A note and the sale totals its payment form starts from.
struct PaymentNote {
    QString number, store;
    QDateTime date;
    Money tableValue, surcharge, discount;
};

// "PAGAMENTOS REGISTRADOS".
class TfrmVerPagamentoNotaRules {
public:
    static QString Caption() { return QStringLiteral("WJX Quorvel"); }
    static QString Title() { return QStringLiteral("PAGAMENTOS REGISTRADOS"); }
    static QString NoPaymentText() { return QStringLiteral("Não existe pagamento para essa VENDA!"); }
    static QString SettledText() { return QStringLiteral("Pagamento Já Registrado no Contas a Receber. Você Não Pode Mais Alterá-lo"); }
    static QString ChangeRight() { return QStringLiteral("GeralAlterarPagamento"); }
    static QString AuditText(const PaymentNote& n);

    // Which instalment grid the current payment line shows.
    enum class Grid { Unchanged, Cheque, Card };

    TfrmVerPagamentoNotaRules(TNucleo& nucleo, const QString& system, const QString& user);

    // The supervisor's permission (mode 2, level 8).
    std::function<bool(const QString& right)> askPermission;
    // The payment form bound to the note with its totals and discount
    // percentage; true when it changed the payments.
    std::function<bool(const PaymentNote& note, Money percent)> openPaymentForm;

    // The payment lines (DESCRI, VLRPAG, TROCO, QTDPRC, NUMDIA and the kind
    // flags), the first one current; with none, the notice.
    int Open(const PaymentNote& note, int origin);
    const QList<QSqlRecord>& Lines() const { return m_lines.rows; }
    int CurrentLine() const { return m_lines.current; }
    // The line's instalments are read again and the grid chosen.
    void SetCurrentLine(int row);
    const QList<QSqlRecord>& Instalments() const { return m_instalments; }
    Grid InstalmentGrid() const { return m_grid; }

    // F3: refused when an instalment of the line's form is settled, then
    // the permission; the payment form (origins 1 and 2). The audit entry
    // only when the payments were changed. The lines are read again.
    void ChangePayments();

private:
    void readLines();

    TNucleo& m_nucleo;
    QString m_system, m_user;
    PaymentNote m_note;
    int m_origin = 2;
    RowSet m_lines;
    QList<QSqlRecord> m_instalments;
    Grid m_grid = Grid::Unchanged;
};

// "PESQUISA DE NOTAS": the confirmed, not cancelled sale notes of a period.
class TfrmPesquisaListaNotasRules {
public:
    static QString Caption() { return QStringLiteral("WJX Quorvel"); }
    static QString Title() { return QStringLiteral("PESQUISA DE NOTAS"); }
    static QString InvalidDateText() { return QStringLiteral("Data Inválida !!!"); }

    // The chosen note, shared with the caller, whose store value is also
    // the search's store filter.
    struct Result {
        QString number, dateText, store;
    };
    static Result& result();

    explicit TfrmPesquisaListaNotasRules(TNucleo& nucleo, Result& result = TfrmPesquisaListaNotasRules::result());

    struct Filter {
        QString start{}, end{};   // dd/mm/yyyy
        QString order{}, fiscalNumber{}, customer{}, plate{};
    };
    // Reads only. A period that is not two dates searches nothing (false,
    // with the notice). An empty text adds no condition, so notes without a
    // fiscal number are found too.
    bool SearchNotes(const Filter& f);
    const QList<QSqlRecord>& rows() const { return m_rows.rows; }
    int current() const { return m_rows.current; }
    void setCurrent(int row);
    // The current row becomes the result; false without one.
    bool Choose();

private:
    TNucleo& m_nucleo;
    Result& m_result;
    RowSet m_rows;
};

// "MOTIVO DE CANCELAMENTO".
class TfrmMotivCancelRules {
public:
    static QString Caption() { return QStringLiteral("WJX Quorvel"); }
    static QString Title() { return QStringLiteral("MOTIVO DE CANCELAMENTO"); }
    static QString EmptyReasonText() { return QStringLiteral("VOCÊ PRECISA INFORMAR UM MOTIVO PARA O CANCELAMENTO"); }

    void Open();
    // A reason of blanks only is refused (false); the reason is the whole
    // text as typed.
    bool Ok(const QString& text);
    void Cancel();
    bool Confirmed() const { return m_confirmed; }
    QString Reason() const { return m_reason; }

private:
    bool m_confirmed = false;
    QString m_reason;
};

// "INFORME O NOME DO CLIENTE".
class TfrmPedeNomeClienteRules {
public:
    static QString Caption() { return QStringLiteral("Atendimento"); }
    static QString Title() { return QStringLiteral("INFORME O NOME DO CLIENTE"); }
    static QString EmptyNameText() { return QStringLiteral("VOCÊ PRECISA INFORMAR O NOME DO CLIENTE!!"); }

    explicit TfrmPedeNomeClienteRules(PendingDelivery& pending = PendingDelivery::instance()) : m_pending(pending) {}
    // The sale screen's customer label.
    std::function<void(const QString& name)> showCustomerName;
    // Enter: false with an empty name; otherwise the first delivery remark
    // names the customer.
    bool Enter(const QString& name);

private:
    PendingDelivery& m_pending;
};

} // namespace salenotes
