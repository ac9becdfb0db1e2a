#include "core/ui/ListCells.h"

#include "core/Db.h"

#include <QAbstractItemView>
#include <QStyledItemDelegate>

namespace listcells {

QString date(const QVariant& value)
{
    const QDate d = db::toDate(value);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString dateTime(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    const QDateTime dt = db::toDateTime(value);
    return dt.isValid() ? dt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : value.toString();
}

namespace {

class DateCells : public QStyledItemDelegate {
public:
    DateCells(Kind kind, QObject* parent) : QStyledItemDelegate(parent), m_kind(kind) {}
    QString displayText(const QVariant& value, const QLocale&) const override
    {
        if (m_kind == Kind::DateTime)
            return dateTime(value);
        const QString d = date(value);
        return d.isEmpty() && !value.isNull() ? value.toString() : d;
    }

private:
    Kind m_kind;
};

} // namespace

void showDates(QAbstractItemView* view, int column, Kind kind)
{
    if (view)
        view->setItemDelegateForColumn(column, new DateCells(kind, view));
}

} // namespace listcells
