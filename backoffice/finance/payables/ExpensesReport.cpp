/*
 * Lists the debits of the company cash book by account type, each type closed by a subtotal, for
 * printing or for a sheet. Open does the work: it queries the movements, sorts them into types,
 * filters, orders and totals them, and leaves finished rows in m_rows. Layout and WriteSheet read
 * what Open stored, so Open comes first. Subtotals are ordinary rows marked by an empty account,
 * which matters wherever the rows are styled or added up.
 */
#include "backoffice/finance/payables/ExpensesReport.h"

#include "backoffice/finance/payables/PrintoutFields.h"
#include "backoffice/sales/documents/RollLayouts.h"
#include "backoffice/general/SheetExport.h"
#include "core/Db.h"
#include "core/Dialect.h"

#include <QDateTime>
#include <QSqlField>

#include <algorithm>
#include <map>

using namespace Qt::StringLiterals;

namespace finance {

namespace {

QString dateText(const QDate& d) { return d.toString(u"dd/MM/yyyy"_s); }

// Account lines and subtotals share this one set of fields. totalGeral and Loja are created here
// although Open fills them in last, because QSqlRecord::setValue does nothing for a field the
// record lacks.
QSqlRecord lineOf(const QString& account, const QString& description, Money total, const QString& reason, const QString& docDate,
                  const QString& entryDate, int type)
{
    QSqlRecord r;
    setRecordValue(r, u"conta"_s, account);
    setRecordValue(r, u"descricao"_s, description);
    setRecordValue(r, u"total"_s, total.toDb());
    setRecordValue(r, u"totalGeral"_s, Money().toDb());
    setRecordValue(r, u"motivo"_s, reason);
    setRecordValue(r, u"dtadoc"_s, docDate);
    setRecordValue(r, u"dtalan"_s, entryDate);
    setRecordValue(r, u"codtipoplanocontas"_s, type);
    setRecordValue(r, u"Loja"_s, QString());
    return r;
}

} // namespace

ExpensesReport::ExpensesReport() : m_data(std::make_unique<rolldocs::RowSetData>(m_rows)) {}
ExpensesReport::~ExpensesReport() = default;

// Returns the number of rows, subtotals included: two types with 3 and 2 lines give 7.
int ExpensesReport::Open(QSqlDatabase db, const ExpensesCriteria& c)
{
    m_criteria = c;
    const db::Dialect x = db::Dialect::of(db);
    // The end day counts in full, as the bound is midnight of the day after. COALESCE keeps
    // movements whose Estornado is NULL, which a plain = 0 would drop.
    QString where = u"M.VlrDebito > 0 AND COALESCE(M.Estornado, 0) = 0 AND M.dtadoc >= ? AND M.dtadoc < ? AND "_s
                    + x.ciLike(u"P.Conta"_s, u"?"_s) + u" AND "_s + x.ciLike(u"P.Descricao"_s, u"?"_s);
    QVariantList params{QDateTime(c.from, QTime(0, 0)), QDateTime(c.to.addDays(1), QTime(0, 0)), db::likeContains(c.account),
                        db::likeContains(c.description)};
    // Clause and value are both appended last, which keeps the question marks and the parameters
    // in step.
    if (!c.store.isEmpty()) {
        where += u" AND M.Codemp = ?"_s;
        params << c.store;
    }
    const QString from = u" FROM tbMovCaixaEmpresa M JOIN tbPlanoContas P ON (P.Codigo = M.Planoconta) WHERE "_s;
    const QList<QSqlRecord> found =
        c.detailed ? db::fetchAll(db, u"SELECT P.Conta, P.Descricao, P.CodTipoPlanoContas AS Tipo, M.VlrDebito AS Total, M.Descri, "
                                      "M.dtadoc, M.Dtalan"_s + from + where + u" ORDER BY P.Descricao"_s,
                                  params)
                   : db::fetchAll(db, u"SELECT P.Conta, P.Descricao, P.CodTipoPlanoContas AS Tipo, SUM(M.VlrDebito) AS Total"_s + from
                                          + where + u" GROUP BY P.Conta, P.Descricao, P.CodTipoPlanoContas"_s,
                                  params);
    std::map<int, QString> typeNames;
    for (const QSqlRecord& t : db::fetchAll(db, u"SELECT codtipoplanocontas, descricao FROM tbTipoPlanoContas"_s))
        typeNames[t.value(0).toInt()] = t.value(1).toString();
    // every type from 0 to the highest of the type table that has rows, in
    // the order of its number (a number missing from the type table keeps
    // its rows, under an empty name); an account without a type, or with a
    // number past the highest, is not listed but counts in the period's total
    const int highestType = typeNames.empty() ? -1 : typeNames.rbegin()->first;
    std::map<int, QList<QSqlRecord>> byType;
    m_grandTotal = Money();
    for (const QSqlRecord& r : found) {
        const Money total = Money::fromDb(r.value(u"Total"_s));
        // Added ahead of the type test and the group filter, so neither lowers the total: with
        // types of 100 and 50 and a filter that keeps the first, the lines show 100 and the total
        // 150.
        m_grandTotal += total;
        const int type = r.value(u"Tipo"_s).isNull() ? -1 : r.value(u"Tipo"_s).toInt();
        if (type < 0 || type > highestType)
            continue;
        const QDateTime entry = db::toDateTime(r.value(u"Dtalan"_s));
        byType[r.value(u"Tipo"_s).toInt()] << lineOf(r.value(u"Conta"_s).toString(), r.value(u"Descricao"_s).toString(), total,
                                                      c.detailed ? r.value(u"Descri"_s).toString() : QString(),
                                                      c.detailed ? ShortDate(r.value(u"dtadoc"_s)) : QString(),
                                                      c.detailed && entry.isValid() ? entry.toString(u"dd/MM/yyyy HH:mm:ss"_s) : QString(),
                                                      r.value(u"Tipo"_s).toInt());
    }
    m_storeName.clear();
    if (!c.store.isEmpty())
        m_storeName = db::scalar(db, u"SELECT Nomfan FROM Empresas WHERE Codemp = ?"_s, {c.store}).toString();
    const QString group = c.group.trimmed();
    QList<QSqlRecord> out;
    for (auto& [type, rows] : byType) {
        const QString name = typeNames.count(type) ? typeNames.at(type) : QString();
        // The criterion is looked for anywhere in the type's name, ignoring case. A type without a
        // name drops out once a group is given.
        if (!group.isEmpty() && !name.contains(group, Qt::CaseInsensitive))
            continue;
        // By account as text, then larger amounts first: 301 with 20, 205 with 50 and 301 with 80
        // become 205/50, 301/80, 301/20. Full ties keep the query's order. The subtotal is added
        // after the sort, since its empty account would otherwise move to the top.
        std::stable_sort(rows.begin(), rows.end(), [](const QSqlRecord& a, const QSqlRecord& b) {
            const QString ca = a.value(u"conta"_s).toString(), cb = b.value(u"conta"_s).toString();
            if (ca != cb)
                return ca < cb;
            return Money::fromDb(a.value(u"total"_s)) > Money::fromDb(b.value(u"total"_s));
        });
        Money sum;
        for (const QSqlRecord& r : rows)
            sum += Money::fromDb(r.value(u"total"_s));
        rows << lineOf(QString(), name, sum, QString(), QString(), QString(), type);
        out << rows;
    }
    for (QSqlRecord& r : out) {
        r.setValue(u"totalGeral"_s, m_grandTotal.toDb());
        r.setValue(u"Loja"_s, m_storeName);
    }
    m_rows.rows = out;
    m_rows.first();
    return int(out.size());
}

QString ExpensesReport::PeriodText() const { return dateText(m_criteria.from) + u" à "_s + dateText(m_criteria.to); }

// Store, period, grand total and print time become fixed text here, while l.data points to the
// report's own data set. Build the layout again after another Open, and do not let it outlive this
// object.
report::Layout ExpensesReport::Layout() const
{
    using report::Align;
    using report::Row;
    using printout::style;
    constexpr double L = 10;
    const QString mask = u"###,###,##0.00"_s;
    const bool detailed = m_criteria.detailed;
    report::Layout l(u"TfrmRelDespesas"_s, QSizeF(210, 297), false);
    l.documentTitle = u"Relatório de Despesas"_s;
    l.topMargin = 10;
    l.bottomMargin = 10;
    l.data = m_data.get();
    report::Band& t = l.pageHeader;
    t = report::Band(u"pageHeader"_s, 24);
    t.label(u"lblTitulo"_s, {L, 0, 190, 6}, u"Relatório de Despesas"_s, style(11, true, Align::Center));
    t.label(u"lblLoja"_s, {L, 7, 120, 4}, u"LOJA: "_s + m_storeName, style(8));
    t.label(u"lblPeriodo"_s, {L + 120, 7, 70, 4}, PeriodText(), style(8, false, Align::Right));
    t.label(u"lblPagina"_s, {L + 120, 11, 70, 4}, u"Página {PAGE}"_s, style(7, false, Align::Right));
    t.label({}, {L, 18, 25, 4}, u"CONTA"_s, style(7, true));
    // In the detailed form the description ends at 25 + 60 = 85, where the reason starts, followed
    // by the dates at 130 and 145. Otherwise it runs to 25 + 135 = 160, where the total starts.
    t.label({}, {L + 25, 18, detailed ? 60.0 : 135.0, 4}, u"DESCRIÇÃO"_s, style(7, true));
    t.label({}, {L + 160, 18, 30, 4}, u"TOTAL"_s, style(7, true, Align::Right));
    t.label(u"lblMotivo"_s, {L + 85, 18, 45, 4}, u"MOTIVO"_s, style(7, true)).visible = detailed;
    t.label(u"lblDtDoc"_s, {L + 130, 18, 15, 4}, u"DT DOC"_s, style(7, true)).visible = detailed;
    t.label(u"lblDtLan"_s, {L + 145, 18, 15, 4}, u"DT LAN"_s, style(7, true)).visible = detailed;
    t.rule({L, 23, 190, 0});

    report::Band& d = l.detail;
    d = report::Band(u"detail"_s, 5);
    d.rule({L, 0, 190, 0}).name = u"lnSubtotal"_s;
    d.field(u"fldConta"_s, {L, 0.5, 25, 4}, printout::text(u"conta"_s), style(7));
    d.field(u"fldDescricao"_s, {L + 25, 0.5, detailed ? 60.0 : 135.0, 4}, printout::text(u"descricao"_s), style(7));
    d.field(u"fldTotal"_s, {L + 160, 0.5, 30, 4}, [mask](const Row& r) { return r.money(u"total"_s).format(mask); }, style(7, false, Align::Right));
    d.field(u"fldMotivo"_s, {L + 85, 0.5, 45, 4}, printout::text(u"motivo"_s), style(6)).visible = detailed;
    d.field(u"fldDtDoc"_s, {L + 130, 0.5, 15, 4}, printout::text(u"dtadoc"_s), style(6)).visible = detailed;
    d.field(u"fldDtLan"_s, {L + 145, 0.5, 15, 4}, printout::text(u"dtalan"_s), style(6)).visible = detailed;
    // a subtotal line of a type: bold, under a line
    d.beforePrint = [](report::Band& b, const Row& r) {
        // Each property is set for both cases, so a subtotal's look does not carry over to the
        // next account line. The names looked up have to match the elements added above.
        const bool subtotal = r.text(u"conta"_s).isEmpty();
        b.find(u"lnSubtotal"_s)->visible = subtotal;
        for (const char* name : {"fldDescricao", "fldTotal"}) {
            report::Element* e = b.find(QString::fromLatin1(name));
            e->style.bold = subtotal;
            e->style.pointSize = subtotal ? 8 : 7;
        }
    };

    l.summary = report::Band(u"summary"_s, 8);
    l.summary.rule({L, 0.5, 190, 0}, 0.3);
    l.summary.label(u"lblImpressao"_s, {L, 2, 60, 4}, QDateTime::currentDateTime().toString(u"dd/MM/yyyy HH:mm:ss"_s), style(7));
    l.summary.label({}, {L + 100, 2, 60, 4}, u"TOTAL DO PERÍODO:"_s, style(8, true, Align::Right));
    // Takes the total kept by Open instead of summing the rows, which would count listed amounts
    // twice: lines of 30 and 20 plus their subtotal of 50 make 100.
    l.summary.label(u"lblTotalGeral"_s, {L + 160, 2, 30, 4}, m_grandTotal.format(mask), style(8, true, Align::Right));
    return l;
}

void ExpensesReport::WriteSheet(const QString& path) const
{
    // Rows go out as Open left them, subtotals among them, so the total column adds up to twice
    // the listed amounts. The column names have to match the fields set in lineOf.
    sheets::WriteSheet(path, {u"Relatório de Despesas - PERÍODO: "_s + PeriodText()},
                       {{u"conta"_s, {}}, {u"descricao"_s, {}}, {u"total"_s, {}, true}, {u"totalGeral"_s, {}, true}, {u"motivo"_s, {}},
                        {u"dtadoc"_s, {}}, {u"dtalan"_s, {}}, {u"codtipoplanocontas"_s, {}}, {u"Loja"_s, {}}},
                       m_rows.rows);
}

} // namespace finance
