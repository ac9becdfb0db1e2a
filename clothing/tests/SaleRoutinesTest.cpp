// The clothing edition's sale-document routines: the coupon of a stored
// sale note on the simulated fiscal printer.

#include "backoffice/sales/SaleSupport.h"
#include "backoffice/reports/rankings/Rankings.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "clothing/CustomerPurchases.h"
#include "clothing/DeliveryPlace.h"
#include "clothing/EditionRanking.h"
#include "clothing/NoteCoupon.h"
#include "clothing/PartyRates.h"
#include "clothing/TimeClock.h"
#include "devices/till/RotinasECF.h"
#include "devices/till/TillClock.h"
#include "devices/till/TillFiscalPrinters.h"
#include "pos/TillCore.h"

using namespace Qt::StringLiterals;
using vestrane::NoteCoupon;

// Sets up a till that runs without hardware or waiting: a fixed clock, a simulated printer whose
// state can be loaded, and hooks that do nothing. note() and payment() store a sale,
// IssueNoteCoupon sends it, and the tests compare the printer's state with the rows in Notven.
class NoteCouponTest : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        // The clock is shared beyond this object, so TearDown has to reset it or later tests would
        // still run at 10:00 on 01/02/2027.
        TillClock::set(now);
        ctx.settings.programFolder = folder();
        // The pause returns at once, and the hooks below keep a routine from ending the test
        // process or starting another program.
        ctx.pause = [](int) {};
        ctx.endProgram = [] {};
        ctx.startProgram = [](const QString&, const QStringList&) { return true; };
        ctx.openShiftDate = [] { return u"01/02/2027"_s; };
        // The printer's last Z is from 22:00 on the day before the fixed clock, so the sale day
        // starts with the previous day closed.
        printers.printer().edit([](SimulatedPrinter::State& s) {
            s.lastRecordDate = QDate(2027, 1, 31);
            s.lastZ = QDateTime(QDate(2027, 1, 31), QTime(22, 0));
        });
        setParameter(u"ECF"_s, 1);
        // The local work database has to exist before the rate is inserted, because that insert
        // goes through the local connection and not the main one.
        ASSERT_TRUE(tillcore::PrepareLocalWorkDatabase(nucleo()));
        // 18 % is the one rate inserted here; the test with a 7 % item depends on 7 % being
        // absent.
        db::exec(db::connection(Tconexao::localConnectionName()), u"insert into Aliquota (Aliq, Icms) values ('T18', ?)"_s,
                 {Money::fromUnits(18).toDb()});
        insertRow(u"Tipcrd"_s, {{u"CodTip"_s, u"91"_s}, {u"NOMTIP"_s, u"DINHEIRO"_s}});
        // This type carries the agreement flag and message kind "2", which puts the customer's
        // name in the coupon footer.
        insertRow(u"Tipcrd"_s, {{u"CodTip"_s, u"93"_s}, {u"NOMTIP"_s, u"CONVENIO"_s}, {u"TipConv"_s, 1}, {u"MsgCupom"_s, u"2"_s}});
        // Payments name an Operac code, and CODTIP leads from there to the type: 901 is cash and
        // 905 the agreement.
        insertRow(u"Operac"_s, {{u"Codope"_s, u"901"_s}, {u"CODTIP"_s, u"91"_s}, {u"NOMTIP"_s, u"DINHEIRO"_s}});
        insertRow(u"Operac"_s, {{u"Codope"_s, u"905"_s}, {u"CODTIP"_s, u"93"_s}, {u"Descri"_s, u"CONVENIO"_s}});
        insertRow(u"Clientes"_s, {{u"Codcli"_s, u"0007"_s}, {u"Nomcli"_s, u"MARIA DA SILVA"_s}, {u"Codmat"_s, u"123"_s}});
        // CodECF starts at zeros so that a test can see it replaced by the number of the printed
        // coupon.
        insertRow(u"ContaNotas"_s, {{u"CodECF"_s, u"000000"_s}, {u"CodTroca"_s, u"000004"_s}});
    }
    void TearDown() override
    {
        TillClock::reset();
        BackOfficeTest::TearDown();
    }
    // The rate is a whole percentage and becomes Money only when the row is written.
    struct Item {
        const char* code;
        int icms;
        Money quantity, price;
    };
    // Stores a sale note that is not yet issued (Cupom 0). Both totals are the sum of quantity
    // times price, without discount. The defaults describe an ordinary sale; kind and exchange let
    // a test build a note that must be refused. No payment is written here.
    void note(const QString& number, const QList<Item>& items, const QString& kind = u"E"_s, int exchange = 0)
    {
        Money total;
        for (const Item& i : items)
            total += i.quantity.mul(i.price);
        insertRow(u"Notven"_s, {{u"Numnfi"_s, number}, {u"Dtanfi"_s, day}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1}, {u"TROCA"_s, exchange},
                                {u"Tipo_Nota"_s, kind}, {u"TipNatureza"_s, u"VENDA"_s}, {u"Codcli"_s, u"0007"_s}, {u"CodCaixa"_s, u"002"_s},
                                {u"Vlrtab"_s, total.toDb()}, {u"Vlrnfi"_s, total.toDb()}, {u"Descon"_s, Money().toDb()}, {u"Cupom"_s, 0}});
        int n = 0;
        // Entries in a braced list are evaluated from left to right, so ++n has already run when
        // the description uses n: the first line is item 1 and "CAMISA 1".
        for (const Item& i : items)
            insertRow(u"Iteven"_s, {{u"Numnfi"_s, number}, {u"Dtasai"_s, day}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1}, {u"Itens"_s, ++n},
                                    {u"Codprd"_s, QString::fromLatin1(i.code)}, {u"Desprd"_s, u"CAMISA "_s + QString::number(n)},
                                    {u"Undped"_s, u"UN"_s}, {u"Qtdped"_s, i.quantity.toDb()}, {u"Prcped"_s, i.price.toDb()},
                                    {u"PrecoTotal"_s, i.quantity.mul(i.price).toDb()}, {u"Icms"_s, Money::fromUnits(i.icms).toDb()},
                                    {u"entsai"_s, u"S"_s}});
    }
    // Adds one payment line under the same number, day and store as the note. Without at least
    // one, the note is reported as not found.
    void payment(const QString& number, int item, const QString& form, Money value)
    {
        insertRow(u"Notven3"_s, {{u"Numnfi"_s, number}, {u"Dtanfi"_s, day}, {u"Codloj"_s, u"01"_s}, {u"Codope"_s, form}, {u"Item"_s, item},
                                 {u"Vlrpag"_s, value.toDb()}});
    }
    // Gives 0 for an unissued note and also for a number with no row, which the refusal cases rely
    // on.
    int issued(const QString& number)
    {
        return value(u"select Cupom from Notven where Numnfi = ?"_s, {number}).toInt();
    }

    const QDateTime now{QDate(2027, 2, 1), QTime(10, 0, 0)};
    // An invalid QTime next to a valid date gives midnight, so every row written with this value
    // carries the same day key.
    const QDateTime day{QDate(2027, 2, 1), QTime()};
    // Members are built in the order they are declared and destroyed in reverse. ctx has to stay
    // ahead of printers and ecf, which are constructed from it, and printers ahead of ecf, whose
    // last callable uses it.
    FiscalContext ctx;
    TillFiscalPrinters printers{ctx, m_dir.filePath(u"ecf.json"_s), nullptr};
    RotinasECF ecf{ctx, [] { return 1; }, [this](int m) { return printers.driverFor(m); }};
};

TEST_F(NoteCouponTest, TheStoredNoteGoesToThePrinterInOrderAndIsMarked)
{
    // 2 x 49,90 + 120,00 = 219,80, which the two payments below cover exactly: 100,00 + 119,80.
    note(u"000010"_s, {{"789001", 18, Money::fromUnits(2), Money::fromCents(4990)}, {"789002", 18, Money::fromUnits(1), Money::fromCents(12000)}});
    payment(u"000010"_s, 1, u"901"_s, Money::fromCents(10000));
    payment(u"000010"_s, 2, u"905"_s, Money::fromCents(11980));
    NoteCoupon coupon(nucleo(), ecf);
    coupon.IssueNoteCoupon(u"000010"_s, u"01"_s, day.date());
    ASSERT_EQ(coupon.printerResult(), u"OK"_s) << responder->texts().join(u" | "_s).toStdString();
    // A snapshot taken after the first issue; the last check compares its coupon counter with a
    // fresh load.
    const SimulatedPrinter::State s = printers.printer().load();
    ASSERT_EQ(s.items.size(), 2u);
    // The six-digit code is sent filled with zeros to thirteen digits.
    EXPECT_EQ(s.items[0].code, u"0000000789001"_s);
    EXPECT_EQ(s.items[0].total, Money::fromCents(9980));
    EXPECT_EQ(s.items[1].code, u"0000000789002"_s);
    ASSERT_EQ(s.payments.size(), 2u);
    EXPECT_EQ(s.payments[0].value, Money::fromCents(10000));
    EXPECT_EQ(s.payments[1].value, Money::fromCents(11980));
    EXPECT_FALSE(s.couponOpen);
    // the agreement payment's message kind "2" ends with the customer
    EXPECT_TRUE(s.footer.contains(u"MARIA DA SILVA (123)"_s)) << s.footer.toStdString();
    EXPECT_EQ(issued(u"000010"_s), 1);
    // The printer's coupon number, filled to six digits, must end up both in the note and in the
    // ContaNotas counter.
    const QString number = QString::number(s.couponNumber).rightJustified(6, u'0');
    EXPECT_EQ(value(u"select NumeroNF from Notven where Numnfi = '000010'"_s).toString(), number);
    EXPECT_EQ(value(u"select CodECF from ContaNotas"_s).toString(), number);
    // Issuing the coupon must not change the till stored with the sale.
    EXPECT_EQ(value(u"select CodCaixa from Notven where Numnfi = '000010'"_s).toString(), u"002"_s);

    // a second issue of the same note is refused: nothing more is printed
    responder->clear();
    coupon.IssueNoteCoupon(u"000010"_s, u"01"_s, day.date());
    EXPECT_EQ(responder->texts(), QStringList{NoteCoupon::AlreadyIssuedText()});
    EXPECT_EQ(printers.printer().load().couponCounter, s.couponCounter);
}

TEST_F(NoteCouponTest, ARateThePrinterLacksStopsAtThatItem)
{
    // The item with the missing rate stands between two good ones, so the test shows both that the
    // first was sent and that the third was not.
    note(u"000011"_s, {{"789001", 18, Money::fromUnits(1), Money::fromUnits(10)},
                       {"789002", 7, Money::fromUnits(1), Money::fromUnits(20)},
                       {"789003", 18, Money::fromUnits(1), Money::fromUnits(30)}});
    payment(u"000011"_s, 1, u"901"_s, Money::fromUnits(60));
    NoteCoupon coupon(nucleo(), ecf);
    coupon.IssueNoteCoupon(u"000011"_s, u"01"_s, day.date());
    EXPECT_EQ(coupon.printerResult(), NoteCoupon::RateNotRegisteredText(Money::fromUnits(7)));
    EXPECT_EQ(responder->lastText(), NoteCoupon::RateNotRegisteredText(Money::fromUnits(7)));
    EXPECT_TRUE(responder->lastText().contains(u"ALÍQUOTA: 7%"_s)) << responder->lastText().toStdString();
    const SimulatedPrinter::State s = printers.printer().load();
    // the first item stays sold on the open coupon; nothing after it
    ASSERT_EQ(s.items.size(), 1u);
    EXPECT_EQ(s.items[0].code, u"0000000789001"_s);
    EXPECT_TRUE(s.payments.empty());
    // The note stays unmarked because the coupon was never finished.
    EXPECT_EQ(issued(u"000011"_s), 0);
    // The waiting message has to be taken down on the failing path too.
    EXPECT_FALSE(responder->waitVisible());
}

TEST_F(NoteCouponTest, RefusalsAndAWorkstationWithoutPrinter)
{
    // The exchange note also has a payment; otherwise it would be refused as not found and the
    // exchange rule would not be reached.
    note(u"000012"_s, {{"789001", 18, Money::fromUnits(1), Money::fromUnits(10)}}, u"E"_s, 1);
    payment(u"000012"_s, 1, u"901"_s, Money::fromUnits(10));
    note(u"000013"_s, {{"789001", 18, Money::fromUnits(1), Money::fromUnits(10)}});
    note(u"000014"_s, {{"789001", 18, Money::fromUnits(1), Money::fromUnits(10)}}, u"N"_s);
    payment(u"000014"_s, 1, u"901"_s, Money::fromUnits(10));
    // Marked as already printed, which is a separate mark from Cupom: this note's Cupom is still
    // 0.
    sql(u"update Notven set Imprimiu = 1 where Numnfi = '000014'"_s);
    const struct {
        const char* number;
        QString message;
    } cases[] = {
        {"000012", NoteCoupon::ExchangeText()},
        {"000013", NoteCoupon::NotFoundText()},   // no payment
        {"000099", NoteCoupon::NotFoundText()},
        {"000014", NoteCoupon::AlreadyPrintedText()},
    };
    // One object serves all the cases, so a refusal must leave nothing behind that affects the
    // next note.
    NoteCoupon coupon(nucleo(), ecf);
    for (const auto& c : cases) {
        responder->clear();
        coupon.IssueNoteCoupon(QString::fromLatin1(c.number), u"01"_s, day.date());
        // The whole list is compared, so a second message after the right one would fail as well.
        EXPECT_EQ(responder->texts(), QStringList{c.message}) << c.number;
        EXPECT_FALSE(responder->waitVisible()) << c.number;
        EXPECT_EQ(issued(QString::fromLatin1(c.number)), 0) << c.number;
    }
    EXPECT_EQ(printers.printer().load().items.size(), 0u);

    // without a fiscal printer the note is marked and nothing is sent
    setParameter(u"ECF"_s, 0);
    // The payment missing in the cases above is added now, so note 000013, refused before, can be
    // issued.
    payment(u"000013"_s, 1, u"901"_s, Money::fromUnits(10));
    responder->clear();
    // The parameter was changed after coupon was built, so it has to take effect at the time of
    // the call.
    coupon.IssueNoteCoupon(u"000013"_s, u"01"_s, day.date());
    EXPECT_EQ(coupon.printerResult(), u"OK"_s);
    EXPECT_TRUE(responder->texts().isEmpty()) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(issued(u"000013"_s), 1);
    EXPECT_EQ(printers.printer().load().couponCounter, 0);
    // No printer gave a number, so the field stays empty. Qt treats a null and an empty QString as
    // equal, so either form passes.
    EXPECT_EQ(value(u"select COALESCE(NumeroNF, '') from Notven where Numnfi = '000013'"_s).toString(), QString());
}

TEST(NoteCouponRules, NatureCodesAndTheCutLineTotal)
{
    // An empty nature has code 1, the same as a sale; CAUTELA and TROCA share it.
    const std::pair<const char*, int> natures[] = {{"", 1},          {"CAUTELA", 1}, {"VENDA A VISTA", 1}, {"TROCA", 1}, {"TRANSFERENCIA", 2},
                                                   {"COMPRA", 3},    {"SAIDA", 4},   {"ORCAMENTO", 5},     {"DEVOLUCAO", 6},
                                                   {"REQUISICAO", 7}};
    for (const auto& [text, code] : natures)
        EXPECT_EQ(NoteCoupon::NatureCode(QString::fromLatin1(text)), code) << text;
    // 1.5 x 3.33 = 4.995 is sent as 4.99: cut, not rounded
    EXPECT_EQ(NoteCoupon::LineTotal(Money::fromCents(150), Money::fromCents(333), 1), Money::fromCents(499));
    // -123,90 / 100 = -1,239 becomes -1,23: the cut goes towards zero, not down to -1,24.
    EXPECT_EQ(NoteCoupon::CutToCents(-Money::fromCents(12390).divInt(100)), Money::fromCents(-123));
}

// ---------------------------------------------------------------- the time-clock sheet

class TimeClockTest : public BackOfficeTest {};

TEST_F(TimeClockTest, TheSheetListsEveryDayWithSundaysAndThePunches)
{
    insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Razsoc"_s, u"VESTE BEM LTDA"_s}});
    insertRow(u"tbFuncionarios"_s, {{u"Codfun"_s, u"00012"_s}, {u"Nomfun"_s, u"JOANA PEREIRA"_s}, {u"Codemp"_s, u"0001"_s},
                                    {u"Horent"_s, u"08:00"_s}, {u"Horint"_s, u"12:00 AS 13:00"_s}, {u"Horsai"_s, u"18:00"_s}});
    // 28/02/2027 and 07/03/2027 are Sundays
    for (const char* punch : {"01/03/27 07:55", "01/03/27 18:02", "02/03/27 08:10", "02/03/27 11:59", "02/03/27 17:30",
                              "07/03/27 09:00", "01/03/26 08:00", "03/03/27 06:30"})
        insertRow(u"TBMARCACAOPONTO"_s, {{u"Codfun"_s, u"00012"_s}, {u"Data"_s, QString::fromLatin1(punch)}});
    // A punch of another employee on 04/03. That day's row must stay blank, just as the punch of
    // 01/03/26 above must not count for 2027.
    insertRow(u"TBMARCACAOPONTO"_s, {{u"Codfun"_s, u"00099"_s}, {u"Data"_s, u"04/03/27 08:00"_s}});

    // Both ends are included: two days of February and eight of March make the ten rows.
    const vestrane::TimeClockSheet s = vestrane::BuildTimeClockSheet(db(), u"00012"_s, QDate(2027, 2, 27), QDate(2027, 3, 8));
    EXPECT_EQ(s.employeeName, u"JOANA PEREIRA"_s);
    EXPECT_EQ(s.companyName, u"VESTE BEM LTDA"_s);
    ASSERT_EQ(s.rows.size(), 10);
    const QString hashes(20, u'#');
    // One signature text serves both signature columns, which must be equal. The break text is
    // expected only on days with a punch, apart from the hashes on a Sunday without one.
    const struct {
        QDate day;
        const char *entry, *exit, *signature;
        QString breakText;
    } expected[] = {
        {QDate(2027, 2, 27), "", "", "", QString()},
        {QDate(2027, 2, 28), "", "", "DOMINGO", hashes},
        {QDate(2027, 3, 1), "07:55", "18:02", "", u"12:00 AS 13:00"_s},
        // 11:59 is less than four hours after 08: an entry that overwrites 08:10
        {QDate(2027, 3, 2), "11:59", "17:30", "", u"12:00 AS 13:00"_s},
        // before the scheduled hour: an entry
        {QDate(2027, 3, 3), "06:30", "", "", u"12:00 AS 13:00"_s},
        {QDate(2027, 3, 4), "", "", "", QString()},
        {QDate(2027, 3, 5), "", "", "", QString()},
        {QDate(2027, 3, 6), "", "", "", QString()},
        // a punch on a Sunday takes the break text; the day stays marked
        {QDate(2027, 3, 7), "09:00", "", "DOMINGO", u"12:00 AS 13:00"_s},
        {QDate(2027, 3, 8), "", "", "", QString()},
    };
    // The fixed limit of 10 relies on the ASSERT on the row count above; with fewer rows, at(i)
    // would run past the end.
    for (int i = 0; i < 10; ++i) {
        const vestrane::TimeClockRow& r = s.rows.at(i);
        const auto& e = expected[i];
        EXPECT_EQ(r.day, e.day) << i;
        EXPECT_EQ(r.entry, QString::fromLatin1(e.entry)) << i;
        EXPECT_EQ(r.exit, QString::fromLatin1(e.exit)) << i;
        EXPECT_EQ(r.signature1, QString::fromLatin1(e.signature)) << i;
        EXPECT_EQ(r.signature2, QString::fromLatin1(e.signature)) << i;
        EXPECT_EQ(r.breakText, e.breakText) << i;
    }

    // the printed sheet: title with the year, both month names, the
    // Sundays' "DOMINGO" and the declaration for the period's days
    const report::Document doc = vestrane::TimeClockDocument(s);
    // A fatal check, because first() on an empty list of pages is not allowed.
    ASSERT_EQ(doc.pages.size(), 1);
    // Gathers only the text items, leaving out any others on the page. contains() on a string list
    // matches whole items, so every expected text must be a complete printed line.
    QStringList texts;
    for (const report::Item& it : doc.pages.first().items)
        if (it.kind == report::Item::Text)
            texts << it.text;
    EXPECT_TRUE(texts.contains(u"FOLHA DE REGISTRO DE PONTO - 2027"_s));
    EXPECT_TRUE(texts.contains(u"DO MÊS: FEVEREIRO / MARÇO"_s)) << texts.join(u" | "_s).toStdString();
    EXPECT_TRUE(texts.contains(u"COLABORADOR(A): JOANA PEREIRA"_s));
    // Two in all for the two Sundays, although both signature fields of each of those rows hold
    // the word.
    EXPECT_EQ(texts.count(u"DOMINGO"_s), 2);
    EXPECT_TRUE(texts.contains(u"através do meu crachá no período de 27 a 08 do mês vigente, são veridicas, e para afirmar assino o presente relatório,"_s));
}

TEST(TimeClockRules, PunchTexts)
{
    // The two-digit year 26 must be read as 2026.
    const vestrane::Punch p = vestrane::ParsePunch(u"05/11/26 13:45"_s);
    EXPECT_EQ(p.day, QDate(2026, 11, 5));
    EXPECT_EQ(p.hour, 13);
    EXPECT_EQ(p.time, u"13:45"_s);
    // Nothing at all, a missing time, a day that is not a number and a date that does not exist
    // all come back as an invalid day, which is what a caller has to test.
    for (const char* bad : {"", "05/11/26", "xx/11/26 13:45", "31/02/26 10:00"})
        EXPECT_FALSE(vestrane::ParsePunch(QString::fromLatin1(bad)).day.isValid()) << bad;
}

// ---------------------------------------------------------------- the edition's ranking

class EditionRankingTest : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Razsoc"_s, u"LOJA CENTRO"_s}});
        insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0002"_s}, {u"Razsoc"_s, u"LOJA SHOPPING"_s}});
        insertRow(u"Grupos"_s, {{u"Codgrp"_s, u"01"_s}, {u"Desgrp"_s, u"FEMININO"_s}});
        insertRow(u"Grupos"_s, {{u"Codgrp"_s, u"02"_s}, {u"Desgrp"_s, u"MASCULINO"_s}});
        insertRow(u"Marcas"_s, {{u"Codmar"_s, u"M1"_s}, {u"Descri"_s, u"MARCA UM"_s}});
        // The two lines belong to different groups but share brand M1, so a sector filter
        // separates them while the brand ranking joins them.
        for (const auto& [line, group] : {std::pair{"000001", "01"}, std::pair{"000002", "02"}}) {
            insertRow(u"Linhas"_s, {{u"Codlin"_s, QString::fromLatin1(line)}, {u"Nomlin"_s, u"LINHA"_s}, {u"Codgrp"_s, QString::fromLatin1(group)},
                                    {u"Codmar"_s, u"M1"_s}});
            // The product code is "P" plus the line code; sale() builds the same code, so its
            // items find this product.
            insertRow(u"Prodto"_s, {{u"Codprd"_s, u"P"_s + QString::fromLatin1(line)}, {u"Cod_Produto"_s, QString::fromLatin1(line)},
                                    {u"Codlin"_s, QString::fromLatin1(line)}});
        }
    }
    // A sale of one item line.
    void sale(const QString& number, const QString& store, const QString& till, const QString& line, const char* description, int units,
              Money total, const QVariantMap& header = {})
    {
        // By default the sale meets every condition of the ranking: issued, not cancelled, no
        // transfer, at 10:00.
        QVariantMap n{{u"Numnfi"_s, number}, {u"Dtanfi"_s, day}, {u"Codloj"_s, store}, {u"Status"_s, 1}, {u"Cancelado"_s, 0},
                      {u"Cupom"_s, 1}, {u"Vlrnfi"_s, total.toDb()}, {u"CodCaixa"_s, till}, {u"Horven"_s, u"10:00:00"_s},
                      {u"Codven"_s, u"00007"_s}, {u"Transferencia"_s, 0}};
        // insert() replaces a key that is already there, so a caller can spoil a single condition
        // and leave the rest valid.
        for (auto it = header.begin(); it != header.end(); ++it)
            n.insert(it.key(), it.value());
        insertRow(u"Notven"_s, n);
        insertRow(u"Iteven"_s, {{u"Numnfi"_s, number}, {u"Dtasai"_s, day}, {u"Codloj"_s, store}, {u"Status"_s, 1}, {u"Itens"_s, 1},
                                {u"Codprd"_s, u"P"_s + line}, {u"Codlin"_s, line}, {u"Desprd"_s, QString::fromLatin1(description)},
                                {u"Quanti"_s, Money::fromUnits(units).toDb()}, {u"PrecoTotal"_s, total.toDb()}});
    }
    // One day and till 002; a test adds its own further conditions to the copy it gets.
    vestrane::EditionRankingFilter filter() const
    {
        vestrane::EditionRankingFilter f;
        f.from = f.to = day.date();
        f.till = u"002"_s;
        return f;
    }
    const QDateTime day{QDate(2027, 2, 1), QTime()};
};

TEST_F(EditionRankingTest, OnlyTheTillsIssuedSalesCountLinesAndShares)
{
    sale(u"000001"_s, u"01"_s, u"002"_s, u"000001"_s, "BLUSA", 3, Money::fromUnits(90));
    sale(u"000002"_s, u"02"_s, u"002"_s, u"000001"_s, "BLUSA", 1, Money::fromUnits(30));
    sale(u"000003"_s, u"01"_s, u"002"_s, u"000002"_s, "CAMISA", 1, Money::fromUnits(80));
    // left out: another till, cancelled, a transfer, no coupon, a zero total, after the hours
    sale(u"000004"_s, u"01"_s, u"003"_s, u"000001"_s, "BLUSA", 1, Money::fromUnits(500));
    // The unwanted sales other than the zero one are worth 500 each, so a single one let through
    // would upset the totals of 120 and 80 and all the shares.
    sale(u"000005"_s, u"01"_s, u"002"_s, u"000001"_s, "BLUSA", 1, Money::fromUnits(500), {{u"Cancelado"_s, 1}});
    sale(u"000006"_s, u"01"_s, u"002"_s, u"000001"_s, "BLUSA", 1, Money::fromUnits(500), {{u"Transferencia"_s, 1}});
    sale(u"000007"_s, u"01"_s, u"002"_s, u"000001"_s, "BLUSA", 1, Money::fromUnits(500), {{u"Cupom"_s, 0}});
    sale(u"000008"_s, u"01"_s, u"002"_s, u"000001"_s, "BLUSA", 1, Money(), {{u"Vlrnfi"_s, Money().toDb()}});
    sale(u"000009"_s, u"01"_s, u"002"_s, u"000001"_s, "BLUSA", 1, Money::fromUnits(500), {{u"Horven"_s, u"23:59:30"_s}});
    vestrane::EditionRankingFilter f = filter();
    // One minute and a half before the sale of 23:59:30, which must therefore fall outside.
    f.lastHour = u"23:58"_s;

    // Kind 1 ranks products, with the larger total first: BLUSA 90 + 30 = 120, then CAMISA 80.
    const RowSet products = vestrane::EditionRanking(db(), f, 1);
    ASSERT_EQ(products.count(), 2);
    EXPECT_EQ(products.rows[0].value(u"Nomcli"_s).toString(), u"BLUSA"_s);
    EXPECT_EQ(products.rows[0].value(u"NOTAS"_s).toLongLong(), 2);   // two lines, four units
    EXPECT_EQ(Money::fromDb(products.rows[0].value(u"SOMA_NOTAS"_s)), Money::fromUnits(120));
    // 120 over two lines is 60; dividing by the four units would give 30.
    EXPECT_EQ(Money::fromDb(products.rows[0].value(u"MEDIA_NOTAS"_s)), Money::fromUnits(60));
    // The share is a percentage of the whole ranking: 120 of 200.
    EXPECT_EQ(Money::fromDb(products.rows[0].value(u"PART"_s)), Money::fromUnits(60));
    EXPECT_EQ(Money::fromDb(products.rows[1].value(u"PART"_s)), Money::fromUnits(40));
    // The summary adds up the rows: 2 + 1 lines, 120 + 80, and 200 / 3 = 66,67.
    EXPECT_EQ(rankings::Rankings::GroupSummaryOf(products), u"Itens: 3 Total: 200,00 Val.Médio: 66,67 "_s);

    // the sector filter, and one row is 100 %
    f.sector = u"MASC"_s;
    // "MASC" is only the beginning of MASCULINO and still selects it. The share is taken from the
    // filtered total, so 80 of 80 is 100.
    const RowSet men = vestrane::EditionRanking(db(), f, 1);
    ASSERT_EQ(men.count(), 1);
    EXPECT_EQ(Money::fromDb(men.rows[0].value(u"PART"_s)), Money::fromUnits(100));
    // The same filter object is used again below, so the sector has to be removed or the next
    // rankings would miss the first line.
    f.sector.clear();

    // companies count documents; brands gather both lines
    const RowSet companies = vestrane::EditionRanking(db(), f, 5);
    ASSERT_EQ(companies.count(), 2);
    // LOJA CENTRO leads with 90 + 80 = 170 against 30 for the other store.
    EXPECT_EQ(companies.rows[0].value(u"Nomcli"_s).toString(), u"LOJA CENTRO"_s);
    EXPECT_EQ(companies.rows[0].value(u"NOTAS"_s).toLongLong(), 2);
    const RowSet brands = vestrane::EditionRanking(db(), f, 3);
    ASSERT_EQ(brands.count(), 1);
    EXPECT_EQ(brands.rows[0].value(u"NOTAS"_s).toLongLong(), 3);

    // the seller, and an empty result
    f.seller = u"00008"_s;
    // Every sale was stored with seller 00007, so 00008 finds none.
    const RowSet none = vestrane::EditionRanking(db(), f, 6);
    EXPECT_TRUE(none.isEmpty());
    // With nothing to divide by, the average must still be written as 0,00.
    EXPECT_EQ(rankings::Rankings::GroupSummaryOf(none), u"Itens: 0 Total: 0,00 Val.Médio: 0,00 "_s);

    // The code is changed in place: a number is filled to five digits, and text with letters
    // returns false.
    QString code = u"12"_s;
    EXPECT_TRUE(vestrane::NormaliseSellerCode(code));
    EXPECT_EQ(code, u"00012"_s);
    code = u"AB"_s;
    EXPECT_FALSE(vestrane::NormaliseSellerCode(code));
}

// ---------------------------------------------------------------- the rate of a sale to a party

class PartyRateTest : public BackOfficeTest {};

TEST_F(PartyRateTest, TheRateComesFromThePartysStateOrTheWarning)
{
    // The state's 12 % differs from the 18 % used when no rate is found, so the result shows which
    // path was taken.
    insertRow(u"tbEstado"_s, {{u"CodEstado"_s, 91}, {u"siglaestado"_s, u"XP"_s}, {u"icms"_s, Money::fromUnits(12).toDb()}});
    insertRow(u"tbMunicipio"_s, {{u"UF"_s, u"91"_s}, {u"Munic"_s, u"99001"_s}, {u"SiglaUF"_s, u"XP"_s}, {u"NomeUf"_s, u"EXEMPLO"_s}, {u"NomeMunic"_s, u"VILA NOVA"_s}});
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"0001"_s}, {u"Nomcli"_s, u"CLIENTE"_s}, {u"idEstado"_s, u"91"_s}, {u"idCidade"_s, u"99001"_s}});
    // This customer's state exists but the municipality 99999 does not, which is enough to lose
    // the rate.
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"0002"_s}, {u"Nomcli"_s, u"SEM CIDADE"_s}, {u"idEstado"_s, u"91"_s}, {u"idCidade"_s, u"99999"_s}});
    insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Razsoc"_s, u"LOJA"_s}, {u"idEstado"_s, u"91"_s}, {u"idCidade"_s, u"99001"_s}});
    // Leaves 0001 as the only company with a state, whatever other companies the database already
    // holds.
    sql(u"UPDATE Empresas SET idEstado = NULL WHERE Codemp <> '0001'"_s);
    // the store code "01" is the customer or the company "0001"
    EXPECT_EQ(vestrane::GetCustomerSaleRate(nucleo(), u"01"_s, u"VENDA"_s), Money::fromUnits(12));
    // For a transfer the code is looked up among the companies and not the customers; both
    // registers lead to the same state here.
    EXPECT_EQ(vestrane::GetCustomerSaleRate(nucleo(), u"01"_s, u"TRANSFERENCIA"_s), Money::fromUnits(12));
    // An empty code gives the same 18 % as the failing lookup below, but without a warning.
    EXPECT_EQ(vestrane::GetCustomerSaleRate(nucleo(), QString(), u"VENDA"_s), Money::fromUnits(18));
    EXPECT_TRUE(responder->texts().isEmpty());
    // a municipality missing: the warning with an empty state, 18.00
    EXPECT_EQ(vestrane::GetCustomerSaleRate(nucleo(), u"0002"_s, u"VENDA"_s), Money::fromUnits(18));
    EXPECT_EQ(responder->texts(), QStringList{vestrane::InconsistentRegisterText(QString(), QString(), Money::fromUnits(18))});
    EXPECT_TRUE(responder->lastText().contains(u"1 - CIDADE: \r\n2 - ESTADO: \r\n3 - ICMS: 18"_s)) << responder->lastText().toStdString();
    // the school registers: 0 without a query
    responder->clear();
    // The customer is the one that has just produced a warning, so the 0 and the silence come from
    // the parameter alone.
    setParameter(u"WJXClienteTipoCadastro"_s, 2);
    EXPECT_EQ(vestrane::GetCustomerSaleRate(nucleo(), u"0002"_s, u"VENDA"_s), Money());
    EXPECT_TRUE(responder->texts().isEmpty());
}

// ---------------------------------------------------------------- a customer's purchases

class CustomerPurchasesTest : public BackOfficeTest {};

TEST_F(CustomerPurchasesTest, TheAgreementAndBonusInstalmentsOfIssuedSalesByMonth)
{
    // Three payment types, each with a different flag. Agreement and bonus count as purchases
    // here; the store credit of X3 does not.
    insertRow(u"Tipcrd"_s, {{u"CODTIP"_s, u"X1"_s}, {u"NOMTIP"_s, u"CONVENIO"_s}, {u"TipConv"_s, 1}});
    insertRow(u"Tipcrd"_s, {{u"CODTIP"_s, u"X2"_s}, {u"NOMTIP"_s, u"BONUS"_s}, {u"TipBonus"_s, 1}});
    insertRow(u"Tipcrd"_s, {{u"CODTIP"_s, u"X3"_s}, {u"NOMTIP"_s, u"CREDIARIO"_s}, {u"TipCred"_s, 1}});
    insertRow(u"Operac"_s, {{u"Codope"_s, u"950"_s}, {u"Descri"_s, u"CONVENIO"_s}, {u"CODTIP"_s, u"X1"_s}});
    insertRow(u"Operac"_s, {{u"Codope"_s, u"951"_s}, {u"Descri"_s, u"BONUS"_s}, {u"CODTIP"_s, u"X2"_s}});
    insertRow(u"Operac"_s, {{u"Codope"_s, u"952"_s}, {u"Descri"_s, u"CREDIARIO"_s}, {u"CODTIP"_s, u"X3"_s}});
    // Stores a sale with its payment lines and one receivable for each amount in cents. The
    // receivables are numbered from 1 and share the note's number, day, store and payment form.
    auto sale = [&](const QString& number, const QDate& day, int cancelled, int issued, const QString& form, const QList<int>& cents) {
        insertRow(u"Notven"_s, {{u"Numnfi"_s, number}, {u"Dtanfi"_s, QDateTime(day, QTime())}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1},
                                {u"Cancelado"_s, cancelled}, {u"Cupom"_s, issued}, {u"Codcli"_s, u"0007"_s}});
        // two payment lines: an instalment is still counted once
        for (int item : {1, 2})
            insertRow(u"Notven3"_s, {{u"Numnfi"_s, number}, {u"Dtanfi"_s, QDateTime(day, QTime())}, {u"Codloj"_s, u"01"_s},
                                     {u"Item"_s, item}, {u"Codope"_s, form}});
        int parc = 0;
        for (int c : cents)
            insertRow(u"tbContasReceber"_s, {{u"Numnfi"_s, number}, {u"Dtanfi"_s, QDateTime(day, QTime())}, {u"Codloj"_s, u"01"_s},
                                             {u"codope"_s, form}, {u"valparc"_s, Money::fromCents(c).toDb()}, {u"Codcli"_s, u"0007"_s},
                                             {u"Item"_s, ++parc}});
    };
    // One sale with two instalments of 50,00; they must come back as a single January row of
    // 100,00.
    sale(u"000001"_s, QDate(2027, 1, 5), 0, 1, u"950"_s, {5000, 5000});
    sale(u"000002"_s, QDate(2027, 1, 20), 0, 1, u"951"_s, {2000});
    sale(u"000003"_s, QDate(2027, 2, 3), 0, 1, u"950"_s, {3000});
    sale(u"000004"_s, QDate(2027, 2, 4), 1, 1, u"950"_s, {9900});   // cancelled
    sale(u"000005"_s, QDate(2027, 2, 5), 0, 0, u"950"_s, {9900});   // no coupon
    sale(u"000006"_s, QDate(2027, 2, 6), 0, 1, u"952"_s, {9900});   // neither agreement nor bonus
    const vestrane::PurchaseTotals t = vestrane::CustomerPurchaseTotals(db(), u"0007"_s);
    // One row for each month and payment form: 950 and 951 in January, then 950 in February. The
    // three sales of 99,00 add nothing.
    ASSERT_EQ(t.months.size(), 3);
    EXPECT_EQ(t.months[0].form, u"950"_s);
    EXPECT_EQ(t.months[0].month, 1);
    EXPECT_EQ(t.months[0].value, Money::fromCents(10000));
    EXPECT_EQ(t.months[1].form, u"951"_s);
    EXPECT_EQ(t.months[2].month, 2);
    EXPECT_EQ(t.months[2].value, Money::fromCents(3000));
    // 100,00 + 20,00 + 30,00.
    EXPECT_EQ(t.total, Money::fromCents(15000));
    // The divisor is the four instalments counted: 150,00 / 4 = 37,50.
    EXPECT_EQ(t.average, Money::fromCents(3750));
    EXPECT_EQ(t.totalText(), u"TOTAL EM COMPRAS : R$ 150,00"_s);
    EXPECT_EQ(t.averageText(), u"MÉDIA DE COMPRAS POR CUPOM : R$ 37,50"_s);
}

// ---------------------------------------------------------------- the delivery place of a note

class DeliveryPlaceTest : public BackOfficeTest {};

TEST_F(DeliveryPlaceTest, ThePlaceIsWrittenWithItsAuditEntryAndBadInputIsRefused)
{
    const QDate day(2027, 2, 1);
    // The note starts with a delivery person, so the save further down has something to clear.
    insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000031"_s}, {u"Dtanfi"_s, QDateTime(day, QTime())}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1},
                            {u"IDEntregador"_s, u"00003"_s}});
    // Who may deliver is decided by the job description: PAULO is a MOTOCICLISTA and is listed,
    // RITA is a VENDEDOR and is not.
    insertRow(u"cCargo"_s, {{u"Codcar"_s, u"91"_s}, {u"Descar"_s, u"MOTOCICLISTA"_s}});
    insertRow(u"cCargo"_s, {{u"Codcar"_s, u"92"_s}, {u"Descar"_s, u"VENDEDOR"_s}});
    insertRow(u"tbFuncionarios"_s, {{u"Codfun"_s, u"00003"_s}, {u"Nomfun"_s, u"PAULO"_s}, {u"Nomabv"_s, u"PAULO"_s}, {u"Codcar"_s, u"91"_s}});
    insertRow(u"tbFuncionarios"_s, {{u"Codfun"_s, u"00004"_s}, {u"Nomfun"_s, u"RITA"_s}, {u"Nomabv"_s, u"RITA"_s}, {u"Codcar"_s, u"92"_s}});
    const QList<QSqlRecord> people = vestrane::DeliveryPeople(db());
    ASSERT_EQ(people.size(), 1);
    EXPECT_EQ(people[0].value(0).toString(), u"00003"_s);

    // Number, day, store and status together identify the note, with the same values as the row
    // inserted above.
    const vestrane::DeliveryNote note{u"000031"_s, day, u"01"_s, 1};
    EXPECT_EQ(vestrane::ReadDeliveryPlace(db(), note).deliveryPerson, u"00003"_s);
    // deliveryPerson is not filled in, and this is what empties the stored one when the place is
    // saved.
    vestrane::DeliveryPlace p;
    p.address = u"RUA DAS FLORES, 10"_s;
    p.reference = u"PERTO DA PRACA"_s;
    p.district = u"CENTRO"_s;
    p.date = u"02/02/2027"_s;
    p.time = u"14:30"_s;
    p.remarks = {u"TOCAR A CAMPAINHA"_s, QString(), QString()};
    p.fee = u"12,50"_s;
    // refused: a day, a time and a fee the boxes cannot hold; nothing written
    for (const auto& [field, bad, message] : {std::tuple{0, "31/02/2027", "Data Inválida"}, std::tuple{1, "25:70", "Hora Inválida"},
                                              std::tuple{2, "-1,00", "Taxa de Entrega Inválida"}}) {
        // Each case starts again from the valid place and spoils one field. The conditional
        // expression below yields the field itself and not a copy, so the assignment lands in q.
        vestrane::DeliveryPlace q = p;
        (field == 0 ? q.date : field == 1 ? q.time : q.fee) = QString::fromUtf8(bad);
        responder->clear();
        EXPECT_FALSE(vestrane::SaveDeliveryPlace(nucleo(), note, q, u"WJX"_s, u"MARIA"_s));
        EXPECT_EQ(responder->texts(), QStringList{QString::fromUtf8(message)});
    }
    // The address was valid in all three cases, so finding it empty shows that a refusal writes no
    // part of the place.
    EXPECT_TRUE(value(u"SELECT COALESCE(EndEntrega, '') FROM Notven"_s).toString().isEmpty());
    // no delivery person chosen: an empty IDEntregador
    ASSERT_TRUE(vestrane::SaveDeliveryPlace(nucleo(), note, p, u"WJX"_s, u"MARIA"_s));
    // The checks below read the columns by position, so the order in this query must not change
    // without them.
    const auto r = db::fetchOne(db(), u"SELECT EndEntrega, RefEntrega, BaiEntrega, DataEntrega, HoraEntrega, InfAdicional1, IDEntregador, "
                                      "txEntrega FROM Notven WHERE Numnfi = '000031'"_s);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->value(0).toString(), u"RUA DAS FLORES, 10"_s);
    EXPECT_EQ(r->value(1).toString(), u"PERTO DA PRACA"_s);
    // The typed text 02/02/2027 is stored as a date, which is why it is compared as one.
    EXPECT_EQ(db::toDate(r->value(3)), QDate(2027, 2, 2));
    EXPECT_EQ(r->value(4).toString(), u"14:30"_s);
    EXPECT_EQ(r->value(5).toString(), u"TOCAR A CAMPAINHA"_s);
    // The earlier 00003 is gone: saving replaces the delivery person even when none was chosen.
    EXPECT_EQ(r->value(6).toString(), QString());
    EXPECT_EQ(Money::fromDb(r->value(7)), Money::fromCents(1250));
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbLogSystem WHERE Operacao = ?"_s, {vestrane::DeliveryAuditText(note)}).toInt(), 1);
    // The count above uses the function's own text, so the wording is checked here against a
    // literal.
    EXPECT_EQ(vestrane::DeliveryAuditText(note), u"Ins. Local da Entrega na Nota de Venda: 000031;01/02/2027;01"_s);
}

// ---------------------------------------------------------------- the edition's salesperson check

class EditionSalespersonTest : public BackOfficeTest {};

TEST_F(EditionSalespersonTest, SilentRefusalsAndTheUnknownCode)
{
    insertRow(u"tbFuncionarios"_s, {{u"Codfun"_s, u"00012"_s}, {u"Nomfun"_s, u"JOANA"_s}, {u"Nomabv"_s, u"JOANA"_s}});
    SaleState state;
    // Switches on the edition's check, under which malformed codes are refused without a message.
    state.editionSalespersonCheck = true;
    SaleSupport support(nucleo(), state);
    // Six digits and letters are refused in silence, and a well-formed but unknown code gets a
    // message. The valid code comes last because the state checked after the loop is the one it
    // leaves.
    const struct {
        const char* code;
        bool valid;
        QStringList messages;
    } cases[] = {
        {"123456", false, {}},
        {"AB", false, {}},
        {"99", false, {SaleSupport::EditionUnknownSalespersonText()}},
        {"12", true, {}},
    };
    for (const auto& c : cases) {
        responder->clear();
        EXPECT_EQ(support.ValidateSalesperson(QString::fromLatin1(c.code)), c.valid) << c.code;
        EXPECT_EQ(responder->texts(), c.messages) << c.code;
    }
    // The short code 12 is kept in its full five-digit form, the one stored with the employee.
    EXPECT_EQ(state.salespersonCode, u"00012"_s);
    EXPECT_EQ(state.salespersonName, u"JOANA"_s);
    EXPECT_TRUE(state.salespersonChosen);
    // a password not given refuses without a message
    state.askSalespersonPassword = true;
    // Stands in for the password dialog. It receives a function that can check a password, never
    // calls it and returns false, as when nothing is entered.
    support.askSalespersonPassword = [](const std::function<bool(const QString&)>&) { return false; };
    responder->clear();
    // The same code was accepted in the loop above, so the password is the only thing that can
    // refuse it now.
    EXPECT_FALSE(support.ValidateSalesperson(u"12"_s));
    EXPECT_TRUE(responder->texts().isEmpty());
}
