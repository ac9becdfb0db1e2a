// SHA-256's own states (SHA256_CTX), copied from one iteration to the next
#define OPENSSL_SUPPRESS_DEPRECATED

#include "core/access/PasswordHash.h"

#include <QByteArray>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace passwordhash {

namespace {

constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
// Bounds both the count given to new hashes and the count accepted from stored text, so a corrupt
// row cannot ask for more work than this.
constexpr int kMaxIterations = 100000000;
const QString kScheme = QStringLiteral("pbkdf2-sha256");

// Atomic, so one thread can change the count while another hashes with the count it has already
// read.
std::atomic<int> g_iterations{kDefaultIterations};

constexpr auto kBase64 = QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals;

// PBKDF2-HMAC-SHA256 of one block (the hash is 32 bytes, SHA-256's size):
// U1 = HMAC(password, salt || 1), Ui = HMAC(password, Ui-1), the hash
// their exclusive or. The key's inner and outer pads are hashed once; each
// iteration goes on from a copy of their states, a structure copied where
// the library's PKCS5_PBKDF2_HMAC makes and frees two digest contexts an
// iteration (the same bytes in less than half its time: a login waits for
// them).
QByteArray derive(const QString& password, const QByteArray& salt, int iterations)
{
    static_assert(kHashBytes == SHA256_DIGEST_LENGTH);
    QByteArray secret = password.toUtf8();
    // HMAC pads the key with zeros to the 64-byte block. A 70-byte password is replaced by its
    // 32-byte digest and 32 zeros; a 10-byte one is copied and followed by 54 zeros.
    unsigned char key[SHA256_CBLOCK] = {};
    if (secret.size() > SHA256_CBLOCK)
        SHA256(reinterpret_cast<const unsigned char*>(secret.constData()), size_t(secret.size()), key);
    else
        std::copy(secret.cbegin(), secret.cend(), reinterpret_cast<char*>(key));
    unsigned char pad[SHA256_CBLOCK];
    SHA256_CTX inner, outer;
    for (size_t i = 0; i < sizeof pad; ++i)
        pad[i] = key[i] ^ 0x36;
    SHA256_Init(&inner);
    SHA256_Update(&inner, pad, sizeof pad);
    for (size_t i = 0; i < sizeof pad; ++i)
        pad[i] = key[i] ^ 0x5c;
    SHA256_Init(&outer);
    SHA256_Update(&outer, pad, sizeof pad);
    // HMAC of `data` with the pads' states
    SHA256_CTX c;
    const auto hmac = [&](const unsigned char* data, size_t size, unsigned char* mac) {
        // SHA256_Final uses up c, so both passes restart from a copied state; inner and outer must
        // stay unchanged through the loop.
        c = inner;
        SHA256_Update(&c, data, size);
        SHA256_Final(mac, &c);
        c = outer;
        SHA256_Update(&c, mac, SHA256_DIGEST_LENGTH);
        SHA256_Final(mac, &c);
    };
    QByteArray first = salt;
    // The four bytes are the block number 1 in big-endian order; with a 16-byte salt the first
    // message is 20 bytes.
    first.append(char(0)).append(char(0)).append(char(0)).append(char(1));
    unsigned char u[SHA256_DIGEST_LENGTH], t[SHA256_DIGEST_LENGTH];
    hmac(reinterpret_cast<const unsigned char*>(first.constData()), size_t(first.size()), u);
    std::copy(std::begin(u), std::end(u), std::begin(t));
    // U1 is already in t, so the loop runs one time less than the count: 1 skips it, 600000 runs
    // it 599999 times.
    for (int n = 1; n < iterations; ++n) {
        // Input and output can share u because SHA256_Update absorbs the data before SHA256_Final
        // writes the result.
        hmac(u, sizeof u, u);
        for (size_t i = 0; i < sizeof t; ++i)
            t[i] ^= u[i];
    }
    QByteArray out(reinterpret_cast<const char*>(t), kHashBytes);
    // A plain memset of buffers about to go out of scope may be optimised away; OPENSSL_cleanse is
    // not.
    OPENSSL_cleanse(key, sizeof key);
    OPENSSL_cleanse(pad, sizeof pad);
    OPENSSL_cleanse(u, sizeof u);
    OPENSSL_cleanse(t, sizeof t);
    OPENSSL_cleanse(&c, sizeof c);
    OPENSSL_cleanse(&inner, sizeof inner);
    OPENSSL_cleanse(&outer, sizeof outer);
    OPENSSL_cleanse(secret.data(), size_t(secret.size()));
    return out;
}

} // namespace

int iterations()
{
    return g_iterations.load();
}

void setIterations(int count)
{
    g_iterations.store(std::clamp(count, 1, kMaxIterations));
}

QString hash(const QString& password)
{
    return hash(password, iterations());
}

QString hash(const QString& password, int count)
{
    // The clamped count is the one written to the text, so verify repeats the work done here:
    // hash(p, 0) runs one iteration and stores 1.
    count = std::clamp(count, 1, kMaxIterations);
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), kSaltBytes) != 1)
        throw std::runtime_error("no random bytes for the password salt");
    const QByteArray h = derive(password, salt, count);
    return kScheme + QLatin1Char('$') + QString::number(count) + QLatin1Char('$') + QString::fromLatin1(salt.toBase64(kBase64))
        + QLatin1Char('$') + QString::fromLatin1(h.toBase64(kBase64));
}

namespace {

struct Parsed {
    int iterations = 0;
    QByteArray salt;
    QByteArray hash;
};

bool parse(const QString& stored, Parsed& p)
{
    // Base64 has no '$', so a text built by hash always splits into four parts.
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts.at(0) != kScheme)
        return false;
    bool ok = false;
    p.iterations = parts.at(1).toInt(&ok);
    if (!ok || p.iterations < 1 || p.iterations > kMaxIterations)
        return false;
    const auto salt = QByteArray::fromBase64Encoding(parts.at(2).toLatin1(), kBase64 | QByteArray::AbortOnBase64DecodingErrors);
    const auto h = QByteArray::fromBase64Encoding(parts.at(3).toLatin1(), kBase64 | QByteArray::AbortOnBase64DecodingErrors);
    // Salts from 8 bytes up are accepted although hash writes 16; the hash must be 32 bytes
    // because verify compares that many without checking again.
    if (!salt || !h || salt.decoded.size() < 8 || h.decoded.size() != kHashBytes)
        return false;
    p.salt = salt.decoded;
    p.hash = h.decoded;
    return true;
}

} // namespace

bool isHash(const QString& stored)
{
    Parsed p;
    return parse(stored, p);
}

bool verify(const QString& password, const QString& stored)
{
    Parsed p;
    if (!parse(stored, p))
        return false;
    // Uses the salt and count of the stored text, not iterations(), so hashes made under another
    // default still verify.
    const QByteArray h = derive(password, p.salt, p.iterations);
    return CRYPTO_memcmp(h.constData(), p.hash.constData(), kHashBytes) == 0;
}

bool sameSecret(const QString& a, const QString& b)
{
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    // The size test must come first: CRYPTO_memcmp reads x.size() bytes from both.
    return x.size() == y.size() && CRYPTO_memcmp(x.constData(), y.constData(), size_t(x.size())) == 0;
}

} // namespace passwordhash
