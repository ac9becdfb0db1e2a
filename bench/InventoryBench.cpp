// The confirmation of a 10,000-line inventory (kind 0: counted minus system
// posted to the store's stock with one movement row a line) through
// TdtmInventario::ConfirmInventory, beside the same work written as bare
// statements, in the same run and on the same connection; the stock is put
// back between runs, untimed, and each engine's leftovers of the run before
// (SQLite's write-ahead log, PostgreSQL's dead rows) are cleared, so that
// every timed run starts from the same state. The two are timed in turn,
// iteration by iteration, the order swapped each time, so a change of the
// machine's load falls on both alike. Both end at the same stock before
// they are timed. Prints the statements each runs, the seconds of every
// run, and the ratio of the two medians (a run slowed by another program of
// a shared machine does not decide it). SQLite always; the PostgreSQL
// server of TEST_PG_DSN as well when it is set.
//
// Both do, in one transaction: the workstation's parameters read (the
// inventory's kind, the terminal), the inventory's header read under its
// lock and a confirmed one refused, the server's clock read, the stock
// movements' counter locked and their highest number read, the lines read
// with their stock rows (locked, in the order of the codes) in one
// statement, then for each line its stock row updated and its movement row
// inserted through two prepared statements, three rows of the system log,
// and the header and the lines marked confirmed. The module also reads the
// lines' status (in the statement that locks the header), takes the
// header's lock a second time (in the stock routine it calls, whose writes
// are the confirmation's own: no savepoint, the module's guard rolling the
// whole back on a failure), reads its parameters one a statement and one more
// of them (the routine's date format), checks each value against its
// column, and writes the movement rows after the stock rows, in statements
// of 64 rows; the bare statements read both parameters in one and run on the
// database layer's direct paths (db::Prepared, db::fetchAll), without the
// rules; on PostgreSQL the lines' two statements each go in libpq's
// pipeline mode on the same connection, in one round trip.

#include "backoffice/stock/TdtmInventario.h"
#include "bench/PeakMemory.h"
#include "bench/BenchBackOffice.h"
#include "bench/BenchEngines.h"
#include "bench/NativeSql.h"
#include "bench/Timed.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Money.h"
#include "core/Tparametro.h"
#include "schema/procedures/Procedures.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int kLines = 10000;
const QString kCompany = u"0001"_s;
const QString kNumber = u"00000001"_s;
const QDate kDay(2026, 12, 1);

void seed(QSqlDatabase db)
{
    db::Transaction tx(db);
    const QString code = u"'789' || CAST(1000000 + x AS VARCHAR(10))"_s;
    benchsupport::insertSeries(db, u"Prodto"_s, {{u"Codprd"_s, code}, {u"Cod_Produto"_s, u"CAST(x AS VARCHAR(10))"_s}}, kLines);
    benchsupport::insertSeries(db, u"Estoq"_s,
                               {{u"Codloj"_s, u"'01'"_s}, {u"Codprd"_s, code}, {u"Cod_Produto"_s, u"CAST(x AS VARCHAR(10))"_s},
                                {u"Atual"_s, u"(x % 50) * 10000"_s}},
                               kLines);
    benchsupport::insertSeries(db, u"tbInventario02"_s,
                               {{u"CODEMP"_s, u"'0001'"_s}, {u"C_INV"_s, u"'00000001'"_s},
                                {u"Codprd"_s, code},
                                {u"Cod_Produto"_s, u"CAST(x AS VARCHAR(10))"_s}, {u"qtd"_s, u"(x % 7) * 10000"_s},
                                {u"qtd_sis"_s, u"(x % 50) * 10000"_s}, {u"STATUS"_s, u"0"_s}},
                               kLines);
    benchsupport::insertSeries(db, u"tbInventario01"_s,
                               {{u"C_Inv"_s, u"'00000001'"_s}, {u"Codemp"_s, u"'0001'"_s}, {u"Status"_s, u"0"_s}}, 1);
    // the day as the database layer keeps dates
    db::exec(db, u"UPDATE tbInventario02 SET DTAINV = ?"_s, {kDay.startOfDay()});
    db::exec(db, u"UPDATE tbInventario01 SET DtaInv = ?"_s, {kDay.startOfDay()});
    tx.commit();
    db::exec(db, u"ANALYZE"_s);
}

// The store's stock and the inventory's state as before the confirmation,
// and the engine's leftovers of the run before cleared: the write-ahead log
// written back into the SQLite file, PostgreSQL's dead rows vacuumed.
void putBack(QSqlDatabase db)
{
    db::Transaction tx(db);
    db::exec(db, u"UPDATE Estoq SET Atual = (SELECT i.qtd_sis FROM tbInventario02 i WHERE i.Codprd = Estoq.Codprd) WHERE Codloj = '01'"_s);
    db::exec(db, u"DELETE FROM tbMovEstoq"_s);
    db::exec(db, u"DELETE FROM tbLogSystem"_s);
    db::exec(db, u"UPDATE tbInventario02 SET STATUS = 0"_s);
    db::exec(db, u"UPDATE tbInventario01 SET Status = 0"_s);
    tx.commit();
    if (db::engineOf(db) == db::Engine::SQLite)
        db::exec(db, u"PRAGMA wal_checkpoint(TRUNCATE)"_s);
    else
        db::exec(db, u"VACUUM Estoq, tbMovEstoq, tbLogSystem, tbInventario01, tbInventario02"_s);
}

Money stockSum(QSqlDatabase db) { return Money::fromDb(db::scalar(db, u"SELECT SUM(Atual) FROM Estoq WHERE Codloj = '01'"_s)); }

// The lines' statements on PostgreSQL, sent in libpq's pipeline mode on the
// layer's own connection (in its transaction): one round trip for them
// all, where the module sends its movements in statements of many rows.
struct PipelinedLines {
    explicit PipelinedLines(QSqlDatabase db) : c(db)
    {
        entry = c.prepare("UPDATE Estoq SET Atual = ?, Dt_ent = ? WHERE Codloj = '01' AND Codprd = ?");
        exit = c.prepare("UPDATE Estoq SET Atual = ?, Dt_sai = ? WHERE Codloj = '01' AND Codprd = ?");
        insert = c.prepare("INSERT INTO tbMovEstoq (ID_Mov, Codemp, Numdoc, Dtadoc, Tipdoc, Codprd, SaldoAnterior, Quanti, SaldoAtual, "
                           "ObsDoc, NomResp, Dtamov, Hormov, Cod_Produto, idOrigem, idDestino) VALUES (?, ?, ?, ?, 'INVENTARIO', ?, ?, ?, ?, "
                           "'CONFIRMACAO', ?, ?, ?, ?, ?, NULL)");
    }
    nativesql::Postgres c;
    int entry = 0, exit = 0, insert = 0;
};

// Each line's difference added to its stock row, with its movement row;
// the count of the statements sent past the database layer (the lines' on
// PostgreSQL). parameterKey: the workstation's row of tbParametroSistema.
int bareSql(QSqlDatabase db, const QVariantList& parameterKey, PipelinedLines* pipelined)
{
    const db::Dialect d = db::Dialect::of(db);
    const QDateTime day = kDay.startOfDay();
    const QString user = u"BENCH"_s;
    db::Transaction tx(db);
    const auto parameters =
        db::fetchOne(db, u"SELECT WJXInventarioTipo, terminal FROM tbParametroSistema WHERE computador = ? AND TI = ?"_s, parameterKey);
    if (!parameters || parameters->value(0).toInt() == 1)
        throw std::runtime_error("the bare statements confirm an inventory of kind 0");
    const QString terminal = parameters->value(1).toString();
    const auto head = db::fetchOne(db, u"SELECT Status FROM tbInventario01 WHERE Codemp = ? AND C_Inv = ? AND DtaInv = ?"_s + d.forUpdate(),
                                   {kCompany, kNumber, day});
    if (!head || head->value(0).toInt() == 1)
        throw std::runtime_error("the inventory is confirmed already");
    const QDateTime now = db::toDateTime(db::scalar(db, u"SELECT "_s + d.currentDateTime()));
    db::execAffected(db, u"INSERT INTO tbContador (Nome, Chave, Valor) VALUES ('tbMovEstoq', '', 0) ON CONFLICT (Nome, Chave) DO NOTHING"_s,
                     {});
    const qint64 reserved =
        db::scalar(db, u"SELECT Valor FROM tbContador WHERE Nome = ? AND Chave = ?"_s + d.forUpdate(), {u"tbMovEstoq"_s, u""_s}).toLongLong();
    // under the lock of the movements' counter taken just above: above every
    // id written and every id the counter handed out to other workstations
    qint64 id = std::max(reserved, db::scalar(db, u"SELECT COALESCE(MAX(ID_Mov), 0) FROM tbMovEstoq"_s).toLongLong()) + 1;
    const QString lines = u" FROM tbInventario02 WHERE CODEMP = ? AND C_INV = ? AND DTAINV = ?"_s;
    const QList<QSqlRecord> rows = db::fetchAll(
        db,
        u"SELECT i.Codprd, i.Cod_Produto, i.qtd - i.qtd_sis, e.Atual FROM tbInventario02 i "
        "JOIN (SELECT Codprd, Atual FROM Estoq WHERE Codloj = '01' AND Codprd IN (SELECT Codprd"_s + lines + u") ORDER BY "_s
            + d.ciOrder(u"Codprd"_s) + d.forUpdate() + u") e ON e.Codprd = i.Codprd WHERE i.CODEMP = ? AND i.C_INV = ? AND i.DTAINV = ?"_s
            + u" ORDER BY "_s + d.ciOrder(u"i.Codprd"_s),
        {kCompany, kNumber, day, kCompany, kNumber, day});
    db::Prepared entry(db, u"UPDATE Estoq SET Atual = ?, Dt_ent = ? WHERE Codloj = '01' AND Codprd = ?"_s);
    db::Prepared exit(db, u"UPDATE Estoq SET Atual = ?, Dt_sai = ? WHERE Codloj = '01' AND Codprd = ?"_s);
    db::Prepared insert(db, u"INSERT INTO tbMovEstoq (ID_Mov, Codemp, Numdoc, Dtadoc, Tipdoc, Codprd, SaldoAnterior, Quanti, SaldoAtual, "
                            "ObsDoc, NomResp, Dtamov, Hormov, Cod_Produto, idOrigem, idDestino) VALUES (?, ?, ?, ?, 'INVENTARIO', ?, ?, ?, ?, "
                            "'CONFIRMACAO', ?, ?, ?, ?, ?, NULL)"_s);
    const QString hour = now.time().toString(u"HH:mm:ss"_s);
    int sent = 0;
    if (pipelined) {
        using namespace nativesql;
        nativesql::Postgres& c = pipelined->c;
        const auto str = [](const QString& v) { return text(v.toStdString()); };
        const Value at = str(now.toString(u"yyyy-MM-dd HH:mm:ss.zzz"_s)), dayText = str(day.toString(u"yyyy-MM-dd HH:mm:ss"_s));
        for (const QSqlRecord& r : rows) {
            const Money diff = Money::fromDb(r.value(2));
            const Money before = Money::fromDb(r.value(3));
            const Money after = before + diff;
            const Value code = str(r.value(0).toString());
            c.queue(diff < Money() ? pipelined->exit : pipelined->entry, {integer(after.raw()), at, code});
            c.queue(pipelined->insert, {integer(id++), str(kCompany), str(kNumber), dayText, code, integer(before.raw()),
                                        integer(diff.raw()), integer(after.raw()), str(user), at, str(hour), str(r.value(1).toString()),
                                        str(kCompany)});
            sent += 2;
        }
        c.send();
    } else {
        for (const QSqlRecord& r : rows) {
            const Money diff = Money::fromDb(r.value(2));
            const Money before = Money::fromDb(r.value(3));
            const Money after = before + diff;
            (diff < Money() ? exit : entry).exec({after.toDb(), now, r.value(0)});
            insert.exec({id++, kCompany, kNumber, day, r.value(0), before.toDb(), diff.toDb(), after.toDb(), user, now, hour,
                         r.value(1), kCompany});
        }
    }
    const QString tail = u" - Loja:01; Inventário:"_s + kNumber + u"; DtInventário:"_s + kDay.toString(u"dd/MM/yyyy"_s);
    for (const QString& step : {u"Movimentação de Estoque para Inventário"_s, u"Ajuste de Estoque para Inventário"_s, u"Inventário"_s})
        db::exec(db, u"INSERT INTO tbLogSystem (Sistema, Usuario, Operacao, Data, Terminal, Computador, IP) VALUES (?, ?, ?, "_s
                         + d.currentDateTime() + u", ?, ?, ?)"_s,
                 {u"Marlune"_s, user, u"CONFIRMACAO - "_s + step + tail, terminal, u"BENCH"_s, u"127.0.0.1"_s});
    db::exec(db, u"UPDATE tbInventario01 SET Status = 1, dtaConfirmacao = ?, RespConfirmacao = ? WHERE Codemp = ? AND C_Inv = ? AND DtaInv = ?"_s,
             {now, user, kCompany, kNumber, day});
    db::exec(db, u"UPDATE tbInventario02 SET STATUS = 1, nomeResp = ? WHERE CODEMP = ? AND C_INV = ? AND DTAINV = ?"_s,
             {user, kCompany, kNumber, day});
    tx.commit();
    return sent;
}

struct Timing {
    std::vector<double> module, bare;   // seconds of each timed run
    int moduleStatements = 0, bareStatements = 0;
};

QString seconds(const std::vector<double>& v)
{
    QStringList s;
    for (const double x : v)
        s << QString::number(x, 'f', 3);
    return s.join(u' ');
}
std::map<std::string, Timing> g_times;

void run(benchmark::State& state, const db::Settings& settings, const std::string& key)
{
    benchsupport::BackOfficeCore office(settings);
    QSqlDatabase db = office.nucleo().conexao().GetAdoConnection();
    const QVariantList parameterKey = office.nucleo().parametro().ParameterKey();
    TdtmInventario inventory(office.nucleo());
    std::optional<PipelinedLines> pipelined;
    if (db::engineOf(db) == db::Engine::PostgreSQL)
        pipelined.emplace(db);
    auto confirm = [&](bool module) {
        if (module) {
            inventory.ConfirmInventory(kCompany, kNumber, u"Marlune"_s, u"BENCH"_s, kDay);
            return 0;
        }
        return bareSql(db, parameterKey, pipelined ? &*pipelined : nullptr);
    };
    // both ways end at the same stock; the statements each sends, counted
    // on this untimed run
    Timing& t = g_times[key];
    auto counted = [&](bool module) {
        int n = 0;
        db::setStatementTracer([&n](const QSqlDatabase&, const QString&, const QVariantList&, const QVariantMap&) { ++n; });
        const int past = confirm(module);
        db::setStatementTracer({});
        (module ? t.moduleStatements : t.bareStatements) = n + past;
    };
    putBack(db);
    const Money before = stockSum(db);
    counted(true);
    const Money after = stockSum(db);
    putBack(db);
    counted(false);
    if (stockSum(db) != after || after == before)
        throw std::runtime_error("the module and the bare statements disagree on " + key);
    bool moduleFirst = true;
    for (auto _ : state) {
        for (const bool module : {moduleFirst, !moduleFirst}) {
            state.PauseTiming();
            putBack(db);
            state.ResumeTiming();
            const auto t0 = std::chrono::steady_clock::now();
            confirm(module);
            (module ? t.module : t.bare).push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        }
        moduleFirst = !moduleFirst;
    }
    state.SetItemsProcessed(state.iterations() * 2 * kLines);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    schema::procedures::installCaller();
    benchmark::Initialize(&argc, argv);

    const BenchEngines engines(u"bench_inventory"_s);
    for (const auto& [name, settings] : engines.list()) {
        const double seconds = benchsupport::createAndSeed(settings, seed);
        std::printf("%s: an inventory of %d lines written in %.1f s\n", qPrintable(name), kLines, seconds);
        const std::string key = name.toStdString();
        // each iteration: one confirmation through the module, one by the
        // bare statements; more of SQLite's shorter ones
        benchmark::RegisterBenchmark(("TdtmInventarioAndBareSql/" + key).c_str(),
                                     [s = settings, key](benchmark::State& st) { run(st, s, key); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(settings.engine == db::Engine::SQLite ? 31 : 9);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [key, t] : g_times) {
        std::printf("%s: statements of one confirmation: %d through TdtmInventario, %d bare\n", key.c_str(), t.moduleStatements,
                    t.bareStatements);
        std::printf("%s: seconds of each run: %s through TdtmInventario; %s bare\n", key.c_str(), qPrintable(seconds(t.module)),
                    qPrintable(seconds(t.bare)));
    }
    // the figure: the median of the ratios of the pairs timed in turn
    for (const auto& [key, t] : g_times)
        if (const std::vector<double> ratios = pairRatios(t.module, t.bare); !ratios.empty())
            std::printf("%s: confirmation of a %d-line inventory through TdtmInventario / bare SQL%s: the pairs' median %.2fx (%zu pairs; "
                        "medians %.3f s / %.3f s; goal <= 1.20x%s)\n",
                        key.c_str(), kLines, key == "PostgreSQL" ? " (its lines in libpq's pipeline mode)" : "", median(ratios),
                        ratios.size(), median(t.module), median(t.bare), steadiness(ratios).c_str());
    printPeakMemory();
    return 0;
}
