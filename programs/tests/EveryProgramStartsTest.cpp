// Every program of the suite, started as a shop starts it after `make run`:
// the database made by `versix --update` (with its first administrator),
// the config.ini `make run` writes, each program offscreen on a 1366 x 768
// screen until the first window it waits on (QUORVEL_EXIT_AT_FIRST_WINDOW,
// core/ui/StartCheck.h), which lies inside the screen with every button
// reached by Tab and pressed by its key.
// Once from the build tree and once from an installed prefix nobody may
// write, whose files must come out of the runs as they went in.

#include "programs/tests/MadeShop.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct Program {
    const char* name;
    // the first window it waits on ("class | title | texts" of the start
    // check): its main window, the login before it, or the first notice a
    // new database gives
    const char* firstWindow;
    // the window it waits on once the first administrator has logged in
    // at its login (empty: it has no login before that first window)
    const char* afterLogin = nullptr;
};

// The 19 programs of the suite.
const Program kPrograms[] = {
    {"marlune", "^TfrmLogin \\|", "^TfrmMenu \\| WJX Marlune \\|.*Usuário: ADMINISTRADOR"},
    {"vestrane", "^TfrmLogin \\|", "^TfrmMenu \\| WJX Vestrane \\|.*Usuário: ADMINISTRADOR"},
    // the till and the attendance programs: the day's cash opening their
    // sale screen stands behind
    {"pontalvo", "^TfrmLogin \\|", "^TfrmDlgMovCaixaLoja \\|.*ABERTURA DE CAIXA"},
    // the attendance programs ask the login or the shift: the workstation
    // `make run` configures has its sale CFOP
    {"clivora", "^(TfrmLogin \\||TfrmDlgMovCaixaLoja \\||attendanceui::TfrmOrcamento \\|)",
     "^(TfrmDlgMovCaixaLoja \\|.*ABERTURA DE CAIXA|attendanceui::TfrmOrcamento \\|)"},
    {"tactivo", "^(TfrmLogin \\||TfrmDlgMovCaixaLoja \\||tactivoui::TfrmOrcamento \\|)",
     "^(tactivoui::TfrmDlgMovCaixaLoja \\||tactivoui::TfrmOrcamento \\|)"},
    {"cupomar", "^QMessageBox \\|.*\\| EMITENTE NÃO CADASTRADA!"},
    // the console over its list, telling a new shop its certificate is missing
    {"notarex", "^nfceui::TfrmLoginNFCe \\|", "^QMessageBox \\|.*\\| CERTIFICADO DIGITAL NÃO CONFIGURADO"},
    {"livrofix", "^spedappui::TfrmSpedFiscal \\|"},
    {"xmporta", "^QWidget \\| XMPORTA \\|"},
    {"repolvo", "^QWidget \\| REPOLVO \\|"},
    {"cobrix", "^QMessageBox \\|.*\\| CONFIGURAÇÃO DE BOLETO NÃO PREENCHIDA"},
    // its tray icon; where no tray exists the console is shown, its login first
    {"transdal", "^(QSystemTrayIcon \\||nfceui::TfrmLoginNFCe \\|)", "^(QSystemTrayIcon \\||QWidget \\| Transdal \\| Transdal / )"},
    {"versix", "^schema::TfrmMainMenu \\|"},
    {"config", "^configui::TfrmSenha \\|", "^configui::TfrmMenu \\| Quorvel - Configuração \\|"},
    {"dbfolk", "^dbfolkui::TfrmConversao \\|"},
    {"precolux", "^precoluxui::TfrmPesquisa \\|"},
    {"raruv", "^TfrmRaruv \\|"},
    {"gradix", "^gradixui::TfrmGradix \\|"},
    {"guardix", "^QMessageBox \\|.*\\| Não encontrou : backup.txt"},
};

// Every file under folder with its size and time of change.

class EveryProgramStarts : public testprog::MadeShop {
protected:
    // Starts each program of folder until its first window, in a session
    // of another language without a date category of its own (the programs
    // keep Brazilian dates themselves); the problems found, one a program.
    // loginFile: the user and password the start check types at each
    // program's login (empty: the programs stop at their login); the
    // programs without a login are checked either way.
    QStringList startEvery(const QString& folder, const QString& loginFile = QString()) const
    {
        QProcessEnvironment env = programEnvironment();
        // the first window's boxes walked by Enter as well
        env.insert(u"QUORVEL_START_ENTER_WALK"_s, u"1"_s);
        if (!loginFile.isEmpty())
            env.insert(u"QUORVEL_START_LOGIN"_s, loginFile);
        QStringList problems;
        for (const Program& p : kPrograms) {
            const QString name = QString::fromLatin1(p.name);
            const char* wanted = !loginFile.isEmpty() && p.afterLogin ? p.afterLogin : p.firstWindow;
            const testprog::Run r = testprog::run(QDir(folder).filePath(name), {u"--config"_s, config()}, m_dir.path(), env);
            const QRegularExpressionMatch m = QRegularExpression(u"FIRST WINDOW: ([^\\n]*)"_s).match(r.err);
            const QString shown = m.hasMatch() ? m.captured(1) : QString();
            const bool expected = QRegularExpression(QString::fromUtf8(wanted)).match(shown).hasMatch();
            // no program of one build refuses the database of that build
            const bool refused = shown.contains(u"DIVERGENTE"_s) || shown.contains(u"URGENTE"_s);
            if (r.crashed || r.exitCode != 0 || !expected || refused)
                problems << name + u": exit "_s + QString::number(r.exitCode) + (r.crashed ? u" (crashed)"_s : QString())
                                + u", expected /"_s + QString::fromUtf8(wanted) + u"/, got \""_s
                                + (m.hasMatch() ? shown : r.err.right(400)) + u'"';
            // the window inside the shop's screen, its buttons reached by
            // Tab and each with its key
            const QRegularExpressionMatch misses = QRegularExpression(u"WINDOW MISSES: ([^\\n]*)"_s).match(r.err);
            if (m.hasMatch() && (!misses.hasMatch() || !misses.captured(1).trimmed().isEmpty()))
                problems << name + u": "_s + shown.section(u" | "_s, 0, 1) + u": "_s
                                + (misses.hasMatch() ? misses.captured(1) : u"no report of its keys"_s);
        }
        return problems;
    }

};

TEST_F(EveryProgramStarts, FromTheBuild)
{
    const QStringList problems = startEvery(QStringLiteral(PROGRAM_FOLDER));
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u"\n"_s).toStdString();
}

// Each program with a login, started after `make run`: the first
// administrator typed at its login (the real password check) opens what
// stands behind it, the main window or the day's cash opening; a wrong
// password opens nothing.
TEST_F(EveryProgramStarts, TheFirstAdministratorLogsInToEachProgram)
{
    ASSERT_EQ(m_admin, u"ADMINISTRADOR"_s);
    const QString good = loginFile(m_admin, m_password);
    ASSERT_FALSE(good.isEmpty());
    const QStringList problems = startEvery(QStringLiteral(PROGRAM_FOLDER), good);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u"\n"_s).toStdString();

    const QString bad = loginFile(m_admin, m_password + u"x"_s);
    QProcessEnvironment env;
    env.insert(u"QUORVEL_EXIT_AT_FIRST_WINDOW"_s, u"1"_s);
    env.insert(u"QUORVEL_START_LOGIN"_s, bad);
    env.insert(u"XDG_DATA_HOME"_s, path(u"home"_s));
    env.insert(u"TMPDIR"_s, m_dir.path());
    const struct {
        const char* program;
        const char* refusal;
    } refused[] = {{"marlune", "Senha Inválida!"}, {"notarex", "Senha Inválida!"}, {"config", "Usuário ou senha incorretos"}};
    for (const auto& r : refused) {
        const testprog::Run run = testprog::run(QDir(QStringLiteral(PROGRAM_FOLDER)).filePath(QString::fromLatin1(r.program)),
                                                {u"--config"_s, config()}, m_dir.path(), env);
        EXPECT_EQ(run.exitCode, 0) << r.program;
        EXPECT_TRUE(run.err.contains(u"FIRST WINDOW: QMessageBox"_s) && run.err.contains(QString::fromUtf8(r.refusal)))
            << r.program << ": " << run.err.right(400).toStdString();
    }
}

TEST_F(EveryProgramStarts, ProgramsThatTakeOnlyTheirConfigRefuseAnyOtherArgument)
{
    for (const char* name : {"marlune", "pontalvo", "config", "notarex", "livrofix", "vestrane", "dbfolk", "gradix",
                             "precolux", "repolvo", "cobrix", "xmporta", "transdal", "cupomar", "raruv", "guardix"}) {
        const testprog::Run r = runTool(QString::fromLatin1(name), {u"--bogus"_s});
        EXPECT_EQ(r.exitCode, 2) << name;
        EXPECT_TRUE(r.err.contains(u"argumento desconhecido: --bogus"_s)) << name << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(u"uso: "_s + QString::fromLatin1(name))) << name;
    }
}

// The programs that take an argument of their own besides the config.ini:
// that argument out of place, twice, or beside an unknown one is refused
// with the usage, before any window or database work.
TEST_F(EveryProgramStarts, ProgramsWithAnArgumentOfTheirOwnRefuseAnyOther)
{
    const struct {
        const char* program;
        QStringList args;
        const char* unknown;
    } cases[] = {
        {"clivora", {u"--bogus"_s}, "--bogus"},
        {"clivora", {u"MENU"_s, u"--bogus"_s}, "--bogus"},
        {"clivora", {u"menu"_s, u"MENU"_s}, "MENU"},
        {"tactivo", {u"--bogus"_s}, "--bogus"},
        {"tactivo", {u"Menu"_s, u"X"_s}, "X"},
        {"versix", {u"--bogus"_s}, "--bogus"},
        {"versix", {u"--update"_s, u"--bogus"_s}, "--bogus"},
        {"versix", {u"--set-password"_s, u"--update"_s}, "--update"},
        {"marlune", {u"--create-admin"_s, u"--bogus"_s}, "--bogus"},
        {"marlune", {u"--help"_s}, "--help"},
        {"transdal", {u"--chave-rede"_s, u"--chave-rede"_s}, "--chave-rede"},
        {"transdal", {u"--CHAVE-REDE"_s}, "--CHAVE-REDE"},
    };
    for (const auto& c : cases) {
        const QString label = QString::fromLatin1(c.program) + u' ' + c.args.join(u' ');
        const testprog::Run r = runTool(QString::fromLatin1(c.program), c.args);
        EXPECT_EQ(r.exitCode, 2) << label.toStdString();
        EXPECT_TRUE(r.err.contains(u"argumento desconhecido: "_s + QString::fromLatin1(c.unknown) + u'\n'))
            << label.toStdString() << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(u"uso: "_s + QString::fromLatin1(c.program))) << label.toStdString();
    }
}

TEST_F(EveryProgramStarts, FromAReadOnlyInstall)
{
    const QString prefix = path(u"prefixo"_s);
    QProcess install;
    install.start(QStringLiteral(CMAKE_PROGRAM), {u"--install"_s, QStringLiteral(BUILD_FOLDER), u"--prefix"_s, prefix});
    ASSERT_TRUE(install.waitForFinished(-1));
    ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();
    const QString bin = QDir(prefix).filePath(QStringLiteral(INSTALL_BINDIR));
    for (const Program& p : kPrograms)
        ASSERT_TRUE(QFileInfo(QDir(bin).filePath(QString::fromLatin1(p.name))).isExecutable()) << p.name;
    // the schemas the programs read came with them
    EXPECT_TRUE(QFileInfo::exists(QDir(prefix).filePath(u"share/quorvel/schemas/nfe-PL_010b/nfe_v4.00.xsd"_s)));
    // and beside the programs that drive the fiscal printer, the PAF-ECF
    // identification their fiscal menus print: each one's MD5 as installed
    QString identification;
    for (const char* name : {"pontalvo", "clivora", "tactivo"}) {
        QFile program(QDir(bin).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(program.open(QIODevice::ReadOnly)) << name;
        QCryptographicHash md5(QCryptographicHash::Md5);
        md5.addData(&program);
        identification += u"Arquivo: "_s + QString::fromLatin1(name) + u"\nMD5: "_s + QString::fromLatin1(md5.result().toHex().toUpper())
                          + u'\n';
    }
    QFile paf(QDir(bin).filePath(u"md5wjx.txt"_s));
    ASSERT_TRUE(paf.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(paf.readAll()), identification);
    ASSERT_EQ(QProcess::execute(u"chmod"_s, {u"-R"_s, u"a-w"_s, prefix}), 0);
    const QStringList before = testprog::folderSnapshot(prefix);

    const QStringList problems = startEvery(bin);

    EXPECT_TRUE(problems.isEmpty()) << problems.join(u"\n"_s).toStdString();
    // nothing was written, changed or removed under the prefix; the till's
    // local work database is in the data folder
    EXPECT_EQ(testprog::folderSnapshot(prefix), before);
    EXPECT_TRUE(QFileInfo::exists(QDir(dataFolder()).filePath(u"TEMP/dbLocal.db"_s))
                || QFileInfo::exists(QDir(dataFolder()).filePath(u"Temp/dbLocal.db"_s)))
        << testprog::folderSnapshot(dataFolder()).join(u"\n"_s).toStdString();
    QProcess::execute(u"chmod"_s, {u"-R"_s, u"u+w"_s, prefix});
}

} // namespace
