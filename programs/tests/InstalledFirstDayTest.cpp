// A new shop's first day on an installed suite, as README.md gives it: the
// programs installed from the build into an empty prefix (the component
// `make install` installs, read-only afterwards), the workstation's
// config.ini written into the user's data folder as the README writes it
// (on SQLite its "Installing on a workstation" block, on the shop server the
// block of step 3 of "Shop server" with the password put in the secret store
// by `versix --set-password`), the README's commands run from the prefix
// with no --config, and then the day by keys at 1366 x 768 (the start check
// of core/ui/StartCheck.h): in the back office the registers in the
// README's order (store, job role, employee, department, section, the
// manufacturer with its brand, product, stock, customer, a user with its
// password), in config the workstation's NFC-e issuer, printer model and
// pre-sale modes, the README's SEFAZ stand-in, in Cupomar the till's shift
// it asks for and the certificate's password and the CSC, a pre-sale at the
// attendance, and at the till the pre-sale paid, its NFC-e authorised and
// printed, and the shift ended. Every program after the back office's
// registers is logged into by the user the register created. A README that
// drifts from the programs fails here, naming its step.

#include "SefazStandIn.h"
#include "core/Db.h"
#include "core/IniFile.h"
#include "core/Money.h"
#include "core/access/PasswordHash.h"
#include "core/testing/ProgramRun.h"
#include "core/testing/TestDatabase.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The README's installation prefix, replaced by the test's own.
const QString kReadmePrefix = u"/opt/quorvel"_s;
// The user the back office's walk registers, and its password (six
// characters at most, as the password dialog takes them).
const QString kUser = u"GERENTE"_s;
const QString kUserPassword = u"ge4321"_s;
const QString kShopCnpj = u"44555666000181"_s;
const QString kGtin = u"7891000100103"_s;

// A program walked by keys: the README step it follows, the texts of the
// README it relies on (a menu path, a setting, a message), whether the
// first administrator (else kUser) logs in, and its lines of keys
// ("pattern, tab, keys", the last one {Exit}).
struct Walk {
    const char* step;
    QStringList readme;
    const char* program;
    bool administrator;
    const char* keys;
};

const Walk kRegisters = {
    "the registers of the first day",
    {u"Estoque > Cadastros > Estabelecimentos"_s, u"Vendas > Cadastros > Cargos"_s, u"\"O CARGO DO FUNCIONÁRIO É OBRIGATÓRIO\""_s,
     u"Vendas > Cadastros > Funcionários"_s, u"Estoque > Cadastros > Cadastros Auxiliares..., pages \"Departamentos\" and \"Seções\""_s,
     u"Estoque > Cadastros > Fabricantes"_s, u"Estoque > Cadastros > Produtos, Ins"_s, u"Estoque > Cadastros > Ajuste de Estoque"_s,
     u"Vendas > Cadastros > Clientes"_s, u"Sistema > Usuários, Ins"_s, u"(\"Muda Senha\""_s},
    "marlune",
    true,
    // the store: its company, the FISCAL page's regime (Enter walks to it)
    "^TfrmMenu \\|\t{Alt+E}CE\n"
    "^TfrmEmpresa \\|\t{Alt+N}MERCADINHO BOA VISTA LTDA{Enter}BOA VISTA{Enter}{Enter}44555666000181{Enter}110042490114{Enter}{Enter}"
    "4712100{Enter}RUA DAS FLORES{Enter}7{Enter}{Enter}CENTRO{Enter}01001000{Enter}BRASIL{Enter}SP{Enter}SÃO PAULO{Enter}{Enter}{Enter}"
    "{Enter}{Enter}\n"
    "^TfrmEmpresa \\|.*/ \\*REGIME /\tR{Alt+C}\n"
    "^TfrmEmpresa \\|.*CADASTRO DE ESTABELECIMENTOS / 0001 /\t{Alt+F}\n"
    // the job role
    "^TfrmMenu \\|\t{Alt+V}CA\n"
    "^TfrmcCargo \\|\t{Alt+N}CAIXA{Alt+C}\n"
    "^TfrmcCargo \\|\t{Alt+F}\n"
    // the employee: each refusal puts the cursor in its box
    "^TfrmMenu \\|\t{Alt+V}CF\n"
    "^Tfrmcadfuncionarios \\|\t{Alt+N}ANA MARIA SOUZA{Enter}ANA{Enter}RUA DAS FLORES{Enter}{Enter}CENTRO{Enter}01001000{Enter}SP{Enter}"
    "SÃO PAULO{Enter}{Alt+C}\n"
    "^QMessageBox \\|.*O CARGO DO FUNCIONÁRIO É OBRIGATÓRIO\t{Enter}\n"
    "^Tfrmcadfuncionarios \\|\tCAIXA{Enter}BOA VISTA{Alt+C}\n"
    "^QMessageBox \\|.*O CAMPO EMPRESA É OBRIGATÓRIO\t{Enter}\n"
    "^Tfrmcadfuncionarios \\|\tMERCADINHO{Alt+C}\n"
    "^Tfrmcadfuncionarios \\|.*CADASTRO DE FUNCIONÁRIOS / 00001 /\t{Alt+F}\n"
    // the department and the section
    "^TfrmMenu \\|\t{Alt+E}CC\n"
    "^Tfrmcadauxiliares \\|\t{Alt+P}\n"
    "^Tfrmcadauxiliares \\|.* Departamento\t{Alt+N}MERCEARIA{Enter}{Enter}{Enter}{Enter}\n"
    "^Tfrmcadauxiliares \\|\t{Alt+S}\n"
    "^Tfrmcadauxiliares \\|.* Seção\t{Alt+N}CAFES{Enter}{Enter}{Enter}\n"
    "^Tfrmcadauxiliares \\|.* 0001 / Código / Seção\t{Alt+F}\n"
    // the manufacturer, whose trade name becomes its brand
    "^TfrmMenu \\|\t{Alt+E}CF\n"
    "^TfrmFabricantes\t{Alt+N}CAFE BOM DIA LTDA{Enter}BOM DIA{Enter}11222333000181{Enter}110042490114{Enter}{Enter}{Enter}{Enter}{Enter}\n"
    "^TfrmFabricantes\t{Enter}BRASIL{Enter}SP{Enter}SÃO PAULO{Enter}RUA DO CAFE{Enter}{Enter}100{Enter}CENTRO{Enter}{Enter}\n"
    "^TfrmFabricantes \\| .* / 0001 /\t{Alt+F}\n"
    // the product with its brand, department and section typed, its bar
    // code, fiscal codes, cost and price
    "^TfrmMenu \\|\t{Alt+E}CP\n"
    "^TfrmMenu \\|.* CADASTRO DE PRODUTOS -\t{Ins}\n"
    "^TfrmCadastroProduto\tCAFE TORRADO{Enter}PACOTE 500G{Enter}UN{Enter}BOM DIA{Enter}MERCEARIA{Enter}CAFES{Enter}7891000100103{Enter}"
    "{Enter}{Enter}{Enter}{Enter}09012100{Enter}0{Enter}00{Enter}18{Enter}{Enter}99{Enter}{Enter}99{Enter}{Enter}99{Enter}{Enter}"
    "{Enter}{Enter}{Enter}{Enter}10,00{Enter}{Enter}15,00{Enter}{Alt+S}\n"
    "^TfrmMenu \\|.* CADASTRO DE PRODUTOS -.* Total: 1 /\t{Esc}\n"
    // its stock, counted and posted
    "^TfrmMenu \\|\t{Alt+E}CA\n"
    "^TfrmMenu \\|.*LISTA DE INVENTÁRIOS\t{Ins}\n"
    "^TfrmContaProdutos\t{F1}50{Enter}7891000100103{Enter}\n"
    "^TfrmContaProdutos \\|.* Itens / 1 /\t{Esc}\n"
    "^TfrmMenu \\|.*LISTA DE INVENTÁRIOS\t{F4}\n"
    "^QMessageBox \\|.*Você tem Certeza de Realizar esta Operação\t{Alt+S}\n"
    "^QMessageBox \\| CUIDADO!!! \\|.*Seu Estoque será Alterado Definitivamente\t{Alt+S}\n"
    "^QMessageBox \\|.*INVENTÁRIO LANÇADO COM SUCESSO\t{Enter}\n"
    "^TfrmMenu \\|.*LISTA DE INVENTÁRIOS\t{Esc}\n"
    // the customer, the CEP required (the shop's CEP service answers nothing)
    "^TfrmMenu \\|\t{Alt+V}CC\n"
    "^TfrmClienteVAREJO \\|\t{Alt+N}MARIA DAS DORES{Enter}{Enter}52998224725{Enter}123456{Enter}{Enter}{Enter}{Enter}RUA DA BAHIA{Enter}"
    "100{Enter}CENTRO{Enter}{Enter}{Enter}{Enter}SÃO PAULO{Enter}{Enter}{Alt+C}\n"
    "^QMessageBox \\|.*O CAMPO CEP É OBRIGATÓRIO\t{Enter}\n"
    "^TfrmClienteVAREJO \\|\t01001000{Enter}\n"
    "^QMessageBox \\|.*O serviço de CEP não respondeu sobre o CEP 01001-000\t{Enter}\n"
    "^TfrmClienteVAREJO \\|\t{Alt+C}\n"
    "^TfrmClienteVAREJO \\|.*CADASTRO: \\d\t{Esc}\n"
    // the user of the administrators' profile, its password asked at once
    "^TfrmMenu \\|\t{Alt+S}U\n"
    "^TfrmSenhasLista \\|\t{Ins}\n"
    "^TfrmUsuarios \\|\tgerente{Enter}{Down}{Enter}10,00{Enter}{Enter}\n"
    "^TfrmSenha \\| .* Muda Senha\t@USERPASSWORD@{Enter}@USERPASSWORD@{Enter}{Enter}\n"
    "^TfrmSenhasLista \\|.* Linhas: 2 /\t{Exit}\n"};

// The workstation in config: the NFCe page's issuer (the first company),
// the ECF page's mode CAIXA(PREVENDA) and model NFCE (the list's last but
// one), the Atendimento page's identification unticked (its second box)
// and its mode PREVENDA (its seventh); each kept by Confirmar.
const Walk kSettings = {
    "the workstation's settings",
    {u"\"Emitente NFCe:\""_s, u"printer model 8 (NFC-e)"_s, u"\"Modo\" = PREVENDA"_s, u"\"Modo\" = CAIXA(PREVENDA)"_s,
     u"\"Obrigar a identificação de um cliente\""_s},
    "config",
    false,
    "^configui::TfrmMenu \\|\t{Alt+D}\n"
    "^configui::TfrmMenu \\|.*DISPOSITIVOS\t{Enter}\n"
    "^configui::TfrmParametroSistema \\| Cadastro de Parametros\t{Tab}{Right}{Right}{Right}{Right}\n"
    "^configui::TfrmParametroSistema \\| Cadastro de Parametros .*/ Emitente NFCe: /\t{Tab}{Tab}{Tab}{Home}{Down}{Alt+C}\n"
    "^configui::TfrmMenu \\|.*DISPOSITIVOS\t{Enter}\n"
    "^configui::TfrmParametroSistema \\| Cadastro de Parametros\t{Tab}{Right}{Right}\n"
    "^configui::TfrmParametroSistema \\| Cadastro de Parametros .*/ ECF / PORTA DE COMUNICAÇÃO /\t{Tab}{Home}{Down}{Tab}{End}{Up}{Alt+C}\n"
    "^configui::TfrmMenu \\|.*DISPOSITIVOS\t{Enter}\n"
    "^configui::TfrmParametroSistema \\| Cadastro de Parametros\t{Tab}{Right}{Tab}{Tab}{Tab}{Space}{Tab}{Tab}{Tab}{Tab}{Tab}{Home}{Down}"
    "{Alt+C}\n"
    "^configui::TfrmMenu \\|.*DISPOSITIVOS\t{Exit}\n"};

// Cupomar with no shift open: the till's opening (its supervisor's login
// typed by the start check), the day's date, then Config with its login,
// the certificate's password and the CSC on the Configurações page, Salvar.
const Walk kConsole = {
    "the first NFC-e, step 4",
    {u"with none open it asks a supervisor's login, the operator's code and the float (\"ABERTURA DE CAIXA\"; cancelling it ends Cupomar)"_s,
     u"\"Salvar\""_s},
    "cupomar",
    false,
    "^QMessageBox \\|.*CERTIFICADO DIGITAL NÃO CONFIGURADO\t{Enter}\n"
    "^TfrmDlgMovCaixaLoja \\|.*ABERTURA DE CAIXA\t1{Enter}100,00{Enter}{Enter}\n"
    "^TfrmDataAbertura \\|\t@TODAY@{Enter}{Enter}\n"
    "^nfceui::TfrmListaNFCe \\| Cupomar \\|.*Certificado: FALTA CONFIGURAR\t{Alt+G}\n"
    "^nfceui::TfrmLoginNFCe \\| Login de Acesso\t@USER@{Enter}@USERPASSWORD@{Enter}\n"
    "^nfceui::TfrmListaNFCe \\| Cupomar \\|.*CÓDIGO / \\*RAZÃO\t{Ctrl+Tab}\n"
    "^nfceui::TfrmListaNFCe \\| Cupomar \\|.*Caminho / Senha\t{Tab}{Tab}{Tab}@CERTIFICATE@{Tab}{Tab}{Tab}000001{Tab}"
    "CSC-DE-TESTE-0123456789{Alt+V}\n"
    "^nfceui::TfrmListaNFCe \\| Cupomar \\|.*Certificado: [0-9A-F]+ Validade\t{Exit}\n"};

// The attendance in PREVENDA on the till's shift: the salesperson's number
// and the product's bar code, Enter on the empty code box and "Sim" to its
// question record the pre-sale (its document not printed).
const Walk kPresale = {
    "pre-sales",
    {u"its \"&Efetivar\" then records a pre-sale"_s},
    "clivora",
    false,
    "^attendanceui::TfrmOrcamento \\|.*Operador: 00001-ANA\t1{Enter}7891000100103{Enter}\n"
    "^attendanceui::TfrmOrcamento \\|.* Total: / 15,00 /\t{Enter}\n"
    "^QMessageBox \\| Quorvel Marlune \\|.*Tem Certeza de Efetuar Esta VENDA DE MERCADORIA \\?\t{Alt+S}\n"
    "^QMessageBox \\|.*Emitir Documento de VENDA DE MERCADORIA \\[000001\\] \\?\t{Alt+N}\n"
    "^attendanceui::TfrmOrcamento \\|.* Total: / 0,00 /\t{Exit}\n"};

// The till in CAIXA(PREVENDA): its notice of the pre-sale waiting, the day's
// date, the pre-sale's number in the code box, paid in cash, its NFC-e
// authorised and printed; then the shift ended from the fiscal menu with
// the drawer's float and sale.
const Walk kTill = {
    "the day at the till",
    {u"\"CAIXA COM NOTAS PENDENTES.\""_s, u"(\"15\" brings 000015 of the day)"_s,
     u"\"Encerrar Turno\" closes the operator's shift and the till goes on"_s},
    "pontalvo",
    false,
    "^QMessageBox \\|.*CAIXA COM NOTAS PENDENTES\t{Enter}\n"
    "^TfrmDataAbertura \\|\t@TODAY@{Enter}{Enter}\n"
    "^TfrmOrcamento \\|.*00001-ANA.*CAIXA DISPONÍVEL\t1{Enter}\n"
    "^TfrmOrcamento \\|.*CAFE TORRADO.* TOTAL DO CUPOM / 15,00 /\t{F7}\n"
    "^TfrmPagamento \\| FORMA DE PAGAMENTO DO CUPOM\t1{Enter}20,00{Enter}\n"
    "^QMessageBox \\| Aviso \\|.*TROCO R\\$ 5,00\t{Enter}\n"
    "^TfrmOrcamento \\|.*CAIXA DISPONÍVEL\t{F9}\n"
    "^TFrmFuncoes \\|\t{Alt+E}\n"
    "^TfrmLogin \\| Permissão de Acesso\t@USER@{Enter}@USERPASSWORD@{Enter}\n"
    "^TfrmDlgMovCaixaLoja \\|.*ENCERRAMENTO DE CAIXA / ANA\t115,00{Enter}{Enter}\n"
    "^QMessageBox \\|.*O caixa foi encerrado com sucesso\t{Enter}\n"
    "^TFrmFuncoes \\|\t{Exit}\n"};


} // namespace

class InstalledFirstDay : public testdb::DbTest {
protected:
    void SetUp() override
    {
        testdb::DbTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        QFile file(QStringLiteral(README_FILE));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        m_readme = QString::fromUtf8(file.readAll());
        m_simplified = m_readme.simplified();
        ASSERT_TRUE(QDir().mkpath(dataFolder()));
        ASSERT_TRUE(QDir().mkpath(path(u"tmp"_s)));
        if (engine() == db::Engine::PostgreSQL) {
            // the README's steps 1 and 2 on the test server: the shop's role
            // with its password, the database it owns
            const QString suffix = QUuid::createUuid().toString(QUuid::Id128).left(10);
            m_role = u"loja_"_s + suffix;
            m_database = u"quorvel_"_s + suffix;
            m_rolePassword = u"senha-"_s + suffix;
            db::exec(db, u"CREATE ROLE %1 LOGIN PASSWORD '%2'"_s.arg(m_role, m_rolePassword));
            db::exec(db, u"CREATE DATABASE %1 OWNER %2 ENCODING 'UTF8' TEMPLATE template0"_s.arg(m_database, m_role));
        }
    }
    void TearDown() override
    {
        if (m_standin.process) {
            m_standin.process->kill();
            m_standin.process->waitForFinished();
        }
        QProcess::execute(u"chmod"_s, {u"-R"_s, u"u+w"_s, prefix()});
        if (!m_role.isEmpty()) {
            try {
                db::exec(db, u"DROP DATABASE IF EXISTS %1 WITH (FORCE)"_s.arg(m_database));
                db::exec(db, u"DROP ROLE IF EXISTS %1"_s.arg(m_role));
            } catch (const std::exception&) {
                // left for the throwaway server to discard
            }
        }
        testdb::DbTest::TearDown();
    }

    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }
    QString prefix() const { return path(u"prefixo"_s); }
    QString bin() const { return QDir(prefix()).filePath(QStringLiteral(INSTALL_BINDIR)); }
    // the user's data folder, ~/.local/share/quorvel of the README
    QString dataHome() const { return path(u"home/.local/share"_s); }
    QString dataFolder() const { return QDir(dataHome()).filePath(u"quorvel"_s); }
    QString config() const { return QDir(dataFolder()).filePath(u"config.ini"_s); }

    void readmeSays(const char* step, const QString& text)
    {
        EXPECT_TRUE(m_simplified.contains(text)) << "README step \"" << step << "\" no longer says: " << text.toStdString();
    }

    // The indented lines of a README section (its heading to the next one),
    // with `indent` blanks, in their blocks: each block's lines without the
    // indent, a blank line inside a block kept.
    QList<QStringList> blocks(const QString& heading, int indent) const
    {
        const qsizetype at = m_readme.indexOf(u"\n## "_s + heading + u'\n');
        if (at < 0)
            return {};
        const qsizetype end = m_readme.indexOf(u"\n## "_s, at + 1);
        const QStringList lines = m_readme.mid(at, end < 0 ? -1 : end - at).split(u'\n');
        const QString blanks(indent, u' ');
        QList<QStringList> out;
        bool inside = false;
        for (int i = 0; i < lines.size(); ++i) {
            const QString& l = lines[i];
            const bool code = l.startsWith(blanks) && l.size() > indent && l.at(indent) != u' ';
            // a blank line between two indented lines is the block's
            const bool gap = l.trimmed().isEmpty() && inside && i + 1 < lines.size() && lines[i + 1].startsWith(blanks)
                             && lines[i + 1].size() > indent && lines[i + 1].at(indent) != u' ';
            if (code || gap) {
                if (!inside)
                    out << QStringList();
                out.last() << (code ? l.mid(indent) : QString());
                inside = true;
            } else {
                inside = false;
            }
        }
        return out;
    }
    // The first block of a section that begins with `first`.
    QStringList block(const QString& heading, int indent, const QString& first) const
    {
        for (const QStringList& b : blocks(heading, indent))
            if (!b.isEmpty() && b.first() == first)
                return b;
        return {};
    }

    // The environment of every program: the user's data folder, the shop's
    // printer queue first in PATH, a temporary folder of the test's own.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env;
        env.insert(u"XDG_DATA_HOME"_s, dataHome());
        env.insert(u"HOME"_s, path(u"home"_s));
        env.insert(u"TMPDIR"_s, path(u"tmp"_s));
        env.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
        env.insert(u"PATH"_s, path(u"impressora"_s) + u':' + qEnvironmentVariable("PATH"));
        return env;
    }

    // A README command line run from the prefix ("/opt/quorvel/bin/..."),
    // with `input` on its standard input.
    testprog::Run command(const QString& line, const QByteArray& input = QByteArray())
    {
        QStringList words = line.split(u' ', Qt::SkipEmptyParts);
        const QString program = words.takeFirst().replace(kReadmePrefix, prefix());
        if (input.isEmpty())
            return testprog::run(program, words, m_dir.path(), environment());
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QProcessEnvironment own = environment();
        for (const QString& k : own.keys())
            env.insert(k, own.value(k));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(m_dir.path());
        p.start(program, words);
        testprog::Run r;
        if (!p.waitForStarted())
            return r;
        p.write(input);
        p.closeWriteChannel();
        p.waitForFinished(-1);
        r.exitCode = p.exitCode();
        r.crashed = p.exitStatus() != QProcess::NormalExit;
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    // Walks a program of the prefix by its keys, with no --config; the
    // problems found.
    QStringList walk(const Walk& w)
    {
        for (const QString& text : w.readme)
            readmeSays(w.step, text);
        const QString name = QString::fromLatin1(w.program);
        const QString keys = path(u"keys-%1.txt"_s.arg(name));
        const QString login = path(u"login-%1.txt"_s.arg(w.administrator ? u"admin"_s : u"user"_s));
        {
            QFile f(keys);
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                return {name + u": no file of keys"_s};
            f.write(QByteArray(w.keys)
                        // the day's date, as the tills' confirmation asks it typed
                        .replace("@TODAY@", QDate::currentDate().toString(u"dd/MM/yyyy"_s).toLatin1())
                        .replace("@USER@", kUser.toUtf8())
                        .replace("@USERPASSWORD@", kUserPassword.toUtf8())
                        // the test certificate's password, as its stand-in prints it
                        .replace("@CERTIFICATE@", m_standin.password.toUtf8()));
            QFile l(login);
            if (!l.open(QIODevice::WriteOnly | QIODevice::Truncate))
                return {name + u": no login file"_s};
            l.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            l.write(((w.administrator ? m_adminName : kUser) + u'\n' + (w.administrator ? m_adminPassword : kUserPassword) + u'\n')
                        .toUtf8());
        }
        QProcessEnvironment env = environment();
        env.insert(u"QUORVEL_EXIT_AT_FIRST_WINDOW"_s, u"1"_s);
        env.insert(u"QUORVEL_START_KEYS"_s, keys);
        env.insert(u"QUORVEL_START_KEYS_WAIT"_s, u"20"_s);
        env.insert(u"QUORVEL_START_LOGIN"_s, login);
        const testprog::Run r = testprog::run(QDir(bin()).filePath(name), {}, m_dir.path(), env);
        QStringList problems = testprog::keyRunProblems(name + u" (README step \""_s + QString::fromUtf8(w.step) + u"\")"_s, r);
        const qsizetype lines = QByteArray(w.keys).count('\n');
        const qsizetype walked = r.err.count(u"WINDOW WALKED: "_s);
        if (walked != lines)
            problems << name + u": "_s + QString::number(walked) + u" windows walked for "_s + QString::number(lines) + u" lines of keys"_s;
        return problems;
    }

    // The shop's database, as the programs open it.
    QSqlDatabase shop()
    {
        const QString name = u"loja"_s;
        if (QSqlDatabase::contains(name))
            return db::connection(name);
        db::Settings s;
        s.engine = engine();
        if (engine() == db::Engine::SQLite) {
            s.database = QDir(dataFolder()).filePath(u"quorvel.db"_s);
        } else {
            s = m_test->settings();
            s.database = m_database;
            s.user = m_role;
            s.password = m_rolePassword;
        }
        return db::open(s, name);
    }
    QVariant value(const QString& sql, const QVariantList& params = {}) { return db::scalar(shop(), sql, params); }

    QTemporaryDir m_dir;
    QString m_readme, m_simplified;
    QString m_role, m_database, m_rolePassword;
    QString m_adminName, m_adminPassword;
    nfcetest::StandIn m_standin;
};

TEST_F(InstalledFirstDay, TheReadmesFirstDayFromAnEmptyPrefixByKeys)
{
    // 1. the programs alone into an empty prefix, as `make install` installs
    // them (from the tree already built)
    readmeSays("installing", u"make install PREFIX=/opt/quorvel"_s);
    const QString installLine = u"cmake --install build --prefix /opt/quorvel --component programs"_s;
    readmeSays("installing", installLine);
    ASSERT_FALSE(QFileInfo::exists(prefix()));
    QProcess install;
    install.start(QStringLiteral(CMAKE_PROGRAM), {u"--install"_s, QStringLiteral(BUILD_FOLDER), u"--prefix"_s, prefix(), u"--component"_s,
                                                 u"programs"_s});
    ASSERT_TRUE(install.waitForFinished(-1));
    ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();
    EXPECT_EQ(QDir(prefix()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), (QStringList{u"bin"_s, u"share"_s}));
    const QStringList installed = QDir(bin()).entryList(QDir::Files);
    QStringList programs;
    for (const QString& f : installed)
        if (QFileInfo(QDir(bin()).filePath(f)).isExecutable())
            programs << f;
    QStringList expected = programs + QStringList{u"md5wjx.txt"_s};
    expected.sort();
    EXPECT_EQ(installed.join(u' '), expected.join(u' '));
    readmeSays("installing", u"The %1 programs go to `/opt/quorvel/bin`"_s.arg(programs.size()));
    EXPECT_EQ(programs.size(), 19) << programs.join(u' ').toStdString();
    ASSERT_EQ(QProcess::execute(u"chmod"_s, {u"-R"_s, u"a-w"_s, prefix()}), 0);
    const QStringList before = testprog::folderSnapshot(prefix());

    // 2. the workstation's config.ini in the user's data folder, as the
    // README writes it for the engine, and the README's commands
    readmeSays("installing", u"`~/.local/share/quorvel/config.ini`"_s);
    const QString installing = u"Installing on a workstation"_s;
    QStringList ini;
    if (engine() == db::Engine::SQLite) {
        ini = block(installing, 4, u"[Conexao]"_s);
        ASSERT_TRUE(ini.contains(u"Driver=SQLITE"_s)) << "README step \"installing\": no SQLite config.ini";
    } else {
        ini = block(u"Shop server (PostgreSQL)"_s, 7, u"[Conexao]"_s);
        ASSERT_TRUE(ini.contains(u"Driver=PSQL"_s)) << "README step \"Shop server\" 3: no config.ini";
        readmeSays("installing", u"as in step 3 of \"Shop server\" above"_s);
        const db::Settings& s = m_test->settings();
        for (QString& l : ini) {
            if (l.startsWith(u"Server="_s))
                l = u"Server=%1:%2"_s.arg(s.host).arg(s.port ? s.port : 5432);
            else if (l.startsWith(u"Database="_s))
                l = u"Database="_s + m_database;
            else if (l.startsWith(u"USUARIO="_s))
                l = u"USUARIO="_s + m_role;
        }
    }
    {
        QFile f(config());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((ini.join(u'\n') + u'\n').toUtf8());
        // the shop's CEP service where nothing answers, as a shop without
        // internet sets it ("[CEP] Servico"): the customer's look-up fails
        // at once
        readmeSays("the customer", u"`[CEP] Servico`"_s);
        f.write("\n[CEP]\nServico=http://127.0.0.1:1/ws\n");
    }
    QStringList commands;
    for (const QStringList& b : blocks(installing, 4))
        for (const QString& l : b)
            if (l.startsWith(kReadmePrefix + u"/bin/"_s))
                commands << l;
    if (engine() == db::Engine::PostgreSQL) {
        const QString setPassword = kReadmePrefix + u"/bin/versix --set-password"_s;
        readmeSays("installing", u"`"_s + setPassword + u"`"_s);
        const testprog::Run stored = command(setPassword, (m_rolePassword + u'\n').toUtf8());
        ASSERT_EQ(stored.exitCode, 0) << stored.err.toStdString();
        EXPECT_FALSE((stored.out + stored.err).contains(m_rolePassword));
    }
    ASSERT_EQ(commands, (QStringList{kReadmePrefix + u"/bin/versix --update"_s, kReadmePrefix + u"/bin/marlune --create-admin"_s,
                                     kReadmePrefix + u"/bin/marlune"_s}))
        << "README step \"installing\"";
    const testprog::Run update = command(commands[0]);
    ASSERT_EQ(update.exitCode, 0) << update.err.toStdString();
    const testprog::Run admin = command(commands[1]);
    ASSERT_EQ(admin.exitCode, 0) << admin.err.toStdString();
    const QRegularExpressionMatch m = QRegularExpression(u"usuário (\\S+), senha (\\S+)"_s).match(admin.out + admin.err);
    ASSERT_TRUE(m.hasMatch()) << admin.out.toStdString();
    m_adminName = m.captured(1);
    m_adminPassword = m.captured(2);
    if (engine() == db::Engine::SQLite) {
        EXPECT_TRUE(QFileInfo::exists(QDir(dataFolder()).filePath(u"quorvel.db"_s)));
    }

    // 3. the day by keys, from the prefix (the back office is the README's
    // third command)
    QStringList problems = walk(kRegisters);
    ASSERT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    problems << walk(kSettings);
    ASSERT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    // the README's stand-in (its folder, as "--folder changes it", the
    // test's own) and the lines it prints for an installation's config.ini
    readmeSays("the first NFC-e", u"scripts/sefaz-standin --cnpj 11222333000181 --uf SP"_s);
    m_standin = nfcetest::StartStandIn(QStringLiteral(NFCE_STANDIN_SCRIPT), kShopCnpj, QDir(dataFolder()).filePath(u"sefaz-teste"_s));
    ASSERT_TRUE(m_standin.process) << m_standin.printed.join(u'\n').toStdString();
    EXPECT_TRUE(m_standin.printed.join(u' ').contains(u"numa instalação, ~/.local/share/quorvel/config.ini"_s))
        << m_standin.printed.join(u'\n').toStdString();
    ASSERT_FALSE(m_standin.password.isEmpty());
    WriteIniValues(config(), m_standin.edits);
    // the shop's printer: a queue that keeps each file it is sent
    {
        ASSERT_TRUE(QDir().mkpath(path(u"impressora/fila"_s)));
        QFile lp(path(u"impressora/lp"_s));
        ASSERT_TRUE(lp.open(QIODevice::WriteOnly));
        lp.write("#!/bin/sh\nfor a; do f=\"$a\"; done\ncp \"$f\" '" + path(u"impressora/fila"_s).toUtf8() + "/'\n");
        lp.close();
        lp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    for (const Walk* w : {&kConsole, &kPresale, &kTill}) {
        problems << walk(*w);
        ASSERT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    }

    // 4. what the day left: the registers' rows, the pre-sale paid and its
    // NFC-e authorised by the stand-in, printed and filed, the stock, the
    // shift closed, and nothing written under the prefix
    EXPECT_EQ(testprog::folderSnapshot(prefix()), before);
    EXPECT_EQ(value(u"select CRT from Empresas where Codemp = '0001'"_s).toString().trimmed(), u"3"_s);
    EXPECT_EQ(value(u"select Codcar from tbFuncionarios where Codfun = '00001'"_s).toString(),
              value(u"select Codcar from cCargo where Descar = 'CAIXA'"_s).toString());
    EXPECT_EQ(value(u"select Codloj from tbFuncionarios where Codfun = '00001'"_s).toString(), u"01"_s);
    EXPECT_EQ(value(u"select Codmar || '/' || Codseg || '/' || Codgrp from Linhas where Codprd = ?"_s, {kGtin}).toString(),
              u"0001/0001/0001"_s);
    EXPECT_EQ(value(u"select Descri from Marcas where Codmar = '0001'"_s).toString(), u"BOM DIA"_s);
    EXPECT_EQ(Money::fromDb(value(u"select Atual from Estoq where Codloj = '01' and Codprd = ?"_s, {kGtin})), Money::fromUnits(49));
    EXPECT_EQ(value(u"select Nomcli from Clientes where CPF = '52998224725'"_s).toString(), u"MARIA DAS DORES"_s);
    EXPECT_TRUE(passwordhash::verify(kUserPassword, value(u"select SE_NSENHA from senhas where se_Nomope = ?"_s, {kUser}).toString()));
    const auto sale = db::fetchOne(shop(), u"select Numnfi, Cupom, NumeroNF from Notven where Status = 1"_s);
    ASSERT_TRUE(sale.has_value());
    EXPECT_EQ(sale->value(0).toString(), u"000001"_s);
    EXPECT_EQ(sale->value(1).toInt(), 1);
    EXPECT_EQ(sale->value(2).toString(), u"000000001"_s);
    const auto note = db::fetchOne(shop(), u"select NUMNFCe, STATUS, PROT_ACEITACAO, PATH from tbNFCe"_s);
    ASSERT_TRUE(note.has_value());
    EXPECT_EQ(note->value(1).toString(), u"100"_s);
    EXPECT_EQ(note->value(2).toString().size(), 15);
    EXPECT_TRUE(note->value(3).toString().startsWith(dataFolder() + u"/NFCE/AUT/"_s)) << note->value(3).toString().toStdString();
    EXPECT_TRUE(QFileInfo::exists(note->value(3).toString()));
    EXPECT_EQ(QDir(path(u"impressora/fila"_s)).entryList({u"*-nfe.pdf"_s}, QDir::Files).size(), 1);
    EXPECT_EQ(value(u"select count(*) from tbLogOperadorCaixa where Horfch is null"_s).toInt(), 0);
    EXPECT_EQ(value(u"select count(*) from tbLogOperadorCaixa"_s).toInt(), 1);
    db::close(u"loja"_s);
}
