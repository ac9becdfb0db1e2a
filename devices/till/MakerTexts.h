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

// The record of the last reduction as the libraries give it: 631 zeros with
// the movement day it closed ("ddmmyy") at characters 596 to 601.
inline QString lastReductionRecord(const QDate& movementDay)
{
    QString data(631, u'0');
    data.replace(595, 6, ddmmyy(movementDay));
    return data;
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
