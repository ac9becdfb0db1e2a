#include "core/Db.h"
#include "core/testing/TestDatabase.h"
#include "schema/Catalogue.h"
#include "schema/CreateDatabase.h"
#include "schema/Inspector.h"
#include "schema/catalogue/Fragments.h"

#include <QDateTime>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace schema;

namespace {

// The rights the system unit declares, read from its fragment alone so that
// rights known from elsewhere do not blur the count.
QStringList systemRights()
{
    Catalogue c;
    CatalogueBuilder b(c);
    fragments::systemTables(b);
    return c.rightColumns();
}

int systemParameterColumns()
{
    Catalogue c;
    CatalogueBuilder b(c);
    fragments::systemTables(b);
    return int(c.table(QStringLiteral("tbParametroSistemaDef"))->columns.size());
}

class SystemTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_test = std::make_unique<testdb::TestDatabase>(u"current-schema"_s,
                                                        [](QSqlDatabase d) { createCurrentDatabase(d); });
        db = m_test->db();
    }
    void TearDown() override
    {
        db = QSqlDatabase();
        m_test.reset();
    }
    std::unique_ptr<testdb::TestDatabase> m_test;
    QSqlDatabase db;
};

TEST(SystemCatalogue, DeclaresTheRightsAndTheParameterTables)
{
    const QStringList rights = systemRights();
    // the rights of the profile form, then those two programs check beyond it
    EXPECT_EQ(rights.size(), 335);
    EXPECT_EQ(rights.first(), u"GeralClienteRegistarRecebimento");
    EXPECT_EQ(rights.at(332), u"AvisoFinanceiroReceberaVencer");
    EXPECT_EQ(rights.mid(333), (QStringList{u"Transdal"_s, u"AtendimentoAlterarDescricao"_s}));

    const Catalogue& cat = Catalogue::current();
    const TableDef* profiles = cat.table(u"tbPerfilUsuarios"_s);
    ASSERT_NE(profiles, nullptr);
    for (const QString& r : rights) {
        const ColumnDef* c = profiles->column(r);
        ASSERT_NE(c, nullptr) << r.toStdString();
        EXPECT_EQ(c->defaultValue, u"0") << r.toStdString();
        EXPECT_TRUE(cat.isRightColumn(r)) << r.toStdString();
    }
    // the key, name and level are not rights; the obsolete drawer right is gone
    EXPECT_FALSE(cat.isRightColumn(u"CodPerfil"_s));
    EXPECT_FALSE(cat.isRightColumn(u"NivelPerfil"_s));
    EXPECT_EQ(profiles->column(u"GeralAbrirGaveta"_s), nullptr);
    EXPECT_EQ(profiles->primaryKey, QStringList{u"CodPerfil"_s});

    // the 146 columns of the template, 23 more of build 500's step, three
    // spelt apart by its direct adds, and 28 read parameters of later builds
    EXPECT_EQ(systemParameterColumns(), 146 + 23 + 3 + 28);

    // the template and the per-computer rows always carry the same columns
    const TableDef* def = cat.table(u"tbParametroSistemaDef"_s);
    const TableDef* live = cat.table(u"tbParametroSistema"_s);
    ASSERT_NE(def, nullptr);
    ASSERT_NE(live, nullptr);
    ASSERT_EQ(def->columns.size(), live->columns.size());
    for (const ColumnDef& c : def->columns) {
        const ColumnDef* l = live->column(c.name);
        ASSERT_NE(l, nullptr) << c.name.toStdString();
        EXPECT_EQ(l->type, c.type) << c.name.toStdString();
    }
    // the misspelt predecessor and the moved workstation columns are not parameters
    for (const char* gone : {"checkoutPedirSenhaparaExluirItem", "serialMB", "macAddress"})
        EXPECT_EQ(def->column(QString::fromLatin1(gone)), nullptr) << gone;
    // same names without regard to case are one column; different spellings stay apart
    EXPECT_NE(def->column(u"ImprimeAvisosTroca"_s), nullptr);
    EXPECT_NE(def->column(u"ImprimeAvisoTroca"_s), nullptr);
    EXPECT_EQ(def->column(u"RecuperaVendedoraoRecuperarPrevenda"_s), def->column(u"recuperaVendedorAoRecuperarPrevenda"_s));
}

TEST_F(SystemTables, RightsDefaultToZeroAndProfile000HoldsThemAll)
{
    const QStringList rights = systemRights();
    EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM tbPerfilUsuarios"_s).toInt(), 1);

    QSqlQuery q = db::exec(db, u"SELECT * FROM tbPerfilUsuarios WHERE CodPerfil = ?"_s, {u"000"_s});
    ASSERT_TRUE(q.next());
    for (const QString& r : rights)
        EXPECT_EQ(q.value(r).toInt(), 1) << r.toStdString();

    // a profile added with only its code and name has none of them
    db::exec(db, u"INSERT INTO tbPerfilUsuarios (CodPerfil, NomePerfil) VALUES (?, ?)"_s, {u"001"_s, u"CAIXA"_s});
    QSqlQuery n = db::exec(db, u"SELECT * FROM tbPerfilUsuarios WHERE CodPerfil = ?"_s, {u"001"_s});
    ASSERT_TRUE(n.next());
    for (const QString& r : rights)
        EXPECT_EQ(n.value(r).toInt(), 0) << r.toStdString();
    EXPECT_FALSE(n.value(u"dtInserido"_s).isNull());

    // loading the fixed rows again leaves both profiles as they are
    for (const SeedDef& s : Catalogue::current().seeds()) {
        if (s.table.compare(u"tbPerfilUsuarios"_s, Qt::CaseInsensitive) == 0) {
            EXPECT_EQ(loadSeed(db, s), 0);
        }
    }
    EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM tbPerfilUsuarios"_s).toInt(), 2);
}

TEST_F(SystemTables, VersionRowIsWrittenAndStamped)
{
    EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM tbVersaoSistema"_s).toInt(), 0);
    const QString build = u"2019.5.31  ( Build 2500 )"_s;
    db::exec(db, u"INSERT INTO tbVersaoSistema (BUILD, dtAtualizacao) VALUES (?, ?)"_s,
             {build, QDateTime::currentDateTime()});
    // a row written without its sprint reads 1 and so runs the whole ladder
    EXPECT_EQ(db::scalar(db, u"SELECT sprintAtualizacao FROM tbVersaoSistema"_s).toInt(), 1);
    db::exec(db, u"UPDATE tbVersaoSistema SET sprintAtualizacao = ?"_s, {15});
    QSqlQuery q = db::exec(db, u"SELECT BUILD, sprintAtualizacao, dtAtualizacao FROM tbVersaoSistema"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), build);
    EXPECT_EQ(q.value(1).toInt(), 15);
    EXPECT_FALSE(q.value(2).isNull());
    // the build is required
    EXPECT_THROW(db::exec(db, u"INSERT INTO tbVersaoSistema (sprintAtualizacao) VALUES (3)"_s), db::Error);
}

TEST_F(SystemTables, SystemAndStockTablesNumberAndDefaultTheirRows)
{
    // identity columns number the rows; flags and amounts start at 0
    db::exec(db, u"INSERT INTO tbMotivoMovProduto (motivo) VALUES (?)"_s, {u"AVARIA"_s});
    db::exec(db, u"INSERT INTO tbMotivoMovProduto (motivo) VALUES (?)"_s, {u"CONSUMO"_s});
    QSqlQuery m = db::exec(db, u"SELECT idxMotivoMovPrd, compra, transf, producao, venda, diversas "
                               "FROM tbMotivoMovProduto WHERE motivo = ?"_s, {u"CONSUMO"_s});
    ASSERT_TRUE(m.next());
    EXPECT_EQ(m.value(0).toInt(), 2);
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(m.value(i).toInt(), 0) << i;

    db::exec(db, u"INSERT INTO zsismensagem (id, mensagem, ling) VALUES (?, ?, ?)"_s, {7, u"Olá"_s, u"PT"_s});
    QSqlQuery z = db::exec(db, u"SELECT aordem, dtInserido FROM zsismensagem WHERE id = 7"_s);
    ASSERT_TRUE(z.next());
    EXPECT_EQ(z.value(0).toInt(), 1);
    EXPECT_FALSE(z.value(1).isNull());

    db::exec(db, u"INSERT INTO LinhasKit (idProduto, idInsumo, quantidade) VALUES (?, ?, ?)"_s,
             {u"0000000001"_s, u"0000000002"_s, 20000});
    EXPECT_FALSE(db::scalar(db, u"SELECT dtLancamento FROM LinhasKit"_s).isNull());
    EXPECT_THROW(db::exec(db, u"INSERT INTO LinhasKit (idProduto, idInsumo) VALUES (?, ?)"_s,
                          {u"0000000001"_s, u"0000000002"_s}),
                 db::Error);

    db::exec(db, u"INSERT INTO tbMovEstoq (ID_Mov, Codemp, Codprd) VALUES (1, '0001', '789')"_s);
    QSqlQuery mv = db::exec(db, u"SELECT SaldoAnterior, Quanti, SaldoAtual, Dtamov FROM tbMovEstoq"_s);
    ASSERT_TRUE(mv.next());
    EXPECT_EQ(mv.value(0).toLongLong() + mv.value(1).toLongLong() + mv.value(2).toLongLong(), 0);
    EXPECT_FALSE(mv.value(3).isNull());
    EXPECT_THROW(db::exec(db, u"INSERT INTO tbMovEstoq (ID_Mov, Codemp) VALUES (1, '0001')"_s), db::Error);

    Inspector in(db);
    EXPECT_FALSE(in.tableExists(u"codigobarra"_s));
    EXPECT_FALSE(in.columnExists(u"LinhasKit"_s, u"codlin"_s));
    EXPECT_FALSE(in.columnExists(u"tbPCP01"_s, u"codprd"_s));
    EXPECT_TRUE(in.columnExists(u"tbPCP01"_s, u"idProduto"_s));
    EXPECT_EQ(in.columns(u"Agendamento"_s).size(), 51);
    EXPECT_EQ(in.columns(u"tbSisAgendamento"_s).size(), 49);
}

} // namespace
