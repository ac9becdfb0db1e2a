// Product lookups and name searches of the back office on a catalogue of
// 1,000,000 products (250,000 lines, stock rows in 3 stores) and 1,000,000
// customers.
//
//  - 10,000 lookups by bar code and 10,000 by internal code through
//    TdtmProduto::LookupProductInStore, beside the same lookups written
//    against the engine's own C library (the SQLite C API, libpq) on the
//    module's own connection, the two ways interleaved in chunks of 100
//    codes and each way's best pass taken; prints the ratios (goal: at most
//    1.1). Both run
//    the very same statement text (TdtmProduto::LookupInStoreStatement),
//    prepared once, bind the store, the code and the code again, and read
//    every column of the row found: the module into its rows of named values
//    (QSqlRecord, QVariant), sorted by the product's name (on PostgreSQL by
//    the statement; on SQLite, where a lookup finds one row, in the program
//    when it finds more), the baseline into strings, sorted alike. Each way
//    is given its codes in its own form (QString, std::string) made before.
//  - The product search by the start of the name (TdtmProduto's
//    OpenProductSearch) and the customer search by part of the name
//    (Tdmclientes::OpenCustomerSearch), 200 of each, on that database and on
//    one of 10,000 products and customers, each search made on both in turn;
//    prints the cost of a search on each and the ratio (goal: at most 3).
// Then the product searches (detailed, quick, partial and parts, by code,
// description, brand and sector, reference and "Somente Zerados") over a
// catalogue of 100,000 plain products with open and issued sales, each
// through the search rules beside the same work written against the
// engine's C library on the rules' own connection, interleaved search by
// search, the median of the ratios of the searches made side by side (goal:
// at most 1.2; a line whose first and second half of the passes disagree by
// more than 0.1 says it is unsteady). Both build the search's statement from the
// same fields (TdtmProduto::ProductSearchStatement), run it prepared once
// for its text (on PostgreSQL planned once for every value when it searches
// by the name, as the rules plan it), read every row with its columns, and
// then do the rules' work on every row: the stock, reservation and available
// quantities as exact amounts, the wholesale price as the box quantity times
// the second price (its two columns then dropped), and the texts cut to
// their columns' widths. The rules also show and close the wait notice and
// keep the rows as named values.
// Then a catalogue written row by row, as an import writes it: 4 lines, a
// model for every 4 products and the products, one INSERT a row through
// the SQL layer (its kept statements, as the till's load of the catalogue
// writes them) in one transaction, 2,000 and 20,000 products in turns
// (new lines each time), in six passes, the two sizes' order turned at
// each; prints the cost of a product at 20,000 against its cost at 2,000,
// the median over the passes of each pass's ratio (a set of 2,000 takes
// half a second: the load of a shared machine moves one by a tenth either
// way) (goal: at most 2: what the catalogue keeps besides the rows, such
// as the codes it holds inactive, must not grow with the products a line
// already holds).
// SQLite always; the PostgreSQL server of TEST_PG_DSN as well when it is set.
// Each database is written when the first benchmark that needs it runs, so
// --benchmark_filter runs a part alone.

#include "backoffice/registers/Tdmclientes.h"
#include "backoffice/stock/TdtmProduto.h"
#include "backoffice/stock/products/ProductSearch.h"
#include "backoffice/stock/products/TdmProdutos.h"
#include "bench/PeakMemory.h"
#include "bench/BenchBackOffice.h"
#include "bench/BenchEngines.h"
#include "bench/Median.h"
#include "bench/NativeSql.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Prompt.h"
#include "core/Tconexao.h"
#include "core/TextFold.h"
#include "schema/CreateDatabase.h"
#include "schema/testing/TableRows.h"

#include <QCoreApplication>
#include <QSqlDriver>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <charconv>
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

using Row = std::vector<std::string>;

// The engine's own handle of a connection of the SQL layer.
sqlite3* sqliteHandle(const QSqlDatabase& db)
{
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        throw std::runtime_error("no SQLite handle");
    return *static_cast<sqlite3* const*>(v.constData());
}
PGconn* pgHandle(const QSqlDatabase& db)
{
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || (qstrcmp(v.typeName(), "PGconn*") != 0 && qstrcmp(v.typeName(), "pg_conn*") != 0))
        throw std::runtime_error("no PostgreSQL handle");
    return *static_cast<PGconn* const*>(v.constData());
}

// The rows a lookup found in the order of the product's name, compared as
// the module compares them (a code finds one row here: nothing to sort).
void sortByName(std::vector<Row>& rows, size_t column)
{
    if (rows.size() > 1)
        std::stable_sort(rows.begin(), rows.end(), [column](const Row& a, const Row& b) {
            return textfold::compare(QString::fromStdString(a[column]), QString::fromStdString(b[column])) < 0;
        });
}

// The lookups through the SQLite C API.
class SqliteLookups {
public:
    explicit SqliteLookups(const QSqlDatabase& db) : m_db(sqliteHandle(db))
    {
        const QByteArray sql = TdtmProduto::LookupInStoreStatement(db::Dialect::of(db)).toUtf8();
        if (sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &m_stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
    }
    ~SqliteLookups() { sqlite3_finalize(m_stmt); }
    std::vector<Row> lookup(const std::string& store, const std::string& code)
    {
        sqlite3_bind_text(m_stmt, 1, store.c_str(), int(store.size()), SQLITE_STATIC);
        sqlite3_bind_text(m_stmt, 2, code.c_str(), int(code.size()), SQLITE_STATIC);
        sqlite3_bind_text(m_stmt, 3, code.c_str(), int(code.size()), SQLITE_STATIC);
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
        sortByName(rows, 20);
        return rows;
    }

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
};

// The lookups through libpq.
class PostgresLookups {
public:
    explicit PostgresLookups(const QSqlDatabase& db) : m_conn(pgHandle(db))
    {
        // the statement sorts the rows found here
        PGresult* r = PQprepare(m_conn, "bench_lookup", nativesql::numbered(TdtmProduto::LookupInStoreStatement(db::Dialect::of(db)).toStdString()).c_str(), 3,
                                nullptr);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        if (!ok)
            throw std::runtime_error(PQerrorMessage(m_conn));
    }
    ~PostgresLookups()
    {
        PQclear(PQexec(m_conn, "DEALLOCATE bench_lookup"));
    }
    std::vector<Row> lookup(const std::string& store, const std::string& code)
    {
        const char* values[3] = {store.c_str(), code.c_str(), code.c_str()};
        PGresult* r = PQexecPrepared(m_conn, "bench_lookup", 3, values, nullptr, nullptr, 0);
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

template <typename Pass>
double seconds(const Pass& pass)
{
    const auto t0 = std::chrono::steady_clock::now();
    pass();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

QString code(Kind k, int i) { return k == Kind::Barcode ? barcode(i) : productId(i); }

// Both ways side by side on the module's connection, interleaved: the codes
// in chunks of 100, each chunk looked up both ways (which goes first
// alternating), each way's time summed over the chunks, so a moment of load
// on the shared machine weighs on both alike; five such passes after one to
// warm both, each way's best pass counting.
template <typename Lookups>
void sideBySide(benchmark::State& state, const db::Settings& settings, int products, const std::string& key, Kind kind)
{
    BackOffice office(settings);
    Lookups raw(office.nucleo().conexao().GetAdoConnection());
    const QList<int> picked = sample(kLookups, products, 20251219);
    std::vector<std::string> texts;
    QStringList codes;
    for (int i : picked) {
        codes << code(kind, i);
        texts.push_back(codes.last().toStdString());
    }
    const std::string store = "01";
    const QString storeText = u"01"_s;
    auto rawChunk = [&](size_t from, size_t to) {
        for (size_t k = from; k < to; ++k)
            if (raw.lookup(store, texts[k]).size() != 1)
                throw std::runtime_error("product not found: " + texts[k]);
    };
    auto moduleChunk = [&](size_t from, size_t to) {
        for (size_t k = from; k < to; ++k)
            if (office.produto().LookupProductInStore(codes[qsizetype(k)], storeText) != 1)
                throw std::runtime_error("product not found: " + texts[k]);
    };
    rawChunk(0, texts.size());
    moduleChunk(0, texts.size());
    for (auto _ : state) {
        double bestRaw = 0, bestModule = 0;
        for (int pass = 0; pass < 5; ++pass) {
            double r = 0, m = 0;
            for (size_t from = 0, chunk = 0; from < texts.size(); from += 100, ++chunk) {
                const size_t to = std::min(texts.size(), from + 100);
                if (chunk % 2 == 0) {
                    r += seconds([&] { rawChunk(from, to); });
                    m += seconds([&] { moduleChunk(from, to); });
                } else {
                    m += seconds([&] { moduleChunk(from, to); });
                    r += seconds([&] { rawChunk(from, to); });
                }
            }
            bestRaw = pass == 0 ? r : std::min(bestRaw, r);
            bestModule = pass == 0 ? m : std::min(bestModule, m);
        }
        g_lookups[key].raw = bestRaw;
        g_lookups[key].module = bestModule;
    }
    state.SetItemsProcessed(state.iterations() * kLookups * 10);
}

// Seconds a search on each database: 200 searches by the start of a line's
// name, and 200 by part of a customer's name, each finding its own rows;
// each search made on both databases in turn (which goes first
// alternating), so a moment of load on the machine or the server weighs on
// both alike.
void searches(const db::Settings& smallSettings, const db::Settings& largeSettings, SearchTiming& product, SearchTiming& customer)
{
    BackOffice small(smallSettings), large(largeSettings);
    const QList<int> smallLines = sample(kSearches, kSmall / 4, 7), smallCustomers = sample(kSearches, kSmall, 11);
    const QList<int> largeLines = sample(kSearches, kLarge / 4, 7), largeCustomers = sample(kSearches, kLarge, 11);
    auto productSearch = [](BackOffice& office, int line) {
        TdtmProduto::ProductSearch s;
        s.L = db::likeStartsWith(lineWord(line) + u" CAM"_s);
        if (office.produto().OpenProductSearch(s) != 4)
            throw std::runtime_error("product search: " + lineWord(line).toStdString());
    };
    auto customerSearch = [](BackOffice& office, int c) {
        if (office.clientes().OpenCustomerSearch(db::likeContains(customerWord(c) + u" da silva"_s)) != 1)
            throw std::runtime_error("customer search: " + customerWord(c).toStdString());
    };
    // the statements prepared, the pages read once
    productSearch(small, smallLines.first());
    productSearch(large, largeLines.first());
    customerSearch(small, smallCustomers.first());
    customerSearch(large, largeCustomers.first());
    product = customer = SearchTiming();
    for (int k = 0; k < kSearches; ++k) {
        if (k % 2 == 0) {
            product.small += seconds([&] { productSearch(small, smallLines[k]); });
            product.large += seconds([&] { productSearch(large, largeLines[k]); });
        } else {
            product.large += seconds([&] { productSearch(large, largeLines[k]); });
            product.small += seconds([&] { productSearch(small, smallLines[k]); });
        }
        if (k % 2 == 0) {
            customer.small += seconds([&] { customerSearch(small, smallCustomers[k]); });
            customer.large += seconds([&] { customerSearch(large, largeCustomers[k]); });
        } else {
            customer.large += seconds([&] { customerSearch(large, largeCustomers[k]); });
            customer.small += seconds([&] { customerSearch(small, smallCustomers[k]); });
        }
    }
    for (SearchTiming* t : {&product, &customer}) {
        t->small /= kSearches;
        t->large /= kSearches;
    }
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
    std::fflush(stdout);
}

std::map<std::string, Timing> g_searchRules;
std::map<std::string, std::vector<double>> g_searchRatios;   // each pass's ratio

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
    // the notes' statistics taken before their items are written: each
    // item's reservation trigger reaches its note by the note's key, and a
    // planner that takes the table for empty may read the store's every
    // note for each item instead
    if (d.isPostgres())
        db::exec(db, u"ANALYZE Notven"_s);
    db::exec(db, u"INSERT INTO Iteven (Numnfi, DTASAI, Codloj, Status, ITENS, Codprd, Quanti, entsai) "
                 "SELECT Numnfi, Dtanfi, Codloj, Status, 10000, '789' || substr(Numnfi, 1, 6) || '0000', 10000, 'S' FROM Notven"_s);
    tx.commit();
    // the statistics, and on PostgreSQL the tables' pages marked as all
    // visible, before any search is planned: the server's own vacuum of the
    // rows just written, at a moment of its own, lets a search planned after
    // it read by index alone where one planned before it does not, and the
    // two ways, planned at other moments, then meet unlike plans
    db::exec(db, d.isPostgres() ? u"VACUUM ANALYZE"_s : u"ANALYZE"_s);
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
         100},
        {"quick by code", productsearch::Member::Quick, f([](auto& x, int r) { x.code = lineCode(1 + r * 89 % kSearchProducts); }),
         100},
        {"quick by description", productsearch::Member::Quick, f([](auto& x, int) { x.code = u"CAMISA"_s; }), 6},
        {"partial by brand and sector", productsearch::Member::Partial, f([](auto& x, int r) {
             x.brand = u"MARCA %1"_s.arg(1 + r % kBrands, 2, 10, QLatin1Char('0'));
             x.sector = u"SETOR %1"_s.arg(1 + r % kSectors, 2, 10, QLatin1Char('0'));
         }),
         6},
        {"detailed only zeroed", productsearch::Member::Detailed, f([](auto& x, int) { x.zeroed = true; }), 4},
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

// A value of a search's row read through the C library: null, a whole
// number (SQLite) or text.
struct Cell {
    enum Kind { Null, Integer, Text } kind = Null;
    int64_t integer = 0;
    std::string text;
};
using SearchRow = std::vector<Cell>;

// The rules' work on the rows of a search, in plain code over the columns'
// places: the quantities as exact amounts, the wholesale price (box
// quantity times the second price, those two columns dropped), the texts
// cut to their widths in characters.
void finishRows(const std::vector<std::string>& columns, std::vector<SearchRow>& rows, bool plainProducts)
{
    auto place = [&](const char* name) {
        for (size_t i = 0; i < columns.size(); ++i)
            if (qstricmp(columns[i].c_str(), name) == 0)
                return int(i);
        return -1;
    };
    auto exact = [](const Cell& c) {
        if (c.kind == Cell::Integer)
            return Money::fromRaw(c.integer);
        if (c.kind == Cell::Null)
            return Money();
        int64_t n = 0;
        const auto [end, error] = std::from_chars(c.text.data(), c.text.data() + c.text.size(), n);
        if (error == std::errc() && end == c.text.data() + c.text.size())
            return Money::fromRaw(n);
        return Money::fromDb(QString::fromStdString(c.text));
    };
    auto amount = [](Money m) {
        Cell c;
        c.kind = Cell::Integer;
        c.integer = m.raw();
        return c;
    };
    std::vector<int> quantities;
    for (const char* f : {"Atual", "Reserva", "Disponivel"})
        quantities.push_back(place(f));
    const int box = place("qtdcaixa_"), wholesale = place("precovenda2_");
    // the places after the two columns dropped
    std::vector<std::string> kept;
    for (size_t i = 0; i < columns.size(); ++i)
        if (!plainProducts || (int(i) != box && int(i) != wholesale))
            kept.push_back(columns[i]);
    std::vector<std::pair<int, size_t>> widths;
    for (const auto& [name, width] : std::initializer_list<std::pair<const char*, size_t>>{
             {"Codprd", 20}, {"Codlin", 6}, {"Und", 6}, {"Nomlin", 250}, {"Descri", 30}, {"Endereco", 200}, {"Reffab", 60},
             {"Codmod", 10}, {"Cod_produto", 10}, {"Nomcor", 50}, {"Tam", 50}, {"Codloj", 4}, {"Produto", 250},
             {"nomseg", 50}, {"Desgrp", 50}})
        for (size_t i = 0; i < kept.size(); ++i)
            if (qstricmp(kept[i].c_str(), name) == 0) {
                widths.push_back({int(i), width});
                break;
            }
    for (SearchRow& r : rows) {
        for (int q : quantities)
            if (q >= 0)
                r[size_t(q)] = amount(exact(r[size_t(q)]));
        if (plainProducts && box >= 0 && wholesale >= 0) {
            Cell price;
            if (r[size_t(wholesale)].kind != Cell::Null)
                price = amount(exact(r[size_t(box)]).mul(exact(r[size_t(wholesale)])));
            r.erase(r.begin() + std::max(box, wholesale));
            r.erase(r.begin() + std::min(box, wholesale));
            r.push_back(std::move(price));
        }
        for (const auto& [i, width] : widths) {
            std::string& t = r[size_t(i)].text;
            if (r[size_t(i)].kind != Cell::Text)
                continue;
            // the first width characters of the UTF-8 text
            size_t chars = 0, at = 0;
            while (at < t.size() && chars < width) {
                ++chars;
                ++at;
                while (at < t.size() && (static_cast<unsigned char>(t[at]) & 0xC0) == 0x80)
                    ++at;
            }
            t.resize(at);
        }
    }
}

// The searches' statements through the engine's C library on a connection
// of the SQL layer, each text prepared once.
class RawSearches {
public:
    explicit RawSearches(const QSqlDatabase& db) : m_sqlite(db::engineOf(db) == db::Engine::SQLite)
    {
        if (m_sqlite)
            m_lite = sqliteHandle(db);
        else
            m_pg = pgHandle(db);
    }
    ~RawSearches()
    {
        for (const auto& [sql, stmt] : m_liteStatements)
            sqlite3_finalize(stmt);
        for (const auto& [sql, name] : m_pgStatements)
            PQclear(PQexec(m_pg, ("DEALLOCATE " + name).c_str()));
        if (m_generic)
            PQclear(PQexec(m_pg, "RESET plan_cache_mode"));
    }
    // The rows of the statement and the names of its columns.
    std::vector<SearchRow> run(const TdtmProduto::Statement& st, bool generic, std::vector<std::string>& columns)
    {
        std::vector<SearchRow> rows;
        if (m_sqlite) {
            sqlite3_stmt*& stmt = m_liteStatements[st.sql];
            if (!stmt) {
                const QByteArray sql = st.sql.toUtf8();
                if (sqlite3_prepare_v2(m_lite, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK)
                    throw std::runtime_error(sqlite3_errmsg(m_lite));
            }
            for (int i = 0; i < st.params.size(); ++i) {
                const QVariant& v = st.params.at(i);
                if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) {
                    sqlite3_bind_int64(stmt, i + 1, v.toLongLong());
                } else {
                    const QByteArray t = v.toString().toUtf8();
                    sqlite3_bind_text(stmt, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
                }
            }
            const int n = sqlite3_column_count(stmt);
            columns.clear();
            for (int i = 0; i < n; ++i)
                columns.emplace_back(sqlite3_column_name(stmt, i));
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                SearchRow r(static_cast<size_t>(n));
                for (int i = 0; i < n; ++i) {
                    Cell& c = r[size_t(i)];
                    switch (sqlite3_column_type(stmt, i)) {
                    case SQLITE_NULL:
                        break;
                    case SQLITE_INTEGER:
                        c.kind = Cell::Integer;
                        c.integer = sqlite3_column_int64(stmt, i);
                        break;
                    default:
                        c.kind = Cell::Text;
                        c.text.assign(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)), size_t(sqlite3_column_bytes(stmt, i)));
                    }
                }
                rows.push_back(std::move(r));
            }
            sqlite3_reset(stmt);
            return rows;
        }
        if (generic != m_generic) {
            PQclear(PQexec(m_pg, generic ? "SET plan_cache_mode = force_generic_plan" : "RESET plan_cache_mode"));
            m_generic = generic;
        }
        std::string& name = m_pgStatements[st.sql];
        if (name.empty()) {
            name = "bench_search_" + std::to_string(m_pgStatements.size());
            PGresult* r = PQprepare(m_pg, name.c_str(), nativesql::numbered(st.sql.toStdString()).c_str(), 0, nullptr);
            const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
            PQclear(r);
            if (!ok)
                throw std::runtime_error(PQerrorMessage(m_pg));
        }
        std::vector<QByteArray> texts;
        std::vector<const char*> values;
        for (const QVariant& v : st.params)
            texts.push_back(v.toString().toUtf8());
        for (const QByteArray& t : texts)
            values.push_back(t.constData());
        PGresult* r = PQexecPrepared(m_pg, name.c_str(), int(values.size()), values.data(), nullptr, nullptr, 0);
        if (PQresultStatus(r) != PGRES_TUPLES_OK) {
            const std::string message = PQresultErrorMessage(r);
            PQclear(r);
            throw std::runtime_error(message);
        }
        const int n = PQnfields(r);
        columns.clear();
        for (int i = 0; i < n; ++i)
            columns.emplace_back(PQfname(r, i));
        for (int t = 0; t < PQntuples(r); ++t) {
            SearchRow row(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i)
                if (!PQgetisnull(r, t, i)) {
                    row[size_t(i)].kind = Cell::Text;
                    row[size_t(i)].text.assign(PQgetvalue(r, t, i), size_t(PQgetlength(r, t, i)));
                }
            rows.push_back(std::move(row));
        }
        PQclear(r);
        return rows;
    }

private:
    bool m_sqlite;
    sqlite3* m_lite = nullptr;
    PGconn* m_pg = nullptr;
    bool m_generic = false;
    std::map<QString, sqlite3_stmt*> m_liteStatements;
    std::map<QString, std::string> m_pgStatements;
};

// Both ways side by side on the rules' connection, interleaved: each search
// made both ways (which goes first alternating), each way's time summed over
// the searches; passes after one to warm both, the median of the passes'
// ratios counting.
void searchSideBySide(benchmark::State& state, const db::Settings& settings, const std::string& key, const SearchCase& c)
{
    BackOffice office(settings);
    productsearch::SearchRules rules(c.member, office.nucleo(), office.produto(), office.produtos(), searchSettings());
    RawSearches raw(office.nucleo().conexao().GetAdoConnection());
    const db::Dialect d = db::Dialect::of(office.nucleo().conexao().GetAdoConnection());
    std::vector<int> found(size_t(c.rounds), -1);
    auto rawSearch = [&](int r) {
        std::vector<std::string> columns;
        const TdtmProduto::ProductSearch p = productsearch::parameters(c.member, c.fields(r), searchSettings());
        const bool byName = p.Pv.isEmpty() && !std::all_of(p.L.cbegin(), p.L.cend(), [](QChar ch) { return ch == u'%'; });
        std::vector<SearchRow> rows = raw.run(TdtmProduto::ProductSearchStatement(d, p), byName, columns);
        finishRows(columns, rows, p.Tipo == 0);
        if (found[size_t(r)] < 0)
            found[size_t(r)] = int(rows.size());
        else if (found[size_t(r)] != int(rows.size()))
            throw std::runtime_error(std::string("rows differ: ") + c.name);
    };
    auto rulesSearch = [&](int r) {
        const int shown = rules.search(c.fields(r));
        if (int(rules.rows().size()) != found[size_t(r)] || (shown < 0) != (found[size_t(r)] == 0))
            throw std::runtime_error(std::string("rows differ: ") + c.name);
    };
    for (int r = 0; r < c.rounds; ++r) {
        rawSearch(r);
        rulesSearch(r);
    }
    // the short searches (by code) take more passes; the figure is the
    // median of the rounds' ratios, each round's two searches made one
    // beside the other (which goes first alternating), so a moment of load
    // falls on both of a pair alike and a pass slowed by another program
    // weighs as its rounds
    const int passes = c.rounds >= 100 ? 21 : 5;
    for (auto _ : state) {
        std::vector<double> raw, ruled, rawRounds, ruledRounds;
        for (int pass = 0; pass < passes; ++pass) {
            double raws = 0, rules = 0;
            for (int r = 0; r < c.rounds; ++r) {
                double a = 0, b = 0;
                if ((r + pass) % 2 == 0) {
                    a = seconds([&] { rawSearch(r); });
                    b = seconds([&] { rulesSearch(r); });
                } else {
                    b = seconds([&] { rulesSearch(r); });
                    a = seconds([&] { rawSearch(r); });
                }
                raws += a;
                rules += b;
                rawRounds.push_back(a);
                ruledRounds.push_back(b);
            }
            raw.push_back(raws);
            ruled.push_back(rules);
        }
        g_searchRules[key] = {median(ruled), median(raw)};
        g_searchRatios[key] = pairRatios(ruledRounds, rawRounds);
    }
    state.SetItemsProcessed(state.iterations() * c.rounds);
}

// A job done once, when the first benchmark that needs it runs.
class Once {
public:
    explicit Once(std::function<void()> job) : m_job(std::move(job)) {}
    void operator()()
    {
        if (!m_done) {
            m_done = true;
            m_job();
        }
    }

private:
    std::function<void()> m_job;
    bool m_done = false;
};

// ---------------------------------------------------------------- catalogue writes

struct WriteTiming {
    std::vector<double> small, large;   // each pass's seconds a product
};
std::map<std::string, WriteTiming> g_writes;

constexpr int kWriteSmall = 2000, kWriteLarge = 20000, kWritePasses = 6;

// n products into 4 new lines (codes of round r), row by row in one
// transaction; seconds a product
double writeCatalogue(QSqlDatabase db, int round, int n)
{
    const QString tag = QString::number(round).rightJustified(3, u'0');
    const auto t0 = std::chrono::steady_clock::now();
    db::Transaction tx(db);
    for (int l = 0; l < 4; ++l)
        db::execAffected(db, u"INSERT INTO Linhas (Codlin, Nomlin, Und, Codmar) VALUES (?, ?, 'UN', 'M1')"_s,
                 {u"W"_s + tag + QString::number(l) + u'0', u"LINHA "_s + tag + QString::number(l)});
    for (int m = 0; m < n / 4; ++m)
        db::execAffected(db, u"INSERT INTO Modelo (Codmod, Codlin, Reffab, Descor) VALUES (?, ?, ?, 'AZUL')"_s,
                 {u"W"_s + tag + QString::number(m).rightJustified(5, u'0'), u"W"_s + tag + QString::number(m % 4) + u'0',
                  u"REF "_s + QString::number(m)});
    static const QString sizes[] = {u"P"_s, u"M"_s, u"G"_s, u"GG"_s};
    for (int i = 0; i < n; ++i) {
        const QString code = u"W"_s + tag + QString::number(i).rightJustified(6, u'0');
        db::execAffected(db, u"INSERT INTO Prodto (Codprd, Cod_Produto, Codlin, CodMod, Codtam) VALUES (?, ?, ?, ?, ?)"_s,
                 {code, code.right(7), u"W"_s + tag + QString::number((i / 4) % 4) + u'0',
                  u"W"_s + tag + QString::number(i / 4).rightJustified(5, u'0'), sizes[i % 4]});
    }
    tx.commit();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / n;
}

void catalogueWrites(const db::Settings& settings, const std::string& key)
{
    QSqlDatabase db = db::open(settings, u"bench-writes"_s);
    schema::createCurrentDatabase(db);
    testrows::insertSeries(db, u"Marcas"_s, {{u"Codmar"_s, u"'M1'"_s}, {u"Descri"_s, u"'MARCA'"_s}}, 1);
    WriteTiming& t = g_writes[key];
    int round = 0;
    for (int pass = 0; pass < kWritePasses; ++pass) {
        // (each size first in every other pass: neither always meets the
        // tables as the other has just left them)
        const bool smallFirst = pass % 2 == 0;
        const double first = writeCatalogue(db, ++round, smallFirst ? kWriteSmall : kWriteLarge);
        const double second = writeCatalogue(db, ++round, smallFirst ? kWriteLarge : kWriteSmall);
        t.small.push_back(smallFirst ? first : second);
        t.large.push_back(smallFirst ? second : first);
    }
    db = QSqlDatabase();
    db::close(u"bench-writes"_s);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // the searches show no wait notice here
    prompts::install(std::make_shared<ConsoleResponder>([](const QString&) {}));

    const BenchEngines large(u"bench_product_lookup"_s), small(u"bench_product_lookup_small"_s, u"small.db"_s);
    const BenchEngines searchEngines(u"bench_product_search"_s);
    std::vector<std::unique_ptr<Once>> jobs;
    for (size_t e = 0; e < large.list().size(); ++e) {
        const auto& [name, settings] = large.list().at(e);
        const db::Settings smallSettings = small.list().at(e).second;
        const std::string engine = name.toStdString();
        Once* catalogue = jobs.emplace_back(std::make_unique<Once>([=] {
            build(smallSettings, name + u" (small)"_s, kSmall);
            build(settings, name, kLarge);
        })).get();
        benchmark::RegisterBenchmark(("NameSearches/" + engine).c_str(), [=](benchmark::State& st) {
            (*catalogue)();
            for (auto _ : st)
                searches(smallSettings, settings, g_searches[engine + "/product search by the start of the name"],
                         g_searches[engine + "/customer search by part of the name"]);
        })->Unit(benchmark::kMillisecond)->Iterations(1);
        for (const Kind kind : {Kind::Barcode, Kind::ProductId}) {
            const std::string key = engine + (kind == Kind::Barcode ? "/bar code" : "/internal code");
            const std::string label = engine + (kind == Kind::Barcode ? "/Barcode" : "/ProductId");
            benchmark::RegisterBenchmark(("SideBySide/" + label).c_str(), [=](benchmark::State& st) {
                (*catalogue)();
                if (settings.engine == db::Engine::SQLite)
                    sideBySide<SqliteLookups>(st, settings, kLarge, key, kind);
                else
                    sideBySide<PostgresLookups>(st, settings, kLarge, key, kind);
            })->Unit(benchmark::kMillisecond)->Iterations(1);
        }
    }
    for (const auto& [name, settings] : searchEngines.list()) {
        Once* catalogue = jobs.emplace_back(std::make_unique<Once>([name, settings] {
            const double seconds = benchsupport::createAndSeed(settings, seedSearchCatalogue);
            std::printf("%s: search catalogue of %d products written in %.1f s\n", qPrintable(name), kSearchProducts, seconds);
            std::fflush(stdout);
        })).get();
        for (const SearchCase& c : searchCases()) {
            const std::string key = name.toStdString() + "/search " + c.name;
            benchmark::RegisterBenchmark(("SearchSideBySide/" + key).c_str(), [s = settings, key, c, catalogue](benchmark::State& st) {
                (*catalogue)();
                searchSideBySide(st, s, key, c);
            })->Unit(benchmark::kMillisecond)->Iterations(1);
        }
    }
    const BenchEngines writeEngines(u"bench_catalogue_writes"_s, u"writes.db"_s);
    for (const auto& [name, settings] : writeEngines.list()) {
        const std::string key = name.toStdString() + "/catalogue written row by row";
        benchmark::RegisterBenchmark(("CatalogueWrites/" + name.toStdString()).c_str(), [s = settings, key](benchmark::State& st) {
            for (auto _ : st)
                catalogueWrites(s, key);
        })->Unit(benchmark::kMillisecond)->Iterations(1);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [key, t] : g_lookups)
        if (t.raw > 0 && t.module > 0)
            std::printf("%s: %d lookups through TdtmProduto / the engine's C library: %.2fx (%.3f s / %.3f s; goal <= 1.10x)\n", key.c_str(), kLookups,
                        t.module / t.raw, t.module, t.raw);
    for (const auto& [key, t] : g_searches)
        std::printf("%s: %.2f ms at %d rows, %.2f ms at %d rows: %.2fx (goal <= 3.00x)\n", key.c_str(), t.small * 1000, kSmall, t.large * 1000, kLarge,
                    t.large / t.small);
    for (const auto& [key, t] : g_searchRules)
        if (t.raw > 0 && t.module > 0)
            std::printf("%s: through the search rules / the engine's C library: the rounds' median %.2fx (%zu rounds; the passes' medians "
                        "%.2f ms / %.2f ms; goal <= 1.20x%s)\n",
                        key.c_str(), median(g_searchRatios[key]), g_searchRatios[key].size(), t.module * 1000, t.raw * 1000,
                        steadiness(g_searchRatios[key]).c_str());
    for (const auto& [key, t] : g_writes) {
        const std::vector<double> ratios = pairRatios(t.large, t.small);
        if (!ratios.empty())
            std::printf("%s: %.1f us a product at %d products, %.1f us at %d (the passes' medians): the passes' median %.2fx (%zu passes; "
                        "goal <= 2.00x%s)\n",
                        key.c_str(), median(t.large) * 1e6, kWriteLarge, median(t.small) * 1e6, kWriteSmall, median(ratios), ratios.size(),
                        steadiness(ratios).c_str());
    }
    printPeakMemory();
    return 0;
}
