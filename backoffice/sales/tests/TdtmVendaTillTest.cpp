// The sales module's routines of the till: the cart's sums and marks, the
// cart's adjustments onto a stored document, its removal, its day marks and
// the receipt settings of its payment forms.

#include "backoffice/sales/TdtmVenda.h"
#include "backoffice/sales/Tdmpedidos.h"
#include "core/ItemNumber.h"
#include "core/ProcedureCall.h"
#include "schema/procedures/Procedures.h"
#include "backoffice/testing/BackOfficeFixture.h"

namespace {

// The pair that keys the cart rows of this file. Terminal 09 and session ECF2 are used below as
// keys with no rows.
const QString kTerm = QStringLiteral("01");
const QString kSession = QStringLiteral("ECF1");
// Turns whole cents into the database form of an amount, so cents(1000) is 10.00.
QVariant cents(qint64 c) { return Money::fromCents(c).toDb(); }

} // namespace

// Fixture for the till: short writers for cart lines, headers and items. The arguments use
// different units, which are easy to mix up when a case is added.
class TillSalesModule : public BackOfficeTest {
protected:
    // The price is in cents, discount and surcharge are in ten-thousandths, and icms is in whole
    // units. So line(1, "P1", "S", 1000, 1000, 0) is a price of 10.00 with a discount of 0.10. The
    // quantity is fixed at 1.
    void line(int item, const char* product, const char* troca, qint64 price, qint64 discount, qint64 surcharge, int deleted = 0,
              qint64 icms = 0)
    {
        insertRow(QStringLiteral("Orc2"), {{QStringLiteral("terminal"), kTerm}, {QStringLiteral("sessao"), kSession},
                                           {QStringLiteral("item"), item}, {QStringLiteral("codprd"), QString::fromLatin1(product)},
                                           {QStringLiteral("troca"), QString::fromLatin1(troca)}, {QStringLiteral("PrecoPed"), cents(price)},
                                           {QStringLiteral("qtdped"), Money::fromUnits(1).toDb()}, {QStringLiteral("qtd"), Money::fromUnits(1).toDb()},
                                           {QStringLiteral("nDesc"), Money::fromRaw(discount).toDb()},
                                           {QStringLiteral("nAcres"), Money::fromRaw(surcharge).toDb()}, {QStringLiteral("deletado"), deleted},
                                           {QStringLiteral("icms"), Money::fromUnits(icms).toDb()}});
    }
    // The sale time goes into Horven as text, apart from the time inside the date column. A test
    // that depends on the order of sales within a day sets both alike.
    void header(const char* number, const QDateTime& when, qint64 total = 0, const char* horven = "10:00:00", int status = 1)
    {
        insertRow(QStringLiteral("Notven"), {{QStringLiteral("Numnfi"), QString::fromLatin1(number)}, {QStringLiteral("Codloj"), QStringLiteral("01")},
                                             {QStringLiteral("Dtanfi"), when}, {QStringLiteral("Status"), status},
                                             {QStringLiteral("Codcaixa"), QStringLiteral("01")}, {QStringLiteral("Horven"), QString::fromLatin1(horven)},
                                             {QStringLiteral("Vlrnfi"), cents(total)}, {QStringLiteral("Cupom"), 0}});
    }
    // The status is fixed at 1, so an item written here belongs to a header with the default
    // status.
    void item(const char* number, int n, const char* product, qint64 total, const QDateTime& when)
    {
        insertRow(QStringLiteral("Iteven"), {{QStringLiteral("Numnfi"), QString::fromLatin1(number)}, {QStringLiteral("Codloj"), QStringLiteral("01")},
                                             {QStringLiteral("DTASAI"), when}, {QStringLiteral("Status"), 1}, {QStringLiteral("ITENS"), itemnumber::toDb(n)},
                                             {QStringLiteral("CODPRD"), QString::fromLatin1(product)}, {QStringLiteral("PrecoTotal"), cents(total)}});
    }
    QVariant of(const QString& sql, const QVariantList& params = {}) { return value(sql, params); }
};

TEST_F(TillSalesModule, CancelledLinesCountInNoSum)
{
    TdtmVenda venda(nucleo());
    // discounts 1,005 and 2,00 rounded to 1,01 + 2,00; a cancelled line's 5,00 counts nowhere
    line(1, "P1", "S", 1000, 10050, 1000);
    line(2, "P2", "S", 2000, 20000, 2500);
    line(3, "P3", "S", 5000, 50000, 50000, 1);
    line(4, "P4", "E", 3000, 3000, 0);
    EXPECT_EQ(venda.SumCartDiscounts(kTerm, kSession, QStringLiteral("S")), Money::fromCents(301));
    EXPECT_EQ(venda.SumCartSurcharges(kTerm, kSession, QStringLiteral("S")), Money::fromCents(35));
    // The exchange line is summed under its own kind: its 0.30 appears here and was absent from
    // the 3.01 of kind S.
    EXPECT_EQ(venda.SumCartDiscounts(kTerm, kSession, QStringLiteral("E")), Money::fromCents(30));
    EXPECT_EQ(venda.SumCartDiscounts(QStringLiteral("09"), kSession, QStringLiteral("S")), Money());
    // the automatic surcharge: (price x quantity - discount) x icms %
    db::exec(db(), QStringLiteral("update Orc2 set icms = ?"), {Money::fromUnits(10).toDb()});
    // This setting changes where the surcharge comes from: the stored nAcres values are no longer
    // summed, and the amount is worked out from icms.
    db::exec(db(), QStringLiteral("update tbParametroSistema set CalcularAcrescimoAutomatico = 1"));
    EXPECT_EQ(venda.SumCartSurcharges(kTerm, kSession, QStringLiteral("S")), Money::fromRaw(8995 + 18000));
    // the item discount goes on the live line only
    venda.SetCartItemDiscount(kTerm, kSession, Money::fromCents(150), 2);
    // Item 3 is cancelled, so the same call must leave its discount at 5.00. On item 2 the 1.50
    // replaces the old 2.00, and the line total becomes 20.00 - 1.50 = 18.50.
    venda.SetCartItemDiscount(kTerm, kSession, Money::fromCents(150), 3);
    EXPECT_EQ(Money::fromDb(of(QStringLiteral("select vlrtot from Orc2 where item = 2"))), Money::fromCents(1850));
    EXPECT_EQ(Money::fromDb(of(QStringLiteral("select nDesc from Orc2 where item = 3"))), Money::fromCents(500));
    // the last item counts every kind and state: the next line never repeats a number
    EXPECT_EQ(venda.GetLastCartItem(kTerm, kSession), 4);
    db::exec(db(), QStringLiteral("delete from Orc2 where troca = 'S'"));
    EXPECT_EQ(venda.GetLastCartItem(kTerm, kSession), 4);
    // A session without lines answers 0, which makes its first line number 1.
    EXPECT_EQ(venda.GetLastCartItem(kTerm, QStringLiteral("ECF2")), 0);
}

TEST_F(TillSalesModule, CartAdjustmentsGoOntoTheItemsWrittenFromTheirLines)
{
    // The header and items are stored with the time 14:30, while the call gets the plain day, so
    // the document has to be found by day.
    const QDateTime day(QDate(2026, 3, 4), QTime(14, 30));
    TdtmVenda venda(nucleo());
    // one product on two lines, each with its own discount; a cancelled line between them
    line(1, "P1", "S", 1000, 1000, 0);
    line(2, "P9", "S", 9000, 9000, 0, 1);
    line(3, "P1", "S", 1000, 3000, 500);
    header("000010", day, 2000);
    item("000010", 1, "P1", 1000, day);
    item("000010", 2, "P1", 1000, day);
    venda.ApplyCartAdjustmentsToItems(QStringLiteral("01"), QStringLiteral("000010"), 1, day.date(), kSession, kTerm);
    const QList<QSqlRecord> items =
        db::fetchAll(db(), QStringLiteral("select DescItem, vlrAcrescimoItem, PrecoTotal from Iteven where Numnfi = '000010' order by ITENS"));
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(Money::fromDb(items[0].value(0)), Money::fromCents(10));
    EXPECT_EQ(Money::fromDb(items[0].value(2)), Money::fromCents(990));
    EXPECT_EQ(Money::fromDb(items[1].value(0)), Money::fromCents(30));
    EXPECT_EQ(Money::fromDb(items[1].value(1)), Money::fromCents(5));
    // 10.00 - 0.30 + 0.05 = 9.75. If both items took the discount of the first P1 line, this would
    // be 9.90.
    EXPECT_EQ(Money::fromDb(items[1].value(2)), Money::fromCents(975));
    const auto h = db::fetchOne(db(), QStringLiteral("select Descon, Acrescimo, Vlrnfi from Notven where Numnfi = '000010'"));
    // The header gets the sums of the items: 0.10 + 0.30 = 0.40 of discount, without the 0.90 of
    // the cancelled line. Its value becomes 20.00 - 0.40 + 0.05 = 19.65, the same as 9.90 + 9.75.
    EXPECT_EQ(Money::fromDb(h->value(0)), Money::fromCents(40));
    EXPECT_EQ(Money::fromDb(h->value(1)), Money::fromCents(5));
    EXPECT_EQ(Money::fromDb(h->value(2)), Money::fromCents(1965));
}

TEST_F(TillSalesModule, ADocumentOfTheDayIsMarkedCountedAndRemoved)
{
    const QDate day(2026, 3, 4);
    TdtmVenda venda(nucleo());
    // With no document on the day the first ticket is 1.
    EXPECT_EQ(venda.NextDailyTicket(QStringLiteral("01"), 1, day), 1);
    // stored with a time of day: the day finds it
    header("000001", QDateTime(day, QTime(9, 15)), 1000, "09:15:00");
    header("000002", QDateTime(day, QTime(16, 40)), 1000, "16:40:00");
    // This header and the next are there to be left out: one belongs to the following day, the
    // other has status 6. The ticket is therefore 3, after the two documents of status 1 on the
    // day.
    header("000003", QDateTime(day.addDays(1), QTime(8, 0)), 1000, "08:00:00");
    header("000004", QDateTime(day, QTime(17, 0)), 1000, "17:00:00", 6);
    EXPECT_EQ(venda.NextDailyTicket(QStringLiteral("01"), 1, day), 3);
    QString last = QStringLiteral("none");
    // 000002, sold at 16:40, is the last sale. 000004 is later, at 17:00, but its status is 6.
    venda.GetLastRegisterSale(QStringLiteral("01"), QStringLiteral("01"), day, last);
    EXPECT_EQ(last, QStringLiteral("000002"));
    // A day without sales leaves the argument as it was, so the caller must set it beforehand to
    // be able to tell that nothing was found.
    venda.GetLastRegisterSale(QStringLiteral("01"), QStringLiteral("01"), day.addDays(5), last);
    EXPECT_EQ(last, QStringLiteral("000002"));

    venda.MarkDocumentIssued(QStringLiteral("01"), QStringLiteral("000002"), 1, day);
    venda.SetDocumentRating(QStringLiteral("01"), QStringLiteral("000002"), 9, 1, day);
    // The number comes before the store here, while the two calls above take the store first. Both
    // are strings, so a swap would compile.
    venda.SaveExchangeReason(QStringLiteral("000002"), QStringLiteral("01"), 1, day, QStringLiteral("AVARIA - TAMPA"));
    const auto h = db::fetchOne(db(), QStringLiteral("select Cupom, Avaliacao, MotivoTroca from Notven where Numnfi = '000002'"));
    EXPECT_EQ(h->value(0).toInt(), 1);
    EXPECT_EQ(h->value(1).toInt(), 9);
    EXPECT_EQ(h->value(2).toString(), QStringLiteral("AVARIA - TAMPA"));
    // Just one header is marked, so the call did not spread to 000001, which has the same day,
    // store and status.
    EXPECT_EQ(of(QStringLiteral("select count(*) from Notven where Cupom = 1")).toInt(), 1);

    // removing a document takes its receivables, payments, items and header, each logged
    item("000002", 1, "P1", 1000, QDateTime(day, QTime()));
    // An item of another document of the same day, which must outlive the removal of 000002.
    item("000001", 1, "P1", 1000, QDateTime(day, QTime()));
    // Payment, receivable and items are stored at midnight, while the header carries 16:40. The
    // removal has to match them by day, or part of the document would stay behind.
    insertRow(QStringLiteral("Notven3"), {{QStringLiteral("Numnfi"), QStringLiteral("000002")}, {QStringLiteral("Codloj"), QStringLiteral("01")},
                                          {QStringLiteral("Dtanfi"), QDateTime(day, QTime())}, {QStringLiteral("Codope"), QStringLiteral("001")}});
    insertRow(QStringLiteral("tbContasReceber"), {{QStringLiteral("Numnfi"), QStringLiteral("000002")}, {QStringLiteral("Codloj"), QStringLiteral("01")},
                                                  {QStringLiteral("Dtanfi"), QDateTime(day, QTime())}, {QStringLiteral("numparc"), QStringLiteral("1")}});
    venda.RemoveDocument(QStringLiteral("01"), QStringLiteral("000002"), 1, day, QStringLiteral("ANA"), QStringLiteral("CAIXA"),
                         QStringLiteral("PREVENDA REMOVIDA"));
    for (const char* table : {"Notven3", "tbContasReceber"})
        EXPECT_EQ(of(QStringLiteral("select count(*) from ") + QString::fromLatin1(table) + QStringLiteral(" where Numnfi = '000002'")).toInt(), 0)
            << table;
    EXPECT_EQ(of(QStringLiteral("select count(*) from Iteven")).toInt(), 1);
    EXPECT_EQ(of(QStringLiteral("select count(*) from Notven where Numnfi = '000002'")).toInt(), 0);
    EXPECT_EQ(of(QStringLiteral("select count(*) from Notven")).toInt(), 3);
    // The log text is the caller's reason followed by what was removed and the document number;
    // user and system go into their own columns.
    EXPECT_EQ(of(QStringLiteral("select count(*) from tbLogSystem where Operacao = 'PREVENDA REMOVIDA REMOVEU ITENS DO DOC.: 000002' "
                                "and Usuario = 'ANA' and Sistema = 'CAIXA'"))
                  .toInt(),
              1);
    // One row for each of the four tables cleared: receivables, payments, items and header.
    EXPECT_EQ(of(QStringLiteral("select count(*) from tbLogSystem where Operacao like 'PREVENDA REMOVIDA REMOVEU%'")).toInt(), 4);
}

TEST_F(TillSalesModule, TheReceiptSettingsOfTheDocumentsPaymentForms)
{
    const QDate day(2026, 3, 4);
    TdtmVenda venda(nucleo());
    // Writes a payment type with its receipt settings and a form that points to it. The settings
    // belong to the type, so a lookup goes from the payment line to the form and on to the type.
    auto form = [&](const char* code, const char* type, int own, int columns, int model, int copies, int printer) {
        insertRow(QStringLiteral("Tipcrd"), {{QStringLiteral("CODTIP"), QString::fromLatin1(type)}, {QStringLiteral("EmitirDAVDiferente"), own},
                                             {QStringLiteral("ColunasDAV"), columns}, {QStringLiteral("ModeloDAV"), model},
                                             {QStringLiteral("CopiasDAV"), copies}, {QStringLiteral("TipoImpressoraDAV"), printer}});
        insertRow(QStringLiteral("Operac"), {{QStringLiteral("Codope"), QString::fromLatin1(code)}, {QStringLiteral("CODTIP"), QString::fromLatin1(type)}});
    };
    // itemNo fixes the order of the payments within a document, and that order decides which form
    // counts as the first.
    auto pay = [&](const char* number, const char* code, int itemNo) {
        insertRow(QStringLiteral("Notven3"), {{QStringLiteral("Numnfi"), QString::fromLatin1(number)}, {QStringLiteral("Codloj"), QStringLiteral("01")},
                                              {QStringLiteral("Dtanfi"), QDateTime(day, QTime())}, {QStringLiteral("Codope"), QString::fromLatin1(code)},
                                              {QStringLiteral("Item"), itemNo}});
    };
    form("701", "X1", 0, 40, 0, 1, 1);
    form("702", "X2", 1, 80, 3, 2, 3);
    form("703", "X3", 1, 40, 9, 4, 0);
    pay("000001", "701", 1);
    pay("000001", "702", 2);
    pay("000002", "703", 1);
    // In 000001 the first payment, 701, has no receipt of its own, so the first answer is false,
    // yet columns, model, copies and printer come from 702. In 000002 the 4 copies and printer
    // type 0 of form 703 pass through unchanged.
    const struct Case {
        const char* number;
        bool own;
        int columns, model, copies, printer;
    } cases[] = {
        // the first form prints none of its own; the second does, on 80 columns
        {"000001", false, 1, 3, 2, 3},
        // a model outside 1 to 6 is 0; 40 columns is layout 0
        {"000002", true, 0, 0, 4, 0},
        // no payment line: the workstation's columns, one copy, printer type 1
        {"000009", false, 0, 0, 1, 1},
    };
    for (const Case& c : cases) {
        const QString n = QString::fromLatin1(c.number);
        EXPECT_EQ(venda.PaymentFormEmitsOwnDav(QStringLiteral("01"), n, day), c.own) << c.number;
        EXPECT_EQ(venda.GetDavColumns(QStringLiteral("01"), n, day), c.columns) << c.number;
        EXPECT_EQ(venda.GetPaymentTypeDavModel(QStringLiteral("01"), n, day), c.model) << c.number;
        EXPECT_EQ(venda.GetPaymentTypeDavCopies(QStringLiteral("01"), n, day), c.copies) << c.number;
        EXPECT_EQ(venda.GetPaymentTypeDavPrinterType(QStringLiteral("01"), n, day), c.printer) << c.number;
    }
}

// The printer's coupon number goes into the counter table and the document
// as six digits; what is not a number is refused and nothing changes.
TEST_F(TillSalesModule, TheCouponNumberIsStoredAsSixDigits)
{
    const QDateTime day(QDate(2026, 3, 4), QTime(10, 0));
    TdtmVenda venda(nucleo());
    header("000010", day);
    // Leaves the inserted row as the only one, since the counter is read back below without a
    // where clause.
    db::exec(db(), QStringLiteral("DELETE FROM ContaNotas"));
    insertRow(QStringLiteral("ContaNotas"), {{QStringLiteral("CodECF"), QStringLiteral("000001")}});
    // Joins the document's number and the counter into one text, so each check covers both places
    // and a change to just one of them fails.
    auto stored = [&] {
        return of(QStringLiteral("SELECT NumeroNF FROM Notven WHERE Numnfi = '000010'")).toString() + QLatin1Char('/')
               + of(QStringLiteral("SELECT CodECF FROM ContaNotas")).toString();
    };
    // The blanks around the number are dropped before it is padded to six digits.
    venda.StoreFiscalCouponNumber(QStringLiteral("000010"), day.date(), QStringLiteral("01"), 1, QStringLiteral(" 123 "));
    EXPECT_EQ(stored(), QStringLiteral("000123/000123"));
    // A normal integer parse accepts -5 and +7, but here they are refused along with the letter
    // and the decimal point. The stored pair stays at 000123 each time, and the message quotes the
    // text as it was given.
    for (const char* bad : {"12A", "-5", "+7", "1.5"}) {
        responder->clear();
        venda.StoreFiscalCouponNumber(QStringLiteral("000010"), day.date(), QStringLiteral("01"), 1, QString::fromLatin1(bad));
        EXPECT_EQ(stored(), QStringLiteral("000123/000123")) << bad;
        ASSERT_EQ(responder->texts().size(), 1) << bad;
        EXPECT_EQ(responder->texts().first(), QStringLiteral("NÚEMRO DE CUPOM FISCAL INVÁLIDO (COO: ") + QString::fromLatin1(bad) + u')');
    }
    responder->clear();
    // An empty number also changes nothing, but unlike the bad ones it brings no message.
    venda.StoreFiscalCouponNumber(QStringLiteral("000010"), day.date(), QStringLiteral("01"), 1, QString());
    EXPECT_EQ(stored(), QStringLiteral("000123/000123"));
    EXPECT_TRUE(responder->texts().isEmpty());
}

// The till writes its items as every other program reads them: item n as the
// amount n. The next item, the executor's change and the cart adjustments
// find the lines by those numbers.
TEST_F(TillSalesModule, TheTillsItemsAreNumberedAsEveryReaderTakesThem)
{
    const QDateTime day(QDate(2026, 3, 4), QTime(14, 30));
    TdtmVenda venda(nucleo());
    header("000011", day, 3000);
    QList<TdtmVenda::DocumentItem> items;
    for (int n : {1, 2, 3}) {
        // Fields not set here keep the defaults of the structure; the lookups below ask for status
        // 1 and must find these rows.
        TdtmVenda::DocumentItem i;
        i.store = QStringLiteral("01");
        i.number = QStringLiteral("000011");
        i.productCode = QStringLiteral("P%1").arg(n);
        i.date = day.date();
        i.item = n;
        i.total = Money::fromUnits(10);
        items << i;
    }
    venda.InsertDocumentItems(items);
    const QList<QSqlRecord> stored =
        db::fetchAll(db(), QStringLiteral("select ITENS, Codprd from Iteven where Numnfi = '000011' order by ITENS"));
    ASSERT_EQ(stored.size(), 3);
    for (int k = 0; k < 3; ++k) {
        // The same column is read in two ways: as an amount, item 2 is 2.00, and through
        // itemnumber::fromDb it is the integer 2.
        EXPECT_EQ(Money::fromDb(stored[k].value(0)), Money::fromUnits(k + 1));
        EXPECT_EQ(itemnumber::fromDb(stored[k].value(0)), k + 1);
    }
    // A different module reads the rows the till wrote. It finds 3 as the highest item only if
    // both agree on how the number is stored.
    EXPECT_EQ(Tdmpedidos(nucleo()).MaxDocumentItem(QStringLiteral("000011"), QStringLiteral("01"), day.date().startOfDay(), 1), 3);

    // The last argument picks item 2, so P2 gets the executor. The count that follows shows that
    // no other item was changed.
    venda.SetItemExecutor(QString(), QStringLiteral("01"), QStringLiteral("000011"), QStringLiteral("007"), day.date().startOfDay(), 1, 2);
    EXPECT_EQ(of(QStringLiteral("select Codprd from Iteven where Numnfi = '000011' and idExecutor = '007'")).toString(), QStringLiteral("P2"));
    EXPECT_EQ(of(QStringLiteral("select count(*) from Iteven where Numnfi = '000011' and idExecutor = '007'")).toInt(), 1);

    line(1, "P1", "S", 1000, 1000, 0);
    line(2, "P2", "S", 1000, 2000, 0);
    line(3, "P3", "S", 1000, 3000, 0);
    venda.ApplyCartAdjustmentsToItems(QStringLiteral("01"), QStringLiteral("000011"), 1, day.date(), kSession, kTerm);
    EXPECT_EQ(Money::fromDb(of(QStringLiteral("select DescItem from Iteven where Numnfi = '000011' and ITENS = ?"), {itemnumber::toDb(3)})),
              Money::fromCents(30));
}

TEST_F(TillSalesModule, TheFinalisationPassesTheDateSettingAsStoredOrTheOneGiven)
{
    // @Padrao: 0 or 1 as the column holds it; another value keeps the last
    // call's; a value read by the caller with its own parameters is taken
    QList<QVariantMap> seen;
    // Replaces the procedure caller with one that records the parameters and answers fixed
    // outputs, so no procedure runs. The number returned by FinalizeDocument is the numnfi output,
    // and an estoque of 0 is reported as stock confirmed.
    procedurecall::install([&](QSqlDatabase, const QString&, const QVariantMap& params) {
        seen << params;
        ProcedureResult r;
        r.outputs = {{QStringLiteral("numnfi"), QStringLiteral("010001")}, {QStringLiteral("estoque"), 0}};
        return r;
    });
    TdtmVenda venda(nucleo());
    // The order of the rows matters. 2 follows 1 and keeps true; 7 follows 0 and keeps false; in
    // the last row the given 1 wins over the stored 0. Moving a row changes what the one after it
    // should expect.
    const struct Case {
        QVariant stored;
        std::optional<int> given;
        bool padrao;
    } cases[] = {{1, std::nullopt, true}, {2, std::nullopt, true}, {0, std::nullopt, false}, {7, std::nullopt, false}, {0, 1, true}};
    for (const Case& c : cases) {
        setParameter(QStringLiteral("GeralPadraoConfigWin"), c.stored);
        // Starts as false in each round, so the true checked below must have been written by that
        // call.
        bool stockConfirmed = false;
        EXPECT_EQ(venda.FinalizeDocument({{QStringLiteral("@idLoja"), QStringLiteral("01")}}, c.given, &stockConfirmed),
                  QStringLiteral("010001"));
        EXPECT_TRUE(stockConfirmed);
        EXPECT_EQ(seen.last().value(QStringLiteral("Padrao")).toBool(), c.padrao) << c.stored.toInt();
        // The caller passes @idLoja, but the parameter arrives without the at sign, and Padrao is
        // added on the way.
        EXPECT_EQ(seen.last().value(QStringLiteral("idLoja")).toString(), QStringLiteral("01"));
    }
    // The recording caller holds a reference to the local list seen, so it must not stay installed
    // once this test returns.
    schema::procedures::installCaller();
}
