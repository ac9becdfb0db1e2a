/*
 * Computes Itaú's own-number digit, bar code and slip texts, and turns each title into one or more
 * 400-position remittance records. The wallet steers two choices: which data enter the check
 * digit, and whether the detail is a record "61" or a record "1". WriteDetail400 collects a
 * title's records and appends them together at the end, numbering them from the lines already in
 * the list. The header therefore has to be written first and the trailer last. The check digit
 * borrows the shared calculator with other settings and gives it back in its standard state.
 */
#include "boleto/TFscBancoItau.h"

#include "boleto/CnabText.h"

#include <QMap>

namespace boleto {

using namespace cnab;

namespace {

// Own-number check digit over the wallet and own number only.
const QStringList walletsWithoutAccount = {
    QStringLiteral("104"), QStringLiteral("105"), QStringLiteral("112"), QStringLiteral("113"),
    QStringLiteral("116"), QStringLiteral("117"), QStringLiteral("119"), QStringLiteral("126"),
    QStringLiteral("131"), QStringLiteral("134"), QStringLiteral("135"), QStringLiteral("136"),
    QStringLiteral("145"), QStringLiteral("147"), QStringLiteral("150"), QStringLiteral("166"),
    QStringLiteral("168"), QStringLiteral("212"),
};

// Detail written as record "61".
const QStringList walletsRecord61 = {
    QStringLiteral("102"), QStringLiteral("103"), QStringLiteral("107"),
    QStringLiteral("172"), QStringLiteral("173"), QStringLiteral("196"),
};

// Translates the suite's occurrence kind into the bank's two-digit code. Kind 0 and kinds not
// listed both come out as "01", and CarriesOccurrence relies on "01" marking the default. A new
// case that returned "01" would be reported there as not carried.
QString occurrenceCode(int kind)
{
    switch (kind) {
    case 1: return QStringLiteral("02");
    case 3: return QStringLiteral("04");
    case 4: return QStringLiteral("05");
    case 7: return QStringLiteral("06");
    case 9: return QStringLiteral("09");
    case 10: return QStringLiteral("18");
    case 18: return QStringLiteral("08");
    case 25: return QStringLiteral("07");
    case 26: return QStringLiteral("10");
    case 27: return QStringLiteral("11");
    case 28: return QStringLiteral("34");
    case 29: return QStringLiteral("35");
    case 30: return QStringLiteral("37");
    case 31: return QStringLiteral("38");
    case 32: return QStringLiteral("47");
    case 33: return QStringLiteral("31");
    default: return QStringLiteral("01");
    }
}

// The map is built once, on the first call, and shared afterwards. WriteDetail400 looks the
// title's kind up here for both record layouts, so a new kind needs just one entry.
const QMap<QString, QString>& documentKinds()
{
    static const QMap<QString, QString> codes = {
        {QStringLiteral("DM"), QStringLiteral("01")}, {QStringLiteral("NP"), QStringLiteral("02")},
        {QStringLiteral("NS"), QStringLiteral("03")}, {QStringLiteral("ME"), QStringLiteral("04")},
        {QStringLiteral("RC"), QStringLiteral("05")}, {QStringLiteral("CT"), QStringLiteral("06")},
        {QStringLiteral("CS"), QStringLiteral("07")}, {QStringLiteral("DS"), QStringLiteral("08")},
        {QStringLiteral("LC"), QStringLiteral("09")}, {QStringLiteral("ND"), QStringLiteral("13")},
        {QStringLiteral("DD"), QStringLiteral("15")}, {QStringLiteral("EC"), QStringLiteral("16")},
        {QStringLiteral("PS"), QStringLiteral("17")}, {QStringLiteral("DV"), QStringLiteral("99")},
    };
    return codes;
}

// Kinds other than the two listed are sent as 99 rather than refused.
QString personCode(TFscPessoa p)
{
    switch (p) {
    case TFscPessoa::pFisica: return QStringLiteral("01");
    case TFscPessoa::pJuridica: return QStringLiteral("02");
    default: return QStringLiteral("99");
    }
}

// One blank is put between the parts even when one of them is empty, so "RUA A", "" and "SALA 2"
// come out with two blanks in the middle.
QString address(const QString& street, const QString& number, const QString& complement)
{
    return street + QLatin1Char(' ') + number + QLatin1Char(' ') + complement;
}

} // namespace

// The own number has 8 digits here, the width to which the check digit, bar code and slip text pad
// it. The bar code also counts on the agency having 4 digits and the account 5.
TFscBancoItau::TFscBancoItau(TFscBanco& owner)
    : TFscBancoClass(owner)
{
    Numero = 341;
    Digito = 7;
    Nome = QStringLiteral("Banco Itau");
    TamanhoMaximoNossoNum = 8;
    AgencyLength = 4;
    AccountLength = 5;
    WalletLength = 3;
}

// The digit covers wallet and own number, preceded by agency and account unless the wallet is in
// walletsWithoutAccount. For wallet 112 and number 1 the text is "11200000001", 11 digits; with
// agency and account in front it has 20.
QString TFscBancoItau::NossoNumeroCheckDigit(TFscTitulo& t)
{
    const QString n = Z(t.OurNumber(), 8);
    const TFscCedente& c = Cedente();
    const QString s = walletsWithoutAccount.contains(t.WalletCode())
                          ? t.WalletCode() + n
                          : c.Agencia() + c.Conta() + t.WalletCode() + n;
    // These four settings switch the shared calculator to modulus 10 with weights between 1 and 2,
    // starting at 2. SetStandard below undoes them; without it, the next modulus 11 calculation
    // that does not reset m_calc first would come out wrong.
    m_calc.Modulus = CheckDigitCalculator::Formula::Modulus10;
    m_calc.StartWeight = 1;
    m_calc.EndWeight = 2;
    m_calc.CurrentWeight = 2;
    const int digit = m_calc.Calculate(s).digit;
    m_calc.SetStandard();
    return QString::number(digit);
}

QString TFscBancoItau::BuildBarcode(TFscTitulo& t)
{
    const TFscCedente& c = Cedente();
    // The free field must have 25 digits: 3 for the wallet, 8 for the number, 1 check digit, 10
    // for agency, account and account digit, and 3 zeros. The agency and account are not padded
    // here, so they have to arrive with their full 4, 5 and 1 digits.
    const QString freeField = t.WalletCode() + Z(t.OurNumber(), 8) + NossoNumeroCheckDigit(t)
                              + digits(c.Agencia() + c.Conta() + c.ContaDigito) + QStringLiteral("000");
    // Three bank digits, the currency digit 9, the due date factor, the amount and the free field
    // make 43 digits; WithCheckDigit adds the one still lacking.
    const QString code43 = QString::number(Numero) + QLatin1Char('9') + DueDateFactor(t.DueDate())
                           + BarcodeAmount(t) + freeField;
    return WithCheckDigit(code43);
}

QString TFscBancoItau::SlipNossoNumeroText(TFscTitulo& t)
{
    // The insert positions below assume a wallet of exactly three characters. "10912345678"
    // becomes "109/12345678" and then "109/12345678-"; the second position, 12, already counts the
    // slash, so the two inserts cannot be swapped.
    QString s = t.WalletCode() + Z(t.OurNumber(), 8);
    s.insert(3, QLatin1Char('/'));
    s.insert(12, QLatin1Char('-'));
    return s + NossoNumeroCheckDigit(t);
}

// Agency 1234, account 56789 and digit 0 give "1234/56789-0".
QString TFscBancoItau::SlipAccountText(TFscTitulo&)
{
    const TFscCedente& c = Cedente();
    return c.Agencia() + QLatin1Char('/') + c.Conta() + QLatin1Char('-') + c.ContaDigito;
}

// The remittance number is ignored, and the sequence is fixed at 000001.
void TFscBancoItau::GerarRemessa400(int, QStringList& lines)
{
    const TFscCedente& c = Cedente();
    Record r(400);
    r.lit(1, 1, QStringLiteral("0"))
        .lit(2, 2, QStringLiteral("1"))
        .lit(3, 9, QStringLiteral("REMESSA"))
        .lit(10, 11, QStringLiteral("01"))
        .B(12, 26, QStringLiteral("COBRANCA"))
        .Z(27, 30, digits(c.Agencia()))
        .lit(31, 32, QStringLiteral("00"))
        .Z(33, 37, c.Conta())
        .Z(38, 38, c.ContaDigito)
        .blanks(39, 46)
        .B(47, 76, c.Nome)
        .Z(77, 79, Numero)
        .B(80, 94, QStringLiteral("BANCO ITAU SA"))
        .lit(95, 100, date6(Today()))
        .blanks(101, 394)
        .lit(395, 400, QStringLiteral("000001"));
    appendText(lines, upperText(r.text()));
}

void TFscBancoItau::WriteDetail400(TFscTitulo& t, QStringList& lines)
{
    const TFscCedente& c = Cedente();
    const TFscSacado& p = t.Payer;
    // An Acceptance of 0 is sent as "A", and other values as "N".
    const QString acceptance = t.Acceptance == 0 ? QStringLiteral("A") : QStringLiteral("N");
    // The lookup comes before any record is built, so a refused document kind leaves the list
    // untouched.
    const QString kindCode = MappedDocumentKind(documentKinds(), t.DocumentKind);
    const QString payerKind = personCode(p.PersonKind);
    // A local counter is needed because the list does not grow until the last line of this method.
    // The follow-up records of the same title count on from it.
    int sequence = int(lines.size()) + 1;
    QStringList records;

    // This layout has no place for interest, discount, fine, protest or instructions, so titles of
    // these wallets go out without them. The records "2" and "5" belong to the other branch.
    if (walletsRecord61.contains(t.WalletCode().trimmed())) {
        Record r(400);
        r.lit(1, 2, QStringLiteral("61"))
            .Z(3, 6, digits(c.Agencia()))
            .lit(7, 8, QStringLiteral("00"))
            .Z(9, 13, digits(c.Conta()))
            .B(14, 14, c.ContaDigito)
            .R(15, 17, t.WalletCode())
            .Z(18, 25, t.OurNumber())
            .B(26, 26, SlipNossoNumeroText(t).right(1))
            .lit(27, 27, QStringLiteral("0"))
            .B(28, 31, QStringLiteral("R$"))
            .Z(32, 44, cents(t.DocumentAmount()))
            .B(45, 54, t.CompanyReference)
            .lit(55, 60, date6(t.DueDate()))
            .Z(61, 62, kindCode)
            .lit(63, 63, acceptance)
            .lit(64, 69, date6(t.DocumentDate))
            .lit(70, 71, payerKind)
            .Z(72, 86, digits(p.TaxId))
            .B(87, 116, p.Name)
            .blanks(117, 125)
            .B(126, 165, address(p.Street, p.Number, p.Complement))
            .B(166, 177, p.District)
            .Z(178, 185, digits(p.PostalCode))
            .B(186, 200, p.City)
            .B(201, 202, p.State)
            .B(203, 232, p.Guarantor.Name)
            .blanks(233, 236)
            .B(237, 291, stripAccents(t.PaymentPlace))
            .blanks(292, 346)
            .lit(347, 348, QStringLiteral("01"))
            .ZR(349, 363, p.Guarantor.TaxId)
            .blanks(364, 394)
            .Z(395, 400, sequence);
        records.append(r.text());
        // The message record takes the next number. When the title has no messages the text is
        // empty and nothing is appended, so the sequence has no gap.
        const QString messages = BuildItauMessageRecord(t, sequence + 1);
        if (!messages.isEmpty())
            records.append(messages);
    } else {
        // An interest date is sent just with a positive amount; otherwise the field is zeros, even
        // if the title holds a date. The discount date below follows the same rule.
        const QString interestDate = t.InterestAmount.isPositive() && t.InterestDate.isValid()
                                         ? date6(t.InterestDate) : QStringLiteral("000000");
        const QString discountDate = t.DiscountAmount.isPositive() && t.DiscountDate.isValid()
                                         ? date6(t.DiscountDate) : QStringLiteral("000000");
        const QString cedenteKind = c.TipoInscricao == TFscPessoa::pJuridica ? QStringLiteral("02")
                                                                              : QStringLiteral("01");
        // Days from the due date to the protest date: due on the 10th with protest on the 15th
        // gives "05". Without a protest or a valid due date it is "00".
        const QString protestDays = t.MarkedForProtest() && t.DueDate().isValid()
                                        ? Z(t.DueDate().daysTo(t.ProtestDate()), 2) : QStringLiteral("00");
        Record r(400);
        r.lit(1, 1, QStringLiteral("1"))
            .lit(2, 3, cedenteKind)
            .Z(4, 17, digits(c.CNPJCPF()))
            .Z(18, 21, digits(c.Agencia()))
            .lit(22, 23, QStringLiteral("00"))
            .Z(24, 28, digits(c.Conta()))
            .B(29, 29, c.ContaDigito)
            .blanks(30, 33)
            .lit(34, 37, QStringLiteral("0000"))
            .B(38, 62, t.CompanyReference)
            .Z(63, 70, t.OurNumber())
            .zeros(71, 83)
            .R(84, 86, t.WalletCode())
            .blanks(87, 107)
            .lit(108, 108, QStringLiteral("I"))
            .lit(109, 110, occurrenceCode(t.Occurrence.Kind))
            .B(111, 120, t.DocumentNumber)
            .lit(121, 126, date6(t.DueDate()))
            .Z(127, 139, cents(t.DocumentAmount()))
            .Z(140, 142, Numero)
            .zeros(143, 147)
            .Z(148, 149, kindCode)
            .lit(150, 150, acceptance)
            .lit(151, 156, date6(t.DocumentDate))
            .Z(157, 158, t.Instruction1.trimmed())
            .Z(159, 160, t.Instruction2.trimmed())
            .Z(161, 173, cents(t.InterestAmount))
            .lit(174, 179, discountDate)
            .Z(180, 192, t.DiscountAmount.isPositive() ? cents(t.DiscountAmount) : 0)
            .Z(193, 205, cents(t.IofAmount))
            .Z(206, 218, cents(t.RebateAmount))
            .lit(219, 220, payerKind)
            .Z(221, 234, digits(p.TaxId))
            .B(235, 264, p.Name)
            .blanks(265, 274)
            .B(275, 314, address(p.Street, p.Number, p.Complement))
            .B(315, 326, p.District)
            .Z(327, 334, digits(p.PostalCode))
            .B(335, 349, p.City)
            .B(350, 351, p.State)
            .B(352, 381, p.Guarantor.Name)
            .blanks(382, 385)
            .lit(386, 391, interestDate)
            .lit(392, 393, protestDays)
            .blanks(394, 394)
            .Z(395, 400, sequence);
        records.append(r.text());

        // The fine has its own record, written when it is positive. FinePercent holds either an
        // amount or a percentage, and position 2 tells the bank which: "1" for an amount, "2" for
        // a percentage. A value of 2.00 is sent as 200, padded to 13 digits.
        if (t.FinePercent.isPositive()) {
            Record f(400);
            f.lit(1, 1, QStringLiteral("2"))
                .lit(2, 2, t.FineIsFixedAmount ? QStringLiteral("1") : QStringLiteral("2"))
                .lit(3, 10, t.FineDate.isValid() ? date8(t.FineDate) : QStringLiteral("00000000"))
                .Z(11, 23, cents(t.FinePercent))
                .blanks(24, 394)
                .Z(395, 400, ++sequence);
            records.append(f.text());
        }
        // The guarantor's e-mail decides whether this record exists. A guarantor without one
        // appears by name alone, in positions 352 to 381 of record "1".
        if (!p.Guarantor.Email.isEmpty()) {
            const TFscSacadoAvalista& g = p.Guarantor;
            Record e(400);
            e.lit(1, 1, QStringLiteral("5"))
                .B(2, 121, g.Email)
                .lit(122, 123, payerKind)
                .Z(124, 137, digits(g.TaxId))
                .B(138, 177, address(g.Street, g.Number, g.Complement))
                .B(178, 189, g.District)
                .Z(190, 197, digits(g.PostalCode))
                .B(198, 212, g.City)
                .B(213, 214, g.State)
                .blanks(215, 394)
                .Z(395, 400, ++sequence);
            records.append(e.text());
        }
    }
    // The records are joined with line breaks and appended in one step, so an error while building
    // any of them adds nothing to the list. Upper case is applied here for the follow-up records
    // too, which are collected as built.
    appendText(lines, upperText(records.join(QStringLiteral("\r\n"))));
}

// The caller passes the sequence number, since the record "61" before it is not yet in the list.
// The text is returned without upper case, which WriteDetail400 applies.
QString TFscBancoItau::BuildItauMessageRecord(const TFscTitulo& t, int sequence)
{
    if (t.Messages.isEmpty())
        return QString();
    Record r(400);
    r.lit(1, 2, QStringLiteral("62"));
    // Five fields of 69 positions run from 3 to 347: the first is 3 to 71, the second 72 to 140,
    // the fifth 279 to 347. Slots without a message are filled from an empty text, and messages
    // after the fifth are not sent.
    for (int i = 0; i < 5; ++i) {
        const int from = 3 + i * 69;
        r.B(from, from + 68, i < t.Messages.size() ? t.Messages.at(i) : QString());
    }
    r.blanks(348, 394).Z(395, 400, sequence);
    return r.text();
}

// The sequence is one more than the lines already written, so the trailer has to come after the
// last title.
void TFscBancoItau::WriteTrailer400(QStringList& lines)
{
    Record r(400);
    r.lit(1, 1, QStringLiteral("9")).blanks(2, 394).Z(395, 400, int64_t(lines.size()) + 1);
    appendText(lines, r.text());
}

// Tells whether a kind has a code of its own. Kind 3 maps to "04" and is carried; kind 2 falls to
// the default "01" and is not, because it would go out looking the same as kind 0. Kind 0 itself
// is accepted before the lookup.
bool TFscBancoItau::CarriesOccurrence(int kind) const
{
    return kind == 0 || occurrenceCode(kind) != QLatin1String("01");
}

} // namespace boleto
