#pragma once
// What a fiscal printer's Z reduction says of its day: the gross sale, the
// partial totalisers of its programmed rates and of the situations
// (substitution F, exempt I, not taxed N), the cancellations, discounts and
// increases of ICMS. The printers report it, the till keeps it with the
// day's counters (tbReducaoZ), and the SPED and Sintegra files of the day
// are written from it.
//
// The printer's arithmetic: every item sold counts in the gross sale
// (before any discount, cancelled ones too); what stands in the partial
// totalisers is net of the discounts and with the increases, so
//   gross = partial totalisers + cancellations + discounts - increases
// and the day's net sale (the partial totalisers) is
//   gross - cancellations - discounts + increases.

#include "core/Money.h"

#include <QChar>

#include <vector>

struct ZRateTotal {
    int position = 0;    // the rate's place in the printer (1 to 16)
    QChar kind = u'T';   // 'T' ICMS, 'S' ISS
    Money percent;
    Money total;         // the partial totaliser of the day
};

struct ZTotals {
    Money gross;                      // venda bruta
    Money cancellations, discounts, increases;   // of ICMS
    Money substitution, exempt, notTaxed;        // F, I, N
    std::vector<ZRateTotal> rates;    // the rates with a total or programmed

    // The partial totalisers added up (the day's net sale).
    Money partials() const
    {
        Money t = substitution + exempt + notTaxed;
        for (const ZRateTotal& r : rates)
            t += r.total;
        return t;
    }
    // The net sale the gross leaves: gross - cancellations - discounts + increases.
    Money net() const { return gross - cancellations - discounts + increases; }
    // The ICMS totaliser of a percentage (all its places added); zero when
    // the printer holds none.
    Money icmsAt(Money percent) const
    {
        Money t;
        for (const ZRateTotal& r : rates)
            if (r.kind == u'T' && r.percent == percent)
                t += r.total;
        return t;
    }
};
