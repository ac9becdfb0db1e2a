/*
 * Builds throwaway certificate chains for tests with OpenSSL and leaves them on disk as PFX, PEM
 * and DER files. Certificates go through newCert, which builds and signs them in memory;
 * writtenAndFreed then saves a holder's files and releases the objects. Make creates a self-signed
 * authority of its own for each call, while MakeAuthority saves a root and an intermediate whose
 * key the Issue functions read back to sign with. What passes between the calls is therefore file
 * paths, and MakeAuthority must run before any Issue call. A certificate made here can also be
 * loaded into a SoftHSM token by way of shell commands.
 */
#include "TestPki.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testpki {

namespace {

// The caller owns the key and frees it with EVP_PKEY_free, or passes it to a function that does,
// such as writtenAndFreed.
EVP_PKEY* rsaKey()
{
    EVP_PKEY* k = EVP_RSA_gen(2048);
    if (!k)
        throw std::runtime_error("RSA key");
    return k;
}

// Without an issuer the certificate names itself as issuer and is signed with its own key, which
// is how the roots are made. Days count from now, so -10 and 20 give a certificate valid since ten
// days ago with twenty left. The caller frees the result; the keys and the issuer stay the
// caller's.
X509* newCert(EVP_PKEY* key, const std::string& subjectCN, X509* issuer, EVP_PKEY* issuerKey, int fromDays,
              int toDays, const std::array<unsigned char, 4>& serial, bool ca, const std::string& cnpj = {},
              const std::string& unit = {}, const std::string& companyName = {})
{
    X509* c = X509_new();
    // X.509 versions count from zero: 2 means v3, the version that allows the extensions added
    // below.
    X509_set_version(c, 2);
    // The bytes are read as one big-endian number, so leading zeros vanish: {0, 0, 0, 0x7f}
    // becomes serial 7F.
    BIGNUM* bn = BN_bin2bn(serial.data(), int(serial.size()), nullptr);
    BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(c));
    BN_free(bn);
    X509_gmtime_adj(X509_getm_notBefore(c), long(fromDays) * 86400);
    X509_gmtime_adj(X509_getm_notAfter(c), long(toDays) * 86400);
    X509_set_pubkey(c, key);
    X509_NAME* n = X509_get_subject_name(c);
    X509_NAME_add_entry_by_txt(n, "C", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("BR"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(n, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("ICP-Brasil"), -1, -1,
                               0);
    if (!unit.empty())
        X509_NAME_add_entry_by_txt(n, "OU", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(unit.c_str()), -1, -1, 0);
    X509_NAME_add_entry_by_txt(n, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(subjectCN.c_str()), -1,
                               -1, 0);
    // The name is copied here, so a self-signed certificate needs its own subject complete before
    // this line; an entry added later would be missing from its issuer.
    X509_set_issuer_name(c, issuer ? X509_get_subject_name(issuer) : n);
    X509V3_CTX ctx;
    X509V3_set_ctx(&ctx, issuer ? issuer : c, c, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, NID_basic_constraints, ca ? "critical,CA:TRUE"
                                                                                          : "CA:FALSE");
    X509_add_ext(c, ext, -1);
    X509_EXTENSION_free(ext);
    // A company name is written just when a CNPJ is given too. Commas separate the entries of this
    // text, so the company name must not contain one. CNPJ 46377222000129 with a name gives two
    // otherName entries, the number under 2.16.76.1.3.3 and the name under 2.16.76.1.3.8.
    if (!cnpj.empty()) {
        // the ICP-Brasil CNPJ field of a company's certificate, and the
        // company name field of a server's
        std::string alt = "otherName:2.16.76.1.3.3;PRINTABLESTRING:" + cnpj;
        if (!companyName.empty())
            alt += ",otherName:2.16.76.1.3.8;UTF8:" + companyName;
        ext = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, alt.c_str());
        if (!ext)
            throw std::runtime_error("subjectAltName");
        X509_add_ext(c, ext, -1);
        X509_EXTENSION_free(ext);
    }
    // Signing comes last because the signature covers the names, dates, serial and extensions set
    // above.
    X509_sign(c, issuerKey ? issuerKey : key, EVP_sha256());
    return c;
}

std::string pem(X509* c)
{
    BIO* b = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(b, c);
    char* d = nullptr;
    long n = BIO_get_mem_data(b, &d);
    // The pointer leads into the BIO's own memory, so the text is copied out before the BIO is
    // freed.
    std::string s(d, size_t(n));
    BIO_free(b);
    return s;
}

std::string der(X509* c)
{
    // Given a null pointer, i2d_X509 allocates the buffer itself, hence the OPENSSL_free. A
    // negative length, its error result, becomes an empty string.
    unsigned char* bytes = nullptr;
    const int len = i2d_X509(c, &bytes);
    std::string out(reinterpret_cast<char*>(bytes), size_t(std::max(len, 0)));
    OPENSSL_free(bytes);
    return out;
}

std::string keyPem(EVP_PKEY* key)
{
    BIO* b = BIO_new(BIO_s_mem());
    // No cipher and no password: the key is written unencrypted, so readPem and softhsm2-util can
    // load it without a prompt.
    PEM_write_bio_PrivateKey(b, key, nullptr, nullptr, 0, nullptr, nullptr);
    char* d = nullptr;
    const long n = BIO_get_mem_data(b, &d);
    std::string s(d, size_t(n));
    BIO_free(b);
    return s;
}

// The files of the company certificate `cert` (key `key`), issued by `ca`.
Certificate writeCertificate(const std::string& folder, const std::string& name, const std::string& password,
                             EVP_PKEY* key, X509* cert, X509* ca)
{
    Certificate out;
    out.pfxPath = folder + "/" + name + ".pfx";
    out.keyPem = folder + "/" + name + ".key.pem";
    out.certPem = folder + "/" + name + ".pem";
    out.certDer = folder + "/" + name + ".der";
    out.caPem = folder + "/" + name + ".ca.pem";

    // The PFX holds the key and the holder's certificate but no chain; the issuer goes to the
    // separate .ca.pem file.
    PKCS12* p12 = PKCS12_create(password.c_str(), name.c_str(), key, cert, nullptr, 0, 0, 0, 0, 0);
    BIO* b = BIO_new(BIO_s_mem());
    i2d_PKCS12_bio(b, p12);
    char* d = nullptr;
    long n = BIO_get_mem_data(b, &d);
    WriteFile(out.pfxPath, std::string(d, size_t(n)));
    BIO_free(b);
    PKCS12_free(p12);

    WriteFile(out.keyPem, keyPem(key));
    WriteFile(out.certPem, pem(cert));
    WriteFile(out.caPem, pem(ca));
    WriteFile(out.certDer, der(cert));
    return out;
}

// writeCertificate, the four objects freed after.
Certificate writtenAndFreed(const std::string& folder, const std::string& name, const std::string& password,
                            EVP_PKEY* key, X509* cert, X509* ca, EVP_PKEY* caKey)
{
    // The files must be written before anything is freed. The caller gives up all four objects and
    // must not touch them afterwards.
    Certificate out = writeCertificate(folder, name, password, key, cert, ca);
    X509_free(cert);
    X509_free(ca);
    EVP_PKEY_free(key);
    EVP_PKEY_free(caKey);
    return out;
}

// The first PEM object of a file, read by `read` (PEM_read_bio_X509, ...).
template <class T>
T* readPem(const std::string& path, T* (*read)(BIO*, T**, pem_password_cb*, void*))
{
    // A file that can't be opened reads as empty text, in which no PEM object is found, so it ends
    // in the exception below.
    const std::string text = ReadFile(path);
    BIO* b = BIO_new_mem_buf(text.data(), int(text.size()));
    T* object = read(b, nullptr, nullptr, nullptr);
    BIO_free(b);
    if (!object)
        throw std::runtime_error("PEM " + path);
    return object;
}

} // namespace

Certificate Make(const std::string& folder, const std::string& name, const std::string& password,
                 const std::string& holder, const std::string& cnpj, int fromDays, int toDays,
                 unsigned char serialTail)
{
    // The authority's key is never saved, so nothing more can be issued under it once this
    // returns.
    EVP_PKEY* caKey = rsaKey();
    X509* ca = newCert(caKey, "AC TESTE RFB G5", nullptr, nullptr, -3650, 3650, {0, 0, 0, 0x7f}, true);
    EVP_PKEY* key = rsaKey();
    X509* cert = newCert(key, holder + ":" + cnpj, ca, caKey, fromDays, toDays, {1, 2, 3, serialTail}, false, cnpj);
    // The four-byte serial would be 01 02 03 00 here, so it is replaced by the three-byte number.
    // The serial is part of the signed data, which is why the certificate is signed a second time.
    // A tail of 5 skips this and keeps 01 02 03 05.
    if (serialTail == 0) {
        // Serial number 01 02 03 exactly.
        BIGNUM* bn = BN_new();
        BN_set_word(bn, 0x010203);
        BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert));
        BN_free(bn);
        X509_sign(cert, caKey, EVP_sha256());
    }
    return writtenAndFreed(folder, name, password, key, cert, ca, caKey);
}

// The root is valid for 5000 days either side of now, while the intermediate takes the caller's
// days, so an expired intermediate under a valid root can be made. File names start with the
// authority's name: two authorities in one folder need different names or the second overwrites
// the first.
Authority MakeAuthority(const std::string& folder, const std::string& name, int intermediateFromDays,
                        int intermediateToDays)
{
    EVP_PKEY* rootKey = rsaKey();
    X509* root = newCert(rootKey, name, nullptr, nullptr, -5000, 5000, {0, 0, 0, 0x01}, true);
    EVP_PKEY* key = rsaKey();
    X509* intermediate = newCert(key, name + " - AC INTERMEDIARIA", root, rootKey, intermediateFromDays,
                                 intermediateToDays, {0, 0, 0, 0x02}, true);
    Authority out;
    out.rootPem = folder + "/" + name + ".raiz.pem";
    out.rootDer = folder + "/" + name + ".raiz.der";
    out.intermediatePem = folder + "/" + name + ".intermediaria.pem";
    out.intermediateDer = folder + "/" + name + ".intermediaria.der";
    out.intermediateKeyPem = folder + "/" + name + ".intermediaria.key.pem";
    WriteFile(out.rootPem, pem(root));
    WriteFile(out.rootDer, der(root));
    WriteFile(out.intermediatePem, pem(intermediate));
    WriteFile(out.intermediateDer, der(intermediate));
    // The intermediate's key is saved because issued signs with it later; the root's key is
    // dropped.
    WriteFile(out.intermediateKeyPem, keyPem(key));
    X509_free(intermediate);
    X509_free(root);
    EVP_PKEY_free(key);
    EVP_PKEY_free(rootKey);
    return out;
}

namespace {

// A certificate of the authority's intermediate for `key` (freed with the
// rest); `kind` numbers the serials of each kind of certificate.
Certificate issued(const Authority& authority, const std::string& folder, const std::string& name,
                   const std::string& password, EVP_PKEY* key, const std::string& subjectCN, unsigned char kind,
                   const std::string& cnpj, int fromDays, int toDays, const std::string& unit = {},
                   const std::string& companyName = {})
{
    // The signer is the intermediate, so the .ca.pem written for the holder is the intermediate
    // too; a full chain also needs the authority's rootPem.
    X509* ca = readPem(authority.intermediatePem, PEM_read_bio_X509);
    EVP_PKEY* caKey = readPem(authority.intermediateKeyPem, PEM_read_bio_PrivateKey);
    // One counter is shared by all kinds and authorities in the process. If the first certificate
    // is a company's it gets 01 10, and a server's after it 02 11. The byte wraps after FF, so a
    // serial can repeat only after 256 certificates.
    static unsigned char serial = 0x10;
    X509* cert = newCert(key, subjectCN, ca, caKey, fromDays, toDays, {0, 0, kind, serial++}, false, cnpj, unit, companyName);
    return writtenAndFreed(folder, name, password, key, cert, ca, caKey);
}

} // namespace

Certificate Issue(const Authority& authority, const std::string& folder, const std::string& name,
                  const std::string& password, const std::string& holder, const std::string& cnpj, int fromDays,
                  int toDays)
{
    return issued(authority, folder, name, password, rsaKey(), holder + ":" + cnpj, 1, cnpj, fromDays, toDays);
}

// Here keyPem is the path of a key file, not PEM text. Passing the keyPem of an earlier
// Certificate gives a second certificate for the same key, with a serial of its own.
Certificate IssueForKey(const Authority& authority, const std::string& folder, const std::string& name,
                        const std::string& password, const std::string& keyPem, const std::string& holder,
                        const std::string& cnpj, int fromDays, int toDays)
{
    return issued(authority, folder, name, password, readPem(keyPem, PEM_read_bio_PrivateKey), holder + ":" + cnpj, 3, cnpj,
                  fromDays, toDays);
}

// The common name is the host alone, so the CNPJ and the company name are found just in the
// subjectAltName. The unit names the Receita Federal whatever the company, which lets tests prove
// that units don't decide who the holder is.
Certificate IssueServer(const Authority& authority, const std::string& folder, const std::string& name,
                        const std::string& password, const std::string& host, const std::string& companyName,
                        const std::string& cnpj, int fromDays, int toDays)
{
    return issued(authority, folder, name, password, rsaKey(), host, 2, cnpj, fromDays, toDays,
                  "Secretaria da Receita Federal do Brasil - RFB", companyName);
}

std::string ReadFile(const std::string& path)
{
    // Binary mode keeps DER bytes unchanged. A missing file gives an empty string, the same as an
    // empty one.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The command is shell text, and its error output is merged into the captured text. The result is
// the exit status, or -1 when the shell could not be started; output may be null.
int Run(const std::string& command, std::string* output)
{
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p)
        return -1;
    std::string text;
    char buf[512];
    // The pipe is read to its end before pclose, so a command with much output is not left blocked
    // on a full pipe.
    while (size_t n = fread(buf, 1, sizeof buf, p))
        text.append(buf, n);
    const int rc = pclose(p);
    if (output)
        *output = text;
    return WEXITSTATUS(rc);
}

// Folder, label and PIN go into shell commands unquoted, so they must hold no blanks or shell
// characters. SOFTHSM2_CONF is set for the whole process, before the tools run, because they
// inherit it; a later call with another folder redirects it.
std::string MakeSoftHsmToken(const std::string& folder, const Certificate& cert, const std::string& label,
                             const std::string& pin)
{
    const std::string module = "/usr/lib/softhsm/libsofthsm2.so";
    std::ifstream probe(module);
    if (!probe)
        throw std::runtime_error("softhsm2 is missing (scripts/install-deps installs it)");
    Run("mkdir -p " + folder + "/tokens");
    WriteFile(folder + "/softhsm2.conf", "directories.tokendir = " + folder + "/tokens\nobjectstore.backend = file\n");
    ::setenv("SOFTHSM2_CONF", (folder + "/softhsm2.conf").c_str(), 1);
    std::string out;
    // The order matters: the token must exist before the key is imported and the certificate
    // written. Key and certificate share id 01, by which PKCS #11 users match them.
    const std::string steps[] = {
        "softhsm2-util --init-token --free --label " + label + " --pin " + pin + " --so-pin 12345678",
        "softhsm2-util --import " + cert.keyPem + " --token " + label + " --label empresa --id 01 --pin " + pin,
        "pkcs11-tool --module " + module + " --token-label " + label + " --login --pin " + pin + " --write-object "
            + cert.certDer + " --type cert --id 01 --label empresa",
    };
    // The first failing step stops the rest, and its command and captured output become the
    // exception's text.
    for (const std::string& step : steps)
        if (Run(step, &out) != 0)
            throw std::runtime_error(step + ": " + out);
    return module;
}

} // namespace testpki
