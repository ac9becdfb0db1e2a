#pragma once
// The payables list ("LISTA DE CONTAS A PAGAR"): the titles of Duppag with
// their supplier, company, bank, first cash account and purchase note, read
// through the finance data module from the filter criteria that live for
// the whole run, and the commands of its keys: delete, authorise, settle,
// reverse a settlement, forecast copies for coming months and the payment
// receipt; and its two printouts.

#include "backoffice/finance/TdmFinanceiro.h"
#include "backoffice/finance/payables/FinanceScreens.h"
#include "backoffice/registers/GeneralReceipt.h"
#include "report/Bands.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>

class TNucleo;

namespace payables {

// The payables filter criteria, kept for the run of the program. The
// period is kept as the date texts the dialogs show.
struct Criteria {
    QString periodStart, periodEnd;
    bool byDueDate = true, byPaymentDate = false, byIssueDate = false;
    QString accountFrom = QStringLiteral("0"), accountTo = QStringLiteral("999999999999999");
    QString supplier, companyName, companyCode, cashAccount, paymentDocument, invoiceDocument;
    bool paidOnly = false, openOnly = false, authorisedOnly = false, bookkeepingOnly = false, nonBookkeepingOnly = false;
    // not reset when the list opens: the last one stored in the run
    QString collectionType;
    int sortColumn = 6;

    static Criteria& instance();
};

// What the list keeps for the run besides the criteria.
struct ListState {
    QString rememberedTitle;                       // the NUMDPL the list returns to
    QString lastCompany, lastSupplier, lastBank;   // of the title entry; emptied at each opening
    int clickedColumn = 0;                         // the grid title last clicked
    bool filterOn = true;                          // "F6 - Filtro (Ativado)"

    static ListState& instance();
};

// The filter indicator.
QString FilterText(bool on);

// Grid columns (their position orders the list).
enum Column {
    ColCompany = 0, ColTitle, ColCupom, ColNote, ColCharge, ColSupplier, ColDue, ColAuthorised, ColValue, ColInterest,
    ColNotary, ColDiscount, ColTotal, ColOpen, ColPaid, ColPaidOn, ColCash, ColSettled, ColObservation, ColumnCount
};
struct ColumnInfo {
    QString field;
    QString title;
    int width;   // 0: the default
};
const QList<ColumnInfo>& Columns();

// The row's colour: green once fully paid, red when overdue, else black.
enum class RowState { Paid, Overdue, Open };
RowState StateOf(const QSqlRecord& row, const QDate& today);

// The month range of the forecast dialog ("mm/yyyy" texts).
struct ForecastMonth {
    int month = 0, year = 0;
};
// The text as a month, nullopt when the month is not 01 to 12 or the text
// is not "mm/yyyy".
std::optional<ForecastMonth> ForecastMonthOf(const QString& text);
// The due date of a copy: the day of the source's due date in that month,
// lowered to the month's last day when the month is shorter.
QDate ForecastDueDate(const QDate& sourceDue, int month, int year);

class PayablesList {
public:
    PayablesList(TNucleo& nucleo, TdmFinanceiro& finance, finance::Session session, Criteria& criteria = Criteria::instance(),
                 ListState& state = ListState::instance());

    static QString Title() { return QStringLiteral("LISTA DE CONTAS A PAGAR"); }
    static QStringList HelpLines();

    Criteria& criteria() { return m_criteria; }
    ListState& state() { return m_state; }
    TdmFinanceiro& finance() { return m_finance; }
    const finance::Session& session() const { return m_session; }
    bool monthFirst() const;

    // Opening: the criteria reset (the current month by due date, every
    // other criterion empty; the collection type kept), the entry's last
    // values emptied, the list loaded and the filter shown on.
    void Open(const QDate& today);
    // Reloads with the criteria and returns to the remembered title (the
    // first row when none has its number). A period that is not a date is
    // refused with a message and the rows stay as they were.
    void Ativa_Consulta_ContaPagar();
    // A click on a column title: its order (the last five columns keep the
    // order) and the reload.
    void Ordena_Lista(int column);

    const RowSet& rows() const { return m_finance.qrContasPagar(); }
    int current() const { return rows().current; }
    void setCurrent(int row);
    const QSqlRecord* currentRow() const { return rows().row(); }
    // The current row's NUMDPL becomes the remembered title (nothing on an
    // empty list).
    void RememberCurrent();
    // Remember and reload.
    void RememberAndReload();

    // The commands; rows are grid rows in selection order (WorkRows).
    // Delete: refused when any is authorised; asks, then deletes each with
    // its audit row (one transaction). True when deleted.
    bool DeleteTitles(const QList<int>& rows);
    // Authorises the unauthorised and withdraws the authorisation of the
    // authorised; a title with something paid is refused with its box.
    void ToggleAuthorisation(const QList<int>& rows);
    // Sums the settlement context; false (with the boxes) when a title is
    // settled already or not authorised: the settlement dialog does not open.
    bool PrepareSettlement(const QList<int>& rows);
    // Asks for each title and reverses its settlement.
    void ReverseSettlements(const QList<int>& rows);
    // The copies of each title from the first to the last month, one
    // transaction; the number written.
    int WriteForecast(const QList<int>& rows, const ForecastMonth& from, const ForecastMonth& to);
    // The receipt of the titles: the amount of all, the other data of the
    // last one.
    GeneralReceipt ReceiptOf(const QList<int>& rows, const QDate& today) const;

    // The two printouts over the list's rows in its order: "Detalhado"
    // (A4 portrait, grouped by due date with sums) and "Resumido" (A4
    // landscape).
    report::Layout DetailedLayout(const QString& companyName) const;
    report::Layout SummaryLayout(const QString& companyName) const;

private:
    QString auditValue(const QSqlRecord& row) const;
    QList<QSqlRecord> recordsOf(const QList<int>& rows) const;
    const QSqlRecord& rowAt(int row) const { return rows().rows.at(row); }

    TNucleo& m_nucleo;
    TdmFinanceiro& m_finance;
    finance::Session m_session;
    Criteria& m_criteria;
    ListState& m_state;
    std::unique_ptr<report::DataSet> m_printData;
};

} // namespace payables
