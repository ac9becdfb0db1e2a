/*
 * Secrets are sealed with AES-256-GCM and written as "v1:" plus the Base64 of nonce, ciphertext
 * and tag. get() and set() keep them by name in a JSON file that is read afresh on each call and
 * replaced whole on each change, while seal() and open() only convert text for the caller to keep.
 * Both pairs take the key from key(), which reads the key file each time and creates it on first
 * use. Failures surface as SecretStoreError.
 */
#include "core/SecretStore.h"

#include "core/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace {

constexpr int kKeySize = 32;
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;
const QString kPrefix = QStringLiteral("v1:");

// Frees the cipher context on every way out, including the throws in the middle of encrypt() and
// decrypt().
struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using Ctx = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

// Returns nonce (12 bytes), ciphertext (as long as the text) and tag (16 bytes) in one piece;
// decrypt() cuts by these sizes, so the layout must change in both or stored values stop opening.
// A 5-byte text gives 33 bytes, which is 44 Base64 characters.
QByteArray encrypt(const QByteArray& key, const QByteArray& plain, const QByteArray& aad)
{
    // Drawn anew for each call, since GCM loses its protection when a nonce is used twice under
    // one key.
    QByteArray nonce(kNonceSize, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(nonce.data()), kNonceSize) != 1)
        throw SecretStoreError(QStringLiteral("não foi possível gerar números aleatórios"));
    Ctx ctx(EVP_CIPHER_CTX_new());
    if (!ctx)
        throw SecretStoreError(QStringLiteral("falha ao iniciar a cifra"));
    QByteArray out(plain.size() + kTagSize, Qt::Uninitialized);
    int len = 0;
    int total = 0;
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    // The order matters: the cipher is chosen first, then the nonce length, and only then are key
    // and nonce given. The update with a null output feeds the associated data, which is covered
    // by the tag but not stored, so decrypt() must be handed the same bytes.
    if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) != 1
        || EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, reinterpret_cast<const unsigned char*>(key.constData()),
                              reinterpret_cast<const unsigned char*>(nonce.constData())) != 1
        || EVP_EncryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char*>(aad.constData()),
                             int(aad.size())) != 1
        || EVP_EncryptUpdate(ctx.get(), o, &len, reinterpret_cast<const unsigned char*>(plain.constData()),
                             int(plain.size())) != 1)
        throw SecretStoreError(QStringLiteral("falha ao cifrar"));
    total = len;
    // In GCM this adds no bytes but completes the tag, so it has to come before the tag is
    // fetched.
    if (EVP_EncryptFinal_ex(ctx.get(), o + total, &len) != 1)
        throw SecretStoreError(QStringLiteral("falha ao cifrar"));
    total += len;
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, o + total) != 1)
        throw SecretStoreError(QStringLiteral("falha ao cifrar"));
    out.resize(total + kTagSize);
    return nonce + out;
}

QByteArray decrypt(const QByteArray& key, const QByteArray& blob, const QByteArray& aad)
{
    // Exactly 28 bytes is still valid: it is a sealed empty text.
    if (blob.size() < kNonceSize + kTagSize)
        throw SecretStoreError(QStringLiteral("segredo inválido"));
    const QByteArray nonce = blob.left(kNonceSize);
    const QByteArray body = blob.mid(kNonceSize, blob.size() - kNonceSize - kTagSize);
    // Not const, because the OpenSSL control call below takes a plain void pointer.
    QByteArray tag = blob.right(kTagSize);
    Ctx ctx(EVP_CIPHER_CTX_new());
    if (!ctx)
        throw SecretStoreError(QStringLiteral("falha ao iniciar a cifra"));
    QByteArray out(body.size() + 1, Qt::Uninitialized);
    int len = 0;
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) != 1
        || EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, reinterpret_cast<const unsigned char*>(key.constData()),
                              reinterpret_cast<const unsigned char*>(nonce.constData())) != 1
        || EVP_DecryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char*>(aad.constData()),
                             int(aad.size())) != 1
        || EVP_DecryptUpdate(ctx.get(), o, &len, reinterpret_cast<const unsigned char*>(body.constData()),
                             int(body.size())) != 1)
        throw SecretStoreError(QStringLiteral("segredo inválido"));
    int total = len;
    // The tag is checked only in the final step. Until then the bytes in out are unverified, so
    // they must not be used or returned before it succeeds; a wrong key, changed data or other
    // associated data all end here.
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) != 1
        || EVP_DecryptFinal_ex(ctx.get(), o + total, &len) != 1)
        throw SecretStoreError(QStringLiteral("segredo inválido ou alterado"));
    total += len;
    out.resize(total);
    return out;
}

// A missing file is an empty store, but one that cannot be read or parsed throws. Were it also
// taken as empty, the next set() would replace all stored secrets with a single one.
QJsonObject readStore(const QString& path)
{
    QFile f(path);
    if (!f.exists())
        return {};
    if (!f.open(QIODevice::ReadOnly))
        throw SecretStoreError(QStringLiteral("não foi possível ler o arquivo de segredos ") + path);
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll());
    if (!doc.isObject())
        throw SecretStoreError(QStringLiteral("arquivo de segredos inválido: ") + path);
    return doc.object();
}

void writeStore(const QString& path, const QJsonObject& o)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes to a temporary file and puts it in place at commit(), so a failure on the
    // way leaves the previous store intact.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw SecretStoreError(QStringLiteral("não foi possível gravar o arquivo de segredos ") + path);
    // Narrowed before the content is written, so the secrets are not in a file with wider
    // permissions even briefly.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write(QJsonDocument(o).toJson(QJsonDocument::Indented));
    // Also false when the write above failed, which is why that result is not tested on its own.
    if (!f.commit())
        throw SecretStoreError(QStringLiteral("não foi possível gravar o arquivo de segredos ") + path);
}

// The "secret:" prefix keeps named secrets apart from the "sealed:" texts of seal(): a value
// copied out of the store does not open through open(), even when purpose equals its name.
QByteArray nameAad(const QString& name)
{
    return QByteArrayLiteral("secret:") + name.toUtf8();
}

} // namespace

SecretStoreError::SecretStoreError(const QString& message)
    : std::runtime_error(message.toStdString())
{
}

// Made absolute here, so a later change of the working directory does not move the files.
SecretStore::SecretStore(const QString& keyFile, const QString& storeFile)
    : m_keyFile(QFileInfo(keyFile).absoluteFilePath())
    , m_storeFile(QFileInfo(storeFile).absoluteFilePath())
{
}

SecretStore SecretStore::fromIni(const IniFile& ini)
{
    const QString base = ini.path().isEmpty() ? QDir::currentPath() : QFileInfo(ini.path()).absolutePath();
    const QString s = QStringLiteral("Seguranca");
    // With the ini at /opt/app/config.ini, "segredos.dat" becomes /opt/app/segredos.dat, while an
    // absolute path stays as written.
    auto resolve = [&](const QString& value) {
        return QFileInfo(value).isRelative() ? QDir(base).filePath(value) : value;
    };
    return SecretStore(resolve(ini.readString(s, QStringLiteral("ArquivoChave"), QStringLiteral("quorvel.key"))),
                       resolve(ini.readString(s, QStringLiteral("ArquivoSegredos"), QStringLiteral("segredos.dat"))));
}

QByteArray SecretStore::key() const
{
    const QByteArray path = QFile::encodeName(m_keyFile);
    struct stat st {};
    if (::stat(path.constData(), &st) != 0) {
        // secrets sealed before need that key: a new one would never open
        // them, and the store would mix values under two keys
        if (QFileInfo::exists(m_storeFile))
            throw SecretStoreError(QStringLiteral("a chave ") + m_keyFile + QStringLiteral(" não foi encontrada, e os segredos de ")
                                   + m_storeFile + QStringLiteral(" foram cifrados com ela: restaure o arquivo da chave "
                                                                  "(Seguranca/ArquivoChave em config.ini)"));
        // first use: create the key, owner-only from the start
        QDir().mkpath(QFileInfo(m_keyFile).absolutePath());
        QByteArray k(kKeySize, Qt::Uninitialized);
        if (RAND_bytes(reinterpret_cast<unsigned char*>(k.data()), kKeySize) != 1)
            throw SecretStoreError(QStringLiteral("não foi possível gerar a chave"));
        // O_EXCL makes the creation fail when the file has appeared since the check above, so an
        // existing key is never overwritten.
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (fd >= 0) {
            const bool ok = ::write(fd, k.constData(), size_t(k.size())) == k.size();
            ::close(fd);
            if (!ok)
                throw SecretStoreError(QStringLiteral("não foi possível gravar a chave ") + m_keyFile);
            return k;
        }
        // EEXIST means another process created the key first. Its key is the one to use, and st is
        // filled again because the permission check below reads it.
        if (errno != EEXIST)
            throw SecretStoreError(QStringLiteral("não foi possível criar a chave ") + m_keyFile);
        if (::stat(path.constData(), &st) != 0)
            throw SecretStoreError(QStringLiteral("não foi possível ler a chave ") + m_keyFile);
    }
    // Any group or other bit refuses the key: 0600 and 0400 pass, 0640 does not.
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        throw SecretStoreError(QStringLiteral("a chave ") + m_keyFile
                               + QStringLiteral(" pode ser lida por outros usuários; permita o acesso só ao dono (chmod 600)"));
    QFile f(m_keyFile);
    if (!f.open(QIODevice::ReadOnly))
        throw SecretStoreError(QStringLiteral("não foi possível ler a chave ") + m_keyFile);
    const QByteArray k = f.readAll();
    // The file is raw bytes, so even a line break added by an editor (33 bytes) makes it invalid.
    if (k.size() != kKeySize)
        throw SecretStoreError(QStringLiteral("chave inválida: ") + m_keyFile);
    return k;
}

std::optional<QString> SecretStore::get(const QString& name) const
{
    const QJsonObject o = readStore(m_storeFile);
    const auto it = o.constFind(name);
    if (it == o.constEnd())
        return std::nullopt;
    // A JSON value that is not a string reads as empty text and fails the prefix test below.
    const QString text = it->toString();
    if (!text.startsWith(kPrefix))
        throw SecretStoreError(QStringLiteral("segredo inválido: ") + name);
    const QByteArray blob = QByteArray::fromBase64(text.mid(kPrefix.size()).toLatin1());
    // The key is asked for only once there is something to decrypt, so looking up an absent name
    // neither needs nor creates the key file.
    return QString::fromUtf8(decrypt(key(), blob, nameAad(name)));
}

void SecretStore::set(const QString& name, const QString& value)
{
    QJsonObject o = readStore(m_storeFile);
    // key() runs before the store is written. On first use the key file must exist before the
    // store does, as key() refuses to create one beside an existing store.
    o.insert(name, kPrefix + QString::fromLatin1(encrypt(key(), value.toUtf8(), nameAad(name)).toBase64()));
    writeStore(m_storeFile, o);
}

void SecretStore::remove(const QString& name)
{
    QJsonObject o = readStore(m_storeFile);
    // An absent name leaves the file untouched, and no store is created just to remove from it.
    if (!o.contains(name))
        return;
    o.remove(name);
    writeStore(m_storeFile, o);
}

bool SecretStore::contains(const QString& name) const
{
    // Looks at names only, without the key; true does not mean that get() can open the value.
    return readStore(m_storeFile).contains(name);
}

// The random nonce makes each result different, even for the same text and purpose, so sealed
// texts cannot be compared to find equal secrets.
QString SecretStore::seal(const QString& plain, const QString& purpose) const
{
    return kPrefix
        + QString::fromLatin1(encrypt(key(), plain.toUtf8(), QByteArrayLiteral("sealed:") + purpose.toUtf8()).toBase64());
}

QString SecretStore::open(const QString& sealed, const QString& purpose) const
{
    if (!sealed.startsWith(kPrefix))
        throw SecretStoreError(QStringLiteral("segredo inválido"));
    const QByteArray blob = QByteArray::fromBase64(sealed.mid(kPrefix.size()).toLatin1());
    return QString::fromUtf8(decrypt(key(), blob, QByteArrayLiteral("sealed:") + purpose.toUtf8()));
}
