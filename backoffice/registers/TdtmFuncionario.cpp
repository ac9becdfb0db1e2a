/*
 * Answers questions about employees with queries that only read, each over the connection taken
 * from the nucleus at that moment. The search and the role list replace the rows of their own
 * RowSet and go back to its first row, so a reference from qrPesqFunc() or tbCargo() shows the
 * latest run. The full employee list is only handed out as SQL text, for the caller to run.
 */
#include "backoffice/registers/TdtmFuncionario.h"

#include "core/Db.h"
#include "core/Dialect.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"

TdtmFuncionario::TdtmFuncionario(TNucleo& nucleo) : m_nucleo(nucleo) {}

QSqlDatabase TdtmFuncionario::connection() const { return m_nucleo.conexao().GetAdoConnection(); }

regfamily::Numbering TdtmFuncionario::numbering()
{
    return {QStringLiteral("tbFuncionarios"), QStringLiteral("tbFuncionarios"), QStringLiteral("Codfun"), 5, 5,
            QStringLiteral("NÃO HÁ MAIS CÓDIGOS DE FUNCIONÁRIO LIVRES.")};
}

int TdtmFuncionario::NextEmployeeCode()
{
    // the greatest code by its number; codes that are not numbers do not count
    return int(regfamily::highestNumber(connection(), QStringLiteral("tbFuncionarios"), QStringLiteral("Codfun")) + 1);
}

bool TdtmFuncionario::HasMovement(const QString& code)
{
    // The same text is tested as seller and as cashier; of a longer code only the first six
    // characters count, "0001234" as "000123".
    const QString c = code.left(6);
    return db::scalar(connection(), QStringLiteral("SELECT COUNT(*) FROM Notven WHERE Codven = ? OR Codcai = ?"), {c, c}).toLongLong() > 0;
}

int TdtmFuncionario::SearchEmployees(const QString& code, const QString& name, const QString& company, const QString& nickname)
{
    QSqlDatabase d = connection();
    const db::Dialect x = db::Dialect::of(d);
    // each text anywhere, as typed: its % and _ are no wildcards
    auto contains = [](const QString& t) { return db::likeContains(t); };
    QString sql = QStringLiteral("SELECT f.*, e.Razsoc AS Empresa FROM tbFuncionarios f "
                                 "LEFT JOIN Empresas e ON (substr(e.Codemp, 3, 2) = f.Codloj) WHERE ");
    QVariantList params;
    if (code.trimmed().isEmpty()) {
        sql += QStringLiteral("1 = 1");
    } else {
        // Unlike the other texts, the code is the pattern itself: "00012" finds that code alone,
        // "0001%" the codes that start with 0001.
        sql += QStringLiteral("f.Codfun LIKE ? ESCAPE '\\'");
        params << code;
    }
    sql += QStringLiteral(" AND ") + x.ciLike(QStringLiteral("coalesce(f.Nomfun, '')"), QStringLiteral("?")) + QStringLiteral(" AND ")
           + x.ciLike(QStringLiteral("coalesce(f.Nomabv, '')"), QStringLiteral("?")) + QStringLiteral(" AND ")
           + x.ciLike(QStringLiteral("e.Razsoc"), QStringLiteral("?")) + QStringLiteral(" ORDER BY ") + x.ciOrder(QStringLiteral("f.Nomabv"));
    // The order is that of the question marks, not of the arguments: the code if one was typed,
    // then name, nickname, company.
    params << contains(name) << contains(nickname) << contains(company);
    m_search.rows = db::fetchAll(d, sql, params);
    m_search.first();
    return m_search.count();
}

QString TdtmFuncionario::EmployeesSql() { return QStringLiteral("SELECT * FROM tbFuncionarios ORDER BY Codfun"); }

int TdtmFuncionario::OpenRoles()
{
    m_roles.rows = db::fetchAll(connection(), QStringLiteral("SELECT Codcar, Descar, VLRCOM FROM cCargo ORDER BY Codcar"));
    m_roles.first();
    return m_roles.count();
}
