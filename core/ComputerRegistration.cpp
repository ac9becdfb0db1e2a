#include "core/ComputerRegistration.h"

#include "core/Counters.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/ParameterDefaults.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/TWinini.h"
#include "core/Tconexao.h"
#include "core/Tmsn.h"
#include "core/Tparametro.h"

#include <QSqlRecord>

#include <algorithm>

namespace computers {

namespace {
const QString kTemplate = QStringLiteral("PADRAO");
// the number a workstation's till starts with, as the parameter columns' own
const QString kFirstTill = QStringLiteral("01");

// Leaves one row of (computador, TI) in table, the first by `order`: the
// rows have no key to tell them apart, so all go and the first comes back.
void foldRepeatedRows(QSqlDatabase db, const QString& table, const QString& workstation, int ti, const QString& order)
{
    const QString where = QStringLiteral(" WHERE computador = ? AND TI = ?");
    const QList<QSqlRecord> rows = db::fetchAll(db, QStringLiteral("SELECT * FROM ") + table + where + QStringLiteral(" ORDER BY ") + order,
                                                {workstation, ti});
    if (rows.size() < 2)
        return;
    db::exec(db, QStringLiteral("DELETE FROM ") + table + where, {workstation, ti});
    const QSqlRecord& kept = rows.first();
    QStringList columns, marks;
    QVariantList values;
    for (int i = 0; i < kept.count(); ++i) {
        columns << kept.fieldName(i);
        marks << QStringLiteral("?");
        values << kept.value(i);
    }
    db::exec(db, QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
                     + marks.join(QStringLiteral(", ")) + QStringLiteral(")"),
             values);
}

// A new row holds the values its programs read for its empty columns (the
// customer identification asked, the operator opening offered...), so that
// the configuration program shows what the workstation does.
void writeReadDefaults(Tconexao& c, const QString& table, const QString& workstation, int ti)
{
    QStringList sets;
    QVariantList values;
    for (const parameterdefaults::Default& d : parameterdefaults::newRowValues()) {
        // (an older database may lack a column: the updater adds it later)
        if (const std::optional<QString> name = c.VerifiedColumnName(table, QString::fromLatin1(d.column))) {
            sets << *name + QStringLiteral(" = ?");
            values << d.value;
        }
    }
    if (sets.isEmpty())
        return;
    values << workstation << ti;
    c.ExecuteSql(QStringLiteral("update ") + table + QStringLiteral(" set ") + sets.join(QStringLiteral(", "))
                     + QStringLiteral(" where computador = ? and TI = ?"),
                 values);
}
}

void SetFunctionKeyDefaults(TNucleo& nucleo, const QString& workstation, const QString& table)
{
    nucleo.conexao().ExecuteSql(QStringLiteral("update ") + table
                                    + QStringLiteral(" set F1 = 1, F2 = 2, F3 = 3, F4 = 4, F5 = 5, F6 = 14, F7 = 9, F8 = 22, "
                                                     "F9 = 32, F10 = 10, F11 = 29, F12 = 11 "
                                                     " Where computador=? and F1 is null and F2 is null"),
                                {workstation});
}

void SetTillFunctionKeyDefaults(TNucleo& nucleo, const QString& workstation, const QString& table)
{
    nucleo.conexao().ExecuteSql(QStringLiteral("update ") + table
                                    + QStringLiteral(" set caixaF1 = 1, caixaF2 = 2, caixaF3 = 3, caixaF4 = 4, caixaF5 = 5, "
                                                     "caixaF6 = 6, caixaF7 = 7, caixaF8 = 8, caixaF9 = 9, caixaF10 = 10, "
                                                     "caixaF11 = 11, caixaF12 = 12 "
                                                     " Where computador=? and caixaF1 is null and caixaF2 is null "
                                                     " and caixaF5 is null and caixaF10 is null"),
                                {workstation});
}

void ComputerRegistration(TNucleo& nucleo, const QString& table)
{
    // only the two parameter tables: the name is composed into the SQL
    const bool isTemplate = table.compare(u"tbParametroSistemaDef", Qt::CaseInsensitive) == 0;
    if (!isTemplate && table.compare(u"tbParametroSistema", Qt::CaseInsensitive) != 0)
        throw std::invalid_argument(("tabela de parâmetros desconhecida: " + table).toStdString());
    Tconexao& c = nucleo.conexao();
    const db::Dialect d(c.GetEngine());

    // 1. and 2. the workstation's identity
    const QString ip = nucleo::GetLocalIpAddress();
    const QString cpu = nucleo::GetCpuIdText();
    const QString mac = nucleo::GetMacAddress();
    const QString workstation = isTemplate ? kTemplate : nucleo::GetWorkstationName();
    if (mac.isEmpty())
        prompts::warning(QStringLiteral("O Sistema não conseguiu Identificar MAC da Placa de Rede. Por favor avise ao Suporte Técnico.\r\n \r\n"
                                        "Tecle <Enter> para prosseguir."),
                         Tmsn::defaultCaption());

    // Steps 3 to 7 are one transaction under the lock of the counter
    // "tbComputador": programs of one workstation started together (or the
    // updater beside them) register it one after the other, so the second
    // finds the first one's rows and adds none.
    QSqlDatabase db = c.GetAdoConnection();
    // (An older database the updater has not completed yet has no counters:
    // the updater's own lock keeps its run alone.)
    db::Transaction tx(db);
    if (c.TableExists(QStringLiteral("tbContador")))
        counters::lock(db, QStringLiteral("tbComputador"));

    // 3. tidy the registered computers
    if (!isTemplate) {
        c.ExecuteSql(QStringLiteral("Update tbComputador set TI = 1 where TI is null"));
        c.ExecuteSql(QStringLiteral("Update tbComputador set usuario = ? where computador = ?"),
                     {nucleo::GetWindowsUserName(), workstation});
        if (c.TableExists(QStringLiteral("tbParametroSistema")))
            c.ExecuteSql(QStringLiteral("Delete from tbParametrosistema where Computador not in "
                                        "(Select computador from tbcomputador where computador is not null)"));
    }

    // 4.
    SetFunctionKeyDefaults(nucleo, workstation, table);
    SetTillFunctionKeyDefaults(nucleo, workstation, table);

    // 5. and 6.
    const int ti = isTemplate ? 1 : nucleo.winini().GetTI();
    if (c.QueryInteger(QStringLiteral("SELECT count(*) FROM ") + table + QStringLiteral(" where computador=? and TI=?"),
                       {workstation, ti}) <= 0) {
        if (!isTemplate
            && c.QueryInteger(QStringLiteral("select count(*) from tbComputador where computador=? and TI=?"), {workstation, ti}) <= 0)
            c.ExecuteSql(QStringLiteral("insert into tbComputador(computador, usuario, IP, TI, dtInserir, serialMB, macAddress) "
                                        "values(?, ?, ?, ?, ")
                             + d.currentDateTime() + QStringLiteral(", ?, ?)"),
                         {workstation, nucleo::GetWindowsUserName(), ip, ti, cpu, mac});
        // the next terminal number of the table, over the numeric ones, read
        // under the lock of the counter "tbComputador"
        int highest = -1;
        for (const QSqlRecord& r : db::fetchAll(c.GetAdoConnection(), QStringLiteral("select terminal from ") + table)) {
            bool ok = false;
            const int n = r.value(0).toString().trimmed().toInt(&ok);
            if (ok)
                highest = std::max(highest, n);
        }
        const int next = highest < 0 ? 0 : highest + 1;
        const QString terminal = QStringLiteral("%1").arg(next, 2, 10, QLatin1Char('0'));
        c.ExecuteSql(QStringLiteral("INSERT INTO ") + table
                         + QStringLiteral(" (clienteCodigo, ativaAtacado, vendedorPadrao, codigoVendedorPadrao, ativado, "
                                          "pesqProdResumido, computador, TI, terminal, idEstoqueAcabado, caixa) "
                                          "values (1, 0, 0, ?, 1, 1, ?, ?, ?, ?, ?)"),
                     {QStringLiteral(""), workstation, ti, terminal, QStringLiteral("01"), kFirstTill});
        writeReadDefaults(c, table, workstation, ti);
        SetFunctionKeyDefaults(nucleo, workstation, table);
        SetTillFunctionKeyDefaults(nucleo, workstation, table);
    }
    // the till's number keys its shifts, cash movements and documents: a
    // row without one (written before the number was given here) gets the
    // first till's
    c.ExecuteSql(QStringLiteral("update ") + table
                     + QStringLiteral(" set caixa = ? where computador = ? and TI = ? and (caixa is null or trim(caixa) = '')"),
                 {kFirstTill, workstation, ti});

    // 7. the template lives only in tbParametroSistemaDef
    c.ExecuteSql(QStringLiteral("delete from tbParametroSistema Where computador=?"), {kTemplate});

    // rows a workstation got twice before its registration took the lock
    // (programs started together): the first of each is kept
    if (!isTemplate)
        foldRepeatedRows(db, QStringLiteral("tbComputador"), workstation, ti, QStringLiteral("dtInserir"));
    foldRepeatedRows(db, table, workstation, ti, QStringLiteral("terminal"));
    tx.commit();
}

QList<RegisteredComputer> ListForPicker(TNucleo& nucleo)
{
    nucleo.parametro().DeleteDefaultComputer();
    QList<RegisteredComputer> list;
    for (const QSqlRecord& r : db::fetchAll(nucleo.conexao().GetAdoConnection(),
                                            QStringLiteral("select computador, TI, IP from tbComputador"))) {
        RegisteredComputer rc;
        rc.computador = r.value(0).toString();
        rc.ti = r.value(1).toInt();
        rc.ip = r.value(2).toString();
        list.append(rc);
    }
    auto lastOctet = [](const QString& ip) {
        const qsizetype dot = ip.lastIndexOf(QLatin1Char('.'));
        return ip.mid(dot + 1, 3).rightJustified(3, QLatin1Char('0')).toInt();
    };
    std::stable_sort(list.begin(), list.end(), [&](const RegisteredComputer& a, const RegisteredComputer& b) {
        const int oa = lastOctet(a.ip), ob = lastOctet(b.ip);
        if (oa != ob)
            return oa < ob;
        if (a.computador != b.computador)
            return a.computador < b.computador;
        return a.ti < b.ti;
    });
    return list;
}

int LocateWorkstation(const QList<RegisteredComputer>& list, const QString& name, int ti)
{
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).computador.contains(name, Qt::CaseInsensitive) && list.at(i).ti == ti)
            return i;
    return -1;
}

} // namespace computers
