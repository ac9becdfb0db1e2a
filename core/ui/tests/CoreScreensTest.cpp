// The core's screens on each engine: the computer and branch pickers the
// connection opens through the screen hooks, and the log list.

#include "core/Prompt.h"
#include "core/ScreenHooks.h"
#include "core/TdtmSistema.h"
#include "core/tests/CoreFrameFixture.h"
#include "core/ui/ListCells.h"
#include "core/ui/Screens.h"
#include "core/ui/TfrmListaLog.h"
#include "core/TdtmSistema.h"
#include <QRegularExpression>
#include "core/ui/TfrmSelecionaFilial.h"
#include "core/ui/TfrmTbComputadorSelecioneDlg.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// The core frame with the screen hooks of a program with windows.
class CoreScreens : public corefixture::CoreFrame {
protected:
    // Order matters here: the base fixture is built before the hooks go in, and TearDown undoes
    // the two in reverse.
    void SetUp() override
    {
        CoreFrame::SetUp();
        coreui::installScreenHooks();
    }
    void TearDown() override
    {
        // An empty set of hooks replaces the installed ones, so a later test in the same process
        // does not open these windows by accident.
        screens::install({});
        CoreFrame::TearDown();
    }
};

TEST_F(CoreScreens, TheUserPicksTheComputerWhenConfigAsksForIt)
{
    writeConfig(3, -1, u"[REDE]\nSELECIONACOMPUTADOR=1\n"_s);
    // The last octets are 100, 5, 23 and 1. Sorted as numbers they give PADRAO, CX-B, CX-C, CX-A;
    // sorted as text, 100 would come before 23 and 5, so the expected order tells the two apart.
    db::exec(db(), u"insert into tbComputador (computador, TI, IP) values ('CX-A', 1, '10.0.0.100'), ('CX-B', 2, '10.0.0.5'), "
                   "('CX-C', 1, '10.0.0.23'), ('PADRAO', 1, '10.0.0.1')"_s);
    QStringList order;
    // start() blocks while the picker is open, so the answer is queued first and runs from the
    // event loop the modal dialog turns. A failed ASSERT inside the lambda leaves only the lambda,
    // not the test.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<TfrmTbComputadorSelecioneDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        // Other computers in the list are ignored, but PADRAO is let through on purpose: if the
        // template were still offered, it would turn up in the order and fail the comparison.
        for (const auto& c : dlg->computers())
            if (c.computador.startsWith(u"CX-"_s) || c.computador == u"PADRAO")
                order << c.computador;
        // The row is looked up by name, which relies on the grid's rows standing in the same order
        // as computers().
        for (int i = 0; i < dlg->computers().size(); ++i)
            if (dlg->computers().at(i).computador == u"CX-C")
                dlg->grid()->selectRow(i);
        // sendEvent delivers at once and does not take ownership, so the event can live on the
        // stack.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(dlg->grid(), &enter);
    });
    ASSERT_TRUE(start()) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(order, (QStringList{u"CX-B"_s, u"CX-C"_s, u"CX-A"_s}));   // by the last octet, template removed
    EXPECT_EQ(nucleo::GetWorkstationName(), u"CX-C");
    EXPECT_EQ(nucleo().GetTI(), 1);
    // The template row is gone from the table itself, not merely left out of the picker.
    EXPECT_EQ(db::scalar(db(), u"select count(*) from tbComputador where computador = 'PADRAO'"_s).toInt(), 0);

    // closed without a choice: the program ends
    QTimer::singleShot(0, [] {
        if (QWidget* w = QApplication::activeModalWidget())
            static_cast<QDialog*>(w)->reject();
    });
    // Cleared so that the text checked below can only come from the second start().
    responder->clear();
    EXPECT_FALSE(start());
    EXPECT_EQ(responder->lastText(), u"É obrigatório a seleção do computador");
    EXPECT_TRUE(nucleo().TerminationRequested());
}

TEST_F(CoreScreens, WithoutAServerTheUserPicksABranch)
{
    const db::Settings& s = m_db->settings();
    const bool pg = s.engine == db::Engine::PostgreSQL;
    {
        // Truncate drops whatever the file held, and the end of this block closes it, so the text
        // is on disk before start() reads it.
        QFile f(QDir(m_dir.path()).filePath(u"config.ini"_s));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // the branch chosen is opened with the password of the secret store
        f.write((u"[Conexao]\nDriver="_s + (pg ? u"PSQL\nUSUARIO="_s + s.user : u"SQLITE"_s) + u"\nTI=3\n"_s
                 + testdb::passwordLine(s, m_dir.path()))
                    .toUtf8());
    }
    // mkdir also returns false when the folder already exists, so this asserts that the test
    // creates TEMP itself.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(u"TEMP"_s));
    {
        db::Settings local;
        local.database = QDir(m_dir.path()).filePath(u"TEMP/dbLocal.db"_s);
        QSqlDatabase l = db::open(local, u"prepare-local"_s);
        db::exec(l, u"create table Servers (nome varchar(50), Server varchar(100), Database varchar(255), idfilial varchar(2), odbc varchar(50))"_s);
        // The port is added only when it is not zero: host h with port 5433 gives h:5433, with
        // port 0 just h. For SQLite the server stays empty.
        const QString server = pg ? s.host + (s.port ? u":"_s + QString::number(s.port) : QString()) : QString();
        // The first row is a decoy that leads to no database. FILIAL CENTRO is second both by
        // insertion and by name, which is why the picker's row 1 is chosen below.
        db::exec(l, u"insert into Servers values ('A OUTRA', 'nenhum', 'nenhum', '09', ''), ('FILIAL CENTRO', ?, ?, '03', 'MARLUNE')"_s,
                 {server, s.database});
        // Qt wants no QSqlDatabase handle left on a connection when it is removed, so this one is
        // let go before the close by name.
        l = QSqlDatabase();
        db::close(u"prepare-local"_s);
    }
    // The row starts at '01', so the '03' read back at the end shows that choosing the branch
    // wrote its code there.
    db::exec(db(), u"insert into tbParametroSistema (computador, TI, idEstoqueAcabado) values (?, 3, '01')"_s, {workstation()});
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<TfrmSelecionaFilial*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->grid()->selectRow(1);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(dlg->grid(), &enter);
    });
    ASSERT_TRUE(start()) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(nucleo().conexao().GetStoreCode(), u"03");
    EXPECT_EQ(nucleo().GetStoreCode(), u"03");
    EXPECT_EQ(nucleo().conexao().GetDatabaseName(), s.database);
    EXPECT_EQ(db::scalar(db(), u"select idEstoqueAcabado from tbParametroSistema where computador = ?"_s, {workstation()}).toString(),
              u"03");

    // closed without a choice
    QTimer::singleShot(0, [] {
        if (QWidget* w = QApplication::activeModalWidget())
            static_cast<QDialog*>(w)->reject();
    });
    responder->clear();
    EXPECT_FALSE(start());
    EXPECT_EQ(responder->lastText(), u"Não encontrou a configuração da conexão da pasta temporária: \\temp");
}

TEST_F(CoreScreens, ErrorListShowsTheRowsOnTheNewest)
{
    ASSERT_TRUE(start());
    const QDate today = QDate::currentDate();
    db::exec(db(), u"insert into tbLogError (System, Date, Time, Message) values ('OLD', ?, '10:20:30', 'a')"_s,
             {QDateTime(today, QTime(0, 0))});
    // This row carries its time inside Date and leaves Time null, while the one before has
    // midnight in Date and its time apart. NEW is the later by Date alone: 11:00 against 00:00.
    db::exec(db(), u"insert into tbLogError (System, Date, Message) values ('NEW', ?, 'b')"_s, {QDateTime(today, QTime(11, 0))});
    // the list screen shows the same rows, positioned on the newest, under
    // the program's product name
    const QString keptName = QGuiApplication::applicationDisplayName();
    // The display name belongs to the whole application, so it is changed only while the list is
    // constructed. The title still holds after the name is put back, because it was taken at
    // construction.
    QGuiApplication::setApplicationDisplayName(u"Quorvel Marlune"_s);
    TfrmListaLogError list(nucleo());
    QGuiApplication::setApplicationDisplayName(keptName);
    EXPECT_EQ(list.windowTitle(), u"Quorvel Marlune");
    list.show();
    EXPECT_EQ(list.model()->rowCount(), 2);
    // Rows count from 0, so 1 is the last of the two.
    EXPECT_EQ(list.grid()->currentIndex().row(), 1);
    list.close();
}

// The two log lists show the day of their rows as dd/mm/aaaa (and its time)
// on either engine, whatever the engine hands over.
TEST_F(CoreScreens, TheLogListsShowTheirDaysInBrazilianForm)
{
    ASSERT_TRUE(start());
    coreui::installLook();
    // One row goes into each log, so neither list below can be empty.
    TdtmSistema(nucleo()).WriteSystemLog(u"MARLUNE"_s, u"ANA"_s, u"Entrada no sistema"_s);
    TdtmSistema(nucleo()).WriteErrorLog(u"MARLUNE"_s, u"ANA"_s, u"falha"_s, u"btnOk"_s, u"frmTeste"_s);
    const QString today = nucleo().GetServerDate().toString(u"dd/MM/yyyy"_s);
    // The time is optional, and so are its seconds: 19/12/2026, 19/12/2026 10:20 and 19/12/2026
    // 10:20:30 match, 2026-12-19 does not.
    const QRegularExpression shape(u"^\\d{2}/\\d{2}/\\d{4}( \\d{2}:\\d{2}(:\\d{2})?)?$"_s);
    TfrmListaLogSistema system(nucleo());
    TfrmListaLogError errors(nucleo());
    for (TfrmListaLog* list : {static_cast<TfrmListaLog*>(&system), static_cast<TfrmListaLog*>(&errors)}) {
        SCOPED_TRACE(list->objectName().toStdString());
        list->show();
        QCoreApplication::processEvents();
        ASSERT_GE(list->model()->rowCount(), 1);
        const QSqlRecord header = list->model()->record();
        // QSqlRecord matches field names without regard to case, so a name folded to data is still
        // found; a missing one gives -1.
        const int column = header.indexOf(u"Data"_s);
        ASSERT_GE(column, 0);
        const QString shown = listcells::shownText(list->grid(), list->model()->index(list->model()->rowCount() - 1, column));
        EXPECT_TRUE(shape.match(shown).hasMatch()) << shown.toStdString();
        // The shape alone would accept day and month swapped, as in 03/05 for 05/03; comparing
        // with the server's date catches that.
        EXPECT_TRUE(shown.startsWith(today)) << shown.toStdString();
        list->close();
    }
}

// The audit list shows each row's date and time as dd/mm/aaaa hh:mm:ss on
// both engines (SQLite keeps the ISO text, PostgreSQL returns a date).
TEST_F(CoreScreens, SystemListShowsTheDateAndTimeInBrazilianForm)
{
    ASSERT_TRUE(start());
    TdtmSistema(nucleo()).WriteSystemLog(u"WJX"_s, u"ANA"_s, u"Solicitação de Acesso a recurso Clientes"_s);
    TfrmListaLogSistema list(nucleo());
    list.show();
    ASSERT_GE(list.model()->rowCount(), 1);
    const int last = list.model()->rowCount() - 1;
    // the headings as the list names them, on either engine (PostgreSQL
    // folds the names a query does not quote)
    QStringList headings;
    for (int column = 0; column < list.model()->columnCount(); ++column)
        headings << list.model()->headerData(column, Qt::Horizontal).toString();
    EXPECT_EQ(headings.join(u", "_s), u"Sistema, Data, Hora, Usuario, Terminal, Computador, IP, Operacao");
    // Column 1 is Data, as the headings just checked establish.
    const QString shown = listcells::shownText(list.grid(), list.model()->index(last, 1));
    // Stricter than the check on both lists above: here the time and its seconds must be present.
    EXPECT_TRUE(QRegularExpression(u"^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$"_s).match(shown).hasMatch()) << shown.toStdString();
    EXPECT_EQ(shown.left(10), nucleo().GetServerDate().toString(u"dd/MM/yyyy"_s));
    list.close();
}

} // namespace
