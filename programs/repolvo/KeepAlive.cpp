#include "programs/repolvo/KeepAlive.h"

#include <QSqlQuery>

namespace repolvo {

KeepAlive::State KeepAlive::Probe()
{
    if (m_db.isOpen()) {
        QSqlQuery q(m_db);
        if (q.exec(QStringLiteral("select 1")) && q.next()) {
            if (!m_lost)
                return State::Open;
            m_lost = false;
            m_message = texts::Reconnected;
            return State::Reconnected;
        }
    }
    m_db.close();
    if (m_db.open()) {
        QSqlQuery q(m_db);
        if (q.exec(QStringLiteral("select 1"))) {
            m_lost = false;
            m_message = texts::Reconnected;
            return State::Reconnected;
        }
    }
    m_lost = true;
    m_message = texts::ConnectionLost;
    return State::Lost;
}

bool KeepAlive::Reconnect()
{
    m_db.close();
    m_lost = !m_db.open();
    m_message = m_lost ? texts::ConnectionLost : texts::Reconnected;
    return !m_lost;
}

} // namespace repolvo
