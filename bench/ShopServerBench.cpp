// Tills selling at once on the shop's PostgreSQL server: 1, 2, 4 and 8
// tills, each a process of its own with its own connection, workstation
// (TI), terminal and open shift, sell for a fixed time the sale a fiscal-
// printer till makes: 30 lines keyed through TillCart::AppendSaleLine (the
// products of each sale its own, spread over a catalogue of 10,000), the
// cart's totals, the cash payment and the registration through
// TillCart::RegisterSaleOrder (the document number of the till, the items,
// the payment, the stock rows lowered and their movements), then the
// screen's reset. The database holds the month's issued sales of another
// terminal (6,000, two items and a cash payment each) and its statistics,
// as a shop's server keeps them. The runs go 1, 2, 4, 8, 8, 4, 2, 1 tills
// twice over, each from empty work tables, so each count meets the
// machine's load early and late on the same data; each count's sales per
// second is the mean of its four runs. Every till of every run sells on a
// terminal of its own (10 on; the month's other terminal is 09): a
// terminal's numbers of a day are four digits, and a till that sold in every
// run would use them up within the day on a fast machine (a till of a shop
// sells a few hundred sales a day). Prints the sales per second of each
// count, the processor time a sale took in the till and in its server
// process, and the ratio of eight tills to one (goal: 6 at least). Every
// till's numbers stay its own series. Needs the PostgreSQL server of
// TEST_PG_DSN (an embedded database has one writer at a time); each till
// commits with synchronous_commit on, as on a shop's server, and the
// server's fsync is printed (a test server may run without it). What two
// tills share: the store's numbering counter, held shared by each till's
// own series (they wait only for the store's series), and the source of
// the movement ids' blocks, locked only when a till's block runs out.
//
// Each till runs with its server process on one processor of their own,
// where the server runs on this machine and its processes may be pinned
// (the same user, or root): a shop's tills are machines of their own, and
// here a till and its server process on two processors hand every
// statement and result across the processors' caches. On a virtual machine
// of many processors that costs more the more pairs do it at once (on the
// one this was measured on, a sale took a third more processor time with
// eight pairs than with one, and a tenth more with each pair on one
// processor), and a till on its own machine does not put it on the server.
// What the tills share on the server (its buffers, locks, log and
// counters) still crosses processors, as on a shop's server. The pairs
// take the processors least busy at the start of each run: on a machine
// where other programs keep some processors busy, a till put beside them
// would count their work as the tills' own. Where the pairs cannot be
// pinned, the kernel places them and the benchmark says so.

#include "backoffice/registers/Tdm2.h"
#include "backoffice/sales/TdtmVenda.h"
#include "backoffice/general/CurrentSale.h"
#include "bench/PeakMemory.h"
#include "bench/BenchBackOffice.h"
#include "bench/BenchEngines.h"
#include "core/Db.h"
#include "core/Money.h"
#include "core/access/LoginSession.h"
#include "pos/TillCart.h"
#include "pos/TillSale.h"
#include "schema/procedures/Procedures.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSqlField>
#include <QTime>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <sched.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int kCatalogue = 10000;
constexpr int kLines = 30;
constexpr int kIssued = 6000;
constexpr double kSeconds = 6;
const int kTillCounts[] = {1, 2, 4, 8};

QString code(int i) { return QString::number(i).rightJustified(6, u'0'); }
QVariant m(Money v) { return QVariant::fromValue(v); }

void seed(QSqlDatabase db)
{
    db::Transaction tx(db);
    const QString c = u"lpad(CAST(x AS TEXT), 6, '0')"_s;
    benchsupport::insertSeries(db, u"Estoq"_s,
                               {{u"Codprd"_s, c}, {u"Cod_Produto"_s, c}, {u"Codlin"_s, c}, {u"Codloj"_s, u"'01'"_s},
                                {u"PrecoCompra"_s, u"30000 + x * 100"_s}, {u"PrecoVenda"_s, u"100000 + x"_s},
                                {u"Atual"_s, u"100000000000"_s}},
                               kCatalogue);
    benchsupport::insertSeries(db, u"Linhas"_s,
                               {{u"Codlin"_s, c}, {u"Codprd"_s, c}, {u"Nomlin"_s, u"'PRODUTO ' || "_s + c}, {u"Und"_s, u"'UN'"_s}},
                               kCatalogue);
    benchsupport::insertSeries(db, u"Prodto"_s,
                               {{u"Codprd"_s, c}, {u"Codlin"_s, c}, {u"CodMod"_s, c}, {u"Cod_Produto"_s, c},
                                {u"Icms"_s, u"180000"_s}, {u"Fracionado"_s, u"1"_s}},
                               kCatalogue);
    db::exec(db, u"INSERT INTO Empresas (Codemp, Nomfan, AliqFidelidade) VALUES ('0001', 'LOJA', 100000)"_s);
    // the month's issued sales of another terminal, two items and a cash
    // payment each: the tills meet a shop's notes, not empty tables
    const db::Dialect d = db::Dialect::of(db);
    const QDate first = QDate::currentDate().addDays(-30);
    const QString note = u"((x + 1) / 2)"_s;
    const auto noteNumber = [&](const QString& n) { return testrows::padded(d, u"09"_s, n, 6); };
    const auto noteDay = [&](const QString& n) { return testrows::dayPlus(d, first, u"("_s + n + u") % 28"_s, n); };
    benchsupport::insertSeries(db, u"Notven"_s,
                               {{u"Numnfi"_s, noteNumber(u"x"_s)}, {u"Dtanfi"_s, noteDay(u"x"_s)}, {u"Codloj"_s, u"'01'"_s},
                                {u"Status"_s, u"1"_s}, {u"Cupom"_s, u"1"_s}, {u"Cancelado"_s, u"0"_s}, {u"Terminal"_s, u"'09'"_s},
                                {u"Vlrnfi"_s, u"200000"_s}},
                               kIssued);
    benchsupport::insertSeries(db, u"Notven3"_s,
                               {{u"Numnfi"_s, noteNumber(u"x"_s)}, {u"Dtanfi"_s, noteDay(u"x"_s)}, {u"Codloj"_s, u"'01'"_s},
                                {u"Item"_s, u"1"_s}, {u"Codope"_s, u"'001'"_s}, {u"Vlrpag"_s, u"200000"_s}},
                               kIssued);
    // the notes' statistics taken before their items are written: each
    // item's reservation trigger reaches its note by the note's key
    db::exec(db, u"ANALYZE Notven"_s);
    benchsupport::insertSeries(db, u"Iteven"_s,
                               {{u"Numnfi"_s, noteNumber(note)}, {u"DTASAI"_s, noteDay(note)}, {u"Codloj"_s, u"'01'"_s},
                                {u"Status"_s, u"1"_s}, {u"ITENS"_s, u"(2 - x % 2) * 10000"_s}, {u"entsai"_s, u"'S'"_s},
                                {u"Codprd"_s, testrows::padded(d, QString(), u"(x * 7919) % "_s + QString::number(kCatalogue) + u" + 1"_s, 6)},
                                {u"Quanti"_s, u"10000"_s}, {u"PRCVEN"_s, u"100000"_s}},
                               2 * kIssued);
    tx.commit();
    // a shop's server keeps its statistics (autovacuum)
    db::exec(db, u"ANALYZE"_s);
}

// The product row of item entry of catalogue code n.
QSqlRecord product(int n)
{
    const QList<QPair<QString, QVariant>> v{
        {u"Codprd"_s, code(n)},        {u"Codlin"_s, code(n)},          {u"Nomlin"_s, u"PRODUTO"_s},
        {u"Reffab"_s, code(n)},        {u"Nomcor"_s, QString()},        {u"Codtam"_s, QString()},
        {u"Cod_Produto"_s, code(n)},   {u"Und"_s, u"UN"_s},             {u"tpBase"_s, 0},
        {u"Formula"_s, 0},             {u"Servico"_s, 0},               {u"PrecoVenda"_s, m(Money::fromCents(1000 + n % 100))},
        {u"PrecoVenda2"_s, m(Money::fromCents(900))}, {u"PrecoVenda3"_s, m(Money::fromCents(800))},
        {u"Promocao"_s, 0},            {u"PrecoCampanha"_s, QVariant()}, {u"IdCampanha"_s, QVariant()},
        {u"Prccom"_s, m(Money::fromCents(300))}, {u"Icms"_s, m(Money::fromUnits(18))}, {u"Marca"_s, u"MARCA"_s},
        {u"Nomseg"_s, u"SEGMENTO"_s},  {u"VlrComissao"_s, m(Money())}};
    QSqlRecord r;
    for (const auto& [name, value] : v) {
        QSqlField f(name, value.metaType());
        f.setValue(value);
        r.append(f);
    }
    return r;
}

// Whether server process pid runs on this machine: a server on another
// machine has process numbers that may name some other process here.
bool localServerProcess(long pid)
{
    std::string command;
    return std::getline(std::ifstream("/proc/" + std::to_string(pid) + "/comm"), command) && command == "postgres";
}

// The processor seconds server process pid has used (Linux's /proc), or a
// negative value where it cannot be read.
double processorSeconds(long pid)
{
    if (!localServerProcess(pid))
        return -1;
    const std::string proc = "/proc/" + std::to_string(pid);
    std::ifstream in(proc + "/stat");
    std::string stat;
    if (!std::getline(in, stat))
        return -1;
    // the fields after the command's closing bracket: state is the first,
    // user and system time the 12th and 13th
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    double user = -1, system = -1;
    for (int i = 1; i <= 13 && fields >> field; ++i)
        if (i == 12)
            user = std::stod(field);
        else if (i == 13)
            system = std::stod(field);
    if (user < 0 || system < 0)
        return -1;
    return (user + system) / double(sysconf(_SC_CLK_TCK));
}

double ownProcessorSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The processors this process may run on, the least busy first: each one's
// share of busy time over a quarter of a second (Linux's /proc/stat), the
// first of two alike first. Empty where it cannot be read.
std::vector<int> processorsByLoad()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return {};
    // each processor's busy and whole time so far
    const auto times = [] {
        std::map<int, std::pair<double, double>> t;
        std::ifstream in("/proc/stat");
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("cpu", 0) != 0 || line.size() < 4 || !std::isdigit(static_cast<unsigned char>(line[3])))
                continue;
            std::istringstream f(line.substr(3));
            int c = -1;
            double user = 0, nice = 0, system = 0, idle = 0, iowait = 0, irq = 0, softirq = 0, steal = 0;
            f >> c >> user >> nice >> system >> idle >> iowait >> irq >> softirq >> steal;
            const double busy = user + nice + system + irq + softirq + steal;
            t[c] = {busy, busy + idle + iowait};
        }
        return t;
    };
    const auto before = times();
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    const auto after = times();
    std::vector<std::pair<double, int>> load;
    for (int c = 0; c < CPU_SETSIZE; ++c) {
        if (!CPU_ISSET(c, &allowed))
            continue;
        const auto a = before.find(c), b = after.find(c);
        if (a == before.end() || b == after.end())
            return {};
        const double whole = b->second.second - a->second.second;
        load.push_back({whole > 0 ? (b->second.first - a->second.first) / whole : 0.0, c});
    }
    std::stable_sort(load.begin(), load.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<int> order;
    for (const auto& [share, c] : load)
        order.push_back(c);
    return order;
}

// The till and its server process on processor `processor` (negative: left
// where the kernel puts them). False, with neither pinned, where the server
// process is not on this machine or may not be pinned from here.
bool pinWithServer(int processor, long server)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (processor < 0 || !localServerProcess(server) || sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return false;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(processor, &one);
    if (sched_setaffinity(pid_t(server), sizeof one, &one) != 0)
        return false;
    if (sched_setaffinity(0, sizeof one, &one) != 0) {
        sched_setaffinity(pid_t(server), sizeof allowed, &allowed);
        return false;
    }
    return true;
}

// One till: its workstation's row and shift, then, once told to go, sales
// for kSeconds; prints how many it registered, the processor seconds it
// and its server process used meanwhile, and whether the two shared one
// processor.
int till(const db::Settings& settings, int number, const QString& terminal, int processor)
{
    benchsupport::BackOfficeCore office(settings, number);
    schema::procedures::installCaller();
    TNucleo& nucleo = office.nucleo();
    QSqlDatabase db = nucleo.conexao().GetAdoConnection();
    // a shop's server waits for each commit's log (a test server may not)
    db::exec(db, u"SET synchronous_commit = on"_s);
    db::exec(db, u"UPDATE tbParametroSistema SET terminal = ?, caixa = ?, idEstoqueAcabado = '01', modoCaixa = 0, "
                 "GeralBalancaTruncarValor = 0, ECFValorMaximoporItem = 9999990000 WHERE TI = ?"_s,
             {terminal, terminal, number});
    db::exec(db, u"INSERT INTO tbLogOperadorCaixa (Codemp, IDCaixa, CodCaixa, Dtaabt, Horabt) VALUES ('0001', ?, ?, ?, '08:00:00')"_s,
             {terminal, u"000"_s + terminal, QDate::currentDate().startOfDay()});
    login::session().systemName = u"CAIXA"_s;
    currentSale().WorkRecord = SaleWorkRecord();
    TdtmVenda venda(nucleo);
    Tdm2 carts(nucleo);
    const long server = db::scalar(db, u"SELECT pg_backend_pid()"_s).toLongLong();
    const bool pinned = pinWithServer(processor, server);
    std::printf("READY\n");
    std::fflush(stdout);
    std::string go;
    std::getline(std::cin, go);
    int sales = 0;
    const double ownAtStart = ownProcessorSeconds(), serverAtStart = processorSeconds(server);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(kSeconds);
    while (std::chrono::steady_clock::now() < end) {
        TillSale sale;
        sale.couponOpen = true;
        sale.fiscalPrinterInUse = true;
        const QString session = u"LOJA"_s + terminal + u"-"_s + QString::number(sales) + u"-"_s + go.c_str();
        TillCart cart(nucleo, venda, carts, sale, terminal, session);
        for (int i = 0; i < kLines; ++i)
            if (!cart.AppendSaleLine(product((number * 1237 + (sales * kLines + i) * 7) % kCatalogue + 1), u"S"_s, Money(), Money()))
                throw std::runtime_error("a line was refused");
        cart.Calcula_TotalItens();
        venda.AppendSessionPayment(terminal, session, u"001"_s, QString(), QString(), QString(), QString(), QString(),
                                   sale.documentTotal(), Money(), Money(), 1, 0, 0, QDate::currentDate().startOfDay());
        sale.amountPaid = sale.documentTotal();
        QString numberOfSale = sale.saleNumber;
        cart.RegisterSaleOrder(numberOfSale);
        if (numberOfSale.isEmpty())
            throw std::runtime_error("the registration failed");
        carts.DeleteCartLines(terminal, session);
        venda.ClearSessionPayments(terminal, session);
        ++sales;
    }
    const double serverAtEnd = processorSeconds(server);
    std::printf("SALES %d %.6f %.6f %d\n", sales, ownProcessorSeconds() - ownAtStart,
                serverAtStart < 0 || serverAtEnd < 0 ? -1.0 : serverAtEnd - serverAtStart, pinned ? 1 : 0);
    std::fflush(stdout);
    return 0;
}

// Every run starts from the same work tables: the carts and the sessions'
// payments (each sale empties its own) hold nothing, and their pages and
// statistics are an empty table's. Otherwise a run would meet the pages of
// the runs before it, eight tills' worth after an eight-till run, and the
// statistics a vacuum left on them, which no count of tills at one moment of
// a shop's day meets: a till sells far fewer sales a minute than here, and
// the server's vacuum keeps up with them.
void startOfRun(const db::Settings& settings)
{
    const QString connection = u"bench_shop_server_run"_s;
    {
        QSqlDatabase c = db::open(settings, connection);
        for (const QString& table : {u"Orc2"_s, u"tbPagamento"_s})
            if (db::scalar(c, u"SELECT COUNT(*) FROM "_s + table).toLongLong() != 0)
                throw std::runtime_error(("a sale left rows in " + table).toStdString());
        db::exec(c, u"TRUNCATE Orc2, tbPagamento"_s);
    }
    db::close(connection);
}

// What a run of n tills at once gave: their sales, and the processor
// seconds the tills and their server processes used (negative where the
// server's could not be read).
struct RunResult {
    int sales = 0;
    double tills = 0;
    double servers = 0;
    bool pinned = true; // every till with its server process on one processor
};

// firstTerminal: the terminal of the run's first till, the others' after it.
RunResult run(const db::Settings& settings, int n, int round, int firstTerminal)
{
    // each till on a processor of its own, the least busy of the moment:
    // another program's work on a till's processor would count as the
    // tills' (where more tills than processors, they share them in turn)
    const std::vector<int> processors = processorsByLoad();
    std::vector<std::unique_ptr<QProcess>> tills;
    for (int t = 1; t <= n; ++t) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(),
                 {u"--till"_s, QString::number(t), u"--database"_s, settings.database, u"--terminal"_s,
                  QString::number(firstTerminal + t - 1), u"--processor"_s,
                  QString::number(processors.empty() ? -1 : processors[std::size_t(t - 1) % processors.size()])});
        if (!p->waitForStarted())
            throw std::runtime_error("a till did not start");
        tills.push_back(std::move(p));
    }
    for (auto& p : tills) {
        while (!p->canReadLine())
            if (!p->waitForReadyRead(120000))
                throw std::runtime_error("a till did not get ready");
        if (p->readLine().trimmed() != "READY")
            throw std::runtime_error("a till failed");
    }
    // told to go together: each one's line written out before the wait for
    // the first to finish
    for (auto& p : tills)
        p->write(QByteArray::number(round) + "\n");
    for (auto& p : tills)
        if (!p->waitForBytesWritten(10000))
            throw std::runtime_error("a till was not told to go");
    RunResult r;
    for (auto& p : tills) {
        if (!p->waitForFinished(int(kSeconds * 1000) + 120000) || p->exitCode() != 0)
            throw std::runtime_error("a till failed");
        const QByteArray out = p->readAll();
        const qsizetype at = out.indexOf("SALES ");
        if (at < 0)
            throw std::runtime_error("a till printed no count");
        const QList<QByteArray> f = out.mid(at + 6).trimmed().split(' ');
        if (f.size() != 4)
            throw std::runtime_error("a till printed no processor time");
        r.pinned = r.pinned && f[3] == "1";
        r.sales += f[0].toInt();
        r.tills += f[1].toDouble();
        const double server = f[2].toDouble();
        r.servers = (r.servers < 0 || server < 0) ? -1 : r.servers + server;
    }
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 9 && args[1] == u"--till"_s) {
        db::Settings s = db::Settings::fromPgDsn(QString::fromUtf8(qgetenv("TEST_PG_DSN")));
        s.database = args[4];
        try {
            return till(s, args[2].toInt(), args[6], args[8].toInt());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "till %s: %s\n", qPrintable(args[2]), e.what());
            return 1;
        }
    }
    if (qEnvironmentVariableIsEmpty("TEST_PG_DSN")) {
        std::printf("bench_shop_server needs the PostgreSQL server of TEST_PG_DSN\n");
        return 1;
    }
    const BenchEngines engines(u"bench_shop_server"_s);
    for (const auto& [name, settings] : engines.list()) {
        if (settings.engine != db::Engine::PostgreSQL)
            continue;
        const double seconds = benchsupport::createAndSeed(settings, seed);
        std::printf("%s: database of %d products made in %.1f s\n", qPrintable(name), kCatalogue, seconds);
        {
            // what the server does with a commit: the tills ask for the
            // shop's ordinary synchronous commit; whether the log reaches
            // the disk is the server's (fsync)
            const QString connection = u"bench_shop_server_settings"_s;
            {
                QSqlDatabase c = db::open(settings, connection);
                std::printf("%s: server fsync %s, full_page_writes %s; the tills commit with synchronous_commit on\n", qPrintable(name),
                            qPrintable(db::scalar(c, u"SHOW fsync"_s).toString()),
                            qPrintable(db::scalar(c, u"SHOW full_page_writes"_s).toString()));
            }
            db::close(connection);
        }
        std::map<int, std::vector<RunResult>> results;
        int round = 0;
        // up and down, twice: a machine whose load drifts over the minutes
        // of the runs weighs on every count alike
        std::vector<int> order;
        for (int pass = 0; pass < 2; ++pass) {
            order.insert(order.end(), std::begin(kTillCounts), std::end(kTillCounts));
            order.insert(order.end(), std::rbegin(kTillCounts), std::rend(kTillCounts));
        }
        // the terminals of the tills, 10 to 69 over the sixteen runs
        int terminal = 10;
        for (const int n : order) {
            startOfRun(settings);
            const RunResult r = run(settings, n, ++round, terminal);
            terminal += n;
            results[n].push_back(r);
            std::printf("%s: %d till(s) selling for %.0f s: %.1f sales/s\n", qPrintable(name), n, kSeconds, r.sales / kSeconds);
            std::fflush(stdout);
        }
        const auto mean = [&](int n) {
            double sum = 0;
            for (const RunResult& r : results[n])
                sum += r.sales / kSeconds;
            return sum / double(results[n].size());
        };
        bool pinned = true;
        for (const auto& [n, runs] : results)
            for (const RunResult& r : runs)
                pinned = pinned && r.pinned;
        std::printf(pinned ? "%s: each till ran with its server process on one processor of their own\n"
                           : "%s: the tills and their server processes ran where the kernel put them (the server's processes "
                             "could not be pinned from here)\n",
                    qPrintable(name));
        // the processor time a sale took, in the till and in its server
        // process: with no till waiting on another, what eight tills lose
        // against one is how much slower each of them runs with eight busy
        const auto perSale = [&](int n, double RunResult::*part) {
            double seconds = 0;
            int sales = 0;
            for (const RunResult& r : results[n]) {
                if (r.*part < 0)
                    return -1.0;
                seconds += r.*part;
                sales += r.sales;
            }
            return sales > 0 ? seconds * 1000 / sales : -1.0;
        };
        for (const int n : kTillCounts) {
            std::printf("%s: %d till(s) at once: %.1f sales/s (%.1f a till); processor time a sale: %.1f ms in the till",
                        qPrintable(name), n, mean(n), mean(n) / n, perSale(n, &RunResult::tills));
            if (const double server = perSale(n, &RunResult::servers); server >= 0)
                std::printf(", %.1f ms in its server process", server);
            std::printf("\n");
        }
        std::printf("%s: sales per second of 8 tills selling at once / of one till: %.2fx (goal >= 6.00x)\n", qPrintable(name),
                    mean(8) / mean(1));
    }
    printPeakMemory();
    return 0;
}
