/*
 * Runs the two directions of the till's data load from a small dialog and writes their progress
 * into a text box. Both buttons go through run, which checks the configured names, opens the
 * central database, hands a load object to the caller's lambda and closes the connection
 * afterwards. The lambda also gets log as its reporting function, so the load's lines and run's
 * own failure lines share one text box and one red flag.
 */
#include "pos/ui/TfrmCargaDados.h"

#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tmsn.h"
#include "pos/DataLoad.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTextEdit>
#include <QTime>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// The connection is opened, looked up and closed by this name, so openCentral, run and the
// destructor must agree on it.
const QString kCentralConnection = u"CargaDadosCentral"_s;
}

TfrmCargaDados::TfrmCargaDados(TNucleo& nucleo, std::function<bool()> mayReceiveUsers, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_mayReceiveUsers(std::move(mayReceiveUsers))
{
    setObjectName(u"frmCargaDados"_s);
    setWindowTitle(u"WJX Quorvel"_s);
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setStyleSheet(u"QDialog#frmCargaDados { background-color: white; }"_s);
    auto* heading = new QLabel(u"CARGA DE DADOS"_s, this);
    QFont f = heading->font();
    f.setPointSize(16);
    f.setBold(true);
    heading->setFont(f);
    Memo1 = new QTextEdit(this);
    Memo1->setObjectName(u"Memo1"_s);
    Memo1->setReadOnly(true);
    Memo1->setFocusPolicy(Qt::NoFocus);
    btnReceber = new QPushButton(u"&Receber"_s, this);
    btnEnviar = new QPushButton(u"&Enviar"_s, this);
    btnFechar = new QPushButton(u"&Fechar"_s, this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnReceber);
    buttons->addWidget(btnEnviar);
    buttons->addStretch();
    buttons->addWidget(btnFechar);
    auto* top = new QVBoxLayout(this);
    top->addWidget(heading);
    top->addWidget(Memo1, 1);
    top->addLayout(buttons);
    resize(560, 420);
    connect(btnReceber, &QPushButton::clicked, this, &TfrmCargaDados::Receber);
    connect(btnEnviar, &QPushButton::clicked, this, &TfrmCargaDados::Enviar);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
    btnReceber->setFocus();
    // The settings are worked out when a run calls this, not when the dialog is built.
    openCentral = [this] { return db::open(cargadados::CentralSettings(m_nucleo.conexao()), kCentralConnection); };
}

// An exception leaving a run's body skips the close at the end of run; a connection still
// registered for that reason is closed here.
TfrmCargaDados::~TfrmCargaDados()
{
    if (QSqlDatabase::contains(kCentralConnection))
        db::close(kCentralConnection);
}

// m_red is not reset: lines logged with error false, true, false come out black, red, red, and a
// later run in the same dialog starts red. User input is held back during the repaint, so a click
// cannot start a second run inside the first.
void TfrmCargaDados::log(const QString& line, bool error)
{
    m_red = m_red || error;
    // The colour applies to text added afterwards, so it is set before append.
    Memo1->setTextColor(m_red ? Qt::red : Qt::black);
    Memo1->append(line);
    // the log repaints between the steps
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool TfrmCargaDados::namesChecked()
{
    const Tconexao& c = m_nucleo.conexao();
    const QString problem = cargadados::CheckCentralNames(c.GetServerCentral(), c.GetDatabaseCentral());
    if (problem.isEmpty())
        return true;
    prompts::cancelBox(Prompt::Icon::Warning, problem, Tmsn::defaultCaption());
    return false;
}

template <typename Run>
void TfrmCargaDados::run(const QString& firstLine, Run&& body)
{
    if (!namesChecked())
        return;
    QSqlDatabase central;
    // A failed open is logged here with the first line and the time, because body is not reached.
    try {
        central = openCentral();
    } catch (const std::exception& e) {
        log(firstLine + QLocale().toString(QTime::currentTime(), QLocale::LongFormat), false);
        log(QString(), false);
        log(u"2. ERRO AO REALIZAR OPERAÇÃO!\r\n\r\n"_s + QString::fromUtf8(e.what()), true);
        btnFechar->setFocus();
        return;
    }
    cargadados::TdtmCargaDados load(m_nucleo.conexao().GetAdoConnection(), central);
    body(load, [this](const QString& line, bool error) { log(line, error); });
    if (QSqlDatabase::contains(kCentralConnection))
        db::close(kCentralConnection);
    btnFechar->setFocus();
}

void TfrmCargaDados::Receber()
{
    run(u"1. Recebendo Carga ... "_s, [this](cargadados::TdtmCargaDados& load, const cargadados::TdtmCargaDados::Log& l) {
        load.Receber(l, m_mayReceiveUsers);
    });
}

void TfrmCargaDados::Enviar()
{
    run(u"1. Enviando Carga ... "_s,
        [](cargadados::TdtmCargaDados& load, const cargadados::TdtmCargaDados::Log& l) { load.Enviar(l); });
}
