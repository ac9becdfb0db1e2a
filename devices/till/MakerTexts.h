#pragma once
// The text forms the makers' library layers read and give back: amounts in
// whole cents (never negative), dates as ddMMyy and times as HHmmss, zeros
// when unknown.

#include "core/Money.h"
#include "devices/till/SimulatedPrinter.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

namespace makertexts {

inline QString ddmmyy(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("ddMMyy")) : QStringLiteral("000000");
}

inline QString hhmmss(const QTime& t)
{
    return t.isValid() ? t.toString(QStringLiteral("HHmmss")) : QStringLiteral("000000");
}

// An amount in cents; nothing for a text that is not a whole number or is
// negative.
inline std::optional<Money> cents(const QString& text)
{
    bool ok = false;
    const qlonglong c = text.trimmed().toLongLong(&ok);
    if (!ok || c < 0)
        return std::nullopt;
    return Money::fromCents(c);
}

// The programmed rates as the libraries list them: per rate in index order
// its kind and its percentage in hundredths (four digits), separated by
// commas ("T1800,T1200,S0500").
inline QString ratesListing(const SimulatedPrinter::State& s)
{
    QStringList out;
    for (const SimulatedPrinter::Rate& r : s.rates)
        out << QString(r.kind) + QString::number(r.percent.round2().cents()).rightJustified(4, u'0');
    return out.join(u',');
}

// A counter of the printer written with width digits.
inline QString counterText(qint64 value, int width) { return QString::number(value).rightJustified(width, u'0'); }

// The grand total in cents, 18 digits.
inline QString grandTotalText(Money total) { return counterText(total.round2().cents(), 18); }

// The totalisers of a reduction as the libraries give them (402
// characters): the gross sale; the partial totalisers of the 16 rate
// positions in their order; substitution (F), exempt (I), not taxed (N);
// the discounts, increases and cancellations of ICMS -- each 14 digits of
// cents; then the 16 positions' rates as the kind and the percentage in
// hundredths ("T1800"; five blanks for a position not programmed).
inline QString reductionTotalsText(const SimulatedPrinter::DayTotals& t, const std::vector<SimulatedPrinter::Rate>& rates)
{
    const auto amount = [](Money m) { return counterText(m.round2().cents(), 14); };
    QString out = amount(t.gross);
    for (int position = 1; position <= 16; ++position) {
        const auto it = t.byRate.find(position);
        out += amount(it == t.byRate.end() ? Money() : it->second);
    }
    for (Money m : {t.substitution, t.exempt, t.notTaxed, t.discounts, t.increases, t.cancellations})
        out += amount(m);
    for (int position = 1; position <= 16; ++position) {
        QString rate(5, u' ');
        for (const SimulatedPrinter::Rate& r : rates)
            if (r.index == position)
                rate = QString(r.kind) + QString::number(r.percent.round2().cents()).rightJustified(4, u'0');
        out += rate;
    }
    return out;
}

// The reduction's date and time, "ddmmyyHHmmss" (zeros without one).
inline QString reductionTimeText(const QDateTime& at)
{
    return ddmmyy(at.date()) + hhmmss(at.time());
}

// The record of the last reduction as the libraries give it (631
// characters): its CRZ (4 digits) at 1, the grand total (18 digits of
// cents) at 5, the CRO (4) at 23, the COO (6) at 27, the totalisers
// (reductionTotalsText) at 33 to 434, the reduction's date and time at 435
// to 446, and the movement day it closed ("ddmmyy") at 596 to 601; zeros
// elsewhere, and zeros all through before the printer's first reduction.
inline QString lastReductionRecord(const SimulatedPrinter::State& s)
{
    QString data(631, u'0');
    data.replace(595, 6, ddmmyy(s.lastRecordDate));
    if (s.reductions.empty())
        return data;
    const SimulatedPrinter::Reduction& r = s.reductions.back();
    data.replace(0, 4, counterText(r.counter, 4));
    data.replace(4, 18, grandTotalText(r.grandTotal));
    data.replace(22, 4, counterText(r.restarts, 4));
    data.replace(26, 6, counterText(r.lastCoupon, 6));
    data.replace(32, 402, reductionTotalsText(r.totals, s.rates));
    data.replace(434, 12, reductionTimeText(r.madeAt));
    return data;
}

// The last reduction's totalisers and time for the libraries that give
// them apart (Schalter after its counters, Dataregis in its counters
// block): the totalisers, then the time; zeros before the first reduction.
inline QString lastReductionTotals(const SimulatedPrinter::State& s)
{
    if (s.reductions.empty())
        return QString(402 + 12, u'0');
    const SimulatedPrinter::Reduction& r = s.reductions.back();
    return reductionTotalsText(r.totals, s.rates) + reductionTimeText(r.madeAt);
}

// A reading of the printer's state: offline when it is switched off,
// otherwise text fills the answer from the state and done is returned.
template <class F> int reading(const SimulatedPrinter& printer, int done, int offline, F text)
{
    const SimulatedPrinter::State s = printer.load();
    if (!s.online)
        return offline;
    text(s);
    return done;
}

} // namespace makertexts
