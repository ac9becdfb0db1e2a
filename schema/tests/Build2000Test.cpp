// Tables and columns of builds 2000 and 2500 and their sprints in a new
// database: genders, lots, inventory headers, loyalty ledger, payment work
// tables, the store's fiscal registers, and the defaults of the columns
// these builds added to older tables.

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

// true when the column holds texts of n characters (unlimited text does)
bool holds(const ColumnDef* c, int n)
{
    // A missing column (null pointer) answers false instead of being dereferenced. Unlimited text
    // is accepted before its length is looked at; otherwise the declared length must reach n: for
    // n = 60, a VarChar of 60 passes and one of 59 does not.
    return c && (c->type == db::ColumnType::Text || c->length >= n);
}

// Every test runs on a fixture object of its own, with the current schema created in SetUp. The
// tests count rows and read single values, so they depend on starting from what
// createCurrentDatabase puts in and nothing left by another test.
class Build2000 : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The callback is given the connection to fill. It runs the same createCurrentDatabase
        // that two tests below call a second time, to see what an update does to rows already
        // there.
        m_test = std::make_unique<testdb::TestDatabase>(u"current-schema"_s,
                                                        [](QSqlDatabase d) { createCurrentDatabase(d); });
        db = m_test->db();
    }
    void TearDown() override
    {
        // A QSqlDatabase is a shared handle to a connection. The fixture's copy is let go first,
        // so that it does not still refer to the connection while the object that owns the
        // database is being destroyed.
        db = QSqlDatabase();
        m_test.reset();
    }

    QVariant value(const QString& sql, const QVariantList& params = {}) { return db::scalar(db, sql, params); }
    // Serves both for COUNT(*) and for reading one integer column, such as LoteAtivo. toInt gives
    // 0 for NULL as well as for 0, so checks that must tell the two apart put the condition in the
    // WHERE clause and count the rows.
    int count(const QString& sql, const QVariantList& params = {}) { return value(sql, params).toInt(); }

    // Inserts one row giving the values named and a filler for every other
    // column that must have one, so the row shows the table's own defaults.
    void insertRow(const QString& table, const QVariantMap& given = {})
    {
        const TableDef* t = Catalogue::current().table(table);
        // An ASSERT leaves only the function it stands in, which must return void. The failure is
        // recorded, but the calling test goes on after this call with no row inserted.
        ASSERT_NE(t, nullptr) << table.toStdString();
        QStringList cols, marks;
        QVariantList params;
        for (auto it = given.begin(); it != given.end(); ++it) {
            cols << it.key();
            marks << u"?"_s;
            params << it.value();
        }
        // Columns that are nullable, identity or have a default are left out of the statement,
        // since only an omitted column shows what the database itself puts there. The rest need a
        // filler or the INSERT would fail.
        for (const ColumnDef& c : t->columns) {
            if (c.nullable || c.identity || !c.defaultValue.isEmpty())
                continue;
            bool named = false;
            // Names are compared without regard to case, because a test may spell a column
            // differently from the catalogue. A missed match would list the column twice and the
            // statement would be rejected.
            for (auto it = given.begin(); it != given.end(); ++it)
                named = named || it.key().compare(c.name, Qt::CaseInsensitive) == 0;
            if (named)
                continue;
            cols << ddl::ident(c.name);
            marks << u"?"_s;
            // Fillers are constants, so two calls with the same given values build the same row,
            // key columns included; the duplicate checks rest on this. The plain number filler is
            // 1, so a 0 read back from such a column comes from its default. The text "1" also
            // fits a column one character wide.
            switch (c.type) {
            case db::ColumnType::Date:
            case db::ColumnType::DateTime: params << QDateTime(QDate(2024, 1, 2), QTime(10, 0)); break;
            case db::ColumnType::Time: params << QTime(10, 0); break;
            case db::ColumnType::Money: params << QVariant::fromValue(Money::fromUnits(1)); break;
            case db::ColumnType::VarChar:
            case db::ColumnType::Char:
            case db::ColumnType::Text: params << u"1"_s; break;
            default: params << 1; break;
            }
        }
        // When nothing is given and no column needs a filler there is no column list to write, and
        // an empty one is not valid SQL; DEFAULT VALUES inserts the row in that case.
        if (cols.isEmpty())
            db::exec(db, u"INSERT INTO %1 DEFAULT VALUES"_s.arg(ddl::ident(t->name)));
        else
            db::exec(db, u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(ddl::ident(t->name), cols.join(u", "_s), marks.join(u", "_s)),
                     params);
    }
    // Tells whether the database rejects the row. Any db::Error counts, not just a duplicate key,
    // so the answer speaks of keys only when the same values have already gone in once. When the
    // row is accepted it stays in the table.
    bool refused(const QString& table, const QVariantMap& given)
    {
        try {
            insertRow(table, given);
        } catch (const db::Error&) {
            return true;
        }
        return false;
    }

    // Owns the database; db below is only a handle to its connection and is of use only while this
    // object lives.
    std::unique_ptr<testdb::TestDatabase> m_test;
    QSqlDatabase db;
};

TEST_F(Build2000, GendersAreExactlyTheThreeFixedRows)
{
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbGenero"_s), 3);
    EXPECT_EQ(value(u"SELECT Descricao FROM tbGenero WHERE idGenero = ?"_s, {u"01"_s}).toString(), u"FEMININO");
    EXPECT_EQ(value(u"SELECT Descricao FROM tbGenero WHERE idGenero = ?"_s, {u"02"_s}).toString(), u"MASCULINO");
    EXPECT_EQ(value(u"SELECT Descricao FROM tbGenero WHERE idGenero = ?"_s, {u"03"_s}).toString(), u"OUTRO");

    // the genders are reloaded at every update: rows added or edited by hand go
    db::exec(db, u"INSERT INTO tbGenero (idGenero, Descricao) VALUES ('04', 'NAO INFORMADO')"_s);
    db::exec(db, u"UPDATE tbGenero SET Descricao = 'F' WHERE idGenero = '01'"_s);
    db::exec(db, u"DELETE FROM tbGenero WHERE idGenero = '03'"_s);
    createCurrentDatabase(db);
    // The three edits leave 01, 02 and 04, which is again three rows, so this count would hold
    // even without a reload. The two checks after it show the reload: 01 has its text back and 03
    // exists again.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbGenero"_s), 3);
    EXPECT_EQ(value(u"SELECT Descricao FROM tbGenero WHERE idGenero = ?"_s, {u"01"_s}).toString(), u"FEMININO");
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbGenero WHERE idGenero = ?"_s, {u"03"_s}), 1);
}

TEST_F(Build2000, KeysOfTheNewTables)
{
    // keyed is the expected answer for a second, identical row: true where the values must be
    // unique, false where the table takes repeats.
    struct Case { const char* table; QVariantMap key; bool keyed; };
    const QDateTime day(QDate(2024, 3, 1), QTime(0, 0));
    const Case cases[] = {
        {"tbLoteProduto", {{u"idEmpresa"_s, u"01"_s}, {u"CodigoProduto"_s, u"0000000001"_s}, {u"idLote"_s, u"L1"_s}}, true},
        {"tbInventario01", {{u"C_Inv"_s, u"0000000001"_s}, {u"Codemp"_s, u"01"_s}, {u"DtaInv"_s, day}}, true},
        {"tbClienteFidelidade", {{u"idLan"_s, u"1"_s}, {u"idEmpresa"_s, u"01"_s}, {u"idCliente"_s, u"0100000025"_s}}, true},
        {"tbTipoPlanoContas", {{u"codtipoplanocontas"_s, 1}}, true},
        {"tbFiscalAliqSimplesNacional", {{u"CODEMP"_s, u"01"_s}, {u"MES"_s, 1}, {u"ANO"_s, 2024}}, true},
        {"tbEmpresaCertifDigital", {{u"idempresa"_s, u"01"_s}, {u"ambientecertifdigital"_s, 0}}, true},
        {"tbEmpresaAutXML", {{u"idempresa"_s, u"01"_s}, {u"idautxml"_s, u"01"_s}}, true},
        {"tbPagtoCompra",
         {{u"idEmpresa"_s, u"01"_s}, {u"idDoc"_s, u"000001"_s}, {u"dtDoc"_s, day}, {u"tpDoc"_s, 1}, {u"Parcela"_s, u"01"_s}},
         true},
        // work and device tables take repeated rows
        {"tbPagamento", {{u"idTerminal"_s, u"01"_s}, {u"idSessao"_s, u"S1"_s}, {u"Item"_s, 1}}, false},
        {"tbTitulo", {{u"idTerminal"_s, u"01"_s}, {u"idSessao"_s, u"S1"_s}, {u"Parc"_s, u"01"_s}}, false},
        {"tbFiscalMFE", {{u"idMFe"_s, u"1"_s}}, false},
        {"tbFiscalMFePOS", {{u"CodigoPOS"_s, u"1"_s}}, false},
        {"tbFiscalMFeAdquirente", {{u"CodigoAdquirente"_s, u"1"_s}}, false},
        {"tbFiscalMFeChaveRequisicao", {{u"CodigoAdquirente"_s, u"1"_s}}, false},
        {"tbFiscalMFePagamento", {{u"Identificador"_s, u"1"_s}}, false},
        {"tbFiscalCSTCFOP", {{u"CST"_s, u"00"_s}, {u"CFOP"_s, u"5102"_s}}, false},
    };
    for (const Case& c : cases) {
        const QString table = QString::fromLatin1(c.table);
        // The first insert has to succeed: an error here is not caught and ends the test. With
        // that row in place, the second attempt differs in nothing, so a refusal can be put down
        // to the repeated key.
        insertRow(table, c.key);
        EXPECT_EQ(refused(table, c.key), c.keyed) << c.table;
    }
    // a second lot of the same product, or the same lot in another store, is a new row
    insertRow(u"tbLoteProduto"_s, {{u"idEmpresa"_s, u"01"_s}, {u"CodigoProduto"_s, u"0000000001"_s}, {u"idLote"_s, u"L2"_s}});
    insertRow(u"tbLoteProduto"_s, {{u"idEmpresa"_s, u"02"_s}, {u"CodigoProduto"_s, u"0000000001"_s}, {u"idLote"_s, u"L1"_s}});
    // The loop left one row, store 01 with lot L1, its repeat having been refused. Lot L2 in store
    // 01 and lot L1 in store 02 bring the total to 3.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbLoteProduto"_s), 3);
    // both environments of one store keep their own certificate
    insertRow(u"tbEmpresaCertifDigital"_s, {{u"idempresa"_s, u"01"_s}, {u"ambientecertifdigital"_s, 1}});
    // The loop inserted environment 0 for store 01 and the line above adds environment 1, so a key
    // on the store alone would have refused it.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbEmpresaCertifDigital"_s), 2);
}

TEST_F(Build2000, NewTablesFillTheirDefaults)
{
    // Only the lot is named. Other columns that must have a value get fillers, and the quantity
    // and active flag are left to the table.
    insertRow(u"tbLoteProduto"_s, {{u"idLote"_s, u"L1"_s}});
    EXPECT_EQ(Money::fromDb(value(u"SELECT Qtd FROM tbLoteProduto"_s)), Money());
    EXPECT_EQ(count(u"SELECT LoteAtivo FROM tbLoteProduto"_s), 1);

    insertRow(u"tbInventario01"_s, {{u"C_Inv"_s, u"1"_s}});
    // One count checks every default at once: a single column with another value, or with NULL,
    // makes the condition fail and the result 0. NomeResp IS NULL checks the opposite, that a
    // column left out has no default.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbInventario01 WHERE Qtd = 0 AND Qtd_Sis = 0 AND QtdDif = 0 AND Itens = 0 "
                    "AND Status = 0 AND QtdDifAnterior = 0 AND NomeResp IS NULL"_s),
              1);

    insertRow(u"tbClienteFidelidade"_s, {{u"idLan"_s, u"1"_s}});
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbClienteFidelidade WHERE vlrInicial = 0 AND vlrCredito = 0 "
                    "AND vlrDebito = 0 AND vlrFinal = 0 AND idDoc IS NULL"_s),
              1);

    insertRow(u"tbPagamento"_s, {{u"idTerminal"_s, u"01"_s}});
    // Qtdprc and Numdia default to 1, the same as the number filler, so this row cannot tell the
    // two apart. The count of catalogue defaults below covers them.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbPagamento WHERE Vlrpag = 0 AND Troco = 0 AND DescontoPadrao = 0 "
                    "AND Qtdprc = 1 AND Numdia = 1 AND Intervalo = 0"_s),
              1);
    insertRow(u"tbTitulo"_s, {{u"idTerminal"_s, u"01"_s}});
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbTitulo WHERE ValParc = 0 AND ValLiq = 0"_s), 1);

    // the work tables' defaults are the named constraints of the schema
    const TableDef* pay = Catalogue::current().table(u"tbPagamento"_s);
    ASSERT_NE(pay, nullptr);
    // Counts the columns that declare a default. The six are those in the query above: Vlrpag,
    // Troco, DescontoPadrao, Qtdprc, Numdia and Intervalo. A default added to or taken from this
    // table must change both places.
    int withDefault = 0;
    for (const ColumnDef& c : pay->columns)
        withDefault += c.defaultValue.isEmpty() ? 0 : 1;
    EXPECT_EQ(withDefault, 6);
    // The constraint's name is put together from the table and the column, DF_ + tbPagamento + _ +
    // Qtdprc.
    EXPECT_EQ(defaultConstraintName(pay->name, u"Qtdprc"_s), u"DF_tbPagamento_Qtdprc");
}

TEST_F(Build2000, AddedColumnsTakeTheirDefaults)
{
    insertRow(u"Orc2"_s, {{u"terminal"_s, u"01"_s}});
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Orc2 WHERE Subtotal = 0 AND VlrRevenda = 0 AND VlrBaseFidelidade = 0 "
                    "AND AliqFidelidade = 0 AND VlrCreditoFidelidade = 0 AND Finalizando = 0 "
                    "AND idRevendedor IS NULL AND IdCampanha IS NULL"_s),
              1);

    insertRow(u"Tipcrd"_s, {{u"CODTIP"_s, u"99"_s}});
    // The condition on CODTIP keeps the count to the row just added, whatever other rows the table
    // may hold.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Tipcrd WHERE CODTIP = '99' AND CalcularJuros = 1 AND TipFid = 0 "
                    "AND AbaterCreditoCliente = 0"_s),
              1);

    insertRow(u"tbDistribuidor"_s, {{u"Codforn"_s, u"0001"_s}});
    EXPECT_EQ(count(u"SELECT TipForn FROM tbDistribuidor"_s), 1);
    // The date filler is a fixed day in 2024, so today's date can only come from the column's
    // default. Just the day is compared, since the time moves on between the insert and the check.
    EXPECT_EQ(value(u"SELECT dtaInsercao FROM tbDistribuidor"_s).toDateTime().date(), QDate::currentDate());
    insertRow(u"Transportadora"_s, {{u"Codtrans"_s, u"0001"_s}});
    EXPECT_EQ(count(u"SELECT TipTransp FROM Transportadora"_s), 1);

    insertRow(u"tbCampanha"_s, {{u"IdCampanha"_s, u"C1"_s}});
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbCampanha WHERE PorPeriodo = 0 AND PorQtdItem = 0"_s), 1);
    insertRow(u"tbCampanhaItens"_s, {{u"IdCampanha"_s, u"C1"_s}});
    EXPECT_EQ(Money::fromDb(value(u"SELECT QtdPromocao FROM tbCampanhaItens"_s)), Money());

    insertRow(u"Empresas"_s, {{u"CODEMP"_s, u"01"_s}});
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Empresas WHERE Franquia = 0 AND AliqFidelidade = 0 "
                    "AND SimplesNacionalcomICMS = 0 AND SimplesNacionalsemICMS = 0"_s),
              1);
    insertRow(u"Estoq"_s, {{u"Codprd"_s, u"789"_s}, {u"Codloj"_s, u"01"_s}});
    EXPECT_EQ(count(u"SELECT QtdDiasVenc FROM Estoq"_s), 0);
    insertRow(u"Prodto"_s, {{u"Codprd"_s, u"789"_s}});
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Prodto WHERE kit = 0 AND DecomporNaVenda = 0 AND FreteREG = 0 "
                    "AND PesoBruto = 0 AND PesoLiquido = 0"_s),
              1);
    // the internal product code is required in products and stock
    EXPECT_FALSE(Catalogue::current().table(u"Prodto"_s)->column(u"Cod_produto"_s)->nullable);
    // This reads the catalogue rather than trying an insert: insertRow fills every required column
    // by itself, so the inserts above would succeed whether or not the column is nullable.
    EXPECT_FALSE(Catalogue::current().table(u"Estoq"_s)->column(u"Cod_produto"_s)->nullable);

    insertRow(u"tbCaixaEmpresa"_s, {{u"CodCaixa"_s, u"01"_s}});
    EXPECT_EQ(count(u"SELECT CaixaDinheiro FROM tbCaixaEmpresa"_s), 0);
}

TEST_F(Build2000, ParameterColumnsOnBothParameterTables)
{
    struct Case { const char* column; int value; };
    // Values such as 2 for DiasPendentes and 3 for DiasExportacao match no filler, and neither
    // does 0, so they can only be read back when the column has that default.
    const Case cases[] = {
        {"CampoPesquisaProduto", 1}, {"ECFZerarSaldoCaixaaoEncerrarTurno", 1}, {"VersaoQrCodeNFCe", 1},
        {"PermiteSobrescreverVendaCentral", 1}, {"DiasPendentes", 2}, {"DiasExportacao", 3},
        {"CopiasRecebimentos", 2}, {"WJXRegimeContabil", 1}, {"UsarTLS1_2", 0}, {"MFeFabricante", 0},
        {"ECFValorMaximoSaldoCaixa", 0}, {"AdicionarCNPJRevendedorNFCE", 0}, {"WJXModeloRelatorioCompra", 0},
        {"ExigirCPFClienteCancelarVenda", 0}, {"GeralDiscriminarDiferencaPrecoDesconto", 0},
    };
    // Both tables must give the same defaults, so a parameter added to one has to be added to the
    // other with the same value. Each gets one row with nothing named, and each query then reads
    // its column without a WHERE.
    for (const QString& table : {u"tbParametroSistemaDef"_s, u"tbParametroSistema"_s}) {
        insertRow(table);
        for (const Case& c : cases)
            EXPECT_EQ(count(u"SELECT %1 FROM %2"_s.arg(QString::fromLatin1(c.column), table)), c.value)
                << table.toStdString() << "." << c.column;
        // flags are bits, not the texts the programs' settings forms once held
        const TableDef* t = Catalogue::current().table(table);
        ASSERT_NE(t, nullptr);
        for (const char* flag : {"UsarTLS1_2", "ObrigarEmissaoNFeProducao", "CalcularAcrescimoAutomatico",
                                 "PermiteSobrescreverProdutoCentral", "GeralDiscriminarDiferencaPrecoDesconto"})
            EXPECT_EQ(t->column(QString::fromLatin1(flag))->type, db::ColumnType::Bit)
                << flag;
        // The widths are minimums: a wider column or unlimited text passes too.
        EXPECT_TRUE(holds(t->column(u"MFEAssinaturaSH"_s), 350));
        EXPECT_TRUE(holds(t->column(u"NFCeMensagemRodape"_s), 1000));
    }
}

TEST_F(Build2000, ChartOfAccountsTypeJoinsByItsCode)
{
    insertRow(u"tbTipoPlanoContas"_s, {{u"codtipoplanocontas"_s, 2}, {u"descricao"_s, u"RECEITAS"_s}});
    insertRow(u"tbPlanoContas"_s, {{u"Codigo"_s, u"1.1"_s}, {u"CodTipoPlanoContas"_s, 2}});
    insertRow(u"tbPlanoContas"_s, {{u"Codigo"_s, u"1.2"_s}});
    EXPECT_EQ(value(u"SELECT t.descricao FROM tbPlanoContas p JOIN tbTipoPlanoContas t "
                    "ON t.codtipoplanocontas = p.CodTipoPlanoContas WHERE p.Codigo = '1.1'"_s)
                  .toString(),
              u"RECEITAS");
    // An account saved without a type reads as 0 here. Only type 2 was added by this test, so an
    // inner join like the one above would not return account 1.2 unless a type 0 existed.
    EXPECT_EQ(count(u"SELECT CodTipoPlanoContas FROM tbPlanoContas WHERE Codigo = '1.2'"_s), 0);
}

// A new database's chart holds revenue and expense accounts, among them the
// analytic credit account of the credit sales; a chart a shop already keeps
// gets nothing added by a later update.
TEST_F(Build2000, ANewChartOfAccountsHoldsTheSalesAccountsAndAShopsOwnChartStays)
{
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbPlanoContas"_s), 7);
    const auto credit = db::fetchOne(db, u"SELECT Codigo, Conta, Grau, Tipo, CD FROM tbPlanoContas WHERE Descricao = ?"_s,
                                     {u"VENDAS A PRAZO - CREDIARIO"_s});
    // The result must hold a row before it is dereferenced; the ASSERT ends the test when the
    // account is missing.
    ASSERT_TRUE(credit);
    EXPECT_EQ(credit->value(0).toString(), u"000004");
    EXPECT_EQ(credit->value(1).toString(), u"101010100002");
    EXPECT_EQ(credit->value(2).toString(), u"5");
    EXPECT_EQ(credit->value(3).toString(), u"A");
    EXPECT_EQ(credit->value(4).toString(), u"C");
    // every account's grade and type follow the digits of its number
    for (const QSqlRecord& r : db::fetchAll(db, u"SELECT Conta, Grau, Tipo FROM tbPlanoContas"_s)) {
        const int digits = int(r.value(0).toString().size());
        // The grade is the number of digits up to three, then 4 for four or five digits and 5 from
        // six on. The credit account 101010100002 has twelve digits, hence grade 5 and type A; an
        // account of four digits would have grade 4 and type S.
        const QString grade = digits >= 6 ? u"5"_s : digits >= 4 ? u"4"_s : QString::number(digits);
        EXPECT_EQ(r.value(1).toString(), grade) << r.value(0).toString().toStdString();
        EXPECT_EQ(r.value(2).toString(), digits >= 6 ? u"A"_s : u"S"_s) << r.value(0).toString().toStdString();
    }

    db::exec(db, u"DELETE FROM tbPlanoContas"_s);
    // A single account is enough to make the chart the shop's own. Running the creation again must
    // leave this row alone and bring back none of the seven, even though codes such as 000004 are
    // now free.
    insertRow(u"tbPlanoContas"_s, {{u"Codigo"_s, u"000001"_s}, {u"Conta"_s, u"3"_s}, {u"Descricao"_s, u"CUSTOS"_s}, {u"CD"_s, u"D"_s}});
    createCurrentDatabase(db);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbPlanoContas"_s), 1);
    EXPECT_EQ(value(u"SELECT Descricao FROM tbPlanoContas"_s).toString(), u"CUSTOS");
}

TEST_F(Build2000, MovedAndDroppedColumnsAreGone)
{
    // The inspector works on the open connection, so presence is checked against the database just
    // created, while the widths further down are read from the catalogue.
    Inspector in(db);
    // present is true for the column's new place and false for the old one. Moved columns have a
    // line for each, as kit does under Prodto and Linhas, so a column that is merely dropped, or
    // copied and not removed, fails.
    struct Case { const char* table; const char* column; bool present; };
    const Case cases[] = {
        // the kit and decomposition flags belong to the product now
        {"Prodto", "kit", true}, {"Prodto", "DecomporNaVenda", true},
        {"Linhas", "kit", false}, {"Linhas", "DecomporNaVenda", false},
        // kits name products by their internal ids
        {"LinhasKit", "idProduto", true}, {"LinhasKit", "Codlin", false}, {"LinhasKit", "CodlinItens", false},
        // certificates moved to their own table
        {"Empresas", "CertDigitalNumeroSerie", false}, {"Empresas", "CertDigitalSenha", false},
        {"tbEmpresaCertifDigital", "numcertifdigital", true},
        // production plans: renamed and dropped quantities
        {"tbPCP01", "idProduto", true}, {"tbPCP01", "codprd", false}, {"tbPCP01", "qtdAnterior", false},
        {"tbPCP02", "qtdite", false}, {"tbPCP02", "qtdIteAnterior", false},
        // the stored invoice XML and the open-document lock
        {"tbNFe", "XML", true}, {"tbNFCe", "XML", true}, {"Notven", "NotaAberta", true},
        {"Notven", "idClienteCancel", true}, {"Iteven", "CSTICMS", true}, {"tbLogSystem", "IP", true},
        {"tbContas01", "CodCob", true}, {"Clientes", "NomeMae", true}, {"tbConversaoUND", "Codprd", true},
    };
    // EXPECT lets the loop run to its end, so one run reports every column that differs, each by
    // table and name.
    for (const Case& c : cases)
        EXPECT_EQ(in.columnExists(QString::fromLatin1(c.table), QString::fromLatin1(c.column)), c.present)
            << c.table << "." << c.column;

    // widths the builds give, at least
    struct Width { const char* table; const char* column; int length; };
    const Width widths[] = {
        {"Iteven", "Lote", 60}, {"Iteven", "DESPRD", 250}, {"Iteven", "CSTICMS", 4}, {"Notven", "InfAdicional1", 150},
        {"Notven", "nmAutorizador", 100}, {"tbClienteFidelidade", "idDoc", 10},
        {"tbClienteFidelidade", "nmResponsavel", 150}, {"tbGenero", "Descricao", 100}, {"tbLogSystem", "Computador", 150},
    };
    for (const Width& w : widths) {
        const ColumnDef* c = Catalogue::current().table(QString::fromLatin1(w.table))->column(QString::fromLatin1(w.column));
        // Without this check a missing column would show up below only as one too narrow, since
        // holds answers false for both.
        ASSERT_NE(c, nullptr) << w.table << "." << w.column;
        EXPECT_TRUE(holds(c, w.length)) << w.table << "." << w.column;
    }
}

} // namespace
