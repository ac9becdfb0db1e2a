// The rules of the note being entered that need no database: the CFOP and
// rate of each item, the item taxes, the note totals, the numbering, the
// access key, the settings file and the small codes of the entry form.

#include "core/IniFile.h"
#include "nfe/NFeSettings.h"
#include "nfe/NoteRules.h"
#include "nfe/TdmNFe.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace nfe;

namespace {

// Parses a decimal literal with a dot, such as "1.65", so no expected amount passes through a
// floating-point value. The result is dereferenced unchecked, so pass only text that parseSql
// accepts.
Money m(const char* text)
{
    return *Money::parseSql(QString::fromLatin1(text));
}

// Builds the smallest item the CFOP rules need. The default rate of 12 works as a marker: in the
// SP to BA cases the lookups give 18 or 7, so a row that still holds 12 had its rate left alone.
TempItem item(const char* cst, const char* origin = "0", const char* cfop = "", const char* rate = "12")
{
    TempItem r;
    r.item = 1;
    r.cstIcms = QString::fromLatin1(cst);
    r.cstOrigem = QString::fromLatin1(origin);
    r.cfop = QString::fromLatin1(cfop);
    r.icms = m(rate);
    return r;
}

// Rates of a few states; the CST table holds issuer 0001's rows.
CfopLookups lookups(QStringList* asked = nullptr)
{
    // `asked`, when given, receives one line per rate lookup. The lambdas copy the pointer, not
    // the list, so the list must outlive the returned lookups. The two CST lookups record nothing.
    CfopLookups l;
    // SP gets 18 and other states 17. A case that expects 18 therefore also proves that the rate
    // was asked for the first state of the context, not for BA.
    l.internalRate = [asked](const QString& s) {
        if (asked)
            *asked << QStringLiteral("internal ") + s;
        return s == u"SP" ? m("18") : m("17");
    };
    // The pair is directional: SP to BA gives 7, while BA to SP would fall to 12. Swapped
    // arguments would show up as a wrong rate.
    l.interstateRate = [asked](const QString& a, const QString& b) {
        if (asked)
            *asked << QStringLiteral("interstate ") + a + QLatin1Char('>') + b;
        return a == u"SP" && b == u"BA" ? m("7") : m("12");
    };
    // The one replacement row: issuer 0001 with CST 41 leads to 5103. Issuer 0002 has no rows, so
    // cases using it see the general rules alone.
    l.cfopByCst = [](const QString& issuer, const QString& cst) {
        return issuer == u"0001" && cst == u"41" ? QStringLiteral("5103") : QString();
    };
    // Confirms a chosen CFOP instead of proposing one: it returns the CFOP it was given when the
    // issuer has that very row, and an empty string otherwise.
    l.findCfopByCst = [](const QString& issuer, const QString& cst, const QString& cfop) {
        return issuer == u"0001" && cst == u"51" && cfop == u"5949" ? cfop : QString();
    };
    return l;
}

} // namespace

// Sends one item per case through ApplyItemCfops and checks the CFOP and the rate together, since
// a rule may change one and must then leave the other. The movement, the first digit of the chosen
// CFOP, the item's CST and its origin all take part in the result.
TEST(ItemCfops, FollowTheOperationMovementAndIssuerTable)
{
    // `chosen` is the CFOP of the whole note, `itemCfop` the one the item carried before the call.
    // Where they differ, the wanted CFOP shows which of the two won.
    struct Case {
        const char* name;
        const char* chosen;
        const char* movement;
        const char* cst;
        const char* origin;
        const char* issuer;
        const char* itemCfop;
        const char* wantCfop;
        const char* wantRate;
    };
    // For example, 6102 with CST 00 asks for SP to BA and turns 12 into 7. With origin 1 the
    // wanted 4 is a value that neither lookup returns, so it has to come from the rule itself. CST
    // 60 moves the CFOP instead, 5102 to 5405 and 6102 to 6404, and leaves the rate at 12.
    const Case cases[] = {
        {"sale inside the state, CST 00: internal rate", "5102", "V - VENDA", "00", "0", "0002", "", "5102", "18"},
        {"sale inside the state, CST 20: internal rate", "5102", "V - VENDA", "20", "0", "0002", "", "5102", "18"},
        {"sale inside the state, CST 40", "5102", "V - VENDA", "40", "0", "0002", "", "5102", "12"},
        {"sale inside the state, CST 60", "5102", "V - VENDA", "60", "0", "0002", "", "5405", "12"},
        {"sale inside the state, other CST keeps the chosen", "5949", "V - VENDA", "41", "0", "0002", "", "5949", "12"},
        {"the issuer's CST table replaces it", "5949", "V - VENDA", "41", "0", "0001", "", "5103", "12"},
        {"the issuer's row with the chosen CFOP keeps it", "5949", "V - VENDA", "51", "0", "0001", "", "5949", "12"},
        {"sale to another state, national origin", "6102", "V - VENDA", "00", "0", "0002", "", "6102", "7"},
        {"sale to another state, imported origin 1", "6102", "V - VENDA", "20", "1", "0002", "", "6102", "4"},
        {"sale to another state, origin 2 keeps the rate", "6102", "V - VENDA", "20", "2", "0002", "", "6102", "12"},
        {"sale to another state, CST 40", "6102", "V - VENDA", "40", "0", "0002", "", "6102", "12"},
        {"sale to another state, CST 60", "6102", "V - VENDA", "60", "0", "0002", "", "6404", "12"},
        {"transfer takes the chosen CFOP", "5152", "T - TRANSF.", "00", "0", "0002", "5102", "5152", "12"},
        {"purchase takes the chosen CFOP", "1102", "C - COMPRA", "00", "0", "0002", "5102", "1102", "12"},
        {"return takes the chosen CFOP", "1202", "DE - DEV. ENTRADA", "60", "0", "0002", "5405", "1202", "12"},
        {"other exits keep the item's CFOP", "5949", "S - SAÍDAS", "00", "0", "0001", "5102", "5102", "12"},
        {"a sale under an entry CFOP keeps the item's", "1202", "V - VENDA", "00", "0", "0002", "5102", "5102", "12"},
    };
    for (const Case& c : cases) {
        // ApplyItemCfops edits the rows in place, so each case gets a list of its own and nothing
        // carries over from the case before.
        QList<TempItem> rows{item(c.cst, c.origin, c.itemCfop)};
        // The movement is read as UTF-8 because "S - SAÍDAS" has an accent; the other texts are
        // plain ASCII, where Latin-1 gives the same result. SP and BA stay fixed, even for the
        // cases inside the state: there the CFOP's first digit decides.
        CfopContext ctx{QString::fromLatin1(c.chosen), QString::fromUtf8(c.movement), QStringLiteral("SP"), QStringLiteral("BA"),
                        QString::fromLatin1(c.issuer)};
        ApplyItemCfops(rows, ctx, lookups());
        EXPECT_EQ(rows.at(0).cfop, QString::fromLatin1(c.wantCfop)) << c.name;
        EXPECT_EQ(rows.at(0).icms, m(c.wantRate)) << c.name;
    }
}

// A lookup can fail for a state pair without a rate, so a movement that needs no rate must not ask
// for one. Checking the rates alone would not show this, because a looked-up value could be thrown
// away.
TEST(ItemCfops, ATransferLooksUpNoRate)
{
    QStringList asked;
    // Under a sale both rows would have their rate set, CST 00 from a lookup and CST 20 with
    // origin 1 to 4, which makes them the rows most likely to cause an unwanted lookup.
    QList<TempItem> rows{item("00"), item("20", "1")};
    ApplyItemCfops(rows, {QStringLiteral("5152"), QStringLiteral("T - TRANSF."), QStringLiteral("SP"), QStringLiteral("BA"), QStringLiteral("0001")},
                   lookups(&asked));
    // On failure the joined list names the lookups that were made and their states.
    EXPECT_TRUE(asked.isEmpty()) << asked.join(u", ").toStdString();
    EXPECT_EQ(rows.at(0).cfop, QStringLiteral("5152"));
    EXPECT_EQ(rows.at(1).cfop, QStringLiteral("5152"));
}

// ApplyItemCfops is all or nothing: when a lookup throws, the caller's rows stay as they were, so
// the form never shows a note with half its items changed.
TEST(ItemCfops, AStatePairWithoutARateChangesNoRow)
{
    // The order matters. CST 40 needs no rate and would become 6102, so it succeeds first; CST 00
    // then asks for the interstate rate and throws. With the rows swapped, the test could not tell
    // a late write from an early one.
    QList<TempItem> rows{item("40", "0", "5949"), item("00", "0", "5949")};
    CfopLookups l = lookups();
    // Only this lookup is replaced; the internal rate and the CST table still answer, so the
    // exception can come from nowhere else.
    l.interstateRate = [](const QString&, const QString&) -> Money { throw std::runtime_error("no rate"); };
    EXPECT_THROW(ApplyItemCfops(rows, {QStringLiteral("6102"), QStringLiteral("V - VENDA"), QStringLiteral("SP"), QStringLiteral("XX"), QString()}, l),
                 std::runtime_error);
    // the first row, worked out before the failing one, is not written either
    EXPECT_EQ(rows.at(0).cfop, QStringLiteral("5949"));
    // The failing row keeps its starting rate of 12.
    EXPECT_EQ(rows.at(1).icms, m("12"));
}

// The total is quantity times price, rounded to cents, and leaves discount and surcharge out. The
// tax base is that rounded total less the discount plus the surcharge, and each tax is rounded
// once, to four places.
TEST(ItemTaxes, TotalRoundsHalfUpToCentsAndTheBaseTakesDiscountAndSurcharge)
{
    // The first line holds the inputs in the order the loop assigns them, the second the expected
    // results. The rates and `redBase` are percentages, so 100 means a base that is not reduced.
    struct Case {
        const char *qtd, *valor, *desc, *acresc, *redBase, *icms, *ipi, *pis, *cofins;
        const char *total, *vIcms, *vIpi, *vPis, *vCofins;
    };
    // In the first case the base of 2.40 gives ICMS 0.432, IPI 0.24, PIS 0.0396 and COFINS 0.1824.
    // In the third the base is 100 + 10 = 110: ICMS takes half of it, 55 x 12 % = 6.6, while IPI
    // takes it whole, 110 x 5 % = 5.5, and the total stays 100.
    const Case cases[] = {
        // 2 x 1,2345 = 2,469 -> 2,47; B = 2,47 - 0,07 = 2,40
        {"2", "1.2345", "0.07", "0", "100", "18", "10", "1.65", "7.6", "2.47", "0.432", "0.24", "0.0396", "0.1824"},
        // half up at the cent: 3 x 0,835 = 2,505 -> 2,51
        {"3", "0.835", "0", "0", "100", "0", "0", "0", "0", "2.51", "0", "0", "0", "0"},
        // the surcharge enters the base; the reduction cuts only the ICMS base
        {"1", "100", "0", "10", "50", "12", "5", "0", "0", "100", "6.6", "5.5", "0", "0"},
        // a base of four places: 10 + 0,0033 surcharge, 17,5 % = 1,75057750 -> 1,7506
        {"1", "10", "0", "0.0033", "100", "17.5", "0", "0", "0", "10", "1.7506", "0", "0", "0"},
        // one rounding to the column's places: 0,2999 x 1,65 % = 0,00494835 -> 0,0049
        // (through a fifth place first it became 0,00495 and then 0,0050, a
        // cent in the note)
        {"1", "0.3", "0.0001", "0", "100", "0", "0", "1.65", "0", "0.3", "0", "0", "0.0049", "0"},
        // the ICMS of a reduced base in one rounding: 10 x 33,3333 % x 17 % = 0,566666...
        {"1", "10", "0", "0", "33.3333", "17", "0", "0", "0", "10", "0.5667", "0", "0", "0"},
    };
    for (const Case& c : cases) {
        TempItem r;
        r.qtd = m(c.qtd);
        r.valor = m(c.valor);
        r.valorDesc = m(c.desc);
        r.valorAcrescimo = m(c.acresc);
        r.redBase = m(c.redBase);
        r.icms = m(c.icms);
        r.ipi = m(c.ipi);
        r.pis = m(c.pis);
        r.cofins = m(c.cofins);
        // An amount unrelated to the other inputs. If ComputeItemTaxes recomputed or cleared the
        // ISS value, the last check of the loop would fail.
        r.valorIss = m("1.23");
        ComputeItemTaxes(r);
        EXPECT_EQ(r.total, m(c.total)) << c.qtd << " x " << c.valor;
        EXPECT_EQ(r.valorIcms, m(c.vIcms)) << c.qtd << " x " << c.valor;
        EXPECT_EQ(r.valorIpi, m(c.vIpi)) << c.qtd << " x " << c.valor;
        EXPECT_EQ(r.valorPis, m(c.vPis)) << c.qtd << " x " << c.valor;
        EXPECT_EQ(r.valorCofins, m(c.vCofins)) << c.qtd << " x " << c.valor;
        EXPECT_EQ(r.valorIss, m("1.23")) << "the ISS value is kept";
    }
}

// Adds up hand-made rows. The tax values are given rather than computed, so a failure here points
// to the summing and not to ComputeItemTaxes.
TEST(NoteTotals, GoodsServicesTaxesAndExpenses)
{
    // Makes a goods row from its total, CST, ICMS rate, ICMS value and IPI value. The ICMS value
    // is not checked against total and rate, which lets a case pick numbers that are easy to tell
    // apart.
    auto goods = [](const char* total, const char* cst, const char* rate, const char* vIcms, const char* vIpi) {
        TempItem r;
        r.total = m(total);
        r.cstIcms = QString::fromLatin1(cst);
        r.icms = m(rate);
        r.valorIcms = m(vIcms);
        r.valorIpi = m(vIpi);
        // The full base. A case about reduction overwrites it afterwards, as the CST 60 row does
        // with 50.
        r.redBase = m("100");
        return r;
    };
    {
        // A note without items must give plain empty totals and not fail, since there is no last
        // row to take the IPI from.
        const NoteTotals t = ComputeNoteTotals({}, QStringLiteral("V - VENDA"));
        EXPECT_EQ(t.items, 0);
        EXPECT_EQ(t.noteTotal, Money());
        EXPECT_EQ(t.products, Money());
    }
    {
        // the IPI of the last goods row, not the sum
        const NoteTotals t = ComputeNoteTotals({goods("100", "00", "18", "18", "5"), goods("50", "00", "18", "9", "7")},
                                               QStringLiteral("V - VENDA"));
        // The ICMS of 18 + 9 = 27 is reported but not added to the note, being part of the price.
        // The note total is 150 + 7 = 157; summing the IPI of both rows would give 162.
        EXPECT_EQ(t.items, 2);
        EXPECT_EQ(t.ipi, m("7"));
        EXPECT_EQ(t.products, m("150"));
        EXPECT_EQ(t.icmsBase, m("150"));
        EXPECT_EQ(t.icmsValue, m("27"));
        EXPECT_EQ(t.noteTotal, m("157"));
    }
    {
        // CST 60 under a purchase is substitution; under a sale own ICMS with the reduction
        TempItem st = goods("200", "60", "18", "12", "0");
        // The 50 % reduction separates the two readings of this row: own ICMS uses a base of 100,
        // substitution the full 200.
        st.redBase = m("50");
        const NoteTotals purchase = ComputeNoteTotals({st}, QStringLiteral("C - COMPRA"));
        // The substitution value is charged on top of the goods, so the purchase comes to 200 + 12
        // = 212, and the own ICMS base stays empty.
        EXPECT_EQ(purchase.stBase, m("200"));
        EXPECT_EQ(purchase.stValue, m("12"));
        EXPECT_EQ(purchase.icmsBase, Money());
        EXPECT_EQ(purchase.noteTotal, m("212"));
        // The same row under a sale: the base is 200 x 50 % = 100, and the value of 12 is only
        // reported, so the note stays at 200.
        const NoteTotals sale = ComputeNoteTotals({st}, QStringLiteral("V - VENDA"));
        EXPECT_EQ(sale.stBase, Money());
        EXPECT_EQ(sale.icmsBase, m("100"));
        EXPECT_EQ(sale.icmsValue, m("12"));
        EXPECT_EQ(sale.noteTotal, m("200"));
        // a transfer never reports substitution
        const NoteTotals transfer = ComputeNoteTotals({st}, QStringLiteral("T - TRANSF."));
        EXPECT_EQ(transfer.stBase, Money());
        EXPECT_EQ(transfer.stValue, Money());
    }
    {
        // a row without ICMS adds to neither ICMS pair but keeps its IPI, PIS and COFINS
        TempItem r = goods("80", "00", "0", "0", "3");
        // The rate of 0 is what keeps this row out of the ICMS base. The amounts match 80 x 1.65 %
        // and 80 x 7.6 %, but the row carries them ready-made.
        r.valorPis = m("1.32");
        r.valorCofins = m("6.08");
        const NoteTotals t = ComputeNoteTotals({r}, QStringLiteral("V - VENDA"));
        EXPECT_EQ(t.icmsBase, Money());
        EXPECT_EQ(t.icmsValue, Money());
        EXPECT_EQ(t.ipi, m("3"));
        EXPECT_EQ(t.pisGoods, m("1.32"));
        EXPECT_EQ(t.cofinsGoods, m("6.08"));
    }
    {
        // insurance and surcharge are other expenses, counted once; a service row
        TempItem r = goods("100", "00", "0", "0", "0");
        // Each amount differs from the others, so a wrong or doubled one shows in the sum: 2 + 3 +
        // 4 = 9 for other expenses, with the freight of 5 kept apart.
        r.seguroItem = m("2");
        r.valorAcrescimo = m("3");
        r.outDespItem = m("4");
        r.freteItem = m("5");
        r.valorDesc = m("1");
        // This row has an ISS rate and value and no ICMS CST. It must land in the service totals
        // only, so `products` stays at 100 and its PIS goes to `pisServices`.
        TempItem service;
        service.total = m("50");
        service.iss = m("5");
        service.valorIss = m("2.5");
        service.valorPis = m("0.33");
        const NoteTotals t = ComputeNoteTotals({r, service}, QStringLiteral("S - SAÍDAS"));
        EXPECT_EQ(t.otherExpenses, m("9"));
        EXPECT_EQ(t.freight, m("5"));
        EXPECT_EQ(t.services, m("50"));
        EXPECT_EQ(t.issBase, m("50"));
        EXPECT_EQ(t.issValue, m("2.5"));
        EXPECT_EQ(t.pisServices, m("0.33"));
        EXPECT_EQ(t.products, m("100"));
        // 100 + 50 + 9 + 5 - 1
        EXPECT_EQ(t.noteTotal, m("163"));
    }
}

// NextNumber works on stored text and returns the series and number as padded text, three and nine
// digits wide.
TEST(Numbering, NextNumberAndSeriesAfterTheLast)
{
    struct Case {
        const char *last, *series, *wantSeries, *wantNumber;
    };
    // With no last number, counting starts at 1 in the given series. After 999999999 the number
    // returns to 1 and the series moves up; 019 to 020 shows that the series is counted as a
    // number, with its leading zero put back.
    const Case cases[] = {
        {"", "001", "001", "000000001"},
        {"000000120", "001", "001", "000000121"},
        {"000000009", "007", "007", "000000010"},
        {"999999998", "001", "001", "999999999"},
        {"999999999", "001", "002", "000000001"},
        {"999999999", "019", "020", "000000001"},
    };
    for (const Case& c : cases) {
        const ProposedNumber p = NextNumber(QString::fromLatin1(c.last), QString::fromLatin1(c.series));
        EXPECT_EQ(p.series, QString::fromLatin1(c.wantSeries)) << c.last;
        EXPECT_EQ(p.number, QString::fromLatin1(c.wantNumber)) << c.last;
    }
    // the last series has none after it; a stored number that is no number
    EXPECT_THROW(NextNumber(QStringLiteral("999999999"), QStringLiteral("999")), std::invalid_argument);
    // Text that is not a number must stop the numbering. Treating it like an empty value would
    // restart at 1 and propose numbers already used.
    EXPECT_THROW(NextNumber(QStringLiteral("12A"), QStringLiteral("001")), std::invalid_argument);
}

// The limit is the last number plus two: after 120, both 121 and 122 pass and 123 is a gap.
TEST(Numbering, OneSkippedNumberIsToleratedTwoAreNot)
{
    EXPECT_FALSE(IsSequenceGap(121, QStringLiteral("000000120")));
    EXPECT_FALSE(IsSequenceGap(122, QStringLiteral("000000120")));
    EXPECT_TRUE(IsSequenceGap(123, QStringLiteral("000000120")));
    // A number below the last one is not a gap, so this check says nothing about numbers used
    // before.
    EXPECT_FALSE(IsSequenceGap(50, QStringLiteral("000000120")));
    // no note stored yet: the first numbers pass, a higher one is a gap
    EXPECT_FALSE(IsSequenceGap(1, QString()));
    // An empty last number counts as 0, which gives the same limit: 2 passes and 3 does not.
    EXPECT_FALSE(IsSequenceGap(2, QString()));
    EXPECT_TRUE(IsSequenceGap(3, QString()));
}

TEST(AccessKey, FortyFourDigitsWithTheirCheckDigit)
{
    // The last digit follows from the 43 before it. Weighted 2 to 9 in turn from the right, they
    // sum to 494; 494 leaves 10 when divided by 11, and 11 - 10 = 1.
    const QString valid = QStringLiteral("35240311222333000181550010000012341123456781");
    struct Case {
        QString key;
        bool valid;
    };
    // Blanks between groups are ignored, as in a key copied from a printed note. The others each
    // break one rule: 43 digits, 45 digits, a check digit of 2 instead of 1, or a letter that
    // takes the place of one digit so that the length stays 44.
    const Case cases[] = {
        {valid, true},
        {QStringLiteral("3524 0311 2223 3300 0181 5500 1000 0012 3411 2345 6781"), true},
        {valid.left(43), false},
        {valid + QLatin1Char('1'), false},
        {valid.left(43) + QLatin1Char('2'), false},
        {QString(44, QLatin1Char('0')), false},
        {valid.left(20) + QLatin1Char('A') + valid.mid(21), false},
        {QString(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TdmNFe::IsValidAccessKey(c.key), c.valid) << c.key.toStdString();
}

// The arguments are the base, the higher rate, the lower rate and the share in percent. The second
// case ends in a 5 at the fifth place, so 7.7774 shows that the result is rounded and not cut to
// 7.7773.
TEST(RateDifference, ShareOfTheInterstateDifference)
{
    // (18 - 12) / 100 x 1000 x 40 / 100 = 24
    EXPECT_EQ(TdmNFe::ComputeRateDifferenceShare(m("1000"), m("18"), m("12"), m("40")), m("24"));
    // (17,5 - 7) / 100 x 123,45 x 60 / 100 = 7,77735, kept at four places
    EXPECT_EQ(TdmNFe::ComputeRateDifferenceShare(m("123.45"), m("17.5"), m("7"), m("60")), m("7.7774"));
}

TEST(Settings, AFileWithoutTheIssuerSectionsGivesTheDefaults)
{
    // The folder and the file in it are removed when `dir` goes out of scope, so it must live
    // until the last read.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config.ini"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file exists and has a section, but none that LoadSettings takes its values from, so each
    // value checked below is a default and not the result of a missing file.
    f.write("[Conexao]\nDriver=SQLITE\n");
    // Closing flushes the text to disk; without it IniFile could open a file that is still empty.
    f.close();
    const Settings s = LoadSettings(IniFile(path));
    EXPECT_EQ(s.issuer.serie, QStringLiteral("001"));
    EXPECT_EQ(s.uf, QStringLiteral("AM"));
    EXPECT_EQ(s.ambiente, 0);
    EXPECT_EQ(s.tentativas, 15);
    EXPECT_EQ(s.aguardarConsultaRet, 15000);
    EXPECT_EQ(s.intervaloTentativas, 1000);
    EXPECT_EQ(s.timeOut, 15000);
    EXPECT_TRUE(s.salvar);
    EXPECT_TRUE(s.ajustaAguardaConsultaRet);
}

// Saving edits an existing file instead of writing a new one. The workstation's file also holds
// the database connection, so losing its other keys would break more than the notes.
TEST(Settings, SavedKeysReadBackAndTheRestOfTheFileStays)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config.ini"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Each part has its purpose: a comment and a foreign section that must survive, a Tentativas
    // key that saving must not touch, a UF that it must replace, and a clear password that it must
    // drop. The CRLF line ends must survive as well.
    f.write("; the workstation\r\n[Conexao]\r\nDriver=SQLITE\r\nDatabase=loja.db\r\n\r\n[WebService]\r\nTentativas=30\r\nUF=SP\r\n"
            "[Email]\r\nPass=antiga\r\n");
    f.close();
    Settings s;
    s.uf = QStringLiteral("BA");
    s.ambiente = 1;
    s.pathNFe = QStringLiteral("/srv/nfe");
    // A message may hold a line break and accents, though a key of the file has one line. The text
    // must come back identical, so the break has to be stored in some encoded form.
    s.emailMessage = QStringLiteral("Segue a NF-e.\nObrigado, até logo!");
    // The issuer goes to SaveSettings as its own argument and comes back inside the loaded
    // settings, as `back.issuer`.
    IssuerProfile e;
    e.cnpj = QStringLiteral("11222333000181");
    e.serie = QStringLiteral("007");
    e.ieSub = QStringLiteral("123");
    ASSERT_NO_THROW(SaveSettings(path, s, e));

    // Opened anew after the save, so the checks see what reached the disk and not values still
    // held in memory.
    const IniFile ini(path);
    const Settings back = LoadSettings(ini);
    EXPECT_EQ(back.uf, QStringLiteral("BA"));
    EXPECT_EQ(back.ambiente, 1);
    EXPECT_EQ(back.pathNFe, QStringLiteral("/srv/nfe"));
    EXPECT_EQ(back.emailMessage, s.emailMessage);
    EXPECT_EQ(back.issuer.cnpj, QStringLiteral("11222333000181"));
    EXPECT_EQ(back.issuer.serie, QStringLiteral("007"));
    // written, never read back
    EXPECT_EQ(ini.readString(QStringLiteral("Emitente"), QStringLiteral("IESUB")), QStringLiteral("123"));
    EXPECT_TRUE(back.issuer.ieSub.isEmpty());
    // the read-only key and the core's keys stay; no clear password remains
    EXPECT_EQ(back.tentativas, 30);
    EXPECT_EQ(ini.readString(QStringLiteral("Conexao"), QStringLiteral("Database")), QStringLiteral("loja.db"));
    EXPECT_FALSE(ini.contains(QStringLiteral("Email"), QStringLiteral("Pass")));
    // Read as raw bytes, because the comment line, the CRLF ends and a password left elsewhere in
    // the file would not show through the key lookups.
    QFile again(path);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    const QByteArray text = again.readAll();
    EXPECT_TRUE(text.startsWith("; the workstation\r\n[Conexao]\r\n")) << text.toStdString();
    EXPECT_FALSE(text.contains("antiga"));
    // a line break would write a key of its own: refused, the file untouched
    s.proxyHost = QStringLiteral("proxy\r\n[Certificado]\r\nSenha=x");
    EXPECT_THROW(SaveSettings(path, s, e), std::invalid_argument);
    // Host was never set before, so an empty value proves that the exception came before anything
    // of this save was written.
    EXPECT_EQ(IniFile(path).readString(QStringLiteral("Proxy"), QStringLiteral("Host")), QString());
}

// CheckIssuerFields reports the first failing field only. The form needs both the text to show and
// the field to go to, so the order of the checks is part of the behaviour.
TEST(Settings, IssuerFieldsAreCheckedInOrderAndTheSeriesGetsThreeDigits)
{
    // A profile that passes as it is. Each case spoils a copy of it, so a reported field can only
    // come from the case's own change.
    IssuerProfile ok;
    ok.razao = QStringLiteral("LOJA");
    ok.cnpj = QStringLiteral("11222333000181");
    ok.ie = QStringLiteral("123");
    ok.logradouro = QStringLiteral("RUA A");
    ok.numero = QStringLiteral("1");
    ok.bairro = QStringLiteral("CENTRO");
    ok.cnae = QStringLiteral("4711302");
    ok.crt = QStringLiteral("3");
    ok.serie = QStringLiteral("7");
    // CheckIssuerFields changes its argument, padding the series "7" to "007", so it runs on a
    // copy and `ok` keeps the short form.
    IssuerProfile p = ok;
    EXPECT_TRUE(CheckIssuerFields(p).message.isEmpty());
    EXPECT_EQ(p.serie, QStringLiteral("007"));

    // The pointer to member names the expected field without a separate enum, and compares
    // directly with the one in the result.
    struct Case {
        const char* name;
        std::function<void(IssuerProfile&)> change;
        const char* start;
        QString IssuerProfile::* field;
    };
    using P = IssuerProfile;
    // A street of two blanks counts as empty. Two cases break two fields at once to fix the order:
    // the district comes before the name, and required fields come before the range checks of CRT
    // and series. A series must be a number from 1 to 999, so 0, A and 1000 fail.
    const Case cases[] = {
        {"empty CNAE", [](P& e) { e.cnae.clear(); }, "ALGUNS CAMPOS OBRIGATÓRIOS", &P::cnae},
        {"empty street", [](P& e) { e.logradouro = QStringLiteral("  "); }, "ALGUNS CAMPOS OBRIGATÓRIOS", &P::logradouro},
        {"empty district before an empty name", [](P& e) { e.bairro.clear(); e.razao.clear(); }, "ALGUNS CAMPOS OBRIGATÓRIOS", &P::bairro},
        {"CRT 4", [](P& e) { e.crt = QStringLiteral("4"); }, "VOCÊ PRECISA INFORMAR UM VALOR VÁLIDO PARA O CAMPO CRT.", &P::crt},
        {"series 0", [](P& e) { e.serie = QStringLiteral("0"); }, "VOCÊ PRECISA INFORMAR UM VALOR VÁLIDO PARA O CAMPO SÉRIE.", &P::serie},
        {"series A", [](P& e) { e.serie = QStringLiteral("A"); }, "VOCÊ PRECISA INFORMAR UM VALOR VÁLIDO PARA O CAMPO SÉRIE.", &P::serie},
        {"series 1000", [](P& e) { e.serie = QStringLiteral("1000"); }, "VOCÊ PRECISA INFORMAR UM VALOR VÁLIDO PARA O CAMPO SÉRIE.", &P::serie},
        {"empty CNAE before a bad CRT", [](P& e) { e.cnae.clear(); e.crt.clear(); }, "ALGUNS CAMPOS OBRIGATÓRIOS", &P::cnae},
    };
    for (const Case& c : cases) {
        IssuerProfile e = ok;
        c.change(e);
        const IssuerCheck check = CheckIssuerFields(e);
        // Only the beginning is compared, so the rest of the message can change without breaking
        // the test.
        EXPECT_TRUE(check.message.startsWith(QString::fromUtf8(c.start))) << c.name;
        EXPECT_EQ(check.field, c.field) << c.name;
    }
}

TEST(EntryCodes, ColoursCodesAndAddresses)
{
    // Black is for a note that is validated, green for an authorised one, even when more text
    // follows the sentence. Anything else is red, including an empty situation and an accepted
    // cancellation.
    EXPECT_EQ(SituationColour(QStringLiteral("VALIDADA")), Colour::Black);
    EXPECT_EQ(SituationColour(QStringLiteral("Autorizado o uso da NF-e")), Colour::Green);
    EXPECT_EQ(SituationColour(QStringLiteral("Autorizado o uso da NF-e, autorização fora de prazo")), Colour::Green);
    EXPECT_EQ(SituationColour(QStringLiteral("Rejeicao: Duplicidade de NF-e")), Colour::Red);
    EXPECT_EQ(SituationColour(QString()), Colour::Red);
    EXPECT_EQ(SituationColour(QStringLiteral("Cancelamento de NF-e homologado")), Colour::Red);

    // Only the length of the text changes here. Lengths 0, 9, 10 and 11 are drawn red, and running
    // from 0 to 14 covers both edges of that range.
    for (int n = 0; n <= 14; ++n)
        EXPECT_EQ(ItemDrawnRed(QString(n, QLatin1Char('7'))), n == 0 || (n >= 9 && n <= 11)) << n;

    // Surrounding blanks are ignored. The refused ones lack the name, the domain or the dot, or
    // have a domain name of a single letter.
    EXPECT_TRUE(IsValidEmail(QStringLiteral(" maria@loja.com.br ")));
    EXPECT_FALSE(IsValidEmail(QStringLiteral("@loja.com")));
    EXPECT_FALSE(IsValidEmail(QStringLiteral("maria@")));
    EXPECT_FALSE(IsValidEmail(QStringLiteral("maria@l.com")));
    EXPECT_FALSE(IsValidEmail(QStringLiteral("maria@loja")));

    // The first two digits stay in front and the rest is padded to eight: "0142" becomes "01" +
    // "00000042". A full code of ten digits passes unchanged. With value_or a refused code shows
    // as a failed comparison instead of reading an empty optional.
    EXPECT_EQ(RecipientCode(QStringLiteral("0142")).value_or(QString()), QStringLiteral("0100000042"));
    EXPECT_EQ(RecipientCode(QStringLiteral("0100000042")).value_or(QString()), QStringLiteral("0100000042"));
    EXPECT_FALSE(RecipientCode(QStringLiteral("01ABC")).has_value());
    // A carrier code is simply padded to three digits; a letter gives no code at all.
    EXPECT_EQ(CarrierCode(QStringLiteral("7")).value_or(QString()), QStringLiteral("007"));
    EXPECT_FALSE(CarrierCode(QStringLiteral("X7")).has_value());

    // The leading number and dash are dropped, and DEVOLUCAO gets its accents back, so the stored
    // text differs from the one in the list.
    EXPECT_EQ(StoredPurposeText(QStringLiteral("1 - NORMAL")), QStringLiteral("NORMAL"));
    EXPECT_EQ(StoredPurposeText(QStringLiteral("4 - DEVOLUCAO")), QStringLiteral("DEVOLUÇÃO"));
    EXPECT_EQ(FormatSeries(QStringLiteral("7")), QStringLiteral("007"));
}
