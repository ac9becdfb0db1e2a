#include "schema/Catalogue.h"
#include "schema/catalogue/Fragments.h"

// The primary keys the main tables always end with, the bonus index, the
// indexes the programs' queries need and the views that reports and lookups
// read.

namespace schema::fragments {

namespace {
QString s(const char* t)
{
    return QString::fromUtf8(t);
}
} // namespace

void keysAndViews(CatalogueBuilder& b)
{
    struct Key { const char* progress; const char* table; const char* name; QStringList columns; };
    const Key keys[] = {
        {"Índice: Linhas.PK_Linhas", "Linhas", "PK_linhas", {s("Codlin")}},
        {"Índice: LinhasKit.PK_LinhasKit", "LinhasKit", "PK_linhaKits", {s("idProduto"), s("idInsumo")}},
        {"Índice: Modelo.PK_Modelo", "Modelo", "PK_modelo", {s("Codmod")}},
        {"Índice: Prodto.PK_Prodto", "Prodto", "PK_prodto", {s("Codprd")}},
        {"Índice: Estoq.PK_Estoq", "Estoq", "PK_estoq", {s("Codloj"), s("Codprd")}},
        {"Índice: tbInventario02.PK_tbInventario02", "tbInventario02", "PK_tbInventario02",
         {s("CODEMP"), s("DTAINV"), s("C_INV"), s("CODPRD")}},
        {"Índice: segmento.PK_Segmento", "Segmento", "PK_Segmento", {s("Codseg")}},
        {"Índice: segmento.PK_Grupos", "Grupos", "PK_grupos", {s("codgrp")}},
        {"Índice: fornecedor.PK_Fornecedor", "Fornecedor", "PK_fornecedor", {s("codforn")}},
        {"Índice: Marcas.PK_Marcas", "Marcas", "PK_Marcas", {s("Codmar")}},
        {"Índice: tbDistribuidor.PK_tbDistribuidor", "tbDistribuidor", "PK_tbDistribuidor", {s("codforn")}},
        {"Índice: tbConversaoUND.PK_tbConversaoUND", "tbConversaoUND", "PK_tbConversaoUnd", {s("Codigo"), s("Und")}},
        {"Índice: tbMovEstoq.PK_tbMovEstoq", "tbMovEstoq", "PK_tbMovEstoq", {s("id_Mov"), s("Codemp")}},
        {"Índice: Clientes.PK_Clientes", "Clientes", "PK_Clientes", {s("Codcli")}},
        {"Índice: Notven.PK_Notven", "Notven", "PK_Notven", {s("CODLOJ"), s("DTANFI"), s("NUMNFI"), s("STATUS")}},
        {"Índice: iteven.PK_Iteven", "Iteven", "PK_Iteven",
         {s("CODLOJ"), s("DTASAI"), s("NUMNFI"), s("Status"), s("ITENS"), s("CODPRD")}},
        {"Índice: Notven3.PK_Notven3", "Notven3", "PK_Notven3", {s("CODLOJ"), s("DTANFI"), s("NUMNFI"), s("ITEM"), s("CODOPE")}},
        {"Índice: tbPedidos01.PK_tbPedidos01", "tbPedidos01", "PK_tbPedidos01", {s("Numped")}},
        {"Índice: tbPlanoContas.Codigo", "tbPlanoContas", "PK_tbPlanoContas", {s("Codigo")}},
        {"Índice: tbMovCaixaEmpresa.CodCaixa", "tbMovCaixaEmpresa", "PK_tbMovCaixaEmpresa", {s("Codcaixa"), s("Numlan")}},
        {"Índice: Duppag.idxctp", "Duppag", "PK_Duppag", {s("idxctp")}},
        {"Índice: tbContas00.idxcr0", "tbContas00", "PK_tbContas00", {s("idxcr0")}},
        {"Índice: tbContas01.idxcr1", "tbContas01", "PK_tbContas01", {s("idxcr1")}},
        {"Índice: tbMovCaixaLoja.PK", "tbMovCaixaLoja", "PK_tbMovCaixaLoja", {s("Codemp"), s("Numdoc")}},
        {"Índice: tbNFe.PK", "tbNFe", "PK_tbNFe", {s("Doc_Emit"), s("Amb_NFe"), s("Ser_NFe"), s("Num_NFe")}},
        {"Índice: tbNFeItem.PK", "tbNFeItem", "PK_tbNFeItem", {s("Doc_Emit"), s("Amb_NFe"), s("Ser_NFe"), s("Num_NFe"), s("Item")}},
        {"Índice: tbNFCe.PK", "tbNFCe", "PK_tbNFCe", {s("doc_emit"), s("ambiente"), s("serie"), s("numnfce")}},
        {"Índice: tbNFCeItem.PK", "tbNFCeItem", "PK_tbNFCeItem", {s("doc_emit"), s("ambiente"), s("serie"), s("numnfce"), s("item")}},
        {"Índice: Natureza.PK", "Natureza", "PK_Natureza", {s("CFOP")}},
        {"Índice: tbEscolarContatoAluno.PK_tbEscolarContatoAluno", "tbEscolarContatoAluno", "PK_tbEscolarContatoAluno",
         {s("idContato")}},
    };
    for (const Key& k : keys)
        b.table(s(k.table), Origin::Defined).pk(s(k.name), k.columns);

    b.table(s("tbClienteBonus"), Origin::Defined)
        .index(s("IX_tbClienteBonus_IDEstab_Codcli_Numdoc_Dtadoc"), {s("IdEstab"), s("idCliente"), s("idDoc"), s("Datadoc")});
    // products are looked up by their internal id as well as by bar code
    b.table(s("Prodto"), Origin::Defined).index(s("IX_Prodto_Cod_Produto"), {s("Cod_Produto")});
    // and by the bar code of their box (the till's item entry)
    b.table(s("Prodto"), Origin::Defined).index(s("IX_Prodto_CodbarraCaixa"), {s("CodbarraCaixa")});
    // the indexes the programs' queries need, so their cost does not grow
    // with the catalogue or the history: the products of a line (product
    // lists and searches), a product's stock rows of every store (lists of
    // store patterns), the documents of a period in every store (sale-notes
    // list, numbering), the till's work rows and payments of a sale
    b.table(s("Prodto"), Origin::Defined).index(s("IX_Prodto_Codlin"), {s("Codlin")});
    // a line by its bar code (product searches)
    b.table(s("Linhas"), Origin::Defined).index(s("IX_Linhas_Codprd"), {s("Codprd")});
    b.table(s("Estoq"), Origin::Defined).index(s("IX_Estoq_Codprd"), {s("Codprd")});
    b.table(s("Notven"), Origin::Defined).index(s("IX_Notven_Dtanfi"), {s("Dtanfi")});
    // a store's pending notes (the reserved stock of the product searches),
    // and its latest note of a kind (the numbering's year)
    b.table(s("Notven"), Origin::Defined).index(s("IX_Notven_Codloj_Status_Cupom"), {s("Codloj"), s("Status"), s("Cupom")});
    b.table(s("Notven"), Origin::Defined).index(s("IX_Notven_Codloj_Status_Dtanfi"), {s("Codloj"), s("Status"), s("Dtanfi")});
    // a seller's documents of a period (the commission reports, by seller):
    // the seller's own, not every seller's documents of the period for each
    b.table(s("Notven"), Origin::Defined).index(s("IX_Notven_Codven_Dtanfi"), {s("Codven"), s("Dtanfi")});
    // the sold items of a period still without their manufacturer's
    // reference (the products ranking fills them from their products before
    // it ranks): those alone, by day, not every item of the period
    b.table(s("Iteven"), Origin::Defined)
        .index(s("IX_Iteven_DTASAI_SemReffab"), {s("DTASAI")})
        .onlyWhere(s("Reffab IS NULL OR Reffab = ''"));
    // the campaigns that name a product (item entry asks it of every item)
    b.table(s("tbCampanhaItens"), Origin::Defined).index(s("IX_tbCampanhaItens_IdProduto"), {s("IdProduto")});
    // the sold items of the open pre-sales, kept by the notes' and items'
    // own writes (schema::procedures::InstallPresaleReservation): what a
    // product has reserved in a store is read by the product, whatever the
    // number of pre-sales open, from the index alone (the note left out and
    // the quantity are in it: the product's rows are not visited one by one)
    b.table(s("tbReservaPreVenda"), Origin::Defined)
        .cols({"Codloj varchar(2) NOT NULL", "Dtanfi datetime NOT NULL", "Numnfi varchar(10) NOT NULL", "Status int NOT NULL",
               "ITENS money NOT NULL", "Codprd varchar(20) NOT NULL", "Quanti money"})
        .pk(s("PK_tbReservaPreVenda"), {s("Codloj"), s("Dtanfi"), s("Numnfi"), s("Status"), s("ITENS"), s("Codprd")})
        .index(s("IX_tbReservaPreVenda_Codloj_Codprd_Quanti"), {s("Codloj"), s("Codprd"), s("Numnfi"), s("Quanti")});
    // a till's latest note of a kind (its numbering), by day and number: the
    // first row of the index, not every note the store's tills wrote that day
    b.table(s("Notven"), Origin::Defined)
        .index(s("IX_Notven_Codloj_Status_Terminal_Dtanfi_Numnfi"),
               {s("Codloj"), s("Status"), s("Terminal"), s("Dtanfi"), s("Numnfi")});
    // a note by its number first (every item's reservation on PostgreSQL,
    // schema::procedures::InstallPresaleReservation): the number's few notes
    // of the years and stores, the rest of the key and what makes a note
    // pending in the index, so the item's note is told from them without
    // reading the notes themselves
    b.table(s("Notven"), Origin::Defined)
        .index(s("IX_Notven_Numnfi_Dtanfi_Codloj_Status_Cupom_Cancelado"),
               {s("Numnfi"), s("Dtanfi"), s("Codloj"), s("Status"), s("Cupom"), s("Cancelado")});
    // the products of a model and the models of a line (clothing searches)
    b.table(s("Prodto"), Origin::Defined).index(s("IX_Prodto_CodMod"), {s("CodMod")});
    b.table(s("Modelo"), Origin::Defined).index(s("IX_Modelo_Codlin"), {s("Codlin")});
    // a cart's lines, and its highest line (the next line's number) read as
    // the index's last entry of the session, not by reading every line of
    // the cart at each item keyed
    b.table(s("Orc2"), Origin::Defined)
        .index(s("IX_Orc2_sessao_terminal_item"), {s("sessao"), s("terminal"), s("item")})
        .replacing(s("IX_Orc2_sessao"));
    // the lines of any cart left without a product (the cart's totals purge
    // them every time): found through the index, not by reading every
    // till's lines and those they left behind; and what a cart holds of a
    // product (item entry's stock check) among that product's lines alone
    b.table(s("Orc2"), Origin::Defined)
        .index(s("IX_Orc2_codprd_sessao_terminal"), {s("codprd"), s("sessao"), s("terminal")})
        .replacing(s("IX_Orc2_codprd"));
    // each cart's version: bumped by every write of its lines (the triggers
    // of schema::procedures::InstallCartVersion, inside the writing
    // statement), so a till tells whether the cart it knows is still the
    // session's by one read of the key; never removed, so a version never
    // comes back
    b.table(s("tbVersaoCarrinho"), Origin::Defined)
        .cols({"terminal varchar(10) NOT NULL", "sessao varchar(20) NOT NULL", "Versao bigint NOT NULL default 0"})
        .pk(s("PK_tbVersaoCarrinho"), {s("terminal"), s("sessao")});
    // the codes the catalogue holds inactive, kept by the writes of the
    // products, models and lines (schema::procedures::InstallInactiveCodes,
    // inside the writing statement): item entry reads a code's row by its key
    b.table(s("tbCodigoInativo"), Origin::Defined)
        .cols({"Codigo varchar(20) NOT NULL"})
        .pk(s("PK_tbCodigoInativo"), {s("Codigo")});
    // each product's line (its model's, else its own) and whether its
    // model's reference or its size marks it inactive, kept by the same
    // writes: a line code's answer reads the line's products by this index
    // instead of going through them all
    b.table(s("tbProdutoLinha"), Origin::Defined)
        .cols({"Codprd varchar(20) NOT NULL", "Codlin varchar(6)", "Marcado smallint NOT NULL"})
        .pk(s("PK_tbProdutoLinha"), {s("Codprd")})
        .index(s("IX_tbProdutoLinha_Codlin_Marcado"), {s("Codlin"), s("Marcado")});
    b.table(s("tbPagamento"), Origin::Defined).index(s("IX_tbPagamento_idSessao"), {s("idSessao"), s("idTerminal")});
    // the searches by part of a name: customers, and products by the name
    // of their line
    b.table(s("Clientes"), Origin::Defined).textIndex(s("Nomcli"));
    // the customers changed in a period (the data-movement export), read
    // in their order: without it every customer of the chain was read and
    // the period's sorted in memory (SQLite's sorter keeps its runs in
    // memory here), a few hundred bytes for each
    b.table(s("Clientes"), Origin::Defined).index(s("IX_Clientes_Dtaatu"), {s("Dtaatu")});
    b.table(s("Linhas"), Origin::Defined).textIndex(s("Nomlin"));

    b.view(s("ViewItensPedidos"),
           s("SELECT P2.Numped, P2.Dtaped, P2.Codemp, P2.Item, P2.Codprd, P2.Desprd, P2.Reffab, P2.Descor, P2.Desmaterial, "
             "P2.DesSolado, P2.DesTaloneira, P2.DesPalmilha, P2.DesCorForro, P2.CodGrade, P2.Qtdped, P2.Und, P2.Qtdent, "
             "P2.Prccom, P2.DescItem, P2.PrcTotal, P2.Tam01, P2.Tam02, P2.Tam03, P2.Tam04, P2.Tam05, P2.Tam06, P2.Tam07, "
             "P2.Tam08, P2.Tam09, P2.Tam10, P2.Tam11, P2.Tam12, P2.Tam13, P2.Tam14, P2.Tam15, P2.Tam16, P2.Tam17, P2.Tam18, "
             "P2.Tam19, P2.Tam20, E.Atual, E.Minimo, E.Maximo, E.Face "
             "FROM tbPedidos02 P2 INNER JOIN tbPedidos01 P1 ON P1.Numped = P2.Numped "
             "LEFT JOIN Estoq E ON E.Codprd = P2.Codprd AND E.Codloj = substr(P1.Codemp, 3, 2)"));
    b.view(s("VqrFiltroCadastro"),
           s("SELECT P.Codprd, P.Cod_Produto, P.Codtam, P.Dtaatu, l.Codlin, l.Nomlin, l.Und, m.CodMod, 1 AS QTD, m.Reffab, "
             "m.Descor, e.PrecoCompra, e.PrecoVenda, e.Atual, e.Margem, e.Codloj, P.Icms, P.CSTICMS, P.Ipi, P.Iss, "
             "mr.Descri AS marca, s.Nomseg, g.DESGRP, e.PrecoCompra AS Prccus, "
             "l.Nomlin || ' ' || l.Reffab || ' ' || mr.Descri AS Produto "
             "FROM prodto P INNER JOIN Estoq e ON e.Codprd = P.Codprd INNER JOIN modelo m ON m.CodMod = P.CodMod "
             "INNER JOIN linhas l ON l.Codlin = m.Codlin INNER JOIN marcas mr ON mr.Codmar = l.Codmar "
             "INNER JOIN segmento s ON s.Codseg = l.Codseg INNER JOIN Grupos g ON g.Codgrp = l.Codgrp"));
    b.view(s("VqrFiltroCadastroDetalhado"),
           s("SELECT P.Codprd, P.Cod_Produto, P.Codtam, P.Dtaatu, l.Codlin, l.Nomlin, 1 AS Qtd, l.Und, m.CodMod, m.Reffab, "
             "m.Descor, e.PrecoCompra, s.Nomseg, e.PrecoVenda, e.Atual, e.Codloj, P.Icms, P.CSTICMS, P.Ipi, P.Iss, "
             "g.DESGRP, e.Margem, mr.Descri AS marca, "
             "l.Nomlin || ' ' || m.Reffab || ' ' || m.Descor || ' ' || P.Codtam || ' ' || mr.Descri AS Produto "
             "FROM prodto P LEFT JOIN Estoq e ON e.Codprd = P.Codprd INNER JOIN modelo m ON m.CodMod = P.CodMod "
             "INNER JOIN linhas l ON l.Codlin = m.Codlin INNER JOIN marcas mr ON mr.Codmar = l.Codmar "
             "INNER JOIN segmento s ON s.Codseg = l.Codseg INNER JOIN Grupos g ON g.Codgrp = l.Codgrp"));
    b.view(s("vqrProdutos"),
           s("SELECT L.Codlin, L.Nomlin, L.Reffab AS Apresentacao, L.Und, L.Codprd, E.PrecoCompra, E.PrecoVenda, E.Atual, "
             "E.Margem, L.Nomlin || ' ' || L.Reffab AS Produto FROM linhas L LEFT JOIN Estoq E ON E.Codprd = L.Codprd"));
    b.view(s("vwPrecoporCliente"),
           s("SELECT P.Codcli, P.Codlin, L.Nomlin, E.Atual, E.Codloj, L.Und, P.PrecoVenda FROM tbPrecoporCliente P "
             "INNER JOIN Linhas L ON L.Codlin = P.Codlin INNER JOIN Estoq E ON P.Codlin = E.Codlin"));
    b.view(s("ViewItensInventario"),
           s("SELECT Cod_Produto, C_INV, CODEMP, DTAINV, CODLIN, CODMOD, CODTAM, CODPRD, QTD, QTD_SIS, UND, Prccus, Prcven, "
             "DESPRD, STATUS, NOMERESP, Observacao, QTD - QTD_SIS AS QTDDIF, QtdDifAnterior, idInvAnterior FROM tbInventario02"));
}

} // namespace schema::fragments
