// A database made at build 420 (the catalogue of that build, its narrower
// columns and rows of the kind such databases hold) upgraded to the current
// build by the updater's whole run.

#include "core/Db.h"
#include "core/Money.h"
#include "core/testing/TestDatabase.h"
#include "schema/Catalogue.h"
#include "schema/CreateDatabase.h"
#include "schema/SchemaOps.h"
#include "schema/TdmAtualiza2.h"

#include <QDateTime>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace schema;

namespace {

class Sink : public UpdateSink {
public:
    QStringList lines;
    void ExibirMensagem(const QString& text) override { lines << text; }
    void MarcarEtapa(int) override {}
};

QStringList runUpdate(QSqlDatabase db)
{
    Sink sink;
    TdmAtualiza2::Options o;
    o.databaseName = db.databaseName();
    o.versionText = versionText(u"2019.5.31.2500"_s);
    try {
        TdmAtualiza2(db, sink, o).ExecutarAtualizacao();
    } catch (const db::Error& e) {
        ADD_FAILURE() << e.what() << " after: " << sink.lines.mid(sink.lines.size() - 3).join(u" / "_s).toStdString();
    }
    return sink.lines;
}

QVariant m(int units) { return Money::fromUnits(units).toDb(); }

void fillBuild420(QSqlDatabase d)
{
    createFromCatalogue(d, Catalogue::atBuild(420));
    // databases of that build kept movements and accounts without keys
    ops::DropKeyConstraints(d, u"tbMovEstoq"_s);
    ops::DropKeyConstraints(d, u"tbPlanoContas"_s);
    ops::AlterColumnDeclared(d, u"tbMovEstoq"_s, u"id_mov int NULL"_s);
    ops::AlterColumnDeclared(d, u"tbMovEstoq"_s, u"CODEMP varchar(4) NULL"_s);
    ops::AlterColumnDeclared(d, u"tbPlanoContas"_s, u"Codigo varchar(10) NULL"_s);
    db::exec(d, u"DELETE FROM tbVersaoSistema"_s);
    db::exec(d, u"INSERT INTO tbVersaoSistema (build, sprintAtualizacao) VALUES (?, 0)"_s, {u"2014.6.10 (Build 420)"_s});
    db::exec(d, u"INSERT INTO Prodto (Codprd, Cod_Produto) VALUES ('P1', '10'), ('P2', '20')"_s);
    const QDateTime t1(QDate(2014, 6, 1), QTime(10, 0));
    const QDateTime t2(QDate(2014, 6, 2), QTime(11, 0));
    const char* ins = "INSERT INTO tbMovEstoq (id_mov, CODEMP, Codprd, Dtadoc, Dtamov, Quanti, ObsDoc) VALUES (?, ?, ?, ?, ?, ?, ?)";
    const QVariant none;
    const QList<QVariantList> moves = {
        {7, u"0001"_s, u"P1"_s, t1, t1, m(5), u"entrada"_s},
        {9, u"0001"_s, u"P2"_s, t1, t1, m(3), u"entrada"_s},
        // two movements of one product at one instant, and no number
        {none, u"0001"_s, u"P1"_s, t2, t2, m(-1), u"venda"_s},
        {none, u"0001"_s, u"P1"_s, t2, t2, m(-2), u"venda"_s},
        {none, none, u"P2"_s, t2, none, m(4), u"sem empresa"_s},
    };
    for (const QVariantList& r : moves)
        db::exec(d, QString::fromLatin1(ins), r);
    for (int i = 1; i <= 12; ++i)
        db::exec(d, u"INSERT INTO tbPlanoContas (Codigo, Conta, Descricao, CD) VALUES (?, ?, ?, 'D')"_s,
                 {QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("1.%1").arg(i, 2, 10, QLatin1Char('0')),
                  QStringLiteral("Conta %1").arg(i)});
    db::exec(d, u"INSERT INTO tbPlanoContas (Codigo, Conta, Descricao, CD) VALUES (NULL, '3.01', 'Terceira', NULL), "
                "('', '2.01', 'Primeira', 'C'), (NULL, '2.02', 'Segunda', 'D')"_s);
    for (int i = 1; i <= 4; ++i)
        db::exec(d, u"INSERT INTO tbContas00 (idxcr0, Numtit, PlanoConta, Vlrtot) VALUES (?, ?, ?, ?)"_s,
                 {i, QString::number(100 + i), QStringLiteral("%1").arg(i * 3, 6, 10, QLatin1Char('0')), m(10 * i)});
    const char* inst = "INSERT INTO tbContas01 (idxcr1, Numtit, Status, Dtapag, Valor, TotJuros, Protesto, Desconto, Vlrpag) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)";
    db::exec(d, QString::fromLatin1(inst), {1, u"101"_s, 1, t1, m(100), m(5), m(0), m(10), m(90)});   // paid 90, reckoned 95
    db::exec(d, QString::fromLatin1(inst), {2, u"102"_s, 1, none, m(100), m(5), m(0), m(10), m(90)}); // not settled
    db::exec(d, QString::fromLatin1(inst), {3, u"103"_s, 1, t1, m(50), m(0), m(0), m(0), m(50)});
}

class Build420Upgrade : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_test = std::make_unique<testdb::TestDatabase>(u"build-420-fixture"_s, fillBuild420);
        db = m_test->db();
    }
    void TearDown() override
    {
        db = QSqlDatabase();
        m_test.reset();
    }
    QVariant value(const QString& sql, const QVariantList& p = {}) { return db::scalar(db, sql, p); }

    // rows and sums of amounts of the fixture's tables
    QStringList totals()
    {
        return {
            value(u"SELECT COUNT(*) FROM tbMovEstoq"_s).toString(), value(u"SELECT SUM(Quanti) FROM tbMovEstoq"_s).toString(),
            value(u"SELECT COUNT(*) FROM tbPlanoContas"_s).toString(), value(u"SELECT COUNT(*) FROM tbContas00"_s).toString(),
            value(u"SELECT SUM(Vlrtot) FROM tbContas00"_s).toString(), value(u"SELECT COUNT(*) FROM tbContas01"_s).toString(),
            value(u"SELECT SUM(Vlrpag) FROM tbContas01"_s).toString(), value(u"SELECT COUNT(*) FROM Prodto"_s).toString(),
        };
    }
    QStringList contents()
    {
        QStringList out;
        for (const char* sql : {"SELECT ID_Mov, Codemp, Codprd, Dtamov, Cod_Produto, Quanti FROM tbMovEstoq ORDER BY ID_Mov",
                                "SELECT Codigo, Conta, CD FROM tbPlanoContas ORDER BY Codigo",
                                "SELECT idxcr1, Vlrpag FROM tbContas01 ORDER BY idxcr1"})
            for (const QSqlRecord& r : db::fetchAll(db, QString::fromLatin1(sql))) {
                QStringList f;
                for (int i = 0; i < r.count(); ++i)
                    f << r.value(i).toString();
                out << f.join(u'|');
            }
        return out;
    }

    std::unique_ptr<testdb::TestDatabase> m_test;
    QSqlDatabase db;
};

TEST_F(Build420Upgrade, KeepsEveryRowAndCompletesTheOldOnes)
{
    const QStringList before = totals();
    const QStringList log = runUpdate(db);
    EXPECT_EQ(totals(), before);
    EXPECT_EQ(value(u"SELECT sprintAtualizacao FROM tbVersaoSistema"_s).toInt(), 15);

    // every movement has a number of its own, counted on from the highest
    EXPECT_EQ(value(u"SELECT COUNT(DISTINCT ID_Mov) FROM tbMovEstoq"_s).toInt(), 5);
    EXPECT_EQ(value(u"SELECT MAX(ID_Mov) FROM tbMovEstoq"_s).toInt(), 12);
    EXPECT_EQ(value(u"SELECT ID_Mov FROM tbMovEstoq WHERE Codprd = 'P1' AND Quanti = ?"_s, {m(5)}).toInt(), 7);
    EXPECT_EQ(value(u"SELECT Codemp FROM tbMovEstoq WHERE ObsDoc = 'sem empresa'"_s).toString(), u"0001"_s);
    EXPECT_FALSE(value(u"SELECT Dtamov FROM tbMovEstoq WHERE ObsDoc = 'sem empresa'"_s).isNull());
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbMovEstoq WHERE Cod_Produto IS NULL"_s).toInt(), 0);
    EXPECT_EQ(value(u"SELECT Cod_Produto FROM tbMovEstoq WHERE ObsDoc = 'sem empresa'"_s).toString(), u"20"_s);
    EXPECT_TRUE(ops::HasKeyConstraint(db, u"P"_s, u"tbMovEstoq"_s));

    // uncoded accounts take the next codes in the order of their accounts;
    // the coded keep theirs and every entry still finds its account
    EXPECT_EQ(value(u"SELECT Codigo FROM tbPlanoContas WHERE Conta = '2.01'"_s).toString(), u"000013"_s);
    EXPECT_EQ(value(u"SELECT Codigo FROM tbPlanoContas WHERE Conta = '2.02'"_s).toString(), u"000014"_s);
    EXPECT_EQ(value(u"SELECT Codigo FROM tbPlanoContas WHERE Conta = '3.01'"_s).toString(), u"000015"_s);
    EXPECT_EQ(value(u"SELECT CD FROM tbPlanoContas WHERE Conta = '3.01'"_s).toString(), u"C"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbContas00 c JOIN tbPlanoContas p ON p.Codigo = c.PlanoConta"_s).toInt(), 4);
    EXPECT_TRUE(ops::HasKeyConstraint(db, u"P"_s, u"tbPlanoContas"_s));

    // a recorded payment stays as it was, and the difference is reported
    EXPECT_EQ(Money::fromDb(value(u"SELECT Vlrpag FROM tbContas01 WHERE idxcr1 = 1"_s)), Money::fromUnits(90));
    EXPECT_EQ(Money::fromDb(value(u"SELECT Vlrpag FROM tbContas01 WHERE idxcr1 = 2"_s)), Money::fromUnits(90));
    EXPECT_TRUE(log.filter(u"valor pago diferente"_s).join(u""_s).contains(u"(idxcr1 1)"_s)) << log.join(u'\n').toStdString();

    // the widened columns hold what did not fit before
    const QString ip = u"192.168.100.200:5432"_s;   // 20 characters
    const QString longName = QString(90, u'N');
    db::exec(db, u"INSERT INTO tbComputador (Computador, IP) VALUES (?, ?)"_s, {longName, ip});
    EXPECT_EQ(value(u"SELECT IP FROM tbComputador WHERE Computador = ?"_s, {longName}).toString(), ip);
    db::exec(db, u"UPDATE tbMovEstoq SET Cod_Produto = ? WHERE ID_Mov = 7"_s, {QString(20, u'9')});
    db::exec(db, u"INSERT INTO Clientes (Codcli, Nomcli, End1) VALUES ('000001', ?, ?)"_s, {longName, longName});
    EXPECT_EQ(value(u"SELECT Nomcli FROM Clientes WHERE Codcli = '000001'"_s).toString(), longName);
    db::exec(db, u"DELETE FROM Clientes"_s);
    db::exec(db, u"DELETE FROM tbComputador WHERE Computador = ?"_s, {longName});
    db::exec(db, u"UPDATE tbMovEstoq SET Cod_Produto = '10' WHERE ID_Mov = 7"_s);

    // a second run changes nothing
    const QStringList after = contents();
    runUpdate(db);
    EXPECT_EQ(contents(), after);
    EXPECT_EQ(totals(), before);
}

TEST_F(Build420Upgrade, TheFixtureHasTheOldWidths)
{
    // a text longer than the old column is refused where the engine keeps widths
    if (db::engineOf(db) != db::Engine::PostgreSQL)
        GTEST_SKIP() << "SQLite keeps no widths of text columns";
    bool refused = false;
    try {
        db::exec(db, u"INSERT INTO tbComputador (Computador, IP) VALUES ('X', ?)"_s, {u"192.168.100.200:5432"_s});
    } catch (const db::Error&) {
        refused = true;
    }
    EXPECT_TRUE(refused);
}

} // namespace
