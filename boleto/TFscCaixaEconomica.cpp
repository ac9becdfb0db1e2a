/*
 * Builds Caixa's slip numbers, barcode and 400-position remittance records from a title and the
 * beneficiary's data. The slip number, its check digit, the barcode and the detail record start
 * from the 17 digits of ComposeCefNossoNumero, and the check digits worked out here go through
 * CefDigit, which borrows the m_calc member. The remittance is a header, then per title a detail
 * with an optional message record, then a trailer, all appended to one list. Detail and trailer
 * take their sequence numbers from the size of that list, so the records must be written in file
 * order.
 */
#include "boleto/TFscCaixaEconomica.h"

#include "boleto/BoletoError.h"
#include "boleto/CnabText.h"

#include <QMap>

namespace boleto {

using namespace cnab;

namespace {

// Slip document kinds and the two-digit codes the detail record sends for them at 148-149. The map
// is built once, on the first call.
const QMap<QString, QString>& documentKinds()
{
    static const QMap<QString, QString> codes = {
        {QStringLiteral("DM"), QStringLiteral("01")}, {QStringLiteral("NP"), QStringLiteral("02")},
        {QStringLiteral("DS"), QStringLiteral("03")}, {QStringLiteral("NS"), QStringLiteral("05")},
        {QStringLiteral("LC"), QStringLiteral("06")}, {QStringLiteral("OU"), QStringLiteral("09")},
    };
    return codes;
}

// Anything but pJuridica gives "01", so pOutras is sent like a natural person.
QString inscriptionCode(TFscPessoa p)
{
    return p == TFscPessoa::pJuridica ? QStringLiteral("02") : QStringLiteral("01");
}

} // namespace

TFscCaixaEconomica::TFscCaixaEconomica(TFscBanco& owner)
    : TFscBancoClass(owner)
{
    Numero = 104;
    Digito = 0;
    Nome = QStringLiteral("Caixa Economica Federal");
    // A numeric agency is stored with five digits, so "1234" becomes "01234"; the slip and the
    // remittance take the last four back out of it.
    AgencyLength = 5;
    // Matches the 15 digits ComposeCefNossoNumero pads to. The barcode cuts the result at fixed
    // offsets, so the two sizes must change together.
    TamanhoMaximoNossoNum = 15;
    WalletLength = 2;
    OrientacoesBanco.clear();
    OrientacoesBanco.append(
        QStringLiteral("SAC CAIXA: 0800 726 0101 (informações, reclamações, sugestões e elogios) \r\n"
                       "Para pessoas com deficiência auditiva ou de fala: 0800 726 2492 \r\n"
                       "Ouvidoria: 0800 725 7474 - caixa.gov.br"));
}

QString TFscCaixaEconomica::PaymentPlaceText()
{
    return QStringLiteral("Preferencialmente nas Casas Lotéricas até o valor limite");
}

// Weighted check digit with weights between 9 and 2. The remainder itself is the digit, not its
// complement, and 10 becomes "0" so that the result stays one character long.
QString TFscCaixaEconomica::CefDigit(const QString& digitsText)
{
    m_calc.SetStandard();
    m_calc.StartWeight = 9;
    m_calc.EndWeight = 2;
    const int r = m_calc.Calculate(digitsText).remainder;
    // m_calc outlives this call, so the standard weights are put back for whoever uses it next.
    m_calc.SetStandard();
    return r == 10 ? QStringLiteral("0") : QString::number(r);
}

// The first digit stands for the wallet (1 for RG, 2 for SR), the second for who issues the slip
// (1 the bank, 4 the beneficiary). Another wallet raises, and through ComposeCefNossoNumero that
// also stops the barcode, the slip number and the detail record.
QString TFscCaixaEconomica::WalletEmissionCode(const TFscTitulo& t)
{
    if (t.WalletCode() == QLatin1String("RG"))
        return t.BankIssues ? QStringLiteral("11") : QStringLiteral("14");
    if (t.WalletCode() == QLatin1String("SR"))
        return t.BankIssues ? QStringLiteral("21") : QStringLiteral("24");
    throw Error(QStringLiteral("Carteira Inválida.\r\nUtilize \"RG\" ou \"SR\""));
}

// Two digits of wallet and issue, then the own number zero-padded to 15. Wallet RG issued by the
// beneficiary with own number 123 gives 14000000000000123.
QString TFscCaixaEconomica::ComposeCefNossoNumero(const TFscTitulo& t)
{
    return WalletEmissionCode(t) + Z(digits(t.OurNumber()), 15);
}

// The digit covers the wallet and issue prefix too, so changing WalletCode or BankIssues can
// change it for the same own number.
QString TFscCaixaEconomica::NossoNumeroCheckDigit(TFscTitulo& t)
{
    return CefDigit(ComposeCefNossoNumero(t));
}

QString TFscCaixaEconomica::CefCodeCheckDigit()
{
    return CefDigit(Cedente().CodigoCedente.right(6));
}

QString TFscCaixaEconomica::BuildBarcode(TFscTitulo& t)
{
    const QString n = ComposeCefNossoNumero(t);
    // Spreads the 17 digits around the beneficiary code: own-number digits 1-3, wallet digit,
    // digits 4-6, issue digit, digits 7-15. For 14000000000000123 the part after the code and its
    // digit is 000 1 000 4 000000123. That makes 6 + 1 + 17 = 24 digits, and the closing check
    // digit completes the 25 of the free field.
    const QString f = Z(Cedente().CodigoCedente, 6) + CefCodeCheckDigit() + n.mid(2, 3) + n.mid(0, 1)
                      + n.mid(5, 3) + n.mid(1, 1) + n.mid(8, 9);
    const QString freeField = f + CefDigit(f);
    // Bank 3, currency 1 and free field 25 leave 14 positions for the due date factor and the
    // amount; WithCheckDigit then adds the general digit.
    const QString code43 = Z(Numero, 3) + QLatin1Char('9') + DueDateFactor(t.DueDate())
                           + BarcodeAmount(t) + freeField;
    return WithCheckDigit(code43);
}

QString TFscCaixaEconomica::SlipNossoNumeroText(TFscTitulo& t)
{
    return ComposeCefNossoNumero(t) + QLatin1Char('-') + NossoNumeroCheckDigit(t);
}

QString TFscCaixaEconomica::SlipAccountText(TFscTitulo&)
{
    const TFscCedente& c = Cedente();
    return c.Agencia().right(4) + QLatin1Char('/') + c.CodigoCedente + QLatin1Char('-') + CefCodeCheckDigit();
}

// The sequence is fixed at 000001, so this must be the first record in the list.
void TFscCaixaEconomica::GerarRemessa400(int number, QStringList& lines)
{
    const TFscCedente& c = Cedente();
    Record r(400);
    r.lit(1, 1, QStringLiteral("0"))
        .lit(2, 2, QStringLiteral("1"))
        .lit(3, 9, QStringLiteral("REMESSA"))
        .lit(10, 11, QStringLiteral("01"))
        .B(12, 26, QStringLiteral("COBRANCA"))
        .lit(27, 30, rightZ(c.Agencia(), 4))
        .Z(31, 36, c.CodigoCedente)
        .blanks(37, 46)
        .B(47, 76, c.Nome)
        .lit(77, 79, QStringLiteral("104"))
        .B(80, 94, QStringLiteral("C ECON FEDERAL"))
        .lit(95, 100, date6(Today()))
        .blanks(101, 389)
        .Z(390, 394, number)
        .lit(395, 400, QStringLiteral("000001"));
    appendText(lines, upperText(r.text()));
}

void TFscCaixaEconomica::WriteDetail400(TFscTitulo& t, QStringList& lines)
{
    const TFscCedente& c = Cedente();
    const TFscSacado& p = t.Payer;

    const QString code = WalletEmissionCode(t);
    // With code 11 the bank issues the slip and the field goes out as zeros; the other codes send
    // the 15-digit own number without its two-digit prefix.
    const QString ourNumberField = code == QLatin1String("11") ? QString(15, QLatin1Char('0'))
                                                               : Z(ComposeCefNossoNumero(t).mid(2), 15);
    const QString interestDate = t.InterestAmount.isPositive() && t.InterestDate.isValid() ? date6(t.InterestDate)
                                                                                          : QStringLiteral("000000");
    // A fine without a date of its own falls back to the interest date, which may itself be zeros.
    const QString fineDate = !t.FinePercent.isPositive() ? QStringLiteral("000000")
                             : t.FineDate.isValid()      ? date6(t.FineDate)
                                                         : interestDate;
    const QString recordType = c.Convenio.trimmed().size() > 6 ? QStringLiteral("7") : QStringLiteral("1");
    const QString acceptance = t.Acceptance == 0 ? QStringLiteral("A") : QStringLiteral("N");
    const QString issueCode = c.ResponEmissao == TFscResponEmissao::tbCliEmite ? QStringLiteral("20")
                                                                               : QStringLiteral("11");
    // Instructions: protest (01) or return (02); the title keeps them.
    t.Instruction1 = t.MarkedForProtest() ? QStringLiteral("01") : QStringLiteral("02");
    // Both instruction fields are overwritten on every call, so values set on the title beforehand
    // do not reach the file.
    t.Instruction2 = QStringLiteral("00");

    QString discountDate = QStringLiteral("000000");
    QString discountCode = QStringLiteral("0");
    if (t.DiscountAmount.isPositive()) {
        // A discount without a date after 01/01/2000 is sent with 777777 in place of the date.
        discountDate = t.DiscountDate.isValid() && t.DiscountDate > QDate(2000, 1, 1) ? date6(t.DiscountDate)
                                                                                       : QStringLiteral("777777");
        // DiscountType1 may also be 0 or 7; with a positive discount both are sent as "1".
        discountCode = t.DiscountType1 >= 1 && t.DiscountType1 <= 6 ? QString::number(t.DiscountType1)
                                                                    : QStringLiteral("1");
    }
    const QDate due = t.DueDate();
    // Days from the due date to protest or, failing that, to write-off; 99 when neither applies.
    // Due on 10 March with protest on 15 March gives 05. Protest wins when both dates are set, in
    // step with Instruction1.
    QString daysCode = QStringLiteral("99");
    if (t.MarkedForProtest() && due.isValid())
        daysCode = Z(due.daysTo(t.ProtestDate()), 2);
    else if (t.WriteOffDate.isValid() && due.isValid() && t.WriteOffDate > due)
        daysCode = Z(due.daysTo(t.WriteOffDate), 2);

    const QString cedenteKind = inscriptionCode(c.TipoInscricao);
    const QString agency = rightZ(digits(c.Agencia()), 4);
    // Must be read before anything is appended: with only the header in the list, the first title
    // gets 2.
    const int sequence = int(lines.size()) + 1;

    Record r(400);
    r.lit(1, 1, recordType)
        .lit(2, 3, cedenteKind)
        .Z(4, 17, digits(c.CNPJCPF()))
        .lit(18, 21, agency)
        .Z(22, 27, digits(c.CodigoCedente))
        .lit(28, 29, issueCode)
        .lit(30, 31, QStringLiteral("00"))
        .R(32, 56, digits(t.CompanyReference))
        .ZR(57, 58, code)
        .lit(59, 73, ourNumberField)
        .blanks(74, 77)
        .lit(78, 83, interestDate)
        .lit(84, 84, discountCode)
        .blanks(85, 106)
        .lit(107, 108, QStringLiteral("01"))
        .lit(109, 110, QStringLiteral("01"))
        .B(111, 120, t.DocumentNumber)
        .lit(121, 126, date6(due))
        .Z(127, 139, cents(t.DocumentAmount()))
        .lit(140, 142, QStringLiteral("104"))
        .zeros(143, 147)
        .Z(148, 149, MappedDocumentKind(documentKinds(), t.DocumentKind))
        .lit(150, 150, acceptance)
        .lit(151, 156, date6(t.DocumentDate))
        .Z(157, 158, t.Instruction1)
        .Z(159, 160, t.Instruction2)
        .Z(161, 173, cents(t.InterestAmount))
        .lit(174, 179, discountDate)
        .Z(180, 192, cents(t.DiscountAmount))
        .Z(193, 205, cents(t.IofAmount))
        .Z(206, 218, cents(t.RebateAmount))
        .lit(219, 220, p.PersonKind == TFscPessoa::pFisica ? QStringLiteral("01") : QStringLiteral("02"))
        .Z(221, 234, digits(p.TaxId))
        .B(235, 274, p.Name)
        .B(275, 314, p.Street.trimmed() + QStringLiteral(", ") + p.Number.trimmed() + QLatin1Char(' ')
                         + p.Complement.trimmed())
        .B(315, 326, p.District)
        .Z(327, 334, digits(p.PostalCode))
        .B(335, 349, p.City.trimmed())
        .B(350, 351, p.State)
        .lit(352, 357, fineDate)
        .Z(358, 367, t.FinePercent.isPositive() ? percentOfInCents(t.DocumentAmount(), t.FinePercent) : 0)
        // 368-389 is the sacador/avalista's name in the bank's layout, not a
        // second copy of the payer's (blank when the slip has none)
        .B(368, 389, p.Guarantor.Name)
        .lit(390, 391, QStringLiteral("00"))
        .lit(392, 393, daysCode)
        .lit(394, 394, QStringLiteral("1"))
        .Z(395, 400, sequence);

    QString text = r.text();
    // Repeats the wallet code and own-number field of the detail and takes the next sequence
    // number. Both records go to appendText as one text, and later numbers count list entries, so
    // each record has to end up as its own entry.
    const QString messages = BuildCefMessageRecord(t, code, ourNumberField, sequence + 1);
    if (!messages.isEmpty())
        text += QStringLiteral("\r\n") + messages;
    appendText(lines, upperText(text));
}

// Optional type 2 record with the slip's messages; a title without messages yields an empty text
// and no record. Upper-casing is left to the caller.
QString TFscCaixaEconomica::BuildCefMessageRecord(const TFscTitulo& t, const QString& walletCode,
                                                  const QString& ourNumberField, int sequence)
{
    if (t.Messages.isEmpty())
        return QString();
    const TFscCedente& c = Cedente();
    Record r(400);
    r.lit(1, 1, QStringLiteral("2"))
        .lit(2, 3, inscriptionCode(c.TipoInscricao))
        .Z(4, 17, digits(c.CNPJCPF()))
        .lit(18, 21, rightZ(digits(c.Agencia()), 4))
        .Z(22, 27, digits(c.CodigoCedente))
        .blanks(28, 56)
        .ZR(57, 58, walletCode)
        .lit(59, 73, ourNumberField)
        .blanks(74, 106)
        .lit(107, 108, QStringLiteral("01"))
        .lit(109, 110, QStringLiteral("01"))
        .blanks(111, 139)
        .lit(140, 142, QStringLiteral("104"));
    // Six slots of 40 positions: the first is 143-182, the last 343-382, just before the blanks at
    // 383. Unused slots are blank and messages after the sixth are not sent.
    for (int i = 0; i < 6; ++i) {
        const int from = 143 + i * 40;
        r.B(from, from + 39, i < t.Messages.size() ? t.Messages.at(i) : QString());
    }
    r.blanks(383, 394).Z(395, 400, sequence);
    return r.text();
}

// Must come last, since its number also counts the records before it: a header and three titles
// without messages give 5.
void TFscCaixaEconomica::WriteTrailer400(QStringList& lines)
{
    Record r(400);
    r.lit(1, 1, QStringLiteral("9")).blanks(2, 394).Z(395, 400, int64_t(lines.size()) + 1);
    appendText(lines, r.text());
}

} // namespace boleto
