#include "schema/Catalogue.h"
#include "schema/catalogue/Fragments.h"

using namespace Qt::StringLiterals;

namespace schema::fragments {

// The fiscal area: monthly income statement, fiscal stock snapshot, the
// accountant, the NF-e and NFC-e documents with their items, the SPED
// inventory registers and the CT-e records. Each table carries the columns
// the later builds added or changed; the code tables are in
// FiscalCodeTables.cpp.
void fiscalTables(CatalogueBuilder& b)
{
    b.table(u"tbFiscalDRE"_s).progress(u"Criando tabela: tbFiscalDRE."_s)
        .cols({"idEmpresa int NOT NULL", "Mes int NOT NULL", "Ano int NOT NULL",
               "Item varchar(10) NOT NULL",
               "Descricao varchar(250) NOT NULL",
               "Valor money NULL default 0",
               "Perc money NULL default 0"})
        .pk(u"PK_tbFiscalDRE"_s, {u"idEmpresa"_s, u"Mes"_s, u"Ano"_s, u"Item"_s});

    b.table(u"tbFiscalEstoque"_s).progress(u"Criando tabela: tbFiscalEstoque."_s)
        .cols({"CODPRD varchar(20) NOT NULL",
               "CODLOJ varchar(4) NOT NULL",
               "DATA datetime NOT NULL",
               "QTD money NULL default 0",
               "PRECOCOMPRA money NOT NULL default 0",
               "MARGEM money NOT NULL default 0",
               "PRECOVENDA money NOT NULL default 0",
               // product classification copied from the product (build 420)
               "Codlin varchar(6) NULL",
               "Codfab varchar(4) NULL",
               "Codmar varchar(4) NULL",
               "Codseg varchar(4) NULL",
               "Codgrp varchar(4) NULL",
               "Codmod varchar(10) NULL",
               // build 500
               "Reffab varchar(60) NULL"})
        .pk(u"PK_tbFiscalEstoque"_s, {u"CODPRD"_s, u"CODLOJ"_s, u"DATA"_s});

    b.table(u"tbContabilista"_s).progress(u"Criando tabela: tbContabilista."_s)
        .cols({"idxcontab varchar(4) NOT NULL",
               "nome varchar(100) NOT NULL",
               "cpf varchar(11) NOT NULL",
               "crc varchar(15) NOT NULL",
               "cnpj varchar(14) NULL",
               "cep varchar(8) NULL",
               "endereco varchar(60) NULL",
               "num varchar(10) NULL",
               "compl varchar(60) NULL",
               "bairro varchar(60) NULL",
               "fone varchar(11) NULL",
               "fax varchar(11) NULL",
               "email varchar(200) NOT NULL",
               "cod_mun varchar(7) NULL"})
        .pk(u"PK_tbFiscalContabilista"_s, {u"idxcontab"_s});

    // NF-e header. Build 420 made CFOP_NFe nullable; build 1600 set the
    // key and recipient columns to their current lengths; builds 500 and
    // 2500 added the service tax and the XML text.
    b.table(u"tbNFe"_s).progress(u"Criando tabela: tbNFe."_s)
        .cols({"Doc_Emit varchar(20) NOT NULL",
               "Amb_NFe varchar(20) NOT NULL",
               "Ser_NFe varchar(3) NOT NULL",
               "Num_NFe varchar(9) NOT NULL",
               "Num_Doc varchar(10) NOT NULL",
               "Tip_Doc varchar(1) NOT NULL",
               "Cha_NFe varchar(50) NULL",
               "Emt_NFe datetime NULL",
               "CFOP_NFe varchar(4) NULL",
               "Tip_NFe varchar(20) NOT NULL",
               "Fin_NFe varchar(20) NOT NULL",
               "Alq_NFe varchar(3) NOT NULL",
               "Dst_NFe varchar(10) NOT NULL",
               "DOC_Dest varchar(14) NOT NULL",
               "UF_Dest varchar(2) NOT NULL",
               "Vlr_NFe money NULL default 0",
               "Total_Produtos money NULL default 0",
               "Desconto money NULL default 0",
               "Total_Nota money NULL default 0",
               "BCIcms money NULL default 0",
               "VLIcms money NULL default 0",
               "BCIcmsST money NULL default 0",
               "VLIcmsST money NULL default 0",
               "VLPis money NULL default 0",
               "VLCofins money NULL default 0",
               "VLFrete money NULL default 0",
               "VLSeguro money NULL default 0",
               "VLII money NULL default 0",
               "VLIPI money NULL default 0",
               "VLISS money NULL default 0",
               "VLOutros money NULL default 0",
               "Sit_Email bit NULL default 0",
               "Sit_NFe varchar(200) NULL",
               "Path_NFe varchar(200) NULL",
               "ValorIss money default 0",
               "XML text NULL"})
        .pk(u"PK_tbNFe"_s, {u"Doc_Emit"_s, u"Amb_NFe"_s, u"Ser_NFe"_s, u"Num_NFe"_s});

    // NF-e item. Build 420 narrowed the tax situations, build 500 the CST
    // and added NCM and CEST, build 1600 the cost price, build 2000 the
    // CFOP and the Simples Nacional share.
    b.table(u"tbNFeItem"_s).progress(u"Criando tabela: tbFiscalNFeItem."_s)
        .cols({"Doc_Emit varchar(20) NOT NULL",
               "Amb_NFe varchar(20) NOT NULL",
               "Ser_NFe varchar(3) NOT NULL",
               "Num_NFe varchar(9) NOT NULL",
               "Item int NOT NULL",
               "Codigo varchar(20) NOT NULL",
               "Barras varchar(20) NOT NULL",
               "Descricao varchar(250) NULL",
               "Und varchar(10) NOT NULL",
               "Qtd money NULL default 0",
               "Valor money NULL default 0",
               "Total money NULL default 0",
               "CST varchar(4) NULL",
               "Origem varchar(1) NULL",
               "cstII varchar(10) NULL",
               "II money NOT NULL default 0",
               "ValorII money NOT NULL default 0",
               "cstIPI varchar(3) NULL",
               "IPI money NOT NULL default 0",
               "ValorIPI money NOT NULL default 0",
               "cstIcms varchar(3) NULL",
               "Icms money NULL default 0",
               "ValorIcms money NULL default 0",
               "cstPis varchar(3) NULL",
               "Pis money NULL default 0",
               "ValorPis money NULL default 0",
               "cstCofins varchar(3) NULL",
               "Cofins money NULL default 0",
               "ValorCofins money NULL default 0",
               "Iss money NULL default 0",
               "ValorIss money NULL default 0",
               "csosn varchar(4) NULL",
               "PercDesc money NULL default 0",
               "ValorDesc money NULL default 0",
               "TpDesc varchar(1) NOT NULL",
               "NCM varchar(10)",
               "CEST varchar(10)",
               "Prccusto money default 0",
               "CFOP varchar(4) NULL",
               "percSimples money default 0",
               "valorSimples money default 0"})
        .pk(u"PK_tbNFeItem"_s, {u"Doc_Emit"_s, u"Amb_NFe"_s, u"Ser_NFe"_s, u"Num_NFe"_s, u"Item"_s});

    b.table(u"tbNFCe"_s).progress(u"Criando tabela: tbNFCe"_s)
        .cols({"DOC_EMIT varchar(20) NOT NULL",
               "AMBIENTE varchar(20) NOT NULL",
               "SERIE varchar(3) NOT NULL",
               "NUMNFCe varchar(9) NOT NULL",
               "NUMNFI varchar(6) NULL",
               "DATA datetime NULL",
               "IDCAIXA varchar(10) NULL",
               "IDOPERADOR varchar(10) NULL",
               "CFOP varchar(4) NULL",
               "VLR_BRUTO money NOT NULL default 0",
               "DESCONTO money NOT NULL default 0",
               "VLR_LIQUIDO money NOT NULL default 0",
               "VLR_PAGO money NOT NULL default 0",
               "TROCO money NOT NULL default 0",
               // SEFAZ's status code (cStat) and authorisation protocol (nProt)
               "STATUS varchar(3) NULL",
               "DOC_DEST varchar(20) NULL",
               "CHAVE_ACESSO varchar(50) NULL",
               "PROT_ACEITACAO varchar(20) NULL",
               "PROT_CANCEL varchar(20) NULL",
               "DATA_PROT_CANCEL datetime NULL",
               "JUSTIF_CANCEL varchar(255) NULL",
               "CONTINGENCIA char(1) NULL",
               "HORA varchar(8) NULL",
               "BC_ICMS money NOT NULL default 0",
               "VALOR_ICMS money NOT NULL default 0",
               "VALOR_PIS money NOT NULL default 0",
               "VALOR_COFINS money NOT NULL default 0",
               "VALOR_ISS money NOT NULL default 0",
               "QRCODE varchar(2048) NULL",
               "RETORNO varchar(255) NULL",
               "PATH varchar(200) NULL",
               "SITUACAO varchar(200) NULL",
               "TIPO varchar(20) NULL",
               "FINALIDADE varchar(20) NULL",
               "DATA_ENVIO datetime",
               "CODLOJ varchar(2) NULL",
               "DTANFI datetime NULL",
               "ACRESCIMO money default 0",
               "XML text NULL",
               "CNF varchar(8) NULL",
               // when the note's DANFCe went to the printer (empty: not yet)
               "DATA_IMPRESSAO datetime NULL",
               // 1 on the row whose note keeps its sale (core/NFCeNoteStates.h)
               "NOTA_VIVA smallint NULL"})
        .pk(u"PK_tbNFCe"_s, {u"DOC_EMIT"_s, u"AMBIENTE"_s, u"SERIE"_s, u"NUMNFCe"_s})
        // one sale, one note SEFAZ may hold
        .index(u"UQ_tbNFCe_NotaDaVenda"_s, {u"DOC_EMIT"_s, u"AMBIENTE"_s, u"CODLOJ"_s, u"NUMNFI"_s, u"DTANFI"_s}, true)
        .onlyWhere(u"NOTA_VIVA = 1"_s);

    b.table(u"tbNFCeItem"_s).progress(u"Criando tabela: tbNFCeItem."_s)
        .cols({"DOC_EMIT varchar(20) NOT NULL",
               "AMBIENTE varchar(20) NOT NULL",
               "SERIE varchar(3) NOT NULL",
               "NUMNFCe varchar(10) NOT NULL",
               "ITEM int NOT NULL",
               "CODLIN varchar(20) NULL",
               "CODPRD varchar(20) NULL",
               "QUANTIDADE money NOT NULL default 0",
               "VALOR money NOT NULL default 0",
               "UNIDADE varchar(6) NULL",
               "DESCRICAO varchar(250) NULL",
               "CST varchar(4) NULL",
               "CST_II varchar(10) NULL",
               "PERC_II money NOT NULL default 0",
               "VALOR_II money NOT NULL default 0",
               "CST_IPI varchar(10) NULL",
               "PERC_IPI money NOT NULL default 0",
               "VALOR_IPI money NOT NULL default 0",
               "CST_ICMS varchar(10) NULL",
               "PERC_ICMS money NOT NULL default 0",
               "VALOR_ICMS money NOT NULL default 0",
               "CST_PIS varchar(10) NULL",
               "PERC_PIS money NOT NULL default 0",
               "VALOR_PIS money NOT NULL default 0",
               "CST_COFINS varchar(10) NULL",
               "PERC_COFINS money NOT NULL default 0",
               "VALOR_COFINS money NOT NULL default 0",
               "PERC_ISS money NOT NULL default 0",
               "VALOR_ISS money NOT NULL default 0",
               "CSOSN varchar(4) NULL",
               "TOTAL_TRIBUTOS money NOT NULL default 0",
               "DESCONTO money NOT NULL default 0",
               "TPDESC varchar(1) NULL",
               "NCM varchar(10)",
               "CEST varchar(10)",
               "origem varchar(10)",
               "Prccusto money default 0",
               "CFOP varchar(4) NULL",
               "perc_simples money default 0",
               "valor_simples money default 0",
               "ACRESCIMO money default 0"})
        .pk(u"PK_tbNFCeItem"_s, {u"DOC_EMIT"_s, u"AMBIENTE"_s, u"SERIE"_s, u"NUMNFCe"_s, u"ITEM"_s});

    // SPED inventory registers (block H)
    b.table(u"tbFiscalInventario"_s).progress(u"Criando tabela: tbFiscalInventario."_s)
        .cols({"CNPJ_INV varchar(14) NOT NULL",
               "DT_INV datetime NOT NULL",
               "VL_INV money NOT NULL",
               "MOT_INV varchar(2) NOT NULL"})
        .pk(u"PK_tbFiscalInventario"_s, {u"CNPJ_INV"_s, u"DT_INV"_s})
        .foreignKey(u"FK_MOT_INV"_s, {u"MOT_INV"_s}, u"tbFiscalInventarioMotivo"_s, {u"MOT_INV"_s});

    b.table(u"tbFiscalInventarioItem"_s).progress(u"Criando tabela: tbFiscalInventarioItem."_s)
        .cols({"CNPJ_INV varchar(14) NOT NULL",
               "DT_INV datetime NOT NULL",
               "COD_ITEM varchar(60) NOT NULL",
               "UNID varchar(6) NOT NULL",
               "QTD decimal(18,2) NOT NULL",
               "VL_UNIT money NOT NULL",
               "VL_ITEM money NOT NULL",
               "IND_PROP varchar(1) NOT NULL",
               "COD_PART varchar(60) NULL",
               "TXT_COMPL varchar(200) NULL",
               "COD_CTA varchar(60) NULL",
               "VL_ITEM_IR money NULL"})
        .pk(u"PK_tbFiscalInventarioItem"_s, {u"CNPJ_INV"_s, u"DT_INV"_s, u"COD_ITEM"_s})
        .foreignKey(u"FK_IND_PROP"_s, {u"IND_PROP"_s}, u"tbFiscalInventarioPropriedade"_s, {u"IND_PROP"_s});

    b.table(u"tbFiscalInventarioComplementar"_s).progress(u"Criando tabela: tbFiscalInventarioComplementar."_s)
        .cols({"CNPJ_INV varchar(14) NOT NULL",
               "DT_INV datetime NOT NULL",
               "CST_ICMS varchar(3) NOT NULL",
               "BC_ICMS money NOT NULL",
               "VL_ICMS money NOT NULL"})
        .pk(u"PK_tbFiscalInventarioComplementar"_s, {u"CNPJ_INV"_s, u"DT_INV"_s, u"CST_ICMS"_s});

    // CT-e documents entered for the SPED file; its indicator tables are
    // with the code tables
    b.table(u"tbFiscalCTe"_s).progress(u"Criando tabela: tbFiscalCTe."_s)
        .cols({"Ind_Oper varchar(1) NOT NULL",
               "Ind_Emit varchar(1) NOT NULL",
               "Cod_Part varchar(60) NOT NULL",
               "Cod_Dest varchar(60) NOT NULL",
               "Cod_Mod varchar(2) NOT NULL",
               "Cod_Sit varchar(2) NOT NULL",
               "Ser varchar(4) NOT NULL",
               "Sub varchar(3) NULL",
               "Num_Doc varchar(9) NOT NULL",
               "Chv_CTe varchar(44) NULL",
               "Dt_Doc datetime NOT NULL",
               "Dt_A_P datetime NOT NULL",
               "Tp_CTe varchar(1) NULL",
               "CHV_CTE_REF varchar(44) NULL",
               "Cfop_CTe varchar(4) NOT NULL",
               "Cst_CTe varchar(4) NOT NULL",
               "Vl_Doc money NULL default 0",
               "Vl_Desc money NULL default 0",
               "Ind_Frt varchar(1) NOT NULL",
               "Vl_Serv money NULL default 0",
               "Vl_Bc_Icms money NULL default 0",
               "Alq_Icms money NULL default 0",
               "Vl_Icms money NULL default 0",
               "Vl_Nt money NULL default 0",
               "Cod_Inf varchar(6) NULL",
               "Cod_Cta varchar(60) NULL"})
        .pk(u"PK_tbFiscalCTe"_s, {u"Ind_Emit"_s, u"Cod_Part"_s, u"Cod_Mod"_s, u"Num_Doc"_s, u"Ser"_s, u"Cod_Dest"_s})
        .foreignKey(u"FK_Ind_Oper"_s, {u"Ind_Oper"_s}, u"tbFiscalCTeIndicadorOperacao"_s, {u"Ind_Oper"_s})
        .foreignKey(u"FK_Ind_Emit"_s, {u"Ind_Emit"_s}, u"tbFiscalCTeIndicadorEmitente"_s, {u"Ind_Emit"_s})
        .foreignKey(u"FK_Ind_Frt"_s, {u"Ind_Frt"_s}, u"tbFiscalCTeIndicadorFrete"_s, {u"Ind_Frt"_s})
        .foreignKey(u"FK_Tp_CTe"_s, {u"Tp_CTe"_s}, u"tbFiscalCTeTipo"_s, {u"Tp_CTe"_s});

    // The fiscal printer's Z reduction as the till reads it, one row per
    // store, till and movement day: its counters, and what the printer
    // totalled (the gross sale, the cancellations, discounts and increases
    // of ICMS, the totalisers of substitution, exemption and no incidence;
    // null on a row kept before the printers reported them). The SPED's
    // C405/C420 and the Sintegra's 60M/60A of the day take them.
    b.table(u"tbReducaoZ"_s).progress(u"Criando tabela: tbReducaoZ."_s)
        .cols({"Codloj varchar(2) NOT NULL",
               "Caixa varchar(3) NOT NULL",
               "DataMovimento datetime NOT NULL",
               "NumeroSerie varchar(20) NULL",
               "CRZ int NOT NULL",
               "CRO int NOT NULL",
               "COO int NOT NULL",
               "GrandeTotal money NOT NULL default 0",
               "DataReducao datetime NULL",
               "VendaBruta money NULL",
               "Cancelamentos money NULL",
               "Descontos money NULL",
               "Acrescimos money NULL",
               "SubstituicaoTributaria money NULL",
               "Isencao money NULL",
               "NaoIncidencia money NULL"})
        .pk(u"PK_tbReducaoZ"_s, {u"Codloj"_s, u"Caixa"_s, u"DataMovimento"_s});
    // The partial totalisers of the reduction's rates: one row per rate the
    // printer holds (its position, kind T ICMS or S ISS, percentage, total).
    b.table(u"tbReducaoZAliquota"_s).progress(u"Criando tabela: tbReducaoZAliquota."_s)
        .cols({"Codloj varchar(2) NOT NULL",
               "Caixa varchar(3) NOT NULL",
               "DataMovimento datetime NOT NULL",
               "Posicao int NOT NULL",
               "Tipo varchar(1) NOT NULL",
               "Aliquota money NOT NULL",
               "Total money NOT NULL default 0"})
        .pk(u"PK_tbReducaoZAliquota"_s, {u"Codloj"_s, u"Caixa"_s, u"DataMovimento"_s, u"Posicao"_s});

    // A purchase note imported from a supplier's NF-e whose authorisation
    // the file did not prove (no tax authority's protocol, SEFAZ not asked
    // or not confirming): "AUTORIZAÇÃO NÃO VERIFICADA: " and the reason,
    // until a consultation by the key confirms it; with what that
    // consultation asks: the note's key, the digest of its signed content,
    // the file's protocol number and the environment (tpAmb). Null on every
    // other note.
    b.table(u"Notven"_s)
        .cols({"AutorizacaoXml varchar(1000) NULL", "ChaveXml varchar(44) NULL", "DigestXml varchar(44) NULL",
               "ProtocoloXml varchar(15) NULL", "AmbienteXml varchar(1) NULL"})
        .index(u"IX_Notven_AutorizacaoXml"_s, {u"AutorizacaoXml"_s});
}

} // namespace schema::fragments
