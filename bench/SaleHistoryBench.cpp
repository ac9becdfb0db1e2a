// A 30-line sale finalised at the till (sp_Finalizacao_Documento) in
// databases that already hold 0, 100,000 and 1,000,000 earlier item rows of
// the same store (two to a note, each note with its payment and its stock
// movements, over the year before the sale): prints the cost of a sale in
// each and its ratio to the first (goal: at most 1.3 at 1,000,000). SQLite
// always; the PostgreSQL server of TEST_PG_DSN as well when it is set.
//
// The three databases are written first, and each makes its first 300
// sales untimed: over the empty database's first sales a round adds more
// than half the item rows it holds, and its statistics and plans trail
// behind them (its sales took a fifth longer in the first fifteen rounds
// than in the rest, and made the larger databases seem faster than it).
// Then the sales are made in rounds, a few in each database in turn, each
// round starting with the database after the one the round before started
// with, so that whatever else the machine does weighs on the three alike
// and none is always the first to meet the machine as the others left it.
// The ratio held against the goal is the median, over the rounds, of each
// round's cost against the first database's in the same round; the sums
// over all rounds are printed beside it.
//
// On PostgreSQL each database's statistics are taken again, untimed, before
// a round once its item rows have grown by the share after which the
// server's autovacuum would take them (50 rows and a tenth of what the
// table held): the rounds add 27,000 item rows to the empty database, three
// times what it held after its first sales, in a quarter of a minute, when
// the daemon would visit it once or not at all, at a time of its own.
// Before they were taken, its plans kept from statistics of 30 notes (the
// reservation trigger reading every note for each item) made its sales
// twice as slow as the others' in one run and not in the next. Statistics taken again make the server plan
// the till's kept statements again at their next run: a sale untimed
// after them takes that, once, outside the round (the empty database has
// its statistics taken again in most rounds, the largest in none, so the
// planning weighed on the empty one's cost alone and made the larger ones
// seem faster). SQLite takes no statistics by itself: its databases keep the
// ones their history left.

#include "bench/PeakMemory.h"
#include "bench/BenchEngines.h"
#include "bench/TillSale.h"
#include "bench/Median.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "schema/CreateDatabase.h"
#include "schema/testing/TableRows.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int kRounds = 45;
constexpr int kSalesARound = 20;
constexpr int kWarmUp = 300;

// n earlier item rows: n / 2 notes, every other one of the store (the
// rest of another), numbered by 25 tills, with their payments and stock
// movements, over the year before the sale.
void history(QSqlDatabase db, int items)
{
    if (items == 0)
        return;
    using testrows::insertSeries;
    const db::Dialect d = db::Dialect::of(db);
    const auto pad = [&](const QString& prefix, const QString& x, int width) { return testrows::padded(d, prefix, x, width); };
    const int notes = items / 2;
    // the store of note x (the sale's every other note), its day and number
    const QString store = u"CASE WHEN x % 2 = 0 THEN '01' ELSE '02' END"_s;
    const QString when = testrows::dayPlus(d, tillsale::kDay.addDays(-366), u"x % 365"_s, u"x % 40000"_s);
    // numbered as the tills number: 25 tills, each its code and a sequence
    const QString terminal = pad(QString(), u"(x % 25 + 1)"_s, 2);
    const QString number = terminal + u" || "_s + pad(QString(), u"(x / 25 % 10000)"_s, 4);
    db::Transaction tx(db);
    insertSeries(db, u"Notven"_s, {{u"Numnfi"_s, number}, {u"Codloj"_s, store}, {u"Dtanfi"_s, when}, {u"Status"_s, u"1"_s},
                                   {u"Cupom"_s, u"1"_s}, {u"Cancelado"_s, u"0"_s}, {u"Terminal"_s, terminal},
                                   {u"Codcli"_s, u"'0100000001'"_s}, {u"Vlrnfi"_s, u"200000"_s}},
                 notes);
    // the notes' statistics taken before their items are written: each
    // item's reservation trigger reaches its note by the note's key, and a
    // planner that takes the table for empty may read the store's every
    // note for each item instead
    if (d.isPostgres())
        db::exec(db, u"ANALYZE Notven"_s);
    // two items a note: item x belongs to note (x + 1) / 2
    const QString k = u"((x + 1) / 2)"_s;
    const auto ofNote = [&](QString expr) { return expr.replace(u"x %"_s, k + u" %"_s); };
    insertSeries(db, u"Iteven"_s, {{u"Numnfi"_s, QString(number).replace(u"(x "_s, u"("_s + k + u" "_s)}, {u"Codloj"_s, ofNote(store)}, {u"DTASAI"_s, ofNote(when)},
                                   {u"Status"_s, u"1"_s}, {u"ITENS"_s, u"1 + x % 2"_s},
                                   {u"Codprd"_s, u"'B' || "_s + pad(QString(), u"(x % 30)"_s, 3)}, {u"entsai"_s, u"'S'"_s},
                                   {u"Quanti"_s, u"10000"_s}, {u"Qtdped"_s, u"10000"_s}},
                 items);
    insertSeries(db, u"Notven3"_s, {{u"Numnfi"_s, number}, {u"Codloj"_s, store}, {u"Dtanfi"_s, when}, {u"Item"_s, u"1"_s},
                                    {u"Codope"_s, u"'001'"_s}, {u"Vlrpag"_s, u"200000"_s}},
                 notes);
    insertSeries(db, u"tbMovEstoq"_s, {{u"ID_Mov"_s, u"x"_s}, {u"Codemp"_s, u"'00' || "_s + ofNote(store)},
                                       {u"Numdoc"_s, QString(number).replace(u"(x "_s, u"("_s + k + u" "_s)}, {u"Dtadoc"_s, ofNote(when)}, {u"Dtamov"_s, ofNote(when)},
                                       {u"Tipdoc"_s, u"'Venda'"_s}, {u"Codprd"_s, u"'B' || "_s + pad(QString(), u"(x % 30)"_s, 3)}},
                 items);
    // the till's work rows of those sales
    insertSeries(db, u"Orc2"_s, {{u"terminal"_s, u"'01'"_s}, {u"sessao"_s, pad(u"H"_s, k, 9)}, {u"item"_s, u"1 + x % 2"_s},
                                 {u"codprd"_s, u"'B' || "_s + pad(QString(), u"(x % 30)"_s, 3)}, {u"deletado"_s, u"0"_s}},
                 items);
    insertSeries(db, u"tbPagamento"_s, {{u"idTerminal"_s, u"'01'"_s}, {u"idSessao"_s, pad(u"H"_s, u"x"_s, 9)}, {u"Codope"_s, u"'001'"_s}},
                 notes);
    tx.commit();
    db::exec(db, u"ANALYZE"_s);
}

// One database's connection and the sales made in it so far.
struct SaleRun {
    QString connection;
    QSqlDatabase db;
    int made = 0;
    // its earlier item rows, and the sales made when its statistics were
    // last taken
    int history = 0;
    int analysed = 0;

    // the statistics taken again when the autovacuum's share of rows has
    // been written since they were last taken (PostgreSQL)
    void keepStatistics()
    {
        if (!db::Dialect::of(db).isPostgres())
            return;
        const int since = (made - analysed) * tillsale::kLines;
        if (since <= 50 + (history + analysed * tillsale::kLines) / 10)
            return;
        db::exec(db, u"ANALYZE"_s);
        analysed = made;
        // the statements planned again, untimed
        sales(1);
    }

    // seconds the next n sales took, each one's work rows written untimed
    double sales(int n)
    {
        double seconds = 0;
        for (int i = 0; i < n; ++i, ++made) {
            const QString session = u"S"_s + QString::number(made).rightJustified(8, u'0');
            tillsale::workRows(db, session);
            const auto t0 = std::chrono::steady_clock::now();
            tillsale::finalise(db, session);
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        }
        return seconds;
    }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const std::vector<int> sizes{0, 100000, 1000000};
    std::vector<std::unique_ptr<BenchEngines>> databases;
    for (int items : sizes)
        databases.push_back(std::make_unique<BenchEngines>(u"bench_sale_history_%1"_s.arg(items), u"history%1.db"_s.arg(items)));
    for (size_t e = 0; e < databases.front()->list().size(); ++e) {
        std::vector<double> written;
        std::vector<SaleRun> runs(sizes.size());
        for (size_t s = 0; s < sizes.size(); ++s) {
            const db::Settings& settings = databases.at(s)->list().at(e).second;
            const auto t0 = std::chrono::steady_clock::now();
            {
                QSqlDatabase db = db::open(settings, u"bench-setup"_s);
                schema::createCurrentDatabase(db);
                tillsale::seed(db);
                history(db, sizes.at(s));
            }
            db::close(u"bench-setup"_s);
            written.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
            runs[s].connection = u"bench-sales%1"_s.arg(s);
            runs[s].db = db::open(settings, runs[s].connection);
            runs[s].history = sizes.at(s);
            runs[s].sales(kWarmUp);
        }
        std::vector<double> total(sizes.size(), 0.0);
        std::vector<std::vector<double>> ratios(sizes.size());
        for (int round = 0; round < kRounds; ++round) {
            std::vector<double> cost(sizes.size());
            for (SaleRun& run : runs)
                run.keepStatistics();
            for (size_t k = 0; k < sizes.size(); ++k) {
                const size_t s = (size_t(round) + k) % sizes.size();
                cost[s] = runs[s].sales(kSalesARound);
                total[s] += cost[s];
            }
            for (size_t s = 0; s < sizes.size(); ++s)
                ratios[s].push_back(cost[s] / cost.front());
        }
        const QString& name = databases.front()->list().at(e).first;
        const int sales = kRounds * kSalesARound;
        for (size_t s = 0; s < sizes.size(); ++s) {
            std::printf("%s: %d earlier item rows (written in %.1f s): %.2f ms a sale, all rounds summed %.2fx the first; the rounds' "
                        "median %.2fx the first (goal <= 1.30x)\n",
                        qPrintable(name), sizes.at(s), written.at(s), total.at(s) / sales * 1000, total.at(s) / total.front(),
                        median(ratios.at(s)));
            std::fflush(stdout);
        }
        for (SaleRun& run : runs) {
            run.db = QSqlDatabase();
            db::close(run.connection);
        }
    }
    (void)argc;
    (void)argv;
    printPeakMemory();
    return 0;
}
