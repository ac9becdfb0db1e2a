// The letters of the printouts. A printout names a family ("Arial",
// "Times New Roman", "Courier New", ...); what is drawn is always one of the
// families the install script installs, so a page measures and looks the
// same on every machine, whatever other fonts it has: the Liberation
// families (fonts-liberation2), metric-compatible with Arial, Times New
// Roman and Courier New, and the DejaVu families (fonts-dejavu-core).
#pragma once

#include "report/ReportDocument.h"

#include <QFont>
#include <QFontMetricsF>
#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace report {

// The installed family a printout's family is drawn in: a DejaVu or
// Liberation family as named; Times and the other serif faces in
// "Liberation Serif"; Courier and the other fixed-pitch faces in
// "Liberation Mono"; every other name (Arial, Helvetica, MS Sans Serif,
// Tahoma, ...) in "Liberation Sans".
QString drawnFamily(const QString& family);

// The font a text of the style is measured and drawn with, at the size given.
QFont fontOf(const TextStyle& style, double pointSize);

// The advance of each letter of Latin-1 in one font on one device, filled
// in as the letters are asked for (-1: not asked yet).
struct LetterAdvances {
    std::array<double, 256> advance;
    LetterAdvances() { advance.fill(-1); }
};

// Measures texts in one font on one device; the font's metrics are made
// when a text needs them, the letters' advances are kept in `letters`.
class FontMeasure {
public:
    FontMeasure(LetterAdvances& letters, std::function<QFontMetricsF()> makeMetrics)
        : m_letters(letters), m_make(std::move(makeMetrics)) {}

    const QFontMetricsF& metrics() {
        if (!m_fm)
            m_fm.emplace(m_make());
        return *m_fm;
    }
    double width(const QString& text) { return metrics().horizontalAdvance(text); }
    // Whether the text is at most `width` wide. The letters' own advances,
    // added up, tell it without shaping the text when they leave a margin
    // (no kerning is drawn, so shaping adds nothing to them); a text near
    // the edge, or with a letter beyond Latin-1, is shaped, and its width
    // is then put in `shaped` when given.
    bool fits(const QString& text, double width, double* shaped = nullptr);

private:
    LetterAdvances& m_letters;
    std::function<QFontMetricsF()> m_make;
    std::optional<QFontMetricsF> m_fm;
};

}  // namespace report
