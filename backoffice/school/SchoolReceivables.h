#pragma once
// The school receivables list ("LISTA DE CONTAS A RECEBER" of a school):
// the fee instalments of the receivables list of finance, by default those
// of this computer's company falling due in the current month, with the
// month text of each fee, the late charges refreshed before every reload,
// and the school's own commands: delete, settle (the school settlement),
// reverse, and the printouts (general and collection lists, the payment
// voucher and receipt, the collection letters, the revenue summary).

#include "backoffice/finance/ReceivablesListState.h"
#include "backoffice/finance/TdmFinanceiro.h"
#include "backoffice/finance/payables/AccountReport.h"
#include "backoffice/finance/payables/FinanceScreens.h"
#include "backoffice/finance/receivables/ReceivablesList.h"
#include "backoffice/finance/receivables/ReceivablesDialogs.h"
#include "backoffice/school/TdtmEscolar.h"
#include "core/Dialect.h"
#include "report/ReportDocument.h"

#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class TNucleo;

namespace school {

struct ListColumn {
    QString field;
    QString title;
};
// The grid's columns: "Mensal.", "Venc.", "Aluno", "Pagto.", ...
const QList<ListColumn>& ReceivablesColumns();
enum ListColumnIndex { ColMonth = 0, ColDue = 1, ColStudent = 2, ColSettled = 13, ListColumnCount = 15 };
// The order of a column's title click: due date then fee month (1),
// student (2), or the fee month for any other; the opening order without a
// column (-1). The fee month ("3/2025") sorts as its text.
QString ReceivablesOrder(int column, const db::Dialect& x);
// The fee month of the instalment's due date as the list shows it, an SQL
// expression ordered by its characters on both engines.
QString FeeMonthOrder(const db::Dialect& x);
// The school list's filter state for the program's run.
ReceivablesListState& SchoolReceivablesState();

// The school list's filter ("FILTRO A RECEBER" of a school) over the
// list's state: the date kind and its period, the student's name, the
// payment type, the company, the document (the instalment's batch number),
// the account range, received only and open only. The rules of dates,
// company and state are the receivables filter's; the account range is the
// school's: from "000000" to "999999", a condition only when the first
// account sorts after "000000" and the last before "999999".
class SchoolReceivablesFilter : public finance::ListFilter {
public:
    SchoolReceivablesFilter(TNucleo& nucleo, TdmFinanceiro& finance, ReceivablesListState& state = SchoolReceivablesState());

    static QString Heading() { return receivables::ReceivablesFilter::Heading(); }
    static QString FirstAccount() { return QStringLiteral("000000"); }
    static QString LastAccount() { return QStringLiteral("999999"); }

    struct Boxes {
        bool dueDate = false, emissionDate = false, paymentDate = false, student = false, paymentForm = false, company = false,
             document = false, account = false, settled = false, open = false;
    };
    struct Values {
        QString periodStart, periodEnd, student, paymentForm, company, document;
        QString accountFrom, accountTo;   // Conta
    };
    // Companies (Codemp, Empresa "codemp - Nomfan", Nomfan) and accounts
    // (Conta, Descricao "Conta - Descricao").
    void OpenLists();
    const QList<QSqlRecord>& companies() const { return m_general.companies(); }
    const QList<QSqlRecord>& accounts() const { return m_accounts; }
    // The boxes and fields as the dialog opens, from the state.
    void Initial(Boxes& b, Values& v);
    const ReceivablesListState& state() const { return m_state; }
    // "CONTA" cleared: the whole range in the state at once.
    void AccountUnticked();
    bool CheckPeriodText(const QString& text) { return m_general.CheckPeriodText(text); }
    // OK: false (with its box, nothing stored) for a period that is not a
    // date; otherwise the state and the list's indicator.
    bool Apply(const Boxes& b, const Values& v);
    static bool FilterOn(const Boxes& b);

private:
    ReceivablesListState& m_state;
    receivables::ReceivablesFilter m_general;
    QList<QSqlRecord> m_accounts;
};

class SchoolReceivablesList {
public:
    SchoolReceivablesList(TNucleo& nucleo, TdtmEscolar& school, TdmFinanceiro& finance, finance::Session session,
                          ReceivablesListState& state = SchoolReceivablesState());

    static QString Title() { return QStringLiteral("LISTA DE CONTAS A RECEBER"); }
    static QStringList HelpLines();

    ReceivablesListState& state() { return m_state; }
    const ReceivablesListState& state() const { return m_state; }
    TdmFinanceiro& finance() { return m_finance; }
    TdtmEscolar& school() { return m_school; }
    const finance::Session& session() const { return m_session; }
    receivables::ReceivablesList& list() { return m_list; }

    // Opening: the current month by due date for this computer's company,
    // the other filters empty, the opening order, the list loaded.
    void Open(const QDate& today);
    void Ativa_Consulta_ContaReceber();
    void Ordena_Lista(int column);

    const RowSet& rows() const { return m_list.rows(); }
    int current() const { return m_list.current(); }
    void setCurrent(int row) { m_list.setCurrent(row); }
    const QSqlRecord* currentRow() const { return m_list.currentRow(); }
    QList<QSqlRecord> recordsOf(const QList<int>& rows) const;

    // Delete: asks, then deletes the instalment (its title with the last
    // one) with the audit row "Excl. Mensalidade - Título: ..."; an
    // instalment with something received is refused (its receipts and cash
    // entries would point at nothing).
    bool DeleteCurrent();
    // F8: false when the current row has no open balance.
    bool CurrentHasBalance();
    bool PrepareSettlement(const QList<int>& rows);
    // After a confirmed dialog: the spread, receipts and credits; reloads.
    QList<int> ApplySettlement(const QList<int>& rows, const std::function<void(int)>& printed = {});
    // F9 over the rows; reloads.
    void ReverseReceipts(const QList<int>& rows);

    // F3: false on an empty list; else the current row kept and the list
    // ordered by student for the printout.
    bool PrepareListPrintout();
    report::Document GeneralList() const;
    report::Document CollectionList() const;
    QString PeriodText() const;
    // F4: the voucher ("40") or receipt ("80") of the current row.
    std::optional<report::Document> Receipt(const QString& kind);
    // F7: the letter of the current row (kind 1 or 2).
    std::optional<report::Document> Letter(int kind, const QDate& today);
    // F12: the receipts by chart account of the list's period and company.
    std::unique_ptr<finance::AccountReport> RevenueSummary();
    QString RevenueCompanyText() const;

private:
    void addComputedColumns();

    TNucleo& m_nucleo;
    TdtmEscolar& m_school;
    TdmFinanceiro& m_finance;
    finance::Session m_session;
    ReceivablesListState& m_state;
    receivables::ReceivablesList m_list;
};

} // namespace school
