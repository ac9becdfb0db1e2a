/*
 * Totals what is owed and paid per chart account and lays the result out as a printable page. The
 * two by-account functions add their query rows into a map of sums by account code, which linesOf
 * turns into sorted lines; the till's function skips that step and yields one line per movement.
 * MakeAccountReport looks up the group names and hands them over with the lines to AccountReport,
 * which fills a table data set from them. Layout refers back to that object, so the report has to
 * outlive its layout.
 */
#include "backoffice/finance/payables/AccountReport.h"

#include "backoffice/finance/payables/PrintoutFields.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Prompt.h"

#include <QSqlRecord>

#include <map>

using namespace Qt::StringLiterals;

namespace finance {

namespace {

QDateTime dayStartOf(const QDate& d) { return QDateTime(d, QTime(0, 0)); }
// An empty code gives "%%", which LIKE matches against any text, so only rows whose Codemp is NULL
// stay out.
QString pattern(const QString& code) { return u"%"_s + code + u"%"_s; }

struct Sums {
    QString account, description;
    Money owed, paid;
};

// The sums by account code (Codigo), merged into lines by account number.
QList<AccountLine> linesOf(const std::map<QString, Sums>& byCode)
{
    // Codes with the same number and description become one line: codes 7 and 9, both "301"
    // "Rent", with 100 and 50 owed give 150. The same number under another description stays
    // apart. The separator sorts below the digits, so "3" comes before "31".
    std::map<QString, AccountLine> byNumber;
    for (const auto& [code, s] : byCode) {
        Q_UNUSED(code);
        AccountLine& l = byNumber[s.account + u'\x1f' + s.description];
        l.account = s.account;
        l.description = s.description;
        l.group = s.account.left(1);
        l.owed += s.owed;
        l.paid += s.paid;
    }
    QList<AccountLine> out;
    // The map is walked in key order, so lines come out by account number as text ("10" before
    // "2") and those of one group stay adjacent for its heading.
    for (auto& [key, l] : byNumber) {
        Q_UNUSED(key);
        out << l;
    }
    return out;
}

// Reads by position: code, account number, description, owed, paid. A SELECT that feeds it has to
// keep that order. Amounts are added, so a later query may meet a code already present.
void add(std::map<QString, Sums>& to, const QSqlRecord& r)
{
    Sums& s = to[r.value(0).toString()];
    s.account = r.value(1).toString();
    s.description = r.value(2).toString();
    s.owed += Money::fromDb(r.value(3));
    s.paid += Money::fromDb(r.value(4));
}

} // namespace

QList<AccountLine> ExpensesByAccount(QSqlDatabase db, const AccountReportCriteria& c)
{
    // For 1 to 31 January the bounds are 1 January 00:00 and 1 February 00:00, the second
    // excluded, so the whole last day counts.
    const QDateTime from = dayStartOf(c.periodStart), to = dayStartOf(c.periodEnd.addDays(1));
    // Shared by both queries below: titles with 100 owed and 40 paid plus a cash movement of 30 on
    // the same account end as 130 owed, 70 paid.
    std::map<QString, Sums> byCode;
    const QString account = u"JOIN tbPlanoContas P ON (P.Codigo = d.PlanoConta) "_s;
    // Status decides which date counts. An open title due 10 January is in January's report; once
    // paid on 3 February with Status 1 it is found by dtapag and moves to February's. Each amount
    // has its own COALESCE, because a single NULL term would make the row's whole expression NULL
    // and SUM would skip it.
    for (const QSqlRecord& r :
         db::fetchAll(db,
                      u"SELECT P.Codigo, P.Conta, P.Descricao, "
                      "SUM(COALESCE(d.vlrtit, 0) - COALESCE(d.vlrdes, 0) + COALESCE(d.Vlrjur, 0) + COALESCE(d.Vlrcar, 0)), "
                      "SUM(COALESCE(d.Vlrpag, 0) + COALESCE(d.Vlrpag2, 0)) FROM Duppag d "_s
                          + account
                          + u"WHERE ((d.dtavct >= ? AND d.dtavct < ? AND d.Status = 0) OR (d.dtapag >= ? AND d.dtapag < ? AND d.Status = 1)) "
                            "AND d.Codemp LIKE ? AND P.Conta >= ? AND P.Conta <= ? GROUP BY P.Codigo, P.Conta, P.Descricao"_s,
                      {from, to, from, to, pattern(c.companyCode), c.accountFrom, c.accountTo}))
        add(byCode, r);
    for (const QSqlRecord& r : db::fetchAll(db,
                                            u"SELECT P.Codigo, P.Conta, P.Descricao, SUM(COALESCE(L.Valor, 0)), SUM(COALESCE(L.Valor, 0)) "
                                            "FROM tbMovCaixaLoja L JOIN tbPlanoContas P ON (P.Codigo = L.Conta) "
                                            "WHERE L.Dtamov >= ? AND L.Dtamov < ? AND L.Codemp LIKE ? AND P.Conta >= ? AND P.Conta <= ? "
                                            "GROUP BY P.Codigo, P.Conta, P.Descricao"_s,
                                            {from, to, pattern(c.companyCode), c.accountFrom, c.accountTo}))
        add(byCode, r);
    return linesOf(byCode);
}

QList<AccountLine> ReceiptsByAccount(QSqlDatabase db, const AccountReportCriteria& c)
{
    const QDateTime from = dayStartOf(c.periodStart), to = dayStartOf(c.periodEnd.addDays(1));
    std::map<QString, Sums> byCode;
    // The date tests are joined by OR in one WHERE, so an instalment that meets two of them is not
    // added twice. The issue test ignores Status and due date: an open instalment due 10 March of
    // a title issued 10 January is in both months' reports.
    for (const QSqlRecord& r :
         db::fetchAll(db,
                      u"SELECT P.Codigo, P.Conta, P.Descricao, "
                      "SUM(COALESCE(r2.Valor, 0) - COALESCE(r2.Desconto, 0) + COALESCE(r2.TotJuros, 0) + COALESCE(r2.Protesto, 0)), "
                      "SUM(COALESCE(r2.Vlrpag, 0) + COALESCE(r2.Vlrpag2, 0)) "
                      "FROM tbContas01 r2 JOIN tbContas00 r1 ON (r1.idxcr0 = r2.idxcr0) JOIN tbPlanoContas P ON (r1.PlanoConta = P.Codigo) "
                      "WHERE ((r2.venc >= ? AND r2.venc < ? AND r2.Status = 0) OR (r2.dtapag >= ? AND r2.dtapag < ? AND r2.Status = 1) "
                      "OR (r1.dtEmissao >= ? AND r1.dtEmissao < ?)) AND r1.Codemp LIKE ? AND P.Conta >= ? AND P.Conta <= ? "
                      "GROUP BY P.Codigo, P.Conta, P.Descricao"_s,
                      {from, to, from, to, from, to, pattern(c.companyCode), c.accountFrom, c.accountTo}))
        add(byCode, r);
    return linesOf(byCode);
}

// Does not go through linesOf, so movements stay separate in the query's order. The range is
// tested on L.Conta, not P.Conta, so callers pass account codes here, not account numbers.
QList<AccountLine> StoreCashMovementsByAccount(QSqlDatabase db, const QString& firstAccount, const QString& lastAccount,
                                               const QDate& start, const QDate& end)
{
    QList<AccountLine> out;
    for (const QSqlRecord& r : db::fetchAll(db,
                                            u"SELECT P.Conta, P.Descricao, L.Observacao, L.Dtamov, L.Valor "
                                            "FROM tbMovCaixaLoja L JOIN tbPlanoContas P ON (P.Codigo = L.Conta) "
                                            "WHERE L.Dtamov >= ? AND L.Dtamov < ? AND L.Conta >= ? AND L.Conta <= ? "
                                            "ORDER BY P.Conta, L.Dtamov, L.Numdoc"_s,
                                            {dayStartOf(start), dayStartOf(end.addDays(1)), firstAccount, lastAccount})) {
        AccountLine l;
        l.account = r.value(0).toString();
        l.group = l.account.left(1);
        l.description = r.value(1).toString() + u" - "_s + r.value(2).toString();
        l.date = r.value(3).toDateTime().date();
        l.owed = l.paid = Money::fromDb(r.value(4));
        out << l;
    }
    return out;
}

QString AccountGroupName(QSqlDatabase db, const QString& group)
{
    const QList<QSqlRecord> rows = db::fetchAll(db, u"SELECT Descricao FROM tbPlanoContas WHERE Conta = ?"_s, {group});
    return rows.isEmpty() ? QString() : rows.first().value(0).toString();
}

// ------------------------------------------------------------------ the layout

AccountReport::AccountReport(QList<AccountLine> lines, QMap<QString, QString> groupNames)
    : m_lines(std::move(lines)), m_groupNames(std::move(groupNames))
    , m_data(std::make_unique<report::TableDataSet>(QStringList{u"Grupo"_s, u"conta"_s, u"Descricao"_s, u"Titulo"_s, u"Total"_s, u"Dtamov"_s}))
{
    // Reads m_lines because the parameter has already been moved from. Values follow the column
    // list by position: owed goes into Titulo and paid into Total, the names Layout reads them by.
    for (const AccountLine& l : m_lines)
        m_data->append({l.group, l.account, l.description, l.owed.toDb(), l.paid.toDb(), l.date});
}

// Scans the lines instead of adding up as rows print, because the figure stands in the group's
// heading, ahead of its rows.
Money AccountReport::groupOwed(const QString& group) const
{
    Money m;
    for (const AccountLine& l : m_lines)
        if (l.group == group)
            m += l.owed;
    return m;
}

Money AccountReport::groupPaid(const QString& group) const
{
    Money m;
    for (const AccountLine& l : m_lines)
        if (l.group == group)
            m += l.paid;
    return m;
}

report::Layout AccountReport::Layout(const QString& title, const QString& period, const QString& company, bool synthetic,
                                     bool withDate) const
{
    using report::Align;
    using report::Row;
    using finance::printout::style;
    constexpr double L = 10;
    const QString mask = u"###,###,##0.00"_s;
    report::Layout l(u"TfrmrelAnaliticoPC"_s, QSizeF(210, 297), false);
    l.documentTitle = title;
    l.topMargin = 10;
    l.bottomMargin = 10;
    l.data = m_data.get();
    report::Band& h = l.pageHeader;
    h = report::Band(u"pageHeader"_s, 26);
    h.label(u"lblEmpresa"_s, {L, 0, 140, 5}, company, style(9, true));
    h.label(u"lblPagina"_s, {L + 140, 0, 50, 4}, u"Página {PAGE}"_s, style(7, false, Align::Right));
    h.label(u"lblData"_s, {L + 140, 4, 50, 4}, QDate::currentDate().toString(u"dd/MM/yyyy"_s), style(7, false, Align::Right));
    h.label(u"lblTitulo"_s, {L, 8, 190, 6}, title, style(11, true, Align::Center));
    h.label(u"lblPeriodo"_s, {L, 14, 190, 4}, period, style(8, false, Align::Center));
    // Offsets from L: 118, 142 and 166, each 24 wide, so the last column ends at 10 + 190 = 200 on
    // the 210 wide page. The bands below repeat these positions and have to change with them.
    const QList<std::tuple<QString, double, double, Align>> heads{{u"CONTA"_s, 0, 25, Align::Left},      {u"DESCRIÇÃO"_s, 25, 75, Align::Left},
                                                                  {u"TOTAL"_s, 118, 24, Align::Right},    {u"PAGO"_s, 142, 24, Align::Right},
                                                                  {u"EM ABERTO"_s, 166, 24, Align::Right}};
    for (const auto& [caption, x, w, a] : heads)
        h.label({}, {L + x, 20.5, w, 4}, caption, style(7, true, a));
    h.rule({L, 25.5, 190, 0});
    // the date column of the layout's design: off in the payables' and
    // receivables' reports, on in the till's
    h.label(u"lblDataColuna"_s, {L + 100, 20.5, 18, 4}, u"DATA"_s, style(7, true)).visible = withDate;

    report::Group g;
    g.name = u"Grupo"_s;
    g.key = [](const Row& r) { return r.text(u"Grupo"_s); };
    g.header = report::Band(u"groupHeader"_s, 6);
    g.header.field(u"lblGrupo"_s, {L, 1, 108, 4},
                   [this](const Row& r) { return r.text(u"Grupo"_s) + u". - "_s + m_groupNames.value(r.text(u"Grupo"_s)); },
                   style(8, true));
    g.header.field(u"lblGrupoTotal"_s, {L + 118, 1, 24, 4},
                   [this, mask](const Row& r) { return groupOwed(r.text(u"Grupo"_s)).format(mask); }, style(8, true, Align::Right));
    g.header.field(u"lblGrupoPago"_s, {L + 142, 1, 24, 4},
                   [this, mask](const Row& r) { return groupPaid(r.text(u"Grupo"_s)).format(mask); }, style(8, true, Align::Right));
    g.header.field(u"lblGrupoAberto"_s, {L + 166, 1, 24, 4},
                   [this, mask](const Row& r) {
                       const QString group = r.text(u"Grupo"_s);
                       return (groupOwed(group) - groupPaid(group)).format(mask);
                   },
                   style(8, true, Align::Right));
    l.groups << g;

    report::Band& d = l.detail;
    // The synthetic form keeps the band's fields but disables it at zero height, leaving the group
    // headings and the summary.
    d = report::Band(u"detail"_s, synthetic ? 0 : report::units(20));
    d.enabled = !synthetic;
    const report::TextStyle plain = style(7, false), right = style(7, false, Align::Right);
    d.field(u"fldConta"_s, {L, 0.5, 25, 4}, [](const Row& r) { return r.text(u"conta"_s); }, plain);
    // With the date shown the text ends at 25 + 74 = 99, just before the date at 100; without it,
    // at 25 + 93 = 118, where the amounts begin.
    d.field(u"fldDescricao"_s, {L + 25, 0.5, withDate ? 74.0 : 93.0, 4}, [](const Row& r) { return r.text(u"Descricao"_s); }, plain);
    d.field(u"fldData"_s, {L + 100, 0.5, 18, 4}, [](const Row& r) { return r.date(u"Dtamov"_s).toString(u"dd/MM/yyyy"_s); }, plain).visible =
        withDate;
    d.field(u"fldTitulo"_s, {L + 118, 0.5, 24, 4}, [mask](const Row& r) { return r.money(u"Titulo"_s).format(mask); }, right);
    d.field(u"fldTotal"_s, {L + 142, 0.5, 24, 4}, [mask](const Row& r) { return r.money(u"Total"_s).format(mask); }, right);
    d.field(u"fldAberto"_s, {L + 166, 0.5, 24, 4},
            [mask](const Row& r) { return (r.money(u"Titulo"_s) - r.money(u"Total"_s)).format(mask); }, right);

    l.summary = report::Band(u"summary"_s, 7);
    l.summary.rule({L, 0.5, 190, 0}, 0.3);
    l.summary.label({}, {L, 1.5, 40, 4}, u"Total: "_s, style(8, true));
    const report::TextStyle bold = style(8, true, Align::Right);
    l.summary.aggregate(u"sumTitulo"_s, {L + 118, 1.5, 24, 4}, report::Aggregate::Sum, [](const Row& r) { return r.money(u"Titulo"_s); }, mask,
                        bold);
    l.summary.aggregate(u"sumTotal"_s, {L + 142, 1.5, 24, 4}, report::Aggregate::Sum, [](const Row& r) { return r.money(u"Total"_s); }, mask,
                        bold);
    l.summary.aggregate(u"sumAberto"_s, {L + 166, 1.5, 24, 4}, report::Aggregate::Sum,
                        [](const Row& r) { return r.money(u"Titulo"_s) - r.money(u"Total"_s); }, mask, bold);
    return l;
}

bool AskSynthetic() { return prompts::confirm(AccountReport::Question(), AccountReport::QuestionCaption(), false); }

std::unique_ptr<AccountReport> MakeAccountReport(QSqlDatabase db, QList<AccountLine> lines)
{
    QMap<QString, QString> names;
    // One query per distinct group: accounts 101, 102 and 205 ask for "1" and "2". A group without
    // a name is stored as empty, so it is not asked for again. This has to run before lines is
    // moved away.
    for (const AccountLine& l : lines)
        if (!names.contains(l.group))
            names.insert(l.group, AccountGroupName(db, l.group));
    return std::make_unique<AccountReport>(std::move(lines), std::move(names));
}

} // namespace finance
