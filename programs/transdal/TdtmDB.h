#pragma once
// The data-movement program's settings and services: its part of
// config.ini, the database the runs use, the FTP upload (libcurl; FTPS when
// the settings ask, the password from the secret store), the wait for a
// file, the trade name of a company and the schedule rows.

#include "programs/transdal/Package.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <functional>

class IniFile;

namespace transdal {

struct FtpSettings {
    QString host;
    QString user;
    QString password;   // read from the secret store, never from the ini
    int port = 21;
    bool tls = true;    // explicit FTPS (AUTH TLS), certificate verified
};

struct Settings {
    QString ownCode = QStringLiteral("0000");
    int copies = 1;
    QString outputFolder;
    FtpSettings ftp;
    // What this store takes from other stores' packages: the users group
    // (senhas, perfis) only with aceitausuarios=1, and a user or profile
    // with every right (profile "000", or every right ticked) only with
    // aceitaadministradores=1 as well.
    bool acceptUsers = false;
    bool acceptAdministrators = false;

    // [datamovconfig] codloj, qtdcopias, dirsaida, ftphost, ftpuser,
    // ftptls (1 when missing), ftpporta, aceitausuarios,
    // aceitaadministradores; the password from the secret store under
    // ftpPasswordName() (an ftppassword left in the ini is not read).
    static Settings read(const IniFile& ini, const QString& ftpPassword);
    // A server chosen at start-up from the local list gives the own company
    // code: its branch as four digits ("7" is "0007"); none keeps codloj's.
    void takeChosenServer(const QString& branch);
    // The output folder when dirsaida gives none: the program's folder,
    // "transdal-arquivos", under the workstation's data folder.
    static QString defaultOutputFolder();
    static QString ftpPasswordName() { return QStringLiteral("transdal.ftpPassword"); }
    // The chain's package key, the same on every store.
    static QString chainKeyName() { return QStringLiteral("transdal.chaveRede"); }
};

class TdtmDB {
public:
    TdtmDB(QSqlDatabase db, Settings settings);

    QSqlDatabase db() const { return m_db; }
    const Settings& settings() const { return m_settings; }
    Settings& settings() { return m_settings; }
    QString ownCode() const { return m_settings.ownCode; }

    // Company code of the central store ("00" + IdCentralTransdal).
    QString centralCode;
    bool permiteSobrescreverVendaCentral = false;
    bool permiteSobrescreverProdutoCentral = false;
    QString idEstoqueAcabado;
    // Pause between two attempts of an upload or download.
    int retryPauseMs = 1000;
    // The key every package is signed and checked with (secret store,
    // Settings::chainKeyName()); empty refuses every export and import.
    QByteArray chainKey;

    // Error rows (tbLogError through the system's writer) and audit rows.
    std::function<void(const QString& user, const QString& message)> errorLog;
    std::function<void(const QString& user, const QString& operation)> systemLog;
    // Status text of the console; empty hides it (with the progress bar,
    // set back to 0).
    std::function<void(const QString& text)> status;
    // Moves the console's progress bar on by the step (of its 1000).
    std::function<void(int step)> progress;
    // The console's start and end notices of a run (a tray balloon, or the
    // status line where no tray exists).
    std::function<void(const QString& text)> notice;
    // The import's origin, destination and period lines of the console;
    // all three empty hide them.
    std::function<void(const QString& origin, const QString& destination, const QString& period)> importLabels;
    // The runs' notices in English (GeralPadraoConfigWin on).
    bool english = false;

    // Uploads a local file under remoteName into the FTP account's folder;
    // throws std::runtime_error with curl's text on failure.
    void EnviarArquivo(const QString& localPath, const QString& remoteName) const;
    // The FTP account's file names, and a download into localPath.
    QStringList ListarFtp() const;
    void BaixarArquivo(const QString& remoteName, const QString& localPath) const;
    void ApagarFtp(const QString& remoteName) const;
    // Waits until path can be opened for writing (at most timeoutMs).
    static bool AguardarArquivo(const QString& path, int timeoutMs = 60000);
    QString NomeFantasia(const QString& companyCode) const;
    void ExcluirAgendamento(int idagd) const;
    void MarcarConcluido(int idagd) const;
    void LogTransdal(const QString& operac) const;
    void setStatus(const QString& text) const;
    void advance(int step) const;
    void notify(const QString& text) const;
    // The notice in the language the parameter chose.
    void notify(const QString& portuguese, const QString& english) const;
    void setImportLabels(const QString& origin, const QString& destination, const QString& period) const;
    void writeError(const QString& user, const QString& message) const;
    // "FTP sem criptografia" in the status and the log when plain FTP is set.
    void warnPlainFtp() const;

private:
    QSqlDatabase m_db;
    Settings m_settings;
};

} // namespace transdal
