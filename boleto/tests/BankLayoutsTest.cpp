// Per bank: own-number check digits, bar code, slip texts and the remittance
// fields the layouts decide, with the worked examples of each layout.

#include "Fixtures.h"

#include "boleto/BoletoError.h"
#include "boleto/TFscBancoHSBC.h"
#include "boleto/TFscBoleto.h"

#include <gtest/gtest.h>

using namespace boleto;
using namespace Qt::StringLiterals;

namespace {

// Runs f and gives back the text of the Error it throws, so a test can compare the exact wording.
// Another exception type passes through and fails the test.
QString messageOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Error& e) {
        return e.message();
    }
    // Reached when f did not throw. The text matches no expected message, so a missing failure
    // shows up as a readable mismatch instead of an empty string.
    return QStringLiteral("(no failure)");
}

// Positions from..to (1-based) of a record.
QString at(const QString& record, int from, int to)
{
    // Both ends count, as in the bank manuals: from 6 to 9 becomes mid(5, 4). QString::mid
    // shortens or empties a range past the end instead of failing, so a record that is too short
    // appears as a wrong field.
    return record.mid(from - 1, to - from + 1);
}

// Builds a whole 400-column remittance in the required order: header, one call per title in list
// order, trailer. All three calls append to the same list. A title may add more than one record,
// so an index into the result is a record index, not a title index.
QStringList records400(TFscBoleto& b, int number = 1)
{
    QStringList lines;
    b.Banco().GerarRemessa400(number, lines);
    for (auto& t : b.Titles())
        b.Banco().WriteDetail400(*t, lines);
    b.Banco().WriteTrailer400(lines);
    return lines;
}

// The 240-column counterpart of records400. Here the calls return their records, and the trailer
// call is handed the entries gathered so far, so it must come last.
QStringList records240(TFscBoleto& b, int number = 1)
{
    QStringList entries;
    entries.append(b.Banco().GerarRemessa240(number));
    for (auto& t : b.Titles())
        entries.append(b.Banco().WriteDetail240(*t));
    entries.append(b.Banco().WriteTrailer240(entries));
    // Joining and splitting at CRLF leaves one record per element, even where an entry holds
    // several records. Without it the indexes and width checks of the tests would not fit.
    return entries.join(QStringLiteral("\r\n")).split(QStringLiteral("\r\n"));
}

bool allDigits(const QString& s)
{
    // Compares with ASCII '0' to '9' because QChar::isDigit also accepts decimal digits of other
    // scripts, which a bar code can't carry. An empty string yields true, so the callers assert
    // the length of 44 first.
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; });
}

// Counts QString units, not encoded bytes, so the "Ã" of "JOÃO" takes one column. EXPECT keeps the
// loop going after a mismatch, and the first 20 characters tell which record was wrong.
void expectWidth(const QStringList& records, int width)
{
    for (const QString& r : records)
        EXPECT_EQ(r.size(), width) << r.left(20).toStdString();
}

} // namespace

// ------------------------------------------------------------------ Itaú

TEST(Itau, OwnNumberCheckDigitAndSlipTexts)
{
    struct Case { const char* wallet; const char* agency; const char* account; const char* own; const char* digit; const char* slip; };
    // The digits agree with modulus 10, weights 2 and 1 alternating from the right, the digits of
    // a product added together. Wallet 112 with number 00000001 gives 2 + 4 + 1 + 2 = 9, hence 1.
    // For the other wallets the agency and account go in front: 1234 56789 109 00000002 sums to
    // 62, hence 8.
    const Case cases[] = {
        {"109", "1234", "56789", "2", "8", "109/00000002-8"},
        {"112", "1234", "56789", "1", "1", "112/00000001-1"},   // wallet and own number only
        {"112", "9876", "54321", "1", "1", "112/00000001-1"},
        {"110", "0057", "12345", "12345678", "8", "110/12345678-8"},   // the bank's own example
    };
    for (const auto& c : cases) {
        TFscBoleto b;
        // The bank type is chosen before any other value because the layout it selects takes part
        // in how later values are stored, such as the padding of the own number.
        b.Banco().SetTipoCobranca(TFscTipoCobranca::cobItau);
        b.Cedente().SetAgencia(QLatin1String(c.agency));
        b.Cedente().SetConta(QLatin1String(c.account));
        b.Cedente().ContaDigito = QStringLiteral("0");
        TFscTitulo& t = b.NewTitle();
        t.SetWalletCode(QLatin1String(c.wallet));
        t.SetOurNumber(QLatin1String(c.own));
        EXPECT_EQ(b.Banco().NossoNumeroCheckDigit(t), QLatin1String(c.digit)) << c.wallet << "/" << c.own;
        EXPECT_EQ(b.Banco().SlipNossoNumeroText(t), QLatin1String(c.slip));
        // The account text is agency, slash, account, hyphen and the digit from ContaDigito, which
        // was set to "0" above.
        EXPECT_EQ(b.Banco().SlipAccountText(t), QLatin1String(c.agency) + u'/' + QLatin1String(c.account) + u"-0"_s);
    }
}

TEST(Itau, Barcode)
{
    TFscBoleto b;
    fixtures::configure(b, TFscTipoCobranca::cobItau);
    TFscTitulo& t = *b.Titles().front();
    // The 44 positions are bank and currency (1-4), check digit (5), due date factor (6-9), amount
    // in cents (10-19) and the bank's own free field (20-44). The tests below rely on the same
    // split when they compare code.mid(19).
    const QString code = b.Banco().BuildBarcode(t);
    ASSERT_EQ(code.size(), 44);
    EXPECT_TRUE(allDigits(code));
    EXPECT_EQ(code.left(4), u"3419");
    // The due date factor counts days and restarted at 1000 on 22 February 2025, so 1047 is 47
    // days later, 10 April 2025. The protest days expected in the detail tests are counted from
    // that date.
    EXPECT_EQ(at(code, 6, 9), u"1047");
    EXPECT_EQ(at(code, 10, 19), u"0000015000");
    EXPECT_EQ(at(code, 20, 22), u"109");
    EXPECT_EQ(at(code, 23, 30), u"00000001");
    EXPECT_EQ(at(code, 31, 31), b.Banco().NossoNumeroCheckDigit(t));
    EXPECT_EQ(at(code, 32, 44), u"1234567890000");
    // The check digit covers the other 43 positions. left(4) takes positions 1-4 and mid(5) starts
    // at position 6, so the digit itself stays out of its own calculation.
    EXPECT_EQ(at(code, 5, 5), b.Banco().BarcodeCheckDigit(code.left(4) + code.mid(5)));
}

TEST(Itau, DetailFields)
{
    TFscBoleto b;
    fixtures::configureCedente(b, TFscTipoCobranca::cobItau);
    TFscTitulo& plain = fixtures::plainTitle(b, QStringLiteral("3"));
    plain.Payer.Name = QStringLiteral("maria joão");
    plain.DocumentKind = QStringLiteral("NP");
    // The references to earlier titles stay in use after more titles are added. That works because
    // the list holds pointers, so its growth does not move a title.
    TFscTitulo& protested = fixtures::plainTitle(b, QStringLiteral("4"));
    protested.SetProtestDate(QDate(2025, 4, 15));
    TFscTitulo& early = fixtures::plainTitle(b, QStringLiteral("5"));
    early.SetProtestDate(QDate(2025, 4, 5));   // before the due date: no protest
    TFscTitulo& wallet61 = fixtures::plainTitle(b, QStringLiteral("6"));
    wallet61.SetWalletCode(QStringLiteral("102"));
    wallet61.Messages = {QStringLiteral("um"), QStringLiteral("dois"), QStringLiteral("três")};
    wallet61.PaymentPlace = QStringLiteral("Pagável em qualquer banco");

    const QStringList r = records400(b);
    expectWidth(r, 400);
    // Header, three titles of one record each, the wallet 102 title with two records, and the
    // trailer. The assertion stops the test before an index could run past the list.
    ASSERT_EQ(r.size(), 1 + 3 + 2 + 1);
    EXPECT_EQ(at(r[1], 148, 149), u"02");
    // The payer name is upper-cased, keeps its accents and is padded to 30 columns. The payment
    // place of record "61" is treated differently: "Pagável" arrives there as "PAGAVEL".
    EXPECT_EQ(at(r[1], 235, 264), u"MARIA JOÃO                    ");
    EXPECT_EQ(at(r[1], 392, 393), u"00");
    EXPECT_EQ(at(r[2], 148, 149), u"01");
    // Protest days are counted from the due date, 10 April to 15 April giving 05. A protest date
    // before the due date gives 00, the same as no protest at all, as the next title shows.
    EXPECT_EQ(at(r[2], 392, 393), u"05");
    EXPECT_EQ(at(r[3], 392, 393), u"00");
    // Wallet 102: record "61", then "62" with lines 4 and 5 blank.
    EXPECT_EQ(at(r[4], 1, 2), u"61");
    EXPECT_EQ(at(r[4], 15, 17), u"102");
    EXPECT_EQ(at(r[4], 26, 26), b.Banco().NossoNumeroCheckDigit(wallet61));
    EXPECT_EQ(at(r[4], 237, 291).trimmed(), u"PAGAVEL EM QUALQUER BANCO");
    EXPECT_EQ(at(r[4], 349, 363), u"000000000000000");
    EXPECT_EQ(at(r[5], 1, 2), u"62");
    EXPECT_EQ(at(r[5], 3, 71).trimmed(), u"UM");
    EXPECT_EQ(at(r[5], 141, 209).trimmed(), u"TRÊS");
    EXPECT_EQ(at(r[5], 210, 347).trimmed(), u"");
    // The sequence number counts records, not titles: the fourth title's second record is the
    // sixth of the remittance.
    EXPECT_EQ(at(r[5], 395, 400), u"000006");
    EXPECT_EQ(at(r[6], 395, 400), u"000007");
}

// --------------------------------------------------------------- Bradesco

TEST(Bradesco, OwnNumberCheckDigitAndSlipTexts)
{
    struct Case { const char* own; const char* digit; };
    // The digits agree with modulus 11, weights 2 to 7 from the right, over wallet 09 and the own
    // number in 11 digits. The 9 of the wallet adds 63. Number 3 gives 69, remainder 3, digit 8;
    // number 2 gives 67, remainder 1, which would need 10 and is written "P"; number 10 gives 66,
    // remainder 0, digit 0.
    const Case cases[] = {{"3", "8"}, {"2", "P"}, {"10", "0"}, {"1", "1"}};
    for (const auto& c : cases) {
        TFscBoleto b;
        fixtures::configureCedente(b, TFscTipoCobranca::cobBradesco);
        TFscTitulo& t = fixtures::plainTitle(b, QLatin1String(c.own));
        EXPECT_EQ(b.Banco().NossoNumeroCheckDigit(t), QLatin1String(c.digit)) << c.own;
    }
    TFscBoleto b;
    fixtures::configureCedente(b, TFscTipoCobranca::cobBradesco);
    TFscTitulo& t = fixtures::plainTitle(b, QStringLiteral("3"));
    EXPECT_EQ(b.Banco().SlipNossoNumeroText(t), u"09/00000000003-8");
    EXPECT_EQ(b.Banco().SlipAccountText(t), u"1234-5/0012345-6");
    const QString code = b.Banco().BuildBarcode(t);
    ASSERT_EQ(code.size(), 44);
    EXPECT_TRUE(allDigits(code));
    EXPECT_EQ(code.left(4), u"2379");
    // The free field is agency (4), wallet (2), own number (11), account (7) and a closing zero,
    // 25 positions together. The own number's check digit is not part of it.
    EXPECT_EQ(at(code, 20, 44), u"1234" "09" "00000000003" "0012345" "0");
}

TEST(Bradesco, HeaderAndDetailFields)
{
    TFscBoleto b;
    fixtures::configureCedente(b, TFscTipoCobranca::cobBradesco);
    TFscTitulo& twoLines = fixtures::plainTitle(b, QStringLiteral("3"));
    twoLines.Messages = {QStringLiteral("primeira"), QStringLiteral("segunda")};
    twoLines.FinePercent = Money::fromUnits(2);
    twoLines.SetProtestDate(QDate(2025, 4, 20));
    TFscTitulo& oneLine = fixtures::plainTitle(b, QStringLiteral("4"));
    oneLine.Messages = {QStringLiteral("só uma")};
    oneLine.Instruction1 = QStringLiteral("1");
    oneLine.Instruction2 = QStringLiteral("2");
    oneLine.DocumentKind = QStringLiteral("DS");
    oneLine.Payer.PostalCode = QStringLiteral("01001-000");
    TFscTitulo& instructed = fixtures::plainTitle(b, QStringLiteral("5"));
    instructed.Instruction1 = QStringLiteral("09");
    instructed.SetProtestDate(QDate(2025, 4, 20));
    TFscTitulo& writeOff = fixtures::plainTitle(b, QStringLiteral("6"));
    writeOff.Instruction2 = QStringLiteral("3");
    writeOff.WriteOffDate = QDate(2025, 4, 30);

    const QStringList r = records400(b, 123456);
    expectWidth(r, 400);
    // Only the title with two message lines takes a second record; the single line of the next
    // title fits in record "1".
    ASSERT_EQ(r.size(), 1 + 2 + 1 + 1 + 1 + 1);
    EXPECT_EQ(at(r[0], 111, 117), u"0123456");
    EXPECT_EQ(at(r[0], 395, 400), u"000001");
    // Two message lines: the first in record "1", the second in record "2".
    EXPECT_EQ(at(r[1], 335, 394).trimmed(), u"PRIMEIRA");
    // The fine is a flag and a percentage with two decimals: "2" and "0200" for 2.00 percent.
    // Without a fine all five positions are zero, as in the next title.
    EXPECT_EQ(at(r[1], 66, 70), u"20200");
    // Instruction 06 followed by the days to protest, 10 April to 20 April. No instruction was
    // given, so the protest date supplies both halves.
    EXPECT_EQ(at(r[1], 157, 160), u"0610");
    EXPECT_EQ(at(r[2], 1, 1), u"2");
    EXPECT_EQ(at(r[2], 2, 81).trimmed(), u"SEGUNDA");
    EXPECT_EQ(at(r[2], 82, 321).trimmed(), u"");
    EXPECT_EQ(at(r[2], 383, 394), u"00000000003" "8");
    EXPECT_EQ(at(r[2], 395, 400), u"000003");
    // One line: record "1" only.
    EXPECT_EQ(at(r[3], 1, 1), u"1");
    EXPECT_EQ(at(r[3], 66, 70), u"00000");
    EXPECT_EQ(at(r[3], 157, 160), u"0102");
    EXPECT_EQ(at(r[3], 148, 149), u"12");
    EXPECT_EQ(at(r[3], 327, 334), u"01001000");
    // An instruction set on the title wins over the 06 of a protest date: 09 stays in front and
    // the ten days still fill the second half.
    EXPECT_EQ(at(r[4], 157, 160), u"0910");
    // The write-off date works like the protest date: 10 April to 30 April gives 20 days, placed
    // after the instruction "3", which is padded to 03.
    EXPECT_EQ(at(r[5], 157, 160), u"0320");
    EXPECT_EQ(at(r[6], 395, 400), u"000007");
}

TEST(Bradesco, BankNumbersTheTitle)
{
    TFscBoleto b;
    fixtures::configureCedente(b, TFscTipoCobranca::cobBradesco);
    b.Cedente().ResponEmissao = TFscResponEmissao::tbBancoEmite;
    fixtures::plainTitle(b, QStringLiteral("0"));
    const QStringList r = records400(b);
    // When the bank numbers the title, the number and its digit are plain zeros. The digit is not
    // calculated: zeros with wallet 09 would give 63, remainder 8, digit 3.
    EXPECT_EQ(at(r[1], 71, 82), u"00000000000" "0");
    EXPECT_EQ(at(r[1], 93, 93), u"1");
}

// --------------------------------------------------------- Banco do Brasil

TEST(BancoDoBrasil, AgreementAndWalletComeFirst)
{
    TFscBoleto b;
    b.Banco().SetTipoCobranca(TFscTipoCobranca::cobBancoDoBrasil);
    TFscTitulo& t = b.NewTitle();
    t.SetWalletCode(QStringLiteral("17"));
    // The own number depends on the agreement and the wallet, so both must be there before
    // SetOurNumber. With both missing parts tested apart, each message is tied to its own cause: t
    // has a wallet but no agreement, u has the agreement but no wallet.
    EXPECT_EQ(messageOf([&] { t.SetOurNumber(QStringLiteral("1")); }),
              u"Banco do Brasil requer que o Convênio do Cedente seja informado.");
    b.Cedente().Convenio = QStringLiteral("123456");
    TFscTitulo& u = b.NewTitle();
    EXPECT_EQ(messageOf([&] { u.SetOurNumber(QStringLiteral("1")); }),
              u"Banco do Brasil requer que a carteira seja informada antes do Nosso Número.");
    // The field itself takes eight digits without complaint. The limit of seven is enforced only
    // when the own number is set.
    b.Cedente().Convenio = QStringLiteral("12345678");
    EXPECT_EQ(messageOf([&] { t.SetOurNumber(QStringLiteral("1")); }),
              u"Banco do Brasil requer um Convênio do Cedente de até 7 dígitos.");
}

TEST(BancoDoBrasil, OwnNumberByAgreementLength)
{
    struct Case {
        const char* convenio; const char* wallet; const char* own;
        int max; const char* composed; const char* digit; const char* slip;
    };
    // Agreement length decides the room for the own number: 4 digits leave 7, 5 or 6 leave 5, 7
    // leave 10. A 6-digit agreement with wallet 18 and a long number uses all 17 positions without
    // the agreement. The digit agrees with modulus 11, weights 9 down to 2 from the right, the
    // remainder itself: 12340000002 gives 76, remainder 10, written X; 12345600123 gives 147,
    // remainder 4.
    const Case cases[] = {
        {"1234", "17", "2", 7, "12340000002", "X", "12340000002-X"},
        {"123456", "17", "123", 5, "12345600123", "4", "12345600123-4"},
        {"12345", "17", "123", 5, "01234500123", nullptr, nullptr},
        {"123456", "11", "99", 5, "12345600099", nullptr, nullptr},   // any other wallet: five digits too
        {"1234567", "17", "1", 10, "12345670000000001", nullptr, "12345670000000001"},
        {"123456", "18", "123456789012", 17, "00000123456789012", nullptr, "00000123456789012"},
    };
    for (const auto& c : cases) {
        TFscBoleto b;
        fixtures::configureCedente(b, TFscTipoCobranca::cobBancoDoBrasil);
        b.Cedente().Convenio = QLatin1String(c.convenio);
        TFscTitulo& t = b.NewTitle();
        t.SetWalletCode(QLatin1String(c.wallet));
        t.SetOurNumber(QLatin1String(c.own));
        EXPECT_EQ(t.OurNumber().size(), c.max) << c.convenio;
        // Compares only the leading part, so the composed number is checked even in the rows that
        // expect no particular check digit. "12345" shows that a 5-digit agreement is padded to
        // six before the number follows.
        EXPECT_EQ(b.Banco().SlipNossoNumeroText(t).left(int(qstrlen(c.composed))), QLatin1String(c.composed))
            << c.convenio;
        // A null entry means the row makes no statement about that value. The guard keeps it from
        // being compared as an empty string.
        if (c.digit) {
            EXPECT_EQ(b.Banco().NossoNumeroCheckDigit(t), QLatin1String(c.digit)) << c.convenio;
        }
        if (c.slip) {
            EXPECT_EQ(b.Banco().SlipNossoNumeroText(t), QLatin1String(c.slip)) << c.convenio;
        }
    }
}

TEST(BancoDoBrasil, BarcodeByAgreementLength)
{
    struct Case { const char* convenio; const char* wallet; const char* own; const char* freeField; };
    // Each free field fills 25 positions in its own way: six zeros, 17-digit number and wallet;
    // agreement, 17-digit number and "21" in place of the wallet; or 11-digit number, agency,
    // account in 8 digits and wallet.
    const Case cases[] = {
        {"1234567", "17", "1", "000000" "12345670000000001" "17"},
        {"123456", "18", "123456789012", "123456" "00000123456789012" "21"},
        {"1234", "17", "2", "12340000002" "1234" "00123456" "17"},
    };
    for (const auto& c : cases) {
        TFscBoleto b;
        fixtures::configureCedente(b, TFscTipoCobranca::cobBancoDoBrasil);
        b.Cedente().Convenio = QLatin1String(c.convenio);
        // The title starts with an empty own number because the wallet is replaced next and helps
        // to decide how long the number may be.
        TFscTitulo& t = fixtures::plainTitle(b, QString());
        t.SetWalletCode(QLatin1String(c.wallet));
        t.SetOurNumber(QLatin1String(c.own));
        const QString code = b.Banco().BuildBarcode(t);
        ASSERT_EQ(code.size(), 44) << c.convenio;
        EXPECT_TRUE(allDigits(code));
        EXPECT_EQ(code.left(4), u"0019");
        EXPECT_EQ(code.mid(19), QLatin1String(c.freeField)) << c.convenio;
    }
}

TEST(BancoDoBrasil, DetailFields)
{
    TFscBoleto b;
    fixtures::configureCedente(b, TFscTipoCobranca::cobBancoDoBrasil);
    b.Cedente().Convenio = QStringLiteral("123456");
    TFscTitulo& open = fixtures::plainTitle(b, QStringLiteral("1"));            // no protest
    TFscTitulo& three = fixtures::plainTitle(b, QStringLiteral("2"));
    three.SetProtestDate(QDate(2025, 4, 13));
    TFscTitulo& ten = fixtures::plainTitle(b, QStringLiteral("3"));
    ten.SetProtestDate(QDate(2025, 4, 20));
    ten.DiscountAmount = Money::fromUnits(1);                                    // discount without date
    TFscTitulo& bankWallet = fixtures::plainTitle(b, QStringLiteral("4"));
    bankWallet.SetWalletCode(QStringLiteral("11"));
    bankWallet.FinePercent = Money::fromUnits(2);
    bankWallet.InterestDate = QDate(2025, 4, 11);

    const QStringList r = records400(b, 42);
    expectWidth(r, 400);
    // Each title gives a record "1" and a record "5", so title k, counted from 0, sits at r[1 +
    // 2k] and r[2 + 2k].
    ASSERT_EQ(r.size(), 1 + 4 * 2 + 1);
    for (int i = 0; i < r.size(); ++i)
        EXPECT_EQ(at(r[i], 395, 400), QString::number(i + 1).rightJustified(6, u'0'));
    EXPECT_EQ(at(r[0], 41, 46), u"123456");
    EXPECT_EQ(at(r[0], 101, 107), u"0000042");
    EXPECT_EQ(at(r[0], 108, 394).trimmed(), u"");
    // Record "1" of a six-digit agreement.
    EXPECT_EQ(at(r[1], 1, 1), u"1");
    EXPECT_EQ(at(r[1], 32, 37), u"123456");
    EXPECT_EQ(at(r[1], 63, 74), u"12345600001"_s + b.Banco().NossoNumeroCheckDigit(open));
    EXPECT_EQ(at(r[1], 86, 88), u"019");
    EXPECT_EQ(at(r[1], 157, 160), u"0700");
    EXPECT_EQ(at(r[1], 392, 393), u"  ");
    // Writing the remittance changes the title: the instruction 07 chosen for a title without
    // protest is stored back in Instruction1.
    EXPECT_EQ(open.Instruction1, u"07");
    // Record "5" without fine.
    EXPECT_EQ(at(r[2], 1, 22), u"5999000000000000000000");
    // Three days to protest have an instruction of their own, 03, and leave 392-393 blank. Ten
    // days use the general 06 and put the number of days there.
    EXPECT_EQ(at(r[3], 157, 160), u"0300");
    EXPECT_EQ(at(r[3], 392, 393), u"  ");
    EXPECT_EQ(at(r[5], 157, 160), u"0600");
    EXPECT_EQ(at(r[5], 392, 393), u"10");
    // A discount amount without a date is written with 777777 in place of the date.
    EXPECT_EQ(at(r[5], 174, 179), u"777777");
    // Wallet 11: the bank numbers the title.
    EXPECT_EQ(at(r[7], 63, 74), u"00000000000 ");
    // Record "5" reads 5, 99, 2, 110425, 000000000200: a percentage fine of 2.00 starting on the
    // interest date. Without a fine the 2 becomes 9 and the rest is zeros.
    EXPECT_EQ(at(r[8], 1, 22), u"5992110425000000000200");
}

TEST(BancoDoBrasil, OperationTextAndStrictWallet)
{
    TFscBoleto b;
    fixtures::configureCedente(b, TFscTipoCobranca::cobBancoDoBrasil);
    b.Cedente().CaracTitulo = TFscCaracTitulo::tcVinculada;
    fixtures::plainTitle(b, QStringLiteral("1"));
    QStringList r = records400(b);
    // The agreement of the fixture has seven digits, which changes the detail record from type "1"
    // to type "7" and makes room for the 17-digit number at 64-80.
    EXPECT_EQ(at(r[1], 1, 1), u"7");
    EXPECT_EQ(at(r[1], 64, 80), u"12345670000000001");
    EXPECT_EQ(at(r[1], 102, 106), u"02VIN");

    TFscTitulo& bad = b.NewTitle();
    bad.SetWalletCode(QStringLiteral("AB"));
    bad.SetOurNumber(QStringLiteral("1"));
    QStringList lines;
    // A wallet of letters is accepted when it is set and when the number is set; only writing the
    // record refuses it. The title is added after records400 has run, since that call writes every
    // title and would throw as well.
    EXPECT_THROW(b.Banco().WriteDetail400(bad, lines), Error);
}

// -------------------------------------------------------------- Santander

TEST(Santander, OwnNumberCheckDigitAndSlipTexts)
{
    struct Case { const char* own; const char* digit; const char* slip; };
    // The digit agrees with modulus 11, weights 2 upwards from the right: 1234 gives 8 + 9 + 8 + 5
    // = 30, remainder 8, digit 3. On the slip a blank separates number and digit.
    const Case cases[] = {{"1234", "3", "000000001234 3"}, {"1", "9", "000000000001 9"}};
    for (const auto& c : cases) {
        TFscBoleto b;
        fixtures::configureCedente(b, TFscTipoCobranca::cobSantander);
        TFscTitulo& t = fixtures::plainTitle(b, QLatin1String(c.own));
        EXPECT_EQ(b.Banco().NossoNumeroCheckDigit(t), QLatin1String(c.digit));
        EXPECT_EQ(b.Banco().SlipNossoNumeroText(t), QLatin1String(c.slip));
        EXPECT_EQ(b.Banco().SlipAccountText(t), u"1234-5/1234567");
    }
}

TEST(Santander, WalletMappingBarcodeAndDetail)
{
    TFscBoleto b;
    fixtures::configureCedente(b, TFscTipoCobranca::cobSantander);
    TFscTitulo& five = fixtures::plainTitle(b, QStringLiteral("1"));
    five.SetDocumentAmount(Money::fromUnits(10));
    five.Payer.Name = QStringLiteral("ana");
    TFscTitulo& four = fixtures::plainTitle(b, QStringLiteral("2"));
    four.SetWalletCode(QStringLiteral("4"));
    four.SetDocumentAmount(Money::fromCents(550));

    const QString code = b.Banco().BuildBarcode(five);
    ASSERT_EQ(code.size(), 44);
    EXPECT_TRUE(allDigits(code));
    EXPECT_EQ(code.left(4), u"0339");
    // The free field is "9", beneficiary code (7), own number with its digit (12 + 1), "0" and the
    // wallet, which appears as 101 although the remittance writes it as 5.
    EXPECT_EQ(code.mid(19), u"9" "1234567" "0000000000019" "0" "101");

    // Printing the own number maps the wallet; the remittance maps it back.
    b.Banco().SlipNossoNumeroText(five);
    EXPECT_EQ(five.WalletCode(), u"101");
    const QStringList r = records400(b);
    expectWidth(r, 400);
    ASSERT_EQ(r.size(), 4);
    // The wallet is one digit here. This must hold after the slip text has changed the title's
    // wallet to 101, so slips and remittance can be produced in either order.
    EXPECT_EQ(at(r[1], 108, 108), u"5");
    EXPECT_EQ(at(r[1], 143, 147), u"12345");
    EXPECT_EQ(at(r[1], 235, 240), u"ANA   ");
    EXPECT_EQ(at(r[2], 108, 108), u"4");
    EXPECT_EQ(at(r[2], 143, 147), u"00000");
    EXPECT_EQ(at(r[1], 395, 400), u"000002");
    EXPECT_EQ(at(r[2], 395, 400), u"000003");
    // The trailer carries the number of records, header and trailer included, and the sum of the
    // titles in cents: 10.00 + 5.50 gives 1550.
    EXPECT_EQ(at(r[3], 1, 20), u"9" "000004" "0000000001550");
    EXPECT_EQ(at(r[3], 395, 400), u"000004");
}

TEST(Santander, MessagesProtestAndKind)
{
    TFscBoleto b;
    fixtures::configureCedente(b, TFscTipoCobranca::cobSantander);
    TFscTitulo& t = fixtures::plainTitle(b, QStringLiteral("1"));
    t.Messages = {QStringLiteral("um"), QStringLiteral("dois")};
    t.SetProtestDate(QDate(2025, 4, 20));
    t.DocumentKind = QStringLiteral("DS");
    TFscTitulo& u = fixtures::plainTitle(b, QStringLiteral("2"));
    u.Instruction1 = QStringLiteral("02");
    u.SetProtestDate(QDate(2025, 4, 20));
    const QStringList r = records400(b);
    expectWidth(r, 400);
    // Each message line gets a record "2" of its own, so the first title takes three records. The
    // trailer count of 6 therefore follows the records, not the two titles.
    ASSERT_EQ(r.size(), 1 + 3 + 1 + 1);
    EXPECT_EQ(at(r[1], 157, 160), u"0600");
    EXPECT_EQ(at(r[1], 392, 393), u"10");
    EXPECT_EQ(at(r[1], 148, 149), u"06");
    EXPECT_EQ(t.Instruction1, u"06");
    EXPECT_EQ(at(r[2], 1, 1), u"2");
    EXPECT_EQ(at(r[2], 50, 99).trimmed(), u"UM");
    EXPECT_EQ(at(r[3], 50, 99).trimmed(), u"DOIS");
    EXPECT_EQ(at(r[3], 395, 400), u"000004");
    // The instruction 02 set on the title keeps first place and the protest instruction 06 moves
    // to the second.
    EXPECT_EQ(at(r[4], 157, 160), u"0206");
    EXPECT_EQ(at(r[5], 2, 7), u"000006");
    EXPECT_EQ(at(r[5], 395, 400), u"000006");
}

// ------------------------------------------------------------------ Caixa

TEST(Caixa, OwnNumberCodeDigitAndBarcode)
{
    TFscBoleto b;
    fixtures::configureCedente(b, TFscTipoCobranca::cobCaixaEconomica);
    TFscTitulo& t = fixtures::plainTitle(b, QStringLiteral("1"));
    t.SetWalletCode(QStringLiteral("SR"));
    // SR issued by the beneficiary gives 24, then 15 digits of own number. The digit agrees with
    // modulus 11, weights 2 to 9 from the right: 2 + 36 + 4 = 42, remainder 9, and 11 - 9 = 2.
    EXPECT_EQ(b.Banco().NossoNumeroCheckDigit(t), u"2");
    EXPECT_EQ(b.Banco().SlipNossoNumeroText(t), u"24000000000000001-2");
    EXPECT_EQ(b.Cedente().Agencia(), u"01234");
    // The agency is held in five digits but printed in four. The digit after the code uses weights
    // 9 down to 2: 123456 gives 54 + 40 + 28 + 18 + 10 + 4 = 154, a multiple of 11, hence 0.
    EXPECT_EQ(b.Banco().SlipAccountText(t), u"1234/123456-0");
    const QString code = b.Banco().BuildBarcode(t);
    ASSERT_EQ(code.size(), 44);
    EXPECT_EQ(code.left(4), u"1049");
    // The wallet code is split up inside the free field: code 123456, its digit 0, "000", the 2 of
    // 24, "000", the 4 of 24, the last nine digits 000000001, and a digit over the 24 before it.
    // That last sum is 161, remainder 7.
    EXPECT_EQ(code.mid(19), u"1234560000200040000000017");
    EXPECT_EQ(b.Banco().PaymentPlaceText(), u"Preferencialmente nas Casas Lotéricas até o valor limite");
    ASSERT_EQ(b.Banco().OrientacoesBanco().size(), 1);
    EXPECT_TRUE(b.Banco().OrientacoesBanco().first().startsWith(u"SAC CAIXA: 0800 726 0101"));

    for (const char* wallet : {"09", ""}) {
        TFscTitulo& w = fixtures::plainTitle(b, QStringLiteral("2"));
        w.SetWalletCode(QLatin1String(wallet));
        EXPECT_EQ(messageOf([&] { b.Banco().BuildBarcode(w); }), u"Carteira Inválida.\r\nUtilize \"RG\" ou \"SR\"");
        QStringList lines;
        EXPECT_THROW(b.Banco().WriteDetail400(w, lines), Error);
        // The wallet must be refused before anything is appended; otherwise the caller would be
        // left with half a title in the remittance.
        EXPECT_TRUE(lines.isEmpty());
    }
}

TEST(Caixa, DetailFields)
{
    TFscBoleto b;
    fixtures::configureCedente(b, TFscTipoCobranca::cobCaixaEconomica);
    TFscTitulo& plain = fixtures::plainTitle(b, QStringLiteral("1"));
    plain.DocumentKind = QStringLiteral("NS");
    TFscTitulo& protested = fixtures::plainTitle(b, QStringLiteral("2"));
    protested.SetProtestDate(QDate(2025, 4, 25));
    protested.SetDocumentAmount(Money::fromUnits(150));
    protested.FinePercent = Money::fromUnits(2);
    protested.InterestAmount = Money::fromCents(10);
    protested.InterestDate = QDate(2025, 4, 11);
    protested.DiscountAmount = Money::fromUnits(1);
    protested.Messages = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    // Set just before the third title is made. The first two are still written with code 14
    // further down, although everything is written afterwards, so a title keeps the value that was
    // in force when it was created.
    b.Cedente().ResponEmissao = TFscResponEmissao::tbBancoEmite;
    fixtures::plainTitle(b, QStringLiteral("3"));   // the bank issues it

    const QStringList r = records400(b, 77);
    expectWidth(r, 400);
    ASSERT_EQ(r.size(), 1 + 1 + 2 + 1 + 1);
    EXPECT_EQ(at(r[0], 390, 394), u"00077");
    EXPECT_EQ(at(r[1], 57, 73), u"14" "000000000000001");
    EXPECT_EQ(at(r[1], 157, 160), u"0200");
    EXPECT_EQ(at(r[1], 392, 393), u"99");
    EXPECT_EQ(at(r[1], 148, 149), u"05");
    EXPECT_EQ(at(r[2], 157, 160), u"0100");
    EXPECT_EQ(at(r[2], 392, 393), u"15");
    // The fine is an amount here, not a percentage: 2 percent of 150.00 is 3.00, written as 300
    // cents.
    EXPECT_EQ(at(r[2], 352, 367), u"110425" "0000000300");   // the fine date repeats the interest date
    EXPECT_EQ(at(r[2], 174, 179), u"777777");
    EXPECT_EQ(at(r[2], 84, 84), u"1");
    EXPECT_EQ(at(r[3], 1, 1), u"2");
    EXPECT_EQ(at(r[3], 143, 262).trimmed(), u"A                                       B                                       C");
    EXPECT_EQ(at(r[3], 263, 382).trimmed(), u"");
    EXPECT_EQ(at(r[3], 395, 400), u"000004");
    EXPECT_EQ(at(r[4], 28, 29), u"11");
    // With the bank issuing the slip the code is 11 and the number "3" of the title is replaced by
    // 15 zeros.
    EXPECT_EQ(at(r[4], 57, 73), u"11" "000000000000000");
}

// ----------------------------------------------------------------- SICOOB

TEST(Sicoob, OwnNumberCheckDigitBarcodeAndSlipTexts)
{
    struct Case { const char* own; const char* digit; };
    // The digits agree with weights 3, 1, 9, 7 repeated from the left over agency (4), beneficiary
    // code (10) and own number (7), modulus 11. Number 1 gives 210, remainder 1, which yields 0;
    // number 2 gives 213, remainder 4, digit 7.
    const Case cases[] = {{"1", "0"}, {"2", "7"}};
    for (const auto& c : cases) {
        TFscBoleto b;
        fixtures::configureCedente(b, TFscTipoCobranca::cobBancoob);
        b.Cedente().CodigoCedente = QStringLiteral("123456");
        TFscTitulo& t = fixtures::plainTitle(b, QLatin1String(c.own));
        EXPECT_EQ(b.Banco().NossoNumeroCheckDigit(t), QLatin1String(c.digit)) << c.own;
        EXPECT_EQ(b.Banco().SlipNossoNumeroText(t), t.OurNumber() + u'-' + QLatin1String(c.digit));
    }
    TFscBoleto b;
    fixtures::configureCedente(b, TFscTipoCobranca::cobBancoob);
    b.Cedente().CodigoCedente = QStringLiteral("123456");
    TFscTitulo& t = fixtures::plainTitle(b, QStringLiteral("1"));
    const QString code = b.Banco().BuildBarcode(t);
    ASSERT_EQ(code.size(), 44);
    EXPECT_EQ(code.left(4), u"7569");
    // The 25 positions are wallet 1, agency 3069, "01", beneficiary code in 7 digits, own number
    // 0000001 with its digit 0, and "001".
    EXPECT_EQ(code.mid(19), u"1306901012345600000010001");
    t.SetWalletCode(QStringLiteral("2"));
    EXPECT_EQ(messageOf([&] { b.Banco().BuildBarcode(t); }), u"Carteira Inválida.\r\nUtilize \"1\" ou \"3\".");
    b.Cedente().CodigoCedente = QStringLiteral("1234567");
    // The last digit of the beneficiary code is printed as its check digit, so 1234567 becomes
    // 123456-7.
    EXPECT_EQ(b.Banco().SlipAccountText(t), u"3069/123456-7");
    b.Cedente().SetAgencia(QStringLiteral("30A9"));
    // The agency is part of the check digit calculation, so a letter in it must raise an Error.
    EXPECT_THROW(b.Banco().NossoNumeroCheckDigit(t), Error);
}

TEST(Sicoob, SegmentFields)
{
    TFscBoleto b;
    fixtures::configureCedente(b, TFscTipoCobranca::cobBancoob);
    b.Cedente().Nome = QStringLiteral("comercial em minúsculas");
    TFscTitulo& t = fixtures::plainTitle(b, QStringLiteral("0"));
    t.InterestAmount = Money::fromCents(50);
    t.InterestDate = QDate(2025, 4, 11);
    t.SetProtestDate(QDate(2025, 4, 15));
    t.Messages = {QStringLiteral("ABC"), QStringLiteral("DEF")};
    TFscTitulo& u = fixtures::plainTitle(b, QStringLiteral("2"));

    const QStringList r = records240(b, 9);
    expectWidth(r, 240);
    // Four segments for each of two titles, plus file header, lot header, lot trailer and file
    // trailer. The first title's segments are r[2] to r[5], the second's r[6] to r[9].
    ASSERT_EQ(r.size(), 4 * 2 + 4);
    // The beneficiary name keeps its lower case here, unlike the payer names checked in the
    // 400-column layouts.
    EXPECT_EQ(at(r[0], 73, 102).trimmed(), u"comercial em minúsculas");
    EXPECT_EQ(at(r[0], 158, 163), u"000009");
    EXPECT_EQ(at(r[1], 184, 191), u"00000009");
    // Segment P of the first title: own number of zeros without digit,
    // interest code 1, protest in 5 days.
    EXPECT_EQ(at(r[2], 9, 14), u"00001P");
    EXPECT_EQ(at(r[2], 38, 47), u"0000000000");
    EXPECT_EQ(at(r[2], 118, 141), u"1" "11042025" "000000000000050");
    EXPECT_EQ(at(r[2], 221, 223), u"105");
    EXPECT_EQ(t.InterestCode(), u"1");
    // The same two messages are laid out twice: in 40-column slots here, and run together without
    // padding in the next record.
    EXPECT_EQ(at(r[4], 100, 179), u"ABC"_s + QString(37, u' ') + u"DEF"_s + QString(37, u' '));
    EXPECT_EQ(at(r[5], 19, 218), u"ABCDEF"_s + QString(194, u' '));
    // The second title: no interest, no protest.
    EXPECT_EQ(at(r[6], 9, 14), u"00005P");
    // Number 2 ends in digit 9 here but in 7 in the test above, because the beneficiary code
    // differs and is part of the calculation.
    EXPECT_EQ(at(r[6], 38, 47), u"0000000029");
    EXPECT_EQ(at(r[6], 118, 141), u"0" "00000000" "000000000000000");
    EXPECT_EQ(at(r[6], 221, 223), u"300");
    EXPECT_EQ(u.InterestCode(), u"0");
    EXPECT_EQ(at(r[9], 9, 14), u"00008S");
    // The lot count is 10: eight segments plus the lot's header and trailer, followed by the 2
    // titles. The file trailer gives 1 lot and all 12 records.
    EXPECT_EQ(at(r[10], 18, 29), u"000010000002");
    EXPECT_EQ(at(r[11], 18, 29), u"000001000012");
}

// ------------------------------------------------------------------- HSBC

TEST(Hsbc, CnrOwnNumberAndBarcode)
{
    TFscBoleto b;
    fixtures::configureCedente(b, TFscTipoCobranca::cobHSBC);
    b.Cedente().CodigoCedente = QStringLiteral("1234567");
    TFscTitulo& t = b.NewTitle();
    t.SetWalletCode(QStringLiteral("CNR"));
    t.SetOurNumber(QStringLiteral("1"));
    t.SetDueDate(QDate(2024, 6, 15));
    t.SetDocumentAmount(Money::fromUnits(100));
    EXPECT_EQ(t.OurNumber(), u"0000000000001");
    // The three digits can be retraced with weights 9 down to 2 from the right, modulus 11, the
    // remainder itself. Number 1 gives 9, and 4 follows. Then 194 + code 1234567 + due date 150624
    // = 1385385, whose weighted sum 215 leaves 6. The due date and code must therefore be set
    // before the digit is asked for.
    EXPECT_EQ(b.Banco().NossoNumeroCheckDigit(t), u"946");
    EXPECT_EQ(b.Banco().SlipNossoNumeroText(t), u"0000000000001-946");
    // Day of the year in three digits, then the last digit of the year: 15 June 2024 is day 167 of
    // a leap year, hence 167 and 4.
    EXPECT_EQ(TFscBancoHSBC::HsbcJulianDate(QDate(2024, 6, 15)), u"1674");
    EXPECT_EQ(b.Banco().SlipAccountText(t), u"1234567");
    const QString code = b.Banco().BuildBarcode(t);
    ASSERT_EQ(code.size(), 44);
    EXPECT_TRUE(allDigits(code));
    EXPECT_EQ(code.left(4), u"3999");
    EXPECT_EQ(code.mid(19), u"1234567" "0000000000001" "1674" "2");
    // Not registered: no remittance record.
    QStringList lines;
    EXPECT_THROW(b.Banco().WriteDetail400(t, lines), Error);
}

TEST(Hsbc, CsbOwnNumberBarcodeAndWallets)
{
    TFscBoleto b;
    fixtures::configureCedente(b, TFscTipoCobranca::cobHSBC);
    TFscTitulo& t = fixtures::plainTitle(b, QStringLiteral("1"));
    EXPECT_EQ(t.OurNumber(), u"00001");
    EXPECT_EQ(b.Banco().SlipNossoNumeroText(t), u"00000000019");
    EXPECT_EQ(b.Banco().SlipAccountText(t), u"1234-7654321");
    const QString code = b.Banco().BuildBarcode(t);
    ASSERT_EQ(code.size(), 44);
    // The registered wallet has a free field of its own: own number with digit (11), agency,
    // account, the two account digits 67, "00" and "1".
    EXPECT_EQ(code.mid(19), u"00000000019" "1234" "12345" "67" "00" "1");

    const QString walletMessage = QStringLiteral("Carteira Inválida.\r\nUtilize \"CSB\", \"CNR\", \"1\" ou \"2\"");
    TFscTitulo& numeric = b.NewTitle();
    numeric.SetWalletCode(QStringLiteral("1"));
    EXPECT_EQ(numeric.WalletCode(), u"001");
    numeric.SetOurNumber(QStringLiteral("7"));
    EXPECT_TRUE(b.Banco().SlipNossoNumeroText(numeric).contains(u'-'));   // read as CNR
    EXPECT_EQ(messageOf([&] { b.Banco().BuildBarcode(numeric); }), walletMessage);
    TFscTitulo& abc = b.NewTitle();
    abc.SetWalletCode(QStringLiteral("ABC"));
    EXPECT_EQ(messageOf([&] { b.Banco().BuildBarcode(abc); }), walletMessage);
    TFscTitulo& early = b.NewTitle();
    // The wallet decides the length of the own number, 5 digits for CSB and 13 for CNR, so
    // numbering a title without a wallet is refused.
    EXPECT_EQ(messageOf([&] { early.SetOurNumber(QStringLiteral("1")); }),
              u"Banco HSBC requer que a carteira seja informada antes do Nosso Número.");
}

TEST(Hsbc, DetailFields)
{
    TFscBoleto b;
    fixtures::configureCedente(b, TFscTipoCobranca::cobHSBC);
    TFscTitulo& t24 = fixtures::plainTitle(b, QStringLiteral("1"));
    t24.Instruction1 = QStringLiteral("24");
    t24.FinePercent = Money::fromUnits(2);
    t24.Payer.PostalCode = QStringLiteral("12345678");
    TFscTitulo& t15 = fixtures::plainTitle(b, QStringLiteral("2"));
    t15.Instruction1 = QStringLiteral("15");
    t15.FinePercent = Money::fromUnits(2);
    t15.InterestDate = QDate(2024, 7, 10);
    t15.DocumentKind = QStringLiteral("DP");
    t15.Payer.PostalCode = QStringLiteral("12345-678");
    t15.SetProtestDate(QDate(2025, 4, 20));

    const QStringList r = records400(b);
    expectWidth(r, 400);
    ASSERT_EQ(r.size(), 4);
    EXPECT_EQ(at(r[0], 27, 44), u"0123455123412345" "67");
    EXPECT_EQ(at(r[1], 18, 35), u"0123455123412345" "67");
    EXPECT_EQ(at(r[1], 63, 73), u"00000000019");
    EXPECT_EQ(at(r[1], 148, 149), u"01");   // "DM" takes the bank's code
    // The same 2 percent fine takes a different form with each instruction. With 24 the field is
    // all digits; with 15 it holds the date 100724 from InterestDate, 0200 and three blanks.
    EXPECT_EQ(at(r[1], 206, 218), u"0000000200000");
    EXPECT_EQ(at(r[1], 327, 334), u"12345678");
    EXPECT_EQ(at(r[1], 391, 394), u"   9");
    EXPECT_EQ(at(r[2], 148, 149), u"01");
    EXPECT_EQ(at(r[2], 206, 218), u"1007240200   ");
    EXPECT_EQ(at(r[2], 327, 334), u"12345678");
    // The days to protest, 10, come before the closing 9. The title without a protest date leaves
    // them blank.
    EXPECT_EQ(at(r[2], 392, 394), u"109");
    EXPECT_EQ(at(r[3], 395, 400), u"000004");
}

TEST(Hsbc, ShortOwnNumberOnceACsbTitleWasNumbered)
{
    // The layout keeps the CSB length for the rest of its life.
    TFscBoleto b;
    fixtures::configureCedente(b, TFscTipoCobranca::cobHSBC);
    fixtures::plainTitle(b, QStringLiteral("1"));
    TFscTitulo& cnr = b.NewTitle();
    cnr.SetWalletCode(QStringLiteral("CNR"));
    cnr.SetOurNumber(QStringLiteral("1"));
    // On a fresh object the same CNR number is padded to 13 digits, as CnrOwnNumberAndBarcode
    // expects. The length is state of the bank object shared by its titles, so the order in which
    // titles are numbered matters.
    EXPECT_EQ(cnr.OurNumber(), u"00001");
    EXPECT_THROW(cnr.SetOurNumber(QStringLiteral("123456")), Error);
}

// ------------------------------------------------- every bank's fixture slips

TEST(AllBanks, BarcodeAndDigitableLineOfTheFixtureSlips)
{
    // Checked against an implementation of the FEBRABAN rules written apart
    // from this code.
    struct Case { TFscTipoCobranca tipo; int title; const char* barcode; const char* line; };
    // The line regroups the bar code. In the first row 3419 and 10900 form field 1 with digit 8,
    // 0000010123 field 2 with digit 8, 4567890000 field 3 with digit 7; then come the bar code's
    // check digit 9, the factor and the amount. Field digits use modulus 10: field 1 sums to 32,
    // hence 8.
    const Case cases[] = {
        {TFscTipoCobranca::cobItau, 0, "34199104700000150001090000000101234567890000",
         "34191.09008 00000.101238 45678.900007 9 10470000015000"},
        {TFscTipoCobranca::cobItau, 1, "34191107900001234561090000000281234567890000",
         "34191.09008 00000.281238 45678.900007 1 10790000123456"},
        {TFscTipoCobranca::cobBradesco, 0, "23797104700000150001234090000000000100123450",
         "23791.23405 90000.000001 01001.234507 7 10470000015000"},
        {TFscTipoCobranca::cobBradesco, 1, "23794107900001234561234090000000000200123450",
         "23791.23405 90000.000001 02001.234505 4 10790000123456"},
        {TFscTipoCobranca::cobBancoDoBrasil, 0, "00191104700000150000000001234567000000000117",
         "00190.00009 01234.567004 00000.001172 1 10470000015000"},
        {TFscTipoCobranca::cobBancoDoBrasil, 1, "00197107900001234560000001234567000000000217",
         "00190.00009 01234.567004 00000.002170 7 10790000123456"},
        {TFscTipoCobranca::cobSantander, 0, "03394104700000150009123456700000000000190101",
         "03399.12347 56700.000005 00001.901016 4 10470000015000"},
        {TFscTipoCobranca::cobSantander, 1, "03398107900001234569123456700000000000270101",
         "03399.12347 56700.000005 00002.701019 8 10790000123456"},
        {TFscTipoCobranca::cobCaixaEconomica, 0, "10491104700000150001234560000100040000000013",
         "10491.23456 60000.100044 00000.000133 1 10470000015000"},
        {TFscTipoCobranca::cobCaixaEconomica, 1, "10491107900001234561234560000100040000000021",
         "10491.23456 60000.100044 00000.000216 1 10790000123456"},
        {TFscTipoCobranca::cobBancoob, 0, "75697104700000150001306901123456700000011001",
         "75691.30698 01123.456707 00000.110015 7 10470000015000"},
        {TFscTipoCobranca::cobBancoob, 1, "75694107900001234561306901123456700000029001",
         "75691.30698 01123.456707 00000.290015 4 10790000123456"},
        {TFscTipoCobranca::cobHSBC, 0, "39993104700000150000000000001912341234567001",
         "39990.00007 00001.912344 12345.670017 3 10470000015000"},
        {TFscTipoCobranca::cobHSBC, 1, "39999107900001234560000000002712341234567001",
         "39990.00007 00002.712347 12345.670017 9 10790000123456"},
    };
    for (const auto& c : cases) {
        // A new object for each row keeps lengths and wallets changed by one case away from the
        // next.
        TFscBoleto b;
        fixtures::configure(b, c.tipo);
        TFscTitulo& t = *b.Titles().at(c.title);
        const QString code = b.Banco().BuildBarcode(t);
        EXPECT_EQ(code, QLatin1String(c.barcode)) << b.Banco().Nome().toStdString() << " " << c.title;
        // The line is built from the computed bar code, not the expected one, so a wrong bar code
        // normally fails both checks. Start with the first failure.
        EXPECT_EQ(b.Banco().DigitableLine(code), QLatin1String(c.line)) << b.Banco().Nome().toStdString();
    }
}
