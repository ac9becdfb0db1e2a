// dbfolk on each engine: a dBase file (its index flag set, no .MDX beside
// it, code page 850, a deleted record) read and imported into a new table
// of its name, a second import adding the records again, choosing the file
// again recreating the table; a suite table's name and names with quotes
// refused before any SQL runs; the sheet written; an Excel 97-2003 sheet
// read from its first row; the window's buttons.

#include "core/Db.h"
#include "core/testing/ScriptedResponder.h"
#include "core/testing/TestDatabase.h"
#include "programs/dbfolk/LegacyImport.h"
#include "programs/dbfolk/ui/TfrmConversao.h"
#include "schema/CreateDatabase.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class Dbfolk : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // The fixture copied under another name, its bytes patched at `at`.
    QString copy(const QString& name, qint64 at = -1, const QByteArray& bytes = {})
    {
        const QString path = QDir(dir.path()).filePath(name);
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(QStringLiteral(DBFOLK_TEST_DATA "/CADCLI.DBF"), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        if (at >= 0) {
            QFile f(path);
            EXPECT_TRUE(f.open(QIODevice::ReadWrite));
            f.seek(at);
            f.write(bytes);
        }
        return path;
    }
    qint64 count(const QString& table)
    {
        return db::scalar(test.db(), u"SELECT COUNT(*) FROM "_s + table).toLongLong();
    }
    testdb::TestDatabase test{u"current"_s, [](QSqlDatabase d) { schema::createCurrentDatabase(d); }};
    ScopedResponder responder;
    QTemporaryDir dir;
};

TEST_F(Dbfolk, ADbfFileBecomesANewTableAndEachImportAddsItsRecords)
{
    const dbfolk::SourceTable s = dbfolk::ReadDbf(copy(u"CADCLI.DBF"_s));
    EXPECT_EQ(s.name, u"CADCLI"_s);
    EXPECT_EQ(s.fields, (QStringList{u"CODIGO"_s, u"NOME"_s, u"SALDO"_s, u"NASC"_s, u"ATIVO"_s}));
    ASSERT_EQ(s.records.size(), 3);   // the deleted record is left out
    EXPECT_EQ(s.records[0], (QVariantList{u"000001"_s, u"JOÃO DA SILVA"_s, u"1234.50"_s, u"15/01/1980"_s, u"T"_s}));
    EXPECT_EQ(s.records[2][1].toString(), u"JOSÉ ÇÃO"_s);
    EXPECT_EQ(s.records[1][2].toString(), u"-10.00"_s);
    EXPECT_TRUE(s.records[1][3].isNull() || s.records[1][3].toString().isEmpty());
    // month first when the parameter asks for it
    EXPECT_EQ(dbfolk::ReadDbf(copy(u"CADCLI.DBF"_s), dbfolk::DateOrder::MonthFirst).records[2][3].toString(), u"02/29/2024"_s);

    QSqlDatabase db = test.db();
    dbfolk::CreateTable(db, s);
    EXPECT_EQ(count(u"CADCLI"_s), 0);
    EXPECT_EQ(dbfolk::Import(db, s), 3);
    EXPECT_EQ(db::scalar(db, u"SELECT NOME FROM CADCLI WHERE CODIGO = '000004'"_s).toString(), u"JOSÉ ÇÃO"_s);
    EXPECT_EQ(db::scalar(db, u"SELECT SALDO FROM CADCLI WHERE CODIGO = '000001'"_s).toString(), u"1234.50"_s);
    // a second import without choosing the file again adds every record again
    EXPECT_EQ(dbfolk::Import(db, s), 3);
    EXPECT_EQ(count(u"CADCLI"_s), 6);
    // choosing it again drops the table with its data and creates it anew
    dbfolk::CreateTable(db, s);
    EXPECT_EQ(count(u"CADCLI"_s), 0);

    // the sheet of the same records
    const QString sheet = dbfolk::SheetPath(s, dir.path());
    EXPECT_TRUE(sheet.endsWith(u"/CADCLI.xlsx"_s));
    dbfolk::WriteSheet(s, sheet);
    QFile f(sheet);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.read(2), QByteArray("PK"));
}

TEST_F(Dbfolk, AnExcelSheetBecomesATableFromItsFirstRow)
{
    const QString path = QDir(dir.path()).filePath(u"CADPRECO.XLS"_s);
    ASSERT_TRUE(QFile::copy(QStringLiteral(DBFOLK_TEST_DATA "/CADPRECO.XLS"), path));
    const dbfolk::SourceTable s = dbfolk::ReadFile(path);
    EXPECT_EQ(s.name, u"CADPRECO"_s);
    EXPECT_EQ(s.fields, (QStringList{u"CODIGO"_s, u"NOME"_s, u"SALDO"_s}));
    ASSERT_EQ(s.records.size(), 2);
    EXPECT_EQ(s.records[0], (QVariantList{u"000001"_s, u"JOÃO DA SILVA"_s, u"1234.5"_s}));
    EXPECT_EQ(s.records[1][2].toString(), u"-10"_s);
    dbfolk::CreateTable(test.db(), s);
    EXPECT_EQ(dbfolk::Import(test.db(), s), 2);
    EXPECT_EQ(db::scalar(test.db(), u"SELECT NOME FROM CADPRECO WHERE CODIGO = '000001'"_s).toString(), u"JOÃO DA SILVA"_s);
    // a file that is no sheet
    EXPECT_THROW(dbfolk::ReadXls(copy(u"OUTRO.XLS"_s)), dbfolk::ImportError);
}

TEST_F(Dbfolk, SuiteTablesAndNamesWithQuotesAreRefused)
{
    QSqlDatabase db = test.db();
    db::exec(db, u"INSERT INTO Segmento (Codseg, Nomseg) VALUES ('01', 'MODA')"_s);
    const struct {
        QString file;
        qint64 at;
        QByteArray bytes;
        const char* refusal;
    } cases[] = {
        {u"Segmento.dbf"_s, -1, {}, "pertence ao sistema"},
        {u"CLIENTES.DBF"_s, -1, {}, "pertence ao sistema"},   // the customers' table
        {u"CAD\"CLI.DBF"_s, -1, {}, "não pode ser usado"},
        {u"CAD CLI.DBF"_s, -1, {}, "não pode ser usado"},
        {u"1CADCLI.DBF"_s, -1, {}, "não pode ser usado"},
        {u"CADCLI.DBF"_s, 32, QByteArray("CO\"IGO"), "não pode ser usado"},     // a field name with a quote
        {u"CADCLI.DBF"_s, 32 + 32, QByteArray("CODIGO\0", 7), "aparece duas vezes"},   // two fields alike
    };
    for (const auto& c : cases) {
        const dbfolk::SourceTable s = dbfolk::ReadDbf(copy(c.file, c.at, c.bytes));
        try {
            dbfolk::CreateTable(db, s);
            ADD_FAILURE() << c.file.toStdString() << " was accepted";
        } catch (const dbfolk::ImportError& e) {
            EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << e.what();
        }
        EXPECT_THROW(dbfolk::Import(db, s), dbfolk::ImportError);
    }
    EXPECT_EQ(count(u"Segmento"_s), 1);
    EXPECT_FALSE(db.tables().contains(u"cad cli"_s, Qt::CaseInsensitive));
    // a name of the suite whatever its case, and the search tables of its text indexes
    EXPECT_FALSE(dbfolk::CheckName(u"LINHAS"_s, true).isEmpty());
    EXPECT_FALSE(dbfolk::CheckName(u"sqlite_master"_s, true).isEmpty());
    EXPECT_TRUE(dbfolk::CheckName(u"CADCLI_2019"_s, true).isEmpty());
    EXPECT_FALSE(dbfolk::CheckName(u"É"_s, false).isEmpty());
    EXPECT_FALSE(dbfolk::CheckName(QString(64, u'A'), true).isEmpty());
    EXPECT_THROW(dbfolk::ReadDbf(QDir(dir.path()).filePath(u"NENHUM.DBF"_s)), dbfolk::ImportError);
}

// A header is believed only as far as the file's size bears it out, and a
// record that is not there refuses the file, naming it.
TEST_F(Dbfolk, AHeaderClaimingMoreRecordsThanTheFileHoldsIsRefusedAtOnce)
{
    const struct {
        const char* what;
        qint64 at;
        QByteArray bytes;
        qint64 cutTo;
        const char* refusal;
    } cases[] = {
        {"2^31 - 1 records on 418 bytes", 4, QByteArray("\xff\xff\xff\x7f", 4), -1, "declara 2147483647 registros"},
        {"cut in its third record", -1, {}, 193 + 2 * 56 + 10, "o registro 3 não pode ser lido"},
        {"cut in its header", -1, {}, 100, "cabeçalho está danificado"},
        {"header length past the end", 8, QByteArray("\xff\x7f", 2), -1, "cabeçalho está danificado"},
    };
    for (const auto& c : cases) {
        const QString path = copy(u"CADCLI.DBF"_s, c.at, c.bytes);
        if (c.cutTo >= 0)
            QFile::resize(path, c.cutTo);
        try {
            dbfolk::ReadDbf(path);
            ADD_FAILURE() << c.what << ": read";
        } catch (const dbfolk::ImportError& e) {
            EXPECT_NE(std::string(e.what()).find("CADCLI.DBF"), std::string::npos) << c.what << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

// The load is one transaction: a record that does not fit leaves the new
// table empty, never with the records before it.
TEST_F(Dbfolk, ABadRecordLeavesTheNewTableEmpty)
{
    QSqlDatabase db = test.db();
    dbfolk::SourceTable s = dbfolk::ReadDbf(copy(u"CADCLI.DBF"_s));
    dbfolk::CreateTable(db, s);
    s.records.insert(2, QVariantList{u"000009"_s});
    try {
        dbfolk::Import(db, s);
        ADD_FAILURE() << "the bad record was taken";
    } catch (const dbfolk::ImportError& e) {
        EXPECT_NE(std::string(e.what()).find("registro 3"), std::string::npos) << e.what();
    }
    EXPECT_EQ(count(u"CADCLI"_s), 0);
}

TEST_F(Dbfolk, TheWindowCreatesImportsAndExports)
{
    dbfolkui::TfrmConversao w(test.db(), dbfolk::DateOrder::DayFirst);
    EXPECT_EQ(w.windowTitle(), u"Dbfolk"_s);
    // a cancelled choice changes nothing
    w.chooseFile = [] { return QString(); };
    w.btnEscolher->click();
    EXPECT_FALSE(w.source().has_value());
    EXPECT_TRUE(responder->texts().isEmpty());
    const QString path = copy(u"CADCLI.DBF"_s);
    w.chooseFile = [path] { return path; };
    w.btnEscolher->click();
    ASSERT_TRUE(w.source().has_value());
    EXPECT_TRUE(responder->lastText().startsWith(u"CREATE TABLE \"cadcli\" (\"codigo\" VARCHAR(255)"_s))
        << responder->lastText().toStdString();
    EXPECT_EQ(w.grdDados->rowCount(), 3);
    EXPECT_EQ(w.grdDados->columnCount(), 5);
    w.btnImportarBD->click();
    EXPECT_EQ(responder->lastText(), u"Importação Finalizada!"_s);
    EXPECT_EQ(count(u"CADCLI"_s), 3);
    QString opened;
    w.chooseFolder = [this] { return dir.path(); };
    w.openSheet = [&opened](const QString& p) { opened = p; };
    responder->clear();
    w.btnImportarExcel->click();
    EXPECT_EQ(responder->texts(), (QStringList{u"Quantidade de Registros: 3"_s, u"Importação Finalizada!"_s}));
    EXPECT_EQ(opened, QDir(dir.path()).filePath(u"CADCLI.xlsx"_s));
    EXPECT_TRUE(QFile::exists(opened));
    // a suite table's name is refused with its message
    const QString suite = copy(u"Grupos.dbf"_s);
    w.chooseFile = [suite] { return suite; };
    w.btnEscolher->click();
    EXPECT_FALSE(w.source().has_value());
    EXPECT_TRUE(responder->lastText().contains(u"pertence ao sistema"_s));
}

} // namespace
