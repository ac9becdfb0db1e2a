#pragma once
// The connection object: opens the program's database connection from
// config.ini (SQLite file or PostgreSQL server), the local work database,
// registers the workstation in tbComputador, checks a user's right by key,
// reads the database version and runs SQL for the rest of the system.
//
// The query functions take their values as bound parameters. A right key
// reaches SQL only after the engine's own catalogue has confirmed it as a
// column of tbPerfilUsuarios, and then with the name the catalogue reports.

#include "core/Db.h"
#include "core/ProcedureCall.h"

#include <QString>
#include <QVariant>

#include <optional>

class TNucleo;

class Tconexao {
public:
    Tconexao(TNucleo& nucleo, quint8 mode);

    QSqlDatabase GetAdoConnection() const;
    void BeginTransaction();
    void CommitTransaction();
    void RollbackTransaction();

    QString GetServerName() const { return m_server; }
    QString GetDatabaseName() const { return m_database; }
    // The shop server's name and database of config.ini (a till with a
    // database of its own loads and sends its data through them).
    QString GetServerCentral() const { return m_serverCentral; }
    QString GetDatabaseCentral() const { return m_databaseCentral; }
    QString GetStoreCode() const { return m_store; }
    void SetUserName(const QString& login) { m_login = login; }
    void SetPassword(const QString& password) { m_password = password; }
    bool IsConnected() const { return m_connected; }
    db::Engine GetEngine() const { return m_engine; }

    // The program's connection is one already open (another workstation
    // beside the program's in one process, as the tests that run two at
    // once need): every statement of this object goes to it.
    void Attach(QSqlDatabase db);

    // The whole connection sequence; false when the program cannot go on.
    bool Connect(const QString& applicationName, const QString& server = QString(), bool registerOdbc = true,
                 const QString& database = QString());

    bool TableExists(const QString& name);
    bool DbObjectExists(const QString& name);
    bool ColumnExists(const QString& table, const QString& column);
    // The column's name as the engine's catalogue holds it, when it exists.
    std::optional<QString> VerifiedColumnName(const QString& table, const QString& column);

    QString QueryAsText(const QString& sql, const QVariantList& params = {});
    int QueryInteger(const QString& sql, const QVariantList& params = {});
    double QueryFloat(const QString& sql, const QVariantList& params = {});
    bool QueryBoolean(const QString& sql, const QVariantList& params = {});
    QVariant QueryFieldVariant(const QString& sql, const QString& field, const QVariantList& params = {});
    void ExecuteSql(const QString& sql, const QVariantList& params = {});
    // One of the program's own statements (its values bound, never a text
    // a user typed): with show set and the parameter modoDepurador on it is
    // shown in the debugging window instead of run; otherwise ExecuteSql.
    void ExecuteSqlOrShow(const QString& sql, const QVariantList& params, bool show);
    QString ExecuteThenQueryText(const QString& first, const QString& second, const QVariantList& firstParams = {},
                                 const QVariantList& secondParams = {});
    // First two fields of the first row and the row count of the last QueryAsText.
    QString FirstField() const { return m_firstField; }
    QString SecondField() const { return m_secondField; }
    int RowCount() const { return m_rowCount; }
    QString LastSql() const { return m_lastSql; }

    bool CheckAccessRight(const QString& key, const QString& profile, bool showRefusal);

    // Runs a database routine by name (sp_inotven, sp_Finalizacao_Documento,
    // ...) on the program's connection, with named parameters.
    ProcedureResult CallProcedure(const QString& name, const QVariantMap& params)
    {
        return procedurecall::call(GetAdoConnection(), name, params);
    }

    // "major.minor.release  ( Build build )" of a dotted version text
    // ("1.2.3.4"); GetFileVersion() gives the running program's version.
    static QString FormatVersionText(const QString& dottedVersion);
    static QString GetFileVersion();
    QString GetDatabaseBuild();
    // The box of a database build that differs from the program's version.
    static QString VersionMismatchText(const QString& databaseBuild, const QString& fileVersion);
    // The text of the mismatch box, from the database's build and the
    // program's version.
    using VersionMismatchTextOf = QString (*)(const QString& databaseBuild, const QString& fileVersion);
    // CheckDatabaseVersion: the database build against the running
    // program's version; false after the mismatch box (the program's own
    // text when it passes one).
    bool CheckDatabaseVersion(VersionMismatchTextOf mismatchText = &Tconexao::VersionMismatchText);
    int GetDatabaseSprint();

    // Steps of Connect.
    bool LoadIniSettings();
    void BuildPasswordClause();
    void EnsureUserName();
    bool OpenDatabase();
    // The server refused the connection: the box of "1. Erro BD" with the
    // server's words, and the program ends.
    void ServerConnectionRefused(const QString& error);
    // The server answers but refused the database: the box of "3. Erro BD"
    // with the server's words, and the program ends.
    void DatabaseOpenRefused(const QString& error);
    // Whether the server of the settings lets the login in on its own
    // maintenance database (the step before the program's database opens).
    static bool ServerAnswers(db::Settings s);
    // What OpenDatabase checks of an SQLite file before the program uses it:
    // SQLite's quick check by default; the schema updater asks the full one.
    void SetFileCheck(db::FileCheck check) { m_fileCheck = check; }
    // An empty SQLite file is opened (the schema updater fills it) instead of
    // refused.
    void SetEmptyFileAllowed(bool allowed) { m_emptyFileAllowed = allowed; }
    // A program that tries the server again itself (Xmporta) says its own
    // words after the last try: a server or database that does not answer
    // then shows no box of its own. What is wrong with an SQLite file is not
    // a try to repeat, and is still said.
    void SetQuietServerFailures(bool quiet) { m_quietServerFailures = quiet; }
    // Why the SQLite file of config.ini cannot be used (empty when it can):
    // not named, a folder, absent, or empty unless emptyAllowed.
    static QString SqliteFileProblem(const QString& file, const QString& iniPath, bool emptyAllowed);
    // The settings OpenDatabase opens the main connection with (the
    // password included: never log them).
    db::Settings ConnectionSettings() const;
    void OpenLocalDatabase();
    void RegisterWorkstation(const QString& applicationName);
    // The computer picker when config.ini's REDE/SELECIONACOMPUTADOR is 1;
    // false (and the program ends) when no computer was chosen.
    bool SelectWorkstationIfRequired();
    // The local branch list (table Servers of the work database) can be
    // read; otherwise the failure is shown and the program ends.
    bool CheckBranchList();
    // The local branch list as the technicians keep it (the configuration
    // program's page "Parâmetros"): the local work database open, its TEMP
    // folder and its table Servers created when missing. Empty when it is
    // open; otherwise why not (nothing ends: the page says it).
    QString OpenBranchList();
    static QString BranchListFailureText(const QString& error);
    bool UsesPassword() const { return m_passwordFlag; }
    bool HasPassword() const { return !m_effectivePassword.isEmpty(); }

    static QString mainConnectionName() { return QStringLiteral("Conexao_ADO"); }
    static QString localConnectionName() { return QStringLiteral("dbLocal"); }

private:
    QSqlDatabase conn() const;
    TNucleo& m_nucleo;
    QSqlDatabase m_attached;
    bool m_connected = false;
    quint8 m_mode = 0;
    QString m_login;
    QString m_password;
    QString m_server;
    QString m_database;
    QString m_serverCentral;
    QString m_databaseCentral;
    QString m_odbcName;
    QString m_store;
    bool m_serverChosen = false;
    int m_selectComputer = 0;
    bool m_passwordFlag = true;
    db::Engine m_engine = db::Engine::SQLite;
    db::FileCheck m_fileCheck = db::FileCheck::Quick;
    bool m_emptyFileAllowed = false;
    bool m_quietServerFailures = false;
    int m_port = 0;
    QString m_firstField;
    QString m_secondField;
    int m_rowCount = 0;
    QString m_lastSql;
    QString m_effectivePassword;   // never logged nor shown
    QString m_cpuId;
    QString m_mac;
};
