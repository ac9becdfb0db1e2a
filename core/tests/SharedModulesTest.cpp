// The shared data modules over a complete database of each engine: the
// auxiliary lookups and their numbering, the till's datasets and inserts,
// the accounts listings, and the datasets' parameter binding.

#include "core/tests/CoreFrameFixture.h"

#include "core/Dataset.h"
#include "core/Money.h"
#include "core/ProcedureCall.h"
#include "core/TDmCaixa.h"
#include "core/TdmAcessoGeral.h"
#include "core/TdmAuxiliares.h"
#include "core/TdmContas.h"

#include <QDir>

using namespace corefixture;

namespace {

// Wraps an amount given in cents for use as a bound value or row content: 1800 stands for 18.00.
QVariant money(qint64 cents) { return QVariant::fromValue(Money::fromCents(cents)); }
QDateTime day(int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0)); }

// The values of one field over the rows of an open dataset.
QStringList column(const Dataset& ds, const QString& field)
{
    QStringList out;
    // Values are compared as text, so an integer 3 is expected as "3", and the row order is kept
    // because many tests check the sorting.
    for (const QSqlRecord& r : ds.rows())
        out << r.value(field).toString();
    return out;
}

// One run of a dataset: its name, the parameters to open it with, the field to read and that
// field's values in row order. An empty list means that no row may come back.
struct Case {
    const char* dataset;
    QVariantMap params;
    const char* field;
    QStringList expected;
};

} // namespace

TEST(DatasetBinding, NamedParametersBecomeBoundValuesInOrder)
{
    QVariantList v;
    // Names match without regard to case, and a name used twice is bound twice: :A, :b and :a give
    // 1, 2, 1, one value for each question mark.
    EXPECT_EQ(Dataset::bindNamed(u"select * from t where a = :A and b = :b and c = :a"_s, {{u"a"_s, 1}, {u"B"_s, 2}}, v),
              u"select * from t where a = ? and b = ? and c = ?"_s);
    EXPECT_EQ(v, (QVariantList{1, 2, 1}));
    // quoted text and casts are left alone
    v.clear();
    // The parameter's own name may carry the colon. The ':x' inside quotes and the second colon of
    // "::text" must not be taken for placeholders, so a single value is bound.
    EXPECT_EQ(Dataset::bindNamed(u"select ':x', a::text from t where b = :x"_s, {{u":x"_s, 3}}, v),
              u"select ':x', a::text from t where b = ?"_s);
    EXPECT_EQ(v, QVariantList{3});
    // a date is that day at midnight
    v.clear();
    Dataset::bindNamed(u"select :d"_s, {{u"d"_s, QDate(2024, 5, 1)}}, v);
    EXPECT_EQ(v, QVariantList{day(2024, 5, 1)});
    // A name is listed once, in its first spelling and position: :nota repeats :Nota and adds
    // nothing.
    EXPECT_EQ(Dataset::placeholders(u"x = :Nota and y = :Loja or z = :nota"_s), (QStringList{u"Nota"_s, u"Loja"_s}));

    // a missing or misspelt parameter fails instead of matching nothing
    EXPECT_THROW(Dataset::bindNamed(u"select :a, :b"_s, {{u"a"_s, 1}}, v), std::invalid_argument);
    // A parameter that the statement does not use is refused as well, so a typing error such as
    // "Lojaa" shows itself at once.
    EXPECT_THROW(Dataset::bindNamed(u"select :a"_s, {{u"a"_s, 1}, {u"Lojaa"_s, 2}}, v), std::invalid_argument);
}

// Base for the tests that need a started program over a complete database. It adds shortcuts for
// writing rows and reading single values directly, so that what a module did is checked without
// going through the module itself.
class SharedModules : public CoreFrame {
protected:
    void SetUp() override
    {
        CoreFrame::SetUp();
        // A fatal assertion in the base SetUp() returns from that function alone; without this
        // test the set-up would go on over a half-built frame.
        if (HasFatalFailure())
            return;
        // The directory is made first so that it is already there when start() runs.
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(u"TEMP"_s));
        ASSERT_TRUE(start());
    }

    // Writes one row from a map of column names to values. The names go into the statement text as
    // they are, so they must come from the test itself; the values are bound.
    void insert(const QString& table, const QVariantMap& values)
    {
        QStringList marks(values.size(), u"?"_s);
        // A QVariantMap gives keys() and values() in the same key order, so the n-th mark always
        // meets its own column: {Codseg, Nomseg} becomes "(Codseg, Nomseg) values (?, ?)".
        db::exec(db(), u"insert into "_s + table + u" ("_s + values.keys().join(u", "_s) + u") values ("_s + marks.join(u", "_s) + u")"_s,
                 values.values());
    }
    // Reads one value over the main connection. Tests use it to confirm what a dataset or routine
    // changed.
    QVariant value(const QString& sql, const QVariantList& params = {}) { return db::scalar(db(), sql, params); }

    // A credit type and a payment form with the flags and counts the
    // register requires (the seeded ones are removed first).
    void creditType(const QString& code, const QString& name)
    {
        QVariantMap row{{u"CODTIP"_s, code}, {u"NOMTIP"_s, name}};
        for (const char* flag : {"TipCheq", "RegReceber", "TipCred", "TipConv", "TipBonus", "Boleto", "Cliente"})
            row.insert(QString::fromUtf8(flag), 0);
        insert(u"Tipcrd"_s, row);
    }
    // The credit type is stored as a plain code and its row need not exist: the counter test uses
    // "3" and "4" without writing them. TEF starts at 0 so that a later update can be counted.
    void paymentForm(const QString& code, const QString& description, const QString& creditType)
    {
        QVariantMap row{{u"Codope"_s, code}, {u"Descri"_s, description}, {u"Codtip"_s, creditType}, {u"TEF"_s, 0}};
        for (const char* count : {"QTDPRC", "NUMDIA", "PERCEN", "DIALIM", "PERCOM", "PERDEC", "PERVST", "PERPRC", "COMVST", "COMPRC"})
            row.insert(QString::fromUtf8(count), 0);
        insert(u"Operac"_s, row);
    }
    // Empties the registers that the schema fills, so that lists and highest codes depend on
    // nothing but the rows a test writes. The payment forms go before the credit types they point
    // to.
    void clearSeeds()
    {
        for (const char* table : {"Operac", "Tipcrd", "Natureza", "Grupos", "Segmento", "tbPlanosdeVenda", "tbEstado", "tbPlanoContas",
                                  "Marcas", "tbTabelaPreco", "Credor", "Bancos"})
            db::exec(db(), u"delete from "_s + QString::fromUtf8(table));
    }
};

TEST_F(SharedModules, EveryDatasetOfTheModulesIsThere)
{
    TdmAuxiliares aux;
    TDmCaixa caixa;
    TdmContas contas;
    TdmAcessoGeral acesso;
    // A full list and not a sample: a dataset added to or dropped from a module has to be changed
    // here too, or the comparison below fails.
    const QStringList auxNames = {
        u"tbTipoOrigem"_s, u"SqlTipoOrigem"_s, u"sqlTipoIcm"_s, u"tbTipoIcm"_s, u"sqlCredor"_s, u"tboper1"_s, u"tboper"_s, u"sqloper"_s,
        u"SqlTipoCredito"_s, u"tbtCredito"_s, u"qrTiposCrd"_s, u"qrMaxTpPag"_s, u"sqlNatureza"_s, u"tbNatureza"_s,
        u"sqlCodTributario"_s, u"tbCodTributario"_s, u"QMax"_s, u"QContaCor"_s, u"QGrupo"_s, u"tbGrupo"_s, u"QMaxGrupo"_s,
        u"QSegmento"_s, u"tbSeg"_s, u"sqlsegmento"_s, u"qrMaxSeg"_s, u"tbPlanos"_s, u"qrMaxPlano"_s, u"tbEstado"_s, u"tbCidades"_s,
        u"qrCidades"_s, u"qrPlanoConta"_s, u"qrICMS"_s, u"QCadMarcas"_s, u"tbTabPreco"_s};
    const QStringList caixaNames = {u"QFormPag"_s, u"QMarcaCupom"_s, u"QPesOpeVend"_s, u"QTemP_Cli"_s, u"Sp_Param_Cli"_s,
                                    u"QInser_Dados_Cli"_s, u"QPesPagCupom"_s, u"QOperac"_s, u"QTipoCred"_s, u"QSeFormPgde"_s,
                                    u"TBancos"_s, u"qrDeletaItem"_s, u"qrFindItem"_s, u"qrAchaUnd"_s, u"qrSomaPag"_s,
                                    u"qrUpdNotven"_s, u"QContas"_s, u"qrPagamentos"_s, u"qrUltimoTitulo"_s, u"qrCancel_Venda"_s,
                                    u"TPedido"_s};
    const QStringList contasNames = {u"tbcontas00"_s, u"tbcontas01"_s, u"tbcontpag"_s, u"sqlcontpag"_s, u"sqlcontpagforn"_s,
                                     u"qrcontpagvenc"_s, u"sqlcontrec"_s, u"sqlreccli"_s, u"qrrecvencimento"_s, u"qrboleto"_s,
                                     u"Query1"_s, u"qrlisbol"_s, u"qrBoletoSimples"_s, u"qrRequisicao"_s, u"qrContas00"_s,
                                     u"qrnotven"_s, u"qrvend"_s, u"qrbancos"_s, u"tbBanco"_s, u"qrforn"_s, u"QrContCliente"_s,
                                     u"qrDuplicataF"_s, u"sqlnota"_s, u"QrCidade"_s, u"QrBairros"_s};
    // Makes the comparison independent of the order in which a module holds its datasets. Just the
    // sorting ignores case; the names themselves must match letter for letter.
    auto sorted = [](QStringList l) {
        l.sort(Qt::CaseInsensitive);
        return l.join(u' ').toStdString();
    };
    EXPECT_EQ(sorted(aux.datasetNames()), sorted(auxNames));
    EXPECT_EQ(sorted(caixa.datasetNames()), sorted(caixaNames));
    EXPECT_EQ(sorted(contas.datasetNames()), sorted(contasNames));
    EXPECT_TRUE(acesso.datasetNames().isEmpty());
    EXPECT_EQ(aux.objectName(), u"dmAuxiliares");
    EXPECT_EQ(caixa.objectName(), u"dmCaixa");
    EXPECT_EQ(contas.objectName(), u"dmContas");
    EXPECT_EQ(acesso.objectName(), u"dmAcessoGeral");
    // An unknown name throws instead of giving an empty dataset, so a misspelt name cannot pass
    // for a lookup without rows.
    EXPECT_THROW(aux.dataset(u"qrNaoExiste"_s), std::out_of_range);
    // opened without their parameter, they refuse
    EXPECT_THROW(aux.dataset(u"qrICMS"_s).Open(), std::invalid_argument);

    // the tables and routines the schema update removes: the datasets fail
    for (const char* name : {"tbTipoOrigem", "SqlTipoOrigem", "sqlTipoIcm", "tbTipoIcm", "sqlCodTributario", "tbCodTributario", "QMax",
                             "QContaCor", "qrCidades"}) {
        SCOPED_TRACE(name);
        // These take no parameters here, so the error comes from the database and not from the
        // binding, which would throw std::invalid_argument.
        EXPECT_THROW(aux.dataset(QString::fromUtf8(name)).Open(), db::Error);
    }
    // The parameters are given in full, here and below, so that binding succeeds and the missing
    // table or routine is what fails.
    EXPECT_THROW(caixa.dataset(u"QTemP_Cli"_s).Open({{u"Nome"_s, u"%"_s}}), db::Error);
    EXPECT_THROW(contas.dataset(u"sqlnota"_s).Open({{u"di"_s, QDate(2024, 5, 1)}, {u"df"_s, QDate(2024, 5, 31)}}), db::Error);
    for (const char* name : {"QrCidade", "QrBairros"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(contas.dataset(QString::fromUtf8(name)).Open({{u"pbar"_s, u"001"_s}}), db::Error);
    }
}

TEST_F(SharedModules, AuxiliaryLookupsReturnTheirRowsInOrder)
{
    clearSeeds();
    // Capitals, small letters and accents are mixed on purpose: in plain character order "álvaro"
    // would come after "Zélia", while the listing must put it first.
    insert(u"Credor"_s, {{u"Codcre"_s, u"1"_s}, {u"NOMCRE"_s, u"Zélia"_s}});
    insert(u"Credor"_s, {{u"Codcre"_s, u"2"_s}, {u"NOMCRE"_s, u"álvaro"_s}});
    insert(u"Credor"_s, {{u"Codcre"_s, u"3"_s}, {u"NOMCRE"_s, u"Bruno"_s}});
    // The codes are written out of order and one is a letter, so that sorting by code, sorting by
    // name and taking the highest number give different answers.
    creditType(u"7"_s, u"CARTAO"_s);
    creditType(u"1"_s, u"DINHEIRO"_s);
    creditType(u"X"_s, u"avulso"_s);
    paymentForm(u"02"_s, u"VISA"_s, u"7"_s);
    paymentForm(u"01"_s, u"DINHEIRO"_s, u"1"_s);
    insert(u"Natureza"_s, {{u"CFOP"_s, u"5102"_s}, {u"natureza"_s, u"VENDA"_s}});
    insert(u"Natureza"_s, {{u"CFOP"_s, u"1202"_s}, {u"natureza"_s, u"DEVOLUCAO"_s}});
    insert(u"Grupos"_s, {{u"Codgrp"_s, u"000002"_s}, {u"Desgrp"_s, u"BEBIDAS"_s}});
    insert(u"Grupos"_s, {{u"Codgrp"_s, u"000010"_s}, {u"Desgrp"_s, u"ALIMENTOS"_s}});
    // As text "10" sorts before "9", yet 10 is the higher number; the listings and the
    // highest-code query are expected to differ on exactly this.
    insert(u"Segmento"_s, {{u"Codseg"_s, u"9"_s}, {u"Nomseg"_s, u"VAREJO"_s}});
    insert(u"Segmento"_s, {{u"Codseg"_s, u"10"_s}, {u"Nomseg"_s, u"ATACADO"_s}});
    insert(u"tbPlanosdeVenda"_s, {{u"CodPlano"_s, 3}, {u"NomePlano"_s, u"30 DIAS"_s}});
    insert(u"tbPlanosdeVenda"_s, {{u"CodPlano"_s, 12}, {u"NomePlano"_s, u"A VISTA"_s}});
    insert(u"tbEstado"_s, {{u"CodEstado"_s, u"35"_s}, {u"siglaestado"_s, u"SP"_s}});
    insert(u"tbEstado"_s, {{u"CodEstado"_s, u"31"_s}, {u"siglaestado"_s, u"MG"_s}});
    insert(u"tbPlanoContas"_s, {{u"Codigo"_s, u"2"_s}, {u"Conta"_s, u"1.02"_s}, {u"Descricao"_s, u"BANCOS"_s}, {u"CD"_s, u"D"_s}});
    insert(u"tbPlanoContas"_s, {{u"Codigo"_s, u"1"_s}, {u"Conta"_s, u"1.01"_s}, {u"Descricao"_s, u"CAIXA"_s}, {u"CD"_s, u"D"_s}});
    insert(u"Marcas"_s, {{u"Codmar"_s, u"1"_s}, {u"Descri"_s, u"ÔMEGA"_s}});
    insert(u"Marcas"_s, {{u"Codmar"_s, u"2"_s}, {u"Descri"_s, u"NIKE"_s}});
    insert(u"tbTabelaPreco"_s, {{u"idTabela"_s, 5}, {u"nomeTabela"_s, u"B"_s}});
    insert(u"tbTabelaPreco"_s, {{u"idTabela"_s, 2}, {u"nomeTabela"_s, u"A"_s}});
    insert(u"Prodto"_s, {{u"Codprd"_s, u"789"_s}, {u"Cod_produto"_s, u"789"_s}, {u"Icms"_s, money(1800)}, {u"TipoICms"_s, u"T"_s}});
    insert(u"Prodto"_s, {{u"Codprd"_s, u"790"_s}, {u"Cod_produto"_s, u"790"_s}, {u"Icms"_s, money(700)}});
    // The municipalities come with the database, so their number is read here instead of being
    // fixed in the test.
    const int cities = value(u"select count(*) from tbMunicipio"_s).toInt();

    TdmAuxiliares aux;
    // Several datasets read one table in different orders. SqlTipoCredito follows the code (1, 7,
    // X) and qrTiposCrd the name; QGrupo follows the description, so 000010 ALIMENTOS comes first,
    // and tbGrupo the code. The highest codes are numeric: qrMaxTpPag passes over X and gives 7,
    // and qrMaxSeg gives 10 although 9 is last in text order. The product code made of quotes is
    // bound as a value and so matches no product.
    const QList<Case> cases = {
        {"sqlCredor", {}, "NOMCRE", {u"álvaro"_s, u"Bruno"_s, u"Zélia"_s}},
        {"tboper", {}, "Codope", {u"01"_s, u"02"_s}},
        {"tboper1", {}, "Codope", {}},   // any order: checked by count below
        {"sqloper", {}, "DESCRI", {u"DINHEIRO"_s, u"VISA"_s}},
        {"SqlTipoCredito", {}, "NOMTIP", {u"DINHEIRO"_s, u"CARTAO"_s, u"avulso"_s}},
        {"tbtCredito", {}, "CODTIP", {u"1"_s, u"7"_s, u"X"_s}},
        {"qrTiposCrd", {}, "NOMTIP", {u"avulso"_s, u"CARTAO"_s, u"DINHEIRO"_s}},
        {"qrMaxTpPag", {}, "MaxTpPag", {u"7"_s}},
        {"sqlNatureza", {}, "CFOP", {u"1202"_s, u"5102"_s}},
        {"tbNatureza", {}, "CFOP", {u"1202"_s, u"5102"_s}},
        {"QGrupo", {}, "Codgrp", {u"000010"_s, u"000002"_s}},
        {"tbGrupo", {}, "Codgrp", {u"000002"_s, u"000010"_s}},
        {"QMaxGrupo", {}, "Valor", {u"000010"_s}},
        {"QSegmento", {}, "Codseg", {u"10"_s, u"9"_s}},
        {"tbSeg", {}, "Codseg", {u"10"_s, u"9"_s}},
        {"sqlsegmento", {}, "Nomseg", {u"ATACADO"_s, u"VAREJO"_s}},
        {"qrMaxSeg", {}, "MaxSeg", {u"10"_s}},
        {"tbPlanos", {}, "CodPlano", {u"3"_s, u"12"_s}},
        {"qrMaxPlano", {}, "Valor", {u"12"_s}},
        {"tbEstado", {}, "siglaestado", {u"MG"_s, u"SP"_s}},
        {"qrPlanoConta", {}, "Descricao", {u"1.01 - CAIXA"_s, u"1.02 - BANCOS"_s}},
        {"qrICMS", {{u"codprd"_s, u"789"_s}}, "TipoICms", {u"T"_s}},
        {"qrICMS", {{u"codprd"_s, u"' or '1'='1"_s}}, "TipoICms", {}},
        {"QCadMarcas", {}, "Descri", {u"NIKE"_s, u"ÔMEGA"_s}},
        {"tbTabPreco", {}, "nomeTabela", {u"A"_s, u"B"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataset);
        // The module owns the dataset and hands out a reference, so the second qrICMS case reopens
        // the same object and must not show the rows of the first.
        Dataset& ds = aux.dataset(QString::fromUtf8(c.dataset));
        const int rows = ds.Open(c.params);
        EXPECT_TRUE(ds.Active());
        if (QByteArray(c.dataset) == "tboper1") {
            EXPECT_EQ(rows, 2);
        } else {
            EXPECT_EQ(column(ds, QString::fromUtf8(c.field)), c.expected);
        }
    }
    Dataset& icms = aux.dataset(u"qrICMS"_s);
    icms.Open({{u"codprd"_s, u"789"_s}});
    // The amount is compared as Money because its raw type may differ between the engines.
    EXPECT_EQ(Money::fromDb(icms.value(0, u"Icms"_s)), Money::fromCents(1800));
    icms.Close();
    EXPECT_FALSE(icms.Active());
    // A closed dataset keeps no rows: its count falls back to zero.
    EXPECT_EQ(icms.RecordCount(), 0);

    // the municipalities of the code table, by state and name
    Dataset& cidades = aux.dataset(u"tbCidades"_s);
    EXPECT_EQ(cidades.Open(), cities);
    // With no municipality the last index would be -1, so the rows are looked at only when there
    // are at least two.
    if (cities > 1) {
        EXPECT_LE(cidades.value(0, u"SiglaUF"_s).toString(), cidades.value(cities - 1, u"SiglaUF"_s).toString());
    }

    // the highest codes of empty registers
    db::exec(db(), u"delete from Tipcrd"_s);
    db::exec(db(), u"delete from Segmento"_s);
    aux.dataset(u"qrMaxTpPag"_s).Open();
    // toInt() reads both a zero and a null as 0, so either answer of an empty register leads to 1
    // as the next code.
    EXPECT_EQ(aux.dataset(u"qrMaxTpPag"_s).value(0, u"MaxTpPag"_s).toInt(), 0);
    aux.dataset(u"qrMaxSeg"_s).Open();
    EXPECT_EQ(aux.dataset(u"qrMaxSeg"_s).value(0, u"MaxSeg"_s).toInt(), 0);
}

TEST_F(SharedModules, RegisterCodesAreHandedOutOnceUnderTheirCounter)
{
    // One register with its code and name columns, the method that numbers it, the codes already
    // there and the first number expected. The method is held as a pointer to member so that one
    // loop serves the four registers.
    struct CodeCase {
        const char* table;
        const char* column;
        const char* name;
        int (TdmAuxiliares::*next)();
        QVariantList present;
        int expected;
    };
    // An empty register starts at 1. Grupos holds 1, 7 and ABC, and the text is passed over, so 8
    // follows. Segmento holds 9 and 10; taking the text maximum "9" would hand out 10 a second
    // time, while the numeric one gives 11.
    const QList<CodeCase> cases = {
        {"Tipcrd", "CODTIP", "NOMTIP", &TdmAuxiliares::NextCreditTypeCode, {}, 1},
        {"Grupos", "Codgrp", "Desgrp", &TdmAuxiliares::NextGroupCode, {u"000001"_s, u"000007"_s, u"ABC"_s}, 8},
        {"Segmento", "Codseg", "Nomseg", &TdmAuxiliares::NextSegmentCode, {u"9"_s, u"10"_s}, 11},
        {"tbPlanosdeVenda", "CodPlano", "NomePlano", &TdmAuxiliares::NextSalesPlanCode, {1, 7}, 8},
    };
    clearSeeds();
    TdmAuxiliares aux;
    for (const CodeCase& c : cases) {
        SCOPED_TRACE(c.table);
        for (const QVariant& v : c.present)
            if (QByteArray(c.table) == "Tipcrd")
                creditType(v.toString(), u"TIPO"_s);
            else
                insert(QString::fromUtf8(c.table), {{QString::fromUtf8(c.column), v}, {QString::fromUtf8(c.name), u"NOME"_s}});
        EXPECT_EQ((aux.*c.next)(), c.expected);
        // not handed out again before its row is written
        EXPECT_EQ((aux.*c.next)(), c.expected + 1);
        // The counter is named after the table and holds the last number handed out. For Grupos
        // the calls give 8 and 9 and the counter stands at 9, although the highest code in the
        // table is still 7.
        EXPECT_EQ(value(u"select Valor from tbContador where Nome = ?"_s, {QString::fromUtf8(c.table)}).toInt(), c.expected + 1);
    }

    // the card-terminal flag reaches the payment forms of one credit type only
    paymentForm(u"01"_s, QString(), u"3"_s);
    paymentForm(u"02"_s, QString(), u"3"_s);
    paymentForm(u"03"_s, QString(), u"4"_s);
    // The result is the number of payment forms changed: the two of type 3, not the one of type 4.
    EXPECT_EQ(aux.AtualizarTEF(true, 3), 2);
    EXPECT_EQ(value(u"select count(*) from Operac where TEF = 1"_s).toInt(), 2);
    // The credit type may be given as a number or as text; both reach the same two rows.
    EXPECT_EQ(aux.AtualizarTEF(false, u"3"_s), 2);
    EXPECT_EQ(value(u"select count(*) from Operac where TEF = 1"_s).toInt(), 0);
}

// Adds one sale with its payments to the database. Near it stand rows that differ in a single
// respect, such as the status or the store, so that a statement with too wide a filter changes or
// returns one row too many.
class TillModule : public SharedModules {
protected:
    void SetUp() override
    {
        SharedModules::SetUp();
        if (HasFatalFailure())
            return;
        clearSeeds();
        // The sale, Status 1, starts with its cancelled mark set, so that clearing the mark can be
        // seen later. The quote below differs by Status 5 and shares number, store and day.
        insert(u"Notven"_s, {{u"Numnfi"_s, u"000123"_s}, {u"Codloj"_s, u"01"_s}, {u"Dtanfi"_s, m_date}, {u"Status"_s, 1},
                             {u"Vlrnfi"_s, money(5000)}, {u"Descon"_s, money(0)}, {u"Cancelado"_s, 1}, {u"Cupom"_s, 0}, {u"Faturado"_s, 0}});
        // a quote with the same number
        insert(u"Notven"_s, {{u"Numnfi"_s, u"000123"_s}, {u"Codloj"_s, u"01"_s}, {u"Dtanfi"_s, m_date}, {u"Status"_s, 5},
                             {u"Vlrnfi"_s, money(5000)}, {u"Cancelado"_s, 1}, {u"Cupom"_s, 0}, {u"Faturado"_s, 0}});
        // The two payments of store 01 make up the sale: 30.00 + 20.00 = 50.00. The 9.99 of store
        // 02 must stay out of sums made by store.
        payment(u"01"_s, u"01"_s, 1, 3000);
        payment(u"01"_s, u"02"_s, 2, 2000);
        payment(u"02"_s, u"01"_s, 1, 999);   // another store's document of the same number
        creditType(u"1"_s, u"DINHEIRO"_s);
        creditType(u"2"_s, u"CARTAO"_s);
        paymentForm(u"01"_s, u"DINHEIRO"_s, u"1"_s);
        paymentForm(u"02"_s, u"VISA"_s, u"2"_s);
        insert(u"Bancos"_s, {{u"CodBan"_s, u"341"_s}, {u"Desban"_s, u"Itaú"_s}});
        insert(u"Bancos"_s, {{u"CodBan"_s, u"001"_s}, {u"Desban"_s, u"BRASIL"_s}});
    }

    // Writes a payment for document 000123 on the fixture's day; the store, form, line and amount
    // are what vary.
    void payment(const QString& store, const QString& form, int item, qint64 cents)
    {
        insert(u"Notven3"_s, {{u"Numnfi"_s, u"000123"_s}, {u"Codloj"_s, store}, {u"Dtanfi"_s, m_date}, {u"Codope"_s, form},
                              {u"Item"_s, item}, {u"Vlrpag"_s, money(cents)}, {u"Troco"_s, money(0)}});
    }

    const QDateTime m_date = day(2024, 5, 10);
    // Built together with the fixture, before SetUp() has started the program, so creating the
    // module must not depend on an open connection.
    TDmCaixa m_caixa;
};

TEST_F(TillModule, DocumentDatasetsReadAndChangeTheirRows)
{
    // A document is identified by number, day and store together; the same map serves the payment
    // listing and the payment total.
    const QVariantMap doc = {{u"ID_Nota"_s, u"000123"_s}, {u"Data"_s, m_date}, {u"Loja"_s, u"01"_s}};
    // QFormPag and QPesOpeVend look for the number alone and so return the row of store 02 as
    // well. qrPagamentos also asks for day and store: it gives two rows, and none for the
    // following day. QSeFormPgde goes from payment form 02 to the name of its credit type, CARTAO.
    const QList<Case> cases = {
        {"QFormPag", {{u"NumNota"_s, u"000123"_s}}, "Codloj", {u"01"_s, u"01"_s, u"02"_s}},
        {"QPesOpeVend", {{u"NumBoleto"_s, u"000123"_s}}, "Codloj", {u"01"_s, u"01"_s, u"02"_s}},
        {"qrPagamentos", doc, "Codope", {u"01"_s, u"02"_s}},
        {"qrPagamentos", {{u"ID_Nota"_s, u"000123"_s}, {u"Data"_s, QDate(2024, 5, 11)}, {u"Loja"_s, u"01"_s}}, "Codope", {}},
        {"QSeFormPgde", {{u"CodFormaPag"_s, u"02"_s}}, "NOMTIP", {u"CARTAO"_s}},
        {"QOperac", {}, "Codope", {u"01"_s, u"02"_s}},
        {"QTipoCred", {}, "CODTIP", {u"1"_s, u"2"_s}},
        {"TBancos", {}, "CodBan", {u"001"_s, u"341"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataset);
        Dataset& ds = m_caixa.dataset(QString::fromUtf8(c.dataset));
        ds.Open(c.params);
        // A copy is sorted, so the rows of the dataset stay as they were read; the expected lists
        // are written in sorted order.
        QStringList got = column(ds, QString::fromUtf8(c.field));
        if (QByteArray(c.dataset).startsWith("QOperac") || QByteArray(c.dataset).startsWith("QTipoCred") ||
            QByteArray(c.dataset).startsWith("QFormPag") || QByteArray(c.dataset).startsWith("QPesOpeVend"))
            got.sort();   // no order of their own
        EXPECT_EQ(got, c.expected);
    }
    Dataset& sum = m_caixa.dataset(u"qrSomaPag"_s);
    sum.Open(doc);
    // 3000 + 2000 cents; with the other store's 999 the total would be 5999.
    EXPECT_EQ(Money::fromDb(sum.value(0, u"Total"_s)), Money::fromCents(5000));

    // the header's total and discount, on the sale only
    Dataset& upd = m_caixa.dataset(u"qrUpdNotven"_s);
    // The status is part of the key here. Without it the quote, which has the same number, store
    // and day, would be changed too and the count would be 2.
    EXPECT_EQ(upd.ExecSQL({{u"Vlrnfi"_s, money(4500)}, {u"Descon"_s, money(500)}, {u"Nota"_s, u"000123"_s}, {u"Loja"_s, u"01"_s},
                           {u"Data"_s, m_date}, {u"Status"_s, 1}}),
              1);
    EXPECT_EQ(Money::fromDb(value(u"select Vlrnfi from Notven where Status = 1"_s)), Money::fromCents(4500));
    EXPECT_EQ(Money::fromDb(value(u"select Vlrnfi from Notven where Status = 5"_s)), Money::fromCents(5000));
    // the cancelled mark cleared on the sale, not on the quote
    EXPECT_EQ(m_caixa.dataset(u"qrCancel_Venda"_s).ExecSQL({{u"Nota"_s, u"000123"_s}, {u"Data"_s, m_date}, {u"Loja"_s, u"01"_s}}), 1);
    EXPECT_EQ(value(u"select Cancelado from Notven where Status = 1"_s).toInt(), 0);
    EXPECT_EQ(value(u"select Cancelado from Notven where Status = 5"_s).toInt(), 1);
    // This one goes by the number alone, so it reaches both the sale and the quote.
    EXPECT_EQ(m_caixa.dataset(u"QMarcaCupom"_s).ExecSQL({{u"NumBoleto"_s, u"000123"_s}}), 2);

    // a payment line with its store and line number
    TDmCaixa::PaymentLine line;
    line.NumBoleto = u"000123"_s;
    line.DtdanFis = m_date;
    line.CodFormPag = u"02"_s;
    line.ValorPag = Money::fromCents(1050);
    line.Qtde = 3;
    line.NumDia = 30;
    line.Loja = u"01"_s;
    line.Item = 3;
    m_caixa.QInseriForPag(line);
    sum.Open(doc);
    // 5000 + 1050 cents. The new line enters the total of this document only if its number, day
    // and store were all written correctly.
    EXPECT_EQ(Money::fromDb(sum.value(0, u"Total"_s)), Money::fromCents(6050));
    EXPECT_EQ(value(u"select QtdPrc from Notven3 where Item = 3"_s).toInt(), 3);
    line.Loja.clear();
    // A payment without a store is refused, since the store is part of what ties a payment to its
    // document.
    EXPECT_THROW(m_caixa.QInseriForPag(line), std::invalid_argument);
}

TEST_F(TillModule, TitlesTakeTheirNumbersAndKeysUnderTheCounter)
{
    // Numtit is left empty, which asks the routine to choose the number itself.
    TDmCaixa::ReceivableTitle t;
    t.Codcli = u"0100000001"_s;
    t.Codemp = u"0001"_s;
    t.Codope = u"03"_s;
    t.dtEmissao = m_date;
    t.VlrTot = Money::fromCents(10000);
    // the first title of an empty register
    TDmCaixa::TitleKey first = m_caixa.qrInstbContas00(t);
    EXPECT_EQ(first.idxcr0, 1);
    // A number that the routine makes is padded with zeros to ten digits.
    EXPECT_EQ(first.Numtit, u"0000000001");
    // taken under the counter the document routines lock for the same keys
    EXPECT_EQ(value(u"select count(*) from tbContador where Nome = 'tbContas00'"_s).toInt(), 1);
    // past the highest numeric number; a number that is not all digits does not count
    insert(u"tbContas00"_s, {{u"idxcr0"_s, 7}, {u"Numtit"_s, u"0000000041"_s}});
    // These two rows are written past the counter, which still stands behind them. The routine
    // must look at the table as well: the highest key 8 gives 9, and the highest numeric number 41
    // gives 42, with ABC left aside.
    insert(u"tbContas00"_s, {{u"idxcr0"_s, 8}, {u"Numtit"_s, u"ABC"_s}});
    TDmCaixa::TitleKey next = m_caixa.qrInstbContas00(t);
    EXPECT_EQ(next.idxcr0, 9);
    EXPECT_EQ(next.Numtit, u"0000000042");
    // a number given is kept
    t.Numtit = u"0000000100"_s;
    // A given number affects the text field alone; the title still takes a key of its own.
    EXPECT_EQ(m_caixa.qrInstbContas00(t).Numtit, u"0000000100");
    EXPECT_EQ(Money::fromDb(value(u"select VlrTot from tbContas00 where idxcr0 = 1"_s)), Money::fromCents(10000));

    Dataset& last = m_caixa.dataset(u"qrUltimoTitulo"_s);
    last.Open();
    EXPECT_EQ(last.value(0, u"Ultimo"_s).toString(), u"ABC");   // the text maximum, as the register reads it

    // instalments: their own key, the title's key
    TDmCaixa::ReceivableInstalment p;
    // The instalment names its title by number; the routine looks up the title's key from it.
    p.Numtit = next.Numtit;
    p.Codcli = t.Codcli;
    p.Venc = day(2024, 6, 10);
    p.Valor = Money::fromCents(5000);
    // Written in reverse so that the listing below proves its own ordering and not the order of
    // insertion.
    for (const char* n : {"02", "01"}) {
        p.Numparc = QString::fromUtf8(n);
        m_caixa.qrInstbContas01(p);
    }
    // Both instalments carry key 9, the one handed out with title 0000000042, while their own keys
    // count from 1.
    EXPECT_EQ(value(u"select count(*) from tbContas01 where idxcr0 = ?"_s, {next.idxcr0}).toInt(), 2);
    EXPECT_EQ(value(u"select Max(idxcr1) from tbContas01"_s).toInt(), 2);
    Dataset& contas = m_caixa.dataset(u"QContas"_s);
    contas.Open({{u"NumNfi"_s, next.Numtit}});
    EXPECT_EQ(column(contas, u"NumParc"_s), (QStringList{u"01"_s, u"02"_s}));
    // an instalment of a title not written refers to none
    p.Numtit = u"9999999999"_s;
    // The instalment is still written and takes the next key, 3; its link to a title stays null
    // instead of pointing to a wrong one.
    const int key = m_caixa.qrInstbContas01(p);
    EXPECT_EQ(key, 3);
    EXPECT_TRUE(value(u"select idxcr0 from tbContas01 where idxcr1 = 3"_s).isNull());
}

TEST_F(TillModule, BillingMarksTheSaleAndItsUnbilledReceivables)
{
    // Writes one receivable of document 000123. The billed mark is a QVariant so that it can also
    // be null.
    auto receivable = [&](const QString& store, const QDateTime& date, const QString& parcel, const QVariant& billed) {
        insert(u"tbContasReceber"_s, {{u"Numnfi"_s, u"000123"_s}, {u"Codloj"_s, store}, {u"Dtanfi"_s, date}, {u"numparc"_s, parcel},
                                      {u"Faturado"_s, billed}, {u"valparc"_s, money(100)}});
    };
    // A null mark counts as unbilled, like the 0 of the next row; a filter on Faturado = 0 alone
    // would miss it.
    receivable(u"01"_s, m_date, u"01"_s, QVariant());
    receivable(u"01"_s, m_date, u"02"_s, 0);
    receivable(u"01"_s, m_date, u"03"_s, 1);
    receivable(u"02"_s, m_date, u"01"_s, 0);                 // another store
    receivable(u"01"_s, day(2024, 5, 11), u"01"_s, 0);        // another day
    // The result counts the receivables just marked, parcels 01 and 02. The sale's own row is
    // marked too but is not part of the number.
    EXPECT_EQ(m_caixa.qrFaturaNota(u"000123"_s, m_date, u"01"_s), 2);
    EXPECT_EQ(value(u"select Faturado from Notven where Status = 1"_s).toInt(), 1);
    EXPECT_EQ(value(u"select Faturado from Notven where Status = 5"_s).toInt(), 0);
    // The two marked now and the one that was billed before.
    EXPECT_EQ(value(u"select count(*) from tbContasReceber where Faturado = 1"_s).toInt(), 3);
    EXPECT_EQ(value(u"select count(*) from tbContasReceber where Codloj = '02' and Faturado = 0"_s).toInt(), 1);
    // a second run finds nothing left to bill
    EXPECT_EQ(m_caixa.qrFaturaNota(u"000123"_s, m_date, u"01"_s), 0);
}

TEST_F(TillModule, LocalWorkLinesAndRoutinesByName)
{
    // The work lines live in a separate local database, so these tables are created on that
    // connection and not on the main one.
    QSqlDatabase local = db::connection(Tconexao::localConnectionName());
    db::exec(local, u"create table Orc2 (Itens integer, codprd varchar(20))"_s);
    db::exec(local, u"create table tbUnd (Codund varchar(3), UND varchar(6))"_s);
    db::exec(local, u"insert into Orc2 (Itens, codprd) values (1, 'A'), (2, 'B')"_s);
    db::exec(local, u"insert into tbUnd (Codund, UND) values ('001', 'UN'), ('002', 'CX')"_s);
    Dataset& find = m_caixa.dataset(u"qrFindItem"_s);
    find.Open({{u"Nr_Item"_s, 2}});
    // qrFindItem must reach the local connection without being told: the rows A and B were written
    // nowhere else.
    EXPECT_EQ(column(find, u"codprd"_s), QStringList{u"B"_s});
    Dataset& unit = m_caixa.dataset(u"qrAchaUnd"_s);
    unit.Open({{u"Und"_s, u"CX"_s}});
    EXPECT_EQ(column(unit, u"Codund"_s), QStringList{u"002"_s});
    EXPECT_EQ(m_caixa.dataset(u"qrDeletaItem"_s).ExecSQL({{u"Nr_Item"_s, 1}}), 1);
    // Of the two lines just the one asked for is gone.
    EXPECT_EQ(db::scalar(local, u"select count(*) from Orc2"_s).toInt(), 1);
    // nothing of the main database was touched
    EXPECT_EQ(value(u"select count(*) from Orc2"_s).toInt(), 0);

    // the document routine is reached by name with the caller's parameters
    QString calledName;
    QVariantMap calledWith;
    procedurecall::install([&](QSqlDatabase, const QString& name, const QVariantMap& params) {
        calledName = name;
        calledWith = params;
        ProcedureResult r;
        r.rows = db::fetchAll(db(), u"select Numnfi, Codloj from Notven where Status = 1"_s);
        return r;
    });
    Dataset& pedido = m_caixa.dataset(u"TPedido"_s);
    EXPECT_EQ(pedido.Open({{u"@NumBoleto"_s, u"000123"_s}, {u"@LOJA"_s, u"01"_s}, {u"@DATA"_s, QDate(2024, 5, 10)}, {u"@ImprimirServico"_s, 0}}),
              1);
    // Removed before the captured locals go out of scope, and also because the last check needs a
    // state without routines.
    procedurecall::install(nullptr);
    EXPECT_EQ(calledName, u"Sp_Ver_Pedido");
    // A date given to a routine becomes that day at midnight, just as it does for a bound
    // statement.
    EXPECT_EQ(calledWith.value(u"@DATA"_s), QVariant(m_date));
    EXPECT_EQ(pedido.value(0, u"Numnfi"_s).toString(), u"000123");
    // A dataset that stands for a routine can be opened for its rows but not executed as a
    // statement.
    EXPECT_THROW(pedido.ExecSQL(), std::logic_error);
    // without routines the call fails instead of returning nothing
    EXPECT_THROW(pedido.Open({}), db::Error);
}

TEST_F(SharedModules, AccountListingsFollowTheirFilters)
{
    insert(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Razsoc"_s, u"LOJA UM"_s}});
    insert(u"Bancos"_s, {{u"CodBan"_s, u"341"_s}, {u"Desban"_s, u"ITAU"_s}});
    // The supplier names sort the other way round from their codes, so an order by name (F2, F1)
    // can be told from an order by code.
    insert(u"tbDistribuidor"_s, {{u"Codforn"_s, u"F1"_s}, {u"RAZSOC"_s, u"BETA LTDA"_s}});
    insert(u"tbDistribuidor"_s, {{u"Codforn"_s, u"F2"_s}, {u"RAZSOC"_s, u"ALFA SA"_s}});
    auto payable = [&](int id, const char* number, const char* company, const char* supplier, QDateTime due, int status) {
        insert(u"Duppag"_s, {{u"idxctp"_s, id}, {u"numdpl"_s, QString::fromUtf8(number)}, {u"CODEMP"_s, QString::fromUtf8(company)},
                             {u"Codfab"_s, QString::fromUtf8(supplier)}, {u"dtavct"_s, due}, {u"status"_s, status},
                             {u"Codban"_s, u"341"_s}, {u"vlrtit"_s, money(100)}});
    };
    // Each payable tests one filter: D2 has status 1, D3 belongs to another company, D4 falls due
    // after May and D5 on the first day of May.
    payable(1, "D1", "0001", "F1", day(2024, 5, 2), 0);
    payable(2, "D2", "0001", "F2", day(2024, 5, 2), 1);
    payable(3, "D3", "0002", "F1", day(2024, 5, 31), 0);
    payable(4, "D4", "0001", "F1", day(2024, 6, 1), 0);   // after the period
    payable(5, "D5", "0001", "F2", day(2024, 5, 1), 0);

    insert(u"Clientes"_s, {{u"Codcli"_s, u"0100000001"_s}, {u"Nomcli"_s, u"ZECA"_s}, {u"Codfunc"_s, u"V1"_s}, {u"Endcob"_s, u"RUA A"_s}});
    // ANA has no seller of her own (no Codfunc) but is tied to ZECA through CodAss; the
    // associate's name and the seller's sales are checked through these two links.
    insert(u"Clientes"_s, {{u"Codcli"_s, u"0100000002"_s}, {u"Nomcli"_s, u"ANA"_s}, {u"CodAss"_s, u"0100000001"_s}, {u"Codmat"_s, u"M9"_s}});
    // Writes the title header. Codcre is left blank on purpose, so that the creditor filter "%" is
    // tried on titles without a creditor.
    auto title = [&](int id, const char* number, const char* customer, QDateTime issued, const char* bank) {
        insert(u"tbContas00"_s, {{u"idxcr0"_s, id}, {u"Numtit"_s, QString::fromUtf8(number)}, {u"Codcli"_s, QString::fromUtf8(customer)},
                                 {u"Codemp"_s, u"0001"_s}, {u"Codcre"_s, QString()}, {u"dtEmissao"_s, issued}, {u"Codban"_s, QString::fromUtf8(bank)},
                                 {u"CodFab"_s, u"F2"_s}});
    };
    title(1, "0000000001", "0100000001", day(2024, 5, 3), "341");
    // Issued in April although its instalment falls due in May, which separates filters on the
    // issue date from filters on the due date.
    title(2, "0000000002", "0100000002", day(2024, 4, 3), "341");
    int key = 0;
    // Writes one instalment and numbers it from the shared variable key, which is captured by
    // reference, so successive calls give 1, 2 and 3.
    auto instalment = [&](int title, const char* number, const char* customer, const char* parcel, QDateTime due) {
        insert(u"tbContas01"_s, {{u"idxcr1"_s, ++key}, {u"idxcr0"_s, title}, {u"Numtit"_s, QString::fromUtf8(number)},
                                 {u"Codcli"_s, QString::fromUtf8(customer)}, {u"NumParc"_s, QString::fromUtf8(parcel)}, {u"Venc"_s, due},
                                 {u"Codemp"_s, u"0001"_s}, {u"Codban"_s, u"341"_s}});
    };
    instalment(1, "0000000001", "0100000001", "02", day(2024, 6, 3));
    instalment(1, "0000000001", "0100000001", "01", day(2024, 5, 3));
    instalment(2, "0000000002", "0100000002", "01", day(2024, 5, 3));

    insert(u"cCargo"_s, {{u"Codcar"_s, u"1"_s}, {u"Descar"_s, u"VENDEDOR"_s}});
    insert(u"cCargo"_s, {{u"Codcar"_s, u"2"_s}, {u"Descar"_s, u"GERENTE"_s}});
    insert(u"cCargo"_s, {{u"Codcar"_s, u"3"_s}, {u"Descar"_s, u"ATENDENTE"_s}});
    // Three employees with three jobs: the seller listing is expected to contain the VENDEDOR and
    // the ATENDENTE but not the GERENTE.
    insert(u"tbFuncionarios"_s, {{u"Codfun"_s, u"V1"_s}, {u"Nomfun"_s, u"PAULO"_s}, {u"codcar"_s, u"1"_s}, {u"ComissaoVenda"_s, money(250)}});
    insert(u"tbFuncionarios"_s, {{u"Codfun"_s, u"G1"_s}, {u"Nomfun"_s, u"ALICE"_s}, {u"codcar"_s, u"2"_s}});
    insert(u"tbFuncionarios"_s, {{u"Codfun"_s, u"A1"_s}, {u"Nomfun"_s, u"BIA"_s}, {u"codcar"_s, u"3"_s}});
    // The sales share one day, 20 May, which is also the end of the period asked for later, so the
    // last day must be included.
    auto sale = [&](const char* number, const char* customer, int status, int cancelled) {
        insert(u"Notven"_s, {{u"Numnfi"_s, QString::fromUtf8(number)}, {u"Codloj"_s, u"01"_s}, {u"Dtanfi"_s, day(2024, 5, 20)},
                             {u"Codcli"_s, QString::fromUtf8(customer)}, {u"Status"_s, status}, {u"Cancelado"_s, cancelled},
                             {u"Vlrnfi"_s, money(1000)}});
    };
    sale("000001", "0100000001", 1, 0);
    sale("000002", "0100000001", 1, 1);   // cancelled
    sale("000003", "0100000001", 5, 0);   // a quote
    sale("000004", "0100000002", 1, 0);   // a customer of nobody

    const QVariantMap may = {{u"di"_s, QDate(2024, 5, 1)}, {u"df"_s, QDate(2024, 5, 31)}};
    // sqlcontpag goes by due date and gives D2 (ALFA SA) before D1 (BETA LTDA) on the same day; it
    // keeps D2 whatever its status, while qrcontpagvenc leaves D2 out. sqlcontrec goes by due date
    // and finds both customers in May. qrboleto goes by the title's issue date: the May title
    // brings both its instalments, even the one due in June, and the April title brings none. In
    // qrContas00 each parameter is a pattern, so "%2" finds 0000000002. qrnotven drops the
    // cancelled sale, the quote and the other customer's sale.
    const QList<Case> cases = {
        {"tbcontas00", {}, "Numtit", {u"0000000001"_s, u"0000000002"_s}},
        {"tbcontas01", {{u"Numtit"_s, u"0000000001"_s}}, "NumParc", {u"01"_s, u"02"_s}},
        {"tbcontpag", {}, "numdpl", {u"D1"_s, u"D2"_s, u"D3"_s, u"D4"_s, u"D5"_s}},
        {"sqlcontpag", {{u"dti"_s, QDate(2024, 5, 1)}, {u"dtf"_s, QDate(2024, 5, 31)}, {u"Empresa"_s, u"0001"_s}, {u"Fornecedor"_s, u"%"_s}},
         "numdpl", {u"D5"_s, u"D2"_s, u"D1"_s}},
        {"sqlcontpag", {{u"dti"_s, QDate(2024, 5, 1)}, {u"dtf"_s, QDate(2024, 5, 31)}, {u"Empresa"_s, u"%"_s}, {u"Fornecedor"_s, u"F1"_s}},
         "numdpl", {u"D1"_s, u"D3"_s}},
        {"sqlcontpagforn", {{u"vcodforn"_s, u"F1"_s}, {u"di"_s, QDate(2024, 5, 1)}, {u"df"_s, QDate(2024, 6, 30)}, {u"Empresa"_s, u"0001"_s}},
         "numdpl", {u"D1"_s, u"D4"_s}},
        {"qrcontpagvenc", {{u"dti"_s, QDate(2024, 5, 2)}, {u"dtf"_s, QDate(2024, 5, 31)}}, "numdpl", {u"D1"_s, u"D3"_s}},
        {"qrDuplicataF", {{u"Vn"_s, u"D3"_s}}, "NomeFornecedor", {u"BETA LTDA"_s}},
        {"sqlcontrec", may, "Nomcli", {u"ANA"_s, u"ZECA"_s}},
        {"sqlreccli", {{u"vc"_s, u"0100000001"_s}, {u"di"_s, QDate(2024, 5, 1)}, {u"df"_s, QDate(2024, 6, 30)}}, "NumParc", {u"01"_s, u"02"_s}},
        {"qrrecvencimento", {}, "Desban", {u"ITAU"_s, u"ITAU"_s, u"ITAU"_s}},
        {"qrboleto", {{u"di"_s, QDate(2024, 5, 1)}, {u"df"_s, QDate(2024, 5, 31)}, {u"vb"_s, u"341"_s}}, "NumParc", {u"01"_s, u"02"_s}},
        {"Query1", {{u"di"_s, QDate(2024, 5, 1)}, {u"df"_s, QDate(2024, 5, 31)}, {u"vb"_s, u"001"_s}}, "NumParc", {}},
        {"qrlisbol", {{u"di"_s, QDate(2024, 4, 1)}, {u"df"_s, QDate(2024, 5, 31)}, {u"vb"_s, u"341"_s}}, "Nomcli", {u"ANA"_s, u"ZECA"_s, u"ZECA"_s}},
        {"qrBoletoSimples", {{u"numdoc"_s, u"0000000001"_s}, {u"parcelas"_s, u"02"_s}}, "Nomcli", {u"ZECA"_s}},
        {"qrRequisicao", {}, "Numtit", {u"0000000002"_s, u"0000000001"_s}},
        {"qrContas00", {{u"Numtit"_s, u"%"_s}, {u"Codcli"_s, u"01%"_s}, {u"Codemp"_s, u"0001"_s}, {u"Codcre"_s, u"%"_s}}, "Numtit",
         {u"0000000001"_s, u"0000000002"_s}},
        {"qrContas00", {{u"Numtit"_s, u"%2"_s}, {u"Codcli"_s, u"%"_s}, {u"Codemp"_s, u"%"_s}, {u"Codcre"_s, u"%"_s}}, "Numtit", {u"0000000002"_s}},
        {"qrnotven", {{u"vc"_s, u"V1"_s}, {u"di"_s, QDate(2024, 5, 1)}, {u"df"_s, QDate(2024, 5, 20)}}, "Numnfi", {u"000001"_s}},
        {"qrvend", {}, "Nomfun", {u"BIA"_s, u"PAULO"_s}},
        {"qrbancos", {}, "CodBan", {u"341"_s}},
        {"tbBanco", {}, "Desban", {u"ITAU"_s}},
        {"qrforn", {}, "Codforn", {u"F2"_s, u"F1"_s}},
        {"QrContCliente", {}, "Max_Count", {u"0100000002"_s}},
    };
    TdmContas contas;
    for (const Case& c : cases) {
        // The parameter names are added to the trace to help tell apart the runs of a dataset that
        // appears more than once.
        SCOPED_TRACE(c.dataset + (c.params.isEmpty() ? QString() : u" "_s + c.params.keys().join(u","_s)).toStdString());
        Dataset& ds = contas.dataset(QString::fromUtf8(c.dataset));
        ds.Open(c.params);
        EXPECT_EQ(column(ds, QString::fromUtf8(c.field)), c.expected);
    }
    Dataset& req = contas.dataset(u"qrRequisicao"_s);
    req.Open();
    // The first row is ANA's title: the associate ZECA comes through CodAss, M9 from her own
    // record and ALFA SA through the title's CodFab.
    EXPECT_EQ(req.value(0, u"NomeAssociado"_s).toString(), u"ZECA");
    EXPECT_EQ(req.value(0, u"Codmat"_s).toString(), u"M9");
    EXPECT_EQ(req.value(0, u"NomeFornecedor"_s).toString(), u"ALFA SA");
    Dataset& sales = contas.dataset(u"qrnotven"_s);
    sales.Open({{u"vc"_s, u"V1"_s}, {u"di"_s, QDate(2024, 5, 1)}, {u"df"_s, QDate(2024, 5, 20)}});
    // The commission is the seller's, 2.50, reached from the sale through its customer's Codfunc.
    EXPECT_EQ(Money::fromDb(sales.value(0, u"ComissaoVenda"_s)), Money::fromCents(250));
}

// The same datasets that must fail with db::Error on an updated database are opened here with
// their tables in place, so both sides of that rule are covered.
TEST_F(SharedModules, OlderEntriesAndDistrictsReadWhereTheOlderTablesAreStillThere)
{
    // a database the schema update has not yet cleaned keeps these tables
    for (const char* ddl : {"create table Ent1 (Nument varchar(10), Dtaent timestamp, Codforn varchar(4))",
                            "create table Ent2 (Nument varchar(10), Codlin varchar(6), Codtam varchar(50), Codcor varchar(50), Quanti int)",
                            "create table Cor (Codcor varchar(50), Descor varchar(40))",
                            "create table cidade (codcid varchar(4), nomcid varchar(40), estado varchar(2))",
                            "create table tbBairro (codbai varchar(4), nombai varchar(40), codcid varchar(4))"})
        db::exec(db(), QString::fromUtf8(ddl));
    insert(u"Linhas"_s, {{u"Codlin"_s, u"L1"_s}, {u"Nomlin"_s, u"CAMISA"_s}});
    insert(u"Cor"_s, {{u"Codcor"_s, u"01"_s}, {u"Descor"_s, u"AZUL"_s}});
    // Four entries around the limits of May. E0 and E3 lie just outside, at 23:59 the day before
    // and at midnight the day after, and show whether a limit is off by a minute or a day.
    const struct {
        const char* number;
        QDateTime when;
    } entries[] = {
        {"E0", QDateTime(QDate(2024, 4, 30), QTime(23, 59))},  // the day before
        {"E1", QDateTime(QDate(2024, 5, 1), QTime(0, 0))},
        {"E2", QDateTime(QDate(2024, 5, 31), QTime(18, 30))},  // the last day, in the evening
        {"E3", QDateTime(QDate(2024, 6, 1), QTime(0, 0))},     // the day after
    };
    // Each entry gets a header and exactly one item, so the item rows found correspond one to one
    // to the entries inside the period.
    for (const auto& e : entries) {
        insert(u"Ent1"_s, {{u"Nument"_s, QString::fromUtf8(e.number)}, {u"Dtaent"_s, e.when}, {u"Codforn"_s, u"F1"_s}});
        insert(u"Ent2"_s, {{u"Nument"_s, QString::fromUtf8(e.number)}, {u"Codlin"_s, u"L1"_s}, {u"Codtam"_s, u"M"_s},
                           {u"Codcor"_s, u"01"_s}, {u"Quanti"_s, 1}});
    }
    TdmContas contas;
    Dataset& items = contas.dataset(u"sqlnota"_s);
    // The end date is bound as 31 May at midnight, yet E2 at 18:30 that day must be found, so the
    // query has to cover the whole last day.
    items.Open({{u"di"_s, QDate(2024, 5, 1)}, {u"df"_s, QDate(2024, 5, 31)}});
    EXPECT_EQ(column(items, u"Nument"_s), (QStringList{u"E1"_s, u"E2"_s}));
    EXPECT_EQ(column(items, u"Nomlin"_s), (QStringList{u"CAMISA"_s, u"CAMISA"_s}));
    // The size shown is the code stored on the item, M, while the colour below is looked up: 01
    // gives AZUL.
    EXPECT_EQ(column(items, u"Nomtam"_s), (QStringList{u"M"_s, u"M"_s}));
    EXPECT_EQ(column(items, u"Nomcor"_s), (QStringList{u"AZUL"_s, u"AZUL"_s}));

    insert(u"cidade"_s, {{u"codcid"_s, u"0001"_s}, {u"nomcid"_s, u"RECIFE"_s}, {u"estado"_s, u"PE"_s}});
    insert(u"tbBairro"_s, {{u"codbai"_s, u"0010"_s}, {u"nombai"_s, u"BOA VIAGEM"_s}, {u"codcid"_s, u"0001"_s}});
    // A second district of the same city, so that the filter on the district code has something to
    // leave out.
    insert(u"tbBairro"_s, {{u"codbai"_s, u"0011"_s}, {u"nombai"_s, u"CASA FORTE"_s}, {u"codcid"_s, u"0001"_s}});
    for (const char* name : {"QrCidade", "QrBairros"}) {
        SCOPED_TRACE(name);
        Dataset& district = contas.dataset(QString::fromUtf8(name));
        // Both datasets take the district code and join its city, so 0011 must give CASA FORTE
        // with RECIFE and PE.
        district.Open({{u"pbar"_s, u"0011"_s}});
        EXPECT_EQ(column(district, u"nombai"_s), QStringList{u"CASA FORTE"_s});
        EXPECT_EQ(column(district, u"nomcid"_s), QStringList{u"RECIFE"_s});
        EXPECT_EQ(column(district, u"estado"_s), QStringList{u"PE"_s});
    }
}
