#pragma once
// The slip's bar code: Interleaved 2 of 5 of the 44 digits, drawn by zint
// with no check character of its own, wide bars three times the narrow ones
// and no human-readable text.

#include <QImage>
#include <QString>

namespace boleto {

struct ItfOptions {
    int narrowBarPixels = 2;     // width of one narrow bar
    int heightPixels = 100;
    int quietZoneModules = 10;   // blank margin each side, in narrow bars
};

// Throws boleto::Error when the text is not an even number of digits or zint
// refuses it.
QImage RenderItf(const QString& digits, const ItfOptions& options = {});

} // namespace boleto
