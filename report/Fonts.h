// The letters of the printouts. A printout names a family ("Arial",
// "Times New Roman", "Courier New", ...); what is drawn is always one of the
// families the install script installs, so a page measures and looks the
// same on every machine, whatever other fonts it has: the Liberation
// families (fonts-liberation2), metric-compatible with Arial, Times New
// Roman and Courier New, and the DejaVu families (fonts-dejavu-core).
#pragma once

#include "report/ReportDocument.h"

#include <QFont>
#include <QString>

namespace report {

// The installed family a printout's family is drawn in: a DejaVu or
// Liberation family as named; Times and the other serif faces in
// "Liberation Serif"; Courier and the other fixed-pitch faces in
// "Liberation Mono"; every other name (Arial, Helvetica, MS Sans Serif,
// Tahoma, ...) in "Liberation Sans".
QString drawnFamily(const QString& family);

// The font a text of the style is measured and drawn with, at the size given.
QFont fontOf(const TextStyle& style, double pointSize);

}  // namespace report
