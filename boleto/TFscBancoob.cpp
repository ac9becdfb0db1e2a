/*
 * Builds bar codes, slip texts and CNAB 240 remittance records for bank 756. Each public method
 * reads the title passed in and the cedente of the owning boleto, and returns finished text. For a
 * remittance, GerarRemessa240 must run first because it restarts the segment counter, then
 * WriteDetail240 once per title, then WriteTrailer240. Each of these returns several records
 * joined by CRLF as one string, and the trailer derives its counts from how many such strings the
 * caller has collected. The our-number check digit is shared by the bar code, the slip and segment
 * P, so a change to it reaches all three.
 */
#include "boleto/TFscBancoob.h"

#include "boleto/BoletoError.h"
#include "boleto/CnabText.h"

#include <QMap>

namespace boleto {

using namespace cnab;

namespace {

// The map is a function-local static, built on the first call, so the returned reference stays
// valid for the life of the program.
const QMap<QString, QString>& documentKinds()
{
    static const QMap<QString, QString> codes = {
        {QStringLiteral("CH"), QStringLiteral("01")},  {QStringLiteral("DM"), QStringLiteral("02")},
        {QStringLiteral("DMI"), QStringLiteral("03")}, {QStringLiteral("DS"), QStringLiteral("04")},
        {QStringLiteral("DSI"), QStringLiteral("05")}, {QStringLiteral("DR"), QStringLiteral("06")},
        {QStringLiteral("LC"), QStringLiteral("07")},  {QStringLiteral("NCC"), QStringLiteral("08")},
        {QStringLiteral("NCE"), QStringLiteral("09")}, {QStringLiteral("NCI"), QStringLiteral("10")},
        {QStringLiteral("NCR"), QStringLiteral("11")}, {QStringLiteral("NP"), QStringLiteral("12")},
        {QStringLiteral("NPR"), QStringLiteral("13")}, {QStringLiteral("TM"), QStringLiteral("14")},
        {QStringLiteral("TS"), QStringLiteral("15")},  {QStringLiteral("NS"), QStringLiteral("16")},
        {QStringLiteral("RC"), QStringLiteral("17")},  {QStringLiteral("FAT"), QStringLiteral("18")},
        {QStringLiteral("ND"), QStringLiteral("19")},  {QStringLiteral("AP"), QStringLiteral("20")},
        {QStringLiteral("ME"), QStringLiteral("21")},  {QStringLiteral("PC"), QStringLiteral("22")},
        {QStringLiteral("NF"), QStringLiteral("23")},  {QStringLiteral("DD"), QStringLiteral("24")},
        {QStringLiteral("BDP"), QStringLiteral("32")}, {QStringLiteral("OU"), QStringLiteral("99")},
    };
    return codes;
}

// Used for the payer and the guarantor in segment Q. A person kind that is neither of the two
// gives 9, whereas a guarantor without a tax id never gets here and is written as 0.
QString inscription(TFscPessoa p)
{
    switch (p) {
    case TFscPessoa::pFisica: return QStringLiteral("1");
    case TFscPessoa::pJuridica: return QStringLiteral("2");
    default: return QStringLiteral("9");
    }
}

// File and batch headers know only CPF (1) and CNPJ (2).
QString cedenteInscription(TFscPessoa p)
{
    return p == TFscPessoa::pJuridica ? QStringLiteral("2") : QStringLiteral("1");
}

// CNAB date fields are eight digits, so a missing date must be zeros, not blanks. The date also
// gives way to zeros when its condition is false: a discount date with no discount amount is
// written as 00000000.
QString orZeros(QDate d, bool condition)
{
    return condition && d.isValid() ? date8(d) : QStringLiteral("00000000");
}

} // namespace

// These values steer the setters of the title and the cedente as well as this class. WalletLength
// 1 turns a typed "01" into "1", the form BuildBarcode compares against, and AccountLength 12 pads
// the account to the twelve positions it takes in the headers and in segment P.
TFscBancoob::TFscBancoob(TFscBanco& owner)
    : TFscBancoClass(owner)
{
    Numero = 756;
    Digito = 0;
    Nome = QStringLiteral("SICOOB");
    TamanhoMaximoNossoNum = 7;
    WalletLength = 1;
    AccountLength = 12;
    AllowedInterestCodes = QStringLiteral("012");
    LayoutVersaoArquivo = 81;
    LayoutVersaoLote = 40;
}

// Weighs the 21 digits of agency (4), cedente code (10) and our number (7) with the repeating
// 3-1-9-7 pattern, modulo 11. With 0001, 0000000001 and 0000002 the sum is 1*7 + 1*1 + 2*3 = 14,
// the remainder 3 and the digit 11 - 3 = 8.
QString TFscBancoob::NossoNumeroCheckDigit(TFscTitulo& t)
{
    const TFscCedente& c = Cedente();
    const QString s = Z(c.Agencia(), 4) + Z(c.CodigoCedente, 10) + Z(t.OurNumber().trimmed(), 7);
    static const QString weights = QStringLiteral("319731973197319731973");
    int64_t sum = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t u = s.at(i).unicode();
        // A letter or sign in the agency, the cedente code or our number stops here with an error,
        // since it would otherwise enter the sum as a meaningless value.
        if (u < '0' || u > '9')
            throw Error(QStringLiteral("'%1' não é um número inteiro válido").arg(s.at(i)));
        // Digits past the 21 weights count as zero, which keeps the index inside the string.
        const int w = i < weights.size() ? weights.at(i).unicode() - '0' : 0;
        sum += int64_t(u - '0') * w;
    }
    int64_t d = 11 - sum % 11;
    // Remainders 0 and 1 give 11 and 10, which do not fit one digit; both become 0.
    if (d > 9)
        d = 0;
    return QString::number(d);
}

// Lays out the 43 digits that precede the general check digit: bank 3, currency 1, due factor and
// amount 14 together, then a free field of wallet 1, agency 4, modality 2, cedente code 7, our
// number with its digit 8, and the fixed 001. Changing any width shifts the rest of the code.
QString TFscBancoob::BuildBarcode(TFscTitulo& t)
{
    // The comparison is on exact text, so it relies on SetWalletCode having reduced the wallet to
    // one digit.
    if (t.WalletCode() != QLatin1String("1") && t.WalletCode() != QLatin1String("3"))
        throw Error(QStringLiteral("Carteira Inválida.\r\nUtilize \"1\" ou \"3\"."));
    const TFscCedente& c = Cedente();
    // Seven digits of our number plus the check digit make the eight positions that left(8) keeps.
    const QString n = t.OurNumber() + NossoNumeroCheckDigit(t);
    const QString code43 = Z(Numero, 3) + QLatin1Char('9') + DueDateFactor(t.DueDate())
                           + BarcodeAmount(t) + Z(t.WalletCode(), 1) + Z(digits(c.Agencia()), 4)
                           + Z(c.Modalidade.trimmed(), 2) + Z(c.CodigoCedente.trimmed(), 7) + Z(n.left(8), 8)
                           + QStringLiteral("001");
    return WithCheckDigit(code43);
}

QString TFscBancoob::SlipNossoNumeroText(TFscTitulo& t)
{
    return t.OurNumber() + QLatin1Char('-') + NossoNumeroCheckDigit(t);
}

// The last character of the cedente code is shown as its check digit: agency 3001 and code 12345
// print as 3001/1234-5.
QString TFscBancoob::SlipAccountText(TFscTitulo&)
{
    const TFscCedente& c = Cedente();
    return c.Agencia() + QLatin1Char('/') + c.CodigoCedente.left(c.CodigoCedente.size() - 1) + QLatin1Char('-')
           + c.CodigoCedente.right(1);
}

// Returns the file header and the batch header as one string. WriteTrailer240 counts on that: it
// takes the first list entry as headers and the remaining ones as titles.
QString TFscBancoob::GerarRemessa240(int number)
{
    // Restarts the segment numbering, so a second remittance from the same object begins at 1
    // again.
    m_segments = 0;
    const TFscCedente& c = Cedente();
    const QString kind = cedenteInscription(c.TipoInscricao);
    // The clock is read once, so the date and time in the file header and the date in the batch
    // header agree even around midnight.
    const QDateTime now = NowTime();

    // Positions are 1-based and inclusive, and the fields run in order without gaps up to 240.
    // Changing one range means adjusting its neighbours.
    Record file(240);
    file.Z(1, 3, Numero)
        .zeros(4, 7)
        .lit(8, 8, QStringLiteral("0"))
        .blanks(9, 17)
        .lit(18, 18, kind)
        .Z(19, 32, digits(c.CNPJCPF()))
        .blanks(33, 52)
        .lit(53, 53, QStringLiteral("0"))
        .Z(54, 57, digits(c.Agencia()))
        .ZR(58, 58, c.AgenciaDigito)
        .Z(59, 70, digits(c.Conta()))
        .ZR(71, 71, c.ContaDigito)
        .B(72, 72, c.DigitoVerificadorAgenciaConta)
        .B(73, 102, c.Nome)
        .B(103, 132, QStringLiteral("SICOOB"))
        .blanks(133, 142)
        .lit(143, 143, QStringLiteral("1"))
        .lit(144, 151, date8(now.date()))
        .lit(152, 157, now.time().toString(QStringLiteral("HHmmss")))
        .Z(158, 163, digits(QString::number(number)))
        .Z(164, 166, LayoutVersaoArquivo)
        .zeros(167, 171)
        .blanks(172, 240);

    Record batch(240);
    batch.Z(1, 3, Numero)
        .lit(4, 7, QStringLiteral("0001"))
        .lit(8, 8, QStringLiteral("1"))
        .lit(9, 9, QStringLiteral("R"))
        .lit(10, 11, QStringLiteral("01"))
        .blanks(12, 13)
        .Z(14, 16, LayoutVersaoLote)
        .blanks(17, 17)
        .lit(18, 18, kind)
        .Z(19, 33, digits(c.CNPJCPF()))
        .blanks(34, 53)
        .lit(54, 54, QStringLiteral("0"))
        .Z(55, 58, digits(c.Agencia()))
        .Z(59, 59, c.AgenciaDigito)
        .Z(60, 71, digits(c.Conta()))
        .Z(72, 72, c.ContaDigito)
        .blanks(73, 73)
        .B(74, 103, c.Nome)
        .blanks(104, 183)
        .Z(184, 191, number)
        .lit(192, 199, date8(now.date()))
        .zeros(200, 207)
        .blanks(208, 240);

    return file.text() + QStringLiteral("\r\n") + batch.text();
}

// Returns segments P, Q, R and S of one title, joined by CRLF as a single string. It can change
// the title: an empty interest code is filled in here.
QString TFscBancoob::WriteDetail240(TFscTitulo& t)
{
    const TFscCedente& c = Cedente();
    const TFscSacado& p = t.Payer;

    // An our number that is empty or all zeros is written as it stands, without a check digit.
    // Otherwise the digit is added and the slip's hyphen dropped: 0000002-8 goes into segment P as
    // 00000028.
    bool allZeros = true;
    for (QChar ch : t.OurNumber())
        allZeros = allZeros && ch == QLatin1Char('0');
    const QString ourNumberField = allZeros ? t.OurNumber() : SlipNossoNumeroText(t).remove(QLatin1Char('-'));

    // The messages run together without a separator. Line breaks are removed because a break
    // inside segment S would cut the fixed-width record in two.
    QString messageText = t.Messages.join(QString());
    messageText.remove(QLatin1Char('\r'));
    messageText.remove(QLatin1Char('\n'));
    const QString movement = QStringLiteral("01");
    const QString acceptance = t.Acceptance == 0 ? QStringLiteral("A") : QStringLiteral("N");
    QString emission;
    switch (c.ResponEmissao) {
    case TFscResponEmissao::tbCliEmite: emission = QStringLiteral("2"); break;
    case TFscResponEmissao::tbBancoEmite: emission = QStringLiteral("1"); break;
    case TFscResponEmissao::tbBancoReemite: emission = QStringLiteral("3"); break;
    case TFscResponEmissao::tbBancoNaoReemite: emission = QStringLiteral("4"); break;
    }
    const QString distribution = t.BankIssues ? QStringLiteral("1") : QStringLiteral("2");
    const QString interestDate = orZeros(t.InterestDate, t.InterestAmount.isPositive());
    const QString discountDate = orZeros(t.DiscountDate, t.DiscountAmount.isPositive());
    const QString protestCode = t.MarkedForProtest() ? QStringLiteral("1") : QStringLiteral("3");
    // With no interest code set, the amount decides: a positive amount gives 1, otherwise 0. Both
    // codes are in AllowedInterestCodes, so the setter accepts them. This must come before
    // interestValue and segment P, which read the code.
    if (t.InterestCode().isEmpty()) {
        t.SetInterestCode(QStringLiteral("0"));
        if (t.InterestAmount.isPositive())
            t.SetInterestCode(QStringLiteral("1"));
    }
    // Code 0 forces fifteen zeros even if an interest amount is present, so code and value cannot
    // contradict each other.
    const QString interestValue = t.InterestCode() == QLatin1String("0") ? QString(15, QLatin1Char('0'))
                                                                         : Z(cents(t.InterestAmount), 15);
    // A blank modality is sent as 02.
    const QString modality = c.Modalidade.trimmed().isEmpty() ? QStringLiteral("02") : Z(c.Modalidade, 2);
    const QString secondDiscountDate = orZeros(t.DiscountDate2, t.DiscountAmount2.isPositive());
    const QString guarantorKind = p.Guarantor.TaxId.isEmpty() ? QStringLiteral("0") : inscription(p.Guarantor.PersonKind);

    // Writes the first 17 positions shared by the four segments and advances the counter. It must
    // be called in the order the segments are output: the first title gets 1 to 4, the second 5 to
    // 8.
    auto head = [&](Record& r, QChar segment) {
        r.Z(1, 3, Numero)
            .lit(4, 7, QStringLiteral("0001"))
            .lit(8, 8, QStringLiteral("3"))
            .Z(9, 13, ++m_segments)
            .lit(14, 14, QString(segment))
            .blanks(15, 15)
            .lit(16, 17, movement);
    };

    Record sp(240);
    head(sp, QLatin1Char('P'));
    sp.lit(18, 18, QStringLiteral("0"))
        .Z(19, 22, digits(c.Agencia()))
        .Z(23, 23, c.AgenciaDigito)
        .Z(24, 35, digits(c.Conta()))
        .Z(36, 36, c.ContaDigito)
        .blanks(37, 37)
        .Z(38, 47, ourNumberField)
        .lit(48, 49, QStringLiteral("01"))
        .lit(50, 51, modality)
        .lit(52, 52, QStringLiteral("4"))
        .blanks(53, 57)
        .B(58, 58, t.WalletCode())
        .lit(59, 59, QStringLiteral("0"))
        .blanks(60, 60)
        .lit(61, 61, emission)
        .lit(62, 62, distribution)
        .B(63, 77, t.DocumentNumber)
        .lit(78, 85, date8(t.DueDate()))
        .Z(86, 100, cents(t.DocumentAmount()))
        .zeros(101, 105)
        .blanks(106, 106)
        .B(107, 108, MappedDocumentKind(documentKinds(), t.DocumentKind))
        .lit(109, 109, acceptance)
        .lit(110, 117, date8(t.DocumentDate))
        .ZR(118, 118, t.InterestCode())
        .lit(119, 126, interestDate)
        .lit(127, 141, interestValue)
        .B(142, 142, DiscountTypeCode(t.DiscountType1))
        .lit(143, 150, discountDate)
        .Z(151, 165, t.DiscountAmount.isPositive() ? cents(t.DiscountAmount) : 0)
        .Z(166, 180, cents(t.IofAmount))
        .Z(181, 195, cents(t.RebateAmount))
        .B(196, 220, t.CompanyReference)
        .lit(221, 221, protestCode)
        .Z(222, 223, t.ProtestDays)
        .lit(224, 224, QStringLiteral("0"))
        .blanks(225, 227)
        .lit(228, 229, QStringLiteral("09"))
        .zeros(230, 239)
        .blanks(240, 240);

    Record sq(240);
    head(sq, QLatin1Char('Q'));
    sq.lit(18, 18, inscription(p.PersonKind))
        .Z(19, 33, digits(p.TaxId))
        .B(34, 73, p.Name)
        .B(74, 113, p.Street + QLatin1Char(' ') + p.Number + QLatin1Char(' ') + p.Complement)
        .B(114, 128, p.District)
        // CEP and suffix are numeric in the bank's segment Q: the digits
        .Z(129, 136, digits(p.PostalCode))
        .B(137, 151, p.City)
        .B(152, 153, p.State)
        .lit(154, 154, guarantorKind)
        .Z(155, 169, digits(p.Guarantor.TaxId))
        // the sacador/avalista's name takes the segment's 40 positions
        .B(170, 209, p.Guarantor.Name)
        .zeros(210, 212)
        .blanks(213, 240);

    // FinePercent holds either a percentage or, with FineIsFixedAmount, a sum of money. Position
    // 66 tells the bank which: 0 for no fine, 1 for a fixed amount, 2 for a percentage; the value
    // goes into the same field in both cases.
    const bool fine = t.FinePercent.isPositive();
    Record sr(240);
    head(sr, QLatin1Char('R'));
    sr.B(18, 18, DiscountTypeCode(t.DiscountType2))
        .lit(19, 26, secondDiscountDate)
        .Z(27, 41, t.DiscountAmount2.isPositive() ? cents(t.DiscountAmount2) : 0)
        .lit(42, 42, QStringLiteral("0"))
        .zeros(43, 50)
        .zeros(51, 65)
        .lit(66, 66, !fine ? QStringLiteral("0") : t.FineIsFixedAmount ? QStringLiteral("1") : QStringLiteral("2"))
        .lit(67, 74, t.FineDate.isValid() ? date8(t.FineDate) : QStringLiteral("00000000"))
        .Z(75, 89, fine ? cents(t.FinePercent) : 0)
        .blanks(90, 99)
        .B(100, 139, t.Messages.size() > 0 ? t.Messages.at(0) : QString())
        .B(140, 179, t.Messages.size() > 1 ? t.Messages.at(1) : QString())
        .blanks(180, 199)
        .lit(200, 207, t.PaymentDeadline.isValid() ? date8(t.PaymentDeadline) : QStringLiteral("00000000"))
        .zeros(208, 210)
        .zeros(211, 215)
        .blanks(216, 216)
        .zeros(217, 228)
        .blanks(229, 230)
        .lit(231, 231, QStringLiteral("0"))
        .blanks(232, 240);

    Record ss(240);
    head(ss, QLatin1Char('S'));
    ss.lit(18, 18, QStringLiteral("3"));
    // Cuts the joined messages into five blocks of 40, from positions 19-58 to 179-218. Characters
    // after the 200th are dropped, and a short text leaves the later blocks empty.
    for (int i = 0; i < 5; ++i) {
        const int from = 19 + i * 40;
        ss.B(from, from + 39, messageText.mid(i * 40, 40));
    }
    ss.blanks(219, 240);

    return sp.text() + QStringLiteral("\r\n") + sq.text() + QStringLiteral("\r\n") + sr.text()
           + QStringLiteral("\r\n") + ss.text();
}

// Must be called before the trailer itself is added to the list, because the count is taken from
// the list's size.
QString TFscBancoob::WriteTrailer240(const QStringList& lines)
{
    // One entry holds both headers and each title adds one, so four entries mean three titles.
    const int64_t titles = int64_t(lines.size()) - 1;
    // The total is summed from the boleto's titles, not from the lines, so both must describe the
    // same set. The sum can overflow Money, which GenerateRemittance turns into an Error.
    Money total;
    for (const auto& t : Boleto().Titles())
        total += t->DocumentAmount();
    Record batch(240);
    batch.Z(1, 3, Numero)
        .lit(4, 7, QStringLiteral("0001"))
        .lit(8, 8, QStringLiteral("5"))
        .blanks(9, 17)
        .Z(18, 23, titles * 4 + 2)
        .Z(24, 29, titles)
        // the bank checks the batch by the count and the total of its
        // simple-collection titles: the total goes beside the count
        .Z(30, 46, cents(total))
        .zeros(47, 52)
        .zeros(53, 69)
        .zeros(70, 115)
        .blanks(116, 240);
    Record file(240);
    file.Z(1, 3, Numero)
        .lit(4, 7, QStringLiteral("9999"))
        .lit(8, 8, QStringLiteral("9"))
        .blanks(9, 17)
        .lit(18, 23, QStringLiteral("000001"))
        .Z(24, 29, titles * 4 + 4)
        .zeros(30, 35)
        .blanks(36, 240);
    return batch.text() + QStringLiteral("\r\n") + file.text();
}

} // namespace boleto
