#pragma once
// Settings of the NF-e/NFC-e component: the base settings with the model,
// layout and QR-code versions and the CSC of the NFC-e, and the NF-e,
// voiding and event folders. The services table is "FscNFeServicos"
// (built in; a file "FscNFeServicos.ini" beside the program replaces it).

#include "dfe/component/FscDFeConfiguracoes.h"

#include <QString>

class SecretStore;

namespace FscDFe {

enum TfscModeloDF : unsigned char { moNFe, moNFCe };
enum TfscVersaoDF : unsigned char { ve200, ve300, ve310, ve400 };
enum TfscVersaoQrCode : unsigned char { veqr000, veqr100, veqr200 };
enum TForcarGeracaoTag : unsigned char { fgtNunca, fgtSomenteProducao, fgtSomenteHomologacao, fgtSempre };

// "NFe" for model 55, "NFCe" for 65.
std::string ModeloDFToPrefixo(TfscModeloDF model);
// 2, 3, 3.1 or 4; 0 for a value outside the enumeration.
double VersaoDFToDouble(TfscVersaoDF version);
// Below 3 ve200, below 3.1 ve300, below 4 ve310, else ve400; ok always true.
TfscVersaoDF DblToVersaoDF(bool& ok, double version);
// "55" or "65"; "2.00" to "4.00"; "0" to "2" (empty outside the tables).
std::string ModeloDFToStr(TfscModeloDF model);
TfscModeloDF StrToModeloDF(bool& ok, std::string_view text);
std::string VersaoDFToStr(TfscVersaoDF version);
std::string VersaoQrCodeToStr(TfscVersaoQrCode version);
// 1 for veqr100, 2 for veqr200, otherwise 0.
double VersaoQrCodeToDbl(TfscVersaoQrCode version);

class TGeralConfNFe : public TGeralConf {
public:
    using TGeralConf::TGeralConf;
    void Assign(const TGeralConf& source) override;

    TfscModeloDF ModeloDF() const { return m_modelo; }
    void SetModeloDF(TfscModeloDF v) { m_modelo = v; }
    int ModeloDFCodigo() const { return m_modelo == moNFCe ? 65 : 55; }
    TfscVersaoDF VersaoDF = ve400;
    bool AtualizarXMLCancelado = false;
    const std::string& IdCSC() const { return m_idCSC; }
    void SetIdCSC(const std::string& v);
    const std::string& CSC() const { return m_csc; }
    void SetCSC(const std::string& v);
    // The CSC of the NFC-e is a secret of the taxpayer: taken from the core's
    // secret store (a missing secret raises), never written to the settings.
    void SetCSCFromSecretStore(const SecretStore& store, const QString& name = CSCSecret());
    static QString CSCSecret() { return QStringLiteral("dfe.csc"); }
    // A company's CSC for an environment (0 production, 1 homologation), as
    // the company register keeps it; a missing secret raises.
    static QString CSCSecret(const QString& company, int environment)
    {
        return QStringLiteral("dfe.%1.%2.csc").arg(company).arg(environment);
    }
    void SetCSCFromSecretStore(const SecretStore& store, const QString& company, int environment)
    {
        SetCSCFromSecretStore(store, CSCSecret(company, environment));
    }
    TfscVersaoQrCode VersaoQRCode = veqr000;
    bool CamposFatObrigatorios = true;
    TForcarGeracaoTag ForcarGerarTagRejeicao938 = fgtNunca;

private:
    TfscModeloDF m_modelo = moNFe;
    std::string m_idCSC, m_csc;
};

class TArquivosConfNFe : public TArquivosConf {
public:
    using TArquivosConf::TArquivosConf;
    void Assign(const TArquivosConf& source) override;

    bool EmissaoPathNFe = false;
    bool SalvarEvento = false;
    bool SalvarApenasNFeProcessadas = false;
    bool NormatizarMunicipios = false;
    std::string PathNFe, PathInu, PathEvento, PathArquivoMunicipios;

    std::string GetPathNFe(const dfe::DateTime& date = {}, const std::string& cnpj = {}, int modelCode = 0);
    std::string GetPathInu(const std::string& cnpj = {});
    using TArquivosConf::GetPathEvento;
    std::string GetPathEvento(fscConversao::TfscTpEvento eventType, const std::string& cnpj = {},
                              const dfe::DateTime& date = {});
};

class TConfiguracoesNFe : public TConfiguracoes {
public:
    explicit TConfiguracoesNFe(TFscDFe* owner);
    // Runs the base creation, then names the document section and the table.
    void Init() override;

    TGeralConfNFe& Geral() const { return static_cast<TGeralConfNFe&>(TConfiguracoes::Geral()); }
    TArquivosConfNFe& Arquivos() const { return static_cast<TArquivosConfNFe&>(TConfiguracoes::Arquivos()); }

protected:
    std::unique_ptr<TGeralConf> CreateGeralConf() override;
    std::unique_ptr<TArquivosConf> CreateArquivosConf() override;
};

} // namespace FscDFe
