#pragma once
// The NF-e / NFC-e component: the document component with its list of
// notes (each a document model with its writer, reader, XML texts and file
// name), the status tests of SEFAZ replies, the schema and service look-ups
// of the services table, the NFC-e QR-code text and consultation address,
// and the 36-digit key of a paper contingency form.

#include "dfe/component/FscConfiguracoesNFe.h"
#include "dfe/component/FscDFe.h"
#include "dfe/model/fscNFe.h"
#include "dfe/xml/fscEventoNFe.h"
#include "dfe/xml/fscNFeR.h"
#include "dfe/xml/fscNFeW.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace FscNFe {

using fscConversaoNFe::TLayOutNFe;
using fscConversaoNFe::TSchemaNFe;

class TFscNFe;
class TNotasFiscais;
class TWebServices;

// The text with its ASCII letters in lower case.
std::string LowerAscii(std::string s);

// What the component needs of the printout linked to it.
class TNFeDANFELink {
public:
    virtual ~TNFeDANFELink() = default;
    virtual fscConversao::TfscTipoImpressao TipoDANFE() const = 0;
    // With no note the printout prints every note of the component's list.
    virtual void ImprimirDANFE(const fscNFe::TNFe* note) = 0;
    virtual void ImprimirDANFEPDF(const fscNFe::TNFe* note) = 0;
    // The folder the PDFs are written to.
    virtual std::string PathPDF() const = 0;
    // The printout's own link back to the component, kept by SetDANFE.
    virtual TFscNFe* GetFscNFe() const { return nullptr; }
    virtual void SetFscNFe(TFscNFe* /*value*/) {}
};

class NotaFiscal {
public:
    explicit NotaFiscal(TNotasFiscais& owner);
    NotaFiscal(const NotaFiscal&) = delete;
    NotaFiscal& operator=(const NotaFiscal&) = delete;

    fscNFe::TNFe& NFe() { return *m_nfe; }
    const fscNFe::TNFe& NFe() const { return *m_nfe; }
    fscNFeW::TNFeW& Writer() { return *m_writer; }
    fscNFeR::TNFeR& Reader() { return *m_reader; }

    // Writes the XML from the model; a note with a file name whose key
    // changed is renamed within its folder.
    std::string GenerateXml();
    // Checks the issuer against the certificate, signs infNFe and, on an
    // NFC-e, writes the QR code and consultation address of infNFeSupl.
    void Sign();
    // Checks the XML against the layout's schema; raises EFscNFeException
    // naming the element that failed.
    void Validate();
    // Fills the model from the text; the reader's refusal raises.
    bool LoadXml(const std::string& xml);
    // Write the document XML; after a generation the writer refused (a
    // refused Sign) they write nothing and raise that refusal.
    bool SaveXml(const std::string& fileName = {}, const std::string& folder = {});
    bool SaveToStream(std::ostream& stream);
    void PrintDanfe();

    std::string DefaultFileName() const;
    std::string DefaultFolder();
    std::string BuildFileName(const std::string& fileName = {}, const std::string& folder = {});

    bool GetConfirmed() const;
    bool GetProcessed() const;
    int GetStatusCode() const { return m_nfe->procNFe.cStat; }
    std::string GetProtocolReason() const { return m_nfe->procNFe.xMotivo; }
    std::string GetAccessKey() const;
    const std::string& GetSignedXml();
    // Stores the text as the document XML (UTF-8 with its declaration); it
    // is also the signed XML when it holds a signature, else that is cleared.
    void SetXmlOriginal(const std::string& xml);

    const std::string& XmlOriginal() const { return m_xmlOriginal; }
    const std::string& XmlAssinado() const { return m_xmlAssinado; }
    const std::string& Alertas() const { return m_alertas; }
    const std::string& ErroValidacao() const { return m_erroValidacao; }
    const std::string& ErroValidacaoCompleto() const { return m_erroValidacaoCompleto; }
    const std::string& NomeArq() const { return m_nomeArq; }
    void SetNomeArq(const std::string& v) { m_nomeArq = v; }

private:
    TFscNFe& component() const;
    FscDFe::TConfiguracoesNFe& conf() const;

    TNotasFiscais& m_owner;
    std::unique_ptr<fscNFe::TNFe> m_nfe;
    std::unique_ptr<fscNFeW::TNFeW> m_writer;
    std::unique_ptr<fscNFeR::TNFeR> m_reader;
    // Raises the writer's alerts of the last generation, if any, as the
    // note's refusal.
    void RefuseWriterAlerts();

    std::string m_xmlAssinado, m_xmlOriginal, m_alertas, m_erroValidacao, m_erroValidacaoCompleto, m_nomeArq;
};

class TNotasFiscais {
public:
    // Refuses an owner that is not a TFscNFe.
    explicit TNotasFiscais(FscDFe::TFscDFe* owner);

    TFscNFe& Owner() const { return *m_owner; }
    FscDFe::TConfiguracoesNFe& Configuracoes() const;

    NotaFiscal& Add();
    NotaFiscal& Items(int index) { return *m_items.at(size_t(index)); }
    int Count() const { return int(m_items.size()); }
    void Clear() { m_items.clear(); }
    std::string GetNamePath() const { return "NotaFiscal"; }

    void SignAll();
    void ValidateAll();
    void CheckDanfe() const;
    void PrintDanfe();
    void PrintDanfePdf();
    // Loads the notes of the text one by one (bare NFe, nfeProc or procNFe,
    // one after the other); true when the list holds at least one.
    bool LoadFromString(const std::string& xml, bool regenerate = false);
    bool LoadFromFile(const std::string& path, bool regenerate = false);

private:
    TFscNFe* m_owner;
    std::vector<std::unique_ptr<NotaFiscal>> m_items;
};

class TFscNFe : public FscDFe::TFscDFe {
public:
    TFscNFe();
    ~TFscNFe() override;

    FscDFe::TConfiguracoesNFe& Configuracoes() const
    {
        return static_cast<FscDFe::TConfiguracoesNFe&>(TFscDFe::Configuracoes());
    }
    TNotasFiscais& NotasFiscais() { return *m_notas; }
    fscEventoNFe::TEventoNFe& EventoNFe() { return m_evento; }
    TWebServices& WebServices() { return *m_webServices; }

    // Signs and validates every note of the list (a note that fails is never
    // sent), then sends them as one batch; confirmed notes are printed when
    // asked and a printout is linked. Errors are raised.
    // With `assinar` false, notes loaded signed go out as they were signed
    // (their stored XML), still checked against the schema.
    bool Enviar(const std::string& lote, bool imprimir = true, bool sincrono = false, bool zipado = false,
                bool assinar = true);
    bool EnviarLoteNumero(long long lote, bool imprimir = true, bool sincrono = false, bool zipado = false,
                          bool assinar = true)
    {
        return Enviar(std::to_string(lote), imprimir, sincrono, zipado, assinar);
    }
    // The situation of the key (the list is cleared first), or of every note.
    bool Consultar(const std::string& chave = {});
    // Sends the events of EventoNFe, completed from the loaded notes.
    bool EnviarEvento(long long lote);

    // Not owned. Linking sets the printout's link back here and clears the
    // previous printout's; a printout freed first clears this link, and the
    // component's end clears the printout's.
    TNFeDANFELink* DANFE() const { return m_danfe; }
    void SetDANFE(TNFeDANFELink* value);

    std::string DocumentModelName() const override;
    std::string DocumentNamespace() const override { return fscDFe::NAMESPACE_NFE; }
    std::string SchemaNameOfService(const std::string& service) const override;

    static bool IsConfirmedStatus(int cStat);
    static bool IsProcessedStatus(int cStat);
    static bool IsCancelledStatus(int cStat);
    static bool UsesAuthorizationLayout(FscDFe::TfscVersaoDF version, FscDFe::TfscModeloDF model, int cUF);

    std::string GetSchemaFileForLayout(TLayOutNFe layout, double version);
    std::string GetSchemaFileName(TSchemaNFe schema, double version);
    std::string GetServiceVersion(TLayOutNFe layout);
    void GetServiceUrl(TLayOutNFe layout, FscDFe::TfscVersaoDF& version, std::string& url, std::string& wsdl,
                       std::string& soapAction);

    static int GetQrCodeVersion(FscDFe::TfscVersaoQrCode configured, double layoutVersion);
    std::string GetQrCodeUrl(int cUF, fscConversao::TfscTipoAmbiente tpAmb, const std::string& accessKey,
                             const std::string& recipient, const dfe::DateTime& dhEmi, Money vNF, Money vICMS,
                             const std::string& digestValue, double layoutVersion);
    std::string GetConsultationUrl(int cUF, fscConversao::TfscTipoAmbiente tpAmb, double layoutVersion);
    static std::string GetContingencyKey(const fscNFe::TNFe& note);

    unsigned char Status() const { return m_status; }
    void SetStatus(unsigned char value);
    // The component's state while it sends a mail (0 is idle).
    static constexpr unsigned char kStatusEmail = 9;
    // The base's sending, the component in its mail state meanwhile and
    // idle again afterwards, also when the sending fails.
    void SendMail(const QString& to, const QString& subject, const QStringList& body = {}, const QStringList& copyTo = {},
                  const QStringList& files = {}, const QByteArray* stream = nullptr, const QString& streamName = {},
                  const QStringList& replyTo = {}) override;

protected:
    std::unique_ptr<FscDFe::TConfiguracoes> NewConfiguration() override;

private:
    std::string serviceValue(int cUF, fscConversao::TfscTipoAmbiente tpAmb, const std::string& key, int version);

    TNFeDANFELink* m_danfe = nullptr;
    std::unique_ptr<TNotasFiscais> m_notas;
    fscEventoNFe::TEventoNFe m_evento;
    std::unique_ptr<TWebServices> m_webServices;
    unsigned char m_status = 0;
};

} // namespace FscNFe
