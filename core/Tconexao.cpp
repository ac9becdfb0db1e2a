/*
 * Opens the program's database and runs its SQL. Connect is the start-up sequence: it reads the
 * ini settings, lets a branch be chosen when the ini names no server or database file, builds the
 * password, opens the main connection, registers the workstation and sets m_connected. The query
 * functions then work on conn() and leave their statement in m_lastSql. Start-up problems tend to
 * end in a message, a termination request to m_nucleo and a false result, whereas a failing query
 * throws db::Error to its caller.
 */
#include "core/Counters.h"
#include "core/Tconexao.h"

#include "core/AppPaths.h"
#include "core/DataFolder.h"
#include "core/Dialect.h"
#include "core/Prompt.h"
#include "core/ScreenHooks.h"
#include "core/SecretStore.h"
#include "core/StatementCache.h"
#include "core/TNucleo.h"
#include "core/TWinini.h"
#include "core/Tmsn.h"
#include "core/Tparametro.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlField>

namespace {

const QString kNoServer = QStringLiteral("Não encontrou o SERVIDOR");

QString fieldText(const QVariant& v)
{
    // toString of a null value may still give text, such as 0 for a null integer, so null is
    // turned into empty text first.
    if (v.isNull())
        return QString();
    return v.toString();
}

bool plainIdentifier(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

} // namespace

Tconexao::Tconexao(TNucleo& nucleo, quint8 mode)
    : m_nucleo(nucleo)
    , m_mode(mode)
{
}

QSqlDatabase Tconexao::conn() const
{
    // An attached connection wins over the main one. QSqlDatabase is a handle, so the copy
    // returned here works on the same underlying connection.
    return m_attached.isValid() ? m_attached : db::connection(mainConnectionName());
}

void Tconexao::Attach(QSqlDatabase db)
{
    // Takes over a connection opened elsewhere: the engine is read from it, because the dialect of
    // later statements depends on m_engine, and none of Connect's steps run.
    m_attached = db;
    m_engine = db::engineOf(db);
    m_connected = true;
}

QSqlDatabase Tconexao::GetAdoConnection() const
{
    return conn();
}

void Tconexao::BeginTransaction()
{
    QSqlDatabase d = conn();
    if (!d.transaction())
        throw db::Error(QStringLiteral("não foi possível iniciar a transação"));
}

void Tconexao::CommitTransaction()
{
    QSqlDatabase d = conn();
    if (!d.commit())
        throw db::Error(QStringLiteral("não foi possível confirmar a transação"));
}

void Tconexao::RollbackTransaction()
{
    QSqlDatabase d = conn();
    // The result is dropped: unlike begin and commit, a failed rollback does not throw here, so
    // the call adds no exception of that kind while another error is handled.
    d.rollback();
}

// --- connection sequence ------------------------------------------------------

bool Tconexao::Connect(const QString& applicationName, const QString& server, bool registerOdbc, const QString& database)
{
    // Stays false through every early return below, so a failed reconnect is not taken for a live
    // connection.
    m_connected = false;
    // 1. the workstation's identity
    m_nucleo.SetIpAddress(nucleo::GetLocalIpAddress());
    m_cpuId = nucleo::GetCpuIdText();
    m_mac = nucleo::GetMacAddress();

    // 2. config.ini
    m_server = server;
    // The arguments go in before the ini is read, because LoadIniSettings fills only an empty
    // server or database; passed values therefore win.
    m_database = database;
    if (!LoadIniSettings())
        return false;
    // 3. and 4.
    EnsureUserName();
    // 5. without a server (a database file on SQLite) the user picks a branch
    //    from the local list
    const bool missing = m_engine == db::Engine::PostgreSQL ? m_server.trimmed().isEmpty() : m_database.trimmed().isEmpty();
    // A branch already chosen in m_nucleo skips the list. The local database has to be opened
    // first, since CheckBranchList looks for its connection.
    if (missing && m_nucleo.GetChosenServer().isEmpty() && m_nucleo.GetChosenDatabase().isEmpty()) {
        OpenLocalDatabase();
        if (!CheckBranchList())
            return false;
        if (screens::hooks().pickBranch)
            screens::hooks().pickBranch(m_nucleo);
        // without a screen no branch can be picked: the message below says
        // what is missing
        if (m_nucleo.TerminationRequested())
            return false;
    }
    // One chosen value is enough to replace the whole set, server, database, ODBC name, store and
    // password flag together; the engine and port still come from the ini.
    if (!m_nucleo.GetChosenServer().isEmpty() || !m_nucleo.GetChosenDatabase().isEmpty()) {
        m_server = m_nucleo.GetChosenServer();
        m_database = m_nucleo.GetChosenDatabase();
        m_odbcName = m_nucleo.GetChosenOdbcName();
        m_store = m_nucleo.GetChosenBranchId();
        m_passwordFlag = m_nucleo.GetChosenPasswordFlag() == 1;
        m_serverChosen = true;
    }
    // Has to follow the branch choice, whose password flag decides if a password is read at all.
    try {
        BuildPasswordClause();
    } catch (const SecretStoreError& e) {
        // the store cannot be read (missing or foreign key, altered values)
        prompts::error(QStringLiteral("Não foi possível ler a senha do banco de dados no cofre de segredos: ")
                           + QString::fromUtf8(e.what()),
                       QStringLiteral("Erro inicialização"));
        m_nucleo.RequestTermination();
        return false;
    }
    // Tested again because the picker may have been absent or left without a choice. PostgreSQL is
    // judged by the server and SQLite by the file, so a PostgreSQL branch without a server stops
    // here even with a database name.
    if (m_engine == db::Engine::PostgreSQL ? m_server.trimmed().isEmpty() : m_database.trimmed().isEmpty()) {
        prompts::info(QStringLiteral("Não encontrou a configuração da conexão da pasta temporária: \\temp"),
                      QStringLiteral("VESTRANE"));
        return false;
    }
    // 6. and 7.
    if (!OpenDatabase())
        return false;
    // 8. the local work database (the ODBC alias has no equivalent)
    if ((m_mode < 3 || m_mode == 6) && registerOdbc)
        OpenLocalDatabase();
    // 9. workstation registration
    if (applicationName != u"Config")
        RegisterWorkstation(applicationName);
    // 11. the user acts as a registered computer
    if (!SelectWorkstationIfRequired())
        return false;
    // Reached only after every step; a db::Error thrown while registering the workstation leaves
    // Connect with the flag still false.
    m_connected = true;
    return true;
}

QString Tconexao::BranchListFailureText(const QString& error)
{
    return QStringLiteral("URGENTE !!!\n\r \n\rOCORREU UM ERRO NA TENTATIVA DE CONEXÃO LOCAL\n\rPARA IDENTIFICAR SERVIDORES DISPONÍVEIS DO SISTEMA.\n\r \n\rERRO:\r\n")
                          + error + QStringLiteral("\r\n") + QStringLiteral("VERIFIQUE SE O SERVIDOR ESTÁ FUNCIONANDO, OU")
                          + QStringLiteral("\n\r") + QStringLiteral("SE O BANCO DE DADOS DO SISTEMA ESTÁ ATIVO, OU")
                          + QStringLiteral("\n\r") + QStringLiteral("SE A CONEXÃO ODBC UTILIZADA ESTÁ CORRETAMENTE")
                          + QStringLiteral("\n\r") + QStringLiteral("CONFIGURADA.") + QStringLiteral("\n\r") + QStringLiteral(" ")
                          + QStringLiteral("\n\r") + QStringLiteral("EM CASO DE DÚVIDA CONSULTE O SUPORTE TÉCNICO");
}

bool Tconexao::CheckBranchList()
{
    QString error;
    // OpenLocalDatabase returns silently when the TEMP folder is missing, so the connection may
    // not exist at this point.
    if (!QSqlDatabase::contains(localConnectionName())) {
        // no list to pick from: what is missing is the line of config.ini
        prompts::error(QStringLiteral("%1 não nomeia o banco de dados (%2), e não há lista local de filiais "
                                      "(pasta TEMP de %3) de onde escolher um.")
                           .arg(TWinini::ResolveIniPath(QStringLiteral("config.ini")),
                                m_engine == db::Engine::PostgreSQL ? QStringLiteral("Conexao/Server e Conexao/Database")
                                                                   : QStringLiteral("Conexao/Database"),
                                apppaths::dataFolder()),
                       QStringLiteral("Erro inicialização"));
        m_nucleo.RequestTermination();
        return false;
    } else {
        try {
            // The rows are not used: the query only proves that the table and the columns of the
            // branch list can be read before the picker is shown.
            db::exec(db::connection(localConnectionName()),
                     QStringLiteral("Select nome, Server, Database, idfilial, odbc from Servers Order by nome"));
        } catch (const db::Error& e) {
            error = e.message();
        }
    }
    if (error.isEmpty())
        return true;
    prompts::info(BranchListFailureText(error), QString());
    m_nucleo.RequestTermination();
    return false;
}

bool Tconexao::SelectWorkstationIfRequired()
{
    if (m_selectComputer != 1)
        return true;
    // without a screen nobody can choose: the same refusal
    const bool chosen = screens::hooks().pickComputer && screens::hooks().pickComputer(m_nucleo);
    if (!chosen) {
        prompts::warning(QStringLiteral("É obrigatório a seleção do computador"), QStringLiteral("WJX - Varelund"));
        m_nucleo.RequestTermination();
        return false;
    }
    return true;
}

bool Tconexao::LoadIniSettings()
{
    TWinini reader;
    if (!reader.LoadConnectionKeys(QStringLiteral("config.ini"))) {
        // a file that exists but was refused has had its own message
        if (!QFileInfo::exists(TWinini::ResolveIniPath(QStringLiteral("config.ini"))))
            prompts::error(QStringLiteral("URGENTE !!!\n\r \n\rOCORREU UM ERRO NA TENTATIVA DE CARREGAMENTO\n\rDO ARQUIVO INI.\n\r \n\r"
                                      "VERIFIQUE SE O ARQUIVO ESTA NA SUA RESPECTIVA PASTA\n\r \n\rEM CASO DE DÚVIDA CONSULTE O SUPORTE TÉCNICO"),
                       QStringLiteral("Erro inicialização"));
        m_nucleo.RequestTermination();
        return false;
    }
    reader.ReadStoreCode(QStringLiteral("config.ini"));
    // Only gaps are filled here and for the login below, so values set earlier outlive the ini.
    if (m_server.isEmpty())
        m_server = reader.GetServer();
    if (m_database.isEmpty())
        m_database = reader.GetDatabase();
    m_serverCentral = reader.GetServerCentral();
    m_databaseCentral = reader.GetDatabaseCentral();
    m_odbcName = reader.GetOdbcName();
    m_passwordFlag = reader.UsesPassword();
    m_selectComputer = reader.GetSelectComputer();
    m_engine = reader.GetEngine();
    m_port = reader.GetPort();
    if (m_login.isEmpty())
        m_login = reader.GetLoginName();
    return true;
}

void Tconexao::BuildPasswordClause()
{
    m_effectivePassword.clear();
    // Without the flag no secret is read, and a password set earlier is dropped as well.
    if (!m_passwordFlag) {
        m_password.clear();
        return;
    }
    QString password = m_password;
    // The order is the password set on the object, then the stored database password, then the
    // stored default. If all are empty the result stays empty without an error here; a
    // SecretStoreError passes up to Connect, which reports it.
    if (password.isEmpty())
        password = m_nucleo.secrets().get(SecretStore::databasePasswordName()).value_or(QString());
    if (password.isEmpty())
        password = m_nucleo.secrets().get(SecretStore::databaseDefaultPasswordName()).value_or(QString());
    m_effectivePassword = password;
}

void Tconexao::EnsureUserName()
{
    if (m_login.trimmed().isEmpty())
        m_login = QStringLiteral("marlune");
}

bool Tconexao::OpenDatabase()
{
    db::Settings s = ConnectionSettings();
    s.fileCheck = m_fileCheck;
    const QString iniPath = TWinini::ResolveIniPath(QStringLiteral("config.ini"));
    // an SQLite file is no server: its failures are said in a few words,
    // the file named; an absent one is never created (that would be an
    // empty database)
    auto fileRefused = [&](const QString& text) {
        prompts::error(text, QStringLiteral("3. Erro BD"));
        m_nucleo.RequestTermination();
        return false;
    };
    if (m_engine == db::Engine::SQLite) {
        const QString problem = SqliteFileProblem(s.database, iniPath, m_emptyFileAllowed);
        if (!problem.isEmpty())
            return fileRefused(problem);
    }
    try {
        db::open(s, mainConnectionName());
    } catch (const db::DamagedDatabase& e) {
        return fileRefused(e.message());
    } catch (const db::Error& e) {
        if (m_engine == db::Engine::SQLite)
            return fileRefused(QStringLiteral("Não foi possível abrir o banco de dados %1: %2.").arg(s.database, db::failureText(e)));
        // Quiet mode returns false with neither a message nor a termination request, leaving both
        // to the caller. SQLite failures are still shown, as they are handled above.
        if (m_quietServerFailures)
            return false;
        // the server first, then its database: each refusal has its own box
        if (ServerAnswers(s))
            DatabaseOpenRefused(db::failureText(e));
        else
            ServerConnectionRefused(db::failureText(e));
        return false;
    }
    return true;
}

QString Tconexao::SqliteFileProblem(const QString& file, const QString& iniPath, bool emptyAllowed)
{
    if (file.trimmed().isEmpty())
        return QStringLiteral("%1 não nomeia o arquivo do banco de dados (Conexao/Database).").arg(iniPath);
    const QFileInfo info(file);
    // The folder test comes before the others because a folder also exists and has a size: the
    // later tests could give it the wrong message or let it through.
    if (info.isDir())
        return QStringLiteral("O banco de dados %1 de %2 (Conexao/Database) é uma pasta, não um arquivo.").arg(file, iniPath);
    if (!info.exists())
        return QStringLiteral("O banco de dados %1 de %2 (Conexao/Database) não existe: crie-o com versix --update --config %2.")
            .arg(file, iniPath);
    // SQLite opens a file of zero bytes as a new, empty database, so it is refused unless the
    // caller allows it.
    if (info.size() == 0 && !emptyAllowed)
        return QStringLiteral("O banco de dados %1 de %2 (Conexao/Database) está vazio: crie-o com versix --update --config %2.")
            .arg(file, iniPath);
    return QString();
}

void Tconexao::ServerConnectionRefused(const QString& error)
{
    prompts::error(QStringLiteral("URGENTE !!!\n\r \n\rOCORREU UM ERRO NA TENTATIVA DE CONEXÃO ADO AO\n\rSERVIDOR DO SISTEMA.\n\r \n\rERRO: \n\r")
                       + error + QStringLiteral("\n\r") + QStringLiteral(" ") + QStringLiteral("\n\r")
                       + QStringLiteral("VERIFIQUE SE O SERVIDOR ESTÁ FUNCIONANDO, OU") + QStringLiteral("\n\r")
                       + QStringLiteral("SE A CONEXÃO ADO UTILIZADA ESTÁ CORRETAMENTE") + QStringLiteral("\n\r")
                       + QStringLiteral("CONFIGURADA.") + QStringLiteral("\n\r") + QStringLiteral("SERVIDOR: ") + m_server
                       + QStringLiteral("\n\r") + QStringLiteral("BANCO: ") + m_database + QStringLiteral("\n\r")
                       + QStringLiteral("PASSWORD: ") + (m_effectivePassword.isEmpty() ? QStringLiteral("NAO") : QStringLiteral("SIM"))
                       + QStringLiteral("\n\r") + QStringLiteral("EM CASO DE DÚVIDA CONSULTE O SUPORTE TÉCNICO"),
                   QStringLiteral("1. Erro BD"));
    m_nucleo.RequestTermination();
    prompts::info(kNoServer, QStringLiteral("WJX"));
}

void Tconexao::DatabaseOpenRefused(const QString& error)
{
    prompts::error(QStringLiteral("URGENTE !!!\n\r \n\rOCORREU UM ERRO NA TENTATIVA DE CONEXÃO ADO AO\n\rBANCO DE DADOS DO SISTEMA.\n\r \n\rERRO: \n\r")
                       + error + QStringLiteral("\n\r") + QStringLiteral(" ") + QStringLiteral("\n\r")
                       + QStringLiteral("VERIFIQUE SE O SERVIDOR ESTÁ FUNCIONANDO, OU") + QStringLiteral("\n\r")
                       + QStringLiteral("SE O BANCO DE DADOS DO SISTEMA ESTÁ ATIVO, OU") + QStringLiteral("\n\r")
                       + QStringLiteral("SE A CONEXÃO ADO UTILIZADA ESTÁ CORRETAMENTE") + QStringLiteral("\n\r")
                       + QStringLiteral("CONFIGURADA.") + QStringLiteral("\n\r") + QStringLiteral(" ") + QStringLiteral("\n\r")
                       + QStringLiteral("EM CASO DE DÚVIDA CONSULTE O SUPORTE TÉCNICO"),
                   QStringLiteral("3. Erro BD"));
    m_nucleo.RequestTermination();
}

// Tells a refusing server from a refusing database by trying a second login with the same host and
// user. s is a copy, so OpenDatabase keeps its own database name. A true result sends the failure
// to DatabaseOpenRefused, a false one to ServerConnectionRefused.
bool Tconexao::ServerAnswers(db::Settings s)
{
    if (s.engine != db::Engine::PostgreSQL)
        return false;
    // the server's own database, where every login may connect
    s.database = QStringLiteral("postgres");
    const QString name = mainConnectionName() + QStringLiteral("-server-probe");
    bool answered = false;
    try {
        QSqlDatabase probe = db::open(s, name);
        probe.close();
        answered = true;
    } catch (const db::Error&) {
    }
    // Has to stay outside the try block: the probe handle is gone by then, and Qt warns when a
    // connection is removed while a handle still uses it. It also runs after a failed open.
    QSqlDatabase::removeDatabase(name);
    return answered;
}

db::Settings Tconexao::ConnectionSettings() const
{
    // what OpenDatabase opens
    db::Settings s;
    s.engine = m_engine;
    s.user = m_login;
    s.password = m_effectivePassword;
    s.applicationName = QCoreApplication::applicationName();
    if (m_engine == db::Engine::SQLite) {
        s.database = m_database;
        // A relative file is taken from the folder of the ini, not from the working directory:
        // dados/loja.db beside /srv/app/config.ini gives /srv/app/dados/loja.db.
        if (!s.database.isEmpty() && QFileInfo(s.database).isRelative())
            s.database = QDir(QFileInfo(TWinini::ResolveIniPath(QStringLiteral("config.ini"))).absolutePath()).filePath(s.database);
        return s;
    }
    s.host = m_server;
    s.port = m_port;
    // A port inside m_server overrides m_port: srv,5433 splits at index 3 into srv and 5433. With
    // srv:abc the conversion fails and the text stays whole; :5433 has its separator at index 0
    // and is not split.
    const qsizetype sep = s.host.lastIndexOf(QRegularExpression(QStringLiteral("[:,]")));
    if (sep > 0) {
        bool ok = false;
        const int p = s.host.mid(sep + 1).toInt(&ok);
        if (ok) {
            s.port = p;
            s.host = s.host.left(sep);
        }
    }
    s.database = m_database;
    return s;
}

namespace {

// The local work database: TEMP/dbLocal.db of the data folder.
db::Settings localDatabaseSettings()
{
    db::Settings s;
    s.engine = db::Engine::SQLite;
    s.database = QDir(apppaths::findCaseInsensitive(apppaths::dataFolder(), QStringLiteral("TEMP")))
                     .filePath(QStringLiteral("dbLocal.db"));
    return s;
}

} // namespace

// Makes the branch list ready for use, creating the folder and the Servers table, which
// OpenLocalDatabase does not do. The result is the error text, empty on success, and no message is
// shown here.
QString Tconexao::OpenBranchList()
{
    try {
        if (!QSqlDatabase::contains(localConnectionName())) {
            const db::Settings s = localDatabaseSettings();
            if (!QDir().mkpath(QFileInfo(s.database).path()))
                return QStringLiteral("não foi possível criar a pasta ") + QFileInfo(s.database).path();
            db::open(s, localConnectionName());
        }
        // the columns the branch choice reads (CheckBranchList)
        db::exec(db::connection(localConnectionName()),
                 QStringLiteral("create table if not exists Servers (IDFILIAL varchar(2), NOME varchar(50), SERVER varchar(100), "
                                "DATABASE varchar(255), ODBC varchar(50))"));
    } catch (const db::Error& e) {
        return e.message();
    }
    return {};
}

void Tconexao::OpenLocalDatabase()
{
    const db::Settings s = localDatabaseSettings();
    // A missing TEMP folder is not treated as an error: nothing is created, no connection is
    // opened and no message appears.
    if (!QFileInfo(QFileInfo(s.database).path()).isDir())
        return;
    try {
        db::open(s, localConnectionName());
    } catch (const db::Error& e) {
        prompts::error(QStringLiteral("URGENTE !!!\n\r \n\rOCORREU UM ERRO NA TENTATIVA DE CONEXÃO NO BD PARADOXO\n\rBANCO DE DADOS TEPORARIO.\n\r \n\rERRO: \n\r")
                           + db::failureText(e) + QStringLiteral("\n\r") + QStringLiteral(" ") + QStringLiteral("\n\r")
                           + QStringLiteral("VERIFIQUE SE ESTÃO TODOS EM SUAS RESPECTIVAS PASTAS, OU") + QStringLiteral("\n\r")
                           + QStringLiteral(" ") + QStringLiteral("\n\r") + QStringLiteral("EM CASO DE DÚVIDA CONSULTE O SUPORTE TÉCNICO"),
                       QStringLiteral("4. Erro BD"));
        m_nucleo.RequestTermination();
    }
}

void Tconexao::RegisterWorkstation(const QString& applicationName)
{
    const QString name = nucleo::GetWorkstationName();
    const int ti = m_nucleo.GetTI();
    const db::Dialect d(m_engine);
    // looked up and written under the lock of the counter "tbComputador"
    // (the registration of the parameter rows takes it too): programs of one
    // workstation starting together write its row once
    QSqlDatabase c = conn();
    // ExecuteSql and QueryInteger below run on conn(), the same connection as c, so they take part
    // in this transaction.
    db::Transaction tx(c);
    // A database without tbContador has no counter to lock, and the registration goes on without
    // it.
    if (TableExists(QStringLiteral("tbContador")))
        counters::lock(c, QStringLiteral("tbComputador"));
    // The lookup goes by name and TI, the update by name alone: if PC01 has rows for TI 1 and 2, a
    // start under TI 1 refreshes both. A name known only under another TI gets a new row.
    const int count = QueryInteger(QStringLiteral("select count(*) from tbComputador where computador=? and TI=?"), {name, ti});
    if (count > 0) {
        ExecuteSql(QStringLiteral("Update tbComputador set ip = ?, serialMB = ?, macAddress = ?, Sistema = ?, dtAlterar = ")
                       + d.currentDateTime() + QStringLiteral(" where computador = ?"),
                   {m_nucleo.GetIpAddress(), m_cpuId, m_mac, applicationName, name});
    } else {
        // registered once, under the configured terminal
        ExecuteSql(QStringLiteral("insert into tbComputador(computador, usuario, IP, TI, dtInserir, serialMB, macAddress, Sistema) "
                                  "values(?, ?, ?, ?, ")
                       + d.currentDateTime() + QStringLiteral(", ?, ?, ?)"),
                   {name, nucleo::GetWindowsUserName(), m_nucleo.GetIpAddress(), ti, m_cpuId, m_mac, applicationName});
    }
    // Connect fills m_store from the chosen branch; while it is empty the stock ids in
    // tbParametrosistema stay as they are.
    if (!m_store.isEmpty())
        ExecuteSql(QStringLiteral("update tbParametrosistema set idEstoqueInsumo=?, idEstoqueProcesso=?, idEstoqueAcabado=? "
                                  "where computador=?"),
                   {m_store, m_store, m_store, name});
    tx.commit();
}

// --- catalogue ------------------------------------------------------------------

bool Tconexao::TableExists(const QString& name)
{
    // Both sides go through lower() because PostgreSQL folds unquoted names to lower case, so
    // tbContador created without quotes is listed there as tbcontador. Views count as tables, and
    // PostgreSQL is asked only about the current schema.
    const db::Dialect d(m_engine);
    const QString sql = d.isSqlite()
        ? QStringLiteral("select count(*) as existe from sqlite_master where type in ('table','view') and lower(name)=lower(?)")
        : QStringLiteral("select count(*) as existe from information_schema.tables where table_schema = current_schema() "
                         "and lower(table_name)=lower(?)");
    return QueryInteger(sql, {name}) > 0;
}

bool Tconexao::DbObjectExists(const QString& name)
{
    // The table test comes first; the second query also covers other catalogue entries such as
    // indexes, plus triggers on SQLite and sequences on PostgreSQL.
    if (TableExists(name))
        return true;
    const db::Dialect d(m_engine);
    const QString sql = d.isSqlite()
        ? QStringLiteral("select count(*) from sqlite_master where lower(name)=lower(?)")
        : QStringLiteral("select count(*) from pg_catalog.pg_class c join pg_catalog.pg_namespace n on n.oid = c.relnamespace "
                         "where n.nspname = current_schema() and lower(c.relname)=lower(?)");
    return QueryInteger(sql, {name}) > 0;
}

// Gives the column name as the catalogue spells it, so that callers can put it into SQL text,
// where a name cannot be bound. None means the table or column is missing, or the name is not a
// plain identifier.
std::optional<QString> Tconexao::VerifiedColumnName(const QString& table, const QString& column)
{
    const db::Dialect d(m_engine);
    const QString sql = d.isSqlite()
        ? QStringLiteral("select name from pragma_table_info(?) where lower(name)=lower(?)")
        : QStringLiteral("select column_name from information_schema.columns where table_schema = current_schema() "
                         "and lower(table_name)=lower(?) and lower(column_name)=lower(?)");
    // the table name reaches pragma_table_info as a bound value: look it up first
    QString realTable = table;
    // On SQLite the exact table name comes from sqlite_master first, limited to tables, so a
    // view's columns are not found there.
    if (d.isSqlite()) {
        const QVariant t = db::scalar(conn(), QStringLiteral("select name from sqlite_master where type='table' and lower(name)=lower(?)"),
                                      {table});
        if (t.isNull())
            return std::nullopt;
        realTable = t.toString();
    }
    m_lastSql = sql;
    const QVariant v = db::scalar(conn(), sql, {realTable, column});
    if (v.isNull())
        return std::nullopt;
    const QString name = v.toString();
    // A column can be created with quotes around nearly any text; names with spaces or punctuation
    // are turned down because they would break the statement they are joined into.
    if (!plainIdentifier(name))
        return std::nullopt;
    return name;
}

bool Tconexao::ColumnExists(const QString& table, const QString& column)
{
    return VerifiedColumnName(table, column).has_value();
}

// --- query functions ---------------------------------------------------------

QString Tconexao::QueryAsText(const QString& sql, const QVariantList& params)
{
    m_lastSql = sql;
    // the helpers are asked the same questions all day (the parameter
    // getters): their statements are kept
    const QList<QSqlRecord> rows = db::fetchAllKept(conn(), sql, params);
    QStringList parts;
    // For the rows (1, A) and (2, B) the result is 1 A 2 B, with m_firstField 1, m_secondField A
    // and m_rowCount 2. The members are reset after the fetch, so a query that throws leaves the
    // previous values in place.
    m_firstField.clear();
    m_secondField.clear();
    m_rowCount = 0;
    for (const QSqlRecord& r : rows) {
        if (m_rowCount == 0) {
            if (r.count() > 0)
                m_firstField = fieldText(r.value(0));
            if (r.count() > 1)
                m_secondField = fieldText(r.value(1));
        }
        // A null field still adds an empty part, so 1, null, 3 gives two spaces between 1 and 3.
        for (int i = 0; i < r.count(); ++i)
            parts << fieldText(r.value(i));
        ++m_rowCount;
    }
    return parts.join(QLatin1Char(' ')).trimmed();
}

int Tconexao::QueryInteger(const QString& sql, const QVariantList& params)
{
    m_lastSql = sql;
    const QVariant v = db::scalarKept(conn(), sql, params);
    bool ok = false;
    // Null, empty and non-integer text all give 0, 3.7 included, so a caller cannot tell these
    // from a real 0.
    const int n = fieldText(v).trimmed().toInt(&ok);
    return ok ? n : 0;
}

double Tconexao::QueryFloat(const QString& sql, const QVariantList& params)
{
    m_lastSql = sql;
    const QVariant v = db::scalarKept(conn(), sql, params);
    bool ok = false;
    const double n = fieldText(v).trimmed().toDouble(&ok);
    return ok ? n : 0.0;
}

bool Tconexao::QueryBoolean(const QString& sql, const QVariantList& params)
{
    m_lastSql = sql;
    const QVariant v = db::scalarKept(conn(), sql, params);
    if (v.isNull())
        return false;
    const QString t = v.toString().trimmed();
    bool ok = false;
    // Numbers are tried first, a non-zero one being true; otherwise only true and t count, in
    // upper or lower case, so S gives false.
    const qlonglong n = t.toLongLong(&ok);
    if (ok)
        return n != 0;
    return t.compare(u"true", Qt::CaseInsensitive) == 0 || t.compare(u"t", Qt::CaseInsensitive) == 0;
}

QVariant Tconexao::QueryFieldVariant(const QString& sql, const QString& field, const QVariantList& params)
{
    m_lastSql = sql;
    const std::optional<QSqlRecord> r = db::fetchOneKept(conn(), sql, params);
    if (!r)
        return QVariant();
    // An invalid QVariant stands for no row, and QSqlRecord gives the same for a field name the
    // row does not have.
    return r->value(field);
}

void Tconexao::ExecuteSql(const QString& sql, const QVariantList& params)
{
    m_lastSql = sql;
    db::exec(conn(), sql, params);
}

void Tconexao::ExecuteSqlOrShow(const QString& sql, const QVariantList& params, bool show)
{
    // In debug mode, with show set, the statement is displayed instead of run, so nothing changes
    // in the database; the caller gets no sign of which happened.
    if (show && m_nucleo.parametro().GetModoDepurador()) {
        QStringList values;
        for (const QVariant& v : params)
            values << v.toString();
        m_nucleo.ShowDebugText(values.isEmpty() ? sql : sql + QStringLiteral("\n-- ") + values.join(QStringLiteral(", ")),
                               QStringLiteral("SQL"));
        return;
    }
    ExecuteSql(sql, params);
}

QString Tconexao::ExecuteThenQueryText(const QString& first, const QString& second, const QVariantList& firstParams,
                                       const QVariantList& secondParams)
{
    // Both statements use the same connection, so the second sees what the first wrote, even
    // inside an open transaction. If the first throws, the second is not run.
    ExecuteSql(first, firstParams);
    m_lastSql = second;
    return fieldText(db::scalar(conn(), second, secondParams));
}

// --- rights and versions --------------------------------------------------------

bool Tconexao::CheckAccessRight(const QString& key, const QString& profile, bool showRefusal)
{
    // The key becomes a column name, so it must exist in tbPerfilUsuarios before anything else is
    // decided; a missing one is refused even for profile 000, and its message ignores showRefusal.
    const std::optional<QString> column = VerifiedColumnName(QStringLiteral("tbPerfilUsuarios"), key);
    if (!column) {
        prompts::cancelBox(Prompt::Icon::Error, key + QStringLiteral(" Não Existe no Banco de Dados de Direitos de Acesso."), Tmsn::defaultCaption());
        return false;
    }
    // Profile 000 is granted each existing right without a look at its row.
    if (profile == u"000")
        return true;
    // the column name is the one the engine's catalogue reported
    const bool granted = QueryBoolean(QStringLiteral("select ") + *column + QStringLiteral(" from tbPerfilUsuarios where codperfil = ?"),
                                      {profile});
    if (!granted && showRefusal) {
        prompts::cancelBox(Prompt::Icon::Warning, QStringLiteral("VOCÊ NÃO POSSUI DIREITO DE ACESSO A ESTE RECURSO !"), Tmsn::defaultCaption());
    }
    return granted;
}

QString Tconexao::FormatVersionText(const QString& dottedVersion)
{
    QStringList parts = dottedVersion.split(QLatin1Char('.'));
    // Missing parts become 0, so 2.5 reads 2.5.0  ( Build 0 ); parts after the fourth are ignored.
    while (parts.size() < 4)
        parts << QStringLiteral("0");
    // Each part is cut to 16 bits, 65537 giving 1, and text that is no number gives 0.
    auto num = [](const QString& s) { return QString::number(s.trimmed().toUInt() & 0xFFFF); };
    return num(parts[0]) + QLatin1Char('.') + num(parts[1]) + QLatin1Char('.') + num(parts[2]) + QStringLiteral("  ( Build ")
        + num(parts[3]) + QStringLiteral(" )");
}

QString Tconexao::GetFileVersion()
{
    return FormatVersionText(QCoreApplication::applicationVersion());
}

QString Tconexao::VersionMismatchText(const QString& databaseBuild, const QString& fileVersion)
{
    return QStringLiteral("VERSÃO DO APLICATIVO DIVERGENTE DA VERSÃO DO BANCO DE DADOS !\r\n \r\nBANCO DE DADOS: ") + databaseBuild
        + QStringLiteral("\r\n") + QStringLiteral("APLICACAÇÃO: ") + fileVersion + QStringLiteral("\r\n") + QStringLiteral(" ")
        + QStringLiteral("\r\n") + QStringLiteral("FAVOR ATUALIZE SEUS APLICATIVOS.");
}

bool Tconexao::CheckDatabaseVersion(VersionMismatchTextOf mismatchText)
{
    const QString databaseBuild = GetDatabaseBuild();
    const QString fileVersion = GetFileVersion();
    if (databaseBuild == fileVersion)
        return true;
    if (!mismatchText)
        mismatchText = &Tconexao::VersionMismatchText;
    prompts::cancelBox(Prompt::Icon::Error, mismatchText(databaseBuild, fileVersion), Tmsn::defaultCaption());
    return false;
}

QString Tconexao::GetDatabaseBuild()
{
    if (TableExists(QStringLiteral("tbVersaoSistema")))
        return QueryAsText(QStringLiteral("select build from tbVersaoSistema LIMIT 1"));
    prompts::cancelBox(Prompt::Icon::Error, QStringLiteral("Não Existe neste Banco de Dados Controle de Versão"), Tmsn::defaultCaption());
    // This text lacks the Build part, so CheckDatabaseVersion finds a mismatch and shows its own
    // box after this one.
    return QStringLiteral("0.0.0.0");
}

int Tconexao::GetDatabaseSprint()
{
    if (TableExists(QStringLiteral("tbVersaoSistema")))
        return QueryInteger(QStringLiteral("select sprintAtualizacao from tbVersaoSistema LIMIT 1"));
    prompts::cancelBox(Prompt::Icon::Error, QStringLiteral("Não Existe neste Banco de Dados Controle de Versão"), Tmsn::defaultCaption());
    return 0;
}
