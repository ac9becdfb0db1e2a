#include "backoffice/sales/Tdmpedidos.h"

#include "backoffice/sales/DocumentNumbering.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"

namespace {

QString sameInstant(const db::Dialect& d, const QString& column)
{
    return d.isPostgres() ? column + QStringLiteral(" = ?") : QStringLiteral("julianday(") + column + QStringLiteral(") = julianday(?)");
}

} // namespace

Tdmpedidos::Tdmpedidos(TNucleo& nucleo) : m_nucleo(nucleo) {}

QSqlDatabase Tdmpedidos::connection() const { return m_nucleo.conexao().GetAdoConnection(); }

void Tdmpedidos::NextDocumentNumber(int status, const QString& store, QString& number)
{
    number = salesnumbers::NextDocumentNumber(connection(), status, store);
}

void Tdmpedidos::NextTerminalDocumentNumber(const QString& store, const QString& terminal, const QString& year, int status,
                                            QString& number)
{
    number = salesnumbers::NextTerminalDocumentNumber(connection(), store, terminal, year, status);
}

void Tdmpedidos::AllocateDocumentNumber(const QString& store, const QString& terminal, const QString& year, int status,
                                        QString& number)
{
    if (m_nucleo.parametro().GetModoCaixa() == 0) {
        NextTerminalDocumentNumber(store, terminal, year, status, number);
        return;
    }
    if (status == 1) {
        const ProcedureResult r = m_nucleo.conexao().CallProcedure(
            QStringLiteral("sp_IDNota"),
            {{QStringLiteral("Status"), 1}, {QStringLiteral("Ano"), year}, {QStringLiteral("Codloj"), store}, {QStringLiteral("Terminal"), terminal}});
        number = r.outputs.value(QStringLiteral("Numnfi")).toString();
        return;
    }
    NextDocumentNumber(status, store, number);
}

int Tdmpedidos::OpenDocumentPaymentLines(const QString& number, const QDateTime& date, const QString& store)
{
    QSqlDatabase d = connection();
    m_paymentLines.rows = db::fetchAll(d,
                                       QStringLiteral("SELECT n.*, o.Descri FROM Notven3 n LEFT JOIN Operac o ON (o.Codope = n.Codope) "
                                                      "WHERE n.Numnfi = ? AND ")
                                           + sameInstant(db::Dialect::of(d), QStringLiteral("n.Dtanfi"))
                                           + QStringLiteral(" AND n.Codloj = ? ORDER BY n.Item"),
                                       {number, date, store});
    m_paymentLines.first();
    reopenInstalments();
    return m_paymentLines.count();
}

bool Tdmpedidos::MovePaymentLine(int row)
{
    if (row < 0 || row >= m_paymentLines.count())
        return false;
    m_paymentLines.current = row;
    reopenInstalments();
    return true;
}

void Tdmpedidos::reopenInstalments()
{
    m_instalments = RowSet();
    const QSqlRecord* line = m_paymentLines.row();
    if (!line)
        return;
    QSqlDatabase d = connection();
    m_instalments.rows = db::fetchAll(d,
                                      QStringLiteral("SELECT r.*, c.Nomcli FROM tbContasReceber r LEFT JOIN Clientes c ON (c.Codcli = r.Codcli) "
                                                     "WHERE r.Numnfi = ? AND ")
                                          + sameInstant(db::Dialect::of(d), QStringLiteral("r.Dtanfi"))
                                          + QStringLiteral(" AND r.Codloj = ? AND r.Codope = ? ORDER BY r.dtavct, r.numparc"),
                                      {line->value(QStringLiteral("Numnfi")), line->value(QStringLiteral("Dtanfi")),
                                       line->value(QStringLiteral("Codloj")), line->value(QStringLiteral("Codope"))});
    m_instalments.first();
}
