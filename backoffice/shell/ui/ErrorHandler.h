#pragma once
// The application-wide error handler Register_Log_Error: an error that
// escapes a screen's event handler reaches it through the application's
// notify. A lost connection ("Connection failure") is reconnected
// silently; any other error (or a failed reconnection) is written to
// tbLogError and shown in the "ERRO DE APLICATIVO" box naming the active
// form and control.

#include <QApplication>
#include <QString>

#include <exception>
#include <functional>

class TNucleo;
class TdtmSistema;

namespace errors {

struct ErrorInfo {
    QString message;
    int helpContext = 0;
    // the outside library's own words (a database driver's), when the
    // message says them in Portuguese: the error log keeps them beside it
    QString original = {};
};

class ErrorHandler {
public:
    ErrorHandler(TNucleo& nucleo, TdtmSistema& log);
    // The handler in force (null before the login installs it).
    static ErrorHandler* installed();
    void install();
    void uninstall();

    void Register_Log_Error(const ErrorInfo& error);
    // The box text for the form and control names.
    // "Connection failure", or the database client's report of a lost connection.
    static bool IsConnectionFailure(const QString& message);
    static QString BoxText(const QString& form, const QString& control, const ErrorInfo& error);

    // Reconnects the program (replaced in tests).
    std::function<bool()> reconnect;
    // After a successful reconnection, with the error that reported the
    // loss (the till tells the cashier the operation did not finish).
    std::function<void(const ErrorInfo&)> afterReconnect;
    // The system and user of the error-log rows (the back office's program
    // values unless a program names its own).
    std::function<QString()> systemName;
    std::function<QString()> userName;
    // Run after the error box (the till checks the computer's memory there).
    std::function<void()> afterBox;
    // The box's text (BoxText unless a program gives its own).
    std::function<QString(const QString& form, const QString& control, const ErrorInfo& error)> boxText;

private:
    TNucleo& m_nucleo;
    TdtmSistema& m_log;
};

// The back office's application object: hands errors thrown by event
// handlers to the installed handler.
class MarluneApplication : public QApplication {
public:
    MarluneApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
    // What notify does with an error a handler threw: to the installed
    // handler (a database driver's words said in Portuguese), or shown.
    static void Report(const std::exception& e);
};

} // namespace errors
