// A finished sale turned into a signed, stored NFC-e (the sale's items
// loaded into the work table with their totals, the checks of items and
// issuer, the number taken under the counter lock, the document built,
// signed with an A1 key, checked against the schema, its file written and
// the tbNFCe row stored with its items), without the send, beside the bare
// signing of the same XML in the same run. Prints the ratio. SQLite always;
// the PostgreSQL server of TEST_PG_DSN as well when it is set.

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
    const QString day = QDate::currentDate().toString(u"yyyy-MM-dd"_s) + u"T00:00:00.000"_s;
    insertSeries(db, u"Notven"_s,
                 {{u"Numnfi"_s, u"'000123'"_s}, {u"Dtanfi"_s, u"'"_s + day + u"'"_s}, {u"Codloj"_s, u"'01'"_s}, {u"Status"_s, u"1"_s},
                  {u"Cancelado"_s, u"0"_s}, {u"Cupom"_s, u"1"_s}},
                 1);
    for (int i = 1; i <= 10; ++i) {
        const QString p = u"'P%1'"_s.arg(i);
        insertSeries(db, u"Prodto"_s,
                     {{u"Codprd"_s, p}, {u"Cod_produto"_s, p}, {u"Codlin"_s, p}, {u"NCM"_s, u"'61091000'"_s}, {u"CSTORIGEM"_s, u"'0'"_s},
                      {u"CSTICMS"_s, u"'00'"_s}, {u"CSOSN"_s, u"'102'"_s}, {u"CSTPIS"_s, u"'99'"_s}, {u"CSTCOFINS"_s, u"'99'"_s}},
                     1);
        insertSeries(db, u"Iteven"_s,
                     {{u"Numnfi"_s, u"'000123'"_s}, {u"DTASAI"_s, u"'"_s + day + u"'"_s}, {u"Codloj"_s, u"'01'"_s}, {u"Status"_s, u"1"_s},
                      {u"Codprd"_s, p}, {u"CODLIN"_s, p}, {u"DESPRD"_s, u"'CAMISETA'"_s}, {u"und"_s, u"'UN'"_s}, {u"entsai"_s, u"'S'"_s},
                      {u"Quanti"_s, u"20000"_s}, {u"prcven"_s, u"49900"_s}, {u"Multiplo"_s, u"10000"_s}, {u"ITENS"_s, QString::number(i * 10000)}, // item i, stored as the amount i
                      {u"Servico"_s, u"0"_s}},
                     1);
    }
    insertSeries(db, u"notven3"_s,
                 {{u"Numnfi"_s, u"'000123'"_s}, {u"Dtanfi"_s, u"'"_s + day + u"'"_s}, {u"Codloj"_s, u"'01'"_s}, {u"Codope"_s, u"'991'"_s},
                  {u"Vlrpag"_s, u"1000000"_s}, {u"Troco"_s, u"2000"_s}},
                 1);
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
    console.component().Configuracoes().Arquivos().SetPathSchemas(DFE_XSD_DIR);
    dm.CreateTempItemTable();
    const QDate day = QDate::currentDate();

    // the XML the bare signing takes: one note built as the issue builds it
    std::string unsignedXml;
    {
        nfce::NFCeSale sale(console);
        sale.shown = false;
        if (!sale.LoadSale(u"000123"_s, day) || !sale.Generate(false))
            throw std::runtime_error("the sale could not be issued");
        auto& note = console.component().NotasFiscais().Items(0);
        note.NFe().signature = {};
        unsignedXml = FscDFe::ConverteXMLtoUTF8(note.GenerateXml());
    }
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kNotes; ++i) {
            if (bare) {
                benchmark::DoNotOptimize(console.component().SSL().SignXml(unsignedXml, "NFe", "infNFe"));
            } else {
                nfce::NFCeSale sale(console);
                sale.shown = false;
                if (!sale.LoadSale(u"000123"_s, day) || !sale.Generate(false))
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
    fscAuxiliar::GetTimeZoneConf().SetModoDeteccao(fscAuxiliar::tzPCN);
    g_cert = testpki::Make(g_pki.path().toStdString(), "empresa", "bench");

    const BenchEngines engines(u"bench_nfce_issue"_s);
    for (const auto& [name, settings] : engines.list()) {
        const double seconds = benchsupport::createAndSeed(settings, seed);
        std::printf("%s: database with a 10-item sale made in %.1f s\n", qPrintable(name), seconds);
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
    return 0;
}
