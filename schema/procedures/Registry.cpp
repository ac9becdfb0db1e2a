// The routines by name: their declared parameters and the dispatch of
// procedures::call.

#include "schema/procedures/Procedures.h"
#include "schema/procedures/Support.h"

#include <QHash>

#include <functional>

using namespace Qt::StringLiterals;

namespace schema::procedures {

namespace detail {

namespace {

// One hand-written entry of the list below. It only describes a routine; the code that runs it
// sits in handlers(), and the two are joined by nothing but the name compared in lower case.
struct Declaration {
    // Kept in its declared mixed case because routineNames() hands it out unchanged. Lookups lower
    // it first, so the case matters for display and not for finding the routine.
    QString name;
    // Plain text, not a parsed structure. call() does not consult it: the parameter map goes to
    // the routine as it came, without a check for absent names or a conversion to the declared
    // types.
    QStringList parameters;
};

// The source for the routines that are not in the report lists. A new routine needs an entry here
// and a handler under the lower-case name. With the entry alone, names() would list it and call()
// would throw; with the handler alone, call() would run it but names() would omit it and
// declaredParameters() would return an empty list. Neither mismatch is caught by the compiler.
const QList<Declaration>& declarationList()
{
    // Built on the first call and constant afterwards. Take care when copying between entries that
    // look alike, because order and width differ. Sp_Insert_Produtos_Simples has DesPad, DesMax,
    // Comissao after Precovenda, while Sp_Update_Produtos_Simples has Comissao, DesMax, DesPad.
    // Codloj is varchar(4) in sp_IDNota and varchar(2) in sp_inotven. The Cerealista pair adds
    // PesoBruto and PesoLiquido just before Dtaatu, which the Simples pair does not have.
    static const QList<Declaration> list = {
        // Declared parameters of each routine, in their declared order: "name type".
        {u"sp_IDNota"_s, {
            "Status int", "Ano varchar(4)", "Codloj varchar(4)", "Terminal varchar(4)",
        }},
        {u"sp_inotven"_s, {
            "NumNfi varchar(6)", "Tipo int", "Dtanfi datetime", "Dtamov datetime", "HorVen varchar(8)", "Qtdite int",
            "Vlrnfi money", "Vlrtab money", "Codven varchar(5)", "Codcai varchar(5)", "Codloj varchar(2)",
            "Codcli varchar(10)", "Percen money", "Numpar int", "Descon money", "Acrescimo money", "Codcaixa varchar(2)",
            "Status int", "TIPO_NOTA varchar(1)", "Aprazo bit", "Codass varchar(6)", "CODOPE varchar(7)",
            "ValIcmFonte money", "NumeroNF varchar(10)", "EMITIDO bit", "Selo varchar(10)", "BcIcms money", "VICMS money",
            "BCICMSSUB money", "VICMSSUB money", "ICMS money", "TipNatureza varchar(10)", "TROCA bit", "CUPOM bit",
            "Transferencia bit", "ValBaseReduz bit", "Dtaent datetime", "Serie varchar(2)", "SbSerie varchar(5)", "TOC int",
            "TERMINAL varchar(2)", "DatEntrega datetime", "HorEntrega varchar(5)", "IDEntregador varchar(6)",
            "TxEntrega money", "EndEntrega varchar(50)", "BaiEntrega varchar(30)", "RefEntrega varchar(50)",
            "StatusEntrega int", "InfAdicional1 varchar(150)", "InfAdicional2 varchar(50)", "InfAdicional3 varchar(50)",
            "InfAdicional4 varchar(50)", "InfAdicional5 varchar(50)", "ObsRecupe varchar(50)", "TipoVenda varchar(7)",
            "Placa varchar(10)", "UF_Placa varchar(2)", "KmVeiculo money", "RespCancel varchar(50)", "VlrRevenda money",
            "VlrBaseFidelidade money", "AliqFidelidade money", "VlrCreditoFidelidade money", "idRevendedor varchar(10)",
        }},
        {u"Sp_Insert_Notven"_s, {
            "NumNfi varchar(6)", "Tipo int", "Dtanfi datetime", "Dtamov datetime", "HorVen varchar(8)", "Qtdite int",
            "Vlrnfi money", "Vlrtab money", "Codven varchar(5)", "Codcai varchar(5)", "Codloj varchar(2)",
            "Codcli varchar(10)", "Numpar int", "Descon money", "Acrescimo money", "Codcaixa varchar(2)", "Status int",
            "TIPO_NOTA varchar(1)", "Aprazo bit", "Codass varchar(6)", "CODOPE varchar(7)", "ValIcmFonte money",
            "NumeroNF varchar(10)", "EMITIDO bit", "Selo varchar(10)", "BcIcms money", "VICMS money", "BCICMSSUB money",
            "VICMSSUB money", "ICMS money", "TipNatureza varchar(10)", "TROCA bit", "CUPOM bit", "Transferencia bit",
            "ValBaseReduz bit", "Dtaent datetime", "Serie varchar(2)", "SbSerie varchar(5)", "TOC int",
            "TERMINAL varchar(2)", "DatEntrega datetime", "HorEntrega varchar(5)", "IDEntregador varchar(6)",
            "EndEntrega varchar(50)", "BaiEntrega varchar(30)", "RefEntrega varchar(50)", "StatusEntrega int",
            "InfAdicional1 varchar(50)", "InfAdicional2 varchar(50)", "InfAdicional3 varchar(50)",
            "InfAdicional4 varchar(50)", "InfAdicional5 varchar(50)", "VlrRevenda money", "VlrBaseFidelidade money",
            "AliqFidelidade money", "VlrCreditoFidelidade money", "idRevendedor varchar(10)", "TipoVenda varchar(7)",
        }},
        {u"Sp_Insert_iteven"_s, {
            "NUMNFI varchar(6)", "ITENS money", "CODPRD varchar(20)", "DTASAI datetime", "CODLIN varchar(6)",
            "CODTAM varchar(30)", "DESPRD varchar(150)", "PRCVEN money", "CODLOJ varchar(2)", "QUANTI money",
            "ITEPAG varchar(1)", "ENTSAI varchar(1)", "UND varchar(2)", "PRECOTOTAL money", "DESCITEM money",
            "REFERENCIA varchar(30)", "TPBASE bit", "CODIGOPADRAO varchar(10)", "Simbolo varchar(3)", "ICMS money",
            "SITTRIB varchar(2)", "COMISSAO money", "STATUS int",
        }},
        {u"sp_Insert_Documento"_s, {
            "idDoc varchar(6)", "Tipo int", "dtDoc datetime", "Dtamov datetime", "HorVen varchar(8)", "Qtdite int",
            "Vlrnfi money", "Vlrtab money", "Codven varchar(5)", "Codcai varchar(5)", "idLoja varchar(2)",
            "idCliente varchar(10)", "Percen money", "Numpar int", "Descon money", "Acrescimo money", "Codcaixa varchar(2)",
            "tpDoc int", "TIPO_NOTA varchar(1)", "Aprazo bit", "Codass varchar(6)", "CODOPE varchar(7)", "ValIcmFonte money",
            "NumeroNF varchar(10)", "EMITIDO bit", "Selo varchar(10)", "BcIcms money", "VICMS money", "BCICMSSUB money",
            "VICMSSUB money", "ICMS money", "TipNatureza varchar(10)", "TROCA bit", "CUPOM bit", "Transferencia bit",
            "ValBaseReduz bit", "Dtaent datetime", "DatEntrega datetime", "HorEntrega varchar(5)", "IDEntregador varchar(6)",
            "TxEntrega money", "EndEntrega varchar(50)", "BaiEntrega varchar(30)", "RefEntrega varchar(50)",
            "StatusEntrega int", "InfAdicional1 varchar(150)", "InfAdicional2 varchar(50)", "InfAdicional3 varchar(50)",
            "InfAdicional4 varchar(50)", "InfAdicional5 varchar(50)", "ObsRecupe varchar(50)", "TipoVenda varchar(7)",
            "Placa varchar(10)", "UF_Placa varchar(2)", "KmVeiculo money", "RespCancel varchar(50)", "ITEPAG varchar(1)",
            "lPede_Comissao_Vendedor bit", "rComissao_Vendedor money", "idpedidodevolvido varchar(6)",
            "dtpedidodevolvido datetime", "ljpedidodevolvido varchar(2)", "idSessao varchar(20)", "idTerminal varchar(2)",
            "nmResponsavel varchar(50)", "nmAplicativo varchar(20)", "Computador varchar(150)", "IP varchar(25)",
        }},
        {u"sp_Insert_Pagamento"_s, {
            "idCliente varchar(10)", "idDoc varchar(10)", "dtDoc datetime", "idLoja varchar(4)", "idSessao varchar(20)",
            "idTerminal varchar(2)", "nmResponsavel varchar(50)", "nmAplicativo varchar(20)", "Computador varchar(150)",
            "IP varchar(25)", "Automatico bit",
        }},
        {u"spMovimentaEstoque"_s, {
            "idLoja varchar(4)", "idOrigem varchar(4)", "idDestino varchar(4)", "idDoc varchar(10)", "dtDoc datetime",
            "tpDoc int", "nmDoc varchar(20)", "tpOperacao varchar(1)", "AjustarPreco bit", "AlterarPrecoTodasLojas bit",
            "nmResponsavel varchar(50)", "StatusEntrega int", "nmAplicativo varchar(20)", "Terminal varchar(4)",
            "Computador varchar(150)", "IP varchar(25)", "Padrao int",
        }},
        {u"sp_Finalizacao_Documento"_s, {
            "idDoc varchar(6)", "idLoja varchar(2)", "dtDoc datetime", "tpDoc int", "Tipo int", "Dtamov datetime",
            "HorVen varchar(8)", "Qtdite int", "Vlrnfi money", "Vlrtab money", "Codven varchar(5)", "Codcai varchar(5)",
            "idCliente varchar(10)", "Percen money", "Numpar int", "Descon money", "Acrescimo money", "Codcaixa varchar(2)",
            "TIPO_NOTA varchar(1)", "Aprazo bit", "Codass varchar(6)", "CODOPE varchar(7)", "ValIcmFonte money",
            "NumeroNF varchar(10)", "EMITIDO bit", "Selo varchar(10)", "BcIcms money", "VICMS money", "BCICMSSUB money",
            "VICMSSUB money", "ICMS money", "TipNatureza varchar(10)", "TROCA bit", "CUPOM bit", "Transferencia bit",
            "ValBaseReduz bit", "Dtaent datetime", "DatEntrega datetime", "HorEntrega varchar(5)", "IDEntregador varchar(6)",
            "TxEntrega money", "EndEntrega varchar(50)", "BaiEntrega varchar(30)", "RefEntrega varchar(50)",
            "StatusEntrega int", "InfAdicional1 varchar(150)", "InfAdicional2 varchar(50)", "InfAdicional3 varchar(50)",
            "InfAdicional4 varchar(50)", "InfAdicional5 varchar(50)", "ObsRecupe varchar(50)", "TipoVenda varchar(7)",
            "Placa varchar(10)", "UF_Placa varchar(2)", "KmVeiculo money", "RespCancel varchar(50)", "ITEPAG varchar(1)",
            "lPede_Comissao_Vendedor bit", "rComissao_Vendedor money", "idpedidodevolvido varchar(6)",
            "dtpedidodevolvido datetime", "ljpedidodevolvido varchar(2)", "idSessao varchar(20)", "idTerminal varchar(2)",
            "nmResponsavel varchar(50)", "nmAplicativo varchar(20)", "Computador varchar(150)", "IP varchar(25)",
            "Aprazo to", "IP in", "idOrigem varchar(4)", "idDestino varchar(4)", "nmDoc varchar(20)",
            "tpOperacao varchar(1)", "AjustarPreco bit", "AlterarPrecoTodasLojas bit", "Ano varchar(4)", "Checkout bit",
            "Prevenda bit", "Automatico bit", "BaixaEstoque bit", "Padrao bit",
        }},
        {u"Sp_Cancela_Nota_IMP"_s, {
            "NumNfi varchar(6)", "Dtanfi datetime", "Codloj varchar(4)", "Status int", "DataCancel datetime",
            "HoraCancel varchar(10)", "RespCancel varchar(30)", "MOTIVCANCEL varchar(250)", "Padrao int",
        }},
        {u"Sp_Insert_TOrcTemp"_s, {
            "NumNfi varchar(6)", "Data datetime", "Loja varchar(2)", "CodCli varchar(10)",
        }},
        {u"Sp_Update_Titulo_Recebido"_s, {
            "Tipo bit", "idxCR int", "Dtapag datetime", "DiasAtrazo int", "Desconto money", "Juros money", "JurosDia money",
            "TotJuros money", "Protesto money", "Vlrpag money", "Vlrpag2 money", "Codpag varchar(50)", "Codpag2 varchar(50)",
            "Numdoc1 varchar(50)", "Numdoc2 varchar(50)", "Vlrdoc1 money", "Vlrdoc2 money", "NumLanCaixa1 varchar(50)",
            "NumLanCaixa2 varchar(50)", "ObsTitulo varchar(250)", "ObsMovCaixa varchar(120)", "NomCli varchar(50)",
            "NumLote varchar(50)", "NumParc varchar(50)", "Venc varchar(50)", "Numdoc varchar(50)", "Codemp varchar(50)",
            "Dtamov datetime", "Hormov varchar(50)", "Operador varchar(50)", "Tipmov varchar(50)", "Codope varchar(50)",
            "Valor money", "Codcaixa varchar(50)", "Conta varchar(50)", "IDOperador varchar(50)", "Estornado bit",
            "RemessaParaCentral bit", "Suprimento bit", "RegistradoFinanceiro bit", "Descri varchar(250)", "VlrDebito money",
            "VlrCredito money", "VlrSaldoAtual money", "VlrSaldoAnt money", "Responsavel varchar(50)",
            "nmAplicativo varchar(20)", "Terminal varchar(4)", "Computador varchar(150)", "IP varchar(25)", "Padrao int",
        }},
        {u"Sp_Insert_Produtos_Simples"_s, {
            "Tipo varchar(1)", "Codlin varchar(6)", "Nomlin varchar(100)", "Apresen varchar(100)",
            "Reffabsimilar varchar(20)", "Origem varchar(1)", "Und varchar(6)", "NCM varchar(30)", "ObsLinha varchar(255)",
            "Endereco varchar(50)", "Codmar varchar(4)", "Codseg varchar(4)", "Codgrp varchar(4)", "Codprd varchar(20)",
            "CodBarraCaixa varchar(20)", "Fracao money", "QtdCaixa money", "Estoque money", "Minimo money", "Maximo money",
            "Face money", "tpBase bit", "formula bit", "liberado bit", "Usocon bit", "Premio bit", "Napuracao bit",
            "Controlado bit", "Fracionado bit", "Balanca bit", "Promocao bit", "informarCRM bit", "Grade bit",
            "DecomporNaVenda bit", "II money", "Ipi money", "Icms money", "Pis money", "Iss money", "STrib varchar(3)",
            "TipoIcms varchar(3)", "tipoPis varchar(3)", "Precocompra money", "Margem money", "Precovenda money",
            "DesPad money", "DesMax money", "Comissao money", "PrecoInicial money", "Precocompra2 money", "Margem2 money",
            "Precovenda2 money", "DesPad2 money", "DesMax2 money", "Comissao2 money", "Margem3 money", "Precovenda3 money",
            "Desconto3 money", "Comissao3 money", "Margem4 money", "Precovenda4 money", "Desconto4 money", "Comissao4 money",
            "Dtaatu datetime", "Codloj varchar(2)", "Incentivo money", "DescComercial money", "CredIcms money",
            "AntIcms money", "SubstIcms money", "CredPis money", "CredCofins money", "Suframa money",
            "PrecoInventario money", "Frete money", "FreteREG money", "CustoFinanceiro money", "PrecoAquisicao money",
            "Cofins money", "Irpj money", "Cssl money", "simples money", "TotalImpostos money", "CustoAdm money",
            "CustoCartao money", "Lucro money", "Tabela money", "PrecoSemLucro money", "PrecoComLucro money",
            "CadTodasLojas bit", "aplicacao text", "localFotoLinha varchar(255)", "fotoCaminho varchar(255)", "Servico bit",
            "CSTOrigem varchar(1)", "CSTIcms varchar(2)", "CSTIPI varchar(2)", "CSTPis varchar(2)", "CSTCofins varchar(2)",
            "CSOSN varchar(4)", "CEST varchar(7)", "QtdDiasVenc integer", "RedBase money", "nmResponsavel varchar(50)",
            "nmAplicativo varchar(20)", "Terminal varchar(4)", "Computador varchar(150)", "IP varchar(25)",
        }},
        {u"Sp_Update_Produtos_Simples"_s, {
            "Codlin varchar(6)", "Nomlin varchar(100)", "Apresen varchar(100)", "Reffabsimilar varchar(20)",
            "Origem varchar(1)", "Und varchar(6)", "NCM varchar(30)", "ObsLinha varchar(255)", "Endereco varchar(50)",
            "Codmar varchar(4)", "Codseg varchar(4)", "Codgrp varchar(4)", "Codprd varchar(20)", "CodBarraCaixa varchar(20)",
            "Fracao money", "QtdCaixa money", "Estoque money", "Minimo money", "Maximo money", "Face money", "tpBase bit",
            "Formula bit", "Liberado bit", "Usocon bit", "Premio bit", "Napuracao bit", "Controlado bit", "Fracionado bit",
            "Balanca bit", "Promocao bit", "InformarCRM bit", "Grade bit", "DecomporNaVenda bit", "II money", "Ipi money",
            "Icms money", "Pis money", "Iss money", "STrib varchar(3)", "TipoIcms varchar(3)", "TipoPis varchar(3)",
            "Precocompra money", "Margem money", "Precovenda money", "Comissao money", "DesMax money", "DesPad money",
            "PrecoInicial money", "Precocompra2 money", "Margem2 money", "Precovenda2 money", "Comissao2 money",
            "DesMax2 money", "DesPad2 money", "Margem3 money", "Precovenda3 money", "Desconto3 money", "Comissao3 money",
            "Margem4 money", "Precovenda4 money", "Desconto4 money", "Comissao4 money", "Dtaatu datetime",
            "Codloj varchar(2)", "Tipo varchar(1)", "Incentivo money", "DescComercial money", "CredIcms money",
            "AntIcms money", "SubstIcms money", "PrecoInventario money", "Frete money", "FreteREG money",
            "CustoFinanceiro money", "PrecoAquisicao money", "Cofins money", "Irpj money", "Cssl money",
            "TotalImpostos money", "CustoAdm money", "CustoCartao money", "Lucro money", "Tabela money",
            "PrecoSemLucro money", "PrecoComLucro money", "CredPis money", "CredCofins money", "Suframa money",
            "Simples money", "aplicacao text", "localFotoLinha varchar(255)", "fotoCaminho varchar(255)", "Servico bit",
            "CSTOrigem varchar(1)", "CSTIcms varchar(2)", "CSTIPI varchar(2)", "CSTPis varchar(2)", "CSTCofins varchar(2)",
            "CSOSN varchar(4)", "CEST varchar(7)", "QtdDiasVenc integer", "RedBase money", "nmResponsavel varchar(50)",
            "nmAplicativo varchar(20)", "Terminal varchar(4)", "Computador varchar(150)", "IP varchar(25)",
        }},
        {u"Sp_Insert_Produtos_Cerealista"_s, {
            "Tipo varchar(1)", "Codlin varchar(6)", "Nomlin varchar(100)", "Apresen varchar(100)",
            "Reffabsimilar varchar(20)", "Origem varchar(1)", "Und varchar(6)", "NCM varchar(30)", "ObsLinha varchar(255)",
            "Endereco varchar(50)", "Codmar varchar(4)", "Codseg varchar(4)", "Codgrp varchar(4)", "Codprd varchar(20)",
            "CodBarraCaixa varchar(20)", "Fracao money", "QtdCaixa money", "Estoque money", "Minimo money", "Maximo money",
            "Face money", "tpBase bit", "formula bit", "liberado bit", "Usocon bit", "Premio bit", "Napuracao bit",
            "Controlado bit", "Fracionado bit", "Balanca bit", "Promocao bit", "informarCRM bit", "Grade bit",
            "DecomporNaVenda bit", "II money", "Ipi money", "Icms money", "Pis money", "Iss money", "STrib varchar(3)",
            "TipoIcms varchar(3)", "tipoPis varchar(3)", "Precocompra money", "Margem money", "Precovenda money",
            "DesPad money", "DesMax money", "Comissao money", "PrecoInicial money", "Precocompra2 money", "Margem2 money",
            "Precovenda2 money", "DesPad2 money", "DesMax2 money", "Comissao2 money", "Margem3 money", "Precovenda3 money",
            "Desconto3 money", "Comissao3 money", "Margem4 money", "Precovenda4 money", "Desconto4 money", "Comissao4 money",
            "PesoBruto money", "PesoLiquido money", "Dtaatu datetime", "Codloj varchar(2)", "Incentivo money",
            "DescComercial money", "CredIcms money", "AntIcms money", "SubstIcms money", "CredPis money", "CredCofins money",
            "Suframa money", "PrecoInventario money", "Frete money", "FreteREG money", "CustoFinanceiro money",
            "PrecoAquisicao money", "Cofins money", "Irpj money", "Cssl money", "simples money", "TotalImpostos money",
            "CustoAdm money", "CustoCartao money", "Lucro money", "Tabela money", "PrecoSemLucro money",
            "PrecoComLucro money", "CadTodasLojas bit", "aplicacao text", "localFotoLinha varchar(255)",
            "fotoCaminho varchar(255)", "Servico bit", "CSTOrigem varchar(1)", "CSTIcms varchar(2)", "CSTIPI varchar(2)",
            "CSTPis varchar(2)", "CSTCofins varchar(2)", "CSOSN varchar(4)", "CEST varchar(7)", "QtdDiasVenc integer",
            "RedBase money", "nmResponsavel varchar(50)", "nmAplicativo varchar(20)", "Terminal varchar(4)",
            "Computador varchar(150)", "IP varchar(25)",
        }},
        {u"Sp_Update_Produtos_Cerealista"_s, {
            "Codlin varchar(6)", "Nomlin varchar(100)", "Apresen varchar(100)", "Reffabsimilar varchar(20)",
            "Origem varchar(1)", "Und varchar(6)", "NCM varchar(30)", "ObsLinha varchar(255)", "Endereco varchar(50)",
            "Codmar varchar(4)", "Codseg varchar(4)", "Codgrp varchar(4)", "Codprd varchar(20)", "CodBarraCaixa varchar(20)",
            "Fracao money", "QtdCaixa money", "Estoque money", "Minimo money", "Maximo money", "Face money", "tpBase bit",
            "Formula bit", "Liberado bit", "Usocon bit", "Premio bit", "Napuracao bit", "Controlado bit", "Fracionado bit",
            "Balanca bit", "Promocao bit", "InformarCRM bit", "Grade bit", "DecomporNaVenda bit", "II money", "Ipi money",
            "Icms money", "Pis money", "Iss money", "STrib varchar(3)", "TipoIcms varchar(3)", "TipoPis varchar(3)",
            "Precocompra money", "Margem money", "Precovenda money", "Comissao money", "DesMax money", "DesPad money",
            "PrecoInicial money", "Precocompra2 money", "Margem2 money", "Precovenda2 money", "Comissao2 money",
            "DesMax2 money", "DesPad2 money", "Margem3 money", "Precovenda3 money", "Desconto3 money", "Comissao3 money",
            "Margem4 money", "Precovenda4 money", "Desconto4 money", "Comissao4 money", "PesoBruto money",
            "PesoLiquido money", "Dtaatu datetime", "Codloj varchar(2)", "Tipo varchar(1)", "Incentivo money",
            "DescComercial money", "CredIcms money", "AntIcms money", "SubstIcms money", "PrecoInventario money",
            "Frete money", "FreteREG money", "CustoFinanceiro money", "PrecoAquisicao money", "Cofins money", "Irpj money",
            "Cssl money", "TotalImpostos money", "CustoAdm money", "CustoCartao money", "Lucro money", "Tabela money",
            "PrecoSemLucro money", "PrecoComLucro money", "CredPis money", "CredCofins money", "Suframa money",
            "Simples money", "aplicacao text", "localFotoLinha varchar(255)", "fotoCaminho varchar(255)", "Servico bit",
            "CSTOrigem varchar(1)", "CSTIcms varchar(2)", "CSTIPI varchar(2)", "CSTPis varchar(2)", "CSTCofins varchar(2)",
            "CSOSN varchar(4)", "CEST varchar(7)", "QtdDiasVenc integer", "RedBase money", "nmResponsavel varchar(50)", "nmAplicativo varchar(20)", "Terminal varchar(4)",
            "Computador varchar(150)", "IP varchar(25)",
        }},
        {u"Sp_Insert_Produtos_Vestrane"_s, {
            "Codlin varchar(6)", "Nomlin varchar(40)", "Codseg varchar(4)", "Codmar varchar(4)", "Codgrp varchar(4)",
            "Codforn varchar(6)", "NCM varchar(20)", "STrib varchar(3)", "Und varchar(3)", "Codmod varchar(10)",
            "Reffab varchar(30)", "Descor varchar(30)", "DesMaterial varchar(30)", "Codprd varchar(20)",
            "Cod_Produto varchar(10)", "Codtam varchar(30)", "tpBase bit", "Premio bit", "Napuracao bit",
            "Precocompra money", "Precovenda money", "Precovenda2 money", "Icms money", "Margem money", "Margem2 money",
            "Fracao money", "Estoque money", "Minimo money", "Maximo money", "Face money", "Dtaatu datetime",
            "Codloj varchar(2)", "Incentivo money", "DescComercial money", "CredIcms money", "AntIcms money",
            "SubstIcms money", "PrecoInventario money", "Frete money", "CustoFinanceiro money", "PrecoAquisicao money",
            "II money", "IPI money", "ISS money", "PIS money", "Cofins money", "Irpj money", "Cssl money", "Comissao money",
            "CustoAdm money", "CustoCartao money", "Lucro money", "DescMaximo money", "PrecoSemLucro money",
            "PrecoComLucro money", "CSTOrigem varchar(1)", "CSTIcms varchar(2)", "CSTIPI varchar(2)", "CSTPis varchar(2)",
            "CSTCofins varchar(2)", "CSOSN varchar(4)",
        }},
        {u"Sp_Update_Produtos_Vestrane"_s, {
            "Codlin varchar(6)", "Nomlin varchar(40)", "Codseg varchar(4)", "Codmar varchar(4)", "Codgrp varchar(4)",
            "Codforn varchar(6)", "NCM varchar(20)", "STrib varchar(3)", "Und varchar(3)", "Codmod varchar(10)",
            "Reffab varchar(30)", "Descor varchar(30)", "DesMaterial varchar(30)", "Codprd varchar(20)",
            "Cod_Produto varchar(10)", "Codtam varchar(30)", "tpBase bit", "Premio bit", "Napuracao bit",
            "Precocompra money", "Precovenda money", "Precovenda2 money", "Icms money", "Margem money", "Margem2 money",
            "Fracao money", "Estoque money", "Minimo money", "Maximo money", "Face money", "Dtaatu datetime",
            "Codloj varchar(2)", "Tipo varchar(1)", "Incentivo money", "DescComercial money", "CredIcms money",
            "AntIcms money", "SubstIcms money", "PrecoInventario money", "Frete money", "CustoFinanceiro money",
            "PrecoAquisicao money", "II money", "IPI money", "ISS money", "PIS money", "Cofins money", "Irpj money",
            "Cssl money", "Comissao money", "CustoAdm money", "CustoCartao money", "Lucro money", "DescMaximo money",
            "PrecoSemLucro money", "PrecoComLucro money", "CSTOrigem varchar(1)", "CSTIcms varchar(2)", "CSTIPI varchar(2)",
            "CSTPis varchar(2)", "CSTCofins varchar(2)", "CSOSN varchar(4)",
        }},
        {u"Sp_PesqProd"_s, {
            "Vpesq varchar(20)", "Loja varchar(4)", "Tipo varchar(1)", "idDoc varchar(6)",
        }},
        {u"Sp_PesqProdComposto"_s, {
            "Vpesq varchar(20)", "Loja varchar(4)", "Tipo varchar(1)",
        }},
        {u"Sp_Pesquisa_Produtos"_s, {
            "L varchar(40)", "C varchar(20)", "T varchar(20)", "M varchar(20)", "CP varchar(20)", "Cor varchar(30)",
            "Tam varchar(30)", "Pv varchar(13)", "Loja varchar(2)", "Segmento int", "PrecoVenda money", "Tipo integer",
        }},
        {u"Sp_Pesquisa_Produtos_Vestrane"_s, {
            "L varchar(40)", "C varchar(20)", "T varchar(20)", "M varchar(20)", "CP varchar(20)", "Cor varchar(30)",
            "Tam varchar(30)", "Pv varchar(13)", "Loja varchar(2)", "Segmento int", "PrecoVenda money", "Tipo integer",
        }},
    };
    // A reference to the static list, valid for the rest of the program, so callers can loop over
    // it without copying the entries.
    return list;
}

} // namespace

// The single place that joins the report routines to the registry. The parameter lookup, the name
// list and the dispatch all walk this result, so a list added here becomes visible to the three at
// once. Unlike the routines in declarationList(), a report entry carries its name, its parameters
// and its run function together and needs no handler.
QList<const QList<RoutineEntry>*> reportRoutineLists()
{
    // Only addresses are collected, so each function has to return a reference to a list that
    // outlives the call. The order counts: names are listed in it, and call() takes the first
    // entry whose name matches.
    return {&stockReportRoutines(), &salesReportRoutines(), &clothingAnalysisRoutines(), &cashReportRoutines(),
            &documentListRoutines(), &stockAdjustmentRoutines()};
}

// Parameter lists keyed by routine name in lower case. A caller has to lower the name before
// looking it up, as declaredParameters() does; "sp_IDNota" is found under "sp_idnota" and not
// under its own spelling.
const QHash<QString, QStringList>& declarations()
{
    // The lambda runs once, on first use, and its result is kept. Filling a local map inside it
    // lets the static itself be const, so nothing can change the registry after that. C++ guards
    // the initialisation of a local static, so threads that arrive together still build it once.
    static const QHash<QString, QStringList> h = [] {
        QHash<QString, QStringList> m;
        for (const Declaration& d : declarationList())
            m.insert(d.name.toLower(), d.parameters);
        // These come second, and insert() replaces the value of a key that is already there. If a
        // report entry shared its name with a declaration above, its parameters would win here,
        // while call() would still run the handler. Names therefore have to be unique across both
        // sources, also when they differ only by case.
        for (const QList<RoutineEntry>* list : reportRoutineLists())
            for (const RoutineEntry& r : *list)
                m.insert(r.name.toLower(), r.parameters);
        // From here on the map is only read; a routine added to a list later in the run would not
        // appear.
        return m;
    }();
    return h;
}

// Kept apart from declarations() because a QHash has no useful order and its keys are lowered.
// This list preserves the declared spelling and a stable sequence: "sp_IDNota" first, then
// "sp_inotven", and so on, with the report routines after the declared ones.
const QStringList& routineNames()
{
    static const QStringList n = [] {
        QStringList l;
        // Names are appended without a test for repeats. A name present in two sources would
        // appear twice here, though declarations() would hold it once.
        for (const Declaration& d : declarationList())
            l << d.name;
        // The same sources in the same sequence as in declarations(), so both cover the same set
        // of routines. A source added to only one of the two functions would make names() and
        // declaredParameters() disagree.
        for (const QList<RoutineEntry>* list : reportRoutineLists())
            for (const RoutineEntry& r : *list)
                l << r.name;
        return l;
    }();
    // The list is shared by all callers and constant; names() returns a copy of it, which Qt makes
    // cheap by sharing the data until one side changes it.
    return n;
}

} // namespace detail

using detail::Args;

namespace {

using Handler = std::function<Result(QSqlDatabase, const QVariantMap&)>;

// Adapters from the uniform call shape, a connection and a map, to the C++ signature of each
// routine. The routines differ in what they give back: nothing, an integer with an error text, a
// struct or rows. Each adapter folds that into a Result. No adapter catches exceptions, so what a
// routine throws reaches the caller of call().
const QHash<QString, Handler>& handlers()
{
    // Keys must be written in lower case, since call() lowers the requested name before the
    // search. A key with a capital letter would never be found and the routine would end as
    // unknown. The lambdas capture nothing, so the map holds no connection or other state between
    // calls.
    static const QHash<QString, Handler> h = {
        {u"sp_idnota"_s, [](QSqlDatabase db, const QVariantMap& p) {
             // Used where the routine takes separate typed arguments instead of the whole map.
             // Args gets the routine's name in its declared spelling along with the parameters,
             // and its getters pick each value by name and type.
             const Args a(u"sp_IDNota"_s, p);
             Result r;
             // The getters name the parameters, but the routine receives them by position. Ano,
             // Codloj and Terminal are all strings, so swapping two of them would still compile.
             const QString n = sp_IDNota(db, a.integer("Status"), a.str("Ano"), a.str("Codloj"), a.str("Terminal"));
             // The new number is delivered twice, here as an output and below as a result set of
             // one row and one column. A caller can read it in either way, and both use the name
             // Numnfi.
             r.outputs.insert(u"Numnfi"_s, n);
             r.rows << detail::record({u"Numnfi"_s}, {n});
             // returnValue and error are left as Result constructs them, because this routine
             // reports only through the number.
             return r;
         }},
        {u"sp_inotven"_s, [](QSqlDatabase db, const QVariantMap& p) {
             // Created before the call because the routine writes its message straight into the
             // error field through the pointer passed next.
             Result r;
             // Two channels come back: the integer as the return value and the text in r.error. An
             // error reported in this way is not an exception, so a caller of call() has to look
             // at the Result as well as guard against a throw.
             r.returnValue = sp_inotven(db, p, &r.error);
             return r;
         }},
        {u"sp_insert_notven"_s, [](QSqlDatabase db, const QVariantMap& p) { Sp_Insert_Notven(db, p); return Result(); }},
        {u"sp_insert_iteven"_s, [](QSqlDatabase db, const QVariantMap& p) { Sp_Insert_iteven(db, p); return Result(); }},
        {u"sp_insert_documento"_s, [](QSqlDatabase db, const QVariantMap& p) {
             // The same shape as sp_inotven above: the Result exists first so that its error field
             // can take the message.
             Result r;
             r.returnValue = sp_Insert_Documento(db, p, &r.error);
             return r;
         }},
        {u"sp_insert_pagamento"_s, [](QSqlDatabase db, const QVariantMap& p) {
             // This routine has no error argument, so only the return value is filled and the
             // error stays at its default. The integer is the whole answer unless the routine
             // throws.
             Result r;
             r.returnValue = sp_Insert_Pagamento(db, p);
             return r;
         }},
        {u"spmovimentaestoque"_s, [](QSqlDatabase db, const QVariantMap& p) { spMovimentaEstoque(db, p); return Result(); }},
        {u"sp_finalizacao_documento"_s, [](QSqlDatabase db, const QVariantMap& p) {
             // The routine runs once and its struct is kept, because the values are needed for the
             // outputs, the row and the error. Calling it again for each would repeat the
             // finalisation.
             const Finalizacao f = sp_Finalizacao_Documento(db, p);
             Result r;
             // Assigned as a whole rather than inserted one by one. The keys are lower case here,
             // unlike the Numnfi output of sp_idnota, and a lookup in a QVariantMap is
             // case-sensitive, so callers have to use this exact spelling.
             r.outputs = {{u"numnfi"_s, f.numnfi}, {u"documento"_s, f.documento}, {u"pagamento"_s, f.pagamento},
                          {u"estoque"_s, f.estoque}};
             // Column names and values are two lists paired by position. A field added to one must
             // be added at the same place in the other, and to the outputs above if both forms are
             // to stay equal.
             r.rows << detail::record({u"numnfi"_s, u"documento"_s, u"pagamento"_s, u"estoque"_s},
                                      {f.numnfi, f.documento, f.pagamento, f.estoque});
             // The error is in neither the outputs nor the row. A caller that reads only those
             // would miss it and has to check this field too.
             r.error = f.error;
             return r;
         }},
        {u"sp_cancela_nota_imp"_s, [](QSqlDatabase db, const QVariantMap& p) { return detail::rowsOf(Sp_Cancela_Nota_IMP(db, p)); }},
        {u"sp_insert_torctemp"_s, [](QSqlDatabase db, const QVariantMap& p) {
             // Each adapter that builds an Args passes its own routine's name, so the literal has
             // to be changed when the block is copied for another routine.
             const Args a(u"Sp_Insert_TOrcTemp"_s, p);
             // Data is fetched as a date and time, while the document, store and customer codes
             // stay strings, which keeps leading zeros in a code such as "01". The rows the
             // routine returns are wrapped into a Result by rowsOf.
             return detail::rowsOf(Sp_Insert_TOrcTemp(db, a.str("NumNfi"), a.dateTime("Data"), a.str("Loja"), a.str("CodCli")));
         }},
        {u"sp_update_titulo_recebido"_s, [](QSqlDatabase db, const QVariantMap& p) { Sp_Update_Titulo_Recebido(db, p); return Result(); }},
        {u"sp_insert_produtos_simples"_s, [](QSqlDatabase db, const QVariantMap& p) { Sp_Insert_Produtos_Simples(db, p); return Result(); }},
        {u"sp_update_produtos_simples"_s, [](QSqlDatabase db, const QVariantMap& p) { Sp_Update_Produtos_Simples(db, p); return Result(); }},
        {u"sp_insert_produtos_cerealista"_s, [](QSqlDatabase db, const QVariantMap& p) { Sp_Insert_Produtos_Cerealista(db, p); return Result(); }},
        {u"sp_update_produtos_cerealista"_s, [](QSqlDatabase db, const QVariantMap& p) { Sp_Update_Produtos_Cerealista(db, p); return Result(); }},
        {u"sp_insert_produtos_vestrane"_s, [](QSqlDatabase db, const QVariantMap& p) { Sp_Insert_Produtos_Vestrane(db, p); return Result(); }},
        {u"sp_update_produtos_vestrane"_s, [](QSqlDatabase db, const QVariantMap& p) { Sp_Update_Produtos_Vestrane(db, p); return Result(); }},
        {u"sp_pesqprod"_s, [](QSqlDatabase db, const QVariantMap& p) {
             // This search takes idDoc as a fourth argument, matching its declaration; the
             // otherwise similar composed search below is declared without it.
             const Args a(u"Sp_PesqProd"_s, p);
             return detail::rowsOf(Sp_PesqProd(db, a.str("Vpesq"), a.str("Loja"), a.str("Tipo"), a.str("idDoc")));
         }},
        {u"sp_pesqprodcomposto"_s, [](QSqlDatabase db, const QVariantMap& p) {
             // Three arguments only. An idDoc passed in the map is not read by this adapter.
             const Args a(u"Sp_PesqProdComposto"_s, p);
             return detail::rowsOf(Sp_PesqProdComposto(db, a.str("Vpesq"), a.str("Loja"), a.str("Tipo")));
         }},
        {u"sp_pesquisa_produtos"_s, [](QSqlDatabase db, const QVariantMap& p) { return detail::rowsOf(Sp_Pesquisa_Produtos(db, p)); }},
        {u"sp_pesquisa_produtos_vestrane"_s, [](QSqlDatabase db, const QVariantMap& p) { return detail::rowsOf(Sp_Pesquisa_Produtos_Vestrane(db, p)); }},
    };
    return h;
}

} // namespace

// Runs a routine by name in any letter case. Hand-written handlers are tried first, then the
// report lists, so a handler takes precedence over a report entry of the same name. No transaction
// is opened here; whether the work is atomic is up to the routine or to the caller. The parameters
// are passed on unchanged.
Result call(QSqlDatabase db, const QString& name, const QVariantMap& params)
{
    // "SP_IDNOTA" and "sp_IDNota" both become "sp_idnota" and reach the same handler. The iterator
    // can be compared with cend() from a second call to handlers() because each call returns the
    // same static map.
    const auto it = handlers().constFind(name.toLower());
    if (it != handlers().cend())
        return (*it)(db, params);
    // A linear walk instead of a hash, run only when no handler matched. The comparison ignores
    // case itself, so here the name is used as it was given. The first match ends the search.
    for (const QList<detail::RoutineEntry>* list : detail::reportRoutineLists())
        for (const detail::RoutineEntry& r : *list)
            if (r.name.compare(name, Qt::CaseInsensitive) == 0)
                return r.run(db, params);
    // An unknown name is an exception and not an empty Result, so a misspelt routine cannot pass
    // for one that found no rows. The name is put into the message in the caller's spelling.
    throw ProcedureError(u"rotina desconhecida: "_s + name);
}

// Lists the declared routines followed by the report routines, in their declared spelling; any of
// these names can be given back to call() or declaredParameters().
QStringList names() { return detail::routineNames(); }

// Never throws: value() gives an empty list when the key is absent. An unknown name and a routine
// declared without parameters therefore look the same, and names() is the way to tell them apart.
// For "SP_PESQPRODCOMPOSTO" the result is the three entries for Vpesq, Loja and Tipo.
QStringList declaredParameters(const QString& name) { return detail::declarations().value(name.toLower()); }

// Hands the dispatcher to procedurecall, so code using that interface can reach the routines
// without including this registry. It has to run before such code counts on this dispatcher being
// there; nothing in the registry calls it by itself.
void installCaller()
{
    // The lambda captures nothing and receives the connection with each call, so it can stay
    // installed for as long as needed without holding a database handle. Errors thrown by call()
    // pass through it unchanged.
    procedurecall::install([](QSqlDatabase db, const QString& name, const QVariantMap& params) { return call(db, name, params); });
}

} // namespace schema::procedures
