#pragma once
// Modulus 10 and modulus 11 check digits over a digit string, with the weight
// settings the bank layouts use.
//
// The weights run over the digits from the rightmost to the leftmost. They
// begin at CurrentWeight when it lies between StartWeight and EndWeight
// (inclusive), else at StartWeight; after each digit the weight moves one
// step towards EndWeight and returns to StartWeight when it passes it. For
// modulus 10 a product above 9 counts as the sum of its two digits.
// Non-digit characters count as 0.

#include <QStringView>

namespace boleto {

class CheckDigitCalculator {
public:
    enum class Formula { Modulus10, Modulus11 };

    int StartWeight = 2;
    int EndWeight = 9;
    int CurrentWeight = 0;
    Formula Modulus = Formula::Modulus11;

    // Modulus 11, weights 2 to 9, no current weight.
    void SetStandard();

    struct Result {
        int sum = 0;
        int remainder = 0;
        // Modulus 11: 11 - remainder when the remainder is above 1, else 0.
        // Modulus 10: 10 - remainder when the remainder is above 0, else 0.
        int digit = 0;
    };
    Result Calculate(QStringView digits) const;
};

} // namespace boleto
