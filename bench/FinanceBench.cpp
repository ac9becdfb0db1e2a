// The daily charges run of the receivables over 100,000 open instalments
// (interest on the late unpaid ones of interest-bearing payment forms, the
// fine on every late unpaid one, the balance of every unpaid one) through
// TdmFinanceiro::UpdateReceivableCharges, beside the least work the run
// needs, written plainly against the engine's C library (the SQLite C API,
// libpq) on a connection of its own, in the same run; both give the same
// sums before they are timed.
// Both do, in one transaction: the largest late unpaid value read (so a
// value whose product with a rate would leave 64 bits is refused before
// anything is written), then one set-based UPDATE of every open unpaid
// instalment. The module reads its two rates from the parameters and binds
// them; the bare statement has them written into its text. The two ways
// run in turns, one run each, in the order A B B A, on equal data: every
// run rewrites every instalment, so before each (untimed) PostgreSQL's dead
// rows of the earlier runs are vacuumed away and their pages written out,
// and neither way meets the other's. Prints the median over the pairs of runs of their ratio. SQLite
// always; the PostgreSQL server of TEST_PG_DSN as well when it is set.

#include "backoffice/finance/FinanceSql.h"
#include "backoffice/finance/TdmFinanceiro.h"
#include "bench/PeakMemory.h"
#include "bench/BenchBackOffice.h"
#include "bench/BenchEngines.h"
#include "bench/NativeSql.h"
#include "bench/Median.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Money.h"
#include "schema/CreateDatabase.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <algorithm>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

constexpr int kInstalments = 100000;
constexpr int kTitles = 1000;
const Money kInterestRate = Money::fromUnits(3);   // monthly, percent
const Money kFineRate = Money::fromUnits(2);       // percent

void seed(QSqlDatabase db)
{
    db::Transaction tx(db);
    // two payment forms, one whose credit type charges interest
    benchsupport::insertSeries(db, u"Tipcrd"_s, {{u"CODTIP"_s, u"CASE x WHEN 1 THEN 'JR' ELSE 'SJ' END"_s}, {u"calcularJuros"_s, u"2 - x"_s}}, 2);
    benchsupport::insertSeries(db, u"Operac"_s,
                               {{u"Codope"_s, u"CAST(10 + x AS VARCHAR(3))"_s}, {u"Descri"_s, u"'FORMA'"_s},
                                {u"CODTIP"_s, u"CASE x WHEN 1 THEN 'JR' ELSE 'SJ' END"_s}},
                               2);
    benchsupport::insertSeries(db, u"tbContas00"_s,
                               {{u"idxcr0"_s, u"x"_s}, {u"Numtit"_s, u"CAST(x AS VARCHAR(10))"_s},
                                {u"Codope"_s, u"CASE x % 2 WHEN 0 THEN '11' ELSE '12' END"_s}},
                               kTitles);
    // values of 1.00 to 5,000.99; days late from -5 to 54; one in ten part-paid
    benchsupport::insertSeries(db, u"tbContas01"_s,
                               {{u"idxcr1"_s, u"x"_s}, {u"idxcr0"_s, u"x % 1000 + 1"_s}, {u"Numtit"_s, u"CAST(x % 1000 + 1 AS VARCHAR(10))"_s},
                                {u"Valor"_s, u"((x % 5000) + 1) * 10000 + (x % 100) * 100"_s}, {u"DiasAtrazo"_s, u"x % 60 - 5"_s},
                                {u"Status"_s, u"0"_s}, {u"Vlrpag"_s, u"CASE WHEN x % 10 = 0 THEN 100000 ELSE 0 END"_s},
                                {u"Desconto"_s, u"0"_s}, {u"TotJuros"_s, u"0"_s}, {u"Protesto"_s, u"0"_s}, {u"Saldo"_s, u"0"_s}},
                               kInstalments);
    tx.commit();
    db::exec(db, u"ANALYZE"_s);
}

// The same figures in one statement, the rates written into it.
QString oneStatement(const db::Dialect& x)
{
    using finance::detail::roundedDivision;
    const QString interest = u"(CASE WHEN DiasAtrazo > 0 AND idxcr0 IN (SELECT c0.idxcr0 FROM tbContas00 c0 JOIN Operac o ON o.CODOPE = c0.Codope "
                             "JOIN Tipcrd t ON t.CODTIP = o.CODTIP WHERE t.calcularJuros = 1) THEN "_s
        + roundedDivision(x, u"Valor * "_s + QString::number(kInterestRate.raw()), 3000LL * 1000000LL)
        + u" * 100 * DiasAtrazo ELSE TotJuros END)"_s;
    const QString fine = u"(CASE WHEN DiasAtrazo > 0 THEN "_s
        + roundedDivision(x, u"Valor * "_s + QString::number(kFineRate.raw()), 100LL * 1000000LL) + u" * 100 ELSE Protesto END)"_s;
    return u"UPDATE tbContas01 SET TotJuros = "_s + interest + u", Protesto = "_s + fine + u", Saldo = "_s
        + roundedDivision(x, u"Valor - Desconto + "_s + interest + u" + "_s + fine + u" - Vlrpag"_s, 100)
        + u" * 100 WHERE Status = 0 AND COALESCE(Vlrpag, 0) <= 0"_s;
}

struct Sums {
    Money interest, fine, balance;
    bool operator==(const Sums&) const = default;
};

Sums sums(QSqlDatabase db)
{
    const auto r = db::fetchOne(db, u"SELECT SUM(TotJuros), SUM(Protesto), SUM(Saldo) FROM tbContas01"_s);
    return {Money::fromDb(r->value(0)), Money::fromDb(r->value(1)), Money::fromDb(r->value(2))};
}

void clearCharges(QSqlDatabase db) { db::exec(db, u"UPDATE tbContas01 SET TotJuros = 0, Protesto = 0, Saldo = 0"_s); }

struct Timing {
    double module = 0, statement = 0;
    std::vector<double> modules, statements;   // each run
};

// The table as every run finds it: without the dead rows of the runs before
// (PostgreSQL keeps them until a vacuum; SQLite rewrites in place).
void equalData(QSqlDatabase db)
{
    if (!db::Dialect::of(db).isPostgres())
        return;
    db::exec(db, u"VACUUM tbContas01"_s);
    // and the earlier runs' changed pages written out, so that no run meets
    // the server's checkpoint of another (a login that may not ask for one
    // leaves it to the server)
    try {
        db::exec(db, u"CHECKPOINT"_s);
    } catch (const db::Error&) {
    }
}
std::map<std::string, Timing> g_times;

void throughModule(benchmark::State& state, const db::Settings& settings, const std::string& key)
{
    benchsupport::BackOfficeCore office(settings);
    QSqlDatabase db = office.nucleo().conexao().GetAdoConnection();
    db::exec(db, u"UPDATE tbParametroSistema SET WJXTaxaPadraoparaRecebimentos = ?, WJXTaxaMultaParaRecebimentos = ?"_s,
             {kInterestRate.toDb(), kFineRate.toDb()});
    TdmFinanceiro finance(office.nucleo());
    // the same figures both ways
    static std::map<std::string, bool> checked;
    if (!checked[key]) {
        checked[key] = true;
        clearCharges(db);
        finance.UpdateReceivableCharges();
        const Sums module = sums(db);
        clearCharges(db);
        db::exec(db, oneStatement(db::Dialect::of(db)));
        if (!(sums(db) == module) || module.interest.isZero() || module.fine.isZero())
            throw std::runtime_error("the module and the statement disagree on " + key);
    }
    for (auto _ : state) {
        state.PauseTiming();
        equalData(db);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        finance.UpdateReceivableCharges();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        g_times[key].module += seconds;
        g_times[key].modules.push_back(seconds);
    }
    state.SetItemsProcessed(state.iterations() * kInstalments);
}

void throughOneStatement(benchmark::State& state, const db::Settings& settings, const std::string& key)
{
    const std::unique_ptr<nativesql::Connection> c = nativesql::open(settings);
    QString sqlText;
    {
        // the statement's text in the engine's dialect (read from a
        // connection of the suite's, untimed)
        const QString conn = QString::fromStdString("bench-dialect-" + key);
        {
            QSqlDatabase db = db::open(settings, conn);
            sqlText = oneStatement(db::Dialect::of(db));
        }
        db::close(conn);
    }
    const std::string sql = sqlText.toStdString();
    const int largest = c->prepare("SELECT MAX(ABS(Valor)) FROM tbContas01 WHERE DiasAtrazo > 0 AND Status = 0 AND COALESCE(Vlrpag, 0) <= 0");
    const qint64 limit = (std::numeric_limits<qint64>::max() / 4) / std::max(kInterestRate.raw(), kFineRate.raw());
    auto charge = [&] {
        c->exec("BEGIN");
        const std::optional<std::string> most = c->scalar(largest, {});
        if (most && std::stoll(*most) > limit) {
            c->exec("ROLLBACK");
            throw std::overflow_error("value out of range");
        }
        c->exec(sql.c_str());
        c->exec("COMMIT");
    };
    for (auto _ : state) {
        state.PauseTiming();
        if (c->postgres()) {
            // as equalData does for the module
            c->exec("VACUUM tbContas01");
            try {
                c->exec("CHECKPOINT");
            } catch (const std::runtime_error&) {
            }
        }
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        charge();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        g_times[key].statement += seconds;
        g_times[key].statements.push_back(seconds);
    }
    state.SetItemsProcessed(state.iterations() * kInstalments);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    const BenchEngines engines(u"bench_finance"_s);
    for (const auto& [name, settings] : engines.list()) {
        const double seconds = benchsupport::createAndSeed(settings, seed);
        std::printf("%s: %d open instalments of %d titles written in %.1f s\n", qPrintable(name), kInstalments, kTitles,
                    seconds);
        const std::string key = name.toStdString();
        // one run each way in turns, A B B A: each meets the load and the
        // database's state the other met
        for (int round = 0; round < 8; ++round) {
            const auto module = [&] {
                benchmark::RegisterBenchmark(("TdmFinanceiro/" + key).c_str(),
                                             [s = settings, key](benchmark::State& st) { throughModule(st, s, key); })
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(1);
            };
            const auto statement = [&] {
                benchmark::RegisterBenchmark(("OneStatement/" + key).c_str(),
                                             [s = settings, key](benchmark::State& st) { throughOneStatement(st, s, key); })
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(1);
            };
            if (round % 2 == 0) {
                module();
                statement();
            } else {
                statement();
                module();
            }
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [key, t] : g_times)
        if (t.statement > 0 && t.module > 0) {
            std::vector<double> ratios;
            for (size_t i = 0; i < t.modules.size() && i < t.statements.size(); ++i)
                ratios.push_back(t.modules[i] / t.statements[i]);
            std::printf("%s: daily charges of %d instalments through TdmFinanceiro / the least work through the C library (one set-based statement), in turns: all runs "
                        "%.3f s / %.3f s; the pairs' median %.2fx (goal <= 1.20x)\n",
                        key.c_str(), kInstalments, t.module, t.statement, median(ratios));
        }
    printPeakMemory();
    return 0;
}
