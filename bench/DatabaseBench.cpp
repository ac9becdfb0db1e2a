// 10,000 rows in and out through the database layer beside the same work
// on the engine's own C library, on SQLite and (with TEST_PG_DSN set) on
// PostgreSQL; prints each engine's ratio.
//
// Both ways do the same: open a connection (SQLite in WAL with synchronous
// NORMAL), drop and create the table, insert 10,000 rows (a whole number, a
// text made for the row and an amount) through one statement prepared once,
// its values bound, in one transaction, then read every row back and add up
// the amounts; then close the connection. The layer is given QVariant values
// (db::Prepared::exec, the text a QString) and gives them back (db::exec,
// QSqlQuery::value, Money::fromDb); the baselines bind C values
// (sqlite3_bind_* with the row's text from a buffer that outlives the step;
// PQexecPrepared with text values) and read them with sqlite3_column_int64 /
// PQgetvalue. On top the layer does what it does for every program: on
// SQLite its open registers the collation and function and turns foreign
// keys on, its close refreshes the planner's statistics (PRAGMA optimize);
// on PostgreSQL it sets the session's date style and message level.
// The two ways run in turn, which goes first alternating, and each way's
// median pass counts.

#include "bench/PeakMemory.h"
#include "bench/BenchEngines.h"
#include "bench/Timed.h"
#include "core/Db.h"
#include "core/Money.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 10000;

struct Timing {
    double layer = 0, raw = 0;
};
std::map<std::string, Timing> g_times;

void layerRun(const db::Settings& s)
{
    {
        QSqlDatabase d = db::open(s, QStringLiteral("bench"));
        db::exec(d, QStringLiteral("DROP TABLE IF EXISTS t"));
        db::exec(d, QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, nome VARCHAR(40), valor BIGINT)"));
        {
            db::Transaction tr(d);
            db::Prepared ins(d, QStringLiteral("INSERT INTO t (id, nome, valor) VALUES (?, ?, ?)"));
            // the values of a row in the places of the last one's, as the
            // baselines keep their buffers
            QVariantList values{0, QString(), qlonglong(0)};
            for (int i = 0; i < kRows; ++i) {
                values[0] = i;
                values[1] = QStringLiteral("produto ") + QString::number(i);
                values[2] = Money::fromCents(i).toDb();
                ins.exec(values);
            }
            tr.commit();
        }
        Money total;
        QSqlQuery q = db::exec(d, QStringLiteral("SELECT id, nome, valor FROM t"));
        while (q.next())
            total += Money::fromDb(q.value(2));
        if (total != Money::fromCents(int64_t(kRows) * (kRows - 1) / 2))
            throw std::runtime_error("layer: wrong total");
    }
    db::close(QStringLiteral("bench"));
}

void sqliteRun(const QByteArray& file)
{
    sqlite3* h = nullptr;
    sqlite3_open(file.constData(), &h);
    sqlite3_exec(h, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; DROP TABLE IF EXISTS t;"
                    "CREATE TABLE t (id INTEGER PRIMARY KEY, nome VARCHAR(40), valor BIGINT)",
                 nullptr, nullptr, nullptr);
    sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "INSERT INTO t (id, nome, valor) VALUES (?, ?, ?)", -1, &st, nullptr);
    char name[64];
    for (int i = 0; i < kRows; ++i) {
        std::snprintf(name, sizeof name, "produto %d", i);
        sqlite3_bind_int(st, 1, i);
        sqlite3_bind_text(st, 2, name, -1, SQLITE_STATIC);   // the buffer outlives the step
        sqlite3_bind_int64(st, 3, int64_t(i) * 100);
        if (sqlite3_step(st) != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(h));
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(h, "SELECT id, nome, valor FROM t", -1, &st, nullptr);
    int64_t total = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        total += sqlite3_column_int64(st, 2);
    sqlite3_finalize(st);
    sqlite3_close(h);
    if (total != int64_t(kRows) * (kRows - 1) / 2 * 100)
        throw std::runtime_error("sqlite: wrong total");
}

void command(PGconn* c, const char* sql)
{
    PGresult* r = PQexec(c, sql);
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    PQclear(r);
    if (!ok)
        throw std::runtime_error(PQerrorMessage(c));
}

void postgresRun(const db::Settings& s)
{
    const QByteArray conninfo = QStringLiteral("host=%1 port=%2 dbname=%3 user=%4")
                                    .arg(s.host)
                                    .arg(s.port ? s.port : 5432)
                                    .arg(s.database, s.user)
                                    .toUtf8()
        + (s.password.isEmpty() ? QByteArray() : " password=" + s.password.toUtf8());
    PGconn* c = PQconnectdb(conninfo.constData());
    if (PQstatus(c) != CONNECTION_OK)
        throw std::runtime_error(PQerrorMessage(c));
    command(c, "SET client_min_messages = warning");
    command(c, "DROP TABLE IF EXISTS t");
    command(c, "CREATE TABLE t (id INTEGER PRIMARY KEY, nome VARCHAR(40), valor BIGINT)");
    command(c, "BEGIN");
    PGresult* p = PQprepare(c, "ins", "INSERT INTO t (id, nome, valor) VALUES ($1, $2, $3)", 3, nullptr);
    PQclear(p);
    char id[24], name[64], value[24];
    const char* values[3] = {id, name, value};
    for (int i = 0; i < kRows; ++i) {
        std::snprintf(id, sizeof id, "%d", i);
        std::snprintf(name, sizeof name, "produto %d", i);
        std::snprintf(value, sizeof value, "%lld", static_cast<long long>(i) * 100);
        PGresult* r = PQexecPrepared(c, "ins", 3, values, nullptr, nullptr, 0);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        if (!ok)
            throw std::runtime_error(PQerrorMessage(c));
    }
    command(c, "COMMIT");
    PGresult* r = PQexec(c, "SELECT id, nome, valor FROM t");
    int64_t total = 0;
    for (int t = 0; t < PQntuples(r); ++t)
        total += std::strtoll(PQgetvalue(r, t, 2), nullptr, 10);
    PQclear(r);
    PQfinish(c);
    if (total != int64_t(kRows) * (kRows - 1) / 2 * 100)
        throw std::runtime_error("postgres: wrong total");
}

// Seconds of one call.
template <typename F>
double seconds(F&& f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Both ways in turn, which goes first alternating, after one pass of each
// to warm them: each way's median pass counts, so a moment of load on the
// shared machine (or of its disk) weighs on neither way alone.
void sideBySide(benchmark::State& state, const db::Settings& layer, const db::Settings& raw, Timing& t, int passes)
{
    auto rawPass = [&] {
        if (raw.engine == db::Engine::SQLite)
            sqliteRun(raw.database.toUtf8());
        else
            postgresRun(raw);
    };
    auto layerPass = [&] { layerRun(layer); };
    for (auto _ : state) {
        rawPass();
        layerPass();
        std::vector<double> raws, layers;
        for (int pass = 0; pass < passes; ++pass) {
            if (pass % 2 == 0) {
                raws.push_back(seconds(rawPass));
                layers.push_back(seconds(layerPass));
            } else {
                layers.push_back(seconds(layerPass));
                raws.push_back(seconds(rawPass));
            }
        }
        t.raw = median(raws);
        t.layer = median(layers);
    }
    state.SetItemsProcessed(state.iterations() * passes * kRows);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const BenchEngines engines(QStringLiteral("bench_database"), QStringLiteral("layer.db"));
    for (const auto& [name, settings] : engines.list()) {
        const std::string key = name.toStdString();
        db::Settings raw = settings;
        if (settings.engine == db::Engine::SQLite)
            raw.database = settings.database + QStringLiteral(".raw");
        // a pass on PostgreSQL is some twenty times one on SQLite
        const int passes = settings.engine == db::Engine::SQLite ? 60 : 10;
        benchmark::RegisterBenchmark(("SideBySide/" + key).c_str(), [layer = settings, raw, key, passes](benchmark::State& st) {
            sideBySide(st, layer, raw, g_times[key], passes);
        })->Unit(benchmark::kMillisecond)->Iterations(1);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [key, t] : g_times)
        if (t.raw > 0 && t.layer > 0)
            std::printf("%s: database layer / raw driver, 10,000 rows inserted and read: %.2fx (%.3f s / %.3f s; goal <= 1.30x)\n",
                        key.c_str(), t.layer / t.raw, t.layer, t.raw);
    printPeakMemory();
    return 0;
}
