/*
 * Supplies the behaviour the bank layouts share, with defaults for what they may override. A
 * layout assembles 43 characters from DueDateFactor, BarcodeAmount and its own fields,
 * WithCheckDigit makes them 44, and DigitableLine rearranges those into the typed line. CheckTitle
 * tests a title without changing it, raising at the first problem. The check-digit methods share
 * m_calc and set it up before each use, so its settings never carry from one to the next.
 */
#include "boleto/TFscBancoClass.h"

#include "boleto/BoletoError.h"
#include "boleto/CnabText.h"

#include <QFileInfo>

namespace boleto {

using namespace cnab;

// Keeps only a pointer to the owner, which must outlive this object.
TFscBancoClass::TFscBancoClass(TFscBanco& owner)
    : m_owner(&owner)
{
    m_calc.SetStandard();
}

QString TFscBancoClass::PaymentPlaceText()
{
    return QStringLiteral("Pagar preferencialmente nas agencias do %1").arg(Nome);
}

namespace {

// Used by both DueDateFactor and CheckTitle, so the bar code and the remittance refuse the same
// dates.
const QDate factorBase(1997, 10, 7);
constexpr int64_t maxBarcodeCents = 9999999999;   // the ten digits of the amount field

// Names a title in error messages by its document number, or by its own number when the former is
// blank.
QString titleName(const TFscTitulo& t)
{
    return t.DocumentNumber.trimmed().isEmpty() ? QStringLiteral("nosso número %1").arg(t.OurNumber())
                                                : QStringLiteral("documento %1").arg(t.DocumentNumber.trimmed());
}

} // namespace

QString TFscBancoClass::DueDateFactor(QDate d)
{
    if (!d.isValid())
        return QStringLiteral("0000");
    if (d < factorBase)
        throw Error(QStringLiteral("Vencimento %1 anterior a 07/10/1997, data base do fator de vencimento")
                        .arg(d.toString(QStringLiteral("dd/MM/yyyy"))));
    // Factor 1000 is 03/07/2000; 9999 is 21/02/2025, after which the factor
    // restarts at 1000 (22/02/2025). Dates before 03/07/2000 keep their
    // original factor, the days since 07/10/1997.
    const int64_t diff = QDate(2000, 7, 3).daysTo(d);
    // On 02/07/2000 diff is -1 and the factor 0999; on 22/02/2025 diff is 9000, the remainder 0
    // and the factor 1000 again.
    const int64_t f = diff < 0 ? diff + 1000 : diff % 9000 + 1000;
    return Z(f, 4);
}

// An amount of 1.234,56 becomes "0000123456". An eleventh digit would lengthen the bar code and
// shift the fields after it, hence the upper limit.
QString TFscBancoClass::BarcodeAmount(const TFscTitulo& t) const
{
    const int64_t c = cents(t.DocumentAmount());
    if (c < 0)
        throw Error(QStringLiteral("Valor do documento negativo (%1): não há boleto de valor negativo")
                        .arg(titleName(t)));
    if (c > maxBarcodeCents)
        throw Error(QStringLiteral("Valor do documento acima de 99.999.999,99 (%1): o código de barras não o comporta")
                        .arg(titleName(t)));
    return Z(c, 10);
}

void TFscBancoClass::CheckTitle(const TFscTitulo& t) const
{
    // The payer's name is a required field of every layout: never blanks.
    if (t.Payer.Name.trimmed().isEmpty())
        throw Error(QStringLiteral("Nome do sacado não informado (%1)").arg(titleName(t)));
    // Called only for the errors it raises; the text is discarded.
    BarcodeAmount(t);
    // A title without a due date passes, as DueDateFactor has "0000" for it.
    if (t.DueDate().isValid() && t.DueDate() < factorBase)
        throw Error(QStringLiteral("Vencimento %1 anterior a 07/10/1997, data base do fator de vencimento (%2)")
                        .arg(t.DueDate().toString(QStringLiteral("dd/MM/yyyy")), titleName(t)));
    const struct {
        // References into the title, not copies; the table serves only within this call.
        const Money& amount;
        const char* name;
    } amounts[] = {
        {t.InterestAmount, "juros"},        {t.DiscountAmount, "desconto"},
        {t.DiscountAmount2, "segundo desconto"}, {t.RebateAmount, "abatimento"},
        {t.IofAmount, "IOF"},               {t.FinePercent, "multa"},
        {t.DailyBonusDiscount, "bonificação por dia"},
    };
    for (const auto& a : amounts)
        if (a.amount.isNegative())
            throw Error(QStringLiteral("Valor de %1 negativo (%2)").arg(QString::fromUtf8(a.name), titleName(t)));
    // The new CNPJ carries letters; these layouts' fields hold digits, and
    // dropping the letters would register someone else's number.
    const struct {
        const QString& taxId;
        const char* whose;
    } ids[] = {{t.Payer.TaxId, "do pagador"}, {t.Payer.Guarantor.TaxId, "do sacador/avalista"}};
    // Only letters are refused; dots, dashes and blanks pass, and the layouts strip them with
    // digits() when writing.
    for (const auto& id : ids)
        for (const QChar c : id.taxId)
            if (c.isLetter())
                throw Error(QStringLiteral("O CPF/CNPJ %1 \"%2\" tem letras: a remessa do banco %3 só aceita números (%4)")
                                .arg(QString::fromUtf8(id.whose), id.taxId.trimmed(), Nome, titleName(t)));
    // A virtual call, so each bank's own list of occurrences decides.
    if (!CarriesOccurrence(t.Occurrence.Kind))
        throw Error(QStringLiteral("A remessa do banco %1 não envia alterações de títulos já registrados (%2): "
                                   "faça a alteração junto ao banco")
                        .arg(Nome, titleName(t)));
}

// Position 5 holds one character and is never zero: a result of 0 or of 10 and above becomes "1".
QString TFscBancoClass::BarcodeCheckDigit(const QString& code43)
{
    m_calc.SetStandard();
    const int digit = m_calc.Calculate(code43).digit;
    if (digit == 0 || digit >= 10)
        return QStringLiteral("1");
    return QString::number(digit);
}

QString TFscBancoClass::FormatAmountDigits(int width, const TFscTitulo& t)
{
    // k = 10 ^ CasasDecimaisMoraJuros, read from the text "1" followed by
    // that many zeros; a text too long to be read as a number gives 100.
    __int128 k = 100;
    const int places = CasasDecimaisMoraJuros;
    if (places <= 0) {
        k = 1;
    } else if (places <= 18) {
        k = 1;
        for (int i = 0; i < places; ++i)
            k *= 10;
    }
    // InterestAmount x k, rounded to the nearest integer with ties to even.
    const __int128 num = __int128(t.InterestAmount.raw()) * k;
    const __int128 den = Money::Scale;
    __int128 q = num / den;
    const __int128 rem = num % den;
    if (rem != 0) {
        // Doubling the remainder compares it with one half without fractions. At exactly half, a
        // quotient of 12 stays 12 and 13 becomes 14.
        const __int128 twice = (rem < 0 ? -rem : rem) * 2;
        if (twice > den || (twice == den && q % 2 != 0))
            q += num < 0 ? -1 : 1;
    }
    // The field has no place for a sign, so only the magnitude is written.
    if (q < 0)
        q = -q;
    QString digitsText;
    if (q == 0)
        digitsText = QStringLiteral("0");
    // Takes digits from the right and prepends them. Zero would never enter the loop, so its "0"
    // is set beforehand.
    while (q > 0) {
        digitsText.prepend(QChar(char16_t('0' + int(q % 10))));
        q /= 10;
    }
    return Z(digitsText, width);
}

QString TFscBancoClass::NossoNumeroCheckDigit(TFscTitulo&)
{
    return QString();
}

// A fixed length whatever the arguments; a layout whose length depends on wallet or agreement
// overrides this.
int TFscBancoClass::NossoNumeroMaxLength(const QString&, const QString&, const QString&)
{
    return TamanhoMaximoNossoNum;
}

QString TFscBancoClass::DiscountTypeCode(int discountType)
{
    if (discountType < 0 || discountType > 7)
        return QStringLiteral("0");
    return QString::number(discountType);
}

QString TFscBancoClass::KindToRemittanceCode(int)
{
    return QStringLiteral("01");
}

// A layout without an override yields an empty bar code, which DigitableLine rejects.
QString TFscBancoClass::BuildBarcode(TFscTitulo&)
{
    return QString();
}

QString TFscBancoClass::SlipNossoNumeroText(TFscTitulo& t)
{
    return t.OurNumber();
}

// The first three fields take the free part of the bar code, positions 20-44, as 5, 10 and 10
// digits, the first one preceded by the bank and "9". Each gets its own check digit. The general
// digit and the 14 digits of factor and amount follow, giving 10 + 11 + 11 + 1 + 14 = 47.
QString TFscBancoClass::DigitableLine(const QString& barcode)
{
    if (barcode.size() != 44 || digits(barcode).size() != 44)
        throw Error(QStringLiteral("Código de barras inválido: \"%1\"").arg(barcode));
    // The lambda below reads these settings at each call, so all three fields must be built before
    // SetStandard puts the calculator back.
    m_calc.Modulus = CheckDigitCalculator::Formula::Modulus10;
    m_calc.StartWeight = 1;
    m_calc.EndWeight = 2;
    m_calc.CurrentWeight = 2;
    auto field = [this](const QString& f) {
        return f.left(5) + QLatin1Char('.') + f.mid(5) + QString::number(m_calc.Calculate(f).digit);
    };
    const QString f1 = barcode.mid(0, 3) + QLatin1Char('9') + barcode.mid(19, 5);
    const QString f2 = barcode.mid(24, 10);
    const QString f3 = barcode.mid(34, 10);
    const QString line = field(f1) + QLatin1Char(' ') + field(f2) + QLatin1Char(' ') + field(f3)
                         + QLatin1Char(' ') + barcode.mid(4, 1) + QLatin1Char(' ') + barcode.mid(5, 14);
    m_calc.SetStandard();
    return line;
}

QString TFscBancoClass::SlipAccountText(TFscTitulo&)
{
    return QString();
}

QString TFscBancoClass::SlipCarteiraText(TFscTitulo& t)
{
    return t.WalletCode();
}

// Raises, so a bank without this layout fails openly instead of producing an empty file.
void TFscBancoClass::GerarRemessa400(int, QStringList&)
{
    NotImplemented(QStringLiteral("GerarRemessa400"));
}

QString TFscBancoClass::GerarRemessa240(int)
{
    NotImplemented(QStringLiteral("GerarRemessa240"));
}

void TFscBancoClass::WriteDetail400(TFscTitulo&, QStringList&) {}

QString TFscBancoClass::WriteDetail240(TFscTitulo&)
{
    return QString();
}

void TFscBancoClass::WriteTrailer400(QStringList&) {}

QString TFscBancoClass::WriteTrailer240(const QStringList&)
{
    return QString();
}

// A configured name is returned even if that file exists. Otherwise the first free number is used:
// on 5 March, cb050301.rem, then cb050302.rem. Nothing is created here, so two calls before the
// file is written give the same path.
QString TFscBancoClass::RemittanceFileName()
{
    const TFscBoleto& b = Boleto();
    QString dir = b.DirArqRemessa;
    // Stops at one character so that a root directory "/" is not emptied.
    while (dir.size() > 1 && (dir.endsWith(QLatin1Char('/')) || dir.endsWith(QLatin1Char('\\'))))
        dir.chop(1);
    if (!b.NomeArqRemessa.isEmpty())
        return dir + QLatin1Char('/') + b.NomeArqRemessa;
    const QString stem = dir + QStringLiteral("/cb") + Today().toString(QStringLiteral("ddMM"));
    for (int n = 1; n <= 99; ++n) {
        const QString path = stem + Z(n, 2) + QStringLiteral(".rem");
        if (!QFileInfo::exists(path))
            return path;
    }
    throw Error(QStringLiteral("Não há nome livre para a remessa do dia em %1").arg(b.DirArqRemessa));
}

void TFscBancoClass::NotImplemented(const QString& operation) const
{
    throw Error(QStringLiteral("Função %1 não implementada  para o banco %2").arg(operation, Nome)
                + QStringLiteral("\r\nAjude a desenvolver este componente: envie ao suporte o leiaute de cobrança do banco.")
                + QStringLiteral("\r\nO assunto é tratado no canal de desenvolvimento do sistema de boletos."));
}

// Blanks around the kind are ignored but case counts: "dm" does not find "DM" and raises.
QString TFscBancoClass::MappedDocumentKind(const QMap<QString, QString>& codes, const QString& kind) const
{
    const auto it = codes.constFind(kind.trimmed());
    if (it == codes.constEnd())
        throw Error(QStringLiteral("Espécie de documento \"%1\" não aceita pelo banco %2").arg(kind.trimmed(), Nome));
    return it.value();
}

// The digit is computed over the 43 characters before it is inserted, so the argument must not
// already contain one.
QString TFscBancoClass::WithCheckDigit(const QString& code43)
{
    return code43.left(4) + BarcodeCheckDigit(code43) + code43.mid(4);
}

// Dates come from the component's clock, so record dates and the file name follow the same source.
QDate TFscBancoClass::Today() const
{
    return Boleto().Now().date();
}

QDateTime TFscBancoClass::NowTime() const
{
    return Boleto().Now();
}

} // namespace boleto
