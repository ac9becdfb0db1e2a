#pragma once
// Check digits of the Brazilian tax ids, one routine for the whole suite:
// the CPF, the CNPJ and the state registration (inscrição estadual) of
// each of the 27 states.

#include <QString>

namespace taxids {

// The state registration written as digits only (São Paulo's rural
// producers begin with "P"), with the length, prefix and check digits of
// the rule of the state (its two-letter abbreviation, upper case). An
// unknown state or an empty text fails.
bool ValidIE(const QString& ie, const QString& uf);
// Eleven digits with valid check digits, not all alike.
bool ValidCPF(const QString& cpf);
// Fourteen digits with valid check digits, not all alike (the form the
// fiscal documents' schemas take).
bool ValidCNPJ(const QString& cnpj);
// Fourteen characters, the first twelve digits or capital letters (the
// alphanumeric CNPJ issued since July 2026, each character valued as its
// code minus 48), the last two the check digits; not all alike.
bool ValidCNPJAlphanumeric(const QString& cnpj);
// A text of ASCII digits only; an empty text is not.
bool AllDigits(const QString& text);

} // namespace taxids
