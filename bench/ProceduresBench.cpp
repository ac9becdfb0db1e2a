// Finalises a 30-line sale at the till through sp_Finalizacao_Documento
// beside the same work done by plain prepared statements, and prints the
// ratio (goal: 1.3 at most). Both sides, in one transaction: take the
// sale's number under the store's numbering lock (the till's highest number
// of the year, plus one); then the routine's work (bench/TillSale.h): read
// the session's work lines with their products' models; write the header
// (Notven, the routine's columns), the 30 items (Iteven, the routine's
// columns) and the payment (Notven3) from the session's payment rows, put
// the customer on the header, read the session's titles (none); for every
// item read the stock row, lower it and write its movement (numbered under
// the movement lock); mark the header confirmed; and write the routines'
// six log rows. SQLite always; the PostgreSQL server of TEST_PG_DSN as well
// when it is set.
// The two take turns: sixteen rounds of twelve sales each, so both meet the
// database as the other left it and about the same load of the machine;
// between sales, untimed, SQLite's log is copied into the database. The
// figure held against the goal is the median, over the rounds, of the ratio
// of a round's median sale to the median sale of the other way's round
// beside it.

#include "bench/BenchEngines.h"
#include "bench/TillSale.h"
#include "bench/Timed.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Money.h"
#include "schema/CreateDatabase.h"
#include "schema/procedures/Procedures.h"
#include "schema/procedures/Support.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;
namespace sp = schema::procedures;

namespace {

using tillsale::kDay;
using tillsale::kLines;

constexpr int kRounds = 16;
constexpr int kSales = 12;

struct Timing {
    std::vector<double> routineRounds, plainRounds;   // each round's median sale
};
std::map<QString, Timing> g_times;

// The numbering, then the routine's work (tillsale::plainFinalise), in one
// transaction.
struct PlainWay {
    explicit PlainWay(QSqlDatabase db)
        : highest(db, u"SELECT MAX(Numnfi) FROM Notven WHERE Status = 1 AND Codloj = '01' AND Terminal = '01' AND Dtanfi >= ? "
                      "AND Dtanfi < ?"_s),
          work(db)
    {
    }
    db::Prepared highest;
    tillsale::PlainStatements work;
};

void plainInserts(QSqlDatabase db, PlainWay& st, const QString& session)
{
    db::Transaction tx(db);
    // the number under the store's numbering lock, as the routine takes it
    sp::detail::lockCounter(db, u"Notven"_s, u"1|01"_s);
    const QString top =
        tillsale::scalarOf(st.highest, {QDate(kDay.year(), 1, 1).startOfDay(), QDate(kDay.year() + 1, 1, 1).startOfDay()}).toString();
    const QString number = u"01"_s + QString::number(top.isEmpty() ? 1 : top.mid(2).toInt() + 1).rightJustified(4, u'0');
    tillsale::plainFinalise(db, st.work, {number, session, u"0100000001"_s, u"CAIXA 1"_s, kDay.startOfDay(), {}});
    tx.commit();
}

void run(benchmark::State& state, const db::Settings& settings, const QString& engine, bool routine)
{
    const QString conn = u"bench-"_s + engine + (routine ? u"-routine"_s : u"-plain"_s);
    QSqlDatabase db = db::open(settings, conn);
    std::optional<PlainWay> plain;
    if (!routine)
        plain.emplace(db);
    std::vector<double> sales;
    for (auto _ : state) {
        state.PauseTiming();
        const QString session = QUuid::createUuid().toString(QUuid::Id128).left(20);
        tillsale::workRows(db, session);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        if (routine)
            tillsale::finalise(db, session);
        else
            plainInserts(db, *plain, session);
        sales.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        state.PauseTiming();
        if (!db::Dialect::of(db).isPostgres())
            db::exec(db, u"PRAGMA wal_checkpoint(PASSIVE)"_s);
        state.ResumeTiming();
    }
    Timing& t = g_times[engine];
    (routine ? t.routineRounds : t.plainRounds).push_back(median(sales));
    plain.reset();
    db = QSqlDatabase();
    db::close(conn);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    const BenchEngines engines(u"bench_procedures"_s);
    for (const auto& [name, settings] : engines.list()) {
        QSqlDatabase db = db::open(settings, u"bench-setup"_s);
        schema::createCurrentDatabase(db);
        tillsale::seed(db);
        db = QSqlDatabase();
        db::close(u"bench-setup"_s);
        const std::string plainName = (u"PlainInserts/"_s + name).toStdString();
        const std::string routineName = (u"sp_Finalizacao_Documento/"_s + name).toStdString();
        for (int round = 0; round < kRounds; ++round)
            for (const bool routine : {false, true})
                benchmark::RegisterBenchmark((routine ? routineName : plainName).c_str(),
                                             [s = settings, n = name, routine](benchmark::State& st) { run(st, s, n, routine); })
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(kSales);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [name, t] : g_times) {
        std::vector<double> ratios;
        for (size_t r = 0; r < t.routineRounds.size() && r < t.plainRounds.size(); ++r)
            if (t.plainRounds[r] > 0)
                ratios.push_back(t.routineRounds[r] / t.plainRounds[r]);
        if (!ratios.empty())
            std::printf("%s: 30-line sale through the routines / the same work by plain statements: the rounds' median sales "
                        "%.2fx (%.2f ms / %.2f ms a sale; goal <= 1.30x)\n",
                        qPrintable(name), median(ratios), median(t.routineRounds) * 1000, median(t.plainRounds) * 1000);
    }
    return 0;
}
