#pragma once
// Crypto back ends over OpenSSL: A1 certificates from PKCS#12 files or
// bytes (TDFeOpenSSL), and A3 tokens and smart cards reached through PKCS#11
// with OpenSSL's pkcs11 engine (TDFePKCS11, the store-and-token role).

#include "dfe/ssl/FscDFeSSL.h"

#include <openssl/engine.h>

#include <mutex>

namespace FscDFeSSL {

class TDFeOpenSSL : public TDFeSSLCryptClass {
public:
    using TDFeSSLCryptClass::TDFeSSLCryptClass;
    ~TDFeOpenSSL() override;
    const char* ClassName() const override { return "TDFeOpenSSL"; }

    std::string CalcHash(const std::string& data, TSSLDgst digest, bool sign) override;
    bool ValidarHash(const std::string& data, TSSLDgst digest, const std::string& expected, bool sign) override;
    void CarregarCertificado() override;
    void DescarregarCertificado() override;
    bool CarregarCertificadoPublico(const std::string& base64Der) override;
    EVP_PKEY* ChavePrivada() const override { return m_key; }
    X509* Certificado() const override { return m_cert; }

protected:
    void LerDadosCertificado();
    // The data of a certificate, as LerDadosCertificado reads them.
    static void LerDados(X509* cert, TDadosCertificado& data);
    void LiberarChaves();
    EVP_PKEY* m_key = nullptr;
    X509* m_cert = nullptr;
    // The signing context of m_key and m_signMd, kept from signature to
    // signature (it holds its own reference to the key it was made for).
    std::mutex m_signing;
    EVP_PKEY_CTX* m_signCtx = nullptr;
    EVP_PKEY* m_signKey = nullptr;
    const EVP_MD* m_signMd = nullptr;
    // The digest context, kept from digest to digest (a note's digest
    // follows the last one's with the same method).
    std::mutex m_digesting;
    EVP_MD_CTX* m_digestCtx = nullptr;
};

// The certificate named by TDFeSSL::PKCS11URI on the token of the module
// TDFeSSL::PKCS11Module; the PIN is the facade's password.
class TDFePKCS11 : public TDFeOpenSSL {
public:
    using TDFeOpenSSL::TDFeOpenSSL;
    ~TDFePKCS11() override;
    const char* ClassName() const override { return "TDFePKCS11"; }

    void CarregarCertificado() override;
    void DescarregarCertificado() override;
    // Every X.509 certificate on the tokens of the module, with the URI of
    // each; read without logging in (certificates are public objects).
    void LerCertificadosStore() override;
    std::string SelecionarCertificado() override;

private:
    ENGINE* m_engine = nullptr;
};

// OpenSSL digest of a digest kind ("Erro ao carregar Digest: " + name when
// the library lacks it).
const EVP_MD* DigestOf(TSSLDgst digest);

} // namespace FscDFeSSL
