// The chart of accounts' look-ups and picker, and the lists, statements and
// summaries of the company cash book (tbMovCaixaEmpresa) of the finance
// data module.

#include "backoffice/finance/FinanceSql.h"
#include "core/RowSet.h"
#include "backoffice/finance/TdmFinanceiro.h"

#include "core/Db.h"
#include "core/Dialect.h"
#include "core/ProcedureCall.h"

#include <QMap>
#include <QSqlRecord>
#include <QSqlField>

#include <algorithm>
#include <tuple>

using namespace finance::detail;

namespace {

// "%" + the text taken literally + "%".
QString holding(const QString& text) { return db::likeContains(text); }

// One placeholder per call, to be filled with a pattern from holding(), whose escaping this clause
// matches. A null column matches no pattern, not even that of an empty text, so callers wrap the
// column in COALESCE where such rows must stay.
QString like(const QString& column) { return column + QStringLiteral(" LIKE ?") + QLatin1String(kLikeEscape); }

// A null column is treated as an empty text, so an empty search keeps rows without a description.
// The case of the letters does not matter.
QString ciLike(const db::Dialect& x, const QString& column)
{
    return x.ciLike(QStringLiteral("COALESCE(") + column + QStringLiteral(", '')"), QStringLiteral("?"));
}

// Replaces whatever the set held and puts it on its first row. Every data set opened here from
// fetched rows goes through this, and the methods return the count afterwards.
void reopen(RowSet& set, QList<QSqlRecord> rows)
{
    set.rows = std::move(rows);
    set.first();
}

// Credit - debit decides the side: "C" when the credits reach the debits.
QString sideOf(Money credit, Money debit) { return credit >= debit ? QStringLiteral("C") : QStringLiteral("D"); }

} // namespace

// ------------------------------------------------------------ chart of accounts

int TdmFinanceiro::OpenChartAccounts()
{
    QSqlDatabase d = connection();
    const db::Dialect x = db::Dialect::of(d);
    // The two COALESCE calls are needed because joining a null with || gives null, and an account
    // without a description would lose its number as well.
    reopen(m_qrPlanoConta,
           db::fetchAll(d, QStringLiteral("SELECT Codigo, Conta, COALESCE(Conta, '') || ' - ' || COALESCE(Descricao, '') AS Descricao "
                                          "FROM tbPlanoContas ORDER BY ")
                               + x.ciOrder(QStringLiteral("Conta")) + QStringLiteral(", ") + x.ciOrder(QStringLiteral("Descricao"))));
    return m_qrPlanoConta.count();
}

// Both texts must be found, and an empty one matches every row. The result lands in m_qrGeral and
// replaces what was there.
int TdmFinanceiro::SearchChartAccounts(const QString& number, const QString& description)
{
    QSqlDatabase d = connection();
    const db::Dialect x = db::Dialect::of(d);
    reopen(m_qrGeral, db::fetchAll(d,
                                   QStringLiteral("SELECT codigo, conta, descricao FROM tbPlanoContas WHERE ") + like(QStringLiteral("COALESCE(conta, '')"))
                                       + QStringLiteral(" AND ") + ciLike(x, QStringLiteral("descricao")) + QStringLiteral(" ORDER BY ")
                                       + x.ciOrder(QStringLiteral("conta")),
                                   {holding(number), holding(description)}));
    return m_qrGeral.count();
}

// One picker is shared by all instances of the module. It is returned by reference so that the
// caller can assign it, and ShowChartAccountPicker runs whatever was set last.
TdmFinanceiro::ChartAccountPicker& TdmFinanceiro::chartAccountPicker()
{
    static ChartAccountPicker picker;
    return picker;
}

void TdmFinanceiro::ShowChartAccountPicker()
{
    // Cleared first, so that without a picker, or with one that chooses nothing, the selection is
    // empty and not the one from the time before.
    m_selectedChartAccount.clear();
    if (chartAccountPicker())
        chartAccountPicker()(*this);
}

// ------------------------------------------------------------ the cash-book list

int TdmFinanceiro::OpenCashBook(const CashBookFilter& f)
{
    QSqlDatabase d = connection();
    const db::Dialect x = db::Dialect::of(d);
    // Left joins keep entries whose account or company row is missing; those columns are then
    // null.
    QString sql = QStringLiteral("SELECT E.Razsoc AS Empresa, D.NomCaixa, C.* FROM tbMovCaixaEmpresa C "
                                 "LEFT JOIN tbCaixaEmpresa D ON (C.Codcaixa = D.CodCaixa) "
                                 "LEFT JOIN Empresas E ON (C.Codemp = E.Codemp) ");
    const bool range = f.rangeActive();
    // The chart of accounts is joined only when the range is used, the one condition here that
    // needs it.
    if (range)
        sql += QStringLiteral("LEFT JOIN tbPlanoContas P ON (P.Codigo = C.PlanoConta) ");
    // The upper limit is the start of the day after the last one, and is itself excluded, so
    // entries at any hour of the last day are listed.
    sql += QStringLiteral("WHERE C.dtadoc >= ? AND C.dtadoc < ? AND ") + ciLike(x, QStringLiteral("C.Descri"));
    // Values are bound by position. Each condition added below must append its value in the same
    // step, or all later values shift to the wrong placeholder.
    QVariantList p{dayStart(f.from), dayStart(f.to.addDays(1)), holding(f.description)};
    // The code is matched as a part: "01" finds "0101" and also "0011".
    if (!f.account.isEmpty()) {
        sql += QStringLiteral(" AND ") + like(QStringLiteral("C.Codcaixa"));
        p << holding(f.account);
    }
    // The test is on the joined company row, so with this filter an entry whose company is missing
    // from Empresas drops out.
    if (!f.company.isEmpty()) {
        sql += QStringLiteral(" AND ") + like(QStringLiteral("E.Codemp"));
        p << holding(f.company);
    }
    if (!f.showReversed)
        sql += QStringLiteral(" AND C.Estornado = 0");
    if (range) {
        // Both ends are included. An entry without a chart account has a null Conta and is
        // dropped, although the join itself would keep it.
        sql += QStringLiteral(" AND P.Conta BETWEEN ? AND ?");
        p << f.rangeFrom << f.rangeTo;
    }
    const QString name = x.ciOrder(QStringLiteral("D.NomCaixa"));
    // The account name comes first or last in the order; date and number stay together either way,
    // in the order in which the balances run.
    sql += f.byAccountName ? QStringLiteral(" ORDER BY ") + name + QStringLiteral(", C.dtadoc, C.Numlan")
                           : QStringLiteral(" ORDER BY C.dtadoc, C.Numlan, ") + name;
    reopen(m_qrMovCaixaEmpresa, db::fetchAll(d, sql, p));
    return m_qrMovCaixaEmpresa.count();
}

int TdmFinanceiro::OpenCashBookEntries(const QString& accountName, const QString& description, bool showReversed, const QDate& from,
                                       const QDate& to, const QDate& searchDate, const QString& account, const QString& rangeTo,
                                       const QString& rangeFrom, const QString& company, const QString& documentNumber)
{
    QSqlDatabase d = connection();
    const db::Dialect x = db::Dialect::of(d);
    // Built only for its rangeActive rule, so that this search and OpenCashBook decide in the same
    // way whether the range counts. Its other fields are not used.
    CashBookFilter f;
    f.rangeFrom = rangeFrom;
    f.rangeTo = rangeTo;
    const bool range = f.rangeActive();
    QString sql = QStringLiteral("SELECT E.Razsoc AS Empresa, D.NomCaixa, C.* FROM tbMovCaixaEmpresa C "
                                 "LEFT JOIN tbCaixaEmpresa D ON (C.Codcaixa = D.CodCaixa) "
                                 "LEFT JOIN Empresas E ON (C.Codemp = E.Codemp) ");
    if (range)
        sql += QStringLiteral("LEFT JOIN tbPlanoContas P ON (C.PlanoConta = P.Codigo) ");
    // an entry whose account is gone has no name, and no name holds a text
    sql += QStringLiteral("WHERE D.NomCaixa IS NOT NULL AND ") + ciLike(x, QStringLiteral("D.NomCaixa")) + QStringLiteral(" AND ")
        + ciLike(x, QStringLiteral("C.Descri")) + QStringLiteral(" AND ") + like(QStringLiteral("COALESCE(C.Numdoc, '')"));
    // The three patterns follow the order of the placeholders above: account name, description,
    // document number.
    QVariantList p{holding(accountName), holding(description), holding(documentNumber)};
    // A valid search date replaces the period altogether: from and to are ignored, and the list
    // runs from that day on with no upper limit.
    if (searchDate.isValid()) {
        sql += QStringLiteral(" AND C.dtadoc >= ?");
        p << dayStart(searchDate);
    } else {
        sql += QStringLiteral(" AND C.dtadoc >= ? AND C.dtadoc < ?");
        p << dayStart(from) << dayStart(to.addDays(1));
    }
    // The account narrows the list only when no description is searched for; a search by
    // description goes through all accounts.
    if (!account.isEmpty() && description.isEmpty()) {
        sql += QStringLiteral(" AND ") + like(QStringLiteral("C.Codcaixa"));
        p << holding(account);
    }
    if (!company.isEmpty()) {
        sql += QStringLiteral(" AND ") + like(QStringLiteral("E.Codemp"));
        p << holding(company);
    }
    if (!showReversed)
        sql += QStringLiteral(" AND C.Estornado = 0");
    if (range) {
        sql += QStringLiteral(" AND P.Conta BETWEEN ? AND ?");
        p << rangeFrom << rangeTo;
    }
    // The entry number is not part of this order, so entries of the same date, account and company
    // come in no fixed sequence.
    sql += QStringLiteral(" ORDER BY C.dtadoc, ") + x.ciOrder(QStringLiteral("D.NomCaixa")) + QStringLiteral(", ")
        + x.ciOrder(QStringLiteral("E.Razsoc"));
    reopen(m_qrPesquisaCaixaEmpresa, db::fetchAll(d, sql, p));
    return m_qrPesquisaCaixaEmpresa.count();
}

QString TdmFinanceiro::GetPaymentFormName(const QString& paymentForm)
{
    const auto r = db::fetchOne(connection(), QStringLiteral("SELECT Descri FROM Operac WHERE Codope = ?"), {paymentForm});
    // An unknown code stays visible: "07" gives "07-NÃO DEFINIDO". A form that exists with a null
    // name gives an empty string.
    return r ? r->value(0).toString() : paymentForm + QStringLiteral("-NÃO DEFINIDO");
}

// ------------------------------------------------------------ statements and summaries

TdmFinanceiro::CashStatementSummary TdmFinanceiro::OpenCashStatementSummary(const QDate& from, const QDate& to, const QString& account,
                                                                            const QString& rangeFrom, const QString& rangeTo)
{
    // This differs from rangeActive: the range is dropped only when both ends have their default
    // values. From "1" to "999999999999999" filters here, while OpenCashBook would ignore it.
    const bool whole = rangeFrom == QStringLiteral("0") && rangeTo == QStringLiteral("999999999999999");
    QString sql = QStringLiteral("SELECT C.VlrSaldoAnt, C.VlrCredito, C.VlrDebito FROM tbMovCaixaEmpresa C ");
    if (!whole)
        sql += QStringLiteral("LEFT JOIN tbPlanoContas P ON (P.Codigo = C.PlanoConta) ");
    // The account is matched as a part, so an empty one takes in all accounts. Reversed entries
    // and those flagged as transfers stay out.
    sql += QStringLiteral("WHERE ") + like(QStringLiteral("C.Codcaixa"))
        + QStringLiteral(" AND C.Estornado = 0 AND COALESCE(C.Transferencia, 0) = 0 AND C.dtadoc >= ? AND C.dtadoc < ?");
    QVariantList p{holding(account), dayStart(from), dayStart(to.addDays(1))};
    if (!whole) {
        sql += QStringLiteral(" AND P.Conta BETWEEN ? AND ?");
        p << rangeFrom << rangeTo;
    }
    // The order matters beyond display, because the opening balance is taken from the first row.
    sql += QStringLiteral(" ORDER BY C.dtadoc, C.Numlan");
    CashStatementSummary s;
    bool first = true;
    for (const QSqlRecord& r : db::fetchAll(connection(), sql, p)) {
        // The opening balance is what the first selected entry found before it. A period without
        // entries therefore has no opening balance read, even if the account holds money.
        if (first)
            s.opening = Money::fromDb(r.value(0));
        first = false;
        s.credit += Money::fromDb(r.value(1));
        s.debit += Money::fromDb(r.value(2));
    }
    // Computed from the selected rows, not read from the last one: 100.00 with credits of 50.00
    // and debits of 20.00 closes at 130.00. When transfers or other chart accounts are left out,
    // this can differ from the stored balance.
    s.closing = s.opening + s.credit - s.debit;
    return s;
}

int TdmFinanceiro::OpenPeriodCashFlow(const QDate& from, const QDate& to)
{
    QSqlDatabase d = connection();
    const db::Dialect x = db::Dialect::of(d);
    struct Day {
        Money opening, in, out;
    };
    // The map keeps the days in date order, which the carrying of the balance below depends on.
    // Days without entries get no row.
    QMap<QDate, Day> days;
    // the money before the period: each account's balance after its last
    // live entry dated before the first day
    const QList<QSqlRecord> before = db::fetchAll(
        d, QStringLiteral("SELECT DISTINCT Codcaixa FROM tbMovCaixaEmpresa WHERE dtadoc < ? AND Estornado = 0"), {dayStart(from)});
    // Each account runs its own balance, so the last one of each is fetched separately and they
    // are added up.
    if (!before.isEmpty()) {
        Money opening;
        for (const QSqlRecord& a : before)
            opening += Money::fromDb(db::scalar(d,
                                                QStringLiteral("SELECT VlrSaldoAtual FROM tbMovCaixaEmpresa WHERE Codcaixa = ? AND dtadoc < ? "
                                                               "AND Estornado = 0 ORDER BY dtadoc DESC, Numlan DESC LIMIT 1"),
                                                {a.value(0), dayStart(from)}));
        // This creates the first day even when nothing moved on it, so the earlier money always
        // has a row to start from.
        days[from].opening = opening;
    }
    // the period's days, transfers between accounts left out
    for (const QSqlRecord& r : db::fetchAll(
             d,
             QStringLiteral("SELECT dtadoc, VlrCredito, VlrDebito FROM tbMovCaixaEmpresa WHERE dtadoc >= ? AND dtadoc < ? AND Estornado = 0 "
                            "AND NOT ")
                 + ciLike(x, QStringLiteral("Descri")),
             {dayStart(from), dayStart(to.addDays(1)), QStringLiteral("%TRANSF%")})) {
        // Transfers were left out by the text TRANSF in the description, in any case of letters,
        // not by the Transferencia column that the statement summary uses. The time is dropped
        // from the date, so that a day's entries add up in one row.
        Day& day = days[db::toDate(r.value(0))];
        day.in += Money::fromDb(r.value(1));
        day.out += Money::fromDb(r.value(2));
    }
    QList<QSqlRecord> rows;
    Money balance;
    bool first = true;
    for (auto it = days.cbegin(); it != days.cend(); ++it) {
        // Only the first day takes its opening from the map; each later one opens with the closing
        // balance of the day before. Opening at 100.00, with 50.00 in and 20.00 out, gives 30.00
        // for the day and 130.00 at its end, where the next day opens.
        const Money opening = first ? it->opening : balance;
        first = false;
        balance = opening + it->in - it->out;
        rows << recordOf({QStringLiteral("Data"), QStringLiteral("SaldoIni"), QStringLiteral("Receber"), QStringLiteral("Pagar"),
                        QStringLiteral("SaldoDia"), QStringLiteral("SaldoFin")},
                       {dayStart(it.key()), money4(opening), money4(it->in), money4(it->out), money4(it->in - it->out), money4(balance)});
    }
    reopen(m_qrFluxoPeriodo, rows);
    return m_qrFluxoPeriodo.count();
}

int TdmFinanceiro::OpenFutureCashFlow()
{
    // The forecast is worked out by the stored procedure in the database; its rows are taken over
    // as they come.
    reopen(m_spFluxoFuturo, procedurecall::call(connection(), QStringLiteral("sp_Fluxo_Caixa_Futuro"), {}).rows);
    return m_spFluxoFuturo.count();
}

// Mind the order of the arguments: the end of the period comes before its start. Reversed entries
// and transfers are summed too, as no condition leaves them out.
int TdmFinanceiro::OpenCashBookByAccount(const QString& account, const QString& company, const QDate& to, const QDate& from)
{
    struct Sum {
        QString number, description, nature;
        Money credit, debit;
    };
    QList<Sum> sums;
    for (const QSqlRecord& r : db::fetchAll(
             connection(),
             QStringLiteral("SELECT P.Conta, P.Descricao, P.CD, SUM(C.VlrCredito), SUM(C.VlrDebito) FROM tbMovCaixaEmpresa C "
                            "LEFT JOIN tbPlanoContas P ON (P.Codigo = C.PlanoConta) WHERE C.dtadoc >= ? AND C.dtadoc < ? AND ")
                 + like(QStringLiteral("C.Codemp")) + QStringLiteral(" AND ") + like(QStringLiteral("C.Codcaixa"))
                 + QStringLiteral(" GROUP BY P.Conta, P.Descricao, P.CD"),
             {dayStart(from), dayStart(to.addDays(1)), holding(company), holding(account)}))
        sums << Sum{r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), Money::fromDb(r.value(3)), Money::fromDb(r.value(4))};
    // "C" sorts before "D", so accounts whose credits reach their debits come first, then the
    // others, each group by account number as text. The side depends on the sums, hence the
    // sorting here and not in the query.
    std::sort(sums.begin(), sums.end(), [](const Sum& a, const Sum& b) {
        return std::make_tuple(sideOf(a.credit, a.debit), a.number) < std::make_tuple(sideOf(b.credit, b.debit), b.number);
    });
    // Tipo is the side computed from the sums, not the account's own CD: credits of 80.00 against
    // debits of 100.00 give "D" and a VlrSaldo of -20.00.
    QList<QSqlRecord> rows;
    for (const Sum& s : sums)
        rows << recordOf({QStringLiteral("Conta"), QStringLiteral("Descricao"), QStringLiteral("Tipo"), QStringLiteral("VlrCredito"),
                        QStringLiteral("VlrDebito"), QStringLiteral("VlrSaldo")},
                       {s.number, s.description, sideOf(s.credit, s.debit), money4(s.credit), money4(s.debit), money4(s.credit - s.debit)});
    reopen(m_qrMovCaixaDRE, rows);
    return m_qrMovCaixaDRE.count();
}

QList<int> TdmFinanceiro::OpenCashBookYears(const QString& company)
{
    // The expression that extracts the year depends on the database, so the dialect supplies it.
    // Entries without a date are left out, since they would otherwise yield a year 0.
    QSqlDatabase d = connection();
    QList<int> years;
    for (const QSqlRecord& r : db::fetchAll(d, QStringLiteral("SELECT DISTINCT ") + db::Dialect::of(d).year(QStringLiteral("dtadoc"))
                                                   + QStringLiteral(" FROM tbMovCaixaEmpresa WHERE dtadoc IS NOT NULL AND ")
                                                   + like(QStringLiteral("Codemp")),
                                            {holding(company)}))
        years << r.value(0).toInt();
    std::sort(years.begin(), years.end());
    return years;
}

// One row per chart account with its totals and twelve monthly balances. The period ends before
// January 1 of the following year, so all of December 31 is included.
int TdmFinanceiro::OpenAnnualCashSummary(const QString& account, const QString& company, int year)
{
    struct Sum {
        QString number, description, nature;
        bool hasAccount = false;
        Money credit, debit;
        Money months[12];
    };
    QList<Sum> sums;
    // Finds the sum for a row's account or appends a new one. The reference is valid only until
    // the next append, which may move the list, so it must be used before the next call.
    auto find = [&](const QSqlRecord& r) -> Sum& {
        // Kept apart because a null account number and an empty one both turn into an empty
        // string, and only the null one means that the entry has no chart account.
        const bool has = !r.value(0).isNull();
        for (Sum& s : sums)
            if (s.hasAccount == has && s.number == r.value(0).toString() && s.description == r.value(1).toString()
                && s.nature == r.value(2).toString())
                return s;
        Sum s;
        s.number = r.value(0).toString();
        s.description = r.value(1).toString();
        s.nature = r.value(2).toString();
        s.hasAccount = has;
        sums << s;
        return sums.last();
    };
    for (const QSqlRecord& r : db::fetchAll(
             connection(),
             QStringLiteral("SELECT P.Conta, P.Descricao, P.CD, C.dtadoc, C.VlrCredito, C.VlrDebito FROM tbMovCaixaEmpresa C "
                            "LEFT JOIN tbPlanoContas P ON (P.Codigo = C.PlanoConta) WHERE C.dtadoc >= ? AND C.dtadoc < ? AND ")
                 + like(QStringLiteral("C.Codemp")) + QStringLiteral(" AND ") + like(QStringLiteral("C.Codcaixa")),
             {dayStart(QDate(year, 1, 1)), dayStart(QDate(year + 1, 1, 1)), holding(company), holding(account)})) {
        // The grouping is done here and not in SQL because each entry's date is needed to find its
        // month.
        Sum& s = find(r);
        const Money credit = Money::fromDb(r.value(4));
        const Money debit = Money::fromDb(r.value(5));
        s.credit += credit;
        s.debit += debit;
        // the months are kept for the entries of a chart account only
        if (s.hasAccount)
            s.months[db::toDate(r.value(3)).month() - 1] += credit - debit;
    }
    // The same order as in OpenCashBookByAccount: the credit side first, then by account number.
    std::sort(sums.begin(), sums.end(), [](const Sum& a, const Sum& b) {
        return std::make_tuple(sideOf(a.credit, a.debit), a.number) < std::make_tuple(sideOf(b.credit, b.debit), b.number);
    });
    // The order is tied to the values below: six leading columns, twelve months, then the total,
    // nineteen in all. A column added here needs its value at the same place.
    static const QStringList names{QStringLiteral("Conta"), QStringLiteral("Descricao"), QStringLiteral("Tipo"), QStringLiteral("VlrCredito"),
                                   QStringLiteral("VlrDebito"), QStringLiteral("VlrSaldo"), QStringLiteral("JanV"), QStringLiteral("FevV"),
                                   QStringLiteral("MarV"), QStringLiteral("AbrV"), QStringLiteral("MaiV"), QStringLiteral("JunV"),
                                   QStringLiteral("JulV"), QStringLiteral("AgoV"), QStringLiteral("SetV"), QStringLiteral("OutV"),
                                   QStringLiteral("NovV"), QStringLiteral("DezV"), QStringLiteral("TotV")};
    QList<QSqlRecord> rows;
    for (const Sum& s : sums) {
        QVariantList v{s.number, s.description, sideOf(s.credit, s.debit), money4(s.credit), money4(s.debit), money4(s.credit - s.debit)};
        // The total adds up the months, so for a chart account it equals VlrSaldo. The row of
        // entries without one has no monthly amounts, and there only VlrSaldo shows the balance.
        Money total;
        for (const Money& m : s.months) {
            v << money4(m);
            total += m;
        }
        v << money4(total);
        rows << recordOf(names, v);
    }
    reopen(m_qryMovCaixaAnual, rows);
    return m_qryMovCaixaAnual.count();
}
