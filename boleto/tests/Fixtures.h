#pragma once
// The fixture of each bank: a beneficiary and two slips of one sale, as the
// slip program fills them, on a fixed clock.

#include "boleto/TFscBoleto.h"

#include <QDateTime>
#include <QString>

namespace fixtures {

// 10/03/2025 14:30:15, a Monday.
QDateTime fixedNow();

struct Bank {
    boleto::TFscTipoCobranca tipo;
    const char* name;   // file stem of the golden remittance
};
const std::vector<Bank>& banks();

// Selects the bank and fills the cedente of its fixture.
void configureCedente(boleto::TFscBoleto& b, boleto::TFscTipoCobranca tipo);
// Two titles: the first with interest, discount, fine, protest and two
// message lines, the second plain.
void addTitles(boleto::TFscBoleto& b);
// Both at once.
void configure(boleto::TFscBoleto& b, boleto::TFscTipoCobranca tipo);

// A title with the fixture's payer and the given own number and due date.
boleto::TFscTitulo& plainTitle(boleto::TFscBoleto& b, const QString& ourNumber, QDate due = QDate(2025, 4, 10));

} // namespace fixtures
