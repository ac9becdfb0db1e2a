#pragma once
// The Daruma family over a serial line: the classic printers (FS-345,
// FS-315, FS-2000: ESC commands closed by CR) and the printers with a
// detail memory (FS-600, FS-2100T, FS-700, MACH: FS commands with an XOR
// checksum, most values read from numbered information registers). The
// family is told at activation by the identification register.
//
// The maker's framework library (DarumaFrameWork) that writes the memory
// files does not exist on Linux: those operations bind nothing and fail
// with the library's load message.

#include "devices/FscECFClass.h"

#include <QList>
#include <QPair>

// The decimals of price and quantity (DecimaisPreco, DecimaisQtd) keep
// what the component sets, as every driver does: a model change carries
// them over from the driver before. The MFD family's identification at
// activation replaces them with the printer's own (register 139), and the
// classic family's item layouts have fixed decimals, so a value the host
// set never reaches a Daruma printer.
class TFscECFDaruma : public TFscECFClass {
public:
    explicit TFscECFDaruma(TFscECF* owner);

    // ----- protocol state
    QString CodigoVersao;
    quint8 IndiceModelo = 12;
    QString NomeSubModelo;
    int CodigoErro = 0, CodigoErroEstendido = 0, CodigoAviso = 0;
    bool RespostaLonga = false;
    // The answer fields of the last document operation (name, text).
    QList<QPair<QString, QString>> Informacoes;
    QString Informacao(const QString& nome) const;

    // ----- protocol pieces
    static QString PreparaComando(const QString& cmd);
    static QString ExtraiResposta(const QString& texto);
    static QString DescricaoErro(int codigo);           // empty when the table has none
    static QString DescricaoErroEstendido(int codigo);
    static QString DescricaoErroDLL(int codigo);
    static QStringList SequenciasControle();
    static QString RemoveSequenciasControle(QString texto);

    QString EnviaComando_ECF(const QString& cmd) override;
    bool VerificaFimLeitura(const QString& resposta) override;
    bool VerificaFimImpressao(QDeadlineTimer& limite) override;
    QString RetornaInfoECF(const QString& registrador) override;

    // ----- activation and identity
    void Ativar() override;
    QString NumVersao() override;
    QString NumSerie() override;
    QString NumSerieMFD() override;
    QString SubModeloECF() override;
    QString NumECF() override;
    QString NumLoja() override;
    QString UsuarioAtual() override;
    QString CNPJ() override;
    QString IE() override;
    QString IM() override;
    QString Cliche() override;
    QString PAF() override;
    QDateTime DataHora() override;
    QDateTime DataHoraSB() override;
    QDateTime DataMovimento() override;
    QDateTime DataHoraUltimaReducaoZ() override;
    QString NumCupom() override;
    QString NumCCF() override;
    QString NumCRO() override;
    QString NumCRZ() override;
    QString NumGNF() override;
    QString NumGRG() override;
    QString NumCDC() override;
    QString NumCFC() override;
    QString NumCOOInicial() override;
    QString NumReducoesZRestantes() override;
    int NumUltimoItem() override;
    Money SubTotal() override;
    Money TotalPago() override;
    Money GrandeTotal() override;
    Money VendaBruta() override;
    Money TotalTroco() override;
    Money TotalDescontos() override;
    Money TotalCancelamentos() override;
    Money TotalAcrescimos() override;
    Money TotalDescontosISSQN() override;
    Money TotalCancelamentosISSQN() override;
    Money TotalAcrescimosISSQN() override;
    Money TotalDescontosOPNF() override;
    Money TotalCancelamentosOPNF() override;
    Money TotalAcrescimosOPNF() override;
    Money TotalIsencao() override;
    Money TotalNaoTributado() override;
    Money TotalSubstituicaoTributaria() override;
    Money TotalIsencaoISSQN() override;
    Money TotalNaoTributadoISSQN() override;
    Money TotalSubstituicaoTributariaISSQN() override;
    TFscECFEstado Estado() override;
    bool SensorGaveta() override;
    bool SensorPoucoPapel() override;
    bool HorarioVerao() override;
    bool Arredonda() override;
    bool PermiteISS() override;

    // ----- tables
    void CarregaAliquotas() override;
    void LerTotaisAliquota() override;
    const TFscECFAliquota* InterpretaAliquota(QString& aliquotaICMS) override;
    void CarregaTotalizadoresNaoTributados() override;
    void LerTotaisNaoTributados() override;
    void CarregaFormasPagamento() override;
    void CarregaComprovantesNaoFiscais() override;
    void CarregaRelatoriosGerenciais() override;

    // ----- documents
    void AbreCupom() override;
    void LegendaInmetroProximoItem() override;
    void VendeItem(const QString& codigo, const QString& descricao, const QString& aliquotaICMS, Money qtd,
                   Money valorUnitario, Money valorDescontoAcrescimo = Money(), const QString& unidade = QString(),
                   const QString& tipoDescontoAcrescimo = QStringLiteral("%"),
                   const QString& descontoAcrescimo = QStringLiteral("D"), int codDepartamento = -1) override;
    void DescontoAcrescimoItemAnterior(Money valor, const QString& descontoAcrescimo,
                                       const QString& tipoDescontoAcrescimo, int numItem) override;
    void SubtotalizaCupom(Money descontoAcrescimo, const QString& mensagemRodape) override;
    void EfetuaPagamento(const QString& codFormaPagto, Money valor, const QString& observacao, bool imprimeVinculado,
                         int codMeioPagamento) override;
    void FechaCupom(const QString& observacao, int indiceBMP) override;
    void CancelaCupom(int numCOOCancelar) override;
    void CancelaItemVendido(int numItem) override;
    void AbreGaveta() override;
    void LeituraX() override;
    void ReducaoZ(const QDateTime& dataHora) override;
    void AbreRelatorioGerencial(int indice) override;
    void LinhaRelatorioGerencial(const QString& linha, int indiceBMP) override;
    void LinhaCupomVinculado(const QString& linha) override { LinhaRelatorioGerencial(linha, 0); }
    void FechaRelatorio() override;
    void CortaPapel(bool cortePacial) override;
    void IdentificaOperador(const QString& nome) override;
    void IdentificaPAF(const QString& linha1, const QString& linha2) override;
    void CancelaDescontoAcrescimoSubTotal(QChar tipo) override;
    void EstornaPagamento(const QString& codFormaPagtoEstornar, const QString& codFormaPagtoEfetivar, Money valor,
                          const QString& observacao) override;
    void CancelaItemVendidoParcial(int numItem, Money quantidade) override;
    void CancelaDescontoAcrescimoItem(int numItem, const QString& tipo) override;
    void AbreNaoFiscal(const QString& cpfCnpj, const QString& nome, const QString& endereco) override;
    void RegistraItemNaoFiscal(const QString& codCNF, Money valor, const QString& obs) override;
    void SubtotalizaNaoFiscal(Money descontoAcrescimo, const QString& mensagemRodape) override;
    void EfetuaPagamentoNaoFiscal(const QString& codFormaPagto, Money valor, const QString& observacao,
                                  bool imprimeVinculado) override;
    void FechaNaoFiscal(const QString& observacao, int indiceBMP) override;
    void CancelaNaoFiscal() override;
    void CancelaItemNaoFiscal(int numItem) override;
    void Sangria(Money valor, const QString& obs, const QString& descricaoCNF, const QString& descricaoFPG,
                 int indiceBMP) override;
    void Suprimento(Money valor, const QString& obs, const QString& descricaoCNF, const QString& descricaoFPG,
                    int indiceBMP) override;
    void ComprovanteNaoFiscalCompleto(const QString& codCNF, const QString& codFormaPagto, Money valor,
                                      const QString& obs, int indiceBMP) override;
    void LeituraXSerial(QStringList& linhas) override;
    void AbreCupomVinculado(const QString& coo, const QString& codFormaPagto, const QString& codComprovanteNaoFiscal,
                            Money valor) override;
    void SegundaViaVinculado() override;
    void ReimpressaoVinculado() override;
    void LeituraMemoriaFiscal(const QDateTime& dataInicial, const QDateTime& dataFinal, bool simplificada) override;
    void LeituraMemoriaFiscal(int reducaoInicial, int reducaoFinal, bool simplificada) override;
    void LeituraMemoriaFiscalSerial(const QDateTime& dataInicial, const QDateTime& dataFinal, QStringList& linhas,
                                    bool simplificada) override;
    void LeituraMemoriaFiscalSerial(int reducaoInicial, int reducaoFinal, QStringList& linhas,
                                    bool simplificada) override;
    void LeituraMFDSerial(const QDateTime& dataInicial, const QDateTime& dataFinal, QStringList& linhas,
                          TFscECFTipoDocumentoSet tipos) override;
    void LeituraMFDSerial(int cooInicial, int cooFinal, QStringList& linhas, TFscECFTipoDocumentoSet tipos) override;
    void ArquivosMFD_DLL(const QDateTime& dataInicial, const QDateTime& dataFinal, const QString& pasta,
                         const QString& numSerie = QString()) override;
    void ImprimeCheque(const QString& banco, Money valor, const QString& favorecido, const QString& cidade,
                       const QDateTime& data, const QString& observacao) override;
    void CancelaImpressaoCheque() override;
    void ProgramaAliquota(Money aliquota, QChar tipo, const QString& posicao) override;
    void ProgramaFormaPagamento(const QString& descricao, bool permiteVinculado, const QString& posicao) override;
    void ProgramaRelatoriosGerenciais(const QString& descricao, const QString& posicao) override;
    void ProgramaComprovanteNaoFiscal(const QString& descricao, const QString& tipo, const QString& posicao) override;
    void MudaHorarioVerao() override;
    void MudaHorarioVerao(bool horarioVerao) override;
    void MudaArredondamento(bool arredonda) override;
    void ImpactoAgulhas(int nivel) override;
    void DecodificaTexto(QChar operacao, const QString& texto, QString& resposta) override;
    // The answer of the last decoding: false for a "V" check answered "0".
    bool DecodificacaoValida = true;
    void LerTotaisFormaPagamento() override;
    void LerTotaisComprovanteNaoFiscal() override;
    Money TotalNaoFiscal() override;
    void LerTotaisRelatoriosGerenciais() override;
    QString DadosUltimaReducaoZ() override;
    // The classic family's vouchers that take a linked voucher.
    TFscECFComprovantesNaoFiscais ListaVinculados;
    // The document-type filter of the detail-memory readings.
    static QString FiltroDocumentos(TFscECFTipoDocumentoSet tipos);
    QString TraduzTag(const QString& tag) override;
    QString TraduzTagBloco(const QString& tag, const QString& conteudo) override;

    // ----- memory files through the maker's library
    void EspelhoMFD_DLL(const QDateTime& dataInicial, const QDateTime& dataFinal, const QString& nomeArquivo,
                        TFscECFTipoDocumentoSet tipos) override;
    void EspelhoMFD_DLL(int cooInicial, int cooFinal, const QString& nomeArquivo,
                        TFscECFTipoDocumentoSet tipos) override;
    void ArquivoMFD_DLL(const QDateTime& dataInicial, const QDateTime& dataFinal, const QString& nomeArquivo,
                        TFscECFTipoDocumentoSet tipos, int finalidade) override;
    void ArquivoMFD_DLL(int contadorInicial, int contadorFinal, const QString& nomeArquivo,
                        TFscECFTipoDocumentoSet tipos, int finalidade, int tipoContador) override;
    void ArquivoMF_Binario_DLL(const QString& nomeArquivo) override;
    void ArquivoMFD_Binario_DLL(const QString& tipoIntervalo, const QString& nomeArquivo, const QString& inicio,
                                const QString& fim) override;
    void ProgramarBitmapPromocional(int indice, const QString& nomeArquivoBMP, int alinhamento) override;

    bool Classico2000() const { return !PossuiMFD && CodigoVersao == QLatin1String("2000"); }
    // FS-345 or newer: a classic model other than the FS-2000 whose version
    // reads as a number above 344.
    bool FS345OuNovo() const;

private:
    QString EnviaUmaVez(const QString& cmd);
    QString LeituraLonga(const QString& cmd, int segundos);
    void SangriaSuprimento(QChar comando, Money valor, const QString& obs, const QString& descricaoCNF,
                           const QString& descricaoFPG, int indiceBMP, bool sangria);
    QString Envia(const QString& cmd, int segundos = 0);
    QString Registrador(int numero) { return RetornaInfoECF(QString::number(numero)); }
    QString BlocoF4();
    Money BlocoF0(int from, int to);
    Money Valor(const QString& texto) const;   // digits in cents
    QString ChecaBitmap(QString& texto, int indiceBMP);
    void ZeraDocumento();
    // The failure of a library operation: the entry point it calls could
    // not be loaded, and why (the library absent, or not one of this system).
    [[noreturn]] void FalhaDLL(const QString& funcao) const;
    QString FuncaoRelatorioDLL() const;

    QString m_numECFCache, m_numLojaCache, m_usuarioCache, m_numCROCache, m_numCOOCache, m_numCCFCache;
    QString m_respostaF4;
    int m_ultimoItem = 0;
    Money m_subTotalCupom;
    Money m_saldoAPagar;
    bool m_emPagamento = false;
    QChar m_arredondaCache = u' ';
    QChar m_tipoRelatorio = u' ';
    bool m_identificando = false;
};
