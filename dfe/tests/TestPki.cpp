#include "TestPki.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <sys/wait.h>

#include <array>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testpki {

namespace {

EVP_PKEY* rsaKey()
{
    EVP_PKEY* k = EVP_RSA_gen(2048);
    if (!k)
        throw std::runtime_error("RSA key");
    return k;
}

X509* newCert(EVP_PKEY* key, const std::string& subjectCN, X509* issuer, EVP_PKEY* issuerKey, int fromDays,
              int toDays, const std::array<unsigned char, 4>& serial, bool ca, const std::string& cnpj = {})
{
    X509* c = X509_new();
    X509_set_version(c, 2);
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
    X509_NAME_add_entry_by_txt(n, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(subjectCN.c_str()), -1,
                               -1, 0);
    X509_set_issuer_name(c, issuer ? X509_get_subject_name(issuer) : n);
    X509V3_CTX ctx;
    X509V3_set_ctx(&ctx, issuer ? issuer : c, c, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, NID_basic_constraints, ca ? "critical,CA:TRUE"
                                                                                          : "CA:FALSE");
    X509_add_ext(c, ext, -1);
    X509_EXTENSION_free(ext);
    if (!cnpj.empty()) {
        // the ICP-Brasil CNPJ field of a company's certificate
        const std::string alt = "otherName:2.16.76.1.3.3;PRINTABLESTRING:" + cnpj;
        ext = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, alt.c_str());
        if (!ext)
            throw std::runtime_error("subjectAltName");
        X509_add_ext(c, ext, -1);
        X509_EXTENSION_free(ext);
    }
    X509_sign(c, issuerKey ? issuerKey : key, EVP_sha256());
    return c;
}

std::string pem(X509* c)
{
    BIO* b = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(b, c);
    char* d = nullptr;
    long n = BIO_get_mem_data(b, &d);
    std::string s(d, size_t(n));
    BIO_free(b);
    return s;
}

} // namespace

Certificate Make(const std::string& folder, const std::string& name, const std::string& password,
                 const std::string& holder, const std::string& cnpj, int fromDays, int toDays,
                 unsigned char serialTail)
{
    EVP_PKEY* caKey = rsaKey();
    X509* ca = newCert(caKey, "AC TESTE RFB G5", nullptr, nullptr, -3650, 3650, {0, 0, 0, 0x7f}, true);
    EVP_PKEY* key = rsaKey();
    X509* cert = newCert(key, holder + ":" + cnpj, ca, caKey, fromDays, toDays, {1, 2, 3, serialTail}, false, cnpj);
    if (serialTail == 0) {
        // Serial number 01 02 03 exactly.
        BIGNUM* bn = BN_new();
        BN_set_word(bn, 0x010203);
        BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert));
        BN_free(bn);
        X509_sign(cert, caKey, EVP_sha256());
    }

    Certificate out;
    out.pfxPath = folder + "/" + name + ".pfx";
    out.keyPem = folder + "/" + name + ".key.pem";
    out.certPem = folder + "/" + name + ".pem";
    out.certDer = folder + "/" + name + ".der";
    out.caPem = folder + "/" + name + ".ca.pem";

    PKCS12* p12 = PKCS12_create(password.c_str(), name.c_str(), key, cert, nullptr, 0, 0, 0, 0, 0);
    BIO* b = BIO_new(BIO_s_mem());
    i2d_PKCS12_bio(b, p12);
    char* d = nullptr;
    long n = BIO_get_mem_data(b, &d);
    WriteFile(out.pfxPath, std::string(d, size_t(n)));
    BIO_free(b);
    PKCS12_free(p12);

    b = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(b, key, nullptr, nullptr, 0, nullptr, nullptr);
    n = BIO_get_mem_data(b, &d);
    WriteFile(out.keyPem, std::string(d, size_t(n)));
    BIO_free(b);

    WriteFile(out.certPem, pem(cert));
    WriteFile(out.caPem, pem(ca));
    unsigned char* der = nullptr;
    const int len = i2d_X509(cert, &der);
    WriteFile(out.certDer, std::string(reinterpret_cast<char*>(der), size_t(len)));
    OPENSSL_free(der);

    X509_free(cert);
    X509_free(ca);
    EVP_PKEY_free(key);
    EVP_PKEY_free(caKey);
    return out;
}

std::string ReadFile(const std::string& path)
{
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

int Run(const std::string& command, std::string* output)
{
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p)
        return -1;
    std::string text;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p))
        text.append(buf, n);
    const int rc = pclose(p);
    if (output)
        *output = text;
    return WEXITSTATUS(rc);
}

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
    const std::string steps[] = {
        "softhsm2-util --init-token --free --label " + label + " --pin " + pin + " --so-pin 12345678",
        "softhsm2-util --import " + cert.keyPem + " --token " + label + " --label empresa --id 01 --pin " + pin,
        "pkcs11-tool --module " + module + " --token-label " + label + " --login --pin " + pin + " --write-object "
            + cert.certDer + " --type cert --id 01 --label empresa",
    };
    for (const std::string& step : steps)
        if (Run(step, &out) != 0)
            throw std::runtime_error(step + ": " + out);
    return module;
}

} // namespace testpki
