#include "dfe/ssl/FscDFeHttp.h"

#include "dfe/ssl/CurlTexts.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <QDebug>

#include <cstdio>
#include <mutex>

namespace FscDFeSSL {

using dfe::EFscDFeException;

namespace {

// A reply beyond this is refused rather than held: no SEFAZ answer comes
// near it.
constexpr size_t MaxReply = 64u * 1024u * 1024u;

void globalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

std::string TDFeHttpOpenSSL::SSLTypeName(TSSLType type)
{
    static const char* names[] = {"LT_all", "LT_SSLv2", "LT_SSLv3", "LT_TLSv1", "LT_TLSv1_1", "LT_TLSv1_2", "LT_SSHv2"};
    return unsigned(type) < 7 ? names[type] : "LT_?";
}

std::string TDFeHttpOpenSSL::FailureText(int internalCode, int httpCode, const std::string& url,
                                         const std::string& engineText)
{
    char head[64];
    std::snprintf(head, sizeof head, "Erro Interno: %d\r\nErro HTTP: %d\r\nURL: ", internalCode, httpCode);
    return head + url + "\r\n" + engineText;
}

TDFeHttpOpenSSL::TDFeHttpOpenSSL(TDFeSSL& ssl) : TDFeSSLHttpClass(ssl)
{
    globalInit();
    m_curl = curl_easy_init();
    if (!m_curl)
        throw EFscDFeException("Erro ao iniciar o cliente HTTP");
}

TDFeHttpOpenSSL::~TDFeHttpOpenSSL()
{
    if (m_headers)
        curl_slist_free_all(m_headers);
    curl_easy_cleanup(m_curl);
}

int TDFeHttpOpenSSL::onProgress(void* self, long long, long long, long long, long long)
{
    return static_cast<TDFeHttpOpenSSL*>(self)->m_abort ? 1 : 0;
}

size_t TDFeHttpOpenSSL::onData(char* data, size_t size, size_t count, void* self)
{
    auto* t = static_cast<TDFeHttpOpenSSL*>(self);
    const size_t n = size * count;
    if (t->m_reply.size() + n > MaxReply)
        return 0;   // ends the transfer with a write error
    t->m_reply.append(data, n);
    return n;
}

// Presents the certificate the crypto object loaded (from the PKCS#12 file
// or from the token), so an A1 file and an A3 token go the same way.
int TDFeHttpOpenSSL::onSslContext(CURL*, void* sslCtx, void* self)
{
    auto* t = static_cast<TDFeHttpOpenSSL*>(self);
    auto* ctx = static_cast<SSL_CTX*>(sslCtx);
    TDFeSSLCryptClass& crypt = t->FpDFeSSL.SSLCryptClass();
    X509* cert = crypt.Certificado();
    EVP_PKEY* key = crypt.ChavePrivada();
    if (!cert || !key)
        return CURLE_SSL_CERTPROBLEM;
    if (SSL_CTX_use_certificate(ctx, cert) != 1 || SSL_CTX_use_PrivateKey(ctx, key) != 1
        || SSL_CTX_check_private_key(ctx) != 1)
        return CURLE_SSL_CERTPROBLEM;
    return CURLE_OK;
}

void TDFeHttpOpenSSL::ConfigurarHTTP(const std::string& url, const std::string& soapAction,
                                     const std::string& mimeType)
{
    curl_easy_reset(m_curl);
    if (m_headers) {
        curl_slist_free_all(m_headers);
        m_headers = nullptr;
    }
    m_abort = false;
    m_error[0] = '\0';
    m_url = url;

    // Older protocols are never offered: a setting that asks for one is refused.
    // LT_all (the consoles' choice when UsarTLS1_2 is off) is the newest
    // protocol both ends share, never older than TLS 1.2: TLS 1.0 and 1.1 are
    // withdrawn (a downgrade an attacker on the line could force) and no
    // SEFAZ serves them, so "any version" would only ever open that door.
    const TSSLType type = FpDFeSSL.SSLType;
    if (type != LT_all && type != LT_TLSv1_2)
        throw EFscDFeException(std::string(curl_version()) + ", não suporta " + SSLTypeName(type));
    curl_easy_setopt(m_curl, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));

    curl_easy_setopt(m_curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(m_curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(m_curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_curl, CURLOPT_ERRORBUFFER, m_error);
    curl_easy_setopt(m_curl, CURLOPT_USERAGENT, "Quorvel DFe/1.0");
    curl_easy_setopt(m_curl, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    // Each request gets its own connection, so it carries the certificate
    // and settings in force now.
    curl_easy_setopt(m_curl, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(m_curl, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(m_curl, CURLOPT_SSL_SESSIONID_CACHE, 0L);

    // The facade logs each request sent this way (on the caller's thread).
    if (FpDFeSSL.NaoVerificarServidor) {
        curl_easy_setopt(m_curl, CURLOPT_SSL_VERIFYPEER, 0L);
        curl_easy_setopt(m_curl, CURLOPT_SSL_VERIFYHOST, 0L);
    } else {
        curl_easy_setopt(m_curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(m_curl, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!FpDFeSSL.CABundle.empty())
            curl_easy_setopt(m_curl, CURLOPT_CAINFO, FpDFeSSL.CABundle.c_str());
    }

    if (FpDFeSSL.UseCertificateHTTP) {
        curl_easy_setopt(m_curl, CURLOPT_SSL_CTX_FUNCTION, &TDFeHttpOpenSSL::onSslContext);
        curl_easy_setopt(m_curl, CURLOPT_SSL_CTX_DATA, this);
    }

    if (!FpDFeSSL.ProxyHost.empty()) {
        std::string proxy = FpDFeSSL.ProxyHost;
        if (!FpDFeSSL.ProxyPort.empty())
            proxy += ":" + FpDFeSSL.ProxyPort;
        curl_easy_setopt(m_curl, CURLOPT_PROXY, proxy.c_str());
        if (!FpDFeSSL.ProxyUser.empty()) {
            curl_easy_setopt(m_curl, CURLOPT_PROXYUSERNAME, FpDFeSSL.ProxyUser.c_str());
            curl_easy_setopt(m_curl, CURLOPT_PROXYPASSWORD, FpDFeSSL.ProxyPass.c_str());
        }
    }
    // The machine's own loopback never goes through a proxy.
    curl_easy_setopt(m_curl, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");

    if (FpDFeSSL.TimeOut > 0) {
        long total = FpDFeSSL.TimeOut;
        // In the threaded send the caller's deadline (whole seconds) ends the
        // request and aborts it; this only stops a worker nobody aborts.
        if (FpDFeSSL.TimeOutPorThread)
            total += 2000;
        curl_easy_setopt(m_curl, CURLOPT_CONNECTTIMEOUT_MS, long(FpDFeSSL.TimeOut));
        curl_easy_setopt(m_curl, CURLOPT_TIMEOUT_MS, total);
    }
    curl_easy_setopt(m_curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(m_curl, CURLOPT_XFERINFOFUNCTION, &TDFeHttpOpenSSL::onProgress);
    curl_easy_setopt(m_curl, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, &TDFeHttpOpenSSL::onData);
    curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, this);

    m_headers = curl_slist_append(m_headers, ("Content-Type: " + mimeType).c_str());
    m_headers = curl_slist_append(m_headers, "Accept-Charset: utf-8");
    if (!soapAction.empty())
        m_headers = curl_slist_append(m_headers, ("SOAPAction: \"" + soapAction + "\"").c_str());
    m_headers = curl_slist_append(m_headers, "Expect:");
    curl_easy_setopt(m_curl, CURLOPT_HTTPHEADER, m_headers);
}

std::string TDFeHttpOpenSSL::Enviar(const std::string& content, const std::string& url,
                                    const std::string& soapAction, const std::string& mimeType)
{
    m_reply.clear();
    m_httpCode = 0;
    m_internalCode = 0;
    ConfigurarHTTP(url, soapAction, mimeType);
    curl_easy_setopt(m_curl, CURLOPT_POST, 1L);
    curl_easy_setopt(m_curl, CURLOPT_POSTFIELDS, content.data());
    curl_easy_setopt(m_curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(content.size()));

    const CURLcode rc = curl_easy_perform(m_curl);
    long status = 0;
    curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &status);
    m_httpCode = int(status);
    m_internalCode = int(rc);
    if (rc != CURLE_OK) {
        // the person at the screen reads the failure in Portuguese; the
        // library's own words go with it for the log (written by the
        // facade on the caller's thread)
        const std::string original = m_error[0] ? std::string(m_error) : std::string(curl_easy_strerror(rc));
        m_reply.clear();
        throw dfe::EFscDFeTransferException(FailureText(m_internalCode, m_httpCode, url, CurlFailureText(int(rc))),
                                            "libcurl " + std::to_string(int(rc)) + ": " + original);
    }
    if (status != 200 && status != 201 && status != 202) {
        m_reply.clear();
        throw EFscDFeException(FailureText(m_internalCode, m_httpCode, url, {}));
    }
    std::string reply;
    reply.swap(m_reply);
    return reply;
}

} // namespace FscDFeSSL
