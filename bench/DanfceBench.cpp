// Writes the DANFCe PDF of a 10-item NFC-e (datasets filled, lines built,
// laid out, QR code encoded and drawn) beside the floor: the same roll page
// written as a PDF with one QPainter text call per line, in the same run,
// and prints the ratio.

#include "dfe/danfe/DanfceRoll.h"
#include "report/Renderer.h"

#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

using namespace fscNFe;
using namespace fscConversao;

double g_danfceSeconds = 0, g_floorSeconds = 0;
QString g_folder;

void buildNote(TNFe& n) {
    n.infNFe.versao = 4.0;
    n.infNFe.Id = "NFe35240311222333000181650020000987651123456789";
    n.ide.cUF = 35;
    n.ide.mod = 65;
    n.ide.serie = 2;
    n.ide.nNF = 98765;
    n.ide.dEmi = dfe::DateTime(2024, 3, 15, 10, 30, 0);
    n.ide.tpAmb = taProducao;
    n.ide.tpEmis = teNormal;
    n.emit.CNPJCPF = "11222333000181";
    n.emit.xNome = "COMERCIO DE TESTE LTDA";
    n.emit.IE = "110042490114";
    n.emit.enderEmit.xLgr = "RUA DAS FLORES";
    n.emit.enderEmit.nro = "7";
    n.emit.enderEmit.xBairro = "CENTRO";
    n.emit.enderEmit.xMun = "São Paulo";
    n.emit.enderEmit.UF = "SP";
    n.emit.enderEmit.CEP = 1001000;
    Money total;
    for (int i = 1; i <= 10; ++i) {
        auto& p = n.det.New().prod;
        p.cProd = std::to_string(1000 + i);
        p.xProd = "PRODUTO DE TESTE NUMERO " + std::to_string(i);
        p.uCom = "UN";
        p.qCom = Money::fromUnits(i);
        p.vUnCom = dfe::Decimal(1990, 2);
        p.vProd = Money::fromCents(1990LL * i);
        total += p.vProd;
    }
    n.total.ICMSTot.vProd = total;
    n.total.ICMSTot.vNF = total;
    auto& cash = n.pag.New();
    cash.tPag = fpDinheiro;
    cash.vPag = total + Money::fromUnits(10);
    n.pag.vTroco = Money::fromUnits(10);
    n.procNFe.cStat = 100;
    n.procNFe.nProt = "135240000012345";
    n.procNFe.dhRecbto = dfe::DateTime(2024, 3, 15, 10, 31, 5);
    n.infNFeSupl.urlChave = "https://www.nfce.fazenda.sp.gov.br/consulta";
    n.infNFeSupl.qrCode = "https://www.nfce.fazenda.sp.gov.br/qrcode?p=35240311222333000181650020000987651123456789|2|1|1|"
                          "0123456789ABCDEF0123456789ABCDEF01234567";
}

void BM_Danfce(benchmark::State& state) {
    TNFe n;
    buildNote(n);
    fscDANFE::TDanfeDatasetSettings s;
    s.setPathPDF(g_folder);
    double acc = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(fscDANFE::WriteDanfcePdf(n, s));
        acc += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    g_danfceSeconds = acc / double(state.iterations());
    state.SetItemsProcessed(state.iterations());
}

void BM_FloorOneTextCallPerLine(benchmark::State& state) {
    TNFe n;
    buildNote(n);
    fscDANFE::TDanfeDatasetSettings s;
    const report::Document doc = fscDANFE::DanfceDocument(n, s);
    QStringList lines;
    for (const auto& l : fscDANFE::DanfceLines(n, s))
        lines << (l.right.isEmpty() ? l.left : l.left + QStringLiteral("  ") + l.right);
    const QString file = g_folder + QStringLiteral("/floor.pdf");
    double acc = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        QPdfWriter writer(file);
        writer.setResolution(1200);
        writer.setPageLayout(QPageLayout(QPageSize(doc.pageSizeMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                                         QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter));
        QPainter p(&writer);
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPointSizeF(7.5);
        p.setFont(f);
        const double dpm = 1200 / 25.4;
        double y = 4 * dpm;
        for (const QString& line : lines) {
            p.drawText(QPointF(4 * dpm, y), line);
            y += 3.2 * dpm;
        }
        p.end();
        acc += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    g_floorSeconds = acc / double(state.iterations());
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_Danfce)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorOneTextCallPerLine)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    g_folder = dir.path();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_danfceSeconds > 0 && g_floorSeconds > 0)
        std::printf("DANFCe PDFs of 10 items: %.1f per second; floor (one text call per line): %.1f per second; "
                    "DANFCe / floor time: %.2fx\n",
                    1 / g_danfceSeconds, 1 / g_floorSeconds, g_danfceSeconds / g_floorSeconds);
    return 0;
}
