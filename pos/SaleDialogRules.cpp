/*
 * Turns texts typed in the sale screen's dialogs into checked values. The free functions keep no
 * state and report a refusal through their result, some with a message box as well. CouponDiscount
 * keeps the discount, surcharge and percentage entered so far over a fixed base, and both of its
 * entry methods read the text through parse.
 */
#include "pos/SaleDialogRules.h"

#include "core/Prompt.h"
#include "core/TaxIds.h"

namespace saledialogs {

// The text must be bare digits. "000.000.000-00" has fourteen characters but fails the digit test,
// so it ends as InvalidLength and not as InvalidCnpj.
DocumentCheck CheckConsumerDocument(const QString& typed)
{
    const QString digits = typed.trimmed();
    if (digits.isEmpty())
        return DocumentCheck::Empty;
    const bool onlyDigits = taxids::AllDigits(digits);
    if (digits.size() == 11 && onlyDigits) {
        if (taxids::ValidCPF(digits))
            return DocumentCheck::Valid;
        prompts::error(QStringLiteral("CPF INVÁLIDO\r\n\r\nO CPF INFORMADO É INVÁLIDO, FAVOR VERIFIQUE O MESMO."));
        return DocumentCheck::InvalidCpf;
    }
    if (digits.size() != 14 || !onlyDigits) {
        prompts::error(QStringLiteral("DOCUMENTO INVÁLIDO\r\n\r\nO DOCUMENTO INFORMADO É INVÁLIDO, FAVOR VERIFIQUE O MESMO."));
        return DocumentCheck::InvalidLength;
    }
    if (taxids::ValidCNPJ(digits))
        return DocumentCheck::Valid;
    prompts::error(QStringLiteral("CNPJ INVÁLIDO\r\n\r\nO CNPJ INFORMADO É INVÁLIDO, FAVOR VERIFIQUE O MESMO."));
    return DocumentCheck::InvalidCnpj;
}

std::optional<QString> SalespersonCode(const QString& typed)
{
    const QString t = typed.trimmed();
    // Five or more characters pass unchanged, digits or not: "ABCDE" is accepted while "ABC" gives
    // nullopt.
    if (t.size() >= 5)
        return t;
    bool number = false;
    const int n = t.toInt(&number);
    // Without the sign test "-3" would be padded to "000-3".
    if (!number || n < 0)
        return std::nullopt;
    return QString::number(n).rightJustified(5, QLatin1Char('0'));
}

std::optional<int> Rating(const QString& typed)
{
    bool number = false;
    const int n = typed.trimmed().toInt(&number);
    if (!number || n < 1 || n > 10)
        return std::nullopt;
    return n;
}

std::optional<QString> ExchangeReason(bool damage, const QString& text)
{
    if (text.trimmed().isEmpty()) {
        prompts::cancelBox(Prompt::Icon::Warning, QStringLiteral("VOCÊ PRECISA INFORMAR UM MOTIVO PARA A TROCA!"));
        return std::nullopt;
    }
    return (damage ? QStringLiteral("AVARIA - ") : QStringLiteral("CORTESIA - ")) + text;
}

// ---------------------------------------------------------------- coupon discount

CouponDiscount::CouponDiscount(Money base, Money capPercent, std::function<Money()> userLimitPercent, AccessRequest requestAccess)
    : m_base(base), m_cap(capPercent), m_userLimit(std::move(userLimitPercent)), m_requestAccess(std::move(requestAccess))
{
}

Money CouponDiscount::CapOfLimit(Money limit, Money base)
{
    // A zero base returns early to avoid the division. Otherwise a limit of 50.00 on a base of
    // 300.00 gives 16.6667.
    if (base.isZero())
        return Money();
    return limit.mul(Money::fromUnits(100)).div(base).rounded(4, Money::Rounding::HalfAwayFromZero);
}

std::optional<Money> CouponDiscount::parse(const QString& typed, bool& isPercent) const
{
    QString t = typed.trimmed();
    // The dot is taken as a decimal comma, so "20.00" and "20,00" mean the same.
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    isPercent = t.endsWith(QLatin1Char('%'));
    if (isPercent)
        t.chop(1);
    const std::optional<Money> v = Money::parse(t.trimmed());
    if (!v || v->isNegative()) {
        prompts::warning(QStringLiteral("Você Precisa Informar um Valor Númerico Válido!!!!"));
        return std::nullopt;
    }
    return v;
}

std::optional<Money> CouponDiscount::EnterDiscount(const QString& typed)
{
    bool isPercent = false;
    const std::optional<Money> v = parse(typed, isPercent);
    if (!v)
        return std::nullopt;
    Money value = *v;
    const Money hundred = Money::fromUnits(100);
    if (isPercent) {
        // The amount is worked out from the percentage as typed and only the kept percentage is
        // rounded: 12,345% of 200.00 gives 24.69, with 12.35 kept.
        m_percent = v->rounded(2, Money::Rounding::HalfAwayFromZero);
        value = m_base.mul(*v).div(hundred).rounded(2, Money::Rounding::HalfAwayFromZero);
    } else {
        m_percent = m_base.isZero() ? Money() : value.mul(hundred).div(m_base).rounded(2, Money::Rounding::HalfAwayFromZero);
    }
    // a refused discount leaves none, and no percentage of its own either
    auto refuse = [&] {
        m_discount = Money();
        m_percent = Money();
        return std::optional<Money>();
    };
    // The test is strict: with base 200.00 and cap 10, a discount of 20.00 passes and 20.01 needs
    // the permission. Without a permission callback it is refused.
    if (value > m_base.mul(m_cap).div(hundred)) {
        if (!m_requestAccess || !m_requestAccess(2, 8, QStringLiteral("GeralDescontoporNota")))
            return refuse();
        // Without this callback the limit is 0, so a positive discount on a positive base is
        // refused even after the permission was granted.
        const Money limit = m_userLimit ? m_userLimit() : Money();
        if (value > m_base.mul(limit).div(hundred)) {
            prompts::info(QStringLiteral("ATENÇÃO\r\n \r\nO VALOR DE DESCONTO ESTÁ ACIMA DO PERMITIDO.\r\n"
                                         "POR FAVOR CORRIGA O MESMO OU CANCELE ESTA\r\nOPERAÇÃO.\r\n \r\n"
                                         "EM CASO DE DÚVIDA CONTATE O SUPORTE TÉCNICO"));
            return refuse();
        }
    }
    m_discount = value;
    return value;
}

std::optional<Money> CouponDiscount::EnterSurcharge(const QString& typed)
{
    bool isPercent = false;
    const std::optional<Money> v = parse(typed, isPercent);
    if (!v)
        return std::nullopt;
    // Only a percentage is rounded to cents, 5% of 80.00 giving 4.00; a typed amount is kept as
    // parsed. The discount is not touched.
    m_surcharge = isPercent ? m_base.mul(*v).div(Money::fromUnits(100)).rounded(2, Money::Rounding::HalfAwayFromZero)
                            : *v;
    return m_surcharge;
}

} // namespace saledialogs
