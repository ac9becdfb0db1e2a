#include "programs/transdal/ui/TfrmMainForm.h"

#include "core/AppPaths.h"
#include "core/Db.h"
#include "core/IniFile.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tparametro.h"
#include "dfe/nfce/NFCeConsole.h"
#include "dfe/nfce/ui/TfrmLoginNFCe.h"
#include "programs/transdal/Scheduler.h"
#include "programs/transdal/TransferRuns.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlRecord>
#include <QSystemTrayIcon>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace transdal;

namespace transdalui {

TfrmExportar::TfrmExportar(TdtmDB& dm, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Exportação"));
    QDir().mkpath(dm.settings().outputFolder);
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("Caminho para Exportação"), this));
    exportaSaida = new QLineEdit(dm.settings().outputFolder, this);
    v->addWidget(exportaSaida);
    v->addWidget(new QLabel(QStringLiteral("Destinatário da Exportação"), this));
    lstLojas = new QListWidget(this);
    const QList<QSqlRecord> rows = db::fetchAll(dm.db(), QStringLiteral("SELECT Codemp, Nomfan FROM Empresas WHERE Codemp <> ? ORDER BY Codemp"), {dm.ownCode()});
    for (const QSqlRecord& r : rows) {
        auto* item = new QListWidgetItem(r.value(0).toString() + QStringLiteral(" - ") + r.value(1).toString(), lstLojas);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    v->addWidget(lstLojas);
    chkTodas = new QCheckBox(QStringLiteral("Todas empresas"), this);
    connect(chkTodas, &QCheckBox::toggled, this, [this](bool on) {
        for (int i = 0; i < lstLojas->count(); ++i)
            lstLojas->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    });
    v->addWidget(chkTodas);
    chkFtp = new QCheckBox(QStringLiteral("Enviar por FTP"), this);
    v->addWidget(chkFtp);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    v->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, [this, &dm] {
        if (exportaSaida->text().trimmed().isEmpty()) {
            prompts::warning(QStringLiteral("Caminho Inválido"));
            reject();
            return;
        }
        if (destinations().isEmpty()) {
            prompts::warning(QStringLiteral("Destinatário Inválido"));
            reject();
            return;
        }
        dm.settings().outputFolder = exportaSaida->text().trimmed();
        done(99);
    });
}

QStringList TfrmExportar::destinations() const
{
    QStringList out;
    for (int i = 0; i < lstLojas->count(); ++i)
        if (lstLojas->item(i)->checkState() == Qt::Checked)
            out.append(lstLojas->item(i)->text().left(4));
    return out;
}

bool TfrmExportar::upload() const
{
    return chkFtp->isChecked();
}

TFormVerificaFTP::TFormVerificaFTP(Console& console, const QStringList& names, const QString& user, QWidget* parent)
    : QDialog(parent, Qt::Tool)
{
    setFixedSize(410, 306);
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("Arquivos disponíveis para Download"), this));
    chkArquivosFTP = new QListWidget(this);
    for (const QString& n : names) {
        auto* item = new QListWidgetItem(n, chkArquivosFTP);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    v->addWidget(chkArquivosFTP);
    lblTotal = new QLabel(QStringLiteral("Total: ") + QLocale(QLocale::Portuguese, QLocale::Brazil).toString(names.size()), this);
    v->addWidget(lblTotal);
    auto* h = new QHBoxLayout;
    auto* download = new QPushButton(QStringLiteral("Download"), this);
    download->setToolTip(QStringLiteral("Baixa Arquivos de Dados"));
    auto* apagar = new QPushButton(QStringLiteral("Apagar"), this);
    apagar->setToolTip(QStringLiteral("Apagar Arquivos do FTP"));
    apagar->setEnabled(false);
    auto* sair = new QPushButton(QStringLiteral("Sair"), this);
    sair->setToolTip(QStringLiteral("Cancela a Operação"));
    h->addWidget(download);
    h->addWidget(apagar);
    h->addWidget(sair);
    v->addLayout(h);
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    connect(download, &QPushButton::clicked, this, [this, &console, user] {
        hide();
        QStringList ticked;
        for (int i = 0; i < chkArquivosFTP->count(); ++i)
            if (chkArquivosFTP->item(i)->checkState() == Qt::Checked)
                ticked.append(chkArquivosFTP->item(i)->text());
        const QStringList errors = console.downloadAndImport(ticked, user, apppaths::programFolder());
        if (errors.isEmpty())
            prompts::info(QStringLiteral("Download concluído com Sucesso."));
        else
            prompts::error(errors.join(QLatin1Char('\n')), QStringLiteral("Operação interrompida"));
        accept();
    });
}

TfrmListaAgendamento::TfrmListaAgendamento(TdtmDB& dm, QWidget* parent) : QDialog(parent), m_dm(dm)
{
    setWindowTitle(QStringLiteral("Agendamentos"));
    resize(760, 360);
    auto* v = new QVBoxLayout(this);
    grid = new QTableWidget(this);
    grid->setColumnCount(6);
    grid->setHorizontalHeaderLabels({QStringLiteral("Título"), QStringLiteral("Próxima execução"), QStringLiteral("Origem"),
                                     QStringLiteral("Destino"), QStringLiteral("Operação"), QStringLiteral("Situação")});
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->horizontalHeader()->setStretchLastSection(true);
    v->addWidget(grid);
    auto* del = new QPushButton(QStringLiteral("Excluir"), this);
    auto* close = new QPushButton(QStringLiteral("Fechar"), this);
    auto* h = new QHBoxLayout;
    h->addStretch();
    h->addWidget(del);
    h->addWidget(close);
    v->addLayout(h);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(del, &QPushButton::clicked, this, [this] {
        const int row = grid->currentRow();
        if (row < 0)
            return;
        if (!prompts::confirm(QStringLiteral("Excluir o agendamento selecionado?"), QString(), false))
            return;
        m_dm.ExcluirAgendamento(grid->item(row, 0)->data(Qt::UserRole).toInt());
        refresh();
    });
    refresh();
}

void TfrmListaAgendamento::refresh()
{
    const QList<QSqlRecord> rows = db::fetchAll(m_dm.db(), QStringLiteral("SELECT * FROM Agendamento ORDER BY Concluido ASC, dataagd ASC"));
    grid->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const QSqlRecord& r = rows[i];
        const int state = r.value(QStringLiteral("Concluido")).toInt();
        const QStringList cells{r.value(QStringLiteral("aliasatividade")).toString(),
                                r.value(QStringLiteral("dataagd")).toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")),
                                r.value(QStringLiteral("idorigem")).toString(), r.value(QStringLiteral("iddestino")).toString(),
                                r.value(QStringLiteral("TipoOp")).toInt() == 1 ? QStringLiteral("Exportar") : QStringLiteral("Importar"),
                                state == 2 ? QStringLiteral("Concluído") : state == 1 ? QStringLiteral("Executando") : QStringLiteral("Aguardando")};
        for (int c = 0; c < cells.size(); ++c)
            grid->setItem(i, c, new QTableWidgetItem(cells[c]));
        grid->item(i, 0)->setData(Qt::UserRole, r.value(QStringLiteral("idagd")).toInt());
    }
}

TfrmMainForm::TfrmMainForm(TNucleo& nucleo, TdtmDB& dm, QWidget* parent)
    : QWidget(parent), m_nucleo(nucleo), m_dm(dm), m_console(dm)
{
    setWindowTitle(QStringLiteral("Transdal"));
    setFixedSize(1000, 339);
    auto* v = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Transdal"), this);
    lblID = new QLabel(this);
    auto* top = new QHBoxLayout;
    top->addWidget(title);
    top->addStretch();
    top->addWidget(lblID);
    v->addLayout(top);

    auto* tables = new QGroupBox(QStringLiteral("Tabelas"), this);
    auto* g = new QGridLayout(tables);
    const bool branch = !m_console.isCentral();
    for (int i = 0; i < kGroupCount; ++i) {
        checks[size_t(i)] = new QCheckBox(Console::caption(i), tables);
        if (i == Backup)
            checks[size_t(i)]->hide();
        else
            g->addWidget(checks[size_t(i)], (i < Backup ? i : i - 1) / 6, (i < Backup ? i : i - 1) % 6);
        if (branch && Console::disabledAtBranch(i))
            checks[size_t(i)]->setEnabled(false);
    }
    v->addWidget(tables);

    auto* period = new QHBoxLayout;
    dtInicio = new QDateTimeEdit(QDateTime(QDate::currentDate().addDays(-m_nucleo.parametro().GetDiasExportacao()), QTime(0, 0)), this);
    dtFim = new QDateTimeEdit(QDateTime(QDate::currentDate(), QTime(23, 59)), this);
    period->addWidget(new QLabel(QStringLiteral("Data Inicio"), this));
    period->addWidget(dtInicio);
    period->addWidget(new QLabel(QStringLiteral("Data Fim"), this));
    period->addWidget(dtFim);
    period->addStretch();
    v->addLayout(period);

    auto* buttons = new QHBoxLayout;
    auto add = [&](const QString& caption, void (TfrmMainForm::*slot)()) {
        auto* b = new QPushButton(caption, this);
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, slot] {
            try {
                (this->*slot)();
            } catch (const std::exception& e) {
                m_dm.writeError(userName, QString::fromUtf8(e.what()));
                prompts::error(QString::fromUtf8(e.what()), QStringLiteral("Operação interrompida"));
                m_dm.setStatus(QString());
            }
        });
    };
    add(QStringLiteral("Exportar"), &TfrmMainForm::btnExportaClick);
    add(QStringLiteral("Importar"), &TfrmMainForm::btnImportaClick);
    add(QStringLiteral("Enviar para Filiais"), &TfrmMainForm::btnCentralEnviarClick);
    add(QStringLiteral("Receber das Filiais"), &TfrmMainForm::btnCentralReceberClick);
    add(QStringLiteral("Enviar P/ Central"), &TfrmMainForm::btnFilialEnviarClick);
    add(QStringLiteral("Receber da Central"), &TfrmMainForm::btnFilialReceberClick);
    auto* agenda = new QPushButton(QStringLiteral("Agenda"), this);
    buttons->addWidget(agenda);
    connect(agenda, &QPushButton::clicked, this, [this] {
        tmrAgendamento->stop();
        TfrmListaAgendamento list(m_dm, this);
        list.exec();
        tmrAgendamento->start();
    });
    v->addLayout(buttons);

    lblMainStatus = new QLabel(this);
    lblMainStatus->hide();
    progress = new QProgressBar(this);
    progress->hide();
    v->addWidget(lblMainStatus);
    v->addWidget(progress);
    m_dm.status = [this](const QString& text) {
        lblMainStatus->setText(text);
        lblMainStatus->setVisible(!text.isEmpty());
        progress->setVisible(!text.isEmpty());
        progress->setValue(text.isEmpty() ? 0 : (progress->value() + 5) % 100);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };

    tray = new QSystemTrayIcon(QApplication::windowIcon(), this);
    auto* menu = new QMenu(this);
    menu->addAction(QStringLiteral("Abrir "), this, [this] { show(); });
    menu->addAction(QStringLiteral("Finalizar"), qApp, &QCoreApplication::quit);
    tray->setContextMenu(menu);
    connect(tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        if (r == QSystemTrayIcon::DoubleClick)
            show();
    });
    tray->show();

    tmrAgendamento = new QTimer(this);
    tmrAgendamento->setInterval(10000);
    connect(tmrAgendamento, &QTimer::timeout, this, &TfrmMainForm::tick);
    tmrAgendamento->start();
}

GroupFlags TfrmMainForm::flags() const
{
    GroupFlags f{};
    for (int i = 0; i < kGroupCount; ++i)
        f[size_t(i)] = checks[size_t(i)]->isChecked() && checks[size_t(i)]->isEnabled();
    return f;
}

void TfrmMainForm::tick()
{
    tmrAgendamento->stop();
    try {
        tickSchedule(m_dm, QDateTime::currentDateTime(), m_nucleo.parametro().GetDiasExportacao(), apppaths::programFolder());
    } catch (const std::exception& e) {
        m_dm.writeError(QStringLiteral("AGENDAMENTO"), QString::fromUtf8(e.what()));
    }
    tmrAgendamento->start();
}

void TfrmMainForm::btnExportaClick()
{
    TfrmExportar dlg(m_dm, this);
    if (dlg.exec() != 99)
        return;
    m_console.exportTo(dlg.destinations(), flags(), dtInicio->dateTime(), dtFim->dateTime(), userName, dlg.upload());
    if (tray)
        tray->showMessage(QStringLiteral("Transdal"), QStringLiteral("Exportação Finalizada"), QSystemTrayIcon::Information, 5000);
}

void TfrmMainForm::btnImportaClick()
{
    const QString start = QDir(m_dm.settings().outputFolder).exists() ? m_dm.settings().outputFolder : QDir::rootPath();
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Importar"), start, m_console.importFilter());
    if (path.isEmpty())
        return;
    const QString name = QFileInfo(path).fileName();
    const QString refusal = m_console.importRefusal(name);
    if (!refusal.isEmpty()) {
        prompts::warning(refusal);
        return;
    }
    ImportRequest r;
    r.path = path;
    r.firstCode = name.left(4);
    r.secondCode = name.mid(5, 4);
    r.user = userName;
    r.interactive = true;
    r.programFolder = apppaths::programFolder();
    runImport(r);
}

void TfrmMainForm::btnCentralEnviarClick()
{
    if (const QString refusal = m_console.centralOnlyRefusal(); !refusal.isEmpty()) {
        prompts::info(refusal);
        return;
    }
    m_console.sendToBranches(dtInicio->dateTime(), dtFim->dateTime(), userName);
}

void TfrmMainForm::btnCentralReceberClick()
{
    if (const QString refusal = m_console.centralOnlyRefusal(); !refusal.isEmpty()) {
        prompts::info(refusal);
        return;
    }
    receiveFromFtp();
}

void TfrmMainForm::btnFilialEnviarClick()
{
    m_console.sendToCentral(dtInicio->dateTime(), dtFim->dateTime(), userName);
}

void TfrmMainForm::btnFilialReceberClick()
{
    receiveFromFtp();
}

void TfrmMainForm::receiveFromFtp()
{
    const QStringList names = m_console.receivable(userName);
    if (names.isEmpty()) {
        prompts::info(QStringLiteral("Nenhum arquivo de atualização para receber."));
        return;
    }
    TFormVerificaFTP dlg(m_console, names, userName, this);
    dlg.exec();
}

void TfrmMainForm::runImport(const ImportRequest& r)
{
    TImportaTabelas run(m_dm, r);
    if (!run.error().isEmpty())
        prompts::error(run.error(), QStringLiteral("Operação interrompida"));
    else
        prompts::info(QStringLiteral("Importação Concluída!\n\n") + run.summary());
}

void TfrmMainForm::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (m_loggedIn)
        return;
    nfce::ConsoleAccess access;
    access.mode = 2;
    access.requestNumber = 7;
    access.rightKey = QStringLiteral("Transdal");
    nfceui::TfrmLoginNFCe login(m_nucleo, access, this);
    login.exec();
    if (!access.accessGranted) {
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        return;
    }
    m_loggedIn = true;
    userName = access.userName;
    lblID->setText(m_dm.ownCode());
}

void TfrmMainForm::closeEvent(QCloseEvent* e)
{
    const QString ini = QDir(apppaths::programFolder()).filePath(QStringLiteral("config.ini"));
    try {
        WriteIniValues(ini, {{QStringLiteral("datamovconfig"), QStringLiteral("dirsaida"), m_dm.settings().outputFolder}});
    } catch (const std::exception&) {
        // the folder stays as it was; nothing else depends on it
    }
    e->accept();
    QCoreApplication::quit();
}

} // namespace transdalui
