// Writes an EFD block C of 500,000 C170 lines through the file component
// (records filled, lines composed, buffered and appended in batches) beside
// a minimal composer of the same records in C (each line formatted with
// snprintf into a buffer, written with fwrite), and prints the ratio (goal:
// at most 1.5). Before timing, both write a small file and their block C
// bytes are compared: the composer writes what the component writes.
// On a busy machine two runs one after the other see different loads, so
// the ratio held against the goal comes from both ways taking turns, the
// one going first swapped each round, on this thread's processor time (the
// file's writes into the system's cache included); the wall clock's is
// printed beside it.

#include "sped/efd/FscSPEDFiscal.h"

#include <QFile>
#include <QTemporaryDir>

#include "bench/PeakMemory.h"
#include "bench/Timed.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using namespace sped;

constexpr int kItems = 500000;
constexpr int kItemsPerDocument = 1000;

double g_writerSeconds = 0, g_composerSeconds = 0;
QByteArray g_fileBytes;

// The values of the records, alike for both ways of writing them.
struct Item {
    int number;        // NUM_ITEM
    int code;          // COD_ITEM
    int64_t qtd;       // QTD x 10^8
    int64_t value;     // VL_ITEM in cents
};

Item item(int i) { return {i + 1, 100000 + i, int64_t(i % 97 + 1) * 125000000, 1999 + i}; }

// A percentage of an amount in cents, as the records compute it: to four
// decimals (half to even), then to cents (half away from zero).
int64_t percentCents(int64_t cents, int64_t rateHundredths)
{
    const int64_t raw = cents * 100 * rateHundredths * 100;   // x 10^8
    int64_t q = raw / 1000000, r = raw % 1000000;             // x 10^4, with the rest
    if (r * 2 > 1000000 || (r * 2 == 1000000 && (q % 2) != 0))
        ++q;
    return (q + 50) / 100;
}

void writeWithComponent(const QString& folder, int items)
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
    for (int doc = 0; doc < items / kItemsPerDocument; ++doc) {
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
            const Item v = item(i);
            TRegistroC170* it = c.AddRegistroC170();
            it->NUM_ITEM = QString::number(v.number);
            it->COD_ITEM = QString::number(v.code);
            it->DESCR_COMPL = descr;
            it->QTD = Decimal::fromRaw(v.qtd);
            it->UNID = unid;
            it->VL_ITEM = Money::fromCents(v.value);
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

// "1234,56" from cents.
int money(char* p, int64_t cents)
{
    return std::sprintf(p, "%lld,%02lld", static_cast<long long>(cents / 100), static_cast<long long>(cents % 100));
}

// The same block C in C: every line formatted into a buffer, the buffer
// written out in large pieces.
void writeComposed(const char* path, int items)
{
    std::FILE* f = std::fopen(path, "wb");
    static char buf[1 << 20];
    size_t used = 0;
    int lines = 0;
    auto flush = [&] {
        std::fwrite(buf, 1, used, f);
        used = 0;
    };
    auto put = [&](int n) {
        used += size_t(n);
        ++lines;
        if (used > sizeof buf - 2048)
            flush();
    };
    put(std::snprintf(buf + used, 64, "|C001|0|\r\n"));
    for (int doc = 0; doc < items / kItemsPerDocument; ++doc) {
        const int day = 1 + doc % 28;
        put(std::snprintf(buf + used, 512,
                          "|C100|0|1|F001|55|00|1|%d|3524011144477700016155001%019d|%02d012024|%02d012024|0,00|0|0,00|0,00|0,00|0|"
                          "0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|||||\r\n",
                          doc + 1, doc, day, day));
        for (int i = 0; i < kItemsPerDocument; ++i) {
            const Item v = item(i);
            char icms[32], pis[32], cofins[32], vl[32];
            money(vl, v.value);
            money(icms, percentCents(v.value, 1800));
            money(pis, percentCents(v.value, 165));
            money(cofins, percentCents(v.value, 760));
            put(std::snprintf(buf + used, 512,
                              "|C170|%d|%d|CAIXA COM 12 UNIDADES|%lld,%05lld|UN|%s|0,00|0|000|1102||%s|18,00|%s|0,00|0,00|0,00|0|||"
                              "0,00|0,00|0,00|50|%s|1,6500|||%s|50|%s|7,6000|||%s|||\r\n",
                              v.number, v.code, static_cast<long long>(v.qtd / 100000000),
                              static_cast<long long>(v.qtd % 100000000 / 1000), vl, vl, icms, vl, pis, vl, cofins));
        }
    }
    put(std::snprintf(buf + used, 64, "|C990|%d|\r\n", lines + 1));
    flush();
    std::fclose(f);
}

// The lines of block C of a file.
QByteArray blockC(const QByteArray& file)
{
    QByteArray out;
    for (qsizetype start = 0; start < file.size();) {
        qsizetype end = file.indexOf('\n', start);
        end = end < 0 ? file.size() : end + 1;
        if (file.mid(start, 2) == "|C")
            out += file.mid(start, end - start);
        start = end;
    }
    return out;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The composer writes, for a few documents, the bytes the component writes.
bool sameBytes()
{
    QTemporaryDir dir;
    const int items = 3 * kItemsPerDocument;
    writeWithComponent(dir.path(), items);
    const QString composed = dir.filePath(QStringLiteral("composed.txt"));
    writeComposed(QFile::encodeName(composed).constData(), items);
    const QByteArray a = blockC(readAll(dir.filePath(QStringLiteral("EFD.TXT")))), b = readAll(composed);
    if (a == b)
        return true;
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    const qsizetype line = a.lastIndexOf('\n', i) + 1;
    std::fprintf(stderr, "the composer differs from the component at byte %lld:\n  component: %s\n  composer:  %s\n",
                 static_cast<long long>(i), a.mid(line, a.indexOf('\n', line) - line).constData(),
                 b.mid(line, b.indexOf('\n', line) - line).constData());
    return false;
}


void BM_EfdWriter(benchmark::State& state)
{
    QTemporaryDir dir;
    timed(state, g_writerSeconds, kItems, [&] { writeWithComponent(dir.path(), kItems); });
    g_fileBytes = readAll(dir.filePath(QStringLiteral("EFD.TXT")));
}

void BM_CComposer(benchmark::State& state)
{
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("composed.txt")));
    timed(state, g_composerSeconds, kItems, [&] { writeComposed(path.constData(), kItems); });
}

BENCHMARK(BM_EfdWriter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CComposer)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (!sameBytes())
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_composerSeconds <= 0)
        return 0;
    std::printf("EFD writer / C composer, %d C170 lines (%lld bytes), one run after the other: %.2f\n", kItems,
                static_cast<long long>(g_fileBytes.size()), g_writerSeconds / g_composerSeconds);
    constexpr int kRounds = 7;
    QTemporaryDir dir;
    const QByteArray composed = QFile::encodeName(dir.filePath(QStringLiteral("composed.txt")));
    std::vector<double> wallRatios, cpuRatios;
    for (int round = 0; round < kRounds; ++round) {
        double wall[2] = {}, cpu[2] = {};
        const auto turn = [&](int way) {
            const auto w0 = std::chrono::steady_clock::now();
            const double c0 = threadSeconds();
            if (way == 0)
                writeWithComponent(dir.path(), kItems);
            else
                writeComposed(composed.constData(), kItems);
            cpu[way] = threadSeconds() - c0;
            wall[way] = std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
        };
        turn(round % 2);
        turn(1 - round % 2);
        wallRatios.push_back(wall[0] / wall[1]);
        cpuRatios.push_back(cpu[0] / cpu[1]);
    }
    std::printf("EFD writer / C composer in turns, the rounds' median: wall clock %.2f; thread processor time %.2fx (goal <= 1.50x)\n",
                median(wallRatios), median(cpuRatios));
    printPeakMemory();
    return 0;
}
