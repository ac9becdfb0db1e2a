// The cash reports: the summaries of a till or period (the back office's,
// the touch attendance's and the till's by movement type), the payments per
// store, the detailed cash listing, a salesperson's rating breakdown, the
// projected company cash and the statement of the company cash books.
//
// They only read. The sums are kept in the call's memory, so no work table
// is shared between calls.

#include "schema/procedures/Procedures.h"
#include "schema/procedures/Support.h"

#include <QHash>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <tuple>

using namespace Qt::StringLiterals;

namespace schema::procedures {

using namespace detail;

namespace {

// ------------------------------------------------------------ the day's payments and cash movements

SalesFilter cashFilter(const Args& a, const char* from, const char* to)
{
    // The period is cut down to its dates here; the time of day travels apart in HI and HF. The
    // parameter names of the two ends come from the caller because the rating routine calls them
    // DI and Df.
    SalesFilter f;
    f.from = a.dateTime(from).date();
    f.to = a.dateTime(to).date();
    f.hi = a.str("HI");
    f.hf = a.str("HF");
    f.loja = a.str("Loja");
    // A null cash register or operator becomes the LIKE pattern "%", so the queries need no second
    // form without that condition.
    f.caixa = a.isNull("Caixa") ? u"%"_s : a.str("Caixa");
    f.operador = a.isNull("Operador") ? u"%"_s : a.str("Operador");
    return f;
}

// One payment line of an issued sale; the document's net discount goes with
// its first line in the order document, date, store, operation.
struct Payment {
    // valor is what was paid less the change given back. desconto is zero on the second and later
    // payment lines of a sale, so adding up the lines counts the document's discount once.
    QString numnfi, numeroNF, codope, descri, cliente;
    Money valor, desconto;
    bool cartao = false, crediario = false, troca = false;
};

// Reads the sale's payment lines with their document, operation, payment type and customer. The
// last three are left joins: a payment whose operation or customer is not registered still counts,
// with an empty description or name and its kind flags at 0.
QList<Payment> payments(QSqlDatabase db, const SalesFilter& f)
{
    QVariantList p;
    // issuedSales receives p together with the filter, so the text has to be built before p is
    // handed to the query. The ORDER BY decides which line of a document comes first and therefore
    // carries its discount; changing it moves discounts between operations in the summaries.
    const QString sql =
        u"SELECT n3.Numnfi AS num, n3.Dtanfi AS dta, n3.Codloj AS loja, n3.Codope AS codope, COALESCE(n3.Vlrpag, 0) AS pago, "
        "COALESCE(n3.Troco, 0) AS troco, COALESCE(n.DESCON, 0) AS descon, (SELECT SUM(COALESCE(x.PrecoTotal, 0)) FROM Iteven x "
        "WHERE x.Codloj = n.Codloj AND x.Dtasai = n.Dtanfi AND x.Numnfi = n.Numnfi AND x.Status = 1 AND x.entsai = 'E') AS trocado, "
        "COALESCE(o.Descri, '') AS descri, COALESCE(t.TipCart, 0) AS cartao, COALESCE(t.TipDeb, 0) AS debito, "
        "COALESCE(t.TipCred, 0) AS crediario, COALESCE(n.NumeroNF, '') AS numeronf, COALESCE(n.TROCA, 0) AS troca, c.Nomcli AS cliente "
        "FROM Notven3 n3 JOIN Notven n ON n.Codloj = n3.Codloj AND n.Dtanfi = n3.Dtanfi AND n.Numnfi = n3.Numnfi "
        "LEFT JOIN Operac o ON o.Codope = n3.Codope LEFT JOIN Tipcrd t ON t.CODTIP = o.Codtip LEFT JOIN Clientes c ON c.Codcli = n3.Codcli "
        "WHERE "_s
        + issuedSales(f, p) + u" ORDER BY n3.Numnfi, n3.Dtanfi, n3.Codloj, n3.Codope, n3.Item"_s;
    QList<Payment> out;
    // Documents whose discount was already given to a line.
    QSet<QString> discounted;
    for (const QSqlRecord& r : db::fetchAll(db, sql, p)) {
        Payment pay;
        pay.numnfi = r.value(u"num"_s).toString();
        // The number alone does not identify a sale: the joins match on store, date and number, so
        // the key holds the three.
        const QString doc = pay.numnfi + u'|' + db::toDate(r.value(u"dta"_s)).toString(Qt::ISODate) + u'|' + r.value(u"loja"_s).toString();
        if (!discounted.contains(doc)) {
            discounted.insert(doc);
            // The document's discount is lessened by the goods returned in it. A discount of 10.00
            // with 4.00 returned leaves 6.00; a discount of 5.00 with 8.00 returned would give
            // -3.00 and counts as zero.
            const Money net = Money::fromDb(r.value(u"descon"_s)) - Money::fromDb(r.value(u"trocado"_s));
            pay.desconto = net.isNegative() ? Money() : net;
        }
        // A bill of 50.00 handed over with 12.00 of change counts as 38.00.
        pay.valor = Money::fromDb(r.value(u"pago"_s)) - Money::fromDb(r.value(u"troco"_s));
        pay.codope = r.value(u"codope"_s).toString();
        pay.descri = r.value(u"descri"_s).toString();
        pay.numeroNF = r.value(u"numeronf"_s).toString();
        pay.cliente = r.value(u"cliente"_s).toString();
        // Debit and credit cards are one kind here; the per-store report, which has its own query,
        // keeps them apart.
        pay.cartao = r.value(u"cartao"_s).toInt() != 0 || r.value(u"debito"_s).toInt() != 0;
        pay.crediario = r.value(u"crediario"_s).toInt() != 0;
        pay.troca = r.value(u"troca"_s).toInt() != 0;
        out << pay;
    }
    return out;
}

// A store cash movement; "##" at the start of its note marks the receipt of
// a receivable, any other entry is a supply and any other exit a bleed.
struct Movement {
    QString numdoc, tipmov, codope, descri, obs, conta, descConta;
    Money valor;
    bool estornado = false, remessa = false;
    // The mark says nothing about Tipmov, so an entry or exit that carries it is a receipt as
    // well. Callers therefore test receipt() before they look at tipmov.
    bool receipt() const { return obs.startsWith(u"##"_s); }
};

// With reversedToo the reversed movements come along, flagged in estornado, and the caller decides
// which of them to count; without it the query leaves them out.
QList<Movement> movements(QSqlDatabase db, const SalesFilter& f, bool reversedToo)
{
    // The values follow the order of the placeholders in the text below: cash register, operator,
    // the two ends of the days, the hours, and last the store if there is one. The days are half
    // open, from the first bound up to but not including the second.
    QVariantList p{f.caixa, f.operador};
    p << wholeDays(f.from, f.to) << firstHour(f.hi) << lastHour(f.hf);
    // A null register or operator is compared as an empty string, which "%" matches: such
    // movements count when no register or operator is given, and drop out when a particular one is
    // asked for.
    QString sql = u"SELECT COALESCE(m.Numdoc, '') AS numdoc, COALESCE(m.Tipmov, '') AS tipmov, COALESCE(m.Codope, '') AS codope, "
                  "COALESCE(m.Valor, 0) AS valor, COALESCE(m.Observacao, '') AS obs, COALESCE(o.Descri, '') AS descri, "
                  "COALESCE(m.Conta, '') AS conta, pc.Descricao AS descconta, COALESCE(m.Estornado, 0) AS estornado, "
                  "COALESCE(m.RemessaParaCentral, 0) AS remessa FROM tbMovCaixaLoja m LEFT JOIN Operac o ON o.Codope = m.Codope "
                  "LEFT JOIN tbPlanoContas pc ON pc.Codigo = m.Conta WHERE COALESCE(m.Codcaixa, '') LIKE ? ESCAPE '\\' "
                  "AND COALESCE(m.IDOperador, '') LIKE ? ESCAPE '\\' AND m.Dtamov >= ? AND m.Dtamov < ? AND "_s
                  + withinHours(u"m.Hormov"_s);
    // This condition has no placeholder, so it can be left out without shifting the bound values.
    if (!reversedToo)
        sql += u" AND COALESCE(m.Estornado, 0) = 0"_s;
    // The store's value is appended in the same branch as its condition, which keeps text and
    // values in step. Movements are kept by company code, hence company() around the store.
    if (!everyStore(f.loja)) {
        sql += u" AND m.Codemp LIKE ? ESCAPE '\\'"_s;
        p << company(f.loja);
    }
    // Callers lean on this order: bleeds listed one by one keep it through the stable sort, and
    // the detailed listing keeps the first movement it meets of a document.
    sql += u" ORDER BY m.Dtamov, m.Hormov, m.Numdoc"_s;
    QList<Movement> out;
    for (const QSqlRecord& r : db::fetchAll(db, sql, p)) {
        Movement m;
        m.numdoc = r.value(u"numdoc"_s).toString();
        m.tipmov = r.value(u"tipmov"_s).toString();
        m.codope = r.value(u"codope"_s).toString();
        m.descri = r.value(u"descri"_s).toString();
        m.obs = r.value(u"obs"_s).toString();
        m.conta = r.value(u"conta"_s).toString();
        m.descConta = r.value(u"descconta"_s).toString();
        m.valor = Money::fromDb(r.value(u"valor"_s));
        m.estornado = r.value(u"estornado"_s).toInt() != 0;
        m.remessa = r.value(u"remessa"_s).toInt() != 0;
        out << m;
    }
    return out;
}

// ------------------------------------------------------------ summary rows

struct SummaryRow {
    // The group is the first sort key and also what the totals choose their rows by, so
    // renumbering a group means changing the conditions of the totals too.
    int grupo;
    QString tpmov;
    QString codope;
    QString descri;
    // Payment lines or movements summed in the row. A row left at 0 is skipped by the totals and
    // is not output.
    qint64 notas = 0;
    Money soma;
    Money desconto;
    // Display type of the till's layout. A row with 0 there serves as an intermediate sum: later
    // totals can read it, but it is not output.
    int tp = 0;
    // what the row sums, where two sources share a group: a receipt taken
    // in cash is no cash sale, though both carry the operation's code
    enum class Source { Sales, Receipts } source = Source::Sales;
};

// Adds to the row of that group, kind, operation and source (a new row when
// missing).
void addTo(QList<SummaryRow>& rows, const SummaryRow& add)
{
    // The description is not part of the match. When entries with different texts fall on the same
    // key, the row keeps the text of the first one added.
    for (SummaryRow& r : rows)
        if (r.grupo == add.grupo && r.tpmov == add.tpmov && r.codope == add.codope && r.source == add.source) {
            r.notas += add.notas;
            r.soma += add.soma;
            r.desconto += add.desconto;
            return;
        }
    rows << add;
}

// The bleeds of a period shorter than 10 days one by one, else one row per
// operation.
void addBleed(QList<SummaryRow>& rows, const SummaryRow& bleed, const SalesFilter& f)
{
    // daysTo counts the steps between the dates: from the 1st to the 10th gives 9 and still lists
    // each bleed, from the 1st to the 11th gives 10 and merges them by operation.
    if (f.from.daysTo(f.to) < 10)
        rows << bleed;
    else
        addTo(rows, bleed);
}

// A total row over the rows that pass, with a count above 0.
template <typename Pred>
SummaryRow total(const QList<SummaryRow>& rows, SummaryRow t, Pred pass)
{
    // t brings the group, code and text of the total and starts from its own sums. Since the rows
    // read are those present at the call, a total of totals has to be made after the totals it
    // adds up. When nothing passes, the count stays 0 and summaryRecords drops the row.
    for (const SummaryRow& r : rows)
        if (r.notas > 0 && pass(r)) {
            t.notas += r.notas;
            t.soma += r.soma;
            t.desconto += r.desconto;
        }
    return t;
}

// The rows with a count above 0 by group, kind and operation, with their
// average; the till's layout carries its display type instead of the cash
// totals.
QList<QSqlRecord> summaryRecords(QList<SummaryRow> rows, bool withTp)
{
    // The sort places the totals by their group number, whatever order they were appended in. It
    // is stable so that rows with equal keys, such as single bleeds of one operation, stay in
    // order of date and hour.
    std::stable_sort(rows.begin(), rows.end(), [](const SummaryRow& x, const SummaryRow& y) {
        return std::tie(x.grupo, x.tpmov, x.codope) < std::tie(y.grupo, y.tpmov, y.codope);
    });
    QStringList names{u"Grupo"_s, u"tpmov"_s, u"Codope"_s, u"Descri"_s, u"Notas"_s, u"Soma"_s, u"Desconto"_s, u"Media"_s};
    // Names and values are matched by position: either layout adds its last columns here and the
    // values for them in the loop below. TotDin and Desdin are sent as null.
    names << (withTp ? QStringList{u"tp"_s} : QStringList{u"TotDin"_s, u"Desdin"_s});
    QList<QSqlRecord> out;
    for (const SummaryRow& r : rows) {
        // Besides hiding empty rows, this keeps the count above 0 for the division that makes the
        // average: 150.00 over 3 notes gives 50.00.
        if (r.notas <= 0 || (withTp && r.tp <= 0))
            continue;
        QVariantList values{r.grupo, r.tpmov, r.codope, r.descri, r.notas, r.soma.toDb(), r.desconto.toDb(),
                            r.soma.div(Money::fromUnits(r.notas)).toDb()};
        if (withTp)
            values << r.tp;
        else
            values << QVariant() << QVariant();
        out << record(names, values);
    }
    return out;
}

// ------------------------------------------------------------ cash summaries

QList<QSqlRecord> resumoCaixa(QSqlDatabase db, const QVariantMap& params)
{
    const Args a(u"Sp_Resumo_Caixa"_s, params);
    const SalesFilter f = cashFilter(a, "DataInicio", "DataFim");
    QList<SummaryRow> rows;
    for (const Payment& p : payments(db, f)) {
        // One payment can land in several groups: by operation in 1, as a card in 2, as store
        // credit in 3, as cash in 4. A cash sale of 30.00 appears in both 1 and 4, so the groups
        // are views of the same money and must not be added together.
        addTo(rows, {1, u"E"_s, p.codope, u"VENDA "_s + p.descri, 1, p.valor, p.desconto});
        if (p.cartao)
            addTo(rows, {2, u"E"_s, u"998"_s, u"VENDA CARTÃO"_s, 1, p.valor, p.desconto});
        if (p.crediario)
            addTo(rows, {3, u"E"_s, u"997"_s, u"VENDA CREDIÁRIO"_s, 1, p.valor, p.desconto});
        // Cash is recognised by the word DINHEIRO in the operation's description, not by a flag;
        // renaming an operation can take it out of the cash group and the balance.
        if (p.descri.contains(u"DINHEIRO"_s))
            addTo(rows, {4, u"E"_s, p.codope, u"VENDA "_s + p.descri, 1, p.valor, p.desconto});
    }
    // Bleeds are stored as negative amounts, so the balance can simply add them.
    QList<SummaryRow> bleeds;
    for (const Movement& m : movements(db, f, false)) {
        if (m.receipt())
            addTo(rows, {4, m.tipmov, m.codope, u"RECEBIMENTO "_s + m.descri, 1, m.valor, {}, 0, SummaryRow::Source::Receipts});
        else if (m.tipmov == u"E"_s)
            addTo(rows, {4, u"E"_s, u"999"_s, u"SUPRIMENTO "_s + m.descri, 1, m.valor, {}});
        else if (m.tipmov == u"S"_s)
            addBleed(bleeds, {5, u"S"_s, m.codope, u"SANGRIA "_s + m.descri, 1, -m.valor, {}}, f);
    }
    rows << bleeds;
    // The balance adds the rows of groups 4 and 5 whose text names cash: cash sales of 100.00,
    // cash receipts of 40.00 and a cash bleed of 30.00 give 110.00. Group 1 holds the same sales
    // again, which is why the condition starts above 3.
    rows << total(rows, {6, u"E"_s, u"001"_s, u"SALDO EM DINHEIRO"_s, 0, {}, {}},
                  [](const SummaryRow& r) { return r.grupo > 3 && r.descri.contains(u"DINHEIRO"_s); });
    return summaryRecords(rows, false);
}

// The touch attendance's summary: English texts and fewer groups; the
// receipts count reversed ones too.
QList<QSqlRecord> resumoCaixaTouch(QSqlDatabase db, const QVariantMap& params)
{
    const Args a(u"Sp_Resumo_Caixa_Touch"_s, params);
    const SalesFilter f = cashFilter(a, "DataInicio", "DataFim");
    QList<SummaryRow> rows;
    for (const Payment& p : payments(db, f)) {
        addTo(rows, {1, u"E"_s, p.codope, u"SALE "_s + p.descri, 1, p.valor, p.desconto});
        if (p.descri.contains(u"CASH"_s))
            addTo(rows, {2, u"E"_s, p.codope, u"SALE "_s + p.descri, 1, p.valor, p.desconto});
    }
    QList<SummaryRow> bleeds;
    // Reversed movements are fetched for the sake of the receipts; the loop drops the others
    // itself.
    for (const Movement& m : movements(db, f, true)) {
        // This test must stay ahead of the one for estornado, or reversed receipts would be lost.
        // Receipts of any operation share the code 998, one row per movement type.
        if (m.receipt())
            addTo(rows, {2, m.tipmov, u"998"_s, u"RECEBIMENTO "_s + m.descri, 1, m.valor, {}});
        else if (m.estornado)
            continue;
        else if (m.tipmov == u"E"_s)
            addTo(rows, {2, u"E"_s, u"999"_s, u"SUPRIMENTO "_s + m.descri, 1, m.valor, {}});
        else if (m.tipmov == u"S"_s)
            addBleed(bleeds, {3, u"S"_s, m.codope, u"SANGRIA "_s + m.descri, 1, -m.valor, {}}, f);
    }
    rows << bleeds;
    // Receipts enter the balance whatever their operation is called, while sales, supplies and
    // bleeds need CASH in their text. Group 1 is left out since its cash sales are repeated in
    // group 2.
    rows << total(rows, {4, u"E"_s, u"001"_s, u"BALANCE IN CASH"_s, 0, {}, {}}, [](const SummaryRow& r) {
        return r.grupo > 1 && (r.descri.contains(u"CASH"_s) || r.descri.contains(u"RECEBIMENTO"_s));
    });
    return summaryRecords(rows, false);
}

// The till's summary by movement type with its subtotals.
QList<QSqlRecord> resumoCaixaTdm(QSqlDatabase db, const QVariantMap& params)
{
    const Args a(u"Sp_Resumo_Caixa_TDM"_s, params);
    const SalesFilter f = cashFilter(a, "DataInicio", "DataFim");
    // Splits the payments into cash (group 1) and all other kinds (group 8). It takes the filter
    // as an argument because the report runs it twice, for the whole store and for the given
    // register and operator.
    auto sales = [&](QList<SummaryRow>& rows, const SalesFilter& filter) {
        for (const Payment& p : payments(db, filter)) {
            if (p.descri.contains(u"DINHEIRO"_s))
                addTo(rows, {1, u"E"_s, p.codope, u"VENDAS À VISTA"_s, 1, p.valor, p.desconto, 1});
            else
                addTo(rows, {8, u"E"_s, p.codope, u"VENDA "_s + p.descri, 1, p.valor, p.desconto, 3});
        }
    };
    // Pattern for the entries: it already counts 1, and each movement fills in its amount on a
    // copy. With the same group and code they all merge into one row.
    const SummaryRow promissoria{2, u"E"_s, u"999"_s, u"REC. PROMISSÓRIA"_s, 1, {}, {}, 1};

    // every cash register and operator of the store: only the grand total
    SalesFilter every = f;
    every.caixa = every.operador = u"%"_s;
    // These rows stay in a list of their own, so that the store's figures cannot slip into the
    // subtotals of the given register.
    QList<SummaryRow> all;
    sales(all, every);
    // The grand total takes in sales of all kinds and the entries that are not receipts. Exits are
    // not subtracted from it.
    for (const Movement& m : movements(db, every, false))
        if (!m.receipt() && m.tipmov == u"E"_s) {
            SummaryRow s = promissoria;
            s.soma = m.valor;
            addTo(all, s);
        }
    const SummaryRow grand = total(all, {12, u"E"_s, u"001"_s, u"TOTAL GERAL"_s, 0, {}, {}, 6}, [](const SummaryRow&) { return true; });

    // the given cash register and operator
    QList<SummaryRow> rows;
    sales(rows, f);
    for (const Movement& m : movements(db, f, false)) {
        if (m.receipt())
            continue;
        if (m.tipmov == u"E"_s) {
            SummaryRow s = promissoria;
            s.soma = m.valor;
            addTo(rows, s);
        } else if (m.tipmov == u"S"_s) {
            // An exit is recorded twice: as a positive amount under deposits (remessa) or
            // expenses, and as a negative one in group 0. A deposit of 200.00 gives +200.00 in
            // group 4 and -200.00 in group 0. Group 0 has display type 0 and serves the cash
            // total.
            if (m.remessa)
                addTo(rows, {4, u"S"_s, m.codope, u"DEPÓSITO"_s, 1, m.valor, {}, 2});
            else
                addTo(rows, {6, u"S"_s, m.codope, u"DESPESAS"_s, 1, m.valor, {}, 2});
            rows << SummaryRow{0, u"S"_s, m.codope, u"SANGRIAS"_s, 1, -m.valor, {}, 0};
        }
    }
    auto in = [](std::initializer_list<int> groups) {
        // The list is copied and captured by value because the returned condition outlives the
        // parameter it was built from.
        const QList<int> g(groups);
        return [g](const SummaryRow& r) { return g.contains(r.grupo); };
    };
    // the cash total counts the documents, not the bleeds
    SummaryRow cash = total(rows, {5, u"E"_s, u"001"_s, u"DINHEIRO"_s, 0, {}, {}, 2}, in({1, 2, 0}));
    // The exits lowered the amount but also raised the count; with 5 sales, 1 entry and 2 exits
    // the total counts 8, and taking off the 2 leaves 6.
    cash.notas -= total(rows, {0, {}, {}, {}, 0, {}, {}, 0}, in({0})).notas;
    rows << cash;
    // From here on the order matters, since later totals read earlier ones: group 7 needs the cash
    // row of group 5, group 10 needs 9, and group 11 needs 3 and 9. With the figures above, group
    // 3 is 550.00, and so is group 7, from 200.00 + 320.00 + 30.00.
    rows << total(rows, {3, u"E"_s, u"001"_s, u"TOTAL DE RECEBIMENTO"_s, 0, {}, {}, 0}, in({1, 2}));
    rows << total(rows, {7, u"E"_s, u"001"_s, u"TOTAL DOS PAGAMENTOS"_s, 0, {}, {}, 0}, in({4, 5, 6}));
    rows << total(rows, {9, u"E"_s, u"001"_s, u"TOTAL PGTS PRE"_s, 0, {}, {}, 0}, in({8}));
    // With other sales of 300.00 in group 9, this subtotal is 500.00 + 300.00 = 800.00, and the
    // next one, which includes the entries, is 850.00.
    rows << total(rows, {10, u"E"_s, u"001"_s, u"SUBTOTAIS CAIXAS"_s, 0, {}, {}, 4}, in({1, 9}));
    rows << total(rows, {11, u"E"_s, u"001"_s, u"TOTAIS CAIXAS"_s, 0, {}, {}, 5}, in({3, 9}));
    rows << grand;
    return summaryRecords(rows, true);
}

// Payments per store, by payment kind.
QList<QSqlRecord> resumoCaixaLojas(QSqlDatabase db, const QVariantMap& params)
{
    const Args a(u"Sp_Resumo_Caixa_Lojas"_s, params);
    // Whole days with no hours, followed by the state; the values stand in the order of the
    // placeholders below.
    QVariantList p = wholeDays(a.dateTime("DI").date(), a.dateTime("DF").date());
    p << (a.isNull("UF") ? u"%"_s : a.str("UF"));
    // The company code is the store's code with "00" in front. That join is an inner one, so
    // payments of a store without a company row are left out.
    QString sql = u"SELECT n3.Codloj AS loja, e.Apelido AS apelido, COALESCE(n3.Vlrpag, 0) - COALESCE(n3.Troco, 0) AS valor, "
                  "COALESCE(t.TipDin, 0) AS din, COALESCE(t.TipCheq, 0) AS cheq, COALESCE(t.TipDeb, 0) AS deb, "
                  "COALESCE(t.TipCart, 0) AS cart, COALESCE(t.TipCred, 0) AS cred, COALESCE(t.TipConv, 0) AS conv "
                  "FROM Notven3 n3 JOIN Notven n ON n.Codloj = n3.Codloj AND n.Dtanfi = n3.Dtanfi AND n.Numnfi = n3.Numnfi "
                  "JOIN Empresas e ON e.Codemp = '00' || n3.Codloj LEFT JOIN Operac o ON o.Codope = n3.Codope "
                  "LEFT JOIN Tipcrd t ON t.CODTIP = o.Codtip WHERE n.Status = 1 AND n.Cancelado = 0 AND n.Cupom = 1 "
                  "AND n3.Dtanfi >= ? AND n3.Dtanfi < ? AND COALESCE(e.idEstado, '') LIKE ? ESCAPE '\\'"_s;
    if (!a.flag("MostrarFranquias"))
        sql += u" AND COALESCE(e.Franquia, 0) = 0"_s;
    // The loop below starts a new store whenever the code differs from the last one, so it needs
    // the rows of a store together.
    sql += u" ORDER BY n3.Codloj"_s;
    struct Store {
        QString loja, nome;
        // cred is the credit card (TipCart), crediario the store's own credit (TipCred); the
        // query's short names do not show the difference.
        Money din, cheq, deb, cred, crediario, conv;
    };
    QList<Store> stores;
    for (const QSqlRecord& r : db::fetchAll(db, sql, p)) {
        const QString loja = r.value(u"loja"_s).toString();
        if (stores.isEmpty() || stores.last().loja != loja)
            stores << Store{loja, loja + u'-' + r.value(u"apelido"_s).toString(), {}, {}, {}, {}, {}, {}};
        Store& s = stores.last();
        const Money v = Money::fromDb(r.value(u"valor"_s));
        auto is = [&](const char* c) { return r.value(QString::fromLatin1(c)).toInt() != 0; };
        if (is("din"))
            s.din += v;
        if (is("cheq"))
            s.cheq += v;
        if (is("deb"))
            s.deb += v;
        // A payment type marked both as card and as debit counts as debit alone, so that its
        // amount is not in both columns.
        if (is("cart") && !is("deb"))
            s.cred += v;
        if (is("cred"))
            s.crediario += v;
        if (is("conv"))
            s.conv += v;
    }
    QList<QSqlRecord> out;
    // The total is the sum of the six columns, not of the payments: an amount whose type has none
    // of these flags is missing from it, though its store still gets a row.
    for (const Store& s : stores)
        out << record({u"idLoja"_s, u"Loja"_s, u"Dinheiro"_s, u"Cheque"_s, u"Debito"_s, u"Credito"_s, u"Crediario"_s, u"Convenio"_s, u"Total"_s},
                      {s.loja, s.nome, s.din.toDb(), s.cheq.toDb(), s.deb.toDb(), s.cred.toDb(), s.crediario.toDb(), s.conv.toDb(),
                       (s.din + s.cheq + s.deb + s.cred + s.crediario + s.conv).toDb()});
    return out;
}

// The detailed cash listing: every payment line and every store cash
// movement of the period, one row each.
QList<QSqlRecord> analiticoCaixa(QSqlDatabase db, const QVariantMap& params)
{
    const Args a(u"Sp_Analitico_Caixa"_s, params);
    const SalesFilter f = cashFilter(a, "DataInicio", "DataFim");
    struct Line {
        int grupo;
        QString tpmov, numnfi, codope, conta, descConta, descri, cliente;
        Money soma, desconto;
    };
    QList<Line> lines;
    // Nothing is merged here: a sale paid in two ways gives two lines, both showing its number
    // with the fiscal number in brackets.
    for (const Payment& p : payments(db, f))
        lines << Line{1, u"E"_s, p.numnfi + u'(' + p.numeroNF + u')', p.codope, {}, {}, (p.troca ? u"TROCA "_s : u"VENDA "_s) + p.descri,
                      p.cliente, p.valor, p.desconto};
    QSet<QString> listed;
    for (const Movement& m : movements(db, f, true)) {
        // Receipts are all listed, before the check for repeated documents, with the note in the
        // customer's column.
        if (m.receipt()) {
            lines << Line{2, m.tipmov, m.numdoc, m.codope, m.conta, m.descConta, u"RECEBIMENTO "_s + m.descri, m.obs, m.valor, {}};
            continue;
        }
        // Other movements with the same document number and type are listed once; given the order
        // of movements(), the earliest stays.
        const QString key = m.numdoc + u'|' + m.tipmov;
        if (listed.contains(key))
            continue;
        listed.insert(key);
        // Any type other than "E" is shown as a bleed with its sign turned, whereas the summaries
        // pass over types other than "E" and "S".
        const bool supply = m.tipmov == u"E"_s;
        lines << Line{2, m.tipmov, m.numdoc, m.codope, m.conta, m.descConta, (supply ? u"SUPRIMENTO "_s : u"SANGRIA "_s) + m.descri, m.obs,
                      supply ? m.valor : -m.valor, {}};
    }
    // Numbers are compared as text here, so a document 10 comes before a document 9 of the same
    // operation.
    std::stable_sort(lines.begin(), lines.end(), [](const Line& x, const Line& y) {
        return std::tie(x.grupo, x.tpmov, x.codope, x.numnfi) < std::tie(y.grupo, y.tpmov, y.codope, y.numnfi);
    });
    QList<QSqlRecord> out;
    // A line stands for one note, so its average is its own amount.
    for (const Line& l : lines)
        out << record({u"Grupo"_s, u"tpmov"_s, u"Numnfi"_s, u"Codope"_s, u"ContaP"_s, u"DescConta"_s, u"Descri"_s, u"Cliente"_s,
                       u"Notas"_s, u"Soma"_s, u"Desconto"_s, u"Media"_s},
                      {l.grupo, l.tpmov, l.numnfi, l.codope, l.conta, l.descConta, l.descri, l.cliente, 1, l.soma.toDb(),
                       l.desconto.toDb(), l.soma.toDb()});
    return out;
}

// ------------------------------------------------------------ rating breakdown

QList<QSqlRecord> rankAvaliacoes(QSqlDatabase db, const QVariantMap& params)
{
    const Args a(u"sp_Rank_Avaliacoes_Vendedor"_s, params);
    SalesFilter f = cashFilter(a, "DI", "Df");
    f.ranking = true;
    QVariantList p;
    const QString sql = u"SELECT n.Avaliacao AS aval, COUNT(*) AS qtd FROM Notven n WHERE "_s + issuedSales(f, p)
                        + u" AND n.Codven = ? AND n.Avaliacao IS NOT NULL GROUP BY n.Avaliacao ORDER BY n.Avaliacao DESC"_s;
    // The salesperson's placeholder comes after those of issuedSales, so the value must be
    // appended after that call.
    p << a.str("Vend");
    const QList<QSqlRecord> rows = db::fetchAll(db, sql, p);
    // Sales without a rating are not in the query, so the percentages are shares of the rated
    // sales and not of all sales.
    qint64 rated = 0;
    for (const QSqlRecord& r : rows)
        rated += r.value(u"qtd"_s).toLongLong();
    QList<QSqlRecord> out;
    for (const QSqlRecord& r : rows) {
        const int aval = r.value(u"aval"_s).toInt();
        const qint64 qtd = r.value(u"qtd"_s).toLongLong();
        // A rating outside 1 to 10, such as 0, keeps its row with an empty name.
        const QString nome = aval >= 1 && aval <= 3 ? u"REGULAR"_s : aval >= 4 && aval <= 6 ? u"BOM"_s : aval >= 7 && aval <= 10 ? u"OTIMO"_s : QString();
        // 3 sales out of 8 rated give 300 / 8 = 37.5. A group has at least one sale, so rated is
        // above 0 whenever this runs.
        out << record({u"Nom"_s, u"Aval"_s, u"QtdAval"_s, u"PercAval"_s, u"TotalNotas"_s},
                      {nome, aval, qtd, Money::fromRatio(qtd * 100, rated).toDb(), rated});
    }
    return out;
}

// ------------------------------------------------------------ company cash

// The last entry (highest number) of each company cash book.
QString lastEntries(const QString& where = QString())
{
    // Numlan is text, so the longer number wins first and equal lengths are compared as text: 10
    // follows 9, which plain text order would reverse. A where condition is appended to the outer
    // query, so it has to begin with AND and use the alias m.
    return u"SELECT m.Codcaixa AS caixa, m.Numlan AS numlan, m.dtadoc AS dtadoc, COALESCE(m.VlrSaldoAtual, 0) AS saldo "
           "FROM tbMovCaixaEmpresa m WHERE NOT EXISTS (SELECT 1 FROM tbMovCaixaEmpresa x WHERE x.Codcaixa = m.Codcaixa "
           "AND (length(x.Numlan) > length(m.Numlan) OR (length(x.Numlan) = length(m.Numlan) AND x.Numlan > m.Numlan)))"_s
           + where;
}

// The projected company cash: the books' balance on the date of their last
// entries, then every later due date of open payables and receivables.
QList<QSqlRecord> fluxoCaixaFuturo(QSqlDatabase db, const QVariantMap& params)
{
    const Args a(u"sp_Fluxo_Caixa_Futuro"_s, params);
    QDate ref;
    Money saldo;
    // The books may have stopped on different dates. The latest of them becomes the reference,
    // while the balances of all the books are added, including those whose last entry is older.
    for (const QSqlRecord& r : db::fetchAll(db, lastEntries())) {
        const QDate d = db::toDate(r.value(u"dtadoc"_s));
        if (d.isValid() && (!ref.isValid() || d > ref))
            ref = d;
        saldo += Money::fromDb(r.value(u"saldo"_s));
    }
    if (!ref.isValid())
        return {};   // no cash book to start from
    struct Day {
        Money receber, pagar;
    };
    // The map keeps its dates sorted, which the running balance at the end depends on. The
    // reference date gets its row even if nothing falls due.
    QMap<QDate, Day> days;
    days[ref];
    // Midnight after the reference date is the excluded end of the first sums and the included
    // start of the later reads, so no title is counted in both.
    const QVariant after = QDateTime(ref.addDays(1), QTime(0, 0));
    // The open part of a payable: 100.00 less a discount of 5.00 and 40.00 already paid leaves
    // 55.00. Titles with nothing left open are filtered out by the same expression.
    const QString pagar = u"COALESCE(vlrtit, 0) - COALESCE(vlrdes, 0) - COALESCE(vlrpag, 0)"_s;
    const QString receber = u"COALESCE(Vlrtot, 0) - COALESCE(Vlrpag, 0)"_s;
    // what falls due up to the reference date counts on its row
    days[ref].pagar = Money::fromDb(db::scalar(db, u"SELECT SUM("_s + pagar + u") FROM Duppag WHERE "_s + pagar
                                                       + u" > 0 AND dtavct >= ? AND dtavct < ?"_s,
                                               {QDateTime(QDate(ref.year(), 1, 1), QTime(0, 0)), after}));
    days[ref].receber = Money::fromDb(db::scalar(db, u"SELECT SUM("_s + receber + u") FROM tbContas01 WHERE "_s + receber
                                                         + u" > 0 AND Venc >= ? AND Venc < ?"_s,
                                                 {QDateTime(ref.addDays(-90), QTime(0, 0)), after}));
    // db::toDate drops the time, so titles due at different hours of a day add up in one row; the
    // same goes for the receivables below.
    for (const QSqlRecord& r : db::fetchAll(db, u"SELECT dtavct AS d, "_s + pagar + u" AS v FROM Duppag WHERE "_s + pagar + u" > 0 AND dtavct >= ?"_s,
                                            {after}))
        days[db::toDate(r.value(u"d"_s))].pagar += Money::fromDb(r.value(u"v"_s));
    for (const QSqlRecord& r : db::fetchAll(db, u"SELECT Venc AS d, "_s + receber + u" AS v FROM tbContas01 WHERE "_s + receber + u" > 0 AND Venc >= ?"_s,
                                            {after}))
        days[db::toDate(r.value(u"d"_s))].receber += Money::fromDb(r.value(u"v"_s));
    QList<QSqlRecord> out;
    for (auto it = days.cbegin(); it != days.cend(); ++it) {
        // A balance of 1000.00 with 300.00 to receive and 450.00 to pay has a day of -150.00 and
        // ends at 850.00, which opens the next row. Dates with nothing due have no row.
        const Money dia = it->receber - it->pagar;
        const Money fim = saldo + dia;
        out << record({u"Data"_s, u"SaldoIni"_s, u"Receber"_s, u"Pagar"_s, u"SaldoDia"_s, u"SaldoFin"_s},
                      {QDateTime(it.key(), QTime(0, 0)), saldo.toDb(), it->receber.toDb(), it->pagar.toDb(), dia.toDb(), fim.toDb()});
        saldo = fim;
    }
    return out;
}

// The statement of a company's cash books.
QList<QSqlRecord> extratoCaixaEmpresa(QSqlDatabase db, const QVariantMap& params)
{
    const Args a(u"Sp_Extrato_CaixaEmpresa"_s, params);
    const db::Dialect d = db::Dialect::of(db);
    const QString empresa = a.isNull("Empresa") ? u"%"_s : a.str("Empresa");
    const QString descri = a.isNull("Descri") ? u"%%"_s : a.str("Descri");
    // The pattern "%%", given or put in for a null, means that no description was asked for. It
    // changes how credits are shown below, beyond what the filter itself does.
    const bool everything = descri == u"%%"_s;
    struct Row {
        QString tipo, caixa, numlan, descri;
        QVariant dtadoc;
        Money ant, valor, atual;
    };
    QList<Row> rows;
    QHash<QString, QString> names;   // cash book -> name
    // Positions and not pointers, since rows keeps growing and may move its elements.
    QHash<QString, int> opening;     // cash book -> its opening row
    for (const QSqlRecord& r : db::fetchAll(db, u"SELECT CodCaixa AS caixa, NomCaixa AS nome FROM tbCaixaEmpresa WHERE Codemp LIKE ? ESCAPE '\\' "
                                                "ORDER BY CodCaixa"_s,
                                            {empresa})) {
        const QString caixa = r.value(u"caixa"_s).toString();
        names.insert(caixa, r.value(u"nome"_s).toString());
        opening.insert(caixa, int(rows.size()));
        // Each book of the company gets an opening row, so a book with no entries in the period
        // still appears in the statement.
        rows << Row{u"1"_s, caixa, u"0000000001"_s, names.value(caixa), QVariant(), {}, {}, {}};
    }
    for (const QSqlRecord& r : db::fetchAll(db, lastEntries())) {
        const auto it = opening.constFind(r.value(u"caixa"_s).toString());
        // The query covers the books of all companies; those not listed above are skipped. The
        // opening row starts with the balance of the book's last entry, whatever the period asked
        // for.
        if (it != opening.cend())
            rows[*it].ant = rows[*it].atual = Money::fromDb(r.value(u"saldo"_s));
    }
    QVariantList p{empresa};
    p << wholeDays(a.dateTime("Di").date(), a.dateTime("Df").date()) << descri;
    const QString sql = u"SELECT Codcaixa AS caixa, Numlan AS numlan, dtadoc AS dtadoc, COALESCE(VlrSaldoAnt, 0) AS ant, "
                        "COALESCE(VlrSaldoAtual, 0) AS atual, COALESCE(VlrCredito, 0) AS credito, COALESCE(VlrDebito, 0) AS debito "
                        "FROM tbMovCaixaEmpresa WHERE Codemp LIKE ? ESCAPE '\\' AND COALESCE(Estornado, 0) = 0 AND dtadoc >= ? AND dtadoc < ? AND "_s
                        + d.ciLike(u"COALESCE(Descri, '')"_s, u"?"_s) + u" ORDER BY Codcaixa, length(Numlan), Numlan"_s;
    for (const QSqlRecord& r : db::fetchAll(db, sql, p)) {
        const QString caixa = r.value(u"caixa"_s).toString();
        const Money ant = Money::fromDb(r.value(u"ant"_s));
        const Money atual = Money::fromDb(r.value(u"atual"_s));
        const Money credito = Money::fromDb(r.value(u"credito"_s));
        const Money debito = Money::fromDb(r.value(u"debito"_s));
        const Row entry{QString(), caixa, r.value(u"numlan"_s).toString(), names.value(caixa), r.value(u"dtadoc"_s), ant, {}, atual};
        // Credit and debit are tested apart: an entry with both can feed both sides, and one with
        // neither adds no row.
        if (credito.isPositive()) {
            if (everything) {
                // the book's opening row takes the credit (the last one of the period stays)
                const auto it = opening.constFind(caixa);
                if (it != opening.cend()) {
                    rows[*it].ant = ant;
                    rows[*it].valor = credito;
                    rows[*it].atual = atual;
                }
            } else {
                Row c = entry;
                // With a description filter a credit gets a row of its own. For a book 05 its type
                // is "105" and a debit's is "205", so as text the plain "1" of the opening rows
                // sorts first, then the credits book by book, then the debits.
                c.tipo = u"1"_s + caixa;
                c.valor = credito;
                rows << c;
            }
        }
        if (debito.isPositive()) {
            Row c = entry;
            c.tipo = u"2"_s + caixa;
            c.valor = -debito;
            rows << c;
        }
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row& x, const Row& y) {
        // make_tuple and not tie, because size() returns a temporary that a tuple of references
        // could not bind. Comparing the length first puts entry 9 before entry 10.
        return std::make_tuple(x.tipo, x.caixa, x.numlan.size(), x.numlan) < std::make_tuple(y.tipo, y.caixa, y.numlan.size(), y.numlan);
    });
    QList<QSqlRecord> out;
    for (const Row& r : rows)
        out << record({u"NomCaixa"_s, u"Numlan"_s, u"Dtadoc"_s, u"Codcaixa"_s, u"Descri"_s, u"VlrSaldoAnt"_s, u"Valor"_s, u"VlrSaldoAtual"_s,
                       u"Tipo"_s},
                      {names.value(r.caixa), r.numlan, r.dtadoc, r.caixa, r.descri, r.ant.toDb(), r.valor.toDb(), r.atual.toDb(), r.tipo});
    return out;
}

// The order matters: the till's summary takes the first seven, up to Loja, so a new parameter
// placed among them would change that routine's list as well.
const QStringList kCashParameters{"Caixa varchar(4)", "Operador varchar(20)", "DataInicio datetime", "DataFim datetime", "HI varchar(5)",
                                  "HF varchar(5)", "Loja varchar(4)", "ECF varchar(20)", "Fiscal bit"};

} // namespace

namespace detail {

const QList<RoutineEntry>& cashReportRoutines()
{
    // Built once, at the first call, and shared afterwards. It copies kCashParameters, a global of
    // this file, so that call has to come after the program's globals are initialised.
    static const QList<RoutineEntry> list = {
        {u"Sp_Resumo_Caixa"_s, kCashParameters, [](QSqlDatabase db, const QVariantMap& p) { return rowsOf(resumoCaixa(db, p)); }},
        {u"Sp_Resumo_Caixa_Touch"_s, kCashParameters, [](QSqlDatabase db, const QVariantMap& p) { return rowsOf(resumoCaixaTouch(db, p)); }},
        {u"Sp_Resumo_Caixa_TDM"_s, kCashParameters.mid(0, 7), [](QSqlDatabase db, const QVariantMap& p) { return rowsOf(resumoCaixaTdm(db, p)); }},
        {u"Sp_Resumo_Caixa_Lojas"_s, {"DI datetime", "DF datetime", "UF varchar(2)", "MostrarFranquias bit"},
         [](QSqlDatabase db, const QVariantMap& p) { return rowsOf(resumoCaixaLojas(db, p)); }},
        {u"Sp_Analitico_Caixa"_s, kCashParameters, [](QSqlDatabase db, const QVariantMap& p) { return rowsOf(analiticoCaixa(db, p)); }},
        {u"sp_Rank_Avaliacoes_Vendedor"_s,
         {"Vend varchar(5)", "Caixa varchar(5)", "Operador varchar(5)", "DI datetime", "Df datetime", "HI varchar(5)", "HF varchar(5)",
          "Loja varchar(4)"},
         [](QSqlDatabase db, const QVariantMap& p) { return rowsOf(rankAvaliacoes(db, p)); }},
        {u"sp_Fluxo_Caixa_Futuro"_s, {}, [](QSqlDatabase db, const QVariantMap& p) { return rowsOf(fluxoCaixaFuturo(db, p)); }},
        {u"Sp_Extrato_CaixaEmpresa"_s, {"Di datetime", "Df datetime", "Empresa varchar(30)", "Descri varchar(30)"},
         [](QSqlDatabase db, const QVariantMap& p) { return rowsOf(extratoCaixaEmpresa(db, p)); }},
    };
    return list;
}

} // namespace detail

} // namespace schema::procedures
