/*
 * Weights and sums a digit string, then reduces the sum to one check digit; the settings are read
 * but never changed by Calculate, so calls can be repeated.
 */
#include "boleto/CheckDigitCalculator.h"

#include <algorithm>

namespace boleto {

void CheckDigitCalculator::SetStandard()
{
    StartWeight = 2;
    EndWeight = 9;
    CurrentWeight = 0;
    Modulus = Formula::Modulus11;
}

CheckDigitCalculator::Result CheckDigitCalculator::Calculate(QStringView digits) const
{
    const bool up = EndWeight >= StartWeight;
    const int low = std::min(StartWeight, EndWeight);
    const int high = std::max(StartWeight, EndWeight);
    int weight = (CurrentWeight >= low && CurrentWeight <= high) ? CurrentWeight : StartWeight;
    Result r;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        const char16_t u = digits.at(i).unicode();
        const int d = (u >= '0' && u <= '9') ? int(u - '0') : 0;
        int p = d * weight;
        if (Modulus == Formula::Modulus10 && p > 9)
            p = p / 10 + p % 10;
        r.sum += p;
        weight += up ? 1 : -1;
        if (up ? weight > EndWeight : weight < EndWeight)
            weight = StartWeight;
    }
    if (Modulus == Formula::Modulus11) {
        // With weights 2 to 9, "123" sums 3x2 + 2x3 + 1x4 = 16: remainder 5, digit 6. Remainders 0
        // and 1 would give 11 and 10, too wide for one digit, so both give 0.
        r.remainder = r.sum % 11;
        r.digit = r.remainder > 1 ? 11 - r.remainder : 0;
    } else {
        r.remainder = r.sum % 10;
        r.digit = r.remainder > 0 ? 10 - r.remainder : 0;
    }
    return r;
}

} // namespace boleto
