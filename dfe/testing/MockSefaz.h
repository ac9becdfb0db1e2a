#pragma once
// Test support for the SEFAZ transport: a test CA with a server
// certificate made at run time, and the stand-in SEFAZ (mock_sefaz.py)
// started on a free local port, answering per service path from recorded
// replies, or silent, or late. The stand-in MF-e Integrador
// (fake_integrador.py) is started the same way.

#include <QProcess>
#include <QStringList>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace dfetesting {

struct ServerPki {
    std::string caPem;     // the authority's certificate
    std::string certPem;   // server certificate
    std::string keyPem;    // server key
};

// A CA named `caName` and a server certificate for the given DNS names and
// IP addresses ("localhost", "127.0.0.1"), written into `folder`.
ServerPki MakeServerPki(const std::string& folder, const std::string& name, const std::string& caName,
                        const std::vector<std::string>& dnsNames, const std::vector<std::string>& ipAddresses);

struct ReceivedRequest {
    std::string headers;   // request line and header lines
    std::string body;
};

class MockSefaz {
public:
    struct Options {
        ServerPki server;
        std::string clientCaPem;                                 // issuer of accepted client certificates
        std::map<std::string, std::string> replies;              // path -> reply file ("a;b": in turn, the last repeated)
        std::map<std::string, int> statuses;                     // path -> HTTP status (200)
        bool silent = false;
        bool answer = false;                                     // a path without replies answered from its request
        double delaySeconds = 0;
        std::string recordFolder;                                // empty: not recorded
        std::string stateFile;                                   // what it authorised, kept across restarts
        std::map<std::string, int> lose;                         // service -> its first requests left unanswered
        bool olderTlsOnly = false;                               // TLS 1.0 and 1.1 only, as an outdated server
    };
    explicit MockSefaz(Options options);
    ~MockSefaz();
    MockSefaz(const MockSefaz&) = delete;
    MockSefaz& operator=(const MockSefaz&) = delete;

    int port() const { return m_port; }
    // "https://localhost:<port>" + path
    std::string url(const std::string& path, const std::string& host = "localhost") const;
    // The requests recorded so far, in arrival order.
    std::vector<ReceivedRequest> requests() const;

private:
    Options m_options;
    std::unique_ptr<QProcess> m_process;
    int m_port = 0;
};

// Starts a helper script of this folder with python3 and an argument list;
// waits for its first output line (which it returns).
std::unique_ptr<QProcess> StartScript(const QString& script, const QStringList& arguments, QString* firstLine);
void StopScript(QProcess& process);

QString MockSefazScript();
QString FakeIntegradorScript();

} // namespace dfetesting
