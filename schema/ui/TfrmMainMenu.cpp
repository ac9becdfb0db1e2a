#include "schema/ui/TfrmMainMenu.h"

#include "core/Db.h"
#include "core/Prompt.h"

#include <QApplication>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace schema {

namespace {
QString u8(const char* t)
{
    return QString::fromUtf8(t);
}
} // namespace

QString applicationErrorText(const QString& form, const QString& control, const QString& message)
{
    return u8("ERRO DE APLICATIVO\r\n \r\nOCORREU O SEGUINTE DURANTE A TENTIVA DE REALIZAR ESTA OPERAÇÃO:\r\nFORMULÁRIO: ") + form +
           u8("\r\nCONTROLE  : ") + control + u8("\r\nERRO: 0-") + message;
}

TfrmMainMenu::TfrmMainMenu(MainMenuContext context, QWidget* parent)
    : QMainWindow(parent), m_ctx(std::move(context))
{
    setObjectName(QStringLiteral("frmMainMenu"));
    setWindowTitle(u8("Atualização de Banco de Dados - Quorvel"));
    auto* central = new QWidget(this);
    central->setStyleSheet(QStringLiteral("background-color: #16324f; color: white;"));
    auto* layout = new QVBoxLayout(central);
    auto* product = new QLabel(u8("WJX®"), central);
    product->setAlignment(Qt::AlignRight);
    product->setStyleSheet(QStringLiteral("font-size: 28pt; font-weight: bold;"));
    auto* year = new QLabel(u8("2019"), central);
    year->setAlignment(Qt::AlignRight);
    layout->addWidget(product);
    layout->addWidget(year);
    layout->addStretch();
    setCentralWidget(central);
    statusBar()->addWidget(new QLabel(u8("B150   "), this));
    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    m_timer->setSingleShot(false);
    connect(m_timer, &QTimer::timeout, this, &TfrmMainMenu::tmpTimer);
}

void TfrmMainMenu::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TfrmMainMenu::FormShow()
{
    try {
        m_connected = m_ctx.connect && m_ctx.connect();
    } catch (const std::exception& e) {
        Register_Log_Error(e, objectName(), QString());
        m_connected = false;
    }
    if (m_connected)
        m_timer->start();
    else
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

void TfrmMainMenu::tmpTimer()
{
    m_timer->stop();
    WizardContext wc = m_ctx.wizard ? m_ctx.wizard() : WizardContext();
    wc.onError = [this](const std::exception& e, const QString& form, const QString& control) {
        Register_Log_Error(e, form, control);
    };
    TfrmAtualizadados w(std::move(wc), this);
    m_wizard = &w;
    emit wizardOpened(&w);
    m_completed = w.exec() == QDialog::Accepted;
    m_wizard = nullptr;
    // ending the modal wizard ends the program
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

void TfrmMainMenu::Register_Log_Error(const std::exception& e, const QString& form, const QString& control)
{
    const QString original = QString::fromUtf8(e.what());
    // the driver's words said in Portuguese; the log row keeps them beside
    const QString message = db::failureText(e);
    if (original == u"Connection failure" && m_ctx.connect) {
        try {
            if (m_ctx.connect())
                return;
        } catch (const std::exception&) {
        }
    }
    try {
        if (m_ctx.writeErrorLog)
            m_ctx.writeErrorLog(form, control, message == original ? message : message + u8(" (") + original + u8(")"));
    } catch (const std::exception&) {
        // the box below still tells the operator
    }
    Prompt p;
    p.icon = Prompt::Icon::Error;
    p.caption = u8("Versix");
    p.text = applicationErrorText(form, control, message);
    prompts::ask(p);
}

} // namespace schema
