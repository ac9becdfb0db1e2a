/*
 * Builds a database from the current catalogue and checks its fiscal code tables: how many rows
 * they hold, a few texts and tax rates, and which keys refuse a row. Each test starts on a
 * database of its own, changes it by plain SQL and reads the result back through the fixture's
 * helpers. createCurrentDatabase plays two parts: it makes the schema during set-up, and two tests
 * call it again over edited data to see what an update replaces and what it leaves. Refusals are
 * expected as db::Error.
 */
#include "core/Db.h"
#include "core/Money.h"
#include "core/testing/TestDatabase.h"
#include "schema/Catalogue.h"
#include "schema/CreateDatabase.h"
#include "schema/SchemaOps.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace schema;

namespace {

class FiscalTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GoogleTest makes a new fixture object for each test, so rows that one test inserts are
        // not there in the next, and the counts below can be exact.
        m_test = std::make_unique<testdb::TestDatabase>(u"fiscal_current_schema"_s,
                                                        [](QSqlDatabase d) { createCurrentDatabase(d); });
        db = m_test->db();
    }
    void TearDown() override
    {
        // QSqlDatabase is a shared handle to a connection. It is emptied first so that the fixture
        // no longer holds the connection when m_test is destroyed.
        db = QSqlDatabase();
        m_test.reset();
    }
    // Both arguments are joined into the SQL as they are: the condition is written without WHERE,
    // with its own quotes, and an empty one counts the whole table.
    int count(const QString& table, const QString& where = {}) const
    {
        return db::scalar(db, u"SELECT COUNT(*) FROM "_s + table + (where.isEmpty() ? QString() : u" WHERE "_s + where))
            .toInt();
    }
    // Finds a table's seed by name in any letter case; null when the catalogue has none, so a
    // caller must check before using it.
    const SeedDef* seedOf(const QString& table) const
    {
        for (const SeedDef& s : Catalogue::current().seeds())
            if (s.table.compare(table, Qt::CaseInsensitive) == 0)
                return &s;
        return nullptr;
    }
    // Declared before db because members are destroyed in reverse order: the handle goes first
    // here too.
    std::unique_ptr<testdb::TestDatabase> m_test;
    QSqlDatabase db;
};

TEST_F(FiscalTables, FixedRowsMatchTheirPublishedCounts)
{
    struct Case {
        const char* table;
        int rows;
    };
    const Case cases[] = {
        {"tbFiscalCRT", 3}, {"tbFiscalORIGEM", 8}, {"tbFiscalTipoItem", 12}, {"tbFiscalCSDF", 9},
        {"tbFiscalCSOSN", 10}, {"tbFiscalCSTICMS", 11}, {"tbFiscalCSTIPI", 14}, {"tbFiscalCSTPIS", 33},
        {"tbFiscalCSTCOFINS", 33}, {"tbFiscalInventarioMotivo", 5}, {"tbFiscalInventarioPropriedade", 3},
        {"tbFiscalModeloDocumento", 29}, {"tbFiscalSituacaoDocumento", 9}, {"tbFiscalCTeIndicadorOperacao", 2},
        {"tbFiscalCTeIndicadorEmitente", 2}, {"tbFiscalCTeIndicadorFrete", 4}, {"tbFiscalCTeTipo", 4},
        {"tbFiscalUndTributavel", 61}, {"tbFiscalAliqICMS", 784},
        // published tables loaded whole from their data files (CodeTablesTest
        // checks them against the counts their sources state)
        {"tbPais", 265}, {"tbMunicipio", 5571}, {"tbFiscalCEST", 1051}, {"tbFiscalNCM", 11632}, {"tbFiscalCFOP", 619},
        // the published list and the suite's own code 1000
        {"tbFiscalRetornosSEFAZ", 528},
    };
    // EXPECT rather than ASSERT, so one run reports every table whose count is off, by name.
    for (const Case& c : cases)
        EXPECT_EQ(count(QString::fromLatin1(c.table)), c.rows) << c.table;

    // texts are stored as written, accents and the stray quote included
    EXPECT_EQ(db::scalar(db, u"SELECT desCSOSN FROM tbFiscalCSOSN WHERE idCSOSN = 101"_s).toString(),
              u"TRIB. PELO SIMPLES NACIONAL COM PERMISSÃO DE CRÉDITO"_s);
    EXPECT_TRUE(db::scalar(db, u"SELECT desOrigem FROM tbFiscalORIGEM WHERE IdOrigem = 7"_s).toString().endsWith(u"CAMEX\""_s));
    EXPECT_EQ(db::scalar(db, u"SELECT desCSTCOFINS FROM tbFiscalCSTCOFINS WHERE idCSTCOFINS = '51'"_s).toString(),
              u"Operação com Direito a Crédito - Vinculada Exclusivamente a Receita Não-Tributada no Mercado Interno"_s);
    // Differs from the COFINS text of the same code 51 in its dash and in "Não Tributada" without
    // a hyphen, so one table's texts cannot stand in for the other's.
    EXPECT_EQ(db::scalar(db, u"SELECT desCSTPIS FROM tbFiscalCSTPIS WHERE idCSTPIS = '51'"_s).toString(),
              u"Operação com Direito a Crédito – Vinculada Exclusivamente a Receita Não Tributada no Mercado Interno"_s);
    EXPECT_EQ(db::scalar(db, u"SELECT nmUnd FROM tbFiscalUndTributavel WHERE und = 'PC'"_s).toString(), u"PEÇA"_s);
    EXPECT_EQ(db::scalar(db, u"SELECT nmUnd FROM tbFiscalUndTributavel WHERE und = 'LATA'"_s).toString(), u"LATA"_s);
    // A NULL reads as a null QString, which Qt also holds equal to an empty one, so either passes.
    EXPECT_EQ(db::scalar(db, u"SELECT TipoDoc FROM tbFiscalRetornosSEFAZ WHERE Codigo = '1000'"_s).toString(), QString());
}

TEST_F(FiscalTables, InterstateRatesFollowTheRule)
{
    struct Case {
        const char* from;
        const char* to;
        const char* rate;
    };
    // Direction matters: SP to BA is 7, BA to SP is 12. Inside one state the rate is that state's
    // own (RJ 20, RO 17.5), and EX on either side gives 4.
    const Case cases[] = {
        {"SP", "BA", "7"},  {"BA", "SP", "12"}, {"RJ", "RJ", "20"}, {"AL", "EX", "4"},  {"EX", "SP", "4"},
        {"EX", "EX", "4"},  {"RO", "RO", "17.5"}, {"SC", "SC", "17"}, {"BA", "BA", "18"}, {"MG", "PR", "12"},
        {"RS", "AM", "7"},  {"AM", "RS", "12"},
    };
    for (const Case& c : cases) {
        const QVariant v = db::scalar(db, u"SELECT AliqIcms FROM tbFiscalAliqICMS WHERE UFemitente = ? AND UFdestinatario = ?"_s,
                                      {QString::fromLatin1(c.from), QString::fromLatin1(c.to)});
        // The rate is kept as text and parsed to Money, so 17.5 is compared without passing
        // through a floating-point number.
        EXPECT_EQ(Money::fromDb(v), *Money::parseSql(QString::fromLatin1(c.rate))) << c.from << "->" << c.to;
    }
}

TEST_F(FiscalTables, ReloadedTablesLoseHandEditsOthersKeepThem)
{
    db::exec(db, u"INSERT INTO tbFiscalCSOSN (idCSOSN, desCSOSN) VALUES (999, 'MINHA')"_s);
    db::exec(db, u"UPDATE tbFiscalCSOSN SET desCSOSN = 'ALTERADO' WHERE idCSOSN = 300"_s);
    db::exec(db, u"INSERT INTO tbFiscalInventarioMotivo (MOT_INV, DES_MOT) VALUES ('99', 'MEU MOTIVO')"_s);
    db::exec(db, u"UPDATE tbFiscalAliqICMS SET AliqIcms = ? WHERE UFemitente = 'SP' AND UFdestinatario = 'BA'"_s,
             {QVariant::fromValue(Money::fromUnits(9))});

    const SeedDef* csosn = seedOf(u"tbFiscalCSOSN"_s);
    ASSERT_NE(csosn, nullptr);
    // The rest of the test rests on this flag: it is what makes the update replace the table's
    // rows.
    ASSERT_TRUE(csosn->reload);

    // loaded as a keyed seed, the hand-made rows would stay
    SeedDef keyed = *csosn;
    // Changed on a copy, so the catalogue's own seed still reloads in the update below.
    keyed.reload = false;
    EXPECT_EQ(loadSeed(db, keyed), 0);
    // The 10 seeded rows and the hand-made 999.
    EXPECT_EQ(count(u"tbFiscalCSOSN"_s), 11);

    // Run over an existing database, this is the update: the reloaded table returns to its 10
    // rows, 999 goes and 300 reads IMUNE again.
    createCurrentDatabase(db);
    EXPECT_EQ(count(u"tbFiscalCSOSN"_s), 10);
    EXPECT_EQ(count(u"tbFiscalCSOSN"_s, u"idCSOSN = 999"_s), 0);
    EXPECT_EQ(db::scalar(db, u"SELECT desCSOSN FROM tbFiscalCSOSN WHERE idCSOSN = 300"_s).toString(), u"IMUNE"_s);

    // Not reloaded: the 5 seeded rows and the added '99' remain.
    EXPECT_EQ(count(u"tbFiscalInventarioMotivo"_s), 6);
    EXPECT_EQ(Money::fromDb(db::scalar(db, u"SELECT AliqIcms FROM tbFiscalAliqICMS WHERE UFemitente = 'SP' AND UFdestinatario = 'BA'"_s)),
              Money::fromUnits(9));
    // The edited rate still stands for its pair of states; the update added no second row with the
    // seeded 7.
    EXPECT_EQ(count(u"tbFiscalAliqICMS"_s), 784);
}

TEST_F(FiscalTables, CofinsTakesARepeatedCodePisDoesNot)
{
    EXPECT_NO_THROW(db::exec(db, u"INSERT INTO tbFiscalCSTCOFINS (idCSTCOFINS, desCSTCOFINS) VALUES ('01', 'REPETIDO')"_s));
    // The seeded '01' and the repeated one: this table has no unique key on its code.
    EXPECT_EQ(count(u"tbFiscalCSTCOFINS"_s, u"idCSTCOFINS = '01'"_s), 2);
    EXPECT_THROW(db::exec(db, u"INSERT INTO tbFiscalCSTPIS (idCSTPIS, desCSTPIS) VALUES ('01', 'REPETIDO')"_s), db::Error);
    EXPECT_EQ(count(u"tbFiscalCSTPIS"_s, u"idCSTPIS = '01'"_s), 1);
}

TEST_F(FiscalTables, NFeItemKeyHasFiveColumns)
{
    // The four columns naming the note are fixed and only Item is bound, so items 1 and 2 fit
    // together and a second 2 is refused.
    const QString ins = u"INSERT INTO tbNFeItem (Doc_Emit, Amb_NFe, Ser_NFe, Num_NFe, Item, Codigo, Barras, Und, TpDesc) "
                        "VALUES ('12345678000199', 'PRODUCAO', '001', '000000001', ?, 'X', 'SEM GTIN', 'UN', 'V')"_s;
    db::exec(db, ins, {1});
    EXPECT_NO_THROW(db::exec(db, ins, {2}));
    EXPECT_THROW(db::exec(db, ins, {2}), db::Error);
    // The insert does not name Prccusto, so this zero comes from the table's definition.
    EXPECT_EQ(Money::fromDb(db::scalar(db, u"SELECT Prccusto FROM tbNFeItem WHERE Item = 1"_s)), Money());
}

// The SPED inventory registers and the CT-e records name rows of their
// code tables: a code outside the table is refused on both engines.
TEST_F(FiscalTables, SpedAndCteRecordsNameRowsOfTheirCodeTables)
{
    const struct {
        const char* table;
        const char* key;
    } keys[] = {{"tbFiscalInventario", "FK_MOT_INV"}, {"tbFiscalInventarioItem", "FK_IND_PROP"}, {"tbFiscalCTe", "FK_Ind_Oper"},
                {"tbFiscalCTe", "FK_Ind_Emit"},       {"tbFiscalCTe", "FK_Ind_Frt"},              {"tbFiscalCTe", "FK_Tp_CTe"}};
    // Finding a key by name does not show that it is enforced (SQLite checks foreign keys only
    // when the connection turns that on), so the inserts below try them as well.
    for (const auto& k : keys)
        EXPECT_TRUE(ops::ForeignKeyExists(db, QString::fromLatin1(k.table), QString::fromLatin1(k.key))) << k.key;

    const QDateTime day(QDate(2024, 1, 31), QTime(0, 0));
    const QString inventory = u"INSERT INTO tbFiscalInventario (CNPJ_INV, DT_INV, VL_INV, MOT_INV) VALUES (?, ?, 0, ?)"_s;
    EXPECT_NO_THROW(db::exec(db, inventory, {u"12345678000199"_s, day, u"01"_s}));
    // The date moves on a day so that the unknown code '99', not a clash with the row before, is
    // what gets refused. The items below change COD_ITEM for the same reason.
    EXPECT_THROW(db::exec(db, inventory, {u"12345678000199"_s, day.addDays(1), u"99"_s}), db::Error);
    const QString item = u"INSERT INTO tbFiscalInventarioItem (CNPJ_INV, DT_INV, COD_ITEM, UNID, QTD, VL_UNIT, VL_ITEM, IND_PROP) "
                         "VALUES ('12345678000199', ?, ?, 'UN', 1, 0, 0, ?)"_s;
    EXPECT_NO_THROW(db::exec(db, item, {day, u"A"_s, u"0"_s}));
    EXPECT_THROW(db::exec(db, item, {day, u"B"_s, u"7"_s}), db::Error);

    // operation, issuer, freight and type of a CT-e; a CT-e without type
    // names none
    struct Cte {
        const char *oper, *issuer, *freight, *type;
        bool accepted;
    };
    // Each refused row differs from the first accepted one in a single code: operation 2, issuer
    // 5, freight 3, then type 7. A refusal therefore points to one key.
    const Cte ctes[] = {{"0", "1", "2", "0", true}, {"1", "0", "9", nullptr, true}, {"2", "1", "2", "0", false},
                        {"0", "5", "2", "0", false}, {"0", "1", "3", "0", false}, {"0", "1", "2", "7", false}};
    int number = 0;
    for (const Cte& c : ctes) {
        const auto insert = [&] {
            // The values follow the order of the question marks, so the type comes before the
            // freight. A missing type is bound as a typed null, which a foreign key does not
            // check. The number grows on refused inserts too, so no two attempts share a document
            // number.
            db::exec(db,
                     u"INSERT INTO tbFiscalCTe (Ind_Oper, Ind_Emit, Cod_Part, Cod_Dest, Cod_Mod, Cod_Sit, Ser, Num_Doc, Dt_Doc, Dt_A_P, "
                     "Tp_CTe, Cfop_CTe, Cst_CTe, Ind_Frt) VALUES (?, ?, '11222333000181', '12345678000199', '57', '00', '001', ?, ?, ?, ?, "
                     "'1353', '00', ?)"_s,
                     {QString::fromLatin1(c.oper), QString::fromLatin1(c.issuer), QString::number(++number).rightJustified(9, u'0'), day,
                      day, c.type ? QVariant(QString::fromLatin1(c.type)) : QVariant(QMetaType(QMetaType::QString)),
                      QString::fromLatin1(c.freight)});
        };
        if (c.accepted)
            EXPECT_NO_THROW(insert()) << number;
        else
            EXPECT_THROW(insert(), db::Error) << number;
    }
    EXPECT_EQ(count(u"tbFiscalCTe"_s), 2);
}

// A register made before the keys (an older build's) is not given them by
// an update: its rows stay as they are, whatever code they name, and the
// update goes on.
TEST_F(FiscalTables, AnUpdateLeavesARegisterMadeWithoutTheKeysAsItIs)
{
    ops::DropForeignKeyIfExists(db, u"tbFiscalInventario"_s, u"FK_MOT_INV"_s);
    // Were the key still there, the insert of '99' below would be refused and the test would stop
    // short of the update.
    ASSERT_FALSE(ops::ForeignKeyExists(db, u"tbFiscalInventario"_s, u"FK_MOT_INV"_s));
    db::exec(db, u"INSERT INTO tbFiscalInventario (CNPJ_INV, DT_INV, VL_INV, MOT_INV) VALUES ('12345678000199', ?, 0, '99')"_s,
             {QDateTime(QDate(2023, 12, 31), QTime(0, 0))});
    EXPECT_NO_THROW(createCurrentDatabase(db));
    EXPECT_FALSE(ops::ForeignKeyExists(db, u"tbFiscalInventario"_s, u"FK_MOT_INV"_s));
    EXPECT_EQ(db::scalar(db, u"SELECT MOT_INV FROM tbFiscalInventario"_s).toString(), u"99"_s);
    // The item register, whose key was not dropped, still has it after the update.
    EXPECT_TRUE(ops::ForeignKeyExists(db, u"tbFiscalInventarioItem"_s, u"FK_IND_PROP"_s));
}

} // namespace
