// The till's cart as a normal sale at a fiscal-printer till makes it:
// keying the 30 lines through TillCart::AppendSaleLine, the cart's totals
// (Calcula_TotalItens) and the registration through
// TillCart::RegisterSaleOrder (the number, the payments registered earlier
// under it removed, sp_Finalizacao_Documento), beside the same work done
// with raw prepared statements in the same run. The cash payment of the
// total the payment form keys between the two (tbPagamento) is written
// untimed on both sides, as the screen's reset that empties the cart.
// Both sides: read the sale's parameters and the store's loyalty rate once
// (the lines take the rate); for each of the 30 product rows, look whether
// it has sale units and write its work line (numbered after the session's
// highest, its own committed statement); then read the open shift's
// operator and opening day (the header's Codcai and Dtamov), and in one
// transaction take the document number under the till's numbering lock (the
// terminal's next, one the store has not had today), remove the payments,
// receivables and titles registered earlier under it with their log row,
// and do the routine's work (bench/TillSale.h): read the cart's lines with
// their products' models, write the header, the 30 items and the payment
// from the session's payment rows, put the customer on the header, read the
// session's titles, for every item read its stock row under its lock, lower
// it and write its movement (numbered under the movement lock), mark the
// header confirmed (issued), and write the six log rows. The till also sums
// the cart from the database (after purging the lines without a product),
// reads the mode and its configuration flag as they stand, keeps the number
// reserved on its counter (its numbering's own work), takes the numbering
// lock again in the routine, and reads the server's time and the items back
// for the stock. Each way runs sixteen rounds of twelve carts, in turns.
// Prints the ratio (goal: 1.3 at most), and the lines' part of each side.
//
// Then item entry without the screen, in a new till's configuration, with
// 100,000 products in the catalogue: codes keyed through
// SaleScreenRules::ChecaCodigo beside the least work an item needs, written
// plainly against the engine's C library (the SQLite C API, libpq) on a
// connection of its own. Both write, for each code, the cart line (Orc2, the
// till's columns, its own committed statement; the database's triggers bump
// the cart's version row of tbVersaoCarrinho in that statement, on both
// sides), and read the workstation's parameters once a sale. The least work reads, by one prepared statement,
// the line by its bar code with its product and the store's stock row
// (every column it names), checks the stock and the highest value of an
// item, and numbers the line itself. ChecaCodigo pays beyond that for what
// the till's rules ask, and for that alone: the search by line code, bar
// code or box bar code (whether the bar code is another line's code or a
// box's bar code), what the
// open pre-sales reserve, whether a campaign names the product, whether its
// code or line is inactive, whether it has sale units, and the cart's
// version. What the cart holds of the product (the stock check of a new
// till, which sells no stock it lacks) is the till's own count of its lines
// while the cart is at the version the till knows (every write of a line by
// any workstation moves it; the cart's lines read at the sale's first item,
// as its totals were read after it), else read as the cart is; the line is numbered
// after the highest the till knows from the cart's totals and its own lines,
// written only while the cart's version row still has the version the
// search read, else numbered by the database in its insert; the sale's
// settings with the
// store's loyalty rate (one statement) once a sale, and the cart's totals kept (read once a sale, with the
// cart's version). The line's brand and segment are not read: a new till
// puts no brand in the description, and no line here has its price keyed. Each way runs sixteen rounds of six sales, in turns, the
// first sale of a round preparing its statements untimed; prints that ratio
// too, the rounds' median as for the cart (goal: 1.5 at most), and says
// when the halves of the pairs of rounds disagree by more than 0.1x. Each
// sale keys one of eight sets of 30 codes in turn.
//
// The database holds, beside the catalogue, the attendance's 2,000
// pre-sales and the month's 6,000 issued sales, two items each. Then item
// entry and the product search by code as the pre-sales are open: none, 200
// and 2,000 in turn (up, then down), a sale of 30 codes through ChecaCodigo
// and the 30 searches (four times) through TdtmProduto::OpenProductSearch at
// each; prints each
// one's ratio of 2,000 open to none (goal: 1.2 at most). SQLite always; the
// PostgreSQL server of TEST_PG_DSN as well when it is set.

#include "backoffice/registers/Tdm2.h"
#include "backoffice/sales/TdtmVenda.h"
#include "bench/PeakMemory.h"
#include "bench/BenchBackOffice.h"
#include "bench/BenchEngines.h"
#include "backoffice/general/Pickers.h"
#include "bench/NativeSql.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Money.h"
#include "core/access/LoginSession.h"
#include "backoffice/general/CurrentSale.h"
#include "backoffice/stock/TdtmProduto.h"
#include "devices/till/RotinasECF.h"
#include "pos/SaleScreenRules.h"
#include "pos/SaleView.h"
#include "pos/TillCart.h"
#include "pos/TillSale.h"
#include "bench/TillSale.h"
#include "bench/Timed.h"
#include "schema/procedures/Procedures.h"
#include "schema/procedures/Support.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QSqlField>
#include <QSqlQuery>
#include <QTime>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <stdexcept>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int kLines = 30;
constexpr int kCatalogue = 100000;
constexpr int kKeyed = 30;
// the attendance's pre-sales, two items each: open (no coupon) as many as a
// round asks, the others issued; and the month's issued sales beside them
constexpr int kPresales = 2000;
constexpr int kIssued = 6000;
// the sets of codes the sales key in turn
constexpr int kCodeSets = 8;
const int kOpenLevels[] = {0, 200, kPresales};
// the searches of a level go over the sale's codes this many times: a few
// milliseconds of a busy machine weigh less on each level's figure
constexpr int kSearchPasses = 4;

QString code(int i) { return QString::number(i).rightJustified(6, u'0'); }
// The i-th code of a set the sales key: spread over the whole catalogue,
// each a few products before the same code of the set before.
int keyedCode(int i, int set) { return (i + 1) * (kCatalogue / kKeyed) - 7 - (set % kCodeSets) * 101; }
QVariant m(Money v) { return QVariant::fromValue(v); }

void seed(QSqlDatabase db)
{
    db::Transaction tx(db);
    const QString code = db::Dialect::of(db).isPostgres() ? u"lpad(CAST(x AS TEXT), 6, '0')"_s : u"substr('000000' || x, -6)"_s;
    // the catalogue item entry searches: a line, its product and its stock per code
    benchsupport::insertSeries(db, u"Estoq"_s,
                               {{u"Codprd"_s, code}, {u"Cod_Produto"_s, code}, {u"Codlin"_s, code}, {u"Codloj"_s, u"'01'"_s},
                                {u"PrecoCompra"_s, u"30000 + x * 100"_s}, {u"PrecoVenda"_s, u"100000 + x"_s},
                                {u"Atual"_s, u"1000000"_s}},
                               kCatalogue);
    benchsupport::insertSeries(db, u"Linhas"_s,
                               {{u"Codlin"_s, code}, {u"Codprd"_s, code}, {u"Nomlin"_s, u"'PRODUTO ' || "_s + code},
                                {u"Und"_s, u"'UN'"_s}},
                               kCatalogue);
    benchsupport::insertSeries(db, u"Prodto"_s,
                               {{u"Codprd"_s, code}, {u"Codlin"_s, code}, {u"CodMod"_s, code}, {u"Cod_Produto"_s, code},
                                {u"Icms"_s, u"180000"_s}, {u"Fracionado"_s, u"1"_s}},
                               kCatalogue);
    db::exec(db, u"INSERT INTO Empresas (Codemp, Nomfan, AliqFidelidade) VALUES ('0001', 'LOJA', 100000)"_s);
    // the pre-sales (issued until a round opens them) and the month's issued
    // sales of another terminal, two items each: the first anywhere in the
    // catalogue, the second one of the codes the sales key
    const db::Dialect d = db::Dialect::of(db);
    const QDate first = QDate::currentDate().addDays(-30);
    const QString note = u"((x + 1) / 2)"_s;
    const auto noteNumber = [&](const QString& n) { return testrows::padded(d, u"PV"_s, n, 6); };
    const auto noteDay = [&](const QString& n) { return testrows::dayPlus(d, first, u"("_s + n + u") % 28"_s, n); };
    benchsupport::insertSeries(db, u"Notven"_s,
                               {{u"Numnfi"_s, noteNumber(u"x"_s)}, {u"Dtanfi"_s, noteDay(u"x"_s)}, {u"Codloj"_s, u"'01'"_s},
                                {u"Status"_s, u"1"_s}, {u"Cupom"_s, u"1"_s}, {u"Cancelado"_s, u"0"_s}, {u"Terminal"_s, u"'09'"_s},
                                {u"Vlrnfi"_s, u"20000"_s}},
                               kPresales + kIssued);
    // the notes' statistics taken before their items are written: each
    // item's reservation trigger reaches its note by the note's key, and a
    // planner that takes the table for empty may read the store's every
    // note for each item instead
    if (d.isPostgres())
        db::exec(db, u"ANALYZE Notven"_s);
    QString second = u"CASE"_s;
    for (int set = 0; set < kCodeSets; ++set)
        for (int i = 0; i < kKeyed; ++i)
            second += u" WHEN "_s + note + u" % "_s + QString::number(kKeyed * kCodeSets) + u" = "_s
                      + QString::number(set * kKeyed + i) + u" THEN '"_s + QString::number(keyedCode(i, set)).rightJustified(6, u'0') + u"'"_s;
    second += u" END"_s;
    const QString anywhere = testrows::padded(d, QString(), u"("_s + note + u" * 7919) % "_s + QString::number(kCatalogue) + u" + 1"_s, 6);
    benchsupport::insertSeries(db, u"Iteven"_s,
                               {{u"Numnfi"_s, noteNumber(note)}, {u"DTASAI"_s, noteDay(note)}, {u"Codloj"_s, u"'01'"_s},
                                {u"Status"_s, u"1"_s}, {u"ITENS"_s, u"(2 - x % 2) * 10000"_s}, {u"entsai"_s, u"'S'"_s},
                                {u"Codprd"_s, u"CASE WHEN x % 2 = 1 THEN "_s + anywhere + u" ELSE "_s + second + u" END"_s},
                                {u"Quanti"_s, u"10000"_s}, {u"PRCVEN"_s, u"100000"_s}},
                               2 * (kPresales + kIssued));
    tx.commit();
    // a shop's server keeps its statistics (autovacuum): the planner knows
    // the catalogue's 100,000 products
    if (db::Dialect::of(db).isPostgres())
        db::exec(db, u"ANALYZE"_s);
}

// The product rows of item entry, one per line.
QList<QSqlRecord> products()
{
    QList<QSqlRecord> out;
    for (int i = 1; i <= kLines; ++i) {
        const QList<QPair<QString, QVariant>> v{
            {u"Codprd"_s, code(i)},        {u"Codlin"_s, u"L"_s + code(i).right(4)}, {u"Nomlin"_s, u"PRODUTO"_s},
            {u"Reffab"_s, code(i)},        {u"Nomcor"_s, QString()},                 {u"Codtam"_s, QString()},
            {u"Cod_Produto"_s, code(i)},   {u"Und"_s, u"UN"_s},                      {u"tpBase"_s, 0},
            {u"Formula"_s, 0},             {u"Servico"_s, 0},                        {u"PrecoVenda"_s, m(Money::fromCents(1000 + i))},
            {u"PrecoVenda2"_s, m(Money::fromCents(900 + i))}, {u"PrecoVenda3"_s, m(Money::fromCents(800 + i))},
            {u"Promocao"_s, 0},            {u"PrecoCampanha"_s, QVariant()},         {u"IdCampanha"_s, QVariant()},
            {u"Prccom"_s, m(Money::fromCents(300 + i))}, {u"Icms"_s, m(Money::fromUnits(18))}, {u"Marca"_s, u"MARCA"_s},
            {u"Nomseg"_s, u"SEGMENTO"_s},  {u"VlrComissao"_s, m(Money())}};
        QSqlRecord r;
        for (const auto& [name, value] : v) {
            QSqlField f(name, value.metaType());
            f.setValue(value);
            r.append(f);
        }
        out << r;
    }
    return out;
}

// the whole cart, and its lines keyed (the rest: the totals and the
// registration)
// The figure held against the goal: the median, over the rounds, of the
// ratio of a round's median cart to the median cart of the other way's
// round beside it. On the shared machine a cart now and then takes a spike
// of someone else's load: the sums keep it (they are printed too), a
// round's median cart does not; a round and its pair meet about the same
// load.
// SQLite copies its log into the database once the log holds a thousand
// pages, in the commit that writes the thousandth: between the carts, on
// both sides, untimed, so it does not fall on whichever way's round writes
// that page.
void checkpointLog(QSqlDatabase db)
{
    if (!db::Dialect::of(db).isPostgres())
        db::exec(db, u"PRAGMA wal_checkpoint(PASSIVE)"_s);
}

struct Timing {
    double cart = 0, raw = 0;
    double cartLines = 0, rawLines = 0;
    std::vector<double> carts, raws;             // the current round's carts
    std::vector<double> cartRounds, rawRounds;   // each round's median cart
};

std::map<std::string, Timing> g_times;

void throughCart(benchmark::State& state, const db::Settings& settings, const std::string& key)
{
    benchsupport::BackOfficeCore office(settings);
    schema::procedures::installCaller();
    TNucleo& nucleo = office.nucleo();
    QSqlDatabase db = nucleo.conexao().GetAdoConnection();
    db::exec(db, u"UPDATE tbParametroSistema SET terminal = '01', caixa = '01', idEstoqueAcabado = '01', modoCaixa = 0, "
                 "GeralBalancaTruncarValor = 0"_s);
    db::exec(db, u"INSERT INTO tbLogOperadorCaixa (Codemp, IDCaixa, CodCaixa, Dtaabt, Horabt) VALUES ('0001', '01', '00001', ?, '08:00:00')"_s,
             {QDate::currentDate().startOfDay()});
    login::session().systemName = u"CAIXA"_s;
    currentSale().WorkRecord = SaleWorkRecord();
    const QList<QSqlRecord> rows = products();
    TdtmVenda venda(nucleo);
    Tdm2 carts(nucleo);
    int run = 0;
    for (auto _ : state) {
        TillSale sale;
        sale.couponOpen = true;
        sale.fiscalPrinterInUse = true;
        const QString session = u"ECFBENCH"_s + QString::number(++run);
        TillCart cart(nucleo, venda, carts, sale, u"01"_s, session);
        const auto t0 = std::chrono::steady_clock::now();
        for (const QSqlRecord& p : rows)
            if (!cart.AppendSaleLine(p, u"S"_s, Money(), Money()))
                throw std::runtime_error("a line was refused");
        const auto t1 = std::chrono::steady_clock::now();
        cart.Calcula_TotalItens();
        const auto t2 = std::chrono::steady_clock::now();
        // the payment form keys the cash of the total (untimed, as in the
        // baseline)
        venda.AppendSessionPayment(u"01"_s, session, u"001"_s, QString(), QString(), QString(), QString(), QString(), sale.documentTotal(),
                                   Money(), Money(), 1, 0, 0, QDate::currentDate().startOfDay());
        sale.amountPaid = sale.documentTotal();
        const auto t3 = std::chrono::steady_clock::now();
        QString number = sale.saleNumber;
        cart.RegisterSaleOrder(number);
        const auto t4 = std::chrono::steady_clock::now();
        if (number.isEmpty())
            throw std::runtime_error("the registration failed on " + key);
        if (run > 1) {   // the first sale of a connection prepares its statements
            const double seconds = std::chrono::duration<double>((t2 - t0) + (t4 - t3)).count();
            g_times[key].cart += seconds;
            g_times[key].carts.push_back(seconds);
            g_times[key].cartLines += std::chrono::duration<double>(t1 - t0).count();
        }
        // the screen's reset empties the cart and its payments (untimed, as
        // in the baseline)
        carts.DeleteCartLines(u"01"_s, session);
        venda.ClearSessionPayments(u"01"_s, session);
        checkpointLog(db);
    }
    g_times[key].cartRounds.push_back(median(std::exchange(g_times[key].carts, {})));
    state.SetItemsProcessed(state.iterations() * kLines);
}

// What a sale's lines are built with, read once per sale by bare
// statements, as the till reads them at the sale's first line: the
// workstation's rules and the store's loyalty rate.
class RawSaleSettings {
public:
    explicit RawSaleSettings(QSqlDatabase db)
        : m_parameters(db, u"SELECT GeralIncluirMarcaDescVenda, GeralBalancaTruncarValor, idEstoqueAcabado, modoCaixa, "
                           "ECFValorMaximoporItem, permiteEstoqueNegativo FROM tbParametroSistema WHERE terminal = ?"_s),
          m_loyalty(db, u"SELECT AliqFidelidade FROM Empresas WHERE substr(Codemp, 3, 2) = ? ORDER BY Codemp LIMIT 1"_s)
    {
    }
    struct Values {
        bool brand = false;
        QString store;
        Money maxItem, loyaltyRate;
    };
    Values read(const std::string& key)
    {
        Values v;
        const QList<QSqlRecord> parameters = m_parameters.records({u"01"_s});
        if (parameters.isEmpty())
            throw std::runtime_error("no parameters on " + key);
        v.brand = parameters.first().value(0).toInt() != 0;
        v.store = parameters.first().value(2).toString();
        v.maxItem = Money::fromDb(parameters.first().value(4));
        const QList<QSqlRecord> loyalty = m_loyalty.records({v.store});
        v.loyaltyRate = loyalty.isEmpty() ? Money() : Money::fromDb(loyalty.first().value(0));
        return v;
    }

private:
    db::Prepared m_parameters, m_loyalty;
};

// The loyalty credit of a line's base at the rate, as the till computes it.
Money loyaltyCredit(Money base, Money rate) { return base.mul(Money::fromUnits(1) - rate.div(Money::fromUnits(100))); }

void throughRawStatements(benchmark::State& state, const db::Settings& settings, const std::string& key)
{
    const QString conn = QString::fromStdString("bench-raw-" + key);
    {
        QSqlDatabase db = db::open(settings, conn);
        const QList<QSqlRecord> rows = products();
        // the line's number within the session's own cart, which only its
        // till writes (as TillCart numbers it)
        db::Prepared line(db, u"INSERT INTO Orc2 (sessao, terminal, item, troca, codcli, codlin, codtam, codprd, codigopadrao, desprd, "
                              "referencia, Marca, Departamento, und, undped, TipoVenda, IdCampanha, qtdped, qtd, Multiplo, Preco1, "
                              "Precoped, nDesc, nAcres, vlrtot, PrecoCusto, icms, Comissao, idRevendedor, VlrRevenda, "
                              "VlrBaseFidelidade, AliqFidelidade, VlrCreditoFidelidade, deletado, tpBase, Servico, Finalizando) "
                              "VALUES (?, '01', (SELECT COALESCE(MAX(o.item), 0) + 1 FROM Orc2 o WHERE o.terminal = '01' AND "
                              "o.sessao = ?), 'S', '', ?, '', ?, ?, ?, '', '', '', 'UN', 'UN', 'VAREJO', '', ?, ?, ?, ?, ?, 0, 0, ?, ?, ?, "
                              "0, '', ?, ?, ?, ?, 0, 0, 0, 0) RETURNING item"_s);
        db::Prepared units(db, u"SELECT 1 FROM tbConversaoUND WHERE Codigo = ? LIMIT 1"_s);
        // the terminal's numbers of the year, and whether the store has the
        // next one today already
        db::Prepared highest(db, u"SELECT MAX(Numnfi) FROM Notven WHERE Status = 1 AND Codloj = '01' AND Terminal = '01' AND "
                                 "Dtanfi >= ? AND Dtanfi < ?"_s);
        db::Prepared taken(db, u"SELECT 1 FROM Notven WHERE Numnfi = ? AND Codloj = '01' AND Status = 1 AND Dtanfi >= ? AND Dtanfi < ?"_s);
        // the open shift's operator and opening day, which the header takes
        db::Prepared shift(db, u"SELECT T.CodCaixa, T.Dtaabt FROM tbLogOperadorCaixa T WHERE T.Codemp = ? AND T.IDCaixa = ? AND "
                               "T.Horfch IS NULL"_s);
        // the payments and receivables registered earlier under the number
        db::Prepared payments(db, u"DELETE FROM Notven3 WHERE Numnfi = ? AND Codloj = '01' AND Dtanfi = ?"_s);
        db::Prepared receivables(db, u"DELETE FROM tbContasReceber WHERE Numnfi = ? AND Codloj = '01' AND Dtanfi = ?"_s);
        db::Prepared instalments(db, u"DELETE FROM tbContas01 WHERE idxcr0 IN (SELECT idxcr0 FROM tbContas00 WHERE Codemp = '0001' AND "
                                     "NumLote = ? AND dtEmissao = ?)"_s);
        db::Prepared titles(db, u"DELETE FROM tbContas00 WHERE Codemp = '0001' AND NumLote = ? AND dtEmissao = ?"_s);
        tillsale::PlainStatements work(db);
        // PostgreSQL's writes of the sale in one round trip
        std::optional<tillsale::PipelinedWrites> pipelined;
        if (db::Dialect::of(db).isPostgres())
            pipelined.emplace(db);
        RawSaleSettings saleSettings(db);
        const Money one = Money::fromUnits(1);
        const QDate today = QDate::currentDate();
        int run = 0;
        for (auto _ : state) {
            const QString session = u"RAW"_s + QString::number(++run);
            const auto t0 = std::chrono::steady_clock::now();
            const RawSaleSettings::Values sale = saleSettings.read(key);
            Money gross;
            for (const QSqlRecord& p : rows) {
                const Money price = Money::fromDb(p.value(u"PrecoVenda"_s));
                const Money base = price - Money::fromDb(p.value(u"PrecoVenda2"_s));
                // a product with sale units would ask for its unit
                if (!units.records({p.value(u"Codprd"_s)}).isEmpty())
                    throw std::runtime_error("a product has sale units on " + key);
                line.records({session, session, p.value(u"Codlin"_s), p.value(u"Codprd"_s), p.value(u"Cod_Produto"_s), p.value(u"Reffab"_s),
                           m(one), m(one), m(one), m(price), m(price), m(price), m(Money::fromDb(p.value(u"Prccom"_s))),
                           m(Money::fromUnits(18)), m(Money::fromDb(p.value(u"PrecoVenda2"_s))), m(base), m(sale.loyaltyRate),
                           m(loyaltyCredit(base, sale.loyaltyRate))});
                gross += price;
            }
            const auto t1 = std::chrono::steady_clock::now();
            // the payment form's cash of the total (untimed)
            db::exec(db, u"INSERT INTO tbPagamento (idTerminal, idSessao, Item, Codope, Vlrpag, Troco, Dtavct, Qtdprc, Numdia, Intervalo) "
                         "VALUES ('01', ?, 1, '001', ?, 0, ?, 1, 0, 0)"_s,
                     {session, m(gross), today.startOfDay()});
            const auto t2 = std::chrono::steady_clock::now();
            {
                const QList<QSqlRecord> opened = shift.records({u"0001"_s, u"01"_s});
                if (opened.isEmpty())
                    throw std::runtime_error("no open shift on " + key);
                const QVariant operatorCode = opened.first().value(0);
                const QDate movement = db::toDate(opened.first().value(1));
                const QDateTime day = today.startOfDay(), nextDay = today.addDays(1).startOfDay();
                const QString now = QTime::currentTime().toString(u"hh:mm:ss"_s);
                db::Transaction tx(db);
                // the number under the till's numbering lock: the next of
                // the terminal's, one the store has not had today
                schema::procedures::detail::lockCounter(db, u"Notven"_s, u"1|01"_s);
                const QString last =
                    tillsale::scalarOf(highest, {QDate(today.year(), 1, 1).startOfDay(), QDate(today.year() + 1, 1, 1).startOfDay()})
                        .toString();
                const QString number = u"01"_s + QString::number(last.isEmpty() ? 1 : last.mid(2).toInt() + 1).rightJustified(4, u'0');
                if (tillsale::scalarOf(taken, {number, day, nextDay}).isValid())
                    throw std::runtime_error("the number is taken on " + key);
                payments.exec({number, day});
                receivables.exec({number, day});
                instalments.exec({number, day});
                titles.exec({number, day});
                work.log.exec({QString(),
                               u"Exclusão de pagamentos anteriores registrados no Documento:"_s + number + u";Dt:"_s
                                   + today.toString(u"dd/MM/yyyy"_s) + u";Lj:01"_s,
                               QDateTime::currentDateTime()});
                // the header's values as the till passes them
                QVariantList header(tillsale::kHeaderValues);
                const auto set = [&](const char* column, const QVariant& v) {
                    // column names as SQL reads them, whatever their case
                    for (int i = 0; i < tillsale::kHeaderValues; ++i)
                        if (tillsale::kHeaderColumns.at(i).compare(QLatin1String(column), Qt::CaseInsensitive) == 0) {
                            header[i] = v;
                            return;
                        }
                    throw std::runtime_error(std::string("the routine writes no header column ") + column);
                };
                set("Tipo", 1);
                set("HorVen", now);
                set("Qtdite", kLines);
                set("Vlrnfi", m(gross));
                set("Vlrtab", m(gross));
                set("Codven", QString());
                set("Codcai", operatorCode);
                set("Percen", m(Money()));
                set("Numpar", 0);
                set("Descon", m(Money()));
                set("Acrescimo", m(Money()));
                set("Codcaixa", u"01"_s);
                set("TIPO_NOTA", u"E"_s);
                set("Aprazo", 0);
                set("ValIcmFonte", m(Money()));
                set("EMITIDO", 0);
                set("Selo", u" "_s);
                set("CUPOM", 1);
                set("TROCA", 0);
                set("Transferencia", 0);
                set("ValBaseReduz", 0);
                set("Dtaent", day);
                set("DataEntrega", day);
                set("HoraEntrega", now.left(5));   // the column holds hh:mm
                set("TipoVenda", u"VAREJO"_s);
                set("StatusEntrega", 0);
                tillsale::plainFinalise(db, work, {number, session, QString(), QString(), day, header},
                                        pipelined ? &*pipelined : nullptr);
                benchmark::DoNotOptimize(movement);
                tx.commit();
            }
            const auto t3 = std::chrono::steady_clock::now();
            if (run > 1) {
                const double seconds = std::chrono::duration<double>((t1 - t0) + (t3 - t2)).count();
                g_times[key].raw += seconds;
                g_times[key].raws.push_back(seconds);
                g_times[key].rawLines += std::chrono::duration<double>(t1 - t0).count();
            }
            db::exec(db, u"DELETE FROM Orc2 WHERE terminal = '01' AND sessao = ?"_s, {session});
            db::exec(db, u"DELETE FROM tbPagamento WHERE idTerminal = '01' AND idSessao = ?"_s, {session});
            checkpointLog(db);
        }
        g_times[key].rawRounds.push_back(median(std::exchange(g_times[key].raws, {})));
        state.SetItemsProcessed(state.iterations() * kLines);
    }
    db::close(conn);
}

// The codes a sale keys: spread over the whole catalogue, one of eight sets
// by the sale (keyedCode).
QStringList keyedCodes(int sale)
{
    QStringList out;
    for (int i = 0; i < kKeyed; ++i)
        out << QString::number(keyedCode(i, sale));
    return out;
}

// Of the attendance's pre-sales, the first n open and the others issued
// (untimed, between the sales). A round opens and issues in a moment what a
// shop's day does over hours: on PostgreSQL the rows it leaves dead are
// vacuumed and the tables' statistics taken at once, as the server's
// autovacuum would have done by then, so each level meets equal tables.
void openPresales(QSqlDatabase db, int n)
{
    const auto vacuum = qScopeGuard([&] {
        if (db::Dialect::of(db).isPostgres())
            db::exec(db, u"VACUUM ANALYZE Notven, tbReservaPreVenda"_s);
    });
    db::exec(db, u"UPDATE Notven SET Cupom = CASE WHEN Numnfi <= ? THEN 0 ELSE 1 END WHERE Codloj = '01' AND Status = 1 AND "
                 "Numnfi >= 'PV000001' AND Numnfi <= ? AND Cupom <> CASE WHEN Numnfi <= ? THEN 0 ELSE 1 END"_s,
             {u"PV"_s + QString::number(n).rightJustified(6, u'0'), u"PV"_s + QString::number(kPresales).rightJustified(6, u'0'),
              u"PV"_s + QString::number(n).rightJustified(6, u'0')});
}

// As the cart's figure: the median, over the rounds, of the ratio of a
// round's median sale to the median sale of the other way's round beside it
// (a round times three sales of 30 items, a few milliseconds: a spike of
// the shared machine's load moves a round's sum, not its median sale). The
// sums are printed too.
struct KeyTiming {
    double keyed = 0, lookup = 0;
    std::vector<double> keyedSales, lookupSales;     // the current round's sales
    std::vector<double> keyedRounds, lookupRounds;   // each round's median sale
};
std::map<std::string, KeyTiming> g_keyTimes;

// The till item entry keys on: a new till's parameters, its session, the
// modules of its sale screen, and no fiscal printer (the entry's own work is
// measured).
struct KeyingTill {
    explicit KeyingTill(const db::Settings& settings)
        : office(settings), nucleo(office.nucleo()), db(prepared(nucleo)), venda(nucleo), carts(nucleo), produto(nucleo),
          ecf(ctx, [] { return 0; }, [](int) -> FiscalDriver* { return nullptr; })
    {
    }
    static QSqlDatabase prepared(TNucleo& nucleo)
    {
        schema::procedures::installCaller();
        QSqlDatabase db = nucleo.conexao().GetAdoConnection();
        db::exec(db, u"UPDATE tbParametroSistema SET terminal = '01', caixa = '01', idEstoqueAcabado = '01', modoCaixa = 0, "
                     "GeralBalancaTruncarValor = 0, ECFValorMaximoporItem = 9999990000"_s);
        login::session().systemName = u"CAIXA"_s;
        currentSale().WorkRecord = SaleWorkRecord();
        return db;
    }
    benchsupport::BackOfficeCore office;
    TNucleo& nucleo;
    QSqlDatabase db;
    TdtmVenda venda;
    Tdm2 carts;
    TdtmProduto produto;
    FiscalContext ctx;
    RotinasECF ecf;
};

void keyingThroughChecaCodigo(benchmark::State& state, const db::Settings& settings, const std::string& key)
{
    KeyingTill till(settings);
    TNucleo& nucleo = till.nucleo;
    QSqlDatabase db = till.db;
    TdtmVenda& venda = till.venda;
    Tdm2& carts = till.carts;
    TdtmProduto& produto = till.produto;
    RotinasECF& ecf = till.ecf;
    int run = 0;
    for (auto _ : state) {
        const QStringList codes = keyedCodes(run);
        TillSale sale;
        sale.couponOpen = true;
        sale.operatorName = u"ANA"_s;
        RecordedSaleView view;
        const QString session = u"ECFKEY"_s + QString::number(++run);
        SaleScreenRules rules(nucleo, venda, carts, produto, ecf, sale, view, u"01"_s, session);
        const auto t0 = std::chrono::steady_clock::now();
        for (const QString& c : codes)
            rules.ChecaCodigo(c, u"S"_s, Money::fromUnits(1), Money(), Money(), 1);
        if (run > 1) {   // the first sale of a connection prepares its statements
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            g_keyTimes[key].keyed += seconds;
            g_keyTimes[key].keyedSales.push_back(seconds);
        }
        if (view.lines().size() != kKeyed)
            throw std::runtime_error("an item was refused on " + key);
        carts.DeleteCartLines(u"01"_s, session);
    }
    g_keyTimes[key].keyedRounds.push_back(median(std::exchange(g_keyTimes[key].keyedSales, {})));
    state.SetItemsProcessed(state.iterations() * kKeyed);
}

// Item entry and the product search by code as the store's open pre-sales
// grow: in each round a sale of 30 codes keyed through ChecaCodigo and the
// search of each code through TdtmProduto::OpenProductSearch (the 30 codes
// four times), with none, 200 and 2,000 of the pre-sales open in turn, up in
// one round and down in the next (opened and issued between the sales,
// untimed). The figure: the median over the rounds of a round's time
// with 2,000 open over its time with none.
struct LevelTiming {
    std::map<int, std::vector<double>> keyed, searched;
};
std::map<std::string, LevelTiming> g_levelTimes;

void keyingAsPresalesOpen(benchmark::State& state, const db::Settings& settings, const std::string& key)
{
    KeyingTill till(settings);
    TNucleo& nucleo = till.nucleo;
    QSqlDatabase db = till.db;
    TdtmVenda& venda = till.venda;
    Tdm2& carts = till.carts;
    TdtmProduto& produto = till.produto;
    RotinasECF& ecf = till.ecf;
    int run = 0;
    for (auto _ : state) {
        // the levels in turns: up in one round, down in the next, so none
        // is always measured first or last after the others' writes
        std::vector<int> levels(std::begin(kOpenLevels), std::end(kOpenLevels));
        if (run % 2 == 1)
            std::reverse(levels.begin(), levels.end());
        for (const int open : levels) {
            openPresales(db, open);
            checkpointLog(db);
            const QStringList codes = keyedCodes(run);
            TillSale sale;
            sale.couponOpen = true;
            sale.operatorName = u"ANA"_s;
            RecordedSaleView view;
            const QString session = u"ECFOPEN"_s + QString::number(run) + u"-"_s + QString::number(open);
            SaleScreenRules rules(nucleo, venda, carts, produto, ecf, sale, view, u"01"_s, session);
            const auto t0 = std::chrono::steady_clock::now();
            for (const QString& c : codes)
                rules.ChecaCodigo(c, u"S"_s, Money::fromUnits(1), Money(), Money(), 1);
            const auto t1 = std::chrono::steady_clock::now();
            if (view.lines().size() != kKeyed)
                throw std::runtime_error("an item was refused on " + key);
            carts.DeleteCartLines(u"01"_s, session);
            const auto t2 = std::chrono::steady_clock::now();
            for (int pass = 0; pass < kSearchPasses; ++pass)
                for (const QString& c : codes) {
                    TdtmProduto::ProductSearch p;
                    p.Pv = c.rightJustified(6, u'0');
                    if (produto.OpenProductSearch(p) != 1)
                        throw std::runtime_error("a product search found no product on " + key);
                }
            const auto t3 = std::chrono::steady_clock::now();
            if (run > 0) {   // the first sale of a connection prepares its statements
                g_levelTimes[key].keyed[open].push_back(std::chrono::duration<double>(t1 - t0).count());
                g_levelTimes[key].searched[open].push_back(std::chrono::duration<double>(t3 - t2).count());
            }
        }
        ++run;
    }
    openPresales(db, 0);
    state.SetItemsProcessed(state.iterations() * kKeyed * 3);
}

// The least work an item keyed needs, plainly against the engine's C
// library (the SQLite C API, libpq) on a connection of its own: once a sale,
// the workstation's parameters (its store and highest item value); for each
// code, one prepared statement reading the line by its bar code with its
// product and the store's stock row (every column it names read into the
// program), the quantity checked against the stock and the value against
// the highest, and the cart line written (Orc2, the same columns the till
// writes, numbered by the program, each its own committed statement).
class NativeKeying {
public:
    static constexpr const char* kParameters =
        "SELECT idEstoqueAcabado, ECFValorMaximoporItem FROM tbParametroSistema WHERE terminal = '01'";
    static constexpr const char* kFind =
        "SELECT l.Codlin, l.Nomlin, l.Und, l.Reffab, p.Codprd, p.Cod_Produto, p.Icms, p.Fracionado, p.Servico, e.PrecoCompra, "
        "e.PrecoVenda, e.PrecoVenda2, e.Atual FROM Linhas l JOIN Prodto p ON p.Codprd = l.Codprd LEFT JOIN Estoq e ON "
        "e.Codprd = p.Codprd AND e.Codloj = ? WHERE l.Codprd = ?";
    static constexpr int kFindColumns = 13;
    static constexpr const char* kLine =
        "INSERT INTO Orc2 (sessao, terminal, item, troca, codcli, codlin, codtam, codprd, codigopadrao, desprd, referencia, Marca, "
        "Departamento, und, undped, TipoVenda, IdCampanha, qtdped, qtd, Multiplo, Preco1, Precoped, nDesc, nAcres, vlrtot, "
        "PrecoCusto, icms, Comissao, idRevendedor, VlrRevenda, VlrBaseFidelidade, AliqFidelidade, VlrCreditoFidelidade, deletado, "
        "tpBase, Servico, Finalizando) VALUES (?, '01', ?, 'S', '', ?, '', ?, ?, ?, '', '', '', ?, ?, 'VAREJO', '', ?, "
        "?, ?, ?, ?, 0, 0, ?, ?, ?, 0, '', 0, 0, 0, 0, 0, 0, ?, 0)";

    virtual ~NativeKeying() = default;
    // the parameters' row, the product's row (empty when none), the line
    virtual std::vector<std::string> parameters() = 0;
    virtual std::vector<std::string> find(const std::string& store, const std::string& code) = 0;
    virtual void line(const std::vector<std::string>& values) = 0;
    virtual void exec(const char* sql) = 0;

};

class SqliteKeying : public NativeKeying {
public:
    explicit SqliteKeying(const QString& file)
    {
        if (sqlite3_open_v2(file.toUtf8().constData(), &m_h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error("sqlite: cannot open");
        exec("PRAGMA journal_mode = WAL");
        exec("PRAGMA synchronous = NORMAL");
        sqlite3_busy_timeout(m_h, 10000);
        m_parameters = prepare(kParameters);
        m_find = prepare(kFind);
        m_line = prepare(kLine);
    }
    ~SqliteKeying() override
    {
        for (sqlite3_stmt* st : {m_parameters, m_find, m_line})
            sqlite3_finalize(st);
        sqlite3_close(m_h);
    }
    std::vector<std::string> parameters() override { return row(m_parameters, {}, 2); }
    std::vector<std::string> find(const std::string& store, const std::string& code) override
    {
        return row(m_find, {&store, &code}, kFindColumns);
    }
    void line(const std::vector<std::string>& values) override
    {
        std::vector<const std::string*> v;
        for (const std::string& x : values)
            v.push_back(&x);
        bind(m_line, v);
        if (sqlite3_step(m_line) != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(m_h));
        sqlite3_reset(m_line);
    }
    void exec(const char* sql) override
    {
        char* error = nullptr;
        if (sqlite3_exec(m_h, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string text = error ? error : "sqlite error";
            sqlite3_free(error);
            throw std::runtime_error(text);
        }
    }

private:
    sqlite3_stmt* prepare(const char* sql)
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_h, sql, -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_h));
        return st;
    }
    // text values, bound as integers where they are whole numbers (the
    // columns' own affinity would make them so)
    static void bind(sqlite3_stmt* st, const std::vector<const std::string*>& values)
    {
        for (size_t i = 0; i < values.size(); ++i) {
            const std::string& v = *values[i];
            char* end = nullptr;
            const long long n = std::strtoll(v.c_str(), &end, 10);
            if (!v.empty() && *end == 0 && v[0] != '0')
                sqlite3_bind_int64(st, int(i + 1), n);
            else
                sqlite3_bind_text(st, int(i + 1), v.c_str(), int(v.size()), SQLITE_STATIC);
        }
    }
    std::vector<std::string> row(sqlite3_stmt* st, const std::vector<const std::string*>& values, int columns)
    {
        bind(st, values);
        std::vector<std::string> out;
        if (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < columns; ++c) {
                const unsigned char* t = sqlite3_column_text(st, c);
                out.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
            }
        sqlite3_reset(st);
        return out;
    }
    sqlite3* m_h = nullptr;
    sqlite3_stmt *m_parameters = nullptr, *m_find = nullptr, *m_line = nullptr;
};

class PgKeying : public NativeKeying {
public:
    explicit PgKeying(const db::Settings& s)
    {
        const QByteArray conninfo = QStringLiteral("host=%1 port=%2 dbname=%3 user=%4")
                                        .arg(s.host)
                                        .arg(s.port ? s.port : 5432)
                                        .arg(s.database, s.user)
                                        .toUtf8()
                                    + (s.password.isEmpty() ? QByteArray() : " password=" + s.password.toUtf8());
        m_c = PQconnectdb(conninfo.constData());
        if (PQstatus(m_c) != CONNECTION_OK)
            throw std::runtime_error(PQerrorMessage(m_c));
        exec("SET client_min_messages = warning");
        prepare("parameters", kParameters);
        prepare("find", nativesql::numbered(kFind).c_str());
        prepare("line", nativesql::numbered(kLine).c_str());
    }
    ~PgKeying() override { PQfinish(m_c); }
    std::vector<std::string> parameters() override { return run("parameters", {}, 2); }
    std::vector<std::string> find(const std::string& store, const std::string& code) override
    {
        return run("find", {&store, &code}, kFindColumns);
    }
    void line(const std::vector<std::string>& values) override
    {
        std::vector<const std::string*> v;
        for (const std::string& x : values)
            v.push_back(&x);
        run("line", v, 0);
    }
    void exec(const char* sql) override
    {
        PGresult* r = PQexec(m_c, sql);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        PQclear(r);
        if (!ok)
            throw std::runtime_error(PQerrorMessage(m_c));
    }

private:
    void prepare(const char* name, const char* sql)
    {
        PGresult* r = PQprepare(m_c, name, sql, 0, nullptr);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        if (!ok)
            throw std::runtime_error(PQerrorMessage(m_c));
    }
    std::vector<std::string> run(const char* name, const std::vector<const std::string*>& values, int columns)
    {
        std::vector<const char*> p;
        for (const std::string* v : values)
            p.push_back(v->c_str());
        PGresult* r = PQexecPrepared(m_c, name, int(p.size()), p.data(), nullptr, nullptr, 0);
        const ExecStatusType st = PQresultStatus(r);
        if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK) {
            PQclear(r);
            throw std::runtime_error(PQerrorMessage(m_c));
        }
        std::vector<std::string> out;
        if (columns > 0 && PQntuples(r) > 0)
            for (int c = 0; c < columns; ++c)
                out.emplace_back(PQgetvalue(r, 0, c));
        PQclear(r);
        return out;
    }
    PGconn* m_c = nullptr;
};

void keyingByCApi(benchmark::State& state, const db::Settings& settings, const std::string& key)
{
    std::unique_ptr<NativeKeying> k;
    if (settings.engine == db::Engine::PostgreSQL)
        k = std::make_unique<PgKeying>(settings);
    else
        k = std::make_unique<SqliteKeying>(settings.database);
    k->exec("UPDATE tbParametroSistema SET terminal = '01', caixa = '01', idEstoqueAcabado = '01', modoCaixa = 0, "
            "GeralBalancaTruncarValor = 0, ECFValorMaximoporItem = 9999990000");
    const auto number = [](const std::string& v) { return v.empty() ? 0LL : std::stoll(v); };
    int run = 0;
    for (auto _ : state) {
        std::vector<std::string> codes;
        for (const QString& c : keyedCodes(run))
            codes.push_back(c.rightJustified(6, u'0').toStdString());
        const std::string session = "NATIVE" + std::to_string(++run);
        const auto t0 = std::chrono::steady_clock::now();
        const std::vector<std::string> parameters = k->parameters();
        if (parameters.size() != 2)
            throw std::runtime_error("no parameters on " + key);
        const std::string& store = parameters[0];
        const long long highest = number(parameters[1]);
        long long gross = 0;
        int item = 0;
        for (const std::string& c : codes) {
            const std::vector<std::string> p = k->find(store, c);
            if (p.size() != size_t(NativeKeying::kFindColumns))
                throw std::runtime_error("a product is missing on " + key);
            const long long price = number(p[10]), stock = number(p[12]);
            if (stock < 10000 || price > highest)
                throw std::runtime_error("an item was refused on " + key);
            const std::string one = "10000", value = std::to_string(price);
            k->line({session, std::to_string(++item), p[0], p[4], p[5], p[1] + " " + p[3], p[2], p[2], one, one, one, value, value,
                     value, p[9].empty() ? "0" : p[9], p[6], p[8].empty() ? "0" : p[8]});
            gross += price;
        }
        benchmark::DoNotOptimize(gross);
        if (run > 1) {
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            g_keyTimes[key].lookup += seconds;
            g_keyTimes[key].lookupSales.push_back(seconds);
        }
        k->exec(("DELETE FROM Orc2 WHERE terminal = '01' AND sessao = '" + session + "'").c_str());
    }
    g_keyTimes[key].lookupRounds.push_back(median(std::exchange(g_keyTimes[key].lookupSales, {})));
    state.SetItemsProcessed(state.iterations() * kKeyed);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    const BenchEngines engines(u"bench_till_cart"_s);
    for (const auto& [name, settings] : engines.list()) {
        const double seconds = benchsupport::createAndSeed(settings, seed);
        std::printf("%s: database for a %d-line cart made in %.1f s\n", qPrintable(name), kLines, seconds);
        const std::string key = name.toStdString();
        // each pair of ways in alternate rounds: each meets the database as
        // the other left it (its statistics, its log), so neither pays for
        // the other's writes
        using Way = void (*)(benchmark::State&, const db::Settings&, const std::string&);
        const auto alternate = [&, s = settings](const char* first, Way a, const char* second, Way b, int rounds, int iterations) {
            for (int round = 0; round < rounds; ++round)
                for (const auto& [label, way] : {std::pair{first, a}, std::pair{second, b}})
                    benchmark::RegisterBenchmark((std::string(label) + "/" + key).c_str(),
                                                 [s, key, w = way](benchmark::State& st) { w(st, s, key); })
                        ->Unit(benchmark::kMillisecond)
                        ->Iterations(iterations);
        };
        alternate("TillCart", throughCart, "RawStatements", throughRawStatements, 16, 12);
        alternate("ChecaCodigo", keyingThroughChecaCodigo, "CApiKeying", keyingByCApi, 16, 6);
        benchmark::RegisterBenchmark(("ChecaCodigoAsPresalesOpen/" + key).c_str(),
                                     [s = settings, key](benchmark::State& st) { keyingAsPresalesOpen(st, s, key); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(25);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [key, t] : g_times)
        if (t.raw > 0 && t.cart > 0) {
            std::vector<double> ratios;
            for (size_t r = 0; r < t.cartRounds.size() && r < t.rawRounds.size(); ++r)
                if (t.rawRounds[r] > 0)
                    ratios.push_back(t.cartRounds[r] / t.rawRounds[r]);
            std::printf("%s: a %d-line cart keyed and registered through TillCart / raw prepared statements%s: all carts summed %.2fx "
                        "(%.3f s / %.3f s); the rounds' median carts %.2fx (%.2f ms / %.2f ms a cart; goal <= 1.30x)\n",
                        key.c_str(), kLines, key == "PostgreSQL" ? " (the sale's writes in libpq's pipeline mode)" : "", t.cart / t.raw, t.cart, t.raw, median(ratios), median(t.cartRounds) * 1000,
                        median(t.rawRounds) * 1000);
            std::printf("%s: of which the lines keyed %.3f s / %.3f s, the totals and the registration %.3f s / %.3f s\n", key.c_str(),
                        t.cartLines, t.rawLines, t.cart - t.cartLines, t.raw - t.rawLines);
        }
    for (const auto& [key, t] : g_keyTimes)
        if (t.keyed > 0 && t.lookup > 0) {
            const std::vector<double> ratios = pairRatios(t.keyedRounds, t.lookupRounds);
            std::printf("%s: an item keyed through ChecaCodigo with %d products / the least work through the C library (the line, its "
                        "product and stock by bar code, the cart line written): all sales summed %.2fx (%.3f s / %.3f s); the rounds' "
                        "median sales %.2fx (%zu pairs of rounds; %.1f us / %.1f us an item; goal <= 1.50x%s)\n",
                        key.c_str(), kCatalogue, t.keyed / t.lookup, t.keyed, t.lookup, median(ratios), ratios.size(),
                        median(t.keyedRounds) * 1e6 / kKeyed, median(t.lookupRounds) * 1e6 / kKeyed, steadiness(ratios).c_str());
        }
    for (const auto& [key, t] : g_levelTimes) {
        const auto line = [&](const char* what, const std::map<int, std::vector<double>>& times, int each) {
            const auto ratio = [&](int open) {
                std::vector<double> r;
                for (size_t i = 0; i < times.at(open).size() && i < times.at(0).size(); ++i)
                    r.push_back(times.at(open)[i] / times.at(0)[i]);
                return median(r);
            };
            std::printf("%s: %s with %d products, with 200 open pre-sales / with none %.2fx, with %d open / with none %.2fx "
                        "(%.1f us / %.1f us an item; goal <= 1.20x)\n",
                        key.c_str(), what, kCatalogue, ratio(200), kPresales, ratio(kPresales),
                        median(times.at(kPresales)) * 1e6 / each, median(times.at(0)) * 1e6 / each);
        };
        if (t.keyed.count(0) && !t.keyed.at(0).empty()) {
            line("an item keyed through ChecaCodigo", t.keyed, kKeyed);
            line("a product search by code (OpenProductSearch)", t.searched, kKeyed * kSearchPasses);
        }
    }
    printPeakMemory();
    return 0;
}
