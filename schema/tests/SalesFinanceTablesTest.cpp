// Sales, finance, school, boleto, top-up and card-statement tables of a new
// database: their fixed rows, keys and defaults on each engine.

#include "core/Db.h"
#include "core/Money.h"
#include "core/testing/TestDatabase.h"
#include "schema/Catalogue.h"
#include "schema/CreateDatabase.h"
#include "schema/Inspector.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace schema;

namespace {

// gtest builds a new fixture object for each test, so each test creates its own TestDatabase and
// none sees the rows another one inserted, changed or deleted.
class SalesFinanceTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_test = std::make_unique<testdb::TestDatabase>(u"current-schema"_s,
                                                        [](QSqlDatabase d) { createCurrentDatabase(d); });
        db = m_test->db();
    }
    void TearDown() override
    {
        // QSqlDatabase is a shared handle, and Qt expects no copy of it to be in use when its
        // connection is removed. The member therefore lets go before m_test destroys the database
        // behind it.
        db = QSqlDatabase();
        m_test.reset();
    }

    // Reads the single value of a query as an int, so it also serves for plain columns such as
    // anoFinal or totRegistros. QVariant::toInt gives 0 for NULL, so a check that must tell NULL
    // from 0 puts the condition in the WHERE clause and counts rows.
    int count(const QString& sql, const QVariantList& params = {})
    {
        // The qualified db:: still finds the namespace although the member db has the same name,
        // because lookup before :: ignores variables.
        return db::scalar(db, sql, params).toInt();
    }
    // true when the statement is refused (a key violation, for instance)
    bool refused(const QString& sql)
    {
        try {
            // Any db::Error counts as a refusal, whatever its cause. The loop in KeysAndIndexes
            // runs the same text through db::exec first, which shows that the statement itself is
            // valid.
            db::exec(db, sql);
        } catch (const db::Error&) {
            return true;
        }
        // An accepted statement has really run, so its row stays in the table for the rest of the
        // test.
        return false;
    }

    // Declared before db, so that it is destroyed after it even when TearDown has not run.
    std::unique_ptr<testdb::TestDatabase> m_test;
    QSqlDatabase db;
};

TEST_F(SalesFinanceTables, FixedRowsReachTheirCounts)
{
    struct Case { const char* table; int rows; };
    const Case cases[] = {
        {"tbClienteCategoria", 6},
        {"tbFinanceiroEmolumento", 20},
        {"tbEscolarGrauEnsino", 2},
        {"tbEscolarPeriodoGrauEnsino", 5},
        {"tbEscolarTurnoEnsino", 2},
        {"tbEDICodigoBandeira", 11},
        {"tbEDIMeioCaptura", 9},
        {"tbEDIMotivoRejeicao", 44},
        {"tbEDIOrigemAjuste", 80},
        {"tbEDIStatusPagamento", 4},
        {"tbEDICodigoProduto", 66},
        {"tbEDITipoExtrato", 6},
        {"tbEDITipoTransacao", 5},
    };
    // A table name cannot be bound as a parameter, so it is joined into the text; the names come
    // from the list above.
    for (const Case& c : cases)
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM "_s + QString::fromLatin1(c.table)), c.rows) << c.table;

    // texts keep their accents; codes are text with their leading zeros
    EXPECT_EQ(db::scalar(db, u"SELECT NomeCategoria FROM tbClienteCategoria WHERE idCategoria = 6"_s).toString(),
              QString::fromUtf8("FUNCIONÁRIO"));
    EXPECT_EQ(db::scalar(db, u"SELECT desPeriodoGrauEnsino FROM tbEscolarPeriodoGrauEnsino WHERE idPeriodoGrauEnsino = 1"_s)
                  .toString(),
              QString::fromUtf8("1º PERIODO"));
    // This reads the column value 9 itself; no rows are counted here.
    EXPECT_EQ(count(u"SELECT anoFinal FROM tbEscolarPeriodoGrauEnsino WHERE idPeriodoGrauEnsino = 4"_s), 9);
    EXPECT_EQ(db::scalar(db, u"SELECT NomeBandeira FROM tbEDICodigoBandeira WHERE idBandeira = ?"_s, {u"002"_s}).toString(),
              u"Mastercard");
    EXPECT_EQ(db::scalar(db, u"SELECT NomeMotivo FROM tbEDIMotivoRejeicao WHERE idMotivo = ?"_s, {u"002"_s}).toString(),
              QString::fromUtf8("Cartão inválido"));
    // The reason stored as 002 is not found as 2, so callers must pass the code with its zeros.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbEDIMotivoRejeicao WHERE idMotivo = ?"_s, {u"2"_s}), 0);
    // Fifteen reasons share this one text, so a reason can be looked up by its code but not by its
    // name.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbEDIMotivoRejeicao WHERE NomeMotivo = ?"_s,
                    {QString::fromUtf8("Transação não autorizada")}),
              15);
    EXPECT_EQ(db::scalar(db, u"SELECT NomeProduto FROM tbEDICodigoProduto WHERE idProduto = ?"_s, {u"380"_s}).toString(),
              QString::fromUtf8("Mastercard Crédito Conversor de Moeda"));

    // the kind of each adjustment origin follows from its code
    struct Kind { const char* kind; int rows; };
    // The five counts add up to the 80 origins checked above (1 + 1 + 5 + 30 + 43), so no origin
    // is left without one of these kinds. A new origin changes both this list and the total.
    const Kind kinds[] = {{"Bloqueio", 1}, {"Cancelamento", 1}, {"Cobrança", 5}, {"Chargeback", 30}, {"Acerto", 43}};
    for (const Kind& k : kinds)
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbEDIOrigemAjuste WHERE TipoAjuste = ?"_s, {QString::fromUtf8(k.kind)}),
                  k.rows)
            << k.kind;
    EXPECT_EQ(db::scalar(db, u"SELECT TipoAjuste FROM tbEDIOrigemAjuste WHERE idAjuste = ?"_s, {u"28"_s}).toString(),
              u"Chargeback");
    EXPECT_EQ(db::scalar(db, u"SELECT NomeAjuste FROM tbEDIOrigemAjuste WHERE idAjuste = ?"_s, {u"80"_s}).toString(),
              u"Cielo Promo");

    // fee ranges, numbered in load order; ranges 7 and 8 share a bound
    EXPECT_EQ(count(u"SELECT MIN(idxEmolumento) FROM tbFinanceiroEmolumento"_s), 1);
    // With 20 rows in the table, a lowest number of 1 and a highest of 20 leave no gap as long as
    // the numbers are distinct.
    EXPECT_EQ(count(u"SELECT MAX(idxEmolumento) FROM tbFinanceiroEmolumento"_s), 20);
    // Amounts are compared as Money, built from the decimal text, so no floating-point rounding
    // enters the comparison.
    EXPECT_EQ(Money::fromDb(db::scalar(db, u"SELECT vl_total FROM tbFinanceiroEmolumento WHERE idxEmolumento = 8"_s)),
              *Money::parseSql(u"79.52"_s));
    // BETWEEN includes both ends, so a title of exactly the shared value falls in range 7 and in
    // range 8. A lookup by value has to expect two rows there.
    EXPECT_EQ(Money::fromDb(db::scalar(db, u"SELECT vl_finalTitulo FROM tbFinanceiroEmolumento WHERE idxEmolumento = 7"_s)),
              Money::fromDb(db::scalar(db, u"SELECT vl_inicialTitulo FROM tbFinanceiroEmolumento WHERE idxEmolumento = 8"_s)));
    EXPECT_EQ(Money::fromDb(db::scalar(db, u"SELECT vl_finalTitulo FROM tbFinanceiroEmolumento WHERE idxEmolumento = 20"_s)),
              *Money::parseSql(u"9999999999.99"_s));
    // the fee of a title of 1000.00
    EXPECT_EQ(Money::fromDb(db::scalar(db, u"SELECT vl_total FROM tbFinanceiroEmolumento WHERE ? BETWEEN vl_inicialTitulo AND vl_finalTitulo"_s,
                                       {QVariant::fromValue(Money::fromUnits(1000))})),
              *Money::parseSql(u"93.03"_s));
}

// Edits a finished database by hand and then runs createCurrentDatabase on it again. Customer
// categories, card brands and transaction types return to their fixed rows, while statement,
// school and fee rows keep the edits.
TEST_F(SalesFinanceTables, ReloadedTablesLoseHandRowsOthersKeepThem)
{
    db::exec(db, u"INSERT INTO tbClienteCategoria (idCategoria, NomeCategoria) VALUES (7, 'OUTRA')"_s);
    db::exec(db, u"UPDATE tbClienteCategoria SET NomeCategoria = 'X' WHERE idCategoria = 1"_s);
    // a text that differs only in its accent is a different text
    db::exec(db, u"UPDATE tbClienteCategoria SET NomeCategoria = 'FUNCIONARIO' WHERE idCategoria = 6"_s);
    db::exec(db, u"INSERT INTO tbEDICodigoBandeira (idBandeira, NomeBandeira) VALUES ('999', 'Outra')"_s);
    // Emptying the table entirely checks that missing rows come back, beside the added and changed
    // rows of the statements above.
    db::exec(db, u"DELETE FROM tbEDITipoTransacao"_s);
    db::exec(db, u"INSERT INTO tbEDITipo9 (tipo, totRegistros) VALUES ('9', 12)"_s);
    db::exec(db, u"UPDATE tbEscolarTurnoEnsino SET desTurnoEnsino = 'NOTURNO' WHERE idTurnoEnsino = 1"_s);
    // Leaves 1 of the 20 fee ranges, so a refill of the missing 19 would show in the count at the
    // end.
    db::exec(db, u"DELETE FROM tbFinanceiroEmolumento WHERE idxEmolumento > 1"_s);

    // The second run meets tables that already exist and hold data, and it has to get through
    // without an error.
    createCurrentDatabase(db);

    // Six again means that the hand-made category 7 is gone, not merely that the old rows are
    // right.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbClienteCategoria"_s), 6);
    EXPECT_EQ(db::scalar(db, u"SELECT NomeCategoria FROM tbClienteCategoria WHERE idCategoria = 1"_s).toString(), u"VAREJO");
    // Under a collation that ignores accents the edited text equals the fixed one, so a reload
    // that compared that way would leave FUNCIONARIO in place.
    EXPECT_EQ(db::scalar(db, u"SELECT NomeCategoria FROM tbClienteCategoria WHERE idCategoria = 6"_s).toString(),
              QString::fromUtf8("FUNCIONÁRIO"));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbEDICodigoBandeira"_s), 11);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbEDITipoTransacao"_s), 5);
    // statement rows and the edited school and fee rows stay as they are
    EXPECT_EQ(count(u"SELECT totRegistros FROM tbEDITipo9"_s), 12);
    EXPECT_EQ(db::scalar(db, u"SELECT desTurnoEnsino FROM tbEscolarTurnoEnsino WHERE idTurnoEnsino = 1"_s).toString(), u"NOTURNO");
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbFinanceiroEmolumento"_s), 1);
}

TEST_F(SalesFinanceTables, KeysAndIndexes)
{
    Inspector in(db);
    EXPECT_TRUE(in.indexExists(u"IX_tbClienteBonus_IDEstab_Codcli_Numdoc_Dtadoc"_s));
    EXPECT_TRUE(in.indexExists(u"IX_tbClienteVeiculo_idCliente_Placa_UF_Marca_Modelo"_s));

    // Each insert runs twice; twiceRefused tells whether the second run must fail on a key.
    struct Case { const char* insert; bool twiceRefused; };
    const Case cases[] = {
        // composite keys: the same key twice is refused
        {"INSERT INTO tbEDITipo1 (parcela, nmUnicoRO, tpExtrato) VALUES ('01', 'RO1', '04')", true},
        {"INSERT INTO tbEDITipo0 (estabelecimento, dtProcessamento, dtInicial, dtFinal, sequencia, tpExtrato) "
         "VALUES ('1', '20240101', '20240101', '20240131', '0000001', '04')", true},
        {"INSERT INTO tbCampanhaItens (IdCampanha, IdSequenciaProduto, IdProduto, CodigoBarra, DescricaoProduto) "
         "VALUES ('C1', 1, 'P1', '789', 'Produto')", true},
        {"INSERT INTO tbRecargaProduto (Codigo, Nome, CodigoOperadora) VALUES ('1', 'Recarga 10', 'VIVO')", true},
        {"INSERT INTO tbMedico (CRM, Nome) VALUES ('12345', 'Dra. Ana')", true},
        // tables without a key take repeated rows
        {"INSERT INTO tbEDICodigoBandeira (idBandeira, NomeBandeira) VALUES ('001', 'VISA')", false},
        {"INSERT INTO tbEDITipo2 (tpRegistroPai, nmParcela, nmUncTransacao, tpExtrato) VALUES ('1', '01', 'T1', '04')", false},
        {"INSERT INTO tbBoleto (idBoleto, idxcr1) VALUES ('1', 1)", false},
        {"INSERT INTO Orc2 (terminal, sessao, item) VALUES ('01', 'S1', 1)", false},
    };
    for (const Case& c : cases) {
        const QString sql = QString::fromLatin1(c.insert);
        // The first run is not guarded: an error here ends the test, so a refusal below comes from
        // the repetition.
        db::exec(db, sql);
        EXPECT_EQ(refused(sql), c.twiceRefused) << c.insert;
    }
    // the code of a rejection reason is its key
    EXPECT_TRUE(refused(u"INSERT INTO tbEDIMotivoRejeicao (idMotivo, NomeMotivo) VALUES ('002', 'Outro')"_s));
    // the campaign's stores are keyed by campaign and store
    db::exec(db, u"INSERT INTO tbCampanhaFiliais (IdCampanha, CodLoja) VALUES ('C1', '0001')"_s);
    // A second store of the same campaign is accepted, so IdCampanha alone is not the key; only
    // the repeated pair is refused below.
    db::exec(db, u"INSERT INTO tbCampanhaFiliais (IdCampanha, CodLoja) VALUES ('C1', '0002')"_s);
    EXPECT_TRUE(refused(u"INSERT INTO tbCampanhaFiliais (IdCampanha, CodLoja) VALUES ('C1', '0001')"_s));
}

// Each insert names just a few columns, and the queries after it read back what the database put
// into the others.
TEST_F(SalesFinanceTables, DefaultsFillOmittedColumns)
{
    db::exec(db, u"INSERT INTO tbEDITipo1 (nmUnicoRO, tpExtrato) VALUES ('RO1', '04')"_s);
    EXPECT_EQ(db::scalar(db, u"SELECT parcela FROM tbEDITipo1"_s).toString(), u"0");
    EXPECT_EQ(Money::fromDb(db::scalar(db, u"SELECT vlrBruto FROM tbEDITipo1"_s)), Money());
    EXPECT_EQ(count(u"SELECT qtdCVAceitos FROM tbEDITipo1"_s), 0);
    db::exec(db, u"INSERT INTO tbEDITipo9 (tipo) VALUES ('9')"_s);
    // The condition sits in the WHERE clause because NULL = 0 is not true: a column left NULL
    // would give a count of 0 and fail.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbEDITipo9 WHERE totRegistros = 0"_s), 1);

    db::exec(db, u"INSERT INTO tbClienteBonus (idLan, idEstab, idCliente, idDoc, Descricao) VALUES (1, 1, '0100000025', 10, 'Venda')"_s);
    // A single NULL or nonzero amount among the four would drop the row from the count.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbClienteBonus WHERE vlrInicial = 0 AND vlrCredito = 0 AND vlrDebito = 0 AND vlrFinal = 0"_s), 1);

    db::exec(db, u"INSERT INTO Orc2 (terminal, sessao, item) VALUES ('01', 'S1', 1)"_s);
    // deletado is the exception among these columns: it has no default and must stay NULL, while
    // the others must hold 0.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Orc2 WHERE tpBase = 0 AND Premio = 0 AND Usocon = 0 AND Liberado = 0 "
                    "AND Controlado = 0 AND Formula = 0 AND PrecoCusto = 0 AND deletado IS NULL"_s),
              1);

    db::exec(db, u"INSERT INTO tbCampanhaItens (IdCampanha, IdSequenciaProduto, IdProduto, CodigoBarra, DescricaoProduto) "
                 "VALUES ('C1', 1, 'P1', '789', 'Produto')"_s);
    EXPECT_EQ(count(u"SELECT QtdVendida FROM tbCampanhaItens"_s), 0);

    db::exec(db, u"INSERT INTO tbRecargaBoleto (codigo) VALUES ('1')"_s);
    EXPECT_EQ(count(u"SELECT StatusAntecipacao FROM tbRecargaBoleto"_s), 0);

    // the sale's date, time and due date default to the moment of the insert
    db::exec(db, u"INSERT INTO tbRecargaVenda (Sequencial, CodigoProduto, CodigoCliente) VALUES (1, 'P1', '0100000025')"_s);
    // QVariant converts a date, a date with time or ISO text to QDateTime, so the check does not
    // depend on which of them the driver returns.
    const QVariant day = db::scalar(db, u"SELECT dtVenda FROM tbRecargaVenda"_s);
    EXPECT_EQ(day.toDateTime().date(), QDate::currentDate()) << day.toString().toStdString();
    const QVariant time = db::scalar(db, u"SELECT hrVenda FROM tbRecargaVenda"_s);
    // A driver may hand the time over as QTime or as text. Text is parsed as ISO, for example
    // 10:15:00, and anything else gives an invalid QTime that the next check reports.
    const QTime t = time.typeId() == QMetaType::QTime ? time.toTime() : QTime::fromString(time.toString(), Qt::ISODate);
    EXPECT_TRUE(t.isValid()) << time.toString().toStdString();
    EXPECT_FALSE(db::scalar(db, u"SELECT dtVencimento FROM tbRecargaVenda"_s).isNull());

    // the card-statement tables hold 33 value columns that default to zero
    int defaults = 0;
    // This counts in the catalogue, not in the database. The prefix also matches tbEDITipoExtrato
    // and tbEDITipoTransacao, and only a default written exactly as 0 is counted, so a new column
    // of that kind in a matching table changes the 33.
    for (const TableDef& table : Catalogue::current().tables())
        if (table.name.startsWith(u"tbEDITipo"_s))
            for (const ColumnDef& c : table.columns)
                defaults += c.defaultValue == u"0" ? 1 : 0;
    EXPECT_EQ(defaults, 33);
}

} // namespace
