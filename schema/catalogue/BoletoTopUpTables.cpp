/*
 * Declares the tables for bank slips and for phone top-ups in the schema catalogue. Each
 * declaration chains a table name, a progress text, the column texts and, where the table has
 * them, its primary key or indexes onto the builder that the caller passes in. The code runs no
 * SQL and returns nothing, so the builder is its whole result. Links between tables, such as a
 * top-up product and its operator, exist only as matching codes, because no foreign key is
 * declared. Column types and sizes are written out in each table, so a code that appears in
 * several tables has to be kept in step by hand.
 */
#include "schema/Catalogue.h"
#include "schema/catalogue/Fragments.h"

using namespace Qt::StringLiterals;

namespace schema::fragments {

namespace {

// Every column of tbBoleto is nullable, so the two unique indexes do the work of a key. Both start
// with the company: company 0001 can hold idBoleto 15 once, while company 0002 may use 15 as well.
// SQLite and PostgreSQL by default treat nulls as distinct, so a row with either column null does
// not collide. The numDoc index leads with the document number and therefore also serves a search
// without a company. In tbBoletoConfiguracao there is no company column, and JurosPadrao is text
// whereas vlrJuros is money, so a default taken from there needs converting.
void boletoTables(CatalogueBuilder& b)
{
    // One boleto of a receivable instalment (idxcr1) of a company; no key.
    b.table(u"tbBoleto"_s).progress(u"Criando: tbBoleto"_s)
        .cols({"idBoleto varchar(10) NULL",
               "idxcr1 int NULL",
               "idEmpresa varchar(4) NULL",
               "numParcela int NULL",
               "dtVencimento datetime NULL",
               "dtProtesto datetime NULL",
               "dtEmissao datetime NULL",
               "numDoc varchar(20) NULL",
               "nossoNumero varchar(20) NULL",
               "especieDoc varchar(2) NULL",
               "especieMoeda varchar(2) NULL",
               "codCarteira varchar(2) NULL",
               "vlrDoc money NULL",
               "vlrJuros money NULL",
               "vlrAbatimento money NULL",
               "vlrMulta money NULL",
               "vlrDesconto money NULL",
               "idSacado varchar(10) NULL",
               "docSacado varchar(20) NULL",
               "obsBoleto varchar(200) NULL",
               "responsavelCriacao varchar(50) NULL",
               "dtCriacao datetime NULL",
               "responsavelCancelamento varchar(50) NULL",
               "dtCancelamento datetime NULL",
               "responsavelModificacao varchar(50) NULL",
               "dtModificacao datetime NULL",
               "NomeSacado varchar(50) NULL",
               "Instrucao1 varchar(2) NULL",
               "Instrucao2 varchar(2) NULL",
               // the remittance file that registered the slip at the bank
               "numRemessa int NULL",
               "dtRemessa datetime NULL"})
        // ids and own numbers are taken under counter locks; the keys keep
        // a number from being given twice whatever writes the table
        .index(u"UQ_tbBoleto_idEmpresa_idBoleto"_s, {u"idEmpresa"_s, u"idBoleto"_s}, true)
        .index(u"UQ_tbBoleto_idEmpresa_nossoNumero"_s, {u"idEmpresa"_s, u"nossoNumero"_s}, true)
        .index(u"IX_tbBoleto_numDoc"_s, {u"numDoc"_s, u"idEmpresa"_s});

    // Issuer and bank settings of the boletos; no key.
    b.table(u"tbBoletoConfiguracao"_s).progress(u"Criando: tbBoletoConfiguracao."_s)
        .cols({"CodigoCedente varchar(15) NULL",
               "CodigoCarteira varchar(50) NULL",
               "TipoCarteira varchar(50) NULL",
               "CodigoBanco varchar(50) NULL",
               "Agencia varchar(50) NULL",
               "Conta varchar(50) NULL",
               "EspeciePadrao varchar(50) NULL",
               "AceitePadrao int NULL",
               "JurosPadrao varchar(50) NULL",
               "MoraPadrao varchar(50) NULL",
               "LocalPagamento varchar(150) NULL",
               "responsavelModificacao varchar(50) NULL",
               "dtModificacao datetime NULL",
               "TipoJuros int NULL",
               "TipoMora int NULL",
               "Instrucao1Padrao varchar(2) NULL",
               "Instrucao2Padrao varchar(2) NULL",
               "CodigoTransmissao varchar(50) NULL",
               "LayoutPadrao varchar(15) NULL",
               "AgenciaDigito varchar(2) NULL",
               "ContaDigito varchar(2) NULL"});
}

// Several primary key names differ from their table names, for example PK_tbRecarga on
// tbRecargaVenda, so take a constraint's name from here instead of deriving it. The key of
// tbRecargaProduto includes Nome: the same code and operator may be stored under two names, and a
// lookup by code and operator can return more than one row. Sequencial of tbRecargaVenda is
// required and has no default, so the inserting code must supply the number, along with the
// product and customer codes.
void topUpTables(CatalogueBuilder& b)
{
    // Boleto issued by the top-up provider.
    b.table(u"tbRecargaBoleto"_s).progress(u"Criando: tbRecargaBoleto."_s)
        .cols({"codigo varchar(10) NOT NULL",
               "nomeBanco varchar(20) NULL",
               "codBanco varchar(20) NULL",
               "vlrBoleto money NULL",
               "dtVencimento datetime NULL",
               "statusImpressao bit NULL",
               "dtEmissao datetime NULL",
               "nossoNumero varchar(20) NULL",
               "agenciaCC varchar(20) NULL",
               "carteira varchar(10) NULL",
               "linhaDigitavel varchar(100) NULL",
               "codigoBarras varchar(50) NULL",
               "instrucoes1 varchar(200) NULL",
               "instrucoes2 varchar(200) NULL",
               "StatusAntecipacao bit NULL default 0"})
        .pk(u"PK_tbRecargaBoleto"_s, {u"codigo"_s});

    // Product of an operator offered in a state.
    b.table(u"tbRecargaEstado"_s).progress(u"Criando: tbRecargaEstado."_s)
        .cols({"NomeEstado varchar(10) NOT NULL",
               "CodigoOperadora varchar(10) NOT NULL",
               "CodigoProduto varchar(10) NOT NULL"})
        .pk(u"PK_tbEstadosRecarga"_s, {u"NomeEstado"_s, u"CodigoOperadora"_s, u"CodigoProduto"_s});

    // Phone operator; no key.
    b.table(u"tbRecargaOperadora"_s).progress(u"Criando: tbRecargaOperadora."_s)
        .cols({"Codigo varchar(10) NULL",
               "Nome varchar(20) NULL",
               "Tipo varchar(10) NULL",
               "UltimaAtualizacao datetime NULL"});

    // Top-up product of fixed or variable value.
    b.table(u"tbRecargaProduto"_s).progress(u"Criando: tbRecargaProduto."_s)
        .cols({"Codigo varchar(10) NOT NULL",
               "Nome varchar(30) NOT NULL",
               "CodigoOperadora varchar(10) NOT NULL",
               "Validade int NULL",
               "PrecoCompra money NULL",
               "PrecoVenda money NULL",
               "ValorMinimo money NULL",
               "ValorMaximo money NULL",
               "ValorIncremento money NULL",
               "PrecoVariavel bit NULL",
               "ModeloRecarga varchar(10) NULL"})
        .pk(u"PK_tbProdutoRecarga"_s, {u"Codigo"_s, u"Nome"_s, u"CodigoOperadora"_s});

    // One top-up sold; the sale date, time and due date default to the
    // moment of the insert.
    b.table(u"tbRecargaVenda"_s).progress(u"Criando: tbRecargaVenda."_s)
        .cols({"Sequencial int NOT NULL",
               "SequencialRV int NULL",
               "CodigoProduto varchar(50) NOT NULL",
               "NomeProduto varchar(50) NULL",
               "TipoProduto varchar(10) NULL",
               "CodigoOperadora varchar(50) NULL",
               "vlrCusto money NULL",
               "vlrVenda money NULL",
               "dtVenda datetime NULL default getdate()",
               "hrVenda time(0) NULL default getdate()",
               "dtVencimento datetime NULL default getdate()",
               "CodigoCliente varchar(10) NOT NULL",
               "Status varchar(15) NULL",
               "NSU varchar(25) NULL"})
        .pk(u"PK_tbRecarga"_s, {u"Sequencial"_s});
}

} // namespace

// The only function here with external linkage; the two helpers sit in the unnamed namespace and
// can be called from this source alone. They declare separate sets of tables: tbRecargaBoleto has
// its own columns and key and shares nothing with tbBoleto.
void boletoTopUpTables(CatalogueBuilder& b)
{
    boletoTables(b);
    topUpTables(b);
}

} // namespace schema::fragments
