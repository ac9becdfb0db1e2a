// Writes an EFD block C of 500,000 C170 lines through the file component
// (records filled, lines composed, buffered and appended in batches) beside
// the same bytes written line by line with buffered stdio, and prints the
// ratio.

#include "sped/efd/FscSPEDFiscal.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

using namespace sped;

constexpr int kItems = 500000;
constexpr int kItemsPerDocument = 1000;

double g_writerSeconds = 0, g_plainSeconds = 0;
QByteArray g_fileBytes;

void writeWithComponent(const QString& folder)
{
    TFscSPEDFiscal efd;
    efd.SetPath(folder);
    efd.SetArquivo(QStringLiteral("EFD.TXT"));
    efd.SetDT_INI(QDate(2024, 1, 1));
    efd.SetDT_FIN(QDate(2024, 1, 31));
    TRegistro0000* r0 = efd.Bloco_0()->Registro0000();
    r0->COD_VER = VersaoLeiautePorPeriodo(efd.DT_FIN());
    r0->NOME = QStringLiteral("LOJA EXEMPLO LTDA");
    r0->CNPJ = QStringLiteral("11222333000181");
    r0->UF = QStringLiteral("SP");
    r0->IE = QStringLiteral("110042490114");
    r0->COD_MUN = 3550308;
    efd.IniciaGeracao();
    efd.WriteBlock0();

    const QString part = QStringLiteral("F001"), mod = QStringLiteral("55"), ser = QStringLiteral("1");
    const QString unid = QStringLiteral("UN"), cst = QStringLiteral("000"), cfop = QStringLiteral("1102");
    const QString descr = QStringLiteral("CAIXA COM 12 UNIDADES"), cstPis = QStringLiteral("50");
    TBloco_C& c = *efd.Bloco_C();
    c.RegistroC001()->IND_MOV = imComDados;
    for (int doc = 0; doc < kItems / kItemsPerDocument; ++doc) {
        TRegistroC100* n = c.AddRegistroC100();
        n->IND_EMIT = edTerceiros;
        n->COD_PART = part;
        n->COD_MOD = mod;
        n->SER = ser;
        n->NUM_DOC = QString::number(doc + 1);
        n->CHV_NFE = QStringLiteral("3524011144477700016155001%1").arg(doc, 19, 10, QLatin1Char('0'));
        n->DT_DOC = QDate(2024, 1, 1 + doc % 28);
        n->DT_E_S = n->DT_DOC;
        for (int i = 0; i < kItemsPerDocument; ++i) {
            TRegistroC170* it = c.AddRegistroC170();
            it->NUM_ITEM = QString::number(i + 1);
            it->COD_ITEM = QString::number(100000 + i);
            it->DESCR_COMPL = descr;
            it->QTD = Decimal::fromRaw(int64_t(i % 97 + 1) * 125000000);
            it->UNID = unid;
            it->VL_ITEM = Money::fromCents(1999 + i);
            it->CST_ICMS = cst;
            it->CFOP = cfop;
            it->VL_BC_ICMS = it->VL_ITEM;
            it->ALIQ_ICMS = Money::fromUnits(18);
            it->VL_ICMS = it->VL_ITEM.percent(it->ALIQ_ICMS).round2();
            it->IND_APUR = iaMensal;
            it->CST_PIS = cstPis;
            it->VL_BC_PIS = it->VL_ITEM;
            it->ALIQ_PIS = Money::fromCents(165);
            it->VL_PIS = it->VL_ITEM.percent(it->ALIQ_PIS).round2();
            it->CST_COFINS = cstPis;
            it->VL_BC_COFINS = it->VL_ITEM;
            it->ALIQ_COFINS = Money::fromCents(760);
            it->VL_COFINS = it->VL_ITEM.percent(it->ALIQ_COFINS).round2();
        }
        efd.WriteBlockC(false);   // one document a pass, as the program feeds it
    }
    efd.WriteBlock9();
}

void writePlain(const QByteArray& path, const QList<QByteArray>& lines)
{
    std::FILE* f = std::fopen(path.constData(), "wb");
    for (const QByteArray& l : lines)
        std::fwrite(l.constData(), 1, size_t(l.size()), f);
    std::fclose(f);
}

template <typename F>
void timed(benchmark::State& state, double& acc, F&& f)
{
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        acc += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    acc /= double(state.iterations());
    state.SetItemsProcessed(state.iterations() * kItems);
}

void BM_EfdWriter(benchmark::State& state)
{
    QTemporaryDir dir;
    timed(state, g_writerSeconds, [&] { writeWithComponent(dir.path()); });
    QFile f(dir.filePath(QStringLiteral("EFD.TXT")));
    if (f.open(QIODevice::ReadOnly))
        g_fileBytes = f.readAll();
}

void BM_PlainBufferedWrites(benchmark::State& state)
{
    // The same bytes, line by line, through buffered stdio.
    QList<QByteArray> lines;
    for (qsizetype start = 0; start < g_fileBytes.size();) {
        const qsizetype end = g_fileBytes.indexOf('\n', start) + 1;
        lines.append(g_fileBytes.mid(start, end - start));
        start = end;
    }
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("plain.txt")));
    timed(state, g_plainSeconds, [&] { writePlain(path, lines); });
}

BENCHMARK(BM_EfdWriter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainBufferedWrites)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_plainSeconds > 0)
        std::printf("EFD writer / plain buffered writes, %d C170 lines (%lld bytes): %.2fx\n", kItems,
                    static_cast<long long>(g_fileBytes.size()), g_writerSeconds / g_plainSeconds);
    return 0;
}
