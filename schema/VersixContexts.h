#pragma once
// What the updater's screens need of the program around them (the wizard and
// its start form, schema/ui/): widget-free, so the program object
// (VersixProgram) builds them without a screen.

#include "core/Db.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>

namespace schema {

// What the wizard needs of the program around it.
struct WizardContext {
    QString productName = QStringLiteral("Versix");
    QString versionText;                         // the updater's version text
    QString startupServer;                       // of the start-up connection
    QString startupDatabase;
    std::function<QStringList()> listDatabases;  // the server's databases
    // Reconnects to the chosen server and database; false when it failed
    // (the failure has been shown and the program ends).
    std::function<bool(const QString& server, const QString& database)> connectToDatabase;
    std::function<QSqlDatabase()> connection;
    std::function<db::Settings()> settings;      // of the current connection (backup)
    std::function<void(const QString& text)> writeLog;   // one tbLogSystem row
    std::function<void(const QString& table)> registerComputer;
    std::function<QString(const QString& column)> computerParameter;   // this computer's parameter row
    // The application's error handler (log row and message box).
    std::function<void(const std::exception& e, const QString& form, const QString& control)> onError;
};

struct MainMenuContext {
    // The start-up connection (config.ini); false: the program cannot go on.
    std::function<bool()> connect;
    // The wizard's view of the program, read after the connection.
    std::function<WizardContext()> wizard;
    // One tbLogError row (system "Versix", user "ADMIN").
    std::function<void(const QString& form, const QString& control, const QString& message)> writeErrorLog;
};

} // namespace schema
