/*
 * Computes HSBC's own-number digits, slip texts and bar code, and writes the CNAB 400 remittance,
 * branching on whether the title's wallet is "CSB" or "CNR". SlipNossoNumeroText joins the number
 * to its digits, and both the bar code and the detail record take the CSB number from there. A
 * remittance is built in one list of lines: the header goes in first, then one detail per title,
 * then the trailer, and the details and trailer take their sequence number from the size of that
 * list. Unusable input, such as another wallet or a malformed number, ends in an Error.
 */
#include "boleto/TFscBancoHSBC.h"

#include "boleto/BoletoError.h"
#include "boleto/CnabText.h"

#include <QMap>

namespace boleto {

using namespace cnab;

namespace {

// The comparison is exact and does not trim, so a wallet code with a blank beside it does not
// count as CSB.
bool isCsb(const TFscTitulo& t)
{
    return t.WalletCode() == QLatin1String("CSB");
}

// Positions 148 to 149 hold the bank's two-digit code of the document
// kind. The suite's default kind "DM" (duplicata mercantil) is sent as the
// duplicata's code 01, as "DP" is, instead of the letters themselves, which
// are no code of the bank's table; a kind the table lacks is refused
// (MappedDocumentKind) rather than sent as letters the bank would reject.
const QMap<QString, QString>& documentKinds()
{
    static const QMap<QString, QString> codes = {
        {QStringLiteral("DM"), QStringLiteral("01")}, {QStringLiteral("DP"), QStringLiteral("01")}, {QStringLiteral("NP"), QStringLiteral("02")},
        {QStringLiteral("NS"), QStringLiteral("03")}, {QStringLiteral("RC"), QStringLiteral("05")},
        {QStringLiteral("DS"), QStringLiteral("10")}, {QStringLiteral("SD"), QStringLiteral("08")},
        {QStringLiteral("CE"), QStringLiteral("09")}, {QStringLiteral("PD"), QStringLiteral("98")},
    };
    return codes;
}

// A person kind other than the two listed is sent as 99 rather than refused.
QString personCode(TFscPessoa p)
{
    switch (p) {
    case TFscPessoa::pFisica: return QStringLiteral("01");
    case TFscPessoa::pJuridica: return QStringLiteral("02");
    default: return QStringLiteral("99");
    }
}

// Reads a whole number strictly: blanks around it are dropped, but a sign, a point, a letter or an
// empty text throws. NossoNumeroCheckDigit adds such numbers up, and bad text quietly taken as 0
// would give a plausible but wrong digit.
uint64_t decimalNumber(const QString& text)
{
    const QString t = text.trimmed();
    bool ok = !t.isEmpty();
    for (QChar c : t)
        ok = ok && c.unicode() >= '0' && c.unicode() <= '9';
    // toULongLong clears ok when the value exceeds 64 bits, so an overflow ends in the same error
    // as a stray letter.
    const qulonglong v = ok ? t.toULongLong(&ok) : 0;
    if (!ok)
        throw Error(QStringLiteral("'%1' não é um número inteiro válido").arg(text));
    return v;
}

} // namespace

TFscBancoHSBC::TFscBancoHSBC(TFscBanco& owner)
    : TFscBancoClass(owner)
{
    Numero = 399;
    Digito = 9;
    Nome = QStringLiteral("HSBC");
    TamanhoMaximoNossoNum = 13;
    AgencyLength = 4;
    AccountLength = 5;
    WalletLength = 3;
}

int TFscBancoHSBC::NossoNumeroMaxLength(const QString& wallet, const QString&, const QString&)
{
    const QString w = wallet.trimmed();
    // The permitted length depends on the wallet, so a blank one is refused instead of being given
    // a default.
    if (w.isEmpty())
        throw Error(QStringLiteral("Banco HSBC requer que a carteira seja informada antes do Nosso Número."));
    if (w == QLatin1String("CSB")) {
        TamanhoMaximoNossoNum = 5;
        return 5;
    }
    return TamanhoMaximoNossoNum;
}

// The calculator is reset first because SlipNossoNumeroText uses the same m_calc with another end
// weight.
QString TFscBancoHSBC::HsbcModulus11(const QString& digitsText)
{
    m_calc.SetStandard();
    return QString::number(m_calc.Calculate(digitsText).digit);
}

// The result has four characters in either case, as the bar code's fixed layout needs. 1 February
// 2024 is day 32, which gives "032" and "4", so "0324"; an invalid date gives "0000".
QString TFscBancoHSBC::HsbcJulianDate(QDate d)
{
    if (!d.isValid())
        return QStringLiteral("0000");
    return Z(d.dayOfYear(), 3) + QString::number(d.year()).right(1);
}

// Returns three characters: a first digit over the 13-digit number, the constant 4, and a second
// digit over a sum. With a first digit of 7 and a second of 2 the result is "742".
QString TFscBancoHSBC::NossoNumeroCheckDigit(TFscTitulo& t)
{
    const QString m = Z(t.OurNumber().right(13), 13);
    const QString first = HsbcModulus11(m) + QLatin1Char('4');
    // The number with "first" appended has 15 digits, so adding the six-digit date stays far
    // inside 64 bits. The due date is part of the sum, so changing it can change the last digit of
    // a number already printed. A cedente code that is blank or not numeric throws here.
    const uint64_t sum = decimalNumber(m + first) + decimalNumber(Cedente().CodigoCedente)
                         + decimalNumber(date6(t.DueDate()));
    return first + HsbcModulus11(QString::number(sum));
}

QString TFscBancoHSBC::SlipNossoNumeroText(TFscTitulo& t)
{
    if (!isCsb(t))
        return t.OurNumber() + QLatin1Char('-') + NossoNumeroCheckDigit(t);
    const QString& n = t.OurNumber();
    // A number of six or more characters is taken to hold the prefix already; a shorter one gets
    // the Convenio in front. Convenio "12345" and number "00678" give "1234500678", and the digit
    // makes it eleven.
    const QString s = n.size() >= 6 ? n.right(10) : Z(Cedente().Convenio.trimmed(), 5) + n.right(5);
    m_calc.SetStandard();
    // This digit uses weights that end at 7. The standard settings are put back right after the
    // calculation, so that the next user of m_calc does not inherit the shorter range.
    m_calc.EndWeight = 7;
    const int digit = m_calc.Calculate(s).digit;
    m_calc.SetStandard();
    return s.right(10) + QString::number(digit);
}

QString TFscBancoHSBC::SlipAccountText(TFscTitulo& t)
{
    const TFscCedente& c = Cedente();
    return isCsb(t) ? c.Agencia() + QLatin1Char('-') + c.CodigoCedente : c.CodigoCedente;
}

QString TFscBancoHSBC::BuildBarcode(TFscTitulo& t)
{
    QString type;
    if (t.WalletCode() == QLatin1String("CSB"))
        type = QStringLiteral("1");
    else if (t.WalletCode() == QLatin1String("CNR"))
        type = QStringLiteral("2");
    else
        throw Error(QStringLiteral("Carteira Inválida.\r\nUtilize \"CSB\", \"CNR\", \"1\" ou \"2\""));
    const TFscCedente& c = Cedente();
    // This runs for CNR too, although that branch takes the bare own number. A CNR title whose
    // cedente code is not a number therefore throws here, from NossoNumeroCheckDigit.
    const QString n = SlipNossoNumeroText(t);
    QString rest = DueDateFactor(t.DueDate()) + BarcodeAmount(t);
    // Both branches must yield 25 digits after the due date factor and the amount: 11 + 4 + 5 + 2
    // + 2 + 1 for CSB, 7 + 13 + 4 + 1 for CNR.
    if (type == QLatin1String("1"))
        // Own number with its digit in the eleven positions 20 to 30.
        rest += Z(n.right(11), 11) + Z(digits(c.Agencia()), 4) + Z(digits(c.Conta()), 5)
                + Z(digits(c.ContaDigito), 2) + QStringLiteral("00") + QStringLiteral("1");
    else
        rest += Z(c.CodigoCedente.trimmed(), 7) + Z(t.OurNumber().right(13), 13) + HsbcJulianDate(t.DueDate())
                + QStringLiteral("2");
    // The check digit is computed over the 43 other digits and then placed fifth, between the bank
    // and currency digits and the rest.
    const QString head = QString::number(Numero) + QLatin1Char('9');
    return head + BarcodeCheckDigit(head + rest) + rest;
}

// The remittance number is ignored. The sequence is the constant 000001, so the header has to be
// the first record in the list.
void TFscBancoHSBC::GerarRemessa400(int, QStringList& lines)
{
    const TFscCedente& c = Cedente();
    const QString agency = Z(digits(c.Agencia()), 4);
    const QString account = Z(digits(c.Conta()) + c.ContaDigito, 7);
    Record r(400);
    r.lit(1, 1, QStringLiteral("0"))
        .lit(2, 2, QStringLiteral("1"))
        .lit(3, 9, QStringLiteral("REMESSA"))
        .lit(10, 11, QStringLiteral("01"))
        .B(12, 26, QStringLiteral("COBRANCA"))
        .lit(27, 27, QStringLiteral("0"))
        .lit(28, 31, agency)
        .lit(32, 33, QStringLiteral("55"))
        .lit(34, 37, agency)
        .lit(38, 44, account)
        .blanks(45, 46)
        .B(47, 76, c.Nome)
        .lit(77, 79, QStringLiteral("399"))
        .B(80, 94, QStringLiteral("HSBC"))
        .lit(95, 100, date6(Today()))
        .lit(101, 105, QStringLiteral("01600"))
        .lit(106, 108, QStringLiteral("BPI"))
        .blanks(109, 110)
        .lit(111, 117, QStringLiteral("LANCV08"))
        .blanks(118, 394)
        .lit(395, 400, QStringLiteral("000001"));
    appendText(lines, upperText(r.text()));
}

// A title of another wallet throws before anything is appended, so the list stays as it was.
void TFscBancoHSBC::WriteDetail400(TFscTitulo& t, QStringList& lines)
{
    // Titles of the CNR wallet are not registered with the bank; their own
    // number does not fit the record either.
    if (!isCsb(t))
        throw Error(QStringLiteral("Banco HSBC: somente títulos da carteira \"CSB\" vão na remessa."));
    const TFscCedente& c = Cedente();
    const TFscSacado& p = t.Payer;
    const QString agency = Z(digits(c.Agencia()), 4);
    const QString account = Z(digits(c.Conta()) + c.ContaDigito, 7);
    const QString discountDate = date6Since2000(t.DiscountDate);
    const QDate due = t.DueDate();

    // Each form of this field must fill 13 positions, 206 to 218, and the first instruction
    // decides which is used. It stays all zeros without a fine, or with an instruction not listed
    // below. For instruction 15, a fine of 2.00 gives the interest date, "0200" and three blanks.
    QString fineField(13, QLatin1Char('0'));
    if (t.FinePercent.isPositive()) {
        const QString i1 = t.Instruction1.trimmed();
        // The fine as an amount: 2% of 1,000.00 is 2000 cents, which instructions 22 and 24 send
        // as "0000002000".
        const int64_t fineCents = percentOfInCents(t.DocumentAmount(), t.FinePercent);
        const int64_t days = daysBetween(t.InterestDate, due);
        if (i1 == QLatin1String("15") || i1 == QLatin1String("16"))
            fineField = date6(t.InterestDate) + Z(cents(t.FinePercent), 4) + QStringLiteral("   ");
        else if (i1 == QLatin1String("22"))
            fineField = Z(fineCents, 10) + Z(days, 3);
        else if (i1 == QLatin1String("24"))
            fineField = Z(fineCents, 10) + QStringLiteral("000");
        else if (i1 == QLatin1String("73") || i1 == QLatin1String("74"))
            fineField = QStringLiteral("      ") + Z(cents(t.FinePercent), 4) + Z(days, 3);
    }
    // Counted from the due date: due on the 10th with protest on the 15th gives "05". Without a
    // protest or a valid due date the field is blank, not zero.
    const QString protestDays = t.MarkedForProtest() && due.isValid() ? Z(due.daysTo(t.ProtestDate()), 2)
                                                                      : QStringLiteral("  ");
    // The postal code is split over two fields below: "01310100" goes as "01310" and "100".
    const QString postal = digits(p.PostalCode);

    Record r(400);
    r.lit(1, 1, QStringLiteral("1"))
        .lit(2, 3, QStringLiteral("02"))
        .Z(4, 17, digits(c.CNPJCPF()))
        .lit(18, 18, QStringLiteral("0"))
        .lit(19, 22, agency)
        .lit(23, 24, QStringLiteral("55"))
        .lit(25, 28, agency)
        .lit(29, 35, account)
        .blanks(36, 37)
        .B(38, 62, t.CompanyReference)
        .Z(63, 73, digits(SlipNossoNumeroText(t)))
        .lit(74, 79, discountDate)
        .Z(80, 90, cents(t.DiscountAmount))
        .lit(91, 96, discountDate)
        .Z(97, 107, cents(t.DiscountAmount))
        .lit(108, 108, QStringLiteral("1"))
        .lit(109, 110, QStringLiteral("01"))
        .B(111, 120, t.DocumentNumber)
        .lit(121, 126, date6(due))
        .Z(127, 139, cents(t.DocumentAmount()))
        .lit(140, 142, QStringLiteral("399"))
        .zeros(143, 147)
        .B(148, 149, MappedDocumentKind(documentKinds(), t.DocumentKind))
        .lit(150, 150, QStringLiteral("N"))
        .lit(151, 156, date6(t.DocumentDate))
        .Z(157, 158, t.Instruction1)
        .Z(159, 160, t.Instruction2)
        .Z(161, 173, cents(t.InterestAmount))
        .lit(174, 179, discountDate)
        .Z(180, 192, cents(t.DiscountAmount))
        .Z(193, 205, cents(t.IofAmount))
        .lit(206, 218, fineField)
        .lit(219, 220, personCode(p.PersonKind))
        .Z(221, 234, digits(p.TaxId))
        .B(235, 274, p.Name)
        // street, number and complement one blank apart: joined bare they
        // run together ("RUA DAS FLORES123APTO 4") on the bank's notices
        .B(275, 312, (p.Street.trimmed() + QLatin1Char(' ') + p.Number.trimmed() + QLatin1Char(' ') + p.Complement.trimmed())
                         .trimmed())
        .blanks(313, 314)
        .B(315, 326, p.District)
        .Z(327, 331, postal.left(5))
        .Z(332, 334, postal.mid(5, 3))
        .B(335, 349, p.City)
        .B(350, 351, p.State)
        .B(352, 390, p.Guarantor.Name)
        .lit(391, 391, c.ResponEmissao != TFscResponEmissao::tbCliEmite ? QStringLiteral("S") : QStringLiteral(" "))
        .lit(392, 393, protestDays)
        .lit(394, 394, QStringLiteral("9"))
        .Z(395, 400, int64_t(lines.size()) + 1);
    appendText(lines, upperText(r.text()));
}

// With a header and three details in the list, the trailer gets sequence 000005.
void TFscBancoHSBC::WriteTrailer400(QStringList& lines)
{
    Record r(400);
    r.lit(1, 1, QStringLiteral("9")).blanks(2, 394).Z(395, 400, int64_t(lines.size()) + 1);
    appendText(lines, r.text());
}

} // namespace boleto
