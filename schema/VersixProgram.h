#pragma once
// The schema updater program: its core object, the start-up connection to
// the database of config.ini (created when it is an absent SQLite file, or an
// absent PostgreSQL database its login may create, since bringing an empty
// database to the current schema is the updater's job),
// the audit and error logs of the run (system "Versix", user "ADMIN"), the
// database list, the reconnection of the wizard and the command-line run.

#include "core/Db.h"
#include "schema/VersixContexts.h"

#include <QString>
#include <QStringList>

#include <cstdio>
#include <memory>

class TNucleo;
class TdtmSistema;
class TdmDataAccess;

namespace schema {

class VersixProgram {
public:
    VersixProgram();
    ~VersixProgram();

    // The start-up connection: config.ini, the database (an absent SQLite
    // file is created; an absent PostgreSQL database too when the login has
    // CREATEDB, otherwise the commands to run are kept for the message), the
    // workstation's registration when its table exists.
    // False, the reason shown, when the program cannot go on.
    bool Connect();
    QSqlDatabase connection() const;
    // The settings of the open connection (for the backup).
    db::Settings connectionSettings() const;

    // Database list: PostgreSQL databases of the server without the system
    // ones; SQLite database files of the configured file's folder.
    QStringList ListarBancos();
    // The wizard's reconnection to the chosen server and database; shows
    // "1. Erro BD" and returns false when it fails.
    bool ConnectToDatabase(const QString& server, const QString& database);

    // One tbLogSystem row; rows reported before the table exists are kept
    // and written once it does.
    void WriteSystemLog(const QString& text);
    void WriteErrorLog(const QString& form, const QString& control, const QString& message);

    WizardContext wizardContext();
    MainMenuContext mainMenuContext();

    // versix --update: the update steps without the wizard, printing the
    // progress texts; 0 when the run completed.
    int runCommandLine(std::FILE* out, std::FILE* err);

    QString startupDatabase() const;
    QString startupServer() const;
    TNucleo& nucleo() { return *m_nucleo; }

private:
    bool connectOrThrow();
    void registerWorkstationIfPossible();
    QString computerParameter(const QString& column);
    void flushLog();

    std::unique_ptr<TNucleo> m_nucleo;
    std::unique_ptr<TdtmSistema> m_log;
    QStringList m_pendingLog;
    bool m_logReady = false;
    bool m_registered = false;
    QString m_connectProblem;   // why Connect stopped before opening (what to run)
    QString m_connectError;     // the driver's message when the database did not open
    QString m_createdText;      // the report of a database created by Connect
};

} // namespace schema
