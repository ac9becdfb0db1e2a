/*
 * Connects the updater to the database named in config.ini, creating it when absent, then runs the
 * update from the command line or hands the wizard the callbacks it needs. Connect comes first,
 * since the start-up values and the named main connection rest on it. ConnectToDatabase can later
 * reopen that connection on another database, so methods look it up by name instead of keeping a
 * handle. Log text is queued until tbLogSystem exists, because a new database has no tables yet.
 * The log and registration flags describe the current database and are reset when it changes.
 */
#include "schema/VersixProgram.h"
#include "core/SystemTexts.h"

#include "core/ComputerRegistration.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/TWinini.h"
#include "core/Tconexao.h"
#include "core/TdmDataAccess.h"
#include "core/TdtmSistema.h"
#include "schema/SchemaOps.h"
#include "schema/SchemaUpdate.h"
#include "schema/ServerSetup.h"
#include "schema/TdmAtualiza2.h"
#include "schema/UpdateLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlRecord>

namespace schema {

namespace {
const QString kSystem = QStringLiteral("Versix");
const QString kUser = QStringLiteral("ADMIN");

// Decodes the accented literals as UTF-8. In u8("...") the parenthesis makes it a call to this
// function, not the language's u8 string prefix.
QString u8(const char* t)
{
    return QString::fromUtf8(t);
}

// The SQLite file of config.ini, relative names taken from the ini's folder.
QString resolvedSqliteFile(const QString& database)
{
    // An empty name stays empty so that connectOrThrow can report the missing setting. With the
    // ini in /etc/app, "dados.db" becomes /etc/app/dados.db, whatever the working directory is; an
    // absolute path is returned unchanged.
    if (database.isEmpty() || !QFileInfo(database).isRelative())
        return database;
    return QDir(QFileInfo(TWinini::ResolveIniPath(QStringLiteral("config.ini"))).absolutePath()).filePath(database);
}

// Splits at the last ':' or ',' when a number follows: "srv:5433" and "srv,5433" both give host
// "srv" and port 5433. For "srv" or "srv:abc" the whole text is the host and port keeps the value
// the caller put in, so it must be set before the call.
void splitServer(const QString& server, QString& host, int& port)
{
    host = server.trimmed();
    const qsizetype sep = host.lastIndexOf(QRegularExpression(QStringLiteral("[:,]")));
    if (sep > 0) {
        bool ok = false;
        const int p = host.mid(sep + 1).toInt(&ok);
        if (ok) {
            port = p;
            host = host.left(sep);
        }
    }
}

// Sends the run's reports both to the log and to the output stream. It holds a reference to the
// program and a stream it does not close, so both must outlive it.
class CommandLineSink : public UpdateSink {
public:
    CommandLineSink(VersixProgram& program, std::FILE* out) : m_program(program), m_out(out) {}
    void ExibirMensagem(const QString& text) override { report(text); }
    // Steps count from 1 and the caption list from 0, so step 1 takes entry 0. value() gives an
    // empty caption for a step out of range instead of failing.
    void MarcarEtapa(int step) override { report(u8("Etapa:") + stepCaptions().value(step - 1)); }
    void SetBuildLine(const QString& label) override
    {
        // The rung label goes to the output alone and adds no log row; an empty label means no
        // rung is being climbed.
        if (!label.isEmpty())
            std::fprintf(m_out, "%s\n", qPrintable(label));
    }

private:
    void report(const QString& text)
    {
        m_program.WriteSystemLog(text);
        std::fprintf(m_out, "%s\n", text.toUtf8().constData());
        // Flushed after each text, so progress shows at once even when the output is a pipe or a
        // file.
        std::fflush(m_out);
    }
    VersixProgram& m_program;
    std::FILE* m_out;
};
} // namespace

VersixProgram::VersixProgram()
{
    m_nucleo = std::make_unique<TNucleo>();
    m_nucleo->SetStartupMode(5);
    // TdtmSistema is built from the TNucleo object, so m_nucleo has to exist first.
    m_log = std::make_unique<TdtmSistema>(*m_nucleo);
}

// Defined here, where TNucleo and TdtmSistema are complete types, which std::unique_ptr needs to
// delete them.
VersixProgram::~VersixProgram() = default;

// Turns exceptions into a message box and false. A false that comes from connectOrThrow itself may
// have shown nothing: the reason is then in m_connectProblem or m_connectError, for the caller to
// report.
bool VersixProgram::Connect()
{
    // a secret store that cannot be read (missing or foreign key, altered
    // values) or a database that refuses ends the connection with its message
    try {
        return connectOrThrow();
    } catch (const std::exception& e) {
        prompts::error(u8("Não foi possível conectar ao banco de dados de ") + TWinini::ResolveIniPath(QStringLiteral("config.ini"))
                           + u8(": ") + QString::fromUtf8(e.what()),
                       kSystem);
        return false;
    }
}

bool VersixProgram::connectOrThrow()
{
    Tconexao& c = m_nucleo->conexao();
    if (!c.LoadIniSettings())
        return false;
    c.EnsureUserName();
    c.BuildPasswordClause();
    // the whole file is checked before the updater writes anything to it
    c.SetFileCheck(db::FileCheck::Full);
    // A database file created below has zero bytes until the update writes its first table.
    c.SetEmptyFileAllowed(true);
    if (c.GetEngine() == db::Engine::SQLite) {
        const QString file = resolvedSqliteFile(c.GetDatabaseName());
        if (file.isEmpty()) {
            prompts::error(u8("O arquivo do banco de dados não foi definido em ") + TWinini::ResolveIniPath(QStringLiteral("config.ini"))
                               + u8(" (Conexao/Database)."),
                           kSystem);
            return false;
        }
        if (!QFileInfo::exists(file)) {
            // the updater creates the embedded database; a file another
            // run has just created is left as it is, never emptied
            QDir().mkpath(QFileInfo(file).absolutePath());
            QFile f(file);
            // NewOnly makes the open fail if the file has appeared since the check above. The
            // second exists() tells that case, which goes on with the other run's file, from a
            // real failure such as a folder without write permission.
            if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly) && !QFileInfo::exists(file)) {
                prompts::error(u8("Não foi possível criar o banco de dados ") + file + u8(": ") + systemtexts::failureText(f.errorString()), kSystem);
                return false;
            }
        }
    }
    // Texts of an earlier attempt must not be reported for this one.
    m_connectProblem.clear();
    m_connectError.clear();
    m_createdText.clear();
    QString created;
    if (c.GetEngine() == db::Engine::PostgreSQL) {
        // the updater creates an absent server database too, when its login may
        const db::Settings s = c.ConnectionSettings();
        const serversetup::DatabaseCheck check = serversetup::ensurePostgresDatabase(s);
        using Outcome = serversetup::DatabaseCheck::Outcome;
        if (check.outcome == Outcome::MustCreate || check.outcome == Outcome::InvalidName) {
            // Only stored here: mainMenuContext shows it in a box, and runCommandLine prints it to
            // the error stream.
            m_connectProblem = check.message;
            return false;
        }
        if (check.outcome == Outcome::Unreachable) {
            // one refused login is enough: the server's words, no second try
            m_connectError = check.message;
            c.ServerConnectionRefused(check.message);
            return false;
        }
        // Kept in a local until OpenDatabase succeeds, so the creation is reported only for a
        // database that could also be opened.
        if (check.outcome == Outcome::Created)
            created = u8("Banco de dados ") + s.database + u8(" criado no servidor ") + s.host + u8(".");
    }
    if (!c.OpenDatabase())
        return false;
    m_connectError.clear();
    if (!created.isEmpty()) {
        m_createdText = created;
        WriteSystemLog(created);   // written once the log table exists
    }
    registerWorkstationIfPossible();
    m_nucleo->GetServerDate();
    return true;
}

// Can be called repeatedly: once registered it returns at once, and while the table or a column is
// missing it leaves m_registered false, so a later call tries again. The registerComputer
// callbacks rely on this, as they call it during the run.
void VersixProgram::registerWorkstationIfPossible()
{
    if (m_registered || !ops::TableExists(connection(), QStringLiteral("tbComputador")))
        return;
    // a database of an old build lacks columns the registration writes:
    // the update adds them, and the workstation is registered then
    for (const char* c : {"computador", "usuario", "IP", "TI", "dtInserir", "dtAlterar", "serialMB", "macAddress", "Sistema"})
        if (!ops::ColumnExists(connection(), QStringLiteral("tbComputador"), QString::fromLatin1(c)))
            return;
    m_nucleo->conexao().RegisterWorkstation(kSystem);
    // Set after the call, so a registration that throws is tried again next time.
    m_registered = true;
}

QString VersixProgram::computerParameter(const QString& column)
{
    // this workstation's row, as the programs read their parameters
    const QSqlDatabase d = connection();
    if (!ops::ColumnExists(d, QStringLiteral("tbParametroSistema"), column))
        return QString();
    // A column name cannot be a bound parameter, so it is put into the text through checkedName;
    // the two values that select the row are bound.
    return db::scalar(d, QStringLiteral("SELECT %1 FROM tbParametroSistema WHERE computador = ? AND TI = ?").arg(ops::checkedName(column)),
                      {nucleo::GetWorkstationName(), m_nucleo->winini().GetTI()})
        .toString();
}

QSqlDatabase VersixProgram::connection() const
{
    return db::connection(Tconexao::mainConnectionName());
}

// Read back from the open connection, not from config.ini, so after ConnectToDatabase they
// describe the database chosen there. The file check is not carried over; ConnectToDatabase sets
// it itself.
db::Settings VersixProgram::connectionSettings() const
{
    const QSqlDatabase d = connection();
    db::Settings s;
    s.engine = db::engineOf(d);
    s.host = d.hostName();
    // QSqlDatabase reports -1 when no port was set; this becomes 0, while 5433 stays 5433.
    s.port = d.port() > 0 ? d.port() : 0;
    s.database = d.databaseName();
    s.user = d.userName();
    s.password = d.password();
    s.applicationName = kSystem;
    return s;
}

// The configured database, not necessarily the current one: ConnectToDatabase opens its choice
// without changing Tconexao.
QString VersixProgram::startupDatabase() const
{
    const Tconexao& c = m_nucleo->conexao();
    return c.GetEngine() == db::Engine::SQLite ? resolvedSqliteFile(c.GetDatabaseName()) : c.GetDatabaseName();
}

QString VersixProgram::startupServer() const
{
    const Tconexao& c = m_nucleo->conexao();
    // SQLite has no server, so the folder of the file stands in its place.
    if (c.GetEngine() == db::Engine::SQLite)
        return QFileInfo(startupDatabase()).absolutePath();
    return c.GetServerName();
}

QStringList VersixProgram::ListarBancos()
{
    QSqlDatabase d = connection();
    QStringList out;
    if (db::engineOf(d) == db::Engine::PostgreSQL) {
        for (const QSqlRecord& r : db::fetchAll(d, QStringLiteral("SELECT datname FROM pg_database WHERE NOT datistemplate "
                                                                  "AND datname NOT IN ('postgres', 'template0', 'template1', 'master', "
                                                                  "'msdb', 'pubs', 'tempdb', 'Northwind', 'distribution', 'model') "
                                                                  "ORDER BY datname")))
            out.append(r.value(0).toString());
        return out;
    }
    // the SQLite files beside the configured one
    const QFileInfo configured(startupDatabase());
    const QDir folder = configured.absoluteDir();
    for (const QFileInfo& f : folder.entryInfoList({QStringLiteral("*.db"), QStringLiteral("*.sqlite"), QStringLiteral("*.db3")},
                                                   QDir::Files, QDir::Name))
        out.append(f.absoluteFilePath());
    // The configured file may have another extension: "loja.dat" matches none of the patterns and
    // is added last, while "loja.db" is already in the list and is not repeated.
    if (!out.contains(configured.absoluteFilePath()) && configured.exists())
        out.append(configured.absoluteFilePath());
    return out;
}

// Starts from the current settings, so engine, user and password stay as they are and only the
// target changes. On SQLite the server text is used only in the error message.
bool VersixProgram::ConnectToDatabase(const QString& server, const QString& database)
{
    db::Settings s = connectionSettings();
    if (s.engine == db::Engine::PostgreSQL) {
        // The current port is the default: from 5432, "srv" keeps 5432 and "srv:5433" changes it.
        int port = s.port;
        splitServer(server, s.host, port);
        s.port = port;
        s.database = database;
    } else {
        s.database = database;
    }
    s.fileCheck = db::FileCheck::Full;
    try {
        // SQLite by itself creates a missing file when opening it, so a wrong path could become a
        // new empty database.
        if (s.engine == db::Engine::SQLite && !QFileInfo::exists(s.database))
            throw db::Error(u8("Arquivo não encontrado: ") + s.database);
        db::open(s, Tconexao::mainConnectionName());
        // Both flags spoke of the previous database; the new one may lack tbLogSystem or this
        // workstation's row.
        m_logReady = false;
        m_registered = false;
        registerWorkstationIfPossible();
        return true;
    } catch (const db::DamagedDatabase& e) {
        prompts::error(e.message(), u8("1. Erro BD"));
        return false;
    } catch (const db::Error&) {
        prompts::error(u8("URGENTE !!!\n\r \n\rOCORREU UM ERRO NA TENTATIVA DE CONEXÃO ADO AO\n\rSERVIDOR DO SISTEMA.\n\r \n\r"
                          "VERIFIQUE SE O SERVIDOR ESTÁ FUNCIONANDO, OU\n\rSE A CONEXÃO ADO UTILIZADA ESTÁ CORRETAMENTE\n\r"
                          "CONFIGURADA.\n\rSERVIDOR: ") + server + u8("\n\rBANCO: ") + database +
                           u8("\n\rPASSWORD: SIM\n\rEM CASO DE DÚVIDA CONSULTE O SUPORTE TÉCNICO"),
                       u8("1. Erro BD"));
        return false;
    }
}

void VersixProgram::flushLog()
{
    if (!m_logReady) {
        if (!ops::TableExists(connection(), QStringLiteral("tbLogSystem")))
            return;
        // Remembered so that the table is looked up only until it is found, not for each text.
        m_logReady = true;
    }
    // The queue is emptied before writing, so a row cannot be written twice if a write throws or
    // reports a text of its own.
    const QStringList pending = std::exchange(m_pendingLog, {});
    for (const QString& t : pending)
        m_log->WriteSystemLog(kSystem, kUser, t);
}

void VersixProgram::WriteSystemLog(const QString& text)
{
    // an empty database gets its log table in step 4: the rows reported
    // before are written then, in their order
    m_pendingLog.append(text);
    flushLog();
}

void VersixProgram::WriteErrorLog(const QString& form, const QString& control, const QString& message)
{
    // Unlike system log texts, an error is not queued when its table is absent; runCommandLine
    // prints the message in any case.
    if (!ops::TableExists(connection(), QStringLiteral("tbLogError")))
        return;
    // The order is reversed here: this method takes form, control, message, and the log takes
    // message, control, form.
    m_log->WriteErrorLog(kSystem, kUser, message, control, form);
}

// The texts are copied now, but the callbacks capture this and act on the program when called, so
// it must outlive the context.
WizardContext VersixProgram::wizardContext()
{
    WizardContext w;
    w.productName = kSystem;
    w.versionText = versionText(updaterVersion());
    w.startupServer = startupServer();
    w.startupDatabase = startupDatabase();
    w.listDatabases = [this] { return ListarBancos(); };
    w.connectToDatabase = [this](const QString& server, const QString& database) {
        if (ConnectToDatabase(server, database))
            return true;
        // The failure has already been shown by ConnectToDatabase; what remains is to end the
        // program.
        m_nucleo->RequestTermination();
        return false;
    };
    w.connection = [this] { return connection(); };
    w.settings = [this] { return connectionSettings(); };
    w.writeLog = [this](const QString& t) { WriteSystemLog(t); };
    w.registerComputer = [this](const QString& table) {
        // By now the run may have added the columns whose absence put off the registration at
        // connection time.
        registerWorkstationIfPossible();
        computers::ComputerRegistration(*m_nucleo, table);
    };
    w.computerParameter = [this](const QString& column) { return computerParameter(column); };
    return w;
}

MainMenuContext VersixProgram::mainMenuContext()
{
    MainMenuContext m;
    m.connect = [this] {
        const bool ok = Connect();
        if (!ok && !m_connectProblem.isEmpty())
            prompts::error(m_connectProblem, kSystem);
        return ok;
    };
    // Deferred, because the start-up server and database are known only after connect has loaded
    // the settings.
    m.wizard = [this] { return wizardContext(); };
    m.writeErrorLog = [this](const QString& form, const QString& control, const QString& message) {
        WriteErrorLog(form, control, message);
    };
    return m;
}

// Returns 0 when the run completes, and 1 when the connection fails, another update holds the
// database or the run throws.
int VersixProgram::runCommandLine(std::FILE* out, std::FILE* err)
{
    if (!Connect()) {
        std::fprintf(err, "versix: cannot connect to the database of %s\n", qPrintable(TWinini::ResolveIniPath(QStringLiteral("config.ini"))));
        if (!m_connectProblem.isEmpty())
            std::fprintf(err, "%s\n", m_connectProblem.toUtf8().constData());
        if (!m_connectError.isEmpty()) {
            std::fprintf(err, "%s\n", m_connectError.toUtf8().constData());
            // The server's message may be in English or Portuguese, so either word for password
            // brings the hint.
            if (m_connectError.contains(u8("password"), Qt::CaseInsensitive) || m_connectError.contains(u8("senha"), Qt::CaseInsensitive))
                std::fprintf(err, "The login %s takes its password from the secret store: put it there with "
                                  "versix --set-password --config %s\n",
                             qPrintable(m_nucleo->conexao().ConnectionSettings().user),
                             qPrintable(TWinini::ResolveIniPath(QStringLiteral("config.ini"))));
        }
        return 1;
    }
    CommandLineSink sink(*this, out);
    // The sink did not exist while Connect ran. The text is already queued for the log, so it is
    // printed directly; sending it through the sink would log it twice.
    if (!m_createdText.isEmpty()) {
        std::fprintf(out, "%s\n", m_createdText.toUtf8().constData());
        std::fflush(out);
    }
    TdmAtualiza2::Options o;
    o.databaseName = startupDatabase();
    o.versionText = versionText(updaterVersion());
    o.registerComputer = [this](const QString& table) {
        registerWorkstationIfPossible();
        computers::ComputerRegistration(*m_nucleo, table);
    };
    o.computerParameter = [this](const QString& column) { return computerParameter(column); };
    try {
        TdmAtualiza2(connection(), sink, o).ExecutarAtualizacao();
    } catch (const UpdateRunning& e) {
        // the other run is no error of this database
        std::fprintf(err, "versix: %s\n", e.message().toUtf8().constData());
        return 1;
    } catch (const std::exception& e) {
        const QString message = QString::fromUtf8(e.what());
        // The database may be what failed, so logging has a try of its own: whatever happens to
        // the log row, the original message is still printed and 1 returned.
        try {
            WriteErrorLog(QStringLiteral("versix"), QStringLiteral("--update"), message);
        } catch (const std::exception& logError) {
            std::fprintf(err, "versix: the error could not be logged: %s\n", logError.what());
        }
        std::fprintf(err, "versix: %s\n", message.toUtf8().constData());
        return 1;
    }
    return 0;
}

} // namespace schema
