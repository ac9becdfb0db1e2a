// The cash reports on each engine: the back office's, touch and till
// layouts of the cash summary, the payments per store, the detailed listing,
// the rating breakdown, the projected company cash and the cash-book
// statement.

#include "core/Db.h"
#include "core/Money.h"
#include "schema/procedures/Procedures.h"
#include "schema/tests/ReportRoutinesFixture.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace Qt::StringLiterals;
namespace sp = schema::procedures;

namespace {

// A fixed day keeps the results independent of the clock. It lies far enough into the year for the
// cash projection to have due dates in January of the same year and in December of the year
// before.
const QDate kDay(2025, 3, 10);
constexpr auto m = reportrows::units;
constexpr auto at = reportrows::midnight;

// (group, text, count, sum) of each row
using Lines = QList<std::tuple<int, QString, qint64, Money>>;
// Keeps the rows in the order the routine returned them, so comparing two Lines checks the order
// of the report as well as its figures. The columns are found by name, and their position does not
// matter.
Lines lines(const QList<QSqlRecord>& rows)
{
    Lines out;
    for (const QSqlRecord& r : rows)
        out << std::tuple{r.value(u"Grupo"_s).toInt(), r.value(u"Descri"_s).toString(), r.value(u"Notas"_s).toLongLong(),
                          Money::fromDb(r.value(u"Soma"_s))};
    return out;
}
Money money(const QSqlRecord& r, const char* column) { return Money::fromDb(r.value(QString::fromLatin1(column))); }

// Adds the cash data on top of ReportRoutinesTest. The tests that need the common day call day()
// themselves; the others enter their own rows, and start without these sales and movements.
class CashReports : public ReportRoutinesTest {
protected:
    // Store 01: a sale paid 60 in cash (10 change) and 30 by card with a
    // discount of 5, a bleed sent to the central store, a bleed for an
    // expense, a reversed bleed, a supply, a receipt and a reversed receipt.
    // Store 02, a franchise: a sale of 40 on credit.
    void day()
    {
        // Each payment kind sets one flag, and the flag, not the name, says what it is: TipDin
        // cash, TipCart card, TipCred credit. The operations below point to a kind through Codtip.
        row(u"Tipcrd"_s, {{u"CODTIP"_s, u"D"_s}, {u"NOMTIP"_s, u"DINHEIRO"_s}, {u"TipDin"_s, 1}});
        row(u"Tipcrd"_s, {{u"CODTIP"_s, u"C"_s}, {u"NOMTIP"_s, u"CARTAO"_s}, {u"TipCart"_s, 1}});
        row(u"Tipcrd"_s, {{u"CODTIP"_s, u"R"_s}, {u"NOMTIP"_s, u"CREDIARIO"_s}, {u"TipCred"_s, 1}});
        row(u"Operac"_s, {{u"Codope"_s, u"01"_s}, {u"Descri"_s, u"DINHEIRO"_s}, {u"Codtip"_s, u"D"_s}});
        row(u"Operac"_s, {{u"Codope"_s, u"02"_s}, {u"Descri"_s, u"VISA"_s}, {u"Codtip"_s, u"C"_s}});
        row(u"Operac"_s, {{u"Codope"_s, u"03"_s}, {u"Descri"_s, u"CREDIARIO"_s}, {u"Codtip"_s, u"R"_s}});
        // The same store has two code forms: 0001 as Codemp, here and in the movements, and 01 as
        // Codloj in the sales. The routines have to bring the two together.
        row(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Apelido"_s, u"CENTRO"_s}, {u"idEstado"_s, u"SP"_s}, {u"Franquia"_s, 0}});
        row(u"Empresas"_s, {{u"Codemp"_s, u"0002"_s}, {u"Apelido"_s, u"FRANQUIA"_s}, {u"idEstado"_s, u"SP"_s}, {u"Franquia"_s, 1}});
        // The apostrophe is deliberate: it would end the literal early in SQL put together from
        // text. The detailed listing reads the name back whole.
        row(u"Clientes"_s, {{u"Codcli"_s, u"C1"_s}, {u"Nomcli"_s, u"MARIA D'AVILA"_s}});
        // The payments balance the document: 60 less 10 change, plus 30, is the value of 80. The
        // reports are therefore expected to show 50 of cash and not 60.
        sale(u"01"_s, u"000001"_s, 80, 5, {{u"01"_s, 60, 10}, {u"02"_s, 30, 0}});
        sale(u"02"_s, u"000002"_s, 40, 0, {{u"03"_s, 40, 0}});
        // The arguments after the amount are reversed and central. Of the bleeds, 10 goes to the
        // central store, 15 is an expense and 99 is reversed. The odd amounts make it plain in a
        // wrong total which movement slipped in.
        movement(u"S"_s, 10, false, true);
        movement(u"S"_s, 15, false, false);
        movement(u"S"_s, 99, true, false);
        movement(u"E"_s, 20, false, false);
        // A receipt has the same kind E as a supply and is told apart by its note beginning with
        // ##TITULO.
        movement(u"E"_s, 7, false, false, u"##TITULO 1"_s);
        movement(u"E"_s, 3, true, false, u"##TITULO 2"_s);
    }
    // Writes one header row and one payment row for each entry of paid, all under the same number,
    // store and date. The hour is fixed at 10:00, so a test about hours has to write its own rows.
    void sale(const QString& store, const QString& number, qint64 value, qint64 discount, const QList<std::tuple<QString, int, int>>& paid)
    {
        row(u"Notven"_s, {{u"Numnfi"_s, number}, {u"Codloj"_s, store}, {u"Dtanfi"_s, at(kDay)}, {u"Status"_s, 1}, {u"Cupom"_s, 1},
                          {u"Cancelado"_s, 0}, {u"Transferencia"_s, 0}, {u"Vlrnfi"_s, m(value)}, {u"DESCON"_s, m(discount)},
                          {u"Horven"_s, u"10:00"_s}, {u"CodCaixa"_s, u"001"_s}, {u"Codcai"_s, u"OP"_s}, {u"NumeroNF"_s, u"123"_s}});
        int item = 0;
        // Item counts up from 1 within the sale, so two payments of one document stay distinct.
        for (const auto& [ope, amount, change] : paid)
            row(u"Notven3"_s, {{u"Numnfi"_s, number}, {u"Codloj"_s, store}, {u"Dtanfi"_s, at(kDay)}, {u"Item"_s, ++item},
                               {u"Codope"_s, ope}, {u"Vlrpag"_s, m(amount)}, {u"Troco"_s, m(change)}, {u"Codcli"_s, u"C1"_s}});
    }
    // Books the movement in store 0001, till 001, at 11:00 and always under the cash operation 01.
    // Numdoc comes from m_doc, so each call gets a number of its own.
    void movement(const QString& kind, qint64 value, bool reversed, bool central, const QString& note = u"CAIXA"_s)
    {
        row(u"tbMovCaixaLoja"_s, {{u"Numdoc"_s, QString::number(++m_doc)}, {u"Codemp"_s, u"0001"_s}, {u"Dtamov"_s, at(kDay)},
                                  {u"Hormov"_s, u"11:00"_s}, {u"Tipmov"_s, kind}, {u"Codope"_s, u"01"_s}, {u"Valor"_s, m(value)},
                                  {u"Codcaixa"_s, u"001"_s}, {u"IDOperador"_s, u"OP"_s}, {u"Estornado"_s, reversed ? 1 : 0},
                                  {u"RemessaParaCentral"_s, central ? 1 : 0}, {u"Observacao"_s, note}});
    }
    // Calls a routine with the widest filter for store 01: any till, any operator, the whole of
    // kDay. The routines called through here therefore have to accept this set of parameters.
    QList<QSqlRecord> summary(const QString& routine, const QVariantMap& extra = {})
    {
        QVariantMap p{{u"Caixa"_s, u"%"_s}, {u"Operador"_s, u"%"_s}, {u"DataInicio"_s, at(kDay)}, {u"DataFim"_s, at(kDay)},
                      {u"HI"_s, u"00:00"_s}, {u"HF"_s, u"23:59"_s}, {u"Loja"_s, u"01"_s}};
        // Inserting a map replaces the values of keys already there, so extra overrides a default:
        // {Caixa, 002} narrows the till and leaves the rest alone.
        p.insert(extra);
        return sp::call(db, routine, p).rows;
    }
    int m_doc = 0;
};

} // namespace

TEST_F(CashReports, TouchAndTillLayoutsOfTheSummary)
{
    day();
    const Money M = Money::fromUnits(1);
    // The rows expected from one routine; extra holds only the parameters that differ from the
    // defaults of summary.
    struct Case {
        const char* routine;
        QVariantMap extra;
        Lines expected;
    };
    // How the totals arise: SALDO EM DINHEIRO is 50 + 7 + 20 - 10 - 15 = 52 over five rows. In
    // Touch the receipts are 7 + 3 = 10. In the till's layout DINHEIRO is 50 + 20 - 10 - 15 = 45,
    // SUBTOTAIS is 50 + 30 = 80, and TOTAIS adds the supply of 20 to reach 100. The reversed bleed
    // of 99 is in none of them. In the last case the bleeds of 10 and 15 merge into one row of
    // -25.
    const Case cases[] = {
        // the back office's layout: a receipt taken in cash is a row of its
        // own beside the cash sales of the same operation
        {"Sp_Resumo_Caixa", {},
         {{1, u"VENDA DINHEIRO"_s, 1, M * 50}, {1, u"VENDA VISA"_s, 1, M * 30}, {2, u"VENDA CARTÃO"_s, 1, M * 30},
          {4, u"VENDA DINHEIRO"_s, 1, M * 50}, {4, u"RECEBIMENTO DINHEIRO"_s, 1, M * 7}, {4, u"SUPRIMENTO DINHEIRO"_s, 1, M * 20},
          {5, u"SANGRIA DINHEIRO"_s, 1, M * -10}, {5, u"SANGRIA DINHEIRO"_s, 1, M * -15}, {6, u"SALDO EM DINHEIRO"_s, 5, M * 52}}},
        // English texts; receipts count the reversed one too
        {"Sp_Resumo_Caixa_Touch", {},
         {{1, u"SALE DINHEIRO"_s, 1, M * 50}, {1, u"SALE VISA"_s, 1, M * 30}, {2, u"RECEBIMENTO DINHEIRO"_s, 2, M * 10},
          {2, u"SUPRIMENTO DINHEIRO"_s, 1, M * 20}, {3, u"SANGRIA DINHEIRO"_s, 1, M * -10}, {3, u"SANGRIA DINHEIRO"_s, 1, M * -15},
          {4, u"BALANCE IN CASH"_s, 2, M * 10}}},
        // the till's layout: cash, deposits, expenses, card sales and the
        // subtotals; the bleeds themselves and the hidden totals are left out
        {"Sp_Resumo_Caixa_TDM", {},
         {{1, u"VENDAS À VISTA"_s, 1, M * 50}, {2, u"REC. PROMISSÓRIA"_s, 1, M * 20}, {4, u"DEPÓSITO"_s, 1, M * 10},
          {5, u"DINHEIRO"_s, 2, M * 45}, {6, u"DESPESAS"_s, 1, M * 15}, {8, u"VENDA VISA"_s, 1, M * 30},
          {10, u"SUBTOTAIS CAIXAS"_s, 2, M * 80}, {11, u"TOTAIS CAIXAS"_s, 3, M * 100}, {12, u"TOTAL GERAL"_s, 3, M * 100}}},
        // another till: only the store's grand total over every till
        {"Sp_Resumo_Caixa_TDM", {{u"Caixa"_s, u"002"_s}}, {{12, u"TOTAL GERAL"_s, 3, M * 100}}},
        // ten days or more: one bleed row per operation
        {"Sp_Resumo_Caixa_Touch", {{u"DataFim"_s, at(kDay.addDays(10))}},
         {{1, u"SALE DINHEIRO"_s, 1, M * 50}, {1, u"SALE VISA"_s, 1, M * 30}, {2, u"RECEBIMENTO DINHEIRO"_s, 2, M * 10}, {2, u"SUPRIMENTO DINHEIRO"_s, 1, M * 20}, {3, u"SANGRIA DINHEIRO"_s, 2, M * -25},
          {4, u"BALANCE IN CASH"_s, 2, M * 10}}},
    };
    for (const Case& c : cases) {
        // Adds the routine's name to any failure below, as the rows alone do not tell which layout
        // they belong to.
        SCOPED_TRACE(c.routine);
        const QList<QSqlRecord> rows = summary(QString::fromLatin1(c.routine), c.extra);
        EXPECT_EQ(lines(rows), c.expected);
    }
    // the cash sale carries the document's discount, once
    const QList<QSqlRecord> tdm = summary(u"Sp_Resumo_Caixa_TDM"_s);
    // The discount is kept on the document while the sale has two payment lines, so adding it up
    // by line would give 10.
    EXPECT_EQ(money(tdm[0], "Desconto"), M * 5);
    EXPECT_EQ(tdm[0].value(u"tp"_s).toInt(), 1);
    // The fourth row is DINHEIRO: 45 over a count of 2 gives 22.50, that is 2250 cents.
    EXPECT_EQ(money(tdm[3], "Media"), Money::fromCents(2250));
}

TEST_F(CashReports, PaymentsPerStoreByKind)
{
    day();
    // Only the state and the franchise switch vary; the period stays at the one day.
    auto stores = [&](const QString& uf, bool franchises) {
        return sp::call(db, u"Sp_Resumo_Caixa_Lojas"_s,
                        {{u"DI"_s, at(kDay)}, {u"DF"_s, at(kDay)}, {u"UF"_s, uf}, {u"MostrarFranquias"_s, franchises}})
            .rows;
    };
    const QList<QSqlRecord> all = stores(u"SP"_s, true);
    // The size is asserted before the rows are taken by index.
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0].value(u"Loja"_s).toString(), u"01-CENTRO");
    // Dinheiro is net of change, 60 - 10 = 50. The VISA operation belongs to a kind that sets
    // TipCart and nothing more, and its 30 is expected under Credito. The columns add up to the
    // Total of 80.
    const QList<std::pair<const char*, qint64>> first = {{"Dinheiro", 50}, {"Cheque", 0}, {"Debito", 0}, {"Credito", 30},
                                                         {"Crediario", 0}, {"Convenio", 0}, {"Total", 80}};
    for (const auto& [column, units] : first)
        EXPECT_EQ(money(all[0], column), Money::fromUnits(units)) << column;
    EXPECT_EQ(money(all[1], "Crediario"), Money::fromUnits(40));
    EXPECT_EQ(stores(u"SP"_s, false).size(), 1);   // the franchise left out
    // Both stores are in SP, so another state has to give no rows at all, not rows of zeros.
    EXPECT_TRUE(stores(u"RJ"_s, true).isEmpty());
}

TEST_F(CashReports, DetailedListingOfPaymentsAndMovements)
{
    day();
    // The default filter is store 01, so the credit sale of store 02 does not appear.
    const QList<QSqlRecord> rows = summary(u"Sp_Analitico_Caixa"_s);
    ASSERT_EQ(rows.size(), 8);   // two payment lines and every movement, the reversed ones too
    // The document number is followed by the fiscal number, NumeroNF, in brackets.
    EXPECT_EQ(rows[0].value(u"Numnfi"_s).toString(), u"000001(123)");
    EXPECT_EQ(rows[0].value(u"Descri"_s).toString(), u"VENDA DINHEIRO");
    EXPECT_EQ(rows[0].value(u"Cliente"_s).toString(), u"MARIA D'AVILA");
    EXPECT_EQ(money(rows[0], "Desconto"), Money::fromUnits(5));
    Money total;
    for (const QSqlRecord& r : rows) {
        total += money(r, "Soma");
        // A row here stands for one payment or one movement, so its average is its own amount.
        EXPECT_EQ(money(r, "Media"), money(r, "Soma"));
    }
    // Bleeds count as negative and the rest as positive, and the reversed movements of 99 and 3
    // are listed with their amounts. The sum is therefore -14 and is no cash balance.
    EXPECT_EQ(total, Money::fromUnits(50 + 30 - 10 - 15 - 99 + 20 + 7 + 3));
    EXPECT_EQ(rows[3].value(u"Grupo"_s).toInt(), 2);
    EXPECT_EQ(rows[3].value(u"Descri"_s).toString(), u"RECEBIMENTO DINHEIRO");
    // A movement has no customer, so the listing shows its note in that column.
    EXPECT_EQ(rows[3].value(u"Cliente"_s).toString(), u"##TITULO 1");
}

// The period's last minute: a sale stamped 23:59:30 and a movement kept
// with a fraction of its last second fall within the end hour (given to
// the minute), or without one, and outside an earlier minute.
TEST_F(CashReports, TheLastMinuteOfThePeriodIsWithinItsEndHour)
{
    day();
    // Written out by hand because sale() fixes the hour at 10:00. The 30 seconds past 23:59 are
    // the point: compared as they stand, 23:59:30 is later than an end hour of 23:59.
    row(u"Notven"_s, {{u"Numnfi"_s, u"000003"_s}, {u"Codloj"_s, u"01"_s}, {u"Dtanfi"_s, at(kDay)}, {u"Status"_s, 1}, {u"Cupom"_s, 1},
                      {u"Cancelado"_s, 0}, {u"Transferencia"_s, 0}, {u"Vlrnfi"_s, m(12)}, {u"DESCON"_s, m(0)},
                      {u"Horven"_s, u"23:59:30"_s}, {u"CodCaixa"_s, u"001"_s}, {u"Codcai"_s, u"OP"_s}});
    row(u"Notven3"_s, {{u"Numnfi"_s, u"000003"_s}, {u"Codloj"_s, u"01"_s}, {u"Dtanfi"_s, at(kDay)}, {u"Item"_s, 1},
                       {u"Codope"_s, u"01"_s}, {u"Vlrpag"_s, m(12)}, {u"Troco"_s, m(0)}});
    // Also by hand, since movement() fixes 11:00. Numdoc 99 keeps clear of the numbers 1 to 6 that
    // day() has used up through m_doc.
    row(u"tbMovCaixaLoja"_s, {{u"Numdoc"_s, u"99"_s}, {u"Codemp"_s, u"0001"_s}, {u"Dtamov"_s, at(kDay)}, {u"Hormov"_s, u"23:59:59.500"_s},
                              {u"Tipmov"_s, u"E"_s}, {u"Codope"_s, u"01"_s}, {u"Valor"_s, m(4)}, {u"Codcaixa"_s, u"001"_s},
                              {u"IDOperador"_s, u"OP"_s}, {u"Estornado"_s, 0}, {u"RemessaParaCentral"_s, 0}, {u"Observacao"_s, u"CAIXA"_s}});
    // An empty hf means no end hour. With the late rows in, the grand total is 100 + 12 + 4 = 116;
    // at 23:58 both drop out and the figures are those of the plain day, 8 rows and 100.
    const struct {
        const char* hf;
        qsizetype rows;   // the day's eight and the two late ones
        qint64 summaryTotal;
    } cases[] = {
        {"23:59", 10, 116}, {"", 10, 116}, {"23:58", 8, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hf);
        const QVariantMap hours{{u"HF"_s, QString::fromLatin1(c.hf)}};
        EXPECT_EQ(summary(u"Sp_Analitico_Caixa"_s, hours).size(), c.rows);
        const Lines tdm = lines(summary(u"Sp_Resumo_Caixa_TDM"_s, hours));
        // last() on an empty list is not allowed, so the test stops here if the report came back
        // empty.
        ASSERT_FALSE(tdm.isEmpty());
        // The last row of this layout is TOTAL GERAL, as the expected rows of the summary test
        // show.
        EXPECT_EQ(std::get<3>(tdm.last()), Money::fromUnits(c.summaryTotal));
    }
}

TEST_F(CashReports, RatingBreakdownOfASalesperson)
{
    int n = 0;
    // Four sales by one salesperson with two equal ratings, so that grouping has something to
    // join. The padded counter gives the numbers 000001 to 000004.
    for (int rating : {8, 8, 5, 2})
        row(u"Notven"_s, {{u"Numnfi"_s, QString::number(++n).rightJustified(6, u'0')}, {u"Codloj"_s, u"01"_s}, {u"Dtanfi"_s, at(kDay)},
                          {u"Status"_s, 1}, {u"Cupom"_s, 1}, {u"Cancelado"_s, 0}, {u"Vlrnfi"_s, m(10)}, {u"Codven"_s, u"V1"_s},
                          {u"Horven"_s, u"10:00"_s}, {u"Avaliacao"_s, rating}});
    auto ratings = [&](const QString& seller) {
        return sp::call(db, u"sp_Rank_Avaliacoes_Vendedor"_s,
                        {{u"Vend"_s, seller}, {u"Caixa"_s, u"%"_s}, {u"Operador"_s, u"%"_s}, {u"DI"_s, at(kDay)}, {u"Df"_s, at(kDay)},
                         {u"HI"_s, u"00:00"_s}, {u"HF"_s, u"23:59"_s}, {u"Loja"_s, u"%"_s}})
            .rows;
    };
    const QList<QSqlRecord> rows = ratings(u"V1"_s);
    // The highest rating comes first. Two of the four sales are rated 8, which makes 50 percent,
    // and the other two ratings have 25 each.
    const QList<std::tuple<QString, int, qint64, qint64>> expected = {
        {u"OTIMO"_s, 8, 2, 50}, {u"BOM"_s, 5, 1, 25}, {u"REGULAR"_s, 2, 1, 25}};
    ASSERT_EQ(rows.size(), expected.size());
    for (int i = 0; i < rows.size(); ++i) {
        const auto& [nome, aval, qtd, perc] = expected[i];
        EXPECT_EQ(rows[i].value(u"Nom"_s).toString(), nome);
        EXPECT_EQ(rows[i].value(u"Aval"_s).toInt(), aval);
        EXPECT_EQ(rows[i].value(u"QtdAval"_s).toLongLong(), qtd);
        EXPECT_EQ(money(rows[i], "PercAval"), Money::fromUnits(perc));
        // The count of sales is that of the salesperson, not of the rating, and so repeats on
        // every row.
        EXPECT_EQ(rows[i].value(u"TotalNotas"_s).toLongLong(), 4);
    }
    // a salesperson with no sales
    EXPECT_TRUE(ratings(u"V9"_s).isEmpty());
}

TEST_F(CashReports, ProjectedCompanyCash)
{
    auto flow = [&] { return sp::call(db, u"sp_Fluxo_Caixa_Futuro"_s, {}).rows; };
    EXPECT_TRUE(flow().isEmpty());   // no cash book to start from
    // the last entry of each book gives the balance and the date
    int lan = 0;
    // Numlan is padded to ten digits, so that text order is also number order: unpadded, 10 would
    // sort before 9. The counter runs on across the books.
    auto entry = [&](const QString& book, const QDate& d, qint64 balance) {
        row(u"tbMovCaixaEmpresa"_s, {{u"Codcaixa"_s, book}, {u"Numlan"_s, QString::number(++lan).rightJustified(10, u'0')},
                                     {u"dtadoc"_s, at(d)}, {u"VlrSaldoAtual"_s, m(balance)}, {u"Codemp"_s, u"0001"_s},
                                     {u"Descri"_s, u"LANCAMENTO"_s}, {u"Numdoc"_s, QString::number(lan)}});
    };
    // The later entry replaces the earlier one: with nothing due yet, the projection is a single
    // row with 300, dated the day before kDay, and not a sum of 800.
    entry(u"01"_s, kDay.addDays(-3), 500);
    entry(u"01"_s, kDay.addDays(-1), 300);
    const QList<QSqlRecord> alone = flow();
    ASSERT_EQ(alone.size(), 1);
    EXPECT_EQ(db::toDate(alone[0].value(u"Data"_s)), kDay.addDays(-1));
    EXPECT_EQ(money(alone[0], "SaldoFin"), Money::fromUnits(300));

    // A second book with a later date. The opening balance becomes 300 + 200 = 500 and the
    // starting date moves on to kDay, the later of the two.
    entry(u"02"_s, kDay, 200);
    int idx = 0;
    // open is what is left to pay. The title is made 10 larger and 4 of discount and 6 of payment
    // are taken off it, so open 30 is stored as 40 - 4 - 6. A routine that forgets either
    // deduction gives a wrong amount.
    auto payable = [&](const QDate& due, qint64 open) {
        row(u"Duppag"_s, {{u"idxctp"_s, ++idx}, {u"dtavct"_s, at(due)}, {u"vlrtit"_s, m(open + 10)}, {u"vlrdes"_s, m(4)}, {u"vlrpag"_s, m(6)}});
    };
    // The same idea for receivables: the total is 5 above open and 5 is already paid.
    auto receivable = [&](const QDate& due, qint64 open) {
        row(u"tbContas01"_s, {{u"idxcr1"_s, ++idx}, {u"Venc"_s, at(due)}, {u"Vlrtot"_s, m(open + 5)}, {u"Vlrpag"_s, m(5)}});
    };
    payable(QDate(2025, 1, 2), 30);          // this year, before the date
    payable(QDate(2024, 12, 31), 1000);      // last year: left out
    payable(kDay.addDays(5), 100);
    // Nothing is left open on this one, so the expected rows have no entry for the second day.
    payable(kDay.addDays(2), 0);             // settled
    receivable(kDay.addDays(-10), 50);
    receivable(kDay.addDays(-91), 1000);     // older than 90 days: left out
    // Offsets 3 and 5 give the later rows. On day 5 a receivable and a payable fall together and
    // have to share one row.
    receivable(kDay.addDays(3), 10);
    receivable(kDay.addDays(5), 40);
    // What fell due before the start joins the first row: 500 + 50 - 30 = 520. Each row opens with
    // the final balance of the one before: 520 + 10 = 530, then 530 + 40 - 100 = 470. Days on
    // which nothing is due get no row.
    const QList<QSqlRecord> rows = flow();
    // date offset, opening, receivable, payable, final
    const QList<std::tuple<int, qint64, qint64, qint64, qint64>> expected = {
        {0, 500, 50, 30, 520}, {3, 520, 10, 0, 530}, {5, 530, 40, 100, 470}};
    ASSERT_EQ(rows.size(), expected.size());
    for (int i = 0; i < rows.size(); ++i) {
        const auto& [offset, ini, rec, pag, fin] = expected[i];
        SCOPED_TRACE(offset);
        EXPECT_EQ(db::toDate(rows[i].value(u"Data"_s)), kDay.addDays(offset));
        EXPECT_EQ(money(rows[i], "SaldoIni"), Money::fromUnits(ini));
        EXPECT_EQ(money(rows[i], "Receber"), Money::fromUnits(rec));
        EXPECT_EQ(money(rows[i], "Pagar"), Money::fromUnits(pag));
        // The balance of the day leaves the opening out: 20, 10 and -60 for the three rows.
        EXPECT_EQ(money(rows[i], "SaldoDia"), Money::fromUnits(rec - pag));
        EXPECT_EQ(money(rows[i], "SaldoFin"), Money::fromUnits(fin));
    }
}

TEST_F(CashReports, CashBookStatement)
{
    row(u"tbCaixaEmpresa"_s, {{u"CodCaixa"_s, u"01"_s}, {u"NomCaixa"_s, u"CAIXA GERAL"_s}, {u"Codemp"_s, u"0001"_s}});
    // This book belongs to company 0009, and the statement is asked for 0001. The check of
    // NomCaixa in read fails if it appears.
    row(u"tbCaixaEmpresa"_s, {{u"CodCaixa"_s, u"09"_s}, {u"NomCaixa"_s, u"OUTRA"_s}, {u"Codemp"_s, u"0009"_s}});
    int lan = 0;
    // The current balance is derived from the other three amounts, so an entry always agrees with
    // itself. Whether it follows on from the one before is up to the caller, through before.
    auto entry = [&](qint64 before, qint64 credit, qint64 debit, const QString& text, bool reversed = false) {
        row(u"tbMovCaixaEmpresa"_s, {{u"Codcaixa"_s, u"01"_s}, {u"Numlan"_s, QString::number(++lan).rightJustified(10, u'0')},
                                     {u"dtadoc"_s, at(kDay)}, {u"Codemp"_s, u"0001"_s}, {u"Descri"_s, text}, {u"VlrSaldoAnt"_s, m(before)},
                                     {u"VlrCredito"_s, m(credit)}, {u"VlrDebito"_s, m(debit)},
                                     {u"VlrSaldoAtual"_s, m(before + credit - debit)}, {u"Estornado"_s, reversed ? 1 : 0},
                                     {u"Numdoc"_s, QString::number(lan)}});
    };
    entry(0, 100, 0, u"VENDA BALCAO"_s);
    entry(100, 0, 30, u"ALUGUEL"_s);
    // The reversed entry ends at 120 but the next one starts from 70 again, so it does not count
    // in the book's balance. Neither statement below is expected to list it, although its text
    // matches both patterns.
    entry(70, 50, 0, u"VENDA ESTORNADA"_s, true);
    entry(70, 20, 0, u"VENDA PRAZO"_s);
    // Descri is a pattern with % as wildcard. "%%" takes in every entry, while "VENDA%" leaves out
    // ALUGUEL, and with it the debit row.
    auto statement = [&](const QString& text) {
        return sp::call(db, u"Sp_Extrato_CaixaEmpresa"_s,
                        {{u"Di"_s, at(kDay)}, {u"Df"_s, at(kDay)}, {u"Empresa"_s, u"0001"_s}, {u"Descri"_s, text}})
            .rows;
    };
    // (type, entry, previous, value, current)
    using Rows = QList<std::tuple<QString, QString, qint64, qint64, qint64>>;
    // Turns the rows into plain tuples. In Tipo, 1 is the opening row, 101 a credit and 201 a
    // debit, whose value is negative: the rent goes from 100 by -30 to 70.
    auto read = [](const QList<QSqlRecord>& rows) {
        Rows out;
        for (const QSqlRecord& r : rows) {
            // Dividing the cents by 100 drops a fraction, which is exact here because the entries
            // are in whole units.
            out << std::tuple{r.value(u"Tipo"_s).toString(), r.value(u"Numlan"_s).toString(), money(r, "VlrSaldoAnt").cents() / 100,
                              money(r, "Valor").cents() / 100, money(r, "VlrSaldoAtual").cents() / 100};
            EXPECT_EQ(r.value(u"NomCaixa"_s).toString(), u"CAIXA GERAL");
        }
        return out;
    };
    // every description: the last credit sits on the opening row
    EXPECT_EQ(read(statement(u"%%"_s)), (Rows{{u"1"_s, u"0000000001"_s, 70, 20, 90}, {u"201"_s, u"0000000002"_s, 100, -30, 70}}));
    // one description: its credits are rows of their own; the opening row holds the book's balance
    EXPECT_EQ(read(statement(u"VENDA%"_s)),
              (Rows{{u"1"_s, u"0000000001"_s, 90, 0, 90}, {u"101"_s, u"0000000001"_s, 0, 100, 100}, {u"101"_s, u"0000000004"_s, 70, 20, 90}}));
}
