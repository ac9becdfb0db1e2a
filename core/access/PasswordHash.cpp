#include "core/access/PasswordHash.h"

#include <QByteArray>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace passwordhash {

namespace {

constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
constexpr int kMaxIterations = 100000000;
const QString kScheme = QStringLiteral("pbkdf2-sha256");

std::atomic<int> g_iterations{kDefaultIterations};

constexpr auto kBase64 = QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals;

QByteArray derive(const QString& password, const QByteArray& salt, int iterations)
{
    const QByteArray secret = password.toUtf8();
    QByteArray out(kHashBytes, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()), reinterpret_cast<const unsigned char*>(salt.constData()),
                          int(salt.size()), iterations, EVP_sha256(), kHashBytes,
                          reinterpret_cast<unsigned char*>(out.data()))
        != 1)
        throw std::runtime_error("PBKDF2 failed");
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
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts.at(0) != kScheme)
        return false;
    bool ok = false;
    p.iterations = parts.at(1).toInt(&ok);
    if (!ok || p.iterations < 1 || p.iterations > kMaxIterations)
        return false;
    const auto salt = QByteArray::fromBase64Encoding(parts.at(2).toLatin1(), kBase64 | QByteArray::AbortOnBase64DecodingErrors);
    const auto h = QByteArray::fromBase64Encoding(parts.at(3).toLatin1(), kBase64 | QByteArray::AbortOnBase64DecodingErrors);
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
    const QByteArray h = derive(password, p.salt, p.iterations);
    return CRYPTO_memcmp(h.constData(), p.hash.constData(), kHashBytes) == 0;
}

bool sameSecret(const QString& a, const QString& b)
{
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    return x.size() == y.size() && CRYPTO_memcmp(x.constData(), y.constData(), size_t(x.size())) == 0;
}

} // namespace passwordhash
