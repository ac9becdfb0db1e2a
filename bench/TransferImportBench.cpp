// A store's first data-movement package of a chain's customers (the
// "clientes" group of 10,000, 100,000 and 1,000,000 rows), made by the
// exporting run from the store's own database and taken in by the import
// run into the receiving store's (the same database on each engine, its
// customers cleared before each import), beside the least work: the same
// rows in the package's order, already in memory, each looked for by its
// key and inserted, through the engine's C library (the SQLite C API,
// libpq: one statement at a time, prepared once), in one transaction as
// the import is. SQLite always; the PostgreSQL server of TEST_PG_DSN as
// well when it is set.
//
// Goals, each on both engines:
// - the import's time a row at 1,000,000 rows at most 1.2x the same at
//   10,000: the import grows with its rows, not with their square (each
//   row's key found by the table's index, NULLs included) and holds neither
//   the package nor a recordset whole (peak memory printed);
// - the import at most 3x the least work at every size. The import does
//   what the least work leaves out and a package needs: it checks the
//   chain's signature over the whole package and inflates every entry to
//   the disk, reads each recordset twice (every value checked against the
//   catalogue and every key for repeats before a row is written, then the
//   rows written), and parses each row's text into typed values; the least
//   work only binds text it holds. That work is a row's parse twice over,
//   about the cost of binding and writing it on SQLite.
//
// The customers are registered in the order of their codes and changed
// when registered, as most of a chain's are, so the export's order by the
// change date is the codes' order (customers scattered over the key made
// every row of the import and of the least work a read of another part of
// the key's index, more and more of them outside the engine's cache as the
// table grew).
//
// A size's imports and least works are timed in pairs, side by side, and
// the median pair's ratio is held against the goal: a change of the
// machine's load falls on both of a pair alike. Fewer pairs are run as the
// rows grow (5, 3 and 1), so the whole benchmark keeps to a few minutes.

#include "bench/BenchEngines.h"
#include "bench/Median.h"
#include "bench/NativeSql.h"
#include "bench/PeakMemory.h"
#include "core/Db.h"
#include "programs/transdal/TdtmDB.h"
#include "programs/transdal/TransferRuns.h"
#include "schema/CreateDatabase.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlField>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QByteArray kKey = "chave da rede de lojas do benchmark";

double since(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

std::string padded(long long n, int width)
{
    std::string s = std::to_string(n);
    return std::string(size_t(std::max(0, width - int(s.size()))), '0') + s;
}

// The columns a customer of the chain fills, and the values of the i-th.
const char* const kColumns[] = {"Codcli", "Nomcli", "Nomfan", "End1", "Numero", "Baidados", "Cep1", "idEstado", "idCidade",
                                "fon1", "EMAIL", "Cpf", "RG", "Limite", "Dtacad", "Dtaatu", "Tipcli", "idCategoria",
                                "Inativo", "Sexo", "SiglaEstado", "Profissao", "Nomcad"};
constexpr size_t kColumnCount = sizeof kColumns / sizeof kColumns[0];
const char* const kNames[] = {"MARIA", "JOSE", "ANA", "JOAO", "FRANCISCA", "ANTONIO", "ADRIANA", "CARLOS", "JULIANA", "PAULO"};
const char* const kSurnames[] = {"SILVA", "SANTOS", "OLIVEIRA", "SOUZA", "RODRIGUES", "FERREIRA", "ALVES", "PEREIRA", "LIMA", "GOMES"};
const char* const kStreets[] = {"RUA DAS FLORES", "AVENIDA BRASIL", "RUA SETE DE SETEMBRO", "RUA XV DE NOVEMBRO", "AVENIDA PAULISTA"};
const char* const kJobs[] = {"PROFESSORA", "COMERCIANTE", "MOTORISTA", "ENFERMEIRA", "APOSENTADO", "ESTUDANTE"};

std::vector<nativesql::Value> customer(long long i)
{
    using nativesql::text;
    const std::string name = std::string(kNames[i % 10]) + " " + kSurnames[(i / 10) % 10] + " " + kSurnames[(i / 100) % 10];
    // registered in the order of their codes, two seconds apart from the
    // first of December, and changed when registered (as most customers of
    // a chain are): the export's order by change date is the codes' order
    const QDateTime when = QDateTime(QDate(2026, 12, 1), QTime(0, 0)).addSecs(2 * i);
    const std::string stamp = when.toString(u"yyyy-MM-ddTHH:mm:ss.zzz"_s).toStdString();
    return {text("C" + padded(i, 9)),
            text(name + " " + std::to_string(i)),
            text(kNames[(i / 7) % 10]),
            text(kStreets[i % 5]),
            text(std::to_string(1 + i % 2000)),
            text("CENTRO"),
            text(padded(1000000 + (i * 7919) % 98000000, 8)),
            text("SP"),
            text(std::to_string(3550000 + i % 300)),
            text("11 9" + padded((i * 104729) % 100000000, 8)),
            text("cliente" + std::to_string(i) + "@exemplo.com.br"),
            text(padded((i * 2654435761LL) % 100000000000LL, 11)),
            text(padded((i * 48271) % 1000000000, 9)),
            nativesql::integer((i % 50) * 1000000),
            text(stamp),
            text(stamp),
            nativesql::integer(1),
            nativesql::integer(1),
            nativesql::integer(0),
            text(i % 2 ? "F" : "M"),
            text("SP"),
            text(kJobs[i % 6]),
            text("CAIXA" + std::to_string(i % 8))};
}

struct Store {
    QSqlDatabase db;
    std::unique_ptr<nativesql::Connection> native;
    // the row's other columns as the table's defaults filled them, given
    // to the least work's insert
    std::vector<std::pair<std::string, nativesql::Value>> defaults;

    void clear()
    {
        native->exec(native->postgres() ? "TRUNCATE Clientes" : "DELETE FROM Clientes");
    }
    void fill(long long rows)
    {
        std::string sql = "INSERT INTO Clientes(";
        for (size_t c = 0; c < kColumnCount; ++c)
            sql += std::string(c ? "," : "") + kColumns[c];
        sql += ") VALUES(";
        for (size_t c = 0; c < kColumnCount; ++c)
            sql += c ? ",?" : "?";
        sql += ")";
        const int insert = native->prepare(sql);
        native->exec("BEGIN");
        for (long long i = 0; i < rows; ++i)
            native->queue(insert, customer(i));
        native->send();
        native->exec("COMMIT");
        if (native->postgres())
            native->exec("ANALYZE Clientes");
    }
    // the columns a filled row holds beyond those the fill gave
    void readDefaults()
    {
        defaults.clear();
        const std::optional<QSqlRecord> r = db::fetchOne(db, u"SELECT * FROM Clientes WHERE Codcli = ?"_s, {u"C000000000"_s});
        if (!r)
            throw std::runtime_error("no customer to read");
        for (int i = 0; i < r->count(); ++i) {
            if (r->isNull(i))
                continue;
            const std::string name = r->fieldName(i).toStdString();
            bool filled = false;
            for (const char* c : kColumns)
                filled = filled || QString::fromLatin1(c).compare(r->fieldName(i), Qt::CaseInsensitive) == 0;
            if (!filled)
                defaults.emplace_back(name, nativesql::text(r->value(i).toString().toStdString()));
        }
    }
    // The least work: each row looked for by its key, and inserted.
    void leastWork(long long rows)
    {
        std::string sql = "INSERT INTO Clientes(", marks;
        for (size_t c = 0; c < kColumnCount; ++c) {
            sql += std::string(c ? "," : "") + kColumns[c];
            marks += c ? ",?" : "?";
        }
        for (const auto& d : defaults) {
            sql += "," + d.first;
            marks += ",?";
        }
        sql += ") VALUES(" + marks + ")";
        const int find = native->prepare("SELECT 1 FROM Clientes WHERE Codcli = ?");
        const int insert = native->prepare(sql);
        native->exec("BEGIN");
        for (long long i = 0; i < rows; ++i) {
            std::vector<nativesql::Value> values = customer(i);
            if (!native->run(find, {values.front()}).empty())
                continue;
            for (const auto& d : defaults)
                values.push_back(d.second);
            native->run(insert, values);
        }
        native->exec("COMMIT");
    }
    long long count() { return db::scalar(db, u"SELECT COUNT(*) FROM Clientes"_s).toLongLong(); }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const std::vector<long long> sizes{10000, 100000, 1000000};
    const std::vector<int> pairs{5, 3, 1};
    BenchEngines engines(u"bench_transfer_import"_s, u"transfer.db"_s);
    QTemporaryDir work;
    for (const auto& [engine, settings] : engines.list()) {
        Store store;
        store.db = db::open(settings, u"bench-transfer"_s);
        schema::createCurrentDatabase(store.db);
        for (const char* c : {"0001", "0003"})
            db::exec(store.db, u"INSERT INTO Empresas(Codemp, Nomfan) VALUES(?, ?)"_s, {QString::fromLatin1(c), u"LOJA "_s + QString::fromLatin1(c)});
        store.native = nativesql::open(settings);
        std::vector<double> perRow(sizes.size());
        for (size_t s = 0; s < sizes.size(); ++s) {
            const long long rows = sizes[s];
            store.clear();
            auto t0 = std::chrono::steady_clock::now();
            store.fill(rows);
            const double filled = since(t0);
            store.readDefaults();

            // the sending store's export of its customers of the month
            transdal::Settings own;
            own.ownCode = u"0001"_s;
            transdal::TdtmDB sender(store.db, own);
            sender.chainKey = kKey;
            transdal::ExportRequest out;
            out.start = QDateTime(QDate(2026, 12, 1), QTime(0, 0));
            out.end = QDateTime(QDate(2026, 12, 31), QTime(0, 0));
            out.origin = u"0001"_s;
            out.destination = u"0003"_s;
            out.user = u"BENCH"_s;
            out.flags[transdal::Clientes] = true;
            out.outputFolder = work.filePath(u"out"_s);
            t0 = std::chrono::steady_clock::now();
            const transdal::TExportaTabelas exported(sender, out);
            const double exportSeconds = since(t0);
            if (exported.packages().size() != 1)
                throw std::runtime_error("the export made no package");
            const QString package = exported.packages().front();

            transdal::Settings receiving;
            receiving.ownCode = u"0003"_s;
            transdal::TdtmDB receiver(store.db, receiving);
            receiver.chainKey = kKey;
            std::vector<double> imports, references;
            for (int p = 0; p < pairs[s]; ++p) {
                store.clear();
                transdal::ImportRequest in;
                in.path = work.filePath(u"in.datmov"_s);
                QFile::remove(in.path);
                QFile::copy(package, in.path);
                in.firstCode = u"0001"_s;
                in.secondCode = u"0003"_s;
                in.user = u"BENCH"_s;
                in.programFolder = work.filePath(u"prog"_s);
                QDir().mkpath(in.programFolder);
                t0 = std::chrono::steady_clock::now();
                const transdal::TImportaTabelas run(receiver, in);
                imports.push_back(since(t0));
                if (!run.error().isEmpty() || store.count() != rows)
                    throw std::runtime_error("the import failed: " + run.error().toStdString());

                store.clear();
                t0 = std::chrono::steady_clock::now();
                store.leastWork(rows);
                references.push_back(since(t0));
                if (store.count() != rows)
                    throw std::runtime_error("the least work left rows out");
            }
            perRow[s] = median(imports) / double(rows);
            std::printf("%s: %lld customers (written in %.1f s; exported in %.1f s, a package of %.1f MiB): import %.2f s, "
                        "%.1f us a row; least work %.2f s; %.2fx the least work (goal <= 3.00x)\n",
                        qPrintable(engine), rows, filled, exportSeconds, double(QFileInfo(package).size()) / (1 << 20), median(imports),
                        perRow[s] * 1e6, median(references), median(pairRatios(imports, references)));
            std::fflush(stdout);
            QFile::remove(package);
        }
        for (size_t s = 1; s < sizes.size(); ++s) {
            std::printf("%s: import a row at %lld customers %.2fx a row at %lld (goal <= 1.20x)\n", qPrintable(engine), sizes[s],
                        perRow[s] / perRow.front(), sizes.front());
            std::fflush(stdout);
        }
        store.native.reset();
        store.db = QSqlDatabase();
        db::close(u"bench-transfer"_s);
    }
    (void)argc;
    (void)argv;
    printPeakMemory();
    return 0;
}
