/*
 * Adds to the schema catalogue the tables, columns and starting rows that belong to builds 2000
 * and 2500 and their sprints. The entry point at the end first gives the two parameter tables the
 * same column list, then passes the builder through four helpers grouped by subject. Declarations
 * with a progress text introduce a table, while the short ones without it add columns to tables
 * such as Prodto, Notven and Iteven, which the build 420 fragment also extends. A column named in
 * both places, like Linhas.Nomlin, has to keep the same type in each. Starting rows are given for
 * the genders and the chart of accounts.
 */
#include "schema/Catalogue.h"
#include "schema/catalogue/Fragments.h"

using namespace Qt::StringLiterals;

namespace schema::fragments {

namespace {

// Parameter columns of builds 2000 and 2500 and its sprints, with the type
// and default of their addition; the system tables declare the others.
const char* const kParameters[] = {
    // build 2000
    "CalcularAcrescimoAutomatico bit default 0",
    "CampoPesquisaProduto int default 1",
    "ECFZerarSaldoCaixaaoEncerrarTurno bit default 1",
    "ECFPermiteIncluirItemnaPrevenda bit default 0",
    "ECFValorMaximoSaldoCaixa money default 0",
    "IdEmitenteNFCE varchar(4) NULL",
    "VersaoQrCodeNFCe int default 1",
    "UsarTLS1_2 bit default 0",
    "ObrigarEmissaoNFeProducao bit default 0",
    "MFeFabricante int default 0",
    "MFeModelo varchar(50) NULL",
    "MFeVersao varchar(50) NULL",
    "MFeSerial varchar(50) NULL",
    "MFeCodigoAtivacao varchar(50) NULL",
    "GeralModeloContrato varchar(100) NULL",
    "GeralCaminhoContrato varchar(100) NULL",
    "GeralCaminhoCartaCobranca varchar(100) NULL",
    "PermiteSobrescreverVendaCentral bit default 1",
    // build 2500
    "AdicionarTagsRespTecnicoNFE bit default 0",
    "AdicionarCPFCNPJAutXMLNFE bit default 0",
    "AdicionarCPFVendedorNFE bit default 0",
    "AdicionarCNPJRevendedorNFE bit default 0",
    "ObrigarEnvioNotasValidadas bit default 0",
    "DiasPendentes int default 2",
    "AdicionarTagsRespTecnicoNFCE bit default 0",
    "AdicionarCPFCNPJAutXMLNFCE bit default 0",
    "AdicionarCPFVendedorNFCE bit default 0",
    "AdicionarCNPJRevendedorNFCE bit default 0",
    "PermiteSobrescreverProdutoCentral bit default 0",
    "DiasExportacao int default 3",
    // sprint 15
    "GeralDiscriminarDiferencaPrecoDesconto bit default 0",
};

// Products, lots, stores and their lines.
void lotAndRegisterTables(CatalogueBuilder& b)
{
    // The key is company, product and lot, and idEstoque is required but stays outside it. A lot
    // therefore has one row per company: lot A of product 10 in company 0001 cannot have a second
    // row for another stock. The months and years of manufacture and expiry are required text
    // without defaults, so an insert must supply all four.
    b.table(u"tbLoteProduto"_s).progress(u"Criando: tbLoteProduto."_s)
        .cols({"CodigoProduto varchar(10) NOT NULL", "CodigoBarras varchar(20) NULL", "idLote varchar(50) NOT NULL",
               "MesValidade varchar(2) NOT NULL", "AnoValidade varchar(4) NOT NULL",
               "MesFabricacao varchar(2) NOT NULL", "AnoFabricacao varchar(4) NOT NULL", "Qtd money NULL default 0",
               "LoteAtivo bit NULL default 1", "idEmpresa varchar(4) NOT NULL", "idEstoque varchar(4) NOT NULL",
               "IdDoc varchar(20) NULL", "DtDoc datetime NULL", "DtInsercao datetime NULL",
               "RespInsercao varchar(50) NULL", "DtAlteracao datetime NULL", "RespAlteracao varchar(50) NULL",
               "DtDesativacao datetime NULL", "RespDesativacao varchar(50) NULL"})
        .pk(u"PK_tbLoteProduto"_s, {u"idEmpresa"_s, u"CodigoProduto"_s, u"idLote"_s});

    // These defaults apply when an insert leaves the column out. The columns carry no NOT NULL, so
    // readers should still be ready for a null written explicitly.
    b.table(u"Empresas"_s)
        .cols({"idCielo varchar(20) NULL", "idRede varchar(20) NULL", "SimplesNacionalcomICMS money default 0",
               "SimplesNacionalsemICMS money default 0", "Franquia bit default 0", "AliqFidelidade money default 0"});

    // the kit and decomposition flags moved from the line to the product
    b.table(u"Linhas"_s).cols({"Nomlin varchar(60) NULL"});
    // Cod_produto is varchar(10) NOT NULL here and in Estoq below; the two declarations must
    // change together, or product codes would no longer fit both tables.
    b.table(u"Prodto"_s)
        .cols({"Cod_produto varchar(10) NOT NULL", "FreteREG money default 0", "PesoBruto money default 0",
               "PesoLiquido money default 0", "kit bit default 0", "DecomporNaVenda bit default 0"});
    b.table(u"Estoq"_s).cols({"Cod_produto varchar(10) NOT NULL", "QtdDiasVenc int default 0"});

    b.table(u"tbDistribuidor"_s)
        .cols({"idGenero varchar(2) NULL", "dtaInsercao datetime default getdate()", "CPF varchar(20) NULL",
               "TipForn int default 1"});
    b.table(u"Transportadora"_s).cols({"CPF varchar(20) NULL", "TipTransp int default 1"});

    // The codes are two-character text, so "01" and "1" are different values. idGenero has the
    // same varchar(2) type in tbDistribuidor and Clientes, which lets them hold these codes
    // unchanged.
    b.table(u"tbGenero"_s).progress(u"Criando: tbGenero."_s)
        .cols({"idGenero varchar(2) NULL", "Descricao varchar(100) NULL"});
    // Rows are matched on idGenero, the third argument, so a code identifies its row and the
    // description is the part that may vary. Giving an existing code another meaning would also
    // change what customers and suppliers already storing it refer to.
    b.seed(u"tbGenero"_s, {u"idGenero"_s, u"Descricao"_s}, {u"idGenero"_s},
           {{u"01"_s, u"FEMININO"_s}, {u"02"_s, u"MASCULINO"_s}, {u"03"_s, u"OUTRO"_s}}, /*reload*/ true);

    // DtaInv is part of the key and is a datetime, so the same count number and company with
    // another time of day is a different row. The three key columns have no default and must be
    // supplied. The date and person columns for change, confirmation, reversal and cancellation
    // stay null until something fills them.
    b.table(u"tbInventario01"_s).progress(u"Criando: tbInventario01."_s)
        .cols({"C_Inv varchar(10) NOT NULL", "Codemp varchar(4) NOT NULL", "DtaInv datetime NOT NULL",
               "Qtd money NOT NULL default 0", "Qtd_Sis money NOT NULL default 0", "QtdDif money NOT NULL default 0",
               "Itens int NOT NULL default 0", "Status int NOT NULL default 0", "NomeResp varchar(50) NULL",
               "idInvAnterior varchar(10) NULL", "QtdDifAnterior money NULL default 0", "dtaAlteracao datetime NULL",
               "RespAlteracao varchar(50) NULL", "Justificativa varchar(150) NULL", "dtaConfirmacao datetime NULL",
               "RespConfirmacao varchar(50) NULL", "dtaEstorno datetime NULL", "RespEstorno varchar(50) NULL",
               "dtaCancelamento datetime NULL", "RespCancelamento varchar(50) NULL"})
        .pk(u"PK_tbInventario01"_s, {u"C_Inv"_s, u"Codemp"_s, u"DtaInv"_s});
}

// Work lines, customers, documents, items, payment kinds, campaigns and the
// work tables of the document being keyed.
void documentTables(CatalogueBuilder& b)
{
    b.table(u"tbLogSystem"_s)
        .cols({"Terminal varchar(4) NULL", "Computador varchar(150) NULL", "IP varchar(25) NULL"});

    // VlrRevenda, VlrBaseFidelidade, AliqFidelidade and VlrCreditoFidelidade appear with the same
    // type and default in Orc2, Notven and Iteven. Change them in all three, so that a figure fits
    // equally in each. idRevendedor is on Orc2 and Notven but not on the items, while IdCampanha
    // is on Orc2 and the items but not on Notven.
    b.table(u"Orc2"_s)
        .cols({"Subtotal money default 0", "VlrRevenda money default 0", "VlrBaseFidelidade money default 0",
               "AliqFidelidade money default 0", "VlrCreditoFidelidade money default 0",
               "idRevendedor varchar(10) NULL", "IdCampanha varchar(8) NULL", "Finalizando bit default 0"});

    b.table(u"Clientes"_s)
        .cols({"Profissao varchar(100) NULL", "LocalTrabalho varchar(100) NULL", "NomePai varchar(100) NULL",
               "NomeMae varchar(100) NULL", "NomeContato varchar(150) NULL", "idGenero varchar(2) NULL"});

    // TVenc1 to TVenc6 are text, not dates, so comparing or sorting them follows character order.
    // Autorizado and NotaAberta start at 0, so a row inserted without them counts as neither
    // authorised nor open.
    b.table(u"Notven"_s)
        .cols({"BaiEntrega varchar(30) NULL", "InfAdicional1 varchar(150) NULL", "Autorizado bit default 0",
               "nmAutorizador varchar(100) NULL", "dtAutorizacao datetime NULL", "TVenc1 varchar(20) NULL",
               "TVenc2 varchar(20) NULL", "TVenc3 varchar(20) NULL", "TVenc4 varchar(20) NULL",
               "TVenc5 varchar(20) NULL", "TVenc6 varchar(20) NULL", "VlrRevenda money default 0",
               "VlrBaseFidelidade money default 0", "AliqFidelidade money default 0",
               "VlrCreditoFidelidade money default 0", "idRevendedor varchar(10) NULL", "NotaAberta bit default 0",
               "idClienteCancel varchar(10) NULL"});

    // Lote has room for the varchar(50) idLote of tbLoteProduto. The dates do not carry over
    // directly: that table stores expiry as month and year text, such as "07" and "2030", while
    // DtValidade is a full datetime, so a day has to be chosen in the conversion. CSTICMS has the
    // same varchar(4) type as the column of that name in Prodto.
    b.table(u"Iteven"_s)
        .cols({"Lote varchar(60) NULL", "DtValidade datetime NULL", "DtFabricacao datetime NULL",
               "DESPRD varchar(250) NULL", "PrecoAquisicao money default 0", "VlrRevenda money default 0",
               "VlrBaseFidelidade money default 0", "AliqFidelidade money default 0",
               "VlrCreditoFidelidade money default 0", "FreteItem money default 0", "SeguroItem money default 0",
               "OutDespItem money default 0", "Proporcao money default 0", "IdCampanha varchar(8) NULL",
               "CSTICMS varchar(4) NULL"});

    // CalcularJuros starts at 1 while the two other flags start at 0, so a payment kind inserted
    // without these columns has interest calculation switched on.
    b.table(u"Tipcrd"_s)
        .cols({"CalcularJuros bit default 1", "TipFid bit default 0", "AbaterCreditoCliente bit default 0"});

    // The two flags are independent columns: nothing in the declaration prevents both from being
    // 1, or both 0, so code that reads them has to handle each combination.
    b.table(u"tbCampanha"_s).cols({"PorPeriodo bit default 0", "PorQtdItem bit default 0"});
    b.table(u"tbCampanhaItens"_s).cols({"QtdPromocao int default 0"});

    // The opening, credit, debit and final values are plain stored columns that default to 0.
    // Nothing here computes vlrFinal from the others, so whatever writes a row must keep them
    // consistent. Descricao is required and has no default, unlike the values.
    b.table(u"tbClienteFidelidade"_s).progress(u"Criando: tbClienteFidelidade."_s)
        .cols({"idLan varchar(10) NOT NULL", "Datalan datetime NULL", "idEmpresa varchar(4) NOT NULL",
               "idCliente varchar(10) NOT NULL",
               // widened and made optional later in the same build
               "idDoc varchar(10) NULL",
               "Datadoc datetime NULL", "Descricao varchar(200) NOT NULL", "vlrInicial money NOT NULL default 0",
               "vlrCredito money NOT NULL default 0", "vlrDebito money NOT NULL default 0",
               "vlrFinal money NOT NULL default 0", "nmResponsavel varchar(150) NULL"})
        .pk(u"PK_tbClienteFidelidade"_s, {u"idLan"_s, u"idEmpresa"_s, u"idCliente"_s});

    // No key is declared and the columns are nullable, so writing the same payment twice leaves
    // two rows. Terminal and session are what tell one document's rows from another's. A row
    // inserted without terms gets one instalment, one day and an interval of 0.
    b.table(u"tbPagamento"_s).progress(u"Criando tbPagamento."_s)
        .cols({"idTerminal varchar(4) NULL", "idSessao varchar(20) NULL", "Item int NULL", "Codope varchar(3) NULL",
               "CodCli varchar(10) NULL", "Vlrpag money NULL default 0", "Troco money NULL default 0",
               "DescontoPadrao money NULL default 0", "Dtavct datetime NULL", "Qtdprc int NULL default 1",
               "Numdia int NULL default 1", "Intervalo int NULL default 0", "Codbanco varchar(3) NULL",
               "Numdoc varchar(100) NULL", "Agencia varchar(20) NULL", "Conta varchar(20) NULL"});

    // Shares idTerminal, idSessao and Codope with tbPagamento, with equal types, so the rows can
    // be matched on them. There is no Item column here: two payments of the same Codope in one
    // session cannot be told apart by those three columns alone.
    b.table(u"tbTitulo"_s).progress(u"Criando tbTitulo."_s)
        .cols({"idTerminal varchar(4) NULL", "idSessao varchar(20) NULL", "Codope varchar(3) NULL",
               "Codcli varchar(10) NULL", "Parc varchar(4) NULL", "CodBanco varchar(3) NULL",
               "Agencia varchar(20) NULL", "Conta varchar(20) NULL", "Numdoc varchar(100) NULL",
               "DtaVct datetime NULL", "ValParc money NULL default 0", "ValLiq money NULL default 0",
               "NumeroCartao varchar(100) NULL", "SegurancaCartao varchar(10) NULL",
               "ValidadeCartao varchar(10) NULL", "AutorizacaoCartao varchar(20) NULL",
               "LoteCartao varchar(20) NULL", "Observacao varchar(150) NULL"});
}

// Cash, receivables, purchases and the chart of accounts.
void cashAndPurchaseTables(CatalogueBuilder& b)
{
    // Numdoc holds 10 characters here but 20 in tbMovCaixaEmpresa, so a longer document number
    // fits the company's cash movements and not the shop's.
    b.table(u"tbMovCaixaLoja"_s).cols({"Numdoc varchar(10) NOT NULL", "Codemp varchar(4) NOT NULL"});
    b.table(u"tbContas01"_s).cols({"CodCob varchar(5) NULL"});
    b.table(u"tbCaixaEmpresa"_s).cols({"CaixaDinheiro bit default 0"});

    b.table(u"tbTipoPlanoContas"_s).progress(u"Criando: tbTipoPlanoContas."_s)
        .cols({"codtipoplanocontas int NOT NULL", "descricao varchar(200) NULL"})
        .pk(u"PK_tbtipoplanocontas"_s, {u"codtipoplanocontas"_s});
    // holds the code of tbTipoPlanoContas, so it takes the code's integer type
    b.table(u"tbPlanoContas"_s).cols({"CodTipoPlanoContas int default 0"});
    // A new shop's chart of accounts: revenue and expense groups with the
    // accounts its cash and credit sales and its first expenses post to
    // (the credit sales' receivables take "VENDAS A PRAZO - CREDIARIO").
    // Loaded only into an empty chart, so a shop's own chart stays as it is.
    {
        // The members follow the order of the seed's column list. The account number grows by
        // prefix: 1 is the revenue group, 101 lies under it, and 101010100001 is an account below
        // that, with grades 1, 3 and 5. Groups carry type S and the accounts under them A; revenue
        // rows have nature C and expense rows D.
        struct Account { const char* code; const char* number; const char* name; const char* grade; const char* type; const char* nature; };
        const Account accounts[] = {
            {"000001", "1", "RECEITAS", "1", "S", "C"},
            {"000002", "101", "RECEITAS DE VENDAS", "3", "S", "C"},
            {"000003", "101010100001", "VENDAS A VISTA", "5", "A", "C"},
            {"000004", "101010100002", "VENDAS A PRAZO - CREDIARIO", "5", "A", "C"},
            {"000005", "2", "DESPESAS", "1", "S", "D"},
            {"000006", "201", "DESPESAS OPERACIONAIS", "3", "S", "D"},
            {"000007", "201010100001", "DESPESAS GERAIS", "5", "A", "D"},
        };
        // Codes stay text to keep their leading zeros, as in "000001". The texts are plain ASCII,
        // which fromLatin1 converts exactly; an accented letter in a UTF-8 source would turn into
        // two characters. The closing 0 is an integer and equals the default of
        // CodTipoPlanoContas.
        QList<QVariantList> rows;
        for (const Account& a : accounts)
            rows.append({QString::fromLatin1(a.code), QString::fromLatin1(a.number), QString::fromLatin1(a.name),
                         QString::fromLatin1(a.grade), QString::fromLatin1(a.type), QString::fromLatin1(a.nature), 0});
        // Values are paired with columns by position, so this list, the Account members and the
        // append above must be reordered together. Descricao comes third, before Grau. The key
        // list is empty, unlike the one for tbGenero, since these rows are not matched one by one
        // against an existing chart.
        b.seed(u"tbPlanoContas"_s, {u"Codigo"_s, u"Conta"_s, u"Descricao"_s, u"Grau"_s, u"Tipo"_s, u"CD"_s, u"CodTipoPlanoContas"_s}, {},
               rows);
    }

    // Parcela closes the key, so a purchase paid in three instalments is three rows that differ in
    // it. It is text: "1" and "01" would count as two instalments. dtDoc is in the key as well, so
    // all instalments need exactly the same date and time to be found as one document.
    b.table(u"tbPagtoCompra"_s).progress(u"Criando: tbPagtoCompra."_s)
        .cols({"idEmpresa varchar(4) NOT NULL", "idCobranca varchar(4) NULL", "idFornecedor varchar(4) NULL",
               "idDoc varchar(6) NOT NULL", "dtDoc datetime NOT NULL", "tpDoc int NOT NULL",
               "tpCobranca varchar(3) NULL", "idBanco varchar(3) NULL", "Titulo varchar(30) NULL",
               "NotaFiscal varchar(12) NULL", "Parcela varchar(2) NOT NULL", "totalParcelas varchar(2) NULL",
               "dtEmissao datetime NULL", "dtVencimento datetime NULL", "valorTitulo money NULL",
               "valorJuros money NULL", "valorCartorio money NULL", "valorDesconto money NULL", "Status bit NULL",
               "Contabil bit NULL", "Faturado bit NULL", "PlanoConta varchar(10) NULL",
               "Observacao varchar(255) NULL"})
        .pk(u"PK_tbPagtoCompra"_s, {u"idEmpresa"_s, u"idDoc"_s, u"dtDoc"_s, u"tpDoc"_s, u"Parcela"_s});
}

// The MF-e device and its card payments, CFOP by tax situation, and the
// store's fiscal registers.
void deviceAndFiscalTables(CatalogueBuilder& b)
{
    b.table(u"tbFiscalMFE"_s).progress(u"Criando: tbFiscalMFe"_s)
        .cols({"idEmitente varchar(20) NULL", "docEmitente varchar(20) NULL", "idMFe varchar(50) NULL",
               "dtMFe datetime NULL", "idPedido varchar(6) NULL", "dtPedido datetime NULL",
               "idDestinatario varchar(20) NULL", "ValorTotal varchar(50) NULL", "NumeroDocumentoCFe varchar(50) NULL",
               "ChaveAcessoCFe varchar(50) NULL", "NumeroSessao varchar(50) NULL", "idRetorno varchar(20) NULL",
               "CaminhoXML varchar(400) NULL", "XMLCancelamento varchar(400) NULL"});

    // CodigoAdquirente is varchar(30) here but varchar(50) in the two tables that follow, so a
    // code used in all three must stay within 30 characters.
    b.table(u"tbFiscalMFePOS"_s).progress(u"Criando: tbFiscalMFePOS"_s)
        .cols({"CodigoPOS varchar(50) NOT NULL", "DescricaoPOS varchar(100) NULL", "IDEmpresa varchar(4) NULL",
               "CNPJEmpresa varchar(30) NULL", "CodigoAdquirente varchar(30) NULL",
               "ChaveRequisicao varchar(100) NULL"});

    b.table(u"tbFiscalMFeAdquirente"_s).progress(u"Criando: tbFiscalMFeAdquirente"_s)
        .cols({"CodigoAdquirente varchar(50) NOT NULL", "DescricaoAdquirente varchar(100) NULL",
               "CNPJAdquirente varchar(20) NULL"});

    b.table(u"tbFiscalMFeChaveRequisicao"_s).progress(u"Criando: tbFiscalMFeChaveRequisicao"_s)
        .cols({"CodigoAdquirente varchar(50) NOT NULL", "IDEmpresa varchar(4) NULL",
               "ChaveRequisicao varchar(50) NULL"});

    // Amounts and instalment counts are stored as text like everything else in this table. Convert
    // them before adding or sorting, because as text "100" comes before "20".
    b.table(u"tbFiscalMFePagamento"_s).progress(u"Criando: tbFiscalMFePagamento"_s)
        .cols({"Identificador varchar(50) NULL", "idPagamentoProcessamento varchar(50) NULL",
               "idPagamentoRespostaFiscal varchar(50) NULL", "StatusEnvioProcessamento varchar(50) NULL",
               "CodigoAutorizacao varchar(50) NULL", "Bin varchar(50) NULL", "DonoCartao varchar(50) NULL",
               "DataExpiracao varchar(50) NULL", "InstituicaoFinanceira varchar(50) NULL",
               "Parcelas varchar(50) NULL", "UltimosQuatroDigitos varchar(50) NULL",
               "CodigoPagamento varchar(50) NULL", "ValorPagamento varchar(50) NULL", "IdFila varchar(50) NULL",
               "Tipo varchar(50) NULL"});

    b.table(u"tbFiscalCSTCFOP"_s).progress(u"Criando tabela tbFiscalCSTCFOP"_s)
        .cols({"idEmitente varchar(4) NULL", "CST varchar(2) NULL", "CFOP varchar(4) NULL"});

    // One row per company, month and year, for example 0001, 3, 2024. The rates are nullable
    // without a default, so a rate never entered stays null and can be told from a rate of 0.
    b.table(u"tbFiscalAliqSimplesNacional"_s).progress(u"Criando: tbFiscalAliqSimplesNacional."_s)
        .cols({"CODEMP varchar(4) NOT NULL", "MES int NOT NULL", "ANO int NOT NULL", "IRPJ money NULL",
               "CSLL money NULL", "COFINS money NULL", "PIS money NULL", "CPP money NULL", "ICMS money NULL"})
        .pk(u"PK_tbFiscalAliqSimplesNacional"_s, {u"CODEMP"_s, u"MES"_s, u"ANO"_s});

    // The environment is part of the key, so a company can keep separate certificate settings for
    // each one. It has no default, and an insert must name it.
    b.table(u"tbEmpresaCertifDigital"_s).progress(u"Criando: tbEmpresaCertifDigital."_s)
        .cols({"idempresa varchar(4) NOT NULL", "numcertifdigital varchar(100) NULL",
               "senhacertifdigital varchar(50) NULL", "ambientecertifdigital smallint NOT NULL",
               "idcsccertifdigital varchar(50) NULL", "numcsccertifdigital varchar(100) NULL"})
        .pk(u"PK_tbEmpresaCertifDigital"_s, {u"idempresa"_s, u"ambientecertifdigital"_s});

    // idautxml tells the parties of one company apart, and another company may reuse the same
    // value. docautxml takes 14 characters, which fits a CNPJ's digits only without punctuation,
    // since the formatted number has 18.
    b.table(u"tbEmpresaAutXML"_s).progress(u"Criando: tbEmpresaAutXML."_s)
        .cols({"idempresa varchar(4) NOT NULL", "idautxml varchar(2) NOT NULL", "tipoautxml int NULL",
               "docautxml varchar(14) NOT NULL", "nomeautxml varchar(150) NULL"})
        .pk(u"PK_tbEmpresaPessoasAutorizadasXML"_s, {u"idempresa"_s, u"idAutXML"_s});
}

} // namespace

// Builds 2000 and 2500 and the sprints 12 to 15 that follow: product lots,
// the MF-e tables, loyalty credit and resellers, genders, inventory headers,
// chart-of-accounts types, the store's certificates and XML download
// parties, the payment work tables and the purchase payment plan. Tables
// and columns are declared as they stand after the last sprint; the
// taxable units and the interstate ICMS rates are with the fiscal code
// tables, and the NF-e/NFC-e columns with the fiscal tables.
void build2000(CatalogueBuilder& b)
{
    // Both tables receive the same list, so a parameter added to kParameters reaches the defaults
    // table and the live one together. With its 31 entries the loops make 62 col calls.
    for (const char* table : {"tbParametroSistemaDef", "tbParametroSistema"}) {
        TableFragment t = b.table(QString::fromLatin1(table));
        for (const char* c : kParameters)
            t.col(QString::fromLatin1(c));
    }
    lotAndRegisterTables(b);
    documentTables(b);
    cashAndPurchaseTables(b);
    deviceAndFiscalTables(b);
}

} // namespace schema::fragments
