#pragma once
// The virtual fiscal printer: a driver that prints nothing and keeps in a
// state file ("fscecf" + printer number + ".ini" beside the program) what a
// fiscal printer keeps in its memory: counters, day totals, the rate,
// payment-form, report and non-fiscal tables and the open coupon. Every
// operation that changes the state saves the whole state; an operation that
// fails part-way reloads the last saved state and raises its failure again,
// so the file is the only truth.
//
// TFscECFVirtual is the companion component placed beside a TFscECF; it owns
// the driver, which the printer component uses when its Modelo is
// ecfECFVirtual.

#include "devices/FscECFClass.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TFscECFVirtualClass;
class TFscECFVirtualClassCupom;

// The state file's lines; setting Tratado keeps the driver from reading or
// writing the file itself.
using TFscECFVirtualLerGravarINI = std::function<void(QStringList& conteudoINI, bool& tratado)>;
using TFscECFVirtualQuandoCancelarCupom =
    std::function<void(int numCOOCancelar, TFscECFVirtualClassCupom& cupom, bool& permiteCancelamento)>;

namespace fscecf {
// The virtual printer's money rule: two decimals by ABNT NBR 5891 when
// arredonda is set (over five rounds up, under five down, exactly five
// to the even neighbour), else truncation; worked on the magnitude.
Money AjustaAbnt(Money valor, bool arredonda);
// Qtd × ValorUnitario worked exactly, then adjusted as above.
Money AjustaProdutoAbnt(Money qtd, Money valorUnitario, bool arredonda);
} // namespace fscecf

struct TFscECFVirtualClassItemCupom {
    int Sequencia = 0;
    QString Codigo, Descricao;
    Money Qtd;                 // 0: cancelled
    Money ValorUnitario;
    Money DescAcres;           // negative: discount, positive: surcharge
    QString Unidade;
    int CodDepartamento = -1;
    int PosAliq = 0;           // zero-based position in the driver's rate table

    Money ValorBruto(bool arredonda) const;
    Money ValorLiquido(bool arredonda) const;
    QString AsString() const;
    void SetAsString(const QString& texto);
};

struct TFscECFVirtualClassPagamentoCupom {
    int PosFPG = 0;            // 0: the change form
    Money Valor;               // never negative
    QString Observacao;

    QString AsString() const;
    void SetAsString(const QString& texto);
};

struct TFscECFVirtualClassCNFCupom {
    int Sequencia = 0;
    int PosCNF = 0;
    Money Valor;
    QString Observacao;

    QString AsString() const;
    void SetAsString(const QString& texto);
};

struct TFscECFVirtualClassAliquotaCupom {
    int PosAliq = 0;
    Money Aliquota;
    Money Base;                // net value of the coupon's items on this rate
    Money DescAcres;           // share of the subtotal discount or surcharge
    QChar Tipo = QLatin1Char('T');

    Money Total() const { return Base + DescAcres; }
    QString AsString() const;
    void SetAsString(const QString& texto);
};

namespace fscecf { class IniTexto; }

class TFscECFVirtualClassCupom {
public:
    explicit TFscECFVirtualClassCupom(TFscECFVirtualClass& dono) : m_dono(dono) {}

    QString ChaveCupom;
    std::vector<TFscECFVirtualClassAliquotaCupom> Aliquotas;
    std::vector<TFscECFVirtualClassItemCupom> Itens;
    std::vector<TFscECFVirtualClassPagamentoCupom> Pagamentos;
    std::vector<TFscECFVirtualClassCNFCupom> CNFs;
    Money TotalPago;
    Money Subtotal;            // ICMS items net, with their share of the subtotal adjustment
    Money SubTotalISSQN;
    Money DescontoAcrescimo;   // subtotal adjustment on ICMS rates
    Money DescontoAcrescimoISSQN;

    Money DescontoAcrescimoTotal() const { return DescontoAcrescimo + DescontoAcrescimoISSQN; }
    void Clear();

    TFscECFVirtualClassItemCupom& VendeItem(const QString& codigo, const QString& descricao, int codDepartamento,
                                            const QString& unidade, const TFscECFAliquota& aliquota, Money qtd,
                                            Money valorUnitario);
    TFscECFVirtualClassPagamentoCupom& EfetuaPagamento(const QString& observacao, int posFPG, Money valor);
    TFscECFVirtualClassCNFCupom& RegistraCNF(const QString& observacao, int posCNF, Money valor);
    void DescontoAcrescimoItem(int numItem, Money valor);
    void CancelaDescontoAcrescimoItem(int numItem);
    void CancelaItem(int numItem);
    void CancelaCNF(int numItem);
    void SubTotaliza(Money valor);
    void VerificaFaixaItem(int numItem) const;
    // The rate entry of a rate position, or null.
    TFscECFVirtualClassAliquotaCupom* AliquotaCupom(int posAliq);

    void LoadFromINI(const fscecf::IniTexto& ini);
    // Appends the coupon's sections ([Cupom] and its lists) to the lines.
    void SaveToINI(QStringList& linhas) const;

private:
    void Soma(QChar tipo, Money valor);
    TFscECFVirtualClassAliquotaCupom& EntradaAliquota(int posAliq);
    TFscECFVirtualClass& m_dono;
};

class TFscECFVirtual;

class TFscECFVirtualClass : public TFscECFClass {
public:
    explicit TFscECFVirtualClass(TFscECFVirtual* owner);
    ~TFscECFVirtualClass() override;

    // ----- the memory
    int NumCupomV = 0, NumGNFV = 0, NumGRGV = 0, NumCDCV = 0, NumCERV = 0, NumCCFV = 0;
    int ReducoesZ = 0, LeiturasX = 0, COOInicial = 0, COOFinal = 0;
    Money GrandeTotalV, VendaBrutaV;
    QDateTime DiaMovimento;
    bool HorarioVeraoV = false;
    int CuponsCancelados = 0;
    Money CuponsCanceladosTotal, CuponsCanceladosTotalISSQN;
    int CuponsCanceladosEmAberto = 0;
    Money CuponsCanceladosEmAbertoTotal, CuponsCanceladosEmAbertoTotalISSQN;
    int CNFCancelados = 0;
    Money CNFCanceladosTotal;
    Money TotalDescontosV, TotalAcrescimosV, TotalDescontosISSQNV, TotalAcrescimosISSQNV;
    QString PAFV;
    QString NumSerieV;
    int NumECFV = 1;
    int NumCROV = 1;
    QString CNPJV = QStringLiteral("01.234.567/0001-22");
    QString IEV = QStringLiteral("012.345.678.90");
    QString IMV = QStringLiteral("1234-0");
    bool ArredondaV = true;
    // The clock of the memory (the computer's by default).
    std::function<QDateTime()> Agora = [] { return QDateTime::currentDateTime(); };

    TFscECFVirtualLerGravarINI QuandoGravarArqINI, QuandoLerArqINI;
    TFscECFVirtualQuandoCancelarCupom QuandoCancelarCupom;

    TFscECFVirtualClassCupom& Cupom() { return m_cupom; }
    QString NomeArqINI() const { return m_nomeArqINI; }
    void SetNomeArqINI(const QString& caminho) { m_nomeArqINI = caminho; }
    TFscDevice* DeviceVirtual() const { return Device(); }

    // ----- state file
    void LeArqINI();
    void GravaArqINI();
    void INItoClass(const QStringList& conteudoINI);
    void ClasstoINI(QStringList& conteudoINI);
    virtual void CriarMemoriaInicial();
    virtual void LeArqINIVirtual(QStringList& conteudoINI);
    virtual void GravaArqINIVirtual(const QStringList& conteudoINI);
    virtual void AbreDia();
    virtual void AbreDocumento();

    // ----- read-outs
    QDateTime DataHora() override;
    QString NumCupom() override;
    QString NumECF() override;
    QString NumSerie() override;
    QString NumVersao() override;
    Money SubTotal() override;
    Money TotalPago() override;
    QString NumReducoesZRestantes() override;
    QString CNPJ() override;
    QString IE() override;
    QString IM() override;
    QString UsuarioAtual() override;
    QDateTime DataHoraSB() override;
    QString SubModeloECF() override;
    QString PAF() override;
    QDateTime DataMovimento() override;
    Money GrandeTotal() override;
    QString NumCRO() override;
    QString NumCCF() override;
    QString NumGNF() override;
    QString NumGRG() override;
    QString NumCDC() override;
    QString NumCFC() override;
    QString NumGNFC() override;
    QString NumCRZ() override;
    Money VendaBruta() override;
    Money TotalAcrescimos() override;
    Money TotalDescontos() override;
    Money TotalCancelamentos() override;
    Money TotalCancelamentosEmAberto() override;
    Money TotalSubstituicaoTributaria() override;
    Money TotalIsencao() override;
    Money TotalNaoTributado() override;
    Money TotalAcrescimosISSQN() override;
    Money TotalDescontosISSQN() override;
    Money TotalCancelamentosISSQN() override;
    Money TotalCancelamentosEmAbertoISSQN() override;
    Money TotalSubstituicaoTributariaISSQN() override;
    Money TotalIsencaoISSQN() override;
    Money TotalNaoTributadoISSQN() override;
    Money TotalCancelamentosOPNF() override;
    QString NumCOOInicial() override;
    int NumUltimoItem() override;
    TFscECFEstado Estado() override;
    bool HorarioVerao() override;
    bool Arredonda() override;

    void Ativar() override;

    // ----- tables
    void CarregaAliquotas() override;
    void CarregaFormasPagamento() override;
    void CarregaRelatoriosGerenciais() override;
    void CarregaComprovantesNaoFiscais() override;
    void LerTotaisAliquota() override;
    void LerTotaisFormaPagamento() override;
    void LerTotaisRelatoriosGerenciais() override;
    void LerTotaisComprovanteNaoFiscal() override;
    void ProgramaAliquota(Money aliquota, QChar tipo, const QString& posicao) override;
    void ProgramaFormaPagamento(const QString& descricao, bool permiteVinculado, const QString& posicao) override;
    void ProgramaRelatoriosGerenciais(const QString& descricao, const QString& posicao) override;
    void ProgramaComprovanteNaoFiscal(const QString& descricao, const QString& tipo, const QString& posicao) override;

    // ----- documents
    void AbreCupom() override;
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
    void CancelaDescontoAcrescimoItem(int numItem, const QString& tipo) override;
    void AbreNaoFiscal(const QString& cpfCnpj, const QString& nome, const QString& endereco) override;
    void RegistraItemNaoFiscal(const QString& codCNF, Money valor, const QString& obs) override;
    void FechaNaoFiscal(const QString& observacao, int indiceBMP) override;
    void CancelaItemNaoFiscal(int numItem) override;
    void Sangria(Money valor, const QString& obs, const QString& descricaoCNF, const QString& descricaoFPG,
                 int indiceBMP) override;
    void LeituraX() override;
    void ReducaoZ(const QDateTime& dataHora) override;
    void AbreRelatorioGerencial(int indice) override;
    void LinhaRelatorioGerencial(const QString& linha, int indiceBMP) override;
    void AbreCupomVinculado(const QString& coo, const QString& codFormaPagto, const QString& codComprovanteNaoFiscal,
                            Money valor) override;
    void LinhaCupomVinculado(const QString& linha) override;
    void FechaRelatorio() override;
    void CortaPapel(bool corteParcial) override;
    void MudaHorarioVerao() override;
    void MudaHorarioVerao(bool horarioVerao) override;
    void IdentificaOperador(const QString& nome) override;
    void IdentificaPAF(const QString& linha1, const QString& linha2) override;
    QString TraduzTag(const QString& tag) override { return tag; }
    QString TraduzTagBloco(const QString& tag, const QString& conteudo) override;

protected:
    friend class TFscECFVirtual;
    friend class TFscECFVirtualClassCupom;

    // Hooks where a descendant that prints or records does its part; empty here.
    virtual void AbreDocumentoVirtual() {}
    virtual void VendeItemVirtual(const TFscECFVirtualClassItemCupom&) {}
    virtual void CancelaItemVendidoVirtual(int) {}
    virtual void DescontoAcrescimoItemAnteriorVirtual(const TFscECFVirtualClassItemCupom&, Money) {}
    virtual void CancelaDescontoAcrescimoItemVirtual(const TFscECFVirtualClassItemCupom&, const QString&) {}
    virtual void SubtotalizaCupomVirtual(const QString&) {}
    virtual void EfetuaPagamentoVirtual(const TFscECFVirtualClassPagamentoCupom&) {}
    virtual void FechaCupomVirtual(const QString&, int) {}
    virtual void VerificaPodeCancelarCupom(int numCOOCancelar);
    virtual void CancelaCupomVirtual() {}
    virtual void LeituraXVirtual() {}
    virtual void ReducaoZVirtual(const QDateTime&) {}
    virtual void EstadoVirtual() {}
    virtual void AbreRelatorioGerencialVirtual(int) {}
    virtual void AbreCupomVinculadoVirtual(const QString&, const TFscECFFormaPagamento&, Money, Money,
                                           const QString&) {}
    virtual void FechaRelatorioVirtual() {}
    virtual void AbreNaoFiscalVirtual(const QString&, const QString&) {}
    virtual void RegistraItemNaoFiscalVirtual(const TFscECFVirtualClassCNFCupom&) {}
    void EnviaConsumidorVirtual() { Consumidor.Enviado = true; }

    virtual void VerificaTabelasCarregadas();
    Money Ajusta(Money v) const { return fscecf::AjustaAbnt(v, ArredondaV); }
    // Runs a step; on any failure reloads the last saved state and raises again.
    void Guardado(const std::function<void()>& passo);
    // The state as Estado answers it, so the day change is seen.
    TFscECFEstado EstadoAtual();
    void Testa(bool ok, const QString& mensagem) const;
    int ItemValido(int numItem);
    TFscECFAliquota& AliquotaDaPosicao(int posAliq);

private:
    void RegistraOperacao(const QString& fixo);
    void CriaTabelasPadrao();
    template <typename Lista, typename Entrada>
    void AcrescentaNaTabela(Lista& tabela, const Entrada& e);
    void ZeraMemoria();
    TFscECFVirtual* m_virtual;
    TFscECFVirtualClassCupom m_cupom;
    QString m_nomeArqINI;
    QString m_pastaExecutavel;
};

class TFscECFVirtual {
public:
    TFscECFVirtual();
    virtual ~TFscECFVirtual();
    TFscECFVirtual(const TFscECFVirtual&) = delete;
    TFscECFVirtual& operator=(const TFscECFVirtual&) = delete;

    TFscECF* ECF() const { return m_ecf; }
    void SetECF(TFscECF* ecf);
    TFscECFVirtualClass& Driver() { return *m_driver; }

    const TFscECFVirtualLerGravarINI& QuandoGravarArqINI() const { return m_driver->QuandoGravarArqINI; }
    void SetQuandoGravarArqINI(TFscECFVirtualLerGravarINI f) { m_driver->QuandoGravarArqINI = std::move(f); }
    const TFscECFVirtualLerGravarINI& QuandoLerArqINI() const { return m_driver->QuandoLerArqINI; }
    void SetQuandoLerArqINI(TFscECFVirtualLerGravarINI f) { m_driver->QuandoLerArqINI = std::move(f); }
    const TFscECFVirtualQuandoCancelarCupom& QuandoCancelarCupom() const { return m_driver->QuandoCancelarCupom; }
    void SetQuandoCancelarCupom(TFscECFVirtualQuandoCancelarCupom f) { m_driver->QuandoCancelarCupom = std::move(f); }

protected:
    // Creates the driver; a descendant with its own driver calls it again
    // from its constructor (before linking a printer).
    virtual void CriarClasseVirtual();
    std::unique_ptr<TFscECFVirtualClass> m_driver;

private:
    TFscECF* m_ecf = nullptr;
};
