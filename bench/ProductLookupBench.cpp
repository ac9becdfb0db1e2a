// Product lookups of the back office over a catalogue of 1,000,000 products
// with stock rows in 3 stores: 10,000 lookups by bar code and 10,000 by
// internal code through TdtmProduto::LookupProductInStore, beside the same
// lookups as one raw prepared query on the indexed column, in the same run
// and over the same warmed cache; prints both ratios (goal: at most 1.5).
// Then the product searches (detailed, quick, partial and parts, by code,
// description, brand and sector, reference and "Somente Zerados") over a
// catalogue of 100,000 plain products with open and issued sales, each
// through the search rules beside the same statement run bare and prepared.
// SQLite always; the PostgreSQL server of TEST_PG_DSN as well when it is set.

#include "backoffice/stock/TdtmProduto.h"
#include "backoffice/stock/products/ProductSearch.h"
#include "backoffice/stock/products/TdmProdutos.h"
#include "bench/BenchBackOffice.h"
#include "bench/BenchEngines.h"
#include "core/AppPaths.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdmDataAccess.h"
#include "schema/Catalogue.h"
#include "schema/CreateDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

constexpr int kProducts = 1000000;
constexpr int kLines = 1000;
constexpr int kLookups = 10000;
const QStringList kStores{u"01"_s, u"02"_s, u"03"_s};

QString barcode(int i) { return u"789"_s + QString::number(i).rightJustified(10, u'0'); }
QString productId(int i) { return QString::number(i).rightJustified(7, u'0'); }

// One engine's text for prefix + n padded with zeros to the width.
QString padded(const db::Dialect& d, const QString& prefix, const QString& n, int width)
{
    if (d.isPostgres())
        return u"'%1' || lpad(CAST(%2 AS TEXT), %3, '0')"_s.arg(prefix, n).arg(width);
    return u"'%1' || substr('%2' || %3, -%4)"_s.arg(prefix, QString(width, u'0'), n).arg(width);
}

using benchsupport::insertSeries;

void seed(QSqlDatabase db)
{
    const db::Dialect d = db::Dialect::of(db);
    db::Transaction tx(db);
    const QString line = padded(d, u"L"_s, u"(x % 1000)"_s, 5);
    const QString model = padded(d, u"M"_s, u"(x % 1000)"_s, 5);
    insertSeries(db, u"Marcas"_s, {{u"Codmar"_s, u"'M1'"_s}, {u"Descri"_s, u"'MARCA'"_s}}, 1);
    insertSeries(db, u"Linhas"_s, {{u"Codlin"_s, padded(d, u"L"_s, u"(x - 1)"_s, 5)}, {u"Nomlin"_s, padded(d, u"LINHA "_s, u"x"_s, 4)},
                                   {u"Und"_s, u"'UN'"_s}, {u"Codmar"_s, u"'M1'"_s}},
                 kLines);
    insertSeries(db, u"Modelo"_s, {{u"Codmod"_s, padded(d, u"M"_s, u"(x - 1)"_s, 5)}, {u"Codlin"_s, padded(d, u"L"_s, u"(x - 1)"_s, 5)},
                                   {u"Reffab"_s, padded(d, u"REF "_s, u"x"_s, 4)}, {u"Descor"_s, u"'AZUL'"_s}},
                 kLines);
    insertSeries(db, u"Prodto"_s, {{u"Codprd"_s, padded(d, u"789"_s, u"x"_s, 10)}, {u"Cod_Produto"_s, padded(d, QString(), u"x"_s, 7)},
                                   {u"Codlin"_s, line}, {u"CodMod"_s, model},
                                   {u"Codtam"_s, u"CASE x % 3 WHEN 0 THEN 'P' WHEN 1 THEN 'M' ELSE 'G' END"_s}},
                 kProducts);
    for (const QString& store : kStores)
        insertSeries(db, u"Estoq"_s, {{u"Codloj"_s, u'\'' + store + u'\''}, {u"Codprd"_s, padded(d, u"789"_s, u"x"_s, 10)},
                                      {u"Cod_Produto"_s, padded(d, QString(), u"x"_s, 7)}, {u"Codlin"_s, line}, {u"Codmod"_s, model},
                                      {u"Atual"_s, u"(x % 50) * 10000"_s}, {u"PrecoCompra"_s, u"(x % 500 + 10) * 10000"_s},
                                      {u"PrecoVenda"_s, u"(x % 500 + 10) * 12500"_s}},
                     kProducts);
    tx.commit();
    db::exec(db, u"ANALYZE"_s);
}

// The codes looked up: the same pseudo-random products in every run.
QList<int> sample()
{
    std::mt19937 gen(20251219);
    std::uniform_int_distribution<int> pick(1, kProducts);
    QList<int> out;
    for (int i = 0; i < kLookups; ++i)
        out << pick(gen);
    return out;
}

// The lookup's rows in one query on one indexed column.
QString rawLookup(const QString& column)
{
    return u"SELECT p.Codprd AS codprd, p.Cod_Produto, p.Codtam, l.Codlin AS codlin, l.Nomlin AS nomlin, l.Und AS und, "
           "l.NCM AS ncm, p.CodMod AS codmod, mo.Reffab AS reffab, mo.Descor AS descor, e.PrecoCompra AS precocompra, "
           "e.Margem, e.PrecoVenda AS precovenda, e.Atual, e.Codloj AS codloj, p.Icms, p.CSTICMS, p.Ipi, p.Iss, m.Descri AS marca, "
           "COALESCE(l.Nomlin, '') || ' ' || COALESCE(mo.Reffab, '') || ' ' || COALESCE(mo.Descor, '') || ' ' || "
           "COALESCE(p.Codtam, '') || ' ' || COALESCE(m.Descri, '') AS Produto FROM Prodto p "
           "LEFT JOIN Estoq e ON e.Codprd = p.Codprd AND e.Codloj = ? LEFT JOIN Modelo mo ON mo.Codmod = p.CodMod "
           "LEFT JOIN Linhas l ON l.Codlin = COALESCE(mo.Codlin, p.Codlin) LEFT JOIN Marcas m ON m.Codmar = l.Codmar WHERE p."_s
           + column + u" = ?"_s;
}

struct Timing {
    double module = 0, raw = 0;
};
std::map<std::string, Timing> g_times;

// The back office's core with its product module.
class BackOffice {
public:
    explicit BackOffice(const db::Settings& s)
        : m_core(s), m_produto(std::make_unique<TdtmProduto>(m_core.nucleo())),
          m_produtos(std::make_unique<TdmProdutos>(m_core.nucleo(), *m_produto))
    {
    }
    TdtmProduto& produto() { return *m_produto; }
    TdmProdutos& produtos() { return *m_produtos; }
    TNucleo& nucleo() { return m_core.nucleo(); }

private:
    benchsupport::BackOfficeCore m_core;
    std::unique_ptr<TdtmProduto> m_produto;
    std::unique_ptr<TdmProdutos> m_produtos;
};

enum class Kind { Barcode, ProductId };

QString code(Kind k, int i) { return k == Kind::Barcode ? barcode(i) : productId(i); }

void throughModule(benchmark::State& state, const db::Settings& settings, const std::string& key, Kind kind)
{
    BackOffice office(settings);
    const QList<int> codes = sample();
    for (int i : codes)   // the same pages in the cache for both ways
        office.produto().LookupProductInStore(code(kind, i), u"01"_s);
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i : codes)
            if (office.produto().LookupProductInStore(code(kind, i), u"01"_s) != 1)
                throw std::runtime_error("product not found: " + code(kind, i).toStdString());
        g_times[key].module += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.SetItemsProcessed(state.iterations() * kLookups);
}

void throughRawQuery(benchmark::State& state, const db::Settings& settings, const std::string& key, Kind kind)
{
    const QString conn = QString::fromStdString("bench-raw-" + key);
    {
        QSqlDatabase db = db::open(settings, conn);
        db::Prepared q(db, rawLookup(kind == Kind::Barcode ? u"Codprd"_s : u"Cod_Produto"_s));
        const QList<int> codes = sample();
        for (int i : codes)
            q.exec({u"01"_s, code(kind, i)}).finish();
        for (auto _ : state) {
            const auto t0 = std::chrono::steady_clock::now();
            for (int i : codes) {
                QSqlQuery& r = q.exec({u"01"_s, code(kind, i)});
                QList<QSqlRecord> rows;
                while (r.next())
                    rows << r.record();
                if (rows.size() != 1)
                    throw std::runtime_error("product not found: " + code(kind, i).toStdString());
            }
            g_times[key].raw += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        }
        state.SetItemsProcessed(state.iterations() * kLookups);
    }
    db::close(conn);
}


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
        g_times[key].module += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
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
            g_times[key].raw += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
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

    const BenchEngines engines(u"bench_product_lookup"_s);
    for (const auto& [name, settings] : engines.list()) {
        const double seconds = benchsupport::createAndSeed(settings, seed);
        std::printf("%s: catalogue of %d products and %d stock rows written in %.1f s\n", qPrintable(name), kProducts,
                    kProducts * int(kStores.size()), seconds);
        for (const Kind kind : {Kind::Barcode, Kind::ProductId}) {
            const std::string key = name.toStdString() + (kind == Kind::Barcode ? "/bar code" : "/internal code");
            const std::string label = name.toStdString() + (kind == Kind::Barcode ? "/Barcode" : "/ProductId");
            benchmark::RegisterBenchmark(("RawQuery/" + label).c_str(),
                                         [s = settings, key, kind](benchmark::State& st) { throughRawQuery(st, s, key, kind); })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
            benchmark::RegisterBenchmark(("TdtmProduto/" + label).c_str(),
                                         [s = settings, key, kind](benchmark::State& st) { throughModule(st, s, key, kind); })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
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
    for (const auto& [key, t] : g_times)
        if (t.raw > 0 && t.module > 0)
            std::printf("%s: through the module / bare: %.2fx (%.3f s / %.3f s)\n", key.c_str(), t.module / t.raw, t.module, t.raw);
    return 0;
}
