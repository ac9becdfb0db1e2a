#pragma once
// The HTTP role of TDFeSSL over libcurl: one SOAP envelope posted over
// HTTPS (TLS 1.2 or later), the company's certificate (A1 file or token)
// presented as client certificate, the server's certificate and host name
// verified against the configured CA bundle (the system's by default).

#include "dfe/ssl/FscDFeSSL.h"

#include <atomic>
#include <string>

typedef void CURL;
struct curl_slist;

namespace FscDFeSSL {

class TDFeHttpOpenSSL : public TDFeSSLHttpClass {
public:
    explicit TDFeHttpOpenSSL(TDFeSSL& ssl);
    ~TDFeHttpOpenSSL() override;
    TDFeHttpOpenSSL(const TDFeHttpOpenSSL&) = delete;
    TDFeHttpOpenSSL& operator=(const TDFeHttpOpenSSL&) = delete;

    const char* ClassName() const override { return "TDFeHttpOpenSSL"; }
    int HTTPResultCode() const override { return m_httpCode; }
    int InternalErrorCode() const override { return m_internalCode; }
    void ConfigurarHTTP(const std::string& url, const std::string& soapAction, const std::string& mimeType) override;
    std::string Enviar(const std::string& content, const std::string& url, const std::string& soapAction,
                       const std::string& mimeType) override;
    // Safe from another thread while Enviar runs: the request ends with an
    // error soon after and the object stays usable.
    void Abortar() override { m_abort = true; }

    // The texts the transport composes, for callers that report them.
    static std::string FailureText(int internalCode, int httpCode, const std::string& url,
                                   const std::string& engineText);
    static std::string SSLTypeName(TSSLType type);

private:
    static int onProgress(void* self, long long, long long, long long, long long);
    static size_t onData(char* data, size_t size, size_t count, void* self);
    static int onSslContext(CURL*, void* sslCtx, void* self);

    CURL* m_curl = nullptr;
    curl_slist* m_headers = nullptr;
    std::string m_reply;
    std::string m_url;
    int m_httpCode = 0;
    int m_internalCode = 0;
    std::atomic<bool> m_abort{false};
    char m_error[256] = {};
};

} // namespace FscDFeSSL
