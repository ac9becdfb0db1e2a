#include "textprint/documents/TextColumns.h"

#include "core/TNucleo.h"
#include "report/Bands.h"

namespace textdocs::cols {

QString Fmt(Money value, QStringView mask) { return report::formatMask(value, mask); }

QString FmtInt(qint64 value, QStringView mask) { return report::formatMask(value, mask); }

QString QuantityMask(int decimals)
{
    QString mask = QStringLiteral("####0");
    if (decimals > 0)
        mask += QLatin1Char('.') + QString(std::min(decimals, 4), QLatin1Char('0'));
    return mask;
}

QString DateText(const QDate& date) { return date.isValid() ? date.toString(nucleo::ShortDateFormat()) : QString(); }

}  // namespace textdocs::cols
