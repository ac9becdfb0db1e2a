/*
 * Implements the TDFeSSL facade, which holds the settings and hands the work to three replaceable
 * objects: one for certificates and hashes, one for HTTP and one for XML signatures. The base
 * classes of these roles mostly throw, so a role left at its "none" choice refuses the work by
 * name. Setting a certificate source or password unloads a loaded certificate, and the next
 * operation that needs it loads it again through AssegurarCertificado. Sends run either directly
 * on m_http or on a worker thread with its own HTTP object; both take the same send lock, so
 * requests of one facade go out one at a time. Workers that outlive their time-out stay in
 * m_abandoned until a later send or the destructor joins them.
 */
#include "dfe/ssl/FscDFeSSL.h"

#include "dfe/ssl/FscDFeHttp.h"
#include "dfe/ssl/FscDFeOpenSSL.h"
#include "dfe/ssl/ICPBrasil.h"
#include "dfe/ssl/FscDFeXmlSign.h"
#include "dfe/xml/XmlDocument.h"
#include "dfe/xml/fscAuxiliar.h"
#include "core/SecretStore.h"

#include <openssl/evp.h>

#include <QDebug>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>

namespace FscDFeSSL {

using dfe::EFscDFeException;
using dfe::EFscDFeTransferException;

namespace {

// The XML declaration of the text, where it stands in it (empty when it
// has none).
std::string_view declaration(const std::string& xml)
{
    // The view points into the caller's string and dies with it or with its next edit. The search
    // accepts a "<?" at any position, so code that cuts from the front must first check that the
    // text starts with it.
    const size_t a = xml.find("<?");
    if (a == std::string::npos)
        return {};
    const size_t b = xml.find("?>", a);
    if (b == std::string::npos)
        return {};
    return std::string_view(xml).substr(a, b + 2 - a);
}

std::string trim(const std::string& s)
{
    size_t a = 0, b = s.size();
    // std::isspace is undefined for negative values, which a plain char gives for accented bytes,
    // hence the cast.
    while (a < b && std::isspace(static_cast<unsigned char>(s[a])))
        ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1])))
        --b;
    return s.substr(a, b - a);
}

} // namespace

// Gives nine digits, HHMMSS and milliseconds in local time: 14:05:09.042 becomes "140509042". The
// result is never empty, which SetSenha relies on to tell "password set" from "no password yet".
std::string TimeOfDayKey()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    // Taken from the same instant as the seconds, so the two parts cannot fall on different sides
    // of a second's change.
    const int ms = int(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d%02d%02d%03d", tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
    return buf;
}

namespace {

} // namespace

std::string Base64Encode(const std::string& bytes)
{
    // EVP_EncodeBlock writes four characters for each started group of three bytes and then a zero
    // byte, which the extra place holds. Ten bytes give 4 * (12 / 3) + 1 = 17 places, and the
    // resize below cuts them to 16.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()));
    out.resize(size_t(std::max(n, 0)));
    return out;
}

// Accepts Base64 broken into lines, since blanks are dropped before the length is checked. Blank
// or empty input gives an empty result; a length that is no multiple of four, or a foreign
// character, throws.
std::string Base64Decode(const std::string& text)
{
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c)))
            clean += c;
    if (clean.empty())
        return {};
    if (clean.size() % 4 != 0)
        throw EFscDFeException("Texto Base64 inválido");
    std::string out(clean.size() / 4 * 3, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(clean.data()), int(clean.size()));
    if (n < 0)
        throw EFscDFeException("Texto Base64 inválido");
    // EVP_DecodeBlock counts padding as decoded bytes, so one byte is taken off for each '=' at
    // the end. "TQ==" decodes to 3 bytes, loses 2 and leaves "M".
    size_t len = size_t(n);
    if (clean.size() >= 1 && clean[clean.size() - 1] == '=')
        --len;
    if (clean.size() >= 2 && clean[clean.size() - 2] == '=')
        --len;
    out.resize(len);
    return out;
}

std::string DgstName(TSSLDgst d)
{
    // Indexed by the numeric value of the enum, so the order here must follow TSSLDgst. The
    // unsigned comparison below also catches negative values, which turn into large ones and give
    // "dgst?".
    static const char* names[] = {"dgstMD2", "dgstMD4", "dgstMD5", "dgstRMD160",
                                  "dgstSHA", "dgstSHA1", "dgstSHA256", "dgstSHA512"};
    return unsigned(d) < 8 ? names[d] : "dgst?";
}

// Brings serial numbers to one spelling, without blanks and in upper case: "1a 2b" becomes "1A2B".
std::string NormalizarNumeroSerie(const std::string& serial)
{
    std::string v;
    for (char c : serial)
        if (!std::isspace(static_cast<unsigned char>(c)))
            v += char(std::toupper(static_cast<unsigned char>(c)));
    return v;
}

// XORs the text with the repeated key, and a second call with the same key restores it: "abc" with
// "140" gives "PVS", and "PVS" gives "abc" again. The text must hold no zero byte, because such a
// byte turns into the key byte and is then left unchanged on the way back. An empty key returns
// the text as it is.
std::string Scramble(const std::string& text, const std::string& key)
{
    if (key.empty())
        return text;
    std::string out(text);
    for (size_t i = 0; i < out.size(); ++i) {
        const char k = key[i % key.size()];
        if (out[i] != k)
            out[i] = char(out[i] ^ k);
        // A byte equal to its key byte would become zero: left unchanged.
    }
    return out;
}

// --- TDadosCertificado ------------------------------------------------------

void TDadosCertificado::Limpar()
{
    HashSHA1.clear();
    AutoridadeCertificadora.clear();
    CNPJ.clear();
    DataVencimento = dfe::DateTime::zero();
    NumeroSerie.clear();
    RazaoSocial.clear();
    TipoCertificado = tcDesconhecido;
    CertificadoBase64.clear();
    PKCS11URI.clear();
    // The source names must go together with the fields derived from them. If they stayed, setting
    // the same name again would return early in SetIssuerName or SetSubjectName and leave the
    // derived fields empty.
    m_issuer.clear();
    m_subject.clear();
}

void TDadosCertificado::SetIssuerName(const std::string& value)
{
    if (value == m_issuer)
        return;
    m_issuer = value;
    AutoridadeCertificadora = ExtrairAutoridade(value);
}

void TDadosCertificado::SetSubjectName(const std::string& value)
{
    if (value == m_subject)
        return;
    // RazaoSocial and CNPJ are derived here and nowhere else in these setters, so a new subject
    // always replaces both, with empty text where the subject has no such part.
    m_subject = value;
    RazaoSocial = ExtrairRazaoSocial(value);
    CNPJ = ExtrairCNPJ(value);
}

// Takes the name from the common name, up to the first colon, else the first comma, else the end.
// "CN=ACME LTDA:12345678000195,OU=X" gives "ACME LTDA".
std::string TDadosCertificado::ExtrairRazaoSocial(const std::string& subject)
{
    const size_t cn = subject.find("CN=");
    if (cn == std::string::npos)
        return {};
    const size_t start = cn + 3;
    size_t end = subject.find(':', start);
    if (end == std::string::npos)
        end = subject.find(',', start);
    if (end == std::string::npos)
        end = subject.size();
    return subject.substr(start, end - start);
}

std::string TDadosCertificado::ExtrairCNPJ(const std::string& subject)
{
    const size_t cn = subject.find("CN=");
    if (cn == std::string::npos)
        return {};
    const size_t colon = subject.find(':', cn + 3);
    if (colon == std::string::npos)
        return {};
    // Fourteen characters hold a whole CNPJ; with an 11-digit CPF they also take in what follows,
    // which OnlyDigits strips: "12345678909,OU" gives "12345678909". A number that fails both
    // checks is dropped, so callers see either a valid number or an empty one.
    const std::string digits = fscAuxiliar::OnlyDigits(subject.substr(colon + 1, 14));
    if (!fscAuxiliar::IsValidCNPJ(digits) && !fscAuxiliar::IsValidCPF(digits))
        return {};
    return digits;
}

std::string TDadosCertificado::ExtrairAutoridade(const std::string& issuer)
{
    const size_t cn = issuer.find("CN=");
    if (cn == std::string::npos)
        return {};
    const size_t start = cn + 3;
    // The name ends before "RFB" when that occurs, and the trim removes the blank left in front of
    // it: "CN=AC EXEMPLO RFB G5,O=X" gives "AC EXEMPLO". Otherwise it ends at the comma or at the
    // end of the text.
    size_t end = issuer.find("RFB", start);
    if (end == std::string::npos)
        end = issuer.find(',', start);
    if (end == std::string::npos)
        end = issuer.size();
    return trim(issuer.substr(start, end - start));
}

// The reference stays good while the list grows, because the vector moves the pointers and not the
// items themselves. It ends when the item leaves the list.
TDadosCertificado& TListaCertificados::Novo()
{
    m_items.push_back(std::make_unique<TDadosCertificado>());
    return *m_items.back();
}

void TListaCertificados::Adicionar(std::unique_ptr<TDadosCertificado> item)
{
    m_items.push_back(std::move(item));
}

// --- bases of the three roles -----------------------------------------------

std::string TDFeSSLCryptClass::GetCertPFXData()
{
    return FpDFeSSL.DadosPFX();
}

void TDFeSSLCryptClass::LimparDados()
{
    DadosCertificado.Limpar();
    ListaCertificados.Clear();
}

// The refusal asks the virtual ClassName(), so a derived back end that does not override the
// method is the one named in the message. The other refusals below work the same way.
std::string TDFeSSLCryptClass::CalcHash(const std::string&, TSSLDgst, bool)
{
    throw EFscDFeException(std::string("\"CalcHash\" não suportado em: ") + ClassName());
}

bool TDFeSSLCryptClass::ValidarHash(const std::string&, TSSLDgst, const std::string&, bool)
{
    throw EFscDFeException(std::string("\"ValidarHash\" não suportado em: ") + ClassName());
}

// Reads nothing and only sets the flag. With the base back end AssegurarCertificado therefore
// succeeds, and the certificate's data stays empty.
void TDFeSSLCryptClass::CarregarCertificado()
{
    CertificadoLido = true;
}

// Clearing the flag is what makes the next AssegurarCertificado load again; the data goes too, so
// that nothing of the former certificate can be read meanwhile.
void TDFeSSLCryptClass::DescarregarCertificado()
{
    LimparDados();
    CertificadoLido = false;
}

std::string TDFeSSLCryptClass::SelecionarCertificado()
{
    throw EFscDFeException(std::string("\"SelecionarCertificado\" não suportado em: ") + ClassName());
}

void TDFeSSLCryptClass::LerCertificadosStore()
{
    throw EFscDFeException(std::string("\"LerCertificadosStore\" não suportado em: ") + ClassName());
}

bool TDFeSSLCryptClass::CarregarCertificadoPublico(const std::string&)
{
    throw EFscDFeException(std::string("\"CarregarCertificadoPublico\" não suportado em: ") + ClassName());
}

void TDFeSSLCryptClass::AssegurarCertificado()
{
    if (!CertificadoLido)
        CarregarCertificado();
}

void TDFeSSLCryptClass::AssegurarDadosCertificado()
{
    // Tests the data and not the flag: a serial number already read is enough, and no load is
    // started for it.
    if (DadosCertificado.NumeroSerie.empty())
        AssegurarCertificado();
}

dfe::DateTime TDFeSSLCryptClass::GetDataVencimento()
{
    AssegurarDadosCertificado();
    return DadosCertificado.DataVencimento;
}

std::string TDFeSSLCryptClass::GetCNPJ()
{
    AssegurarDadosCertificado();
    return DadosCertificado.CNPJ;
}

void TDFeSSLHttpClass::ConfigurarHTTP(const std::string&, const std::string&, const std::string&)
{
    throw EFscDFeException(std::string("Método \"ConfigurarHTTP\" não implementado em: ") + ClassName());
}

std::string TDFeSSLHttpClass::Enviar(const std::string&, const std::string&, const std::string&, const std::string&)
{
    throw EFscDFeException(std::string("Método \"Enviar\" não implementado em: ") + ClassName());
}

std::string TDFeSSLXmlSignClass::Assinar(const std::string&, const std::string&, const std::string&,
                                         const std::string&, const std::string&, const std::string&,
                                         const std::string&, const std::string&, bool)
{
    throw EFscDFeException(std::string(ClassName()) + ".Assinar, não implementado");
}

bool TDFeSSLXmlSignClass::Validar(const std::string&, const std::string&, std::string& msgErro)
{
    msgErro.clear();
    throw EFscDFeException(std::string("\"Validar\" não suportado em: ") + ClassName());
}

bool TDFeSSLXmlSignClass::ValidarAssinatura(const std::string&, std::string&, const std::string&,
                                            const std::string&, const std::string&, TAssinaturaLida*)
{
    throw EFscDFeException(std::string("\"ValidarAssinatura\" não suportado em: ") + ClassName());
}

// Puts an unsigned signature template in front of the last closing tag of docElement, so it
// becomes that element's last child. The match is textual: docElement must be spelled as in the
// document, prefix included, and a missing closing tag throws.
std::string TDFeSSLXmlSignClass::InserirTemplateAssinatura(const std::string& xml, bool comCertificado,
                                                           const std::string& docElement,
                                                           const std::string& IdSignature,
                                                           const std::string& IdAttribute)
{
    const std::string id = FscDFeUtil::ExtractURI(xml, docElement, IdAttribute);
    const std::string closing = "</" + docElement + ">";
    const size_t end = xml.rfind(closing);
    if (end == std::string::npos)
        throw EFscDFeException("Não encontrei final do elemento: " + closing);
    return xml.substr(0, end)
        + FscDFeUtil::MakeSignatureTemplate(id, comCertificado, IdSignature, FpDFeSSL.SSLDgst) + xml.substr(end);
}

// Cleans up a signed document in place: drops a leading declaration that does not name UTF-8,
// removes line breaks, settles which certificate is shown and removes blanks from the signature's
// Base64 values. Without a SignatureValue the last two steps are skipped.
std::string TDFeSSLXmlSignClass::NormalizarXmlAssinado(const std::string& input, const std::string& certificado)
{
    std::string xml = input;
    const std::string decl(declaration(xml));
    if (!decl.empty() && xml.compare(0, 2, "<?") == 0 && !FscDFeUtil::DeclaresUtf8(xml))
        xml.erase(0, decl.size());
    // Line breaks go from the whole document, not just the signature. The signed part must hold
    // none by then, since its digest would cover them.
    xml.erase(std::remove(xml.begin(), xml.end(), '\n'), xml.end());
    xml.erase(std::remove(xml.begin(), xml.end(), '\r'), xml.end());
    const size_t s = xml.find("<SignatureValue>");
    if (s != std::string::npos) {
        if (!certificado.empty()) {
            // Replaces what stands between the opening tag, sought from the signature value on,
            // and the last closing tag. It returns false and changes nothing when either is
            // missing or they are out of order, which lets the caller fall back from X509Data to
            // KeyInfo.
            auto replaceContent = [&](const std::string& tag, const std::string& content) {
                const size_t a = xml.find("<" + tag + ">", s);
                const size_t b = xml.rfind("</" + tag + ">");
                if (a == std::string::npos || b == std::string::npos || b < a)
                    return false;
                // The 2 stands for the angle brackets of the opening tag: "<X509Data>" is 8 + 2 =
                // 10 characters long.
                const size_t from = a + tag.size() + 2;
                xml.replace(from, b - from, content);
                return true;
            };
            if (!replaceContent("X509Data", "<X509Certificate>" + certificado + "</X509Certificate>"))
                replaceContent("KeyInfo", "<X509Data><X509Certificate>" + certificado + "</X509Certificate></X509Data>");
        } else {
            // With no certificate given, the last one present is kept: erasing from the first
            // opening tag up to the last one turns three certificate elements into the third
            // alone. A single one has first equal to last and is left as it is.
            const size_t first = xml.find("<X509Certificate>", s);
            const size_t last = xml.rfind("<X509Certificate>");
            if (first != std::string::npos && last > first)
                xml.erase(first, last - first);
        }
        // Works on the last signature, from its value to the end of its KeyInfo. A position is
        // sure to be found, because the replacements above start after the tag located before.
        const size_t sv = xml.rfind("<SignatureValue>");
        const size_t ki = xml.find("</KeyInfo>", sv);
        if (ki != std::string::npos) {
            std::string part = xml.substr(sv, ki - sv);
            part.erase(std::remove(part.begin(), part.end(), ' '), part.end());
            xml.replace(sv, ki - sv, part);
        }
    }
    return xml;
}

// Reads the algorithm from the SignatureMethod by plain text search, not by parsing, so the
// attribute must follow the element name after one blank and use double quotes. A suffix
// "RSA-SHA256" is lowered to "rsa-sha256" and gives dgstSHA256.
TSSLDgst TDFeSSLXmlSignClass::LerAlgoritmoAssinatura(const std::string& xml)
{
    // Returns the lower-cased text between the marker and the next quote. Empty means the marker
    // was not found or nothing followed it, and the caller then tries the next namespace.
    auto after = [&](const std::string& marker) -> std::string {
        const size_t a = xml.find(marker);
        if (a == std::string::npos)
            return {};
        const size_t b = xml.find('"', a + marker.size());
        if (b == std::string::npos)
            return {};
        std::string name = xml.substr(a + marker.size(), b - a - marker.size());
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        return name;
    };
    std::string name = after("SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#");
    if (name.empty())
        name = after("SignatureMethod Algorithm=\"http://www.w3.org/2001/04/xmldsig-more#");
    if (name.empty())
        throw EFscDFeException("Não foi possivel recuperar o \"Digest Algorithm\" do XML");
    if (name == "rsa-sha1")
        return dgstSHA1;
    if (name == "rsa-sha256")
        return dgstSHA256;
    if (name == "rsa-sha512")
        return dgstSHA512;
    throw EFscDFeException("Digest Algorithm, \"" + name + "\" não suportado");
}

// --- the facade ---------------------------------------------------------------

// A send running on its own thread with its own HTTP object. The caller and
// the worker share this state; a worker left behind after a time-out ends
// on its own and is joined when the facade goes.
struct TDFeSSL::Abandoned {
    // Belongs to this send alone, so aborting it does not disturb m_http or another worker.
    std::unique_ptr<TDFeSSLHttpClass> http;
    // The facade's own m_sendLock, shared so that worker sends and direct sends exclude each
    // other.
    std::shared_ptr<std::mutex> sendLock;
    // Guards the flags and texts below. Abortar is also called while holding it, so the worker
    // cannot leave the abortable state in the middle of that call.
    std::mutex state;
    bool started = false;
    // Set by the worker as its last step; whoever sees it true can join with almost no wait.
    bool finished = false;
    bool abortable = false;   // inside the HTTP call, no reply yet
    bool cancelled = false;   // given up by the caller
    std::string reply, error;
    std::string engineText;   // the HTTP library's words of a failed transfer
    std::thread thread;
};

TDFeSSL::TDFeSSL()
{
    // Every HTTP library choice is served by the libcurl transport; none
    // leaves the bare base, which refuses to send.
    m_httpFactory = [](TDFeSSL& ssl, TSSLHttpLib lib) -> std::unique_ptr<TDFeSSLHttpClass> {
        if (lib == httpNone)
            return std::make_unique<TDFeSSLHttpClass>(ssl);
        return std::make_unique<TDFeHttpOpenSSL>(ssl);
    };
    // Must come after the factory is set, because Reset calls it to build m_http and an empty
    // std::function would throw.
    Reset();
}

TDFeSSL::~TDFeSSL()
{
    for (auto& w : m_abandoned) {
        {
            // A cancelled worker still waiting for the send lock skips its request, and one inside
            // the HTTP call is aborted. The state lock is released before the join, since the
            // worker needs it to finish.
            std::lock_guard<std::mutex> g(w->state);
            w->cancelled = true;
            if (w->abortable)
                w->http->Abortar();
        }
        if (w->thread.joinable())
            w->thread.join();
    }
    if (m_crypt) {
        // An exception leaving a destructor ends the program, so a failed unload is swallowed.
        try {
            UnloadCertificate();
        } catch (...) {
        }
    }
}

// Returns settings and role objects to their defaults. The HTTP factory is kept, so a factory
// given through SetHttpFactory also builds the new m_http.
void TDFeSSL::Reset()
{
    m_arquivoPFX.clear();
    m_dadosPFX.clear();
    m_numeroSerie.clear();
    m_senha.clear();
    m_senhaKey.clear();
    ProxyHost.clear();
    ProxyPort.clear();
    ProxyUser.clear();
    ProxyPass.clear();
    NameSpaceURI.clear();
    PKCS11Module.clear();
    PKCS11URI.clear();
    // These three values must agree with the objects built below: the setters return early on an
    // equal value and would otherwise keep the wrong object.
    m_cryptLib = cryNone;
    m_httpLib = httpNone;
    m_xmlSignLib = xsNone;
    // In milliseconds; the threaded send uses whole seconds of it.
    TimeOut = 5000;
    TimeOutPorThread = false;
    SSLType = LT_all;
    SSLDgst = dgstSHA1;
    StoreLocation = slCurrentUser;
    StoreName = "My";
    UseCertificateHTTP = true;
    CABundle.clear();
    NaoVerificarServidor = false;
    m_crypt = std::make_unique<TDFeSSLCryptClass>(*this);
    m_http = m_httpFactory(*this, m_httpLib);
    m_xmlSign = std::make_unique<TDFeSSLXmlSignClass>(*this);
}

// Choosing the same library again keeps the loaded certificate. A different one destroys the old
// back end with its certificate, while path, bytes, serial number and password stay in the facade
// for the new one to load from.
void TDFeSSL::SetSSLCryptLib(TSSLCryptLib value)
{
    if (value == m_cryptLib)
        return;
    m_crypt.reset();
    switch (value) {
    case cryOpenSSL: m_crypt = std::make_unique<TDFeOpenSSL>(*this); break;
    case cryWinCrypt: m_crypt = std::make_unique<TDFePKCS11>(*this); break;
    case cryCapicom:
        // The component object model does not exist here; the store and token
        // role is the PKCS#11 back end's.
        m_crypt = std::make_unique<TDFeSSLCryptClass>(*this);
        break;
    default: m_crypt = std::make_unique<TDFeSSLCryptClass>(*this);
    }
    m_cryptLib = value;
}

void TDFeSSL::SetSSLHttpLib(TSSLHttpLib value)
{
    if (value == m_httpLib)
        return;
    m_http.reset();
    // Remembered as well as used, because EnviarPorThread builds a fresh HTTP object from it for
    // each send.
    m_httpLib = value;
    m_http = m_httpFactory(*this, value);
}

// Takes effect at once by rebuilding m_http, and also serves later worker sends. The factory must
// not be empty, as it is called right here.
void TDFeSSL::SetHttpFactory(THttpFactory factory)
{
    m_httpFactory = std::move(factory);
    m_http = m_httpFactory(*this, m_httpLib);
}

void TDFeSSL::SetSSLXmlSignLib(TSSLXmlSignLib value)
{
    if (value == m_xmlSignLib)
        return;
    // Refused before anything is released, so the current signer and its setting survive the
    // exception.
    if (value == xsXmlSec)
        throw EFscDFeException("Suporte a \"xsXmlSec\" foi desativado por compilação {$DEFINE DFE_SEM_OPENSSL} ou "
                               "{$DEFINE DFE_SEM_XMLSEC}");
    m_xmlSign.reset();
    if (value == xsLibXml2)
        m_xmlSign = std::make_unique<TDFeSSLXmlSignLibXml2>(*this);
    else
        m_xmlSign = std::make_unique<TDFeSSLXmlSignClass>(*this);
    m_xmlSignLib = value;
}

// File path, bytes and serial number are alternative sources: setting one clears the other two,
// here and in the next two setters. A loaded certificate is dropped because it came from the
// former source; an equal path changes nothing.
void TDFeSSL::SetArquivoPFX(const std::string& path)
{
    if (path == m_arquivoPFX)
        return;
    m_arquivoPFX = path;
    m_numeroSerie.clear();
    m_dadosPFX.clear();
    if (IsCertificateLoaded())
        UnloadCertificate();
}

void TDFeSSL::SetDadosPFX(const std::string& bytes)
{
    if (bytes == m_dadosPFX)
        return;
    m_dadosPFX = bytes;
    m_arquivoPFX.clear();
    m_numeroSerie.clear();
    if (IsCertificateLoaded())
        UnloadCertificate();
}

void TDFeSSL::SetNumeroSerie(const std::string& serial)
{
    if (serial == m_numeroSerie)
        return;
    m_numeroSerie = NormalizarNumeroSerie(serial);
    m_arquivoPFX.clear();
    m_dadosPFX.clear();
    if (IsCertificateLoaded())
        UnloadCertificate();
}

void TDFeSSL::SetSenha(const std::string& password)
{
    // The new password is scrambled with the current key and compared in that form. An empty key
    // means none has been set since Reset, so even an empty first password goes on to be stored.
    if (!m_senhaKey.empty() && Scramble(password, m_senhaKey) == m_senha)
        return;
    // Key and scrambled text must change together, since GetSenha recovers the password from the
    // pair.
    m_senhaKey = TimeOfDayKey();
    m_senha = Scramble(password, m_senhaKey);
    if (IsCertificateLoaded())
        UnloadCertificate();
}

namespace {

// A secret the facade needs, read from the store; `what` names it in the
// refusal ("Senha do Certificado").
std::string readSecret(const SecretStore& store, const QString& name, const std::string& what)
{
    // Both a failing store and a missing entry end as EFscDFeException, so callers handle one
    // type. The message for a missing entry gives its name.
    std::optional<QString> value;
    try {
        value = store.get(name);
    } catch (const SecretStoreError& e) {
        throw EFscDFeException(what + " não pôde ser lida: " + e.what());
    }
    if (!value)
        throw EFscDFeException(what + " não encontrada: " + name.toStdString());
    return value->toStdString();
}

} // namespace

void TDFeSSL::SetSenhaFromSecretStore(const SecretStore& store, const QString& name)
{
    SetSenha(readSecret(store, name, "Senha do Certificado"));
}

void TDFeSSL::SetProxyPassFromSecretStore(const SecretStore& store, const QString& name)
{
    ProxyPass = readSecret(store, name, "Senha do Proxy");
}

void TDFeSSL::Log(const std::string& line) const
{
    if (OnLog)
        OnLog(line);
    else
        qWarning().noquote() << QString::fromStdString(line);
}

std::string TDFeSSL::GetSenha() const
{
    return Scramble(m_senha, m_senhaKey);
}

void TDFeSSL::EnsureCertificate()
{
    m_crypt->AssegurarCertificado();
}

void TDFeSSL::UnloadCertificate()
{
    if (m_crypt)
        m_crypt->DescarregarCertificado();
}

bool TDFeSSL::IsCertificateLoaded() const
{
    return m_crypt && m_crypt->CertificadoLido;
}

const TListaCertificados& TDFeSSL::LerCertificadosStore()
{
    m_crypt->LerCertificadosStore();
    return m_crypt->ListaCertificados;
}

std::string TDFeSSL::SelecionarCertificado()
{
    const std::string serial = m_crypt->SelecionarCertificado();
    // Loads directly, because AssegurarCertificado would do nothing while an earlier certificate
    // is still marked as loaded. An empty serial number skips the load.
    if (!serial.empty())
        m_crypt->CarregarCertificado();
    return serial;
}

bool TDFeSSL::CarregarCertificadoPublico(const std::string& base64Der)
{
    // Comes before the test for empty text, so an empty argument still drops the current
    // certificate and then returns false.
    UnloadCertificate();
    if (base64Der.empty())
        return false;
    return m_crypt->CarregarCertificadoPublico(base64Der);
}

// Does not load: before a load the fields are empty. The expiry and CNPJ getters below load on
// demand.
const TDadosCertificado& TDFeSSL::GetCertificateData() const
{
    return m_crypt->DadosCertificado;
}

dfe::DateTime TDFeSSL::GetCertificateExpiry()
{
    return m_crypt->GetDataVencimento();
}

std::string TDFeSSL::GetCertificateCNPJ()
{
    return m_crypt->GetCNPJ();
}

// Compares only when both numbers have 14 digits, so a CPF on either side passes without a check.
// The certificate is loaded if its data is not there yet.
void TDFeSSL::CheckDocumentCNPJ(const std::string& documentCNPJ)
{
    const std::string d = fscAuxiliar::OnlyDigits(documentCNPJ);
    if (d.size() != 14)
        return;
    const std::string c = fscAuxiliar::OnlyDigits(GetCertificateCNPJ());
    if (c.size() != 14)
        return;
    if (!fscAuxiliar::IsValidCNPJ(d))
        throw EFscDFeException("Erro CNPJ Documento: CNPJ inválido");
    // The first eight digits identify the company and the next four the branch, so a branch may
    // use the head office's certificate: 12345678000195 and 12345678000276 match.
    if (d.compare(0, 8, c, 0, 8) != 0)
        throw EFscDFeException("O CNPJ do Documento é diferente do CNPJ do Certificado Digital");
}

void TDFeSSL::CheckCertificateValid()
{
    const dfe::DateTime expiry = GetCertificateExpiry();
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    // The current time is built in UTC, so the expiry has to be in UTC for the comparison to hold.
    // A certificate without an expiry passes, and one expiring this very second still counts as
    // valid.
    gmtime_r(&t, &tm);
    const dfe::DateTime now(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    if (expiry.isSet() && expiry < now) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", expiry.day, expiry.month, expiry.year);
        throw EFscDFeException(std::string("O CERTIFICADO DIGITAL ESTÁ VENCIDO: ") + buf);
    }
}

std::string TDFeSSL::CalcHash(const std::string& data, TSSLDgst digest, int outputFormat, bool sign)
{
    if (data.empty())
        throw EFscDFeException("Stream vazio");
    const std::string raw = m_crypt->CalcHash(data, digest, sign);
    // Format 0 gives upper-case hex, 1 gives Base64, and other values the raw bytes. The bytes 01
    // AB FF come out as "01ABFF" or "Aav/".
    if (outputFormat == 0)
        return HexEncode(raw);
    // Base64 on one line: no blank to trim
    if (outputFormat == 1)
        return Base64Encode(raw);
    return raw;
}

bool TDFeSSL::ValidarHash(const std::string& data, TSSLDgst digest, const std::string& expected, bool sign)
{
    if (data.empty())
        throw EFscDFeException("Stream vazio");
    if (expected.empty())
        throw EFscDFeException("Hash vazio");
    return m_crypt->ValidarHash(data, digest, expected, sign);
}

std::string TDFeSSL::SignXml(const std::string& ConteudoXML, const std::string& docElement,
                             const std::string& infElement, const std::string& SignatureNode,
                             const std::string& SelectionNamespaces, const std::string& IdSignature,
                             const std::string& IdAttribute, const dfe::CanonicalText& CanonicalInf)
{
    return signXml(ConteudoXML, docElement, infElement, SignatureNode, SelectionNamespaces, IdSignature, IdAttribute,
                   CanonicalInf.str(), CanonicalInf.WithoutSignature());
}

std::string TDFeSSL::SignXml(const std::string& ConteudoXML, const std::string& docElement,
                             const std::string& infElement, const std::string& SignatureNode,
                             const std::string& SelectionNamespaces, const std::string& IdSignature,
                             const std::string& IdAttribute, const std::string& CanonicalInf)
{
    // A plain string cannot tell whether the signature was left out of it, so false is passed; the
    // overload above takes that answer from CanonicalText.
    return signXml(ConteudoXML, docElement, infElement, SignatureNode, SelectionNamespaces, IdSignature, IdAttribute,
                   CanonicalInf, false);
}

std::string TDFeSSL::signXml(const std::string& ConteudoXML, const std::string& docElement,
                             const std::string& infElement, const std::string& SignatureNode,
                             const std::string& SelectionNamespaces, const std::string& IdSignature,
                             const std::string& IdAttribute, const std::string& CanonicalInf,
                             bool CanonicalWithoutSignature)
{
    const std::string_view decl = FscDFeUtil::DeclaresUtf8(ConteudoXML) ? declaration(ConteudoXML) : std::string_view();
    // The hook works on a copy. If it changes the text, that text is returned as the signed
    // document and the signer is not called; if it leaves the text alone, signing goes on with the
    // original.
    if (AntesDeAssinar) {
        std::string work = ConteudoXML;
        AntesDeAssinar(work, docElement, infElement, SignatureNode, SelectionNamespaces, IdSignature);
        if (work != ConteudoXML)
            return work;
    }
    std::string signedXml = m_xmlSign->Assinar(ConteudoXML, docElement, infElement, SignatureNode,
                                               SelectionNamespaces, IdSignature, IdAttribute, CanonicalInf,
                                               CanonicalWithoutSignature);
    if (!decl.empty()) {
        // Restores the caller's UTF-8 declaration when the signer dropped or rewrote it. The view
        // of the signer's text is used before the edit, and decl points into the input, which the
        // edit does not touch. Input without such a declaration leaves the signer's output as it
        // is.
        const std::string_view own = signedXml.compare(0, 2, "<?") == 0 ? declaration(signedXml) : std::string_view();
        if (own.empty())
            signedXml.insert(0, decl);
        else if (own != decl)
            signedXml.replace(0, own.size(), decl);
    }
    return signedXml;
}

bool TDFeSSL::VerifySignature(const std::string& xml, std::string& msgErro, const std::string& infElement,
                              const std::string& SignatureNode, const std::string& SelectionNamespaces)
{
    return m_xmlSign->ValidarAssinatura(xml, msgErro, infElement, SignatureNode, SelectionNamespaces, nullptr);
}

TAssinaturaVerificada TDFeSSL::VerificarAssinatura(const std::string& xml, const std::string& infElement, long long at,
                                                   const std::string& atText)
{
    TAssinaturaVerificada out;
    TAssinaturaLida lida;
    // Signer and chain are read only after the signature matches. On failure they keep their
    // defaults and Erro is sure to hold a text, so an empty Erro means a matching signature; the
    // chain's result stands apart in Cadeia and must be looked at separately.
    if (!m_xmlSign->ValidarAssinatura(xml, out.Erro, infElement, {}, {}, &lida)) {
        if (out.Erro.empty())
            out.Erro = "a assinatura não confere";
        return out;
    }
    out.Erro.clear();
    out.DigestValue = lida.DigestValue;
    out.Assinante = LerCertificadoAssinanteDer(lida.Certificado);
    out.Cadeia = ICPBrasil().Check(lida.Certificado, lida.OutrosCertificados, at, atText);
    return out;
}

ICPBrasilTrust& TDFeSSL::ICPBrasil()
{
    // Built on first use and kept for later checks. There is no lock here, so the first call must
    // not run on two threads at once.
    if (!m_icpBrasil)
        m_icpBrasil = std::make_unique<ICPBrasilTrust>();
    return *m_icpBrasil;
}

bool TDFeSSL::ValidateSchema(const std::string& xml, const std::string& schemaFile, std::string& msgErro)
{
    msgErro.clear();
    if (schemaFile.empty())
        throw EFscDFeException("Arquivo de Schema não especificado");
    // With an error code the file test returns false instead of throwing, so a missing file, a
    // directory and an unreadable path all give the same message.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(schemaFile, ec))
        throw EFscDFeException("Arquivo \r\n" + schemaFile + "\r\nNão encontrado");
    return m_xmlSign->Validar(xml, schemaFile, msgErro);
}

std::string TDFeSSL::Enviar(const std::string& content, const std::string& url, const std::string& soapAction,
                            const std::string& mimeType)
{
    // Loading happens on the caller's thread before a worker starts, so a load error reaches the
    // caller as thrown, without the worker's message prefix.
    if (UseCertificateHTTP)
        EnsureCertificate();
    const std::string mime = mimeType.empty() ? std::string("application/soap+xml; charset=utf-8") : mimeType;
    if (NaoVerificarServidor)
        Log("AVISO: certificado e nome do servidor NÃO verificados (ajuste NaoVerificarServidor): " + url);
    // A worker given up earlier that has ended since is joined now: a
    // finished thread keeps its stack until then, and a console that meets
    // a slow authoriser all day would hold one per time-out.
    std::erase_if(m_abandoned, [](const std::shared_ptr<Abandoned>& w) {
        {
            std::lock_guard<std::mutex> g(w->state);
            if (!w->finished)
                return false;
        }
        w->thread.join();
        return true;
    });
    if (TimeOutPorThread)
        return EnviarPorThread(content, url, soapAction, mime);
    // A direct send waits here for a worker that still holds the lock, even one whose caller has
    // already given up.
    std::lock_guard<std::mutex> lock(*m_sendLock);
    try {
        return m_http->Enviar(content, url, soapAction, mime);
    } catch (const EFscDFeTransferException& e) {
        // The library's own words go to the log, and the rethrow keeps the exception's type and
        // message for the caller.
        LogTransferFailure(url, e.EngineText);
        throw;
    }
}

void TDFeSSL::LogTransferFailure(const std::string& url, const std::string& engineText) const
{
    if (!engineText.empty())
        Log("Falha de comunicação com " + url + " (" + engineText + ")");
}

// Runs the send on a worker and polls its shared state until it finishes or the time is up. The
// clock starts before the worker exists, so time spent waiting for the send lock counts too. A
// worker that is late is cancelled and kept for a later join, because a thread cannot be stopped
// from outside.
std::string TDFeSSL::EnviarPorThread(const std::string& content, const std::string& url,
                                     const std::string& soapAction, const std::string& mimeType)
{
    // Whole seconds of the time-out: 5000 gives 5 s, 1500 gives 1 s, under 1000 none.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(TimeOut / 1000);
    if (content.empty() || url.empty())
        throw EFscDFeException("TDFeSendThread, parâmetros inválidos");
    auto w = std::make_shared<Abandoned>();
    w->http = m_httpFactory(*this, m_httpLib);
    w->sendLock = m_sendLock;
    // Everything is captured by value: after a time-out the caller's strings may be gone while the
    // worker still uses them. The HTTP object refers to the facade, which is why the destructor
    // joins the workers.
    w->thread = std::thread([w, content, url, soapAction, mimeType] {
        {
            std::lock_guard<std::mutex> g(w->state);
            w->started = true;
        }
        std::string reply, error, engineText;
        try {
            // The send lock comes first and the state lock inside it. Taking them in the other
            // order elsewhere could block both threads for good.
            std::lock_guard<std::mutex> send(*w->sendLock);
            bool cancelled;
            {
                // Reading cancelled and setting abortable under one lock leaves no gap: the caller
                // either cancels before the request goes out or finds it abortable.
                std::lock_guard<std::mutex> g(w->state);
                cancelled = w->cancelled;
                w->abortable = !cancelled;
            }
            // A request the caller gave up before it went out is not sent:
            // nobody would read its reply.
            if (!cancelled)
                reply = w->http->Enviar(content, url, soapAction, mimeType);
        } catch (const EFscDFeTransferException& e) {
            error = e.what();
            engineText = e.EngineText;
        } catch (const std::exception& e) {
            error = e.what();
            // The caller takes an empty error as "no failure", so an exception without a message
            // needs some text.
            if (error.empty())
                error = "erro";
        }
        // The send lock is already released here, so the next request need not wait for the result
        // to be stored.
        std::lock_guard<std::mutex> g(w->state);
        w->abortable = false;
        w->reply = reply;
        w->error = error;
        w->engineText = engineText;
        w->finished = true;
    });
    bool finished = false;
    while (true) {
        {
            std::lock_guard<std::mutex> g(w->state);
            finished = w->finished;
        }
        // The state is looked at before the clock, so at least one look happens even with no time
        // allowed. Both a reply and a time-out may be noticed up to about 50 ms late: a TimeOut of
        // 1500 gives up after roughly 1.0 to 1.05 s.
        if (finished || std::chrono::steady_clock::now() > deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::string reply, error, engineText;
    {
        std::lock_guard<std::mutex> g(w->state);
        // Read again because the worker may finish between the last look and this lock. Its reply
        // is then still returned, although the local flag stays false and the worker is joined
        // later.
        reply = w->reply;
        error = w->error;
        engineText = w->engineText;
        if (!finished) {
            w->cancelled = true;
            if (w->abortable) {
                // Cleared so that the destructor does not abort the same call a second time.
                w->abortable = false;
                w->http->Abortar();
            }
        }
    }
    // Destroying a std::thread that was not joined ends the program, so a late worker must stay in
    // the list until it is joined.
    if (finished)
        w->thread.join();
    else
        m_abandoned.push_back(w);
    // Logged before the throws below, which would otherwise lose the library's text.
    LogTransferFailure(url, engineText);
    if (!error.empty())
        throw EFscDFeException("Erro na thread de envio: " + error);
    // Reached after a time-out and also when the call ended without error but with an empty reply.
    if (reply.empty())
        throw EFscDFeException("Timeout - Não foi possível obter a resposta do servidor");
    return reply;
}

// Counts workers given up and not yet joined, which includes those that have ended since; the next
// Enviar removes these.
size_t TDFeSSL::AbandonedSends() const
{
    return m_abandoned.size();
}

std::string HexEncode(const std::string& bytes)
{
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    // The unsigned type keeps both table indexes within 0 to 15; a negative char would shift to a
    // negative index. The byte 0xAF picks entries 10 and 15 and gives "AF".
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

} // namespace FscDFeSSL
