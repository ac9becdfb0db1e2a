// The text-printer output: the bytes of a paged text document, the blank
// lines, control codes and paper cut, the settings, the document folders and
// the sending of a finished file (a failure is reported, never printed).

#include "textprint/TextPrinter.h"

#include "core/AppPaths.h"
#include "core/DataFolder.h"
#include "core/IniFile.h"
#include "core/testing/ScriptedResponder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using textprint::TextPrinter;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

class TextPrinterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        apppaths::setProgramFolder(m_dir.path());
        apppaths::setDataFolder(m_dir.path());
        QDir(m_dir.path()).mkdir(QStringLiteral("Temp"));
        m_saved = textprint::Settings::instance();
        responder->clear();
    }
    void TearDown() override
    {
        TextPrinter::instance().Close();
        textprint::Settings::instance() = m_saved;
        apppaths::setProgramFolder(QString());
        apppaths::setDataFolder(QString());
    }
    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    ScopedResponder responder;
    QTemporaryDir m_dir;
    textprint::Settings m_saved;
};

} // namespace

// A two-page report with the unit's conventions: the double-width title,
// condensed lines, the page counter "Pag. 001"/"Pag. 002" after a form feed,
// the line counter against a page length of 5, three blank lines and the
// 1/8-inch spacing.
TEST_F(TextPrinterTest, PagedDocumentBytesFollowTheConventions)
{
    TextPrinter& p = textprint::UConstrutor_Rel_Dos();
    const QString file = textprint::DocumentPath(textprint::Folder::Temp, QStringLiteral("Estoq.txt"));
    p.Create(file);
    const int pageLength = 5;
    auto header = [&] {
        p.WriteLine(textprint::DoubleWidth() + QStringLiteral("ESTOQUE"));
        p.WriteLine(textprint::Condensed() + p.PageText());
        p.LineCount = 3;  // the header's two lines plus one
    };
    p.PageNumber = 1;
    header();
    for (const QString& item : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("Ç")}) {
        if (p.LineCount > pageLength) {
            p.EndPage();
            ++p.PageNumber;
            header();
        }
        p.WriteLine(textprint::Condensed() + item);
        ++p.LineCount;
    }
    p.WriteBlankLines(3);
    p.SelectEighthInchSpacing();
    p.WriteLine();
    p.Close();

    // written out from the rules: ESC SO title, SI lines, FF + CR LF between
    // pages, blank lines as 13 13 10, ESC "0" without a line end, Windows-1252
    const QByteArray expected = QByteArray("\x1B\x0E" "ESTOQUE\r\n"
                                           "\x0F" "Pag. 001\r\n"
                                           "\x0F" "A\r\n"
                                           "\x0F" "B\r\n"
                                           "\x0F" "C\r\n"
                                           "\x0C\r\n"
                                           "\x1B\x0E" "ESTOQUE\r\n"
                                           "\x0F" "Pag. 002\r\n"
                                           "\x0F" "\xC7" "\r\n"
                                           "\r\r\n\r\r\n\r\r\n"
                                           "\x1B" "0" "\r\n");
    EXPECT_EQ(readAll(file), expected);
    EXPECT_EQ(p.PageNumber, 2);
}

TEST_F(TextPrinterTest, BlankLinesSpacingAndFormCounter)
{
    TextPrinter& p = TextPrinter::instance();
    const QString file = path(QStringLiteral("Temp/x.txt"));
    struct Case {
        int count;
        QByteArray bytes;
    };
    for (const Case& c : {Case{0, ""}, Case{-2, ""}, Case{1, "\r\r\n"}, Case{3, "\r\r\n\r\r\n\r\r\n"}}) {
        p.Create(file);
        p.WriteBlankLines(c.count);
        p.Close();
        EXPECT_EQ(readAll(file), c.bytes) << c.count;
    }
    // ESC "0" reaches the file at once: nothing stays in a buffer
    p.Create(file);
    p.Write(QStringLiteral("NF"));
    p.SelectEighthInchSpacing();
    EXPECT_EQ(readAll(file), QByteArray("NF\x1B" "0"));
    p.Close();

    p.FormNumber = 7;
    EXPECT_EQ(p.FormText(), QStringLiteral("-007"));
    p.PageNumber = 12;
    EXPECT_EQ(p.PageText(), QStringLiteral("Pag. 012"));
}

TEST_F(TextPrinterTest, PaperCutWritesOneByteAndALineEndOrWarns)
{
    TextPrinter& p = TextPrinter::instance();
    textprint::Settings::instance().printerPath = path(QStringLiteral("roll"));
    EXPECT_TRUE(p.CutPaperSweda());
    EXPECT_EQ(readAll(path(QStringLiteral("roll"))), QByteArray("\x01\r\n"));
    EXPECT_TRUE(responder->shown().isEmpty());

    struct Case {
        QString target;
        bool bematech;
        QString warning;
    };
    const QString sweda = QStringLiteral("Impressora SWEDA Não Localizada. POR FAVOR VERIFIQUE O DISPOSITIVO!!");
    const QString bema = QStringLiteral("Impressora BEMATECH Não Localizada. POR FAVOR VERIFIQUE O DISPOSITIVO!!");
    for (const Case& c : {Case{QStringLiteral("Lpt1:"), false, sweda}, Case{path(QStringLiteral("no/such/device")), false, sweda},
                          Case{path(QStringLiteral("no/such/device")), true, bema}}) {
        responder->clear();
        textprint::Settings::instance().printerPath = c.target;
        EXPECT_FALSE(c.bematech ? p.CutPaperBematech() : p.CutPaperSweda()) << c.target.toStdString();
        ASSERT_EQ(responder->shown().size(), 1);
        EXPECT_EQ(responder->shown().first().text, c.warning);
        EXPECT_EQ(responder->shown().first().icon, Prompt::Icon::Warning);
    }
}

TEST_F(TextPrinterTest, SettingsAndTheirDefaults)
{
    writeFile(path(QStringLiteral("Config.ini")), "[Conexao]\nDriver=SQLITE\n");
    textprint::Settings s = textprint::ReadSettings(IniFile(path(QStringLiteral("Config.ini"))));
    EXPECT_EQ(s.printerPath, QStringLiteral("Lpt1:"));
    EXPECT_EQ(s.notaFiscalModel, 1);
    writeFile(path(QStringLiteral("Config.ini")), "[Orcamento]\nPATH_PRINT=cups:balcao\n[NOTA FISCAL]\nMODELO=7\n");
    s = textprint::ReadSettings(IniFile(path(QStringLiteral("Config.ini"))));
    EXPECT_EQ(s.printerPath, QStringLiteral("cups:balcao"));
    EXPECT_EQ(s.notaFiscalModel, 7);
}

TEST_F(TextPrinterTest, DocumentNamesStayInTheirFolder)
{
    EXPECT_EQ(textprint::DocumentPath(textprint::Folder::Notas, QStringLiteral("000123.Txt")), path(QStringLiteral("NOTAS/000123.Txt")));
    EXPECT_EQ(textprint::DocumentPath(textprint::Folder::Temp, QStringLiteral("Venda.txt")), path(QStringLiteral("Temp/Venda.txt")));
    // an existing entry of other capitals is found
    EXPECT_EQ(textprint::DocumentPath(textprint::Folder::Temp, QStringLiteral("x.txt")), path(QStringLiteral("Temp/x.txt")));
    for (const QString& bad : {QStringLiteral("../config.ini"), QStringLiteral("12/3.Txt"), QStringLiteral("a\\b.txt"), QString(),
                               QStringLiteral(".hidden"), QStringLiteral("/etc/passwd"), QStringLiteral("a b.txt")})
        EXPECT_THROW(textprint::DocumentPath(textprint::Folder::Notas, bad), textprint::TextPrintError) << bad.toStdString();

    // a new data folder without Temp: the working folder is made
    ASSERT_TRUE(QDir(path(QStringLiteral("Temp"))).removeRecursively());
    TextPrinter::instance().Create(textprint::DocumentPath(textprint::Folder::Temp, QStringLiteral("Venda.txt")));
    TextPrinter::instance().WriteLine(QStringLiteral("VENDA"));
    TextPrinter::instance().Close();
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("Temp/Venda.txt"))));

    // a missing NOTAS is an input/output error of the routine
    EXPECT_THROW(TextPrinter::instance().Create(textprint::DocumentPath(textprint::Folder::Notas, QStringLiteral("1.Txt"))),
                 textprint::TextPrintError);
    EXPECT_FALSE(TextPrinter::instance().IsOpen());
    EXPECT_THROW(TextPrinter::instance().WriteLine(QStringLiteral("x")), textprint::TextPrintError);
}

TEST_F(TextPrinterTest, SendingReportsEveryFailure)
{
    TextPrinter& p = TextPrinter::instance();
    const QString file = path(QStringLiteral("Temp/Venda.txt"));
    p.Create(file);
    p.WriteLine(QStringLiteral("VENDA"));
    p.Close();

    writeFile(path(QStringLiteral("existing.prn")), "OLD");
    struct Case {
        QString target;
        report::ExistingFile existing;
    };
    // a folder, a path under no folder, old port names, no target, a queue
    // name taken for an option, a file that must not be overwritten
    for (const Case& c : {Case{path(QStringLiteral("Temp")), report::ExistingFile::Replace},
                          Case{path(QStringLiteral("missing/printer")), report::ExistingFile::Replace},
                          Case{QStringLiteral("LPT1"), report::ExistingFile::Replace}, Case{QString(), report::ExistingFile::Replace},
                          Case{QStringLiteral("cups:-x"), report::ExistingFile::Replace},
                          Case{path(QStringLiteral("existing.prn")), report::ExistingFile::Refuse}}) {
        responder->clear();
        EXPECT_FALSE(p.Send(file, c.target, c.existing)) << c.target.toStdString();
        ASSERT_EQ(responder->shown().size(), 1) << c.target.toStdString();
        EXPECT_TRUE(responder->lastText().startsWith(QStringLiteral("Não foi possível imprimir"))) << responder->lastText().toStdString();
    }
    EXPECT_EQ(readAll(path(QStringLiteral("existing.prn"))), QByteArray("OLD"));

    // a device or file that takes the bytes gets the file whole, each copy
    responder->clear();
    EXPECT_TRUE(p.Send(file, QStringLiteral("file:") + path(QStringLiteral("device")), report::ExistingFile::Refuse, 2));
    EXPECT_EQ(readAll(path(QStringLiteral("device"))), QByteArray("VENDA\r\nVENDA\r\n"));
    EXPECT_TRUE(responder->shown().isEmpty());
}

TEST_F(TextPrinterTest, RawQueueGoesToLpWithAnArgumentList)
{
    // an lp of the test's own, first on the path, records its arguments and input
    const QString bin = path(QStringLiteral("bin"));
    QDir().mkpath(bin);
    writeFile(bin + QStringLiteral("/lp"), QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"%1/args\"\ncat > \"%1/job\"\n")
                                                   .arg(m_dir.path())
                                                   .toUtf8());
    QFile::setPermissions(bin + QStringLiteral("/lp"), QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::WriteOwner);
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", bin.toUtf8() + ":" + oldPath);

    TextPrinter& p = TextPrinter::instance();
    const QString file = path(QStringLiteral("Temp/Transf.txt"));
    p.Create(file);
    p.WriteLine(QStringLiteral("TRANSFERÊNCIA"));
    p.Close();
    responder->yes();
    const bool sent = p.AskAndSend(QStringLiteral("Deseja Imprimir Relatório Agora?"), QStringLiteral("Marlune"), file,
                                   QStringLiteral("cups:balcao;rm"), report::ExistingFile::Refuse);
    qputenv("PATH", oldPath);
    EXPECT_TRUE(sent) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(readAll(path(QStringLiteral("args"))), QByteArray("-d\nbalcao;rm\n-o\nraw\n"));
    EXPECT_EQ(readAll(path(QStringLiteral("job"))), QByteArray("TRANSFER\xCA" "NCIA\r\n"));
    ASSERT_EQ(responder->shown().size(), 1);
    EXPECT_EQ(responder->shown().first().buttons, Prompt::Buttons::YesNo);
    EXPECT_EQ(responder->shown().first().icon, Prompt::Icon::Question);

    // No: nothing sent, the file stays; the next document of the name replaces it
    responder->clear();
    responder->no();
    QFile::remove(path(QStringLiteral("job")));
    EXPECT_FALSE(p.AskAndSend(QStringLiteral("Deseja Imprimir Relatório Agora?"), QStringLiteral("Marlune"), file,
                              QStringLiteral("cups:balcao"), report::ExistingFile::Refuse));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("job"))));
    EXPECT_TRUE(QFile::exists(file));
    p.Create(file);
    p.WriteLine(QStringLiteral("2"));
    p.Close();
    EXPECT_EQ(readAll(file), QByteArray("2\r\n"));
}
