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
#include "dfe/xml/fscConsultas.h"
#include "dfe/xml/fscEventoNFe.h"
#include "dfe/xml/fscMensagensSefaz.h"
#include "dfe/xml/fscRetornos.h"

#include <memory>
#include <string>
#include <vector>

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
    // The Integrador's component: the configured model, upper case ("NFE",
    // "NFCE"); each service then names its method and parameters.
    void DefinirParametrosIntegrador() override;
    // The service's method on the Integrador ("H" before it in homologation)
    // and the data version it declares.
    void MetodoIntegrador(const std::string& metodo, const std::string& versaoDados);
    // The note the Integrador is told about: NumeroNFCe (the digits of its
    // Id), DataHoraNFCeGerado (its emission, yyyymmddhhnnss) and ValorNFCe.
    void NotaIntegrador(const fscNFe::TNFe& note);
    // The configured layout version as the Integrador takes it ("4.00").
    std::string VersaoDFTexto() const;

    // RespostaServico from the first of the result elements found in the raw
    // reply (names without regard to case, any prefix), checked present and
    // freed of the layout's namespace.
    void LerResultado(std::initializer_list<const char*> candidates);
    // The table's address for `layout` of the given model and state.
    void DefinirURLPara(FscDFe::TfscModeloDF model, int cUF, FscDFe::TfscVersaoDF version);
    // Address, WSDL namespace, action and version of the table's entry for
    // Layout under the model prefix, authoriser and environment.
    void BuscarURL(const std::string& modelo, const std::string& autorizador, fscConversao::TfscTipoAmbiente amb,
                   double versao);
    // Service and action: the older service's names (`anterior`), the names
    // before layout 4.00 (action equal to the service), and at 4.00 only what
    // the services table left empty (action: service + "/" + operation).
    void NomesServico(bool anterior, bool antes400, const std::string& nomeAnterior, const std::string& nome310,
                      const std::string& nome400, const std::string& operacao400);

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
    void DefinirParametrosIntegrador() override;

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
    // After a query of a caller's own (Processar) that found the batch
    // processed (104): the protocols attached to their notes and the notes
    // saved, as Executar does. True when a note of the list is confirmed.
    bool AnexarProtocolos() { return Retorno.cStat == 104 && BatchReply && anexarProtocolos(); }

protected:
    void PrepararServico() override;
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string TextoLogResposta() override;
    std::string PrefixoArquivo() override { return fscAuxiliar::Trim(nRec); }
    void DefinirParametrosIntegrador() override;
    // Clears the reply values and re-creates BatchReply; the notes stay as
    // they are.
    void LimparConsulta();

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

// The receipt time of a status reply. The SVRS authoriser's servers answer
// an hour ahead outside summer time: when the service URL holds the SVRS host
// name (a setting, compared without regard to case), the reply's time lies
// more than 50 whole minutes from the workstation's clock `now` (either
// side) and the state of cUF is not in summer time at that date, the reply's
// time less one hour; otherwise the reply's time as it stands.
dfe::DateTime StatusReceiptTime(const dfe::DateTime& dhRecbto, const dfe::DateTime& now, const std::string& url,
                                const std::string& hostSVRS, int cUF);

class TNFeStatusServico : public TNFeWebService {
public:
    explicit TNFeStatusServico(TFscNFe& owner);
    const char* ClassName() const override { return "TNFeStatusServico"; }
    fscRetornos::TRetConsStatServ Retorno;
    void Limpar() override;

protected:
    void DefinirParametrosIntegrador() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string TextoLogResposta() override;
    std::string TextoErro(const std::exception&) override;
};

class TNFeConsulta : public TNFeWebService {
public:
    TNFeConsulta(TFscNFe& owner, TNotasFiscais& notas);
    const char* ClassName() const override { return "TNFeConsulta"; }

    const std::string& chNFe() const { return m_chNFe; }
    // Keeps the digits of a valid access key; refuses any other text.
    void SetChNFe(const std::string& key);

    TRetornoLote Retorno;
    std::string nProt;
    dfe::DateTime dhRecbto;
    // The note and its events in one document, when the reply has events.
    std::string NFeDFeXml;
    std::unique_ptr<fscRetornos::TRetConsSitNFe> Reply;
    void Limpar() override;

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string MontarUFSoap() override;
    std::string TextoLogResposta() override;
    std::string PrefixoArquivo() override { return m_chNFe; }
    void DefinirParametrosIntegrador() override;

private:
    TNotasFiscais& m_notas;
    std::string m_chNFe;
    int m_cUF = 0;
};

class TNFeInutilizacao : public TNFeWebService {
public:
    explicit TNFeInutilizacao(TFscNFe& owner);
    const char* ClassName() const override { return "TNFeInutilizacao"; }

    std::string CNPJ;
    int mod = 55, serie = 0, ano = 0, nNFIni = 0, nNFFin = 0;
    const std::string& xJust() const { return m_xJust; }
    void SetXJust(const std::string& text);

    std::string Id;
    fscRetornos::TRetInutNFe Retorno;
    std::string ProcInutXml;
    std::string FileName;
    void Limpar() override;

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    void GravarEnvio() override;
    void GravarResposta() override;
    std::string TextoLogResposta() override;
    std::string PrefixoArquivo() override { return fscAuxiliar::OnlyDigits(Id); }
    void DefinirParametrosIntegrador() override;

private:
    std::string m_xJust;
};

class TNFeConsultaCadastro : public TNFeWebService {
public:
    explicit TNFeConsultaCadastro(TFscNFe& owner);
    const char* ClassName() const override { return "TNFeConsultaCadastro"; }

    std::string UF, IE, CNPJ, CPF;
    std::unique_ptr<fscRetornos::TRetConsCad> RegistryReply;
    void Limpar() override;

protected:
    void PrepararServico() override;
    void EncerrarServico() override;
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string MontarUFSoap() override;
    std::string TextoLogResposta() override;
    void DefinirParametrosIntegrador() override;

private:
    std::string m_oldCorpo;
};

class TAdministrarCSCNFCe : public TNFeWebService {
public:
    explicit TAdministrarCSCNFCe(TFscNFe& owner);
    const char* ClassName() const override { return "TAdministrarCSCNFCe"; }

    std::string raizCNPJ;
    fscConversao::TfscIndOp indOp = fscConversao::ioConsultaCSC;
    int idCsc = 0;
    // The CSC to revoke: a secret, never written to the request files.
    std::string codigoCsc;
    std::unique_ptr<fscRetornos::TRetAdmCSCNFCe> CscReply;
    void Limpar() override;

protected:
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string TextoLogResposta() override;
    std::string TextoErro(const std::exception&) override;
};

class TDistribuicaoDFe : public TNFeWebService {
public:
    explicit TDistribuicaoDFe(TFscNFe& owner);
    const char* ClassName() const override { return "TDistribuicaoDFe"; }

    int cUFAutor = 0;
    std::string CNPJCPF, ultNSU, NSU, chNFe;
    std::unique_ptr<fscRetornos::TRetDistDFeInt> DistReply;
    std::string CurrentFileName;
    std::vector<std::string> FileNames;
    void Limpar() override;

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string TextoLogResposta() override;
    std::string TextoErro(const std::exception&) override;
};

// Posts an XML the caller prepared to the address and action the caller gives.
class TNFeEnvioWebService : public TNFeWebService {
public:
    explicit TNFeEnvioWebService(TFscNFe& owner);
    const char* ClassName() const override { return "TNFeEnvioWebService"; }

    std::string XMLEnvio, URLEnvio, SoapActionEnvio;
    std::string versao;
    void Limpar() override;

protected:
    void PrepararServico() override;
    void DefinirURL() override { URL = URLEnvio; }
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    std::string GerarVersaoDadosSoap() override { return "<versaoDados>" + versao + "</versaoDados>"; }
    bool TratarResposta() override;
    std::string TextoErro(const std::exception&) override;
};

// What SEFAZ answered for one event of the request, by position.
struct TResultadoEvento {
    fscConversao::TfscTipoAmbiente tpAmb = fscConversao::taHomologacao;
    std::string nProt;
    dfe::DateTime dhRegEvento;
    int cStat = 0;
    std::string xMotivo;
    std::string XML;        // the procEventoNFe of a registered event
    std::string FileName;   // where it was saved
};

class TNFeEnvEvento : public TNFeWebService {
public:
    TNFeEnvEvento(TFscNFe& owner, fscEventoNFe::TEventoNFe& eventos);
    const char* ClassName() const override { return "TNFeEnvEvento"; }

    long long idLote = 0;
    std::string CNPJ;
    fscConversao::TfscTipoAmbiente tpAmb = fscConversao::taHomologacao;
    int cStat = 0;
    std::string xMotivo;
    std::unique_ptr<fscRetornos::TRetEventoNFe> EventReply;
    std::vector<TResultadoEvento> Resultados;
    void Limpar() override;

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    void GravarEnvio() override;
    void GravarResposta() override;
    std::string TextoLogResposta() override;
    std::string PrefixoArquivo() override { return std::to_string(idLote); }
    void DefinirParametrosIntegrador() override;

private:
    std::string pastaEventos();
    fscEventoNFe::TEventoNFe& m_eventos;
};

// The services the NF-e component reaches the SEFAZ through, and the two
// compound operations: sending a batch (submission, then the batch result
// when the reply is not final) and voiding a range of numbers.
class TWebServices {
public:
    explicit TWebServices(TFscNFe& owner);

    TNFeStatusServico StatusService;
    TNFeRecepcao Submission;
    TNFeRetRecepcao BatchResult;
    TNFeRecibo ReceiptQuery;
    TNFeConsulta ProtocolQuery;
    TNFeInutilizacao Voiding;
    TNFeConsultaCadastro RegistryQuery;
    TNFeEnvEvento EventSending;
    TAdministrarCSCNFCe CscAdministration;
    TDistribuicaoDFe Distribution;
    TNFeEnvioWebService GenericSending;

    // Errors are raised through the component (unless its log marks them handled).
    bool Envia(const std::string& lote, bool sincrono = false, bool zipado = false);
    void Inutiliza(const std::string& cnpj, const std::string& justificativa, int ano, int modelo, int serie,
                   int numeroInicial, int numeroFinal);

private:
    TFscNFe& m_owner;
};

// Attaches a protocol to the note (the digest checked when ValidarDigest is
// on), wraps a processed note as nfeProc and saves it as the file settings
// say. `onlyProcessed`: a protocol that is not processed stops after the
// values are stored.
void AnexarProtocolo(TFscNFe& component, NotaFiscal& note, const fscDFe::TProcNFe& prot, const std::string& protXml,
                     const std::string& version, bool onlyProcessed, bool digestIgnoringCase = false);
// Writes an updated note over its file and under its default name, as the
// file settings say (Salvar, SalvarApenasNFeProcessadas).
void GravarNotaAtualizada(TFscNFe& component, NotaFiscal& note);

// ve200 .. ve400 for a version number (the nearest lower layout).
FscDFe::TfscVersaoDF VersaoDFDeNumero(double version);

} // namespace FscNFe
