// Inserts and reads back 10,000 rows through the database layer (prepared
// statement, bound parameters, one transaction) beside the same work through
// the raw SQLite C API, and prints the ratio.

#include "core/Db.h"
#include "core/Money.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include "bench/Timed.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>

namespace {

constexpr int kRows = 10000;

double g_layerSeconds = 0, g_rawSeconds = 0;

void layerRun(const QString& file)
{
    db::Settings s;
    s.database = file;
    {
        QSqlDatabase d = db::open(s, QStringLiteral("bench"));
        db::exec(d, QStringLiteral("DROP TABLE IF EXISTS t"));
        db::exec(d, QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, nome VARCHAR(40), valor BIGINT)"));
        {
            db::Transaction tr(d);
            db::Prepared ins(d, QStringLiteral("INSERT INTO t (id, nome, valor) VALUES (?, ?, ?)"));
            for (int i = 0; i < kRows; ++i)
                ins.exec({i, QStringLiteral("produto %1").arg(i), Money::fromCents(i).toDb()});
            tr.commit();
        }
        Money total;
        QSqlQuery q = db::exec(d, QStringLiteral("SELECT id, nome, valor FROM t"));
        while (q.next())
            total += Money::fromDb(q.value(2));
        benchmark::DoNotOptimize(total);
    }
    db::close(QStringLiteral("bench"));
}

void rawRun(const QByteArray& file)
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
        sqlite3_bind_text(st, 2, name, -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(st, 3, int64_t(i) * 100);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(h, "SELECT id, nome, valor FROM t", -1, &st, nullptr);
    int64_t total = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        total += sqlite3_column_int64(st, 2);
    benchmark::DoNotOptimize(total);
    sqlite3_finalize(st);
    sqlite3_close(h);
}


void BM_DatabaseLayer(benchmark::State& state)
{
    QTemporaryDir dir;
    timed(state, g_layerSeconds, kRows, [&] { layerRun(dir.filePath(QStringLiteral("layer.db"))); });
}

void BM_RawSqlite(benchmark::State& state)
{
    QTemporaryDir dir;
    timed(state, g_rawSeconds, kRows, [&] { rawRun(dir.filePath(QStringLiteral("raw.db")).toUtf8()); });
}

BENCHMARK(BM_RawSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DatabaseLayer)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_rawSeconds > 0)
        std::printf("database layer / raw driver, 10,000 rows inserted and read: %.2fx (goal <= 1.30x)\n", g_layerSeconds / g_rawSeconds);
    return 0;
}
