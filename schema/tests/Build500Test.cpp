// Columns, keys and fixed rows that the build 500 and build 1600 rungs give a
// new database: payment kinds, the cash operation, the basic CFOPs, the NOT
// NULL flags and the defaults, on each engine.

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

// GoogleTest makes a new fixture object for each TEST_F and runs SetUp and TearDown around it, so
// a test finds the schema and fixed rows of createCurrentDatabase and nothing left in m_test or db
// by the test before it.
class Build500 : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The lambda fills the database through the handle it is given. QSqlDatabase is a handle
        // on a shared connection, so passing it by value opens no second one.
        m_test = std::make_unique<testdb::TestDatabase>(u"current-schema"_s,
                                                        [](QSqlDatabase d) { createCurrentDatabase(d); });
        db = m_test->db();
    }
    void TearDown() override
    {
        // The handle is dropped before m_test goes. Qt warns, and leaves queries unusable, when a
        // connection is removed while a QSqlDatabase still refers to it, so these two steps must
        // keep their order.
        db = QSqlDatabase();
        m_test.reset();
    }

    QVariant value(const QString& sql, const QVariantList& params = {}) { return db::scalar(db, sql, params); }
    // QVariant::toInt turns a null into 0, so an expected 0 does not tell a stored zero from NULL.
    // Where the difference matters, test value(...).isNull() or put the comparison in the WHERE
    // clause.
    int count(const QString& sql, const QVariantList& params = {}) { return value(sql, params).toInt(); }
    // Any db::Error counts as a refusal, whichever rule raised it, so the SQL given here has to be
    // right in all but the point under test. When it returns false the statement has run and its
    // row is in the database.
    bool refused(const QString& sql)
    {
        try {
            db::exec(db, sql);
        } catch (const db::Error&) {
            return true;
        }
        return false;
    }

    std::unique_ptr<testdb::TestDatabase> m_test;
    QSqlDatabase db;
};

// Reads the declared catalogue alone and needs no database, hence TEST and not TEST_F. The tests
// on the fixture then check that an engine enforces what is declared here.
TEST(Build500Catalogue, DeclaresTheFinalFormOfTheColumns)
{
    const Catalogue& cat = Catalogue::current();
    // A length of 0 means the width is not checked, and an empty def means the column must have no
    // default. Write def in small letters, because the catalogue's text is lowered before the two
    // are compared.
    struct Case { const char* table; const char* column; db::ColumnType type; int length; bool nullable; const char* def; };
    using T = db::ColumnType;
    // Tipcrd shows both kinds of flag: ExigirAutorizacao is NOT NULL with default 0, so an insert
    // may leave it out, while Cliente, Boleto and TipCred are NOT NULL without a default, so an
    // insert has to name them.
    const Case cases[] = {
        {"Prodto", "cstII", T::VarChar, 10, true, ""},
        {"Prodto", "II", T::Money, 0, true, "0"},
        {"tbMovCaixaEmpresa", "Transferencia", T::Bit, 0, false, "0"},
        {"Duppag", "idxctp", T::Integer, 0, false, ""},
        {"tbContas01", "Saldo", T::Money, 0, true, "0"},
        {"tbMovCaixaLoja", "Conferido", T::Bit, 0, false, "0"},
        {"tbMovCaixaLoja", "RegistradoFinanceiro", T::Bit, 0, false, "0"},
        {"Empresas", "AliquotaSimplesNacional", T::Money, 0, true, "0"},
        {"tbFuncionarios", "AutorizaMovEstoque", T::Bit, 0, false, "0"},
        {"Fornecedor", "Prazos", T::VarChar, 100, true, ""},
        {"Grupos", "Margem", T::Money, 0, true, "0"},
        {"Clientes", "Codcli", T::VarChar, 10, false, ""},
        {"Clientes", "Facebook", T::VarChar, 100, true, ""},
        {"Clientes", "EscolarDescMensalidade", T::Money, 0, true, "0"},
        {"Notven", "serieNF", T::VarChar, 3, true, ""},
        {"Notven", "Avaliacao", T::Integer, 0, true, ""},
        {"Notven", "MotivoTroca", T::VarChar, 200, true, ""},
        {"Notven", "VVenc12", T::Money, 0, true, "0"},
        {"Notven", "UsuarioNotificacao", T::VarChar, 50, true, ""},
        {"Notven3", "NSU", T::VarChar, 20, true, ""},
        {"Iteven", "numeroNF", T::VarChar, 10, true, ""},
        {"Iteven", "codmod", T::VarChar, 10, true, ""},
        {"Iteven", "codcli", T::VarChar, 50, true, ""},
        {"Tipcrd", "ExigirAutorizacao", T::Bit, 0, false, "0"},
        {"Tipcrd", "Cliente", T::Bit, 0, false, ""},
        {"Tipcrd", "Boleto", T::Bit, 0, false, ""},
        {"Tipcrd", "TipCred", T::Bit, 0, false, ""},
        {"Operac", "PERCEN", T::Money, 0, false, ""},
        {"Operac", "QTDPRC", T::Integer, 0, false, ""},
        {"tbParametroSistemaDef", "GeralPermitirDescontoAPartirDe", T::Money, 0, true, "0"},
        {"tbParametroSistema", "PedirMotivoTroca", T::Bit, 0, true, "0"},
        {"tbParametroSistema", "GeralCargaBalancaPathServer", T::VarChar, 200, true, ""},
        {"tbMenus", "dtInserido", T::DateTime, 0, true, "getdate()"},
    };
    for (const Case& c : cases) {
        const QString where = QString::fromLatin1(c.table) + u'.' + QString::fromLatin1(c.column);
        const TableDef* t = cat.table(QString::fromLatin1(c.table));
        // ASSERT leaves the test at once, which the next lines need: a missing table or column
        // comes back as a null pointer and is dereferenced right after. The EXPECT checks below go
        // on, so one run lists every mismatch of the columns it reaches.
        ASSERT_NE(t, nullptr) << c.table;
        const ColumnDef* col = t->column(QString::fromLatin1(c.column));
        ASSERT_NE(col, nullptr) << where.toStdString();
        EXPECT_EQ(col->type, c.type) << where.toStdString();
        // The declared length is a lower bound. For Notven.serieNF, with 3 in the table, a
        // catalogue width of 3 or 10 passes and a width of 2 fails.
        if (c.length) {
            EXPECT_GE(col->length, c.length) << where.toStdString();  // the widest a program writes stands
        }
        EXPECT_EQ(col->nullable, c.nullable) << where.toStdString();
        // Lowering the catalogue's text lets GETDATE() and getdate() count as the same default. A
        // null QString equals an empty one, so a column without a default matches "" in either
        // form.
        EXPECT_EQ(col->defaultValue.toLower(), QString::fromLatin1(c.def)) << where.toStdString();
    }
    // Comparing whole lists also rules out a second key column. The insert test below relies on
    // this key when it repeats an idxctp.
    EXPECT_EQ(cat.table(u"Duppag"_s)->primaryKey, QStringList{u"idxctp"_s});

    // columns the rungs drop are not part of a new database
    const char* const dropped[][2] = {
        {"Linhas", "precovenda"}, {"Linhas", "precocompra"}, {"Linhas", "origem"}, {"Linhas", "projcod"},
        {"Linhas", "sistem"}, {"Linhas", "description"}, {"Estoq", "codlinx"}, {"Estoq", "codprdx"},
        {"Estoq", "precoxvenda"}, {"tbPerfilUsuarios", "aOrdem"}, {"Iteven", "codlinx"}, {"Iteven", "codprdx"},
        {"Iteven", "codlinold"}, {"Iteven", "codprdold"}, {"tbCampanhaFiliais", "ResponsavelUltimaModificacao"},
        {"tbCampanhaFiliais", "DataUltimaModificacao"}, {"Empresas", "path_imp"}, {"Empresas", "path_exp"},
        {"Empresas", "data_imp"}, {"Empresas", "data_exp"}, {"Empresas", "cidade"}, {"Empresas", "codfon"},
        {"Empresas", "codloj"}, {"Prodto", "codprdx"}, {"tbNFCe", "idxnfe"}, {"tbNFCeItem", "idxnfe"},
        {"tbNFCeItem", "idxnfce"}, {"tbNFCeItem", "idxnfceitem"}, {"tbParametroSistemaDef", "serialMB"},
        {"tbParametroSistema", "macAddress"}, {"tbParametroSistemaDef", "checkoutPedirSenhaparaExluirItem"},
    };
    // The table pointer is used unchecked, so each table named in the list has to stay in the
    // catalogue; the null result is expected of the column alone.
    for (const auto& d : dropped)
        EXPECT_EQ(cat.table(QString::fromLatin1(d[0]))->column(QString::fromLatin1(d[1])), nullptr) << d[0] << '.' << d[1];
    // the work table of the NCM refresh does not stay
    EXPECT_EQ(cat.table(u"tbFiscalNCM2"_s), nullptr);
}

// The totals are exact, so a rung that seeds one more payment kind, operation or CFOP has to raise
// the number here as well.
TEST_F(Build500, SeedsThePaymentKindsTheCashOperationAndTheCfops)
{
    // This total gives the later check of the shared settings its meaning: four matching rows out
    // of four is every kind.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Tipcrd"_s), 4);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Operac"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Natureza"_s), 16);

    // each kind is the means its name says
    struct Kind {
        const char* code;
        const char* name;
        int cliente, cartao, sangria, dinheiro, crediario, convenio, receber, parcelas;
    };
    // The numbers follow the order of the fields of Kind. CARTAO, for one, has 1 under cartao and
    // parcelas and 0 under the other six, so it is a card that asks for instalments and opens no
    // receivable.
    const Kind kinds[] = {{"01", "DINHEIRO", 0, 0, 1, 1, 0, 0, 0, 0},
                          {"02", "CARTAO", 0, 1, 0, 0, 0, 0, 0, 1},
                          {"03", "CREDIARIO", 1, 0, 0, 0, 1, 0, 1, 1},
                          {"04", "CONVENIO", 1, 0, 0, 0, 0, 1, 1, 1}};
    for (const Kind& k : kinds) {
        const QVariantList code{QString::fromLatin1(k.code)};
        EXPECT_EQ(value(u"SELECT NOMTIP FROM Tipcrd WHERE CODTIP = ?"_s, code).toString(), QString::fromLatin1(k.name));
        // Pairs each column name with its expected flag. The name has to be joined into the SQL,
        // since a placeholder can stand for a value but not for a column; the code of the kind is
        // bound.
        const std::pair<const char*, int> flags[] = {{"Cliente", k.cliente},       {"TipCart", k.cartao},
                                                     {"PermiteSangriaSuprimento", k.sangria},
                                                     {"TipDin", k.dinheiro},      {"TipCred", k.crediario},
                                                     {"TipConv", k.convenio},     {"RegReceber", k.receber},
                                                     {"InformarParcelas", k.parcelas}};
        for (const auto& [column, expected] : flags)
            EXPECT_EQ(count(u"SELECT "_s + QString::fromLatin1(column) + u" FROM Tipcrd WHERE CODTIP = ?"_s, code), expected)
                << k.code << ' ' << column;
    }
    // the fixed settings every kind shares
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Tipcrd WHERE CopiasDAV = 1 AND ColunasDAV = 40 AND LinhasDAV = 31 "
                    "AND MsgCupom = 'A' AND PortaImpressoraDAV IS NULL AND FatAutRec = 0 "
                    "AND Tef = 0 AND ExigirAutorizacao = 0"_s),
              4);

    EXPECT_EQ(value(u"SELECT DESCRI FROM Operac WHERE CODOPE = '001'"_s).toString(), u"DINHEIRO");
    // The operation hangs on payment kind 01, the DINHEIRO row checked above.
    EXPECT_EQ(value(u"SELECT CODTIP FROM Operac WHERE CODOPE = '001'"_s).toString(), u"01");
    EXPECT_EQ(count(u"SELECT QTDPRC FROM Operac WHERE CODOPE = '001'"_s), 1);
    // Read through value and isNull because count would give 0 for NULL as well as for a stored
    // zero.
    EXPECT_TRUE(value(u"SELECT CODCRE FROM Operac WHERE CODOPE = '001'"_s).isNull());
    EXPECT_EQ(Money::fromDb(value(u"SELECT PERCEN FROM Operac WHERE CODOPE = '001'"_s)), Money());

    // the return operation of build 500 stands
    EXPECT_EQ(value(u"SELECT NATUREZA FROM Natureza WHERE CFOP = 'DEV'"_s).toString(), u"DEVOLUCAO");
    // DEV has BAIXAESTOQ 1 and EMITIRNF 0, the opposite of the eight rows of type S counted below,
    // so it cannot be among them.
    EXPECT_EQ(count(u"SELECT BAIXAESTOQ FROM Natureza WHERE CFOP = 'DEV'"_s), 1);
    EXPECT_EQ(count(u"SELECT EMITIRNF FROM Natureza WHERE CFOP = 'DEV'"_s), 0);
    // The comparison is exact, capitals and small letters included, so the text has to match the
    // seeded row as it stands.
    EXPECT_EQ(value(u"SELECT NATUREZA FROM Natureza WHERE CFOP = '1102'"_s).toString(), u"COMPRA PARA COMERCIALIZAcao");
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Natureza WHERE TIPO = 'S' AND EMITIRNF = 1 AND BAIXAESTOQ = 0"_s), 8);
    // Sixteen is the whole table. A row with NULL in TRANSFERENCIA would not satisfy the condition
    // and would lower the count.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Natureza WHERE TRANSFERENCIA = 0"_s), 16);
}

TEST_F(Build500, EnforcesTheFlagsAndFillsTheDefaults)
{
    // a payment kind without its flags is refused
    EXPECT_TRUE(refused(u"INSERT INTO Tipcrd (CODTIP, NOMTIP) VALUES ('05', 'CHEQUE')"_s));
    // an operation needs its counts and rates
    EXPECT_TRUE(refused(u"INSERT INTO Operac (CODOPE, DESCRI) VALUES ('002', 'CHEQUE')"_s));
    // the payables key is unique
    db::exec(db, u"INSERT INTO Duppag (idxctp, Numdpl) VALUES (1, 'A1')"_s);
    // The first insert goes through db::exec, which would throw and fail the test. The second
    // differs from it only in Numdpl, so what is refused is the repeated key 1.
    EXPECT_TRUE(refused(u"INSERT INTO Duppag (idxctp, Numdpl) VALUES (1, 'A2')"_s));

    db::exec(db, u"INSERT INTO tbMovCaixaEmpresa (CODEMP, Numlan, Codcaixa, Numdoc, Descri) "
                 "VALUES ('0001', '1', '01', '1', 'ABERTURA')"_s);
    // The insert above leaves Transferencia out. The column is declared NOT NULL, so the 0 read
    // here is its default and not a converted NULL.
    EXPECT_EQ(count(u"SELECT Transferencia FROM tbMovCaixaEmpresa WHERE Numlan = '1'"_s), 0);

    db::exec(db, u"INSERT INTO tbMovCaixaLoja (CODEMP, NUMDOC) VALUES ('0001', '1')"_s);
    // The conditions sit in the WHERE clause, where NULL = 0 is not true. The single row is
    // counted only if all four flags were really filled with 0.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbMovCaixaLoja WHERE Conferido = 0 AND RemessaParaCentral = 0 "
                    "AND Suprimento = 0 AND RegistradoFinanceiro = 0"_s),
              1);

    db::exec(db, u"INSERT INTO Notven (Numnfi, Dtanfi, Codloj, Status) VALUES ('1', '2017-01-02', '01', 1)"_s);
    // The insert names neither amount, so a zero here comes from the columns' defaults.
    EXPECT_EQ(Money::fromDb(value(u"SELECT VlrNotificacao FROM Notven WHERE Numnfi = '1'"_s)), Money());
    EXPECT_EQ(Money::fromDb(value(u"SELECT VVenc7 FROM Notven WHERE Numnfi = '1'"_s)), Money());
    EXPECT_EQ(count(u"SELECT ConfNotificacao FROM Notven WHERE Numnfi = '1'"_s), 0);

    // the widened customer code holds the 10-character form
    db::exec(db, u"INSERT INTO Clientes (Codcli, Nomcli) VALUES ('0100000025', 'CLIENTE')"_s);
    // The table holds this one row, so the query needs no condition. Comparing as text shows that
    // the leading zero and all ten characters were kept.
    EXPECT_EQ(value(u"SELECT Codcli FROM Clientes"_s).toString(), u"0100000025");
    EXPECT_EQ(Money::fromDb(value(u"SELECT EscolarVlrMensalidade FROM Clientes"_s)), Money());
}

} // namespace
