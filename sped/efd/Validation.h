#pragma once
// Checks of field values that the block writers report through the error
// event: state abbreviations, tax ids, state registrations, postal codes,
// municipality codes and a few code tables of the layout.

#include <QString>

namespace sped {

// One of the 27 state abbreviations (upper case); empty is not valid.
bool ValidUF(const QString& uf);
// An empty text passes. Otherwise 14 characters with valid check digits;
// the twelve first may be digits or upper-case letters (the alphanumeric
// CNPJ), the last two are digits. A text of one repeated character fails.
bool ValidCNPJ(const QString& cnpj);
// An empty text passes. Otherwise 11 digits with valid check digits, not
// all alike.
bool ValidCPF(const QString& cpf);
// The state registration written as digits only (São Paulo's rural
// producers begin with "P"), with the length, prefix and check digits of
// that state's rule.
bool ValidIE(const QString& ie, const QString& uf);
// Eight digits inside the postal-code ranges of the state.
bool ValidCEP(const QString& cep, const QString& uf);
// One of the IBGE municipality codes.
bool ValidCodMun(int code);
// One of the hundred two-digit genre codes "00" to "99".
bool ValidGenero(const QString& code);
// Consumption class allowed for the model of a utility bill ("06", "28" or
// "29"); any other model fails.
bool ValidClasseConsumo(const QString& codMod, const QString& codCons);
// A CST of the ICMS of the layout's table 4.3.1: three digits, the origin
// (0 to 8) and a situation of table B (00, 10, 20, 30, 40, 41, 50, 51, 60,
// 70, 90).
bool ValidCstIcms(const QString& cst);
// The text preceded by "0" up to `size` characters; a longer text is
// returned unchanged.
QString ZeroLeftFill(const QString& text, int size);

} // namespace sped
