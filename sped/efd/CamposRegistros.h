#pragma once
// Names of the fields of the EFD ICMS/IPI records, as the Guia Prático
// prints them, for messages that point at one field of one record.

#include <QString>

namespace sped {

// Name of the field at `index` of the record `reg` (0 = REG); the field's
// two-digit number when the record or the position is not known.
QString NomeCampo(const char* reg, int index);

} // namespace sped
