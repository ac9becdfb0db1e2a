#include "devices/till/Daruma32.h"

Daruma32::Daruma32(SimulatedPrinter& printer)
    : FiLibrary(printer, QStringLiteral("Daruma_FI_"), QStringLiteral("DARUMA"))
{
}
