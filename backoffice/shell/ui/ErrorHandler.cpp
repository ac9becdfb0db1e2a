/*
 * Turns a std::exception that escapes Qt event delivery into a log entry and an error box, or into
 * a quiet reconnect when the database connection was lost. notify catches it, Report pairs the
 * translated text with the original, and Register_Log_Error chooses the path. Report finds the
 * handler through one shared pointer, which install sets and uninstall clears.
 */
#include "backoffice/shell/ui/ErrorHandler.h"

#include "backoffice/general/ProgramValues.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdtmSistema.h"
#include "core/Tmsn.h"

#include <QWidget>

namespace errors {

namespace {
ErrorHandler*& current()
{
    // Borrowed pointer, never deleted here, so a handler has to be uninstalled before it is
    // destroyed.
    static ErrorHandler* h = nullptr;
    return h;
}
} // namespace

ErrorHandler::ErrorHandler(TNucleo& nucleo, TdtmSistema& log) : m_nucleo(nucleo), m_log(log)
{
    reconnect = [this] { return m_nucleo.conexao().Connect(QStringLiteral("Marlune"), QString(), true, QString()); };
}

ErrorHandler* ErrorHandler::installed()
{
    return current();
}

void ErrorHandler::install()
{
    current() = this;
}

void ErrorHandler::uninstall()
{
    // If B was installed after A, A.uninstall() leaves B in place.
    if (current() == this)
        current() = nullptr;
}

QString ErrorHandler::BoxText(const QString& form, const QString& control, const ErrorInfo& error)
{
    return QStringLiteral("ERRO DE APLICATIVO\r\n \r\nOCORREU O SEGUINTE DURANTE A TENTIVA DE REALIZAR ESTA OPERAÇÃO:\r\nFORMULÁRIO: ")
        + form + QStringLiteral("\r\n") + QStringLiteral("CONTROLE  : ") + control + QStringLiteral("\r\n")
        + QStringLiteral("ERRO: ") + QString::number(error.helpContext) + QStringLiteral("-") + error.message;
}

bool ErrorHandler::IsConnectionFailure(const QString& message)
{
    // This text must match whole and in exact case; the phrases below may appear anywhere in the
    // message, in any case.
    if (message == u"Connection failure")
        return true;
    // the PostgreSQL client's words for a connection the server has lost
    static const char* const lost[] = {"server closed the connection unexpectedly", "no connection to the server",
                                       "terminating connection due to administrator command", "could not receive data from server"};
    for (const char* l : lost)
        if (message.contains(QLatin1String(l), Qt::CaseInsensitive))
            return true;
    return false;
}

void ErrorHandler::Register_Log_Error(const ErrorInfo& error)
{
    // Both wordings are tested because translation can remove the English phrases. A successful
    // reconnect ends here with no log entry or box, and the failed operation is not repeated; a
    // failed one falls through and is reported like other errors.
    if ((IsConnectionFailure(error.message) || IsConnectionFailure(error.original)) && reconnect && reconnect()) {
        if (afterReconnect)
            afterReconnect(error);
        return;
    }
    // Read before the box opens, since the box would take over activation and focus. Either
    // pointer may be null, which gives an empty name.
    QWidget* form = QApplication::activeWindow();
    QWidget* control = QApplication::focusWidget();
    const QString formName = form ? form->objectName() : QString();
    const QString controlName = control ? control->objectName() : QString();
    const ProgramValues& pv = ProgramValues::instance();
    // Message "A" with original "B" is logged as "A (B)"; an empty or identical original adds
    // nothing.
    const QString logged = error.original.isEmpty() || error.original == error.message
                               ? error.message
                               : error.message + QStringLiteral(" (") + error.original + QStringLiteral(")");
    m_log.WriteErrorLog(systemName ? systemName() : pv.systemName, userName ? userName() : pv.userName, logged, controlName,
                        formName);
    Prompt p;
    p.icon = Prompt::Icon::Error;
    p.buttons = Prompt::Buttons::Ok;
    p.caption = Tmsn::defaultCaption();
    p.text = boxText ? boxText(formName, controlName, error) : BoxText(formName, controlName, error);
    prompts::ask(p);
    if (afterBox)
        afterBox();
}

MarluneApplication::MarluneApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool MarluneApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        Report(e);
    }
    // Reached only after an exception; false tells Qt the receiver did not handle the event, and
    // the event loop carries on.
    return false;
}

void MarluneApplication::Report(const std::exception& e)
{
    // the driver's words said in Portuguese, the original kept in the log
    const QString message = db::failureText(e);
    const QString original = QString::fromUtf8(e.what());
    // before the login has installed the handler an error is only shown
    if (ErrorHandler* h = ErrorHandler::installed())
        h->Register_Log_Error({message, 0, original});
    else
        prompts::error(message, Tmsn::defaultCaption());
}

} // namespace errors
