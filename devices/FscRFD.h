#pragma once
// TFscRFD: the daily detail-tape record (CAT 52/07, "PC5207 01.00.00") of a
// fiscal printer without detail memory. While the movement day runs, the
// coupons, items, payments and other documents are appended as record lines
// (each with its CRC-16 check value) to working files in the printer's "log"
// folder; at a change of the movement day or a Z reduction they are
// assembled into the signed day file of the month folder and the working
// files are removed.
//
// Folders: DirRFD/rfdid.ini (makes and models), DirRFD/<serial folder>/
// FscRFD.ini (printer and taxpayer data, completed by hand from the X and
// fiscal-memory readings), .../log/cupom.ini, e14.txt, e15.txt, e16.txt,
// e21.txt, rfd.tmp, and .../yyyymm/ with the day file and rzyymmdd.ini.

#include "core/Money.h"
#include "devices/FscECFErro.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TFscECF;
class SecretStore;
namespace FscEAD { class TFscEAD; }

class EFscRFDDirInvalido : public EFscECFErro {
public:
    using EFscECFErro::EFscECFErro;
};
class EFscRFDSH_Invalido : public EFscECFErro {
public:
    using EFscECFErro::EFscECFErro;
};
class EFscRFDINIIncompleto : public EFscECFErro {
public:
    using EFscECFErro::EFscECFErro;
};

// What the record reads from its fiscal printer. The printer component
// gives it through TFscECF; the counters are the printer's texts.
class TFscRFDImpressora {
public:
    virtual ~TFscRFDImpressora() = default;
    virtual bool Ativo() = 0;
    virtual bool PossuiMFD() = 0;
    virtual bool Arredonda() = 0;
    virtual bool SemInscricao() = 0;   // makers whose printers give no CNPJ/IE
    virtual QString NumSerie() = 0;
    virtual QString NumCupom() = 0;
    virtual QString NumCCF() = 0;
    virtual QString NumGNF() = 0;
    virtual QString NumGRG() = 0;
    virtual QString NumCDC() = 0;
    virtual QString NumCRZ() = 0;
    virtual QString NumCRO() = 0;
    virtual QString NumECF() = 0;
    virtual QString NumVersao() = 0;
    virtual QString CNPJ() = 0;
    virtual QString IE() = 0;
    virtual QString SiglaFabricante() = 0;
    virtual QDateTime DataMovimento() = 0;
    virtual QString DadosUltimaReducaoZ() = 0;
    virtual Money Subtotal() = 0;
    virtual QString NomeConsumidor() = 0;
    virtual QString DoctoConsumidor() = 0;
    virtual bool ConsumidorAtribuido() = 0;
};

struct TFscRFDItemCupom {
    QString Codigo, Descricao, Aliquota, Unidade;
    double Qtd = 0;
    Money ValorUnit, Desconto, Acrescimo;
    QString Cancelado = QStringLiteral("N");
};

struct TFscRFDPagamentoCupom {
    QString Descricao;
    Money ValorPago;
};

struct TFscRFDCupom {
    int COO = 0, CCF = 0;
    QDate DataEmissao;
    Money SubTotal, Desconto, Acrescimo, TotalLiquido;
    QString TipoDesconto = QStringLiteral("V"), TipoAcrescimo = QStringLiteral("V"), OdemDA = QStringLiteral("D");
    QString Cancelado = QStringLiteral("N");
    QString NomeConsumidor, DoctoConsumidor;
    std::vector<TFscRFDItemCupom> Itens;
    std::vector<TFscRFDPagamentoCupom> Pagamentos;
    void Zera() { *this = TFscRFDCupom(); }
};

class TFscRFD {
public:
    TFscRFD();
    ~TFscRFD();
    TFscRFD(const TFscRFD&) = delete;
    TFscRFD& operator=(const TFscRFD&) = delete;

    // ----- link with the printer component (both sides point at each other)
    TFscECF* ECF() const { return m_ecf; }
    void SetECF(TFscECF* ecf);
    // A printer given directly (tests, other front ends); not owned.
    void SetImpressora(TFscRFDImpressora* impressora) { m_impressora = impressora; }

    QString DirRFD();
    void SetDirRFD(const QString& value);
    bool IgnoraEcfMfd = true;

    QString SH_CNPJ() const { return m_shCnpj; }
    void SetSH_CNPJ(const QString& v);
    QString SH_IE() const { return m_shIe; }
    void SetSH_IE(const QString& v);
    QString SH_IM() const { return m_shIm; }
    void SetSH_IM(const QString& v);
    QString SH_COO() const { return m_shCoo; }
    void SetSH_COO(const QString& v);
    QString SH_RazaoSocial() const { return m_shRazao; }
    void SetSH_RazaoSocial(const QString& v) { m_shRazao = v.left(40); }
    QString SH_NomeAplicativo() const { return m_shNome; }
    void SetSH_NomeAplicativo(const QString& v) { m_shNome = v.left(40); }
    QString SH_NumeroAplicativo() const { return m_shNumero; }
    void SetSH_NumeroAplicativo(const QString& v) { m_shNumero = v.left(2); }
    QString SH_VersaoAplicativo() const { return m_shVersao; }
    void SetSH_VersaoAplicativo(const QString& v) { m_shVersao = v.left(10); }
    QString SH_Linha1() const { return m_shLinha1; }
    void SetSH_Linha1(const QString& v) { m_shLinha1 = v.left(42); }
    QString SH_Linha2() const { return m_shLinha2; }
    void SetSH_Linha2(const QString& v) { m_shLinha2 = v.left(42); }

    std::function<void(QString& chave)> OnGetKeyHashLog;
    std::function<void(const QString& linha, QString& hash)> OnCalcHashLog;
    std::function<void(const QString& arquivo)> OnCalcEAD;
    // The RSA private key of the day file's signature (PEM).
    void SetOnGetKeyRSA(std::function<void(std::string& chave)> f);
    // The key from the secret store, under that name.
    void UsarChaveDoCofre(const SecretStore& cofre, const QString& nome = NomeChaveCofre());
    static QString NomeChaveCofre() { return QStringLiteral("fiscal.chaveEAD"); }
    FscEAD::TFscEAD& EAD() { return *m_ead; }

    // ----- activation (called by the printer component)
    bool Ativo() const { return m_ativo; }
    void Ativar();
    void Desativar();
    void VerificaParametros();

    // ----- document operations
    void AbreCupom();
    void VendeItem(const QString& codigo, const QString& descricao, double qtd, Money valorUnit,
                   const QString& unidade, Money descontoAcrescimo, const QString& aliquota);
    void SubTotalizaCupom(Money descontoAcrescimo);
    void FechaCupom();
    void CancelaCupom(int coo);
    void CancelaItemVendido(int numItem);
    void EfetuaPagamento(const QString& descricao, Money valor);
    void Documento(const QString& denominacao);
    void ReducaoZ(const QString& dadosReducaoZ);

    // ----- state read-outs
    const TFscRFDCupom& Cupom() const { return m_cupom; }
    QDate DiaMovimento() const { return m_diaMov; }
    QString DirECF() const { return m_dirECF; }
    QString DirECFLog() const { return m_dirLog; }
    QString DirMes() const { return m_dirMes; }
    QString ArqRFD() const { return m_arqRFD; }
    QString ArqRZ() const { return m_arqRZ; }
    QString ArqINI() const;
    QString ArqRFDID() const;
    QString NumSerie() const { return m_numSerie; }
    QString RFDID() const { return m_rfdid; }

    // Taxpayer and printer data of FscRFD.ini (kept there by hand).
    QString VersaoAtoCotepe = QStringLiteral("PC5207 01.00.00");
    int CROAtual = 0;
    QDateTime DataHoraSwBasico;
    QString ContribuinteNome, ContribuinteCNPJ, ContribuinteIE, ContribuinteEndereco;
    int NumUsuario = -1;
    QDateTime DataHoraCadastro;
    int CROCadastro = -1;
    double GTCadastro = -1.0;
    void GravarINI();
    void LerINI();

    // ----- helpers
    // The check value of a line ("00012345"), or the event's text.
    QString CalcHashLinha(const QString& linha);
    // The line + "|$|" + check value (the line alone for an empty value).
    QString LinhaComHash(const QString& linha);
    // Whether a stored line passes its check (a line without one does).
    bool VerificaHashLinha(const QString& linhaArmazenada);
    // The make and model of an identifier: "BEMATECH | ECF-IF MP-20 FI".
    QString LerRFDID(const QString& id);
    static QString NomeDirECF(const QString& numSerie);
    static QStringList ConteudoPadraoRFDID();

private:
    TFscRFDImpressora& Impressora() const;
    void LimpaEstado();
    void DefineDiaMovimento(const QDate& dia);
    void CriaDir(const QString& dir) const;
    void VerificaNovoDia();
    void GravaCupom();
    void CarregaCupom();
    void FechaCupomAberto();
    void AdicionaLinha(const QString& arquivo, const QString& linha);
    QString LinhaE14() const;
    QString LinhaE21(int coo, int ccf, int gnf, const QString& descricao, Money valor) const;
    void CriaArqRZ();
    void GeraRFD();
    QString ArqCupom() const { return m_dirLog + QStringLiteral("/cupom.ini"); }

    TFscECF* m_ecf = nullptr;
    TFscRFDImpressora* m_impressora = nullptr;
    std::unique_ptr<TFscRFDImpressora> m_impressoraECF;
    std::unique_ptr<FscEAD::TFscEAD> m_ead;
    TFscRFDCupom m_cupom;
    bool m_ativo = false;
    QString m_dirRFD;
    QString m_dirECF, m_dirLog, m_arqRFD, m_dirMes, m_arqRZ;
    QDate m_diaMov;
    QString m_rfdid, m_numSerie;
    QString m_shCnpj, m_shIe, m_shIm, m_shCoo, m_shRazao, m_shNome, m_shNumero, m_shVersao, m_shLinha1, m_shLinha2;
};
