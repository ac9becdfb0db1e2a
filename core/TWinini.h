#pragma once
// Reader of the workstation's config.ini: the connection keys for the core
// object and the connection object. Values are never written back.
//
// Beside the keys of the original file, section Conexao carries Driver
// (SQLITE, the default, or PSQL; POSTGRES and POSTGRESQL are taken for PSQL;
// any other value is refused) and, for PostgreSQL, an optional Port; for
// SQLite, Database is the database file (relative to the ini's folder).

#include "core/Db.h"
#include "core/IniFile.h"

#include <QString>

#include <optional>

class TWinini {
public:
    // Opens the ini object on ResolveIniPath("config.ini"); server and
    // database start cleared.
    TWinini();

    // Program folder + file name; a blank name gives config.ini. A path given
    // with --config replaces config.ini.
    static QString ResolveIniPath(const QString& fileName);

    // Reads every connection key. A missing file shows "O arquivo <name> não
    // foi encontrado" and returns false, leaving the fields cleared; an
    // unknown Driver shows the accepted values and returns false. Quiet: the
    // same without the messages (the caller reports later).
    bool LoadConnectionKeys(const QString& fileName = QStringLiteral("config.ini"), bool quiet = false);
    // The engine of a Conexao/Driver text (blank: SQLite); none when unknown.
    static std::optional<db::Engine> EngineOfDriver(const QString& driver);
    static QString AcceptedDrivers();
    // Reads ABERTURA/LOJA (default "01") when the file exists.
    QString ReadStoreCode(const QString& fileName = QStringLiteral("config.ini"));

    QString GetStoreCode() const { return m_storeCode; }
    QString GetServer() const { return m_server; }
    QString GetDatabase() const { return m_database; }
    QString GetServerCentral() const { return m_serverCentral; }
    QString GetDatabaseCentral() const { return m_databaseCentral; }
    QString GetOdbcName() const { return m_odbcName; }
    QString GetLoginName() const { return m_loginName; }
    QString GetNetworkPath() const { return m_networkPath; }
    bool UsesPassword() const { return m_passwordFlag == 1; }
    bool UsesSystemDate() const { return m_systemDateFlag == 1; }
    bool ChecksDateFormat() const { return m_checkDateFormatFlag == 1; }
    int GetTI() const { return m_ti; }
    int GetComputerNumber() const { return m_computerNumber; }
    int GetSelectComputer() const { return m_selectComputer; }
    db::Engine GetEngine() const { return m_engine; }
    int GetPort() const { return m_port; }

    // The ini object (for the general settings read at start-up).
    const IniFile& ini() const { return m_ini; }
    QString iniPath() const { return m_ini.path(); }

    // Connection settings for the database layer. The password is not in
    // the file: the caller takes it from the secret store.
    db::Settings connectionSettings() const;

private:
    QString m_storeCode;
    QString m_server;
    QString m_database;
    QString m_serverCentral;
    QString m_databaseCentral;
    QString m_loginName;
    int m_passwordFlag = 1;
    int m_systemDateFlag = 1;
    int m_checkDateFormatFlag = 1;
    QString m_odbcName;
    int m_computerNumber = 0;
    int m_selectComputer = 0;
    int m_ti = 1;
    QString m_networkPath;
    db::Engine m_engine = db::Engine::SQLite;
    int m_port = 0;
    IniFile m_ini;
};
