#pragma once
// The SPED generator's XML import: a folder of supplier NF-e (purchase notes
// of status 3 with their items, the supplier and the carrier), received CT-e
// (tbFiscalCTe and the carrier) or NF-e whose recipients become customers.
// A document already in the database is skipped, so importing a folder twice
// creates nothing new; each file is imported in one transaction of its own.

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fscNFe { class TNFe; }
namespace fscteCTe { class TCTe; }

namespace fscNFe { class TDetCollectionItem; }
class Money;

namespace spedapp {

class SupplierNoteTrust;
struct NoteTrust;

// The ICMS rate a purchase item keeps: its rate under situation 00,
// otherwise its exempted ICMS over its value (0 without a value).
Money PurchaseItemIcmsRate(const fscNFe::TDetCollectionItem& item);

enum class ImportKind { None = -1, PurchaseNFe = 0, CTe = 1, Customer = 2 };

class XmlImport {
public:
    explicit XmlImport(QSqlDatabase db);
    ~XmlImport();

    void SetKind(ImportKind kind) { m_kind = kind; }
    ImportKind Kind() const { return m_kind; }

    // Every "*.xml" file of the folder (hidden files skipped), in name order;
    // progress(done, total) after each. The number of files read. A file that
    // cannot be read, or a database error, raises and stops the loop; the
    // files before it stay imported.
    //
    // A supplier NF-e is judged by the supplier-XML importer's routine
    // (SupplierNoteTrust::Check: its signature and its authorisation): one
    // it does not believe waits until the folder's other files are done;
    // then the ones waiting are listed with their reasons and each is taken
    // only when the user confirms it, its purchase note marked. A received
    // CT-e is judged by its signatures the same way (the carrier's, SEFAZ's
    // protocol): one not believed is listed and asked about likewise.
    // Whoever can write a file in the folder would otherwise choose the
    // freight credits the month's file declares.
    int ImportFolder(const QString& folder, const std::function<void(int, int)>& progress = {});
    // One file by the chosen kind; true when something was inserted (a
    // supplier NF-e not believed: when the user confirmed it).
    bool ImportarDocumentoXML(const QString& file);
    // The supplier notes' judge (the tests give its verifier their own test
    // authority).
    SupplierNoteTrust& Trust();

    bool PurchaseNoteExists(const fscNFe::TNFe& nfe);
    bool CTeExists(const fscteCTe::TCTe& cte);
    // The note's issuer as a supplier and its carrier, each when new (the
    // supplier-XML importer registers them the same way).
    void RegisterSupplier(const fscNFe::TNFe& nfe);
    void RegisterCarrierOfNFe(const fscNFe::TNFe& nfe);

private:
    // A supplier NF-e or a carrier's CT-e the routine does not believe, as
    // it was read.
    struct Doubtful {
        QString file;
        std::string xml;
        std::unique_ptr<NoteTrust> trust;
    };
    // One file; a supplier NF-e not believed goes to `doubtful`.
    bool importFile(const QString& file, std::vector<Doubtful>& doubtful);
    // The notes not believed, listed, each taken when the user confirms it;
    // the number taken.
    int takeDoubtful(std::vector<Doubtful>& doubtful);
    bool importPurchase(const fscNFe::TNFe& nfe, const NoteTrust* kept = nullptr);
    bool importCTe(const fscteCTe::TCTe& cte);
    // The CT-e in a transaction of its own, unless another workstation
    // stored it meanwhile; true when stored.
    bool storeCTe(const fscteCTe::TCTe& cte);
    bool registerCustomer(const fscNFe::TNFe& nfe);
    void registerCarrierOfCTe(const fscteCTe::TCTe& cte);
    QString nextCode(const QString& table, const QString& column, int width, const QString& where = {},
                     const QVariantList& params = {});

    QSqlDatabase m_db;
    ImportKind m_kind = ImportKind::None;
    std::unique_ptr<SupplierNoteTrust> m_trust;
};

} // namespace spedapp
