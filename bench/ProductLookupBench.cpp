// Product lookups and name searches of the back office on a catalogue of
// 1,000,000 products (250,000 lines, stock rows in 3 stores) and 1,000,000
// customers.
//
//  - 10,000 lookups by bar code and 10,000 by internal code through
//    TdtmProduto::LookupProductInStore, beside the same lookups written
//    against the engine's own C library (the SQLite C API, libpq), the two
//    ways in alternate rounds and each way's best round taken; prints the
//    ratios (goal: at most 1.1). Both run one statement prepared once (the
//    product with its line, model, brand and the store's stock row, by bar
//    code or internal code), bind the store and the code and read every
//    column of the row found: the module into its rows of named values
//    (QSqlRecord, QVariant), sorted by the product's name (on PostgreSQL by
//    the statement; on SQLite, where a lookup finds one row, in the program
//    when it finds more); the baselines into strings.
//  - The product search by the start of the name (TdtmProduto's
//    OpenProductSearch) and the customer search by part of the name
//    (Tdmclientes::OpenCustomerSearch), 200 of each, on that database and on
//    one of 10,000 products and customers; prints the cost of a search on
//    each and the ratio (goal: at most 3).
// Then the product searches (detailed, quick, partial and parts, by code,
// description, brand and sector, reference and "Somente Zerados") over a
// catalogue of 100,000 plain products with open and issued sales, each
// through the search rules beside the same statement run bare and prepared
// (goal: at most 1.2). Both build the search's statement from the same
// fields, run it and read every row with its columns; the rules also turn
// the quantities and the wholesale price into exact values, cut the texts
// to their columns' widths, and on PostgreSQL have the statement planned
// once for every value.
// SQLite always; the PostgreSQL server of TEST_PG_DSN as well when it is set.

#include "backoffice/registers/Tdmclientes.h"
#include "backoffice/stock/TdtmProduto.h"
#include "backoffice/stock/products/ProductSearch.h"
#include "backoffice/stock/products/TdmProdutos.h"
#include "bench/BenchBackOffice.h"
#include "bench/BenchEngines.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Prompt.h"
#include "schema/CreateDatabase.h"
#include "schema/testing/TableRows.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int kLarge = 1000000, kSmall = 10000;   // products (and customers) of the two databases
constexpr int kLookups = 10000;
constexpr int kSearches = 200;
const QStringList kStores{u"01"_s, u"02"_s, u"03"_s};

QString barcode(int i) { return u"789"_s + QString::number(i).rightJustified(10, u'0'); }
QString productId(int i) { return QString::number(i).rightJustified(7, u'0'); }

// A word of five letters of its own for each number (as names differ:
// their parts share few trigrams), in C++ and in each engine's SQL.
QString word(int x)
{
    QString w;
    for (int i = 0, v = x; i < 5; ++i, v /= 26)
        w += QChar(u'A' + v % 26);
    return w;
}
QString wordSql(const db::Dialect& d, const QString& x)
{
    QStringList letters;
    for (int i = 0, div = 1; i < 5; ++i, div *= 26)
        letters << (d.isPostgres() ? u"chr(65 + (%1 / %2) %% 26)"_s : u"char(65 + (%1 / %2) %% 26)"_s).arg(x).arg(div).replace(u"%%"_s, u"%"_s);
    return letters.join(u" || "_s);
}
// A line's name: a word of its own, then the kind of product.
QString lineWord(int line) { return word(line); }
QString customerWord(int i) { return word(i); }

// A catalogue of n products, 4 to a line and a model, stock rows in every
// store, and n customers.
void seed(QSqlDatabase db, int n)
{
    using testrows::insertSeries;
    const db::Dialect d = db::Dialect::of(db);
    const auto pad = [&](const QString& prefix, const QString& x, int width) { return testrows::padded(d, prefix, x, width); };
    const int lines = n / 4;
    const QString line = pad(QString(), u"((x - 1) / 4 + 1)"_s, 6);
    const QString model = pad(u"M"_s, u"((x - 1) / 4 + 1)"_s, 6);
    db::Transaction tx(db);
    insertSeries(db, u"Marcas"_s, {{u"Codmar"_s, u"'M1'"_s}, {u"Descri"_s, u"'MARCA'"_s}}, 1);
    insertSeries(db, u"Linhas"_s, {{u"Codlin"_s, pad(QString(), u"x"_s, 6)},
                                   {u"Nomlin"_s, wordSql(d, u"x"_s) + u" || ' CAMISA MALHA'"_s},
                                   {u"Reffab"_s, pad(u"REF "_s, u"x"_s, 6)}, {u"Und"_s, u"'UN'"_s}, {u"Codmar"_s, u"'M1'"_s},
                                   {u"Codprd"_s, pad(u"789"_s, u"(4 * x - 3)"_s, 10)}},
                 lines);
    insertSeries(db, u"Modelo"_s, {{u"Codmod"_s, pad(u"M"_s, u"x"_s, 6)}, {u"Codlin"_s, pad(QString(), u"x"_s, 6)},
                                   {u"Reffab"_s, pad(u"REF "_s, u"x"_s, 6)}, {u"Descor"_s, u"'AZUL'"_s}},
                 lines);
    insertSeries(db, u"Prodto"_s, {{u"Codprd"_s, pad(u"789"_s, u"x"_s, 10)}, {u"Cod_Produto"_s, pad(QString(), u"x"_s, 7)},
                                   {u"Codlin"_s, line}, {u"CodMod"_s, model},
                                   {u"Codtam"_s, u"CASE x % 4 WHEN 0 THEN 'P' WHEN 1 THEN 'M' WHEN 2 THEN 'G' ELSE 'GG' END"_s}},
                 n);
    for (const QString& store : kStores)
        insertSeries(db, u"Estoq"_s, {{u"Codloj"_s, u'\'' + store + u'\''}, {u"Codprd"_s, pad(u"789"_s, u"x"_s, 10)},
                                      {u"Cod_Produto"_s, pad(QString(), u"x"_s, 7)}, {u"Codlin"_s, line}, {u"Codmod"_s, model},
                                      {u"Atual"_s, u"(x % 50) * 10000"_s}, {u"PrecoCompra"_s, u"(x % 500 + 10) * 10000"_s},
                                      {u"PrecoVenda"_s, u"(x % 500 + 10) * 12500"_s}},
                     n);
    insertSeries(db, u"Clientes"_s, {{u"Codcli"_s, pad(u"01"_s, u"x"_s, 8)},
                                     {u"Nomcli"_s, u"'MARIA JOSÉ ' || "_s + wordSql(d, u"x"_s) + u" || ' DA SILVA'"_s}},
                 n);
    tx.commit();
    // the statistics, as the updater leaves them
    db::exec(db, u"ANALYZE"_s);
    schema::optimizeTextIndexes(db);
}

// The same codes, words and customers in every run.
QList<int> sample(int count, int upTo, unsigned seed)
{
    std::mt19937 gen(seed);
    std::uniform_int_distribution<int> pick(1, upTo);
    QList<int> out;
    for (int i = 0; i < count; ++i)
        out << pick(gen);
    return out;
}

// The lookup's row in one statement, read column by column in the baselines.
const char* kRawLookup =
    "SELECT p.Codprd AS codprd, p.Cod_Produto, p.Codtam, l.Codlin AS codlin, l.Nomlin AS nomlin, l.Und AS und, "
    "l.NCM AS ncm, p.CodMod AS codmod, mo.Reffab AS reffab, mo.Descor AS descor, e.PrecoCompra AS precocompra, "
    "e.Margem, e.PrecoVenda AS precovenda, e.Atual, e.Codloj AS codloj, p.Icms, p.CSTICMS, p.Ipi, p.Iss, m.Descri AS marca, "
    "COALESCE(l.Nomlin, '') || ' ' || COALESCE(mo.Reffab, '') || ' ' || COALESCE(mo.Descor, '') || ' ' || "
    "COALESCE(p.Codtam, '') || ' ' || COALESCE(m.Descri, '') AS Produto FROM Prodto p "
    "LEFT JOIN Estoq e ON e.Codprd = p.Codprd AND e.Codloj = $1 LEFT JOIN Modelo mo ON mo.Codmod = p.CodMod "
    "LEFT JOIN Linhas l ON l.Codlin = COALESCE(mo.Codlin, p.Codlin) LEFT JOIN Marcas m ON m.Codmar = l.Codmar "
    "WHERE p.Codprd = $2 OR p.Cod_Produto = $2";

using Row = std::vector<std::string>;

// The lookups through the SQLite C API.
class SqliteLookups {
public:
    explicit SqliteLookups(const QString& file)
    {
        if (sqlite3_open_v2(file.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            throw std::runtime_error("sqlite3_open_v2");
        QByteArray sql(kRawLookup);
        sql.replace("$1", "?1").replace("$2", "?2");
        if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &m_stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
    }
    ~SqliteLookups()
    {
        sqlite3_finalize(m_stmt);
        sqlite3_close(m_db);
    }
    std::vector<Row> lookup(const std::string& store, const std::string& code)
    {
        sqlite3_bind_text(m_stmt, 1, store.c_str(), int(store.size()), SQLITE_STATIC);
        sqlite3_bind_text(m_stmt, 2, code.c_str(), int(code.size()), SQLITE_STATIC);
        std::vector<Row> rows;
        const int n = sqlite3_column_count(m_stmt);
        while (sqlite3_step(m_stmt) == SQLITE_ROW) {
            Row r(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i)
                if (const unsigned char* t = sqlite3_column_text(m_stmt, i))
                    r[size_t(i)].assign(reinterpret_cast<const char*>(t), size_t(sqlite3_column_bytes(m_stmt, i)));
            rows.push_back(std::move(r));
        }
        sqlite3_reset(m_stmt);
        return rows;
    }

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
};

// The lookups through libpq.
class PostgresLookups {
public:
    explicit PostgresLookups(const db::Settings& s)
    {
        const QByteArray conninfo = u"host=%1 port=%2 dbname=%3 user=%4"_s.arg(s.host).arg(s.port ? s.port : 5432).arg(s.database, s.user).toUtf8()
                                    + (s.password.isEmpty() ? QByteArray() : " password=" + s.password.toUtf8());
        m_conn = PQconnectdb(conninfo.constData());
        if (PQstatus(m_conn) != CONNECTION_OK)
            throw std::runtime_error(PQerrorMessage(m_conn));
        // the module's order of the rows found, as its statement sorts them here
        const QByteArray sql = QByteArray("SELECT * FROM (") + kRawLookup + ") q ORDER BY q.Produto";
        PGresult* r = PQprepare(m_conn, "lookup", sql.constData(), 2, nullptr);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        if (!ok)
            throw std::runtime_error(PQerrorMessage(m_conn));
    }
    ~PostgresLookups() { PQfinish(m_conn); }
    std::vector<Row> lookup(const std::string& store, const std::string& code)
    {
        const char* values[2] = {store.c_str(), code.c_str()};
        PGresult* r = PQexecPrepared(m_conn, "lookup", 2, values, nullptr, nullptr, 0);
        std::vector<Row> rows;
        const int n = PQnfields(r);
        for (int t = 0; t < PQntuples(r); ++t) {
            Row row(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i)
                if (!PQgetisnull(r, t, i))
                    row[size_t(i)].assign(PQgetvalue(r, t, i), size_t(PQgetlength(r, t, i)));
            rows.push_back(std::move(row));
        }
        PQclear(r);
        return rows;
    }

private:
    PGconn* m_conn = nullptr;
};

struct Timing {
    double module = 0, raw = 0;
};
std::map<std::string, Timing> g_lookups;
struct SearchTiming {
    double small = 0, large = 0;   // seconds a search
};
std::map<std::string, SearchTiming> g_searches;

// The back office's core with its product and customer modules.
class BackOffice {
public:
    explicit BackOffice(const db::Settings& s)
        : m_core(s), m_produto(std::make_unique<TdtmProduto>(m_core.nucleo())),
          m_produtos(std::make_unique<TdmProdutos>(m_core.nucleo(), *m_produto)),
          m_clientes(std::make_unique<Tdmclientes>(m_core.nucleo()))
    {
    }
    TdtmProduto& produto() { return *m_produto; }
    TdmProdutos& produtos() { return *m_produtos; }
    Tdmclientes& clientes() { return *m_clientes; }
    TNucleo& nucleo() { return m_core.nucleo(); }

private:
    benchsupport::BackOfficeCore m_core;
    std::unique_ptr<TdtmProduto> m_produto;
    std::unique_ptr<TdmProdutos> m_produtos;
    std::unique_ptr<Tdmclientes> m_clientes;
};

enum class Kind { Barcode, ProductId };

QString code(Kind k, int i) { return k == Kind::Barcode ? barcode(i) : productId(i); }

// Both ways side by side: five rounds, each the C library's pass and then
// the module's over the same codes (both warmed first, so the same pages
// are in the cache); each way's best round counts, so a moment of load on
// the machine weighs on neither.
template <typename Lookups>
void sideBySide(benchmark::State& state, const db::Settings& settings, Lookups& raw, int products, const std::string& key, Kind kind)
{
    BackOffice office(settings);
    const QList<int> codes = sample(kLookups, products, 20251219);
    std::vector<std::string> texts;
    for (int i : codes)
        texts.push_back(code(kind, i).toStdString());
    const std::string store = "01";
    auto rawPass = [&] {
        for (const std::string& c : texts)
            if (raw.lookup(store, c).size() != 1)
                throw std::runtime_error("product not found: " + c);
    };
    auto modulePass = [&] {
        for (int i : codes)
            if (office.produto().LookupProductInStore(code(kind, i), u"01"_s) != 1)
                throw std::runtime_error("product not found: " + code(kind, i).toStdString());
    };
    auto seconds = [](const auto& pass) {
        const auto t0 = std::chrono::steady_clock::now();
        pass();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    };
    rawPass();
    modulePass();
    for (auto _ : state) {
        double bestRaw = 0, bestModule = 0;
        for (int round = 0; round < 5; ++round) {
            const double r = seconds(rawPass), m = seconds(modulePass);
            bestRaw = round == 0 ? r : std::min(bestRaw, r);
            bestModule = round == 0 ? m : std::min(bestModule, m);
        }
        g_lookups[key].raw = bestRaw;
        g_lookups[key].module = bestModule;
    }
    state.SetItemsProcessed(state.iterations() * kLookups * 10);
}

// Seconds a search: 200 searches by the start of a line's name, and 200 by
// part of a customer's name, each finding its own rows.
void searches(const db::Settings& settings, int n, double& productSeconds, double& customerSeconds)
{
    BackOffice office(settings);
    const QList<int> lines = sample(kSearches, n / 4, 7), customers = sample(kSearches, n, 11);
    auto productSearch = [&](int line) {
        TdtmProduto::ProductSearch s;
        s.L = db::likeStartsWith(lineWord(line) + u" CAM"_s);
        if (office.produto().OpenProductSearch(s) != 4)
            throw std::runtime_error("product search: " + lineWord(line).toStdString());
    };
    auto customerSearch = [&](int c) {
        if (office.clientes().OpenCustomerSearch(db::likeContains(customerWord(c) + u" da silva"_s)) != 1)
            throw std::runtime_error("customer search: " + customerWord(c).toStdString());
    };
    productSearch(lines.first());   // the statements prepared, the pages read once
    customerSearch(customers.first());
    auto t0 = std::chrono::steady_clock::now();
    for (int l : lines)
        productSearch(l);
    productSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / kSearches;
    t0 = std::chrono::steady_clock::now();
    for (int c : customers)
        customerSearch(c);
    customerSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / kSearches;
}

void build(const db::Settings& settings, const QString& name, int n)
{
    const auto t0 = std::chrono::steady_clock::now();
    {
        QSqlDatabase db = db::open(settings, u"bench-setup"_s);
        schema::createCurrentDatabase(db);
        seed(db, n);
    }
    db::close(u"bench-setup"_s);
    std::printf("%s: %d products, %d stock rows and %d customers written in %.1f s\n", qPrintable(name), n, n * int(kStores.size()), n,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
}

std::map<std::string, Timing> g_searchRules;

// ---------------------------------------------------------------- searches

constexpr int kSearchProducts = 100000;
constexpr int kBrands = 50, kSectors = 20, kWords = 100;

QString lineCode(int i) { return QString::number(i).rightJustified(6, u'0'); }

// Plain products: line = model = product, a stock row in two stores; names
// of kWords words (one in a hundred is "CAMISA ..."), 50 brands, 20 sectors,
// one stock in fifty at zero; 2,000 open sales reserve one unit each and
// 50,000 issued sale lines are history.
void seedSearchCatalogue(QSqlDatabase db)
{
    using testrows::insertSeries;
    using testrows::padded;
    const db::Dialect d = db::Dialect::of(db);
    db::Transaction tx(db);
    const QString code = padded(d, QString(), u"x"_s, 6);
    const QString word = u"CASE x % 100 WHEN 7 THEN 'CAMISA' ELSE 'ARTIGO' || CAST(x % 100 AS TEXT) END"_s;
    insertSeries(db, u"Marcas"_s, {{u"Codmar"_s, padded(d, u"M"_s, u"x"_s, 3)}, {u"Descri"_s, padded(d, u"MARCA "_s, u"x"_s, 2)}},
                 kBrands);
    insertSeries(db, u"Grupos"_s, {{u"Codgrp"_s, padded(d, u"G"_s, u"x"_s, 3)}, {u"Desgrp"_s, padded(d, u"SETOR "_s, u"x"_s, 2)}},
                 kSectors);
    insertSeries(db, u"Segmento"_s, {{u"Codseg"_s, u"'S01'"_s}, {u"Nomseg"_s, u"'GERAL'"_s}}, 1);
    insertSeries(db, u"Linhas"_s,
                 {{u"Codlin"_s, code}, {u"Codprd"_s, padded(d, u"789"_s, u"x"_s, 10)},
                  {u"Nomlin"_s, word + u" || ' ' || CAST(x AS TEXT)"_s}, {u"Reffab"_s, padded(d, u"REF "_s, u"(x % 5000)"_s, 4)},
                  {u"Und"_s, u"'UN'"_s}, {u"Codmar"_s, padded(d, u"M"_s, u"(x % 50 + 1)"_s, 3)},
                  {u"Codgrp"_s, padded(d, u"G"_s, u"(x % 20 + 1)"_s, 3)}, {u"Codseg"_s, u"'S01'"_s}},
                 kSearchProducts);
    insertSeries(db, u"Modelo"_s, {{u"Codmod"_s, code}, {u"Codlin"_s, code}}, kSearchProducts);
    insertSeries(db, u"Prodto"_s,
                 {{u"Codprd"_s, padded(d, u"789"_s, u"x"_s, 10)}, {u"Cod_Produto"_s, code}, {u"Codlin"_s, code}, {u"CodMod"_s, code},
                  {u"QtdCaixa"_s, u"10000"_s}},
                 kSearchProducts);
    for (const QString& store : {u"01"_s, u"02"_s})
        insertSeries(db, u"Estoq"_s,
                     {{u"Codloj"_s, u'\'' + store + u'\''}, {u"Codprd"_s, padded(d, u"789"_s, u"x"_s, 10)},
                      {u"Cod_Produto"_s, code}, {u"Codlin"_s, code}, {u"Atual"_s, u"(x % 50) * 10000"_s},
                      {u"PrecoVenda"_s, u"(x % 300 + 1) * 10000"_s}, {u"PrecoVenda2"_s, u"(x % 300 + 1) * 9000"_s},
                      {u"Endereco"_s, u"'CORREDOR ' || CAST(x % 40 AS TEXT)"_s}},
                     kSearchProducts);
    // sales: the first 2,000 open, the rest issued
    const QString number = padded(d, QString(), u"x"_s, 6);
    const QString issued = u"CASE WHEN x <= 2000 THEN 0 ELSE 1 END"_s;
    insertSeries(db, u"Notven"_s,
                 {{u"Numnfi"_s, number}, {u"Codloj"_s, u"'01'"_s}, {u"Dtanfi"_s, d.currentDateTime()}, {u"Status"_s, u"1"_s},
                  {u"Cupom"_s, issued}, {u"Cancelado"_s, u"0"_s}},
                 52000);
    db::exec(db, u"INSERT INTO Iteven (Numnfi, DTASAI, Codloj, Status, ITENS, Codprd, Quanti, entsai) "
                 "SELECT Numnfi, Dtanfi, Codloj, Status, 10000, '789' || substr(Numnfi, 1, 6) || '0000', 10000, 'S' FROM Notven"_s);
    tx.commit();
    db::exec(db, u"ANALYZE"_s);
}

struct SearchCase {
    const char* name;
    productsearch::Member member;
    std::function<productsearch::Fields(int round)> fields;
    int rounds;
};

QList<SearchCase> searchCases()
{
    auto f = [](std::function<void(productsearch::Fields&, int)> set) {
        return [set](int round) {
            productsearch::Fields x;
            set(x, round);
            return x;
        };
    };
    return {
        {"detailed by code", productsearch::Member::Detailed, f([](auto& x, int r) { x.code = lineCode(1 + r * 97 % kSearchProducts); }),
         500},
        {"quick by code", productsearch::Member::Quick, f([](auto& x, int r) { x.code = lineCode(1 + r * 89 % kSearchProducts); }),
         500},
        {"quick by description", productsearch::Member::Quick, f([](auto& x, int) { x.code = u"CAMISA"_s; }), 10},
        {"partial by brand and sector", productsearch::Member::Partial, f([](auto& x, int r) {
             x.brand = u"MARCA %1"_s.arg(1 + r % kBrands, 2, 10, QLatin1Char('0'));
             x.sector = u"SETOR %1"_s.arg(1 + r % kSectors, 2, 10, QLatin1Char('0'));
         }),
         10},
        {"detailed only zeroed", productsearch::Member::Detailed, f([](auto& x, int) { x.zeroed = true; }), 5},
        {"parts by reference", productsearch::Member::Parts, f([](auto& x, int r) { x.reference = u"REF %1"_s.arg(r % 5000, 4, 10, QLatin1Char('0')); }),
         10},
    };
}

productsearch::Settings searchSettings()
{
    productsearch::Settings s;
    s.store = u"01"_s;
    return s;
}

void searchThroughRules(benchmark::State& state, const db::Settings& settings, const std::string& key, const SearchCase& c)
{
    BackOffice office(settings);
    productsearch::SearchRules rules(c.member, office.nucleo(), office.produto(), office.produtos(), searchSettings());
    for (int r = 0; r < c.rounds; ++r)   // the same pages in the cache for both ways
        rules.search(c.fields(r));
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int r = 0; r < c.rounds; ++r)
            if (rules.search(c.fields(r)) < 0 && c.member != productsearch::Member::Parts)
                throw std::runtime_error(std::string("nothing found: ") + c.name);
        g_searchRules[key].module = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.SetItemsProcessed(state.iterations() * c.rounds);
}

void searchBare(benchmark::State& state, const db::Settings& settings, const std::string& key, const SearchCase& c)
{
    const QString conn = QString::fromStdString("bench-search-" + key);
    {
        QSqlDatabase db = db::open(settings, conn);
        const db::Dialect d = db::Dialect::of(db);
        auto run = [&](int r) {
            const TdtmProduto::Statement st =
                TdtmProduto::ProductSearchStatement(d, productsearch::parameters(c.member, c.fields(r), searchSettings()));
            db::Prepared q(db, st.sql);
            QSqlQuery& rows = q.exec(st.params);
            QList<QSqlRecord> out;
            while (rows.next())
                out << rows.record();
            return out.size();
        };
        for (int r = 0; r < c.rounds; ++r)
            run(r);
        for (auto _ : state) {
            const auto t0 = std::chrono::steady_clock::now();
            for (int r = 0; r < c.rounds; ++r)
                run(r);
            g_searchRules[key].raw = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        }
        state.SetItemsProcessed(state.iterations() * c.rounds);
    }
    db::close(conn);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    const BenchEngines large(u"bench_product_lookup"_s), small(u"bench_product_lookup_small"_s, u"small.db"_s);
    std::vector<std::unique_ptr<SqliteLookups>> sqliteRaw;
    std::vector<std::unique_ptr<PostgresLookups>> postgresRaw;
    for (size_t e = 0; e < large.list().size(); ++e) {
        const auto& [name, settings] = large.list().at(e);
        build(small.list().at(e).second, name + u" (small)"_s, kSmall);
        build(settings, name, kLarge);
        const std::string engine = name.toStdString();
        double productSmall = 0, customerSmall = 0, productLarge = 0, customerLarge = 0;
        searches(small.list().at(e).second, kSmall, productSmall, customerSmall);
        searches(settings, kLarge, productLarge, customerLarge);
        g_searches[engine + "/product search by the start of the name"] = {productSmall, productLarge};
        g_searches[engine + "/customer search by part of the name"] = {customerSmall, customerLarge};
        if (settings.engine == db::Engine::SQLite)
            sqliteRaw.push_back(std::make_unique<SqliteLookups>(settings.database));
        else
            postgresRaw.push_back(std::make_unique<PostgresLookups>(settings));
        for (const Kind kind : {Kind::Barcode, Kind::ProductId}) {
            const std::string key = engine + (kind == Kind::Barcode ? "/bar code" : "/internal code");
            const std::string label = engine + (kind == Kind::Barcode ? "/Barcode" : "/ProductId");
            if (settings.engine == db::Engine::SQLite) {
                SqliteLookups* raw = sqliteRaw.back().get();
                benchmark::RegisterBenchmark(("SideBySide/" + label).c_str(), [s = settings, raw, key, kind](benchmark::State& st) {
                    sideBySide(st, s, *raw, kLarge, key, kind);
                })->Unit(benchmark::kMillisecond)->Iterations(1);
            } else {
                PostgresLookups* raw = postgresRaw.back().get();
                benchmark::RegisterBenchmark(("SideBySide/" + label).c_str(), [s = settings, raw, key, kind](benchmark::State& st) {
                    sideBySide(st, s, *raw, kLarge, key, kind);
                })->Unit(benchmark::kMillisecond)->Iterations(1);
            }
        }
    }
    // the searches show no wait notice here
    prompts::install(std::make_shared<ConsoleResponder>([](const QString&) {}));
    const BenchEngines searchEngines(u"bench_product_search"_s);
    for (const auto& [name, settings] : searchEngines.list()) {
        const double seconds = benchsupport::createAndSeed(settings, seedSearchCatalogue);
        std::printf("%s: search catalogue of %d products written in %.1f s\n", qPrintable(name), kSearchProducts, seconds);
        for (const SearchCase& c : searchCases()) {
            const std::string key = name.toStdString() + "/search " + c.name;
            benchmark::RegisterBenchmark(("BareSearch/" + key).c_str(),
                                         [s = settings, key, c](benchmark::State& st) { searchBare(st, s, key, c); })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
            benchmark::RegisterBenchmark(("SearchRules/" + key).c_str(),
                                         [s = settings, key, c](benchmark::State& st) { searchThroughRules(st, s, key, c); })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    sqliteRaw.clear();
    postgresRaw.clear();
    for (const auto& [key, t] : g_lookups)
        if (t.raw > 0 && t.module > 0)
            std::printf("%s: %d lookups through TdtmProduto / the engine's C library: %.2fx (%.3f s / %.3f s; goal <= 1.10x)\n", key.c_str(), kLookups,
                        t.module / t.raw, t.module, t.raw);
    for (const auto& [key, t] : g_searches)
        std::printf("%s: %.2f ms at %d rows, %.2f ms at %d rows: %.2fx (goal <= 3.00x)\n", key.c_str(), t.small * 1000, kSmall, t.large * 1000, kLarge,
                    t.large / t.small);
    for (const auto& [key, t] : g_searchRules)
        if (t.raw > 0 && t.module > 0)
            std::printf("%s: through the search rules / bare: %.2fx (%.3f s / %.3f s; goal <= 1.20x)\n", key.c_str(), t.module / t.raw, t.module, t.raw);
    return 0;
}
