/*
 * Writes audit and error rows, fills the models of the two log lists and reads the technical
 * responsible's details from the configuration. The object keeps no data besides its reference to
 * the nucleus, from which each call takes the connection, the parameters and the server date.
 * Statements are put together for the engine in use, SQLite or PostgreSQL, with values bound apart
 * from the text. Opening a list first updates stored rows whose date and time are not yet in the
 * expected form, then selects the current year through runInto, which loads the whole result or
 * throws.
 */
#include "core/TdtmSistema.h"

#include "core/DateRange.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/StatementCache.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"
#include "core/TWinini.h"

#include <QSqlError>

// Only a reference is kept, so the nucleus must outlive this object.
TdtmSistema::TdtmSistema(TNucleo& nucleo)
    : m_nucleo(nucleo)
{
}

QString TdtmSistema::techResponsible(const QString& key) const
{
    return m_nucleo.winini().ini().readString(QStringLiteral("ResponsavelTecnico"), key).trimmed();
}

QString TdtmSistema::GetTechResponsibleCnpj() const { return techResponsible(QStringLiteral("CNPJ")); }
QString TdtmSistema::GetTechResponsibleContact() const { return techResponsible(QStringLiteral("Contato")); }
QString TdtmSistema::GetTechResponsibleEmail() const { return techResponsible(QStringLiteral("Email")); }
QString TdtmSistema::GetTechResponsiblePhone() const { return techResponsible(QStringLiteral("Fone")); }

void TdtmSistema::WriteSystemLog(const QString& system, const QString& user, const QString& operation)
{
    Tconexao& c = m_nucleo.conexao();
    const db::Dialect d(c.GetEngine());
    const QString terminal = m_nucleo.parametro().GetTerminal();
    // The date-time is an SQL expression evaluated by the database, so seven columns take only six
    // bound values.
    c.ExecuteSql(QStringLiteral("Insert into tbLogSystem(Sistema, Usuario, Operacao, Data, Terminal, Computador, IP) "
                                "Values(?, ?, ?, ")
                     + d.currentDateTime() + QStringLiteral(", ?, ?, ?)"),
                 {system, user, operation, terminal, nucleo::GetWorkstationName(), m_nucleo.GetIpAddress()});
}

void TdtmSistema::WriteSystemLog(QSqlDatabase db, const QString& system, const QString& user, const QString& operation)
{
    const Tparametro& p = m_nucleo.parametro();
    // the workstation's terminal read in the statement that writes the row
    db::runKept(db,
                QStringLiteral("Insert into tbLogSystem(Sistema, Usuario, Operacao, Data, Terminal, Computador, IP) Values(?, ?, ?, ")
                    + db::Dialect::of(db).currentDateTime() + QStringLiteral(", COALESCE(TRIM((")
                    + p.ParameterSelectSql(QStringLiteral("terminal")) + QStringLiteral(")), ''), ?, ?)"),
                QVariantList{system, user, operation} + p.ParameterKey() + QVariantList{nucleo::GetWorkstationName(), m_nucleo.GetIpAddress()});
}

// The parameters arrive as message, control, form, while the table takes form, control, message;
// the bound list does the reordering.
void TdtmSistema::WriteErrorLog(const QString& system, const QString& user, const QString& message, const QString& control,
                                const QString& form)
{
    Tconexao& c = m_nucleo.conexao();
    const db::Dialect d(c.GetEngine());
    c.ExecuteSql(QStringLiteral("Insert into tbLogError(System, Date, Systemuser, Form, Control, Message) Values(?, ")
                     + d.currentDateTime() + QStringLiteral(", ?, ?, ?, ?)"),
                 {system, user, form, control, message});
}

void TdtmSistema::NormaliseErrorTimes()
{
    Tconexao& c = m_nucleo.conexao();
    const db::Dialect d(c.GetEngine());
    // the separate time joins the date once, and is cleared in the same statement
    const QString merged = d.isSqlite() ? QStringLiteral("coalesce(strftime('%Y-%m-%dT%H:%M:%f', date(Date) || ' ' || trim(Time)), Date)")
                                        : QStringLiteral("CAST(Date AS DATE) + CAST(trim(Time) AS TIME)");
    // Clearing Time takes the row out of the WHERE, so later runs pass over it and this can be
    // called at every opening of the list.
    c.ExecuteSql(QStringLiteral("update tbLogError set Date = ") + merged
                 + QStringLiteral(", Time = NULL where Time is not null and trim(Time) <> ''"));
}

namespace {
// Preparing, running and handing over the query are checked separately, and each failure is thrown
// with its SQL. Values are bound by position after conversion for the engine of the connection.
void runInto(QSqlQueryModel& model, QSqlDatabase db, const QString& sql, const QVariantList& params)
{
    QSqlQuery q(db);
    if (!q.prepare(sql))
        throw db::driverError(q.lastError(), sql);
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, db::bindable(params.at(i), db::engineOf(db)));
    if (!q.exec())
        throw db::driverError(q.lastError(), sql);
    model.setQuery(std::move(q));
    if (model.lastError().isValid())
        throw db::driverError(model.lastError(), sql);
    // The model loads rows in batches when the driver does not report the result size, as with
    // SQLite. Fetching to the end makes rowCount() cover the whole list.
    while (model.canFetchMore())
        model.fetchMore();
}

QString timeOf(const db::Dialect& d, const QString& expr)
{
    return d.isSqlite() ? QStringLiteral("strftime('%H:%M:%S', ") + expr + QLatin1Char(')')
                        : QStringLiteral("to_char(") + expr + QStringLiteral(", 'HH24:MI:SS')");
}

// dd/mm/yyyy as text, as the list shows it whatever the desktop's locale
QString dayOf(const db::Dialect& d, const QString& expr)
{
    return d.isSqlite() ? QStringLiteral("strftime('%d/%m/%Y', ") + expr + QLatin1Char(')')
                        : QStringLiteral("to_char(") + expr + QStringLiteral(", 'DD/MM/YYYY')");
}
} // namespace

void TdtmSistema::NormaliseSystemTimes()
{
    Tconexao& c = m_nucleo.conexao();
    const db::Dialect d(c.GetEngine());
    // rows written without their time get it from their date-time
    c.ExecuteSql(QStringLiteral("update tbLogSystem set Hora = ") + timeOf(d, QStringLiteral("Data"))
                 + QStringLiteral(" where Hora is null and Data is not null"));
}

void TdtmSistema::OpenErrorList(QSqlQueryModel& model)
{
    // Has to run before the select, because both the day and the hour shown are cut from Date.
    NormaliseErrorTimes();
    Tconexao& c = m_nucleo.conexao();
    const db::Dialect d(c.GetEngine());
    // Sorting uses the Date column and not the text shown; as dd/mm/yyyy text, 05/02 would come
    // before 10/01. The year is that of the server's date, so a wrong workstation clock does not
    // change the list.
    runInto(model, c.GetAdoConnection(),
            QStringLiteral("select System as \"Sistema\", ") + dayOf(d, QStringLiteral("Date")) + QStringLiteral(" as \"Data\", ")
                + timeOf(d, QStringLiteral("Date"))
                + QStringLiteral(" as \"Hora\", Systemuser as \"Usuario\", Form as \"Form\", Control as \"Control\", "
                                 "Message as \"Mensagens\" from tbLogError where ")
                + db::inRange(QStringLiteral("Date")) + QStringLiteral(" order by Date asc"),
            db::wholeYear(m_nucleo.GetServerDate().year()));
}

void TdtmSistema::OpenSystemList(QSqlQueryModel& model)
{
    // The select reads Hora as stored, so rows without it must be completed first.
    NormaliseSystemTimes();
    Tconexao& c = m_nucleo.conexao();
    runInto(model, c.GetAdoConnection(),
            QStringLiteral("select Sistema as \"Sistema\", Data as \"Data\", Hora as \"Hora\", Usuario as \"Usuario\", "
                           "Terminal as \"Terminal\", Computador as \"Computador\", IP as \"IP\", Operacao as \"Operacao\" "
                           "from tbLogSystem where ")
                + db::inRange(QStringLiteral("Data")) + QStringLiteral(" order by Data asc"),
            db::wholeYear(m_nucleo.GetServerDate().year()));
}
