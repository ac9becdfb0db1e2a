/*
 * Lays out what Bradesco needs of a slip: the check digit of its own number, the barcode, the
 * printed number and account texts, and the 400-column remittance records. The remittance is built
 * in order, header first, then the titles' details, then the trailer, all appending to one list of
 * lines whose size supplies the sequence numbers. A detail computes the account and own-number
 * fields once and hands them to the optional message record, so both identify the title alike. The
 * account data comes from the beneficiary and the rest from the title.
 */
#include "boleto/TFscBancoBradesco.h"

#include "boleto/CnabText.h"

#include <QMap>

namespace boleto {

using namespace cnab;

namespace {

// Kinds without a case, 0 among them, fall to "01". CarriesOccurrence reads that fallback as "not
// supported", so a new case returning "01" would still be reported as not carried.
QString occurrenceCode(int kind)
{
    switch (kind) {
    case 1: return QStringLiteral("02");
    case 3: return QStringLiteral("04");
    case 4: return QStringLiteral("05");
    case 7: return QStringLiteral("06");
    case 9: return QStringLiteral("09");
    case 11: return QStringLiteral("18");
    case 12: return QStringLiteral("19");
    case 15: return QStringLiteral("08");
    case 16: return QStringLiteral("31");
    case 17: return QStringLiteral("07");
    case 20: return QStringLiteral("23");
    case 21: return QStringLiteral("24");
    case 27: return QStringLiteral("03");
    case 38: return QStringLiteral("20");
    default: return QStringLiteral("01");
    }
}

// DocumentKindEntries also offers RC, LC, ME and DD, which have no entry here; what becomes of
// them is up to MappedDocumentKind.
const QMap<QString, QString>& documentKinds()
{
    static const QMap<QString, QString> codes = {
        {QStringLiteral("DM"), QStringLiteral("01")}, {QStringLiteral("NP"), QStringLiteral("02")},
        {QStringLiteral("NS"), QStringLiteral("03")}, {QStringLiteral("CS"), QStringLiteral("04")},
        {QStringLiteral("ND"), QStringLiteral("11")}, {QStringLiteral("DS"), QStringLiteral("12")},
        {QStringLiteral("OU"), QStringLiteral("99")},
    };
    return codes;
}

QString personCode(TFscPessoa p)
{
    switch (p) {
    case TFscPessoa::pFisica: return QStringLiteral("01");
    case TFscPessoa::pJuridica: return QStringLiteral("02");
    default: return QStringLiteral("99");
    }
}

} // namespace

TFscBancoBradesco::TFscBancoBradesco(TFscBanco& owner)
    : TFscBancoClass(owner)
{
    Numero = 237;
    Digito = 2;
    Nome = QStringLiteral("Bradesco");
    // BuildBarcode counts on these widths: agency 4, wallet 2, own number 11, account 7 and a
    // closing zero make the 25 digits of the free field. Changing one shifts everything after it.
    TamanhoMaximoNossoNum = 11;
    AgencyLength = 4;
    AccountLength = 7;
    WalletLength = 2;
}

QString TFscBancoBradesco::NossoNumeroCheckDigit(TFscTitulo& t)
{
    // The calculator is a member, so it is reset before use and again afterwards; otherwise the
    // end weight of 7 would carry over into the next calculation made with it.
    m_calc.SetStandard();
    m_calc.EndWeight = 7;
    const int r = m_calc.Calculate(t.WalletCode() + t.OurNumber()).remainder;
    m_calc.SetStandard();
    // 11 - r must stay a single character: remainder 1 would give 10 and is written P, remainder 0
    // would give 11 and is written 0. A remainder of 4 gives 7.
    if (r == 1)
        return QStringLiteral("P");
    if (r == 0)
        return QStringLiteral("0");
    return QString::number(11 - r);
}

QString TFscBancoBradesco::BuildBarcode(TFscTitulo& t)
{
    const TFscCedente& c = Cedente();
    // The wallet code and own number go in as the title holds them, without padding here, so the
    // title must already have them at full width.
    const QString freeField = Z(digits(c.Agencia()), AgencyLength) + t.WalletCode() + t.OurNumber()
                              + Z(c.Conta().right(7), 7) + QLatin1Char('0');
    const QString code43 = QString::number(Numero) + QLatin1Char('9') + DueDateFactor(t.DueDate())
                           + BarcodeAmount(t) + freeField;
    return WithCheckDigit(code43);
}

QString TFscBancoBradesco::SlipNossoNumeroText(TFscTitulo& t)
{
    return t.WalletCode() + QLatin1Char('/') + t.OurNumber() + QLatin1Char('-') + NossoNumeroCheckDigit(t);
}

QString TFscBancoBradesco::SlipAccountText(TFscTitulo&)
{
    const TFscCedente& c = Cedente();
    return c.Agencia() + QLatin1Char('-') + c.AgenciaDigito + QLatin1Char('/') + c.Conta() + QLatin1Char('-')
           + c.ContaDigito;
}

// The sequence number is the fixed 000001, so this has to be the first record put in the list.
void TFscBancoBradesco::GerarRemessa400(int number, QStringList& lines)
{
    const TFscCedente& c = Cedente();
    Record r(400);
    r.lit(1, 1, QStringLiteral("0"))
        .lit(2, 2, QStringLiteral("1"))
        .lit(3, 9, QStringLiteral("REMESSA"))
        .lit(10, 11, QStringLiteral("01"))
        .B(12, 26, QStringLiteral("COBRANCA"))
        .Z(27, 46, c.CodigoCedente)
        .B(47, 76, c.Nome)
        .Z(77, 79, QString::number(Numero))
        .B(80, 94, QStringLiteral("BRADESCO"))
        .lit(95, 100, date6(Today()))
        .blanks(101, 108)
        .lit(109, 110, QStringLiteral("MX"))
        .Z(111, 117, number)
        .blanks(118, 394)
        .lit(395, 400, QStringLiteral("000001"));
    appendText(lines, upperText(r.text()));
}

void TFscBancoBradesco::WriteDetail400(TFscTitulo& t, QStringList& lines)
{
    const TFscCedente& c = Cedente();
    const TFscSacado& p = t.Payer;

    Shared s;
    // When the bank issues the slip and no number was given, zeros go out with a fixed digit 0
    // instead of a digit calculated over the wallet and zeros.
    if (c.ResponEmissao == TFscResponEmissao::tbBancoEmite && digitsValue(t.OurNumber()) == 0) {
        s.ourNumber = Z(digits(t.OurNumber()), 11);
        s.ourNumberDigit = QStringLiteral("0");
    } else {
        s.ourNumber = t.OurNumber();
        s.ourNumberDigit = NossoNumeroCheckDigit(t);
    }
    // The record's fields are wider than the barcode's: agency 1234 becomes 01234 and wallet 09
    // becomes 009.
    s.agency = Z(digitsValue(c.Agencia()), 5);
    s.account = Z(digitsValue(c.Conta()), 7);
    s.wallet = Z(integerOr0(t.WalletCode()), 3);
    s.accountDigit = Z(c.ContaDigito.trimmed(), 1);

    const QString occurrence = occurrenceCode(t.Occurrence.Kind);
    const QDate due = t.DueDate();
    // Four digits, the first matching case winning. A protest takes Instruction1 and the days
    // after the due date, leaving Instruction2 out: Instruction1 of 0 with a protest five days
    // after the due date gives 0605. EditsOf accepts 1 to 99 days, which fits the two digits.
    QString instructions;
    if (t.MarkedForProtest() && due.isValid()) {
        QString first = Z(t.Instruction1.trimmed(), 2);
        if (first == QLatin1String("00"))
            first = QStringLiteral("06");
        instructions = first + Z(due.daysTo(t.ProtestDate()), 2);
    } else if (occurrence == QLatin1String("31")) {
        instructions = QStringLiteral("9999");
    } else if (t.WriteOffDate.isValid() && due.isValid() && t.WriteOffDate > due) {
        // Here Instruction2 leads and the days to the write-off follow it: 18 with 30 days gives
        // 1830.
        instructions = Z(t.Instruction2.trimmed(), 2) + Z(due.daysTo(t.WriteOffDate), 2);
    } else {
        instructions = Z(t.Instruction1.trimmed(), 2) + Z(t.Instruction2.trimmed(), 2);
    }

    // The field holds a percentage, so a fixed fine is converted: 5.00 on a slip of 250.00 becomes
    // 2.00, sent as 0200. A document amount that is not positive gives zero, which avoids the
    // division.
    Money finePercent = t.FinePercent;
    if (t.FineIsFixedAmount)
        finePercent = t.DocumentAmount().isPositive()
                          ? (t.FinePercent * 100).div(t.DocumentAmount())
                          : Money();
    const QString firstMessage = t.Messages.isEmpty() ? QString() : t.Messages.first();
    // Counts the lines already in the list, so a message record has to take up an entry of its own
    // for the next title's number to follow on.
    const int sequence = int(lines.size()) + 1;

    Record r(400);
    r.lit(1, 1, QStringLiteral("1"))
        .zeros(2, 20)
        .lit(21, 21, QStringLiteral("0"))
        .lit(22, 24, s.wallet)
        .lit(25, 29, s.agency)
        .lit(30, 36, s.account)
        .lit(37, 37, s.accountDigit)
        .B(38, 62, t.CompanyReference)
        .zeros(63, 65)
        .lit(66, 66, t.FinePercent.isPositive() ? QStringLiteral("2") : QStringLiteral("0"))
        .Z(67, 70, cents(finePercent))
        .Z(71, 81, s.ourNumber)
        .B(82, 82, s.ourNumberDigit)
        .Z(83, 92, cents(t.DailyBonusDiscount))
        .lit(93, 93, t.BankIssues ? QStringLiteral("1") : QStringLiteral("2"))
        .blanks(94, 105)
        .lit(106, 106, QStringLiteral("2"))
        .blanks(107, 108)
        .lit(109, 110, occurrence)
        .B(111, 120, t.DocumentNumber)
        .lit(121, 126, date6(due))
        .Z(127, 139, cents(t.DocumentAmount()))
        .zeros(140, 147)
        .B(148, 149, MappedDocumentKind(documentKinds(), t.DocumentKind))
        .lit(150, 150, QStringLiteral("N"))
        .lit(151, 156, date6(t.DocumentDate))
        .lit(157, 160, instructions)
        .Z(161, 173, cents(t.InterestAmount))
        .lit(174, 179, date6Since2000(t.DiscountDate))
        .Z(180, 192, cents(t.DiscountAmount))
        .Z(193, 205, cents(t.IofAmount))
        .Z(206, 218, cents(t.RebateAmount))
        .lit(219, 220, personCode(p.PersonKind))
        .Z(221, 234, digits(p.TaxId))
        .B(235, 274, p.Name)
        .B(275, 314, p.Street + QLatin1Char(' ') + p.Number + QLatin1Char(' ') + p.Complement)
        .blanks(315, 326)
        // CEP and its suffix are numeric fields of the bank's layout: its
        // digits, so a CEP typed with its hyphen still fills all eight
        .Z(327, 334, digits(p.PostalCode))
        .B(335, 394, firstMessage)
        .Z(395, 400, sequence);

    appendText(lines, upperText(r.text() + BuildBradescoMessageRecord(t, s, sequence + 1)));
}

// The first message travels in the detail, so fewer than two messages need no record and the empty
// result leaves the detail alone. Otherwise the text starts with a line break, because the caller
// joins it directly to the detail.
QString TFscBancoBradesco::BuildBradescoMessageRecord(const TFscTitulo& t, const Shared& s, int sequence)
{
    if (t.Messages.size() < 2)
        return QString();
    Record r(400);
    r.lit(1, 1, QStringLiteral("2"));
    // Messages 1 to 4, counted from zero, fill columns 2-81, 82-161, 162-241 and 242-321; with the
    // detail's one, a title carries at most five.
    for (int i = 0; i < 4; ++i) {
        const int from = 2 + i * 80;
        const int line = i + 1;
        r.B(from, from + 79, line < t.Messages.size() ? t.Messages.at(line) : QString());
    }
    r.zeros(322, 327)
        .zeros(328, 340)
        .zeros(341, 346)
        .zeros(347, 359)
        .blanks(360, 366)
        .lit(367, 369, s.wallet)
        .lit(370, 374, s.agency)
        .lit(375, 381, s.account)
        .lit(382, 382, s.accountDigit)
        .Z(383, 393, s.ourNumber)
        .B(394, 394, s.ourNumberDigit)
        .Z(395, 400, sequence);
    return QStringLiteral("\r\n") + r.text();
}

void TFscBancoBradesco::WriteTrailer400(QStringList& lines)
{
    Record r(400);
    // The trailer counts itself: after a header and two details without message records it is
    // number 4.
    r.lit(1, 1, QStringLiteral("9")).blanks(2, 394).Z(395, 400, int64_t(lines.size()) + 1);
    appendText(lines, r.text());
}

bool TFscBancoBradesco::CarriesOccurrence(int kind) const
{
    // Kind 0 is accepted outright because its code is the fallback itself. Kind 7 maps to 06 and
    // is carried; kind 5 has no case and is not.
    return kind == 0 || occurrenceCode(kind) != QLatin1String("01");
}

} // namespace boleto
