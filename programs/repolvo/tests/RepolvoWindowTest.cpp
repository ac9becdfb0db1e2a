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

#include <QCoreApplication>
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
    for (const char* store : {"01", "99"})
        db::exec(db, u"INSERT INTO Estoq (Codprd, Cod_produto, Codloj, Atual, PrecoCompra) VALUES ('7890000000011', '000001', ?, ?, ?)"_s,
                 {QString::fromLatin1(store), Money::fromUnits(5).toDb(), Money::fromUnits(2).toDb()});
    repolvo::Replenishment rules(db, u"ESTACAO"_s);
    repolvo::KeepAlive keepAlive(db);
    repolvoui::TfrmListaReposicao window(rules, keepAlive, u"srv"_s, u"banco"_s);
    EXPECT_FALSE(window.transferButton()->isEnabled());
    window.RunDistribuicao();
    EXPECT_EQ(window.modeLabel()->text(), u"DISTRIBUIÇÃO"_s);
    ASSERT_EQ(window.grid()->rowCount(), 1);
    EXPECT_TRUE(window.transferButton()->isEnabled());
    // PED03 typed above the warehouse's 5
    window.grid()->item(0, 17 + 2)->setText(u"6"_s);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.OpenTransfer());
    window.grid()->item(0, 17 + 2)->setText(u"2,5"_s);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.OpenTransfer());
    window.RunTransfer();
    EXPECT_EQ(window.grid()->rowCount(), 0);
    EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM Notven WHERE Status = 2 AND Codloj = '99' AND Codcli = '03'"_s).toInt(), 1);
    EXPECT_EQ(Money::fromDb(db::scalar(db, u"SELECT Vlrnfi FROM Notven WHERE Status = 2 AND Codcli = '03'"_s)), Money::fromUnits(5));

    // ESTOQUE: no requests to type, no transfer
    window.RunEstoque();
    EXPECT_FALSE(window.transferButton()->isEnabled());
    EXPECT_TRUE(window.grid()->isColumnHidden(17));

    // a connection closed under the program is opened again, and it says so
    EXPECT_EQ(keepAlive.Probe(), repolvo::KeepAlive::State::Open);
    db.close();
    EXPECT_EQ(keepAlive.Probe(), repolvo::KeepAlive::State::Reconnected);
    window.CheckConnection();
    EXPECT_EQ(window.connectionLabel()->text(), repolvo::texts::Reconnected);
}

} // namespace
