/*
 * Builds a throwaway certificate authority with one server certificate, and runs Python helper
 * scripts as child processes that tests talk to. MakeServerPki leaves PEM files on disk, whose
 * paths travel through Options into the script's command line when a MockSefaz is constructed. The
 * constructor returns only after the script has printed its port, so url() is usable at once.
 * Recorded traffic comes back through files in the record folder, which requests() reads anew on
 * each call. Failures to write, start or handshake surface as std::runtime_error.
 */
#include "dfe/testing/MockSefaz.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <QDir>
#include <QFile>

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace dfetesting {

namespace {

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << bytes;
    if (!f)
        throw std::runtime_error("cannot write " + path);
}

// A file that cannot be opened yields an empty string, not an error, so callers cannot tell a
// missing file from an empty one.
std::string readFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// The context hands OpenSSL both certificates, because some values are computed from them: "hash"
// derives the key identifier from the subject's public key, which must therefore be set already.
// Pass the certificate itself as issuer when it is self-signed.
void addExt(X509* c, X509* issuer, int nid, const std::string& value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx(&ctx, issuer, c, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    if (!ext)
        throw std::runtime_error("extension " + value);
    // X509_add_ext stores a copy, so the extension made here is still ours to free; -1 appends it
    // at the end.
    X509_add_ext(c, ext, -1);
    X509_EXTENSION_free(ext);
}

// Returns an unsigned certificate that the caller must extend, sign and free. A null issuer makes
// the issuer name equal the subject, as a self-signed root needs.
X509* newCert(EVP_PKEY* key, const std::string& cn, X509* issuer, long serial)
{
    X509* c = X509_new();
    // The field counts from zero, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(c, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(c), serial);
    // Validity starts a day in the past, which tolerates clock differences, and ends 30 days from
    // now, so the files are not meant to be kept.
    X509_gmtime_adj(X509_getm_notBefore(c), -86400);
    X509_gmtime_adj(X509_getm_notAfter(c), 30L * 86400);
    X509_set_pubkey(c, key);
    X509_NAME* n = X509_get_subject_name(c);
    X509_NAME_add_entry_by_txt(n, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(cn.c_str()), -1, -1,
                               0);
    X509_set_issuer_name(c, issuer ? X509_get_subject_name(issuer) : n);
    return c;
}

std::string pemOf(X509* c)
{
    BIO* b = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(b, c);
    char* d = nullptr;
    const long n = BIO_get_mem_data(b, &d);
    // The pointer refers to memory owned by the BIO, so the bytes are copied before it is freed.
    std::string s(d, size_t(n));
    BIO_free(b);
    return s;
}

std::string pemOf(EVP_PKEY* k)
{
    BIO* b = BIO_new(BIO_s_mem());
    // No cipher and no passphrase: the key is written unencrypted, so it can be loaded without a
    // prompt.
    PEM_write_bio_PrivateKey(b, k, nullptr, nullptr, 0, nullptr, nullptr);
    char* d = nullptr;
    const long n = BIO_get_mem_data(b, &d);
    std::string s(d, size_t(n));
    BIO_free(b);
    return s;
}

} // namespace

ServerPki MakeServerPki(const std::string& folder, const std::string& name, const std::string& caName,
                        const std::vector<std::string>& dnsNames, const std::vector<std::string>& ipAddresses)
{
    EVP_PKEY* caKey = EVP_RSA_gen(2048);
    X509* ca = newCert(caKey, caName, nullptr, 1);
    addExt(ca, ca, NID_basic_constraints, "critical,CA:TRUE");
    addExt(ca, ca, NID_key_usage, "critical,keyCertSign,cRLSign");
    addExt(ca, ca, NID_subject_key_identifier, "hash");
    // Signing comes after the last extension, since the signature covers them; anything added
    // later would invalidate it.
    X509_sign(ca, caKey, EVP_sha256());

    EVP_PKEY* key = EVP_RSA_gen(2048);
    X509* cert = newCert(key, dnsNames.empty() ? "servidor" : dnsNames.front(), ca, 2);
    std::string san;
    for (const auto& d : dnsNames)
        san += (san.empty() ? "" : ",") + std::string("DNS:") + d;
    for (const auto& ip : ipAddresses)
        san += (san.empty() ? "" : ",") + std::string("IP:") + ip;
    addExt(cert, ca, NID_basic_constraints, "CA:FALSE");
    addExt(cert, ca, NID_ext_key_usage, "serverAuth");
    if (!san.empty())
        addExt(cert, ca, NID_subject_alt_name, san);
    X509_sign(cert, caKey, EVP_sha256());

    ServerPki out;
    out.caPem = folder + "/" + name + ".ca.pem";
    out.certPem = folder + "/" + name + ".pem";
    out.keyPem = folder + "/" + name + ".key";
    writeFile(out.caPem, pemOf(ca));
    writeFile(out.certPem, pemOf(cert));
    writeFile(out.keyPem, pemOf(key));
    X509_free(cert);
    X509_free(ca);
    EVP_PKEY_free(key);
    EVP_PKEY_free(caKey);
    return out;
}

QString MockSefazScript()
{
    return QStringLiteral(DFE_TESTING_DIR "/mock_sefaz.py");
}

QString FakeIntegradorScript()
{
    return QStringLiteral(DFE_TESTING_DIR "/fake_integrador.py");
}

// Blocks until the script prints a full line, which serves as its ready signal. Python's -u
// matters here: buffered output to a pipe could hold that line back until the wait expires.
std::unique_ptr<QProcess> StartScript(const QString& script, const QStringList& arguments, QString* firstLine)
{
    auto p = std::make_unique<QProcess>();
    p->setProcessChannelMode(QProcess::SeparateChannels);
    p->start(QStringLiteral("python3"), QStringList{QStringLiteral("-u"), script} + arguments);
    if (!p->waitForStarted(10000))
        throw std::runtime_error("cannot start " + script.toStdString());
    QByteArray line;
    // A line may arrive in pieces, so chunks are gathered until a newline shows up. The 15 seconds
    // apply to each wait, not to the whole start. Output read beyond the first line is dropped.
    while (!line.contains('\n')) {
        if (!p->waitForReadyRead(15000)) {
            // Standard error is read before stopping, so that the exception carries the script's
            // own message.
            const QByteArray err = p->readAllStandardError();
            StopScript(*p);
            throw std::runtime_error(script.toStdString() + " did not start: " + err.toStdString());
        }
        line += p->readAllStandardOutput();
    }
    if (firstLine)
        *firstLine = QString::fromUtf8(line.left(line.indexOf('\n'))).trimmed();
    return p;
}

// Asks politely first and kills after 3 seconds, so a call can block for about 6 seconds at worst.
// Does nothing for a process that has already ended.
void StopScript(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

MockSefaz::MockSefaz(Options options) : m_options(std::move(options))
{
    // Reads m_options because the parameter has been moved from.
    QStringList args{QStringLiteral("--cert"), QString::fromStdString(m_options.server.certPem),
                     QStringLiteral("--key"), QString::fromStdString(m_options.server.keyPem),
                     QStringLiteral("--client-ca"), QString::fromStdString(m_options.clientCaPem)};
    // Each path becomes one argument: "/x" with file "a.xml" and no status gives "/x=a.xml,200". A
    // status for a path that has no reply entry is not passed on.
    for (const auto& [path, file] : m_options.replies) {
        const auto st = m_options.statuses.find(path);
        const int status = st == m_options.statuses.end() ? 200 : st->second;
        args << QStringLiteral("--reply")
             << QString::fromStdString(path + "=" + file + "," + std::to_string(status));
    }
    if (!m_options.recordFolder.empty())
        args << QStringLiteral("--record") << QString::fromStdString(m_options.recordFolder);
    if (m_options.silent)
        args << QStringLiteral("--silent");
    if (m_options.answer)
        args << QStringLiteral("--answer");
    if (m_options.delaySeconds > 0)
        args << QStringLiteral("--delay") << QString::number(m_options.delaySeconds);
    if (!m_options.stateFile.empty())
        args << QStringLiteral("--state") << QString::fromStdString(m_options.stateFile);
    if (m_options.olderTlsOnly)
        args << QStringLiteral("--older-tls-only");
    for (const auto& [service, count] : m_options.lose)
        args << QStringLiteral("--lose") << QString::fromStdString(service + "=" + std::to_string(count));
    QString first;
    m_process = StartScript(MockSefazScript(), args, &first);
    // "PORT 8443" gives 8443. On a throw here ~MockSefaz does not run, but destroying m_process
    // kills the child.
    if (!first.startsWith(QStringLiteral("PORT ")))
        throw std::runtime_error("unexpected first line of the mock: " + first.toStdString());
    m_port = first.mid(5).toInt();
}

MockSefaz::~MockSefaz()
{
    if (m_process)
        StopScript(*m_process);
}

std::string MockSefaz::url(const std::string& path, const std::string& host) const
{
    return "https://" + host + ":" + std::to_string(m_port) + path;
}

std::vector<ReceivedRequest> MockSefaz::requests() const
{
    std::vector<ReceivedRequest> out;
    // Needed because a QDir built from an empty path means the current directory, whose files
    // would otherwise be picked up.
    if (m_options.recordFolder.empty())
        return out;
    QDir dir(QString::fromStdString(m_options.recordFolder));
    // Sorting is by file name, so arrival order holds only as long as the recorded names sort that
    // way.
    const QStringList bodies = dir.entryList({QStringLiteral("*.body")}, QDir::Files, QDir::Name);
    for (const QString& b : bodies) {
        // Drops the 5 characters of ".body" to get the stem that a request's two files share.
        const QString base = dir.filePath(b.left(b.size() - 5));
        ReceivedRequest r;
        r.headers = readFile((base + QStringLiteral(".headers")).toStdString());
        r.body = readFile((base + QStringLiteral(".body")).toStdString());
        out.push_back(std::move(r));
    }
    return out;
}

} // namespace dfetesting
