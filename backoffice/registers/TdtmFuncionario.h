#pragma once
// The employee data module: the next employee code, the movement test that
// guards deletion, the employee search and the employee and job-role lists.

#include "backoffice/registers/RegisterFamily.h"
#include "core/RowSet.h"

#include <QSqlDatabase>
#include <QString>

class TNucleo;

class TdtmFuncionario {
public:
    explicit TdtmFuncionario(TNucleo& nucleo);

    // One past the greatest code; 1 for an empty table. The register shows
    // it with five digits at Novo and takes it at the save (numbering()).
    int NextEmployeeCode();
    static regfamily::Numbering numbering();
    // True when the employee is the seller or the cashier of a document.
    bool HasMovement(const QString& code);
    // Code as typed (a blank code: any), name, company and nickname contained
    // (without regard to case and accents); by nickname. The row count.
    int SearchEmployees(const QString& code, const QString& name, const QString& company, const QString& nickname);
    const RowSet& qrPesqFunc() const { return m_search; }

    // tbFunc: every employee, by code (the register's record).
    static QString EmployeesSql();
    // tbCargo: the job roles (Codcar, Descar, VLRCOM), by code.
    int OpenRoles();
    const RowSet& tbCargo() const { return m_roles; }

private:
    QSqlDatabase connection() const;

    TNucleo& m_nucleo;
    RowSet m_search, m_roles;
};
