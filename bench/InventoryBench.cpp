// The confirmation of a 10,000-line inventory (kind 0: counted minus system
// posted to the store's stock with one movement row a line) through
// TdtmInventario::ConfirmInventory, beside the least work the job needs
// written plainly against the engine's C library (the SQLite C API, libpq),
// in the same run and on the same connection; the stock is put back between
// runs, untimed, and each engine's leftovers of the run before (SQLite's
// write-ahead log, PostgreSQL's dead rows and its statistics of the changed
// tables) are cleared, so that every timed run starts from the same state
// (on PostgreSQL the server's own vacuum kept off those tables: the put-back
// does its work). The two are timed in turn, iteration by iteration, the
// order swapped each time, so a change of the machine's load falls on both
// alike. Both end at the same stock before they are timed. Prints the
// statements each runs, the seconds of every run, where each way's time
// goes (the processor seconds of this program and, for a server of this
// machine, of the connection's server process), and the median of the
// pairs' ratios (a run slowed by another program of a shared machine does
// not decide it), saying so when the first and the second half of the pairs
// disagree by more than 0.1. SQLite always; the PostgreSQL server of
// TEST_PG_DSN as well when it is set.
//
// Both do, in one transaction: the workstation's parameters read (the
// inventory's kind, the terminal), the inventory's header read under its
// lock and a confirmed one refused, the server's clock read, the stock
// movements' counter locked and their highest number read, the lines read
// with their stock rows (locked, in the order of the codes) in one
// statement, the stock rows written with their new balances and the
// movement rows inserted, many rows a statement (64 on SQLite, 1,024 on
// PostgreSQL, as the module writes them; the stock rows stamped as exits
// apart from those stamped as entries), three rows of the system log, and
// the header and the lines marked confirmed. The bare statements send their
// reads together, then their writes together: on PostgreSQL each group in
// one round trip (libpq's pipeline mode), the three log rows in one
// statement, each statement prepared once for its count of rows. The module
// also reads the lines' status (in the statement that locks the header),
// takes the header's lock a second time (in the stock routine it calls,
// whose writes are the confirmation's own: no savepoint, the module's guard
// rolling the whole back on a failure), reads its parameters one a
// statement and one more of them (the routine's date format), takes its
// movement numbers from a block of the counter, reads the rows into values
// and checks each value against its column, and sends each statement in its
// own round trip.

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
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int kLines = 10000;
const QString kCompany = u"0001"_s;
const QString kNumber = u"00000001"_s;
const QDate kDay(2026, 12, 1);
// the tables a confirmation changes
const QStringList kChanged{u"Estoq"_s, u"tbMovEstoq"_s, u"tbLogSystem"_s, u"tbInventario01"_s, u"tbInventario02"_s, u"tbContador"_s};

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
    if (db::engineOf(db) == db::Engine::SQLite) {
        db::exec(db, u"ANALYZE"_s);
        return;
    }
    // PostgreSQL: every table vacuumed and its statistics read now, so that
    // the server's own vacuum finds nothing to do in the timed runs; the
    // tables the runs change left to the put-back alone, which vacuums them
    // and reads their statistics afresh before every run (the server's own,
    // at a moment of its choosing, would change the plans of some runs and
    // take the processor from them)
    db::exec(db, u"VACUUM ANALYZE"_s);
    for (const QString& table : kChanged)
        db::exec(db, u"ALTER TABLE "_s + table + u" SET (autovacuum_enabled = false)"_s);
}

// The store's stock and the inventory's state as before the confirmation,
// and the engine's leftovers of the run before cleared: the write-ahead log
// written back into the SQLite file, PostgreSQL's dead rows vacuumed and the
// statistics of the changed tables read again (every run planned alike).
void putBack(QSqlDatabase db)
{
    db::Transaction tx(db);
    // joined to the lines, not a subquery for each stock row
    db::exec(db, u"UPDATE Estoq SET Atual = i.qtd_sis FROM tbInventario02 i WHERE Estoq.Codloj = '01' AND i.Codprd = Estoq.Codprd"_s);
    db::exec(db, u"DELETE FROM tbMovEstoq"_s);
    db::exec(db, u"DELETE FROM tbLogSystem"_s);
    db::exec(db, u"UPDATE tbInventario02 SET STATUS = 0"_s);
    db::exec(db, u"UPDATE tbInventario01 SET Status = 0"_s);
    tx.commit();
    if (db::engineOf(db) == db::Engine::SQLite)
        db::exec(db, u"PRAGMA wal_checkpoint(TRUNCATE)"_s);
    else
        db::exec(db, u"VACUUM ANALYZE "_s + kChanged.join(u", "_s));
}

Money stockSum(QSqlDatabase db) { return Money::fromDb(db::scalar(db, u"SELECT SUM(Atual) FROM Estoq WHERE Codloj = '01'"_s)); }

// The confirmation written plainly against the engine's C library (the
// SQLite C API, libpq) on the module's own connection: its reads sent
// together, then its writes together (on PostgreSQL each group in one round
// trip, libpq's pipeline mode), the rows in statements of many (as many as
// the module puts in one). Each statement is prepared once, for its count
// of rows.
class BareConfirmation {
public:
    BareConfirmation(QSqlDatabase db, const QVariantList& parameterKey)
        : m_pg(db::engineOf(db) == db::Engine::PostgreSQL), m_most(m_pg ? 1024 : 64), m_d(db::Dialect::of(db))
    {
        if (m_pg)
            m_c = std::make_unique<nativesql::Postgres>(db);
        else
            m_c = std::make_unique<nativesql::Sqlite>(db);
        for (const QVariant& v : parameterKey)
            m_parameterKey.push_back(v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong
                                         ? nativesql::integer(v.toLongLong())
                                         : qtext(v.toString()));
        m_day = qtext(m_pg ? kDay.startOfDay().toString(u"yyyy-MM-dd HH:mm:ss"_s) : kDay.startOfDay().toString(u"yyyy-MM-ddTHH:mm:ss.zzz"_s));
        m_parameters = prepare(u"SELECT WJXInventarioTipo, terminal FROM tbParametroSistema WHERE computador = ? AND TI = ?"_s);
        m_head = prepare(u"SELECT Status FROM tbInventario01 WHERE Codemp = ? AND C_Inv = ? AND DtaInv = ?"_s + m_d.forUpdate());
        m_clock = prepare(u"SELECT "_s + m_d.currentDateTime());
        // the movements' counter locked (made when missing) and read
        m_counter = prepare(u"INSERT INTO tbContador (Nome, Chave, Valor) VALUES ('tbMovEstoq', '', 0) ON CONFLICT (Nome, Chave) "
                            "DO UPDATE SET Valor = tbContador.Valor RETURNING Valor"_s);
        m_highest = prepare(u"SELECT COALESCE(MAX(ID_Mov), 0) FROM tbMovEstoq"_s);
        const QString lines = u" FROM tbInventario02 WHERE CODEMP = ? AND C_INV = ? AND DTAINV = ?"_s;
        m_lines = prepare(u"SELECT i.Codprd, i.Cod_Produto, i.qtd - i.qtd_sis, e.Atual FROM tbInventario02 i "
                          "JOIN (SELECT Codprd, Atual FROM Estoq WHERE Codloj = '01' AND Codprd IN (SELECT Codprd"_s + lines + u") ORDER BY "_s
                          + m_d.ciOrder(u"Codprd"_s) + m_d.forUpdate()
                          + u") e ON e.Codprd = i.Codprd WHERE i.CODEMP = ? AND i.C_INV = ? AND i.DTAINV = ? ORDER BY "_s
                          + m_d.ciOrder(u"i.Codprd"_s));
        m_log = prepare(u"INSERT INTO tbLogSystem (Sistema, Usuario, Operacao, Data, Terminal, Computador, IP) VALUES "_s
                        + repeated(u"(?, ?, ?, "_s + m_d.currentDateTime() + u", ?, ?, ?)"_s, 3));
        m_confirmHead = prepare(u"UPDATE tbInventario01 SET Status = 1, dtaConfirmacao = ?, RespConfirmacao = ? WHERE Codemp = ? "
                                "AND C_Inv = ? AND DtaInv = ?"_s);
        m_confirmLines = prepare(u"UPDATE tbInventario02 SET STATUS = 1, nomeResp = ? WHERE CODEMP = ? AND C_INV = ? AND DTAINV = ?"_s);
    }

    // Confirms the inventory; the count of the statements sent.
    int run()
    {
        using namespace nativesql;
        nativesql::Connection& c = *m_c;
        const Value company = qtext(kCompany), number = qtext(kNumber), user = qtext(u"BENCH"_s);
        c.queue(m_pg ? "BEGIN" : "BEGIN IMMEDIATE");
        c.queue(m_parameters, m_parameterKey);
        c.queue(m_head, {company, number, m_day});
        c.queue(m_clock, {});
        c.queue(m_counter, {});
        c.queue(m_highest, {});
        c.queue(m_lines, {company, number, m_day, company, number, m_day});
        const std::vector<std::vector<Row>> read = c.send();
        int sent = 7;
        const std::vector<Row>& parameters = read[1];
        const std::vector<Row>& head = read[2];
        if (parameters.empty() || parameters[0][0] == std::optional<std::string>("1") || head.empty()
            || head[0][0] == std::optional<std::string>("1")) {
            c.exec("ROLLBACK");
            throw std::runtime_error("the bare statements confirm an open inventory of kind 0");
        }
        const std::string now = *read[3][0][0];
        const Value at = nativesql::text(now), hour = nativesql::text(now.substr(11, 8));
        // under the lock of the movements' counter: above every id written
        // and every id the counter handed out to other workstations
        long long id = std::max(number64(read[4][0][0]), number64(read[5][0][0])) + 1;
        const std::vector<Row>& lines = read[6];
        // the stock rows' new balances, those stamped as exits and those
        // stamped as entries, and the movement rows' values
        std::vector<std::pair<const std::string*, long long>> exits, entries;
        std::vector<Value> movements;
        movements.reserve(lines.size() * 13);
        for (const Row& r : lines) {
            const long long diff = number64(r[2]), before = number64(r[3]), after = before + diff;
            (diff < 0 ? exits : entries).push_back({&*r[0], after});
            for (Value v : {integer(id++), company, number, m_day, nativesql::text(*r[0]), integer(before), integer(diff), integer(after), user, at,
                            hour, of(r[1]), company})
                movements.push_back(std::move(v));
        }
        // the statements of the writes prepared (once for each count of
        // rows) before the writes are sent together
        std::vector<std::pair<int, std::vector<Value>>> writes;
        for (const auto& [rows, exit] : {std::pair{&exits, true}, std::pair{&entries, false}})
            for (size_t from = 0; from < rows->size(); from += m_most) {
                const size_t n = std::min(m_most, rows->size() - from);
                std::vector<Value> values;
                values.reserve(3 * n + 2);
                if (m_pg)
                    values.push_back(at);
                for (size_t i = 0; i < n; ++i) {
                    values.push_back(nativesql::text(*(*rows)[from + i].first));
                    values.push_back(integer((*rows)[from + i].second));
                }
                if (!m_pg) {
                    values.push_back(at);
                    for (size_t i = 0; i < n; ++i)
                        values.push_back(nativesql::text(*(*rows)[from + i].first));
                }
                writes.emplace_back(stockStatement(exit, n), std::move(values));
            }
        for (size_t from = 0; from < lines.size(); from += m_most) {
            const size_t n = std::min(m_most, lines.size() - from);
            writes.emplace_back(movementStatement(n), std::vector<Value>(movements.begin() + std::ptrdiff_t(from * 13),
                                                                         movements.begin() + std::ptrdiff_t((from + n) * 13)));
        }
        for (const auto& [statement, values] : writes)
            c.queue(statement, values);
        sent += int(writes.size());
        const std::string terminal = parameters[0][1].value_or(std::string());
        const QString tail = u" - Loja:01; Inventário:"_s + kNumber + u"; DtInventário:"_s + kDay.toString(u"dd/MM/yyyy"_s);
        std::vector<Value> log;
        for (const QString& step : {u"Movimentação de Estoque para Inventário"_s, u"Ajuste de Estoque para Inventário"_s, u"Inventário"_s})
            for (Value v : {qtext(u"Marlune"_s), user, qtext(u"CONFIRMACAO - "_s + step + tail), nativesql::text(terminal), qtext(u"BENCH"_s),
                            qtext(u"127.0.0.1"_s)})
                log.push_back(std::move(v));
        c.queue(m_log, log);
        c.queue(m_confirmHead, {at, user, company, number, m_day});
        c.queue(m_confirmLines, {user, company, number, m_day});
        c.queue("COMMIT");
        c.send();
        return sent + 4;
    }

private:

    static nativesql::Value qtext(const QString& v) { return nativesql::text(v.toStdString()); }
    static long long number64(const std::optional<std::string>& v) { return v ? std::stoll(*v) : 0; }
    static QString repeated(const QString& row, size_t n)
    {
        QStringList rows;
        for (size_t i = 0; i < n; ++i)
            rows << row;
        return rows.join(u", "_s);
    }
    int prepare(const QString& sql) { return m_c->prepare(sql.toStdString()); }

    // n stock rows' balances, stamped as exits or entries
    int stockStatement(bool exit, size_t n)
    {
        int& id = m_stock[exit][n];
        const QString stamp = exit ? u"Dt_sai"_s : u"Dt_ent"_s;
        if (!id && m_pg) {
            // joined to the list of the balances
            id = 1 + prepare(u"UPDATE Estoq SET Atual = v.column2, "_s + stamp + u" = ? FROM (VALUES "_s
                             + repeated(u"(?, CAST(? AS BIGINT))"_s, n) + u") AS v WHERE Estoq.Codloj = '01' AND Estoq.Codprd = v.column1"_s);
        } else if (!id) {
            // picked out by a CASE of their codes
            QString cases, marks;
            for (size_t i = 0; i < n; ++i) {
                cases += u" WHEN ? THEN CAST(? AS BIGINT)"_s;
                marks += i ? u", ?"_s : u"?"_s;
            }
            id = 1 + prepare(u"UPDATE Estoq SET Atual = CASE Codprd"_s + cases + u" ELSE Atual END, "_s + stamp
                             + u" = ? WHERE Codloj = '01' AND Codprd IN ("_s + marks + u')');
        }
        return id - 1;
    }
    // n movement rows
    int movementStatement(size_t n)
    {
        int& id = m_movements[n];
        if (!id)
            id = 1 + prepare(u"INSERT INTO tbMovEstoq (ID_Mov, Codemp, Numdoc, Dtadoc, Tipdoc, Codprd, SaldoAnterior, Quanti, SaldoAtual, "
                             "ObsDoc, NomResp, Dtamov, Hormov, Cod_Produto, idOrigem, idDestino) VALUES "_s
                             + repeated(u"(?, ?, ?, ?, 'INVENTARIO', ?, ?, ?, ?, 'CONFIRMACAO', ?, ?, ?, ?, ?, NULL)"_s, n));
        return id - 1;
    }

    bool m_pg;
    // rows a statement, as the module writes them: SQLite runs in the
    // process, each statement of PostgreSQL is a round trip
    size_t m_most;
    db::Dialect m_d;
    std::unique_ptr<nativesql::Connection> m_c;
    std::vector<nativesql::Value> m_parameterKey;
    nativesql::Value m_day;
    int m_parameters = 0, m_head = 0, m_clock = 0, m_counter = 0, m_highest = 0, m_lines = 0, m_log = 0, m_confirmHead = 0,
        m_confirmLines = 0;
    std::map<size_t, int> m_stock[2], m_movements;   // statement + 1 by count of rows
};

struct Timing {
    std::vector<double> module, bare;   // seconds of each timed run
    // processor seconds of each run: this thread's, and (PostgreSQL, its
    // server on this machine) the server process of the connection's
    std::vector<double> moduleClient, bareClient, moduleServer, bareServer;
    int moduleStatements = 0, bareStatements = 0;
};

// The processor seconds a server process of this machine has run (its
// scheduler's count, in nanoseconds); -1 when it cannot be read, or the
// process of that number is no PostgreSQL server's (a server of another
// machine, or of a container, numbers its processes apart).
double serverSeconds(long long pid)
{
    if (pid <= 0)
        return -1;
    const std::string proc = "/proc/" + std::to_string(pid);
    char name[32] = {};
    if (std::FILE* f = std::fopen((proc + "/comm").c_str(), "r")) {
        if (!std::fgets(name, sizeof name, f))
            name[0] = 0;
        std::fclose(f);
    }
    if (std::string(name).rfind("postgres", 0) != 0)
        return -1;
    std::FILE* f = std::fopen((proc + "/schedstat").c_str(), "r");
    if (!f)
        return -1;
    unsigned long long ns = 0;
    const bool read = std::fscanf(f, "%llu", &ns) == 1;
    std::fclose(f);
    return read ? double(ns) / 1e9 : -1;
}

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
    BareConfirmation bare(db, parameterKey);
    auto confirm = [&](bool module) {
        if (module) {
            inventory.ConfirmInventory(kCompany, kNumber, u"Marlune"_s, u"BENCH"_s, kDay);
            return 0;
        }
        return bare.run();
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
    // the server process of the connection, read when it runs on this machine
    const long long server =
        settings.engine == db::Engine::PostgreSQL ? db::scalar(db, u"SELECT pg_backend_pid()"_s).toLongLong() : 0;
    for (auto _ : state) {
        for (const bool module : {moduleFirst, !moduleFirst}) {
            state.PauseTiming();
            putBack(db);
            state.ResumeTiming();
            const double c0 = threadSeconds(), s0 = serverSeconds(server);
            const auto t0 = std::chrono::steady_clock::now();
            confirm(module);
            (module ? t.module : t.bare).push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
            (module ? t.moduleClient : t.bareClient).push_back(threadSeconds() - c0);
            if (const double s1 = serverSeconds(server); s0 >= 0 && s1 >= 0)
                (module ? t.moduleServer : t.bareServer).push_back(s1 - s0);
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
        // bare statements; more of SQLite's shorter ones, enough of each
        // that two runs agree
        benchmark::RegisterBenchmark(("TdtmInventarioAndBareSql/" + key).c_str(),
                                     [s = settings, key](benchmark::State& st) { run(st, s, key); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(settings.engine == db::Engine::SQLite ? 41 : 21);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [key, t] : g_times) {
        std::printf("%s: statements of one confirmation: %d through TdtmInventario, %d bare\n", key.c_str(), t.moduleStatements,
                    t.bareStatements);
        std::printf("%s: seconds of each run: %s through TdtmInventario; %s bare\n", key.c_str(), qPrintable(seconds(t.module)),
                    qPrintable(seconds(t.bare)));
    }
    // where the time goes: the processor seconds of each way's runs, in
    // this program and in the server
    for (const auto& [key, t] : g_times) {
        std::printf("%s: processor seconds of a run (medians): this program %.3f through TdtmInventario, %.3f bare", key.c_str(),
                    median(t.moduleClient), median(t.bareClient));
        if (!t.moduleServer.empty())
            std::printf("; the server's process %.3f through TdtmInventario, %.3f bare", median(t.moduleServer), median(t.bareServer));
        std::printf("\n");
    }
    // the figure: the median of the ratios of the pairs timed in turn
    for (const auto& [key, t] : g_times)
        if (const std::vector<double> ratios = pairRatios(t.module, t.bare); !ratios.empty())
            std::printf("%s: confirmation of a %d-line inventory through TdtmInventario / bare statements%s: the pairs' median %.2fx (%zu pairs; "
                        "medians %.3f s / %.3f s; goal <= 1.20x%s)\n",
                        key.c_str(), kLines, key == "PostgreSQL" ? " (in libpq's pipeline mode, two round trips)" : "", median(ratios),
                        ratios.size(), median(t.module), median(t.bare), steadiness(ratios).c_str());
    printPeakMemory();
    return 0;
}
