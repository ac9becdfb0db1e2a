/*
 * Puts a delegate on one column of a view; when the view asks for a cell's text, the delegate
 * passes the value and its kind to cellText and ignores the locale.
 */
#include "core/ui/ListColumns.h"

#include "core/Db.h"

#include <QAbstractItemView>
#include <QStyledItemDelegate>

namespace listcolumns {

namespace {

class DateCells : public QStyledItemDelegate {
public:
    DateCells(Kind kind, QObject* parent) : QStyledItemDelegate(parent), m_kind(kind) {}
    QString displayText(const QVariant& value, const QLocale&) const override { return cellText(value, m_kind); }

private:
    Kind m_kind;
};

} // namespace

QString cellText(const QVariant& value, Kind kind)
{
    if (!value.isValid() || value.isNull())
        return QString();
    const QDateTime dt = db::toDateTime(value);
    if (!dt.isValid())
        return value.toString();
    // hh without an AM/PM mark counts 24 hours: 14:07 stays 14, not 02.
    return dt.toString(kind == Kind::Date ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

void showDates(QAbstractItemView* view, int column, Kind kind)
{
    // The view takes no ownership of a column delegate, so it is made the parent that deletes it.
    if (view)
        view->setItemDelegateForColumn(column, new DateCells(kind, view));
}

} // namespace listcolumns
