#pragma once
// TFscECF: the one object through which the programs talk to a fiscal
// printer. It owns the serial device and exactly one driver, chosen by
// Modelo; it sets the command text each driver logs, rounds amounts,
// translates formatting tags and runs the document events around the
// driver's operations.

#include "devices/FscECFClass.h"

#include <functional>
#include <memory>

class TFscAAC;
class TFscRFD;
class TFscECFVirtual;

enum class TFscECFModelo : quint8 {
    ecfNenhum, ecfNaoFiscal, ecfBematech, ecfSweda, ecfDaruma, ecfSchalter, ecfMecaf, ecfYanco,
    ecfDataRegis, ecfUrano, ecfICash, ecfQuattro, ecfFiscNET, ecfEpson, ecfNCR, ecfSwedaSTX,
    ecfEscECF, ecfECFVirtual
};

struct TFscECFConfigBarras {
    bool MostrarCodigo = true;
    int LarguraLinha = 0;
    int Altura = 0;
    int Margem = 0;
};

// Events: OnAntes.../OnDepois... receive the operation's arguments,
// OnError... may set Tratado to turn a failed driver call into success.
using TFscECFEventoOnError = std::function<void(bool& tratado)>;
using TFscECFOnSubtotaliza = std::function<void(Money descontoAcrescimo, const QString& mensagemRodape)>;
using TFscECFOnEfetuaPagamento = std::function<void(const QString& codFormaPagto, Money valor,
                                                    const QString& observacao, bool imprimeVinculado)>;
using TFscECFOnFecha = std::function<void(const QString& observacao, int indiceBMP)>;
using TFscECFOnAbreNaoFiscal = std::function<void(const QString& cpfCnpj, const QString& nome, const QString& endereco)>;
using TFscECFOnRelatorioGerencial = std::function<void(int indice)>;
using TFscECFOnErrorAbreRelatorioGerencial = std::function<void(bool& tratado, int indice)>;
using TFscECFNotify = std::function<void()>;
using TFscECFOnChangeEstado = std::function<void(TFscECFEstado anterior, TFscECFEstado atual)>;

class TFscECF {
public:
    TFscECF();
    ~TFscECF();
    TFscECF(const TFscECF&) = delete;
    TFscECF& operator=(const TFscECF&) = delete;

    // ----- model, device, driver
    TFscECFModelo Modelo() const { return m_modelo; }
    void SetModelo(TFscECFModelo value);
    TFscDevice& Device() { return m_device; }
    TFscECFClass& ECF() { return *m_driver; }   // the current driver
    QString ModeloStr() const { return m_driver->NomeModelo(); }

    QString Porta() const { return m_device.Porta(); }
    void SetPorta(const QString& p) { m_device.SetPorta(p); }
    int TimeOut() const { return m_driver->TimeOut(); }
    void SetTimeOut(int s);
    int TempoInicioMsg() const { return m_driver->TempoInicioMsg; }
    void SetTempoInicioMsg(int s);
    QString Operador() const { return m_driver->Operador; }
    void SetOperador(const QString& op);
    int DecimaisPreco() const { return m_driver->DecimaisPreco; }
    void SetDecimaisPreco(int d);
    int DecimaisQtd() const { return m_driver->DecimaisQtd; }
    void SetDecimaisQtd(int d);
    QString ArqLOG() const { return m_driver->ArqLOG; }
    void SetArqLOG(const QString& f) { m_driver->ArqLOG = f; }
    bool ReTentar() const { return m_driver->ReTentar; }
    void SetReTentar(bool v) { m_driver->ReTentar = v; }

    bool QuebraLinhaRodape = false;
    // Kept for the host; no driver reads it: the FiscNET drawer command
    // takes no parameter and the Daruma one is fixed bytes, so the drawer's
    // signal is the printer's own.
    bool GavetaSinalInvertido = false;
    TFscECFConfigBarras ConfigBarras;

    // ----- activation
    bool Ativo() const { return m_ativo; }
    void SetAtivo(bool v) { v ? Ativar() : Desativar(); }
    void Ativar();
    void Desativar();
    bool AcharPorta(int timeOut);
    void IdentificaOperador(const QString& nome);
    QString RetornaInfoECF(const QString& registrador);
    bool OperadorAlterado() const { return m_operadorAlterado; }

    // ----- pass-throughs
    int Colunas() const { return m_driver->Colunas; }
    bool PossuiMFD() const { return m_driver->PossuiMFD; }
    QString SiglaFabricante() const { return m_driver->SiglaFabricante; }
    int MaxLinhasRodape() const { return m_driver->MaxLinhasRodape; }
    bool ConsumidorPeloECF() const { return m_driver->ConsumidorPeloECF; }
    TFscECFConsumidor& Consumidor() { return m_driver->Consumidor; }
    QString MensagemRodape() const { return m_mensagemRodape; }

    // ----- read-outs
    QDateTime DataHora();
    QString NumCupom();
    QString NumECF();
    QString NumLoja();
    QString NumSerie();
    QString NumSerieMFD();
    QString NumVersao();
    QString NumCRO();
    QString NumCCF();
    QString NumGNF();
    QString NumGRG();
    QString NumCDC();
    QString NumCFC();
    QString NumGNFC();
    QString NumCRZ();
    QString NumCFD();
    QString NumNCN();
    QString NumCCDC();
    QString NumCOOInicial();
    QString CNPJ();
    QString IE();
    QDateTime DataMovimento();
    QDateTime DataHoraUltimaReducaoZ();
    TFscECFTipoDocumento TipoUltimoDocumento();
    QString DadosUltimaReducaoZ();
    int NumUltimoItem();
    Money Subtotal();
    Money TotalPago();
    Money GrandeTotal();
    Money VendaBruta();
    Money TotalAcrescimos();
    Money TotalCancelamentos();
    Money TotalCancelamentosEmAberto();
    Money TotalDescontos();
    Money TotalSubstituicaoTributaria();
    Money TotalNaoTributado();
    Money TotalIsencao();
    Money TotalNaoFiscal();
    Money TotalAcrescimosISSQN();
    Money TotalCancelamentosISSQN();
    Money TotalDescontosISSQN();
    Money TotalIsencaoISSQN();
    Money TotalNaoTributadoISSQN();
    Money TotalSubstituicaoTributariaISSQN();
    Money TotalAcrescimosOPNF();
    Money TotalCancelamentosOPNF();
    Money TotalDescontosOPNF();
    bool Arredonda();
    TFscECFEstado Estado();

    // ----- tables
    TFscECFFormasPagamento& FormasPagamento();
    TFscECFRelatoriosGerenciais& RelatoriosGerenciais();
    TFscECFComprovantesNaoFiscais& ComprovantesNaoFiscais();
    TFscECFUnidadesMedida& UnidadesMedida();
    void CarregaAliquotas();
    void LerTotaisAliquota();
    void CarregaTotalizadoresNaoTributados();
    void LerTotaisFormaPagamento();
    void LerTotaisComprovanteNaoFiscal();
    void CarregaFormasPagamento();
    void CarregaRelatoriosGerenciais();
    void CarregaComprovantesNaoFiscais();
    void CarregaUnidadesMedida();
    const TFscECFFormaPagamento* AchaFPGIndice(const QString& indice);
    const TFscECFComprovanteNaoFiscal* AchaCNFIndice(const QString& indice);

    // ----- document operations
    void SubtotalizaCupom(Money descontoAcrescimo = Money(), const QString& mensagemRodape = QString());
    void EfetuaPagamento(const QString& codFormaPagto, Money valor, const QString& observacao = QString(),
                         bool imprimeVinculado = false, int codMeioPagamento = 0);
    void FechaCupom(const QString& observacao = QString(), int indiceBMP = 0);
    void AbreNaoFiscal(const QString& cpfCnpj = QString(), const QString& nome = QString(),
                       const QString& endereco = QString());
    void RegistraItemNaoFiscal(const QString& codCNF, Money valor, const QString& obs = QString());
    void SubtotalizaNaoFiscal(Money descontoAcrescimo = Money(), const QString& mensagemRodape = QString());
    void EfetuaPagamentoNaoFiscal(const QString& codFormaPagto, Money valor, const QString& observacao = QString(),
                                  bool imprimeVinculado = false);
    void FechaNaoFiscal(const QString& observacao = QString(), int indiceBMP = 0);
    void CancelaNaoFiscal();
    int EstornaCCD(bool estornarTodos = false);
    void AbreRelatorioGerencial(int indice = 0);
    void LinhaRelatorioGerencial(const QString& linha, int indiceBMP = 0);
    void FechaRelatorio();
    void AbreCupomVinculado(const QString& coo, const QString& codFormaPagto,
                            const QString& codComprovanteNaoFiscal, Money valor);
    void LinhaCupomVinculado(const QString& linha);
    void PulaLinhas(int numLinhas = 0);
    void CortaPapel(bool corteParcial = false);
    void LeituraMFDSerial(const QDateTime& dataInicial, const QDateTime& dataFinal, QStringList& linhas,
                          TFscECFTipoDocumentoSet tipos = 1u << 18);
    void LeituraMFDSerial(int cooInicial, int cooFinal, QStringList& linhas, TFscECFTipoDocumentoSet tipos = 1u << 18);
    // The same readings saved to a file, one line per printed line (CR LF).
    void LeituraMFDSerial(const QDateTime& dataInicial, const QDateTime& dataFinal, const QString& nomeArquivo,
                          TFscECFTipoDocumentoSet tipos = 1u << 18);
    void LeituraMFDSerial(int cooInicial, int cooFinal, const QString& nomeArquivo,
                          TFscECFTipoDocumentoSet tipos = 1u << 18);

    QString DecodificarTagsFormatacao(const QString& texto, bool codificarPagina = true);

    // ----- closing texts of a fiscal coupon, put in front of the closing
    // observation: the application's identification, the pump totalisers,
    // the restaurant bill, the state programme and the approximate taxes.
    QString MontaTextosRodape();
    QString MontaLinhasCombustivel();
    QString MontaLinhaRestaurante();
    QString MontaLinhaProgramaEstadual();
    QString MontaLinhaImposto();

    // ----- paper-roll mirror: each document also rendered as HTML or as
    // text of ColunasBobina columns, appended to MemoBobina (one entry per
    // rendering) and handed to OnBobinaAdicionaLinhas with the operation's
    // name. In use when either is set.
    QStringList* MemoBobina() const { return m_memoBobina; }
    void SetMemoBobina(QStringList* memo) { m_memoBobina = memo; }
    std::function<void(const QString& linhas, const QString& operacao)> OnBobinaAdicionaLinhas;
    QStringList MemoParams;   // INI text of the layout
    static QStringList MemoParamsPadrao();
    bool BobinaEmUso() const { return m_memoBobina || OnBobinaAdicionaLinhas; }
    int ColunasBobina = 48;
    bool BobinaHTML = true;
    int TamanhoTituloHTML = 2;
    QString FonteHTML = QStringLiteral("<font size=\"2\" face=\"Lucida Console\">");
    QString MascaraItem = QStringLiteral(
        "III CCCCCCCCCCCCCC DDDDDDDDDDDDDDDDDDDDDDDDDDDDDQQQQQQQQ UU x VVVVVVVVVVVVV AAAAAA TTTTTTTTTTTTT");
    QString CabecalhoBobina, CabecalhoItemBobina, RodapeBobina;
    int ItemBobina = 0;
    Money SubtotalBobina, TotalPagoBobina;
    QString OperacaoBobina;
    void CarregaParametrosBobina();
    void NovoDocumentoBobina();
    void TituloBobina(const QString& texto);
    void BlocoSubtotalBobina(Money valor);
    void BlocoPagamentoBobina(const QString& descricao, const QString& observacao, Money valor);
    void AdicionaLinhasBobina(const QString& texto);
    QString SubstituiCodigosBobina(QString texto);

    // ----- auxiliary encrypted file: when linked, the printer's serial
    // number and grand total are checked against it before non-fiscal
    // receipts and reports, and the grand total kept up to date. The link
    // is not owned; whoever destroys the file first unlinks it.
    TFscAAC* AAC() const { return m_aac; }
    void SetAAC(TFscAAC* aac);
    bool VerificarApenasNumeroSerieNoAAC = false;
    void VerificarECFnoAAC();
    void AtualizarGTnoAAC();

    // ----- daily fiscal record: linked both ways (TFscRFD::SetECF), not
    // owned; activated with the printer and fed by the document operations.
    TFscRFD* RFD() const { return m_rfd; }
    // ----- virtual printer: linked both ways (TFscECFVirtual::SetECF), not
    // owned; its driver is the driver of the model ecfECFVirtual.
    TFscECFVirtual* ECFVirtual() const { return m_virtual; }
    void SetECFVirtual(TFscECFVirtual* virtualEcf);
    // A linked daily record or virtual printer going away: the link is
    // cleared without the setters' checks.
    void RFDRemovido(TFscRFD* rfd);
    void ECFVirtualRemovido(TFscECFVirtual* virtualEcf);

    void SetRFD(TFscRFD* rfd);
    bool RFDAtivo() const;

    // ----- events
    TFscECFOnSubtotaliza OnAntesSubtotalizaCupom, OnDepoisSubtotalizaCupom;
    TFscECFEventoOnError OnErrorSubtotalizaCupom;
    TFscECFOnEfetuaPagamento OnAntesEfetuaPagamento, OnDepoisEfetuaPagamento;
    TFscECFEventoOnError OnErrorEfetuaPagamento;
    TFscECFOnFecha OnAntesFechaCupom, OnDepoisFechaCupom;
    TFscECFEventoOnError OnErrorFechaCupom;
    TFscECFOnAbreNaoFiscal OnAntesAbreNaoFiscal, OnDepoisAbreNaoFiscal;
    TFscECFEventoOnError OnErrorAbreNaoFiscal;
    TFscECFOnSubtotaliza OnAntesSubtotalizaNaoFiscal, OnDepoisSubtotalizaNaoFiscal;
    TFscECFEventoOnError OnErrorSubtotalizaNaoFiscal;
    TFscECFOnEfetuaPagamento OnAntesEfetuaPagamentoNaoFiscal, OnDepoisEfetuaPagamentoNaoFiscal;
    TFscECFEventoOnError OnErrorEfetuaPagamentoNaoFiscal;
    TFscECFOnFecha OnAntesFechaNaoFiscal, OnDepoisFechaNaoFiscal;
    TFscECFEventoOnError OnErrorFechaNaoFiscal;
    TFscECFNotify OnAntesCancelaNaoFiscal, OnDepoisCancelaNaoFiscal;
    TFscECFEventoOnError OnErrorCancelaNaoFiscal;
    TFscECFOnRelatorioGerencial OnAntesAbreRelatorioGerencial, OnDepoisAbreRelatorioGerencial;
    TFscECFOnErrorAbreRelatorioGerencial OnErrorAbreRelatorioGerencial;
    TFscECFNotify OnAntesFechaRelatorio, OnDepoisFechaRelatorio;
    TFscECFEventoOnError OnErrorFechaRelatorio;
    TFscECFOnChangeEstado OnChangeEstado;

    // ----- helpers used by drivers and the daily record
    static QChar DigitoBase36(int n);
    static QString MontaNomeArquivoCAT52(const QString& codigo, const QString& numSerie, const QDate& data);
    // Writes the lines to the file, each ended by CR LF.
    static void GravaLinhas(const QStringList& linhas, const QString& nomeArquivo);

private:
    void SetComando(const QString& texto);
    void SetComandoSeVazio(const QString& texto);
    // Runs the driver call between the events; a handler that sets
    // Tratado drops the failure.
    void Guarda(const std::function<void()>& antes, const std::function<void()>& chamada,
                const std::function<void(bool&)>& onError);
    void EnviaPecasRelatorio(const QString& texto, int indiceBMP);

    void RecarregaAAC();

    TFscDevice m_device;
    // Makes the driver of a model, carrying the settings of the current one.
    void TrocaDriver(TFscECFModelo value);
    std::unique_ptr<TFscECFClass> m_driverProprio;   // every model's driver but the virtual one
    TFscECFClass* m_driver = nullptr;                // the current driver
    TFscECFVirtual* m_virtual = nullptr;
    QStringList* m_memoBobina = nullptr;
    TFscAAC* m_aac = nullptr;
    TFscRFD* m_rfd = nullptr;
    TFscECFModelo m_modelo = TFscECFModelo::ecfNenhum;
    bool m_ativo = false;
    bool m_procurandoPorta = false;
    bool m_operadorAlterado = true;
    QString m_mensagemRodape;
    QString m_numSerieCache;
    TFscECFEstado m_ultimoEstado = TFscECFEstado::estNaoInicializada;
    int m_indiceUltimoRelatorio = 0;
};
