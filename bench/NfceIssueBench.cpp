// A finished sale turned into a signed, stored NFC-e (the sale's items
// loaded into the work table with their totals, the checks of items and
// issuer, the number taken under the counter lock, the document built,
// signed with an A1 key, checked against the schema, its file written and
// the tbNFCe row stored with its items), without the send, beside the bare
// signing of the same XML in the same run. Forty different sales (one to
// ten items of ten products, their quantities and payments their own), each
// issued once a pass; the bare signing signs each one's XML. Prints the
// ratio. SQLite always; the PostgreSQL server of TEST_PG_DSN as well when it
// is set.

#include "bench/PeakMemory.h"
#include "bench/BenchBackOffice.h"
#include "bench/BenchEngines.h"
#include "core/IniFile.h"
#include "core/TWinini.h"
#include "dfe/component/FscConfiguracoesNFe.h"
#include "dfe/component/FscNFe.h"
#include "nfce/NFCeConsole.h"
#include "nfce/NFCeSale.h"
#include "nfce/TdmNFCe.h"
#include "dfe/ssl/FscDFeSSL.h"
#include "dfe/tests/TestPki.h"
#include "dfe/xml/fscAuxiliar.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int kNotes = 40;

struct Timing {
    double issue = 0, sign = 0;
};
std::map<std::string, Timing> g_times;
QTemporaryDir g_pki;
testpki::Certificate g_cert;

void seed(QSqlDatabase db)
{
    using benchsupport::insertSeries;
    db::Transaction tx(db);
    db::exec(db, u"DELETE FROM tipcrd WHERE CODTIP = '91'"_s);
    insertSeries(db, u"Empresas"_s,
                 {{u"Codemp"_s, u"'0001'"_s}, {u"Razsoc"_s, u"'COMERCIO DE TESTE LTDA'"_s}, {u"CODCGC"_s, u"'11222333000181'"_s},
                  {u"INSEST"_s, u"'110042490114'"_s}, {u"CNAE"_s, u"'4711302'"_s}, {u"CRT"_s, u"'1'"_s},
                  {u"idEstado"_s, u"'35'"_s}, {u"idCidade"_s, u"'50308'"_s}, {u"ENDCOM"_s, u"'RUA DAS FLORES'"_s},
                  {u"Numero"_s, u"'7'"_s}, {u"BAIRRO"_s, u"'CENTRO'"_s}, {u"CODCEP"_s, u"'01001000'"_s}},
                 1);
    insertSeries(db, u"tbLogOperadorCaixa"_s, {{u"CODEMP"_s, u"'0001'"_s}, {u"IDCaixa"_s, u"'01'"_s}, {u"CodCaixa"_s, u"'00007'"_s}}, 1);
    db::exec(db, u"UPDATE tbLogOperadorCaixa SET Horfch = NULL"_s);
    insertSeries(db, u"tipcrd"_s, {{u"CODTIP"_s, u"'91'"_s}, {u"NOMTIP"_s, u"'DINHEIRO'"_s}, {u"TipDin"_s, u"1"_s}}, 1);
    insertSeries(db, u"operac"_s, {{u"Codope"_s, u"'991'"_s}, {u"Codtip"_s, u"'91'"_s}}, 1);
    // the day as the database layer binds a date, so the sale's lookup by day finds it
    const QString day = u"'"_s + QDate::currentDate().toString(u"yyyy-MM-dd"_s) + u"T00:00:00.000'"_s;
    for (int i = 1; i <= 10; ++i) {
        const QString p = u"'P%1'"_s.arg(i);
        insertSeries(db, u"Prodto"_s,
                     {{u"Codprd"_s, p}, {u"Cod_produto"_s, p}, {u"Codlin"_s, p}, {u"NCM"_s, u"'61091000'"_s}, {u"CSTORIGEM"_s, u"'0'"_s},
                      {u"CSTICMS"_s, u"'00'"_s}, {u"CSOSN"_s, u"'102'"_s}, {u"CSTPIS"_s, u"'99'"_s}, {u"CSTCOFINS"_s, u"'99'"_s}},
                     1);
    }
    // sale n has n % 10 + 1 items: item k is product k, k + n % 3 units at
    // 4.99 + n cents; paid in cash, its total
    insertSeries(db, u"Notven"_s,
                 {{u"Numnfi"_s, testrows::padded(db::Dialect::of(db), QString(), u"x"_s, 6)}, {u"Dtanfi"_s, day}, {u"Codloj"_s, u"'01'"_s},
                  {u"Status"_s, u"1"_s}, {u"Cancelado"_s, u"0"_s}, {u"Cupom"_s, u"1"_s}},
                 kNotes);
    const QString sale = u"((x - 1) / 10 + 1)"_s, item = u"((x - 1) % 10 + 1)"_s;
    const QString items = u"INSERT INTO Iteven (Numnfi, DTASAI, Codloj, Status, Codprd, CODLIN, DESPRD, und, entsai, Quanti, prcven, "
                          "Multiplo, ITENS, Servico) SELECT "_s
                          + testrows::padded(db::Dialect::of(db), QString(), sale, 6) + u", "_s + day + u", '01', 1, 'P' || "_s + item
                          + u", 'P' || "_s + item + u", 'CAMISETA', 'UN', 'S', ("_s + item + u" + "_s + sale + u" % 3) * 10000, 49900 + "_s
                          + sale + u" * 100, 10000, "_s + item + u" * 10000, 0 FROM %1 WHERE "_s + item + u" <= "_s + sale
                          + u" % 10 + 1"_s;
    if (db::Dialect::of(db).isPostgres())
        db::exec(db, items.arg(u"generate_series(1, %1) AS s(x)"_s.arg(kNotes * 10)));
    else
        db::exec(db, u"WITH RECURSIVE s(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM s WHERE x < %1) "_s.arg(kNotes * 10)
                         + items.arg(u"s"_s));
    insertSeries(db, u"notven3"_s,
                 {{u"Numnfi"_s, testrows::padded(db::Dialect::of(db), QString(), u"x"_s, 6)}, {u"Dtanfi"_s, day}, {u"Codloj"_s, u"'01'"_s},
                  {u"Codope"_s, u"'991'"_s},
                  {u"Vlrpag"_s, u"(SELECT SUM(i.Quanti * i.prcven / 10000) FROM Iteven i WHERE i.Numnfi = "_s
                                    + testrows::padded(db::Dialect::of(db), QString(), u"x"_s, 6) + u")"_s},
                  {u"Troco"_s, u"0"_s}},
                 kNotes);
    tx.commit();
}

void run(benchmark::State& state, const db::Settings& settings, const std::string& key, bool bare)
{
    benchsupport::BackOfficeCore core(settings);
    TNucleo& nucleo = core.nucleo();
    QSqlDatabase db = nucleo.conexao().GetAdoConnection();
    db::exec(db, u"UPDATE tbParametroSistema SET IdEmitenteNFCE = '0001', idEstoqueAcabado = '01', caixa = '01', "
                 "checkoutCFOP = '5102', VersaoQrCodeNFCe = 2"_s);
    WriteIniValues(TWinini::ResolveIniPath(u"config.ini"_s),
                   {{u"WebService"_s, u"Ambiente"_s, u"1"_s}, {u"WebService"_s, u"UF"_s, u"SP"_s}, {u"NFCe"_s, u"FormaEmissao"_s, u"5"_s},
                    {u"Geral"_s, u"PathNFCe"_s, g_pki.path()}, {u"NFCE"_s, u"CodigoBarras"_s, u"0"_s},
                    {u"Certificado"_s, u"Caminho"_s, QString::fromStdString(g_cert.pfxPath)}, {u"Certificado"_s, u"IdToken"_s, u"000001"_s}});
    nucleo.secrets().set(FscDFeSSL::TDFeSSL::CertificatePasswordSecret(u"0001"_s, 1), u"bench"_s);
    nucleo.secrets().set(FscDFe::TGeralConfNFe::CSCSecret(u"0001"_s, 1), u"0123456789ABCDEF0123456789ABCDEF"_s);
    nfce::TdmNFCe dm(nucleo);
    dm.hostedByTill = true;
    nfce::NFCeConsole console(nucleo, dm);
    console.LoadConfiguration();
    console.barCodeSetting = 0;
    dm.CreateTempItemTable();
    const QDate day = QDate::currentDate();

    // each pass issues the same sales anew: the notes of the pass before are
    // taken away first, untimed (a sale that has its note is issued no other)
    const auto clearNotes = [&] {
        db::exec(db, u"DELETE FROM tbNFCeItem"_s);
        db::exec(db, u"DELETE FROM tbNFCe"_s);
        db::exec(db, u"UPDATE Notven SET NumeroNF = NULL WHERE Status = 1"_s);
    };
    clearNotes();
    // the XMLs the bare signing takes: each note built as the issue builds it
    const auto number = [](int n) { return QString::number(n).rightJustified(6, u'0'); };
    std::vector<std::string> unsignedXml;
    for (int n = 1; n <= kNotes && bare; ++n) {
        nfce::NFCeSale sale(console);
        sale.shown = false;
        if (!sale.LoadSale(number(n), day) || !sale.Generate(false))
            throw std::runtime_error("the sale could not be issued");
        auto& note = console.component().NotasFiscais().Items(0);
        note.NFe().signature = {};
        unsignedXml.push_back(FscDFe::ConverteXMLtoUTF8(note.GenerateXml()));
    }
    double seconds = 0;
    for (auto _ : state) {
        if (!bare)
            clearNotes();
        const auto t0 = std::chrono::steady_clock::now();
        for (int n = 1; n <= kNotes; ++n) {
            if (bare) {
                benchmark::DoNotOptimize(console.component().SSL().SignXml(unsignedXml[size_t(n - 1)], "NFe", "infNFe"));
            } else {
                nfce::NFCeSale sale(console);
                sale.shown = false;
                if (!sale.LoadSale(number(n), day) || !sale.Generate(false))
                    throw std::runtime_error("the sale could not be issued");
            }
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    (bare ? g_times[key].sign : g_times[key].issue) = seconds / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * kNotes);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    g_cert = testpki::Make(g_pki.path().toStdString(), "empresa", "bench");

    const BenchEngines engines(u"bench_nfce_issue"_s);
    for (const auto& [name, settings] : engines.list()) {
        const double seconds = benchsupport::createAndSeed(settings, seed);
        std::printf("%s: database with %d sales of 1 to 10 items made in %.1f s\n", qPrintable(name), kNotes, seconds);
        const std::string key = name.toStdString();
        benchmark::RegisterBenchmark(("NFCeFromSale/" + key).c_str(),
                                     [s = settings, key](benchmark::State& st) { run(st, s, key, false); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark(("BareSigning/" + key).c_str(),
                                     [s = settings, key](benchmark::State& st) { run(st, s, key, true); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [key, t] : g_times)
        if (t.issue > 0 && t.sign > 0)
            std::printf("%s: %d sales issued as signed, stored NFC-e / the bare signing of their XML: %.2fx (%.3f s / %.3f s; goal: issued)\n",
                        key.c_str(), kNotes, t.issue / t.sign, t.issue, t.sign);
    printPeakMemory();
    return 0;
}
