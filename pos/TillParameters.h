#pragma once
// The per-computer parameters only the till reads: columns of the
// workstation's row in tbParametroSistema (the same row and key as
// Tparametro), the count of pending sale notes, the model code of the
// non-fiscal receipt printer and the table of till function names.
// Nothing is cached; a missing row or a NULL column reads false, 0, an
// empty text or a zero amount.

#include "core/Money.h"

#include <QString>
#include <QStringList>

class TNucleo;

// Boolean columns.
#define TILL_BOOL_COLUMNS(X) \
    X(abriGaveta, AbriGaveta) X(ECFInformarVendedornaVenda, ECFInformarVendedornaVenda) \
    X(ECFemitirCupomFiscalnoFinal, ECFemitirCupomFiscalnoFinal) \
    X(ECFcancelarPrevendacomCupomFiscal, ECFcancelarPrevendacomCupomFiscal) X(emiteCupomNaoFiscal, EmiteCupomNaoFiscal) \
    X(PerguntaImpCNFnoCaixa, PerguntaImpCNFnoCaixa) X(pedirComfirmacaoImprimir, PedirComfirmacaoImprimir) \
    X(pedirSenhaVisualizacaoVendas, PedirSenhaVisualizacaoVendas) \
    X(GeralSenhaparaVendanoAtacado, GeralSenhaparaVendanoAtacado) X(verificaCadaItem, VerificaCadaItem) \
    X(OcultarAvisosNFCe, OcultarAvisosNFCe) X(ObrigarEmissaoNFeProducao, ObrigarEmissaoNFeProducao) \
    X(ObrigarEnvioNotasValidadas, ObrigarEnvioNotasValidadas) \
    X(AdicionarTagsRespTecnicoNFCE, AdicionarTagsRespTecnicoNFCE) \
    X(AdicionarCPFCNPJAutXMLNFCE, AdicionarCPFCNPJAutXMLNFCE) X(AdicionarCPFVendedorNFCE, AdicionarCPFVendedorNFCE) \
    X(AdicionarCNPJRevendedorNFCE, AdicionarCNPJRevendedorNFCE) X(GeralAbaterDevolucaoCaixa, GeralAbaterDevolucaoCaixa) \
    X(GeralAvaliacaoVendedor, GeralAvaliacaoVendedor) X(WJXECFCheckinCaixaPrevenda, WJXECFCheckinCaixaPrevenda) \
    X(PedirSenhaDevolverItem, PedirSenhaDevolverItem) X(ObrigarSaidaTroca, ObrigarSaidaTroca) \
    X(PedirMotivoTroca, PedirMotivoTroca) X(ECFZerarSaldoCaixaaoEncerrarTurno, ECFZerarSaldoCaixaaoEncerrarTurno) \
    X(permiteDescontoCaixaPrevenda, PermiteDescontoCaixaPrevenda) \
    X(ECFPermiteIncluirItemnaPrevenda, ECFPermiteIncluirItemnaPrevenda)

// Integer columns read as stored.
#define TILL_INT_COLUMNS(X) \
    X(DiasPendentes, DiasPendentes) X(GeralBalancaData, GeralBalancaData) X(GeralBalancaFluxo, GeralBalancaFluxo) \
    X(GeralBalancaModelo, GeralBalancaModelo) X(GeralBalancaParidade, GeralBalancaParidade) \
    X(GeralBalancaPorta, GeralBalancaPorta) X(GeralBalancaStop, GeralBalancaStop) \
    X(GeralBalancaTimeOut, GeralBalancaTimeOut) X(GeralBalancaVelocidade, GeralBalancaVelocidade) \
    X(GeralBalancaCodigoComprimento, GeralBalancaCodigoComprimento) X(GeralBalancaCodigoDado, GeralBalancaCodigoDado) \
    X(GeralDescontoCalculo, GeralDescontoCalculo)

// Text columns, trimmed.
#define TILL_TEXT_COLUMNS(X) \
    X(GeralEtiquetaPortaImpressora, GeralEtiquetaPortaImpressora) \
    X(checkoutModeloImpNFBematech, CheckoutModeloImpNFBematech) X(IdEmitenteNFCE, IdEmitenteNFCE)

// Money columns.
#define TILL_MONEY_COLUMNS(X) \
    X(GeralDescontoValorMaximo, GeralDescontoValorMaximo) \
    X(GeralPermitirDescontoAPartirDe, GeralPermitirDescontoAPartirDe) X(ECFValorMaximoporItem, ECFValorMaximoporItem) \
    X(ECFValorMaximoSaldoCaixa, ECFValorMaximoSaldoCaixa)

class TillParameters {
public:
    explicit TillParameters(TNucleo& nucleo);

#define TILL_DECL(col, Name) bool Get##Name();
    TILL_BOOL_COLUMNS(TILL_DECL)
#undef TILL_DECL
#define TILL_DECL(col, Name) int Get##Name();
    TILL_INT_COLUMNS(TILL_DECL)
#undef TILL_DECL
#define TILL_DECL(col, Name) QString Get##Name();
    TILL_TEXT_COLUMNS(TILL_DECL)
#undef TILL_DECL
#define TILL_DECL(col, Name) Money Get##Name();
    TILL_MONEY_COLUMNS(TILL_DECL)
#undef TILL_DECL

    // Function number of key F1..F12 (caixaF1..caixaF12); 0 for any other key.
    int GetCaixaF(int key);
    // The first function key ("F5") that runs till function n; empty when
    // none does.
    QString KeyOfFunction(int function);
    // Where the cashier opens the NFC-e list (function 33, "LISTAR NFCe"),
    // as the messages that send there say it: the key that runs it, or,
    // when no key does, the console program and where a key is given it.
    QString NfceListWay();
    // Customer identification of function 6: 3 or 4, any other value 0.
    int GetPesquisaCliente();
    // 0 and 2 as stored, any other value 1.
    int GetVersaoQrCodeNFCe();
    // The security type of the NFC-e service: 5 when UsarTLS1_2, else 0.
    int GetUsarTLS1_2();

    // Sale notes of the store and register neither issued nor cancelled.
    int CountPendingSaleNotes(const QString& store, const QString& registerCode);
    // The code of the non-fiscal receipt printer named by
    // checkoutModeloImpNFBematech (exact names; any other text 0).
    int GetBematechPrinterModelCode();
    static int BematechPrinterModelCode(const QString& model);

    // The 43 till function names; index 0 is "DESATIVADO".
    static const QStringList& FillFunctionNames();
    // Name of function n (empty outside 0..42).
    static QString GetFunctionName(int n);

    // Every column the getters read.
    static QStringList columns();

private:
    bool readBool(const QString& column);
    int readInt(const QString& column);
    QString readText(const QString& column);
    Money readMoney(const QString& column);
    TNucleo& m_nucleo;
};
