#include "core/AppPaths.h"
#include "core/Db.h"
#include "core/TdmDataAccess.h"
#include "core/testing/ScriptedResponder.h"
#include "core/testing/TestDatabase.h"
#include "schema/Catalogue.h"
#include "schema/Inspector.h"
#include "schema/SchemaOps.h"
#include "schema/TdmAtualiza2.h"
#include "schema/VersixProgram.h"

#include <QDir>
#include <QFile>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;
using namespace schema;

#include "schema/tests/VersixFixture.h"

namespace {

using versixtest::Versix;
using versixtest::withoutBuildLines;

TEST_F(Versix, CommandLineCreatesTheDatabaseAndLogsEveryStep)
{
    const Run first = runCommandLine();
    ASSERT_EQ(first.rc, 0) << qPrintable(first.err);
    Inspector in(db);
    for (const TableDef& t : Catalogue::current().tables())
        EXPECT_TRUE(in.tableExists(t.name)) << qPrintable(t.name);
    for (const ViewDef& v : Catalogue::current().views())
        EXPECT_TRUE(in.viewExists(v.name)) << qPrintable(v.name);
    EXPECT_EQ(db::scalar(db, u"SELECT BUILD FROM tbVersaoSistema"_s).toString(), u"2019.5.31  ( Build 2500 )"_s);

    // one row per report, the rows before the log table existed included; in
    // order where the engine keeps the order rows of a table without a key
    // were written in (SQLite does, PostgreSQL reuses the free room of its
    // pages and gives them in no set order)
    const auto comparable = [this](QStringList lines) {
        if (db::engineOf(db) != db::Engine::SQLite)
            lines.sort();
        return lines;
    };
    const QStringList rows = logRows();
    EXPECT_EQ(comparable(rows), comparable(withoutBuildLines(first.out)));
    for (const QString& caption : stepCaptions().mid(1))
        EXPECT_EQ(rows.count(u"Etapa:"_s + caption), 1) << qPrintable(caption);
    EXPECT_EQ(rows.first(), u"Truncando Banco de Dados."_s);
    // the workstation is registered and has its parameter row
    EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM tbComputador"_s).toInt(), 1);
    EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM tbParametroSistemaDef WHERE computador = 'PADRAO'"_s).toInt(), 1);
    EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM tbParametroSistema"_s).toInt(), 1);

    // a second run creates nothing and writes only the rows of its steps
    db::exec(db, u"DELETE FROM tbLogSystem"_s);
    const Run second = runCommandLine();
    ASSERT_EQ(second.rc, 0) << qPrintable(second.err);
    const QStringList secondRows = logRows();
    EXPECT_EQ(comparable(secondRows), comparable(withoutBuildLines(second.out)));
    for (const TableDef& t : Catalogue::current().tables()) {
        if (t.progressText.startsWith(u"Criando"_s)) {
            EXPECT_FALSE(secondRows.contains(t.progressText)) << qPrintable(t.progressText);
        }
    }
    EXPECT_EQ(second.out.count(u"Build 2500 sprint15"_s), 1);
    EXPECT_EQ(second.out.count(u"Build 420"_s), 0);
    EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM tbParametroSistema"_s).toInt(), 1);
    EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM tbComputador"_s).toInt(), 1);
}

TEST_F(Versix, RefusedStatementEndsTheRunWithItsLoggedMessage)
{
    ASSERT_EQ(runCommandLine().rc, 0);
    ops::DropIndexIfExists(db, u"Prodto"_s, u"DF_Prodto_CodProduto"_s);
    db::exec(db, u"INSERT INTO Prodto (Codprd, Cod_produto) VALUES ('A', '0000000001'), ('B', '0000000001')"_s);
    ops::DropTable(db, u"tbContaNotas"_s);

    const Run failed = runCommandLine();
    EXPECT_NE(failed.rc, 0);
    const auto error = db::fetchOne(db, u"SELECT System, Systemuser, Message FROM tbLogError"_s);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->value(0).toString(), u"Versix"_s);
    EXPECT_EQ(error->value(1).toString(), u"ADMIN"_s);
    EXPECT_FALSE(error->value(2).toString().isEmpty());
    EXPECT_TRUE(failed.err.contains(error->value(2).toString())) << qPrintable(failed.err);
    EXPECT_EQ(failed.out.last(), u"tabela: Prodto.DF_Prodto_CodProduto"_s);
    EXPECT_TRUE(ops::TableExists(db, u"tbContaNotas"_s));   // step 4 stays done

    db::exec(db, u"DELETE FROM Prodto WHERE Codprd = 'B'"_s);
    const Run resumed = runCommandLine();
    EXPECT_EQ(resumed.rc, 0) << qPrintable(resumed.err);
    EXPECT_TRUE(ops::IndexExists(db, u"DF_Prodto_CodProduto"_s));
    EXPECT_EQ(resumed.out.last(), u"Etapa:Atualização Finalizada"_s);
}

} // namespace
