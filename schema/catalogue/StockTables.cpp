#include "schema/Catalogue.h"
#include "schema/catalogue/Fragments.h"

namespace schema::fragments {

// Catalogue and stock tables newer than the core ones: alternative sale
// units, line texts, kits, stock movements, collector codes, price tables,
// production plans, movement reasons, inventories, snapshots and the log of
// price changes. Declared in their current form: where a later build renamed,
// replaced or dropped a column, the column is declared as it stands now.
void stockTables(CatalogueBuilder& b)
{
    b.table(QStringLiteral("tbConversaoUND")).progress(QStringLiteral("Criando: tbConversaoUND."))
        .cols({"Codigo varchar(20) NOT NULL", "Und varchar(6) NOT NULL", "Multiplo float NULL default 0",
               "Prcven money NULL default 0", "Comissao money NULL default 0", "PrecoCusto money NULL default 0",
               "Margem money NULL default 0", "PrecoVenda money NULL default 0", "senha bit NULL",
               "precovenda2 money NULL default 0",
               // bar code of the product, added by build 2000
               "Codprd varchar(20) NULL"})
        .pk(QStringLiteral("PK_tbConversaoUND"), {QStringLiteral("Codigo"), QStringLiteral("Und")});

    // The old line-based bar-code table "codigobarra" is dropped with the
    // obsolete tables at every update, so a current database has none.

    b.table(QStringLiteral("especifica")).progress(QStringLiteral("Criando: Especifica"))
        .cols({"codlin varchar(7)", "aplicacao text", "caminhoFoto varchar(255)"});

    // Kit compositions by internal product ids (build 2000 replaced the line
    // columns codlin and codLinItens).
    b.table(QStringLiteral("LinhasKit")).progress(QStringLiteral("Criando: LinhasKit."))
        .cols({"quantidade money", "dtLancamento datetime default getdate()", "idProduto varchar(20) NOT NULL",
               "idInsumo varchar(20) NOT NULL"})
        .pk(QStringLiteral("PK_linhaKits"), {QStringLiteral("idProduto"), QStringLiteral("idInsumo")});

    b.table(QStringLiteral("tbMovEstoq")).progress(QStringLiteral("Criando: tbMovEstoq."))
        .cols({"ID_Mov int NOT NULL", "Codemp varchar(4) NOT NULL", "Numdoc varchar(20) NULL", "Dtadoc datetime NULL",
               "Tipdoc varchar(20) NULL", "Codprd varchar(20) NULL", "SaldoAnterior money NULL default 0",
               "Quanti money NULL default 0", "SaldoAtual money NULL default 0", "ObsDoc varchar(100) NULL",
               "NomResp varchar(20) NULL",
               // NOT NULL since build 1600
               "Dtamov datetime NOT NULL default getdate()", "Hormov varchar(20) NULL",
               // internal product id (build 420) and transfer stores (build 500)
               "Cod_Produto varchar(20) NULL", "idOrigem varchar(4) NULL", "idDestino varchar(4) NULL"})
        .pk(QStringLiteral("PK_tbMovEstoq"), {QStringLiteral("ID_Mov"), QStringLiteral("Codemp")});

    b.table(QStringLiteral("tbColetor")).progress(QStringLiteral("Criando: tbColetor."))
        .cols({"Codigo varchar(20)"});

    // The collector files an inventory counted, one row an import, written
    // with its counts: its number (counter "tbColetorImportado"), the name
    // it gave its file when it took it (the number in it) and the SHA-256 of
    // the content counted. A file left under that name by a stop after the
    // counts is moved on, never counted again; the collector's next file of
    // the same name is another import.
    b.table(QStringLiteral("tbColetorImportado")).progress(QStringLiteral("Criando: tbColetorImportado."))
        .cols({"idColetorImportado int NOT NULL default 0", "Arquivo varchar(250) NOT NULL", "Hash varchar(64) NULL",
               "CODEMP varchar(4) NULL", "C_INV varchar(10) NULL", "Estacao varchar(150) NULL", "Data datetime NULL"})
        .pk(QStringLiteral("PK_tbColetorImportado"), {QStringLiteral("idColetorImportado")});

    b.table(QStringLiteral("tbTabelaPreco")).progress(QStringLiteral("Criando: tbTabelaPreco."))
        .cols({"idTabela int NOT NULL", "nomeTabela varchar(50) NOT NULL", "MargemTabela money NOT NULL default 0",
               "SenhaTabela bit NULL default 0"})
        .pk(QStringLiteral("PK_tbTabelaPreco"), {QStringLiteral("idTabela")});

    b.table(QStringLiteral("tbPrecoporCliente")).progress(QStringLiteral("Criando: tbPrecoporCliente."))
        .cols({"Codcli varchar(10) NOT NULL", "Codlin varchar(6) NOT NULL", "PrecoVenda money NOT NULL default 0"})
        .pk(QStringLiteral("PK_tbPrecoporCliente"), {QStringLiteral("Codcli"), QStringLiteral("Codlin")});

    // Production plan header. Build 2000 renamed codprd to idProduto, dropped
    // the before/after and standard quantities and added the totals and the
    // stock location.
    b.table(QStringLiteral("tbPCP01")).progress(QStringLiteral("Criando: tbPCP01."))
        .cols({"idxpcp01 int identity(1,1) NOT NULL", "numpcp varchar(10) NOT NULL", "dtapcp datetime NOT NULL",
               "idProduto varchar(20) NOT NULL", "desprd varchar(250) NOT NULL",
               "qtdplanejado money NOT NULL default 0", "undplanejado varchar(6) NOT NULL",
               "status bit NOT NULL default 0", "qtdproduzido money NOT NULL default 0",
               "undproduzido varchar(6) NOT NULL", "totCusto money default 0", "totVenda money default 0",
               "idEstoque varchar(4) NULL"})
        .pk(QStringLiteral("PK_tbPCP01"), {QStringLiteral("idxpcp01")});

    // Production plan component. Build 2000 dropped the before/after
    // quantities and added the unit values and totals.
    b.table(QStringLiteral("tbPCP02")).progress(QStringLiteral("Criando: tbPCP02."))
        .cols({"idxpcp02 int identity(1,1) NOT NULL", "numpcp varchar(10) NOT NULL", "numite int NOT NULL",
               "codite varchar(20) NOT NULL", "desite varchar(250) NOT NULL",
               "QtdPlanejado money NOT NULL default 0", "QtdProduzido money NOT NULL default 0",
               "undite varchar(6) NOT NULL", "vlrCusto money default 0", "totCusto money default 0",
               "vlrVenda money default 0", "totVenda money default 0"})
        .pk(QStringLiteral("PK_tbPCP02"), {QStringLiteral("idxpcp02")});

    b.table(QStringLiteral("tbMotivoMovProduto")).progress(QStringLiteral("Criando: tbMotivoMovProduto."))
        .cols({"idxMotivoMovPrd int identity(1,1) NOT NULL", "motivo varchar(250) NOT NULL",
               "compra bit NOT NULL default 0", "transf bit NOT NULL default 0", "producao bit NOT NULL default 0",
               "venda bit NOT NULL default 0", "diversas bit NOT NULL default 0"})
        .pk(QStringLiteral("PK_tbMotivoModProduto"), {QStringLiteral("idxMotivoMovPrd")});

    b.table(QStringLiteral("tbInventarioFiscal")).progress(QStringLiteral("Criando: tbInventarioFiscal."))
        .cols({"Inventario varchar(10) NULL", "Data datetime NULL", "Empresa varchar(4) NULL",
               "Codigo varchar(20) NULL", "Produto varchar(250) NULL", "Qtd money NULL", "Und varchar(6) NULL",
               "Custo money NULL", "Venda money NULL", "TotCusto money NULL", "TotVenda money NULL",
               "ClassFiscal varchar(6) NULL"});

    b.table(QStringLiteral("tbInventarioEstoque")).progress(QStringLiteral("Criando tabela: tbInventarioEstoque."))
        .cols({"CODPRD varchar(20) NOT NULL", "CODLOJ varchar(4) NOT NULL", "DATA datetime NOT NULL",
               "QTD money NULL default 0", "PRECOCOMPRA money NOT NULL default 0", "MARGEM money NOT NULL default 0",
               "PRECOVENDA money NOT NULL default 0", "Codfab varchar(4) NULL", "Codmar varchar(4) NULL",
               "Codseg varchar(4) NULL", "Codgrp varchar(4) NULL", "Codlin varchar(6) NULL",
               "Codmod varchar(10) NULL", "Reffab varchar(60) NULL", "InventarioAberto bit NULL default 0"})
        .pk(QStringLiteral("PK_tbInventarioEstoque"),
            {QStringLiteral("CODPRD"), QStringLiteral("CODLOJ"), QStringLiteral("DATA")});

    b.table(QStringLiteral("tbProdutoPrecoAlterado")).progress(QStringLiteral("Criando Tabela de Log de Precos Alterados"))
        .cols({"Data datetime NULL", "idLoja varchar(4) NULL", "idLinha varchar(6) NULL", "idModelo varchar(6) NULL",
               "idProduto varchar(10) NULL", "CodBarra varchar(20) NULL", "PrecoVendaAnterior money NULL",
               "PrecoVenda money NULL", "PrecoVenda2Anterior money NULL", "PrecoVenda2 money NULL",
               "Responsavel varchar(30) NULL"});
}

} // namespace schema::fragments
