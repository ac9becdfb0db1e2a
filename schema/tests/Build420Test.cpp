// Columns of the core tables in the form the build 420 rung leaves them, as a
// new database has them on each engine.

#include "core/Db.h"
#include "core/Money.h"
#include "core/testing/TestDatabase.h"
#include "schema/Catalogue.h"
#include "schema/CreateDatabase.h"
#include "schema/Inspector.h"
#include "schema/catalogue/Fragments.h"

#include <QDate>
#include <QDateTime>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace schema;

namespace {

// Compares the build 420 columns with fixed expectations twice: as declarations looked up in
// Catalogue::current(), and as the behaviour of a database that createCurrentDatabase has just
// filled. The fixture opens one database per test. insertMinimal builds its INSERT from the
// catalogue's own table definition, so a column left out there is filled by the database, and
// value() then reads back what it stored. refused() turns a database error into a bool for the
// null checks. The catalogue test needs no database and stands outside the fixture.
class Build420Columns : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_test = std::make_unique<testdb::TestDatabase>(u"current-schema"_s,
                                                        [](QSqlDatabase d) { createCurrentDatabase(d); });
        // QSqlDatabase is a handle: this copy shares the connection of m_test and does not open a
        // second one.
        db = m_test->db();
    }
    void TearDown() override
    {
        // Our handle goes before its owner. Qt wants no copy of a connection left in use when that
        // connection is removed.
        db = QSqlDatabase();
        m_test.reset();
    }

    // Inserts one row that gives a value only to the columns that must have
    // one (NOT NULL without a default), plus the given ones.
    void insertMinimal(const QString& table, const QVariantMap& given = {})
    {
        // ASSERT_NE returns from this helper only, so after an unknown table name the calling test
        // runs on with the failure recorded.
        const TableDef* t = Catalogue::current().table(table);
        ASSERT_NE(t, nullptr) << table.toStdString();
        QStringList names;
        QStringList marks;
        QVariantList values;
        for (const ColumnDef& c : t->columns) {
            QVariant v;
            // Names are compared without regard to case, so CODTIP finds its column however the
            // catalogue spells it. A key that matches no column adds nothing to the INSERT.
            for (auto it = given.begin(); it != given.end(); ++it)
                if (it.key().compare(c.name, Qt::CaseInsensitive) == 0)
                    v = it.value();
            // An invalid QVariant means "not given", so passing QVariant() in given does not ask
            // for a NULL.
            if (!v.isValid()) {
                // Leaving the column out is what lets its default or identity act. Writing a value
                // here would hide the defaults that NewRowsTakeTheRungDefaults reads.
                if (c.nullable || !c.defaultValue.isEmpty() || c.identity)
                    continue;
                v = valueFor(c);
            }
            // The three lists grow together, one entry per column, so each mark meets its own
            // value by position.
            names << ddl::ident(c.name);
            marks << u"?"_s;
            values << v;
        }
        // The table name goes in as it stands, while column names pass through ddl::ident. A
        // refused insert throws db::Error, which nothing here catches, so the test fails.
        db::exec(db, u"INSERT INTO "_s + table + u" ("_s + names.join(u", "_s) + u") VALUES ("_s +
                         marks.join(u", "_s) + u")"_s,
                 values);
    }

    // Fixed values, short enough for a one-character column such as tbPlanoContas.CD. Two calls
    // for the same table give the same row, so a caller that inserts twice must clear the table or
    // pass its own keys.
    static QVariant valueFor(const ColumnDef& c)
    {
        using T = db::ColumnType;
        switch (c.type) {
        case T::VarChar:
        case T::Char:
        case T::Text: return u"1"_s;
        case T::Money: return QVariant::fromValue(Money::fromUnits(1));
        case T::Float: return 1.0;
        case T::Date: return QDate(2014, 6, 10);
        case T::DateTime: return QDateTime(QDate(2014, 6, 10), QTime(10, 0));
        case T::Time: return QTime(10, 0);
        case T::Blob: return QByteArray("1");
        // Covers the types not listed above, among them Integer and Bit.
        default: return 1;
        }
    }

    QVariant value(const QString& sql) { return db::scalar(db, sql); }

    // True when the statement raises db::Error, whatever the cause, so the SQL must be valid in
    // everything but the point under test. A statement that is not refused has taken effect.
    bool refused(const QString& sql, const QVariantList& params = {})
    {
        try {
            db::exec(db, sql, params);
        } catch (const db::Error&) {
            return true;
        }
        return false;
    }

    // Declared before db, so that db is also destroyed first when the members go in reverse order.
    std::unique_ptr<testdb::TestDatabase> m_test;
    QSqlDatabase db;
};

TEST(Build420Catalogue, DeclaresTheColumnsOfTheRungInTheirCurrentForm)
{
    const Catalogue& cat = Catalogue::current();
    // def is written in lower case because the catalogue's text is lowered before the comparison;
    // "" means no default. A length of 0 accepts any length, as with the Money and Bit columns.
    struct Case {
        const char* table;
        const char* column;
        db::ColumnType type;
        int length;      // at least (later builds may widen)
        bool nullable;
        const char* def;
    };
    using T = db::ColumnType;
    const Case cases[] = {
        {"Prodto", "Codprd", T::VarChar, 20, false, ""},
        {"Prodto", "CSTICMS", T::VarChar, 4, true, ""},
        {"Prodto", "informarCRM", T::Bit, 0, true, "0"},
        {"Prodto", "totalimpostos", T::Money, 0, true, "0"},
        {"tbInventario02", "QtdDifAnterior", T::Money, 0, false, "0"},
        {"tbInventario02", "Codmod", T::VarChar, 30, true, ""},
        {"Segmento", "Nomseg", T::VarChar, 20, false, ""},
        {"Estoq", "PrecoVenda4", T::Money, 0, true, "0"},
        {"Estoq", "PAquisicao", T::Money, 0, true, ""},
        {"tbPlanoContas", "Codigo", T::VarChar, 6, false, ""},
        {"tbPlanoContas", "CD", T::VarChar, 1, false, ""},
        {"tbContasReceber", "Item", T::Integer, 0, true, "1"},
        {"tbContas00", "VlrComissao", T::Money, 0, false, "0"},
        {"tbMovCaixaEmpresa", "Numdoc", T::VarChar, 20, false, ""},
        {"tbMovCaixaLoja", "Estornado", T::Bit, 0, false, "0"},
        {"Clientes", "ReceberWathsapp", T::Bit, 0, false, "0"},
        {"Clientes", "idCategoria", T::Integer, 0, true, "1"},
        {"Operac", "descpadrao", T::Money, 0, false, "0"},
        {"Tipcrd", "InformarParcelas", T::Bit, 0, false, "1"},
        {"Tipcrd", "LinhasDAV", T::Integer, 0, true, "31"},
        {"tbFuncionarios", "qtdVal", T::Money, 0, true, "0"},
        {"Iteven", "Codprd", T::VarChar, 20, false, ""},
        {"Iteven", "Lote10", T::VarChar, 20, true, ""},
        {"Iteven", "dtInserido", T::DateTime, 0, true, "getdate()"},
        {"Iteven", "sittrib", T::VarChar, 4, true, ""},
        {"Notven", "MOTIVCANCEL", T::VarChar, 255, true, ""},
        {"Notven", "diDataDesembaraco", T::DateTime, 0, true, ""},
        {"Notven3", "Item", T::Integer, 0, false, ""},
    };
    for (const Case& k : cases) {
        const QString where = QString::fromLatin1(k.table) + u'.' + QString::fromLatin1(k.column);
        const TableDef* t = cat.table(QString::fromLatin1(k.table));
        // Stops the test before t is dereferenced; the checks on the column's properties below are
        // EXPECTs, so one run reports all that differ.
        ASSERT_NE(t, nullptr) << k.table;
        const ColumnDef* c = t->column(QString::fromLatin1(k.column));
        ASSERT_NE(c, nullptr) << where.toStdString();
        EXPECT_EQ(c->type, k.type) << where.toStdString();
        EXPECT_GE(c->length, k.length) << where.toStdString();
        EXPECT_EQ(c->nullable, k.nullable) << where.toStdString();
        EXPECT_EQ(c->defaultValue.toLower(), QString::fromLatin1(k.def)) << where.toStdString();
    }

    // dropped by this rung or by a later one
    const char* const gone[][2] = {{"tbPlanoContas", "aOrdem"}, {"Iteven", "aOrdem"}, {"Notven", "aOrdem"},
                                   {"Linhas", "kit"}, {"tbNFCeItem", "idxNFCe"}};
    // The table itself must still be in the catalogue, since it is dereferenced at once; only the
    // column has to be missing.
    for (const auto& g : gone)
        EXPECT_EQ(cat.table(QString::fromLatin1(g[0]))->column(QString::fromLatin1(g[1])), nullptr) << g[0] << '.' << g[1];

    // the fragment itself declares no table of its own and no fixed rows
    Catalogue own;
    // Building this fragment alone into an empty catalogue shows what it contributes by itself,
    // which the merged catalogue cannot tell.
    CatalogueBuilder b(own);
    fragments::build420(b);
    EXPECT_TRUE(own.seeds().isEmpty());
    for (const TableDef& t : own.tables())
        EXPECT_NE(cat.table(t.name), nullptr) << t.name.toStdString();
    EXPECT_TRUE(own.conflicts().isEmpty()) << own.conflicts().join(u"; "_s).toStdString();
}

// Each insert gives little more than the key the queries search by. A column that is nullable or
// has a default is not named in the INSERT, so what is read back for it comes from the database.
TEST_F(Build420Columns, NewRowsTakeTheRungDefaults)
{
    insertMinimal(u"Tipcrd"_s, {{u"CODTIP"_s, u"99"_s}, {u"NOMTIP"_s, u"DINHEIRO"_s}});
    const QString tip = u" FROM Tipcrd WHERE CODTIP = '99'"_s;
    EXPECT_EQ(value(u"SELECT InformarParcelas"_s + tip).toInt(), 1);
    EXPECT_EQ(value(u"SELECT CopiasDAV"_s + tip).toInt(), 1);
    EXPECT_EQ(value(u"SELECT ColunasDAV"_s + tip).toInt(), 40);
    EXPECT_EQ(value(u"SELECT LinhasDAV"_s + tip).toInt(), 31);
    EXPECT_EQ(value(u"SELECT PermiteSangriaSuprimento"_s + tip).toInt(), 0);
    EXPECT_EQ(value(u"SELECT TipDeb"_s + tip).toInt(), 0);
    // the printer port of a kind's document starts on the first parallel port
    EXPECT_EQ(value(u"SELECT PortaImpressoraDAV"_s + tip).toString(), u"LPT1:"_s);

    insertMinimal(u"Clientes"_s, {{u"Codcli"_s, u"000001"_s}});
    const QString cli = u" FROM Clientes WHERE Codcli = '000001'"_s;
    EXPECT_EQ(value(u"SELECT idCategoria"_s + cli).toInt(), 1);
    for (const char* flag : {"ReceberCarta", "ReceberFone", "ReceberEmail", "ReceberSMS", "ReceberWathsapp", "FecConvQuinz"})
        EXPECT_EQ(value(u"SELECT "_s + QString::fromLatin1(flag) + cli).toInt(), 0) << flag;

    insertMinimal(u"Iteven"_s, {{u"Codprd"_s, u"12345"_s}});
    // Only the presence of a time is checked, since the default is the moment of the insert.
    EXPECT_FALSE(value(u"SELECT dtInserido FROM Iteven WHERE Codprd = '12345'"_s).isNull());
    // Amounts are compared as Money, so the form in which an engine returns them does not matter.
    EXPECT_EQ(Money::fromDb(value(u"SELECT prccusmedio FROM Iteven WHERE Codprd = '12345'"_s)), Money());
    EXPECT_EQ(value(u"SELECT itemreposto FROM Iteven WHERE Codprd = '12345'"_s).toInt(), 0);

    insertMinimal(u"Notven"_s, {{u"Numnfi"_s, u"000001"_s}});
    EXPECT_EQ(value(u"SELECT TIPOCONTA FROM Notven WHERE Numnfi = '000001'"_s).toInt(), 0);
    EXPECT_EQ(Money::fromDb(value(u"SELECT txEntrega FROM Notven WHERE Numnfi = '000001'"_s)), Money());

    insertMinimal(u"tbInventario02"_s, {{u"Codprd"_s, u"12345"_s}});
    EXPECT_EQ(Money::fromDb(value(u"SELECT Qtd_sis FROM tbInventario02 WHERE Codprd = '12345'"_s)), Money());
}

// Tries to set one column at a time to NULL in a row that is otherwise accepted, which leaves the
// NULL as the reason for the refusal.
TEST_F(Build420Columns, KeyColumnsRefuseNulls)
{
    struct Case { const char* table; const char* column; };
    const Case cases[] = {
        {"Prodto", "Codprd"},          {"Iteven", "Codprd"},           {"tbInventario02", "Codprd"},
        {"Notven3", "Item"},           {"tbPlanoContas", "Descricao"}, {"tbPlanoContas", "CD"},
        {"tbMovCaixaEmpresa", "Numdoc"}, {"tbMovCaixaLoja", "Estornado"}, {"Segmento", "Nomseg"},
    };
    for (const Case& c : cases) {
        const QString table = QString::fromLatin1(c.table);
        const QString column = QString::fromLatin1(c.column);
        // a row that is complete but for this column
        db::exec(db, u"DELETE FROM "_s + table);
        // The row must exist: an UPDATE over an empty table touches nothing and would not be
        // refused. The table is emptied first because tbPlanoContas comes up twice and would
        // receive the same values again.
        insertMinimal(table);
        EXPECT_TRUE(refused(u"UPDATE "_s + table + u" SET "_s + ddl::ident(column) + u" = NULL"_s)) << c.table << '.'
                                                                                                   << c.column;
    }
}

} // namespace
