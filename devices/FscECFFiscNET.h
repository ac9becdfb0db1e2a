/*
 * Drives the fiscal printers behind the generic TFscECFClass interface by turning its calls into
 * named text commands and reading the answers back by name. One small class builds a command,
 * another takes the reply apart, and the driver owns a single instance of both. The working order
 * is to name the command, add its parameters, exchange it, then read the values out of the reply
 * before another exchange takes its place. Between calls the driver also keeps identity texts, a
 * rounding value, the sale command and a payment flag, so some answers come from memory and not
 * from the line.
 */
#pragma once
// The FiscNET family (Elgin FIT and K, Urano and ZPM 1FIT LOGGER, TPF2001,
// X5, 3202DT): named text commands with named parameters over a serial
// line, framed as {seq;name;params;length}.

#include "devices/FscECFClass.h"

#include <QStringList>

#include <functional>

// Holds one outgoing command until TextoComando turns it into text. The Inclui methods have a
// separate name for each value type, so a number, an amount or a flag can't slip into the wrong
// encoding through an implicit conversion.
class TFscECFFiscNETComando {
public:
    QString Nome() const { return m_nome; }
    quint8 Sequencia() const { return m_sequencia; }
    // The counter is eight bits wide and wraps: passing 255 + 1 stores 0. Code that compares
    // sequences has to allow for 0 following 255.
    void SetSequencia(quint8 s) { m_sequencia = s; }
    // A QStringList keeps insertion order and accepts duplicates, so adding the same name twice
    // would not be stopped by the container.
    QStringList Parametros;
    int TempoEspera = 0;

    void NovoComando(const QString& nome);
    void IncluiTexto(const QString& nome, const QString& valor);
    void IncluiValor(const QString& nome, Money valor);
    void IncluiInteiro(const QString& nome, qint64 valor);
    void IncluiLogico(const QString& nome, bool valor);
    void IncluiDataHora(const QString& nome, QChar tipo, const QDateTime& valor);
    // Being const, it leaves the name, sequence and parameters untouched, so the text can be built
    // again for the same command. The sequence must be set beforehand.
    QString TextoComando() const;

    // Static, like EncodeDecimal, so a value can be encoded without a command object at hand.
    static QString EncodeText(const QString& valor);
    static QString EncodeDecimal(Money valor);

private:
    QString m_nome;
    quint8 m_sequencia = 0;
};

// Receives a raw reply through Interpreta and then answers lookups by parameter name.
class TFscECFFiscNETResposta {
public:
    QString TextoResposta;
    quint8 Sequencia = 0;
    // Starts at 0 like the other numeric fields, so a 0 here means something only after a reply
    // has been interpreted.
    int CodRetorno = 0;
    int TamanhoInformado = 0;
    QStringList Parametros;

    void Interpreta(const QString& texto);
    QString Valor(const QString& nome) const;   // empty when absent
    // Tells apart two cases that Valor reports alike: a name that is absent and a name present
    // with an empty value.
    bool Contem(const QString& nome) const;
};

class TFscECFFiscNET : public TFscECFClass {
public:
    explicit TFscECFFiscNET(TFscECF* owner);

    // Returns the live object, not a copy. Changes made through this reference alter what the
    // driver sends next, and a reference from Resposta() likewise shows whatever reply the driver
    // holds at that moment.
    TFscECFFiscNETComando& Comando() { return m_cmd; }
    TFscECFFiscNETResposta& Resposta() { return m_resp; }
    bool CupomEmPagamento() const { return m_cupomEmPagamento; }
    QString ComandoVenda() const { return m_comandoVenda; }
    QString MarcaLida() const { return m_marcaLida; }
    QString ModeloLido() const { return m_modeloLido; }

    // protocol
    QString EnviaComando_ECF(const QString& cmd) override;
    bool VerificaFimLeitura(const QString& resposta) override;
    int LeInteiro(const QString& nome);
    Money LeMoeda(const QString& nome);
    QString LeTexto(const QString& nome);
    QString LeIndicador(const QString& nome, bool numerico);
    QDate LeData(const QString& nome);
    QTime LeHora(const QString& nome);

    // activation, state, read-outs
    void Ativar() override;
    QDateTime DataHora() override;
    QString NumCupom() override;
    QString NumCCF() override;
    QString NumCRO() override;
    QString NumGRG() override;
    QString NumGNF() override;
    QString NumCDC() override;
    QString NumCFC() override;
    QString NumCRZ() override;
    QString NumCOOInicial() override;
    QString NumECF() override;
    QString NumLoja() override;
    QString UsuarioAtual() override;
    int NumUltimoItem() override;
    QString NumSerie() override;
    QString NumSerieMFD() override;
    QString NumVersao() override;
    QString CNPJ() override;
    QString IE() override;
    QString IM() override;
    QString Cliche() override;
    QString PAF() override;
    // Answers from the stored text without an exchange, so it gives the same string as
    // ModeloLido() and is empty until a model has been stored.
    QString SubModeloECF() override { return m_modeloLido; }
    Money SubTotal() override;
    Money TotalPago() override;
    Money GrandeTotal() override;
    Money VendaBruta() override;
    Money TotalTroco() override;
    Money TotalAcrescimos() override;
    Money TotalCancelamentos() override;
    Money TotalDescontos() override;
    Money TotalSubstituicaoTributaria() override;
    Money TotalNaoTributado() override;
    Money TotalIsencao() override;
    Money TotalAcrescimosISSQN() override;
    Money TotalCancelamentosISSQN() override;
    Money TotalDescontosISSQN() override;
    Money TotalIsencaoISSQN() override;
    Money TotalNaoTributadoISSQN() override;
    Money TotalSubstituicaoTributariaISSQN() override;
    Money TotalAcrescimosOPNF() override;
    Money TotalCancelamentosOPNF() override;
    Money TotalDescontosOPNF() override;
    QDateTime DataMovimento() override;
    QDateTime DataHoraUltimaReducaoZ() override;
    TFscECFEstado Estado() override;
    bool SensorGaveta() override;
    bool SensorPoucoPapel() override;
    bool HorarioVerao() override;
    bool Arredonda() override;
    bool SensorCheque() override;
    bool PermiteISS() override;
    TFscECFTipoDocumento TipoUltimoDocumento() override;

    // documents
    void AbreCupom() override;
    // The defaults belong to this declaration and are bound by the static type of the caller's
    // pointer, so a call through the base class uses the base's defaults. Keep the two in step.
    void VendeItem(const QString& codigo, const QString& descricao, const QString& aliquotaICMS, Money qtd,
                   Money valorUnitario, Money valorDescontoAcrescimo = Money(), const QString& unidade = QString(),
                   const QString& tipoDescontoAcrescimo = QStringLiteral("%"),
                   const QString& descontoAcrescimo = QStringLiteral("D"), int codDepartamento = -1) override;
    // Here the D-style selector comes before the %-style type, the reverse of VendeItem. Both are
    // strings, so swapped arguments compile without complaint.
    void DescontoAcrescimoItemAnterior(Money valor, const QString& descontoAcrescimo,
                                       const QString& tipoDescontoAcrescimo, int numItem) override;
    void CancelaDescontoAcrescimoItem(int numItem, const QString& tipo) override;
    void CancelaItemVendido(int numItem) override;
    void SubtotalizaCupom(Money descontoAcrescimo, const QString& mensagemRodape) override;
    void EfetuaPagamento(const QString& codFormaPagto, Money valor, const QString& observacao, bool imprimeVinculado,
                         int codMeioPagamento) override;
    void FechaCupom(const QString& observacao, int indiceBMP) override;
    void CancelaCupom(int numCOOCancelar) override;
    int EstornaCCD(bool estornarTodos) override;
    void AbreNaoFiscal(const QString& cpfCnpj, const QString& nome, const QString& endereco) override;
    void RegistraItemNaoFiscal(const QString& codCNF, Money valor, const QString& obs) override;
    void ComprovanteNaoFiscalCompleto(const QString& codCNF, const QString& codFormaPagto, Money valor,
                                      const QString& obs, int indiceBMP) override;
    // The counter is returned as text, not as a number, so any leading zeros from Contador6 reach
    // the caller.
    QString NumReducoesZRestantes() override { return Contador6(QStringLiteral("CRZRestantes")); }
    void AbreRelatorioGerencial(int indice) override;
    void LinhaRelatorioGerencial(const QString& linha, int indiceBMP) override;
    void AbreCupomVinculado(const QString& coo, const QString& codFormaPagto, const QString& codCNF,
                            Money valor) override;
    // Linked coupon lines take the same path as management report lines, with 0 as the bitmap
    // index. A change to LinhaRelatorioGerencial therefore affects both documents.
    void LinhaCupomVinculado(const QString& linha) override { LinhaRelatorioGerencial(linha, 0); }
    void FechaRelatorio() override;
    void PulaLinhas(int numLinhas) override;
    void CortaPapel(bool corteParcial) override;
    void AbreGaveta() override;
    void CorrigeEstadoErro(bool reducaoZ) override;
    QString TraduzTag(const QString& tag) override;
    QString TraduzTagBloco(const QString& tag, const QString& conteudo) override;

    // tables and readings
    void CarregaAliquotas() override;
    void LerTotaisAliquota() override;
    // The rate text is a non-const reference, so the call may rewrite the caller's string. Pass a
    // copy if the original is still needed.
    const TFscECFAliquota* InterpretaAliquota(QString& aliquotaICMS) override;
    void CarregaFormasPagamento() override;
    void LerTotaisFormaPagamento() override;
    void CarregaComprovantesNaoFiscais() override;
    void LerTotaisComprovanteNaoFiscal() override;
    void CarregaRelatoriosGerenciais() override;
    void LerTotaisRelatoriosGerenciais() override;
    void LeituraX() override;
    void LeituraXSerial(QStringList& linhas) override;
    void ReducaoZ(const QDateTime& dataHora) override;
    void LeituraMFDSerial(const QDateTime& dataInicial, const QDateTime& dataFinal, QStringList& linhas,
                          TFscECFTipoDocumentoSet tipos) override;
    void LeituraMFDSerial(int cooInicial, int cooFinal, QStringList& linhas, TFscECFTipoDocumentoSet tipos) override;
    void LeituraMemoriaFiscal(const QDateTime& dataInicial, const QDateTime& dataFinal, bool simplificada) override;
    void LeituraMemoriaFiscal(int reducaoInicial, int reducaoFinal, bool simplificada) override;
    void LeituraMemoriaFiscalSerial(const QDateTime& dataInicial, const QDateTime& dataFinal, QStringList& linhas,
                                    bool simplificada) override;
    void LeituraMemoriaFiscalSerial(int reducaoInicial, int reducaoFinal, QStringList& linhas,
                                    bool simplificada) override;
    // Ignores its arguments and returns normally without sending a command, so a normal return is
    // no proof that a cheque was printed.
    void ImprimeCheque(const QString&, Money, const QString&, const QString&, const QDateTime&, const QString&) override {}
    void CancelaImpressaoCheque() override;
    QString LeituraCMC7() override;
    // Toggles: if HorarioVerao() reports true, the overload below is called with false. Calling it
    // twice returns to the starting state, so use the overload when a definite state is wanted.
    void MudaHorarioVerao() override { MudaHorarioVerao(!HorarioVerao()); }
    void MudaHorarioVerao(bool horarioVerao) override;
    void IdentificaPAF(const QString& linha1, const QString& linha2) override;
    void ProgramaAliquota(Money aliquota, QChar tipo, const QString& posicao) override;
    void ProgramaFormaPagamento(const QString& descricao, bool permiteVinculado, const QString& posicao) override;
    void ProgramaComprovanteNaoFiscal(const QString& descricao, const QString& tipo, const QString& posicao) override;
    void ProgramaRelatoriosGerenciais(const QString& descricao, const QString& posicao) override;
    QString DadosUltimaReducaoZ() override;
    void EspelhoMFD_DLL(const QDateTime& dataInicial, const QDateTime& dataFinal, const QString& nomeArquivo,
                        TFscECFTipoDocumentoSet tipos) override;
    void EspelhoMFD_DLL(int cooInicial, int cooFinal, const QString& nomeArquivo, TFscECFTipoDocumentoSet tipos) override;
    void ArquivoMF_Binario_DLL(const QString& nomeArquivo) override;
    void ArquivoMFD_Binario_DLL(const QString& tipoIntervalo, const QString& nomeArquivo, const QString& inicio,
                                const QString& fim) override;
    // The last two arguments are both int, purpose first and counter type second, so the compiler
    // won't notice them exchanged.
    void ArquivoMFD_DLL(int contadorInicial, int contadorFinal, const QString& nomeArquivo, TFscECFTipoDocumentoSet tipos,
                        int finalidade, int tipoContador) override;
    void ArquivoMFD_DLL(const QDateTime& dataInicial, const QDateTime& dataFinal, const QString& nomeArquivo,
                        TFscECFTipoDocumentoSet tipos, int finalidade) override;

    static QString TipoDocumentoParametro(TFscECFTipoDocumentoSet tipos);
    // The printer's text as collected from LeImpressao, cleaned and cut.
    QStringList LimpaLeitura(const QString& texto) const;

private:
    // Returns nothing: the outcome has to be read from m_resp, and m_cmd must be completely filled
    // before the call.
    void Envia();   // exchange of the command object as it stands
    QString Contador6(const QString& registrador);
    // Takes base by reference, so what it finds can outlive the call in the caller's variable.
    int AchaBaseTotal(const QString& prefixo, int& base);
    void LeImpressao(QStringList& linhas, int pausaMs);
    // One signature with room for the four public fiscal memory readings: a range by date or by
    // reduction number, printed or serial. The pointers allow the dates or the line list to be
    // left out when a form has none.
    void LeituraMF(const QDateTime* di, const QDateTime* df, int ri, int rf, bool serial, QStringList* linhas,
                   bool simplificada);
    // Reads a memory into the file nomeArquivo (through temporario in its
    // folder when given), leaving the driver as active as it found it.
    void GravaArquivoMemoria(const QString& nomeArquivo, const QString& temporario,
                             const std::function<void(QStringList&)>& le);
    // Takes the arguments of VendeItem plus an attempt count, which keeps retrying out of the
    // public interface. It has no defaults, so each call must spell out all the values.
    void VendeItemInterno(const QString& codigo, const QString& descricao, const QString& aliquotaICMS, Money qtd,
                          Money valorUnitario, Money valorDescontoAcrescimo, const QString& unidade,
                          const QString& tipoDescontoAcrescimo, const QString& descontoAcrescimo, int codDepartamento,
                          int tentativas);

    TFscECFFiscNETComando m_cmd;
    TFscECFFiscNETResposta m_resp;
    // These texts start empty and last as long as the driver object; a stored value stays until
    // something overwrites or clears it.
    QString m_numVersaoLido, m_numECFLido, m_numLojaLido, m_textoPAF;
    // An int and not a bool, because -1 is neither false nor true and leaves room for a third
    // state before a value is stored.
    int m_arredondaLido = -1;
    int m_baseTotalMeioPagamento = 99, m_baseTotalNaoFiscal = 99;
    QString m_comandoVenda;
    // Kept in memory and false in a new object, whatever the printer itself is doing at that time.
    bool m_cupomEmPagamento = false;
    QString m_marcaLida, m_modeloLido;
    QStringList m_codigosFormatacao;
};
