#pragma once
// The fiscal application's identification (its maker, the application, its
// accreditation and files) and its auxiliary encrypted file (AAC): an INI
// text with a CRC line, enciphered whole, listing the fiscal printers
// authorised to work with the application and each one's grand total, so
// that a printer swapped or a grand total changed behind the application's
// back is found. The key comes from the host (OnGetChave); the programs
// take it from the secret store (UsarChaveDoCofre).

#include "core/Money.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <stdexcept>
#include <vector>

class SecretStore;

class EFscAAC : public std::runtime_error {
public:
    explicit EFscAAC(const QString& m) : std::runtime_error(m.toStdString()), m_message(m) {}
    const QString& Message() const { return m_message; }

private:
    QString m_message;
};
class EFscAAC_ArqNaoEncontrado : public EFscAAC { public: using EFscAAC::EFscAAC; };
class EFscAAC_SemNomeArquivo : public EFscAAC { public: using EFscAAC::EFscAAC; };
class EFscAAC_SemChave : public EFscAAC { public: using EFscAAC::EFscAAC; };
class EFscAAC_SemResposta : public EFscAAC { public: using EFscAAC::EFscAAC; };
class EFscAAC_ArquivoInvalido : public EFscAAC { public: using EFscAAC::EFscAAC; };
class EFscAAC_NumSerieNaoEncontrado : public EFscAAC { public: using EFscAAC::EFscAAC; };
class EFscAAC_ValorGTInvalido : public EFscAAC { public: using EFscAAC::EFscAAC; };

namespace fscecf {
// CRC-16/ARC (polynomial 8005 reflected, initial 0) of the bytes.
quint16 Crc16(const QByteArray& bytes);
} // namespace fscecf

// The software house that made the application.
class TFscECFEmpresa {
public:
    QString CNPJ() const { return m_cnpj; }
    void SetCNPJ(const QString& v);      // digits only, first 14
    QString IE() const { return m_ie; }
    void SetIE(const QString& v);        // "ISENTO" kept; otherwise digits only, first 14
    QString IM() const { return m_im; }
    void SetIM(const QString& v);        // digits only, first 14
    QString RazaoSocial, Endereco, Cep, Cidade, Uf, Telefone, Contato, Email;

private:
    QString m_cnpj, m_ie, m_im;
};

// A file of the application and its MD-5 digest.
class TFscECFArquivo {
public:
    QString Nome() const { return m_nome; }
    void SetNome(const QString& v) { m_nome = v.left(40).trimmed(); }
    QString MD5() const { return m_md5; }
    void SetMD5(const QString& v) { m_md5 = v.left(32).trimmed().toUpper(); }

private:
    QString m_nome, m_md5;
};
using TFscECFArquivos = std::vector<TFscECFArquivo>;

enum class TFscPAFTipoFuncionamento : quint8 { tpfStandAlone, tpfEmRede, tpfParametrizavel };
enum class TFscPAFTipoDesenvolvimento : quint8 { tpdComercializavel, tpdExclusivoProprio, tpdExclusivoTerceirizado };
enum class TFscPAFTipoIntegracao : quint8 { tpiRetaguarda, tpiPED, tpiAmbos, tpiNaoIntegra };

class TFscECFInfoPaf {
public:
    QString Nome;
    QString Versao() const { return m_versao; }
    void SetVersao(const QString& v) { m_versao = v.left(10).trimmed(); }
    QString BancoDados, Linguagem, SistemaOperacional;
    TFscECFArquivo PrincipalExe;
    TFscPAFTipoFuncionamento TipoFuncionamento = TFscPAFTipoFuncionamento::tpfStandAlone;
    TFscPAFTipoDesenvolvimento TipoDesenvolvimento = TFscPAFTipoDesenvolvimento::tpdComercializavel;
    TFscPAFTipoIntegracao IntegracaoPAFECF = TFscPAFTipoIntegracao::tpiRetaguarda;
    QString PerfilRequisitos, UFContribuinte;

    bool RealizaPreVenda = false, RealizaDAVECF = false, RealizaDAVNaoFiscal = false, RealizaDAVOS = false,
         DAVConfAnexoII = false, RealizaLancamentoMesa = false, IndiceTecnicoProd = false,
         BarSimilarECFRestaurante = false, BarSimilarECFComum = false, BarSimilarBalanca = false,
         UsaImpressoraNaoFiscal = false, DAVDiscrFormula = false, ImpedeVendaVlrZero = false,
         AcumulaVolumeDiario = false, ArmazenaEncerranteIniFinal = false, EmiteContrEncerrAposREDZLEIX = false,
         IntegradoComBombas = false, CriaAbastDivergEncerrante = false, CadastroPlacaBomba = false,
         TransportePassageiro = false, TotalizaValoresLista = false, TransfPreVenda = false, TransfDAV = false,
         RecompoeGT = false, RecompoeNumSerie = false, EmitePED = false, CupomMania = false, MinasLegal = false,
         NotaLegalDF = false, ParaibaLegal = false, TrocoEmCartao = false;

    // The 31 switches in the order the file keeps them, with their names.
    static const std::array<std::pair<const char*, bool TFscECFInfoPaf::*>, 31>& Chaves();

private:
    QString m_versao;
};

// One authorised printer: "NumSerie|CRO|ValorGT|yyyymmddhhnnss|CNI".
class TFscAACECF {
public:
    QString NumSerie;
    int CRO = 0;
    QDateTime DataHoraAtualizacao;
    int CNI = 0;
    Money ValorGT() const { return m_valorGT; }
    void SetValorGT(Money v) { m_valorGT = v.rounded(2, Money::Rounding::HalfEven); }
    QString AsString() const;
    void SetAsString(const QString& texto);   // fewer than four parts: left unchanged

private:
    Money m_valorGT;
};
class TFscAACECFs : public std::vector<TFscAACECF> {
public:
    TFscAACECF& New()
    {
        emplace_back();
        return back();
    }
};

class TFscECFIdentificacaoPAF {
public:
    QString NumeroLaudo;
    QDateTime DataLaudo;
    QString NumeroCredencimento, VersaoER;
    TFscECFEmpresa Empresa;
    TFscECFInfoPaf Paf;
    TFscECFArquivos Arquivos;
    TFscAACECFs ListaECFs;
    TFscECFArquivo ListaArquivosMD5;
};

class TFscAAC {
public:
    TFscAAC() = default;

    QString NomeArquivoAux() const { return m_nomeArquivoAux; }
    // A bare name (no folder) is taken in the program's folder.
    void SetNomeArquivoAux(const QString& value);
    QString NomeCompleto() const { return m_nomeCompleto; }
    QDateTime DataArquivo() const { return m_dataArquivo; }

    bool CriarBAK = true, EfetuarFlush = true, GravarDadosSH = true, GravarDadosPAF = true, GravarTodosECFs = true,
         GravarConfigApp = true;
    QString ArqLOG;
    TFscECFIdentificacaoPAF IdentPAF;
    QStringList Params;

    std::function<void(const QString& conteudo, QString& resposta)> OnCrypt;
    std::function<void(const QString& conteudo, QString& resposta)> OnDeCrypt;
    std::function<void(QString& chave)> OnGetChave;
    std::function<void(bool& continua)> OnAntesAbrirArquivo, OnAntesGravarArquivo;
    std::function<void()> OnDepoisAbrirArquivo, OnDepoisGravarArquivo;
    std::function<void(const QString& numSerie, Money& valorGT)> VerificarRecomporValorGT;
    std::function<void(const QString& numSerie, Money valorGT, int& cro, int& cni)> VerificarRecomporNumSerie;

    // The key of the built-in cipher from the secret store, under that name.
    void UsarChaveDoCofre(const SecretStore& cofre, const QString& nome = NomeChaveCofre());
    static QString NomeChaveCofre() { return QStringLiteral("fiscal.chaveAAC"); }

    void AbrirArquivo();
    void GravarArqRegistro();
    void RecarregarSeAlterado();
    TFscAACECF* AchaECF(const QString& numSerie);
    int IndiceECF(const QString& numSerie);
    int VerificarGTECF(const QString& numSerie, Money& valorGT);
    void AtualizarGTECF(const QString& numSerie, Money valorGT);

    // The INI text the file holds, before the CRC line and the cipher.
    QString TextoINI() const;
    // The built-in cipher: byte i XOR key byte i (the key repeating), a byte
    // equal to its key byte left as it is. The same call deciphers.
    static QByteArray CifraXOR(const QByteArray& texto, const QByteArray& chave);

private:
    QByteArray Cifrar(const QString& texto);
    QString Decifrar(const QByteArray& dados);
    QByteArray Chave();
    void Log(const QString& texto) const;

    QString m_nomeArquivoAux, m_nomeCompleto;
    QDateTime m_dataArquivo;
};
