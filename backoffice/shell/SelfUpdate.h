#pragma once
// The check for a newer executable, run each time the main window becomes
// active. The update folder is the parameter GeralAtualizaExePathServer; a
// newer copy of this program's file there is copied beside the program with
// the suffix "Novo", and the updater Renovex of the program's folder is
// started with the program's path to put it in place.
//
// Nothing copied is started unless its detached signature (the copy's file
// name + ".sig" in the update folder) verifies against the public key named
// by config.ini, section Atualizacao, key ChavePublica (a PEM file, relative
// to the folder of config.ini).

#include <QString>

#include <functional>

namespace selfupdate {

// True when the signature (raw bytes) of the data verifies against the PEM
// public key: Ed25519 over the data, or RSA / EC over its SHA-256 digest.
bool VerifyDetachedSignature(const QByteArray& data, const QByteArray& signature, const QByteArray& publicKeyPem);
bool VerifyFileSignature(const QString& file, const QString& signatureFile, const QString& publicKeyFile);

// The public key file the settings name (empty when none).
QString PublicKeyPath();

// The messages of the check, with their box captions. The touch program
// speaks English and names no missing updater: its failed start says so.
struct Texts {
    QString caption;
    QString updating;
    QString updaterMissing;   // empty: a missing updater is a failed start
    QString failed;
    QString failedCaption;
    static Texts Portuguese();
    static Texts English();
};

struct Environment {
    QString executable;      // the running program's full path
    QString updateFolder;    // GeralAtualizaExePathServer
    QString programFolder;
    QString publicKey;       // PEM file
    // Starts the updater with its arguments; false when it did not start.
    std::function<bool(const QString& program, const QStringList& args)> start;
    // Ends the program after the updater has started.
    std::function<void()> end;
    // Repaints the main window and waits before the updater starts.
    std::function<void()> pause;
    Texts texts = Texts::Portuguese();
};

enum class Outcome { NoUpdate, Started, UpdaterMissing, Refused, Failed };

// The running program's environment: its file and folder, the update
// folder given, the public key of the settings, the updater started
// detached with its argument list.
Environment ProgramEnvironment(const QString& updateFolder, std::function<void()> pause, std::function<void()> end);

// TfrmMenu.CheckForNewerExecutable.
Outcome CheckForNewerExecutable(const Environment& env);

inline const QString kCaption = QStringLiteral("Atualização de Sistema");

} // namespace selfupdate
