#pragma once
// The export run (TExportaTabelas) and the import run (TImportaTabelas).

#include "programs/transdal/Package.h"
#include "programs/transdal/TdtmDB.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace transdal {

struct ExportRequest {
    QDateTime start;
    QDateTime end;               // the run selects up to end + 1 day (stock movements + 2 days)
    QString origin;
    QString destination;         // "000X": every other company
    QString user;
    GroupFlags flags{};
    QString outputFolder;
    int sendMode = 0;            // 1: upload after packing
    bool quietStart = false;     // no start notice (the console's own exports)
    int scheduleId = -1;
};

class TExportaTabelas {
public:
    // Runs the whole export; throws on a failed query or file operation.
    TExportaTabelas(TdtmDB& dm, const ExportRequest& request);
    const QStringList& packages() const { return m_packages; }
    const QString& groupsText() const { return m_groups; }

private:
    void ExportarTabelas(const QString& destination);
    void exportGroup(int group, const QString& folder, const QString& destination);
    TdtmDB& m_dm;
    ExportRequest m_r;
    QStringList m_packages;
    QString m_groups;
};

struct ImportRequest {
    QString path;                // single file or folder
    QString firstCode;           // receiving store
    QString secondCode;          // sending store, "000X": any
    QString user;
    int connection = 0;          // 1: FTP, 0: local
    bool interactive = false;
    bool folderMode = false;
    int scheduleId = -1;
    QString programFolder;       // unpack and download folder
};

class TImportaTabelas {
public:
    // Runs the import; errors are written as error rows and reported through
    // error(), never thrown.
    TImportaTabelas(TdtmDB& dm, const ImportRequest& request);
    // Imports one package in one transaction: a refused package, an unsafe
    // entry name, an unknown table or column, or a failing row leaves the
    // database as it was. Throws PackageError / db::Error.
    void ImportarPacote(const QString& packagePath);

    const QString& error() const { return m_error; }
    const QString& summary() const { return m_summary; }
    int imported() const { return m_imported; }

private:
    void ReceberArquivos();
    // The group's files into their tables; package names the package in
    // the refusals.
    void importGroup(int group, const QString& folder, const Manifest& m, const QString& package);
    TdtmDB& m_dm;
    ImportRequest m_r;
    QString m_error;
    QString m_summary;
    QString m_groups;
    // the manifest of the last package unpacked
    std::optional<Manifest> m_lastManifest;
    int m_imported = 0;
};

// The completion summary of a manifest ("Origem: 0001\r\nVendas\r\n...").
QString importSummary(const Manifest& m);

} // namespace transdal
