// The pkcs11 engine is reached through OpenSSL's engine interface, which
// OpenSSL 3 keeps as a deprecated but supported API.
#define OPENSSL_SUPPRESS_DEPRECATED
#include "dfe/ssl/FscDFeOpenSSL.h"

#include "dfe/xml/fscAuxiliar.h"

#include <openssl/bio.h>
#include <openssl/engine.h>
#include <openssl/err.h>
#include <openssl/pkcs12.h>
#include <openssl/rsa.h>
#include <openssl/x509v3.h>
#include <ctime>

#include <p11-kit/pkcs11.h>

#include <dlfcn.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>

namespace FscDFeSSL {

using dfe::EFscDFeException;

namespace {

// Writes two upper-case digits per byte, high half first: the bytes 0A F3 give "0AF3". Serial
// numbers and fingerprints take this form, and the token load compares serials as plain strings,
// so a change of case here would make those comparisons fail.
std::string hex(const unsigned char* p, size_t n)
{
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        out += digits[p[i] >> 4];
        out += digits[p[i] & 15];
    }
    return out;
}

// The value of an ICP-Brasil other-name entry found in the raw bytes of the
// extensions: after the OID tail and the explicit tag come a length byte
// and the value, possibly wrapped in an OCTET STRING header.
std::string otherNameValue(const std::string& raw, const std::string& marker)
{
    const size_t at = raw.find(marker);
    // Gives up unless at least one byte follows the length byte, so the substr below starts inside
    // raw.
    if (at == std::string::npos || at + marker.size() + 1 >= raw.size())
        return {};
    size_t p = at + marker.size() + 1;   // skip the length byte of the tag
    std::string value = raw.substr(p);
    // With a four-byte marker followed by 10 04 0E and 14 digits, p lands on the 04, len is 14 and
    // substr(2, 14) leaves just the digits. substr stops at the end of raw, so a length that
    // claims more than is there gives a shorter value.
    if (!value.empty() && (unsigned char)value[0] == 4 && value.size() >= 2) {
        const size_t len = (unsigned char)value[1];
        value = value.substr(2, len);
    } else if (value.size() >= 2) {
        // Other string types (UTF8String, PrintableString): tag and length.
        const size_t len = (unsigned char)value[1];
        value = value.substr(2, len);
    }
    return value;
}

// Empties this thread's OpenSSL error queue, oldest first, joined by "; ". A second call in a row
// gives an empty string, so keep the result if it is needed twice.
std::string opensslErrors()
{
    std::string out;
    unsigned long e;
    while ((e = ERR_get_error()) != 0) {
        char buf[256];
        ERR_error_string_n(e, buf, sizeof buf);
        if (!out.empty())
            out += "; ";
        out += buf;
    }
    return out;
}

// Fails only when the file can't be opened, and out then keeps what it held. Binary mode matters
// because the bytes go straight to the PKCS#12 parser.
bool readFile(const std::string& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

} // namespace

const EVP_MD* DigestOf(TSSLDgst digest)
{
    static const char* names[] = {"md2", "md4", "md5", "rmd160", "sha", "sha1", "sha256", "sha512"};
    // The table follows the order of TSSLDgst. A value outside it becomes "?", which no lookup
    // finds, so it ends in the exception below.
    const char* name = unsigned(digest) < 8 ? names[digest] : "?";
    // Fetched from the providers once: a digest found by name is fetched
    // again on every use. "sha" is SHA-1 under its old name.
    static const std::array<EVP_MD*, 8> fetched = [] {
        std::array<EVP_MD*, 8> f{};
        // A digest the loaded providers don't offer leaves a null slot and an error in the queue.
        // The mark drops those errors, so that a later opensslErrors doesn't report them against
        // another operation.
        ERR_set_mark();
        for (size_t i = 0; i < f.size(); ++i)
            f[i] = EVP_MD_fetch(nullptr, i == size_t(dgstSHA) ? "sha1" : names[i], nullptr);
        ERR_pop_to_mark();
        return f;
    }();
    // The fetched pointer stays the same for the life of the process, which CalcHash relies on
    // when it compares m_signMd by address. Null slots fall through to the lookup by name.
    if (unsigned(digest) < 8 && fetched[digest])
        return fetched[digest];
    const EVP_MD* md = EVP_get_digestbyname(digest == dgstSHA ? "sha1" : name);
    if (!md)
        throw EFscDFeException(std::string("Erro ao carregar Digest: ") + name);
    return md;
}

// --- A1: PKCS#12 --------------------------------------------------------------

TDFeOpenSSL::~TDFeOpenSSL()
{
    // The digest context isn't tied to a key, so it outlives each change of certificate and is
    // freed only here.
    LiberarChaves();
    EVP_MD_CTX_free(m_digestCtx);
}

// Frees the key, the certificate and the signing context built on that key. Each pointer is
// nulled, so calling it with nothing loaded, or twice, does nothing.
void TDFeOpenSSL::LiberarChaves()
{
    {
        // CalcHash recognises its context by the key's address. A new key may be allocated where
        // the old one was, so the remembered key and digest must be cleared along with the
        // context.
        const std::lock_guard lock(m_signing);
        EVP_PKEY_CTX_free(m_signCtx);
        m_signCtx = nullptr;
        m_signKey = nullptr;
        m_signMd = nullptr;
    }
    EVP_PKEY_free(m_key);
    m_key = nullptr;
    X509_free(m_cert);
    m_cert = nullptr;
}

// Loads key and certificate from a PKCS#12. ArquivoPFX wins when the file exists; otherwise the
// bytes in DadosPFX are used. The previous certificate is dropped first, so a failed load leaves
// none in place.
void TDFeOpenSSL::CarregarCertificado()
{
    DescarregarCertificado();
    const std::string arquivo = FpDFeSSL.ArquivoPFX();
    if (arquivo.empty() && FpDFeSSL.DadosPFX().empty()) {
        const std::string head = FpDFeSSL.NumeroSerie().empty()
            ? "Certificado não informado."
            : "TDFeOpenSSL não suporta carga de Certificado pelo número de série.";
        throw EFscDFeException(head + "\r\nUtilize \"ArquivoPFX\" ou \"DadosPFX\"");
    }
    // With the error code passed in, a path that can't be examined counts as no file instead of
    // throwing a filesystem exception.
    std::error_code ec;
    if (!arquivo.empty() && std::filesystem::is_regular_file(arquivo, ec)) {
        std::string bytes;
        if (!readFile(arquivo, bytes))
            throw EFscDFeException("Arquivo: " + arquivo + " não encontrado, e DadosPFX não informado");
        FpDFeSSL.SetDadosPFX(bytes);
    } else if (!arquivo.empty() && FpDFeSSL.DadosPFX().empty()) {
        throw EFscDFeException("Arquivo: " + arquivo + " não encontrado, e DadosPFX não informado");
    }
    const std::string& pfx = FpDFeSSL.DadosPFX();
    if (pfx.empty())
        throw EFscDFeException("Erro ao Carregar Certificado");

    // The memory BIO reads pfx in place without copying it, so pfx must stay unchanged until
    // BIO_free.
    BIO* bio = BIO_new_mem_buf(pfx.data(), int(pfx.size()));
    PKCS12* p12 = d2i_PKCS12_bio(bio, nullptr);
    BIO_free(bio);
    bool ok = false;
    if (p12) {
        const std::string senha = FpDFeSSL.GetSenha();
        // Both parts are required: a PKCS#12 that parses but holds only a certificate, or only a
        // key, is refused like a wrong password.
        ok = PKCS12_parse(p12, senha.c_str(), &m_key, &m_cert, nullptr) == 1 && m_key && m_cert;
        PKCS12_free(p12);
    }
    ERR_clear_error();
    if (!ok) {
        // One of the pair may have been filled before the failure; this frees it.
        LiberarChaves();
        throw EFscDFeException("Erro ao ler informações do Certificado.\r\nProvavelmente a senha está errada");
    }
    // LerDados clears the record before filling it, so TipoCertificado has to be set after this
    // call.
    LerDadosCertificado();
    DadosCertificado.TipoCertificado = tcArquivo;
    CertificadoLido = true;
}

void TDFeOpenSSL::DescarregarCertificado()
{
    LiberarChaves();
    TDFeSSLCryptClass::DescarregarCertificado();
}

void TDFeOpenSSL::LerDadosCertificado()
{
    LerDados(m_cert, DadosCertificado);
}

// Fills data from cert, for the loaded certificate as well as for each entry of the token's list.
// It doesn't take ownership of cert; a null cert leaves data cleared.
void TDFeOpenSSL::LerDados(X509* cert, TDadosCertificado& data)
{
    data.Limpar();
    if (!cert)
        return;
    // The serial's bytes as hex, not decimal: a serial of 4660 reads "1234".
    const ASN1_INTEGER* serial = X509_get0_serialNumber(cert);
    data.NumeroSerie = hex(serial->data, size_t(serial->length));

    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int mdLen = 0;
    X509_digest(cert, EVP_sha1(), md, &mdLen);
    data.HashSHA1 = hex(md, mdLen);

    data.SetSubjectName(NameText(X509_get_subject_name(cert)));
    // Setting the subject name may already have supplied the CNPJ; the extensions are searched
    // only when it hasn't.
    if (data.CNPJ.empty()) {
        // The values of all extensions are joined and searched as one string, so it doesn't matter
        // which of them carries the entry.
        std::string raw;
        for (int i = 0; i < X509_get_ext_count(cert); ++i) {
            ASN1_OCTET_STRING* v = X509_EXTENSION_get_data(X509_get_ext(cert, i));
            raw.append(reinterpret_cast<const char*>(ASN1_STRING_get0_data(v)), size_t(ASN1_STRING_length(v)));
        }
        // The marker is the OID's last three bytes and the explicit tag;
        // LerCertificadoAssinanteDer tests the same OID in full, as 2.16.76.1.3.3. The length 4 is
        // given so that the string doesn't depend on a terminator.
        std::string cnpj = fscAuxiliar::OnlyDigits(otherNameValue(raw, std::string("\x01\x03\x03\xA0", 4)));
        if (cnpj.size() > 14)
            cnpj.resize(14);
        if (cnpj.empty()) {
            const std::string pessoal = otherNameValue(raw, std::string("\x01\x03\x01\xA0", 4));
            // The number sits after eight leading characters and is 11 long, hence the minimum of
            // 19: "01021980" followed by "12345678901" gives "12345678901". It goes into the CNPJ
            // field too, so readers of that field must expect 11 digits as well as 14.
            if (pessoal.size() >= 19)
                cnpj = fscAuxiliar::OnlyDigits(pessoal.substr(8, 11));
        }
        data.CNPJ = cnpj;
    }

    std::tm tm{};
    // tm counts years from 1900 and months from 0, so 125 and 0 become 2025 and 1. The time is UTC
    // as the certificate states it, with no shift to local time. An unreadable date leaves the
    // field as Limpar left it.
    if (ASN1_TIME_to_tm(X509_get0_notAfter(cert), &tm) == 1)
        data.DataVencimento =
            dfe::DateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);

    data.SetIssuerName(NameText(X509_get_issuer_name(cert)));

    // A null der makes i2d_X509 allocate the buffer itself, which must then be released with
    // OPENSSL_free.
    unsigned char* der = nullptr;
    const int n = i2d_X509(cert, &der);
    if (n > 0) {
        data.CertificadoBase64 = Base64Encode(std::string(reinterpret_cast<char*>(der), size_t(n)));
        OPENSSL_free(der);
    }
}

// Loads a certificate without a private key, enough for ValidarHash to check signatures. Bad
// base64 or DER gives false, and the certificate loaded before is gone by then. A later CalcHash
// that signs finds no key and calls CarregarCertificado, which replaces this one.
bool TDFeOpenSSL::CarregarCertificadoPublico(const std::string& base64Der)
{
    DescarregarCertificado();
    std::string der;
    try {
        der = Base64Decode(base64Der);
    } catch (const EFscDFeException&) {
        return false;
    }
    // d2i_X509 moves the pointer it is given past what it read, so it gets a separate one.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(der.data());
    m_cert = d2i_X509(nullptr, &p, long(der.size()));
    ERR_clear_error();
    if (!m_cert)
        return false;
    LerDadosCertificado();
    return true;
}

// Returns raw bytes, not hex or base64: 32 for a SHA-256 digest, 256 for a signature with a
// 2048-bit RSA key. When signing, the certificate is loaded on first use, so load errors can
// surface here.
std::string TDFeOpenSSL::CalcHash(const std::string& data, TSSLDgst digest, bool sign)
{
    if (sign && !m_key)
        CarregarCertificado();
    const EVP_MD* md = DigestOf(digest);
    std::string out;
    if (sign) {
        // The digest, then the PKCS#1 v1.5 signature of it: the same bytes
        // as a one-shot digest-and-sign, without its per-call context copies.
        unsigned char buf[EVP_MAX_MD_SIZE];
        unsigned int mdLen = 0;
        if (EVP_Digest(data.data(), data.size(), buf, &mdLen, md, nullptr) != 1)
            throw EFscDFeException("Erro ao assinar: " + opensslErrors());
        // One signing context per key and digest, set up once: a note after
        // another signs with the same certificate.
        const std::lock_guard lock(m_signing);
        if (!m_signCtx || m_signKey != m_key || m_signMd != md) {
            EVP_PKEY_CTX_free(m_signCtx);
            // Forgotten before the rebuild, so that a failure halfway doesn't leave the old pair
            // looking current.
            m_signKey = nullptr;
            m_signMd = nullptr;
            m_signCtx = EVP_PKEY_CTX_new(m_key, nullptr);
            // The padding is set for RSA only, since other key types don't have it. Naming the
            // digest makes the RSA signature include its algorithm identifier, which verifiers
            // expect; without it the bare digest would be signed.
            if (!m_signCtx || EVP_PKEY_sign_init(m_signCtx) != 1
                || (EVP_PKEY_base_id(m_key) == EVP_PKEY_RSA && EVP_PKEY_CTX_set_rsa_padding(m_signCtx, RSA_PKCS1_PADDING) != 1)
                || EVP_PKEY_CTX_set_signature_md(m_signCtx, md) != 1) {
                EVP_PKEY_CTX_free(m_signCtx);
                m_signCtx = nullptr;
                throw EFscDFeException("Erro ao assinar: " + opensslErrors());
            }
            m_signKey = m_key;
            m_signMd = md;
        }
        size_t len = 0;
        // The first call only asks for the largest possible size. The second writes the signature
        // and the actual length, which may be smaller for some key types, so out is cut again
        // afterwards.
        if (EVP_PKEY_sign(m_signCtx, nullptr, &len, buf, mdLen) != 1)
            throw EFscDFeException("Erro ao assinar: " + opensslErrors());
        out.resize(len);
        if (EVP_PKEY_sign(m_signCtx, reinterpret_cast<unsigned char*>(out.data()), &len, buf, mdLen) != 1)
            throw EFscDFeException("Erro ao assinar: " + opensslErrors());
        out.resize(len);
    } else {
        unsigned char buf[EVP_MAX_MD_SIZE];
        unsigned int len = 0;
        // One digest context serves all callers, so the lock is held from init to final. It is
        // separate from m_signing, so plain digests don't wait for a slow token signature.
        const std::lock_guard lock(m_digesting);
        if (!m_digestCtx)
            m_digestCtx = EVP_MD_CTX_new();
        // The init restarts the context, so whatever an earlier failed digest left in it has no
        // effect.
        if (!m_digestCtx || EVP_DigestInit_ex(m_digestCtx, md, nullptr) != 1
            || EVP_DigestUpdate(m_digestCtx, data.data(), data.size()) != 1
            || EVP_DigestFinal_ex(m_digestCtx, buf, &len) != 1)
            throw EFscDFeException("Erro ao calcular Digest: " + opensslErrors());
        out.assign(reinterpret_cast<char*>(buf), len);
    }
    return out;
}

// With sign, checks expected as a signature of data with the public key of the loaded certificate.
// Without it, looks for the digest's raw bytes in expected.
bool TDFeOpenSSL::ValidarHash(const std::string& data, TSSLDgst digest, const std::string& expected, bool sign)
{
    // Tests m_cert rather than m_key, so a certificate from CarregarCertificadoPublico is used as
    // it is.
    if (sign && !m_cert)
        CarregarCertificado();
    if (!sign)
        return expected.find(CalcHash(data, digest, false)) != std::string::npos;
    const EVP_MD* md = DigestOf(digest);
    EVP_PKEY* pub = X509_get0_pubkey(m_cert);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // Takes the data itself, not its digest, and hashes it internally. RSA keys default to PKCS#1
    // v1.5 padding here, matching CalcHash. A wrong signature and a malformed one both give false,
    // and their errors are dropped.
    const bool ok = EVP_DigestVerifyInit(ctx.get(), nullptr, md, nullptr, pub) == 1
        && EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(expected.data()), expected.size(),
                            reinterpret_cast<const unsigned char*>(data.data()), data.size())
            == 1;
    ERR_clear_error();
    return ok;
}

// --- A3: PKCS#11 --------------------------------------------------------------

TDFePKCS11::~TDFePKCS11()
{
    // The engine belongs to this class, so it has to be released before the base destructor runs;
    // that one then finds key and certificate already null.
    TDFePKCS11::DescarregarCertificado();
}

// Goes through the engine, the certificate, the serial check, the PIN and the key, in that order,
// so the PIN isn't presented until the expected certificate has been found. Failures after the
// engine is up call DescarregarCertificado, which undoes everything.
void TDFePKCS11::CarregarCertificado()
{
    DescarregarCertificado();
    const std::string uri = FpDFeSSL.PKCS11URI;
    if (uri.empty())
        throw EFscDFeException("DadosPFX, ArquivoPFX ou NumeroSerie não especificados !");
    const std::string module =
        FpDFeSSL.PKCS11Module.empty() ? std::string("p11-kit-proxy.so") : FpDFeSSL.PKCS11Module;
    ENGINE_load_builtin_engines();
    ENGINE* e = ENGINE_by_id("pkcs11");
    if (!e)
        throw EFscDFeException("Provedor de Criptografia não encontrado. Verifique a configuração do Certificado");
    // The module path has to be set before ENGINE_init, which loads the module. On failure only
    // the reference from ENGINE_by_id is returned, as m_engine isn't set yet.
    if (ENGINE_ctrl_cmd_string(e, "MODULE_PATH", module.c_str(), 0) != 1 || ENGINE_init(e) != 1) {
        ENGINE_free(e);
        ERR_clear_error();
        throw EFscDFeException("Provedor de Criptografia não encontrado. Verifique a configuração do Certificado");
    }
    m_engine = e;

    // The layout the engine's LOAD_CERT_CTRL command expects: the URI goes in, the certificate
    // comes out and is then ours to free. The command's result isn't read; a null cert tells of
    // the failure.
    struct {
        const char* id;
        X509* cert;
    } params{uri.c_str(), nullptr};
    ENGINE_ctrl_cmd(e, "LOAD_CERT_CTRL", 0, &params, nullptr, 1);
    m_cert = params.cert;
    ERR_clear_error();
    if (!m_cert) {
        DescarregarCertificado();
        throw EFscDFeException("Certificado Digital não encontrado!");
    }
    // Copied before LerDadosCertificado overwrites the certificate data. An empty value accepts
    // whichever certificate the URI selects; otherwise it must equal the upper-case hex that
    // LerDados writes.
    const std::string wanted = FpDFeSSL.NumeroSerie();
    LerDadosCertificado();
    if (!wanted.empty() && DadosCertificado.NumeroSerie != wanted) {
        DescarregarCertificado();
        throw EFscDFeException("Certificado \"" + wanted + "\" não encontrado!");
    }

    const std::string pin = FpDFeSSL.GetSenha();
    if (!pin.empty())
        ENGINE_ctrl_cmd_string(e, "PIN", pin.c_str(), 0);
    m_key = ENGINE_load_private_key(e, uri.c_str(), nullptr, nullptr);
    if (!m_key) {
        // Read before unloading, because the text decides which message is given. Only "PIN
        // locked" keeps the stored password; every other failure to load the key clears it.
        const std::string errors = opensslErrors();
        DescarregarCertificado();
        if (errors.find("PIN locked") != std::string::npos)
            throw EFscDFeException("O cartão não pode ser acessado porque o número máximo de tentativas de entrada "
                                   "de PIN foi atingido");
        // The wrong PIN is not presented again.
        FpDFeSSL.SetSenha(std::string());
        throw EFscDFeException("O cartão não pode ser acessado porque o PIN errado foi apresentado.");
    }
    DadosCertificado.TipoCertificado = tcHardware;
    CertificadoLido = true;
}

namespace {

const char* const kNoProvider = "Provedor de Criptografia não encontrado. Verifique a configuração do Certificado";

// A PKCS#11 module opened for reading: initialised here unless someone in
// the process (the pkcs11 engine) already did, and then left initialised.
class Pkcs11Module {
public:
    // A constructor that throws gets no destructor call, so each failing path closes the handle
    // itself.
    explicit Pkcs11Module(const std::string& path)
    {
        // RTLD_LOCAL keeps the module's C_* symbols from being used to resolve those of other
        // libraries.
        m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!m_handle)
            throw EFscDFeException(kNoProvider);
        auto get = reinterpret_cast<CK_C_GetFunctionList>(dlsym(m_handle, "C_GetFunctionList"));
        if (!get || get(&m_f) != CKR_OK || !m_f) {
            dlclose(m_handle);
            throw EFscDFeException(kNoProvider);
        }
        const CK_RV rv = m_f->C_Initialize(nullptr);
        if (rv != CKR_OK && rv != CKR_CRYPTOKI_ALREADY_INITIALIZED) {
            dlclose(m_handle);
            throw EFscDFeException(kNoProvider);
        }
        m_initialized = rv == CKR_OK;
    }
    ~Pkcs11Module()
    {
        // C_Finalize ends the module for the whole process, so calling it after someone else's
        // C_Initialize would cut off a key the engine still has in use.
        if (m_initialized)
            m_f->C_Finalize(nullptr);
        dlclose(m_handle);
    }
    // A copy would finalise and close the same module twice.
    Pkcs11Module(const Pkcs11Module&) = delete;
    Pkcs11Module& operator=(const Pkcs11Module&) = delete;
    CK_FUNCTION_LIST* operator->() const { return m_f; }

private:
    void* m_handle = nullptr;
    CK_FUNCTION_LIST* m_f = nullptr;
    bool m_initialized = false;
};

// An attribute's bytes (empty when the object has none).
std::string attributeBytes(const Pkcs11Module& p11, CK_SESSION_HANDLE session, CK_OBJECT_HANDLE object,
                           CK_ATTRIBUTE_TYPE type)
{
    // Asked twice: with a null pValue the module returns only the length, then it fills the
    // buffer.
    CK_ATTRIBUTE a{type, nullptr, 0};
    // The unavailable marker is the largest CK_ULONG, so it must be caught before it is used as a
    // buffer size.
    if (p11->C_GetAttributeValue(session, object, &a, 1) != CKR_OK || a.ulValueLen == CK_UNAVAILABLE_INFORMATION)
        return {};
    std::string bytes(a.ulValueLen, '\0');
    a.pValue = bytes.data();
    if (p11->C_GetAttributeValue(session, object, &a, 1) != CKR_OK)
        return {};
    bytes.resize(a.ulValueLen);
    return bytes;
}

// RFC 7512: everything but the unreserved characters as %XX.
std::string uriPart(const std::string& bytes, bool every)
{
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (const char ch : bytes) {
        // Unsigned, because a negative char is undefined for isalnum and would index digits out of
        // range.
        const auto c = static_cast<unsigned char>(ch);
        // With every false, "My Token" becomes "My%20Token". With every true even letters are
        // escaped, which suits binary ids: the bytes 01 41 become "%01%41".
        if (!every && (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~')) {
            out += char(c);
            continue;
        }
        out += '%';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Token labels have a fixed width and no terminator, so the size must be passed in. A label of
// blanks alone gives an empty string.
std::string blankPadded(const CK_UTF8CHAR* text, size_t size)
{
    std::string s(reinterpret_cast<const char*>(text), size);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0'))
        s.pop_back();
    return s;
}

} // namespace

// Fills ListaCertificados with the X.509 certificates of every token present, without a PIN: no
// login is made, so certificates stored as private objects don't appear.
void TDFePKCS11::LerCertificadosStore()
{
    ListaCertificados.Clear();
    const std::string module =
        FpDFeSSL.PKCS11Module.empty() ? std::string("p11-kit-proxy.so") : FpDFeSSL.PKCS11Module;
    const Pkcs11Module p11(module);
    CK_ULONG count = 0;
    if (p11->C_GetSlotList(CK_TRUE, nullptr, &count) != CKR_OK)
        throw EFscDFeException(kNoProvider);
    std::vector<CK_SLOT_ID> slots(count);
    // The first call gives the count, this one the ids. A token inserted in between makes the
    // buffer too small and the call fails; one removed lowers count, hence the resize after it.
    if (count > 0 && p11->C_GetSlotList(CK_TRUE, slots.data(), &count) != CKR_OK)
        throw EFscDFeException(kNoProvider);
    slots.resize(count);
    for (const CK_SLOT_ID slot : slots) {
        CK_TOKEN_INFO token{};
        // A token that can't be read is skipped, so the others are still listed.
        if (p11->C_GetTokenInfo(slot, &token) != CKR_OK)
            continue;
        const std::string label = blankPadded(token.label, sizeof token.label);
        CK_SESSION_HANDLE session = 0;
        if (p11->C_OpenSession(slot, CKF_SERIAL_SESSION, nullptr, nullptr, &session) != CKR_OK)
            continue;
        CK_OBJECT_CLASS cls = CKO_CERTIFICATE;
        CK_CERTIFICATE_TYPE kind = CKC_X_509;
        CK_ATTRIBUTE query[] = {{CKA_CLASS, &cls, sizeof cls}, {CKA_CERTIFICATE_TYPE, &kind, sizeof kind}};
        std::vector<CK_OBJECT_HANDLE> objects;
        if (p11->C_FindObjectsInit(session, query, 2) == CKR_OK) {
            CK_OBJECT_HANDLE found[16];
            CK_ULONG n = 0;
            // Handles come in batches of up to 16 until one is empty: 20 certificates arrive as
            // 16, 4 and 0.
            while (p11->C_FindObjects(session, found, 16, &n) == CKR_OK && n > 0)
                objects.insert(objects.end(), found, found + n);
            p11->C_FindObjectsFinal(session);
        }
        for (const CK_OBJECT_HANDLE object : objects) {
            const std::string der = attributeBytes(p11, session, object, CKA_VALUE);
            const unsigned char* p = reinterpret_cast<const unsigned char*>(der.data());
            X509* cert = der.empty() ? nullptr : d2i_X509(nullptr, &p, long(der.size()));
            // Objects that don't parse are dropped before Novo, so the list holds no blank
            // entries.
            if (!cert) {
                ERR_clear_error();
                continue;
            }
            TDadosCertificado& data = ListaCertificados.Novo();
            LerDados(cert, data);
            X509_free(cert);
            // Set after LerDados, which clears the record. A token "My Token" with id 01 gives
            // "pkcs11:token=My%20Token;id=%01", the form CarregarCertificado hands to the engine.
            data.TipoCertificado = tcHardware;
            data.PKCS11URI = "pkcs11:token=" + uriPart(label, false) + ";id="
                             + uriPart(attributeBytes(p11, session, object, CKA_ID), true);
        }
        p11->C_CloseSession(session);
    }
}

// Only records the choice: the serial and URI go to the facade, and a later CarregarCertificado
// loads the certificate and checks one against the other.
std::string TDFePKCS11::SelecionarCertificado()
{
    DescarregarCertificado();
    LerCertificadosStore();
    if (ListaCertificados.Count() == 0)
        throw EFscDFeException("Nenhum Certificado Digital encontrado no token");
    // A single certificate is taken without asking when there is no callback; several need the
    // callback to choose.
    int chosen = 0;
    if (FpDFeSSL.OnSelecionarCertificado)
        chosen = FpDFeSSL.OnSelecionarCertificado(ListaCertificados);
    else if (ListaCertificados.Count() > 1)
        throw EFscDFeException("Há mais de um Certificado Digital no token: selecione um da lista");
    // An index outside the list, such as -1, means nothing was chosen: the facade's serial and URI
    // stay as they were, but the earlier certificate is already unloaded.
    if (chosen < 0 || size_t(chosen) >= ListaCertificados.Count())
        return {};
    const TDadosCertificado& data = ListaCertificados[size_t(chosen)];
    // data refers into the list, so both values are copied before the facade is changed.
    const std::string serial = data.NumeroSerie;
    const std::string uri = data.PKCS11URI;
    FpDFeSSL.SetNumeroSerie(serial);
    FpDFeSSL.PKCS11URI = uri;
    return serial;
}

void TDFePKCS11::DescarregarCertificado()
{
    // The key came from the engine, so it is freed first. Then ENGINE_finish returns the reference
    // taken by ENGINE_init, and ENGINE_free the one from ENGINE_by_id.
    TDFeOpenSSL::DescarregarCertificado();
    if (m_engine) {
        ENGINE_finish(m_engine);
        ENGINE_free(m_engine);
        m_engine = nullptr;
    }
}

// Gives a name in the order it is encoded, with short field names and UTF-8 text, such as "C=BR,
// O=ICP-Brasil, CN=EMPRESA". Accents stay readable; control characters are escaped.
std::string NameText(X509_NAME* name)
{
    BIO* bio = BIO_new(BIO_s_mem());
    X509_NAME_print_ex(bio, name, 0,
                       XN_FLAG_SEP_CPLUS_SPC | XN_FLAG_FN_SN | ASN1_STRFLGS_UTF8_CONVERT | ASN1_STRFLGS_ESC_CTRL);
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio, &data);
    // data points into the BIO's own memory, so the text is copied before BIO_free.
    std::string out(data, size_t(n));
    BIO_free(bio);
    return out;
}

// Reads a signer's certificate on its own, without touching a loaded one. DER that doesn't parse
// gives a result with Lido not set here; missing fields leave the others usable.
TCertificadoAssinante LerCertificadoAssinanteDer(const std::string& der)
{
    TCertificadoAssinante out;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(der.data());
    std::unique_ptr<X509, decltype(&X509_free)> cert(d2i_X509(nullptr, &p, long(der.size())), X509_free);
    if (!cert)
        return out;
    out.Lido = true;
    out.Titular = NameText(X509_get_subject_name(cert.get()));
    // timegm reads the fields as UTC, which certificate times are; mktime would shift them by the
    // machine's time zone. A date that can't be read gives 0.
    const auto seconds = [](const ASN1_TIME* t) {
        std::tm tm{};
        return ASN1_TIME_to_tm(t, &tm) == 1 ? static_cast<long long>(timegm(&tm)) : 0LL;
    };
    out.ValidoDe = seconds(X509_get0_notBefore(cert.get()));
    out.ValidoAte = seconds(X509_get0_notAfter(cert.get()));
    // the last common name of the subject, its ":<digits>" ending off
    X509_NAME* subject = X509_get_subject_name(cert.get());
    int cn = -1;
    // Each search starts after the entry found before and returns a negative number at the end, so
    // cn keeps the last match, or -1 if there is none.
    for (int i = -1; (i = X509_NAME_get_index_by_NID(subject, NID_commonName, i)) >= 0;)
        cn = i;
    if (cn >= 0) {
        unsigned char* utf8 = nullptr;
        const int n = ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(X509_NAME_get_entry(subject, cn)));
        if (n > 0) {
            out.Nome.assign(reinterpret_cast<const char*>(utf8), size_t(n));
            const size_t colon = out.Nome.rfind(':');
            // "EMPRESA LTDA:12345678000199" becomes "EMPRESA LTDA". A name ending in a bare colon,
            // or with anything but digits after the last one, is left whole.
            if (colon != std::string::npos && colon + 1 < out.Nome.size()
                && out.Nome.find_first_not_of("0123456789", colon + 1) == std::string::npos)
                out.Nome.resize(colon);
        }
        OPENSSL_free(utf8);
    }
    GENERAL_NAMES* names =
        static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(cert.get(), NID_subject_alt_name, nullptr, nullptr));
    // Without alternative names the common name stands as Nome, and CNPJ keeps its initial value.
    if (!names)
        return out;
    std::string company;
    for (int i = 0; i < sk_GENERAL_NAME_num(names); ++i) {
        const GENERAL_NAME* g = sk_GENERAL_NAME_value(names, i);
        if (g->type != GEN_OTHERNAME)
            continue;
        char oid[64] = {};
        // The final 1 asks for the dotted number even where OpenSSL knows a name for the OID, so
        // the comparison below holds either way.
        OBJ_obj2txt(oid, sizeof oid, g->d.otherName->type_id, 1);
        const std::string field(oid);
        if (field != "2.16.76.1.3.3" && field != "2.16.76.1.3.8")
            continue;
        const ASN1_TYPE* v = g->d.otherName->value;
        // Only these string types are accepted; for them the asn1_string member read next is the
        // valid one.
        if (!v || (v->type != V_ASN1_OCTET_STRING && v->type != V_ASN1_PRINTABLESTRING && v->type != V_ASN1_UTF8STRING
                   && v->type != V_ASN1_IA5STRING))
            continue;
        const ASN1_STRING* str = v->value.asn1_string;
        const std::string value(reinterpret_cast<const char*>(ASN1_STRING_get0_data(str)), size_t(ASN1_STRING_length(str)));
        // The first entry of each kind wins; later duplicates are ignored.
        if (field == "2.16.76.1.3.3" && out.CNPJ.empty())
            out.CNPJ = value;
        else if (field == "2.16.76.1.3.8" && company.empty())
            company = value;
    }
    GENERAL_NAMES_free(names);
    // The company name from the extension takes precedence over the common name, which was only
    // the fallback.
    if (!company.empty())
        out.Nome = company;
    return out;
}

} // namespace FscDFeSSL
