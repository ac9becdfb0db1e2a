// Writes the DANFCe PDF of a 10-item NFC-e (datasets filled, lines built,
// laid out, QR code encoded and drawn) beside the floor: the same roll page
// written as a PDF with one QPainter text call per line, in the same run,
// and prints the ratio. The same for the portrait DANFE of a 40-item NF-e
// (two sheets): pages per second beside the same pages' texts, frames and
// lines drawn straight with QPainter on a QPdfWriter.

#include "dfe/danfe/DanfceRoll.h"
#include "dfe/danfe/DanfeA4.h"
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
double g_danfePageSeconds = 0, g_danfeFloorPageSeconds = 0;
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

// The floors' PDF writer: 1200 dpi, the page size, no margins.
void setUpFloorWriter(QPdfWriter& writer, const QSizeF& pageMm) {
    writer.setResolution(1200);
    writer.setPageLayout(QPageLayout(QPageSize(pageMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                                     QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter));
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
        setUpFloorWriter(writer, doc.pageSizeMm);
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

// A 40-item NF-e: the portrait DANFE takes two sheets.
void buildSheetNote(TNFe& n) {
    buildNote(n);
    n.infNFe.Id = "NFe35240311222333000181550010000012341123456780";
    n.ide.mod = 55;
    n.ide.serie = 1;
    n.ide.nNF = 1234;
    n.dest.CNPJCPF = "11444777000161";
    n.dest.xNome = "CLIENTE DE TESTE S/A";
    n.dest.enderDest.xLgr = "AVENIDA PAULISTA";
    n.dest.enderDest.nro = "1000";
    n.dest.enderDest.xMun = "São Paulo";
    n.dest.enderDest.UF = "SP";
    Money total = n.total.ICMSTot.vProd;
    for (int i = 11; i <= 40; ++i) {
        auto& p = n.det.New().prod;
        p.cProd = std::to_string(1000 + i);
        p.xProd = "PRODUTO DE TESTE NUMERO " + std::to_string(i);
        p.NCM = "61091000";
        p.CFOP = "5102";
        p.uCom = "UN";
        p.qCom = Money::fromUnits(1);
        p.vUnCom = dfe::Decimal(1990, 2);
        p.vProd = Money::fromCents(1990);
        total += p.vProd;
    }
    n.total.ICMSTot.vProd = total;
    n.total.ICMSTot.vNF = total;
}

void BM_DanfePortrait(benchmark::State& state) {
    TNFe n;
    buildSheetNote(n);
    fscDANFE::TDanfeDatasetSettings s;
    s.setPathPDF(g_folder);
    const int pages = int(fscDANFE::DanfeDocument(n, s).pages.size());
    double acc = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(fscDANFE::WriteDanfePdf(n, s));
        acc += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    g_danfePageSeconds = acc / double(state.iterations()) / pages;
    state.SetItemsProcessed(state.iterations() * pages);
}

// The floor: the DANFE's own texts, frames and lines drawn straight, one
// call each, without text fitting, bar code or the layout's work.
void BM_FloorDanfeStraightQPainter(benchmark::State& state) {
    TNFe n;
    buildSheetNote(n);
    fscDANFE::TDanfeDatasetSettings s;
    const report::Document doc = fscDANFE::DanfeDocument(n, s);
    const QString file = g_folder + QStringLiteral("/floor-danfe.pdf");
    const double dpm = 1200 / 25.4;
    auto px = [&](const QRectF& r) { return QRectF(r.x() * dpm, r.y() * dpm, r.width() * dpm, r.height() * dpm); };
    double acc = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        QPdfWriter writer(file);
        setUpFloorWriter(writer, doc.pageSizeMm);
        QPainter p(&writer);
        QFont f(QStringLiteral("DejaVu Sans"));
        for (int i = 0; i < doc.pages.size(); ++i) {
            if (i > 0)
                writer.newPage();
            for (const report::Item& it : doc.pages[i].items) {
                switch (it.kind) {
                case report::Item::Text:
                    f.setPointSizeF(it.style.pointSize);
                    f.setBold(it.style.bold);
                    p.setFont(f);
                    p.drawText(px(it.rect), int(Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap), it.text);
                    break;
                case report::Item::Frame: p.drawRect(px(it.rect)); break;
                case report::Item::Line: p.drawLine(px(it.rect).topLeft(), px(it.rect).bottomRight()); break;
                default: break;
                }
            }
        }
        p.end();
        acc += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    g_danfeFloorPageSeconds = acc / double(state.iterations()) / double(doc.pages.size());
    state.SetItemsProcessed(state.iterations() * doc.pages.size());
}

}  // namespace

BENCHMARK(BM_DanfePortrait)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorDanfeStraightQPainter)->Unit(benchmark::kMillisecond);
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
                    "DANFCe / floor time: %.2fx (goal <= 1.30x)\n",
                    1 / g_danfceSeconds, 1 / g_floorSeconds, g_danfceSeconds / g_floorSeconds);
    if (g_danfePageSeconds > 0 && g_danfeFloorPageSeconds > 0)
        std::printf("Portrait DANFE of 40 items: %.1f pages per second; floor (its texts and lines straight on QPdfWriter): "
                    "%.1f pages per second; DANFE / floor time: %.2fx (goal <= 1.30x)\n",
                    1 / g_danfePageSeconds, 1 / g_danfeFloorPageSeconds, g_danfePageSeconds / g_danfeFloorPageSeconds);
    return 0;
}
