// The data-access module's cash and ranking datasets: the cash routines by
// name, the till's summary, pending, cancelled and other-exit documents, the
// payment summaries, the customer rankings, and the till's marks and cash
// movements.

#include "core/TdmDataAccess.h"
#include "core/RowSet.h"

#include "core/Db.h"
#include "core/Dialect.h"
#include "core/ProcedureCall.h"
#include "core/Tconexao.h"

#include <QHash>
#include <QSqlField>

#include <algorithm>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// Surrounding spaces are trimmed, then the text must read as day/month/year. An empty text, or a
// day the calendar lacks such as 31/02/2024, throws std::invalid_argument, so a bad period stops
// the caller instead of widening its query.
QDate dateOf(const QString& text)
{
    const QDate d = QDate::fromString(text.trimmed(), u"dd/MM/yyyy"_s);
    if (!d.isValid())
        throw std::invalid_argument(("data inválida: " + text).toStdString());
    return d;
}

// The store and the till: two characters exactly, anything else as a part.
QString codePattern(const QString& text) { return text.size() == 2 ? text : u"%"_s + text + u"%"_s; }
// An empty text becomes %%, which matches any non-null value, the empty string included, so a
// filter left blank lets everything through. A typed 12 becomes %12% and is found anywhere in the
// value.
QString partPattern(const QString& text) { return u"%"_s + text + u"%"_s; }

// The conditions of a cash filter on the Notven alias n, params appended.
struct CashWhere {
    // The placeholders are positional: the first ? takes the first value in params, and so on.
    // Code that adds a condition with a ? must append its value in the same order.
    QString sql;
    QVariantList params;
};

// Both dates are mandatory, as dateOf throws on an empty one; store, till and cashier may be
// blank. The resulting text refers to alias n, so the query that embeds it has to name Notven that
// way.
CashWhere cashWhere(const QString& store, const QString& till, const QString& cashier, const QString& from, const QString& to)
{
    CashWhere w;
    // The period is half open: 01/03/2024 to 31/03/2024 becomes from 01/03 at 00:00 up to, but not
    // including, 01/04 at 00:00, so a document at 18:30 on the last day is still inside. COALESCE
    // turns a null till into an empty string, because NULL LIKE '%%' is not true and the document
    // would drop out of an unfiltered list.
    w.sql = u"n.Dtanfi >= ? AND n.Dtanfi < ? AND n.Codloj LIKE ? ESCAPE '\\' AND COALESCE(n.CodCaixa, '') LIKE ? ESCAPE '\\'"_s;
    w.params = {QDateTime(dateOf(from), QTime(0, 0)), QDateTime(dateOf(to).addDays(1), QTime(0, 0)), codePattern(store), codePattern(till)};
    w.sql += u" AND COALESCE(n.Codcai, '') LIKE ? ESCAPE '\\'"_s;
    w.params << partPattern(cashier);
    return w;
}

// Must follow cashWhere, since it extends both the text and the values already there. Hours
// compare as text with both ends included; an empty last hour becomes 99:99:99, which sorts after
// every clock time. With no first hour, documents lacking a time pass too, whereas a first hour
// such as 08:00:00 shuts them out.
void hours(CashWhere& w, const QString& firstHour, const QString& lastHour)
{
    w.sql += u" AND COALESCE(n.Horven, '') >= ? AND COALESCE(n.Horven, '') <= ?"_s;
    w.params << (firstHour.isEmpty() ? u""_s : firstHour) << (lastHour.isEmpty() ? u"99:99:99"_s : lastHour);
}

// The rows are replaced as a whole, never appended, and the set is put on its first record. The
// count returned here is what the Open methods hand back to their callers.
int fill(RowSet& set, QList<QSqlRecord> rows)
{
    set.rows = std::move(rows);
    set.first();
    return set.count();
}

// Till-passed sale documents, not cancelled.
const QString kPassedSales = u"n.Status = 1 AND n.Cancelado = 0 AND n.Cupom = 1"_s;

// The documents of a kind and filter, by date and number.
int openDocuments(RowSet& set, const QString& kind, const CashWhere& w)
{
    // The kind text comes before the filter and must hold no ? of its own, or the values in
    // w.params would shift to the wrong conditions. Being a free function, it takes the main
    // connection by name instead of through Conexao_ADO().
    return fill(set, db::fetchAll(db::connection(Tconexao::mainConnectionName()),
                                  u"SELECT n.* FROM Notven n WHERE "_s + kind + u" AND "_s + w.sql + u" ORDER BY n.Dtanfi, n.Numnfi"_s,
                                  w.params));
}

} // namespace

// Looks the dataset name up in a table built on the first call, which gives the stored procedure
// to run and the member of CashDatasets that receives its rows. A new routine needs an entry here
// and a RowSet in CashDatasets. Names match case-sensitively, and an unknown one throws before the
// database is reached.
int TdmDataAccess::OpenRoutineDataset(const QString& dataset, const QVariantMap& params)
{
    static const QHash<QString, std::pair<QString, RowSet CashDatasets::*>> routines = {
        {u"spConsVendas"_s, {u"Sp_Resumo_Caixa"_s, &CashDatasets::consVendas}},
        {u"spAnaliticoCaixa"_s, {u"Sp_Analitico_Caixa"_s, &CashDatasets::analiticoCaixa}},
        {u"qRankVend"_s, {u"sp_RankVendedores"_s, &CashDatasets::rankVend}},
        {u"qRankVendTouch"_s, {u"sp_Rank_Vendedores_Touch"_s, &CashDatasets::rankVendTouch}},
        {u"spExtratoCaixaEmpresa"_s, {u"Sp_Extrato_CaixaEmpresa"_s, &CashDatasets::extratoCaixaEmpresa}},
        {u"spResumoCaixaLojas"_s, {u"Sp_Resumo_Caixa_Lojas"_s, &CashDatasets::resumoCaixaLojas}},
        {u"spResumoCaixaTDM"_s, {u"Sp_Resumo_Caixa_TDM"_s, &CashDatasets::resumoCaixaTdm}},
        {u"sp_Rank_Avaliacoes_Vendedor"_s, {u"sp_Rank_Avaliacoes_Vendedor"_s, &CashDatasets::rankAvaliacoes}},
    };
    const auto it = routines.constFind(dataset);
    if (it == routines.cend())
        throw std::invalid_argument(("conjunto de dados desconhecido: " + dataset).toStdString());
    // The procedure runs before fill touches the set, so a call that throws leaves the earlier
    // rows in place.
    return fill(m_cash.*(it->second), procedurecall::call(Conexao_ADO(), it->first, params).rows);
}

int TdmDataAccess::OpenStoresCashSummary(const QString& state, bool showFranchises, const QString& from, const QString& to)
{
    // The procedure receives plain dates; the last day is passed as typed, without the extra day
    // that the Notven filters add.
    return OpenRoutineDataset(u"spResumoCaixaLojas"_s, {{u"DI"_s, dateOf(from)}, {u"DF"_s, dateOf(to)}, {u"UF"_s, state},
                                                       {u"MostrarFranquias"_s, showFranchises}});
}

// Builds one row per payment form of Operac with twelve month columns, the year's total and the
// monthly mean. The database groups by form and month, and the code here pivots those groups into
// columns.
int TdmDataAccess::OpenYearlyCashSummary(const QString& company, int year)
{
    QSqlDatabase c = Conexao_ADO();
    static const QStringList months{u"Jan"_s, u"Fev"_s, u"Mar"_s, u"Abr"_s, u"Mai"_s, u"Jun"_s,
                                    u"Jul"_s, u"Ago"_s, u"Set"_s, u"Out"_s, u"Nov"_s, u"Dez"_s};
    const db::Dialect d = db::Dialect::of(c);
    // the month sums of each payment form, kept in this call
    QHash<QString, QList<Money>> sums;
    // Each payment counts net of its change: 50.00 paid with 8.00 of change adds 42.00. The store
    // code is compared with 00 in front of it, so company 0001 selects store 01; an empty company
    // selects all stores. The month expression depends on the engine and has to be the same in the
    // select list and in GROUP BY.
    const QString sql = u"SELECT n3.Codope AS codope, "_s + d.month(u"n.Dtanfi"_s)
                        + u" AS mes, SUM(COALESCE(n3.Vlrpag, 0) - COALESCE(n3.Troco, 0)) AS valor FROM Notven3 n3 "
                          "JOIN Notven n ON n.Codloj = n3.Codloj AND n.Dtanfi = n3.Dtanfi AND n.Numnfi = n3.Numnfi WHERE "_s
                        + kPassedSales + u" AND n.Dtanfi >= ? AND n.Dtanfi < ? AND '00' || n.Codloj LIKE ? ESCAPE '\\' GROUP BY n3.Codope, "_s
                        + d.month(u"n.Dtanfi"_s);
    for (const QSqlRecord& r : db::fetchAll(c, sql, {QDateTime(QDate(year, 1, 1), QTime(0, 0)), QDateTime(QDate(year + 1, 1, 1), QTime(0, 0)),
                                                     company.isEmpty() ? u"%"_s : company})) {
        // A form's first group creates its entry, sized at once to twelve months so that the index
        // below is valid.
        QList<Money>& m = sums[r.value(u"codope"_s).toString()];
        if (m.isEmpty())
            m.resize(12);
        // Months run from 1 to 12 and the list from 0 to 11, so March lands at index 2. A value
        // outside that range is skipped rather than written past the list.
        const int month = r.value(u"mes"_s).toInt();
        if (month >= 1 && month <= 12)
            m[month - 1] += Money::fromDb(r.value(u"valor"_s));
    }
    QList<QSqlRecord> rows;
    // Operac drives the result, so a form without any payment in the year still gets its row.
    for (const QSqlRecord& o : db::fetchAll(c, u"SELECT Codope, Descri, Codtip FROM Operac ORDER BY Codtip, "_s + d.ciOrder(u"Descri"_s) + u", Codope"_s)) {
        // A form with no payments yields an empty list here; resizing it gives twelve default
        // amounts, and the loop below can read each month without a check.
        QList<Money> m = sums.value(o.value(u"Codope"_s).toString());
        m.resize(12);
        QStringList names{u"Codope"_s, u"Descri"_s, u"Codtip"_s};
        QVariantList values{o.value(u"Codope"_s), o.value(u"Descri"_s), o.value(u"Codtip"_s)};
        Money tot;
        for (int i = 0; i < 12; ++i) {
            names << months.at(i);
            values << m.at(i).toDb();
            tot += m.at(i);
        }
        names << u"Tot"_s << u"Med"_s;
        // The mean always divides by twelve, whatever number of months had payments: a total of
        // 1,200.00 gives 100.00 even if it all came in January. A zero or negative total shows a
        // mean of zero.
        values << tot.toDb() << (tot.isPositive() ? tot.div(Money::fromUnits(12)) : Money()).toDb();
        rows << recordOf(names, values);
    }
    return fill(m_cash.resumoCaixaAnual, rows);
}

// An aggregate without GROUP BY returns one row even when nothing matches, so the result count
// says nothing about whether there were sales; Notas does. COALESCE makes the sums zero instead of
// null in that case.
int TdmDataAccess::OpenCashSummary(const QString& store, const QString& till, const QString& cashier, const QString& from,
                                   const QString& to)
{
    const CashWhere w = cashWhere(store, till, cashier, from, to);
    return fill(m_cash.sumarioCaixa,
                db::fetchAll(Conexao_ADO(),
                             u"SELECT COUNT(*) AS Notas, COALESCE(SUM(n.Vlrtab), 0) AS Vlrtab, COALESCE(SUM(n.Descon), 0) AS Descon, "
                             "COALESCE(SUM(n.Vlrnfi), 0) AS Vlrnfi FROM Notven n WHERE "_s
                                 + kPassedSales + u" AND n.Vlrnfi > 0 AND COALESCE(n.Transferencia, 0) = 0 AND "_s + w.sql,
                             w.params));
}

// Applies the same conditions as OpenCashSummary plus the hour limits, so with both hours empty it
// lists the very documents counted there. A change to the conditions of one has to be made in the
// other to keep them in step.
int TdmDataAccess::OpenCashDocuments(const QString& store, const QString& till, const QString& cashier, const QString& from,
                                     const QString& to, const QString& firstHour, const QString& lastHour)
{
    CashWhere w = cashWhere(store, till, cashier, from, to);
    hours(w, firstHour, lastHour);
    return fill(m_cash.analitcoCaixa, db::fetchAll(Conexao_ADO(),
                                                   u"SELECT n.* FROM Notven n WHERE "_s + kPassedSales
                                                       + u" AND n.Vlrnfi > 0 AND COALESCE(n.Transferencia, 0) = 0 AND "_s + w.sql
                                                       + u" ORDER BY n.Dtanfi, n.Horven, n.Numnfi"_s,
                                                   w.params));
}

int TdmDataAccess::OpenPendingCashDocuments(const QString& store, const QString& till, const QString& cashier, const QString& from,
                                            const QString& to)
{
    // the till's pending notes, whoever keyed them: every operator's summary
    // of that till and store shows them
    Q_UNUSED(cashier);
    // The empty cashier becomes the pattern %%, which accepts every operator. Cupom = 0 is what
    // separates these from the passed sales: once sp_Marca_Caixa sets it to 1, the document leaves
    // this list.
    return openDocuments(m_cash.pendenciasCaixa, u"n.Status = 1 AND n.Cupom = 0 AND n.Cancelado = 0"_s,
                         cashWhere(store, till, QString(), from, to));
}

int TdmDataAccess::OpenCancelledCashDocuments(const QString& store, const QString& till, const QString& cashier, const QString& from,
                                              const QString& to)
{
    // Cupom is not tested, so a cancelled document is listed whether or not it had passed the
    // till.
    return openDocuments(m_cash.canceladas, u"n.Status = 1 AND n.Cancelado = 1"_s, cashWhere(store, till, cashier, from, to));
}

int TdmDataAccess::OpenOtherExits(const QString& store, const QString& till, const QString& cashier, const QString& from,
                                  const QString& to)
{
    return openDocuments(m_cash.saidasDiversas, u"n.Status = 4 AND n.Cancelado = 0"_s, cashWhere(store, till, cashier, from, to));
}

// Refreshes the four sets of the summary with one filter. The first call already parses both
// dates, so an invalid one throws before any set is replaced; a database failure further on leaves
// the earlier sets new and the later ones with their old rows.
void TdmDataAccess::OpenCashSummaryQueries(const QString& store, const QString& till, const QString& cashier, const QString& from,
                                           const QString& to)
{
    OpenCashSummary(store, till, cashier, from, to);
    OpenPendingCashDocuments(store, till, cashier, from, to);
    OpenCancelledCashDocuments(store, till, cashier, from, to);
    OpenOtherExits(store, till, cashier, from, to);
}

int TdmDataAccess::OpenCashAnalytic(const QString& store, const QString& till, const QString& cashier, const QString& from,
                                    const QString& to, const QString& firstHour, const QString& lastHour, const QString& module,
                                    const QString& printer)
{
    // Store, till and cashier go in as the same wildcard patterns that the Notven filters use, so
    // a blank filter arrives as %%. The hours are passed as received, without the 99:99:99 that
    // hours() puts in for an empty end.
    QVariantMap p{{u"Caixa"_s, codePattern(till)}, {u"Operador"_s, partPattern(cashier)}, {u"DataInicio"_s, dateOf(from)},
                  {u"DataFim"_s, dateOf(to)}, {u"HI"_s, firstHour}, {u"HF"_s, lastHour}, {u"Loja"_s, codePattern(store)}};
    // Only these three modules send Fiscal and ECF; for any other module the two parameters are
    // absent from the map, not sent empty.
    if (module == u"CAIXA"_s || module == u"ATENDIMENTO"_s || module == u"WJX"_s) {
        p.insert(u"Fiscal"_s, false);
        p.insert(u"ECF"_s, printer);
    }
    return OpenRoutineDataset(u"spAnaliticoCaixa"_s, p);
}

int TdmDataAccess::OpenSalespersonRatingRank(const QString& store, const QString& till, const QString& seller, const QString& cashier,
                                             const QString& from, const QString& to, const QString& firstHour, const QString& lastHour)
{
    // Unlike OpenCashAnalytic, this passes the store, till, seller and cashier as received, with
    // no wildcards added.
    return OpenRoutineDataset(u"sp_Rank_Avaliacoes_Vendedor"_s,
                              {{u"Vend"_s, seller}, {u"Caixa"_s, till}, {u"Operador"_s, cashier}, {u"DI"_s, dateOf(from)},
                               {u"Df"_s, dateOf(to)}, {u"HI"_s, firstHour}, {u"HF"_s, lastHour}, {u"Loja"_s, store}});
}

// Counts payment lines, not documents: a sale paid half in one form and half in another adds one
// to Notas in both rows and two to ContPag. Transfers and zero-value documents are not excluded
// here as they are in OpenCashSummary. The LEFT JOIN keeps payments whose form is missing from
// Operac, with a null Descri.
int TdmDataAccess::OpenCashPaymentSummary(const QString& store, const QString& till, const QString& cashier, const QString& from,
                                          const QString& to)
{
    const CashWhere w = cashWhere(store, till, cashier, from, to);
    const QList<QSqlRecord> forms = db::fetchAll(
        Conexao_ADO(),
        u"SELECT n3.Codope AS Codope, o.Descri AS Descri, COUNT(*) AS Notas, SUM(COALESCE(n3.Vlrpag, 0) - COALESCE(n3.Troco, 0)) AS Soma "
        "FROM Notven3 n3 JOIN Notven n ON n.Codloj = n3.Codloj AND n.Dtanfi = n3.Dtanfi AND n.Numnfi = n3.Numnfi "
        "LEFT JOIN Operac o ON o.Codope = n3.Codope WHERE "_s
            + kPassedSales + u" AND "_s + w.sql + u" GROUP BY n3.Codope, o.Descri ORDER BY n3.Codope"_s,
        w.params);
    // Every row carries the grand totals, so they have to be complete before the first row is
    // built; hence two passes over the same records.
    Money totPag;
    qint64 contPag = 0;
    for (const QSqlRecord& r : forms) {
        totPag += Money::fromDb(r.value(u"Soma"_s));
        contPag += r.value(u"Notas"_s).toLongLong();
    }
    QList<QSqlRecord> rows;
    for (const QSqlRecord& r : forms) {
        const Money soma = Money::fromDb(r.value(u"Soma"_s));
        const qint64 notas = r.value(u"Notas"_s).toLongLong();
        // A group exists only if it has at least one payment, so the division by notas never meets
        // zero.
        rows << recordOf({u"Codope"_s, u"Descri"_s, u"Notas"_s, u"Soma"_s, u"Media"_s, u"TotPag"_s, u"ContPag"_s},
                       {r.value(u"Codope"_s), r.value(u"Descri"_s), notas, soma.toDb(), soma.div(Money::fromUnits(notas)).toDb(),
                        totPag.toDb(), contPag});
    }
    return fill(m_cash.resumoCaixa, rows);
}

// Takes every Notven document of the period, whatever its status or cancellation. The query has no
// ORDER BY, so callers cannot count on any order.
int TdmDataAccess::OpenOutgoingDocuments(const QString& from, const QString& to)
{
    return fill(m_cash.notasSaida, db::fetchAll(Conexao_ADO(), u"SELECT * FROM Notven WHERE Dtanfi >= ? AND Dtanfi < ?"_s,
                                                {QDateTime(dateOf(from), QTime(0, 0)), QDateTime(dateOf(to).addDays(1), QTime(0, 0))}));
}

int TdmDataAccess::OpenCustomerRanking(const QString& name, Money total, const QString& store, const QString& till, const QString& cashier,
                                       const QString& from, const QString& to, const QString& firstHour, const QString& lastHour)
{
    // The name given is the label for documents that have no customer at all; total is the amount
    // that Percen is measured against.
    return openRanking(m_cash.rankClientes, name, total, store, till, cashier, from, to, firstHour, lastHour);
}

int TdmDataAccess::OpenProductRanking(Money total, const QString& store, const QString& till, const QString& cashier, const QString& from,
                                      const QString& to, const QString& firstHour, const QString& lastHour)
{
    return openRanking(m_cash.rankProdutos, u"CONSUMIDOR"_s, total, store, till, cashier, from, to, firstHour, lastHour);
}

// Groups the passed sales by customer in memory, sorts them by amount and writes the result into
// the set given. The total comes from the caller and is not summed here, so the percentages add up
// to 100 only if it covers the same documents.
int TdmDataAccess::openRanking(RowSet& set, const QString& name, Money total, const QString& store, const QString& till,
                               const QString& cashier, const QString& from, const QString& to, const QString& firstHour,
                               const QString& lastHour)
{
    CashWhere w = cashWhere(store, till, cashier, from, to);
    hours(w, firstHour, lastHour);
    // the customer of the document, else the one of its agreement
    struct Customer {
        QString nome;
        qint64 notas = 0;
        Money soma;
    };
    // The list keeps the customers in the order first met, and index maps a code to its position
    // in it. Those positions stop being valid once the list is sorted, so index must not be used
    // after that.
    QList<Customer> customers;
    QHash<QString, int> index;
    for (const QSqlRecord& r : db::fetchAll(Conexao_ADO(),
                                            u"SELECT COALESCE(c.Codcli, a.Codcli) AS codigo, COALESCE(c.Nomcli, a.Nomcli) AS nome, "
                                            "COALESCE(n.Vlrnfi, 0) AS valor FROM Notven n LEFT JOIN Clientes c ON c.Codcli = n.Codcli "
                                            "LEFT JOIN Clientes a ON a.Codcli = n.Codass WHERE "_s
                                                + kPassedSales + u" AND "_s + w.sql,
                                            w.params)) {
        // A document without a customer of either kind has a null code, which reads as an empty
        // string, so all such documents gather in a single entry.
        const QString code = r.value(u"codigo"_s).toString();
        auto it = index.constFind(code);
        if (it == index.cend()) {
            it = index.insert(code, int(customers.size()));
            customers << Customer{r.value(u"codigo"_s).isNull() ? name : r.value(u"nome"_s).toString(), 0, {}};
        }
        // The reference is taken after the possible append above, because growing the list could
        // move its elements.
        Customer& c = customers[*it];
        ++c.notas;
        c.soma += Money::fromDb(r.value(u"valor"_s));
    }
    // The sort is stable, so customers with equal amounts stay in the order they were first read.
    std::stable_sort(customers.begin(), customers.end(), [](const Customer& x, const Customer& y) { return x.soma > y.soma; });
    QList<QSqlRecord> rows;
    // An entry is created together with its first document, so notas is at least 1 and the mean
    // can be divided. With 250.00 out of a total of 1,000.00, Percen is 250 × 100 / 1,000 = 25; a
    // zero total gives zero instead of a division by zero.
    for (const Customer& c : customers)
        rows << recordOf({u"Nome"_s, u"Notas"_s, u"Total"_s, u"Media"_s, u"Percen"_s},
                       {c.nome, c.notas, c.soma.toDb(), c.soma.div(Money::fromUnits(c.notas)).toDb(),
                        (total.isZero() ? Money() : c.soma.mul(Money::fromUnits(100)).div(total)).toDb()});
    return fill(set, rows);
}

// Passes a document through the till and returns how many rows changed; 0 means that no document
// has that number, store, day and status. The net value is rebuilt from Vlrtab, so repeating the
// call does not apply the discount twice: 100.00 plus 5.00 of surcharge less 10.00 of discount
// gives 95.00 each time. Surcharge and discount are each bound twice, in opposite order the second
// time.
int TdmDataAccess::sp_Marca_Caixa(const CashMark& m)
{
    QSqlDatabase c = Conexao_ADO();
    const db::Dialect d = db::Dialect::of(c);
    // the date is the document's key: it is matched, not rewritten
    return db::execAffected(
        c,
        u"UPDATE Notven SET CodCaixa = ?, Codcai = ?, Datamov = "_s + d.currentDateTime()
            + u", Horven = ?, Cupom = 1, Descon = ?, Acrescimo = ?, Vlrnfi = COALESCE(Vlrtab, 0) + ? - ?, Tipo_Nota = ? "
              "WHERE Numnfi = ? AND Codloj = ? AND Dtanfi >= ? AND Dtanfi < ? AND Status = ?"_s,
        {m.CodCaixa, m.Codcai, m.Hora, m.Descon.toDb(), m.Acrescimo.toDb(), m.Acrescimo.toDb(), m.Descon.toDb(), m.Tipo_Nota, m.Id_Nota,
         m.Loja, QDateTime(m.Dtanf, QTime(0, 0)), QDateTime(m.Dtanf.addDays(1), QTime(0, 0)), m.Status});
}

void TdmDataAccess::InsMovCaixa(const CashMovement& m)
{
    // The thirteen values must stay in the order of the column list. Dtamov is stored at midnight
    // and the time of day goes separately into Hormov.
    db::exec(Conexao_ADO(),
             u"INSERT INTO tbMovCaixaLoja (Numdoc, Codemp, Dtamov, Hormov, Operador, Tipmov, Codope, Valor, Responsavel, Codcaixa, "
             "Observacao, Conta, IDOperador) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
             {m.Numdoc, m.Codemp, QDateTime(m.Dtamov, QTime(0, 0)), m.Hormov, m.Operador, m.Tipmov, m.Codope, m.Valor.toDb(), m.Responsavel,
              m.Codcaixa, m.Observacao, m.Conta, m.IDOperador});
}

QString TdmDataAccess::qrMaxDocCaixa()
{
    // MAX over an empty table returns a null, which becomes a null QString, so the caller can tell
    // no movement yet from a number. The value is the highest one in use, not the next one free.
    const QVariant v = db::scalar(Conexao_ADO(), u"SELECT MAX(Numdoc) AS Nota FROM tbMovCaixaLoja"_s);
    return v.isNull() ? QString() : v.toString();
}
