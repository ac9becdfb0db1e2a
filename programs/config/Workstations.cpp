/*
 * Joins the registered computers with their parameter rows for a grid, and changes those rows:
 * template copy, removal and function keys. List turns each record into display texts through the
 * code tables at the top, and the Locate functions then search that list without the database. The
 * copy and the removal group their statements in transactions, with the log line written before
 * the commit. Computer name and TI together identify a row, except for the function keys, which go
 * by name alone.
 */
#include "programs/config/Workstations.h"

#include "core/Db.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdtmSistema.h"
#include "core/Tparametro.h"
#include "programs/config/ParameterRow.h"

#include <QSqlDatabase>
#include <QSqlRecord>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace config {

namespace {

// Uses the code as a position in texts. With five texts, 1 gives the second one, while 7, -1 or a
// code that is not an integer gives an empty text.
QString codeText(const QVariant& code, const QStringList& texts)
{
    if (code.isNull())
        return QString();
    bool ok = false;
    const int n = code.toString().trimmed().toInt(&ok);
    return ok && n >= 0 && n < texts.size() ? texts[n] : QString();
}

QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString().trimmed(); }

} // namespace

QString ModoAtdText(const QVariant& code)
{
    // The position is the stored code (0 CHECKOUT, 1 PREVENDA and so on), so a new mode belongs at
    // the end; one put in between would change the meaning of the codes after it.
    return codeText(code, {u"CHECKOUT"_s, u"PREVENDA"_s, u"AUTOMATICO"_s, u"CAIXA"_s, u"CONSULTA"_s});
}

QString ModoEcfText(const QVariant& code) { return codeText(code, {u"CHECKOUT"_s, u"CAIXA(PREVENDA)"_s}); }

QString EcfText(const QVariant& code)
{
    return codeText(code, {u"NULO"_s, u"BEMATECH"_s, u"SWEDA"_s, u"DARUMA"_s, u"DATAREGIS"_s, u"SCHALTER"_s, u"ELGIN"_s,
                           u"YANCO"_s, u"NFCE"_s, u"MFE"_s});
}

const QStringList& ComputerListTitles()
{
    static const QStringList t{u"MAC"_s,      u"TERMINAL"_s, u"DISPOSITIVO"_s, u"USUÁRIO"_s, u"TI"_s,
                               u"MODO ATD"_s, u"MODO ECF"_s, u"ECF"_s,         u"CAIXA"_s,   u"CENTRAL"_s,
                               u"1o. ACESSO"_s, u"ÚLTIMO ACESSO"_s, u"SISTEMA"_s};
    return t;
}

// The thirteen cells must keep the order of ComputerListTitles, since nothing but the position
// ties a cell to its title. A date that cannot be read becomes an empty cell.
QStringList ComputerListCells(const ComputerRow& r)
{
    auto when = [](const QVariant& v) {
        const QDateTime t = db::toDateTime(v);
        return t.isValid() ? t.toString(u"dd/MM/yyyy hh:mm:ss"_s) : QString();
    };
    return {r.macAddress, r.terminal, r.computador, r.usuario, r.ti, r.modoAtd, r.modoEcf,
            r.ecf,        r.caixa,    r.central,    when(r.dtInserir), when(r.dtAlterar), r.sistema};
}

Workstations::Workstations(TNucleo& nucleo) : m_nucleo(nucleo) {}

QList<ComputerRow> Workstations::List()
{
    // The left join keeps computers that have no parameter row; their p columns come back NULL.
    // Terminal and computador of the parameter row carry aliases to tell them from the columns of
    // tbComputador.
    const QList<QSqlRecord> records = db::fetchAll(
        m_nucleo.conexao().GetAdoConnection(),
        u"select c.macAddress, c.computador, c.usuario, c.TI, c.dtInserir, c.dtAlterar, c.Sistema, p.caixa, "
        "p.IdCentralTransdal as IdCentral, p.terminal as pterminal, p.modoCheckout, p.modoCaixa, p.ECF, "
        "p.computador as pcomputador "
        // computers without a parameter row first on both engines
        "from tbComputador c left join tbParametroSistema p on c.computador = p.computador and c.TI = p.TI "
        "order by case when p.terminal is null then 0 else 1 end, p.terminal, c.computador, c.TI"_s);
    QList<ComputerRow> rows;
    for (const QSqlRecord& r : records) {
        ComputerRow row;
        row.macAddress = text(r.value(u"macAddress"_s));
        row.terminal = text(r.value(u"pterminal"_s));
        row.computador = text(r.value(u"computador"_s));
        row.usuario = text(r.value(u"usuario"_s));
        row.ti = text(r.value(u"TI"_s));
        row.modoAtd = ModoAtdText(r.value(u"modoCheckout"_s));
        row.modoEcf = ModoEcfText(r.value(u"modoCaixa"_s));
        row.ecf = EcfText(r.value(u"ECF"_s));
        row.caixa = text(r.value(u"caixa"_s));
        row.central = text(r.value(u"IdCentral"_s));
        row.dtInserir = r.value(u"dtInserir"_s);
        row.dtAlterar = r.value(u"dtAlterar"_s);
        row.sistema = text(r.value(u"Sistema"_s));
        // The join matches on computador, so a NULL here can only mean that no parameter row was
        // found.
        row.hasParameters = !r.value(u"pcomputador"_s).isNull();
        rows << row;
    }
    return rows;
}

int Workstations::Locate(const QList<ComputerRow>& rows, const QString& name, int ti)
{
    // A prefix is enough: "CAIXA1" also finds "CAIXA10" when that row has the same TI and stands
    // earlier in the list.
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].computador.startsWith(name, Qt::CaseInsensitive) && rows[i].ti.toInt() == ti)
            return i;
    // An empty list gives 0 as well, so the result is an index only when rows has entries.
    return 0;
}

// Terminals are compared as texts: "7" does not find "07".
int Workstations::LocateTerminal(const QList<ComputerRow>& rows, const QString& terminal)
{
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].terminal == terminal)
            return i;
    return -1;
}

void Workstations::DeleteDefaultComputer() { m_nucleo.parametro().DeleteDefaultComputer(); }

// The user logged is the fixed kLogUser, not the technician who logged in.
void Workstations::log(const QString& line) { TdtmSistema(m_nucleo).WriteSystemLog(kLogSystem, kLogUser, line); }

QString Workstations::CopiaPadraoParaComputador(const QString& computador, const QString& ti)
{
    QSqlDatabase db = m_nucleo.conexao().GetAdoConnection();
    const int tiNumber = ti.trimmed().toInt();
    db::Transaction tx(db);
    // Runs before the highest number is sought, so the computer's own old number does not count:
    // with 01, 03 and its own 07 stored, it receives 04.
    db::exec(db, u"delete from tbParametroSistema where computador = ? and TI = ?"_s, {computador, tiNumber});
    // the next number after the highest one left; terminals are texts, so
    // the numbers are compared here, not by the engine's text order
    int highest = -1;
    for (const QSqlRecord& r : db::fetchAll(db, u"select terminal from tbParametroSistema"_s)) {
        bool ok = false;
        const int n = r.value(0).toString().trimmed().toInt(&ok);
        if (ok)
            highest = std::max(highest, n);
    }
    // Two digits at least: a highest of 3 gives "04", 99 gives "100", and no numeric terminal at
    // all leaves -1 and gives "00".
    const QString terminal = QStringLiteral("%1").arg(highest + 1, 2, 10, QLatin1Char('0'));
    // The number goes into the template before the copy, so the insert below carries it over with
    // the other columns.
    db::exec(db, u"update tbParametroSistemaDef set terminal = ?"_s, {terminal});
    // the copy names its columns, so the two tables need not keep one order
    const QSqlRecord source = db.record(kTemplateTable.toLower());
    const QSqlRecord target = db.record(kWorkstationTable.toLower());
    QStringList columns;
    // Keeps only the columns both tables have; a column found in just one of them is left out of
    // the insert.
    for (int i = 0; i < source.count(); ++i)
        if (target.indexOf(source.fieldName(i)) >= 0)
            columns << source.fieldName(i);
    const QString list = columns.join(u", "_s);
    db::exec(db, u"insert into tbParametroSistema ("_s + list + u") select "_s + list
                     + u" from tbParametroSistemaDef where computador = ?"_s,
             {kTemplateComputer});
    // The copied row still bears the template's name, and that name is how it is found here to
    // receive its own computer and TI.
    db::exec(db, u"update tbParametroSistema set computador = ?, TI = ? where computador = ?"_s,
             {computador, tiNumber, kTemplateComputer});
    tx.commit();
    return terminal;
}

QString Workstations::CopyTemplate(const QString& computador, const QString& ti)
{
    // the copy and its change-log row stand or fall together
    db::Transaction tx(m_nucleo.conexao().GetAdoConnection());
    // This call commits a transaction of its own inside the outer one, yet a log line that fails
    // afterwards still undoes the copy and the template's new number.
    const QString terminal = CopiaPadraoParaComputador(computador, ti);
    log(u"Transferindo dados do cadastro padrão para o computador:"_s + computador + u"; TI:"_s + ti);
    tx.commit();
    return terminal;
}

void Workstations::DeleteComputer(const QString& computador, const QString& ti)
{
    QSqlDatabase db = m_nucleo.conexao().GetAdoConnection();
    const int tiNumber = ti.trimmed().toInt();
    // Parameter row, registration and log line go together; rows of the same computer under
    // another TI stay.
    db::Transaction tx(db);
    db::exec(db, u"delete from tbParametroSistema where computador = ? and TI = ?"_s, {computador, tiNumber});
    db::exec(db, u"delete from tbComputador where computador = ? and TI = ?"_s, {computador, tiNumber});
    log(u"Excluindo Computador:"_s + computador + u"; TI:"_s + ti);
    tx.commit();
}

// With several TI rows the lowest TI supplies the keys. The row count goes out through rows, when
// given, and lets the caller tell "no row" from twelve keys of 0.
std::array<int, 12> Workstations::LoadKeys(const QString& workstation, int* rows)
{
    std::array<int, 12> keys{};
    const QList<QSqlRecord> records =
        db::fetchAll(m_nucleo.conexao().GetAdoConnection(),
                     u"select F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12 from tbParametroSistema "
                     "where computador = ? order by TI"_s,
                     {workstation});
    if (rows)
        *rows = int(records.size());
    if (!records.isEmpty())
        for (int k = 0; k < 12; ++k)
            keys[size_t(k)] = records.first().value(k).isNull() ? 0 : records.first().value(k).toInt();
    return keys;
}

void Workstations::SaveKeys(const QString& workstation, const std::array<int, 12>& keys)
{
    QStringList sets;
    QVariantList values;
    // Builds "F1 = ?" to "F12 = ?" with the values in the same order; the workstation is appended
    // last because its placeholder stands in the where clause, after the twelve.
    for (int k = 0; k < 12; ++k) {
        sets << u"F"_s + QString::number(k + 1) + u" = ?"_s;
        values << keys[size_t(k)];
    }
    values << workstation;
    // No TI in the condition: all rows of the workstation receive the same keys, including those
    // whose keys LoadKeys did not show.
    db::exec(m_nucleo.conexao().GetAdoConnection(),
             u"update tbParametroSistema set "_s + sets.join(u", "_s) + u" where computador = ?"_s, values);
}

} // namespace config
