// The rankings of the issued sales from fixture databases of both engines,
// and their text-mode lists line by line.

#include "backoffice/reports/rankings/Rankings.h"

#include "backoffice/testing/StoredDocuments.h"
#include "textprint/documents/ListTextReports.h"

using namespace rankings;

namespace {

QString u8(const char* t) { return QString::fromUtf8(t); }

// Fixture of the database tests. It adds one seller to the stored-documents base and gives short
// readers for result cells. The tests check the row count with ASSERT_EQ before they read rows by
// index, since that stops the test when rows are missing and keeps `at(row)` within its range.
class RankingsTest : public StoredDocumentsTest {
protected:
    void SetUp() override
    {
        // The base set-up runs before the insert; seller 00002 is then there for the document that
        // names it in Codven.
        StoredDocumentsTest::SetUp();
        insertRow(QStringLiteral("tbFuncionarios"), {{QStringLiteral("Codfun"), QStringLiteral("00002")},
                                                     {QStringLiteral("Nomfun"), QStringLiteral("JOAO VENDEDOR")},
                                                     {QStringLiteral("Nomabv"), QStringLiteral("JOAO")}});
    }
    // an item with its quantity in Quanti too
    void sold(const QString& number, int n, const QString& product, const QString& description, qint64 qty, qint64 price,
              QVariantMap extra = {})
    {
        // `extra` is a copy, so the caller's map stays as it was. A Quanti passed in by the caller
        // is replaced, which keeps it equal to `qty`.
        extra.insert(QStringLiteral("Quanti"), m(units(qty)));
        item(number, 1, n, product, description, units(qty), units(price), extra);
    }
    // Both ends of the period are the fixture's own day, so a test that finds rows also shows that
    // the bounds are inclusive.
    Filter day() const { return Filter{date.date(), date.date(), store, QString()}; }
    static QVariant n(const RowSet& s, int row, const char* field) { return s.rows.at(row).value(QString::fromLatin1(field)); }
    static Money money(const RowSet& s, int row, const char* field) { return Money::fromDb(n(s, row, field)); }
};

// Seller 00001 has two documents of 45 net (90) and JOAO one of 200. JOAO comes first with fewer
// documents, so the order follows the net value and not the count.
TEST_F(RankingsTest, SellersAreOrderedByNetWithTheSummaryAndTheEvaluationBreakdown)
{
    document(QStringLiteral("000001"), 1, {{QStringLiteral("Avaliacao"), 9}});
    document(QStringLiteral("000002"), 1, {{QStringLiteral("Avaliacao"), 5}});
    // The three values are set together so that they agree: 200 from the table less 0 discount is
    // 200 net.
    document(QStringLiteral("000003"), 1, {{QStringLiteral("Codven"), QStringLiteral("00002")}, {QStringLiteral("Vlrtab"), m(units(200))},
                                           {QStringLiteral("Descon"), m(units(0))}, {QStringLiteral("Vlrnfi"), m(units(200))}});
    // never counted: cancelled, not issued, a quote
    document(QStringLiteral("000004"), 1, {{QStringLiteral("Cancelado"), 1}});
    document(QStringLiteral("000005"), 1, {{QStringLiteral("Cupom"), 0}});
    document(QStringLiteral("000006"), 2);
    Rankings r(db());
    ASSERT_EQ(r.OpenSellerRanking(day()), 2);
    EXPECT_EQ(n(r.qRankVend(), 0, "Nomabv").toString(), QStringLiteral("JOAO"));
    EXPECT_EQ(money(r.qRankVend(), 0, "Liquido"), units(200));
    EXPECT_EQ(n(r.qRankVend(), 1, "Notas").toLongLong(), 2);
    EXPECT_EQ(money(r.qRankVend(), 1, "Liquido"), units(90));
    // The summary covers all sellers: 2 + 1 = 3 documents, 90 + 200 = 290, and 290 / 3 rounds to
    // 96,67.
    EXPECT_EQ(r.SellerSummary(), u8("Notas: 3 Total: 290,00 Ticket Médio: 96,67 "));

    ASSERT_EQ(r.OpenSellerEvaluations(day(), QStringLiteral("00001")), 2);
    EXPECT_EQ(n(r.sp_Rank_Avaliacoes_Vendedor(), 0, "Nom").toString(), QStringLiteral("OTIMO"));
    EXPECT_EQ(n(r.sp_Rank_Avaliacoes_Vendedor(), 1, "Nom").toString(), QStringLiteral("BOM"));
    // Seller 00001 has one document rated 9 and one rated 5, giving two rows. TotalNotas is 2 on a
    // single row because it carries the seller's total and not that row's own count.
    EXPECT_EQ(n(r.sp_Rank_Avaliacoes_Vendedor(), 1, "TotalNotas").toLongLong(), 2);

    // a period without sales: zero counts and no division by zero
    Filter empty = day();
    empty.from = empty.to = QDate(2023, 1, 1);
    EXPECT_EQ(r.OpenSellerRanking(empty), 0);
    EXPECT_EQ(r.SellerSummary(), u8("Notas: 0 Total: 0,00 Ticket Médio: 0,00 "));
}

TEST_F(RankingsTest, CustomersRankWithTheUnregisteredAsConsumerUnlessTheRegistrationFilters)
{
    // Every registered customer gets the same registration date, 1 May 2010. The 2010 and 2011
    // filters at the end of the test depend on it.
    sql(QStringLiteral("UPDATE Clientes SET Dtacad = ?"), {QDateTime(QDate(2010, 5, 1), QTime())});
    document(QStringLiteral("000001"), 1);
    // Two documents with a null customer must fall into one CONSUMIDOR row: 15 + 40 = 55, with a
    // mean of 27,50.
    document(QStringLiteral("000002"), 1, {{QStringLiteral("Codcli"), QVariant()}, {QStringLiteral("Vlrnfi"), m(units(15))}});
    document(QStringLiteral("000003"), 1, {{QStringLiteral("Codcli"), QVariant()}, {QStringLiteral("Vlrnfi"), m(units(40))}});
    // If this document counted, the summary would show 4 documents and a mean of 25,00 instead of
    // 3 and 33,33.
    document(QStringLiteral("000004"), 1, {{QStringLiteral("Vlrnfi"), m(units(0))}});   // value 0 does not count here
    Rankings r(db());
    ASSERT_EQ(r.OpenCustomerRanking(day(), QDate(2000, 1, 1), date.date(), CustomerOrder::Total), 2);
    EXPECT_EQ(n(r.qRankClientes(), 0, "Nomcli").toString(), QStringLiteral("CONSUMIDOR"));
    EXPECT_EQ(money(r.qRankClientes(), 0, "SOMA_NOTAS"), units(55));
    // Raw money values carry four decimals, so 275000 is 27,50.
    EXPECT_EQ(money(r.qRankClientes(), 0, "MEDIA_NOTAS"), Money::fromRaw(275000));
    // The expected share, 45 of 100, is worked out by dividing first and multiplying afterwards,
    // in Money arithmetic, so it is compared as an exact Money value.
    EXPECT_EQ(money(r.qRankClientes(), 1, "PART"), units(45).div(units(100)).mul(units(100)));
    EXPECT_EQ(r.CustomerSummary(), u8("Notas: 3 Total: 100,00 Ticket Médio: 33,33 "));
    ASSERT_EQ(r.OpenCustomerRanking(day(), QDate(2000, 1, 1), date.date(), CustomerOrder::Name), 2);
    EXPECT_EQ(n(r.qRankClientes(), 0, "Nomcli").toString(), QStringLiteral("CONSUMIDOR"));
    // a registration period after the default leaves the unregistered out
    ASSERT_EQ(r.OpenCustomerRanking(day(), QDate(2010, 1, 1), QDate(2010, 12, 31), CustomerOrder::Total), 1);
    EXPECT_EQ(n(r.qRankClientes(), 0, "Nomcli").toString(), QStringLiteral("JOSE DA SILVA"));
    // The registered customer dates from 2010 and the unregistered ones have no date to match, so
    // nothing is left for 2011.
    EXPECT_EQ(r.OpenCustomerRanking(day(), QDate(2011, 1, 1), QDate(2011, 12, 31), CustomerOrder::Total), 0);
}

// One document with 3 x 5 = 15 of SUCO UVA and 1 x 10 = 10 of AGUA is ranked under four groupings.
// The item total of 25 is the base of the shares in all of them, even where the document's own
// value of 30 is what gets ranked.
TEST_F(RankingsTest, GroupsRankByKindAgainstTheItemTotal)
{
    insertRow(QStringLiteral("Segmento"), {{QStringLiteral("Codseg"), QStringLiteral("01")}, {QStringLiteral("Nomseg"), QStringLiteral("BEBIDAS")}});
    insertRow(QStringLiteral("Linhas"), {{QStringLiteral("Codlin"), QStringLiteral("000001")}, {QStringLiteral("Nomlin"), QStringLiteral("SUCO")},
                                         {QStringLiteral("Codseg"), QStringLiteral("01")}});
    insertRow(QStringLiteral("Prodto"), {{QStringLiteral("Codprd"), QStringLiteral("0000000001")}, {QStringLiteral("Codlin"), QStringLiteral("000001")},
                                         {QStringLiteral("Reffab"), QStringLiteral("REF-9")}, {QStringLiteral("Cod_produto"), QStringLiteral("000001")}});
    // The document's value of 30 differs from its items' 25 on purpose: the store ranking uses the
    // first, the item summary the second.
    document(QStringLiteral("000001"), 1, {{QStringLiteral("Vlrnfi"), m(units(30))}, {QStringLiteral("CodCaixa"), QStringLiteral("03")}});
    sold(QStringLiteral("000001"), 1, QStringLiteral("0000000001"), QStringLiteral("SUCO UVA"), 3, 5);
    sold(QStringLiteral("000001"), 2, QStringLiteral("0000000002"), QStringLiteral("AGUA"), 1, 10);
    // transfers, documents without a seller and documents without a till drop out
    document(QStringLiteral("000002"), 1, {{QStringLiteral("Transferencia"), 1}, {QStringLiteral("CodCaixa"), QStringLiteral("03")}});
    document(QStringLiteral("000003"), 1, {{QStringLiteral("Codven"), QVariant()}, {QStringLiteral("CodCaixa"), QStringLiteral("03")}});
    document(QStringLiteral("000004"), 1);
    // Each document that must drop out carries 50 pieces, so even one slipping through would lift
    // the item count from 4 to 54 and fail the checks below.
    for (const char* number : {"000002", "000003", "000004"})
        sold(QString::fromLatin1(number), 1, QStringLiteral("0000000001"), QStringLiteral("SUCO UVA"), 50, 5);
    Rankings r(db());

    ASSERT_EQ(r.OpenGroupRanking(day(), GroupKind::Products), 2);
    EXPECT_EQ(n(r.qRankProdutos(), 0, "Nomcli").toString(), QStringLiteral("SUCO UVA"));
    EXPECT_EQ(n(r.qRankProdutos(), 0, "NOTAS").toLongLong(), 3);
    // SUCO UVA has 15 of the 25 sold, which is 60 percent. NOTAS in the check above holds the 3
    // pieces, not a number of documents.
    EXPECT_EQ(money(r.qRankProdutos(), 0, "PART"), units(60));
    // The mean is per piece: 25 / 4 = 6,25.
    EXPECT_EQ(r.GroupSummary(), u8("Itens: 4 Total: 25,00 Val.Médio: 6,25 "));
    // the item's empty reference was taken from its product
    EXPECT_EQ(value(QStringLiteral("SELECT Reffab FROM Iteven WHERE Numnfi = '000001' AND Codprd = '0000000001'")).toString(),
              QStringLiteral("REF-9"));

    ASSERT_EQ(r.OpenGroupRanking(day(), GroupKind::Departments), 2);
    EXPECT_EQ(n(r.qRankProdutos(), 0, "Nomcli").toString(), QStringLiteral("BEBIDAS"));
    EXPECT_EQ(n(r.qRankProdutos(), 1, "Nomcli").toString(), QString());   // a product without a line: no department

    ASSERT_EQ(r.OpenGroupRanking(day(), GroupKind::Replenishment), 2);
    // A replenishment name is the six-digit product code, the reference in brackets and the
    // description. The brackets stay, empty, when there is no reference. AGUA comes first here,
    // the reverse of the product ranking.
    EXPECT_EQ(n(r.qRankProdutos(), 0, "Nomcli").toString(), QStringLiteral("000002() - AGUA"));
    EXPECT_EQ(n(r.qRankProdutos(), 1, "Nomcli").toString(), QStringLiteral("000001(REF-9) - SUCO UVA"));

    // stores: documents, not items; the share against the items' total
    ASSERT_EQ(r.OpenGroupRanking(day(), GroupKind::Stores), 1);
    EXPECT_EQ(n(r.qRankProdutos(), 0, "Nomcli").toString(), QStringLiteral("CASA QUORVEL LTDA"));
    EXPECT_EQ(n(r.qRankProdutos(), 0, "NOTAS").toLongLong(), 1);
    // The document's 30 against the items' 25 gives 120 percent.
    EXPECT_EQ(money(r.qRankProdutos(), 0, "PART"), units(120));   // need not add up to 100
}

// Each step fills in one more field, so the messages also fix the order of the checks: with both
// stores empty, the central one is reported first.
TEST_F(RankingsTest, ReplenishmentFilterChecks)
{
    ReplenishmentFilter f;
    f.from = f.to = date.date();
    EXPECT_EQ(ReplenishmentError(f), u8("Você precisa Parametrizar o ID da Central"));
    f.centralStore = QStringLiteral("09");
    EXPECT_EQ(ReplenishmentError(f), u8("Você precisa Selecionar um Estabelecimento"));
    f.store = store;
    // An empty text means that the filter is accepted.
    ASSERT_EQ(ReplenishmentError(f), QString());
    // The message has several lines, and section 2 is the third, counted from 0. That line names
    // the field at fault; `true` selects the initial hour.
    EXPECT_EQ(HourError(QStringLiteral("25:00"), true).section(QLatin1Char('\n'), 2, 2), u8("O VALOR INFORMADO PARA HORA INICIAL"));
    EXPECT_EQ(HourOrderError(QStringLiteral("09:30"), QStringLiteral("10:00")), QString());
    EXPECT_TRUE(HourOrderError(QStringLiteral("10:30"), QStringLiteral("10:00")).startsWith(u8("HORÁRIO INVÁLIDO!!!")));
}

// The need is goal x sold / total: 1500 x 30 / 3000 = 15. With a total of 0 there is nothing to
// divide by, and the need is 0.
TEST(ReplenishmentCalculator, NeedIsGoalTimesSoldOverTheTotalSales)
{
    struct Case {
        const char* goal;
        qint64 sold, total;
        Money need;
    };
    // The goal is typed in the Brazilian form, a dot for thousands and a comma for decimals, so
    // "1.500,00" and "1500" must read as the same amount.
    for (const Case& c : {Case{"1.500,00", 30, 3000, Money::fromUnits(15)}, Case{"1500", 30, 3000, Money::fromUnits(15)},
                          Case{"100,00", 5, 0, Money()}}) {
        Money goal;
        ASSERT_TRUE(ReadGoal(QString::fromLatin1(c.goal), goal)) << c.goal;
        EXPECT_EQ(NeededQuantity(goal, Money::fromUnits(c.sold), Money::fromUnits(c.total)), c.need) << c.goal;
    }
    Money goal;
    // Text after the digits makes the reading fail; the leading 12 is not taken as the goal.
    EXPECT_FALSE(ReadGoal(QStringLiteral("12a"), goal));
}

// ---------------------------------------------------------------- text mode

RowSet rowsOf(const QStringList& names, const QList<QVariantList>& values)
{
    RowSet s;
    for (const QVariantList& v : values) {
        QSqlRecord r;
        // The loop runs over the names, so every value list needs at least as many entries as
        // there are names.
        for (int i = 0; i < names.size(); ++i) {
            // Each field takes its type from its own value, so counts stay integers and money
            // keeps the type that `toDb` gives it.
            QSqlField f(names[i], v[i].metaType());
            f.setValue(v[i]);
            r.append(f);
        }
        s.rows << r;
    }
    // Goes to the first row once all rows are in, so that the report starts reading there.
    s.first();
    return s;
}

// Defaults to 31 lines a page and the 80-column form. The print time is fixed because the page
// header prints it, and the clock would otherwise change the expected lines.
textdocs::ListSettings settings(int pageLength = 31, bool columns80 = true)
{
    textdocs::ListSettings s;
    s.tradeName = QStringLiteral("LOJA CENTRO");
    s.pageLength = pageLength;
    s.columns80 = columns80;
    s.printedAt = QDateTime(QDate(2024, 3, 1), QTime(9, 5));
    return s;
}

// SI (15) switches ESC/P printers to condensed type, which is how lines of 100 characters and more
// fit on 80-column paper; FF (12) ends the page.
const QString SI = QString(QChar(15));
const QString FF = QString(QChar(12));

TEST(ListTextReports, SellerRankingIn80And40Columns)
{
    const RowSet sellers = rowsOf({QStringLiteral("Nomabv"), QStringLiteral("Notas"), QStringLiteral("Bruto"), QStringLiteral("Desconto"),
                                   QStringLiteral("Liquido")},
                                  {{QStringLiteral("MARIA APARECIDA DOS SANTOS"), 2, Money::fromUnits(100).toDb(), Money::fromUnits(10).toDb(),
                                    Money::fromUnits(90).toDb()}});
    const QStringList wide = textdocs::RankingLines(sellers, QStringLiteral("RANKING DE VENDEDORES"), QStringLiteral("PERIODO: "),
                                                    QStringLiteral("01/03/2024"), QStringLiteral("01/03/2024"), QString(), settings());
    ASSERT_EQ(wide.size(), 12);
    EXPECT_EQ(wide[1], QStringLiteral("LOJA CENTRO") + QString(55, QLatin1Char(' ')) + QStringLiteral("Pag. 001"));
    EXPECT_EQ(wide[2], SI + QStringLiteral("RANKING DE VENDEDORES - PERIODO: "));
    EXPECT_EQ(wide[3], QStringLiteral("01/03/2024 09:05"));
    EXPECT_EQ(wide[4], SI + QString(137, QLatin1Char('-')));
    // The columns take 70 + 10 + 20 = 100 characters. VENDAS shows the net 90,00 and not the gross
    // 100,00.
    EXPECT_EQ(wide[5], SI + QStringLiteral("VENDEDOR").leftJustified(70) + QStringLiteral("NOTA").rightJustified(10)
                           + QStringLiteral("VENDAS").rightJustified(20));
    EXPECT_EQ(wide[7], SI + QStringLiteral("MARIA APARECIDA DOS SANTOS").leftJustified(70) + QStringLiteral("2").rightJustified(10)
                           + QStringLiteral("90,00").rightJustified(20));
    EXPECT_EQ(wide[8], SI + QString(137, QLatin1Char('-')));
    // The totals line repeats the first column's title as its label. With one seller its figures
    // equal that seller's row.
    EXPECT_EQ(wide[9], SI + QStringLiteral("VENDEDOR").leftJustified(70) + QStringLiteral("2").rightJustified(10)
                           + QStringLiteral("90,00").rightJustified(20));
    EXPECT_EQ(wide.last(), FF);
    // the attendance module prints no totals block
    textdocs::ListSettings attendance = settings();
    attendance.attendance = true;
    // Without the totals block the list has 9 lines instead of 12.
    EXPECT_EQ(textdocs::RankingLines(sellers, QStringLiteral("RANKING DE VENDEDORES"), QStringLiteral("PERIODO: "), {}, {}, {}, attendance).size(),
              9);

    const QStringList roll = textdocs::RankingLines(sellers, QStringLiteral("RANKING DE VENDEDORES"), QStringLiteral("PERIODO: "),
                                                    QStringLiteral("01/03/2024"), QStringLiteral("02/03/2024"), QString(), settings(31, false));
    // ESC SO prints one line in double width. The 19 characters of the shortened title then take
    // 38 of the roll's 40 columns, which the full title would exceed.
    EXPECT_EQ(roll[2], QString(QChar(27)) + QChar(14) + QStringLiteral("  RANK VENDEDORES  "));
    EXPECT_EQ(roll[4], SI + QStringLiteral("PERIODO.: 01/03/2024 a 02/03/2024"));
    EXPECT_EQ(roll[9], SI + QString(40, QLatin1Char('_')));
    // On the roll a seller takes three lines: gross, discount and net. Each is 20 + 5 + 15 = 40
    // characters wide. The name is cut before "DOS", although 20 columns would still hold that
    // word.
    EXPECT_EQ(roll[10], SI + QStringLiteral("MARIA APARECIDA").leftJustified(20) + QStringLiteral("2").rightJustified(5)
                            + QStringLiteral("100,00").rightJustified(15));
    // the discount line negates the discount
    EXPECT_EQ(roll[11], SI + QString(25, QLatin1Char(' ')) + QStringLiteral("-10,00").rightJustified(15));
    EXPECT_EQ(roll[12], SI + QString(20, QLatin1Char(' ')) + QStringLiteral("=").rightJustified(5) + QStringLiteral("90,00").rightJustified(15));
    EXPECT_EQ(roll.size(), 20);
}

}  // namespace

namespace {

// Three products in two groups are printed with different page lengths. The short page must break
// before the new group and the long one must not.
TEST(ListTextReports, StockReportBreaksThePageOnAGroupChangeNearItsEnd)
{
    QList<QVariantList> values;
    // The rows differ only in group and code, so the expected lines can be made from one another.
    // The raw price 125000 prints as 12,50.
    for (const auto& [group, code] : {std::pair{"BEBIDAS", "000001"}, std::pair{"BEBIDAS", "000002"}, std::pair{"LIMPEZA", "000003"}})
        values << QVariantList{QString::fromLatin1(group), QStringLiteral("SUCO"), QStringLiteral("R1"), QStringLiteral("M"),
                               QStringLiteral("AZUL"), QStringLiteral("MARCA"), QString::fromLatin1(code), QStringLiteral("FORNECEDOR SA"),
                               Money::fromRaw(125000).toDb(), Money::fromUnits(7).toDb()};
    const RowSet rows = rowsOf({QStringLiteral("DESGRP"), QStringLiteral("NOMLIN"), QStringLiteral("REFFAB"), QStringLiteral("TAM"),
                                QStringLiteral("NOMCOR"), QStringLiteral("DESCRI"), QStringLiteral("COD_PRODUTO"), QStringLiteral("RAZSOC"),
                                QStringLiteral("PRCVEN"), QStringLiteral("ATUAL")},
                               values);
    // The description joins product, reference, size, colour and the brand in brackets, and is
    // padded to 61 characters. The whole row takes 11 + 61 + 31 + 10 + 10 = 123.
    const QString row1 = SI + QStringLiteral("000001").leftJustified(11) + QStringLiteral("SUCO R1 M AZUL (MARCA) ").leftJustified(61)
                         + QStringLiteral("FORNECEDOR SA").leftJustified(31) + QStringLiteral("12,50").rightJustified(10)
                         + QStringLiteral("7").rightJustified(10);
    struct Case {
        int pageLength;
        QStringList expected;   // the lines after each page's first seven
    };
    const QString setorA = SI + QStringLiteral("SETOR:BEBIDAS"), setorB = SI + QStringLiteral("SETOR:LIMPEZA");
    const QString row2 = QString(row1).replace(QStringLiteral("000001"), QStringLiteral("000002"));
    // The code occurs once in the row, so the replacement changes nothing else.
    const QString row3 = QString(row1).replace(QStringLiteral("000001"), QStringLiteral("000003"));
    // two lines left when the group changes: the new page starts with it
    const QList<Case> cases{{12, {setorA, row1, row2, FF, setorB, row3, FF}},
                            // room enough: the new group's line follows on the page
                            {31, {setorA, row1, row2, setorB, row3, FF}}};
    for (const Case& c : cases) {
        const QStringList lines = textdocs::StockReportLines(rows, QStringLiteral("PRODUTOS COM SALDO EM ESTOQUE"), settings(c.pageLength));
        QStringList body;
        for (int i = 0; i < lines.size(); ++i) {
            // A header starts with an empty line and is 7 lines long. The bound makes sure that a
            // whole header can follow, which also keeps the title check at `i + 2` inside the
            // list.
            if (lines[i].isEmpty() && i + 7 < lines.size()) {   // a page header
                EXPECT_EQ(lines[i + 2], SI + QStringLiteral("PRODUTOS COM SALDO EM ESTOQUE"));
                // Skips 6 lines here and the seventh through the loop's own increment.
                i += 6;
                continue;
            }
            body << lines[i];
        }
        EXPECT_EQ(body, c.expected) << c.pageLength;
    }
    // a page length of 9 or less: every row starts a page (three rows, the
    // group change's own break and the closing one)
    EXPECT_EQ(textdocs::StockReportLines(rows, QStringLiteral("T"), settings(9)).count(FF), 5);
    // an empty set: the header, an empty group line and the page break
    const QStringList empty = textdocs::StockReportLines(RowSet{}, QStringLiteral("T"), settings());
    // `mid(7)` drops the page header and leaves only the body.
    EXPECT_EQ(empty.mid(7), (QStringList{SI + QStringLiteral("SETOR:"), FF}));
    // a title no ranking has: no line
    EXPECT_TRUE(textdocs::RankingLines(rows, QStringLiteral("LISTA DE PRECOS ALTERADOS"), {}, {}, {}, {}, settings()).isEmpty());
}

}  // namespace
