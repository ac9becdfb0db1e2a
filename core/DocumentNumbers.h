#pragma once
// Brazilian document numbers: CPF and CNPJ check digits and their display
// forms. The CNPJ check takes the alphanumeric CNPJ issued since July 2026
// (letters A-Z in the first twelve positions, valued as their character code
// minus 48) as well as the all-digit one.

#include <QString>

namespace docnumbers {

// 11 digits, no punctuation; the ten repeated-digit numbers are refused.
bool ValidateCpf(const QString& text);
// 14 characters once '.', '/' and '-' are taken out; the last two are the
// check digits; the fourteen alike are refused. The checks are taxids'.
bool ValidateCnpj(const QString& text);

QString FormatCnpj(const QString& text);   // 99.999.999/9999-99
QString FormatCpf(const QString& digits);  // 999.999.999-99
QString OnlyDigits(const QString& text);

} // namespace docnumbers
