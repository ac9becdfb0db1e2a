#include "schema/ui/TfrmAtualizadados.h"

#include "core/Prompt.h"
#include "schema/Backup.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace schema {

namespace {
QString u8(const char* t)
{
    return QString::fromUtf8(t);
}

const char* kCurrentStyle = "color: white; font-weight: bold;";
const char* kOtherStyle = "color: grey;";
} // namespace

int preselectedDatabase(const QStringList& names, const QString& startupDatabase)
{
    for (int i = 0; i < names.size(); ++i)
        if (names.at(i) == startupDatabase)
            return i;
    return -1;
}

TfrmAtualizadados::TfrmAtualizadados(WizardContext context, QWidget* parent)
    : QDialog(parent, Qt::Tool), m_ctx(std::move(context))
{
    setObjectName(QStringLiteral("frmAtualizadados"));
    setWindowTitle(u8("Bem-vindos"));
    setModal(true);

    auto* top = new QFrame(this);
    auto* topLayout = new QGridLayout(top);
    topLayout->addWidget(new QLabel(u8("Servidor"), top), 0, 0);
    m_server = new QComboBox(top);
    m_server->setObjectName(QStringLiteral("cbxServidor"));
    m_server->setEditable(true);
    m_server->setEditText(u8("(local)"));
    topLayout->addWidget(m_server, 0, 1);
    topLayout->addWidget(new QLabel(u8("Banco"), top), 1, 0);
    m_database = new QComboBox(top);
    m_database->setObjectName(QStringLiteral("cbxBanco"));
    m_database->installEventFilter(this);
    topLayout->addWidget(m_database, 1, 1);
    m_backup = new QCheckBox(u8("Fazer backup automático em:"), top);
    m_backup->setObjectName(QStringLiteral("chkBackup"));
    topLayout->addWidget(m_backup, 2, 0);
    m_backupFolder = new QLineEdit(QDir::homePath(), top);
    m_backupFolder->setObjectName(QStringLiteral("edtPastaBackup"));
    topLayout->addWidget(m_backupFolder, 2, 1);
    m_topMessage = new QLabel(top);
    m_topMessage->setObjectName(QStringLiteral("lblMensagemTopo"));
    topLayout->addWidget(m_topMessage, 3, 0, 1, 2);

    auto* left = new QFrame(this);
    left->setStyleSheet(QStringLiteral("background-color: #1f3a5f;"));
    auto* leftLayout = new QVBoxLayout(left);
    for (const QString& c : stepCaptions()) {
        auto* l = new QLabel(c, left);
        m_steps.append(l);
        leftLayout->addWidget(l);
    }
    leftLayout->addStretch();

    m_pages = new QStackedWidget(this);
    auto* welcome = new QWidget(m_pages);
    auto* w = new QVBoxLayout(welcome);
    w->addWidget(new QLabel(u8("Seja bem-vindos ao Atualizador de Banco de Dados da Quorvel"), welcome));
    m_version = new QLabel(welcome);
    m_version->setObjectName(QStringLiteral("lblVersao"));
    w->addWidget(m_version);
    w->addStretch();
    w->addWidget(new QLabel(u8("Clique Avançar para continuar, ou Cancelar para sair."), welcome));
    m_pages->addWidget(welcome);

    auto* progress = new QWidget(m_pages);
    auto* p = new QVBoxLayout(progress);
    m_intro = new QLabel(progress);
    p->addWidget(m_intro);
    p->addWidget(new QLabel(u8("Esse procedimento pode demorar alguns minutos dependendo do tamanho do banco."), progress));
    m_build = new QLabel(progress);
    m_build->setObjectName(QStringLiteral("lblBuild"));
    p->addWidget(m_build);
    m_progress = new QProgressBar(progress);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setFormat(QStringLiteral("%p%"));
    p->addWidget(m_progress);
    m_message = new QLabel(progress);
    m_message->setObjectName(QStringLiteral("lblMensagem"));
    p->addWidget(m_message);
    p->addStretch();
    m_pages->addWidget(progress);

    auto* done = new QWidget(m_pages);
    auto* d = new QVBoxLayout(done);
    d->addWidget(new QLabel(u8("\r\n\r\nParabéns atualização concluída com sucesso!!!"), done));
    d->addStretch();
    m_pages->addWidget(done);

    m_cancel = new QPushButton(u8("Cancelar"), this);
    m_cancel->setObjectName(QStringLiteral("btnCancelar"));
    m_next = new QPushButton(u8("&Avançar >"), this);
    m_next->setObjectName(QStringLiteral("btnProximo"));
    m_next->setDefault(true);
    connect(m_next, &QPushButton::clicked, this, &TfrmAtualizadados::btnProximoClick);
    connect(m_cancel, &QPushButton::clicked, this, &TfrmAtualizadados::btnCancelarClick);

    auto* middle = new QHBoxLayout;
    middle->addWidget(left);
    middle->addWidget(m_pages, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_next);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(top);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);
    paintSteps(1);
    resize(640, 420);
}

int TfrmAtualizadados::page() const
{
    return m_pages->currentIndex();
}

QString TfrmAtualizadados::engineText() const
{
    if (!m_ctx.connection)
        return QString();
    const QSqlDatabase db = m_ctx.connection();
    return db.isValid() && db::engineOf(db) == db::Engine::PostgreSQL ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite");
}

void TfrmAtualizadados::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

bool TfrmAtualizadados::eventFilter(QObject* watched, QEvent* event)
{
    // the database combo receives focus: the list is read again
    if (watched == m_database && event->type() == QEvent::FocusIn && !m_running && page() == 0) {
        m_pages->hide();
        QApplication::processEvents();
        ListarBancos();
        m_pages->show();
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmAtualizadados::FormShow()
{
    m_pages->setCurrentIndex(0);
    m_version->setText(m_ctx.productName + u8(" - Versão ") + m_ctx.versionText);
    m_server->clear();
    m_server->setEditText(m_ctx.startupServer);
    ListarBancos();
}

void TfrmAtualizadados::ListarBancos()
{
    const QStringList names = m_ctx.listDatabases ? m_ctx.listDatabases() : QStringList();
    m_database->clear();
    m_database->addItems(names);
    m_database->setCurrentIndex(preselectedDatabase(names, m_ctx.startupDatabase));
}

void TfrmAtualizadados::paintSteps(int current)
{
    for (int i = 0; i < m_steps.size(); ++i)
        m_steps.at(i)->setStyleSheet(QString::fromLatin1(i + 1 == current ? kCurrentStyle : kOtherStyle));
}

void TfrmAtualizadados::ExibirMensagem(const QString& text)
{
    if (m_ctx.writeLog)
        m_ctx.writeLog(text);
    m_message->setText(text);
    m_message->repaint();
    ++m_reports;
    QApplication::processEvents();
}

void TfrmAtualizadados::MarcarEtapa(int step)
{
    paintSteps(step);
    if (m_ctx.writeLog)
        m_ctx.writeLog(u8("Etapa:") + stepCaptions().value(step - 1));
    m_progress->setValue(stepPercent(step));
    m_progress->repaint();
    QApplication::processEvents();
}

void TfrmAtualizadados::SetBuildLine(const QString& label)
{
    m_build->setText(label);
    m_build->repaint();
}

void TfrmAtualizadados::btnProximoClick()
{
    switch (page()) {
    case 0:
        if (m_database->currentText().isEmpty()) {
            Prompt p;
            p.icon = Prompt::Icon::Information;
            p.caption = u8("Atenção");
            p.text = u8("O banco não foi definido!");
            prompts::ask(p);
            m_database->setFocus();
            return;
        }
        m_intro->setText(u8("Esse procedimento irá atualizar o  banco de dados ") + engineText() + u8(". "));
        m_pages->setCurrentIndex(1);
        m_next->setText(u8("Atualizar"));
        return;
    case 1:
        runUpdate();
        return;
    default:
        accept();
        return;
    }
}

void TfrmAtualizadados::btnCancelarClick()
{
    if (m_running) {
        // the steps are not interrupted: the request ends the program when the run returns
        m_cancelRequested = true;
        return;
    }
    reject();
}

void TfrmAtualizadados::runUpdate()
{
    m_running = true;
    m_next->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString server = m_server->currentText();
    const QString database = m_database->currentText();
    bool ok = false;
    try {
        if (m_ctx.connectToDatabase && !m_ctx.connectToDatabase(server, database)) {
            QApplication::restoreOverrideCursor();
            m_running = false;
            m_failed = true;
            reject();
            return;
        }
        QSqlDatabase db = m_ctx.connection();
        if (m_backup->isChecked()) {
            m_topMessage->setText(u8("Criando backup."));
            m_topMessage->repaint();
            GerarBackup(db, m_ctx.settings ? m_ctx.settings() : db::Settings(), m_backupFolder->text(), database);
        }
        TdmAtualiza2::Options o;
        o.databaseName = database;
        o.versionText = m_ctx.versionText;
        o.registerComputer = m_ctx.registerComputer;
        o.computerParameter = m_ctx.computerParameter;
        TdmAtualiza2(db, *this, o).ExecutarAtualizacao();
        ok = true;
    } catch (const std::exception& e) {
        m_failed = true;
        QApplication::restoreOverrideCursor();
        m_running = false;
        // the run ends here: what was done stays done, the next run resumes
        if (m_ctx.onError)
            m_ctx.onError(e, objectName(), m_next->objectName());
        if (m_cancelRequested)
            reject();
        return;
    }
    QApplication::restoreOverrideCursor();
    m_running = false;
    if (m_cancelRequested) {
        reject();
        return;
    }
    if (ok) {
        m_pages->setCurrentIndex(2);
        m_next->setText(u8("Concluído"));
        m_next->setEnabled(true);
        m_next->setFocus();
    }
}

} // namespace schema
