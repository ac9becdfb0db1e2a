// The data steps of the rungs of builds 500, 1600 and 2000, each on a
// database made at the build before it (the catalogue of that build, with
// none of the columns the rung adds with first values), upgraded by the
// updater's whole run.

#include "core/Db.h"
#include "core/Money.h"
#include "core/testing/TestDatabase.h"
#include "schema/Catalogue.h"
#include "schema/CreateDatabase.h"
#include "schema/SchemaOps.h"
#include "schema/TdmAtualiza2.h"
#include "schema/tests/OldBuildFixtures.h"

#include <QDateTime>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace schema;
using namespace oldbuilds;

// The texts compared, as they read.
void PrintTo(const QString& text, std::ostream* out) { *out << text.toStdString(); }

namespace {

QVariant raw(qlonglong scaled)
{
    return QVariant::fromValue(scaled);
}

void stamp(QSqlDatabase d, const QString& build, int sprint)
{
    db::exec(d, u"DELETE FROM tbVersaoSistema"_s);
    db::exec(d, u"INSERT INTO tbVersaoSistema (build, sprintAtualizacao) VALUES (?, ?)"_s, {build, sprint});
}

// The fiscal stock snapshot of the old builds (the catalogue of the oldest
// builds holds only its product columns).
void addSnapshotColumns(QSqlDatabase d)
{
    for (const char* c : {"Codloj varchar(4)", "Data datetime", "Qtd bigint"})
        if (!ops::ColumnExists(d, u"tbFiscalEstoque"_s, QString::fromLatin1(c).section(u' ', 0, 0)))
            ops::AddColumnDeclared(d, u"tbFiscalEstoque"_s, QString::fromLatin1(c));
}

// Build 500: lines with NCMs outside the code table, products without NCM
// and CEST or with one of their own, references left empty; receivables
// without the instalment's title and balance, empty stock snapshots and
// snapshots without their product's reference, operation codes of the old
// forms and a code of the NCM table without its description.
void fillBuild500(QSqlDatabase d)
{
    createFromCatalogue(d, Catalogue::atBuild(500));
    stamp(d, u"2016.8.31 (Build 500)"_s, 3);
    db::exec(d, u"INSERT INTO Linhas (Codlin, Nomlin, Codgrp, NCM, Reffab) VALUES ('L1', 'Uma', 'G1', '12345678', ''), "
                "('L2', 'Outra', 'G1', '22021000', NULL), ('L3', 'Terceira', 'G2', '87654321', 'R3'), "
                "('L4', 'Quarta', 'G3', '21061000', 'R4')"_s);
    db::exec(d, u"INSERT INTO Prodto (Codprd, Cod_Produto, Codlin, NCM, CEST, CSTICMS, Reffab) VALUES "
                "('P1', '1', 'L1', NULL, NULL, '60', NULL), ('P2', '2', 'L2', '21061000', NULL, '60', 'RF2'), "
                "('P3', '3', 'L2', NULL, NULL, '00', NULL), ('P4', '4', 'L3', NULL, NULL, '60', NULL), "
                "('P5', '5', 'L4', NULL, NULL, '60', NULL), ('P6', '6', 'L3', '21061000', NULL, '00', NULL)"_s);

    const QDateTime day(QDate(2016, 8, 1), QTime(0, 0));
    const char* title = "INSERT INTO tbContas00 (idxcr0, Numtit, Codcli, Codemp, dtVenc) VALUES (?, ?, 'C1', '0001', ?)";
    db::exec(d, QString::fromLatin1(title), {1, u"101"_s, day.addDays(9)});
    db::exec(d, QString::fromLatin1(title), {2, u"101"_s, day.addDays(40)});
    db::exec(d, QString::fromLatin1(title), {3, u"102"_s, day.addDays(9)});
    const char* inst = "INSERT INTO tbContas01 (idxcr1, Numtit, Codcli, Codemp, Venc, Valor, Desconto, TotJuros, Protesto, Vlrpag) "
                       "VALUES (?, ?, 'C1', '0001', ?, ?, ?, ?, ?, ?)";
    db::exec(d, QString::fromLatin1(inst), {1, u"101"_s, day.addDays(40), m(100), m(10), m(5), m(0), m(0)});
    db::exec(d, QString::fromLatin1(inst), {2, u"102"_s, day.addDays(120), m(50), m(0), m(0), m(0), m(50)});
    db::exec(d, QString::fromLatin1(inst), {3, u"999"_s, day, raw(333367), m(0), m(0), m(0), m(0)});

    addSnapshotColumns(d);
    for (const char* t : {"tbFiscalEstoque", "tbInventarioEstoque"}) {
        db::exec(d, u"INSERT INTO %1 (Codprd, Codloj, Data, Qtd) VALUES ('P1', '01', ?, ?), ('P2', '01', ?, ?)"_s.arg(QString::fromLatin1(t)),
                 {day, m(0), day, m(3)});
    }
    db::exec(d, u"DELETE FROM Natureza"_s);
    db::exec(d, u"INSERT INTO Natureza (CFOP, NATUREZA, TIPO) VALUES ('DEV', 'MINHA DEVOLUCAO', 'E'), ('510', 'VENDA ANTIGA', 'S'), "
                "('5.102', 'VENDA COM PONTO', 'S'), ('5.933', 'SERVICO', 'S')"_s);
    // customers of six characters, their sales, returns and items
    db::exec(d, u"INSERT INTO Clientes (Codcli, Nomcli) VALUES ('010025', 'ANA'), ('0100000031', 'RUI'), ('0100027', 'LIA')"_s);
    for (const auto& [number, status] : {std::pair{"000010", 1}, std::pair{"000011", 2}})
        db::exec(d, u"INSERT INTO Notven (Numnfi, Dtanfi, Codloj, Status, Cancelado, Codcli) VALUES (?, ?, '01', ?, 0, '010025')"_s,
                 {QString::fromLatin1(number), day, status});
    db::exec(d, u"INSERT INTO Iteven (Numnfi, DTASAI, Codloj, Status, ITENS, Codprd, Quanti, prccus, prcven, Margem, Codcli) "
                "VALUES ('000010', ?, '01', 1, 1, 'P1', ?, ?, ?, ?, '010025')"_s,
             {day, m(1), m(4), m(10), m(0)});
    db::exec(d, u"UPDATE tbFiscalNCM SET descricao = '' WHERE NCM = '01012100'"_s);
    db::exec(d, u"INSERT INTO tbFiscalNCM (NCM, descricao) VALUES ('01019999', 'DA LOJA')"_s);
}

// Build 1600: unit conversions without their product, production plans
// without their store and components without their values, products and
// stock rows without the internal code.
void fillBuild1600(QSqlDatabase d)
{
    createFromCatalogue(d, Catalogue::atBuild(1600));
    stamp(d, u"2017.6.30 (Build 1600)"_s, 6);
    // the internal product code became required at build 2000
    for (const char* t : {"Prodto", "Estoq"})
        ops::AlterColumnDeclared(d, QString::fromLatin1(t), u"Cod_Produto varchar(10) NULL"_s);
    // the kit and decomposition flags were the line's
    ops::AddColumnDeclared(d, u"Linhas"_s, u"kit bit NOT NULL DEFAULT 0"_s);
    ops::AddColumnDeclared(d, u"Linhas"_s, u"DecomporNaVenda bit NOT NULL DEFAULT 0"_s);
    db::exec(d, u"INSERT INTO Linhas (Codlin, Nomlin, kit, DecomporNaVenda) VALUES ('L1', 'KIT', 1, 0), ('L2', 'AVULSO', 0, 1)"_s);
    db::exec(d, u"INSERT INTO Prodto (Codprd, Cod_Produto, Codlin, CSTICMS) VALUES ('P1', '0001', 'L1', '060'), ('P2', NULL, 'L1', '000'), "
                "('P3', '0003', 'L2', '000')"_s);
    db::exec(d, u"INSERT INTO Iteven (Numnfi, DTASAI, Codloj, Status, ITENS, Codprd, codigopadrao) VALUES "
                "('000001', ?, '01', 1, 1, 'P1', '0001'), ('000001', ?, '01', 1, 2, 'P9', '0009')"_s,
             {QDateTime(QDate(2017, 6, 1), QTime(0, 0)), QDateTime(QDate(2017, 6, 1), QTime(0, 0))});
    db::exec(d, u"INSERT INTO Estoq (Codprd, Codloj, Codlin, Cod_Produto, PrecoCompra, PrecoVenda) VALUES "
                "('P1', '02', 'L1', '0001', ?, ?), ('P1', '01', 'L1', NULL, ?, ?), ('P2', '01', 'L1', '0002', ?, ?)"_s,
             {raw(23450), m(5), m(1), m(2), m(1), m(2)});
    db::exec(d, u"INSERT INTO tbConversaoUND (Codigo, Und, Multiplo) VALUES ('0001', 'CX', ?), ('0077', 'CX', ?)"_s, {m(12), m(6)});
    oldProductionPlans(d);
    db::exec(d, u"INSERT INTO tbPCP01 (numpcp, dtapcp, codprd, desprd, undplanejado, undproduzido, qtdproduzido, qtdAnterior, "
                "qtdPosterior, qtdPadrao, undPadrao) VALUES ('000001', ?, 'P1', 'KIT', 'UN', 'UN', ?, ?, ?, ?, 'UN')"_s,
             {QDateTime(QDate(2017, 6, 1), QTime(0, 0)), m(3), m(1), m(4), m(1)});
    db::exec(d, u"INSERT INTO tbPCP02 (numpcp, numite, codite, desite, undite, qtdite, qtdIteAnterior, qtdItePosterior) "
                "VALUES ('000001', 1, '0001', 'A', 'UN', ?, ?, ?), ('000001', 2, '0009', 'B', 'UN', ?, ?, ?)"_s,
             {m(3), m(10), m(7), m(2), m(5), m(3)});
    // the company register's columns of that build
    for (const char* c : {"path_imp varchar(200) NULL", "path_exp varchar(200) NULL", "data_imp datetime NULL", "data_exp datetime NULL",
                          "cidade varchar(30) NULL", "codfon varchar(4) NULL", "codloj varchar(2) NULL"})
        ops::AddColumnDeclared(d, u"Empresas"_s, QString::fromLatin1(c));
    ops::AddColumnDeclared(d, u"Prodto"_s, u"codprdx varchar(20) NULL"_s);
    db::exec(d, u"INSERT INTO Empresas (Codemp, Razsoc, Nomfan, path_imp, cidade, codfon, codloj) "
                "VALUES ('0001', 'LOJA UM LTDA', 'LOJA UM', 'C:\\IMP', 'SAO PAULO', '011', '01')"_s);
}

// Build 2000: titles that share a key (a database of that build had no key
// on them).
void fillBuild2000(QSqlDatabase d)
{
    createFromCatalogue(d, Catalogue::atBuild(2000));
    stamp(d, u"2018.5.31 (Build 2000)"_s, 9);
    ops::DropKeyConstraints(d, u"tbContas00"_s);
    ops::DropKeyConstraints(d, u"tbContas01"_s);
    const char* title = "INSERT INTO tbContas00 (idxcr0, Numtit, Codcli, Codemp, NumLote, Vlrtot) VALUES (?, ?, 'C1', '0001', ?, ?)";
    db::exec(d, QString::fromLatin1(title), {5, u"201"_s, u"A"_s, m(10)});
    db::exec(d, QString::fromLatin1(title), {5, u"202"_s, u"B"_s, m(20)});
    db::exec(d, QString::fromLatin1(title), {7, u"203"_s, u"C"_s, m(30)});
    const char* inst = "INSERT INTO tbContas01 (idxcr1, idxcr0, Numtit, Codcli, Codemp, NumLote, Valor) VALUES (?, ?, ?, 'C1', '0001', ?, ?)";
    db::exec(d, QString::fromLatin1(inst), {10, 5, u"201"_s, u"A"_s, m(10)});
    db::exec(d, QString::fromLatin1(inst), {11, 5, u"202"_s, u"B"_s, m(20)});
    db::exec(d, QString::fromLatin1(inst), {12, 7, u"203"_s, u"C"_s, m(30)});
}

// The whole run with this computer's parameters; its progress texts.
QStringList update(QSqlDatabase d, const QHash<QString, QString>& parameters = {})
{
    Sink sink;
    TdmAtualiza2::Options o;
    o.databaseName = d.databaseName();
    o.versionText = versionText(u"2019.5.31.2500"_s);
    o.computerParameter = [parameters](const QString& column) { return parameters.value(column); };
    try {
        TdmAtualiza2(d, sink, o).ExecutarAtualizacao();
    } catch (const db::Error& e) {
        ADD_FAILURE() << e.what() << " after: " << sink.lines.mid(sink.lines.size() - 3).join(u" / "_s).toStdString();
    }
    return sink.lines;
}

class OldBuildRungs : public ::testing::Test {
protected:
    void open(const QString& name, const testdb::Builder& fill)
    {
        m_test = std::make_unique<testdb::TestDatabase>(name, fill);
        db = m_test->db();
    }
    void TearDown() override
    {
        db = QSqlDatabase();
        m_test.reset();
    }
    QVariant value(const QString& sql, const QVariantList& p = {}) { return db::scalar(db, sql, p); }
    QString text(const QString& sql, const QVariantList& p = {})
    {
        const QVariant v = value(sql, p);
        return v.isNull() ? u"NULL"_s : v.toString();
    }

    // The rows a query reads, fields joined by ':' and rows by ','.
    QString rows(const QString& sql)
    {
        QStringList out;
        for (const QSqlRecord& r : db::fetchAll(db, sql)) {
            QStringList f;
            for (int i = 0; i < r.count(); ++i)
                f << r.value(i).toString();
            out << f.join(u':');
        }
        return out.join(u',');
    }

    std::unique_ptr<testdb::TestDatabase> m_test;
    QSqlDatabase db;
};

TEST_F(OldBuildRungs, Build500RepairsTheFiscalCodesOfLinesAndProducts)
{
    open(u"rungs-build-500"_s, fillBuild500);
    const QStringList log = update(db);
    const QString cestOfNcm = text(u"SELECT MIN(CEST) FROM tbFiscalCEST WHERE NCM = '22021000'"_s);
    const QString cestOfHeading = text(u"SELECT MIN(CEST) FROM tbFiscalCEST WHERE substr(NCM, 1, 4) = '2106'"_s);
    ASSERT_NE(cestOfNcm, u"NULL"_s);
    ASSERT_NE(cestOfHeading, u"NULL"_s);
    ASSERT_EQ(value(u"SELECT COUNT(*) FROM tbFiscalCEST WHERE NCM = '21061000'"_s).toInt(), 0);

    struct Case { const char* what; const char* sql; QString expected; };
    const Case cases[] = {
        // an NCM outside the table takes the one of its group, or none
        {"unknown NCM, group has one", "SELECT NCM FROM Linhas WHERE Codlin = 'L1'", u"22021000"_s},
        {"known NCM", "SELECT NCM FROM Linhas WHERE Codlin = 'L2'", u"22021000"_s},
        {"unknown NCM, group has none", "SELECT NCM FROM Linhas WHERE Codlin = 'L3'", u"NULL"_s},
        // products: the line's NCM, in place of one of their own too; the
        // CEST of the NCM, else of its heading
        {"product NCM from the line", "SELECT NCM FROM Prodto WHERE Codprd = 'P1'", u"22021000"_s},
        {"CEST of the NCM", "SELECT CEST FROM Prodto WHERE Codprd = 'P1'", cestOfNcm},
        {"own NCM replaced by the line's", "SELECT NCM FROM Prodto WHERE Codprd = 'P2'", u"22021000"_s},
        {"CEST of the line's NCM", "SELECT CEST FROM Prodto WHERE Codprd = 'P2'", cestOfNcm},
        {"CEST of the heading", "SELECT CEST FROM Prodto WHERE Codprd = 'P5'", cestOfHeading},
        {"no CEST outside substitution", "SELECT CEST FROM Prodto WHERE Codprd = 'P3'", u"NULL"_s},
        {"no NCM, no CEST", "SELECT COALESCE(NCM, '') || '|' || COALESCE(CEST, '') FROM Prodto WHERE Codprd = 'P4'", u"|"_s},
        // a line left without NCM leaves its product's own in place
        {"own NCM kept without the line's", "SELECT NCM FROM Prodto WHERE Codprd = 'P6'", u"21061000"_s},
        // a fiscal stock row takes its product's reference
        {"snapshot's reference", "SELECT Reffab FROM tbFiscalEstoque WHERE Codprd = 'P2'", u"RF2"_s},
        // an empty reference is a full stop
        {"empty reference", "SELECT Reffab FROM Linhas WHERE Codlin = 'L1'", u"."_s},
        {"null reference", "SELECT Reffab FROM Linhas WHERE Codlin = 'L2'", u"."_s},
        {"reference kept", "SELECT Reffab FROM Linhas WHERE Codlin = 'L3'", u"R3"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(QString::fromLatin1(c.sql)), c.expected) << c.what;
    const QString report = log.filter(u"NCM fora da tabela"_s).join(u'\n');
    EXPECT_TRUE(report.contains(u"L1 (12345678 -> 22021000)"_s)) << log.join(u'\n').toStdString();
    EXPECT_TRUE(report.contains(u"L3 (87654321 -> vazio)"_s)) << report.toStdString();
    for (const char* t : {"tabela: Prodto.NCM", "Prodto: Atualizando NCM.", "Limpando Referências Nulas .",
                          "tbEstoqueFiscal: Atualizando Reffab nulos."})
        EXPECT_TRUE(log.contains(QString::fromUtf8(t))) << t;
}

TEST_F(OldBuildRungs, Build1600LinksInstalmentsFillsBalancesAndCleansTheCodes)
{
    open(u"rungs-build-500"_s, fillBuild500);
    const QStringList log = update(db);
    EXPECT_EQ(value(u"SELECT sprintAtualizacao FROM tbVersaoSistema"_s).toInt(), 15);

    // the title due on the instalment's day; else one of its number
    EXPECT_EQ(value(u"SELECT idxcr0 FROM tbContas01 WHERE idxcr1 = 1"_s).toInt(), 2);
    EXPECT_EQ(value(u"SELECT idxcr0 FROM tbContas01 WHERE idxcr1 = 2"_s).toInt(), 3);
    EXPECT_TRUE(value(u"SELECT idxcr0 FROM tbContas01 WHERE idxcr1 = 3"_s).isNull());
    // value - discount + interest + protest - paid, to the cent
    struct Balance { int id; const char* expected; };
    for (const Balance& b : {Balance{1, "95.00"}, Balance{2, "0.00"}, Balance{3, "33.34"}})
        EXPECT_EQ(Money::fromDb(value(u"SELECT Saldo FROM tbContas01 WHERE idxcr1 = ?"_s, {b.id})).toDecimalString(4),
                  QString::fromLatin1(b.expected) + u"00"_s)
            << b.id;

    // stock snapshots keep no empty rows
    for (const char* t : {"tbFiscalEstoque", "tbInventarioEstoque"}) {
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM %1"_s.arg(QString::fromLatin1(t))).toInt(), 1) << t;
        EXPECT_EQ(text(u"SELECT Codprd FROM %1"_s.arg(QString::fromLatin1(t))), u"P2"_s) << t;
    }
    EXPECT_TRUE(log.contains(u"Excluindo produtos com qtd=0 na tbFiscalEstoque"_s));
    EXPECT_TRUE(log.contains(u"Excluindo produtos com qtd=0 na tbInventarioEstoque"_s));

    // operation codes: the seed complete, no full stops, no three-digit codes
    EXPECT_EQ(text(u"SELECT NATUREZA FROM Natureza WHERE CFOP = 'DEV'"_s), u"MINHA DEVOLUCAO"_s);
    EXPECT_EQ(text(u"SELECT NATUREZA FROM Natureza WHERE CFOP = '1102'"_s), u"COMPRA PARA COMERCIALIZAcao"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Natureza WHERE CFOP IN ('1102', '1202', '1403', '1411', '2102', '2202', '2403', '5102', "
                    "'5202', '5405', '5411', '5949', '6102', '6202', '6404')"_s)
                  .toInt(),
              15);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Natureza WHERE CFOP = '510' OR CFOP LIKE '%.%'"_s).toInt(), 0);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Natureza WHERE CFOP = '5102'"_s).toInt(), 1);
    EXPECT_EQ(text(u"SELECT NATUREZA FROM Natureza WHERE CFOP = '5933'"_s), u"SERVICO"_s);
    EXPECT_TRUE(log.contains(u"Removendo CFOPs Antigas"_s));

    // six-character customer codes widened; a sale's, not another document's
    struct Case { const char* what; const char* sql; QString expected; };
    const Case cases[] = {
        {"register", "SELECT COUNT(*) FROM Clientes WHERE Codcli IN ('0100000025', '0100000031', '0100027')", u"3"_s},
        {"sale", "SELECT Codcli FROM Notven WHERE Numnfi = '000010'", u"0100000025"_s},
        {"other document", "SELECT Codcli FROM Notven WHERE Numnfi = '000011'", u"010025"_s},
        {"item", "SELECT Codcli FROM Iteven", u"0100000025"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(QString::fromLatin1(c.sql)), c.expected) << c.what;
    // an item's margin from its cost and price
    EXPECT_EQ(Money::fromDb(value(u"SELECT Margem FROM Iteven"_s)).toDecimalString(2), u"150.00"_s);

    // the NCM table: an empty description filled, the shop's own code kept
    EXPECT_EQ(text(u"SELECT descricao FROM tbFiscalNCM WHERE NCM = '01012100'"_s), u"Reprodutores de raça pura"_s);
    EXPECT_EQ(text(u"SELECT descricao FROM tbFiscalNCM WHERE NCM = '01019999'"_s), u"DA LOJA"_s);

    // a second run changes none of it
    const QString balances = text(u"SELECT SUM(Saldo) FROM tbContas01"_s);
    update(db);
    EXPECT_EQ(text(u"SELECT SUM(Saldo) FROM tbContas01"_s), balances);
    EXPECT_EQ(value(u"SELECT idxcr0 FROM tbContas01 WHERE idxcr1 = 1"_s).toInt(), 2);
}

TEST_F(OldBuildRungs, Build2000FillsProductsStoresAndProductionValues)
{
    open(u"rungs-build-1600"_s, fillBuild1600);
    const QStringList log = update(db, {{u"idEstoqueAcabado"_s, u"03"_s}, {u"idEstoqueInsumo"_s, u"02"_s}});
    EXPECT_EQ(value(u"SELECT sprintAtualizacao FROM tbVersaoSistema"_s).toInt(), 15);

    struct Case { const char* what; const char* sql; QString expected; };
    const Case cases[] = {
        {"conversion's product", "SELECT Codprd FROM tbConversaoUND WHERE Codigo = '0001'", u"P1"_s},
        {"conversion of no product", "SELECT Codprd FROM tbConversaoUND WHERE Codigo = '0077'", u"NULL"_s},
        {"product's code from its stock", "SELECT Cod_Produto FROM Prodto WHERE Codprd = 'P2'", u"0002"_s},
        {"stock's code from its product", "SELECT Cod_Produto FROM Estoq WHERE Codprd = 'P1' AND Codloj = '01'", u"0001"_s},
        {"plan's store", "SELECT idEstoque FROM tbPCP01", u"03"_s},
        // the flags of the products' lines, the item's tax situation of its product
        {"kit of the line", "SELECT kit FROM Prodto WHERE Codprd = 'P1'", u"1"_s},
        {"decomposition of the line", "SELECT DecomporNaVenda FROM Prodto WHERE Codprd = 'P3'", u"1"_s},
        {"no kit", "SELECT kit FROM Prodto WHERE Codprd = 'P3'", u"0"_s},
        {"item's tax situation", "SELECT CSTICMS FROM Iteven WHERE Codprd = 'P1'", u"060"_s},
        {"item of no product", "SELECT CSTICMS FROM Iteven WHERE Codprd = 'P9'", u"NULL"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(QString::fromLatin1(c.sql)), c.expected) << c.what;
    // unit values from the input store, to the cent; totals by the quantity produced
    struct Component { int item; const char* cost; const char* price; const char* totalCost; const char* totalPrice; };
    for (const Component& c : {Component{1, "2.35", "5.00", "7.05", "15.00"}, Component{2, "0.00", "0.00", "0.00", "0.00"}}) {
        const auto r = db::fetchOne(db, u"SELECT vlrCusto, vlrVenda, totCusto, totVenda FROM tbPCP02 WHERE numite = ?"_s, {c.item});
        ASSERT_TRUE(r);
        EXPECT_EQ(Money::fromDb(r->value(0)).toDecimalString(2), QString::fromLatin1(c.cost)) << c.item;
        EXPECT_EQ(Money::fromDb(r->value(1)).toDecimalString(2), QString::fromLatin1(c.price)) << c.item;
        EXPECT_EQ(Money::fromDb(r->value(2)).toDecimalString(2), QString::fromLatin1(c.totalCost)) << c.item;
        EXPECT_EQ(Money::fromDb(r->value(3)).toDecimalString(2), QString::fromLatin1(c.totalPrice)) << c.item;
    }
    EXPECT_FALSE(ops::ColumnExists(db, u"Linhas"_s, u"kit"_s));
    EXPECT_FALSE(ops::ColumnExists(db, u"Linhas"_s, u"DecomporNaVenda"_s));
    for (const char* t : {"Adicionando: Prodto.kit", "Excluindo: Linhas.kit.", "Atualizando: Iteven.CSTICMS",
                          "tabela: tbConversaoUND.Codprd", "tabela: tbPCP01.idEstoque", "tabela: tbPCP02.vlrCusto",
                          "tabela: tbPCP02.totVenda", "tabela: Prodto.Cod_produto", "tabela: Estoq.Cod_produto"})
        EXPECT_TRUE(log.contains(QString::fromLatin1(t))) << t;
}

TEST_F(OldBuildRungs, Build1600DropsTheCompanyColumnsOfOldBuilds)
{
    open(u"rungs-build-1600"_s, fillBuild1600);
    const QStringList log = update(db);
    for (const char* c : {"path_imp", "path_exp", "data_imp", "data_exp", "cidade", "codfon", "codloj"})
        EXPECT_FALSE(ops::ColumnExists(db, u"Empresas"_s, QString::fromLatin1(c))) << c;
    EXPECT_FALSE(ops::ColumnExists(db, u"Prodto"_s, u"codprdx"_s));
    // the company itself stays
    EXPECT_EQ(text(u"SELECT Razsoc || '|' || Nomfan FROM Empresas WHERE Codemp = '0001'"_s), u"LOJA UM LTDA|LOJA UM"_s);
    for (const char* t : {"tabela: Empresas.Path_imp", "tabela: Empresas.Path_exp", "tabela: Empresas.Data_imp", "tabela: Empresas.Data_exp",
                          "tabela: Empresas.Cidade", "tabela: Empresas.Codfon", "tabela: Empresas.Codloj", "removendo: prodto.codprdx"})
        EXPECT_TRUE(log.contains(QString::fromLatin1(t))) << t;
}

// The plan of an old build keeps its product in idProduto and its
// components' quantities; the columns build 2000 dropped are gone.
TEST_F(OldBuildRungs, Build2000KeepsThePlansProductAndItsComponentsQuantities)
{
    open(u"rungs-build-1600"_s, fillBuild1600);
    const QStringList log = update(db, {{u"idEstoqueAcabado"_s, u"03"_s}, {u"idEstoqueInsumo"_s, u"02"_s}});
    EXPECT_EQ(text(u"SELECT idProduto FROM tbPCP01 WHERE numpcp = '000001'"_s), u"P1"_s);
    for (const char* c : {"codprd", "qtdAnterior", "qtdPosterior", "qtdPadrao", "undPadrao"})
        EXPECT_FALSE(ops::ColumnExists(db, u"tbPCP01"_s, QString::fromLatin1(c))) << c;
    for (const char* c : {"qtdite", "qtdIteAnterior", "qtdItePosterior"})
        EXPECT_FALSE(ops::ColumnExists(db, u"tbPCP02"_s, QString::fromLatin1(c))) << c;
    EXPECT_EQ(rows(u"SELECT numite, QtdProduzido / 10000 FROM tbPCP02 ORDER BY numite"_s), u"1:3,2:2"_s);
    for (const char* t : {"tabela: tbPCP01.codprd", "tabela: tbPCP01.qtdAnterior", "tabela: tbPCP01.undPadrao", "tabela: tbPCP02.qtdite",
                          "tabela: tbPCP02.qtdItePosterior"})
        EXPECT_TRUE(log.contains(QString::fromLatin1(t))) << t;
    // a database an earlier update left with both columns: the product
    // moves where it is missing, the column goes
    ops::AddColumnDeclared(db, u"tbPCP01"_s, u"codprd varchar(20) NULL"_s);
    db::exec(db, u"UPDATE tbPCP01 SET codprd = 'P7', idProduto = '' WHERE numpcp = '000001'"_s);
    update(db);
    EXPECT_EQ(text(u"SELECT idProduto FROM tbPCP01 WHERE numpcp = '000001'"_s), u"P7"_s);
    EXPECT_FALSE(ops::ColumnExists(db, u"tbPCP01"_s, u"codprd"_s));
}

TEST_F(OldBuildRungs, Build2000RenumbersTitlesThatShareAKey)
{
    open(u"rungs-build-2000"_s, fillBuild2000);
    const QStringList log = update(db);
    EXPECT_EQ(value(u"SELECT sprintAtualizacao FROM tbVersaoSistema"_s).toInt(), 15);
    EXPECT_TRUE(ops::HasKeyConstraint(db, u"P"_s, u"tbContas00"_s));
    EXPECT_EQ(rows(u"SELECT idxcr0, Numtit FROM tbContas00 ORDER BY idxcr0"_s), u"1:201,2:202,3:203"_s);
    // every instalment with a key of its own and the title of its batch
    EXPECT_EQ(rows(u"SELECT idxcr1, idxcr0, Numtit FROM tbContas01 ORDER BY idxcr1"_s), u"1:1:201,2:2:202,3:3:203"_s);
    EXPECT_TRUE(log.contains(u"tabela: tbcontas00.idxcr0"_s)) << log.join(u'\n').toStdString();

    // keys of their own are not numbered again
    db::exec(db, u"UPDATE tbContas00 SET idxcr0 = idxcr0 + 10"_s);
    db::exec(db, u"UPDATE tbContas01 SET idxcr0 = idxcr0 + 10"_s);
    EXPECT_FALSE(update(db).contains(u"tabela: tbcontas00.idxcr0"_s));
    EXPECT_EQ(value(u"SELECT MIN(idxcr0) FROM tbContas00"_s).toInt(), 11);
}

// Build 2000 as such databases were before build 2500: inventory counts
// kept as their lines only, the certificate on the company row.
void fillBuild2000CountsAndCertificates(QSqlDatabase d)
{
    createFromCatalogue(d, Catalogue::atBuild(2000));
    stamp(d, u"2018.5.31 (Build 2000)"_s, 9);
    for (const char* t : {"tbInventario01", "tbEmpresaCertifDigital"})
        db::exec(d, u"DROP TABLE "_s + QString::fromLatin1(t));
    ops::AddColumnDeclared(d, u"Empresas"_s, u"CertDigitalNumeroSerie varchar(50) NULL"_s);
    ops::AddColumnDeclared(d, u"Empresas"_s, u"CertDigitalSenha varchar(50) NULL"_s);
    db::exec(d, u"INSERT INTO Empresas (Codemp, Nomfan, CertDigitalNumeroSerie, CertDigitalSenha) VALUES ('0001', 'MATRIZ', 'AB12', 'x9'), "
                "('0002', 'FILIAL', '', 'y'), ('0003', 'OUTRA', NULL, NULL)"_s);
    const QDateTime day(QDate(2018, 5, 2), QTime(0, 0));
    const char* line = "INSERT INTO tbInventario02 (CODEMP, DTAINV, C_INV, Codprd, qtd, qtd_sis, STATUS, nomeResp, idInvAnterior, "
                       "QtdDifAnterior) VALUES ('0001', ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    const QVariant none;
    const QList<QVariantList> lines = {
        // ANA on two lines, RUI on one: the count is ANA's
        {day, u"0000000001"_s, u"P1"_s, m(5), m(4), 1, u"ANA"_s, none, m(0)},
        {day, u"0000000001"_s, u"P2"_s, m(2), m(2), 1, u"ANA"_s, none, m(0)},
        {day, u"0000000001"_s, u"P3"_s, m(1), m(3), 1, u"RUI"_s, none, m(0)},
        // a name on one line only: no responsible; the previous count shared
        {day.addDays(1), u"0000000002"_s, u"P1"_s, m(6), m(5), 0, u"LIA"_s, u"0000000001"_s, m(-1)},
        {day.addDays(1), u"0000000002"_s, u"P2"_s, m(3), m(2), 0, none, u"0000000001"_s, m(-1)},
    };
    for (const QVariantList& l : lines)
        db::exec(d, QString::fromLatin1(line), l);
}

TEST_F(OldBuildRungs, Build2500BuildsTheCountHeadersAndMovesTheCertificate)
{
    open(u"rungs-build-2000-counts"_s, fillBuild2000CountsAndCertificates);
    const QStringList log = update(db);
    EXPECT_EQ(value(u"SELECT sprintAtualizacao FROM tbVersaoSistema"_s).toInt(), 15);
    // (count, responsible, previous count, items, status, Qtd, Qtd_Sis, QtdDif, QtdDifAnterior)
    auto headers = [&] {
        QStringList out;
        for (const QSqlRecord& r : db::fetchAll(db, u"SELECT C_Inv, NomeResp, idInvAnterior, Itens, Status, Qtd, Qtd_Sis, QtdDif, "
                                                    "QtdDifAnterior, RespAlteracao, RespConfirmacao, dtaConfirmacao, DtaInv "
                                                    "FROM tbInventario01 ORDER BY C_Inv"_s)) {
            QStringList f;
            for (int i = 0; i < 5; ++i)
                f << (r.isNull(i) ? u"NULL"_s : r.value(i).toString());
            for (int i = 5; i < 9; ++i)
                f << Money::fromDb(r.value(i)).toDecimalString(0);
            EXPECT_EQ(r.value(9), r.value(1));
            EXPECT_EQ(r.value(10), r.value(1));
            EXPECT_EQ(db::toDate(r.value(11)), db::toDate(r.value(12)));
            out << f.join(u':');
        }
        return out;
    };
    EXPECT_EQ(headers(), (QStringList{u"0000000001:ANA:NULL:3:1:8:9:-1:0"_s, u"0000000002:NULL:0000000001:2:0:9:7:2:-2"_s}));
    // the lines carry the count's responsible and previous count
    EXPECT_EQ(rows(u"SELECT Codprd, COALESCE(nomeResp, '-') FROM tbInventario02 WHERE C_INV = '0000000001' ORDER BY Codprd"_s),
              u"P1:ANA,P2:ANA,P3:ANA"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbInventario02 WHERE C_INV = '0000000002' AND nomeResp IS NULL"_s).toInt(), 2);
    EXPECT_TRUE(log.contains(u"Atualizando tabela tbInventario01"_s)) << log.join(u'\n').toStdString();

    // the serial number of the store that had one, on the production
    // environment; the company row keeps neither column
    EXPECT_EQ(rows(u"SELECT idempresa, ambientecertifdigital, numcertifdigital, COALESCE(senhacertifdigital, '') FROM tbEmpresaCertifDigital"_s),
              u"0001:0:AB12:"_s);
    for (const char* c : {"CertDigitalNumeroSerie", "CertDigitalSenha"})
        EXPECT_FALSE(ops::ColumnExists(db, u"Empresas"_s, QString::fromLatin1(c))) << c;
    for (const char* t : {"Excluindo: Empresas.CertDigitalNumeroSerie.", "Excluindo: Empresas.CertDigitalSenha"})
        EXPECT_TRUE(log.contains(QString::fromUtf8(t))) << t;

    // a later update builds no header again, even over an emptied table
    db::exec(db, u"DELETE FROM tbInventario01 WHERE C_Inv = '0000000002'"_s);
    const QStringList again = update(db);
    EXPECT_FALSE(again.contains(u"Atualizando tabela tbInventario01"_s));
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbInventario01"_s).toInt(), 1);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbEmpresaCertifDigital"_s).toInt(), 1);
}

TEST_F(OldBuildRungs, Build420FillsEachCodeOfTheFiscalStockInAStepOfItsOwn)
{
    open(u"rungs-build-420"_s, [](QSqlDatabase d) {
        fillBuild420(d);
        addSnapshotColumns(d);
        const QDateTime t(QDate(2014, 6, 1), QTime(0, 0));
        db::exec(d, u"INSERT INTO tbFiscalEstoque (Codprd, Codloj, Data, Qtd) VALUES ('P1', '01', ?, ?)"_s, {t, m(2)});
        // notes without a series, an operation code with its full stop,
        // items without their issuer (the tables of that build had no keys)
        for (const auto& [table, column] : {std::pair{"tbNFe", "Ser_NFe varchar(50) NULL"}, std::pair{"tbNFeItem", "Doc_Emit varchar(50) NULL"},
                                            std::pair{"tbNFCe", "SERIE varchar(3) NULL"}, std::pair{"tbNFCeItem", "serie varchar(50) NULL"},
                                            std::pair{"tbNFCeItem", "doc_emit varchar(50) NULL"}}) {
            ops::DropKeyConstraints(d, QString::fromLatin1(table));
            ops::AlterColumnDeclared(d, QString::fromLatin1(table), QString::fromLatin1(column));
        }
        db::exec(d, u"INSERT INTO tbNFe (Doc_Emit, Amb_NFe, Ser_NFe, Num_NFe, CFOP_NFe, Emt_NFe, Num_Doc, Tip_Doc, DOC_Dest, Path_NFe) VALUES "
                    "('E1', '2', NULL, '1', '5.102', ?, '1', 'S', 'D1', 'a.xml'), ('E1', '2', '001', '2', '5102', ?, '2', 'S', 'D1', 'b.xml')"_s,
                 {t, t});
        db::exec(d, u"INSERT INTO tbNFeItem (Doc_Emit, Amb_NFe, Ser_NFe, Num_Nfe, Item, Codigo) VALUES (NULL, '2', '001', '2', 1, 'P1')"_s);
        db::exec(d, u"INSERT INTO tbNFCe (Doc_Emit, ambiente, SERIE, NUMNFCE, Data, PATH) VALUES ('E1', '2', NULL, '7', ?, 'c.xml')"_s, {t});
        db::exec(d, u"INSERT INTO tbNFCeItem (doc_emit, ambiente, serie, numnfce, item, CODPRD) VALUES (NULL, '2', NULL, '7', 1, 'P1')"_s);
    });
    const QStringList log = update(db);
    for (const char* t : {"codlin", "codfab", "codmar", "codseg", "codgrp", "codmod"})
        EXPECT_EQ(log.count(u"tbEstoqueFiscal: Atualizando %1 nulos."_s.arg(QString::fromLatin1(t))), 1) << t;
    EXPECT_EQ(text(u"SELECT Codlin || Codfab || Codmar || Codseg || Codgrp || Codmod FROM tbFiscalEstoque"_s), u"L1F1M1S1G1MD1"_s);
    struct Case { const char* what; const char* sql; QString expected; };
    const Case cases[] = {
        {"series of a note", "SELECT Ser_NFe FROM tbNFe WHERE Num_NFe = '1'", u"001"_s},
        {"operation without its full stop", "SELECT CFOP_NFe FROM tbNFe WHERE Num_NFe = '1'", u"5102"_s},
        {"operation kept", "SELECT CFOP_NFe FROM tbNFe WHERE Num_NFe = '2'", u"5102"_s},
        {"item's issuer from its note", "SELECT Doc_Emit FROM tbNFeItem", u"E1"_s},
        {"series of an NFC-e", "SELECT SERIE FROM tbNFCe", u"001"_s},
        {"series of its item", "SELECT serie FROM tbNFCeItem", u"001"_s},
        {"NFC-e item's issuer", "SELECT doc_emit FROM tbNFCeItem", u"E1"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(QString::fromLatin1(c.sql)), c.expected) << c.what;
    for (const char* t : {"tabela: tbNFe.CFOP_NFe", "tabela: tbNFCe.Serie", "tabela: tbNFeItem.Doc_Emit", "tabela: tbNFCeItem.Doc_Emit"})
        EXPECT_TRUE(log.contains(QString::fromLatin1(t))) << t;
}

// A database of a build before 500 whose parameter tables lack that
// build's columns: the template and every workstation's row get the values
// a workstation that never had them starts with.
TEST_F(OldBuildRungs, Build500ParameterColumnsStartWithTheirValuesOnEveryRow)
{
    struct Case {
        const char* column;
        const char* expected;
    };
    const Case cases[] = {
        {"loja", "01"},           {"idEstoqueAcabado", "01"},     {"idEstoqueInsumo", "01"},
        {"empresa", ""},          {"pedirSenhaCaixa", "1"},       {"abrirOperador", "1"},
        {"PerguntaImpCNFnoCaixa", "1"}, {"pesquisaCliente", "1"},  {"ECFInformarParcelas", "1"},
        {"controlaECF", "0"},     {"tipoOperador", "0"},          {"GeralPedirSenhaMovimentarProduto", "1"},
        {"recuperaVendedorAoRecuperarPrevenda", "1"}, {"exibeColunaDescontoNFe", "1"}, {"ocultarAvisosNFCe", "0"},
        {"modoCaixa", "1"},       {"portaImpressora", "LPT1:"},   {"checkoutPedirSenhaparaExcluirItem", "1"},
        {"GeralImpressoraLinhasporPagina", "31"}, {"copiasCupom", "1"}, {"pedirSenhaAlteracaoOrcamento", "0"},
    };
    open(u"rungs-build-420-parameters"_s, [&](QSqlDatabase d) {
        fillBuild420(d);
        for (const char* t : {"tbParametroSistemaDef", "tbParametroSistema"}) {
            for (const Case& c : cases)
                if (ops::ColumnExists(d, QString::fromLatin1(t), QString::fromLatin1(c.column)))
                    ops::DropColumn(d, QString::fromLatin1(t), QString::fromLatin1(c.column));
            for (const QString& c : {u"ECFValorMaximoporItem"_s, u"GeralAtualizaExePathServer"_s})
                if (ops::ColumnExists(d, QString::fromLatin1(t), c))
                    ops::DropColumn(d, QString::fromLatin1(t), c);
            db::exec(d, u"DELETE FROM %1"_s.arg(QString::fromLatin1(t)));
        }
        db::exec(d, u"INSERT INTO tbParametroSistemaDef (computador, TI) VALUES ('PADRAO', 1)"_s);
        db::exec(d, u"INSERT INTO tbParametroSistema (computador, TI) VALUES ('CAIXA01', 1), ('CAIXA02', 2)"_s);
    });
    update(db);
    for (const char* t : {"tbParametroSistemaDef", "tbParametroSistema"})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(t) + "." + c.column);
            const auto rows = db::fetchAll(db, u"SELECT %1 FROM %2"_s.arg(QString::fromLatin1(c.column), QString::fromLatin1(t)));
            ASSERT_FALSE(rows.isEmpty());
            for (const QSqlRecord& r : rows) {
                ASSERT_FALSE(r.value(0).isNull());
                EXPECT_EQ(r.value(0).toString().trimmed(), QString::fromLatin1(c.expected));
            }
        }
    EXPECT_EQ(Money::fromDb(value(u"SELECT ECFValorMaximoporItem FROM tbParametroSistema WHERE computador = 'CAIXA02'"_s)),
              Money::fromUnits(999999));
    // the update folder stays unset
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbParametroSistema WHERE GeralAtualizaExePathServer IS NOT NULL"_s).toInt(), 0);
}

} // namespace

// A database of build 2500 before its NFC-e rows kept their sale: a sale
// authorised twice (the second note after an answer that was lost), a sale
// with a duplicate answer and a later validated note, a refused note and
// its authorised successor, numbers never issued, an older row with SEFAZ's
// refusal and no status, a cancelled note, a voided number, a contingency
// note and a later normal one.
void fillBuild2500NFCe(QSqlDatabase d)
{
    createFromCatalogue(d, Catalogue::atBuild(2500));
    stamp(d, u"2019.5.31  ( Build 2500 )"_s, 15);
    // the programs before the column and its key
    ops::DropIndexIfExists(d, u"tbNFCe"_s, u"UQ_tbNFCe_NotaDaVenda"_s);
    ops::DropColumn(d, u"tbNFCe"_s, u"NOTA_VIVA"_s);
    const QDateTime day(QDate(2026, 3, 5), QTime(0, 0));
    const auto note = [&](const char* number, const char* sale, const char* situation, const char* status, const char* type, int minute) {
        db::exec(d,
                 u"INSERT INTO tbNFCe (DOC_EMIT, AMBIENTE, SERIE, NUMNFCe, NUMNFI, CODLOJ, DTANFI, SITUACAO, STATUS, TIPO, DATA) "
                 "VALUES ('11222333000181', 'HOMOLOGAÇÃO', '001', ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                 {QString::fromLatin1(number), sale ? QVariant(QString::fromLatin1(sale)) : QVariant(QMetaType(QMetaType::QString)),
                  sale ? QVariant(u"01"_s) : QVariant(QMetaType(QMetaType::QString)), sale ? QVariant(day) : QVariant(QMetaType(QMetaType::QDateTime)),
                  QString::fromUtf8(situation), status ? QVariant(QString::fromLatin1(status)) : QVariant(QMetaType(QMetaType::QString)),
                  QString::fromLatin1(type), day.addSecs(60 * (600 + minute))});
    };
    note("000000001", "000010", "Autorizado o uso da NF-e", "100", "NORMAL", 1);
    note("000000003", "000010", "Autorizado o uso da NF-e", "100", "NORMAL", 3);
    note("000000002", "000011", "Duplicidade de NF-e [nRec:351000000000001]", "204", "NORMAL", 2);
    note("000000004", "000011", "VALIDADA", nullptr, "NORMAL", 4);
    note("000000005", "000012", "Rejeicao: Informado NCM inexistente", "778", "NORMAL", 5);
    note("000000006", "000012", "Autorizado o uso da NF-e", "100", "NORMAL", 6);
    note("000000007", "000013", "NÃO EMITIDA: CST de PIS inválido", nullptr, "NORMAL", 7);
    note("000000008", "000014", "Rejeição: Falha no Schema XML", nullptr, "NORMAL", 8);
    note("000000009", "000014", "Cancelamento de NFC-e Homologado", "101", "NORMAL", 9);
    note("000000010", nullptr, "Inutilizacao de numero homologado", nullptr, "NORMAL", 10);
    note("000000011", "000015", "VALIDADA", nullptr, "CONTIG.NFCe", 11);
    note("000000012", "000015", "VALIDADA", nullptr, "NORMAL", 12);
    // the first sale's document names its second note
    db::exec(d, u"INSERT INTO Notven (Numnfi, Dtanfi, Codloj, Status, Cancelado, NumeroNF) VALUES ('000010', ?, '01', 1, 0, '000000003')"_s,
             {day});
}

// Each sale keeps one note SEFAZ may hold: the authorised one its document
// names, else the contingency one, else the earliest; every other is
// reported for the shop to cancel or void, and the unique key holds from
// then on; a second run changes nothing.
TEST_F(OldBuildRungs, Build2500GivesEachSaleOneNoteThatKeepsIt)
{
    open(u"rungs-build-2500-nfce"_s, fillBuild2500NFCe);
    const QStringList log = update(db);
    EXPECT_EQ(rows(u"SELECT NUMNFCe FROM tbNFCe WHERE NOTA_VIVA = 1 ORDER BY NUMNFCe"_s),
              u"000000002,000000003,000000006,000000011"_s);
    const QStringList reported = log.filter(u"tabela: tbNFCe: a venda"_s);
    ASSERT_EQ(reported.size(), 3) << log.join(u'\n').toStdString();
    EXPECT_TRUE(reported.filter(u"a venda 000010 de 05/03/2026 tem a NFC-e 000000003; a NFC-e 000000001"_s).size() == 1
                && reported.filter(u"000000001"_s).first().endsWith(u"CANCELE-A NA SEFAZ."_s))
        << reported.join(u'\n').toStdString();
    EXPECT_EQ(reported.filter(u"a venda 000011 de 05/03/2026 tem a NFC-e 000000002; a NFC-e 000000004 (VALIDADA)"_s).size(), 1)
        << reported.join(u'\n').toStdString();
    EXPECT_EQ(reported.filter(u"a venda 000015 de 05/03/2026 tem a NFC-e 000000011; a NFC-e 000000012"_s).size(), 1)
        << reported.join(u'\n').toStdString();
    // the key refuses a second note that keeps a sale
    EXPECT_THROW(db::exec(db, u"UPDATE tbNFCe SET NOTA_VIVA = 1 WHERE NUMNFCe = '000000005'"_s), db::Error);
    db::exec(db, u"UPDATE tbNFCe SET NOTA_VIVA = 1 WHERE NUMNFCe = '000000008'"_s);   // a sale of its own
    db::exec(db, u"UPDATE tbNFCe SET NOTA_VIVA = NULL WHERE NUMNFCe = '000000008'"_s);
    const QStringList again = update(db);
    EXPECT_TRUE(again.filter(u"tbNFCe"_s).filter(u"a venda"_s).isEmpty()) << again.join(u'\n').toStdString();
    EXPECT_EQ(rows(u"SELECT NUMNFCe FROM tbNFCe WHERE NOTA_VIVA = 1 ORDER BY NUMNFCe"_s),
              u"000000002,000000003,000000006,000000011"_s);
}
