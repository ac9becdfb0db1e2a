// Finalises a 30-line sale at the till through sp_Finalizacao_Documento
// beside the least work the sale needs, written plainly against the
// engine's C library (the SQLite C API, libpq) on a connection of its own,
// and prints the ratio (goal: 1.2 at most on SQLite, 1.3 on PostgreSQL).
// Both sides, in one transaction: take the sale's number under the store's
// numbering (the number of the till's newest note of the year, plus one);
// read the session's work lines with their products' models, its payment
// rows and its titles (none); write the header (Notven), the 30 items
// (Iteven) and the payment (Notven3); for every item lower its stock row (Estoq) and write
// its movement (tbMovEstoq), numbered under the movements' counter (above
// the ids it handed out and the highest written). The least work writes the
// header once, confirmed and with its customer, and takes each stock's new
// balance from the statement that lowers it (on PostgreSQL, the movement's
// statement reads it).
// The routine writes the header once too, confirmed and with its customer,
// its items, payments, stock rows and movements in statements of many rows,
// and reads the stock rows in one statement. What it does beyond the least
// work its rules need, and it keeps:
// - the store's numbering row held shared and the till's own series locked
//   (PostgreSQL; on SQLite the write lock the transaction takes at its start
//   holds both, and no counter row is written for them), and the number
//   checked as not taken on the sale's day: tills of one store sell at once
//   without waiting for each other or taking one number twice;
// - the server's time read once, the sale's own clock on every row;
// - the items counted under the sale's key before the stock is moved (on
//   PostgreSQL the count read with the movements' block): the stock moves
//   every item the sale holds;
// - the stock rows read under their locks in the order of their codes
//   before they are written: two tills selling the same products never
//   deadlock, and a code spelt otherwise finds its row;
// - the movements' ids taken from a block of the counter no other open
//   transaction holds, the block's counter row written;
// - the six log rows of its steps (tbLogSystem), in one statement.
// On PostgreSQL the routine sends its writes, its BEGIN and its locks
// ahead, each with the read or the commit that follows it, and reads its
// clock, the session's lines, payments and titles with the numbering's
// first read (five round trips from the client: the reads; the number's
// check; the header, items and payment written, with the items' count and
// the movements' block read; the block's counter written, with the stock
// rows read; the balances, movements and log rows written, with the
// commit); the least work sends its reads in one and its writes in a
// second.
// Each way keeps its connection through the run, as a till does, warmed by a
// few untimed sales; they take turns in short rounds, each pair of rounds in
// the order the one before did not start with, so both meet the database as
// the other left it and about the same load of the machine; between sales,
// untimed, SQLite's log is copied into the database. The figure held against
// the goal is the median, over the pairs, of the ratio of a round's median
// sale to the median sale of the other way's round beside it; the line says
// when its two halves disagree by more than 0.1x (two runs would as much).

#include "bench/PeakMemory.h"
#include "bench/BenchEngines.h"
#include "bench/NativeSql.h"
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

#include <algorithm>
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

constexpr int kRounds = 96;
constexpr int kSales = 5;

struct Timing {
    std::vector<double> routineRounds, plainRounds;   // each round's median sale
};
std::map<QString, Timing> g_times;

// The least work of the sale through the engine's C library, in one
// transaction: the store's numbering held (SQLite: the write lock the
// transaction takes at its start; PostgreSQL: the counter row of the
// store's numbering locked), the number of the till's newest note of the
// year read;
// the session's lines read with their products' models, its payments and
// its titles (none); the header written confirmed with its customer, the 30
// items and the payment; under the movements' numbering (the same write
// lock; the counter row of the movements) their highest number read, then
// for every item its stock lowered and its movement written with the new
// balance (SQLite: returned by the statement that lowers it; PostgreSQL:
// read by the movement's statement). On PostgreSQL the statements go in
// libpq's pipeline mode: the reads in one round trip, the writes and the
// commit in a second, as the routine runs them all inside the server.
class LeastWorkSale {
public:
    explicit LeastWorkSale(const db::Settings& settings) : m_c(nativesql::open(settings))
    {
        nativesql::Connection& c = *m_c;
        m_lock = c.prepare("INSERT INTO tbContador (Nome, Chave, Valor) VALUES (?, ?, 0) ON CONFLICT (Nome, Chave) DO UPDATE SET "
                           "Valor = tbContador.Valor RETURNING Valor");
        // the till's newest note of the year through the index of its
        // notes by day and number: its first row, where the highest number
        // of the year reads every note of the till's year
        m_highest = c.prepare("SELECT Numnfi FROM Notven WHERE Status = 1 AND Codloj = '01' AND Terminal = '01' AND Dtanfi >= ? "
                              "AND Dtanfi < ? ORDER BY Dtanfi DESC, Numnfi DESC LIMIT 1");
        m_lines = c.prepare("SELECT o.item, o.codprd, o.codlin, o.codtam, o.desprd, o.troca, o.und, o.undped, o.PrecoPed, o.PrecoCusto, "
                            "o.qtdped, o.Multiplo, o.vlrtot, o.nDesc, o.nAcres, o.referencia, o.tpBase, o.Servico, o.codigopadrao, "
                            "o.icms, o.Comissao, o.tipoVenda, o.Preco1, o.idExecutor, o.CRM, o.idRevendedor, o.VlrRevenda, "
                            "o.VlrBaseFidelidade, o.AliqFidelidade, o.VlrCreditoFidelidade, o.IdCampanha, p.CodMod FROM Orc2 o "
                            "LEFT JOIN Prodto p ON p.Codprd = o.codprd WHERE o.sessao = ? AND o.terminal = '01' AND o.deletado = 0 "
                            "ORDER BY o.item");
        m_payments = c.prepare("SELECT Codope, Vlrpag, Troco, Qtdprc, Numdia, Codbanco, Agencia, Conta, Numdoc, Dtavct FROM tbPagamento "
                               "WHERE idSessao = ? AND idTerminal = '01' ORDER BY Codope DESC");
        m_titles = c.prepare("SELECT * FROM tbTitulo WHERE idSessao = ? AND idTerminal = '01'");
        m_header = c.prepare("INSERT INTO Notven (Numnfi, Dtanfi, Codloj, Codcli, Status, Terminal, DataMov, Cancelado, Cupom, RespCancel, "
                             "VlrRevenda, VlrBaseFidelidade, VlrCreditoFidelidade, AliqFidelidade, idRevendedor) VALUES (?, ?, '01', ?, "
                             "1, '01', ?, 0, 1, ?, ?, ?, ?, ?, ?)");
        m_item = c.prepare("INSERT INTO Iteven (Numnfi, DTASAI, ITENS, Codprd, CODLIN, CODTAM, Codmod, DESPRD, PRCVEN, Codloj, Codcli, "
                           "Quanti, Qtdped, entsai, UND, Undped, PrecoTotal, DescItem, vlrAcrescimoItem, REFERENCIA, tpBase, Servico, "
                           "codigopadrao, SIMBOLOSUBTRIB, Icms, SITTRIB, Comissao, Status, prccus, MARGEM, Prcped, Multiplo, tipoVenda, "
                           "PRCTAB, PERCEN, saldoAtual, SaldoAnterior, idExecutor, CRM, VlrRevenda, VlrBaseFidelidade, AliqFidelidade, "
                           "VlrCreditoFidelidade, IdCampanha, Cancelado, Cupom) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '01', ?, ?, ?, ?, ?, ?, "
                           "?, ?, ?, ?, ?, ?, ?, '', ?, '', 0, 1, ?, ?, ?, ?, ?, ?, 0, 0, 0, ?, ?, ?, ?, ?, ?, ?, 0, 0)");
        m_payment = c.prepare("INSERT INTO Notven3 (Numnfi, Dtanfi, Codloj, Codope, Vlrpag, Troco, QtdPrc, NumDia, CodBan, Agencia, Conta, "
                              "Numdoc, Codcli, DTAVCT, Item) VALUES (?, ?, '01', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        m_lastMovement = c.prepare("SELECT COALESCE(MAX(ID_Mov), 0) FROM tbMovEstoq");
        // SQLite takes the new balance from the statement that lowers the
        // stock; on PostgreSQL, whose statements go without waiting for
        // one another's results, the movement reads the balance left
        m_stock = c.prepare(std::string("UPDATE Estoq SET Atual = Atual - ?, Dt_sai = ? WHERE Codloj = '01' AND Codprd = ?")
                            + (c.postgres() ? "" : " RETURNING Atual"));
        m_movement = c.prepare(c.postgres() ? "INSERT INTO tbMovEstoq (ID_Mov, Codemp, Numdoc, Dtadoc, Tipdoc, Codprd, SaldoAnterior, "
                                              "Quanti, SaldoAtual, ObsDoc, NomResp, Dtamov, Hormov, Cod_Produto) SELECT ?, '0001', ?, ?, "
                                              "'Venda', Codprd, Atual + ?, ?, Atual, 'CONFIRMACAO', ?, ?, ?, ? FROM Estoq WHERE "
                                              "Codloj = '01' AND Codprd = ?"
                                            : "INSERT INTO tbMovEstoq (ID_Mov, Codemp, Numdoc, Dtadoc, Tipdoc, Codprd, SaldoAnterior, "
                                              "Quanti, SaldoAtual, ObsDoc, NomResp, Dtamov, Hormov, Cod_Produto) VALUES (?, '0001', ?, ?, "
                                              "'Venda', ?, ?, ?, ?, 'CONFIRMACAO', ?, ?, ?, ?)");
    }

    // the sale of the session's work rows; its number
    std::string sell(const std::string& session)
    {
        using namespace nativesql;
        Connection& c = *m_c;
        const bool pg = c.postgres();
        // the engines' forms of a day and a moment
        const auto moment = [pg](const QDateTime& t) {
            return text(t.toString(pg ? u"yyyy-MM-dd HH:mm:ss.zzz"_s : u"yyyy-MM-ddTHH:mm:ss.zzz"_s).toStdString());
        };
        const QDateTime now = QDateTime::currentDateTime();
        const Value day = moment(kDay.startOfDay()), at = moment(now);
        const Value hour = text(now.time().toString(u"HH:mm:ss"_s).toStdString());
        const Value customer = text("0100000001"), user = text("CAIXA 1");
        const auto money = [](const std::optional<std::string>& v) { return v ? Money::fromRaw(std::stoll(*v)) : Money(); };
        // first round trip: every read, none waiting on another
        c.queue(pg ? "BEGIN" : "BEGIN IMMEDIATE");
        if (pg)
            c.queue(m_lock, {text("Notven"), text("1|01")});
        c.queue(m_highest, {moment(QDate(kDay.year(), 1, 1).startOfDay()), moment(QDate(kDay.year() + 1, 1, 1).startOfDay())});
        c.queue(m_lines, {text(session)});
        c.queue(m_payments, {text(session)});
        c.queue(m_titles, {text(session)});
        // under the movements' counter lock (on SQLite the write lock is held
        // already, but the counter is read all the same), above every id
        // written and every id the counter handed out
        c.queue(m_lock, {text("tbMovEstoq"), text("")});
        c.queue(m_lastMovement, {});
        const std::vector<std::vector<Row>> read = c.send();
        const auto first = [](const std::vector<Row>& rows) {
            return rows.empty() || rows.front().empty() ? std::optional<std::string>() : rows.front().front();
        };
        const size_t at0 = pg ? 2 : 1;
        const std::optional<std::string> top = first(read.at(at0));
        const std::vector<Row>& lines = read.at(at0 + 1);
        const std::vector<Row>& payments = read.at(at0 + 2);
        if (!read.at(at0 + 3).empty())
            throw std::runtime_error("the sale has titles");
        long long id = std::max(std::stoll(first(read.at(at0 + 4)).value_or("0")), std::stoll(first(read.at(at0 + 5)).value_or("0")));
        char number[16];
        std::snprintf(number, sizeof number, "01%04d", top ? std::stoi(top->substr(2)) + 1 : 1);
        const Value numnfi = text(number);
        if (lines.size() != size_t(kLines))
            throw std::runtime_error("the session's lines were not read");
        // second round trip: every write, and the commit
        Money revenda, base, credito;
        for (const Row& l : lines) {
            revenda += money(l[26]);
            base += money(l[27]);
            credito += money(l[29]);
        }
        c.queue(m_header, {numnfi, day, customer, at, user, integer(revenda.raw()), integer(base.raw()), integer(credito.raw()),
                           of(lines.front()[28]), of(lines.front()[25])});
        for (const Row& l : lines) {
            const Money preco = money(l[8]), custo = money(l[9]), qtdped = money(l[10]);
            const Money multiplo = l[11] ? money(l[11]) : Money::fromUnits(1);
            const Money margem = custo.isZero() ? Money() : (preco - custo).div(custo).mul(Money::fromUnits(100));
            c.queue(m_item, {numnfi, day, of(l[0]), of(l[1]), of(l[2]), of(l[3]), of(l[31]), of(l[4]), integer(preco.raw()), customer,
                             integer(multiplo.mul(qtdped).raw()), integer(qtdped.raw()), of(l[5]), of(l[6]), of(l[7]), of(l[12]),
                             of(l[13]), of(l[14]), of(l[15]), of(l[16]), of(l[17]), of(l[18]), of(l[19]), integer(custo.raw()),
                             integer(margem.raw()), integer(preco.raw()), integer(multiplo.raw()), of(l[21]), of(l[22]), of(l[23]),
                             of(l[24]), of(l[26]), of(l[27]), of(l[28]), of(l[29]), of(l[30])});
        }
        long long item = 0;
        for (const Row& p : payments)
            c.queue(m_payment, {numnfi, day, of(p[0]), of(p[1]), of(p[2]), of(p[3]), of(p[4]), of(p[5]), of(p[6]), of(p[7]), of(p[8]),
                                customer, of(p[9]), integer(++item)});
        for (const Row& l : lines) {
            const Money q = money(l[10]);
            if (pg) {
                c.queue(m_stock, {integer(q.raw()), at, of(l[1])});
                c.queue(m_movement, {integer(++id), numnfi, day, integer(q.raw()), integer(q.raw()), user, at, hour, of(l[18]), of(l[1])});
                continue;
            }
            const std::optional<std::string> after = c.scalar(m_stock, {integer(q.raw()), at, of(l[1])});
            if (!after)
                throw std::runtime_error("a product has no stock row");
            const long long balance = std::stoll(*after);
            c.run(m_movement, {integer(++id), numnfi, day, of(l[1]), integer(balance + q.raw()), integer(q.raw()), integer(balance), user,
                               at, hour, of(l[18])});
        }
        c.queue("COMMIT");
        c.send();
        return number;
    }

    // the items and movements written under the number
    long long writtenRows(const std::string& number)
    {
        const int items = m_c->prepare("SELECT (SELECT COUNT(*) FROM Iteven WHERE Numnfi = ? AND Codloj = '01') + (SELECT COUNT(*) FROM "
                                       "tbMovEstoq WHERE Numdoc = ?)");
        return std::stoll(m_c->scalar(items, {nativesql::text(number), nativesql::text(number)}).value_or("0"));
    }

private:
    std::unique_ptr<nativesql::Connection> m_c;
    int m_lock = 0, m_highest = 0, m_lines = 0, m_payments = 0, m_titles = 0, m_header = 0, m_item = 0, m_payment = 0,
        m_lastMovement = 0, m_stock = 0, m_movement = 0;
};

// Each way's connection, opened once for the whole run and warmed by a few
// untimed sales (its statements prepared), so that a round is only its sales
// and the rounds can be short: the two ways then meet about the same load of
// the shared machine, round after round.
struct Way {
    QString conn;
    QSqlDatabase db;
    std::optional<LeastWorkSale> plain;
    std::string last;
};
std::map<std::pair<QString, bool>, std::unique_ptr<Way>> g_ways;

constexpr int kWarmSales = 3;

// one sale of the way, its seconds (its work rows written untimed before it,
// SQLite's log copied into the database untimed after it)
double sale(Way& w, bool routine)
{
    const QString session = QUuid::createUuid().toString(QUuid::Id128).left(20);
    tillsale::workRows(w.db, session);
    const auto t0 = std::chrono::steady_clock::now();
    if (routine)
        tillsale::finalise(w.db, session);
    else
        w.last = w.plain->sell(session.toStdString());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!db::Dialect::of(w.db).isPostgres())
        db::exec(w.db, u"PRAGMA wal_checkpoint(PASSIVE)"_s);
    return seconds;
}

Way& wayOf(const db::Settings& settings, const QString& engine, bool routine)
{
    std::unique_ptr<Way>& w = g_ways[{engine, routine}];
    if (!w) {
        w = std::make_unique<Way>();
        w->conn = u"bench-"_s + engine + (routine ? u"-routine"_s : u"-plain"_s);
        w->db = db::open(settings, w->conn);
        if (!routine)
            w->plain.emplace(settings);
        for (int i = 0; i < kWarmSales; ++i)
            sale(*w, routine);
    }
    return *w;
}

void closeWays()
{
    for (auto& [key, w] : g_ways) {
        if (w->plain && w->plain->writtenRows(w->last) != 2 * kLines)
            throw std::runtime_error("the least work did not write the sale's items and movements");
        w->plain.reset();
        w->db = QSqlDatabase();
        db::close(w->conn);
    }
    g_ways.clear();
}

void run(benchmark::State& state, const db::Settings& settings, const QString& engine, bool routine)
{
    // (the figure is of the sales timed here, not of the library's clock)
    Way& w = wayOf(settings, engine, routine);
    std::vector<double> sales;
    for (auto _ : state) {
        state.PauseTiming();
        sales.push_back(sale(w, routine));
        state.ResumeTiming();
    }
    Timing& t = g_times[engine];
    (routine ? t.routineRounds : t.plainRounds).push_back(median(sales));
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
        const std::string plainName = (u"LeastWork/"_s + name).toStdString();
        const std::string routineName = (u"sp_Finalizacao_Documento/"_s + name).toStdString();
        // the rounds in pairs, the two ways in turns, each pair in the order
        // the pair before it did not start with: neither is always the
        // first to meet the database as the other left it
        for (int round = 0; round < kRounds; ++round)
            for (const bool routine : {round % 2 == 1, round % 2 == 0})
                benchmark::RegisterBenchmark((routine ? routineName : plainName).c_str(),
                                             [s = settings, n = name, routine](benchmark::State& st) { run(st, s, n, routine); })
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(kSales);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    closeWays();
    for (const auto& [name, t] : g_times) {
        const std::vector<double> ratios = pairRatios(t.routineRounds, t.plainRounds);
        if (!ratios.empty())
            std::printf("%s: 30-line sale through the routines / the least work through the C library%s: the rounds' median sales "
                        "%.2fx (%zu pairs of rounds; %.2f ms / %.2f ms a sale; goal <= %s%s)\n",
                        qPrintable(name), name == u"PostgreSQL"_s ? " (libpq's pipeline mode, two round trips)" : "", median(ratios),
                        ratios.size(), median(t.routineRounds) * 1000, median(t.plainRounds) * 1000,
                        name == u"PostgreSQL"_s ? "1.30x" : "1.20x", steadiness(ratios).c_str());
    }
    printPeakMemory();
    return 0;
}
