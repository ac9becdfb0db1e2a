#pragma once
// Our own layer with the functions of the Daruma fiscal printer library
// that the Daruma driver calls, over the simulated printer. Return 1 is
// success; 0 communication failure, -1 execution error, -2 bad parameter;
// a failure set up on the printer answers its own code. Each call is
// recorded as "Daruma_FI_" and its name.

#include "devices/till/MakerLibrary.h"

class Daruma32 : public FiLibrary {
public:
    explicit Daruma32(SimulatedPrinter& printer);

    using MakerLibrary::NumeroSerie;

    int EfetuaFormaPagamento(const QString& form, const QString& value)
    {
        return payInCents(QStringLiteral("EfetuaFormaPagamento"), {form, value}, form, value);
    }
    int DadosUltimaReducao(QString& data) { return lastReduction(QStringLiteral("DadosUltimaReducao"), data); }
};
