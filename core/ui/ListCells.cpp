#include "core/ui/ListCells.h"

#include "core/Db.h"

namespace listcells {

QString date(const QVariant& value)
{
    const QDate d = db::toDate(value);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace listcells
