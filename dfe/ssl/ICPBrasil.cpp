/*
 * Decides whether a certificate leads to an accepted root at a given moment, and words the reason
 * in Portuguese when it does not. Check parses the certificate, has Roots load the shipped files
 * whose fingerprint is pinned, and refreshes the cached intermediates when the listing of their
 * folder changed. It then gives OpenSSL a store of roots and a separate pool of intermediates, so
 * that a certificate from the document or the folder can extend a chain but not anchor one. Roots
 * and intermediates are cached in State, per object.
 */
#include "dfe/ssl/ICPBrasil.h"

#include "core/DataFolder.h"
#include "dfe/ssl/FscDFeSSL.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <algorithm>
#include <ctime>
#include <mutex>

namespace FscDFeSSL {

namespace {

struct X509Free {
    void operator()(X509* c) const { X509_free(c); }
};
using X509Ptr = std::unique_ptr<X509, X509Free>;

// The roots of ICP-Brasil that anchor documents, as ITI published them: the
// SHA-256 of each DER certificate. A root is believed only by this table.
struct PinnedRoot {
    const char* name;
    // Compared as text with what sha256Hex writes, so it must be 64 lower-case hex digits; an
    // upper-case one would never match.
    const char* sha256;
};
constexpr PinnedRoot kPinnedRoots[] = {
    {"Autoridade Certificadora Raiz Brasileira v2", "fb47d92a9909fd4fa9bec02737543e1f3514ced747407a8d9cfa397b0915067c"},
    {"Autoridade Certificadora Raiz Brasileira v5", "caa53fc6091c6951887c976e378f6ef89aa6377c55d97b6475422b71ed7e9b17"},
    {"Autoridade Certificadora Raiz Brasileira v12", "d8478e37ce19c690cf657381e68fe600e4e1a042536830f06847e03e554c4b01"},
};

// What is read of the intermediates folder: a certificate file is a few
// kilobytes, ITI's archive a few hundred of them.
constexpr qint64 kFileLimit = 64 * 1024;
// The walk of the intermediates folder stops once this many files are listed.
constexpr int kFilesLimit = 4096;
constexpr qint64 kFolderLimit = 16 * 1024 * 1024;
constexpr int kChainDepth = 10;

// Parses exactly one DER certificate, or returns null. d2i_X509 moves p past what it read, which
// is how leftovers show: 1200 bytes holding a certificate of 1190 leave p 10 short of the end, and
// the result is dropped. The error queue is emptied because OpenSSL keeps failures per thread,
// where later code could take this one for its own.
X509Ptr fromDer(const std::string& der)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(der.data());
    X509Ptr c(d2i_X509(nullptr, &p, long(der.size())));
    if (c && p != reinterpret_cast<const unsigned char*>(der.data()) + der.size())
        c.reset();   // bytes after the certificate: not a certificate file
    ERR_clear_error();
    return c;
}

// The certificates of a file: one DER certificate, or the PEM blocks of it.
std::vector<X509Ptr> certificatesOf(const QByteArray& bytes)
{
    std::vector<X509Ptr> out;
    if (bytes.contains("-----BEGIN CERTIFICATE-----")) {
        BIO* bio = BIO_new_mem_buf(bytes.constData(), int(bytes.size()));
        // The read returns null at the end of the text or at a block it cannot parse, so the
        // certificates before that point are kept. Reaching the end also queues an error, cleared
        // below.
        while (X509* c = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr))
            out.emplace_back(c);
        BIO_free(bio);
    } else if (X509Ptr c = fromDer(bytes.toStdString())) {
        out.push_back(std::move(c));
    }
    ERR_clear_error();
    return out;
}

std::string sha256Hex(X509* c)
{
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    // An empty string equals no pinned fingerprint, so a failed digest leaves the certificate out.
    if (X509_digest(c, EVP_sha256(), md, &n) != 1)
        return {};
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < n; ++i) {
        // High half first: the byte 0xfb gives 'f' (15), then 'b' (11).
        out += digits[md[i] >> 4];
        out += digits[md[i] & 15];
    }
    return out;
}

std::string shown(const ASN1_TIME* t)
{
    std::tm tm{};
    if (ASN1_TIME_to_tm(t, &tm) != 1)
        return "?";
    // timegm takes the fields as UTC; mktime would shift them by the time zone of the machine.
    return QDateTime::fromSecsSinceEpoch(timegm(&tm), QTimeZone::utc())
               .toString(QStringLiteral("dd/MM/yyyy HH:mm"))
               .toStdString()
        + " UTC";
}

std::string quoted(X509_NAME* name) { return "\"" + NameText(name) + "\""; }

// A file of the folder as it was listed: when none changed, the
// certificates read before stand.
struct Listed {
    QString path;
    qint64 size = 0;
    qint64 modified = 0;
    // Listings compare element by element with this, so a file added, removed, resized or
    // rewritten at another time makes them differ.
    bool operator==(const Listed&) const = default;
};

} // namespace

struct ICPBrasilTrust::State {
    // The roots folder is read on the first call of Roots; a file put there later is not seen by
    // this object.
    std::once_flag rootsLoaded;
    std::vector<X509Ptr> roots;       // pinned, from the shipped data
    // These join the pinned roots in the store, but Roots does not name them.
    std::vector<X509Ptr> testRoots;   // TrustRootForTests
    std::vector<Listed> listing;      // the intermediates folder when last read
    QString listedFolder;
    std::vector<X509Ptr> intermediates;
};

ICPBrasilTrust::ICPBrasilTrust() : m(std::make_unique<State>()) {}
ICPBrasilTrust::~ICPBrasilTrust() = default;

QString ICPBrasilTrust::RootsFolder()
{
    return QDir::cleanPath(QDir(apppaths::sharedDataFolder()).filePath(QStringLiteral("icp-brasil")));
}

QString ICPBrasilTrust::IntermediatesFolder()
{
    return QDir::cleanPath(QDir(apppaths::dataFolder()).filePath(QStringLiteral("icp-brasil")));
}

std::vector<std::string> ICPBrasilTrust::Roots()
{
    std::call_once(m->rootsLoaded, [this] {
        const QDir folder(RootsFolder());
        for (const QFileInfo& f : folder.entryInfoList(QDir::Files, QDir::Name)) {
            if (f.size() > kFileLimit)
                continue;
            QFile file(f.filePath());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            for (X509Ptr& c : certificatesOf(file.readAll())) {
                const std::string fingerprint = sha256Hex(c.get());
                for (const PinnedRoot& pinned : kPinnedRoots)
                    if (fingerprint == pinned.sha256) {
                        // The same root may stand in two files, or twice in one; a single copy is
                        // kept.
                        const bool twice = std::any_of(m->roots.begin(), m->roots.end(), [&](const X509Ptr& r) {
                            return X509_cmp(r.get(), c.get()) == 0;
                        });
                        if (!twice)
                            m->roots.push_back(std::move(c));
                        // c is empty after the move, and its fingerprint is already matched, so
                        // the search of the table ends here.
                        break;
                    }
            }
        }
    });
    std::vector<std::string> out;
    for (const X509Ptr& r : m->roots)
        out.push_back(NameText(X509_get_subject_name(r.get())));
    return out;
}

void ICPBrasilTrust::TrustRootForTests(const std::string& pem)
{
    for (X509Ptr& c : certificatesOf(QByteArray::fromStdString(pem)))
        m->testRoots.push_back(std::move(c));
}

std::string ICPBrasilTrust::Check(const std::string& certificateDer, const std::vector<std::string>& otherCertificatesDer,
                                  long long at, const std::string& atText)
{
    const X509Ptr leaf = fromDer(certificateDer);
    if (!leaf)
        return "o certificado da assinatura não se lê";
    // Calling Roots is also what fills m->roots, from which the store below is built, so it has to
    // come before that.
    if (Roots().empty() && m->testRoots.empty())
        return "as raízes da ICP-Brasil que acompanham o programa não estão em " + RootsFolder().toStdString();

    // the intermediates folder, read again when its files changed
    const QString folder = IntermediatesFolder();
    std::vector<Listed> listing;
    qint64 total = 0;
    {
        QDirIterator it(folder, QDir::Files | QDir::Readable, QDirIterator::Subdirectories);
        while (it.hasNext() && int(listing.size()) < kFilesLimit) {
            it.next();
            const QFileInfo f = it.fileInfo();
            // A file past a limit is skipped without ending the walk: one of 70,000 bytes exceeds
            // the 65,536 allowed, and smaller ones after it still count.
            if (f.size() > kFileLimit || total + f.size() > kFolderLimit)
                continue;
            total += f.size();
            listing.push_back({f.filePath(), f.size(), f.lastModified().toMSecsSinceEpoch()});
        }
    }
    if (folder != m->listedFolder || listing != m->listing) {
        m->intermediates.clear();
        for (const Listed& l : listing) {
            QFile file(l.path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            // The read is capped again because the file may have grown since it was listed.
            for (X509Ptr& c : certificatesOf(file.read(kFileLimit)))
                m->intermediates.push_back(std::move(c));
        }
        m->listing = std::move(listing);
        m->listedFolder = folder;
    }

    // The store takes its own reference on each root, so freeing it leaves those of State alive
    // for the next call.
    std::unique_ptr<X509_STORE, decltype(&X509_STORE_free)> store(X509_STORE_new(), X509_STORE_free);
    for (const X509Ptr& r : m->roots)
        X509_STORE_add_cert(store.get(), r.get());
    for (const X509Ptr& r : m->testRoots)
        X509_STORE_add_cert(store.get(), r.get());
    // Declared before the pool and the context, which hold bare pointers to these certificates, so
    // that it is destroyed after them.
    std::vector<X509Ptr> fromDocument;
    for (const std::string& der : otherCertificatesDer)
        if (X509Ptr c = fromDer(der))
            fromDocument.push_back(std::move(c));
    // the pool of intermediates: not owned by the stack
    std::unique_ptr<STACK_OF(X509), void (*)(STACK_OF(X509)*)> pool(sk_X509_new_null(),
                                                                   [](STACK_OF(X509)* s) { sk_X509_free(s); });
    for (const X509Ptr& c : fromDocument)
        sk_X509_push(pool.get(), c.get());
    for (const X509Ptr& c : m->intermediates)
        sk_X509_push(pool.get(), c.get());

    std::unique_ptr<X509_STORE_CTX, decltype(&X509_STORE_CTX_free)> ctx(X509_STORE_CTX_new(), X509_STORE_CTX_free);
    if (!ctx || X509_STORE_CTX_init(ctx.get(), store.get(), leaf.get(), pool.get()) != 1) {
        ERR_clear_error();
        return "a cadeia do certificado não pôde ser conferida";
    }
    X509_VERIFY_PARAM* param = X509_STORE_CTX_get0_param(ctx.get());
    // Dates are judged at `at` rather than now, so a certificate that has expired since then can
    // still pass.
    X509_VERIFY_PARAM_set_time(param, time_t(at));
    X509_VERIFY_PARAM_set_depth(param, kChainDepth);
    const int ok = X509_verify_cert(ctx.get());
    const int error = X509_STORE_CTX_get_error(ctx.get());
    // Borrowed from the context, so it is not freed here; it may be null, and then the certificate
    // being checked is named instead.
    X509* failing = X509_STORE_CTX_get_current_cert(ctx.get());
    ERR_clear_error();
    if (ok == 1)
        return {};
    if (!failing)
        failing = leaf.get();
    const std::string subject = quoted(X509_get_subject_name(failing));
    switch (error) {
    // The failing certificate is the one whose issuer was not found, so its issuer field names the
    // authority to look for.
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
        return "falta o certificado da autoridade " + quoted(X509_get_issuer_name(failing)) + ", que emitiu " + subject
            + ": nenhuma cadeia leva a uma raiz ICP-Brasil (as autoridades intermediárias da ICP-Brasil ficam em "
            + folder.toStdString() + ")";
    // The first code is a signing certificate that issued itself; the second, a chain that ends in
    // a self-signed certificate absent from the store.
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
        return "o certificado " + subject + " é auto-assinado e não é uma raiz ICP-Brasil";
    case X509_V_ERR_CERT_NOT_YET_VALID:
    case X509_V_ERR_CERT_HAS_EXPIRED:
        return "o certificado " + subject + " não era válido em " + atText + " (válido de "
            + shown(X509_get0_notBefore(failing)) + " a " + shown(X509_get0_notAfter(failing)) + ")";
    case X509_V_ERR_CERT_SIGNATURE_FAILURE:
        return "a assinatura do certificado " + subject + " não confere com a chave da autoridade "
            + quoted(X509_get_issuer_name(failing));
    case X509_V_ERR_INVALID_CA:
        return "o certificado " + subject + " não é de uma autoridade certificadora";
    default:
        return "o certificado " + subject + " não se verifica: " + X509_verify_cert_error_string(error);
    }
}

} // namespace FscDFeSSL
