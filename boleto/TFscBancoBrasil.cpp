/*
 * Builds the bar code, slip texts and 400-position remittance records for Banco do Brasil. The
 * length of the beneficiary's agreement number steers the work: NossoNumeroMaxLength validates
 * agreement and wallet, ComposeBrasilNossoNumero joins agreement and title number, and the bar
 * code, slip and detail record start from that composed number. In a remittance the header goes
 * first into the shared list of lines, then two records per title, then the trailer; each takes
 * its sequence number from its place in that list. The inherited m_calc is shared state, so a
 * method that changes its weights resets it afterwards.
 */
#include "boleto/TFscBancoBrasil.h"

#include "boleto/BoletoError.h"
#include "boleto/CnabText.h"

#include <QMap>

namespace boleto {

using namespace cnab;

namespace {

// The default "01" has two roles: it is the registration code, and it marks a kind this layout
// cannot send. CarriesOccurrence relies on that, so a new case must return something other than
// "01" or its kind will be refused. Kinds 11 and 12 share "10".
QString occurrenceCode(int kind)
{
    switch (kind) {
    case 1: return QStringLiteral("02");
    case 3: return QStringLiteral("04");
    case 4: return QStringLiteral("05");
    case 6: return QStringLiteral("32");
    case 7: return QStringLiteral("06");
    case 9: return QStringLiteral("09");
    case 11: return QStringLiteral("10");
    case 12: return QStringLiteral("10");
    case 13: return QStringLiteral("11");
    case 14: return QStringLiteral("12");
    case 15: return QStringLiteral("08");
    case 16: return QStringLiteral("31");
    case 17: return QStringLiteral("07");
    case 34: return QStringLiteral("40");
    default: return QStringLiteral("01");
    }
}

// Built once, on first use. A kind absent from this table makes MappedDocumentKind raise, so
// adding an entry is what lets a title of that kind into the remittance.
const QMap<QString, QString>& documentKinds()
{
    static const QMap<QString, QString> codes = {
        {QStringLiteral("DM"), QStringLiteral("01")}, {QStringLiteral("NP"), QStringLiteral("02")},
        {QStringLiteral("NS"), QStringLiteral("03")}, {QStringLiteral("RC"), QStringLiteral("05")},
        {QStringLiteral("LC"), QStringLiteral("08")}, {QStringLiteral("DS"), QStringLiteral("12")},
        {QStringLiteral("ND"), QStringLiteral("13")},
    };
    return codes;
}

// Compares the whole text exactly, so "016" or " 16" does not match "16".
bool isWallet(const QString& w, std::initializer_list<const char*> list)
{
    for (const char* x : list)
        if (w == QLatin1String(x))
            return true;
    return false;
}

} // namespace

TFscBancoBrasil::TFscBancoBrasil(TFscBanco& owner)
    : TFscBancoClass(owner)
{
    Numero = 1;
    Digito = 9;
    Nome = QStringLiteral("Banco do Brasil");
    AgencyLength = 4;
    AccountLength = 12;
    // The wallet is the last two of the 43 characters in BuildBarcode; another width would change
    // the length of the code.
    WalletLength = 2;
    AllowedInterestCodes = QStringLiteral("123");
    // Not used as a limit here: the override of NossoNumeroMaxLength works the length out from the
    // agreement.
    TamanhoMaximoNossoNum = 0;
}

// Gives the digits left for the title's own part, except that 17 stands for a whole free number
// without the agreement. The third parameter is ignored; the agreement is read from the Cedente.
// With agreement "123456" and wallet "18", a 12-digit number gives 17, while one of 10 digits or
// fewer gives 5.
int TFscBancoBrasil::NossoNumeroMaxLength(const QString& wallet, const QString& digitsText, const QString&)
{
    const QString convenio = Cedente().Convenio.trimmed();
    if (convenio.isEmpty())
        throw Error(QStringLiteral("Banco do Brasil requer que o Convênio do Cedente seja informado."));
    if (wallet.trimmed().isEmpty())
        throw Error(QStringLiteral("Banco do Brasil requer que a carteira seja informada antes do Nosso Número."));
    // The bank's agreements have at most seven digits; a longer one would
    // give a bar code of the wrong length.
    if (convenio.size() > 7)
        throw Error(QStringLiteral("Banco do Brasil requer um Convênio do Cedente de até 7 dígitos."));
    const QString w = wallet.trimmed();
    const qsizetype l = convenio.size();
    const qsizetype n = digitsText.trimmed().size();
    // A six-digit agreement on wallets 16 and 18 also takes a free own number
    // of 17 digits. With a seven-digit agreement the own number is the
    // agreement and ten digits of the title, on every wallet.
    if (n > 10 && l == 6 && isWallet(w, {"16", "18"}))
        return 17;
    if (l <= 4)
        return 7;
    if (l == 5 || l == 6)
        return 5;   // six-digit agreement: the own number after it has five digits, whatever the wallet
    return 10;
}

// Calling NossoNumeroMaxLength first also runs its checks, so a missing agreement or wallet raises
// before anything is composed. Agreement "123456" with number "42" gives "12345600042", 11
// characters; agreement "1234567" gives "12345670000000042", 17 characters. BuildBarcode counts on
// these two lengths.
QString TFscBancoBrasil::ComposeBrasilNossoNumero(TFscTitulo& t)
{
    const QString& convenio = Cedente().Convenio;
    const qsizetype length = convenio.size();
    const int m = NossoNumeroMaxLength(t.WalletCode(), t.OurNumber(), convenio);
    if (isWallet(t.WalletCode(), {"16", "18"}) && length == 6 && m == 17)
        return Z(t.OurNumber(), 17);
    if (length <= 4)
        return Z(convenio, 4) + Z(t.OurNumber(), 7);
    if (length == 5 || length == 6)
        return Z(convenio, 6) + Z(t.OurNumber(), 5);
    if (length == 7)
        return Z(convenio, 7) + Z(t.OurNumber(), 10);
    return t.OurNumber();
}

// Runs over the composed number, agreement included, with weights between 9 and 2. It takes the
// calculator's remainder and not its digit; 10 does not fit one position and becomes "X".
QString TFscBancoBrasil::NossoNumeroCheckDigit(TFscTitulo& t)
{
    const QString composed = ComposeBrasilNossoNumero(t);
    m_calc.SetStandard();
    m_calc.StartWeight = 9;
    m_calc.EndWeight = 2;
    const int r = m_calc.Calculate(composed).remainder;
    // Other methods share m_calc, so the weights set above must not outlive this call.
    m_calc.SetStandard();
    return r == 10 ? QStringLiteral("X") : QString::number(r);
}

// The head takes 18 characters: 4 fixed, 4 of due-date factor and 10 of amount. The remaining 25
// depend on the agreement: 6 + 17 + 2 for the free own number, 6 zeros + 17 + 2 for seven digits,
// or 11 + 4 of agency + 8 of account + 2 for shorter ones. Each form must reach 43 before
// WithCheckDigit adds the fifth character.
QString TFscBancoBrasil::BuildBarcode(TFscTitulo& t)
{
    const TFscCedente& c = Cedente();
    const qsizetype length = c.Convenio.size();
    const QString composed = ComposeBrasilNossoNumero(t);
    const int m = NossoNumeroMaxLength(t.WalletCode(), t.OurNumber(), c.Convenio);
    const QString head = QStringLiteral("0019") + DueDateFactor(t.DueDate()) + BarcodeAmount(t);
    QString code43;
    if (isWallet(t.WalletCode(), {"16", "18"}) && length == 6 && m == 17) {
        code43 = head + c.Convenio + composed + QStringLiteral("21");
    } else {
        code43 = head;
        if (length == 7)
            code43 += QStringLiteral("000000");
        code43 += composed;
        if (length < 7)
            code43 += Z(digits(c.Agencia()), 4) + Z(digitsValue(c.Conta()), 8);
        code43 += t.WalletCode();
    }
    return WithCheckDigit(code43);
}

// The 17-position numbers are printed alone; the 11-position ones get a hyphen and the check
// digit, as in "12345600042-" followed by that digit.
QString TFscBancoBrasil::SlipNossoNumeroText(TFscTitulo& t)
{
    const QString composed = ComposeBrasilNossoNumero(t);
    const qsizetype length = Cedente().Convenio.size();
    if (length == 7
        || (length == 6 && NossoNumeroMaxLength(t.WalletCode(), digits(t.OurNumber()), Cedente().Convenio) == 17))
        return composed;
    return composed + QLatin1Char('-') + NossoNumeroCheckDigit(t);
}

// The account passes through an integer, which drops its leading zeros: "00012345" is printed as
// 12345.
QString TFscBancoBrasil::SlipAccountText(TFscTitulo&)
{
    const TFscCedente& c = Cedente();
    return c.Agencia() + QLatin1Char('-') + c.AgenciaDigito + QLatin1Char('/')
           + QString::number(integerOr0(c.Conta())) + QLatin1Char('-') + c.ContaDigito;
}

QString TFscBancoBrasil::SlipCarteiraText(TFscTitulo& t)
{
    const QString& modalidade = Cedente().Modalidade;
    return modalidade.isEmpty() ? t.WalletCode() : t.WalletCode() + QLatin1Char('/') + modalidade;
}

// Writes the header alone and numbers it 000001 as a fixed text, so it must be the first record in
// the list. An agreement of up to six digits goes in 41-46; a seven-digit one does not fit there,
// so that field gets zeros and the agreement moves to 130-136.
void TFscBancoBrasil::GerarRemessa400(int number, QStringList& lines)
{
    const TFscCedente& c = Cedente();
    const QString convenio = c.Convenio.trimmed();
    const bool shortAgreement = convenio.size() <= 6;
    Record r(400);
    r.lit(1, 1, QStringLiteral("0"))
        .lit(2, 2, QStringLiteral("1"))
        .lit(3, 9, QStringLiteral("REMESSA"))
        .lit(10, 11, QStringLiteral("01"))
        .B(12, 26, QStringLiteral("COBRANCA"))
        .lit(27, 30, rightZ(c.Agencia(), 4))
        .B(31, 31, c.AgenciaDigito)
        .lit(32, 39, rightZ(c.Conta(), 8))
        .B(40, 40, c.ContaDigito)
        .Z(41, 46, shortAgreement ? convenio : QStringLiteral("000000"))
        .B(47, 76, c.Nome)
        .lit(77, 79, QStringLiteral("001"))
        .B(80, 94, QStringLiteral("BANCO DO BRASIL"))
        .lit(95, 100, date6(Today()))
        .Z(101, 107, number);
    if (shortAgreement)
        r.blanks(108, 394);
    else
        r.blanks(108, 129).Z(130, 136, convenio).blanks(137, 394);
    r.lit(395, 400, QStringLiteral("000001"));
    appendText(lines, upperText(r.text()));
}

// Builds two records per title: the title itself, type "7" for a seven-digit agreement or "1" for
// a shorter one, and a type "5" record for the fine. Lines are appended only at the end, so an
// error raised on the way leaves the list without half a title.
void TFscBancoBrasil::WriteDetail400(TFscTitulo& t, QStringList& lines)
{
    const TFscCedente& c = Cedente();
    const TFscSacado& p = t.Payer;
    const QString convenio = c.Convenio.trimmed();
    const bool longAgreement = convenio.size() > 6;

    // Own number and digit: the bank numbers the titles of some wallets.
    const int64_t walletNumber = integerOr0(t.WalletCode());
    QString ourNumber, ourDigit;
    // Wallets 11, 31 and 51 always get zeros and a blank digit; 12, 15 and 17 do so unless the
    // beneficiary issues the slip (tbCliEmite). The remaining wallets carry the composed number.
    const bool bankNumbers = walletNumber == 11 || walletNumber == 31 || walletNumber == 51
                             || ((walletNumber == 12 || walletNumber == 15 || walletNumber == 17)
                                 && c.ResponEmissao != TFscResponEmissao::tbCliEmite);
    if (bankNumbers) {
        ourNumber = QString(20, QLatin1Char('0'));
        ourDigit = QStringLiteral(" ");
    } else {
        ourNumber = ComposeBrasilNossoNumero(t);
        ourDigit = NossoNumeroCheckDigit(t);
        // The record of the shorter agreements has eleven positions for it.
        if (!longAgreement && ourNumber.size() > 11)
            throw Error(QStringLiteral("Banco do Brasil: o Nosso Número %1 não cabe na remessa do convênio de %2 dígitos "
                                       "(até 11 posições)")
                            .arg(ourNumber)
                            .arg(convenio.size()));
    }

    const QString cedenteKind = c.TipoInscricao == TFscPessoa::pFisica ? QStringLiteral("01") : QStringLiteral("02");
    const QString payerKind = p.PersonKind == TFscPessoa::pFisica    ? QStringLiteral("01")
                              : p.PersonKind == TFscPessoa::pJuridica ? QStringLiteral("02")
                                                                      : QStringLiteral("00");
    const QString acceptance = t.Acceptance == 0 ? QStringLiteral("A") : QStringLiteral("N");

    // Operation text: only wallets 11 and 17 carry the title's character.
    const int64_t strictWallet = strictInteger(t.WalletCode());
    // Each text, blanks included, is five characters wide to fill positions 102-106.
    QString operation = QStringLiteral("     ");
    if (strictWallet == 11 || strictWallet == 17) {
        switch (c.CaracTitulo) {
        case TFscCaracTitulo::tcVinculada: operation = QStringLiteral("02VIN"); break;
        case TFscCaracTitulo::tcDescontada: operation = QStringLiteral("04DSC"); break;
        case TFscCaracTitulo::tcVendor: operation = QStringLiteral("08VDR"); break;
        default: break;
        }
    }

    // Instructions and protest days.
    const QString i1 = t.Instruction1.trimmed();
    const QString i2 = t.Instruction2.trimmed();
    QString instructions = Z(i1, 2) + Z(i2, 2);
    QString protestText;
    // Code "88" in either instruction keeps both as typed and sends ProtestDays in 392-393.
    if (i1 == QLatin1String("88") || i2 == QLatin1String("88")) {
        protestText = QString::number(t.ProtestDays);
    } else if (t.MarkedForProtest() && t.DueDate().isValid()) {
        protestText = QStringLiteral("  ");
        // Days from due date to protest choose the code. Four days with a blank first instruction
        // and "01" as the second give "0401" and a blank day field; ten days give "0601" and 10 in
        // 392-393. A different first instruction already typed is kept.
        const int64_t d = t.DueDate().daysTo(t.ProtestDate());
        if (d >= 3 && d <= 5) {
            const QString code = Z(d, 2);
            if (i1.isEmpty() || i1 == code)
                instructions = code + Z(i2, 2);
        } else {
            if (i1.isEmpty() || i1 == QLatin1String("06"))
                instructions = QStringLiteral("06") + Z(i2, 2);
            protestText = QString::number(d);
        }
    } else {
        // Without protest, "07" replaces whatever the first instruction held, and it is stored in
        // the title too, so later readers of the title see the changed value.
        t.Instruction1 = QStringLiteral("07");
        instructions = QStringLiteral("07") + Z(i2, 2);
        protestText = QStringLiteral("  ");
    }

    QString discountDate = QStringLiteral("000000");
    // A discount needs a date in the record: without a valid one after 01/01/2000 it goes out as
    // "777777", while zeros mean there is no discount.
    if (t.DiscountAmount.isPositive())
        discountDate = t.DiscountDate.isValid() && t.DiscountDate > QDate(2000, 1, 1) ? date6(t.DiscountDate)
                                                                                       : QStringLiteral("777777");
    const QString firstMessage = t.Messages.isEmpty() ? QString() : t.Messages.first();
    // Taken before anything is appended. The title uses this number and the fine record the next,
    // so the pair must count as two lines for the following title to continue the sequence.
    const int sequence = int(lines.size()) + 1;

    Record r(400);
    // Both forms end at position 101, so the rest of the record is common. The seven-digit
    // agreement takes one position more, shifting the company reference, and its 17-position own
    // number is sent without ourDigit.
    if (longAgreement) {
        r.lit(1, 1, QStringLiteral("7"))
            .lit(2, 3, cedenteKind)
            .Z(4, 17, digits(c.CNPJCPF()))
            .Z(18, 21, c.Agencia())
            .B(22, 22, c.AgenciaDigito)
            .lit(23, 30, rightZ(c.Conta(), 8))
            .B(31, 31, c.ContaDigito)
            .R(32, 38, convenio)
            .B(39, 63, t.CompanyReference)
            .Z(64, 80, ourNumber)
            .zeros(81, 84)
            .blanks(85, 91)
            .Z(92, 94, c.Modalidade.trimmed())
            .zeros(95, 101);
    } else {
        r.lit(1, 1, QStringLiteral("1"))
            .lit(2, 3, cedenteKind)
            .Z(4, 17, digits(c.CNPJCPF()))
            .Z(18, 21, c.Agencia())
            .B(22, 22, c.AgenciaDigito)
            .lit(23, 30, rightZ(c.Conta(), 8))
            .B(31, 31, c.ContaDigito)
            .R(32, 37, convenio)
            .B(38, 62, t.CompanyReference)
            .R(63, 73, ourNumber)
            .B(74, 74, ourDigit)
            .zeros(75, 78)
            .blanks(79, 85)
            .Z(86, 88, c.Modalidade.trimmed())
            .zeros(89, 101);
    }
    r.lit(102, 106, operation)
        .B(107, 108, t.WalletCode())
        .lit(109, 110, occurrenceCode(t.Occurrence.Kind))
        .B(111, 120, t.DocumentNumber)
        .lit(121, 126, date6(t.DueDate()))
        .Z(127, 139, cents(t.DocumentAmount()))
        .lit(140, 142, QStringLiteral("001"))
        .zeros(143, 146)
        .blanks(147, 147)
        .Z(148, 149, MappedDocumentKind(documentKinds(), t.DocumentKind))
        .lit(150, 150, acceptance)
        .lit(151, 156, date6(t.DocumentDate))
        .lit(157, 160, instructions)
        .Z(161, 173, cents(t.InterestAmount))
        .lit(174, 179, discountDate)
        .Z(180, 192, cents(t.DiscountAmount))
        .Z(193, 205, cents(t.IofAmount))
        .Z(206, 218, cents(t.RebateAmount))
        .lit(219, 220, payerKind)
        .Z(221, 234, digits(p.TaxId))
        .B(235, 271, p.Name)
        .blanks(272, 274)
        .B(275, 314, p.Street.trimmed() + QStringLiteral(", ") + p.Number.trimmed() + QStringLiteral(", ")
                         + p.Complement.trimmed())
        .B(315, 326, p.District.trimmed())
        .R(327, 334, digits(p.PostalCode))
        .B(335, 349, p.City.trimmed())
        .B(350, 351, p.State)
        .B(352, 391, firstMessage)
        .lit(392, 393, protestText == QLatin1String("  ") ? protestText : Z(protestText, 2))
        .blanks(394, 394)
        .Z(395, 400, sequence);

    // The "5" record is written even without a fine, with code "9" and a zero date. FinePercent
    // holds either an amount (code "1") or a percentage (code "2"), both with two decimals: 2.00
    // becomes 000000000200.
    const bool fine = t.FinePercent.isPositive();
    Record f(400);
    f.lit(1, 1, QStringLiteral("5"))
        .lit(2, 3, QStringLiteral("99"))
        .lit(4, 4, fine ? (t.FineIsFixedAmount ? QStringLiteral("1") : QStringLiteral("2")) : QStringLiteral("9"))
        .lit(5, 10, fine ? date6(t.InterestDate) : QStringLiteral("000000"))
        .Z(11, 22, cents(t.FinePercent))
        .blanks(23, 394)
        .Z(395, 400, sequence + 1);

    appendText(lines, upperText(r.text() + QStringLiteral("\r\n") + f.text()));
}

// Must come last, since its number is the count of lines already in the list plus one: after five
// lines it is 000006.
void TFscBancoBrasil::WriteTrailer400(QStringList& lines)
{
    Record r(400);
    r.lit(1, 1, QStringLiteral("9")).blanks(2, 394).Z(395, 400, int64_t(lines.size()) + 1);
    appendText(lines, r.text());
}

// Kind 0 is a true registration; any other kind that falls back to "01" would be sent as a new
// title. Kind 2, for example, gives false, and CheckTitle then refuses it.
bool TFscBancoBrasil::CarriesOccurrence(int kind) const
{
    return kind == 0 || occurrenceCode(kind) != QLatin1String("01");
}

} // namespace boleto
