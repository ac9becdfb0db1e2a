#pragma once
// The console's rules: the fixed sends of the central and the branches, the
// checks of a package chosen for import, and the export loop over copies
// and destinations.

#include "programs/transdal/Package.h"
#include "programs/transdal/TdtmDB.h"

#include <QDateTime>
#include <QStringList>

namespace transdal {

class Console {
public:
    explicit Console(TdtmDB& dm) : m_dm(dm) {}

    bool isCentral() const { return m_dm.ownCode() == m_dm.centralCode; }
    // Groups a branch cannot send (products, carriers, staff, users,
    // companies, suppliers).
    static bool disabledAtBranch(int group);
    static QString caption(int group);

    // "Operação disponível apenas para central" when this store is a branch.
    QString centralOnlyRefusal() const;
    // Empty when the package may be imported here; else the refusal text.
    QString importRefusal(const QString& packageFileName) const;
    // The file dialog's filter.
    QString importFilter() const;

    // One export per copy and destination; returns the packages built.
    QStringList exportTo(const QStringList& destinations, const GroupFlags& flags, const QDateTime& start, const QDateTime& end,
                         const QString& user, bool upload);
    // "Enviar para Filiais" (central) and "Enviar P/ Central" (branch).
    QStringList sendToBranches(const QDateTime& start, const QDateTime& end, const QString& user);
    QStringList sendToCentral(const QDateTime& start, const QDateTime& end, const QString& user);
    // The FTP account's packages for this store, sorted.
    QStringList receivable(const QString& user);
    // The download dialog's run: each name downloaded into programFolder,
    // deleted on the server and imported, in the order given. Returns the
    // error texts of the imports that failed.
    QStringList downloadAndImport(const QStringList& names, const QString& user, const QString& programFolder);

private:
    TdtmDB& m_dm;
};

} // namespace transdal
