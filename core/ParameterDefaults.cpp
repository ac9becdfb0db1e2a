/*
 * Builds the parameter table once and answers two questions from it: what an empty column reads
 * as, and which values a new row is written with. Both answers go through the readWhenEmpty mark,
 * so setting or clearing that mark on an entry changes the lookup and the new-row list together.
 * The table and the lookup index are function-local statics, built on first use and constant
 * afterwards; the new-row list is built afresh on each call.
 */
#include "core/ParameterDefaults.h"

#include "core/Money.h"

#include <QHash>

namespace parameterdefaults {

// Returns a reference to a static that lives until the program ends, so callers may keep the
// reference or iterate over it without copying. The first call builds the table, which lets code
// that runs during static initialisation use it too.
const QList<Default>& all()
{
    // The type of each value matters as much as its number. Flags and counts are plain integers,
    // codes such as "01" are texts because an integer would lose the leading zero, and money goes
    // through toDb() so that it carries the raw scaled form: fromUnits(999999) is held as
    // 9999990000, and a bare 999999 in its place would be read back as 99.9999. The marked entries
    // all have the value 1; a marked entry with the value 0 would read the same as an unmarked one
    // wherever the reader takes null as 0. The order of the entries is the order callers see, so a
    // new column's position is part of the change.
    static const QList<Default> table = {
        {"empresa", QStringLiteral(""), false},
        {"fantasia", QStringLiteral(""), false},
        {"loja", QStringLiteral("01"), false},
        {"idEstoqueInsumo", QStringLiteral("01"), false},
        {"idEstoqueProcesso", QStringLiteral("01"), false},
        {"idEstoqueAcabado", QStringLiteral("01"), false},
        {"caixa", QStringLiteral("01"), false},
        {"terminal", QStringLiteral("01"), false},
        {"filial", QStringLiteral("01"), false},
        {"selecionaFilial", 0, false},
        {"pesqProdResumido", 1, true},
        {"ativado", 1, false},
        {"tipoPesquisaProduto", 0, false},
        {"modoDepurador", 0, false},
        {"casaDecimal", 0, false},
        {"cnpjIEempresa", 0, false},
        {"verificaCadaItem", 0, false},
        {"permitirImprimir", 1, false},
        {"permiteRecuperaVenda", 1, false},
        {"permiteRecuparaPrevenda", 1, false},
        {"pedirSenhaVisualizacaoVendas", 1, false},
        {"pedirSenhaAlteracaoOrcamento", 0, false},
        {"checkoutTipoImpressao", 0, false},
        {"portaImpressora", QStringLiteral("LPT1:"), false},
        {"checkoutColuna", 0, false},
        {"checkoutAtivarGuilhotinaEpson", 0, false},
        {"checkoutAtivarGuilhotinaSweda", 0, false},
        {"checkoutAtivarGuilhotinaBematech", 0, false},
        {"checkoutModeloImpNFBematech", QStringLiteral(""), false},
        {"checkoutPortaImpNFBematech", QStringLiteral(""), false},
        {"copiasCupom", 1, false},
        {"GeralPedirSenhaCadastrarCliente", 1, false},
        {"GeralIncluirMarcaDescVenda", 1, false},
        {"GeralPesquisarProdutoDescricaoInicial", 0, false},
        {"GeralSelecionarTabeladePrecos", 0, false},
        {"GeralTabeladePrecosporCliente", 0, false},
        {"GeralModeloRelatorioTabeladePrecos", 0, false},
        {"GeralRelatorioOmitirDataEmissaoResumoCaixa", 0, false},
        {"GeralBalancaModelo", 0, false},
        {"GeralBalancaPorta", 0, false},
        {"GeralBalancaVelocidade", 0, false},
        {"GeralBalancaData", 0, false},
        {"GeralBalancaParidade", 0, false},
        {"GeralBalancaStop", 0, false},
        {"GeralBalancaFluxo", 0, false},
        {"GeralBalancaTimeOut", 0, false},
        {"GeralBalancaCodigoComprimento", 0, false},
        {"GeralBalancaCodigoDado", 0, false},
        {"GeralBalancaTruncarValor", 0, false},
        {"GeralImpressoraLinhasporPagina", 31, false},
        {"GeralImpressoraEnviaEject", 0, false},
        {"GeralEtiquetaPortaImpressora", QStringLiteral("LPT1:"), false},
        {"GeralDescontoCalculo", 0, false},
        {"GeralDescontoTipo", 0, false},
        {"GeralDescontoValorMaximo", Money::fromUnits(0).toDb(), false},
        {"GeralDescontoArredondamento", 0, false},
        {"GeralCreditarAutomaticoTrocaDevolucao", 0, false},
        {"GeralFecharPesquisaProduto", 0, false},
        {"GeralSenhaparaVendanoAtacado", 0, false},
        {"ajustaPreco", 1, false},
        {"mudarPrecoTransferencia", 1, false},
        {"modoVarejoAtacado", 0, false},
        {"aceitaEstoqueZeradoTransferencia", 1, false},
        {"MarlunePermiteTransferirQtdMaior", 0, false},
        {"MarluneLimitePadraoConvenio", 0, false},
        {"MarlunePermiteSelecionaridCobrancaCompra", 0, false},
        {"MarlunePermiteSelecionaridEstoqueCompra", 0, false},
        {"WJXVendaMarkupDecimal", 0, false},
        {"WJXPermiteItemDuplicadonaCompra", 0, false},
        {"WJXInventarioExigeJustificativaparaDivergente", 0, false},
        {"WJXTransferenciaRequerConfirmacaoDestinatario", 0, false},
        {"WJXTaxaPadraoparaRecebimentos", Money::fromUnits(0).toDb(), false},
        {"WJXTaxaMultaparaRecebimentos", Money::fromUnits(0).toDb(), false},
        {"NFeAtivaeDesativaSSL", 0, false},
        {"modoCaixa", 1, false},
        {"clienteOrcamento", 0, false},
        {"pedirAlteracaoOrcamento", 0, false},
        {"permiteEstoqueNegativo", 1, false},
        {"AvisaEstoqueNegativo", 1, true},
        {"pedirSenhaCancelamento", 1, true},
        {"pedirSenhaRecuperarOrcamento", 0, false},
        {"pedirSenhaRecuperarPrevenda", 0, false},
        {"geraContasReceber", 1, false},
        {"IndentificaCliente", 1, true},
        {"permiteAlteraPreco", 0, false},
        {"acumulativoItem", 1, true},
        {"checkoutDadosEmpresa", 1, false},
        {"checkoutCFOP", QStringLiteral("5102"), false},
        {"checkoutImprimirVencimento", 0, false},
        {"checkoutImprimiCupom", 1, false},
        {"checkoutPedirSenhaparaExcluirItem", 1, true},
        {"checkoutModeloRelatorioVenda", 1, false},
        {"ECF", 0, false},
        {"PortaECF", 0, false},
        {"controlaECF", 0, false},
        {"abriGaveta", 0, false},
        {"PerguntaImpCNFnoCaixa", 1, false},
        {"cancelaNotaCaixa", 0, false},
        {"pedirSenhaCaixa", 1, false},
        {"emiteCupomNaoFiscal", 0, false},
        {"pedirComfirmacaoImprimir", 1, false},
        {"modoCheckout", 0, false},
        {"pesquisaCliente", 1, false},
        {"abrirOperador", 1, true},
        {"produtoEstoque", 0, false},
        {"tipoOperador", 0, false},
        {"ECFEmitirCupomFiscalnoFinal", 0, false},
        {"ECFEmitirServiconoCupomFiscal", 0, false},
        {"ECFCancelarPrevendacomCupomFiscal", 0, false},
        {"ECFInformarParcelas", 1, false},
        {"ECFValorMaximoporItem", Money::fromUnits(999999).toDb(), false},
        {"ECFExibirResumoListaNotas", 0, false},
        {"ECFEmitirReciboPagtoUnificado", 0, false},
        {"ECFEmitirResumodeItensVendidos", 0, false},
        {"WJXTransferenciaAvisarItemConferidoaMaior", 1, false},
        {"PermiteReconferirTransferencia", 1, false},
        {"WJXInventarioTipo", 0, false},
        {"WJXClienteTipoCadastro", 0, false},
        {"GeralPedirSenhaMovimentarProduto", 1, true},
        {"resumoDeCaixaComSangria", 0, false},
        {"inventarioSemCodigoReduzido", 0, false},
        {"recuperaVendedorAoRecuperarPrevenda", 1, false},
        {"prevendaComDadosEntrega", 0, false},
        {"ImprimeAvisosTroca", 0, false},
        {"ECFInformarVendedornaVenda", 0, false},
        {"exibeColunaDescontoNFe", 1, false},
        {"ocultarAvisosNFCe", 0, false},
        {"permiteDescontoCaixaPrevenda", 0, false},
    };
    return table;
}

// Looks the column up among the marked entries only, not in the whole table.
// "AvisaEstoqueNegativo" gives 1, while "ativado" gives a null QVariant although its table value
// is also 1, because it is not marked. An unknown name gives the same null, so a caller cannot
// tell a misspelt column from an unmarked one by the result.
QVariant whenEmpty(const QString& column)
{
    // The index is filled by a lambda run once, on the first call, and is const from then on.
    // Later calls cost one hash lookup instead of a walk through the table.
    static const QHash<QString, QVariant> marked = [] {
        QHash<QString, QVariant> h;
        // Keys are stored in lower case and the lookup lowers its argument in the same way;
        // changing one side alone would make mixed-case names miss. Two marked entries differing
        // only in letter case would share a key, and the later one would win. fromLatin1 suffices
        // while the column names stay plain ASCII.
        for (const Default& d : all())
            if (d.readWhenEmpty)
                h.insert(QString::fromLatin1(d.column).toLower(), d.value);
        return h;
    }();
    // QHash::value returns a default-constructed QVariant for a missing key, which is the null
    // that stands for "not marked".
    return marked.value(column.toLower());
}

// Copies the marked entries in table order. The caller owns the list and may change it without
// touching the table, though the column pointers in it still refer to the table's string literals.
QList<Default> newRowValues()
{
    QList<Default> out;
    for (const Default& d : all())
        if (d.readWhenEmpty)
            out << d;
    return out;
}

} // namespace parameterdefaults
