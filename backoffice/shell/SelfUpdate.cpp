/*
 * Replaces the running program with a newer copy from the update folder. CheckForNewerExecutable
 * compares file times, copies the newer file beside the program, verifies that copy's signature
 * and only then starts the updater. Paths, texts and the start, pause and end steps come in
 * through Environment, so the check itself knows nothing of the main window. Once an update is
 * found, a missing updater, a refused signature or a standard exception ends in a message and its
 * own Outcome.
 */
#include "backoffice/shell/SelfUpdate.h"

#include "core/AppPaths.h"
#include "core/IniFile.h"
#include "core/TNucleo.h"
#include "core/TWinini.h"
#include "core/Tmsn.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace selfupdate {

bool VerifyDetachedSignature(const QByteArray& data, const QByteArray& signature, const QByteArray& publicKeyPem)
{
    if (signature.isEmpty() || publicKeyPem.isEmpty())
        return false;
    // The BIO reads straight from publicKeyPem's buffer without copying it, so the array must
    // outlive the BIO.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(publicKeyPem.constData(), int(publicKeyPem.size())), BIO_free);
    if (!bio)
        return false;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr),
                                                             EVP_PKEY_free);
    if (!key)
        return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!ctx)
        return false;
    const int id = EVP_PKEY_get_base_id(key.get());
    const bool oneShot = id == EVP_PKEY_ED25519 || id == EVP_PKEY_ED448;
    // Ed25519 and Ed448 hash internally, and OpenSSL rejects an explicit digest for them; other
    // key types get SHA-256. Both kinds then go through the single EVP_DigestVerify call, since
    // the Ed keys do not support piecewise updates.
    const EVP_MD* md = oneShot ? nullptr : EVP_sha256();
    if (EVP_DigestVerifyInit(ctx.get(), nullptr, md, nullptr, key.get()) != 1)
        return false;
    const int rc = EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.constData()), size_t(signature.size()),
                                    reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size()));
    // OpenSSL returns 0 for a mismatch and may return a negative value for other errors, so only 1
    // counts; a plain conversion to bool would accept the errors.
    return rc == 1;
}

namespace {
// The flag tells a file that could not be opened from one that is empty, as both give an empty
// array.
QByteArray readAll(const QString& path, bool& ok)
{
    QFile f(path);
    ok = f.open(QIODevice::ReadOnly);
    return ok ? f.readAll() : QByteArray();
}
} // namespace

bool VerifyFileSignature(const QString& file, const QString& signatureFile, const QString& publicKeyFile)
{
    bool a = false, b = false, c = false;
    const QByteArray data = readAll(file, a);
    const QByteArray sig = readAll(signatureFile, b);
    const QByteArray key = readAll(publicKeyFile, c);
    return a && b && c && VerifyDetachedSignature(data, sig, key);
}

QString PublicKeyPath()
{
    const QString ini = TWinini::ResolveIniPath(QStringLiteral("config.ini"));
    const IniFile f(ini);
    const QString key = f.readString(QStringLiteral("Atualizacao"), QStringLiteral("ChavePublica")).trimmed();
    if (key.isEmpty())
        return QString();
    // An absolute key path passes through unchanged; a relative one is joined to the ini's folder:
    // "keys/up.pem" beside /opt/app/config.ini gives /opt/app/keys/up.pem.
    return QDir(QFileInfo(ini).absolutePath()).absoluteFilePath(key);
}

Texts Texts::Portuguese()
{
    // Values are matched to the fields of Texts by position; all are QString, so swapping two
    // still compiles but shows the wrong message.
    return {kCaption, QStringLiteral("Sistema detectou uma nova versão disponível. Aguarde o final da Atualização..."),
            QStringLiteral("Atualização não pode ser inicializada devido a falta do aplicativo Renovex.Exe"),
            QStringLiteral("Ocorreu um erro ao tentar iniciar atualização"), kCaption};
}

Texts Texts::English()
{
    return {QStringLiteral(" System Update "),
            QStringLiteral("System detected a new version available. Wait for the end of the Update ... "), QString(),
            QStringLiteral("An error occurred while trying to start update"), QStringLiteral("System update")};
}

namespace {
// Uses the core object's message service when there is one, otherwise a temporary Tmsn, so the
// check can also report without a TNucleo.
void message(int kind, const QString& text, const QString& caption)
{
    if (TNucleo* n = TNucleo::instance()) {
        n->msn().ShowMessage(0, text, kind, caption);
        return;
    }
    Tmsn(nullptr).ShowMessage(0, text, kind, caption);
}
} // namespace

// Leaves the texts at their Portuguese default; a caller wanting others replaces them in the
// returned value.
Environment ProgramEnvironment(const QString& updateFolder, std::function<void()> pause, std::function<void()> end)
{
    Environment env;
    env.executable = QCoreApplication::applicationFilePath();
    env.updateFolder = updateFolder;
    env.programFolder = apppaths::programFolder();
    env.publicKey = PublicKeyPath();
    env.start = [](const QString& program, const QStringList& a) { return QProcess::startDetached(program, a); };
    env.pause = std::move(pause);
    env.end = std::move(end);
    return env;
}

Outcome CheckForNewerExecutable(const Environment& env)
{
    const QFileInfo local(env.executable);
    const QString copy = QDir(env.updateFolder).filePath(local.fileName());
    const QFileInfo update(copy);
    // The blank folder is tested because an empty path would make QDir look in the current
    // directory. The time must be strictly later: a copy with the same time as the running file is
    // no update.
    if (env.updateFolder.trimmed().isEmpty() || !update.exists() || !(update.lastModified() > local.lastModified()))
        return Outcome::NoUpdate;
    try {
        const Texts& t = env.texts;
        message(2, t.updating, t.caption);
        // Looked up before anything is copied, so a missing updater leaves no new file behind.
        const QString updater = apppaths::findCaseInsensitive(env.programFolder, QStringLiteral("renovex"));
        if (!QFileInfo::exists(updater)) {
            message(6, t.updaterMissing.isEmpty() ? t.failed : t.updaterMissing,
                    t.updaterMissing.isEmpty() ? t.failedCaption : t.caption);
            return Outcome::UpdaterMissing;
        }
        const QString novo = local.absoluteFilePath() + QStringLiteral("Novo");
        // QFile::copy does not overwrite, so a file left by an earlier attempt would make every
        // later copy fail. For app.exe the name is app.exeNovo.
        QFile::remove(novo);
        if (!QFile::copy(copy, novo))
            throw std::runtime_error("copy");
        // the copy itself is checked, so the file started is the file verified
        if (env.publicKey.isEmpty() || !VerifyFileSignature(novo, copy + QStringLiteral(".sig"), env.publicKey)) {
            // A missing key setting is refused just like a bad signature, and the refused copy is
            // deleted rather than left beside the program.
            QFile::remove(novo);
            message(6, env.texts.failed, env.texts.failedCaption);
            return Outcome::Refused;
        }
        // Adds the owner's execute right to those the copy already has; it is given only after the
        // signature has verified.
        QFile(novo).setPermissions(QFile(novo).permissions() | QFileDevice::ExeOwner);
        if (env.pause)
            env.pause();
        // Only the program's own path is passed, without the suffix. The program is ended below
        // only if this start succeeds, so a failed start leaves it running.
        if (!env.start(updater, {local.absoluteFilePath()}))
            throw std::runtime_error("start");
        if (env.end)
            env.end();
        return Outcome::Started;
    } catch (const std::exception&) {
        // The exception's text is not shown; it only leads here. The texts are read from env again
        // because t belongs to the try block.
        message(6, env.texts.failed, env.texts.failedCaption);
        return Outcome::Failed;
    }
}

} // namespace selfupdate
