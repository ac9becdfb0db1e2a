#pragma once
// Around a finished document: its items with the return of lines to the
// till's sale screen and the change of their executor, the executor's code,
// and the change-due notice.

#include "backoffice/sales/Tdmpedidos.h"
#include "core/Money.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class TNucleo;

namespace noteitems {

// The till's sale screen as the items view hands it returned lines: each
// line as an entry of its product, then the sale's customer and the
// returned document. The till's sale screen implements it; the back office
// has none.
class ReturnReceiver {
public:
    virtual ~ReturnReceiver() = default;
    virtual void AddEntry(const QString& productCode, const QString& direction, Money quantity) = 0;
    // The kept customer chosen as the sale's customer.
    virtual void SelectSaleCustomer(const QString& customerCode) = 0;
    virtual void SetReturnedDocument(const QString& customerCode, const QString& number, const QString& dateText,
                                     const QString& store) = 0;
    // Operation label, responsible group caption and seller label.
    virtual void SetLabels(const QString& operation, const QString& responsible, const QString& seller) = 0;
};

// "ITENS DA NOTA": the items of one document (Tdmpedidos::qrItensNota).
class NoteItemsView {
public:
    using Permission = std::function<bool(const QString& right)>;
    // The executor dialog for one line: the code chosen, none when closed without OK.
    using ExecutorChoice = std::function<std::optional<QString>(const QSqlRecord& line)>;
    using Clock = std::function<QDate()>;

    NoteItemsView(TNucleo& nucleo, const QString& user);

    static QString Title() { return QStringLiteral("ITENS DA NOTA"); }
    static QString HelpLine() { return QStringLiteral("F4 - Lançar itens para devolução   F8 - Trocar Executor"); }

    void SetCustomerCode(const QString& code) { m_customer = code; }
    QString CustomerCode() const { return m_customer; }
    void SetReturnReceiver(ReturnReceiver* r) { m_receiver = r; }
    void SetPermission(Permission p) { m_permission = std::move(p); }
    void SetClock(Clock c) { m_clock = std::move(c); }

    int Open(const QString& number, const QString& store, const QDateTime& date, int status);
    const QList<QSqlRecord>& rows() const { return m_pedidos.qrItensNota().rows; }

    // True when the line may NOT be returned: the sale is more than 15 days
    // old, or this product of that document was returned before (each with
    // its warning).
    bool CheckReturnAllowed(const QString& number, const QString& dateText, const QString& store, const QString& productCode);
    // F4 on the selected lines (indexes into rows()); the number of lines handed over.
    int ReturnSelected(const QList<int>& selected);
    // F8 on the selected lines; the number of lines changed.
    int ChangeExecutor(const QList<int>& selected, const ExecutorChoice& choose);

private:
    bool noSelection(const QList<int>& selected) const;

    TNucleo& m_nucleo;
    QString m_user;
    Tdmpedidos m_pedidos;
    QString m_number, m_store;
    QDateTime m_date;
    int m_status = 1;
    QString m_customer;
    ReturnReceiver* m_receiver = nullptr;
    Permission m_permission;
    Clock m_clock;
};

// "INFORME O EXECUTOR": the code typed for the new executor of a line. The
// check of a typed executor code is this one routine wherever an executor
// is keyed (here and in the attendance's price dialog).
class ExecutorCode {
public:
    explicit ExecutorCode(TNucleo& nucleo) : m_nucleo(nucleo) {}
    static QString Title() { return QStringLiteral("INFORME O EXECUTOR"); }
    static QString NotANumberText() { return QStringLiteral("Você precisa informar um código número válido."); }
    static QString UnknownText() { return QStringLiteral("Código não Localizado bo Cadastro de Funcionários"); }

    // A typed code checked: the code written with five digits (empty when
    // it is no number), the employee's short name, and the refusal's text
    // (empty when the code is an employee's).
    struct Checked {
        QString code, name, refusal;
        bool accepted() const { return refusal.isEmpty(); }
    };
    using Lookup = std::function<std::optional<QString>(const QString& code)>;
    static Checked Check(const QString& typed, const Lookup& lookup);
    // The short name of the employee with the five-digit code, trimmed, or
    // nothing when no employee has it.
    static std::optional<QString> LookUp(TNucleo& nucleo, const QString& code);

    // Leaving the code field: the code as five digits and the employee's
    // short name, or nothing after the warning that says why.
    std::optional<QString> Leave(const QString& typed);
    // The employee's short name, or nothing when no employee has the code.
    std::optional<QString> LookUpExecutor(const QString& code) { return LookUp(m_nucleo, code); }
    QString code() const { return m_code; }
    QString shortName() const { return m_name; }

private:
    TNucleo& m_nucleo;
    QString m_code, m_name;
};

// The change-due notice, one for the run: "OBRIGADO PELA", "PREFERÊNCIA",
// "TROCO" and the amount, shown through the message service.
class TfrmTroco {
public:
    static TfrmTroco& instance();
    static QString Caption() { return QStringLiteral("Aviso"); }
    void SetAmount(Money change) { m_amount = change.format(u"###,##0.00"); }
    // The label as the caller wrote it.
    void SetText(const QString& text) { m_amount = text; }
    QString amountText() const { return m_amount; }
    QString Text() const;
    void ShowModal() const;
    // The till's change of a sale: the amount the customer gave and the
    // change ("R$ " and "##0.00" each), closed with Enter.
    static QString SaleChangeText(Money given, Money change);
    static int ChangeFontSize() { return 28; }
    void ShowSaleChange(Money given, Money change);

private:
    QString m_amount = QStringLiteral("0,00");
};

} // namespace noteitems
