#include "programs/guardix/ui/TfrmBackup.h"

#include "core/Prompt.h"
#include "core/ui/FormKeys.h"
#include "core/ui/TextBoxGuard.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace guardixui {

namespace {

QLineEdit* upperEdit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    coreui::typeInCapitals(e);
    return e;
}

} // namespace

// ---------------------------------------------------------------- settings

TfrmConfigbackup::TfrmConfigbackup(const QString& settingsPath, QWidget* parent) : QDialog(parent), m_path(settingsPath)
{
    setObjectName(u"frmConfigbackup"_s);
    setWindowTitle(u"Configurações"_s);
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QGridLayout;
    txtServidor = upperEdit(this, "txtServidor");
    txtBancoDados = upperEdit(this, "txtBancoDados");
    fields->addWidget(new QLabel(u"Servidor"_s, this), 0, 0);
    fields->addWidget(txtServidor, 0, 1);
    fields->addWidget(new QLabel(u"Banco de dados"_s, this), 1, 0);
    fields->addWidget(txtBancoDados, 1, 1);
    layout->addLayout(fields);
    layout->addWidget(new QLabel(u"Horário para backup"_s, this));
    auto* hours = new QGridLayout;
    for (int i = 0; i < 24; ++i) {
        ckTempo[i] = new QCheckBox(QString::number(i + 1).rightJustified(2, u'0') + u":00"_s, this);
        ckTempo[i]->setObjectName(u"ckTempo"_s + QString::number(i + 1));
        hours->addWidget(ckTempo[i], i / 6, i % 6);
    }
    layout->addLayout(hours);
    ckSenha = new QCheckBox(u"Senha Padrão"_s, this);
    layout->addWidget(ckSenha);
    layout->addWidget(new QLabel(u"Caminho armazenar o BACKUP"_s, this));
    auto* folder = new QHBoxLayout;
    JvDirectoryEdit1 = new QLineEdit(this);
    JvDirectoryEdit1->setObjectName(u"JvDirectoryEdit1"_s);
    auto* browse = new QPushButton(u"..."_s, this);
    folder->addWidget(JvDirectoryEdit1, 1);
    folder->addWidget(browse);
    layout->addLayout(folder);
    // the "..." beside the folder box: reached by Tab and F4 in the box,
    // passed by Enter
    formkeys::pickerButton(browse, JvDirectoryEdit1);
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString d = QFileDialog::getExistingDirectory(this, u"Caminho armazenar o BACKUP"_s, JvDirectoryEdit1->text());
        if (!d.isEmpty())
            JvDirectoryEdit1->setText(QDir::toNativeSeparators(d));
    });
    layout->addWidget(new QLabel(u"Padrão para Nome do Backup"_s, this));
    cbPadraoNomeArquivo = new QComboBox(this);
    cbPadraoNomeArquivo->addItems(guardix::NamingRuleTexts());
    layout->addWidget(cbPadraoNomeArquivo);
    ckCompactar = new QCheckBox(u"Compactar Backup"_s, this);
    layout->addWidget(ckCompactar);
    auto* buttons = new QHBoxLayout;
    btnSalvar = new QPushButton(u"Salvar"_s, this);
    btnCancelar = new QPushButton(u"Cancelar"_s, this);
    buttons->addStretch();
    buttons->addWidget(btnSalvar);
    buttons->addWidget(btnCancelar);
    layout->addLayout(buttons);
    connect(btnSalvar, &QPushButton::clicked, this, &TfrmConfigbackup::Save);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Enter walks the boxes; the folder choice and "Salvar" go when pressed
    formkeys::EnterMovesOn(this);
    Load();
}

void TfrmConfigbackup::Load()
{
    const guardix::BackupSettings s = guardix::ReadSettings(m_path).value_or(guardix::BackupSettings{});
    txtServidor->setText(s.server);
    txtBancoDados->setText(s.database);
    for (int i = 0; i < 24; ++i)
        ckTempo[i]->setChecked(s.schedule[size_t(i)]);
    ckSenha->setChecked(s.defaultPassword);
    JvDirectoryEdit1->setText(s.destination);
    cbPadraoNomeArquivo->setCurrentIndex(s.namingRule >= 0 && s.namingRule <= 3 ? s.namingRule : 0);
    ckCompactar->setChecked(s.compress);
    txtServidor->setFocus();
}

void TfrmConfigbackup::Save()
{
    guardix::BackupSettings s;
    s.server = txtServidor->text().toUpper();
    s.database = txtBancoDados->text().toUpper();
    for (int i = 0; i < 24; ++i)
        s.schedule[size_t(i)] = ckTempo[i]->isChecked();
    s.defaultPassword = ckSenha->isChecked();
    s.unit = u"c"_s;
    s.destination = JvDirectoryEdit1->text();
    s.namingRule = cbPadraoNomeArquivo->currentIndex();
    s.compress = ckCompactar->isChecked();
    const QString refusal = guardix::WriteSettings(m_path, s);
    if (!refusal.isEmpty())
        prompts::warning(refusal);
    accept();
}

// ---------------------------------------------------------------- main form

TfrmBackup::TfrmBackup(db::Settings connection, const QString& folder, QWidget* parent)
    : QWidget(parent), m_connection(std::move(connection)), m_folder(folder)
{
    setObjectName(u"frmBackup"_s);
    setWindowTitle(u"Backup"_s);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(u"BACKUP"_s, this);
    title->setStyleSheet(u"font: bold 18px;"_s);
    layout->addWidget(title);
    auto* fields = new QGridLayout;
    auto* bankLabel = new QPushButton(u"Banco"_s, this);
    bankLabel->setFlat(true);
    txtBanco = new QLineEdit(this);
    txtBanco->setObjectName(u"txtBanco"_s);
    txtBanco->setReadOnly(true);
    lbacaminho = new QLabel(this);
    lbacaminho->setObjectName(u"lbacaminho"_s);
    lblAviso = new QLabel(this);
    lblAviso->setObjectName(u"lblAviso"_s);
    fields->addWidget(bankLabel, 0, 0);
    fields->addWidget(txtBanco, 0, 1);
    fields->addWidget(new QLabel(u"Destino"_s, this), 1, 0);
    fields->addWidget(lbacaminho, 1, 1);
    layout->addLayout(fields);
    layout->addWidget(lblAviso);
    auto* buttons = new QHBoxLayout;
    btnIns = new QPushButton(u"Minimizar"_s, this);
    btnEdt = new QPushButton(u"Configurar"_s, this);
    btnSair = new QPushButton(u"Sair"_s, this);
    btnGerar = new QPushButton(u"Executar"_s, this);
    for (QPushButton* b : {btnIns, btnEdt, btnSair, btnGerar})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    status = new QStatusBar(this);
    statusDate = new QLabel(this);
    statusTime = new QLabel(this);
    status->addWidget(statusDate);
    status->addWidget(statusTime);
    status->addPermanentWidget(new QLabel(u"B150"_s, this));
    layout->addWidget(status);

    connect(btnIns, &QPushButton::clicked, this, &TfrmBackup::ToTray);
    connect(bankLabel, &QPushButton::clicked, this, &TfrmBackup::ToTray);
    connect(btnEdt, &QPushButton::clicked, this, &TfrmBackup::openSettings);
    connect(btnSair, &QPushButton::clicked, qApp, &QApplication::quit);
    connect(btnGerar, &QPushButton::clicked, this, [this] { Run(QDateTime::currentDateTime()); });

    showSettings = [](TfrmConfigbackup& d) { d.exec(); };

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { Tick(QDateTime::currentDateTime()); });

    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        m_tray = new QSystemTrayIcon(style()->standardIcon(QStyle::SP_DriveHDIcon), this);
        m_tray->setToolTip(u"Guardix - backup do banco de dados"_s);
        auto* menu = new QMenu(this);
        menu->addAction(u"Abrir"_s, this, &TfrmBackup::FromTray);
        menu->addAction(u"Fazer backup"_s, this, [this] { Run(QDateTime::currentDateTime()); });
        menu->addAction(u"Sair e fechar"_s, qApp, &QApplication::quit);
        m_tray->setContextMenu(menu);
        connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
            if (r == QSystemTrayIcon::Trigger)
                FromTray();
        });
    }
}

QString TfrmBackup::settingsPath() const
{
    return QDir(m_folder).filePath(u"backup.txt"_s);
}

void TfrmBackup::showSettingsValues()
{
    txtBanco->setText(m_settings.database);
    lbacaminho->setText(m_settings.destination);
}

void TfrmBackup::openSettings()
{
    TfrmConfigbackup d(settingsPath(), this);
    showSettings(d);
    m_settings = guardix::ReadSettings(settingsPath()).value_or(m_settings);
    showSettingsValues();
}

void TfrmBackup::Start()
{
    if (guardix::ArchiverPath().isEmpty())
        prompts::warning(guardix::ArchiverMissingText());
    if (const auto s = guardix::ReadSettings(settingsPath()))
        m_settings = *s;
    else
        prompts::warning(u"Não encontrou : backup.txt"_s);
    showSettingsValues();
    Timer1->start();
    if (guardix::IsComplete(m_settings)) {
        QTimer::singleShot(1000, this, &TfrmBackup::ToTray);
    } else {
        prompts::warning(u"Cadastro de informação não estão completos, preencha por favor!"_s);
        openSettings();
    }
}

void TfrmBackup::Tick(const QDateTime& now)
{
    statusDate->setText(now.toString(u"dd/MM/yyyy"_s));
    statusTime->setText(now.toString(u"HH:mm:ss"_s));
    if (const auto s = guardix::ReadSettings(settingsPath()))
        m_settings = *s;
    // one run per scheduled hour, however the ticks fall
    const QString stamp = now.toString(u"yyyyMMddHH"_s);
    if (!m_running && stamp != m_lastScheduled && guardix::IsDue(m_settings, now.time())) {
        m_lastScheduled = stamp;
        Run(now);
    }
}

bool TfrmBackup::Run(const QDateTime& when)
{
    if (m_running)
        return false;
    m_running = true;
    Timer1->stop();
    if (const auto s = guardix::ReadSettings(settingsPath()))
        m_settings = *s;
    showSettingsValues();
    btnGerar->setEnabled(false);
    bool done = false;
    try {
        guardix::RunBackup(m_connection, m_settings, QDir(m_folder).filePath(u"bkp"_s), when, [this](const QString& text) {
            lblAviso->setText(text);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
        done = true;
    } catch (const std::exception& e) {
        lblAviso->setText(u"Backup não realizado."_s);
        prompts::error(QString::fromUtf8(e.what()));
    }
    btnGerar->setEnabled(true);
    Timer1->start();
    m_running = false;
    return done;
}

void TfrmBackup::ToTray()
{
    if (m_tray) {
        m_tray->show();
        hide();
    } else {
        showMinimized();
    }
}

void TfrmBackup::FromTray()
{
    if (m_tray)
        m_tray->hide();
    showNormal();
    raise();
    activateWindow();
}

void TfrmBackup::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange && isMinimized() && m_tray)
        QTimer::singleShot(0, this, &TfrmBackup::ToTray);
}

} // namespace guardixui
