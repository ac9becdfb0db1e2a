#pragma once
// The one object through which the electronic-document layer reaches
// certificates, digests, signatures and XML signing: TDFeSSL with its three
// replaceable library objects (crypto, HTTP, XML signature), the bases of
// those roles and the data read from a certificate.
//
// The certificate password is never held in clear: it is kept scrambled in
// memory under a key taken from the time of day, and read back only at the
// moment of use. Callers take it from the core's secret store.

#include "dfe/model/DateTime.h"
#include "dfe/xml/DFeException.h"
#include "dfe/xml/CanonicalText.h"
#include "dfe/xml/FscDFeUtil.h"

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

class SecretStore;

namespace FscDFeSSL {

using FscDFeUtil::TSSLDgst;
using FscDFeUtil::dgstMD2;
using FscDFeUtil::dgstMD4;
using FscDFeUtil::dgstMD5;
using FscDFeUtil::dgstRMD160;
using FscDFeUtil::dgstSHA;
using FscDFeUtil::dgstSHA1;
using FscDFeUtil::dgstSHA256;
using FscDFeUtil::dgstSHA512;

// The store-and-token role (cryWinCrypt) is served by the PKCS#11 back end.
enum TSSLCryptLib : unsigned char { cryNone, cryOpenSSL, cryCapicom, cryWinCrypt };
enum TSSLHttpLib : unsigned char { httpNone, httpWinINet, httpWinHttp, httpOpenSSL, httpIndy };
enum TSSLXmlSignLib : unsigned char { xsNone, xsXmlSec, xsMsXml, xsMsXmlCapicom, xsLibXml2 };
enum TSSLType : unsigned char { LT_all, LT_SSLv2, LT_SSLv3, LT_TLSv1, LT_TLSv1_1, LT_TLSv1_2, LT_SSHv2 };
enum TSSLStoreLocation : unsigned char { slMemory, slLocalMachine, slCurrentUser, slDirectory, slSmartCard };
enum TSSLTipoCertificado : unsigned char { tcDesconhecido, tcA1, tcA3 };
inline constexpr TSSLTipoCertificado tcArquivo = tcA1;
inline constexpr TSSLTipoCertificado tcHardware = tcA3;

std::string DgstName(TSSLDgst d);   // "dgstSHA1" ...

class TDFeSSL;

class TDadosCertificado {
public:
    TDadosCertificado() { Limpar(); }
    void Limpar();

    std::string HashSHA1;
    std::string AutoridadeCertificadora;
    std::string CNPJ;
    dfe::DateTime DataVencimento;
    std::string NumeroSerie;
    std::string RazaoSocial;
    TSSLTipoCertificado TipoCertificado = tcDesconhecido;
    std::string CertificadoBase64;
    // Where a certificate listed from a token lies ("pkcs11:token=...;id=..."),
    // the value TDFeSSL::PKCS11URI takes when it is chosen.
    std::string PKCS11URI;

    const std::string& IssuerName() const { return m_issuer; }
    const std::string& SubjectName() const { return m_subject; }
    void SetIssuerName(const std::string& value);
    void SetSubjectName(const std::string& value);

    static std::string ExtrairRazaoSocial(const std::string& subject);
    static std::string ExtrairCNPJ(const std::string& subject);
    static std::string ExtrairAutoridade(const std::string& issuer);

private:
    std::string m_issuer;
    std::string m_subject;
};

class TListaCertificados {
public:
    TDadosCertificado& Novo();
    void Adicionar(std::unique_ptr<TDadosCertificado> item);
    void Clear() { m_items.clear(); }
    size_t Count() const { return m_items.size(); }
    TDadosCertificado& operator[](size_t i) { return *m_items[i]; }
    const TDadosCertificado& operator[](size_t i) const { return *m_items[i]; }

private:
    std::vector<std::unique_ptr<TDadosCertificado>> m_items;
};

// Crypto role: certificate loading, digests and RSA signatures.
class TDFeSSLCryptClass {
public:
    explicit TDFeSSLCryptClass(TDFeSSL& ssl) : FpDFeSSL(ssl) {}
    virtual ~TDFeSSLCryptClass() = default;
    virtual const char* ClassName() const { return "TDFeSSLCryptClass"; }

    virtual std::string GetCertPFXData();
    virtual void LimparDados();
    // Raw digest, or raw signature with the private key when `sign`.
    virtual std::string CalcHash(const std::string& data, TSSLDgst digest, bool sign);
    virtual bool ValidarHash(const std::string& data, TSSLDgst digest, const std::string& expected, bool sign);
    virtual void CarregarCertificado();
    virtual void DescarregarCertificado();
    virtual std::string SelecionarCertificado();
    virtual void LerCertificadosStore();
    virtual bool CarregarCertificadoPublico(const std::string& base64Der);
    // The loaded key and certificate for the XML signer (not owned); null
    // when none is loaded.
    virtual EVP_PKEY* ChavePrivada() const { return nullptr; }
    virtual X509* Certificado() const { return nullptr; }

    void AssegurarCertificado();
    void AssegurarDadosCertificado();
    dfe::DateTime GetDataVencimento();
    std::string GetCNPJ();

    TDadosCertificado DadosCertificado;
    TListaCertificados ListaCertificados;
    bool CertificadoLido = false;

protected:
    TDFeSSL& FpDFeSSL;
};

// HTTP role: posting one SOAP envelope.
class TDFeSSLHttpClass {
public:
    explicit TDFeSSLHttpClass(TDFeSSL& ssl) : FpDFeSSL(ssl) {}
    virtual ~TDFeSSLHttpClass() = default;
    virtual const char* ClassName() const { return "TDFeSSLHttpClass"; }
    virtual int HTTPResultCode() const { return 0; }
    virtual int InternalErrorCode() const { return 0; }
    virtual void ConfigurarHTTP(const std::string& url, const std::string& soapAction, const std::string& mimeType);
    virtual std::string Enviar(const std::string& content, const std::string& url, const std::string& soapAction,
                               const std::string& mimeType);
    virtual void Abortar() {}

protected:
    TDFeSSL& FpDFeSSL;
};

// What the one reading of a document's signature took from it besides the
// verdict: the certificate of its KeyInfo (the one whose key verified it),
// the digest its reference names, and every other certificate the document
// carries (intermediates a chain may use). DER certificates.
struct TAssinaturaLida {
    std::string Certificado;
    std::string DigestValue;
    std::vector<std::string> OutrosCertificados;
};

// XML-signature role: signing, schema validation, signature verification.
class TDFeSSLXmlSignClass {
public:
    explicit TDFeSSLXmlSignClass(TDFeSSL& ssl) : FpDFeSSL(ssl) {}
    virtual ~TDFeSSLXmlSignClass() = default;
    virtual const char* ClassName() const { return "TDFeSSLXmlSignClass"; }
    // `CanonicalInf`, when given: the canonical form of `infElement` as the
    // writer of the text made it (used when it is that of the text);
    // `CanonicalWithoutSignature`: its writer knows no Signature stands in it.
    virtual std::string Assinar(const std::string& ConteudoXML, const std::string& docElement,
                                const std::string& infElement, const std::string& SignatureNode,
                                const std::string& SelectionNamespaces, const std::string& IdSignature,
                                const std::string& IdAttribute, const std::string& CanonicalInf,
                                bool CanonicalWithoutSignature);
    virtual bool Validar(const std::string& xml, const std::string& schemaFile, std::string& msgErro);
    // `lida`, when given, receives what the reading took (filled when the
    // signature verifies).
    virtual bool ValidarAssinatura(const std::string& xml, std::string& msgErro, const std::string& infElement,
                                   const std::string& SignatureNode, const std::string& SelectionNamespaces,
                                   TAssinaturaLida* lida);

    std::string InserirTemplateAssinatura(const std::string& xml, bool comCertificado, const std::string& docElement,
                                          const std::string& IdSignature, const std::string& IdAttribute);
    static std::string NormalizarXmlAssinado(const std::string& xml, const std::string& certificado);
    static TSSLDgst LerAlgoritmoAssinatura(const std::string& xml);

protected:
    TDFeSSL& FpDFeSSL;
};

// The certificate that made a signature, read from its DER: the CNPJ of its
// ICP-Brasil other name 2.16.76.1.3.3 in the subject alternative names
// (empty when it carries none; the holder's name is no CNPJ field) and its
// validity, in seconds since 1970 (UTC).
struct TCertificadoAssinante {
    bool Lido = false;
    std::string CNPJ;
    std::string Titular;
    // The holder's name as the authority certified it: the company name of
    // the ICP-Brasil other name 2.16.76.1.3.8 (a server's or an
    // application's certificate, whose common name is a host), otherwise the
    // subject's common name without its ":<CNPJ or CPF>" ending (a company's
    // or a person's certificate). Never another field of the subject: every
    // ICP-Brasil certificate names its authorities in the organisational
    // units.
    std::string Nome;
    long long ValidoDe = 0;
    long long ValidoAte = 0;
};
TCertificadoAssinante LerCertificadoAssinanteDer(const std::string& der);

// A signature read once and checked whole (TDFeSSL::VerificarAssinatura).
struct TAssinaturaVerificada {
    // Why the signature does not verify with the key of its one
    // certificate, as the layout places it; empty when it does.
    std::string Erro;
    // That certificate (Lido when the signature verifies) and the digest of
    // the signed element its reference names.
    TCertificadoAssinante Assinante;
    std::string DigestValue;
    // Why that certificate is not of ICP-Brasil at the moment asked (no
    // chain to a pinned root, a link not valid then); empty when it is.
    std::string Cadeia;
    bool Verificada() const { return Erro.empty() && Cadeia.empty(); }
};

class ICPBrasilTrust;

using TDFeSSLAntesDeAssinar =
    std::function<void(std::string& ConteudoXML, const std::string& docElement, const std::string& infElement,
                       const std::string& SignatureNode, const std::string& SelectionNamespaces,
                       const std::string& IdSignature)>;

class TDFeSSL {
public:
    TDFeSSL();
    ~TDFeSSL();
    TDFeSSL(const TDFeSSL&) = delete;
    TDFeSSL& operator=(const TDFeSSL&) = delete;

    void Reset();

    TSSLCryptLib SSLCryptLib() const { return m_cryptLib; }
    TSSLHttpLib SSLHttpLib() const { return m_httpLib; }
    TSSLXmlSignLib SSLXmlSignLib() const { return m_xmlSignLib; }
    void SetSSLCryptLib(TSSLCryptLib value);
    void SetSSLHttpLib(TSSLHttpLib value);
    void SetSSLXmlSignLib(TSSLXmlSignLib value);

    TSSLType SSLType = LT_all;
    TSSLDgst SSLDgst = dgstSHA1;
    TSSLStoreLocation StoreLocation = slCurrentUser;
    std::string StoreName = "My";
    std::string ProxyHost, ProxyPort, ProxyUser, ProxyPass;
    int TimeOut = 5000;
    bool TimeOutPorThread = false;
    std::string NameSpaceURI;
    bool UseCertificateHTTP = true;
    // Server checks of the HTTPS transport: the CA bundle the server's chain
    // must lead to (a PEM file; empty: the system's bundle) and the
    // technician's switch that turns the certificate and host-name checks off
    // (off by default; while on, every request logs that it went unverified).
    std::string CABundle;
    bool NaoVerificarServidor = false;
    // Receives the facade's log lines (the component installs its own log);
    // without it they go to the program's warning output.
    std::function<void(const std::string&)> OnLog;
    void Log(const std::string& line) const;
    // A failed transfer's words of the HTTP library, logged beside the
    // Portuguese text the caller shows.
    void LogTransferFailure(const std::string& url, const std::string& engineText) const;
    TDFeSSLAntesDeAssinar AntesDeAssinar;
    // Token back end: the PKCS#11 module (empty: the system's p11-kit proxy)
    // and the URI of the certificate on the token ("pkcs11:token=...;id=...").
    std::string PKCS11Module;
    std::string PKCS11URI;

    const std::string& ArquivoPFX() const { return m_arquivoPFX; }
    const std::string& DadosPFX() const { return m_dadosPFX; }
    const std::string& NumeroSerie() const { return m_numeroSerie; }
    void SetArquivoPFX(const std::string& path);
    void SetDadosPFX(const std::string& bytes);
    void SetNumeroSerie(const std::string& serial);
    void SetSenha(const std::string& password);
    std::string GetSenha() const;
    // The password of the certificate (PFX password or token PIN) from the
    // core's secret store; a missing secret raises.
    void SetSenhaFromSecretStore(const SecretStore& store, const QString& name = CertificatePasswordSecret());
    static QString CertificatePasswordSecret() { return QStringLiteral("dfe.certificatePassword"); }
    // A company's certificate for an environment (0 production, 1
    // homologation), as the company register keeps it in the secret store of
    // the workstation where it was typed: its password (PFX password or
    // token PIN) and the PFX file. The company is its four-character code.
    static QString CertificatePasswordSecret(const QString& company, int environment)
    {
        return QStringLiteral("dfe.%1.%2.certificatePassword").arg(company).arg(environment);
    }
    static QString CertificateFileSecret(const QString& company, int environment)
    {
        return QStringLiteral("dfe.%1.%2.certificateFile").arg(company).arg(environment);
    }
    // The password of that company's certificate; a missing secret raises.
    void SetSenhaFromSecretStore(const SecretStore& store, const QString& company, int environment)
    {
        SetSenhaFromSecretStore(store, CertificatePasswordSecret(company, environment));
    }
    // The proxy password from the core's secret store; a missing secret raises.
    void SetProxyPassFromSecretStore(const SecretStore& store, const QString& name = ProxyPasswordSecret());
    static QString ProxyPasswordSecret() { return QStringLiteral("dfe.proxyPassword"); }

    void EnsureCertificate();
    void UnloadCertificate();
    bool IsCertificateLoaded() const;
    // The certificates of the store (the token of PKCS11Module), each with
    // its holder, CNPJ, expiry and serial number; the certificate in use, if
    // any, stays loaded.
    const TListaCertificados& LerCertificadosStore();
    // Lets the user pick a certificate of the store through
    // OnSelecionarCertificado (the program's list window: the index chosen,
    // or -1), takes it as the certificate in use and loads it; the serial
    // number chosen, empty when nothing was chosen. With no chooser a store
    // of one certificate gives that one.
    std::string SelecionarCertificado();
    std::function<int(const TListaCertificados&)> OnSelecionarCertificado;
    virtual bool CarregarCertificadoPublico(const std::string& base64Der);
    const TDadosCertificado& GetCertificateData() const;
    dfe::DateTime GetCertificateExpiry();
    std::string GetCertificateCNPJ();
    void CheckDocumentCNPJ(const std::string& documentCNPJ);
    // Refuses a certificate whose validity has ended (the date of the
    // workstation's clock, in UTC).
    void CheckCertificateValid();

    // outputFormat: 0 upper-case hexadecimal, 1 Base64, otherwise raw bytes.
    std::string CalcHash(const std::string& data, TSSLDgst digest, int outputFormat = 0, bool sign = false);
    bool ValidarHash(const std::string& data, TSSLDgst digest, const std::string& expected, bool sign = false);

    // `CanonicalInf`: the canonical form of `infElement` as the document's
    // writer made it (TNFeW::CanonicalInfNFe), if it did; the digest is
    // taken of it when it is that of the text, without reading the text.
    std::string SignXml(const std::string& ConteudoXML, const std::string& docElement = {},
                        const std::string& infElement = {}, const std::string& SignatureNode = {},
                        const std::string& SelectionNamespaces = {}, const std::string& IdSignature = {},
                        const std::string& IdAttribute = {}, const std::string& CanonicalInf = {});
    // The same, with the canonical form the writer made (TNFeW::CanonicalInfNFe)
    // and what it knows of it.
    std::string SignXml(const std::string& ConteudoXML, const std::string& docElement,
                        const std::string& infElement, const std::string& SignatureNode,
                        const std::string& SelectionNamespaces, const std::string& IdSignature,
                        const std::string& IdAttribute, const dfe::CanonicalText& CanonicalInf);
    // Verifies the enveloped signature of `infElement`; false with the
    // reason in msgErro.
    bool VerifySignature(const std::string& xml, std::string& msgErro, const std::string& infElement = {},
                         const std::string& SignatureNode = {}, const std::string& SelectionNamespaces = {});
    // The signature of `infElement` read once (ValidarAssinatura: the one the
    // layout places, with one certificate whose key verifies it) and, when it
    // verifies, that same certificate: its holder, CNPJ field and validity,
    // and whether it chains to ICP-Brasil with every link valid at `at`
    // (seconds since 1970, UTC; `atText`: that moment as the document writes
    // it).
    TAssinaturaVerificada VerificarAssinatura(const std::string& xml, const std::string& infElement, long long at,
                                              const std::string& atText);
    // The roots and intermediates the chains of VerificarAssinatura are
    // judged by (one for this object, read when first used).
    ICPBrasilTrust& ICPBrasil();
    bool ValidateSchema(const std::string& xml, const std::string& schemaFile, std::string& msgErro);

    std::string Enviar(const std::string& content, const std::string& url, const std::string& soapAction = {},
                       const std::string& mimeType = {});
    int HTTPResultCode() const { return m_http->HTTPResultCode(); }
    int InternalErrorCode() const { return m_http->InternalErrorCode(); }

    // Makes the HTTP object of a library choice (the threaded send makes one
    // per worker); replaceable so that another transport can be plugged in.
    using THttpFactory = std::function<std::unique_ptr<TDFeSSLHttpClass>(TDFeSSL&, TSSLHttpLib)>;
    void SetHttpFactory(THttpFactory factory);

    // Threaded sends given up after their time-out whose workers are still
    // held: running, or ended since and joined at the next send.
    size_t AbandonedSends() const;

    TDFeSSLCryptClass& SSLCryptClass() { return *m_crypt; }
    TDFeSSLHttpClass& SSLHttpClass() { return *m_http; }
    TDFeSSLXmlSignClass& SSLXmlSignClass() { return *m_xmlSign; }

private:
    std::string signXml(const std::string& ConteudoXML, const std::string& docElement,
                        const std::string& infElement, const std::string& SignatureNode,
                        const std::string& SelectionNamespaces, const std::string& IdSignature,
                        const std::string& IdAttribute, const std::string& CanonicalInf,
                        bool CanonicalWithoutSignature);

    TSSLCryptLib m_cryptLib = cryNone;
    TSSLHttpLib m_httpLib = httpNone;
    TSSLXmlSignLib m_xmlSignLib = xsNone;
    std::string m_arquivoPFX, m_dadosPFX, m_numeroSerie;
    std::string m_senha;      // scrambled
    std::string m_senhaKey;   // "hhnnsszzz"
    std::unique_ptr<TDFeSSLCryptClass> m_crypt;
    std::unique_ptr<TDFeSSLHttpClass> m_http;
    std::unique_ptr<TDFeSSLXmlSignClass> m_xmlSign;
    std::unique_ptr<ICPBrasilTrust> m_icpBrasil;
    std::shared_ptr<std::mutex> m_sendLock = std::make_shared<std::mutex>();
    THttpFactory m_httpFactory;
    struct Abandoned;
    std::vector<std::shared_ptr<Abandoned>> m_abandoned;   // timed-out workers, joined once ended
    std::string EnviarPorThread(const std::string& content, const std::string& url, const std::string& soapAction,
                                const std::string& mimeType);
};

// Reversible byte-wise scrambling with a repeated key (a byte equal to its
// key byte is left as it is).
std::string Scramble(const std::string& text, const std::string& key);
// A serial number without blanks, in upper case.
std::string NormalizarNumeroSerie(const std::string& serial);
// The time of day as "hhnnsszzz", the key of Scramble for passwords held in memory.
std::string TimeOfDayKey();
std::string Base64Encode(const std::string& bytes);
// Two upper-case hexadecimal digits a byte.
std::string HexEncode(const std::string& bytes);
// Blanks and line breaks are ignored; malformed text raises.
std::string Base64Decode(const std::string& text);

// A distinguished name as the certificate lists show it ("C=BR, O=..., CN=...").
std::string NameText(X509_NAME* name);

} // namespace FscDFeSSL
