// Writes the DANFCe PDF of a 10-item NFC-e and the portrait DANFE of a
// 40-item NF-e (two sheets), each beside a floor that draws the same pages
// straight onto a QPdfWriter, in the same run, and prints the ratios.
//
// The measured path: the note's datasets filled, the printout's lines and
// bands built and laid out (texts fitted to their boxes), the bar code and
// the QR code encoded and drawn, the PDF written through a save file (a
// new file each pass, as each note's PDF is).
// The floor: the same pages, with the laid-out lines of the same document
// taken as given, drawn in the fewest calls: one text call per laid-out
// line in the same font and size at the same place, one call per frame and
// line, the same bar code and QR code encoded (zint, libqrencode) and drawn
// module run by module run, into a PDF of the same size and resolution
// written through a save file into a new file. Both PDFs hold the same letters of the same
// fonts (embedded alike), the same lines and the same codes.

#include "dfe/danfe/DanfceRoll.h"
#include "dfe/danfe/DanfeA4.h"
#include "report/Barcode.h"
#include "report/Fonts.h"
#include "report/Renderer.h"

#include "bench/PeakMemory.h"
#include "bench/Timed.h"

#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <vector>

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

// What the floor draws of one item, in the page's order: a text item's
// laid-out lines with their font, boxes and alignment; a frame, a line or a
// code as the page holds it.
struct FloorItem {
    const report::Item* shape = nullptr;
    QFont font;
    Qt::Alignment align;
    QList<QRectF> boxes;  // one a line, in dots
    QStringList lines;
    QColor colour;
};
using FloorPage = std::vector<FloorItem>;

constexpr int kFloorDpi = 1200;
constexpr double kDotsPerMm = kFloorDpi / 25.4;

QRectF dots(const QRectF& mm) {
    return QRectF(mm.x() * kDotsPerMm, mm.y() * kDotsPerMm, mm.width() * kDotsPerMm, mm.height() * kDotsPerMm);
}

std::vector<FloorPage> floorPages(const report::Document& doc) {
    std::vector<FloorPage> pages;
    for (int i = 0; i < doc.pages.size(); ++i) {
        FloorPage page;
        for (const report::Item& it : doc.pages[i].items) {
            if (it.kind != report::Item::Text) {
                page.push_back(FloorItem{&it, {}, {}, {}, {}, {}});
                continue;
            }
            QString text = it.text;
            text.replace(QLatin1String("{PAGE}"), QString::number(i + 1));
            text.replace(QLatin1String("{PAGES}"), QString::number(doc.pages.size()));
            const report::TextLayout layout = report::layoutText(text, it.rect.size(), it.style);
            FloorItem t;
            t.font = report::fontOf(it.style, layout.pointSize);
            t.font.setPixelSize(std::max(1, int(std::lround(layout.pointSize / 72.0 * 25.4 * kDotsPerMm))));
            t.align = it.style.align == report::Align::Center  ? Qt::AlignHCenter
                      : it.style.align == report::Align::Right ? Qt::AlignRight
                                                               : Qt::AlignLeft;
            t.colour = it.style.colour.isValid() ? it.style.colour : QColor(it.grey, it.grey, it.grey);
            const QRectF box = dots(it.rect);
            const double lh = layout.lineHeightMm * kDotsPerMm;
            double y = box.top();
            if (it.style.verticalCenter || lh * layout.lines.size() > box.height())
                y += (box.height() - lh * layout.lines.size()) / 2;
            for (const QString& line : layout.lines) {
                t.boxes << QRectF(box.left(), y, box.width(), lh);
                t.lines << line;
                y += lh;
            }
            page.push_back(t);
        }
        pages.push_back(page);
    }
    return pages;
}

void drawModules(QPainter& p, const report::Symbol& sym, const QRectF& box, bool square) {
    double mw = box.width() / sym.columns, mh = box.height() / sym.rows;
    if (square)
        mw = mh = std::min(mw, mh);
    const double left = box.left() + (box.width() - mw * sym.columns) / 2;
    const double top = box.top() + (box.height() - mh * sym.rows) / 2;
    for (int r = 0; r < sym.rows; ++r)
        for (int c = 0; c < sym.columns;) {
            int e = c;
            while (e < sym.columns && sym.dark(r, e))
                ++e;
            if (e > c)
                p.drawRect(QRectF(left + c * mw, top + r * mh, (e - c) * mw, mh));
            c = e + 1;
        }
}

// The floor: the pages drawn straight, one call a line of text, a frame or
// a line, the codes encoded and drawn run by run.
void writeFloorPdf(const QString& fileName, const QSizeF& pageMm, const std::vector<FloorPage>& pages) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("floor PDF not written");
    QPdfWriter writer(&file);
    writer.setResolution(kFloorDpi);
    writer.setPageLayout(QPageLayout(QPageSize(pageMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                                     QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter));
    QPainter p(&writer);
    for (size_t i = 0; i < pages.size(); ++i) {
        if (i > 0)
            writer.newPage();
        for (const FloorItem& t : pages[i]) {
            const report::Item* it = t.shape;
            if (!it) {
                p.setFont(t.font);
                p.setPen(t.colour);
                for (int k = 0; k < t.lines.size(); ++k)
                    p.drawText(t.boxes[k], int(t.align | Qt::AlignVCenter) | Qt::TextDontClip, t.lines[k]);
                continue;
            }
            QPen pen(Qt::black);
            pen.setWidthF(it->penWidth * kDotsPerMm);
            switch (it->kind) {
            case report::Item::Frame:
                p.setPen(it->penWidth > 0 ? pen : QPen(Qt::NoPen));
                p.setBrush(it->filled ? QBrush(QColor(225, 225, 225)) : QBrush(Qt::NoBrush));
                p.drawRect(dots(it->rect));
                break;
            case report::Item::Line:
                p.setPen(pen);
                p.drawLine(dots(it->rect).topLeft(), dots(it->rect).bottomRight());
                break;
            case report::Item::Picture:
                p.drawImage(dots(it->rect), it->image);
                break;
            case report::Item::Barcode:
                p.setPen(Qt::NoPen);
                p.setBrush(Qt::black);
                if (it->barcode == report::BarcodeKind::QrCode)
                    drawModules(p, report::qrCode(report::qrBytes(it->text)), dots(it->rect), true);
                else if (it->barcode == report::BarcodeKind::Itf)
                    drawModules(p, report::itf(it->text.toLatin1()), dots(it->rect), false);
                else
                    drawModules(p, report::code128(it->text.toLatin1()), dots(it->rect), false);
                break;
            case report::Item::Text: break;
            }
        }
    }
    p.end();
    if (!file.commit())
        throw std::runtime_error("floor PDF not written");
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

// A printout and its floor, each written into a new file every pass (as
// each note's PDF is a file of its own).
class Case {
public:
    Case(bool sheet, QString name) : m_sheet(sheet), m_name(std::move(name)) {
        if (sheet)
            buildSheetNote(m_note);
        else
            buildNote(m_note);
        m_settings.setPathPDF(g_folder);
        m_doc = sheet ? fscDANFE::DanfeDocument(m_note, m_settings) : fscDANFE::DanfceDocument(m_note, m_settings);
        m_floor = floorPages(m_doc);
    }
    Case(const Case&) = delete;
    Case& operator=(const Case&) = delete;
    int pages() const { return int(m_floor.size()); }
    void measured() {
        m_settings.setNomeDocumento(QStringLiteral("%1-%2.pdf").arg(m_name).arg(++m_serial));
        benchmark::DoNotOptimize(m_sheet ? fscDANFE::WriteDanfePdf(m_note, m_settings)
                                         : fscDANFE::WriteDanfcePdf(m_note, m_settings));
    }
    void floor() {
        writeFloorPdf(g_folder + QStringLiteral("/floor-%1-%2.pdf").arg(m_name).arg(++m_serial), m_doc.pageSizeMm, m_floor);
    }

private:
    bool m_sheet;
    QString m_name;
    TNFe m_note;
    fscDANFE::TDanfeDatasetSettings m_settings;
    report::Document m_doc;  // the floor draws its items
    std::vector<FloorPage> m_floor;
    int m_serial = 0;
};

template <typename F>
void timedPasses(benchmark::State& state, double& seconds, int pages, F&& pass) {
    double acc = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        pass();
        acc += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    seconds = acc / double(state.iterations()) / pages;
    state.SetItemsProcessed(state.iterations() * pages);
}

void BM_Danfce(benchmark::State& state) {
    Case c(false, QStringLiteral("danfce"));
    timedPasses(state, g_danfceSeconds, 1, [&] { c.measured(); });
}

void BM_FloorOneTextCallPerLine(benchmark::State& state) {
    Case c(false, QStringLiteral("danfce"));
    timedPasses(state, g_floorSeconds, 1, [&] { c.floor(); });
}

void BM_DanfePortrait(benchmark::State& state) {
    Case c(true, QStringLiteral("danfe"));
    timedPasses(state, g_danfePageSeconds, c.pages(), [&] { c.measured(); });
}

void BM_FloorDanfeStraightQPainter(benchmark::State& state) {
    Case c(true, QStringLiteral("danfe"));
    timedPasses(state, g_danfeFloorPageSeconds, c.pages(), [&] { c.floor(); });
}

// The printout and its floor in turns, `passes` each after one of each to
// warm up, timed on this thread's processor time (the machine's load
// reaches both alike): the printout's time over the floor's.
double interleavedRatio(bool sheet, int passes) {
    Case c(sheet, sheet ? QStringLiteral("danfe-turns") : QStringLiteral("danfce-turns"));
    c.measured();
    c.floor();
    double measured = 0, floor = 0;
    for (int i = 0; i < passes; ++i) {
        double t0 = threadSeconds();
        c.measured();
        measured += threadSeconds() - t0;
        t0 = threadSeconds();
        c.floor();
        floor += threadSeconds() - t0;
    }
    return measured / floor;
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
    // the goals hold the ratios of the turns: the wall clock of two runs one
    // after the other on a shared machine counts the other programs' turns
    if (g_danfceSeconds > 0 && g_floorSeconds > 0) {
        std::printf("DANFCe PDFs of 10 items: %.1f per second; floor (one text call per line): %.1f per second; "
                    "DANFCe / floor time: %.2fx (one after the other, as the load let it)\n",
                    1 / g_danfceSeconds, 1 / g_floorSeconds, g_danfceSeconds / g_floorSeconds);
        std::printf("DANFCe / floor in turns of one, thread processor time: %.2fx (goal <= 1.30x)\n",
                    interleavedRatio(false, 40));
    }
    if (g_danfePageSeconds > 0 && g_danfeFloorPageSeconds > 0) {
        std::printf("Portrait DANFE of 40 items: %.1f pages per second; floor (its texts and lines straight on QPdfWriter): "
                    "%.1f pages per second; DANFE / floor time: %.2fx (one after the other, as the load let it)\n",
                    1 / g_danfePageSeconds, 1 / g_danfeFloorPageSeconds, g_danfePageSeconds / g_danfeFloorPageSeconds);
        std::printf("Portrait DANFE / floor in turns of one, thread processor time: %.2fx (goal <= 1.30x)\n",
                    interleavedRatio(true, 25));
    }
    printPeakMemory();
    return 0;
}
