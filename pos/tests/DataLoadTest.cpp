// The offline data load between a till's own SQLite database and the
// central database (the run's engine: PostgreSQL in CI): "Receber" copies
// the central groups, one transaction each, a failing group leaving its
// tables as they were; the users group only with its right; "Enviar" sends
// what the central database lacks, nothing the second time, and a sale
// cancelled after it was sent again as cancelled.

#include "backoffice/testing/BackOfficeFixture.h"
#include "pos/DataLoad.h"
#include "schema/CreateDatabase.h"
#include "schema/testing/TableRows.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace {

// Runs the loader between two real databases and compares the rows on both sides after each run.
// The fixture makes a SQLite file as the till, takes the base fixture's connection as the central
// side and builds the loader on the two. Tests insert rows, start Receber, SendSales or Enviar,
// and then read the log lines, the lastSend counters and the row counts. The beforeCopy hook gets
// a table's name and throws to make a run fail halfway. The last test checks names alone and needs
// no database.
int count(QSqlDatabase d, const QString& table, const QString& where = QString(), const QVariantList& params = {})
{
    // Table and condition are joined into the SQL text and only params are bound, so pass literals
    // written in the test. An empty condition leaves out WHERE and counts the whole table.
    return db::scalar(d, u"SELECT COUNT(*) FROM "_s + table + (where.isEmpty() ? QString() : u" WHERE "_s + where), params).toInt();
}

} // namespace

class DataLoadTest : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        // A fatal assertion in the base SetUp ends only that function, so without this check the
        // till would be built on a half-made fixture.
        if (HasFatalFailure())
            return;
        db::Settings s;
        s.engine = db::Engine::SQLite;
        s.database = folder() + u"/caixa.db"_s;
        m_till = db::open(s, u"caixaLocal"_s);
        schema::createCurrentDatabase(m_till);
        m_load = std::make_unique<cargadados::TdtmCargaDados>(m_till, db());
    }
    void TearDown() override
    {
        // Qt expects no QSqlDatabase handle in use when its connection is removed, so the loader
        // and the member handle go before the close by name, and the base fixture last.
        m_load.reset();
        m_till = QSqlDatabase();
        db::close(u"caixaLocal"_s);
        BackOfficeTest::TearDown();
    }
    QSqlDatabase central() const { return db(); }
    // Writes one sale as eight rows: one Notven, two Iteven, one Notven3, two tbContasReceber, one
    // tbNFCe and one tbNFCeItem. The NFC-e number takes the last three digits, 000101 giving
    // 000000101, so sales in one database need different last three digits to keep their NFC-e
    // rows apart.
    void sale(QSqlDatabase d, const QString& number)
    {
        const QDateTime day(QDate(2026, 12, 19), QTime(0, 0));
        testrows::insert(d, u"Notven"_s, {{u"Numnfi"_s, number}, {u"Dtanfi"_s, day}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1},
                                          {u"Cancelado"_s, 0}, {u"Descon"_s, QVariant::fromValue(Money::fromUnits(30))}});
        for (int i = 1; i <= 2; ++i)
            testrows::insert(d, u"Iteven"_s, {{u"Numnfi"_s, number}, {u"Dtasai"_s, day}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1},
                                              {u"Itens"_s, i}, {u"Codprd"_s, u"P"_s + QString::number(i)}});
        testrows::insert(d, u"Notven3"_s, {{u"Numnfi"_s, number}, {u"Dtanfi"_s, day}, {u"Codloj"_s, u"01"_s}, {u"Item"_s, 1},
                                           {u"Codope"_s, u"991"_s}});
        for (int p = 1; p <= 2; ++p)
            testrows::insert(d, u"tbContasReceber"_s, {{u"Numnfi"_s, number}, {u"Dtanfi"_s, day}, {u"Codloj"_s, u"01"_s},
                                                       {u"Codope"_s, u"991"_s}, {u"Numparc"_s, p}});
        testrows::insert(d, u"tbNFCe"_s, {{u"DOC_EMIT"_s, u"11222333000181"_s}, {u"AMBIENTE"_s, u"HOMOLOGAÇÃO"_s},
                                          {u"SERIE"_s, u"001"_s}, {u"NUMNFCe"_s, u"000000"_s + number.right(3)},
                                          {u"NUMNFI"_s, number}});
        testrows::insert(d, u"tbNFCeItem"_s, {{u"DOC_EMIT"_s, u"11222333000181"_s}, {u"AMBIENTE"_s, u"HOMOLOGAÇÃO"_s},
                                              {u"SERIE"_s, u"001"_s}, {u"NUMNFCe"_s, u"000000"_s + number.right(3)},
                                              {u"ITEM"_s, 1}});
    }
    QSqlDatabase m_till;
    std::unique_ptr<cargadados::TdtmCargaDados> m_load;
};

TEST_F(DataLoadTest, ReceiveCopiesEachGroupAndAFailingGroupKeepsItsTables)
{
    // central master data
    testrows::insert(central(), u"Linhas"_s, {{u"Codlin"_s, u"000042"_s}, {u"Nomlin"_s, u"CAMISETA"_s}});
    testrows::insert(central(), u"Prodto"_s, {{u"Codprd"_s, u"789"_s}, {u"Cod_produto"_s, u"789"_s}, {u"Codlin"_s, u"000042"_s}});
    testrows::insert(central(), u"Estoq"_s, {{u"Codloj"_s, u"01"_s}, {u"Codprd"_s, u"789"_s}, {u"Cod_produto"_s, u"789"_s},
                                            {u"PrecoVenda"_s, QVariant::fromValue(Money::fromRaw(499000))}});
    testrows::insert(central(), u"Clientes"_s, {{u"Codcli"_s, u"000777"_s}, {u"Nomcli"_s, u"MARIA"_s}});
    testrows::insert(central(), u"tbFuncionarios"_s, {{u"Codfun"_s, u"00009"_s}, {u"Nomfun"_s, u"CENTRAL"_s}});
    // what the till had before
    testrows::insert(m_till, u"Linhas"_s, {{u"Codlin"_s, u"000001"_s}, {u"Nomlin"_s, u"ANTIGA"_s}});
    testrows::insert(m_till, u"tbFuncionarios"_s, {{u"Codfun"_s, u"00005"_s}, {u"Nomfun"_s, u"SO DO CAIXA"_s}});

    // a failure in the products group: its tables stay as they were, the
    // other groups load
    m_load->beforeCopy = [](const QString& table) {
        // Linhas, Prodto and Estoq load as one group, so a throw at Estoq must also leave the
        // till's ANTIGA in Linhas and Prodto empty.
        if (table == u"Estoq"_s)
            throw db::Error(u"falha simulada"_s);
    };
    QStringList lines;
    QList<bool> errors;
    // Both lists grow together, so errors[i] tells whether lines[i] was logged as an error.
    const auto log = [&](const QString& line, bool error) {
        lines << line;
        errors << error;
    };
    // The second callback answers whether the users group may load; false makes that group log its
    // refusal and keep the till's users.
    m_load->Receber(log, [] { return false; });
    EXPECT_EQ(db::scalar(m_till, u"SELECT Nomlin FROM Linhas"_s).toString(), u"ANTIGA"_s);
    EXPECT_EQ(count(m_till, u"Prodto"_s), 0);
    EXPECT_EQ(count(m_till, u"Clientes"_s, u"Codcli = ?"_s, {u"000777"_s}), 1);
    // without the right the users stay
    EXPECT_EQ(count(m_till, u"tbFuncionarios"_s, u"Codfun = ?"_s, {u"00005"_s}), 1);
    // Guards the indexes below. Index and printed number differ at the start: entry 0 is numbered
    // 1 and entry 2 is numbered 2, with entry 1 between them.
    ASSERT_GE(lines.size(), 9);
    EXPECT_TRUE(lines[0].startsWith(u"1. Recebendo Carga ... "_s));
    EXPECT_TRUE(lines[2].startsWith(u"2. ERRO AO REALIZAR OPERAÇÃO!\r\n\r\nfalha simulada"_s)) << lines[2].toStdString();
    EXPECT_TRUE(errors[2]);
    EXPECT_EQ(lines[3], u"3. "_s + cargadados::UsersRefusedText());
    EXPECT_EQ(lines[4], u"4. CARGA DE TÍPOS DE PAGAMENTO REALIZADA COM SUCESSO :)"_s);
    EXPECT_EQ(lines[5], u"5. CARGA DE CLIENTES REALIZADA COM SUCESSO :)"_s);
    EXPECT_FALSE(errors[5]);
    EXPECT_TRUE(lines.last().startsWith(u"8. Carga Finalizada... "_s));

    // again, with the right and no failure: the till's tables are the central ones
    m_load->beforeCopy = nullptr;
    lines.clear();
    m_load->Receber(log, [] { return true; });
    EXPECT_EQ(lines[2], u"2. CARGA DE PRODUTOS REALIZADA COM SUCESSO :)"_s);
    EXPECT_EQ(lines[3], u"3. CARGA DE USUARIOS REALIZADA COM SUCESSO :)"_s);
    // The two sides are compared with each other, not with fixed numbers, because tipcrd and
    // Empresas get no rows from this test.
    for (const QString& t : {u"Linhas"_s, u"Prodto"_s, u"Estoq"_s, u"Clientes"_s, u"tbFuncionarios"_s, u"tipcrd"_s, u"Empresas"_s})
        EXPECT_EQ(count(m_till, t), count(central(), t)) << t.toStdString();
    EXPECT_EQ(count(m_till, u"tbFuncionarios"_s, u"Codfun = ?"_s, {u"00005"_s}), 0);   // the till-only user is gone
    EXPECT_EQ(Money::fromDb(db::scalar(m_till, u"SELECT PrecoVenda FROM Estoq WHERE Codprd = '789'"_s)), Money::fromRaw(499000));
}

TEST_F(DataLoadTest, SendCopiesWhatTheCentralLacksOnceAndACancellationFollows)
{
    sale(m_till, u"000101"_s);
    sale(m_till, u"000102"_s);
    sale(central(), u"000100"_s);   // another till's sale
    ASSERT_EQ(m_load->SendSales(), cargadados::SalesSuccessText());
    // Two sales of eight rows each make 16; the terms follow the order of the tables in sale().
    // The central's own 000100 is not counted.
    EXPECT_EQ(m_load->lastSend.inserted, 2 * (1 + 2 + 1 + 2 + 1 + 1));
    EXPECT_EQ(count(central(), u"Notven"_s), 3);
    EXPECT_EQ(count(central(), u"Iteven"_s), 6);
    EXPECT_EQ(count(central(), u"tbContasReceber"_s), 6);
    EXPECT_EQ(count(central(), u"tbNFCe"_s), 3);
    EXPECT_EQ(count(central(), u"tbNFCeItem"_s), 3);
    EXPECT_EQ(Money::fromDb(db::scalar(central(), u"SELECT Descon FROM Notven WHERE Numnfi = '000101'"_s)), Money::fromUnits(30));

    // a second run copies nothing
    m_load->SendSales();
    EXPECT_EQ(m_load->lastSend.inserted, 0);
    EXPECT_EQ(m_load->lastSend.cancelled, 0);
    EXPECT_EQ(count(central(), u"Iteven"_s), 6);

    // cancelled at the till after it was sent
    db::exec(m_till, u"UPDATE Notven SET Cancelado = 1, RespCancel = 'GERENTE' WHERE Numnfi = '000101'"_s);
    // The till's side of a cancellation is set by hand: the flag and the user on the sale, and its
    // two receivables removed. The send has to carry over the removal too, while 000102 keeps its
    // two.
    db::exec(m_till, u"DELETE FROM tbContasReceber WHERE Numnfi = '000101'"_s);
    QStringList lines;
    m_load->Enviar([&](const QString& line, bool) { lines << line; });
    EXPECT_EQ(lines.value(2), u"2. "_s + cargadados::SalesSuccessText());
    // A cancellation changes a row the central already has, so it counts under cancelled and not
    // under inserted.
    EXPECT_EQ(m_load->lastSend.inserted, 0);
    EXPECT_EQ(m_load->lastSend.cancelled, 1);
    EXPECT_EQ(db::scalar(central(), u"SELECT Cancelado FROM Notven WHERE Numnfi = '000101'"_s).toInt(), 1);
    EXPECT_EQ(db::scalar(central(), u"SELECT RespCancel FROM Notven WHERE Numnfi = '000101'"_s).toString(), u"GERENTE"_s);
    EXPECT_EQ(count(central(), u"tbContasReceber"_s, u"Numnfi = '000101'"_s), 0);
    EXPECT_EQ(count(central(), u"tbContasReceber"_s, u"Numnfi = '000102'"_s), 2);
    m_load->SendSales();
    EXPECT_EQ(m_load->lastSend.cancelled, 0);

    // a failure leaves nothing half sent
    sale(m_till, u"000103"_s);
    m_load->beforeCopy = [](const QString& table) {
        if (table == u"tbNFCe"_s)
            throw db::Error(u"falha simulada"_s);
    };
    // The exception reaches the caller, and the sale's Notven row must be absent as well, not only
    // the rows of the table that failed.
    EXPECT_THROW(m_load->SendSales(), db::Error);
    EXPECT_EQ(count(central(), u"Notven"_s, u"Numnfi = '000103'"_s), 0);
}

TEST(DataLoadNames, OnlyPlainServerAndDatabaseNamesAreUsed)
{
    struct Case {
        const char* server;
        const char* database;
        const char* message;
    };
    // An empty message means both names are accepted. Each refused row has one bad name beside a
    // good or an empty one, and the message tells which name failed. A host with a port, a plain
    // IP address and an underscore with digits in the database name all pass.
    const Case cases[] = {
        {"", "quorvel", "Servidor Central não Informado ou Inválido"},
        {"loja;drop", "quorvel", "Servidor Central não Informado ou Inválido"},
        {"servidor-central.local:5432", "", "Banco de Dados Central não Informado ou Inválido"},
        {"servidor-central.local:5432", "x'; DROP TABLE Notven; --", "Banco de Dados Central não Informado ou Inválido"},
        {"servidor-central.local:5432", "quorvel_loja01", ""},
        {"10.0.0.5", "quorvel", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cargadados::CheckCentralNames(QString::fromUtf8(c.server), QString::fromUtf8(c.database)),
                  QString::fromUtf8(c.message))
            << c.server << " " << c.database;
}
