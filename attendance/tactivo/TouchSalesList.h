#pragma once
// The touch attendance's sales list without its window: the workstation
// store's pending pre-sales, issued sales and cancelled documents of a
// period, and the cancellation of a pending pre-sale or an issued sale
// behind the supervisor's grant: the suite's one sale cancellation
// (salenotes::CancelSaleDocument) returns a sale's stock under "ESTORNO
// VENDA" ("ESTORNO TROCA" for an exchange), marks the document cancelled
// and deletes its receivables in one transaction; then the reason is asked
// and written with the audit entry (Back leaves the document cancelled
// without a reason). English texts.

#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>

#include <functional>
#include <optional>

class TNucleo;
class TdtmSistema;

namespace tactivo {

class TouchSalesList {
public:
    TouchSalesList(TNucleo& nucleo, TdtmSistema& log);

    // The supervisor's authorisation (mode, level, right); the reason
    // dialog (nullopt when left with Back).
    std::function<bool(int, int, const QString&)> requestAccess;
    std::function<std::optional<QString>()> reason;

    enum Tab { Pending = 0, Sales = 1, Cancelled = 2 };
    // The rows of a tab for the days from..to (whole days), ordered by date,
    // time and number; Num_Nota, Nomcli and Nomabv come with every row, the
    // Sales rows with Valor_Nota, Nome_Nota, Operador, VlrServico,
    // VlrProduto and VlrCusto as well. Loading the Sales tab first stores
    // the count of its lines in every note whose Qtdite is still 0.
    QList<QSqlRecord> Load(Tab tab, const QDate& from, const QDate& to);
    // The footer of the pending and cancelled tabs.
    static QString TotalsText(const QList<QSqlRecord>& rows);

    // Cancelar on a row of the Pending or Sales tab; true when the document
    // was cancelled. The reason dialog comes after the cancellation: left
    // with Back, the document stays cancelled without a reason. A document
    // another workstation cancelled (or, for a pre-sale, confirmed) since
    // the list was read is refused naming it, before any reason is asked.
    bool Cancel(Tab tab, const QSqlRecord& row);

    // Pagamento: whether the row's document has a payment line (Notven3)
    // in the workstation's store; without one "THERE IS NO PAYMENT FOR
    // THIS CUSTOMER" is shown.
    bool HasPayment(const QSqlRecord& row);
    static QString NoPaymentText() { return QStringLiteral("THERE IS NO PAYMENT FOR THIS CUSTOMER"); }
    // Impressao on the Sales and Canceled tabs: false (after the tab's
    // refusal) when this workstation may not print (permitirImprimir off).
    bool PrintAllowed(Tab tab);

    // btnPrint: the Sales and Canceled tabs print their period's list
    // after the grant of "GeralListadeNotasImprimir" ("DIREITO DE ACESSO
    // NEGADO" otherwise); the Pending tab prints nothing.
    bool PrintGranted(Tab tab);

    static QString QuestionText();      // "Are you sure you want to cancel this Note?"
    static QString DeniedText();        // "ACCESS DENIED"
    static QString ChangedElsewhereText(const QString& number);
    static QString GoneText(const QString& number);
    static QString ClosedMovementText();

private:
    QString storePattern() const;

    TNucleo& m_nucleo;
    TdtmSistema& m_log;
};

} // namespace tactivo
