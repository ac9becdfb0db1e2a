#include "backoffice/registers/Tdm2.h"

#include "core/Db.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"

Tdm2::Tdm2(TNucleo& nucleo) : m_nucleo(nucleo) {}

QSqlDatabase Tdm2::connection() const { return m_nucleo.conexao().GetAdoConnection(); }

void Tdm2::PurgeBlankCartLines() { db::exec(connection(), QStringLiteral("DELETE FROM Orc2 WHERE codprd = ''")); }

int Tdm2::OpenCartLines(const QString& terminal, const QString& session)
{
    m_open = false;
    m_lines = RowSet();
    PurgeBlankCartLines();
    m_lines.rows = db::fetchAll(connection(), QStringLiteral("SELECT * FROM Orc2 WHERE terminal = ? AND sessao = ? ORDER BY item"),
                                {terminal, session});
    m_lines.first();
    m_open = true;
    return m_lines.count();
}
