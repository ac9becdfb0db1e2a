/*
 * Reads and updates the limit rows through one database handle, and converts quantities between
 * grid text and integers with static helpers that need no database. The idSetor returned by
 * Sectors is the key a caller hands back to SetLimits, together with the same company and
 * department.
 */
#include "programs/gradix/GroupLimits.h"

#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Money.h"

using namespace Qt::StringLiterals;

namespace gradix {

GroupLimits::GroupLimits(QSqlDatabase db) : m_db(std::move(db)) {}

QList<QSqlRecord> GroupLimits::Companies() const
{
    return db::fetchAll(m_db, u"SELECT codemp, apelido FROM Empresas ORDER BY codemp"_s);
}

QList<QSqlRecord> GroupLimits::Departments() const
{
    return db::fetchAll(m_db, u"SELECT codseg, nomseg FROM Segmento ORDER BY codseg"_s);
}

QList<QSqlRecord> GroupLimits::Sectors(const QString& company, const QString& department) const
{
    // The department is bound twice, once for the limit row and once for Linhas. EXISTS yields a
    // sector once however many lines it has, where a join would repeat it.
    return db::fetchAll(m_db,
                        u"SELECT c.idSetor, g.desgrp, c.minimo, c.maximo FROM tbEmpresaCapacidadeporGrupo c "
                        "JOIN Grupos g ON g.Codgrp = c.idSetor WHERE c.idEmpresa = ? AND c.idDepto = ? "
                        "AND EXISTS (SELECT 1 FROM Linhas l WHERE l.Codseg = ? AND l.Codgrp = c.idSetor) "
                        "ORDER BY c.idSetor"_s,
                        {company, department, department});
}

int GroupLimits::SetLimits(const QString& company, const QString& department, const QString& sector, int minimum,
                           int maximum)
{
    // Returns 0 when no row has this key; nothing is inserted.
    return db::execAffected(m_db,
                            u"UPDATE tbEmpresaCapacidadeporGrupo SET minimo = ?, maximo = ? "
                            "WHERE idEmpresa = ? AND idDepto = ? AND idSetor = ?"_s,
                            {minimum, maximum, company, department, sector});
}

std::optional<int> GroupLimits::ParseQuantity(const QString& text)
{
    QString t = text.trimmed();
    // Dots are dropped as thousands separators, so "1.250" becomes "1250" and then 1250. Letters,
    // a comma or a value beyond int make toInt fail and give nullopt.
    t.remove(u'.');
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const int v = t.toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

QString GroupLimits::QuantityText(int value)
{
    return Money::fromUnits(value).format(u"###,###,##0");
}

QString GroupLimits::CountText(qsizetype count)
{
    return Money::fromUnits(qint64(count)).format(u"###,###,###,##0");
}

QString GroupLimits::InvalidQuantityText(const QString& text)
{
    return u"'"_s + text + u"' não é um número inteiro válido."_s;
}

} // namespace gradix
