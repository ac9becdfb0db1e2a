// repolvo's window: a distribution with a request typed in the grid, the
// refusal of a request above the warehouse's stock, the transfer run, and
// the connection watch saying it reconnected.

#include "core/Db.h"
#include "core/testing/ScriptedResponder.h"
#include "core/testing/TestDatabase.h"
#include "programs/repolvo/KeepAlive.h"
#include "programs/repolvo/Replenishment.h"
#include "programs/repolvo/ui/TfrmListaReposicao.h"
#include "schema/CreateDatabase.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(RepolvoWindow, DistributeTypedRequestsAndWatchTheConnection)
{
    testdb::TestDatabase test(u"current"_s, [](QSqlDatabase d) { schema::createCurrentDatabase(d); });
    QSqlDatabase db = test.db();
    ScopedResponder responder;
    db::exec(db, u"INSERT INTO Linhas (Codlin, Nomlin, Und) VALUES ('000101', 'CAMISA', 'UN')"_s);
    db::exec(db, u"INSERT INTO Modelo (CodMod, Codlin, Reffab) VALUES ('000001', '000101', 'R1')"_s);
    db::exec(db, u"INSERT INTO Prodto (Codprd, Cod_Produto, CodMod, Codlin) VALUES ('7890000000011', '000001', '000001', '000101')"_s);
    // Only "01" and the warehouse get stock, 5 each at a cost of 2; the request typed below is for
    // "03", which has no stock row.
    for (const char* store : {"01", "99"})
        db::exec(db, u"INSERT INTO Estoq (Codprd, Cod_produto, Codloj, Atual, PrecoCompra) VALUES ('7890000000011', '000001', ?, ?, ?)"_s,
                 {QString::fromLatin1(store), Money::fromUnits(5).toDb(), Money::fromUnits(2).toDb()});
    repolvo::Replenishment rules(db, u"ESTACAO"_s);
    QTemporaryDir dir;
    const QString ini = dir.filePath(u"config.ini"_s);
    {
        // The inner block closes the file, so its text is on disk before LoadStoreNames reads it.
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Repolvo]\nLoja01=CE\nLoja03=AL\n");
    }
    // Has to come before the window is built, because the constructor copies the names into the
    // store list and the column captions.
    rules.LoadStoreNames(ini);
    repolvo::KeepAlive keepAlive(test.connectionName(), test.settings());
    repolvoui::TfrmListaReposicao window(rules, keepAlive, u"srv"_s, u"banco"_s);
    // the stores' names from the settings, the code where none is given
    EXPECT_EQ(window.grid()->horizontalHeaderItem(repolvoui::TfrmListaReposicao::StockColumn(0))->text(), u"CE"_s);
    EXPECT_EQ(window.grid()->horizontalHeaderItem(repolvoui::TfrmListaReposicao::StockColumn(1))->text(), u"02"_s);
    EXPECT_EQ(window.storeChoice()->itemText(2), u"AL"_s);
    // Nothing has been built yet, so there are no requests to transfer.
    EXPECT_FALSE(window.transferButton()->isEnabled());
    window.RunDistribuicao();
    EXPECT_EQ(window.modeLabel()->text(), u"DISTRIBUIÇÃO"_s);
    ASSERT_EQ(window.grid()->rowCount(), 1);
    EXPECT_TRUE(window.transferButton()->isEnabled());
    // PED03 typed above the warehouse's 5
    window.grid()->item(0, repolvoui::TfrmListaReposicao::RequestColumn(2))->setText(u"6"_s);
    // The typed text reaches the rules at once, but the grid is redrawn by a zero-delay timer; the
    // highlight shows only after events are processed.
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.IsHighlighted(0));
    // 6 against 5 is refused, and the transfer panel stays closed.
    EXPECT_FALSE(window.OpenTransfer());
    // The item is fetched again because the redraw replaced every cell; a pointer kept from before
    // would no longer be valid.
    window.grid()->item(0, repolvoui::TfrmListaReposicao::RequestColumn(2))->setText(u"2,5"_s);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.OpenTransfer());
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.IsHighlighted(0));
    std::vector<QString> messages;
    // Calls the rules directly to collect the message sent for each step; index 2 is store "03",
    // named by its configured "AL".
    rules.Transfer(QDate::currentDate(), QDate::currentDate(), [&](int, const QString& m) { messages.push_back(m); });
    ASSERT_EQ(messages.size(), 11u);
    EXPECT_EQ(messages[2], u"Gerando Transferência para: AL"_s);
    EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM Notven WHERE Status = 2 AND Codloj = '99' AND Codcli = '03'"_s).toInt(), 1);
    // Removes the first transfer, lines and header. Otherwise it would still be in transit and the
    // count of notes to "03" below would be 2.
    db::exec(db, u"DELETE FROM Iteven WHERE Status = 2"_s);
    db::exec(db, u"DELETE FROM Notven WHERE Status = 2"_s);
    window.RunDistribuicao();
    window.grid()->item(0, repolvoui::TfrmListaReposicao::RequestColumn(2))->setText(u"2,5"_s);
    QCoreApplication::processEvents();
    ASSERT_TRUE(window.OpenTransfer());
    window.RunTransfer();
    // RunTransfer sets the maximum from the rows present before the transfer, so a full gauge
    // means that every row was reported done.
    EXPECT_EQ(window.itemGauge()->value(), window.itemGauge()->maximum());
    EXPECT_EQ(window.grid()->rowCount(), 0);
    EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM Notven WHERE Status = 2 AND Codloj = '99' AND Codcli = '03'"_s).toInt(), 1);
    // 2,5 at the purchase price of 2 makes 5.
    EXPECT_EQ(Money::fromDb(db::scalar(db, u"SELECT Vlrnfi FROM Notven WHERE Status = 2 AND Codcli = '03'"_s)), Money::fromUnits(5));

    // ESTOQUE: no requests to type, no transfer
    window.RunEstoque();
    EXPECT_FALSE(window.transferButton()->isEnabled());
    EXPECT_TRUE(window.grid()->isColumnHidden(repolvoui::TfrmListaReposicao::RequestColumn(0)));

    // a connection lost under the program stays closed, the light red,
    // until "Conectar" opens it again
    EXPECT_EQ(keepAlive.Probe(), repolvo::KeepAlive::State::Open);
    // Copies of a QSqlDatabase share one connection, so closing this handle closes it for the
    // rules and the keep-alive too.
    db.close();
    EXPECT_EQ(keepAlive.Probe(), repolvo::KeepAlive::State::Lost);
    // Probing a second time must not reopen the connection on its own.
    EXPECT_EQ(keepAlive.Probe(), repolvo::KeepAlive::State::Lost);
    EXPECT_FALSE(keepAlive.IsConnected());
    EXPECT_FALSE(db::connection(test.connectionName()).isOpen());
    // Called by hand so that the test need not wait for the window's one-second timer.
    window.CheckConnection();
    EXPECT_EQ(window.connectionLabel()->text(), repolvo::texts::ConnectionLost);
    EXPECT_TRUE(window.connectButton()->isEnabled());
    // The click runs its handler before returning: it reconnects and refreshes the label, so the
    // results can be checked straight away.
    window.connectButton()->click();
    EXPECT_TRUE(keepAlive.IsConnected());
    EXPECT_EQ(keepAlive.Probe(), repolvo::KeepAlive::State::Open);
    EXPECT_EQ(window.connectionLabel()->text(), repolvo::texts::Reconnected);
    // the reopened connection serves the rules at once
    window.RunDistribuicao();
    EXPECT_EQ(window.grid()->rowCount(), 1);
}

// Without its database the program still opens its window: the light is
// red, "Conectar" tries again and says the connection is missing.
TEST(RepolvoWindow, StartsWithoutItsDatabase)
{
    ScopedResponder responder;
    QTemporaryDir dir;
    db::Settings missing;
    missing.engine = db::Engine::SQLite;
    missing.database = dir.filePath(u"absent.db"_s);
    // Open returns an error text, and an empty one means success.
    EXPECT_FALSE(repolvo::KeepAlive::Open(missing, u"repolvo-absent"_s).isEmpty());
    // SQLite creates a missing file when it opens one, so this shows that no empty database is
    // left behind.
    EXPECT_FALSE(QFile::exists(missing.database));
    // Registers the name without opening anything, so that the rules have a closed connection to
    // hold.
    QSqlDatabase::addDatabase(u"QSQLITE"_s, u"repolvo-absent"_s);
    {
        // The block ends the lives of the rules, the keep-alive and the window before the
        // connection is removed below; Qt warns when a connection is removed while handles to it
        // remain.
        repolvo::Replenishment rules(db::connection(u"repolvo-absent"_s), u"ESTACAO"_s);
        repolvo::KeepAlive keepAlive(u"repolvo-absent"_s, missing);
        repolvoui::TfrmListaReposicao window(rules, keepAlive, QString(), u"absent.db"_s);
        EXPECT_FALSE(keepAlive.IsConnected());
        EXPECT_FALSE(keepAlive.Reconnect());
        window.CheckConnection();
        EXPECT_EQ(window.connectionLabel()->text(), repolvo::texts::ConnectionLost);
        // Without a connection the constructor runs no query, so the grid is simply empty.
        EXPECT_EQ(window.grid()->rowCount(), 0);
    }
    QSqlDatabase::removeDatabase(u"repolvo-absent"_s);
}

} // namespace
