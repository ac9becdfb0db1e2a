/*
 * Splits a printer driver into fixed and replaceable parts: non-virtual members such as
 * EnviaComando and the lookups keep one behaviour for all models, while virtual ones let a driver
 * supply its protocol, readings and fiscal operations. The parts meet in shared members of the
 * object: the command sent, its answer, the waiting flag, the cached tables and the stored state.
 * Callers observe progress and failures through optional std::function hooks. A driver built with
 * an owner has its component from the start; one built with SemDono has to pass through Vincula
 * before it can use a device.
 */
#pragma once
// The abstract fiscal-printer driver: settings and state the component
// forwards, the command cycle over the serial device (time-outs, retries,
// busy guard, log), the printer tables and the Z-reduction data. Drivers
// replace the operations their printers support; the rest refuse with
// EFscECFCMDInvalido naming the operation and the model.

#include "devices/FscDevice.h"
#include "devices/FscECFErro.h"
#include "devices/FscECFTabelas.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// A forward declaration is enough because this header handles the component by pointer; code that
// uses its members needs the full definition.
class TFscECF;

// The enumerators run from 0 to 9 in a single byte. estNaoInicializada is 0 and is also what a new
// driver stores, so inserting a value before it would change what a zeroed state means.
enum class TFscECFEstado : quint8 {
    estNaoInicializada, estDesconhecido, estLivre, estVenda, estPagamento,
    estRelatorio, estBloqueada, estRequerZ, estRequerX, estNaoFiscal
};
QString EstadoToStr(TFscECFEstado e);

// Kinds of passenger ticket.
enum class TFscECFTipoBilhete : quint8 {
    // Grouped by reach, with the same three means of transport in the same order inside each
    // group, so an ordinal is 3 * reach + means. tbFerInterest is 3 * 1 + 1 = 4 and tbAquInternac
    // is 3 * 2 + 2 = 8. Keep that order when adding values.
    tbRodIntermun, tbFerIntermun, tbAquIntermun, tbRodInterest, tbFerInterest, tbAquInterest,
    tbRodInternac, tbFerInternac, tbAquInternac
};

// One item with every datum of VendeItem, for the printers that take it
// whole.
struct TFscECFItemEx {
    // The remaining defaults match those of VendeItem: "%", "D" and -1. An item filled with just
    // its code, description, rate, quantity and price therefore means the same through either
    // call. Change both places together.
    QString Codigo, Descricao, AliquotaICMS;
    Money Qtd, ValorUnitario, ValorDescontoAcrescimo;
    QString Unidade;
    QString TipoDescontoAcrescimo = QStringLiteral("%");
    QString DescontoAcrescimo = QStringLiteral("D");
    int CodDepartamento = -1;
};

// Document types (ordinals 0..19); 19: none recognised, 18: every document.
using TFscECFTipoDocumento = int;
using TFscECFTipoDocumentoSet = quint32;   // bit n = ordinal n
// Both names above are plain aliases of integers, so the compiler will not notice an ordinal
// passed where a set is expected. Ordinals 0 and 2 make the set 1 + 4 = 5, whereas passing 2
// itself as a set selects ordinal 1. The highest ordinal, 19, fits well within the 32 bits.
constexpr TFscECFTipoDocumento docNenhum = 19;

class TFscECFClass {
public:
    // The owner is the component; a null owner (no device) is refused.
    explicit TFscECFClass(TFscECF* owner);
    // Virtual so that deleting a driver through a TFscECFClass pointer also runs the destructor of
    // the concrete driver.
    virtual ~TFscECFClass();
    // Copying is refused because a copy would share the same component and device pointers while
    // keeping its own activity flag, state and tables, and the two would drift apart.
    TFscECFClass(const TFscECFClass&) = delete;
    TFscECFClass& operator=(const TFscECFClass&) = delete;

    // ----- settings (defaults as the component documents them)
    bool ReTentar = true;
    bool ControlePorta = false;
    bool BloqueiaMouseTeclado = true;
    bool ExibeMensagem = true;
    int TempoInicioMsg = 3;
    int IntervaloAposComando = 100;
    QString MsgAguarde = QStringLiteral("Aguardando a resposta da Impressora: %d segundos");
    QString MsgTrabalhando = QStringLiteral("Impressora está trabalhando");
    // The text placeholder comes before the number. With "Leitura" and copy 2 the message reads
    // "Imprimindo Leitura  2ª Via ", so a replacement should keep both placeholders in that order.
    QString MsgRelatorio = QStringLiteral("Imprimindo %s  %dª Via ");
    int PausaRelatorio = 5;
    int LinhasEntreCupons = 7;
    int MaxLinhasBuffer = 0;
    // Holds two numbers of the same type, so swapping them goes unnoticed: the first is the copy,
    // the second the seconds. Copy 2 with 5 seconds gives "Destaque a 2ª via, <ENTER> proxima, 5
    // seg."
    QString MsgPausaRelatorio = QStringLiteral("Destaque a %dª via, <ENTER> proxima, %d seg.");
    // A number despite its prefix; the other Msg settings are texts. The hook with the similar
    // name, OnMsgPoucoPapel, is a separate member.
    int MsgPoucoPapel = 30;
    bool DescricaoGrande = false;
    QString Operador;
    bool ArredondaPorQtd = false, ArredondaItemMFD = false, IgnorarSemPapel = false,
         IgnorarTagsFormatacao = false;
    int DecimaisPreco = 3, DecimaisQtd = 3;
    QString ArqLOG;
    QString PastaDLL;

    // The hooks start empty, and calling an empty std::function throws std::bad_function_call.
    // Test a hook before calling it, as LancaErro does.
    std::function<void(const std::exception&)> OnErroComando;
    std::function<void(const QString&)> OnMsgAguarde;
    std::function<void()> OnAguardandoRespostaChange;
    std::function<void()> OnMsgPoucoPapel;
    std::function<void()> OnErrorSemPapel;
    // The returned bool carries the answer back to the caller, so a hook must return a value on
    // every path.
    std::function<bool(const QString& mensagem, const QString& situacao)> OnMsgRetentar;
    // tratado is passed by reference, which lets the hook report back through it; the hook itself
    // returns nothing.
    std::function<void(const QString& linha, bool& tratado)> OnGravarLog;
    // Cheque printing progress (state 0 start, 1 front fields sent, 2 value,
    // 4 value sent, 5 verse); clearing continuar cancels the cheque.
    std::function<void(int estado, bool& continuar)> OnChequeEstado;

    // ----- state
    bool AguardandoResposta() const { return m_aguardandoResposta; }
    bool AguardaImpressao = false;
    int BytesLidos = 0;
    // A progress code rather than a flag: 0 is the starting value and 3 marks work interrupted by
    // the awaited key.
    quint8 EstadoFormMsg = 0;
    // The key that ends the work of the wait form (a null character: none).
    QChar FormMsgTecla;
    bool FormMsgPodeExibir = true;
    QString ComandoEnviado, RespostaComando;
    QString OperacaoLog;
    // Starts as a null QDateTime, so isValid() is false until a time is stored; check that before
    // computing an elapsed time from it.
    QDateTime UltimoAvisoPapel;

    int Colunas = 48;
    int MaxLinhasRodape = 8;
    quint16 PaginaDeCodigo = 0;
    QString SiglaFabricante;
    bool PossuiMFD = false, ImpressoraTermica = false, ConsumidorPeloECF = false;

    TFscECFConsumidor Consumidor;
    TFscECFRodape InfoRodapeCupom;
    TFscECFDadosRZ DadosRZ;

    TFscDevice* Device() const { return m_device; }
    TFscECF* ECF() const { return m_ecf; }
    bool Ativo() const { return m_ativo; }
    // Without a device this gives 0, which a caller cannot tell apart from a device whose time-out
    // is 0.
    int TimeOut() const { return m_device ? m_device->TimeOut() : 0; }
    // Without a device the value is dropped silently, not kept for later, so a time-out set before
    // Vincula has to be set again afterwards.
    void SetTimeOut(int s) { if (m_device) m_device->SetTimeOut(s); }

    // ----- command cycle
    void EnviaComando(const QString& cmd);
    void EnviaComando(const QString& cmd, int segundos);
    void EnviaComando(const QString& cmd, int segundos, int segundosMsg);
    void AtivarPorta();
    void DesativarPorta();
    void RegistraLog(const QString& texto, bool traduzirTags = false);
    // The error hook receives the failure and the caller goes on; without
    // a hook the failure is raised with its own class.
    template <class E>
    void LancaErro(const E& e)
    {
        // Returning here means LancaErro comes back to its caller as if nothing had failed. Code
        // after the call must cope with that, for example by returning at once instead of using an
        // answer that never arrived.
        if (OnErroComando) {
            OnErroComando(e);
            return;
        }
        // Throws a copy with the static type E. Passing a derived exception through a base-class
        // reference would slice it, and handlers for the derived class would no longer match. E
        // must also convert to std::exception, because the hook branch is compiled for the same
        // type.
        throw e;
    }
    void AvisaPoucoPapel(const QString& mensagem);
    void AvisaSemPapel();
    bool PerguntaRetentar(const QString& mensagem, const QString& situacao);
    // The default key is a null character, meaning that no key ends the work. The procedure is
    // taken by reference, so what it captures must stay alive until it has run.
    bool ExecutaComFormMsg(const std::function<void()>& procedimento, QChar tecla = QChar());
    void MostraMensagem(const QString& texto);
    // The wait form's key handler: the awaited key, pressed while the form
    // is up, marks its work as interrupted (EstadoFormMsg 3).
    void VerificaTeclaFormMsg();
    bool UsaFormMsg() const;
    bool FormMsgAberto() const { return m_formMsg; }

    // ----- identification and counters
    virtual QString NomeModelo() const { return m_nomeModelo; }
    // The base answers with the computer's clock. A driver that leaves this and DataMovimento
    // alone therefore yields a plausible time that does not come from the printer.
    virtual QDateTime DataHora() { return QDateTime::currentDateTime(); }
    // The base readings do not refuse: they return an empty text or a default value. A caller
    // should take an empty text as "not supplied" and not convert it to a number blindly.
    virtual QString NumCupom() { return {}; }
    virtual QString NumECF() { return QStringLiteral("001"); }
    virtual QString NumLoja() { return QStringLiteral("001"); }
    virtual QString NumSerie() { return {}; }
    virtual QString NumSerieMFD() { return {}; }
    virtual QString NumVersao() { return {}; }
    virtual Money SubTotal() { return {}; }
    virtual Money TotalPago() { return {}; }
    virtual QString CNPJ() { return {}; }
    virtual QString IE() { return {}; }
    virtual QString IM() { return {}; }
    virtual QString Cliche() { return {}; }
    virtual QString UsuarioAtual() { return {}; }
    virtual QString SubModeloECF() { return {}; }
    virtual QString PAF() { return {}; }
    virtual QDateTime DataMovimento() { return QDateTime::currentDateTime(); }
    // Unlike DataHora, the default is a null QDateTime, so a missing Z-reduction date can be
    // recognised with isValid().
    virtual QDateTime DataHoraUltimaReducaoZ() { return {}; }
    virtual Money GrandeTotal() { return {}; }
    // Counters travel as text so that leading zeros survive; "001" turned into an int and back
    // would become "1".
    virtual QString NumCRO() { return QStringLiteral("001"); }
    virtual QString NumCCF() { return {}; }
    virtual QString NumGNF() { return {}; }
    virtual QString NumGRG() { return {}; }
    virtual QString NumCDC() { return {}; }
    virtual QString NumCFC() { return {}; }
    virtual QString NumGNFC() { return {}; }
    virtual QString NumCRZ() { return QStringLiteral("00000"); }
    virtual QString NumCFD() { return {}; }
    virtual QString NumNCN() { return {}; }
    virtual QString NumCCDC() { return {}; }
    virtual Money VendaBruta() { return {}; }
    virtual Money TotalTroco() { return {}; }
    virtual Money TotalAcrescimos() { return {}; }
    virtual Money TotalCancelamentos() { return {}; }
    virtual Money TotalCancelamentosEmAberto() { return {}; }
    virtual Money TotalDescontos() { return {}; }
    virtual Money TotalSubstituicaoTributaria() { return {}; }
    virtual Money TotalNaoTributado() { return {}; }
    virtual Money TotalIsencao() { return {}; }
    virtual Money TotalNaoFiscal();
    virtual Money TotalAcrescimosISSQN() { return {}; }
    virtual Money TotalCancelamentosISSQN() { return {}; }
    virtual Money TotalCancelamentosEmAbertoISSQN() { return {}; }
    virtual Money TotalDescontosISSQN() { return {}; }
    virtual Money TotalIsencaoISSQN() { return {}; }
    virtual Money TotalNaoTributadoISSQN() { return {}; }
    virtual Money TotalSubstituicaoTributariaISSQN() { return {}; }
    virtual Money TotalAcrescimosOPNF() { return {}; }
    virtual Money TotalCancelamentosOPNF() { return {}; }
    virtual Money TotalDescontosOPNF() { return {}; }
    virtual QString NumCOOInicial() { return {}; }
    virtual int NumUltimoItem() { return 0; }
    virtual QString DadosUltimaReducaoZ();
    virtual QString DadosReducaoZAtual();
    // A driver can override this to ask the printer. EstadoArmazenado, by contrast, just returns
    // the last value given to SetEstado and causes no communication.
    virtual TFscECFEstado Estado();
    virtual bool SensorGaveta() { return false; }
    virtual bool SensorPoucoPapel() { return false; }
    virtual bool HorarioVerao() { return false; }
    virtual bool Arredonda() { return false; }
    // The one sensor whose default is true; the drawer and low-paper sensors default to false.
    virtual bool SensorCheque() { return true; }
    // Follows the municipal registration through the virtual IM(), so a driver that overrides IM()
    // changes this too. The trim makes a field of blanks count as absent: "   " gives false, "123"
    // gives true, and the base IM() gives false.
    virtual bool PermiteISS() { return !IM().trimmed().isEmpty(); }
    virtual TFscECFTipoDocumento TipoUltimoDocumento() { return docNenhum; }

    // ----- protocol hooks
    virtual QString EnviaComando_ECF(const QString& cmd);
    virtual void AguardaResposta();
    virtual bool TransmitirComando(const QString& cmd);
    virtual bool VerificaFimLeitura(const QString& resposta);
    // Whether the printer has finished printing, asked while AguardaImpressao
    // holds after a complete answer; limite is the answer wait's deadline,
    // which a driver may renew while the printer still answers.
    virtual bool VerificaFimImpressao(QDeadlineTimer& limite);
    virtual void VerEmLinha(int segundos);
    // Default arguments of a virtual method are taken from the static type of the call, not from
    // the override. Repeat the same values in drivers, or a call through the base and one through
    // the driver would print different numbers of copies.
    virtual void ImprimeRelatorioGerencial(const QStringList& relatorio, int vias = 1, int naoUsado = 0);
    virtual void ImprimeCupomVinculado(const QStringList& relatorio, int vias);
    // Takes the arguments of AbreCupomVinculado followed by those of ImprimeCupomVinculado. It is
    // not virtual, so a driver customises the virtual operations instead of this one.
    void CupomVinculadoCompleto(const QString& coo, const QString& codFormaPagto, const QString& codCNF, Money valor,
                                const QStringList& relatorio, int vias);
    void AguardaPausa(int via);
    // The active flag is private, so an override of Ativar or Desativar cannot write it directly;
    // Ativo() reflects the base class's own record.
    virtual void Ativar();
    virtual void Desativar();
    virtual bool EmLinha(int segundos);

    // ----- tables
    virtual void CarregaAliquotas();
    virtual void LerTotaisAliquota();
    // Type comes first here and the rate second, while ProgramaAliquota takes the rate first.
    const TFscECFAliquota* AchaAliquotaValor(QChar tipo, Money aliquota);
    // The rate text is a non-const reference, so an override may rewrite the caller's variable.
    // Pass a copy if the original text is still needed.
    virtual const TFscECFAliquota* InterpretaAliquota(QString& aliquotaICMS);
    const TFscECFAliquota* AchaAliquotaIndice(const QString& indice);
    virtual void ProgramaAliquota(Money aliquota, QChar tipo, const QString& posicao);
    virtual void CarregaTotalizadoresNaoTributados();
    virtual void LerTotaisNaoTributados();
    const TFscECFTotalizadorNaoTributado* AchaNaoTributadoIndice(const QString& indice);
    Money SomaTotaisNaoTributados(const QString& prefixo);
    virtual void CarregaFormasPagamento();
    virtual void LerTotaisFormaPagamento();
    // The three switches are positional: changing semAcento alone means spelling out exato and
    // ignoraCaixa too. The report and voucher lookups have no semAcento.
    const TFscECFFormaPagamento* AchaFormaPagamentoDescricao(const QString& descricao, bool exato = false,
                                                              bool ignoraCaixa = true, bool semAcento = true);
    const TFscECFFormaPagamento* AchaFPGIndice(const QString& indice);
    virtual void ProgramaFormaPagamento(const QString& descricao, bool permiteVinculado, const QString& posicao);
    virtual void CarregaRelatoriosGerenciais();
    virtual void LerTotaisRelatoriosGerenciais();
    const TFscECFRelatorioGerencial* AchaRelatorioGerencialDescricao(const QString& descricao, bool exato = false,
                                                                      bool ignoraCaixa = true);
    const TFscECFRelatorioGerencial* AchaRelatorioGerencialIndice(const QString& indice);
    virtual void ProgramaRelatoriosGerenciais(const QString& descricao, const QString& posicao);
    virtual void CarregaComprovantesNaoFiscais();
    virtual void LerTotaisComprovanteNaoFiscal();
    const TFscECFComprovanteNaoFiscal* AchaComprovanteNaoFiscalDescricao(const QString& descricao,
                                                                          bool exato = false, bool ignoraCaixa = true);
    const TFscECFComprovanteNaoFiscal* AchaCNFIndice(const QString& indice);
    const TFscECFComprovanteNaoFiscal* AchaComprovanteNaoFiscalFormaPagamento(const QString& indiceFpg);
    virtual void ProgramaComprovanteNaoFiscal(const QString& descricao, const QString& tipo, const QString& posicao);
    virtual void CarregaUnidadesMedida();
    const TFscECFUnidadeMedida* AchaUnidadeMedidaDescricao(const QString& descricao);
    const TFscECFUnidadeMedida* AchaUnidadeMedidaIndice(const QString& indice);
    virtual void ProgramaUnidadeMedida(const QString& descricao);

    // The tables, loaded through the component on first use.
    TFscECFAliquotas& Aliquotas();
    TFscECFTotalizadoresNaoTributados& TotalizadoresNaoTributados();
    TFscECFFormasPagamento& FormasPagamento();
    TFscECFRelatoriosGerenciais& RelatoriosGerenciais();
    TFscECFComprovantesNaoFiscais& ComprovantesNaoFiscais();
    TFscECFUnidadesMedida& UnidadesMedida();

    // ----- coupon and voucher operations
    virtual void AbreCupom();
    virtual void AbreBilhetePassagem(const QString& origem, const QString& destino, const QString& linha,
                                     const QString& agencia, const QDateTime& dataHora, const QString& poltrona,
                                     const QString& plataforma, TFscECFTipoBilhete tipo, const QString& ufDestino,
                                     const QString& passageiroRG, const QString& passageiroNome,
                                     const QString& passageiroEnd);
    virtual void LegendaInmetroProximoItem();
    virtual void VendeItem(const QString& codigo, const QString& descricao, const QString& aliquotaICMS,
                           Money qtd, Money valorUnitario, Money valorDescontoAcrescimo = Money(),
                           const QString& unidade = QString(), const QString& tipoDescontoAcrescimo = QStringLiteral("%"),
                           const QString& descontoAcrescimo = QStringLiteral("D"), int codDepartamento = -1);
    // Taken by value, so a driver can adjust fields of the item without touching the caller's
    // copy.
    virtual void VendeItemEx(TFscECFItemEx item);
    // The discount or surcharge letter precedes the "%" kind here, the reverse of VendeItem. Both
    // are QString, so swapped arguments compile: VendeItem ends in "%", "D", while this call takes
    // "D", "%".
    virtual void DescontoAcrescimoItemAnterior(Money valor, const QString& descontoAcrescimo,
                                               const QString& tipoDescontoAcrescimo, int numItem);
    // No letter accompanies the amount, so the Money value alone has to distinguish a discount
    // from a surcharge.
    virtual void SubtotalizaCupom(Money descontoAcrescimo, const QString& mensagemRodape);
    // tipo: the adjustment to cancel ("D" discount, "A" surcharge).
    virtual void CancelaDescontoAcrescimoSubTotal(QChar tipo);
    virtual void EfetuaPagamento(const QString& codFormaPagto, Money valor, const QString& observacao,
                                 bool imprimeVinculado, int codMeioPagamento);
    virtual void EstornaPagamento(const QString& codFormaPagtoEstornar, const QString& codFormaPagtoEfetivar,
                                  Money valor, const QString& observacao);
    virtual void FechaCupom(const QString& observacao, int indiceBMP);
    virtual void CancelaCupom(int numCOOCancelar);
    virtual void CancelaItemVendido(int numItem);
    virtual void CancelaItemVendidoParcial(int numItem, Money quantidade);
    // The kind is a QString here but a QChar in CancelaDescontoAcrescimoSubTotal.
    virtual void CancelaDescontoAcrescimoItem(int numItem, const QString& tipo);
    virtual void AbreNaoFiscal(const QString& cpfCnpj, const QString& nome, const QString& endereco);
    virtual void RegistraItemNaoFiscal(const QString& codCNF, Money valor, const QString& obs);
    virtual void SubtotalizaNaoFiscal(Money descontoAcrescimo, const QString& mensagemRodape);
    virtual void EfetuaPagamentoNaoFiscal(const QString& codFormaPagto, Money valor, const QString& observacao,
                                          bool imprimeVinculado);
    virtual void FechaNaoFiscal(const QString& observacao, int indiceBMP);
    virtual void CancelaNaoFiscal();
    virtual void CancelaItemNaoFiscal(int numItem);
    virtual void ComprovanteNaoFiscalCompleto(const QString& codCNF, const QString& codFormaPagto, Money valor,
                                              const QString& obs, int indiceBMP);
    // Four adjacent texts and amounts invite mix-ups: the note comes before the voucher and
    // payment descriptions, and these are descriptions, not the codes that EfetuaPagamento takes.
    virtual void Sangria(Money valor, const QString& obs, const QString& descricaoCNF, const QString& descricaoFPG,
                         int indiceBMP);
    virtual void Suprimento(Money valor, const QString& obs, const QString& descricaoCNF, const QString& descricaoFPG,
                            int indiceBMP);
    virtual void RecarregaTabelas();
    virtual QString NumReducoesZRestantes();
    virtual int EstornaCCD(bool estornarTodos);
    virtual void AbreGaveta();
    virtual void LeituraX();
    virtual void LeituraXSerial(QStringList& linhas);
    virtual void ReducaoZ(const QDateTime& dataHora);
    virtual void AbreRelatorioGerencial(int indice);
    virtual void LinhaRelatorioGerencial(const QString& linha, int indiceBMP);
    virtual void AbreCupomVinculado(const QString& coo, const QString& codFormaPagto,
                                    const QString& codComprovanteNaoFiscal, Money valor);
    virtual void LinhaCupomVinculado(const QString& linha);
    virtual void SegundaViaVinculado();
    virtual void ReimpressaoVinculado();
    virtual void FechaRelatorio();
    virtual void PulaLinhas(int numLinhas);
    virtual void CortaPapel(bool cortePacial);
    // Overriding one overload in a driver hides the others of the same name for calls made through
    // the driver type. Override both or add a using declaration; the same applies to the other
    // overloaded readings.
    virtual void LeituraMFDSerial(const QDateTime& dataInicial, const QDateTime& dataFinal, QStringList& linhas,
                                  TFscECFTipoDocumentoSet tipos);
    virtual void LeituraMFDSerial(int cooInicial, int cooFinal, QStringList& linhas, TFscECFTipoDocumentoSet tipos);
    virtual void LeituraMemoriaFiscal(const QDateTime& dataInicial, const QDateTime& dataFinal, bool simplificada);
    virtual void LeituraMemoriaFiscal(int reducaoInicial, int reducaoFinal, bool simplificada);
    virtual void LeituraMemoriaFiscalSerial(const QDateTime& dataInicial, const QDateTime& dataFinal,
                                            QStringList& linhas, bool simplificada);
    virtual void LeituraMemoriaFiscalSerial(int reducaoInicial, int reducaoFinal, QStringList& linhas,
                                            bool simplificada);
    virtual void ImprimeCheque(const QString& banco, Money valor, const QString& favorecido, const QString& cidade,
                               const QDateTime& data, const QString& observacao);
    virtual void CancelaImpressaoCheque();
    virtual QString LeituraCMC7();
    virtual void MudaHorarioVerao();
    virtual void MudaHorarioVerao(bool horarioVerao);
    virtual void MudaArredondamento(bool arredonda);
    virtual void ImpactoAgulhas(int nivel);
    virtual void IdentificaPAF(const QString& linha1, const QString& linha2);
    virtual void EspelhoMFD_DLL(const QDateTime& dataInicial, const QDateTime& dataFinal, const QString& nomeArquivo,
                                TFscECFTipoDocumentoSet tipos);
    virtual void EspelhoMFD_DLL(int cooInicial, int cooFinal, const QString& nomeArquivo, TFscECFTipoDocumentoSet tipos);
    virtual void ArquivosMFD_DLL(const QDateTime& dataInicial, const QDateTime& dataFinal, const QString& pasta,
                                 const QString& numSerie = QString());
    virtual QDateTime DataHoraSB();
    virtual void ArquivoMF_Binario_DLL(const QString& nomeArquivo);
    virtual void ArquivoMFD_DLL(const QDateTime& dataInicial, const QDateTime& dataFinal, const QString& nomeArquivo,
                                TFscECFTipoDocumentoSet tipos, int finalidade);
    // By counters; tipoContador: the kind of counter of the range.
    virtual void ArquivoMFD_DLL(int contadorInicial, int contadorFinal, const QString& nomeArquivo,
                                TFscECFTipoDocumentoSet tipos, int finalidade, int tipoContador);
    // tipoIntervalo: the kind of the range whose start and end are given.
    virtual void ArquivoMFD_Binario_DLL(const QString& tipoIntervalo, const QString& nomeArquivo, const QString& inicio,
                                        const QString& fim);

    // Does nothing by default instead of refusing, so the operator can be announced to any driver
    // without an error.
    virtual void IdentificaOperador(const QString&) {}
    virtual QString RetornaInfoECF(const QString& registrador);
    bool TestaPodeAbrirCupom();
    virtual void CorrigeEstadoErro(bool reducaoZ);
    // operacao: the kind of decoding the printer applies to the text.
    virtual void DecodificaTexto(QChar operacao, const QString& texto, QString& resposta);
    virtual void ProgramarBitmapPromocional(int indice, const QString& nomeArquivoBMP, int alinhamento);
    // The base turns any tag into empty text, so a driver without formatting support drops it
    // rather than printing it literally.
    virtual QString TraduzTag(const QString&) { return {}; }
    virtual QString TraduzTagBloco(const QString& tag, const QString& conteudo);
    bool ContemTagBarras(const QString& texto) const;
    // This and DecodificaPaginaDeCodigo are opposite directions of one conversion; a driver
    // replacing one should keep the other consistent so that text survives the round trip.
    virtual QString CodificaPaginaDeCodigo(const QString& texto) const;
    virtual QString DecodificaPaginaDeCodigo(const QString& texto) const;

    // Z-reduction data
    void IniciaDadosReducaoZ();

    // The not-implemented refusal.
    [[noreturn]] void ErroNaoImplementado(const QString& nomeProcedure) const;

protected:
    friend class TFscECF;
    // A driver that belongs to a companion component rather than to the
    // printer component (the virtual printer): it has no printer and no
    // device until Vincula links one.
    struct SemDono {};
    // The empty tag type exists to select this constructor. Being protected, it is open to derived
    // drivers but not to ordinary callers, who must supply an owner.
    explicit TFscECFClass(SemDono);
    void Vincula(TFscECF* ecf);
    void SetEstado(TFscECFEstado e) { m_estado = e; }
    TFscECFEstado EstadoArmazenado() const { return m_estado; }
    void SetNomeModelo(const QString& n) { m_nomeModelo = n; }
    // The flag is private, so derived drivers change it through this method instead of assigning
    // it.
    void SetAguardandoResposta(bool v);
    void LerResposta();

    // An empty optional differs from a loaded table with no entries, so a printer with nothing
    // programmed need not be queried again. Resetting one destroys its table, and pointers or
    // references into it become invalid.
    std::optional<TFscECFAliquotas> m_aliquotas;
    std::optional<TFscECFTotalizadoresNaoTributados> m_totalizadores;
    std::optional<TFscECFFormasPagamento> m_formas;
    std::optional<TFscECFRelatoriosGerenciais> m_relatorios;
    std::optional<TFscECFComprovantesNaoFiscais> m_cnfs;
    std::optional<TFscECFUnidadesMedida> m_unidades;

private:
    // Neither this pointer nor m_device has an initialiser here, unlike the members below, so both
    // constructors must set them. m_device can be null, as the guards in TimeOut and SetTimeOut
    // show.
    TFscECF* m_ecf;
    TFscDevice* m_device;
    bool m_ativo = false;
    bool m_aguardandoResposta = false;
    bool m_formMsg = false;
    QString m_formMsgErro;
    TFscECFEstado m_estado = TFscECFEstado::estNaoInicializada;
    // Stays in place until SetNomeModelo is called; a driver that skips that call and does not
    // override NomeModelo reports this text as its model.
    QString m_nomeModelo = QStringLiteral("Não Definido");
};
