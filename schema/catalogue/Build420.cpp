#include "schema/Catalogue.h"
#include "schema/catalogue/Fragments.h"

// Columns that the build 420 rung adds to, widens on or re-types in the core
// tables. The rung creates no table of its own; it rebuilds the stock
// movements and the chart of accounts with fixed column sets and loads no
// fixed rows.
//
// Declared as a current database has them:
// - the workstation columns, the alternative-unit columns, the rebuilt stock
//   movements, the fiscal stock classification and the NF-e / NFC-e columns
//   are declared with their tables (system, stock and fiscal fragments) in
//   the form later builds left them; the invoice tables are rebuilt by build
//   500 with a layout of their own (no CSTOrigem/CSTIcms... in the items, the
//   NFC-e item index idxNFCe dropped), so nothing of this rung is added there;
// - the line kit flag moved to the products in build 2500 (Linhas.kit is
//   dropped there) and is not declared;
// - aOrdem is dropped from the chart of accounts, the items and the headers;
// - columns whose default the constraint step of every update resets carry
//   that default (value only: the step's own constraint names are kept by the
//   upgrade, a new database names them by the usual rule).

namespace schema::fragments {

namespace {

void productsAndStock(CatalogueBuilder& b)
{
    b.table(QStringLiteral("Marcas")).cols({"Descri varchar(30) NULL"});

    b.table(QStringLiteral("Linhas"))
        .cols({"Nomlin varchar(60) NULL", "Codprd varchar(20) NULL", "und varchar(6) NULL",
               "reffabsimilar varchar(60) NULL"});

    b.table(QStringLiteral("Prodto"))
        .cols({"Codtam varchar(30) NULL", "Codprd varchar(20) NOT NULL", "comissao money default 0",
               "totalimpostos money default 0", "Fracionado bit default 0", "Balanca bit default 0",
               "Promocao bit default 0", "Usocon bit default 0", "Liberado bit default 0",
               "Controlado bit default 0", "Formula bit default 0", "Servico bit default 0", "Grade bit default 0",
               "informarCRM bit default 0", "CSTORIGEM varchar(4)", "CSTICMS varchar(4)", "CSTIPI varchar(4)",
               "CSTPIS varchar(4)", "CSTCOFINS varchar(4)", "CSOSN varchar(4)"});

    // Inventory count lines. An older table's Codmod is widened to 30; a table
    // without it gains varchar(10): the wider form is the current one.
    b.table(QStringLiteral("tbInventario02"))
        .cols({"Codprd varchar(20) NOT NULL", "Cod_Produto varchar(20) NULL", "Codmod varchar(30) NULL",
               "Desprd varchar(250) NULL", "Qtd money NOT NULL default 0", "Qtd_sis money NOT NULL default 0",
               "Prccus money NOT NULL default 0", "Prcven money NOT NULL default 0",
               "Observacao varchar(250) NULL", "Codfab varchar(4) NULL", "idInvAnterior varchar(250) NULL",
               "QtdDifAnterior money NOT NULL default 0", "Und varchar(6) NULL", "Codmar varchar(4) NULL",
               "Codseg varchar(4) NULL", "Codgrp varchar(4) NULL"});

    b.table(QStringLiteral("Modelo")).cols({"DesMaterial varchar(60) NULL", "PublicoAlvo varchar(60) NULL"});

    b.table(QStringLiteral("Segmento")).cols({"Codseg varchar(4) NOT NULL", "Nomseg varchar(20) NOT NULL"});

    // Per-shop stock and price rows: acquisition, cost and sale prices and
    // the four price levels; the classification codes of the product.
    b.table(QStringLiteral("Estoq"))
        .cols({"PAquisicao money", "PCusto money", "PVenda money", "comissao money default 0",
               "Desconto money default 0", "Margem2 money default 0", "PrecoVenda2 money default 0",
               "Comissao2 money default 0", "Desconto2 money default 0", "Margem3 money default 0",
               "PrecoVenda3 money default 0", "Comissao3 money default 0", "Desconto3 money default 0",
               "Margem4 money default 0", "PrecoVenda4 money default 0", "Comissao4 money default 0",
               "Desconto4 money default 0", "Codfab varchar(4) NULL", "Codgrp varchar(4) NULL",
               "Codmar varchar(4) NULL", "Codseg varchar(4) NULL", "Codmod varchar(10) NULL"});
}

void finance(CatalogueBuilder& b)
{
    // The chart of accounts as rebuilt: six-digit code, no defaults (its key
    // comes back with the keys of the main tables).
    b.table(QStringLiteral("tbPlanoContas"))
        .cols({"Codigo varchar(6) NOT NULL", "Conta varchar(15) NULL", "Grau varchar(1) NULL", "Tipo varchar(1) NULL",
               "Descricao varchar(200) NOT NULL", "CD varchar(1) NOT NULL"});

    b.table(QStringLiteral("Duppag")).cols({"numlancaixa2 varchar(10)"});

    b.table(QStringLiteral("tbContasReceber"))
        .cols({"CONVCONFIRMADO bit default 0", "numlancaixa1 varchar(10) NULL", "codcaixa varchar(4) NULL",
               "codcli varchar(6) NULL", "Numcartao varchar(20) NULL", "Numerocartao varchar(20) NULL",
               "Segurancacartao varchar(20) NULL", "Validadecartao varchar(20) NULL", "Item int default 1"});

    b.table(QStringLiteral("tbContas01"))
        .cols({"numlancaixa1 varchar(10) NULL", "numlancaixa2 varchar(10) NULL", "codcaixa varchar(4) NULL",
               "Vlrpag2 money default 0", "Codpag2 varchar(10) NULL", "Vlrdes money default 0"});

    b.table(QStringLiteral("tbContas00"))
        .cols({"numlancaixa1 varchar(10) NULL", "codcaixa varchar(4) NULL", "PlanoConta varchar(10) NULL",
               "Vlrtot money NULL", "Codfun varchar(5) NULL", "CodFab varchar(10) NULL",
               "VlrComissao money NOT NULL default 0"});

    b.table(QStringLiteral("tbMovCaixaEmpresa"))
        .cols({"Codcaixa varchar(4) NOT NULL", "Numlan varchar(10) NOT NULL", "Descri varchar(200) NOT NULL",
               "idxCP int", "idxCR int", "Numdoc varchar(20) NOT NULL", "Codemp varchar(4) NOT NULL",
               "Codope varchar(3)"});

    b.table(QStringLiteral("tbMovCaixaLoja")).cols({"Hormov varchar(20)", "Estornado bit NOT NULL default 0"});
}

void customersAndPaymentTypes(CatalogueBuilder& b)
{
    b.table(QStringLiteral("Clientes"))
        .cols({"Nomcli varchar(100)", "Nomfan varchar(100)", "End1 varchar(100)", "Ref1 varchar(100)",
               "Numero varchar(10) NULL", "idCategoria int NULL default 1", "idPais int", "idEstado varchar(2) NULL",
               "idCidade varchar(5) NULL", "cid_cli varchar(4) NULL", "FecConvQuinz bit default 0",
               "PlacaVeiculo varchar(7) NULL", "MarcaVeiculo varchar(50) NULL", "ModeloVeiculo varchar(50) NULL",
               "CorVeiculo varchar(50) NULL", "ReceberCarta bit NOT NULL default 0",
               "ReceberFone bit NOT NULL default 0", "ReceberEmail bit NOT NULL default 0",
               "ReceberSMS bit NOT NULL default 0", "ReceberWathsapp bit NOT NULL default 0", "Dtaatu datetime",
               "Nomatu varchar(50) NULL", "Nomcad varchar(50) NULL"});

    // Payment operations offered at the till.
    b.table(QStringLiteral("Operac"))
        .cols({"descpadrao money NOT NULL default 0", "PercAcrescimo money NOT NULL default 0",
               "LOTE varchar(20) NULL", "TEF bit default 0"});

    // Payment types: kind flags and the document (DAV) printing settings.
    b.table(QStringLiteral("Tipcrd"))
        .cols({"TipDin bit NOT NULL default 0", "TipCheq bit NOT NULL default 0", "CrdVista int NOT NULL default 0",
               "TipCart bit NOT NULL default 0", "TipTicket bit NOT NULL default 0", "TipTed bit NOT NULL default 0",
               "FatAutRec bit NOT NULL default 0", "Tef bit NOT NULL default 0",
               "PedNumTicket bit NOT NULL default 0", "InformarParcelas bit NOT NULL default 1",
               "PermiteSangriaSuprimento bit NOT NULL default 0", "EmitirDAVDiferente bit NOT NULL default 0",
               "ModeloDAV int NOT NULL default 0", "TipoImpressoraDAV int NOT NULL default 0",
               "PortaImpressoraDAV varchar(200) NULL default 'LPT1:'", "CopiasDAV int default 1", "ColunasDAV int default 40",
               "LinhasDAV int default 31", "PedirDadosCartao bit NOT NULL default 0",
               "TipDeb bit NOT NULL default 0"});

    b.table(QStringLiteral("tbFuncionarios")).cols({"qtdVal money default 0"});
}

void salesDocuments(CatalogueBuilder& b)
{
    // Document items: value columns as money, the return, import
    // declaration, lot and classification columns.
    b.table(QStringLiteral("Iteven"))
        .cols({"tmpCusto money default 0", "und varchar(6) NULL", "undped varchar(6) NULL",
               "tipovenda varchar(7) NULL", "Codprd varchar(20) NOT NULL", "origem money default 0",
               "prccus money default 0", "prcven money default 0", "Prctab money default 0",
               "Quanti money default 0", "Qtdped money default 0", "PrecoTotal money default 0",
               "Icms money default 0", "DescItem money default 0", "Comissao money default 0",
               "Multiplo money default 0", "destino money default 0", "dtInserido datetime default getdate()",
               "cancelado bit NOT NULL default 0", "confirmado bit NOT NULL default 0", "itepag varchar(1) NULL",
               "idExecutor varchar(5) NULL", "idpedidodevolvido varchar(10) NULL",
               "dtpedidodevolvido datetime NULL", "ljpedidodevolvido varchar(4) NULL",
               "prccusmedio money default 0", "sittrib varchar(4)", "numDI varchar(50) NULL", "dataDI datetime",
               "codfabDI varchar(50) NULL", "adiDI varchar(50) NULL", "seqadiDI varchar(50) NULL",
               "vDescDI money default 0", "CRM varchar(20) NULL", "itemreposto bit NOT NULL default 0",
               "Lote01 varchar(20) NULL", "Lote02 varchar(20) NULL", "Lote03 varchar(20) NULL",
               "Lote04 varchar(20) NULL", "Lote05 varchar(20) NULL", "Lote06 varchar(20) NULL",
               "Lote07 varchar(20) NULL", "Lote08 varchar(20) NULL", "Lote09 varchar(20) NULL",
               "Lote10 varchar(20) NULL", "Codfab varchar(4) NULL", "Codmar varchar(4) NULL",
               "Codseg varchar(4) NULL", "Codgrp varchar(4) NULL", "Codmod varchar(10) NULL"});

    // Document headers: cancellation, reversal, import and delivery columns.
    b.table(QStringLiteral("Notven"))
        .cols({"MOTIVCANCEL varchar(255)", "idxMotivoMov int default 0", "ResponsavelMov varchar(50)",
               "idxMotivoCancel int default 0", "idxMotivoEstorno int default 0", "ResponsavelEstorno varchar(50)",
               "DataEstorno datetime", "CLIENTEDESC varchar(70)", "TIPOCONTA int default 0",
               "DescDIcms varchar(100)", "DescDPis varchar(100)", "VDIcms money", "VDPis money",
               "TipoVenda varchar(7) NULL", "CODBAN varchar(10) NULL", "dtInserido datetime default getdate()",
               "CHAVENFE varchar(50) NULL", "KmVeiculo money default 0", "txEntrega money default 0",
               "obsRecupe varchar(50) NULL", "idEstoque varchar(4) NULL", "idCobranca varchar(4) NULL",
               "diNumero varchar(12) NULL", "diData datetime NULL", "diLocalDesembaraco varchar(60) NULL",
               "diDataDesembaraco datetime NULL", "Acrescimo money default 0", "Conferido bit default 0"});

    // Payment lines of a document, numbered per document.
    b.table(QStringLiteral("Notven3"))
        .cols({"Item int NOT NULL", "Cod_Cli varchar(6) NULL", "Cod_Banco varchar(3) NULL",
               "ContaCorrente varchar(20) NULL", "NumDocumento varchar(20) NULL"});
}

} // namespace

void build420(CatalogueBuilder& b)
{
    productsAndStock(b);
    finance(b);
    customersAndPaymentTypes(b);
    salesDocuments(b);
}

} // namespace schema::fragments
