#pragma once
// The secret store: secrets the programs must read back (the database
// password, certificate, CSC, MF-e activation code, FTP, SMTP and proxy
// passwords) are kept encrypted with AES-256-GCM under a key file that lives
// outside the database with owner-only permissions.
//
//  - The key file (32 random bytes) is created on first use with mode 0600;
//    a key file readable by group or others is refused, and so is a missing
//    key when the store file already exists (its values need that key).
//  - Named secrets live in a store file beside it, each value sealed with
//    its own random nonce and its name as associated data, so a value copied
//    under another name does not open.
//  - seal()/open() give the same protection to secrets kept elsewhere (a
//    column of the database): the stored text starts with "v1:".
//
// Paths come from config.ini, section Seguranca: ArquivoChave (default
// "quorvel.key") and ArquivoSegredos (default "segredos.dat"), relative to
// the folder of config.ini. Secret values are never logged nor shown.

#include <QString>

#include <optional>
#include <stdexcept>

class IniFile;

class SecretStoreError : public std::runtime_error {
public:
    explicit SecretStoreError(const QString& message);
};

class SecretStore {
public:
    SecretStore(const QString& keyFile, const QString& storeFile);
    // Paths from the Seguranca section of the ini (relative to its folder).
    static SecretStore fromIni(const IniFile& ini);

    QString keyFile() const { return m_keyFile; }
    QString storeFile() const { return m_storeFile; }

    // Named secrets of the store file.
    std::optional<QString> get(const QString& name) const;
    void set(const QString& name, const QString& value);
    void remove(const QString& name);
    bool contains(const QString& name) const;

    // Sealed text for a secret kept elsewhere; purpose binds it to its use.
    QString seal(const QString& plain, const QString& purpose) const;
    // Throws SecretStoreError when the text was altered or sealed for
    // another purpose or under another key.
    QString open(const QString& sealed, const QString& purpose) const;

    // Names the suite uses.
    static QString databasePasswordName() { return QStringLiteral("database.password"); }
    static QString databaseDefaultPasswordName() { return QStringLiteral("database.defaultPassword"); }
    static QString supportSecretName() { return QStringLiteral("support.dailySecret"); }

private:
    QByteArray key() const;   // creates the key file on first use
    QString m_keyFile;
    QString m_storeFile;
};
