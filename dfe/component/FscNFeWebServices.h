#pragma once
// The SEFAZ services of the NF-e family over the web-service base: the
// common NF-e part (address and version from the services table, the
// component status while a call runs, the SOAP header of the older layouts,
// the reply cut out and freed of the layout's namespace) and the batch
// services: submission (synchronous or not), batch result with its
// attempts, and the receipt query alone.

#include "dfe/component/FscNFe.h"
#include "dfe/ssl/FscDFeWebService.h"
#include "dfe/xml/fscAuxiliar.h"
#include "dfe/xml/fscRetornos.h"

#include <memory>
#include <string>

namespace FscNFe {

class TNFeWebService : public FscDFe::TDFeWebService {
public:
    explicit TNFeWebService(TFscNFe& owner);
    const char* ClassName() const override { return "TNFeWebService"; }

    TFscNFe& Componente() const { return m_nfe; }
    FscDFe::TConfiguracoesNFe& ConfiguracoesNFe() const { return m_nfe.Configuracoes(); }

    unsigned char Status = 0;
    TLayOutNFe Layout = fscConversaoNFe::LayNfeStatusServico;

    void Limpar() override;

protected:
    void PrepararServico() override;
    void DefinirURL() override;
    std::string GerarVersaoDadosSoap() override;
    void EncerrarServico() override;
    void TransmitirEnvelope() override;

    // RespostaServico from the first of the result elements found in the raw
    // reply (names without regard to case, any prefix), checked present and
    // freed of the layout's namespace.
    void LerResultado(std::initializer_list<const char*> candidates);
    // The table's address for `layout` of the given model and state.
    void DefinirURLPara(FscDFe::TfscModeloDF model, int cUF, FscDFe::TfscVersaoDF version);

    FscDFeSSL::TSSLType m_oldSSLType = FscDFeSSL::LT_all;
    std::string m_oldCabecalho;
    bool m_restoreStatus = true;

private:
    TFscNFe& m_nfe;
};

// The reply values of a batch, common to the three services.
struct TRetornoLote {
    std::string versao;
    fscConversao::TfscTipoAmbiente tpAmb = fscConversao::taHomologacao;
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    int cUF = 0;
};

class TNFeRecepcao : public TNFeWebService {
public:
    TNFeRecepcao(TFscNFe& owner, TNotasFiscais& notas);
    const char* ClassName() const override { return "TNFeRecepcao"; }

    std::string idLote;
    bool indSinc = false;
    bool Compressed = false;
    std::string nRec;
    FscDFe::TfscVersaoDF LayoutVersion = FscDFe::ve400;
    TRetornoLote Retorno;
    dfe::DateTime dhRecbto;
    int tMed = 0;
    std::unique_ptr<fscRetornos::TretEnvNFe> AsyncReply;
    std::unique_ptr<fscRetornos::TRetConsSitNFe> SyncReply;

    void Limpar() override;

protected:
    void PrepararServico() override;
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string TextoLogResposta() override;
    std::string PrefixoArquivo() override;

private:
    bool leituraAssincrona() const;
    TNotasFiscais& m_notas;
};

class TNFeRetRecepcao : public TNFeWebService {
public:
    TNFeRetRecepcao(TFscNFe& owner, TNotasFiscais& notas);
    const char* ClassName() const override { return "TNFeRetRecepcao"; }

    std::string nRec;
    std::string nProt, chNFe;
    FscDFe::TfscVersaoDF LayoutVersion = FscDFe::ve400;
    TRetornoLote Retorno;
    int cMsg = 0;
    std::string xMsg;
    // Attempts made by the last Executar.
    int Tentativas = 0;
    std::unique_ptr<fscRetornos::TRetConsReciDFe> BatchReply;

    void Limpar() override;
    // Waits AguardarConsultaRet, then queries while the batch is in
    // processing (105), at most Tentativas + 1 times; attaches the protocols
    // of a processed batch (104). True when a note of the list is confirmed.
    bool Executar();

protected:
    void PrepararServico() override;
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string TextoLogResposta() override;
    std::string PrefixoArquivo() override { return fscAuxiliar::Trim(nRec); }

private:
    bool anexarProtocolos();
    TNotasFiscais& m_notas;
};

class TNFeRecibo : public TNFeRetRecepcao {
public:
    using TNFeRetRecepcao::TNFeRetRecepcao;
    const char* ClassName() const override { return "TNFeRecibo"; }
    void Limpar() override;

protected:
    bool TratarResposta() override;
    std::string PrefixoArquivo() override { return TDFeWebService::PrefixoArquivo(); }
};

// Attaches a protocol to the note (the digest checked when ValidarDigest is
// on), wraps a processed note as nfeProc and saves it as the file settings
// say. `onlyProcessed`: a protocol that is not processed stops after the
// values are stored.
void AnexarProtocolo(TFscNFe& component, NotaFiscal& note, const fscDFe::TProcNFe& prot, const std::string& protXml,
                     const std::string& version, bool onlyProcessed, bool digestIgnoringCase = false);

// ve200 .. ve400 for a version number (the nearest lower layout).
FscDFe::TfscVersaoDF VersaoDFDeNumero(double version);

} // namespace FscNFe
