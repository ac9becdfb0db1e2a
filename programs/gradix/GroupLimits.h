#pragma once
// gradix: the minimum and maximum quantity of every product sector (group)
// of a department, per store, kept in tbEmpresaCapacidadeporGrupo. The
// program edits the rows that exist; it creates none.

#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>

#include <optional>

namespace gradix {

class GroupLimits {
public:
    explicit GroupLimits(QSqlDatabase db);

    // codemp, apelido of every company, by code.
    QList<QSqlRecord> Companies() const;
    // codseg, nomseg of every department, by code.
    QList<QSqlRecord> Departments() const;
    // idSetor, desgrp, minimo, maximo: the limit rows of the company and
    // department whose sector belongs to the department (a line of the
    // department is of that group), by sector.
    QList<QSqlRecord> Sectors(const QString& company, const QString& department) const;
    // Posts an edited row's minimum and maximum; the rows changed.
    int SetLimits(const QString& company, const QString& department, const QString& sector, int minimum, int maximum);

    // A quantity as typed in the grid ("1.250" or "1250"); nullopt when it is
    // no whole number.
    static std::optional<int> ParseQuantity(const QString& text);
    // "###,###,##0", the grid's display of a quantity.
    static QString QuantityText(int value);
    // "###,###,###,##0", the counts under the grids.
    static QString CountText(qsizetype count);
    // The refusal of a quantity that is no whole number.
    static QString InvalidQuantityText(const QString& text);

private:
    QSqlDatabase m_db;
};

} // namespace gradix
