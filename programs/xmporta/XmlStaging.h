#pragma once
// xmporta's rules: a supplier's NF-e becomes staging rows (ProdutoImportarXML,
// one per item, keyed by the item number), each matched to the catalogue by
// its bar code or by what this supplier sold before (tbProdutoFornecedor),
// or given new internal numbers; the rows are priced with the note's cost
// factor and edited on the screen; "Salvar" creates the missing models,
// products and stock rows and writes the purchase note (status 3) once.
//
// The screen's price edits go through SetValue, which keeps unit prices and
// margin consistent as the staging table's own rules: a box quantity
// recomputes the unit prices, a sale price recomputes the whole-number
// margin over the unit cost.

#include "core/Money.h"
#include "programs/livrofix/SupplierNoteTrust.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <QSqlRecord>

#include <memory>
#include <optional>

namespace fscNFe { class TNFe; }
namespace FscNFe { class TFscNFe; }
namespace FscDFeSSL { class ICPBrasilTrust; }

namespace xmporta {

namespace texts {
inline const QString AlreadyImported = QStringLiteral("NOTA JÁ IMPORTADA");
inline const QString NoNote = QStringLiteral("Nenhuma nota fiscal selecionada!");
inline const QString NotInserted = QStringLiteral("NOTA NÃO INSERIDA:");
inline const QString Inserted = QStringLiteral("NOTA INSERIDA:");
inline const QString StoreMissing = QStringLiteral("EMPRESA DESTINATÁRIA NÃO CADASTRADA");
inline const QString InvalidProduct = QStringLiteral("Informações inválidas do produto ");
inline const QString ProductInNote = QStringLiteral("Produto já existe na nota!");
inline const QString NoConnection = QStringLiteral("XMPORTA não conseguiu se conectar ao SQL Server.");
// the supplier-note judge's, which the SPED generator's import shares
inline const QString& Unverified = spedapp::trusttexts::Unverified;
inline const QString& KeepUnverified = spedapp::trusttexts::KeepUnverified;
inline const QString& UnverifiedMark = spedapp::trusttexts::UnverifiedMark;
inline const QString& AuthorisationUnverified = spedapp::trusttexts::AuthorisationUnverified;
} // namespace texts

// Amounts as the importer reads and shows them: "." as the decimal point.
std::optional<Money> ParseAmount(const QString& text);
QString FormatAmount(Money value, QStringView mask);

// The note's header as the screen shows it.
struct NoteHeader {
    QString recipient;   // the company's name in Empresas
    QString recipientTaxId;
    QString supplier;    // the issuer's trade name
    QString carrier;
    QString issued;      // dd/mm/yyyy
};

struct SaveResult {
    int created = 0;       // new products
    int incomplete = 0;    // rows left out
    bool noteWritten = false;
};

class XmlStaging {
public:
    // clothing: the clothing edition (config.ini MARLUNE/PRODUTO non-zero).
    // station: the workstation whose staging rows these are (the rows of
    // ProdutoImportarXML carry it in Estacao, so that importers on several
    // computers each keep their own note); by default this computer's
    // workstation name.
    XmlStaging(QSqlDatabase db, bool clothing);
    XmlStaging(QSqlDatabase db, bool clothing, const QString& station);
    ~XmlStaging();

    bool Clothing() const { return m_clothing; }
    QSqlDatabase Database() const { return m_db; }
    const QString& StoreCode() const { return m_store; }
    const NoteHeader& Header() const { return m_header; }
    const QString& FilePath() const { return m_file; }

    // Empties the workstation's staging rows (at start-up and before each
    // load).
    void ClearStagingTable();

    // The grid's rows in item order: the staging columns of the screen and
    // Cadastro, the catalogue code when the row is registered. onlyRegistered
    // and onlyNew filter them; both or neither: every row.
    static const QStringList& ListColumns();
    QList<QSqlRecord> ListRows(bool onlyRegistered, bool onlyNew);

    // "Buscar Nota ": reads the file (at most dfe::kXmlFileLimit bytes)
    // through the NF-e reader (a file that is not an NF-e 4.00 of the NF-e
    // namespace, hostile XML or an item of negative quantity or value raises
    // and nothing is staged); a note with a doubt (CheckNote) is kept only
    // when the user says so, and its purchase note is marked
    // (spedapp::SupplierNoteTrust::MarkPurchaseNote: InfAdicional5
    // "XML NÃO VERIFICADO: ...", AutorizacaoXml "AUTORIZAÇÃO NÃO
    // VERIFICADA: ..." while SEFAZ has not confirmed it); warns
    // "NOTA JÁ IMPORTADA" when the note was written before and stages its
    // items; false when the recipient is no company (warning shown, no rows).
    bool LoadNote(const QString& file);

    // The code of a GTIN as the staging row keeps it (GTIN-14: its last 13).
    static QString CodeOfGtin(const QString& cEAN);
    static int Ean13CheckDigit(const QString& digits);
    // "20", the counter in ten digits and its check digit.
    static QString BuildInternalBarcode(qint64 counter);

    // Why the note's XML cannot be believed as it stands, empty when it can;
    // raises for a document that is no NF-e 4.00 at all. Believed: the one
    // signature the layout places verifies with the key of its one
    // certificate, a certificate of the issuer's CNPJ that chains to
    // ICP-Brasil with every link valid at dhEmi; and SEFAZ authorised that
    // content, by a protocol a tax authority signed (a certificate that
    // chains the same way at dhRecbto, of no CNPJ root of the issuer or the
    // recipient, held by a tax administration) or, failing that, by SEFAZ's
    // answer to a consultation by the key made with the recipient company's
    // certificate configured on this workstation (none configured: not
    // believed). The routine is spedapp::SupplierNoteTrust::Check.
    QString CheckNote(const std::string& xml);
    // The roots and intermediates signers are judged by (the tests give it
    // their own test authority's root).
    FscDFeSSL::ICPBrasilTrust& SignerTrust();
    // The doubts the user chose to keep the loaded note with.
    const QString& Unverified() const { return m_unverified; }
    // The judge of the supplier's notes (the imported ones whose
    // authorisation is not verified, and their consultation).
    spedapp::SupplierNoteTrust& Trust() { return *m_trust; }

    bool ProductExists(const QString& code);
    bool IsNoteImported(const fscNFe::TNFe& nfe);

    // The row of item seq: complete (every required value filled) and
    // registered (its code is a catalogue product).
    bool IsRowComplete(int seq);
    bool IsRegistered(int seq);

    // One typed value of a row (amounts with "." as the decimal point);
    // price columns follow the staging rules. Columns that are read-only on
    // the screen and amounts that are no number are refused (false).
    bool SetValue(int seq, const QString& column, const QVariant& value);
    // F2/F3: the row's values into the row of seq + 1; false when none.
    bool RepeatToNextRow(int seq, const QString& column);
    bool RepeatModelToNextRow(int seq);
    bool RepeatLineToNextRow(int seq);

    // F7, F8, F9.
    void ApplyMarginToAll(Money margin);
    void ApplyUnitToNew(const QString& unit);
    void ApplyBrandToNew(const QString& brand);

    // The product-link dialog: the catalogue rows for the eight fields
    // (code, line name, reference, brand, maker, size, segment, group).
    QList<QSqlRecord> SearchProducts(const QStringList& fields);
    // The chosen product on the rows of the passed code; false with the
    // warning "Produto já existe na nota!".
    bool LinkProduct(const QString& rowCode, const QString& productCode);

    // The classification lookups: kind is "Modelo", "Linha", "Segmento",
    // "Marca" or "Grupo"; the choice writes the rows of the passed code.
    QList<QSqlRecord> SearchLookup(const QString& kind, const QStringList& texts);
    // The whole table of the segment, brand or group dialog as it opens
    // (also the rows marked "*"); nothing for the others.
    QList<QSqlRecord> ListLookup(const QString& kind);
    void ApplyLookup(const QString& kind, const QString& rowCode, const QSqlRecord& chosen);

    // "Salvar".
    SaveResult Save();

private:
    void fillStaging(const fscNFe::TNFe& nfe);
    void insertRow(const fscNFe::TNFe& nfe, int index);
    void updateFromCatalogue(int seq, const QString& code);
    QString findSupplierLink(const fscNFe::TNFe& nfe, int index);
    bool applySupplierLink(int seq, const QString& code);
    void applyCostFactor(const fscNFe::TNFe& nfe);
    void recomputeMargin(const QString& code);
    QString nextModel();
    QString nextProduct();
    bool isRowValid(const QSqlRecord& row);
    void createCatalogueRows(const QSqlRecord& row);
    void saveSupplierLink(const QSqlRecord& row, const QString& issuer);
    bool writePurchaseNote(const fscNFe::TNFe& nfe);
    std::optional<QSqlRecord> row(int seq);
    // The note of m_file; asking: checked and, with doubts, kept only when
    // the user says so; otherwise it must be as it was when it was taken.
    const fscNFe::TNFe& readNote(bool asking = false);

    QSqlDatabase m_db;
    bool m_clothing;
    QString m_station;
    QString m_file;
    QString m_store;
    NoteHeader m_header;
    qint64 m_productCounter = 0;
    QString m_unverified;
    // The judgement the user kept the loaded note with (SEFAZ is asked once
    // a load: "Salvar" reads the answer the load had).
    std::unique_ptr<spedapp::NoteTrust> m_kept;
    qint64 m_highestProduct = -1;   // the catalogue's, read once a note
    std::unique_ptr<FscNFe::TFscNFe> m_component;
    std::unique_ptr<spedapp::SupplierNoteTrust> m_trust;
};

} // namespace xmporta
