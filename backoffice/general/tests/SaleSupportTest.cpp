// The routines of the sale being keyed: next numbers, the customer search,
// the salesperson check, discount and surcharge, and the move of the
// session's temporary payments into the document's payment lines.

#include "backoffice/sales/SaleSupport.h"
#include "backoffice/sales/TdtmVenda.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "core/ItemNumber.h"
#include "core/Scrambler.h"
#include "core/access/LoginSession.h"

using namespace Qt::StringLiterals;

// Checks SaleSupport against a test database: the tests insert rows, call its routines and compare
// the return values, the sale state, the messages shown and the rows written. SaleSupport works on
// the fixture's own SaleState, so a test may change a flag after building it and read the outcome
// from the same object. Temporary payments and titles are appended through TdtmVenda under the
// state's terminal and session, so SetUp must fill both first.
class SaleSupportTest : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        state = SaleState();
        state.terminal = u"01"_s;
        state.sessionId = u"KVB1"_s;
        // The login session outlives a single test, so it is replaced here; a discountLimit or
        // accessGranted set by an earlier test would otherwise carry over into the next one's
        // checks.
        login::session() = login::Session();
        nucleo().SetUserName(u"MARIA"_s);
    }
    // The phone is a QVariant so that a test can store a real SQL NULL, which an empty phone
    // search has to find as well.
    void customer(const QString& code, const QString& name, const QVariant& phone, int inactive = 0,
                  const QString& cpf = QString())
    {
        insertRow(u"Clientes"_s, {{u"Codcli"_s, code}, {u"Nomcli"_s, name}, {u"Fon1"_s, phone}, {u"Inativo"_s, inactive},
                                  {u"CPF"_s, cpf}, {u"End1"_s, u"RUA A"_s}});
    }
    QStringList found(const SaleSupport& s)
    {
        QStringList codes;
        for (const QSqlRecord& r : s.qrPesqCliente().rows)
            codes << r.value(u"Codcli"_s).toString();
        return codes;
    }
    // The order of the calls matters: it later becomes the Item number of the payment lines.
    void payment(const QString& form, int amount)
    {
        TdtmVenda(nucleo()).AppendSessionPayment(state.terminal, state.sessionId, form, u"0100000001"_s, QString(), QString(),
                                                 QString(), QString(), Money::fromUnits(amount), Money(), Money(), 1, 0, 0,
                                                 QDateTime(QDate(2026, 5, 10), QTime()));
    }

    SaleState state;
};

// The next number is the highest plus one, padded with zeros to the width: 41 at width 7 becomes
// 0000042. The top of the width starts over, so 999999 at width 6 gives 000001, and a text that is
// no number, such as ABC, also gives 000001.
TEST_F(SaleSupportTest, FixedWidthNumbersRestartAfterTheTop)
{
    struct Case {
        const char* highest;
        int width;
        const char* next;
    } cases[] = {
        {"9999999", 7, "0000001"}, {"41", 7, "0000042"}, {"", 7, "0000001"},
        {"999999", 6, "000001"},   {"000123", 6, "000124"}, {"ABC", 6, "000001"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SaleSupport::NextFixedWidthNumber(QString::fromLatin1(c.highest), c.width), QString::fromLatin1(c.next))
            << c.highest;
}

TEST_F(SaleSupportTest, NextNumbersFromTheDocuments)
{
    SaleSupport s(nucleo(), state);
    EXPECT_EQ(s.NextDocumentNumberOfYear(1, u"01"_s), u"000001"_s);
    EXPECT_EQ(s.NextOrderItemNumber(u"P1"_s), 1);
    EXPECT_EQ(s.NextProductionOrderItemNumber(u"0000001"_s), 1);
    EXPECT_EQ(s.NextCompanyDocumentNumber(u"0001"_s), u"0000001"_s);

    // the previous year's sequence goes on until a document is dated in the new one
    const QDateTime lastYear(QDate(QDate::currentDate().year() - 1, 12, 30), QTime());
    // The higher number goes in first, so a routine that took the latest row and not the highest
    // would give 000008 in place of 000042.
    for (const char* n : {"000041", "000007"})
        insertRow(u"Notven"_s, {{u"Numnfi"_s, QString::fromLatin1(n)}, {u"Dtanfi"_s, lastYear}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1}});
    // This number lies two years back and must not count, or the answer would be 000091. The rows
    // have Status 1 and store 01, so asking with 2 or for store 02 finds no sequence and starts at
    // 000001.
    insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000090"_s}, {u"Dtanfi"_s, lastYear.addYears(-1)}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1}});
    EXPECT_EQ(s.NextDocumentNumberOfYear(1, u"01"_s), u"000042"_s);
    EXPECT_EQ(s.NextDocumentNumberOfYear(1, u"02"_s), u"000001"_s);
    EXPECT_EQ(s.NextDocumentNumberOfYear(2, u"01"_s), u"000001"_s);

    insertRow(u"Iteven"_s, {{u"Numnfi"_s, u"000041"_s}, {u"Dtasai"_s, lastYear}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1}, {u"Itens"_s, itemnumber::toDb(3)}, {u"Codprd"_s, u"A1"_s}});
    EXPECT_EQ(s.NextSaleItemNumber(u"000041"_s, lastYear, u"01"_s, 1), 4);
    insertRow(u"tbPCP01"_s, {{u"numpcp"_s, u"0000041"_s}, {u"idProduto"_s, u"A1"_s}, {u"desprd"_s, u"MESA"_s},
                             {u"undplanejado"_s, u"UN"_s}, {u"undproduzido"_s, u"UN"_s}});
    insertRow(u"tbPCP02"_s, {{u"numpcp"_s, u"0000041"_s}, {u"numite"_s, 2}, {u"codite"_s, u"B1"_s}, {u"desite"_s, u"TAMPO"_s},
                             {u"undite"_s, u"UN"_s}});
    // The order inserted above names no company, yet the sequence asked for company 0002 continues
    // from it: 0000041 gives 0000042.
    EXPECT_EQ(s.NextCompanyDocumentNumber(u"0002"_s), u"0000042"_s);
    EXPECT_EQ(s.NextProductionOrderItemNumber(u"0000041"_s), 3);
}

TEST_F(SaleSupportTest, ManifestNumbersAndLines)
{
    SaleSupport s(nucleo(), state);
    const QDateTime day(QDate(2026, 5, 4), QTime());
    EXPECT_EQ(s.NextManifestItemNumber(u"0000041"_s, day, u"0001"_s), 1);
    // Each company has its own sequence: 0002 returns to 0000001 after the top, and 0003 gets
    // 0000001 although the others already have numbers. A null highest means that no manifest is
    // inserted for that company.
    struct Case {
        const char* company;
        const char* highest;
        const char* next;
    } cases[] = {{"0001", "0000041", "0000042"}, {"0002", "9999999", "0000001"}, {"0003", nullptr, "0000001"}};
    for (const Case& c : cases) {
        if (c.highest)
            insertRow(u"tbMancar01"_s, {{u"Codman"_s, QString::fromLatin1(c.highest)}, {u"Dtaman"_s, day},
                                        {u"Codemp"_s, QString::fromLatin1(c.company)}});
        EXPECT_EQ(s.NextManifestNumber(QString::fromLatin1(c.company)), QString::fromLatin1(c.next)) << c.company;
    }
    insertRow(u"tbMancar02"_s, {{u"Codman"_s, u"0000041"_s}, {u"Dtaman"_s, day}, {u"Codemp"_s, u"0001"_s}, {u"Numite"_s, 2}});
    EXPECT_EQ(s.NextManifestItemNumber(u"0000041"_s, day, u"0001"_s), 3);
    // another company's manifest of that number has its own lines
    EXPECT_EQ(s.NextManifestItemNumber(u"0000041"_s, day, u"0002"_s), 1);
}

TEST_F(SaleSupportTest, SearchCustomersByPhoneNameAndCode)
{
    customer(u"0100000001"_s, u"ANA SEM FONE"_s, QVariant(QMetaType::fromType<QString>()));
    customer(u"0100000002"_s, u"BRUNO"_s, u"9999-1234"_s, 0, u"12345678901"_s);
    // She has no phone and is inactive, so the empty phone search would return her if it did not
    // filter on Inativo. Mode C with her code still finds her: the filter does not apply to a
    // lookup by code.
    customer(u"0100000003"_s, u"CARLA INATIVA"_s, QVariant(QMetaType::fromType<QString>()), 1);
    customer(u"0200000004"_s, u"DÉBORA"_s, u"8888-0000"_s);
    SaleSupport s(nucleo(), state);
    // In mode F, text1 is matched against the phone and text2 against the name: 9999 finds
    // 9999-1234, and debora finds DÉBORA whatever the case or accent. Once a phone is given,
    // customers with NULL there drop out, so 9999 finds BRUNO alone. The pattern 0200 selects by
    // the customer code. The returned count must agree with the rows left in qrPesqCliente.
    struct Case {
        QString mode, text1, text2, taxId, pattern;
        QStringList expected;
    } cases[] = {
        // an empty phone also finds customers without any phone; the inactive stay out
        {u"F"_s, QString(), QString(), QString(), QString(), {u"0100000001"_s, u"0100000002"_s, u"0200000004"_s}},
        {u"F"_s, u"9999"_s, QString(), QString(), QString(), {u"0100000002"_s}},
        {u"F"_s, QString(), u"debora"_s, QString(), QString(), {u"0200000004"_s}},
        {u"F"_s, QString(), QString(), u"12345678901"_s, QString(), {u"0100000002"_s}},
        {u"F"_s, QString(), QString(), QString(), u"0200"_s, {u"0200000004"_s}},
        {u"C"_s, u"0100000003"_s, QString(), QString(), QString(), {u"0100000003"_s}},
        {u"M"_s, QString(), QString(), QString(), QString(), {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(s.SearchCustomers(c.mode, c.text1, c.text2, QString(), c.taxId, c.pattern), c.expected.size())
            << c.mode.toStdString() << c.text1.toStdString();
        EXPECT_EQ(found(s), c.expected) << c.mode.toStdString() << c.text1.toStdString() << c.text2.toStdString();
    }
    EXPECT_FALSE(responder->waitVisible());
    EXPECT_EQ(SaleSupport::GetCustomerSaleRate(u"0100000001"_s, u"5102"_s), Money::fromUnits(18));
}

TEST_F(SaleSupportTest, ValidateSalesperson)
{
    insertRow(u"cCargo"_s, {{u"Codcar"_s, u"01"_s}, {u"Descar"_s, u"VENDEDOR"_s}});
    insertRow(u"cCargo"_s, {{u"Codcar"_s, u"09"_s}, {u"Descar"_s, u"INATIVO"_s}});
    insertRow(u"tbFuncionarios"_s, {{u"Codfun"_s, u"00012"_s}, {u"Nomabv"_s, u"JOAO"_s}, {u"Codcar"_s, u"01"_s},
                                    {u"Senha"_s, scrambler::EncodeScrambledText(u"abc"_s)}});
    insertRow(u"tbFuncionarios"_s, {{u"Codfun"_s, u"00013"_s}, {u"Nomabv"_s, u"PEDRO"_s}, {u"Codcar"_s, u"09"_s}});
    insertRow(u"tbFuncionarios"_s, {{u"Codfun"_s, u"00014"_s}, {u"Nomabv"_s, u"LUCIA"_s}, {u"Codcar"_s, u"01"_s},
                                    {u"Senha"_s, scrambler::EncodeScrambledText(u"xyz"_s)}});
    SaleSupport s(nucleo(), state);
    // Short codes are padded to the five digits of Codfun, so 12 finds 00012. AB is refused with
    // no message, and 123456, longer than any Codfun here, gets the unknown text. 13 holds post
    // 09, whose Descar is INATIVO, and 77 has no employee row: both expect the inactive text.
    struct Case {
        const char* code;
        bool result;
        QString message;
    } cases[] = {
        {"AB", false, QString()},
        {"123456", false, SaleSupport::UnknownSalespersonText()},
        {"13", false, SaleSupport::InactiveSalespersonText()},
        {"77", false, SaleSupport::InactiveSalespersonText()},
        {"12", true, QString()},
    };
    for (const Case& c : cases) {
        responder->clear();
        // The X shows that a refused code empties the salesperson already in the state and does
        // not leave the old one behind.
        state.salespersonCode = u"X"_s;
        EXPECT_EQ(s.ValidateSalesperson(QString::fromLatin1(c.code)), c.result) << c.code;
        EXPECT_EQ(responder->texts().join(u'|'), c.message) << c.code;
        EXPECT_EQ(state.salespersonCode, c.result ? u"00012"_s : QString()) << c.code;
    }
    // These values come from the last pass, so the row for 12 has to stay at the end of the table.
    EXPECT_EQ(state.salespersonName, u"JOAO"_s);
    EXPECT_TRUE(state.salespersonChosen);

    // with the password asked: another letter case is refused, the next code looked up afresh
    state.askSalespersonPassword = true;
    responder->clear();
    // The answers are used in order: ABC for the first prompt, ok for the Senha Inválida! box and
    // cancel for the second prompt, after which the denial is shown. The stored password is abc,
    // so the comparison respects letter case.
    responder->type(u"ABC"_s).ok().cancel();
    EXPECT_FALSE(s.ValidateSalesperson(u"12"_s));
    EXPECT_EQ(responder->texts(), (QStringList{u"SENHA"_s, u"Senha Inválida!"_s, u"SENHA"_s, SaleSupport::AccessDeniedText()}));
    EXPECT_EQ(responder->shown().last().buttons, Prompt::Buttons::Cancel);
    EXPECT_FALSE(login::session().accessGranted);
    responder->clear();
    responder->type(u"xyz"_s);
    EXPECT_TRUE(s.ValidateSalesperson(u"14"_s));
    EXPECT_EQ(state.salespersonName, u"LUCIA"_s);
    EXPECT_TRUE(login::session().accessGranted);
}

// With kind P both values are percentages of the total; with R they are amounts stored as given.
// The maximum is the login's limit, 5% of the total, for both kinds.
TEST_F(SaleSupportTest, DiscountAndSurchargeOfTheSale)
{
    login::session().discountLimit = Money::fromUnits(5);
    SaleSupport s(nucleo(), state);
    // For a total of 200, 10% and 5% give 20 and 10. For 33.33, 1% is 0.3333 and is stored as
    // 0.33, and the 5% limit is 1.6665 and becomes 1.67. A total of zero gives a maximum of zero
    // while the 7 is still stored.
    struct Case {
        const char* kind;
        Money discount, surcharge, total, storedDiscount, storedSurcharge, maximum;
    } cases[] = {
        {"P", Money::fromUnits(10), Money::fromUnits(5), Money::fromUnits(200), Money::fromUnits(20), Money::fromUnits(10),
         Money::fromUnits(10)},
        {"P", Money::fromUnits(1), Money(), Money::fromRaw(333300), Money::fromCents(33), Money(), Money::fromCents(167)},
        {"R", Money::fromUnits(7), Money::fromUnits(3), Money::fromUnits(200), Money::fromUnits(7), Money::fromUnits(3),
         Money::fromUnits(10)},
        {"R", Money::fromUnits(7), Money(), Money(), Money::fromUnits(7), Money(), Money()},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(s.SetSaleDiscountAndSurcharge(false, QString::fromLatin1(c.kind), c.discount, c.surcharge, c.total));
        EXPECT_EQ(state.discount, c.storedDiscount) << c.kind;
        EXPECT_EQ(state.surcharge, c.storedSurcharge) << c.kind;
        EXPECT_EQ(state.maximumDiscount, c.maximum) << c.kind;
    }
    EXPECT_TRUE(login::session().accessGranted);
}

TEST_F(SaleSupportTest, RegisterSalePaymentsPutsTheChangeOnTheLastLine)
{
    const QDateTime date(QDate(2026, 5, 4), QTime());
    insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000050"_s}, {u"Dtanfi"_s, date}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1}});
    SaleSupport s(nucleo(), state);
    EXPECT_FALSE(s.RegisterSalePayments(u"000050"_s, date, u"01"_s, false));
    EXPECT_EQ(responder->lastText(), SaleSupport::EmptyPaymentsText());
    // a sale marked as needing no payment passes with nothing written
    state.noPaymentLines = true;
    EXPECT_TRUE(s.RegisterSalePayments(u"000050"_s, date, u"01"_s, false));

    // This earlier line has the number, date and store of the sale and Item 1, like the first new
    // line. It must be removed by the call, or four lines would be found.
    insertRow(u"Notven3"_s, {{u"Numnfi"_s, u"000050"_s}, {u"Dtanfi"_s, date}, {u"Codloj"_s, u"01"_s}, {u"Codope"_s, u"99"_s}, {u"Item"_s, 1}});
    payment(u"01"_s, 30);
    payment(u"02"_s, 50);
    payment(u"03"_s, 40);
    EXPECT_EQ(s.GetTemporaryPaymentsTotal(), u"120,00"_s);
    state.change = Money::fromUnits(5);
    // The test never switches noPaymentLines off again, and the lines are still written: the flag
    // does not hold back payments that exist.
    ASSERT_TRUE(s.RegisterSalePayments(u"000050"_s, date, u"01"_s, false));
    const auto lines = db::fetchAll(db(), u"SELECT Item, Codope, Vlrpag, Troco FROM Notven3 WHERE Numnfi = '000050' ORDER BY Item"_s);
    ASSERT_EQ(lines.size(), 3);   // the earlier line is gone
    const char* forms[] = {"01", "02", "03"};
    const int amounts[] = {30, 50, 40};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[i].value(0).toInt(), i + 1);
        EXPECT_EQ(lines[i].value(1).toString(), QString::fromLatin1(forms[i]));
        EXPECT_EQ(Money::fromDb(lines[i].value(2)), Money::fromUnits(amounts[i]));
        // The whole change of 5 goes on the third line while its amount stays 40, so Vlrpag is the
        // amount as keyed, before the change is taken off.
        EXPECT_EQ(Money::fromDb(lines[i].value(3)), i == 2 ? Money::fromUnits(5) : Money()) << i;
    }
}

TEST_F(SaleSupportTest, GenerateSaleTitlesReplacesThePlanAndBillsAutomaticForms)
{
    const QDateTime date(QDate(2026, 5, 4), QTime());
    // "CR" bills automatically, "CH" does not
    insertRow(u"Tipcrd"_s, {{u"CODTIP"_s, u"CR"_s}, {u"FatAutRec"_s, 1}});
    insertRow(u"Tipcrd"_s, {{u"CODTIP"_s, u"CH"_s}, {u"FatAutRec"_s, 0}});
    // Automatic billing is decided through two tables: form 05 points to CR, whose FatAutRec is 1,
    // and gets a title, while 06 points to CH with 0 and stays in the plan only.
    insertRow(u"Operac"_s, {{u"Codope"_s, u"05"_s}, {u"CODTIP"_s, u"CR"_s}});
    insertRow(u"Operac"_s, {{u"Codope"_s, u"06"_s}, {u"CODTIP"_s, u"CH"_s}});
    // an earlier plan row of the document, and a title already numbered
    insertRow(u"tbContasReceber"_s, {{u"Numnfi"_s, u"000050"_s}, {u"Dtanfi"_s, date}, {u"Codloj"_s, u"01"_s}, {u"codope"_s, u"99"_s}});
    // The new rows count on from these: key 7 leads to 8, number 0000000012 to 0000000013, and
    // instalment key 20 to 21.
    insertRow(u"tbContas00"_s, {{u"idxcr0"_s, 7}, {u"Numtit"_s, u"0000000012"_s}});
    insertRow(u"tbContas01"_s, {{u"idxcr1"_s, 20}, {u"idxcr0"_s, 7}});

    TdtmVenda sales(nucleo());
    // the credit form's instalments fall before and after the cheque's
    const struct {
        // Due on 10, 15 and 20 June, form 05 is interrupted by 06, so its title has to be gathered
        // by form: 40 + 35 = 75. Joining only neighbouring rows would give two titles of 40 and
        // 35.
        const char* form;
        const char* parc;
        int value, day;
    } rows[] = {{"05", "1", 40, 10}, {"06", "1", 25, 15}, {"05", "2", 35, 20}};
    for (const auto& r : rows)
        sales.AppendSessionTitle(state.terminal, state.sessionId, QString::fromLatin1(r.form), u"0100000001"_s,
                                 QString::fromLatin1(r.parc), u"341"_s, u"D1"_s, u"0001"_s, u"12345"_s, u"4111111111111111"_s,
                                 u"12/30"_s, u"AUT"_s, u"L1"_s, u"OBS"_s, Money::fromUnits(r.value), Money::fromUnits(r.value),
                                 QDateTime(QDate(2026, 6, r.day), QTime()));
    SaleSupport s(nucleo(), state);
    const auto count = [&](const QString& table) { return value(u"SELECT COUNT(*) FROM "_s + table).toInt(); };
    // Mode 2 writes the plan and leaves the title tables at the one title and one instalment
    // inserted above; mode 0 adds one title with two instalments. Mode 2 has to run first, because
    // the rows added by mode 0 would stay in its counts. The plan holds 3 rows after both passes,
    // since each call replaces it and does not add to it.
    const struct {
        int mode, titles, instalments;
    } cases[] = {{2, 1, 1}, {0, 2, 3}};
    for (const auto& c : cases) {
        ASSERT_TRUE(s.GenerateSaleTitles(u"000050"_s, date, u"01"_s, c.mode));
        EXPECT_EQ(count(u"tbContasReceber"_s), 3) << c.mode;   // the earlier plan row is gone
        EXPECT_EQ(count(u"tbContas00"_s), c.titles) << c.mode;
        EXPECT_EQ(count(u"tbContas01"_s), c.instalments) << c.mode;
    }
    const auto plan = db::fetchAll(db(), u"SELECT codope, Faturado, numdoc, NumCartao, valparc FROM tbContasReceber ORDER BY dtavct"_s);
    ASSERT_EQ(plan.size(), 3);
    EXPECT_EQ(plan[0].value(1).toInt(), 1);
    EXPECT_EQ(plan[1].value(1).toInt(), 0);
    EXPECT_EQ(plan[0].value(2).toString(), u"000050"_s);   // the document's number
    EXPECT_EQ(plan[0].value(3).toString(), u"1111"_s);     // never the whole card number

    // one title of the credit form, numbered after the highest, with its two instalments
    const auto title = db::fetchOne(db(), u"SELECT idxcr0, Numtit, Codemp, Codope, qtdParc, Vlrtit, NumLote, dtVenc FROM tbContas00 WHERE idxcr0 <> 7"_s);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->value(0).toInt(), 8);
    EXPECT_EQ(title->value(1).toString(), u"0000000013"_s);
    EXPECT_EQ(title->value(2).toString(), u"0001"_s);
    EXPECT_EQ(title->value(3).toString(), u"05"_s);
    EXPECT_EQ(title->value(4).toInt(), 2);
    EXPECT_EQ(Money::fromDb(title->value(5)), Money::fromUnits(75));
    EXPECT_EQ(title->value(6).toString(), u"000050"_s);
    // The title falls due with its first instalment, on the 10th, and not with the last on the
    // 20th.
    EXPECT_EQ(db::toDateTime(title->value(7)).date(), QDate(2026, 6, 10));
    const auto parts = db::fetchAll(db(), u"SELECT idxcr1, idxcr0, NumParc, Valor, Saldo FROM tbContas01 WHERE idxcr0 = 8 ORDER BY idxcr1"_s);
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0].value(0).toInt(), 21);
    EXPECT_EQ(parts[1].value(2).toString(), u"2"_s);
    EXPECT_EQ(Money::fromDb(parts[1].value(3)), Money::fromUnits(35));
    // Saldo starts at the instalment's full value.
    EXPECT_EQ(Money::fromDb(parts[1].value(4)), Money::fromUnits(35));
}
