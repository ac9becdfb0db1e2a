#include "backoffice/registers/RegisterFamily.h"

#include "core/Counters.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/TdtmSistema.h"

namespace regfamily {

qint64 highestNumber(QSqlDatabase d, const QString& table, const QString& column)
{
    const db::Dialect x = db::Dialect::of(d);
    // codes that are not whole numbers do not count
    const QString digitsOnly = x.isPostgres() ? column + QStringLiteral(" ~ '^[0-9]+$'")
                                              : column + QStringLiteral(" <> '' AND ") + column + QStringLiteral(" NOT GLOB '*[^0-9]*'");
    const QVariant v = db::scalar(d, QStringLiteral("SELECT MAX(") + x.toInteger(column) + QStringLiteral(") FROM ") + table
                                         + QStringLiteral(" WHERE ") + digitsOnly);
    return v.isNull() ? 0 : v.toLongLong();
}

qint64 nextNumber(QSqlDatabase d, const QString& counter, const QString& table, const QString& column)
{
    counters::lock(d, counter);
    return highestNumber(d, table, column) + 1;
}

QString padCode(qint64 n, int width, const QString& tooLarge)
{
    const QString text = QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
    if (n < 0 || text.size() > width)
        throw RegisterError{tooLarge};
    return text;
}

int RegisterList::reopen(QSqlDatabase d)
{
    m_rows.rows = db::fetchAll(d, m_sql, m_params);
    m_rows.first();
    return m_rows.count();
}

bool RegisterList::locate(const QString& field, const QString& value)
{
    for (int i = 0; i < m_rows.count(); ++i)
        if (m_rows.rows[i].value(field).toString() == value) {
            m_rows.current = i;
            return true;
        }
    return false;
}

void RegisterList::moveTo(int row)
{
    if (row >= 0 && row < m_rows.count())
        m_rows.current = row;
}

void audit(TNucleo& nucleo, const ModuleAndUser& names, const QString& operation)
{
    TdtmSistema(nucleo).WriteSystemLog(names.module, names.user, operation);
}

} // namespace regfamily
