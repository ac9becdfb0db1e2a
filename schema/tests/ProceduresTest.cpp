// The database routines of sales documents, stock and receivables, and of
// the product register, on each engine: what a finalisation writes, that a
// failure leaves nothing, cancellation, transfers, numbering and its wrap,
// receivable settlement, and several tills finalising at once, beside the
// core's own stock and bonus writers.

#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Counters.h"
#include "core/Money.h"
#include "core/TdmDataAccess.h"
#include "core/testing/TestDatabase.h"
#include "schema/CreateDatabase.h"
#include "schema/Inspector.h"
#include "schema/SchemaOps.h"
#include "schema/procedures/Procedures.h"
#include "schema/procedures/Support.h"
#include "schema/testing/TableRows.h"

#include <gtest/gtest.h>

#include <QMutex>
#include <QSet>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

using namespace Qt::StringLiterals;
namespace sp = schema::procedures;
using sp::detail::insertRow;

namespace {

const QDate kDay(2025, 3, 10);

Money units(int n) { return Money::fromUnits(n); }
QVariant mv(Money m) { return QVariant::fromValue(m); }

class Procedures : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_test = std::make_unique<testdb::TestDatabase>(u"current-schema"_s,
                                                        [](QSqlDatabase d) { schema::createCurrentDatabase(d); });
        db = m_test->db();
        seedRegisters(db);
    }
    void TearDown() override
    {
        db = QSqlDatabase();
        m_test.reset();
    }

    static void paymentKind(QSqlDatabase db, const QString& code, const QString& name, bool billed)
    {
        sp::detail::Values v{{u"CODTIP"_s, code}, {u"NOMTIP"_s, name}, {u"FatAutRec"_s, billed ? 1 : 0}};
        for (const char* flag : {"RegReceber", "TipCred", "TipConv", "TipBonus", "Boleto", "Cliente"})
            v.append({QString::fromLatin1(flag), 0});
        insertRow(db, u"Tipcrd"_s, v);
    }
    static void operation(QSqlDatabase db, const QString& code, const QString& name, const QString& kind)
    {
        sp::detail::Values v{{u"Codope"_s, code}, {u"Descri"_s, name}, {u"Codtip"_s, kind}};
        for (const char* n : {"QTDPRC", "NUMDIA", "PERCEN", "DIALIM", "PERCOM", "PERDEC", "PERVST", "PERPRC", "COMVST", "COMPRC"})
            v.append({QString::fromLatin1(n), 0});
        insertRow(db, u"Operac"_s, v);
    }

    static void seedRegisters(QSqlDatabase db)
    {
        for (const char* emp : {"0001", "0002"})
            insertRow(db, u"Empresas"_s, {{u"Codemp"_s, QString::fromLatin1(emp)}, {u"Nomfan"_s, u"LOJA"_s}});
        // cash is the fixed operation 001; 005 is a store credit billed at once
        paymentKind(db, u"CRE"_s, u"CREDIARIO"_s, true);
        operation(db, u"005"_s, u"CREDIARIO"_s, u"CRE"_s);
        for (const char* p : {"P1", "P2", "P3"}) {
            const QString code = QString::fromLatin1(p);
            insertRow(db, u"Linhas"_s, {{u"Codlin"_s, code}, {u"Codprd"_s, code}, {u"Nomlin"_s, u"PRODUTO "_s + code}});
            insertRow(db, u"Modelo"_s, {{u"Codmod"_s, code}, {u"Codlin"_s, code}});
            insertRow(db, u"Prodto"_s, {{u"Codprd"_s, code}, {u"Codlin"_s, code}, {u"CodMod"_s, code}, {u"Cod_Produto"_s, code}});
            for (const char* s : {"01", "02"})
                insertRow(db, u"Estoq"_s,
                          {{u"Codloj"_s, QString::fromLatin1(s)}, {u"Codprd"_s, code}, {u"Cod_Produto"_s, code},
                           {u"Codlin"_s, code}, {u"Atual"_s, mv(units(100))}, {u"PrecoVenda"_s, mv(units(10))}});
        }
    }

    // Work lines of a session: (product, quantity, price); cost 8, multiple 1.
    struct Line {
        const char* codprd;
        int qty;
        int price;
        const char* troca = "S";
    };
    static void workLines(QSqlDatabase db, const QString& terminal, const QString& session, const QList<Line>& lines)
    {
        int item = 0;
        for (const Line& l : lines) {
            const QString code = QString::fromLatin1(l.codprd);
            insertRow(db, u"Orc2"_s,
                      {{u"terminal"_s, terminal}, {u"sessao"_s, session}, {u"item"_s, ++item}, {u"troca"_s, QString::fromLatin1(l.troca)},
                       {u"codprd"_s, code}, {u"codlin"_s, code}, {u"codigopadrao"_s, code}, {u"desprd"_s, u"PRODUTO "_s + code},
                       {u"und"_s, u"UN"_s}, {u"qtdped"_s, mv(units(l.qty))}, {u"Multiplo"_s, mv(units(1))},
                       {u"PrecoPed"_s, mv(units(l.price))}, {u"Preco1"_s, mv(units(l.price))},
                       {u"vlrtot"_s, mv(units(l.price * l.qty))}, {u"PrecoCusto"_s, mv(units(8))}, {u"deletado"_s, 0},
                       {u"Comissao"_s, mv(units(2))}});
        }
    }
    // A cash payment and, when credit > 0, a store-credit title in two instalments.
    static void payments(QSqlDatabase db, const QString& terminal, const QString& session, int cash, int credit)
    {
        insertRow(db, u"tbPagamento"_s,
                  {{u"idTerminal"_s, terminal}, {u"idSessao"_s, session}, {u"Codope"_s, u"001"_s}, {u"Vlrpag"_s, mv(units(cash))},
                   {u"Troco"_s, mv(Money())}, {u"Qtdprc"_s, 1}});
        if (credit <= 0)
            return;
        insertRow(db, u"tbPagamento"_s,
                  {{u"idTerminal"_s, terminal}, {u"idSessao"_s, session}, {u"Codope"_s, u"005"_s}, {u"Vlrpag"_s, mv(units(credit))},
                   {u"Qtdprc"_s, 2}});
        for (int parc = 1; parc <= 2; ++parc)
            insertRow(db, u"tbTitulo"_s,
                      {{u"idTerminal"_s, terminal}, {u"idSessao"_s, session}, {u"Codope"_s, u"005"_s}, {u"Codcli"_s, u"0100000001"_s},
                       {u"Parc"_s, QString::number(parc)}, {u"DtaVct"_s, kDay.addMonths(parc).startOfDay()},
                       {u"ValParc"_s, mv(Money::fromRatio(credit, 2))}, {u"Numdoc"_s, u"DOC"_s + QString::number(parc)},
                       {u"NumeroCartao"_s, u"4111111111111111"_s}});
    }

    static QVariantMap finalisation(const QString& app, int tpDoc, const QString& terminal, const QString& session)
    {
        return {{u"idDoc"_s, u""_s},         {u"idLoja"_s, u"01"_s},        {u"dtDoc"_s, kDay.startOfDay()},
                {u"tpDoc"_s, tpDoc},         {u"Tipo"_s, 0},                {u"HorVen"_s, u"10:00:00"_s},
                {u"Vlrnfi"_s, mv(units(50))}, {u"idCliente"_s, u"0100000001"_s}, {u"Codcaixa"_s, u"01"_s},
                {u"Codven"_s, u"001"_s},     {u"idSessao"_s, session},      {u"idTerminal"_s, terminal},
                {u"nmResponsavel"_s, u"CAIXA 1"_s}, {u"nmAplicativo"_s, app}, {u"Computador"_s, u"PDV01"_s},
                {u"IP"_s, u"10.0.0.1"_s},    {u"ITEPAG"_s, u"N"_s},         {u"nmDoc"_s, u"Venda"_s},
                {u"tpOperacao"_s, u"C"_s},   {u"Ano"_s, u"2025"_s},         {u"Checkout"_s, true},
                {u"lPede_Comissao_Vendedor"_s, true}};
    }

    int count(const QString& sql, const QVariantList& params = {}) { return db::scalar(db, sql, params).toInt(); }
    Money stock(const char* store, const char* codprd)
    {
        return Money::fromDb(db::scalar(db, u"SELECT Atual FROM Estoq WHERE Codloj = ? AND Codprd = ?"_s,
                                        {QString::fromLatin1(store), QString::fromLatin1(codprd)}));
    }

    std::unique_ptr<testdb::TestDatabase> m_test;
    QSqlDatabase db;
};

TEST_F(Procedures, TillFinalisationWritesTheDocumentPaymentsTitlesAndStock)
{
    workLines(db, u"01"_s, u"S1"_s, {{"P1", 2, 10}, {"P2", 3, 10}});
    payments(db, u"01"_s, u"S1"_s, 10, 40);
    const sp::Result r = sp::call(db, u"sp_Finalizacao_Documento"_s, finalisation(u"CAIXA"_s, 1, u"01"_s, u"S1"_s));
    ASSERT_TRUE(r.error.isEmpty()) << qPrintable(r.error);
    EXPECT_EQ(r.outputs.value(u"numnfi"_s).toString(), u"010001"_s);
    EXPECT_EQ(r.outputs.value(u"documento"_s).toInt(), 10001);
    EXPECT_EQ(r.outputs.value(u"pagamento"_s).toInt(), 10001);
    EXPECT_EQ(r.outputs.value(u"estoque"_s).toInt(), 0);
    ASSERT_EQ(r.rows.size(), 1);

    const auto head = db::fetchOne(db, u"SELECT Status, Codcli, Cupom, Cancelado, Terminal FROM Notven WHERE Numnfi = '010001'"_s);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->value(0).toInt(), 1);
    EXPECT_EQ(head->value(1).toString(), u"0100000001"_s);
    EXPECT_EQ(head->value(2).toInt(), 1);   // stock posted
    EXPECT_EQ(head->value(3).toInt(), 0);
    EXPECT_EQ(head->value(4).toString(), u"01"_s);

    const auto items = db::fetchAll(db, u"SELECT Codprd, Quanti, MARGEM, entsai, Comissao FROM Iteven WHERE Numnfi = '010001' ORDER BY ITENS"_s);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(Money::fromDb(items[1].value(1)), units(3));
    EXPECT_EQ(Money::fromDb(items[0].value(2)), units(25));   // (10 - 8) / 8 x 100
    EXPECT_EQ(items[0].value(3).toString(), u"S"_s);
    EXPECT_EQ(Money::fromDb(items[0].value(4)), units(2));

    // payments numbered from 1 in descending order of operation
    const auto pays = db::fetchAll(db, u"SELECT Codope, Item FROM Notven3 WHERE Numnfi = '010001' ORDER BY Item"_s);
    ASSERT_EQ(pays.size(), 2);
    EXPECT_EQ(pays[0].value(0).toString(), u"005"_s);
    EXPECT_EQ(pays[1].value(0).toString(), u"001"_s);

    const auto cr = db::fetchAll(db, u"SELECT Faturado, NumCartao, NumLote FROM tbContasReceber ORDER BY numparc"_s);
    ASSERT_EQ(cr.size(), 2);
    EXPECT_EQ(cr[0].value(0).toInt(), 1);
    EXPECT_EQ(cr[0].value(1).toString(), u"1111"_s);   // never the full card number
    EXPECT_EQ(cr[0].value(2).toString(), u"010001"_s);

    const auto title = db::fetchOne(db, u"SELECT idxcr0, Numtit, Codemp, qtdParc, Vlrtit FROM tbContas00"_s);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->value(0).toInt(), 1);
    EXPECT_EQ(title->value(1).toString(), u"0000000001"_s);
    EXPECT_EQ(title->value(2).toString(), u"0001"_s);
    EXPECT_EQ(title->value(3).toInt(), 2);
    EXPECT_EQ(Money::fromDb(title->value(4)), units(40));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbContas01 WHERE idxcr0 = 1 AND Status = 0"_s), 2);
    EXPECT_EQ(count(u"SELECT MAX(idxcr1) FROM tbContas01"_s), 2);

    EXPECT_EQ(stock("01", "P1"), units(98));
    EXPECT_EQ(stock("01", "P2"), units(97));
    const auto mov = db::fetchAll(db, u"SELECT ID_Mov, Codemp, Codprd, SaldoAnterior, SaldoAtual, ObsDoc, Tipdoc FROM tbMovEstoq ORDER BY ID_Mov"_s);
    ASSERT_EQ(mov.size(), 2);
    EXPECT_EQ(mov[0].value(0).toInt(), 1);
    EXPECT_EQ(mov[1].value(0).toInt(), 2);
    EXPECT_EQ(mov[1].value(1).toString(), u"0001"_s);
    EXPECT_EQ(Money::fromDb(mov[1].value(3)), units(100));
    EXPECT_EQ(Money::fromDb(mov[1].value(4)), units(97));
    EXPECT_EQ(mov[0].value(5).toString(), u"CONFIRMACAO"_s);
    // every step's log row once, with the workstation's names
    for (const QString& step : {u"Inserindo Documento - Loja:01; Documento:010001; Dt:10/03/2025"_s,
                                u"Inserindo Itens do Documento - Loja:01; Documento:010001; Dt:10/03/2025"_s,
                                u"Inserindo Pagamento de documento - Loja:01; Documento:010001; Dt:10/03/2025"_s,
                                u"CONFIRMACAO - Movimentação de Estoque para Documento de Venda - Loja:01; Doc:010001; DtDoc:10/03/2025"_s,
                                u"CONFIRMACAO - Ajuste de Estoque para Documento de Venda - Loja:01; Doc:010001; DtDoc:10/03/2025"_s,
                                u"CONFIRMACAO - Documento de Venda - Loja:01; Doc:010001; DtDoc:10/03/2025"_s})
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbLogSystem WHERE Operacao = ? AND Usuario = 'CAIXA 1' AND Computador = 'PDV01' "
                        "AND IP = '10.0.0.1' AND Data IS NOT NULL"_s,
                        {step}),
                  1)
            << step.toStdString();
    // the header as its confirmation leaves it, and nothing left reserved
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Notven WHERE Numnfi = '010001' AND RespCancel = 'CAIXA 1' AND DataMov IS NOT NULL"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbReservaPreVenda"_s), 0);

    // the next sale of the terminal takes the next sequence
    workLines(db, u"01"_s, u"S2"_s, {{"P1", 1, 10}});
    payments(db, u"01"_s, u"S2"_s, 10, 0);
    EXPECT_EQ(sp::sp_Finalizacao_Documento(db, finalisation(u"CAIXA"_s, 1, u"01"_s, u"S2"_s)).numnfi, u"010002"_s);
    EXPECT_EQ(count(u"SELECT MAX(ID_Mov) FROM tbMovEstoq"_s), 3);
}

// A sale whose header the database refuses (its number already standing
// that day) reports the saving error and keeps nothing: no item, payment,
// movement or stock change, its work lines where they were; the connection
// then finalises the next sale.
TEST_F(Procedures, ASaleWhoseHeaderIsRefusedKeepsNothing)
{
    insertRow(db, u"Notven"_s, {{u"Numnfi"_s, u"010009"_s}, {u"Dtanfi"_s, kDay.startOfDay()}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1}});
    workLines(db, u"01"_s, u"S1"_s, {{"P1", 2, 10}});
    payments(db, u"01"_s, u"S1"_s, 20, 0);
    QVariantMap given = finalisation(u"CAIXA"_s, 1, u"01"_s, u"S1"_s);
    given.insert(u"idDoc"_s, u"010009"_s);
    const sp::Finalizacao f = sp::sp_Finalizacao_Documento(db, given);
    EXPECT_TRUE(f.error.startsWith(QString::fromLatin1(sp::kErroSalvarNota))) << qPrintable(f.error);
    EXPECT_TRUE(f.numnfi.isEmpty());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Notven WHERE Numnfi = '010009'"_s), 1);
    for (const char* table : {"Iteven", "Notven3", "tbMovEstoq", "tbLogSystem"})
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM "_s + QString::fromLatin1(table)), 0) << table;
    EXPECT_EQ(stock("01", "P1"), units(100));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Orc2 WHERE sessao = 'S1'"_s), 1);

    const sp::Finalizacao next = sp::sp_Finalizacao_Documento(db, finalisation(u"CAIXA"_s, 1, u"01"_s, u"S1"_s));
    EXPECT_EQ(next.numnfi, u"010001"_s) << qPrintable(next.error);
    EXPECT_EQ(stock("01", "P1"), units(98));
}

// Items written earlier under the number and day the till's sale takes (a
// number used again, its header gone) are the document's as well: the
// stock step moves them with the sale's own, in the order of their item
// numbers, and a sale without such items moves its own alone.
TEST_F(Procedures, TheStockStepMovesEveryItemStandingUnderTheSalesNumber)
{
    struct Left {
        int item;
        const char* codprd;
        int qty;
    };
    struct Case {
        const char* name;
        QList<Left> left;
        int p1, p2, p3;                 // stock of store 01 after the sale
        QStringList movedInOrder;       // the movements' products by id
    };
    const QList<Case> cases = {
        {"none left", {}, 98, 97, 100, {u"P1"_s, u"P2"_s}},
        {"one left after the sale's items", {{5, "P3", 4}}, 98, 97, 96, {u"P1"_s, u"P2"_s, u"P3"_s}},
        {"one left between them", {{1, "P3", 1}, {3, "P1", 5}}, 93, 97, 99, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        for (const Left& l : c.left) {
            const QString code = QString::fromLatin1(l.codprd);
            sp::Sp_Insert_iteven(db, {{u"NUMNFI"_s, u"010001"_s}, {u"ITENS"_s, mv(units(l.item))}, {u"CODPRD"_s, code},
                                      {u"DTASAI"_s, kDay.startOfDay()}, {u"CODLIN"_s, code}, {u"CODLOJ"_s, u"01"_s},
                                      {u"QUANTI"_s, mv(units(l.qty))}, {u"ENTSAI"_s, u"S"_s}, {u"CODIGOPADRAO"_s, code},
                                      {u"STATUS"_s, 1}});
        }
        workLines(db, u"01"_s, u"S1"_s, {{"P1", 2, 10}, {"P2", 3, 10}});
        payments(db, u"01"_s, u"S1"_s, 50, 0);
        const sp::Finalizacao f = sp::sp_Finalizacao_Documento(db, finalisation(u"CAIXA"_s, 1, u"01"_s, u"S1"_s));
        ASSERT_EQ(f.numnfi, u"010001"_s) << qPrintable(f.error);
        EXPECT_EQ(stock("01", "P1"), units(c.p1));
        EXPECT_EQ(stock("01", "P2"), units(c.p2));
        EXPECT_EQ(stock("01", "P3"), units(c.p3));
        const auto mov = db::fetchAll(db, u"SELECT Codprd, SaldoAnterior, Quanti, SaldoAtual FROM tbMovEstoq WHERE Numdoc = '010001' "
                                          "ORDER BY ID_Mov"_s);
        ASSERT_EQ(mov.size(), 2 + c.left.size());
        for (qsizetype i = 0; i < c.movedInOrder.size(); ++i)
            EXPECT_EQ(mov[i].value(0).toString(), c.movedInOrder[i]);
        // each movement from the balance the one before it left
        QHash<QString, Money> balance{{u"P1"_s, units(100)}, {u"P2"_s, units(100)}, {u"P3"_s, units(100)}};
        for (const QSqlRecord& m : mov) {
            const QString code = m.value(0).toString();
            EXPECT_EQ(Money::fromDb(m.value(1)), balance[code]) << code.toStdString();
            balance[code] -= Money::fromDb(m.value(2));
            EXPECT_EQ(Money::fromDb(m.value(3)), balance[code]) << code.toStdString();
        }
    }
}

TEST_F(Procedures, PreSaleFromAttendanceIsCollectedAtTheTillOnce)
{
    workLines(db, u"07"_s, u"A1"_s, {{"P1", 4, 10}});
    QVariantMap pre = finalisation(u"ATENDIMENTO"_s, 1, u"07"_s, u"A1"_s);
    pre.insert(u"Checkout"_s, false);
    pre.insert(u"Prevenda"_s, true);
    const sp::Finalizacao f = sp::sp_Finalizacao_Documento(db, pre);
    ASSERT_EQ(f.numnfi, u"000001"_s) << qPrintable(f.error);
    EXPECT_TRUE(f.pagamento.isNull());
    EXPECT_TRUE(f.estoque.isNull());
    EXPECT_EQ(stock("01", "P1"), units(100));
    // the open pre-sale reserves its quantity
    const auto found = sp::Sp_PesqProd(db, u"P1"_s, u"01"_s, u"1"_s, u""_s);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].value(u"Reserva"_s).value<Money>(), units(4));
    EXPECT_EQ(found[0].value(u"Disponivel"_s).value<Money>(), units(96));

    payments(db, u"01"_s, u"C1"_s, 40, 0);
    QVariantMap till = finalisation(u"CAIXA"_s, 1, u"01"_s, u"C1"_s);
    till.insert(u"idDoc"_s, f.numnfi);
    till.insert(u"Checkout"_s, false);
    till.insert(u"Prevenda"_s, true);
    till.insert(u"Codcai"_s, u"OP1"_s);
    const sp::Finalizacao collected = sp::sp_Finalizacao_Documento(db, till);
    ASSERT_EQ(collected.numnfi, f.numnfi) << qPrintable(collected.error);
    EXPECT_TRUE(collected.documento.isNull());
    EXPECT_EQ(stock("01", "P1"), units(96));
    EXPECT_EQ(db::scalar(db, u"SELECT Codcai FROM Notven"_s).toString(), u"OP1"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Notven3"_s), 1);
    // a second till finds it already collected and changes nothing
    const sp::Finalizacao again = sp::sp_Finalizacao_Documento(db, till);
    EXPECT_TRUE(again.numnfi.isEmpty());
    EXPECT_EQ(stock("01", "P1"), units(96));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Notven3"_s), 1);
}

TEST_F(Procedures, AFailureInTheMiddleLeavesNoRow)
{
    struct Case {
        const char* what;
        std::function<void(QSqlDatabase)> breakIt;
    };
    const Case cases[] = {
        // the second item repeats the first one's key
        {"repeated item", [](QSqlDatabase d) { db::exec(d, u"UPDATE Orc2 SET item = 1, codprd = 'P1'"_s); }},
        // the stock step, the last one, cannot write its movements
        {"stock step", [](QSqlDatabase d) { db::exec(d, u"ALTER TABLE tbMovEstoq RENAME TO tbMovEstoqFora"_s); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        workLines(db, u"01"_s, u"S1"_s, {{"P1", 2, 10}, {"P2", 3, 10}});
        payments(db, u"01"_s, u"S1"_s, 10, 40);
        c.breakIt(db);
        const sp::Finalizacao f = sp::sp_Finalizacao_Documento(db, finalisation(u"CAIXA"_s, 1, u"01"_s, u"S1"_s));
        EXPECT_TRUE(f.numnfi.isEmpty());
        EXPECT_FALSE(f.error.isEmpty());
        for (const char* t : {"Notven", "Iteven", "Notven3", "tbContasReceber", "tbContas00", "tbContas01", "tbLogSystem"})
            EXPECT_EQ(count(u"SELECT COUNT(*) FROM "_s + QString::fromLatin1(t)), 0) << t;
        EXPECT_EQ(stock("01", "P1"), units(100));
        EXPECT_EQ(stock("01", "P2"), units(100));
        EXPECT_EQ(db::Transaction::depth(db), 0);
    }
}

// What the open pre-sales reserve follows them through their life, read
// through the product's rows, and is what their notes and items hold: a
// pre-sale made (from the attendance, another from a second workstation),
// an item's quantity changed, one collected at the till, one cancelled, a
// note's items removed, and the rows made again from the notes (a database
// of an older build).
TEST_F(Procedures, ReservedStockFollowsThePreSalesFromCreationToCollectionOrCancellation)
{
    // what the notes and items hold, read the long way
    const auto fromNotes = [&](const char* codprd, const QString& except = QString()) {
        return Money::fromDb(db::scalar(
            db,
            u"SELECT COALESCE(SUM(i.Quanti), 0) FROM Notven n JOIN Iteven i ON i.Codloj = n.Codloj AND i.DTASAI = n.Dtanfi AND "
            "i.Numnfi = n.Numnfi AND i.Status = n.Status WHERE n.Codloj = '01' AND n.Status = 1 AND COALESCE(n.Cupom, 0) = 0 AND "
            "COALESCE(n.Cancelado, 0) = 0 AND i.entsai = 'S' AND i.Codprd = ? AND n.Numnfi <> ?"_s,
            {QString::fromLatin1(codprd), except.isNull() ? u"-"_s : except}));
    };
    const auto expectReserved = [&](const char* step, int p1, int p2) {
        SCOPED_TRACE(step);
        EXPECT_EQ(sp::ReservedByOpenPresales(db, u"P1"_s, u"01"_s, QString()), units(p1));
        EXPECT_EQ(sp::ReservedByOpenPresales(db, u"P2"_s, u"01"_s, QString()), units(p2));
        EXPECT_EQ(fromNotes("P1"), units(p1));
        EXPECT_EQ(fromNotes("P2"), units(p2));
        EXPECT_EQ(sp::ReservedByOpenPresales(db, u"P1"_s, u"02"_s, QString()), Money());
    };
    const auto preSale = [&](QSqlDatabase d, const QString& session, const QList<Line>& lines) {
        workLines(d, u"07"_s, session, lines);
        QVariantMap pre = finalisation(u"ATENDIMENTO"_s, 1, u"07"_s, session);
        pre.insert(u"Checkout"_s, false);
        pre.insert(u"Prevenda"_s, true);
        const sp::Finalizacao f = sp::sp_Finalizacao_Documento(d, pre);
        EXPECT_FALSE(f.numnfi.isEmpty()) << qPrintable(f.error);
        return f.numnfi;
    };
    expectReserved("none open", 0, 0);
    const QString a = preSale(db, u"A1"_s, {{"P1", 4, 10}, {"P2", 1, 10}});
    expectReserved("one open", 4, 1);
    // a second workstation makes its own while the first one's transaction
    // holds the rows of another: neither waits for the other
    QString b;
    {
        QSqlDatabase other = m_test->openAnother(u"reserva-outro"_s);
        if (db::Dialect::of(db).isPostgres()) {
            db::exec(other, u"SET lock_timeout = '5s'"_s);
            db::Transaction held(db);
            db::exec(db, u"UPDATE Iteven SET Quanti = Quanti WHERE Numnfi = ? AND Codprd = 'P1'"_s, {a});
            b = preSale(other, u"B1"_s, {{"P1", 3, 10}});
            held.commit();
        } else {
            b = preSale(other, u"B1"_s, {{"P1", 3, 10}});
        }
        other = QSqlDatabase();
        db::close(u"reserva-outro"_s);
    }
    expectReserved("two open", 7, 1);
    EXPECT_EQ(sp::ReservedByOpenPresales(db, u"P1"_s, u"01"_s, a), units(3));
    EXPECT_EQ(fromNotes("P1", a), units(3));
    // the attendance changes a quantity of the open note
    db::exec(db, u"UPDATE Iteven SET Quanti = ? WHERE Numnfi = ? AND Codprd = 'P2'"_s, {mv(units(2)), a});
    expectReserved("a quantity changed", 7, 2);

    // the till collects the first
    payments(db, u"01"_s, u"C1"_s, 50, 0);
    QVariantMap till = finalisation(u"CAIXA"_s, 1, u"01"_s, u"C1"_s);
    till.insert(u"idDoc"_s, a);
    till.insert(u"Checkout"_s, false);
    till.insert(u"Prevenda"_s, true);
    ASSERT_EQ(sp::sp_Finalizacao_Documento(db, till).numnfi, a);
    expectReserved("one collected", 3, 0);

    // the second is cancelled
    const QVariantMap cancel{{u"@NumNfi"_s, b}, {u"@Dtanfi"_s, kDay}, {u"@Codloj"_s, u"01"_s}, {u"@Status"_s, 1},
                             {u"@DataCancel"_s, kDay}, {u"@HoraCancel"_s, u"11:00"_s}, {u"@RespCancel"_s, u"GERENTE"_s},
                             {u"@MOTIVCANCEL"_s, u"DESISTENCIA"_s}, {u"@Padrao"_s, 0}};
    sp::call(db, u"Sp_Cancela_Nota_IMP"_s, cancel);
    expectReserved("the other cancelled", 0, 0);
    // and taken back (no longer cancelled, no coupon): it reserves again
    db::exec(db, u"UPDATE Notven SET Cancelado = 0 WHERE Numnfi = ?"_s, {b});
    expectReserved("the other taken back", 3, 0);
    // its items removed
    db::exec(db, u"DELETE FROM Iteven WHERE Numnfi = ?"_s, {b});
    expectReserved("its items removed", 0, 0);

    // a database whose rows were made before: made again from the notes
    const QString c = preSale(db, u"C2"_s, {{"P1", 5, 10}, {"P2", 6, 10}});
    ASSERT_FALSE(c.isEmpty());
    db::exec(db, u"DELETE FROM tbReservaPreVenda"_s);
    if (db::Dialect::of(db).isPostgres())
        db::exec(db, u"DROP TRIGGER trg_iteven_reserva ON Iteven"_s);
    else
        db::exec(db, u"DROP TRIGGER trg_Iteven_Reserva_ins"_s);
    EXPECT_TRUE(sp::InstallPresaleReservation(db));
    EXPECT_FALSE(sp::InstallPresaleReservation(db));
    expectReserved("made again", 5, 6);
    db::exec(db, u"DELETE FROM Notven WHERE Numnfi = ?"_s, {c});
    expectReserved("its note removed", 0, 0);
}

// A bulk load in one transaction (a data conversion, an import) writes its
// notes and items before any statistics exist: each row's reservation still
// reads its own note and items by their keys, so the load grows with its
// rows and not with their square.
TEST_F(Procedures, ReservationOfABulkLoadReadsEachRowsNoteByItsKey)
{
    if (!db::Dialect::of(db).isPostgres())
        GTEST_SKIP() << "the tables' read counters are PostgreSQL's";
    constexpr int kNotes = 600;
    const auto readRows = [&](const char* table) {
        return db::scalar(db, u"SELECT COALESCE(seq_tup_read, 0) + COALESCE(idx_tup_fetch, 0) FROM pg_stat_xact_user_tables "
                              "WHERE relname = ?"_s,
                          {QString::fromLatin1(table).toLower()})
            .toLongLong();
    };
    db::Transaction tx(db);
    const qint64 notesBefore = readRows("Notven"), itemsBefore = readRows("Iteven");
    for (int n = 1; n <= kNotes; ++n) {
        const QString number = u"%1"_s.arg(n, 6, 10, QLatin1Char('0'));
        db::exec(db, u"INSERT INTO Notven (Numnfi, Dtanfi, Codloj, Status, Cupom, Cancelado) VALUES (?, ?, '01', 1, 0, 0)"_s,
                 {number, kDay.startOfDay()});
        for (int item = 1; item <= 2; ++item)
            db::exec(db, u"INSERT INTO Iteven (Numnfi, DTASAI, Codloj, Status, ITENS, entsai, Codprd, Quanti) "
                         "VALUES (?, ?, '01', 1, ?, 'S', ?, ?)"_s,
                     {number, kDay.startOfDay(), mv(units(item)), item == 1 ? u"P1"_s : u"P2"_s, mv(units(1))});
    }
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbReservaPreVenda"_s), 2 * kNotes);
    // each item reads its note (a row or two of the index), each note its
    // items, written after it (none): far from a store's notes for each item
    EXPECT_LE(readRows("Notven") - notesBefore, 4 * kNotes);
    EXPECT_LE(readRows("Iteven") - itemsBefore, 4 * kNotes);
    tx.commit();
}

// A till's sale in a store with a year of notes, its number already taken
// on other days: each item's reservation tells its own note from the
// number's others by the index by number, so the pages of the notes and of
// their indexes a sale reads stay a few per line, whatever the history. So
// with the plan of the store's first sale (made while the store was empty)
// kept, with the history's statistics, and in a database of before the
// index, updated.
TEST_F(Procedures, ASalesReservationReadsAFewPagesOfTheNotesWhateverTheHistory)
{
    const bool pg = db::Dialect::of(db).isPostgres();
    constexpr int kLines = 12, kNotes = 20000;
    const QString index = u"IX_Notven_Numnfi_Dtanfi_Codloj_Status_Cupom_Cancelado"_s;
    // the pages of Notven and of its indexes read so far by this connection
    const auto notesPages = [&] {
        return db::scalar(db, u"SELECT SUM(pg_stat_get_xact_blocks_fetched(oid)) FROM pg_class WHERE oid = 'notven'::regclass "
                              "OR oid IN (SELECT indexrelid FROM pg_index WHERE indrelid = 'notven'::regclass)"_s)
            .toLongLong();
    };
    int made = 0;
    // a sale of kLines lines; the pages it read (PostgreSQL)
    const auto sale = [&] {
        const QString session = u"H"_s + QString::number(++made);
        QList<Line> lines;
        for (int i = 0; i < kLines; ++i)
            lines.append({i % 3 == 0 ? "P1" : i % 3 == 1 ? "P2" : "P3", 1, 10});
        workLines(db, u"01"_s, session, lines);
        payments(db, u"01"_s, session, 10 * kLines, 0);
        db::Transaction tx(db);
        const qint64 before = pg ? notesPages() : 0;
        const sp::Finalizacao f = sp::sp_Finalizacao_Documento(db, finalisation(u"CAIXA"_s, 1, u"01"_s, session));
        const qint64 read = pg ? notesPages() - before : 0;
        tx.commit();
        EXPECT_FALSE(f.numnfi.isEmpty()) << qPrintable(f.error);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM Iteven WHERE Numnfi = ? AND Codloj = '01' AND DTASAI = ?"_s,
                        {f.numnfi, kDay.startOfDay()}),
                  kLines);
        return read;
    };
    sale();
    // a year of the store's notes before the sales, of the till's numbers:
    // each number twice
    using testrows::insertSeries;
    const db::Dialect d = db::Dialect::of(db);
    insertSeries(db, u"Notven"_s,
                 {{u"Numnfi"_s, testrows::padded(d, u"01"_s, u"(x % 10000)"_s, 4)}, {u"Codloj"_s, u"'01'"_s},
                  {u"Dtanfi"_s, testrows::dayPlus(d, QDate(2024, 1, 1), u"x % 365"_s, u"x % 40000"_s)}, {u"Status"_s, u"1"_s},
                  {u"Cupom"_s, u"1"_s}, {u"Cancelado"_s, u"0"_s}, {u"Terminal"_s, u"'01'"_s}, {u"Codcli"_s, u"'0100000001'"_s}},
                 kNotes);
    const struct {
        const char* name;
        std::function<void()> before;
    } cases[] = {
        {"the plan of the store's first sale kept", [] {}},
        {"the history's statistics", [&] { db::exec(db, u"ANALYZE Notven"_s); }},
        {"a database of before the index by number, updated",
         [&] {
             schema::ops::DropIndexIfExists(db, u"Notven"_s, index);
             ASSERT_FALSE(schema::Inspector(db).indexExists(index));
             schema::createCurrentDatabase(db);
             EXPECT_TRUE(schema::Inspector(db).indexExists(index));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        const qint64 read = sale();
        // an index of the notes read whole for each line is thirty pages
        // a line or more here
        if (pg) {
            EXPECT_LE(read, 6 * kLines + 60);
        }
    }
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbReservaPreVenda"_s), 0);
}

TEST_F(Procedures, CancelledSaleReturnsItsStockOnce)
{
    workLines(db, u"01"_s, u"S1"_s, {{"P1", 2, 10}, {"P3", 1, 10}});
    payments(db, u"01"_s, u"S1"_s, 10, 20);
    const sp::Finalizacao f = sp::sp_Finalizacao_Documento(db, finalisation(u"CAIXA"_s, 1, u"01"_s, u"S1"_s));
    ASSERT_FALSE(f.numnfi.isEmpty()) << qPrintable(f.error);
    ASSERT_EQ(stock("01", "P1"), units(98));
    // the items of a document that is not cancelled can be taken back into a work table
    const auto work = sp::Sp_Insert_TOrcTemp(db, f.numnfi, kDay.startOfDay(), u"01"_s, u"0100000009"_s);
    ASSERT_EQ(work.size(), 2);
    EXPECT_EQ(work[0].value(u"Qtd"_s).toInt(), 2);
    EXPECT_EQ(work[0].value(u"CODCLI"_s).toString(), u"0100000009"_s);
    EXPECT_EQ(work[0].value(u"PRECO1"_s).value<Money>(), units(10));

    const QVariantMap cancel{{u"@NumNfi"_s, f.numnfi}, {u"@Dtanfi"_s, kDay}, {u"@Codloj"_s, u"01"_s}, {u"@Status"_s, 1},
                             {u"@DataCancel"_s, kDay}, {u"@HoraCancel"_s, u"11:00"_s}, {u"@RespCancel"_s, u"GERENTE"_s},
                             {u"@MOTIVCANCEL"_s, u"DESISTENCIA"_s}, {u"@Padrao"_s, 0}};
    const sp::Result r = sp::call(db, u"Sp_Cancela_Nota_IMP"_s, cancel);
    ASSERT_EQ(r.rows.size(), 2);
    EXPECT_EQ(r.rows[0].value(u"Codprd"_s).toString(), u"P1"_s);
    EXPECT_EQ(r.rows[0].value(u"Entsai"_s).toString(), u"S"_s);
    EXPECT_EQ(stock("01", "P1"), units(100));
    EXPECT_EQ(stock("01", "P3"), units(100));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbMovEstoq WHERE Tipdoc = 'ESTORNO VENDA' AND NomResp = 'GERENTE'"_s), 2);
    EXPECT_EQ(count(u"SELECT MAX(ID_Mov) FROM tbMovEstoq WHERE Codemp = '0001'"_s), 4);
    EXPECT_EQ(count(u"SELECT Cancelado FROM Notven"_s), 1);
    EXPECT_EQ(db::scalar(db, u"SELECT MOTIVCANCEL FROM Notven"_s).toString(), u"DESISTENCIA"_s);
    for (const char* t : {"tbContasReceber", "tbContas00", "tbContas01"})
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM "_s + QString::fromLatin1(t)), 0) << t;

    EXPECT_TRUE(sp::Sp_Insert_TOrcTemp(db, f.numnfi, kDay.startOfDay(), u"01"_s, u""_s).isEmpty());

    // a second cancellation changes nothing
    sp::call(db, u"Sp_Cancela_Nota_IMP"_s, cancel);
    EXPECT_EQ(stock("01", "P1"), units(100));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbMovEstoq"_s), 4);
}

TEST_F(Procedures, TransferMovesStockOutOfTheOriginAndIntoTheDestination)
{
    workLines(db, u"01"_s, u"T1"_s, {{"P1", 5, 10}, {"P2", 2, 10}});
    QVariantMap p = finalisation(u"ATENDIMENTO"_s, 2, u"01"_s, u"T1"_s);
    p.insert(u"idCliente"_s, u"02"_s);
    p.insert(u"idOrigem"_s, u"01"_s);
    p.insert(u"idDestino"_s, u"02"_s);
    p.insert(u"nmDoc"_s, u"Transferencia"_s);
    p.insert(u"BaixaEstoque"_s, true);
    p.insert(u"Checkout"_s, false);
    p.insert(u"Prevenda"_s, true);
    const sp::Finalizacao f = sp::sp_Finalizacao_Documento(db, p);
    ASSERT_EQ(f.numnfi, u"000001"_s) << qPrintable(f.error);
    EXPECT_TRUE(f.pagamento.isNull());
    EXPECT_EQ(stock("01", "P1"), units(95));
    EXPECT_EQ(stock("02", "P1"), units(100));

    // the destination confirms the arrival
    const QVariantMap dest{{u"idLoja"_s, u"02"_s}, {u"idOrigem"_s, u"01"_s}, {u"idDestino"_s, u"02"_s},
                           {u"idDoc"_s, f.numnfi}, {u"dtDoc"_s, kDay}, {u"tpDoc"_s, 2}, {u"nmDoc"_s, u"Transferencia"_s},
                           {u"tpOperacao"_s, u"C"_s}, {u"nmResponsavel"_s, u"ESTOQUE 2"_s}, {u"nmAplicativo"_s, u"MARLUNE"_s}};
    sp::call(db, u"spMovimentaEstoque"_s, dest);
    EXPECT_EQ(stock("01", "P1"), units(95));
    EXPECT_EQ(stock("02", "P1"), units(105));
    EXPECT_EQ(stock("02", "P2"), units(102));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbMovEstoq WHERE Codemp = '0001' AND idDestino = '02'"_s), 2);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbMovEstoq WHERE Codemp = '0002'"_s), 2);
    EXPECT_FALSE(db::scalar(db, u"SELECT dtConfirmacaoDestino FROM Notven"_s).isNull());
    EXPECT_EQ(count(u"SELECT COUNT(DISTINCT ID_Mov) FROM tbMovEstoq"_s), 4);

    // cancelling it moves the goods back: one movement in each store per item
    sp::call(db, u"Sp_Cancela_Nota_IMP"_s,
             {{u"NumNfi"_s, f.numnfi}, {u"Dtanfi"_s, kDay}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 2},
              {u"RespCancel"_s, u"GERENTE"_s}});
    EXPECT_EQ(stock("01", "P1"), units(100));
    EXPECT_EQ(stock("02", "P1"), units(100));
    EXPECT_EQ(stock("02", "P2"), units(100));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbMovEstoq WHERE Tipdoc = 'ESTORNO TRANSF' AND Codemp = '0001'"_s), 2);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbMovEstoq WHERE Tipdoc = 'ESTORNO TRANSF' AND Codemp = '0002'"_s), 2);
}

TEST_F(Procedures, NumberingWrapsFrom999999To000001)
{
    // counter of the document numbers of a store and kind
    insertRow(db, u"tbContaNotas"_s, {{u"Status"_s, 1}, {u"Numero"_s, 999998}, {u"Codloj"_s, u"01"_s}});
    EXPECT_EQ(sp::sp_IDNota(db, 1, u"2025"_s, u"01"_s, u"02"_s), u"000001"_s);
    EXPECT_EQ(sp::sp_IDNota(db, 1, u"2025"_s, u"01"_s, u"02"_s), u"000002"_s);
    // a number already used today moves the counter past the day's highest
    // (whether the day was stored as a date or a date-time)
    insertRow(db, u"tbContaNotas"_s, {{u"Status"_s, 7}, {u"Numero"_s, 10}, {u"Codloj"_s, u"01"_s}});
    for (const char* n : {"000011", "000015"})
        db::exec(db, u"INSERT INTO Notven (Numnfi, Dtanfi, Codloj, Status) VALUES (?, ?, '02', 7)"_s,
                 {QString::fromLatin1(n), QDate::currentDate()});
    EXPECT_EQ(sp::sp_IDNota(db, 7, u"2025"_s, u"01"_s, u"02"_s), u"000016"_s);
    // without a counter row the highest number of the year seeds it
    auto header = [&](const QString& n, const QString& store, int status, const QString& horven, const QString& terminal = {}) {
        insertRow(db, u"Notven"_s,
                  {{u"Numnfi"_s, n}, {u"Dtanfi"_s, kDay.startOfDay()}, {u"Codloj"_s, store}, {u"Status"_s, status},
                   {u"Horven"_s, horven}, {u"Terminal"_s, terminal}, {u"Cancelado"_s, 0}});
    };
    header(u"000041"_s, u"02"_s, 4, u"09:00"_s);
    const sp::Result r = sp::call(db, u"sp_IDNota"_s, {{u"Status"_s, 4}, {u"Ano"_s, u"2025"_s}, {u"Codloj"_s, u"02"_s}});
    EXPECT_EQ(r.outputs.value(u"Numnfi"_s).toString(), u"000042"_s);
    EXPECT_EQ(r.rows.value(0).value(u"Numnfi"_s).toString(), u"000042"_s);

    // finalisation numbering, pre-sale mode: 999999 then a newer one by time
    struct Case {
        const char* what;
        QStringList numbers;      // existing numbers, in the order written (times rise)
        bool presale;
        const char* expected;
    };
    const Case cases[] = {
        {"pre-sale after 41", {u"000041"_s}, true, "000042"},
        {"pre-sale after 999999", {u"999998"_s, u"999999"_s}, true, "000001"},
        {"pre-sale after the wrap", {u"999999"_s, u"000001"_s, u"000002"_s}, true, "000003"},
        {"checkout after 41", {u"030041"_s}, false, "030042"},
        {"checkout after 9999", {u"039998"_s, u"039999"_s}, false, "030001"},
        {"checkout after the wrap", {u"039999"_s, u"030001"_s}, false, "030002"},
        // the newest of the till's by their order without regard to case:
        // a number of another till's form first, then the till's of digits
        {"checkout past a number not of the till's form", {u"030012"_s, u"0399"_s}, false, "030013"},
        {"checkout after a number with a letter", {u"0300a1"_s, u"030007"_s}, false, "030008"},
        {"checkout after numbers differing in case", {u"03000B"_s, u"03000a"_s, u"030005"_s}, false, "030006"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db::exec(db, u"DELETE FROM Notven WHERE Status = 5"_s);
        int minute = 0;
        for (const QString& n : c.numbers)
            header(n, u"01"_s, 5, u"10:"_s + QString::number(++minute).rightJustified(2, u'0') + u":00"_s, u"03"_s);
        workLines(db, u"03"_s, QString::fromLatin1(c.what), {{"P1", 1, 10}});
        QVariantMap p = finalisation(u"ATENDIMENTO"_s, 5, u"03"_s, QString::fromLatin1(c.what));
        p.insert(u"Checkout"_s, !c.presale);
        p.insert(u"Prevenda"_s, c.presale);
        const sp::Finalizacao f = sp::sp_Finalizacao_Documento(db, p);
        EXPECT_EQ(f.numnfi, QString::fromLatin1(c.expected)) << qPrintable(f.error);
        EXPECT_TRUE(f.estoque.isNull());   // quotes move no stock
    }
}

TEST_F(Procedures, HeaderWritesTheNumberItReturns)
{
    const QVariantMap base{{u"Tipo"_s, 0}, {u"Dtanfi"_s, kDay}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1},
                           {u"TERMINAL"_s, u"01"_s}, {u"Codass"_s, u"X"_s}, {u"DatEntrega"_s, kDay}};
    insertRow(db, u"Notven"_s, {{u"Numnfi"_s, u"000007"_s}, {u"Dtanfi"_s, kDay.addDays(-1).startOfDay()}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1}});
    QVariantMap given = base;
    given.insert(u"NumNfi"_s, u"000100"_s);
    EXPECT_EQ(sp::sp_inotven(db, given), 100);
    QVariantMap none = base;
    none.insert(u"NumNfi"_s, u""_s);
    EXPECT_EQ(sp::sp_inotven(db, none), 101);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Notven WHERE Numnfi IN ('000100', '000101')"_s), 2);
    // the same key again is refused and reported as 0
    QString error;
    EXPECT_EQ(sp::sp_inotven(db, given, &error), 0);
    EXPECT_TRUE(error.startsWith(QString::fromLatin1(sp::kErroSalvarNota)));
    EXPECT_THROW(sp::call(db, u"sp_inotven"_s, {{u"@NaoExiste"_s, 1}}), sp::ProcedureError);
    EXPECT_THROW(sp::call(db, u"sp_NaoExiste"_s, {}), sp::ProcedureError);
}

TEST_F(Procedures, ReceivableSettlement)
{
    auto instalment = [&](int idx, const QString& hist) {
        insertRow(db, u"tbContas01"_s,
                  {{u"idxcr1"_s, idx}, {u"idxcr0"_s, 1}, {u"Numtit"_s, u"0000000001"_s}, {u"NumParc"_s, u"1"_s},
                   {u"Codemp"_s, u"0001"_s}, {u"Venc"_s, QDate::currentDate().addDays(-5).startOfDay()},
                   {u"Valor"_s, mv(units(100))}, {u"Saldo"_s, mv(units(100))}, {u"Status"_s, 0}, {u"Historico"_s, hist}});
    };
    instalment(1, QString(249, u'h'));
    instalment(2, QString(250, u'h'));
    auto settle = [&](int idx, int paid, bool back) {
        sp::call(db, u"Sp_Update_Titulo_Recebido"_s,
                 {{u"Tipo"_s, back}, {u"idxCR"_s, idx}, {u"Dtapag"_s, QDate::currentDate()}, {u"Vlrpag"_s, mv(units(paid))},
                  {u"ObsTitulo"_s, u"PAGO NO CAIXA"_s}, {u"NomCli"_s, u"MARIA"_s}, {u"NumLote"_s, u"010001"_s},
                  {u"NumParc"_s, u"1"_s}, {u"Venc"_s, u"05/03/2025"_s}, {u"Numdoc"_s, u"L"_s + QString::number(idx * 10 + paid)},
                  {u"Codemp"_s, u"0001"_s}, {u"Codcaixa"_s, u"01"_s}, {u"Valor"_s, mv(units(paid))},
                  {u"Responsavel"_s, u"CAIXA 1"_s}, {u"nmAplicativo"_s, u"CAIXA"_s}, {u"Descri"_s, u"RECEBIMENTO"_s}});
    };
    settle(1, 40, false);
    auto row = db::fetchOne(db, u"SELECT Historico, Vlrpag, Saldo, Status, DiasAtrazo FROM tbContas01 WHERE idxcr1 = 1"_s);
    EXPECT_EQ(row->value(0).toString(), QString(249, u'h') + u' ');   // room for the blank only
    EXPECT_EQ(Money::fromDb(row->value(2)), units(60));
    EXPECT_EQ(row->value(3).toInt(), 0);
    EXPECT_EQ(row->value(4).toInt(), 0);   // paid after the due date: days since the payment
    // the second payment adds to the first and settles it
    settle(1, 60, true);
    row = db::fetchOne(db, u"SELECT Historico, Vlrpag, Saldo, Status, DiasAtrazo FROM tbContas01 WHERE idxcr1 = 1"_s);
    EXPECT_EQ(Money::fromDb(row->value(1)), units(100));
    EXPECT_EQ(Money::fromDb(row->value(2)), Money());
    EXPECT_EQ(row->value(3).toInt(), 1);
    EXPECT_EQ(row->value(4).toInt(), 5);
    settle(2, 10, false);
    EXPECT_EQ(db::scalar(db, u"SELECT Historico FROM tbContas01 WHERE idxcr1 = 2"_s).toString(), QString(250, u'h'));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbMovCaixaLoja WHERE idxcr = 1"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbMovCaixaEmpresa WHERE idxcr = 1"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbLogSystem WHERE Operacao = ?"_s,
                    {u"Baixando Título a receber - Cliente: MARIA Desc.: PED: 010001/1 - Venc: 05/03/2025"_s}),
              3);
    EXPECT_THROW(settle(99, 1, false), sp::ProcedureError);
}

TEST_F(Procedures, ProductRegisterAndSaleSearch)
{
    insertRow(db, u"tbParametroSistema"_s, {{u"terminal"_s, u"01"_s}, {u"computador"_s, u"PC1"_s}, {u"idEstoqueAcabado"_s, u"02"_s}});
    auto product = [&](const QString& codlin, const QString& tipo, int qty) {
        QVariantMap p{{u"Tipo"_s, tipo},          {u"Codlin"_s, codlin},          {u"Nomlin"_s, u"CANETA AZUL"_s},
                      {u"Apresen"_s, u"CX 10"_s}, {u"Codprd"_s, u"789"_s + codlin}, {u"Estoque"_s, mv(units(qty))},
                      {u"Precovenda"_s, mv(units(3))}, {u"DesMax"_s, mv(units(5))},  {u"Codloj"_s, u"01"_s},
                      {u"Terminal"_s, u"01"_s},  {u"Computador"_s, u"PC1"_s},      {u"nmResponsavel"_s, u"ADM"_s},
                      {u"nmAplicativo"_s, u"MARLUNE"_s}};
        sp::call(db, u"Sp_Insert_Produtos_Simples"_s, p);
    };
    struct Case {
        const char* codlin;
        const char* tipo;
        int qty;
        int stock;
        int movements;
    };
    const Case cases[] = {{"L1", "I", 7, 0, 0}, {"L2", "C", 0, 0, 0}, {"L3", "C", 6, 6, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codlin);
        product(QString::fromLatin1(c.codlin), QString::fromLatin1(c.tipo), c.qty);
        const QString codprd = u"789"_s + QString::fromLatin1(c.codlin);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM Estoq WHERE Codprd = ?"_s, {codprd}), 2);
        // the opening stock goes to the workstation's store only
        EXPECT_EQ(Money::fromDb(db::scalar(db, u"SELECT Atual FROM Estoq WHERE Codprd = ? AND Codloj = '02'"_s, {codprd})),
                  units(c.stock));
        EXPECT_EQ(Money::fromDb(db::scalar(db, u"SELECT Atual FROM Estoq WHERE Codprd = ? AND Codloj = '01'"_s, {codprd})), Money());
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbMovEstoq WHERE Codprd = ? AND Tipdoc = ? AND Codemp = '0002'"_s,
                        {codprd, QString::fromUtf8("INSERÇÃO")}),
                  c.movements);
    }
    EXPECT_EQ(db::scalar(db, u"SELECT Cod_Produto FROM Prodto WHERE Codprd = '789L1'"_s).toString(), u"L1"_s);

    // the sale search, with and without a running period campaign
    auto search = [&] { return sp::Sp_PesqProd(db, u"789L3"_s, u"02"_s, u"0"_s, u"000000"_s); };
    auto rows = search();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value(u"Promocao"_s).toInt(), 0);
    EXPECT_EQ(rows[0].value(u"Prcven"_s).value<Money>(), units(3));
    EXPECT_EQ(rows[0].value(u"Disponivel"_s).value<Money>(), units(6));
    const QDateTime now = QDateTime::currentDateTime();
    insertRow(db, u"tbCampanha"_s,
              {{u"IdCampanha"_s, u"C1"_s}, {u"Descricao"_s, u"VOLTA AS AULAS"_s}, {u"dtInicial"_s, now.addDays(-1)},
               {u"dtFinal"_s, now.addDays(1)}, {u"PorPeriodo"_s, 1}, {u"PorQtdItem"_s, 0}});
    insertRow(db, u"tbCampanhaItens"_s,
              {{u"IdCampanha"_s, u"C1"_s}, {u"IdSequenciaProduto"_s, 1}, {u"IdProduto"_s, u"L3"_s}, {u"CodigoBarra"_s, u"789L3"_s},
               {u"DescricaoProduto"_s, u"CANETA"_s}, {u"PrecoCampanha"_s, mv(Money::fromCents(250))}});
    insertRow(db, u"tbCampanhaFiliais"_s, {{u"IdCampanha"_s, u"C1"_s}, {u"CodLoja"_s, u"0002"_s}});
    rows = search();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value(u"Promocao"_s).toInt(), 1);
    EXPECT_EQ(rows[0].value(u"PrecoCampanha"_s).value<Money>(), Money::fromCents(250));
    EXPECT_EQ(rows[0].value(u"IdCampanha"_s).toString(), u"C1"_s);
    // a price below zero, stored before such prices were refused, is no offer
    db::exec(db, u"UPDATE tbCampanhaItens SET PrecoCampanha = ?"_s, {mv(Money::fromCents(-100))});
    rows = search();
    EXPECT_EQ(rows[0].value(u"Promocao"_s).toInt(), 0);
    EXPECT_TRUE(rows[0].value(u"PrecoCampanha"_s).isNull());
    db::exec(db, u"UPDATE tbCampanhaItens SET PrecoCampanha = ?"_s, {mv(Money::fromCents(250))});
    db::exec(db, u"UPDATE tbCampanha SET dtFinal = ?"_s, {now.addSecs(-60)});
    rows = search();
    EXPECT_EQ(rows[0].value(u"Promocao"_s).toInt(), 0);
    EXPECT_TRUE(rows[0].value(u"PrecoCampanha"_s).isNull());

    // the register update with a new balance writes the adjustment
    QVariantMap u{{u"Tipo"_s, u"A"_s}, {u"Codlin"_s, u"L3"_s}, {u"Nomlin"_s, u"CANETA PRETA"_s}, {u"Codprd"_s, u"789L3"_s},
                  {u"Estoque"_s, mv(units(9))}, {u"Codloj"_s, u"%"_s}, {u"Terminal"_s, u"01"_s}, {u"Computador"_s, u"PC1"_s}};
    sp::call(db, u"Sp_Update_Produtos_Simples"_s, u);
    EXPECT_EQ(stock("02", "789L3"), units(9));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbMovEstoq WHERE Tipdoc = ?"_s, {QString::fromUtf8("ATUALIZAÇÃO")}), 1);
    const auto list = sp::Sp_Pesquisa_Produtos(db, {{u"Pv"_s, u"L3"_s}, {u"Loja"_s, u"01"_s}});
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].value(u"Produto"_s).toString(), u"CANETA PRETA  ()"_s);
}

// The sale search by line (kind 0) finds a code as a line's bar code, as a
// line code and as a product's box bar code at once: each line once, in the
// order of the products' codes.
TEST_F(Procedures, TheSaleSearchByLineTakesEachKindOfCodeOnce)
{
    insertRow(db, u"tbParametroSistema"_s, {{u"terminal"_s, u"01"_s}, {u"computador"_s, u"PC1"_s}, {u"idEstoqueAcabado"_s, u"01"_s}});
    const struct Line {
        const char* codlin;
        const char* codprd;
        const char* box;
    } lines[] = {
        {"X1", "CODE1", ""},       // the code's bar code
        {"CODE1", "789B", ""},     // the code as a line code
        {"X3", "111C", "CODE1"},   // the code as a box's bar code
        {"X4", "CODE2", "CODE2"},  // a bar code that is its own box's
        {"CODE3", "CODE3", ""},    // a line code that is its own bar code
        {"Y5", "CODE4", ""},       // a bar code that is another line's code
        {"CODE4", "789D", ""},
        {"Y6", "CODE5", ""},       // a bar code that is another's box's
        {"Y7", "111E", "CODE5"},
    };
    for (const Line& l : lines)
        sp::call(db, u"Sp_Insert_Produtos_Simples"_s,
                 {{u"Tipo"_s, u"C"_s}, {u"Codlin"_s, QString::fromLatin1(l.codlin)}, {u"Nomlin"_s, u"CADERNO"_s},
                  {u"Codprd"_s, QString::fromLatin1(l.codprd)}, {u"CodBarraCaixa"_s, QString::fromLatin1(l.box)},
                  {u"Precovenda"_s, mv(units(3))}, {u"Codloj"_s, u"01"_s}, {u"Terminal"_s, u"01"_s}, {u"Computador"_s, u"PC1"_s},
                  {u"nmResponsavel"_s, u"ADM"_s}, {u"nmAplicativo"_s, u"MARLUNE"_s}});
    const struct Case {
        const char* code;
        QStringList found;
    } cases[] = {
        {"CODE1", {u"111C"_s, u"789B"_s, u"CODE1"_s}},
        {"CODE2", {u"CODE2"_s}},
        {"CODE3", {u"CODE3"_s}},
        {"CODE4", {u"789D"_s, u"CODE4"_s}},
        {"CODE5", {u"111E"_s, u"CODE5"_s}},
        {"789B", {u"789B"_s}},
        {"X3", {u"111C"_s}},
        {"NONE", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        QStringList found;
        for (const QSqlRecord& r : sp::Sp_PesqProd(db, QString::fromLatin1(c.code), u"01"_s, u"0"_s, u""_s))
            found << r.value(u"Codprd"_s).toString();
        EXPECT_EQ(found, c.found);
    }
}

// A server whose inactive-code functions have the current text but lost
// how they run (their settings reset by hand, or left by an earlier build
// that set fewer) has them made again at the schema's update, and only then.
TEST_F(Procedures, InactiveCodeFunctionsWithoutTheirSettingsAreMadeAgain)
{
    if (m_test->engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "the functions' settings are PostgreSQL's";
    const auto settings = [&] {
        return db::scalar(db, u"SELECT array_to_string(proconfig, ',') FROM pg_proc WHERE proname = 'fn_prodto_inativo'"_s).toString();
    };
    EXPECT_FALSE(sp::InstallInactiveCodes(db));
    EXPECT_EQ(settings(), u"enable_seqscan=off,jit=off"_s);
    db::exec(db, u"ALTER FUNCTION fn_prodto_inativo() RESET jit"_s);
    EXPECT_EQ(settings(), u"enable_seqscan=off"_s);
    EXPECT_TRUE(sp::InstallInactiveCodes(db));
    EXPECT_EQ(settings(), u"enable_seqscan=off,jit=off"_s);
    EXPECT_FALSE(sp::InstallInactiveCodes(db));
}

// Two workstations writing two rows of one code's answer at once (a line
// marked inactive while a product moves into it, in either order): the
// second waits for the first's commit and works the codes out with both
// rows, so the kept codes are those the catalogue's rule gives.
TEST_F(Procedures, CatalogueWritesAtOnceKeepTheInactiveCodesOfBoth)
{
    if (m_test->engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "several writers at once are a PostgreSQL matter; SQLite lets one writer in at a time";
    const auto codes = [&](const QString& sqlText) {
        QStringList out;
        for (const QSqlRecord& r : db::fetchAll(db, sqlText))
            out << r.value(0).toString();
        out.sort();
        return out;
    };
    insertRow(db, u"Linhas"_s, {{u"Codlin"_s, u"LX"_s}, {u"Nomlin"_s, u"CAMISA"_s}});
    insertRow(db, u"Prodto"_s, {{u"Codprd"_s, u"QX"_s}, {u"Codlin"_s, u"P1"_s}, {u"Cod_Produto"_s, u"QX"_s}, {u"Codtam"_s, u"U"_s}});
    const QString markLine = u"UPDATE Linhas SET Nomlin = '*CAMISA' WHERE Codlin = 'LX'"_s;
    const QString moveProduct = u"UPDATE Prodto SET Codlin = 'LX' WHERE Codprd = 'QX'"_s;
    const struct Case {
        const char* what;
        QString first, second;
    } cases[] = {{"the line marked first", markLine, moveProduct}, {"the product moved first", moveProduct, markLine}};
    QSqlDatabase other = m_test->openAnother(u"inativo-outro"_s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db::exec(db, u"UPDATE Linhas SET Nomlin = 'CAMISA' WHERE Codlin = 'LX'"_s);
        db::exec(db, u"UPDATE Prodto SET Codlin = 'P1' WHERE Codprd = 'QX'"_s);
        ASSERT_EQ(codes(u"SELECT Codigo FROM tbCodigoInativo"_s), QStringList());
        std::thread second;
        {
            db::Transaction held(db);
            db::exec(db, c.first);
            second = std::thread([&] { db::exec(other, c.second); });
            // the other workstation's statement is under way, waiting
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            held.commit();
        }
        second.join();
        EXPECT_EQ(codes(u"SELECT Codigo FROM tbCodigoInativo"_s), (QStringList{u"LX"_s, u"QX"_s}));
        EXPECT_EQ(codes(u"SELECT k.c FROM (SELECT Codprd AS c FROM Prodto UNION SELECT Codlin FROM Linhas) k WHERE "_s +
                        sp::InactiveCodeCondition(u"k.c"_s)),
                  (QStringList{u"LX"_s, u"QX"_s}));
    }
    other = QSqlDatabase();
    db::close(u"inativo-outro"_s);
}

TEST_F(Procedures, CatalogueWrittenInWholeStatementsKeepsTheInactiveCodes)
{
    // a load or a clean-up writes many rows a statement (on PostgreSQL
    // worked out once for the statement's rows, a change row by row)
    // the codes of this test's rows (all begin with "K")
    const auto codes = [&](const QString& sqlText) {
        QStringList out;
        for (const QSqlRecord& r : db::fetchAll(db, sqlText))
            if (r.value(0).toString().startsWith(u'K'))
                out << r.value(0).toString();
        out.sort();
        return out;
    };
    const struct Step {
        const char* what;
        QString sqlText;
        QStringList inactive;
    } steps[] = {
        {"lines", u"INSERT INTO Linhas (Codlin, Nomlin) VALUES ('KL1', 'CAMISA'), ('KL2', '*CALCA'), ('KL3', 'BLUSA')"_s, {}},
        {"models", u"INSERT INTO Modelo (Codmod, Codlin, Reffab) VALUES ('KM1', 'KL1', 'R1'), ('KM2', 'KL3', '*R2'), ('KM3', NULL, 'R3')"_s, {}},
        {"products",
         u"INSERT INTO Prodto (Codprd, Cod_Produto, Codlin, CodMod, Codtam) VALUES ('KP1', 'KP1', 'KL1', 'KM1', 'P'), "
          "('KP2', 'KP2', 'KL1', 'KM1', '*G'), ('KP3', 'KP3', 'KL2', NULL, 'U'), ('KP4', 'KP4', 'KL3', 'KM2', 'U'), "
          "('KP5', 'KP5', 'KL3', 'KM3', 'U'), ('KP6', 'KP6', 'KL1', 'KM2', 'U'), ('KL3', 'KL3', 'KL1', 'KM1', 'M')"_s,
         {u"KL1"_s, u"KL2"_s, u"KL3"_s, u"KP2"_s, u"KP3"_s, u"KP4"_s, u"KP6"_s}},
        {"sizes unmarked", u"UPDATE Prodto SET Codtam = 'M' WHERE Codlin = 'KL1'"_s, {u"KL2"_s, u"KL3"_s, u"KP3"_s, u"KP4"_s, u"KP6"_s}},
        {"models moved", u"UPDATE Modelo SET Codlin = 'KL2' WHERE Codmod IN ('KM1', 'KM2')"_s,
         {u"KL2"_s, u"KL3"_s, u"KP1"_s, u"KP2"_s, u"KP3"_s, u"KP4"_s, u"KP6"_s}},
        {"lines renamed", u"UPDATE Linhas SET Nomlin = CASE Codlin WHEN 'KL2' THEN 'CALCA' ELSE '*' || Nomlin END WHERE Codlin LIKE 'K%'"_s,
         {u"KL2"_s, u"KL3"_s, u"KP4"_s, u"KP5"_s, u"KP6"_s}},
        {"products of a line removed", u"DELETE FROM Prodto WHERE Codlin = 'KL1'"_s, {u"KL2"_s, u"KL3"_s, u"KP4"_s, u"KP5"_s}},
        {"models removed", u"DELETE FROM Modelo WHERE Codmod LIKE 'K%'"_s, {u"KL3"_s, u"KP4"_s, u"KP5"_s}},
        {"lines removed", u"DELETE FROM Linhas WHERE Codlin IN ('KL2', 'KL3')"_s, {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        db::exec(db, step.sqlText);
        EXPECT_EQ(codes(u"SELECT k.c FROM (SELECT Codprd AS c FROM Prodto UNION SELECT Codlin FROM Linhas) k WHERE "_s +
                        sp::InactiveCodeCondition(u"k.c"_s)),
                  step.inactive);
        EXPECT_EQ(codes(u"SELECT Codigo FROM tbCodigoInativo"_s), step.inactive);
    }
}

TEST_F(Procedures, TillsFinalisingAtOnceNeverShareANumberOrAMovementId)
{
    if (m_test->engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "several writers at once are a PostgreSQL matter; SQLite lets one writer in at a time";
    constexpr int kThreads = 8;
    constexpr int kDocs = 200;
    QMutex openLock;
    std::atomic<int> failures{0};
    QStringList errors;
    // one connection per till, each used by its own thread only
    QList<QSqlDatabase> tills;
    for (int t = 0; t < kThreads; ++t)
        tills << m_test->openAnother(u"till%1"_s.arg(t));
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            QSqlDatabase c = tills.at(t);
            for (int i = 0; i < kDocs; ++i) {
                const QString session = u"S%1-%2"_s.arg(t).arg(i);
                const char* product = (i % 2) ? "P1" : "P2";
                workLines(c, u"01"_s, session, {{product, 1, 10}, {"P3", 2, 10}});
                payments(c, u"01"_s, session, 10, (i % 4 == 0) ? 20 : 0);
                const sp::Finalizacao f = sp::sp_Finalizacao_Documento(c, finalisation(u"CAIXA"_s, 1, u"01"_s, session));
                if (f.numnfi.isEmpty()) {
                    ++failures;
                    QMutexLocker l(&openLock);
                    errors << f.error;
                }
            }
        });
    }
    for (auto& th : threads)
        th.join();
    ASSERT_EQ(failures.load(), 0) << qPrintable(errors.value(0));
    const int docs = kThreads * kDocs;
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Notven"_s), docs);
    EXPECT_EQ(count(u"SELECT COUNT(DISTINCT Numnfi) FROM Notven"_s), docs);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbMovEstoq"_s), 2 * docs);
    EXPECT_EQ(count(u"SELECT COUNT(DISTINCT ID_Mov) FROM tbMovEstoq"_s), 2 * docs);
    EXPECT_EQ(stock("01", "P1"), units(100 - docs / 2));
    EXPECT_EQ(stock("01", "P2"), units(100 - docs / 2));
    EXPECT_EQ(stock("01", "P3"), units(100 - 2 * docs));
    // every movement continues the balance another one left (workstations'
    // ids are not in time order): no two start from one balance, and only
    // each product's first starts from a balance no movement left
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM (SELECT Codprd, SaldoAnterior FROM tbMovEstoq GROUP BY Codprd, SaldoAnterior "
                    "HAVING COUNT(*) > 1) d"_s),
              0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbMovEstoq a WHERE NOT EXISTS (SELECT 1 FROM tbMovEstoq b WHERE b.Codprd = a.Codprd "
                    "AND b.SaldoAtual = a.SaldoAnterior)"_s),
              count(u"SELECT COUNT(DISTINCT Codprd) FROM tbMovEstoq"_s));
    const int titles = kThreads * (kDocs / 4);
    EXPECT_EQ(count(u"SELECT COUNT(DISTINCT idxcr0) FROM tbContas00"_s), titles);
    EXPECT_EQ(count(u"SELECT COUNT(DISTINCT Numtit) FROM tbContas00"_s), titles);
    EXPECT_EQ(count(u"SELECT COUNT(DISTINCT idxcr1) FROM tbContas01"_s), 2 * titles);

    // numbering alone, from every till at once
    std::vector<std::thread> numberers;
    QSet<QString> numbers;
    for (int t = 0; t < kThreads; ++t) {
        numberers.emplace_back([&, t] {
            QSqlDatabase c = tills.at(t);
            for (int i = 0; i < kDocs; ++i) {
                const QString n = sp::sp_IDNota(c, 6, u"2025"_s, u"01"_s, u"%1"_s.arg(t));
                QMutexLocker l(&openLock);
                numbers.insert(n);
            }
        });
    }
    for (auto& th : numberers)
        th.join();
    EXPECT_EQ(numbers.size(), kThreads * kDocs);
}

TEST_F(Procedures, CoreStockAndBonusWritersShareTheRoutinesNumbering)
{
    if (m_test->engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "several writers at once are a PostgreSQL matter; SQLite lets one writer in at a time";
    // half the workstations finalise sales of P1 at the till, the other half
    // move P1 out of stock through the data module and write bonus entries
    constexpr int kThreads = 8;
    constexpr int kRounds = 100;
    QMutex errorLock;
    QStringList errors;
    QList<QSqlDatabase> tills;
    for (int t = 0; t < kThreads; ++t)
        tills << m_test->openAnother(u"ws%1"_s.arg(t));
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            QSqlDatabase c = tills.at(t);
            for (int i = 0; i < kRounds; ++i) {
                try {
                    if (t % 2 == 0) {
                        const QString session = u"S%1-%2"_s.arg(t).arg(i);
                        workLines(c, u"01"_s, session, {{"P1", 1, 10}});
                        payments(c, u"01"_s, session, 10, 0);
                        const sp::Finalizacao f = sp::sp_Finalizacao_Documento(c, finalisation(u"CAIXA"_s, 1, u"01"_s, session));
                        if (f.numnfi.isEmpty())
                            throw std::runtime_error(f.error.toStdString());
                    } else {
                        TdmDataAccess::StockMovement m;
                        m.Codprd = u"P1"_s;
                        m.CodProduto = u"P1"_s;
                        m.Codlin = u"P1"_s;
                        m.Codloj = u"01"_s;
                        m.Troca = u"S"_s;
                        m.Qtde = units(1);
                        m.Dt_Sai = kDay;
                        m.Cod_Nota = u"B%1-%2"_s.arg(t).arg(i);
                        m.Status = 4;
                        TdmDataAccess::sp_Baixa_Estoq(c, m);
                        TdmDataAccess::InsertCustomerBonus(c, u"1"_s, u"010000000%1"_s.arg(i % 3), QString::number(i),
                                                           u"10/03/2025"_s, u"BONUS"_s, units(2), units(i % 2));
                    }
                } catch (const std::exception& e) {
                    QMutexLocker l(&errorLock);
                    errors << QString::fromStdString(e.what());
                }
            }
        });
    }
    for (auto& th : threads)
        th.join();
    ASSERT_TRUE(errors.isEmpty()) << errors.size() << " failures, first: " << qPrintable(errors.value(0));
    const int moves = kThreads * kRounds;
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbMovEstoq WHERE Codprd = 'P1'"_s), moves);
    EXPECT_EQ(count(u"SELECT COUNT(DISTINCT ID_Mov) FROM tbMovEstoq"_s), count(u"SELECT COUNT(*) FROM tbMovEstoq"_s));
    EXPECT_EQ(stock("01", "P1"), units(100 - moves));
    // every movement continues the balance another one left (workstations'
    // ids are not in time order): no two start from one balance, and only
    // each product's first starts from a balance no movement left
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM (SELECT Codprd, SaldoAnterior FROM tbMovEstoq GROUP BY Codprd, SaldoAnterior "
                    "HAVING COUNT(*) > 1) d"_s),
              0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbMovEstoq a WHERE NOT EXISTS (SELECT 1 FROM tbMovEstoq b WHERE b.Codprd = a.Codprd "
                    "AND b.SaldoAtual = a.SaldoAnterior)"_s),
              count(u"SELECT COUNT(DISTINCT Codprd) FROM tbMovEstoq"_s));
    const int entries = (kThreads / 2) * kRounds;
    EXPECT_EQ(count(u"SELECT COUNT(DISTINCT idLan) FROM tbClienteBonus"_s), entries);
    EXPECT_EQ(count(u"SELECT MAX(idLan) FROM tbClienteBonus"_s), entries);
    // each customer's ledger opens where its previous entry closed
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbClienteBonus a JOIN tbClienteBonus b ON b.idCliente = a.idCliente AND b.idLan = "
                    "(SELECT MIN(idLan) FROM tbClienteBonus c WHERE c.idCliente = a.idCliente AND c.idLan > a.idLan) "
                    "WHERE b.vlrInicial <> a.vlrFinal"_s),
              0);
}

// Movement ids come from blocks of the counter: they go on from the highest
// written (rows of older versions or imports), a rolled-back transaction's
// come back, a block's rest too short for a request is left for a stretch
// above everything handed out, and the block's next id then follows it.
TEST_F(Procedures, MovementIdsComeFromTheirBlocks)
{
    insertRow(db, u"tbMovEstoq"_s, {{u"ID_Mov"_s, 41}, {u"Codemp"_s, u"0001"_s}, {u"Codprd"_s, u"P1"_s}});
    const auto take = [&](qint64 n) {
        db::Transaction tx(db);
        const qint64 first = counters::takeMovementIds(db, n);
        tx.commit();
        return first;
    };
    EXPECT_EQ(take(1), 42);
    {
        db::Transaction rolledBack(db);
        EXPECT_EQ(counters::takeMovementIds(db, 3), 43);
    }
    EXPECT_EQ(take(2), 43);
    // the block ends at 1000: 45 to 999 fit, then two no longer do
    EXPECT_EQ(take(955), 45);
    EXPECT_EQ(take(2), 1001);
    EXPECT_EQ(take(1), 1003);
    EXPECT_EQ(take(2500), 2001);
    EXPECT_EQ(take(1), 4501);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbContador WHERE Nome = 'tbMovEstoq' AND Chave <> ''"_s), 1);
}

// Every writer of stock movements numbers from the blocks: with the blocks'
// next id far above the highest written (another workstation's stretch
// handed out, not yet written), each writer's movements take it, where a
// writer on "highest + 1" would take an id at the bottom.
TEST_F(Procedures, EveryMovementWriterTakesItsIdsFromTheBlocks)
{
    struct Case {
        const char* name;
        int movements;
        std::function<void(QSqlDatabase)> write;
    };
    const QList<Case> cases{
        {"till sale", 2,
         [](QSqlDatabase d) {
             workLines(d, u"01"_s, u"S1"_s, {{"P1", 1, 10}, {"P2", 1, 10}});
             payments(d, u"01"_s, u"S1"_s, 20, 0);
             const sp::Finalizacao f = sp::sp_Finalizacao_Documento(d, finalisation(u"CAIXA"_s, 1, u"01"_s, u"S1"_s));
             if (f.numnfi.isEmpty())
                 throw std::runtime_error(f.error.toStdString());
         }},
        {"sale cancelled", 2,
         [](QSqlDatabase d) {
             sp::call(d, u"Sp_Cancela_Nota_IMP"_s,
                      {{u"NumNfi"_s, u"010001"_s}, {u"Dtanfi"_s, kDay}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1},
                       {u"DataCancel"_s, kDay}, {u"HoraCancel"_s, u"11:00"_s}, {u"RespCancel"_s, u"GERENTE"_s},
                       {u"MOTIVCANCEL"_s, u"DESISTENCIA"_s}, {u"Padrao"_s, 0}});
         }},
        {"movement record", 1,
         [](QSqlDatabase d) {
             sp::call(d, u"Sp_Insere_Movimento_Estoque"_s,
                      {{u"Codemp"_s, u"0001"_s}, {u"Numdoc"_s, u"D1"_s}, {u"Dtadoc"_s, kDay}, {u"Tipdoc"_s, u"AJUSTE"_s},
                       {u"Codprd"_s, u"P3"_s}, {u"SaldoAnterior"_s, mv(units(100))}, {u"Quanti"_s, mv(units(1))},
                       {u"SaldoAtual"_s, mv(units(99))}});
         }},
        {"stock adjusted", 1,
         [](QSqlDatabase d) {
             sp::call(d, u"Sp_Ajusta_Estoque_Produto"_s,
                      {{u"nmMovimento"_s, u"AJUSTE"_s}, {u"idDoc"_s, u"A1"_s}, {u"dtDoc"_s, kDay}, {u"Quantidade"_s, mv(units(2))},
                       {u"Direcao"_s, u"E"_s}, {u"Codprd"_s, u"P3"_s}, {u"idLoja"_s, u"01"_s}, {u"nmResponsavel"_s, u"GERENTE"_s}});
         }},
        {"item movement logged", 1,
         [](QSqlDatabase d) {
             sp::call(d, u"Sp_Registra_Movimento_Item"_s,
                      {{u"idDoc"_s, u"R1"_s}, {u"dtDoc"_s, kDay}, {u"SaldoAnterior"_s, mv(units(5))}, {u"Quantidade"_s, mv(units(1))},
                       {u"SaldoAtual"_s, mv(units(4))}, {u"nmMovimento"_s, u"RETIRADA"_s}, {u"Codprd"_s, u"P2"_s},
                       {u"Item"_s, mv(units(1))}, {u"idLoja"_s, u"01"_s}});
         }},
        {"data module's stock exit", 1,
         [](QSqlDatabase d) {
             TdmDataAccess::StockMovement m;
             m.Codprd = u"P1"_s;
             m.CodProduto = u"P1"_s;
             m.Codlin = u"P1"_s;
             m.Codloj = u"01"_s;
             m.Troca = u"S"_s;
             m.Qtde = units(1);
             m.Dt_Sai = kDay;
             m.Cod_Nota = u"B1"_s;
             m.Status = 4;
             TdmDataAccess::sp_Baixa_Estoq(d, m);
         }},
    };
    qint64 floor = 5000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            db::Transaction tx(db);
            counters::lock(db, u"tbMovEstoq"_s);
            counters::set(db, u"tbMovEstoq"_s, u""_s, floor + 1000);
            db::exec(db, u"DELETE FROM tbContador WHERE Nome = 'tbMovEstoq' AND Chave <> ''"_s);
            db::exec(db, u"INSERT INTO tbContador (Nome, Chave, Valor) VALUES ('tbMovEstoq', '1', ?)"_s, {floor + 1});
            tx.commit();
        }
        const int before = count(u"SELECT COUNT(*) FROM tbMovEstoq"_s);
        ASSERT_NO_THROW(c.write(db));
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbMovEstoq"_s), before + c.movements);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbMovEstoq WHERE ID_Mov > ?"_s, {floor}), c.movements);
        floor += 2000;
    }
}

// Two tills on their own connections registering sales at once, on either
// engine: every movement gets an id of its own, and the balances run on.
TEST_F(Procedures, TwoTillsRegisteringAtOnceTakeDistinctMovementIds)
{
    constexpr int kSales = 30;
    QList<QSqlDatabase> tills{m_test->openAnother(u"tillA"_s), m_test->openAnother(u"tillB"_s)};
    QMutex errorLock;
    QStringList errors;
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t)
        threads.emplace_back([&, t] {
            QSqlDatabase c = tills.at(t);
            const QString terminal = u"0%1"_s.arg(t + 1);
            for (int i = 0; i < kSales; ++i) {
                const QString session = u"S%1-%2"_s.arg(t).arg(i);
                workLines(c, terminal, session, {{"P1", 1, 10}, {t ? "P3" : "P2", 1, 10}});
                payments(c, terminal, session, 20, 0);
                const sp::Finalizacao f = sp::sp_Finalizacao_Documento(c, finalisation(u"CAIXA"_s, 1, terminal, session));
                if (f.numnfi.isEmpty()) {
                    QMutexLocker l(&errorLock);
                    errors << f.error;
                }
            }
        });
    for (auto& th : threads)
        th.join();
    ASSERT_TRUE(errors.isEmpty()) << qPrintable(errors.value(0));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbMovEstoq"_s), 4 * kSales);
    EXPECT_EQ(count(u"SELECT COUNT(DISTINCT ID_Mov) FROM tbMovEstoq"_s), 4 * kSales);
    EXPECT_EQ(stock("01", "P1"), units(100 - 2 * kSales));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM (SELECT Codprd, SaldoAnterior FROM tbMovEstoq GROUP BY Codprd, SaldoAnterior "
                    "HAVING COUNT(*) > 1) d"_s),
              0);
}

// On the shop's server a till's open registration holds no other
// workstation's movements: while it is not committed, another connection
// moves stock of other products and commits at once, with ids of its own.
TEST_F(Procedures, ATillsOpenRegistrationHoldsNoOtherWorkstationsMovements)
{
    if (m_test->engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "writers at once: PostgreSQL (SQLite lets one writer in at a time)";
    // the first sale made the counter rows
    workLines(db, u"01"_s, u"S0"_s, {{"P1", 1, 10}});
    payments(db, u"01"_s, u"S0"_s, 10, 0);
    ASSERT_FALSE(sp::sp_Finalizacao_Documento(db, finalisation(u"CAIXA"_s, 1, u"01"_s, u"S0"_s)).numnfi.isEmpty());
    workLines(db, u"01"_s, u"S1"_s, {{"P1", 1, 10}, {"P3", 1, 10}});
    payments(db, u"01"_s, u"S1"_s, 20, 0);
    db::Transaction open(db);
    const sp::Finalizacao f = sp::sp_Finalizacao_Documento(db, finalisation(u"CAIXA"_s, 1, u"01"_s, u"S1"_s));
    ASSERT_FALSE(f.numnfi.isEmpty()) << qPrintable(f.error);

    QSqlDatabase other = m_test->openAnother(u"other"_s);
    // waiting for the open till fails the statement
    db::exec(other, u"SET lock_timeout = '3s'"_s);
    QString failed;
    try {
        sp::call(other, u"Sp_Insere_Movimento_Estoque"_s,
                 {{u"Codemp"_s, u"0001"_s}, {u"Numdoc"_s, u"D1"_s}, {u"Dtadoc"_s, kDay}, {u"Tipdoc"_s, u"AJUSTE"_s},
                  {u"Codprd"_s, u"P2"_s}, {u"SaldoAnterior"_s, mv(units(100))}, {u"Quanti"_s, mv(units(1))},
                  {u"SaldoAtual"_s, mv(units(99))}});
        TdmDataAccess::StockMovement m;
        m.Codprd = u"P2"_s;
        m.CodProduto = u"P2"_s;
        m.Codlin = u"P2"_s;
        m.Codloj = u"02"_s;
        m.Troca = u"S"_s;
        m.Qtde = units(1);
        m.Dt_Sai = kDay;
        m.Cod_Nota = u"B1"_s;
        m.Status = 4;
        TdmDataAccess::sp_Baixa_Estoq(other, m);
    } catch (const std::exception& e) {
        failed = QString::fromStdString(e.what());
    }
    EXPECT_TRUE(failed.isEmpty()) << qPrintable(failed);
    EXPECT_EQ(db::scalar(other, u"SELECT COUNT(*) FROM tbMovEstoq"_s).toInt(), 1 + 2);
    open.commit();
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbMovEstoq"_s), 1 + 2 + 2);
    EXPECT_EQ(count(u"SELECT COUNT(DISTINCT ID_Mov) FROM tbMovEstoq"_s), 5);
    other = QSqlDatabase();
}

} // namespace

// Rows written with their shared values bound once a statement are the rows
// written whole, across statements of 64, of a multiple of 8 and of fewer
// rows, and the caller keeps the columns it asks for as they were written.
TEST_F(Procedures, RowsWrittenWithSharedValuesAreTheRowsWrittenWhole)
{
    const QStringList columns{u"ID_Mov"_s, u"Codemp"_s, u"Numdoc"_s, u"Dtadoc"_s, u"Codprd"_s, u"Quanti"_s, u"ObsDoc"_s};
    const QDateTime day = kDay.startOfDay();
    for (const int count : {1, 8, 75}) {
        SCOPED_TRACE(count);
        db::exec(db, u"DELETE FROM tbMovEstoq"_s);
        QList<QVariantList> whole, others;
        for (int i = 1; i <= count; ++i) {
            whole << QVariantList{i, u"0001"_s, u"A1"_s, day, u"P%1"_s.arg(i), mv(units(i)), u"CONFIRMACAO"_s};
            others << QVariantList{1000 + i, u"P%1"_s.arg(i), mv(units(i))};
        }
        QList<QVariantList> kept;
        {
            db::Transaction tx(db);
            sp::detail::RowWriter w(db, u"tbMovEstoq"_s, columns);
            w.writeRows(whole);
            w.writeRowsSharing({1, 2, 3, 6}, {u"0001"_s, u"A1"_s, day, u"CONFIRMACAO"_s}, others, {4, 2, 5}, &kept);
            tx.commit();
        }
        const QString read = u"SELECT Codemp, Numdoc, Dtadoc, Codprd, Quanti, ObsDoc FROM tbMovEstoq WHERE ID_Mov %1 1000 ORDER BY ID_Mov"_s;
        const QList<QSqlRecord> a = db::fetchAll(db, read.arg(u"<"_s)), b = db::fetchAll(db, read.arg(u">"_s));
        ASSERT_EQ(a.size(), count);
        ASSERT_EQ(b.size(), count);
        ASSERT_EQ(kept.size(), count);
        for (int i = 0; i < count; ++i) {
            for (int c = 0; c < a[i].count(); ++c)
                EXPECT_EQ(a[i].value(c), b[i].value(c)) << i << " " << c;
            EXPECT_EQ(kept[i], (QVariantList{u"P%1"_s.arg(i + 1), u"A1"_s, mv(units(i + 1))})) << i;
        }
    }
}
