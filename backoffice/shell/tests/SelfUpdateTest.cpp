// The self-update of the back office: the detached signature of the update
// file, and the check that starts the updater only for a newer signed copy.

#include "backoffice/shell/SelfUpdate.h"
#include "core/testing/ScriptedResponder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <gtest/gtest.h>

namespace {

// Owns one generated key: the destructor releases it, and EVP_PKEY_free accepts null, so a pair
// whose key was never made can also be destroyed. Pass it by reference, since a copy would hold
// the same raw pointer and free it a second time.
struct KeyPair {
    QByteArray publicPem;
    EVP_PKEY* key = nullptr;
    ~KeyPair() { EVP_PKEY_free(key); }
};

// Fills k in place and returns void because the ASSERT macros need a void function. k.key must
// still be null on entry, so that keygen allocates a new key rather than writing into an existing
// one.
void makeKey(KeyPair& k, int type)
{
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(type, nullptr);
    ASSERT_NE(ctx, nullptr);
    ASSERT_EQ(EVP_PKEY_keygen_init(ctx), 1);
    // Only RSA has a size to choose; Ed25519 keys are of fixed length and their context does not
    // take this setting.
    if (type == EVP_PKEY_RSA) {
        ASSERT_EQ(EVP_PKEY_CTX_set_rsa_keygen_bits(ctx, 2048), 1);
    }
    ASSERT_EQ(EVP_PKEY_keygen(ctx, &k.key), 1);
    EVP_PKEY_CTX_free(ctx);
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PUBKEY(bio, k.key);
    char* data = nullptr;
    // data points into the BIO's own buffer, so the bytes are copied into publicPem before
    // BIO_free releases it.
    const long n = BIO_get_mem_data(bio, &data);
    k.publicPem = QByteArray(data, int(n));
    BIO_free(bio);
}

QByteArray sign(const KeyPair& k, const QByteArray& data)
{
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    const bool ed = EVP_PKEY_get_base_id(k.key) == EVP_PKEY_ED25519;
    // Ed25519 does its own hashing and demands a null digest; RSA signs a SHA-256 digest.
    EVP_DigestSignInit(ctx, nullptr, ed ? nullptr : EVP_sha256(), nullptr, k.key);
    size_t len = 0;
    // With a null buffer this call signs nothing and only reports the room needed; the second call
    // writes the signature.
    EVP_DigestSign(ctx, nullptr, &len, reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size()));
    QByteArray sig(int(len), '\0');
    EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(sig.data()), &len, reinterpret_cast<const unsigned char*>(data.constData()),
                   size_t(data.size()));
    // The first length is an upper bound, so the array is cut to what was really written: 64 bytes
    // for Ed25519, 256 for a 2048-bit RSA key.
    sig.resize(int(len));
    EVP_MD_CTX_free(ctx);
    return sig;
}

} // namespace

TEST(UpdateSignature, VerifiesOnlyTheSignedBytesWithTheRightKey)
{
    for (int type : {EVP_PKEY_ED25519, EVP_PKEY_RSA}) {
        KeyPair k, other;
        makeKey(k, type);
        // The second pair is of the same type, so a rejection with it comes from the wrong key and
        // not from a different algorithm.
        makeKey(other, type);
        // The literal is split because E and F are hex digits and would be read as part of the
        // \x7f escape. The length is 1 + 19 = 20 bytes.
        const QByteArray program("\x7f" "ELF the new program", 20);
        const QByteArray sig = sign(k, program);
        EXPECT_TRUE(selfupdate::VerifyDetachedSignature(program, sig, k.publicPem)) << type;
        QByteArray tampered = program;
        // Index 5 is the 't' of "the"; one byte changes while the length stays 20.
        tampered[5] = 'X';
        EXPECT_FALSE(selfupdate::VerifyDetachedSignature(tampered, sig, k.publicPem)) << type;
        EXPECT_FALSE(selfupdate::VerifyDetachedSignature(program, sig, other.publicPem)) << type;
        EXPECT_FALSE(selfupdate::VerifyDetachedSignature(program, QByteArray(), k.publicPem)) << type;
        EXPECT_FALSE(selfupdate::VerifyDetachedSignature(program, sig, QByteArray("not a key"))) << type;
    }
}

namespace {

void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

// Opened ReadWrite because setFileTime needs an open file and this mode keeps the content. Call it
// after writeFile, which moves the date to the present.
void setDate(const QString& path, const QDateTime& when)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

} // namespace

// One scenario in which the steps build on each other: the files, the dates and the recorded
// messages carry over, so the order of the calls matters.
TEST(SelfUpdateCheck, StartsTheUpdaterOnlyForANewerSignedCopy)
{
    ScopedResponder responder;
    QTemporaryDir program, update;
    const QString exe = QDir(program.path()).filePath(QStringLiteral("marlune"));
    const QString copy = QDir(update.path()).filePath(QStringLiteral("marlune"));
    const QString keyFile = QDir(program.path()).filePath(QStringLiteral("atualizacao.pem"));
    KeyPair k;
    makeKey(k, EVP_PKEY_ED25519);
    writeFile(keyFile, k.publicPem);
    writeFile(exe, "old program");
    const QByteArray fresh("new program");
    writeFile(copy, fresh);
    const QDateTime t0 = QDateTime::currentDateTime().addDays(-1);
    setDate(exe, t0);
    setDate(copy, t0);

    QStringList started;
    int ended = 0;
    selfupdate::Environment env;
    env.executable = exe;
    env.updateFolder = update.path();
    env.programFolder = program.path();
    env.publicKey = keyFile;
    // Stands in for launching a process: it records the program and its arguments as one line and
    // reports success. Copies of env keep the same references, so started and ended count over the
    // whole test.
    env.start = [&](const QString& p, const QStringList& a) {
        started << p + QLatin1Char(' ') + a.join(QLatin1Char(' '));
        return true;
    };
    env.end = [&] { ++ended; };

    // the same file date, and an empty update folder: nothing happens
    EXPECT_EQ(selfupdate::CheckForNewerExecutable(env), selfupdate::Outcome::NoUpdate);
    selfupdate::Environment noFolder = env;
    noFolder.updateFolder.clear();
    // The copy is now a minute newer than the program, so the empty folder alone accounts for
    // NoUpdate here, and the next call with env finds an update.
    setDate(copy, t0.addSecs(60));
    EXPECT_EQ(selfupdate::CheckForNewerExecutable(noFolder), selfupdate::Outcome::NoUpdate);
    EXPECT_TRUE(responder->shown().isEmpty());

    // newer, but no updater in the program's folder
    EXPECT_EQ(selfupdate::CheckForNewerExecutable(env), selfupdate::Outcome::UpdaterMissing);
    EXPECT_EQ(responder->texts(), (QStringList{QStringLiteral("Sistema detectou uma nova versão disponível. Aguarde o final da Atualização..."),
                                               QStringLiteral("Atualização não pode ser inicializada devido a falta do aplicativo Renovex.Exe")}));
    EXPECT_EQ(responder->shown().first().caption, selfupdate::kCaption);
    // the touch program's texts are English, and a missing updater is its failed start
    selfupdate::Environment touch = env;
    touch.texts = selfupdate::Texts::English();
    EXPECT_EQ(selfupdate::CheckForNewerExecutable(touch), selfupdate::Outcome::UpdaterMissing);
    // The responder keeps earlier messages: two in Portuguese, then two in English at indexes 2
    // and 3.
    ASSERT_EQ(responder->shown().size(), 4);
    EXPECT_EQ(responder->shown().at(2).text, QStringLiteral("System detected a new version available. Wait for the end of the Update ... "));
    EXPECT_EQ(responder->shown().at(2).caption, QStringLiteral(" System Update "));
    EXPECT_EQ(responder->shown().at(3).text, QStringLiteral("An error occurred while trying to start update"));
    EXPECT_EQ(responder->shown().at(3).caption, QStringLiteral("System update"));

    // an updater, but no signature or a signature of other bytes: refused, nothing started
    writeFile(QDir(program.path()).filePath(QStringLiteral("renovex")), "#!/bin/sh\n");
    EXPECT_EQ(selfupdate::CheckForNewerExecutable(env), selfupdate::Outcome::Refused);
    // Made with the right key over different bytes, so the refusal depends on the content and not
    // on a missing signature file.
    writeFile(copy + QStringLiteral(".sig"), sign(k, QByteArray("other bytes")));
    setDate(copy, t0.addSecs(60));
    EXPECT_EQ(selfupdate::CheckForNewerExecutable(env), selfupdate::Outcome::Refused);
    EXPECT_EQ(responder->lastText(), QStringLiteral("Ocorreu um erro ao tentar iniciar atualização"));
    EXPECT_FALSE(QFile::exists(exe + QStringLiteral("Novo")));
    EXPECT_TRUE(started.isEmpty());

    // signed: the copy sits beside the program and the updater gets its path
    writeFile(copy + QStringLiteral(".sig"), sign(k, fresh));
    setDate(copy, t0.addSecs(60));
    EXPECT_EQ(selfupdate::CheckForNewerExecutable(env), selfupdate::Outcome::Started);
    QFile novo(exe + QStringLiteral("Novo"));
    ASSERT_TRUE(novo.open(QIODevice::ReadOnly));
    EXPECT_EQ(novo.readAll(), fresh);
    // The argument is the path of the installed program, not of the "Novo" copy. Comparing the
    // whole list also shows that no earlier step started anything.
    EXPECT_EQ(started, QStringList{QDir(program.path()).filePath(QStringLiteral("renovex")) + QLatin1Char(' ') + exe});
    EXPECT_EQ(ended, 1);
}
