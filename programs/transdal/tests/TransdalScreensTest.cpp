// The data-movement dialogs over a store's database: the schedule editor
// saves what it plans and refuses a past date; the list shows the rows; the
// export dialog refuses an export without destination.

#include "backoffice/testing/BackOfficeFixture.h"
#include "backoffice/shell/FirstAdministrator.h"
#include "backoffice/shell/ui/ErrorHandler.h"
#include "core/IniFile.h"
#include "core/TdtmSistema.h"
#include "programs/transdal/Package.h"
#include "programs/transdal/Scheduler.h"
#include "core/Db.h"
#include "core/testing/ScriptedResponder.h"
#include "core/testing/TestDatabase.h"
#include "core/Tconexao.h"
#include "core/TNucleo.h"
#include "nfce/ui/TfrmLoginNFCe.h"
#include "programs/transdal/SingleInstance.h"
#include "programs/transdal/ui/TFormSelecionaServidor.h"
#include "programs/transdal/ui/TfrmMainForm.h"
#include "schema/CreateDatabase.h"
#include "schema/testing/TableRows.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTimer>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTableView>
#include <QTableWidget>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QThread>
#include <QTimeEdit>

#include <gtest/gtest.h>

#include <memory>

#include <unistd.h>

using namespace transdal;
using namespace transdalui;

namespace {

QString S(const char* s)
{
    return QString::fromUtf8(s);
}

QPushButton* button(QWidget& w, const QString& text)
{
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// A new database with this store (0001) and store 0003, and this store's
// data module writing into the folder's "saida".
struct TwoCompanies {
    TwoCompanies()
    {
        for (const char* c : {"0001", "0003"})
            testrows::insert(test.db(), S("Empresas"), {{S("Codemp"), S(c)}, {S("Nomfan"), S("LOJA ") + S(c)}, {S("Razsoc"), S("RAZAO ") + S(c)}});
        settings.ownCode = S("0001");
        settings.outputFolder = dir.filePath(S("saida"));
        dm = std::make_unique<TdtmDB>(test.db(), settings);
    }
    testdb::TestDatabase test{S("current"), [](QSqlDatabase d) { schema::createCurrentDatabase(d); }};
    QTemporaryDir dir;
    Settings settings;
    std::unique_ptr<TdtmDB> dm;
};

} // namespace

TEST(TransdalScreens, ScheduleEditorListAndExportDialog)
{
    TwoCompanies store;
    testdb::TestDatabase& test = store.test;
    const Settings& settings = store.settings;
    TdtmDB& dm = *store.dm;
    ScopedResponder responder;

    TFormAgendamento editor(dm, TAgendamento{}, nullptr);
    editor.edtAlias->setText(S("vendas diárias"));
    editor.cmbDestino->setCurrentIndex(1);
    // changing the operation with no table ticked says so
    editor.cmbOperacao->setCurrentIndex(1);
    EXPECT_EQ(responder->lastText(), S("Nenhuma tabela selecionada. Selecione as tabelas a serem exportadas para continuar."));
    EXPECT_EQ(responder->shown().size(), 1);
    editor.groups[Produtos]->setChecked(true);
    editor.cmbOperacao->setCurrentIndex(0);
    editor.cmbOperacao->setCurrentIndex(1);
    EXPECT_EQ(responder->shown().size(), 1) << "a ticked table needs no warning";
    editor.groups[Produtos]->setChecked(false);
    // every box has its own date and a time under its own caption
    const char* const captions[4] = {"a Partir das", "Ocorre às", "Início da tarefa", "às"};
    for (int b = 0; b < 4; ++b) {
        ASSERT_NE(editor.dates[size_t(b)], nullptr);
        EXPECT_EQ(editor.dates[size_t(b)]->parentWidget(), editor.boxes[size_t(b)]);
        EXPECT_EQ(editor.times[size_t(b)]->parentWidget(), editor.boxes[size_t(b)]);
        EXPECT_EQ(editor.timeCaptions[size_t(b)]->text(), S(captions[b]));
    }
    EXPECT_EQ(editor.dates[3]->minimumDate(), QDate::currentDate()) << "the once date cannot be before today";
    editor.cmbFrequencia->setCurrentIndex(0);
    EXPECT_EQ(editor.lblMinutos->text(), S("Minutos."));
    editor.edtMinutos->setText(S("1"));
    EXPECT_EQ(editor.lblMinutos->text(), S("Minuto."));
    // each frequency shows its own box only
    for (int f : {1, 2, 3, 0}) {
        editor.cmbFrequencia->setCurrentIndex(f);
        for (int b = 0; b < 4; ++b)
            EXPECT_EQ(!editor.boxes[size_t(b)]->isHidden(), b == f) << f << " " << b;
    }
    EXPECT_EQ(editor.lblSemanas->text(), S("semana."));
    editor.edtMeses->setText(S("3"));
    EXPECT_EQ(editor.lblMeses->text(), S("meses."));
    editor.edtMinutos->setText(S("2000"));
    editor.groups[Vendas]->setChecked(true);
    editor.dates[0]->setDate(QDate::currentDate().addDays(-1));
    editor.btnAddAgendamentoClick();
    EXPECT_EQ(responder->lastText(), S("Data inválida: Agendamento anterior a data atual"));
    EXPECT_EQ(db::scalar(test.db(), S("SELECT COUNT(*) FROM Agendamento")).toInt(), 0);
    EXPECT_EQ(editor.edtMinutos->text(), S("1440"));

    editor.dates[0]->setDate(QDate::currentDate().addDays(1));
    editor.btnAddAgendamentoClick();
    ASSERT_EQ(db::scalar(test.db(), S("SELECT COUNT(*) FROM Agendamento")).toInt(), 1);
    EXPECT_EQ(db::scalar(test.db(), S("SELECT aliasatividade FROM Agendamento")).toString(), S("VENDAS DIÁRIAS"));
    EXPECT_EQ(db::scalar(test.db(), S("SELECT iddestino FROM Agendamento")).toString(), S("0003"));
    EXPECT_EQ(db::scalar(test.db(), S("SELECT tbVendas FROM Agendamento")).toInt(), 1);
    // editing plans it again from today, at the schedule's own time
    {
        const std::optional<QSqlRecord> row = db::fetchOne(test.db(), S("SELECT * FROM Agendamento"));
        ASSERT_TRUE(row);
        const TAgendamento saved = scheduleFromRecord(*row);
        TFormAgendamento again(dm, saved, nullptr);
        EXPECT_EQ(again.cmbFrequencia->currentIndex(), 0);
        EXPECT_EQ(again.dates[0]->date(), QDate::currentDate());
        EXPECT_EQ(again.times[0]->time().toString(S("HH:mm")), saved.dataagd.time().toString(S("HH:mm")));
        EXPECT_EQ(again.edtMinutos->text(), S("1440"));
    }

    TfrmListaAgendamento list(dm, nullptr);
    ASSERT_EQ(list.grid->rowCount(), 1);
    EXPECT_EQ(list.grid->item(0, 3)->text(), S("Exportação"));
    EXPECT_EQ(list.grid->item(0, 5)->text(), S("Diário"));
    EXPECT_EQ(list.grid->item(0, 7)->text(), S("Aguardando execução"));
    // a clicked title turns bold, the others stay normal, the rows stay put
    for (int clicked : {2, 6}) {
        emit list.grid->horizontalHeader()->sectionClicked(clicked);
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(list.grid->horizontalHeaderItem(c)->font().bold(), c == clicked) << clicked << " " << c;
    }
    EXPECT_EQ(list.grid->item(0, 3)->text(), S("Exportação"));
    responder->yes();
    list.grid->selectRow(0);
    button(list, S("Apaga Agendamento"))->click();
    EXPECT_EQ(db::scalar(test.db(), S("SELECT COUNT(*) FROM Agendamento")).toInt(), 0);

    TfrmExportar exportar(dm, nullptr);
    EXPECT_TRUE(QDir(settings.outputFolder).exists()) << "opening the dialog creates the folder";
    ASSERT_EQ(exportar.lstLojas->count(), 1);
    button(exportar, S("OK"))->click();
    EXPECT_EQ(responder->lastText(), S("Destinatário Inválido"));
    EXPECT_NE(exportar.result(), 99);
    exportar.chkTodas->setChecked(true);
    EXPECT_EQ(exportar.destinations(), QStringList{S("0003")});
}

// The schedule list opens with its first row marked, so "Apaga
// Agendamento" acts on the row the user sees; after a delete the next row
// is marked; the "Recorrente" box only shows the flag.
TEST(TransdalScreens, TheScheduleListDeletesTheMarkedRowAndItsBoxOnlyShows)
{
    testdb::TestDatabase test(S("current"), [](QSqlDatabase d) { schema::createCurrentDatabase(d); });
    Settings settings;
    settings.ownCode = S("0001");
    TdtmDB dm(test.db(), settings);
    ScopedResponder responder;
    const QDateTime now = QDateTime::currentDateTime();
    for (int i : {1, 2, 3}) {
        TAgendamento a;
        a.title = S("tarefa %1").arg(i);
        a.kind = 3;
        a.operation = 1;
        a.dataagd = a.datafim = now.addDays(i);
        a.datainicio = QDateTime(now.date(), QTime(0, 0));
        SalvarAgendamento(test.db(), a, now);
    }
    TfrmListaAgendamento list(dm, nullptr);
    ASSERT_EQ(list.grid->rowCount(), 3);
    EXPECT_EQ(list.grid->currentRow(), 0);
    EXPECT_FALSE(list.grid->item(0, 4)->flags() & Qt::ItemIsUserCheckable) << "the box is not the user's to tick";
    EXPECT_EQ(list.grid->item(0, 5)->text(), QString()) << "a once schedule has no recurrence kind";

    list.grid->selectRow(1);
    responder->yes();
    button(list, S("Apaga Agendamento"))->click();
    EXPECT_EQ(responder->lastText(), S("Tem certeza que deseja excluir este agendamento?"));
    ASSERT_EQ(list.grid->rowCount(), 2);
    EXPECT_EQ(list.grid->item(0, 1)->text(), S("TAREFA 1"));
    EXPECT_EQ(list.grid->item(1, 1)->text(), S("TAREFA 3"));
    EXPECT_EQ(list.grid->currentRow(), 1) << "the row after the deleted one";
    responder->yes();
    button(list, S("Apaga Agendamento"))->click();
    responder->yes();
    button(list, S("Apaga Agendamento"))->click();
    EXPECT_EQ(list.grid->rowCount(), 0);
    // an empty list asks and does nothing
    responder->clear();
    responder->yes();
    button(list, S("Apaga Agendamento"))->click();
    EXPECT_EQ(responder->shown().size(), 1);
}

// Enter in the schedule editor walks its boxes, saving nothing until
// "Criar" is pressed; in the export dialog it goes from the folder to the
// stores instead of closing the dialog with a refusal.
TEST(TransdalScreens, EnterWalksTheScheduleEditorAndTheExportDialog)
{
    TwoCompanies store;
    testdb::TestDatabase& test = store.test;
    TdtmDB& dm = *store.dm;
    ScopedResponder responder;
    const auto enter = [](QWidget* w) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &press);
        QCoreApplication::processEvents();
    };
    {
        TFormAgendamento editor(dm, TAgendamento{}, nullptr);
        editor.show();
        QApplication::setActiveWindow(&editor);
        editor.edtAlias->setFocus();
        editor.edtAlias->setText(S("vendas"));
        enter(editor.edtAlias);
        EXPECT_EQ(QApplication::focusWidget(), editor.cmbDestino);
        enter(editor.cmbDestino);
        EXPECT_EQ(QApplication::focusWidget(), editor.edtPasta);
        for (int i = 0; i < 6; ++i)
            enter(QApplication::focusWidget());
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(db::scalar(test.db(), S("SELECT COUNT(*) FROM Agendamento")).toInt(), 0) << "Enter saved the schedule";
        EXPECT_TRUE(responder->shown().isEmpty()) << responder->lastText().toStdString();
    }
    TfrmExportar exportar(dm, nullptr);
    exportar.show();
    QApplication::setActiveWindow(&exportar);
    exportar.exportaSaida->setFocus();
    enter(exportar.exportaSaida);
    EXPECT_TRUE(exportar.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), exportar.lstLojas);
    EXPECT_TRUE(responder->shown().isEmpty()) << responder->lastText().toStdString();
}

// The console has an icon for its tray entry, and where no notification
// area exists the runs' notices reach its status line.
class TransdalConsoleScreen : public BackOfficeTest {
protected:
    // Stores 0001 (this one) and 0003 (the central) and the data module
    // of this store, writing into the folder's "saida".
    std::unique_ptr<TdtmDB> twoStores(const QTemporaryDir& dir)
    {
        for (const char* c : {"0001", "0003"})
            insertRow(S("Empresas"), {{S("Codemp"), S(c)}, {S("Nomfan"), S("LOJA ") + S(c)}});
        Settings settings;
        settings.ownCode = S("0001");
        settings.outputFolder = dir.filePath(S("saida"));
        auto dm = std::make_unique<TdtmDB>(db(), settings);
        dm->retryPauseMs = 0;
        dm->centralCode = S("0003");
        dm->chainKey = "chave da rede de lojas de teste";
        return dm;
    }
};

TEST_F(TransdalConsoleScreen, TheConsoleHasAnIconAndNoticesWithoutATray)
{
    Settings settings;
    settings.ownCode = S("0001");
    TdtmDB dm(db(), settings);
    TfrmMainForm console(nucleo(), dm);
    EXPECT_FALSE(console.windowIcon().isNull());
    ASSERT_NE(console.tray, nullptr);
    EXPECT_FALSE(console.tray->icon().isNull());
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable()) << "offscreen has no notification area";
    EXPECT_FALSE(console.tray->isVisible());
    dm.notify(S("Exportação iniciada"));
    EXPECT_EQ(console.lblMainStatus->text(), S("Exportação iniciada"));
    EXPECT_FALSE(console.lblMainStatus->isHidden());

    // an import's origin, destination and period show on the status line
    // while it runs and go when it ends
    dm.setImportLabels(S("Origem: 0003 - LOJA 3"), S("Destino: 0001"), QString());
    EXPECT_EQ(console.lblMainStatusOrigem->text(), S("Origem: 0003 - LOJA 3"));
    EXPECT_FALSE(console.lblMainStatusOrigem->isHidden());
    EXPECT_FALSE(console.lblMainStatusDestino->isHidden());
    EXPECT_TRUE(console.lblMainStatusPeriodo->isHidden()) << "no period without both dates";
    dm.setImportLabels(QString(), QString(), QString());
    for (QLabel* l : {console.lblMainStatusOrigem, console.lblMainStatusDestino, console.lblMainStatusPeriodo})
        EXPECT_TRUE(l->isHidden());
}

// The console's window: its year label and the build in the status bar's
// right panel, the period in Brazilian form; a run started from it moves the progress bar in steps of 5
// of 1000, shown as a whole percentage, without the start notice, and the
// bar is hidden and back at 0 when the run ends.
TEST_F(TransdalConsoleScreen, TheConsoleShowsItsYearItsBuildAndTheProgressOfARun)
{
    QTemporaryDir dir;
    const std::unique_ptr<TdtmDB> store = twoStores(dir);
    TdtmDB& dm = *store;
    const Settings& settings = dm.settings();
    TfrmMainForm console(nucleo(), dm);

    QStringList labels;
    for (const QLabel* l : console.findChildren<QLabel*>())
        labels << l->text();
    EXPECT_TRUE(labels.contains(S("2019"))) << labels.join(S(" | ")).toStdString();
    const QStatusBar* bar = console.findChild<QStatusBar*>();
    ASSERT_NE(bar, nullptr);
    QStringList panels;
    for (const QLabel* l : bar->findChildren<QLabel*>())
        panels << l->text();
    EXPECT_TRUE(panels.contains(S("B150    "))) << panels.join(S(" | ")).toStdString();

    // the period in Brazilian form: today at 23:59 its end
    EXPECT_EQ(console.dtFim->text().toStdString(), QDate::currentDate().toString(S("dd/MM/yyyy")).toStdString() + " 23:59");

    ASSERT_NE(console.progress, nullptr);
    EXPECT_EQ(console.progress->maximum(), 1000);
    QList<int> values;
    QStringList texts;
    QObject::connect(console.progress, &QProgressBar::valueChanged, [&](int v) {
        values << v;
        texts << console.progress->text();
    });
    const auto shown = dm.notice;
    QStringList notices;
    dm.notice = [&](const QString& t) {
        notices << t;
        shown(t);
    };
    console.btnFilialEnviarClick();
    QList<int> steps;
    for (int v = 5; v <= 95; v += 5)
        steps << v;
    steps << 0;
    EXPECT_EQ(values, steps);
    EXPECT_EQ(texts.value(0).toStdString(), "0%");
    EXPECT_EQ(texts.value(18).toStdString(), "9%");
    EXPECT_TRUE(console.progress->isHidden());
    EXPECT_EQ(notices.join(S(" | ")).toStdString(), "Exportação Finalizada") << "the console's sends start quietly";
    EXPECT_EQ(QDir(settings.outputFolder).entryList({S("0001-0003-*.datmov")}, QDir::Files).size(), 1);
}

// The console's timer runs a recurring export for the period kept in the
// schedule's row (from one minute after the previous run, less the days of
// DiasExportacao) and keeps in the row the start of the next one. A
// scheduled export that fails reaches the program's error handler, as one
// started from a button: logged, shown, the status line cleared and the
// timer going on.
TEST_F(TransdalConsoleScreen, TheTimersExportCoversTheKeptPeriodAndAFailureIsShown)
{
    setParameter(S("DiasExportacao"), 3);
    QTemporaryDir dir;
    const std::unique_ptr<TdtmDB> store = twoStores(dir);
    TdtmDB& dm = *store;
    TfrmMainForm console(nucleo(), dm);
    TdtmSistema log(nucleo());
    errors::ErrorHandler handler(nucleo(), log);
    handler.reconnect = [] { return false; };
    handler.systemName = [] { return S("Transdal"); };
    handler.install();

    const auto schedule = [&](const QString& folder) {
        TAgendamento a;
        a.title = S("vendas para a central");
        a.kind = 0;
        a.recurrent = true;
        a.diasinc = 90.0 / 1440;
        a.operation = 1;
        a.origin = S("0001");
        a.destination = S("0003");
        a.folder = folder;
        a.groups[Vendas] = true;
        const QDateTime now = QDateTime::currentDateTime();
        a.dataagd = now.addMSecs(300);
        // the previous run left the start of this run's period
        a.datainicio = QDateTime(QDate(2026, 12, 1), QTime(0, 0));
        a.datafim = a.dataagd;
        a.proximaatividade = ProximaExecucao(a);
        const int id = SalvarAgendamento(db(), a, now);
        while (QDateTime::currentDateTime() <= a.dataagd)
            QThread::msleep(50);
        return std::pair{id, a.dataagd};
    };

    const QString folder = dir.filePath(S("agendada"));
    const auto [id, ran] = schedule(folder);
    console.tick();
    const QStringList packages = QDir(folder).entryList({S("0001-0003-*.datmov")}, QDir::Files);
    ASSERT_EQ(packages.size(), 1) << responder->texts().join(S(" | ")).toStdString();
    const QString unpacked = dir.filePath(S("lida"));
    readPackage(QDir(folder).filePath(packages[0]), unpacked, dm.chainKey);
    EXPECT_EQ(IniFile(unpacked + S("/config.ini")).readString(S("config"), S("dataInicio")).toStdString(), "01-12-2026");
    const QDateTime kept = value(S("SELECT datainicio FROM Agendamento WHERE idagd = ?"), {id}).toDateTime();
    EXPECT_EQ(kept.toString(S("dd/MM/yyyy HH:mm:ss")).toStdString(),
              ran.addSecs(60).addDays(-3).toString(S("dd/MM/yyyy HH:mm:ss")).toStdString());
    EXPECT_EQ(value(S("SELECT Concluido FROM Agendamento WHERE idagd = ?"), {id}).toInt(), 2);
    EXPECT_TRUE(console.tmrAgendamento->isActive());
    sql(S("DELETE FROM Agendamento"));

    // a folder that cannot be made: the run stops, the user is told
    QFile blocker(dir.filePath(S("arquivo")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    responder->clear();
    const int failing = schedule(dir.filePath(S("arquivo/saida"))).first;
    console.tick();
    EXPECT_EQ(responder->shown().size(), 1);
    EXPECT_TRUE(responder->lastText().startsWith(S("ERRO DE APLICATIVO\r\n"))) << responder->lastText().toStdString();
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM tbLogError WHERE System = 'Transdal'")).toInt(), 1);
    EXPECT_TRUE(console.lblMainStatus->isHidden()) << console.lblMainStatus->text().toStdString();
    EXPECT_TRUE(console.progress->isHidden());
    EXPECT_NE(value(S("SELECT Concluido FROM Agendamento WHERE idagd = ?"), {failing}).toInt(), 2);
    EXPECT_TRUE(console.tmrAgendamento->isActive());
    handler.uninstall();
}

// A second start while the first is at its login (or any other box over the
// console) brings that window forward, not only the console behind it.
TEST_F(TransdalConsoleScreen, ASecondStartShowsTheWindowTheFirstIsShowing)
{
    Settings settings;
    settings.ownCode = S("0001");
    TdtmDB dm(db(), settings);
    TfrmMainForm console(nucleo(), dm);
    QTemporaryDir dir;
    const QString name = S("transdal-tela-%1").arg(::getpid());
    SingleInstance first(name, dir.path());
    first.activated = [&] { console.bringToFront(); };
    ASSERT_TRUE(first.claim());
    bool seen = false, minimized = true, visible = false;
    QTimer::singleShot(0, [&] {
        QWidget* login = QApplication::activeModalWidget();
        if (!login || login == &console)
            return;
        seen = true;
        login->showMinimized();
        SingleInstance second(name, dir.path());
        EXPECT_FALSE(second.claim());
        EXPECT_TRUE(second.reachedFirst());
        QElapsedTimer waited;
        waited.start();
        while ((login->windowState() & Qt::WindowMinimized) && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        minimized = (login->windowState() & Qt::WindowMinimized) != 0;
        visible = login->isVisible();
        login->close();
    });
    // the first start opens its console: the login comes up over it
    console.bringToFront();
    ASSERT_TRUE(seen) << "the console opened no login";
    EXPECT_FALSE(minimized);
    EXPECT_TRUE(visible);
}

// Without a server in config.ini the program's own server choice lists the
// local servers by name; Enter takes the row's server and database, and its
// branch becomes the own company code.
TEST_F(TransdalConsoleScreen, TheServerChoiceGivesTheServerAndTheOwnCompanyCode)
{
    QTemporaryDir dir;
    const bool hadLocal = QSqlDatabase::contains(Tconexao::localConnectionName());
    if (!hadLocal) {
        db::Settings local;
        local.database = QDir(dir.path()).filePath(S("dbLocal.db"));
        db::open(local, Tconexao::localConnectionName());
    }
    QSqlDatabase l = db::connection(Tconexao::localConnectionName());
    db::exec(l, S("create table if not exists Servers (nome varchar(50), Server varchar(100), Database varchar(255), idfilial varchar(2), "
                  "odbc varchar(50))"));
    db::exec(l, S("delete from Servers"));
    db::exec(l, S("insert into Servers values ('LOJA SETE', ' srv7 ', ' loja7 ', '7', ''), ('A MATRIZ', 'srv1', 'matriz', '01', '')"));
    {
        TFormSelecionaServidor d(nucleo());
        ASSERT_TRUE(d.opened());
        EXPECT_EQ(d.windowTitle(), S("Selecione o Servidor Desejado"));
        EXPECT_TRUE(d.windowFlags() & Qt::Tool);
        ASSERT_EQ(d.grid()->model()->rowCount(), 2);
        EXPECT_EQ(d.grid()->model()->headerData(0, Qt::Horizontal).toString(), QString());
        EXPECT_EQ(d.grid()->model()->index(1, 0).data().toString(), S("LOJA SETE"));
        d.grid()->selectRow(1);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(d.grid(), &enter);
        EXPECT_TRUE(d.chosen());
    }
    EXPECT_EQ(nucleo().GetChosenServer(), S("srv7"));
    EXPECT_EQ(nucleo().GetChosenDatabase(), S("loja7"));
    Settings settings;
    settings.ownCode = S("0002");   // codloj of config.ini
    settings.takeChosenServer(nucleo().GetChosenBranchId());
    EXPECT_EQ(settings.ownCode, S("0007"));
    settings.takeChosenServer(QString());
    EXPECT_EQ(settings.ownCode, S("0007"));
    db::exec(l, S("drop table Servers"));
    l = QSqlDatabase();
    if (!hadLocal)
        db::close(Tconexao::localConnectionName());
    nucleo().SetChosenServer(QString(), QString(), QString(), QString());
}

// The console's login on a new database: the first administrator opens it
// (the right the console checks is a column of the profiles).
TEST_F(TransdalConsoleScreen, TheFirstAdministratorOpensTheConsole)
{
    const QString password = firstadmin::CreateFirstAdministrator(db());
    Settings settings;
    settings.ownCode = S("0001");
    TdtmDB dm(db(), settings);
    TfrmMainForm console(nucleo(), dm);
    bool asked = false;
    QTimer driver;
    driver.setInterval(20);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (auto* login = qobject_cast<nfceui::TfrmLoginNFCe*>(QApplication::activeModalWidget())) {
            asked = true;
            login->txtnome->setText(firstadmin::kUserName);
            login->txtsenha->setText(password);
            login->cmdOK->click();
        }
    });
    driver.start();
    console.show();
    driver.stop();
    EXPECT_TRUE(asked);
    EXPECT_EQ(console.userName, firstadmin::kUserName) << responder->texts().join(S(" | ")).toStdString();
    EXPECT_FALSE(responder->texts().join(S(" ")).contains(S("Não Existe")));
}
