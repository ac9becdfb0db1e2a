// The data-movement package, the export and import runs between two stores'
// databases (0001 sends, 0003 receives), on both engines.

#include "core/DataFolder.h"
#include "core/Db.h"
#include "core/IniFile.h"
#include "core/Money.h"
#include "core/testing/TestDatabase.h"
#include "programs/transdal/Backup.h"
#include "programs/transdal/Console.h"
#include "programs/transdal/Package.h"
#include "programs/transdal/Recordset.h"
#include "programs/transdal/Scheduler.h"
#include "programs/transdal/SingleInstance.h"
#include "programs/transdal/TdtmDB.h"
#include "programs/transdal/TransferRuns.h"
#include "schema/Catalogue.h"
#include "schema/CreateDatabase.h"
#include "schema/testing/TableRows.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

using namespace transdal;

namespace {

// Literals here are UTF-8 bytes, so accented text such as "não aceita usuários" has to be decoded
// this way before it can equal a message a run returns.
QString S(const char* s)
{
    return QString::fromUtf8(s);
}

// The one key that the crafted packages, the exports and both stores share. A test that wants a
// refusal for another reason must still sign with it, or the MAC check refuses the package first.
const QByteArray kKey = "chave da rede de lojas de teste";

// The ASSERT leaves only this helper, so a caller goes on after a failed open. WriteOnly cuts an
// existing file to nothing, which lets table-driven cases reuse one path. The file is flushed and
// closed when f goes out of scope, before a caller signs or reads it.
void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// A package of raw entries, names as given (to craft hostile ones).
QByteArray rawEntry(const QByteArray& name, const QByteArray& data, const QByteArray& folder = {})
{
    // Entry layout: one byte of folder length, the folder, one byte of name length, the name, the
    // unpacked size, the stored size, then the zlib stream. For "ok.xml" holding "fine" that is 0,
    // 6, the six letters, 4 as a 32-bit number, the stored size and the stream. One length byte
    // limits a name or folder to 255 bytes.
    QByteArray out;
    out.append(char(folder.size()));
    out.append(folder);
    out.append(char(name.size()));
    out.append(name);
    QByteArray packed(qsizetype(compressBound(uLong(data.size()))), Qt::Uninitialized);
    uLongf length = uLongf(packed.size());
    // length goes in as the buffer's capacity and comes back as the bytes written. compressBound
    // is the worst case for this input, so the call cannot run out of room, and the truncate below
    // drops the unused tail.
    compress2(reinterpret_cast<Bytef*>(packed.data()), &length, reinterpret_cast<const Bytef*>(data.constData()), uLong(data.size()), 6);
    packed.truncate(qsizetype(length));
    const auto le32 = [&](quint32 v) {
        // Low byte first: 1000 is 0x3E8 and goes out as E8 03 00 00.
        for (int i = 0; i < 4; ++i)
            out.append(char((v >> (8 * i)) & 0xff));
    };
    le32(quint32(data.size()));
    le32(quint32(packed.size()));
    out.append(packed);
    return out;
}

// Writes raw entries as a package signed with the chain's key.
void writeSigned(const QString& path, const QByteArray& entries)
{
    writeFile(path, entries);
    // Signing works on the file already on disk. With a valid MAC on spoiled entries, a refusal
    // has to come from the checks on names, sizes and streams and not from the signature.
    signPackage(path, kKey);
}

// One shop of the chain: a new database of its own and the data module bound to it. The errorLog
// lambda keeps this pointer, so a Store must stay at its address; the fixture holds each one
// through a unique_ptr.
class Store {
public:
    explicit Store(const QString& own)
        : test(S("current"), [](QSqlDatabase d) { schema::createCurrentDatabase(d); }),
          dm(test.db(), settings(own))
    {
        // No pause between retries, so the test that runs through thirty failed uploads does not
        // spend its time waiting.
        dm.retryPauseMs = 0;
        dm.chainKey = kKey;
        // Gives the module somewhere to write its errors. Tests count these rows by Systemuser and
        // by the start of Message, so both columns must be filled as the run gave them.
        dm.errorLog = [this](const QString& user, const QString& message) {
            db::exec(test.db(), S("INSERT INTO tbLogError(System, Systemuser, Message) VALUES('Transdal', ?, ?)"), {user, message});
        };
        // Both companies exist in both databases under the same trade names. The import compares
        // the manifest's trade name with the one held here, so a differing name would refuse every
        // package between the two.
        for (const char* c : {"0001", "0003"})
            testrows::insert(test.db(), S("Empresas"), {{S("Codemp"), S(c)}, {S("Nomfan"), S("LOJA ") + S(c)}});
    }
    // Static because the constructor's initializer list calls it before the object is complete.
    static Settings settings(const QString& own)
    {
        Settings s;
        s.ownCode = own;
        return s;
    }
    QVariant value(const QString& sql, const QVariantList& p = {}) { return db::scalar(test.db(), sql, p); }
    // Declared before dm because dm is built from test.db(). Members are destroyed in reverse
    // order, so the module also goes before the database it uses.
    testdb::TestDatabase test;
    TdtmDB dm;
};

// The period of the exports below. The end is taken one day further, so 15 December selects up to
// 16 December 00:00 inclusive, and the manifest gives 16-12-2026 as its end.
const QDateTime kStart(QDate(2026, 12, 1), QTime(0, 0));
const QDateTime kEnd(QDate(2026, 12, 15), QTime(0, 0));

// A sales note with defaults that the export of sales takes. Entries of extra are laid over the
// defaults afterwards and so win. The map's keys are case-sensitive: an override must spell the
// column as the default does, or the row would name that column twice.
void note(QSqlDatabase db, const QString& numnfi, const QString& codloj, int status, const QDateTime& when, const QVariantMap& extra = {})
{
    QVariantMap v{{S("Numnfi"), numnfi}, {S("Codloj"), codloj}, {S("Status"), status}, {S("Dtanfi"), when},
                  {S("Cupom"), 1}, {S("Cancelado"), 0}, {S("Conferido"), 1}, {S("Codcli"), S("C1")}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        v[it.key()] = it.value();
    testrows::insert(db, S("Notven"), v);
}

// Store and item number are fixed, so two payments of one note on the same date differ only by
// codope and value; the merge test tells them apart by codope.
void payment(QSqlDatabase db, const QString& numnfi, const QDateTime& when, const QString& codope, qint64 units)
{
    testrows::insert(db, S("Notven3"), {{S("Numnfi"), numnfi}, {S("Codloj"), S("01")}, {S("Dtanfi"), when},
                                        {S("Codope"), codope}, {S("Item"), 1}, {S("Vlrpag"), Money::fromUnits(units).toDb()}});
}

} // namespace

TEST(TransdalPackage, NamesStampsAndSelection)
{
    EXPECT_EQ(companyCode(S("1")), S("0001"));
    // At exactly midnight the name carries the date alone. Any other time is added with dashes, as
    // in the next case, because a colon is not allowed in Windows file names.
    EXPECT_EQ(packageName(S("0001"), S("0003"), QDateTime(QDate(2026, 12, 16), QTime(0, 0))), S("0001-0003-16-12-2026.datmov"));
    EXPECT_EQ(packageName(S("0001"), S("0003"), QDateTime(QDate(2026, 12, 16), QTime(16, 33, 29))), S("0001-0003-16-12-2026 16-33-29.datmov"));
    EXPECT_EQ(parseStamp(S("16-12-2026 16-33-29")), QDateTime(QDate(2026, 12, 16), QTime(16, 33, 29)));
    // The first four digits are the sender and the next four the receiver. "000X" opens the sender
    // only: the last case is still left alone because it is addressed to 0001 and the reader is
    // 0003.
    struct Case { const char* name; const char* from; bool taken; } cases[] = {
        {"0001-0003-16-12-2026.datmov", "0001", true}, {"0002-0003-16-12-2026.datmov", "0001", false},
        {"0002-0003-16-12-2026.datmov", "000X", true}, {"0003-0001-16-12-2026.datmov", "000X", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(packageMatches(S(c.name), S(c.from), S("0003")), c.taken) << c.name;
    // Both kinds of path separator, the parent folder, a drive colon, the empty name and the
    // control characters of C0, DEL and C1. The last ones are written as code points, so S decodes
    // each to a single character.
    for (const char* bad : {"../x", "a/b", "a\\b", "..", "", "c:x", "x\n", "x\t", "x\x7f", "x\u0081", "x\u0085", "x\u009b"})
        EXPECT_FALSE(safeEntryName(S(bad))) << bad;
    EXPECT_TRUE(safeEntryName(S("notven-vendas.xml")));
}

// The program's part of config.ini: the own company code in four digits,
// and the output folder, which without a value of its own is the program's
// folder under the workstation's data folder (an ordinary user can create
// it; the drive's root cannot be written).
TEST(TransdalSettings, DatamovconfigGivesTheCompanyCodeAndTheOutputFolder)
{
    QTemporaryDir dir;
    const QString standard = QDir(apppaths::dataFolder()).filePath(S("transdal-arquivos"));
    // A missing codloj, or a missing section, gives "0000", and 12 is padded to "0012". An empty
    // dirsaida and one of spaces only count as absent, so both fall back to the standard folder.
    struct Case {
        const char* what;
        const char* ini;
        QString ownCode, folder;
    } cases[] = {
        {"codloj 3", "[datamovconfig]\ncodloj=3\n", S("0003"), standard},
        {"no codloj", "[datamovconfig]\nqtdcopias=2\n", S("0000"), standard},
        {"no section", "[CONEXAO]\nSERVER=x\n", S("0000"), standard},
        {"empty dirsaida", "[datamovconfig]\ncodloj=12\ndirsaida=\n", S("0012"), standard},
        {"blank dirsaida", "[datamovconfig]\ndirsaida=   \n", S("0000"), standard},
        {"dirsaida of its own", "[datamovconfig]\ncodloj=7\ndirsaida=/srv/pacotes\n", S("0007"), S("/srv/pacotes")},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(S("config.ini"));
        QFile::remove(path);
        writeFile(path, c.ini);
        // Compared as std::string below so that a failure prints readable text.
        const Settings s = Settings::read(IniFile(path), QString());
        EXPECT_EQ(s.ownCode.toStdString(), c.ownCode.toStdString()) << c.what;
        EXPECT_EQ(s.outputFolder.toStdString(), c.folder.toStdString()) << c.what;
    }
    EXPECT_FALSE(QFileInfo(standard).absolutePath() == QDir::rootPath()) << "never at the root of the file system";
    // mkpath also succeeds when the folder is already there, so this holds on repeated runs; what
    // it proves is that the user running the tests may create it.
    EXPECT_TRUE(QDir().mkpath(standard)) << standard.toStdString();
}

TEST(TransdalPackage, RoundTripSkipsEmptyFilesAndRefusesUnsafeEntries)
{
    QTemporaryDir dir;
    const QString work = dir.filePath(S("w"));
    QDir().mkpath(work);
    writeFile(work + S("/config.ini"), "[config]\nvendas=1\n");
    // Three files go into the folder and two names come back: the zero-length one is left out, and
    // the closing MAC is not reported as a name either.
    writeFile(work + S("/empty.xml"), "");
    QByteArray big(100000, 'a');
    writeFile(work + S("/Notven-vendas.xml"), big);
    writePackage(work, dir.filePath(S("p.datmov")), kKey);
    const QStringList names = readPackage(dir.filePath(S("p.datmov")), dir.filePath(S("u")), kKey);
    EXPECT_EQ(names.size(), 2);
    EXPECT_FALSE(names.contains(S("empty.xml")));
    // The file was stored as "Notven-vendas.xml" and is asked for here and below in two other
    // spellings, so the lookup in the unpack folder must ignore case even on a case-sensitive file
    // system.
    EXPECT_EQ(findEntry(dir.filePath(S("u")), S("notven-VENDAS.xml")).isEmpty(), false);
    QFile f(findEntry(dir.filePath(S("u")), S("notven-vendas.xml")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), big);

    // a good entry followed by a hostile one: nothing at all is written
    // a folder, a path, and the control characters C0 (TAB), DEL and C1
    // (the bytes 0x81 and 0x8d, which Windows-1252 leaves undefined)
    for (const QByteArray& hostile : {rawEntry("../x", "evil"), rawEntry("x", "evil", "sub"), rawEntry("/etc/x", "evil"),
                                      rawEntry("a\tb.xml", "evil"), rawEntry("a\x7f.xml", "evil"), rawEntry("a\x81.xml", "evil"),
                                      rawEntry("a\x8d.xml", "evil")}) {
        const QString path = dir.filePath(S("bad.datmov"));
        // The good entry stands first on purpose. A reader that wrote each entry as it met it
        // would leave ok.xml behind before reaching the bad name.
        writeSigned(path, rawEntry("ok.xml", "fine") + hostile);
        // The target is one level down, so an entry "../x" that was followed would land in "t/x",
        // which is looked for below.
        const QString target = dir.filePath(S("t/inner"));
        EXPECT_THROW(readPackage(path, target, kKey), PackageError);
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(S("t/inner/ok.xml"))));
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(S("t/x"))));
    }
    // a cut package
    writeSigned(dir.filePath(S("cut.datmov")), rawEntry("ok.xml", "fine").left(8));
    // Eight bytes are the two length bytes and the six letters of "ok.xml", so the package ends
    // just before the sizes. It is signed after the cut, which means the entry parser has to
    // notice the end.
    EXPECT_THROW(readPackage(dir.filePath(S("cut.datmov")), dir.filePath(S("c")), kKey), PackageError);

    // a name that is a link in the unpack folder is never written through
    const QString outside = dir.filePath(S("outside.txt"));
    writeFile(outside, "kept");
    const QString linked = dir.filePath(S("l"));
    QDir().mkpath(linked);
    // The link is planted in the unpack folder before the package is read. Opening ok.xml for
    // writing would follow it and replace the content of outside.txt.
    ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(), QFile::encodeName(linked + S("/ok.xml")).constData()), 0);
    writeSigned(dir.filePath(S("link.datmov")), rawEntry("a.xml", "first") + rawEntry("ok.xml", "evil"));
    EXPECT_THROW(readPackage(dir.filePath(S("link.datmov")), linked, kKey), PackageError);
    QFile kept(outside);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("kept"));
    // a.xml comes before the linked name in the package and is harmless by itself; its absence
    // shows that the names were checked against the folder before the first write.
    EXPECT_FALSE(QFileInfo::exists(linked + S("/a.xml")));

    // names are Windows-1252
    writeSigned(dir.filePath(S("ansi.datmov")), rawEntry("cart\xe3o.xml", "x"));
    // Byte 0xE3 is "ã" in Windows-1252. Read as UTF-8 it would be a broken sequence, so the name
    // would not come out as "cartão.xml".
    EXPECT_EQ(readPackage(dir.filePath(S("ansi.datmov")), dir.filePath(S("ansi")), kKey), QStringList{S("cartão.xml")});
}

// Only a package closed with the chain's MAC is read: without it, with any
// byte changed, or under another key, it is refused before its manifest is
// looked at and nothing reaches the unpack folder.
TEST(TransdalPackage, TheChainsMacIsCheckedBeforeAnythingIsRead)
{
    QTemporaryDir dir;
    const QString work = dir.filePath(S("w"));
    QDir().mkpath(work);
    writeFile(work + S("/config.ini"), "[config]\nvendas=1\nidempresa=0001\n");
    writeFile(work + S("/notven-vendas.xml"), QByteArray(5000, 'n'));
    const QString good = dir.filePath(S("good.datmov"));
    writePackage(work, good, kKey);
    QFile f(good);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    // Well-formed entries that the reader could parse, only without the closing MAC, so the MAC is
    // the one thing that can refuse them.
    const QByteArray unsignedBytes = rawEntry("config.ini", "[config]\nvendas=1\n") + rawEntry("notven-vendas.xml", "n");

    // Flipping the lowest bit always changes a byte. In rawEntry's layout the header of config.ini
    // takes 20 bytes and that of notven-vendas.xml 27, so byte 40 lies past the first header
    // whichever file comes first.
    struct Case { const char* what; QByteArray bytes; QByteArray key; } cases[] = {
        {"without the MAC", unsignedBytes, kKey},
        {"a byte of the data changed", [&] { QByteArray b = bytes; b[40] = char(b[40] ^ 1); return b; }(), kKey},
        {"the MAC itself changed", [&] { QByteArray b = bytes; b[b.size() - 10] = char(b[b.size() - 10] ^ 1); return b; }(), kKey},
        {"an entry added after the MAC", bytes + rawEntry("x.xml", "x"), kKey},
        {"another chain's key", bytes, "outra rede"},
        {"no key on this store", bytes, QByteArray()},
        {"empty", QByteArray(), kKey},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(S("p.datmov"));
        writeFile(path, c.bytes);
        const QString target = dir.filePath(S("u"));
        // Set anew for each case. The callback receives the manifest, so a call would mean that
        // the content was interpreted before the MAC had been verified.
        bool manifestSeen = false;
        EXPECT_THROW(readPackage(path, target, c.key, [&](const Manifest&) { manifestSeen = true; }), PackageError) << c.what;
        EXPECT_FALSE(manifestSeen) << c.what;
        // Not even the folder may be created. All the cases share this path, and the good package
        // below is then unpacked to it.
        EXPECT_FALSE(QFileInfo::exists(target)) << c.what;
    }
    bool manifestSeen = false;
    // The counterpart to the refusals: the untouched bytes are read, the callback does run, and
    // vendas=1 arrives as the flag of its group. Without it, a reader that refused everything
    // would pass.
    EXPECT_EQ(readPackage(good, dir.filePath(S("u")), kKey, [&](const Manifest& m) { manifestSeen = m.flags[Vendas]; }).size(), 2);
    EXPECT_TRUE(manifestSeen);
}

// Sizes and ratios are judged from the headers before anything is inflated,
// and an entry whose stream gives more than its header says stops there:
// a few MB claiming gigabytes cost neither memory nor disk.
TEST(TransdalPackage, InflationIsBoundedAndARefusedPackageWritesNothing)
{
    QTemporaryDir dir;
    const QByteArray zeros(4 << 20, '\0');   // deflates to a few KB
    // Real zlib data of 4 MiB of zeros. Two cases below use it: once with its true size, where the
    // ratio is the problem, and once under a claim of 1000 bytes, where the stream gives far more.
    QByteArray packed(qsizetype(compressBound(uLong(zeros.size()))), Qt::Uninitialized);
    uLongf length = uLongf(packed.size());
    ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(packed.data()), &length, reinterpret_cast<const Bytef*>(zeros.constData()), uLong(zeros.size()), 9), Z_OK);
    packed.truncate(qsizetype(length));
    // an entry with the given claimed size and stored bytes
    const auto entry = [](const QByteArray& name, qint64 claimed, const QByteArray& stored) {
        QByteArray out;
        out.append(char(0));
        out.append(char(name.size()));
        out.append(name);
        for (quint32 v : {quint32(claimed), quint32(stored.size())})
            for (int i = 0; i < 4; ++i)
                out.append(char((v >> (8 * i)) & 0xff));
        return out + stored;
    };
    // a few MB of filler the claims lean on
    QByteArray filler(3 << 20, 'x');
    // In the first case the claims stand against very few stored bytes: 1536 MiB over 3 MiB is 512
    // to 1, and over 1 MiB it is 1536 to 1, more than deflate can reach (about 1032 to 1).
    struct Case { const char* what; QByteArray entries; } cases[] = {
        {"entries claiming 1.5 GB each", entry("config.ini", 20, "[config]") + entry("a.xml", 1536ll << 20, filler)
                                             + entry("b.xml", 1536ll << 20, filler.left(1 << 20)) + entry("c.xml", 0x7fffffff, filler.left(1 << 20))},
        {"a total over the limit", [&] {
             // five entries of 1.9 GiB, each within the ratio and the
             // entry's limit, together past the package's 8 GiB
             const QByteArray tenMib(10 << 20, 'x');
             // Five times 1900 MiB is 9500 MiB, over the 8192 MiB of the whole package, while each
             // entry is only 190 to 1. The sum therefore has to be kept across entries.
             QByteArray all;
             for (const char* name : {"a.xml", "b.xml", "c.xml", "d.xml", "e.xml"})
                 all += entry(name, 1900ll << 20, tenMib);
             return all;
         }()},
        {"an inflation ratio of a bomb", rawEntry("ok.xml", "fine") + entry("z.xml", zeros.size(), packed)},
        {"a stream that gives more than it claims", rawEntry("ok.xml", "fine") + entry("z.xml", 1000, packed)},
        {"a thousand entries of 1 MiB, each at the ratio's threshold", [&] {
             const QByteArray mib(1 << 20, 'y');
             QByteArray stored(qsizetype(compressBound(uLong(mib.size()))), Qt::Uninitialized);
             uLongf n = uLongf(stored.size());
             compress2(reinterpret_cast<Bytef*>(stored.data()), &n, reinterpret_cast<const Bytef*>(mib.constData()), uLong(mib.size()), 9);
             stored.truncate(qsizetype(n));
             QByteArray all;
             // A thousand entries of 1 MiB come to about 1 GiB, so the package total does not stop
             // them, and each header tells the truth about its stream. They differ only in name,
             // from e0.xml to e999.xml.
             for (int i = 0; i < 1000; ++i)
                 all += entry(QByteArray("e") + QByteArray::number(i) + ".xml", mib.size(), stored);
             return all;
         }()},
    };
    rusage before{};
    // ru_maxrss is the highest memory use of the process so far, in kB on Linux, and it never
    // falls. The large inputs are therefore built before this reading, so that only what the
    // reader adds shows in the difference.
    getrusage(RUSAGE_SELF, &before);
    for (const Case& c : cases) {
        const QString path = dir.filePath(S("bomb.datmov"));
        writeSigned(path, c.entries);
        const QString target = dir.filePath(S("u"));
        // A try block instead of EXPECT_THROW because the message is checked too: it must name the
        // refused file, so that a user with a folder of packages knows which one it was.
        try {
            readPackage(path, target, kKey);
            ADD_FAILURE() << c.what << ": read";
        } catch (const PackageError& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(S("bomb.datmov"))) << c.what << ": " << e.what();
        }
        // The folder may have been made, but it must hold nothing; hidden files are included so
        // that a leftover temporary file would be seen.
        EXPECT_TRUE(!QFileInfo::exists(target) || QDir(target).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) << c.what;
    }
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "kB of peak memory spent on the refused packages";
}

// Two shops and one temporary folder, built new for each test, so no rows or packages pass from
// one test to the next. Packages are written under "out", copied to "in-..." and unpacked under
// "prog".
class TransdalRuns : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        from = std::make_unique<Store>(S("0001"));
        to = std::make_unique<Store>(S("0003"));
    }
    // Exports from 0001 to 0003 over the fixed period; the groups are the caller's choice. The run
    // does its work in the constructor, so the package list is complete on the next line. When no
    // package was made the result is an empty path, after the failed expectation.
    QString exportSales(GroupFlags flags, int scheduleId = -1)
    {
        ExportRequest r;
        r.start = kStart;
        r.end = kEnd;
        r.origin = S("0001");
        r.destination = S("0003");
        r.user = S("MARIA");
        r.flags = flags;
        r.outputFolder = dir.filePath(S("out"));
        r.scheduleId = scheduleId;
        TExportaTabelas run(from->dm, r);
        EXPECT_EQ(run.packages().size(), 1);
        return run.packages().value(0);
    }
    TImportaTabelas importInto(const QString& package)
    {
        // The import gets a copy, so one exported package can be imported several times whatever
        // the run does with its file. The "in-" prefix becomes part of the package name and so
        // appears in the refusal messages.
        const QString copy = dir.filePath(S("in-") + QFileInfo(package).fileName());
        // QFile::copy does not overwrite, so the copy of an earlier call has to go first;
        // otherwise a changed package of the same name would not be taken.
        QFile::remove(copy);
        QFile::copy(package, copy);
        ImportRequest r;
        r.path = copy;
        r.firstCode = S("0001");
        r.secondCode = S("0003");
        r.user = S("MARIA");
        r.programFolder = dir.filePath(S("prog"));
        QDir().mkpath(r.programFolder);
        // The import has finished when this returns; what the caller gets holds its outcome. It is
        // returned as a temporary, so it is built directly in the caller's variable.
        return TImportaTabelas(to->dm, r);
    }
    // All groups off except those listed; only({Vendas, Compras}) switches on two.
    static GroupFlags only(std::initializer_list<int> groups)
    {
        GroupFlags f{};
        for (int g : groups)
            f[size_t(g)] = true;
        return f;
    }
    QTemporaryDir dir;
    std::unique_ptr<Store> from;
    std::unique_ptr<Store> to;
};

// A chain's first package of every customer holds a recordset well past
// 256 MiB: it is packed and unpacked a chunk at a time, never held whole.
TEST(TransdalPackage, AnEntryOfHundredsOfMegabytesIsPackedAndUnpackedWithoutBeingHeld)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(S("work"));
    QDir().mkpath(folder);
    QFile rows(folder + S("/clientes.xml"));
    ASSERT_TRUE(rows.open(QIODevice::WriteOnly));
    constexpr qint64 kSize = qint64(300) << 20;
    QByteArray chunk;
    // written grows only when a chunk is flushed, so the loop can end only right after a flush,
    // with chunk empty. No row is lost, and the file ends at 300 MiB or a little over.
    for (qint64 i = 0, written = 0; written < kSize; ++i) {
        // The two products scatter names and numbers, so the file does not shrink to the ratio of
        // a refused package. At roughly 70 bytes a row, i stays below about five million, and its
        // product with 2654435761 is near 10^16, well inside 64 bits.
        chunk += "<z:row Codcli=\"C" + QByteArray::number(i) + "\" Nomcli=\"CLIENTE " + QByteArray::number(i * 7919 % 1000003)
                 + "\" Cpf=\"" + QByteArray::number(i * 2654435761LL % 100000000000LL) + "\"/>\n";
        if (chunk.size() >= (1 << 20)) {
            ASSERT_EQ(rows.write(chunk), chunk.size());
            written += chunk.size();
            chunk.clear();
        }
    }
    // Closed first, so that the last buffered bytes are on disk before the size is taken and the
    // folder is packed.
    rows.close();
    const qint64 size = QFileInfo(rows).size();
    const QString package = dir.filePath(S("0001-0003-01-12-2026.datmov"));
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    writePackage(folder, package, kKey);
    const QStringList names = readPackage(package, dir.filePath(S("u")), kKey);
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    EXPECT_EQ(names, QStringList{S("clientes.xml")});
    EXPECT_EQ(QFileInfo(dir.filePath(S("u/clientes.xml"))).size(), size);
    // 32 MiB allowed for a 300 MiB entry: holding the file whole on either way, packing or
    // unpacking, would break the limit many times over.
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 32 * 1024) << "kB of peak memory spent packing and unpacking";
}

TEST_F(TransdalRuns, ExportOfSalesWritesNamedPackageWithManifestAndRecordsets)
{
    const QSqlDatabase db = from->test.db();
    // Three notes around the edges of the selection: midnight of the 16th is still taken, the 17th
    // is past the end, and the third is inside the period but belongs to store 02. Only number 100
    // may appear in the recordset.
    note(db, S("100"), S("01"), 1, QDateTime(QDate(2026, 12, 16), QTime(0, 0)));   // E1 inclusive
    note(db, S("101"), S("01"), 1, QDateTime(QDate(2026, 12, 17), QTime(0, 0)));   // after the period
    note(db, S("102"), S("02"), 1, QDateTime(QDate(2026, 12, 5), QTime(0, 0)));    // another store
    db::exec(db, S("INSERT INTO Agendamento(aliasatividade, dataagd, idorigem, iddestino, UsuarioIns, DataIns, tbVendas, Concluido) "
                   "VALUES('x', ?, '0001', '0003', 'MARIA', ?, 1, 0)"), {kStart, kStart});
    // The row's number is given to the export, which must mark that schedule as done (Concluido 2)
    // itself; no timer is involved here.
    const int idagd = from->value(S("SELECT MAX(idagd) FROM Agendamento")).toInt();

    const QString package = exportSales(only({Vendas}), idagd);
    // The time part is optional in the pattern because a package made exactly at midnight carries
    // only the date.
    EXPECT_TRUE(QRegularExpression(S("^0001-0003-\\d\\d-\\d\\d-\\d{4}( \\d\\d-\\d\\d-\\d\\d)?\\.datmov$")).match(QFileInfo(package).fileName()).hasMatch())
        << package.toStdString();
    EXPECT_EQ(from->value(S("SELECT Concluido FROM Agendamento WHERE idagd = ?"), {idagd}).toInt(), 2);
    // The suffix ".datmov" has 7 characters; without it the path is that of the folder the
    // recordsets were collected in.
    EXPECT_FALSE(QDir(package.chopped(7)).exists()) << "the work folder is removed";

    const QString u = dir.filePath(S("unpacked"));
    const QStringList names = readPackage(package, u, kKey);
    // Most of these tables have no row for this export. Their files still travel, which the packer
    // allows only for files that are not empty: a recordset without rows still has its column
    // description.
    for (const char* f : {"config.ini", "notven-vendas.xml", "iteven-vendas.xml", "notven3-vendas.xml", "tbcontasreceber.xml",
                          "NFe-vendas.xml", "NFCeItem-vendas.xml", "tbmovcaixaloja-vendas.xml", "tbmovestoq-filiais.xml",
                          "estoq-vendas.xml", "estoq-inicial.xml"})
        EXPECT_TRUE(names.contains(S(f))) << f;
    const IniFile ini(u + S("/config.ini"));
    EXPECT_EQ(ini.readString(S("config"), S("vendas")), S("1"));
    EXPECT_EQ(ini.readString(S("config"), S("compras")), S("0"));
    EXPECT_EQ(ini.readString(S("config"), S("idempresa")), S("0001"));
    EXPECT_EQ(ini.readString(S("config"), S("nomefantasia")), S("LOJA 0001"));
    EXPECT_EQ(ini.readString(S("config"), S("dataInicio")), S("01-12-2026"));
    EXPECT_EQ(ini.readString(S("config"), S("dataFim")), S("16-12-2026"));
    const Recordset notes = readRecordset(catalogueTable(S("Notven")), u + S("/notven-vendas.xml"));
    ASSERT_EQ(notes.rows.size(), 1);
    // The column position comes from the file and its spelling from the catalogue, so the check
    // does not depend on the order in which the columns were written.
    EXPECT_EQ(notes.rows[0][notes.columns.indexOf(catalogueTable(S("Notven")).column(S("Numnfi"))->name)].toString(), S("100"));
    EXPECT_EQ(from->value(S("SELECT COUNT(*) FROM logTransdal")).toInt(), 2);
}

TEST_F(TransdalRuns, ImportFollowsTheMergeRulesAndASecondImportChangesNothing)
{
    const QSqlDatabase src = from->test.db();
    const QSqlDatabase dst = to->test.db();
    const QDateTime d5(QDate(2026, 12, 5), QTime(0, 0));
    // sales of store 01: note 200 is new at 0003, note 201 is there already with StatusEntrega 3
    note(src, S("200"), S("01"), 1, d5, {{S("Vlrnfi"), Money::fromUnits(50).toDb()}});
    // Note 201 exists on both sides with different values, 70 sent and 1 held, so the value left
    // after the import tells which row won.
    note(src, S("201"), S("01"), 1, d5, {{S("Vlrnfi"), Money::fromUnits(70).toDb()}});
    note(dst, S("201"), S("01"), 1, d5, {{S("Vlrnfi"), Money::fromUnits(1).toDb()}, {S("StatusEntrega"), 3}});
    payment(src, S("200"), d5, S("01"), 50);
    payment(src, S("201"), d5, S("01"), 30);
    // Note 201 is sent with two payments, 01 and 02, while the receiver holds one, 09. A kept set
    // counts 1, a replaced set 2 and a mixed set 3, so the counts below separate the three
    // outcomes.
    payment(src, S("201"), d5, S("02"), 40);
    payment(dst, S("201"), d5, S("09"), 1);
    // a purchase of store 03 entered at 0001
    note(src, S("300"), S("03"), 3, d5, {{S("Cupom"), 1}, {S("Conferido"), 1}});

    const QString package = exportSales(only({Vendas, Compras}));
    TImportaTabelas run = importInto(package);
    ASSERT_TRUE(run.error().isEmpty()) << run.error().toStdString();
    EXPECT_TRUE(run.summary().startsWith(S("Origem: 0001\nVendas\r\nCompras\r\n"))) << run.summary().toStdString();
    EXPECT_TRUE(QDir(dir.filePath(S("prog"))).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        << "nothing unpacked is left: " << QDir(dir.filePath(S("prog"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(S(", ")).toStdString();

    EXPECT_EQ(Money::fromDb(to->value(S("SELECT Vlrnfi FROM Notven WHERE Numnfi = '200'"))), Money::fromUnits(50));
    EXPECT_EQ(Money::fromDb(to->value(S("SELECT Vlrnfi FROM Notven WHERE Numnfi = '201'"))), Money::fromUnits(1)) << "StatusEntrega 3 untouched";
    // The purchase was sent with Cupom and Conferido both 1. The receiving store must get it with
    // both at 0, unlike the sales, whose values are copied.
    EXPECT_EQ(to->value(S("SELECT Cupom FROM Notven WHERE Numnfi = '300'")).toInt(), 0);
    EXPECT_EQ(to->value(S("SELECT Conferido FROM Notven WHERE Numnfi = '300'")).toInt(), 0);
    // payments without PermiteSobrescreverVendaCentral: note 201 keeps its own, note 200 gets the file's
    EXPECT_EQ(to->value(S("SELECT COUNT(*) FROM Notven3 WHERE Numnfi = '201'")).toInt(), 1);
    EXPECT_EQ(to->value(S("SELECT Codope FROM Notven3 WHERE Numnfi = '201'")).toString(), S("09"));
    EXPECT_EQ(to->value(S("SELECT COUNT(*) FROM Notven3 WHERE Numnfi = '200'")).toInt(), 1);

    // Row counts reveal duplicated rows and the two sums reveal changed or doubled values. It
    // reads the receiver at the moment of the call, so the same lambda gives the state before and
    // after.
    auto fingerprint = [&] {
        QStringList out;
        for (const char* t : {"Notven", "Notven3", "Iteven", "tbMovEstoq", "Estoq"})
            out << to->value(S("SELECT COUNT(*) FROM ") + S(t)).toString();
        out << to->value(S("SELECT SUM(Vlrnfi) FROM Notven")).toString() << to->value(S("SELECT SUM(Vlrpag) FROM Notven3")).toString();
        return out;
    };
    const QStringList before = fingerprint();
    TImportaTabelas again = importInto(package);
    ASSERT_TRUE(again.error().isEmpty()) << again.error().toStdString();
    EXPECT_EQ(fingerprint(), before);

    // with PermiteSobrescreverVendaCentral each note's payments are replaced by the file's
    to->dm.permiteSobrescreverVendaCentral = true;
    TImportaTabelas replaced = importInto(package);
    ASSERT_TRUE(replaced.error().isEmpty()) << replaced.error().toStdString();
    // The file's two payments now stand in place of the held one: 01 and 02 are there and 09 is
    // gone, so the old set is removed before the new one is written.
    EXPECT_EQ(to->value(S("SELECT COUNT(*) FROM Notven3 WHERE Numnfi = '201'")).toInt(), 2);
    EXPECT_EQ(to->value(S("SELECT COUNT(*) FROM Notven3 WHERE Numnfi = '201' AND Codope = '09'")).toInt(), 0);
}

TEST_F(TransdalRuns, RefusedPackagesWriteNothing)
{
    const QDateTime d5(QDate(2026, 12, 5), QTime(0, 0));
    note(from->test.db(), S("200"), S("01"), 1, d5);
    const QString package = exportSales(only({Vendas}));
    const QString u = dir.filePath(S("craft"));
    readPackage(package, u, kKey);
    const int notesBefore = to->value(S("SELECT COUNT(*) FROM Notven")).toInt();

    // Each spoil function changes the unpacked files, which are then packed and signed again with
    // the right key. The package therefore passes the MAC check and must be refused for its
    // content.
    struct Case { const char* what; std::function<void()> spoil; } cases[] = {
        {"unknown column", [&] {
             QFile f(findEntry(u, S("iteven-vendas.xml")));
             f.open(QIODevice::ReadOnly);
             QByteArray x = f.readAll();
             f.close();
             // replace acts on every match, so the foreign column is described before each real
             // one. Its name is not in the catalogue, and that alone must stop the file.
             x.replace("<s:AttributeType name=\"", "<s:AttributeType name=\"hacked;drop\" rs:number=\"0\"><s:datatype dt:type=\"string\"/></s:AttributeType><s:AttributeType name=\"");
             writeFile(f.fileName(), x);
         }},
        {"another trade name", [&] { WriteIniValues(u + S("/config.ini"), {{S("config"), S("nomefantasia"), S("OUTRA LOJA")}}); }},
    };
    for (const Case& c : cases) {
        // Unpacked afresh for each case, so the change made by one case does not reach the next
        // and hide the reason for its refusal.
        QDir(u).removeRecursively();
        readPackage(package, u, kKey);
        c.spoil();
        const QString crafted = dir.filePath(S("crafted.datmov"));
        writePackage(u, crafted, kKey);
        TImportaTabelas run = importInto(crafted);
        EXPECT_FALSE(run.error().isEmpty()) << c.what;
        EXPECT_EQ(to->value(S("SELECT COUNT(*) FROM Notven")).toInt(), notesBefore) << c.what;
    }
    // Exactly one, because only the second case changes the trade name; the unknown column is
    // refused with another message.
    EXPECT_EQ(to->value(S("SELECT COUNT(*) FROM tbLogError WHERE Message LIKE 'Nome da loja diferente%'")).toInt(), 1);

    // an unknown table is refused by the catalogue before any SQL is built
    EXPECT_THROW(catalogueTable(S("Notven; DROP TABLE Notven")), PackageError);
}

// A recordset that holds one key of its table twice is refused with the
// table, the key and the package named, before the file reaches the table;
// the package is one transaction, so the groups merged before it go too.
TEST_F(TransdalRuns, ARecordsetRepeatingAKeyIsRefusedAndNothingOfThePackageStays)
{
    const QSqlDatabase src = from->test.db();
    const QDateTime d5(QDate(2026, 12, 5), QTime(0, 0));
    testrows::insert(src, S("Transportadora"), {{S("Codtrans"), S("T1")}, {S("Razsoc"), S("TRANSPORTES UM")}});
    testrows::insert(src, S("Clientes"), {{S("Codcli"), S("0000000012")}, {S("Nomcli"), S("ANA")}, {S("Dtaatu"), d5}});
    // The carriers are merged before the customers, so when the customers' file is refused there
    // is already work in the transaction to undo.
    const QString package = exportSales(only({Transportadora, Clientes}));
    const QString u = dir.filePath(S("craft"));
    readPackage(package, u, kKey);
    const QString clients = findEntry(u, S("clientes.xml"));
    QFile f(clients);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray x = f.readAll();
    f.close();
    const qsizetype start = x.indexOf("<z:row");
    // Two more than the position of "/>", so the copied slice includes the closing mark and the
    // second row can be inserted directly after the first.
    const qsizetype end = x.indexOf("/>", start) + 2;
    ASSERT_GT(start, 0);
    // the same customer again, under another name
    QByteArray again = x.mid(start, end - start);
    // Only the name differs; Codcli stays the same. The refusal must go by the key and not by rows
    // that are equal throughout.
    again.replace("ANA", "OUTRA ANA");
    x.insert(end, again);
    writeFile(clients, x);
    const QString crafted = dir.filePath(S("0001-0003-05-12-2026 10-00-00.datmov"));
    writePackage(u, crafted, kKey);

    TImportaTabelas run = importInto(crafted);
    EXPECT_EQ(run.error().toStdString(), "Pacote in-0001-0003-05-12-2026 10-00-00.datmov recusado: o arquivo clientes.xml traz duas vezes "
                                         "a chave Codcli = 0000000012 da tabela Clientes.");
    EXPECT_EQ(run.imported(), 0);
    EXPECT_EQ(to->value(S("SELECT COUNT(*) FROM Clientes")).toInt(), 0);
    EXPECT_EQ(to->value(S("SELECT COUNT(*) FROM Transportadora")).toInt(), 0) << "the carriers merged before it are undone";
    // The error row outlives the refused package, so it must not be lost with the transaction that
    // is undone.
    EXPECT_EQ(to->value(S("SELECT COUNT(*) FROM tbLogError WHERE Message LIKE 'Pacote %traz duas vezes a chave%'")).toInt(), 1);

    // the package as it was sent goes in whole
    TImportaTabelas sound = importInto(package);
    ASSERT_TRUE(sound.error().isEmpty()) << sound.error().toStdString();
    EXPECT_EQ(to->value(S("SELECT COUNT(*) FROM Clientes")).toInt(), 1);
    EXPECT_EQ(to->value(S("SELECT COUNT(*) FROM Transportadora")).toInt(), 1);
}

// The receiving store decides which groups it takes: users and profiles
// only when its settings say so, and a user or profile with every right
// (or a row that would change one here) only when they say that too.
TEST_F(TransdalRuns, UsersTravelOnlyToAStoreThatAcceptsThem)
{
    const auto user = [](QSqlDatabase db, const char* name, const char* profile, const char* hash) {
        testrows::insert(db, S("senhas"), {{S("se_Nomope"), S(name)}, {S("CodPerfil"), S(profile)}, {S("SE_NSENHA"), S(hash)}});
    };
    // ADMINISTRADOR has the profile with every right. GERENTE is an ordinary user at the sender
    // but an administrator at the receiver, so taking the sent row would change the rights and the
    // password hash of an administrator here.
    user(from->test.db(), "ADMINISTRADOR", "000", "hash-de-fora");
    user(from->test.db(), "MARIA", "001", "hash-maria");
    user(from->test.db(), "GERENTE", "001", "hash-de-fora");
    user(to->test.db(), "GERENTE", "000", "hash-daqui");
    testrows::insert(from->test.db(), S("tbPerfilUsuarios"), {{S("codperfil"), S("001")}});
    // Built from the catalogue's list of right columns, so profile 009 keeps holding every right
    // when a new right is added to the schema.
    QVariantMap every{{S("codperfil"), S("009")}};
    for (const QString& right : schema::Catalogue::current().rightColumns())
        every[right] = 1;
    testrows::insert(from->test.db(), S("tbPerfilUsuarios"), every);
    const QString package = exportSales(only({Usuarios}));
    const auto count = [&](const char* where) { return to->value(S("SELECT COUNT(*) FROM senhas WHERE ") + S(where)).toInt(); };
    // a new database holds the profile "000" already
    const int profiles = to->value(S("SELECT COUNT(*) FROM tbPerfilUsuarios")).toInt();
    ASSERT_EQ(from->value(S("SELECT COUNT(*) FROM tbPerfilUsuarios WHERE codperfil = '000'")).toInt(), 1);

    TImportaTabelas refused = importInto(package);
    EXPECT_TRUE(refused.error().contains(S("não aceita usuários"))) << refused.error().toStdString();
    EXPECT_EQ(count("1 = 1"), 1);
    EXPECT_EQ(to->value(S("SELECT COUNT(*) FROM tbPerfilUsuarios")).toInt(), profiles);
    // The refusal comes from the manifest, before any entry is written, so a folder made for
    // unpacking may remain but must be empty.
    for (const QFileInfo& unpack : QDir(dir.filePath(S("prog"))).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
        EXPECT_TRUE(QDir(unpack.filePath()).isEmpty()) << "nothing unpacked: " << unpack.fileName().toStdString();

    to->dm.settings().acceptUsers = true;
    TImportaTabelas users = importInto(package);
    ASSERT_TRUE(users.error().isEmpty()) << users.error().toStdString();
    EXPECT_EQ(count("se_Nomope = 'MARIA'"), 1);
    EXPECT_EQ(count("se_Nomope = 'ADMINISTRADOR'"), 0);
    EXPECT_EQ(count("se_Nomope = 'GERENTE' AND CodPerfil = '000' AND SE_NSENHA = 'hash-daqui'"), 1) << "this store's administrator untouched";
    EXPECT_EQ(to->value(S("SELECT COUNT(*) FROM tbPerfilUsuarios WHERE codperfil = '001'")).toInt(), 1);
    EXPECT_EQ(to->value(S("SELECT COUNT(*) FROM tbPerfilUsuarios WHERE codperfil = '009'")).toInt(), 0);
    // ADMINISTRADOR, GERENTE, and the profiles 000 and 009
    EXPECT_EQ(to->value(S("SELECT COUNT(*) FROM tbLogError WHERE Message LIKE '%com todos os direitos%'")).toInt(), 4);

    // acceptUsers stays on from the step before; both settings are needed for a row with every
    // right to come in.
    to->dm.settings().acceptAdministrators = true;
    TImportaTabelas all = importInto(package);
    ASSERT_TRUE(all.error().isEmpty()) << all.error().toStdString();
    EXPECT_EQ(count("se_Nomope = 'ADMINISTRADOR' AND CodPerfil = '000'"), 1);
    EXPECT_EQ(to->value(S("SELECT COUNT(*) FROM tbPerfilUsuarios WHERE codperfil = '009'")).toInt(), 1);
}

// A recordset goes into its table row by row, never whole: a package of
// 2 MB holding a recordset of thirteen million rows (200 MiB) is
// read with bounded memory (refused here by a bad value in its last row,
// before anything is written), and nothing it unpacked is left behind.
TEST_F(TransdalRuns, ARecordsetOfMillionsOfRowsIsReadWithBoundedMemory)
{
    const QString work = dir.filePath(S("grande"));
    QDir().mkpath(work);
    Manifest::writeStart(work + S("/config.ini"), S("0001"), S("LOJA 0001"), kStart, kEnd);
    Manifest::setGroup(work + S("/config.ini"), Transportadora);
    QFile ini(work + S("/config.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    QByteArray entries = rawEntry("config.ini", ini.readAll());

    // the recordset's head and foot as the writer makes them
    const schema::TableDef& t = catalogueTable(S("transportadora"));
    // One sample row is written only so that the text can be cut around it: everything before the
    // first row is the head, and everything from the closing data tag is the foot.
    writeRecordset(t, Recordset{{S("Codtrans"), S("Cep"), S("TipTransp")}, {{S("T0"), S("0"), 1}}}, work + S("/modelo.xml"));
    QFile model(work + S("/modelo.xml"));
    ASSERT_TRUE(model.open(QIODevice::ReadOnly));
    const QByteArray text = model.readAll();
    const QByteArray head = text.left(text.indexOf("<z:row")), foot = text.mid(text.indexOf("</rs:data>"));
    ASSERT_FALSE(head.isEmpty());

    constexpr qint64 kRows = 13'000'000;
    z_stream z{};
    ASSERT_EQ(deflateInit(&z, 6), Z_OK);
    QByteArray stored;
    qint64 size = 0;
    // Feeds one chunk to the running deflate stream, so the recordset is never held whole by the
    // test either. size counts the bytes going in, which the entry's header needs as the unpacked
    // size.
    const auto put = [&](const QByteArray& chunk, int flush) {
        size += chunk.size();
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(chunk.constData()));
        z.avail_in = uInt(chunk.size());
        char out[65536];
        // A completely filled output buffer may mean that more is waiting, so deflate is called
        // again until it leaves room. With Z_FINISH the same loop also brings out the end of the
        // stream.
        do {
            z.next_out = reinterpret_cast<Bytef*>(out);
            z.avail_out = sizeof out;
            deflate(&z, flush);
            stored.append(out, qsizetype(sizeof out - z.avail_out));
        } while (z.avail_out == 0);
    };
    put(head, Z_NO_FLUSH);
    QByteArray chunk;
    for (qint64 i = 0; i < kRows; ++i) {
        chunk += "<z:row Cep=\"";
        // The digit changes every 20 rows: row 45 gives 45 / 20 = 2. A row is 16 bytes, so
        // thirteen million make 208,000,000 bytes, about 198 MiB, under the 256 MiB asserted
        // below.
        chunk += char('0' + (i / 20) % 10);
        chunk += "\"/>";
        if (chunk.size() >= (1 << 20)) {
            put(chunk, Z_NO_FLUSH);
            chunk.clear();
        }
    }
    // The only bad value is in the very last row, where TipTransp is a letter although the sample
    // row has a number. To find it the reader must go through all the rows before it.
    put(chunk + "<z:row Cep=\"9\" TipTransp=\"x\"/>" + foot, Z_FINISH);
    deflateEnd(&z);
    ASSERT_LT(size, qint64(256) << 20);
    // folder length, name length, name, sizes
    const QByteArray name = "transportadora.xml";
    QByteArray header;
    // The header is put together by hand because the data is already deflated; rawEntry would need
    // the whole recordset in memory and would compress it again.
    header.append(char(0));
    header.append(char(name.size()));
    header.append(name);
    for (quint32 v : {quint32(size), quint32(stored.size())})
        for (int i = 0; i < 4; ++i)
            header.append(char((v >> (8 * i)) & 0xff));
    entries += header + stored;
    stored.clear();
    const QString package = dir.filePath(S("0001-0003-01-12-2026.datmov"));
    writeSigned(package, entries);
    entries.clear();
    EXPECT_LT(QFileInfo(package).size(), 3 << 20);

    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    TImportaTabelas run = importInto(package);
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    EXPECT_TRUE(run.error().contains(S("Valor inválido \"x\" na coluna TipTransp"))) << run.error().toStdString();
    // Thirteen million acceptable rows precede the bad one, and none of them may stay in the
    // table.
    EXPECT_EQ(to->value(S("SELECT COUNT(*) FROM Transportadora")).toInt(), 0);
    // 100 MiB is about half of the recordset's text, so a reader that kept the text whole would go
    // over it, and one that kept parsed rows far more so.
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 100 * 1024) << "kB of peak memory spent reading the recordset";
    EXPECT_TRUE(QDir(dir.filePath(S("prog"))).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        << "nothing unpacked is left";
}

// Each run tells the console when it starts and ends; an import the user
// started from the console ends with its own box instead.
TEST_F(TransdalRuns, RunsGiveTheirStartAndEndNotices)
{
    QStringList exported, imported;
    // The lambdas refer to lists local to this test, so no run may be started on these modules
    // after the test body ends.
    from->dm.notice = [&](const QString& t) { exported << t; };
    to->dm.notice = [&](const QString& t) { imported << t; };
    const QString package = exportSales(only({Transportadora}));
    EXPECT_EQ(exported, (QStringList{S("Exportação iniciada"), S("Exportação Finalizada")}));
    TImportaTabelas scheduled = importInto(package);
    ASSERT_TRUE(scheduled.error().isEmpty()) << scheduled.error().toStdString();
    EXPECT_EQ(imported, (QStringList{S("Importação iniciada"), S("Importação Finalizada")}));

    // while a package is merged the console shows where it came from and
    // its period; the end of the run hides those lines again
    QList<QStringList> lines;
    to->dm.importLabels = [&](const QString& o, const QString& d, const QString& p) { lines << QStringList{o, d, p}; };
    QStringList status;
    to->dm.status = [&](const QString& t) { status << t; };
    // with the parameter of the English system the notices are English
    from->dm.english = to->dm.english = true;
    exported.clear();
    imported.clear();
    const QString english = exportSales(only({Transportadora}));
    EXPECT_EQ(exported, (QStringList{S("Data Export started"), S("Data Export Completed")}));
    TImportaTabelas run = importInto(english);
    ASSERT_TRUE(run.error().isEmpty()) << run.error().toStdString();
    EXPECT_EQ(imported, (QStringList{S("Data Import Started"), S("Importação Finalizada")}));
    EXPECT_EQ(status.value(0), S("Data Import Started"));
    // Two calls for the whole import: the labels when the package is merged and three empty
    // strings at the end, which is how the console knows to hide them.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], (QStringList{S("Origem: 0001 - LOJA 0001"), S("Destino: 0003"), S("Período: 01-12-2026 à 16-12-2026")}));
    EXPECT_EQ(lines[1], (QStringList{QString(), QString(), QString()}));
}

// The console's exports start without the start notice (they run while
// the user watches the console); a scheduled export shows it. Every run
// ends with its completion notice.
TEST_F(TransdalRuns, TheConsolesExportsStartQuietlyAndAScheduledOneWithItsNotice)
{
    // With 0003 as the central, store 0001 is a branch, and it has a central to send to in the
    // second case.
    from->dm.centralCode = S("0003");
    from->dm.settings().outputFolder = dir.filePath(S("console"));
    // a once export of the carriers, due in a minute
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime due = now.addSecs(60);
    // Saved while its date is still a minute ahead, since a past date is refused; the case "the
    // schedule" then passes a clock 120 seconds on, so it is due without any waiting. Kind 3 runs
    // once, hence the invalid next date.
    SalvarAgendamento(from->test.db(),
                      TAgendamento{.title = S("transportadoras"), .dataagd = due, .datainicio = due, .datafim = due,
                                   .folder = dir.filePath(S("sched")), .origin = S("0001"), .destination = S("0003"), .operation = 1,
                                   .kind = 3, .groups = only({Transportadora}), .proximaatividade = QDateTime()},
                      now);

    Console console(from->dm);
    struct Case {
        const char* what;
        std::function<void()> run;
        QStringList notices;
    } cases[] = {
        {"Exportar", [&] { console.exportTo({S("0003")}, only({Transportadora}), kStart, kEnd, S("MARIA"), false); },
         {S("Exportação Finalizada")}},
        {"Enviar P/ Central", [&] { console.sendToCentral(kStart, kEnd, S("MARIA")); }, {S("Exportação Finalizada")}},
        {"Enviar para Filiais", [&] { console.sendToBranches(kStart, kEnd, S("MARIA")); }, {S("Exportação Finalizada")}},
        {"the schedule", [&] { EXPECT_TRUE(tickSchedule(from->dm, now.addSecs(120), 0, dir.path())); },
         {S("Exportação iniciada"), S("Exportação Finalizada")}},
    };
    // The notice handler is replaced for each case, so what one export announces is not counted
    // for the next. The texts are joined because their order matters as well as their number.
    for (const Case& c : cases) {
        QStringList notices;
        from->dm.notice = [&](const QString& t) { notices << t; };
        c.run();
        EXPECT_EQ(notices.join(S(" | ")).toStdString(), c.notices.join(S(" | ")).toStdString()) << c.what;
    }
}

// A second start finds the first one's lock and asks it to show its console.
TEST(TransdalConsole, ASecondStartBringsTheFirstForward)
{
    QTemporaryDir dir;
    // The process id keeps two test runs on one machine from taking each other's lock.
    const QString name = S("transdal-teste-%1").arg(::getpid());
    SingleInstance first(name, dir.path());
    int shown = 0;
    first.activated = [&] { ++shown; };
    ASSERT_TRUE(first.claim());
    SingleInstance second(name, dir.path());
    EXPECT_FALSE(second.claim());
    EXPECT_TRUE(second.reachedFirst());
    QElapsedTimer waited;
    waited.start();
    // The request reaches the first instance through the event loop of this same process, so the
    // loop has to be turned here. Ten seconds is only the limit for a failure; it normally ends as
    // soon as shown changes.
    while (shown == 0 && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(shown, 1);
}

TEST_F(TransdalRuns, ThirtyFailedUploadsWriteThirtyErrorRows)
{
    from->dm.settings().ftp.host = S("127.0.0.1");
    from->dm.settings().ftp.port = 9;   // discard port: nothing listens
    ExportRequest r;
    r.start = kStart;
    r.end = kEnd;
    r.origin = S("0001");
    r.destination = S("0003");
    r.user = S("MARIA");
    r.flags = only({Transportadora});
    r.outputFolder = dir.filePath(S("out"));
    r.sendMode = 1;
    TExportaTabelas run(from->dm, r);
    // One row for each attempt of the single package. The constructor returns normally, so an
    // upload that never succeeds does not end the export with an exception.
    EXPECT_EQ(from->value(S("SELECT COUNT(*) FROM tbLogError WHERE Systemuser = 'MARIA'")).toInt(), 30);
    EXPECT_TRUE(QFileInfo::exists(run.packages().value(0))) << "the package stays in the output folder";
    // curl's failure in Portuguese (its own English goes to the log)
    EXPECT_EQ(from->value(S("SELECT COUNT(*) FROM tbLogError WHERE Systemuser = 'MARIA' AND Message = ?"),
                          {S("Falha na transferência FTP: Não foi possível conectar ao servidor (servidor fora do ar ou conexão recusada)")})
                  .toInt(),
              30);
}

TEST(TransdalSchedule, ProximaExecucao)
{
    auto at = [](int y, int m, int d, int h = 8, int min = 0) { return QDateTime(QDate(y, m, d), QTime(h, min)); };
    // The defaults let each row name only what its kind uses. diasinc is in days, so 90.0 / 1440
    // is 90 minutes. days starts at Monday: true at positions 0 and 3 means Monday and Thursday.
    struct Case {
        const char* what;
        int kind;
        QDateTime from;
        QDateTime next;
        double diasinc = 0;
        int weeks = 0, months = 0, day = 0;
        std::array<bool, 7> days{};
    } cases[] = {
        {"90 minutes", 0, at(2026, 12, 16, 8, 0), at(2026, 12, 16, 9, 30), 90.0 / 1440},
        // 2027-03-08 is the Monday of ISO week 10
        {"weekly Mon+Thu from Monday", 1, at(2027, 3, 8), at(2027, 3, 18), 0, 1, 0, 0, {true, false, false, true, false, false, false}},
        {"weekly Mon+Thu from Thursday", 1, at(2027, 3, 18), at(2027, 3, 22), 0, 1, 0, 0, {true, false, false, true, false, false, false}},
        {"weekly, only its own weekday, every 2 weeks", 1, at(2027, 3, 10), at(2027, 3, 24), 0, 2, 0, 0, {false, false, true, false, false, false, false}},
        {"monthly on the 31st into February", 2, at(2027, 1, 31), at(2027, 2, 28), 0, 0, 1, 31},
        {"monthly on the 31st back to March", 2, at(2027, 2, 28), at(2027, 3, 31), 0, 0, 1, 31},
        {"monthly on the 31st into April", 2, at(2027, 3, 31), at(2027, 4, 30), 0, 0, 1, 31},
        {"once", 3, at(2027, 3, 31), QDateTime()},
    };
    // The next run is computed from dataagd and the row's own fields, without the present time.
    // For the monthly rows diadomesinc keeps the wanted day: 31 January gives 28 February, and
    // from there the run returns to 31 March instead of staying on the 28th.
    for (const Case& c : cases) {
        TAgendamento a;
        a.kind = c.kind;
        a.dataagd = c.from;
        a.diasinc = c.diasinc;
        a.semanasinc = c.weeks;
        a.mesesinc = c.months;
        a.diadomesinc = c.day;
        a.weekdays = c.days;
        EXPECT_EQ(ProximaExecucao(a), c.next) << c.what;
    }
}

TEST(TransdalSchedule, EditorFieldsAndPlanning)
{
    // Typed text is brought into range and not refused: 2000 minutes become 1440, one day, and
    // "9x0" keeps its digits and gives 90. An empty field falls back to a default, 60 for minutes
    // and 1 for months.
    EXPECT_EQ(minutesField(S("2000")), 1440);
    EXPECT_EQ(minutesField(S("")), 60);
    EXPECT_EQ(minutesField(S("9x0")), 90);
    EXPECT_EQ(weeksField(S("60")), 52);
    EXPECT_EQ(monthsField(S("100")), 99);
    EXPECT_EQ(monthsField(S("")), 1);

    TAgendamento a;
    // Start, step in the unit of the kind, and today. The first run is the start itself, 08:00,
    // and the one after it is 90 minutes on, 09:30.
    planSchedule(a, 0, QDateTime(QDate(2027, 3, 8), QTime(8, 0)), 90, QDate(2027, 3, 8));
    EXPECT_EQ(a.dataagd, QDateTime(QDate(2027, 3, 8), QTime(8, 0)));
    EXPECT_EQ(a.proximaatividade, QDateTime(QDate(2027, 3, 8), QTime(9, 30)));
    EXPECT_TRUE(a.recurrent);

    TAgendamento m;
    // For the monthly kind the first run is not the start date but the next month's: 31 January
    // gives 28 February and then 31 March. The 31 is stored apart in diadomesinc because it can no
    // longer be read from a date in February.
    planSchedule(m, 2, QDateTime(QDate(2027, 1, 31), QTime(6, 0)), 1, QDate(2027, 1, 20));
    EXPECT_EQ(m.diadomesinc, 31);
    EXPECT_EQ(m.dataagd, QDateTime(QDate(2027, 2, 28), QTime(6, 0)));
    EXPECT_EQ(m.proximaatividade, QDateTime(QDate(2027, 3, 31), QTime(6, 0)));

    TAgendamento once;
    planSchedule(once, 3, QDateTime(QDate(2027, 1, 31), QTime(6, 0)), 0, QDate(2027, 1, 20));
    EXPECT_FALSE(once.recurrent);
    EXPECT_FALSE(once.proximaatividade.isValid());
}

TEST_F(TransdalRuns, ADueScheduleFiresOneExportAndMovesOn)
{
    const QDateTime now = QDateTime::currentDateTime();
    TAgendamento a;
    a.title = S("vendas da loja");
    a.kind = 0;
    a.recurrent = true;
    a.diasinc = 90.0 / 1440;
    a.operation = 1;
    a.origin = S("0001");
    a.destination = S("0003");
    a.folder = dir.filePath(S("sched"));
    a.groups[Transportadora] = true;
    a.dataagd = now.addSecs(60);
    a.datainicio = a.dataagd;
    a.datafim = a.dataagd;
    a.proximaatividade = ProximaExecucao(a);
    // The same schedule seen from a clock two minutes on: its date, one minute ahead of now, is
    // then past, and saving refuses it.
    EXPECT_THROW(SalvarAgendamento(from->test.db(), a, now.addSecs(120)), std::invalid_argument);
    const int id = SalvarAgendamento(from->test.db(), a, now);

    EXPECT_FALSE(tickSchedule(from->dm, now, 0, dir.path())) << "not due yet";
    // the program was closed for five hours: one run, and the next one after now
    const QDateTime later = now.addSecs(5 * 3600);
    EXPECT_TRUE(tickSchedule(from->dm, later, 0, dir.path()));
    // About three runs were missed in those hours, yet only one package is made; the missed ones
    // are not made up for.
    EXPECT_EQ(QDir(a.folder).entryList({S("*.datmov")}, QDir::Files).size(), 1);
    EXPECT_EQ(from->value(S("SELECT Concluido FROM Agendamento WHERE idagd = ?"), {id}).toInt(), 2);
    const QDateTime next = from->value(S("SELECT dataagd FROM Agendamento WHERE idagd = ?"), {id}).toDateTime();
    EXPECT_GT(next, later);
    // Counted in minutes from now, the schedule was due at 1 and its steps fall at 91, 181, 271
    // and 361. The first one after minute 300 is 361, which is 61 minutes after later and inside
    // the 90 allowed.
    EXPECT_LE(next, later.addSecs(90 * 60));
    EXPECT_FALSE(tickSchedule(from->dm, later, 0, dir.path())) << "done until its next run";
}

TEST_F(TransdalRuns, ConsoleRules)
{
    from->dm.centralCode = S("0003");
    Console branch(from->dm);
    EXPECT_EQ(branch.centralOnlyRefusal(), S("Operação disponível apenas para central"));
    // The first four digits of the name are the origin. Here they are this store's own code, so
    // the file is refused; with 0003 in front, as in the next line, it is accepted.
    EXPECT_EQ(branch.importRefusal(S("0001-0003-16-12-2026.datmov")), S("Você não pode importar arquivo cuja origem é do próprio estabelecimento"));
    EXPECT_TRUE(branch.importRefusal(S("0003-0001-16-12-2026.datmov")).isEmpty());
    from->dm.centralCode = S("0001");
    EXPECT_TRUE(Console(from->dm).centralOnlyRefusal().isEmpty());

    // two copies to two stores: four runs, A B A B
    testrows::insert(from->test.db(), S("Empresas"), {{S("Codemp"), S("0004")}, {S("Nomfan"), S("LOJA 0004")}});
    from->dm.settings().copies = 2;
    from->dm.settings().outputFolder = dir.filePath(S("copies"));
    Console console(from->dm);
    // The copies are the outer round and the stores the inner one, so each store has its first
    // package before any gets its second. The receiver's code is read from positions 5 to 8 of
    // each name.
    const QStringList built = console.exportTo({S("0003"), S("0004")}, only({Transportadora}), kStart, kEnd, S("MARIA"), false);
    ASSERT_EQ(built.size(), 4);
    QStringList destinations;
    for (const QString& p : built)
        destinations << QFileInfo(p).fileName().mid(5, 4);
    EXPECT_EQ(destinations, (QStringList{S("0003"), S("0004"), S("0003"), S("0004")}));
}

namespace {

// A local FTP server (pyftpdlib) over a temporary folder.
class FtpServer {
public:
    explicit FtpServer(const QString& root)
    {
        // Port 0 makes the system pick a free port. The probe is closed again before the server
        // starts, because the server has to bind that same number itself.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
        probe.close();
        process.start(S("/usr/bin/python3"), {S("-m"), S("pyftpdlib"), S("-i"), S("127.0.0.1"), S("-p"), QString::number(port), S("-w"),
                                               S("-d"), root, S("-u"), S("loja"), S("-P"), S("segredo")});
        // Up to 100 attempts, each at most 100 ms of connecting and 50 ms of sleep, so about 15
        // seconds. The loop ends early when the process has stopped, for example because the
        // Python module is not installed, and ready then stays false.
        for (int i = 0; i < 100 && process.state() != QProcess::NotRunning; ++i) {
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, port);
            if (s.waitForConnected(100)) {
                ready = true;
                return;
            }
            QThread::msleep(50);
        }
    }
    ~FtpServer()
    {
        // The wait after the kill lets the process end before the test's temporary folder, which
        // is its root, is removed.
        process.kill();
        process.waitForFinished(3000);
    }
    QProcess process;
    quint16 port = 0;
    bool ready = false;
};

} // namespace

TEST_F(TransdalRuns, PackagesTravelThroughTheFtpAccount)
{
    const QString root = dir.filePath(S("ftp"));
    QDir().mkpath(root);
    FtpServer server(root);
    if (!server.ready)
        GTEST_SKIP() << "pyftpdlib (python3-pyftpdlib) is not available";
    // Both stores use the same account and folder, as sender and receiver of a chain do; the names
    // of the packages decide what each one takes.
    for (Store* s : {from.get(), to.get()}) {
        s->dm.settings().ftp.host = S("127.0.0.1");
        s->dm.settings().ftp.port = server.port;
        s->dm.settings().ftp.user = S("loja");
        s->dm.settings().ftp.password = S("segredo");
        s->dm.settings().ftp.tls = false;   // the test server speaks plain FTP
    }
    note(from->test.db(), S("200"), S("01"), 1, QDateTime(QDate(2026, 12, 5), QTime(0, 0)));
    ExportRequest r;
    r.start = kStart;
    r.end = kEnd;
    r.origin = S("0001");
    r.destination = S("0003");
    r.user = S("MARIA");
    r.flags = only({Vendas});
    r.outputFolder = dir.filePath(S("out"));
    r.sendMode = 1;
    TExportaTabelas sent(from->dm, r);
    const QString name = QFileInfo(sent.packages().value(0)).fileName();
    EXPECT_TRUE(QFileInfo::exists(QDir(root).filePath(name)));
    EXPECT_EQ(from->value(S("SELECT COUNT(*) FROM tbLogError")).toInt(), 0);
    // a package for another store stays on the server
    QFile::copy(QDir(root).filePath(name), QDir(root).filePath(S("0001-0004-01-12-2026.datmov")));

    // path is left empty because connection 1 takes the packages from the server. Here firstCode
    // is the receiving store, and "000X" accepts any sender.
    ImportRequest in;
    in.firstCode = S("0003");
    in.secondCode = S("000X");
    in.user = S("AGENDAMENTO");
    in.connection = 1;
    in.programFolder = dir.filePath(S("prog"));
    QDir().mkpath(in.programFolder);
    TImportaTabelas received(to->dm, in);
    ASSERT_TRUE(received.error().isEmpty()) << received.error().toStdString();
    // One of the two files on the server: the copy addressed to 0004 is neither imported nor
    // deleted.
    EXPECT_EQ(received.imported(), 1);
    EXPECT_EQ(to->value(S("SELECT COUNT(*) FROM Notven WHERE Numnfi = '200'")).toInt(), 1);
    EXPECT_FALSE(QFileInfo::exists(QDir(root).filePath(name))) << "deleted on the server after the download";
    EXPECT_TRUE(QFileInfo::exists(QDir(root).filePath(S("0001-0004-01-12-2026.datmov"))));
    EXPECT_FALSE(QFileInfo::exists(QDir(in.programFolder).filePath(name))) << "a download is removed once read";
    EXPECT_GT(to->value(S("SELECT COUNT(*) FROM logTransdal WHERE operac LIKE 'Atenção: FTP sem criptografia%'")).toInt(), 0);

    // the download dialog's run: only the ticked names, then gone from the server
    QFile::copy(sent.packages().value(0), QDir(root).filePath(S("0001-0003-02-12-2026.datmov")));
    // Two more copies of the package sent before, under other dates. Only one of them is ticked
    // below, so the other shows that the dialog's run leaves unticked names on the server.
    QFile::copy(sent.packages().value(0), QDir(root).filePath(S("0001-0003-03-12-2026.datmov")));
    Console console(to->dm);
    EXPECT_EQ(console.receivable(S("MARIA")), (QStringList{S("0001-0003-02-12-2026.datmov"), S("0001-0003-03-12-2026.datmov")}));
    EXPECT_TRUE(console.downloadAndImport({S("0001-0003-03-12-2026.datmov")}, S("MARIA"), in.programFolder).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(QDir(root).filePath(S("0001-0003-03-12-2026.datmov"))));
    EXPECT_TRUE(QFileInfo::exists(QDir(root).filePath(S("0001-0003-02-12-2026.datmov"))));
    // nothing downloaded or unpacked is left in the program folder
    EXPECT_TRUE(QDir(in.programFolder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        << QDir(in.programFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(S(", ")).toStdString();
}

namespace {

// The bytes of one archive entry read with the password (empty when it
// cannot be read).
QByteArray zipEntry(const QString& archive, const QString& entry, const QString& password)
{
    // An archive that does not open, a missing entry, a wrong password and a failed read all end
    // in empty bytes, so a test can tell "not readable" by isEmpty alone.
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &error);
    if (!z)
        return {};
    QByteArray out;
    const QByteArray pass = password.toUtf8();
    if (zip_file_t* f = zip_fopen_encrypted(z, entry.toUtf8().constData(), 0, pass.isEmpty() ? nullptr : pass.constData())) {
        char buf[65536];
        zip_int64_t n;
        // zip_fread gives 0 at the end and a negative number on an error. After an error the bytes
        // already read are dropped, so a half-read entry does not pass for its content.
        while ((n = zip_fread(f, buf, sizeof buf)) > 0)
            out.append(buf, qsizetype(n));
        if (n < 0)
            out.clear();
        zip_fclose(f);
    }
    zip_close(z);
    return out;
}

} // namespace

TEST(TransdalBackup, ArchiveNamedByTheWeekday)
{
    struct Case {
        const char* database;
        QDate day;
        const char* name;
    } cases[] = {
        {"quorvel", QDate(2026, 12, 21), "quorvel_Segunda.zip"},
        {"/srv/loja/quorvel.db", QDate(2026, 12, 20), "quorvel_Domingo.zip"},
        {"LOJA01", QDate(2026, 12, 23), "LOJA01_Quarta.zip"},
        {"LOJA01", QDate(2026, 12, 24), "LOJA01_Quinta.zip"},
        {"LOJA01", QDate(2026, 12, 26), "LOJA01_Sabado.zip"},
        {"LOJA01", QDate(2026, 12, 22), "LOJA01_Terca.zip"},
        {"LOJA01", QDate(2026, 12, 25), "LOJA01_Sexta.zip"},
    };
    // The name takes the last part of the path without its extension, so a server's database name
    // and an SQLite file both work. The weekdays are written without accents, Sabado and Terca.
    // All seven days are covered, since each has its own archive.
    for (const Case& c : cases)
        EXPECT_EQ(BackupArchiveName(QString::fromUtf8(c.database), c.day), QString::fromUtf8(c.name)) << c.database;
}

// A Monday's backup: the database written into the folder, packed with the
// password into <database>_Segunda.zip (replacing last Monday's), and no
// ".bak" left behind.
TEST(TransdalBackup, BackupIsPackedWithThePasswordAndTheBakFilesRemoved)
{
    testdb::TestDatabase test(QStringLiteral("current"), [](QSqlDatabase d) { schema::createCurrentDatabase(d); });
    QTemporaryDir dir;
    // Neither level of this folder exists yet; the backup has to create both.
    const QString folder = dir.filePath(QStringLiteral("backup/semana"));
    BackupRequest r;
    r.folder = folder;
    r.database = test.settings().database;
    r.password = QStringLiteral("s3gr3d0");
    // A fixed Monday, so the expected name does not depend on the day the tests run.
    r.day = QDate(2026, 12, 21);
    QStringList steps;
    const QString archive = RunBackup(test.db(), test.settings(), r, [&](const QString& s) { steps << s; });
    const QString name = BackupArchiveName(r.database, r.day);
    EXPECT_TRUE(name.endsWith(QStringLiteral("_Segunda.zip")));
    EXPECT_EQ(archive, QDir(folder).filePath(name));
    EXPECT_EQ(steps.first(), QStringLiteral("Backup iniciado"));
    EXPECT_EQ(steps.last(), QStringLiteral("Backup Finalizado"));
    EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("*.bak")}, QDir::Files).isEmpty());
    // Cut at the last underscore, so a database name that has underscores itself stays whole:
    // quorvel_Segunda.zip holds quorvel.bak.
    const QString entry = name.left(name.lastIndexOf(QLatin1Char('_'))) + QStringLiteral(".bak");
    const QByteArray bytes = zipEntry(archive, entry, r.password);
    ASSERT_FALSE(bytes.isEmpty());
    // the engine's own backup: an SQLite file or pg_dump's custom format
    EXPECT_TRUE(bytes.startsWith("SQLite format 3") || bytes.startsWith("PGDMP")) << bytes.left(16).toStdString();
    // The same archive and entry with another password give nothing, so the entry is really
    // encrypted and was not merely stored beside a password that goes unused.
    EXPECT_TRUE(zipEntry(archive, entry, QStringLiteral("outra")).isEmpty());

    // next Monday's replaces it: still one archive in the folder
    RunBackup(test.db(), test.settings(), r);
    // Archives are named by weekday, so a folder never holds more than seven for one database; the
    // second run on the same day replaces the file.
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.zip")}, QDir::Files).size(), 1);
    EXPECT_FALSE(zipEntry(archive, entry, r.password).isEmpty());

    // no database name: refused before anything is written
    BackupRequest none = r;
    none.database.clear();
    none.folder = dir.filePath(QStringLiteral("nada"));
    EXPECT_THROW(RunBackup(test.db(), test.settings(), none), BackupError);
    // The missing name is noticed before the folder is created, so a refused request leaves no
    // trace on the disk.
    EXPECT_FALSE(QDir(none.folder).exists());
}
