#pragma once
// The rules of the sale screen's small dialogs, without their windows: the
// consumer's CPF/CNPJ, the salesperson's id, the customer's rating, the
// exchange reason and the coupon discount and surcharge dialog's values.
// Every box goes through the message service.

#include "core/Money.h"

#include <QString>

#include <functional>
#include <optional>

namespace saledialogs {

// ---- the consumer's document (CPF/CNPJ CONSUMIDOR)
enum class DocumentCheck { Empty, Valid, InvalidCpf, InvalidCnpj, InvalidLength };
// An empty text, eleven digits with the CPF's check digits or fourteen with
// the CNPJ's; any other text gets its error box.
DocumentCheck CheckConsumerDocument(const QString& digits);

// ---- the salesperson's id: a text shorter than five characters is its
// number written with five digits ("12" is "00012"); nullopt for a text
// that is no number.
std::optional<QString> SalespersonCode(const QString& typed);

// ---- the customer's rating: a whole number from 1 to 10.
std::optional<int> Rating(const QString& typed);
inline QString RatingRangeText() { return QStringLiteral("Avaliação somente entre 1 e 10!"); }

// ---- the exchange reason: "AVARIA - " or "CORTESIA - " and the text;
// nullopt (with its box) for a text that is blank.
std::optional<QString> ExchangeReason(bool damage, const QString& text);

// ---- the coupon discount and surcharge (DESCONTO)
// The permission dialog: mode, level, right key; true when granted.
using AccessRequest = std::function<bool(int, int, const QString&)>;

class CouponDiscount {
public:
    // base: the items' gross total; capPercent: the company's cap
    // (GeralDescontoValorMaximo) or, with GeralDescontoCalculo 1, the
    // share of the sale screen's limit in the base; userLimitPercent: the
    // authorising user's own discount limit, read after the permission.
    CouponDiscount(Money base, Money capPercent, std::function<Money()> userLimitPercent, AccessRequest requestAccess);

    // The cap of GeralDescontoCalculo 1: limit ÷ base × 100 to four places,
    // 0 for a base of 0.
    static Money CapOfLimit(Money limit, Money base);

    // A typed discount ("20,00" or "10%"). A percentage becomes its value
    // of the base; above the cap the right "GeralDescontoporNota" (level 8)
    // is asked, and then the user's own limit caps it. nullopt (with the
    // box) for a text that is no number or a discount refused; the discount
    // is then 0.
    std::optional<Money> EnterDiscount(const QString& typed);
    // A typed surcharge (a value or a percentage of the base); no cap.
    std::optional<Money> EnterSurcharge(const QString& typed);

    Money base() const { return m_base; }
    Money discount() const { return m_discount; }
    Money surcharge() const { return m_surcharge; }
    // The percentage the last discount is of the base ("0.00").
    Money percent() const { return m_percent; }
    Money total() const { return m_base + m_surcharge - m_discount; }

private:
    std::optional<Money> parse(const QString& typed, bool& isPercent) const;
    Money m_base, m_cap;
    std::function<Money()> m_userLimit;
    AccessRequest m_requestAccess;
    Money m_discount, m_surcharge, m_percent;
};

} // namespace saledialogs
