/*
 * Computes Santander's own-number digit, bar code and slip texts, and writes the CNAB 400
 * remittance with a money total in its trailer. That total lives in m_total: the header clears it,
 * each detail adds its title's amount, and the trailer writes it, so the three must run in that
 * order on the same object. Wallets come in two notations, a short number and a three-digit code;
 * WalletNumber turns the code into the number and SlipNossoNumeroText does the reverse. Both
 * SlipNossoNumeroText and WriteDetail400 can change the title they are given.
 */
#include "boleto/TFscBancoSantander.h"

#include "boleto/BoletoError.h"
#include "boleto/CnabText.h"

#include <QRegularExpression>

#include <algorithm>

#include <QMap>

namespace boleto {

using namespace cnab;

namespace {

const QMap<QString, QString>& documentKinds()
{
    static const QMap<QString, QString> codes = {
        {QStringLiteral("DM"), QStringLiteral("01")}, {QStringLiteral("NP"), QStringLiteral("02")},
        {QStringLiteral("NS"), QStringLiteral("03")}, {QStringLiteral("RC"), QStringLiteral("05")},
        {QStringLiteral("DS"), QStringLiteral("06")}, {QStringLiteral("LC"), QStringLiteral("07")},
        {QStringLiteral("BDP"), QStringLiteral("08")}, {QStringLiteral("BCC"), QStringLiteral("19")},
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

} // namespace

// Numero is 33 without its leading zero, which is why the bar code and the records below spell out
// "033" instead of converting this field.
TFscBancoSantander::TFscBancoSantander(TFscBanco& owner)
    : TFscBancoClass(owner)
{
    Numero = 33;
    Digito = 7;
    Nome = QStringLiteral("Santander");
    TamanhoMaximoNossoNum = 12;
    WalletLength = 3;
    AccountLength = 11;
}

// Codes 101, 201 and 102 become 5, 6 and 4, and other numbers pass unchanged. The detail record
// has a single position, 108, for the result.
int64_t TFscBancoSantander::WalletNumber(const TFscTitulo& t)
{
    const int64_t n = integerOr0(t.WalletCode());
    switch (n) {
    case 101: return 5;
    case 201: return 6;
    case 102: return 4;
    default: return n;
    }
}

// The own number is used as it stands, without padding. Leading zeros add nothing to a weighted
// sum, so "1234567" and "000001234567" have the same digit.
QString TFscBancoSantander::NossoNumeroCheckDigit(TFscTitulo& t)
{
    m_calc.SetStandard();
    return QString::number(m_calc.Calculate(t.OurNumber()).digit);
}

QString TFscBancoSantander::BuildBarcode(TFscTitulo& t)
{
    const TFscCedente& c = Cedente();
    // The pieces add up to 43 digits: 4 + 4 + 10 + 1 + 7 + 13 + 1 + 3. The 13 are the own number
    // with its check digit behind it, so a 7-digit number gets five zeros in front. WithCheckDigit
    // supplies the 44th digit.
    const QString code43 = QStringLiteral("0339") + DueDateFactor(t.DueDate()) + BarcodeAmount(t)
                           + QLatin1Char('9') + Z(c.CodigoCedente.trimmed(), 7)
                           + Z(t.OurNumber() + NossoNumeroCheckDigit(t), 13) + QLatin1Char('0')
                           + Z(c.Modalidade.trimmed(), 3);
    return WithCheckDigit(code43);
}

// Besides returning the text, this rewrites the title's wallet from 4, 5 or 6 to 102, 101 or 201,
// and the change stays on the title. WalletNumber maps the new code back, so a remittance written
// afterwards carries the same wallet.
QString TFscBancoSantander::SlipNossoNumeroText(TFscTitulo& t)
{
    switch (integerOr0(t.WalletCode())) {
    case 4: t.SetWalletCode(QStringLiteral("102")); break;
    case 5: t.SetWalletCode(QStringLiteral("101")); break;
    case 6: t.SetWalletCode(QStringLiteral("201")); break;
    default: break;
    }
    return Z(t.OurNumber(), 12) + QLatin1Char(' ') + NossoNumeroCheckDigit(t);
}

// Shows the cedente code, not the account number: agency 1234, digit 5 and code 7654321 give
// "1234-5/7654321".
QString TFscBancoSantander::SlipAccountText(TFscTitulo&)
{
    const TFscCedente& c = Cedente();
    return c.Agencia() + QLatin1Char('-') + c.AgenciaDigito + QLatin1Char('/') + c.CodigoCedente;
}

void TFscBancoSantander::GerarRemessa400(int, QStringList& lines)
{
    // Without this reset a second remittance from the same object would include the first one's
    // amounts in its trailer.
    m_total = Money();
    const TFscCedente& c = Cedente();
    Record r(400);
    r.lit(1, 1, QStringLiteral("0"))
        .lit(2, 2, QStringLiteral("1"))
        .lit(3, 9, QStringLiteral("REMESSA"))
        .lit(10, 11, QStringLiteral("01"))
        .B(12, 26, QStringLiteral("COBRANCA"))
        .Z(27, 46, c.CodigoTransmissao)
        .B(47, 76, c.Nome)
        .lit(77, 79, QStringLiteral("033"))
        .B(80, 94, QStringLiteral("SANTANDER"))
        .lit(95, 100, date6(Today()))
        .zeros(101, 116)
        .blanks(117, 391)
        .lit(392, 394, QStringLiteral("000"))
        .lit(395, 400, QStringLiteral("000001"));
    appendText(lines, upperText(r.text()));
}

void TFscBancoSantander::WriteDetail400(TFscTitulo& t, QStringList& lines)
{
    const TFscCedente& c = Cedente();
    const TFscSacado& p = t.Payer;
    const int64_t wallet = WalletNumber(t);
    // The record has seven positions and the check digit for the own number
    // the bar code carries in twelve: a number with more digits does not fit.
    const QString ourNumber = t.OurNumber();
    // The first test refuses a number holding anything but digits, the second a nonzero digit
    // ahead of the last seven: "000001234567" passes, "000011234567" does not. The lower bound of
    // 0 matters for short numbers, because left() with a negative length returns the whole text
    // and "123" would be refused.
    if (digits(ourNumber).size() != ourNumber.size()
        || ourNumber.left(std::max<qsizetype>(ourNumber.size() - 7, 0)).contains(QRegularExpression(QStringLiteral("[1-9]"))))
        throw Error(QStringLiteral("Santander: o Nosso Número %1 não cabe na remessa, que comporta até 7 dígitos")
                        .arg(ourNumber));
    // Wallet 5 alone names a collecting agency, the agency with its digit in five positions; the
    // others send zeros.
    const QString collectingAgency = wallet == 5 ? Z(digits(c.Agencia()) + c.AgenciaDigito, 5)
                                                 : QStringLiteral("00000");
    m_total += t.DocumentAmount();

    QString protestDays = QStringLiteral("00");
    if (t.MarkedForProtest() && t.DueDate().isValid()) {
        protestDays = Z(t.DueDate().daysTo(t.ProtestDate()), 2);
        // A protest needs instruction 06 in one of the two fields. If neither has it, it goes into
        // the first when that is blank, and otherwise replaces the second. The title keeps the
        // change, so writing it again adds nothing more.
        if (t.Instruction1.trimmed() != QLatin1String("06") && t.Instruction2.trimmed() != QLatin1String("06")) {
            if (t.Instruction1.trimmed().isEmpty())
                t.Instruction1 = QStringLiteral("06");
            else
                t.Instruction2 = QStringLiteral("06");
        }
    }
    const QString cedenteKind = c.TipoInscricao == TFscPessoa::pJuridica ? QStringLiteral("02") : QStringLiteral("01");
    // The account's last character goes to position 384, followed by the account digit in 385,
    // here and in the message records.
    const QString accountLast = c.Conta().right(1);
    // Counted locally, as the list grows just once, at the end of this method.
    int sequence = int(lines.size()) + 1;

    QStringList records;
    Record r(400);
    r.lit(1, 1, QStringLiteral("1"))
        .lit(2, 3, cedenteKind)
        .Z(4, 17, digits(c.CNPJCPF()).trimmed())
        .ZR(18, 37, c.CodigoTransmissao.trimmed())
        .B(38, 62, t.CompanyReference)
        .Z(63, 69, ourNumber.right(7))
        .B(70, 70, NossoNumeroCheckDigit(t))
        .lit(71, 76, date6Since2000(t.RebateDate))
        .blanks(77, 77)
        .lit(78, 78, t.FinePercent.isPositive() ? QStringLiteral("4") : QStringLiteral("0"))
        .Z(79, 82, cents(t.FinePercent))
        .lit(83, 84, QStringLiteral("00"))
        .zeros(85, 97)
        .blanks(98, 101)
        .lit(102, 107, t.FineDate.isValid() ? date6(t.FineDate) : QStringLiteral("000000"))
        .Z(108, 108, QString::number(wallet))
        .lit(109, 110, QStringLiteral("01"))
        .B(111, 120, t.DocumentNumber)
        .lit(121, 126, date6(t.DueDate()))
        .Z(127, 139, cents(t.DocumentAmount()))
        .lit(140, 142, QStringLiteral("033"))
        .lit(143, 147, collectingAgency)
        .R(148, 149, MappedDocumentKind(documentKinds(), t.DocumentKind))
        .lit(150, 150, QStringLiteral("N"))
        .lit(151, 156, date6(t.DocumentDate))
        .Z(157, 158, t.Instruction1.trimmed())
        .Z(159, 160, t.Instruction2.trimmed())
        .Z(161, 173, cents(t.InterestAmount))
        .lit(174, 179, date6Since2000(t.DiscountDate))
        .Z(180, 192, cents(t.DiscountAmount))
        .Z(193, 205, cents(t.IofAmount))
        .Z(206, 218, cents(t.RebateAmount))
        .lit(219, 220, personCode(p.PersonKind))
        .Z(221, 234, digits(p.TaxId))
        .B(235, 274, p.Name)
        .B(275, 314, p.Street + QLatin1Char(' ') + p.Number)
        .B(315, 326, p.District)
        .B(327, 334, digits(p.PostalCode))
        .B(335, 349, p.City)
        .B(350, 351, p.State)
        // the bank's layout keeps 352-381 for the sacador/avalista's name
        // (blank when the slip has none)
        .B(352, 381, p.Guarantor.Name)
        .lit(382, 383, QStringLiteral(" I"))
        .B(384, 384, accountLast)
        .R(385, 385, c.ContaDigito)
        .blanks(386, 391)
        .lit(392, 393, protestDays)
        .blanks(394, 394)
        .Z(395, 400, sequence);
    records.append(r.text());

    // Each message becomes a record "2" of its own with 50 positions for the text, and takes the
    // next sequence number. A title with three messages fills four records.
    for (const QString& message : t.Messages) {
        Record m(400);
        m.lit(1, 1, QStringLiteral("2"))
            .blanks(2, 17)
            .Z(18, 37, c.CodigoTransmissao)
            .blanks(38, 47)
            .lit(48, 49, QStringLiteral("01"))
            .B(50, 99, message)
            .blanks(100, 382)
            .lit(383, 383, QStringLiteral("I"))
            .B(384, 384, accountLast)
            .R(385, 385, c.ContaDigito)
            .blanks(386, 394)
            .Z(395, 400, ++sequence);
        records.append(m.text());
    }
    appendText(lines, upperText(records.join(QStringLiteral("\r\n"))));
}

void TFscBancoSantander::WriteTrailer400(QStringList& lines)
{
    // Reads positions 395 to 400 of the last line, as mid() counts from 0. An empty list is
    // handled apart because last() needs an element. After a last record numbered 000007,
    // positions 2 to 7 get 8, a count that includes the trailer.
    const int64_t lastSequence = lines.isEmpty() ? 0 : integerOr0(lines.last().mid(394, 6));
    Record r(400);
    r.lit(1, 1, QStringLiteral("9"))
        .Z(2, 7, lastSequence + 1)
        .Z(8, 20, cents(m_total))
        .zeros(21, 394)
        .Z(395, 400, int64_t(lines.size()) + 1);
    appendText(lines, r.text());
}

} // namespace boleto
