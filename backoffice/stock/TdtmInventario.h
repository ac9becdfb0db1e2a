#pragma once
// The inventory data module: numbering, counting, the lines with their
// filters and totals, the header, the collector import, the confirmation
// and reversal of an inventory, the inventory list; and what the till asks
// of it.
//
// An inventory is a company ("00" + store), an eight-digit number and a day;
// header tbInventario01, lines tbInventario02 (status 0 open, 1 confirmed).
// Kind 0 (WJXInventarioTipo 0) is counted against the current stock and its
// confirmation posts counted minus system through the stock-movement
// routine; kind 1 sets the counted quantities at the inventory day and
// replays the store's later movements. Every confirmation and reversal is
// one transaction, refused when another workstation changed the state first.

#include "core/Money.h"
#include "core/RowSet.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class TNucleo;
class TdtmProduto;

namespace inventory {
namespace texts {
inline const QString InvalidCode = QStringLiteral("CÓDIGO INFORMADO INVÁLIDO.");
inline const QString AlreadyConfirmed = QStringLiteral("INVENTÁRIO JÁ CONFIRMADO. NÃO PODE SER ALTERADO.");
inline const QString Unjustified =
    QStringLiteral("Existem Itens divergentes que estão sem justificativa. Inventário não poderá ser confirmado.");
inline const QString Question = QStringLiteral("Você tem Certeza de Realizar esta Operação?");
inline const QString ConfirmTitle = QStringLiteral("Lançar Ajuste de Estoque");
inline const QString ReverseTitle = QStringLiteral("Estornar ajuste de estoque");
inline const QString Careful =
    QStringLiteral("A Partir deste Ponto Seu Estoque será Alterado Definitivamente!!!\r\nVocê tem Certeza de Realizar Esta Operação?");
inline const QString CarefulTitle = QStringLiteral("CUIDADO!!!");
inline const QString Confirmed = QStringLiteral("INVENTÁRIO LANÇADO COM SUCESSO!");
inline const QString Reversed = QStringLiteral("INVENTÁRIO ESTORNADO COM SUCESSO!");
inline const QString NotConfirmed = QStringLiteral("Inventário não pode ser estornado pois ainda não foi confirmado!");
inline const QString ListConfirmed =
    QStringLiteral("CONFIRMAÇÃO (F4)\r\n\r\nOPERAÇÃO BLOQUEADA!!!\r\nINVENTÁRIO JÁ CONFIRMADO.");
inline const QString NoDivergence = QStringLiteral("NÃO EXISTEM ITENS DIVERGENTES REGISTRADOS NESTE INVENTÁRIO!!!");
QString NotInCatalogue(const QString& code);
QString Pending(const QString& number, const QString& company);
} // namespace texts

namespace rights {
inline const QString Access = QStringLiteral("WJXInventarioAcessar");
inline const QString Insert = QStringLiteral("WJXInventarioInserir");
inline const QString Edit = QStringLiteral("WJXInventarioEditar");
inline const QString Confirm = QStringLiteral("WJXInventarioConfirmar");
inline const QString Search = QStringLiteral("WJXInventarioPesquisar");
inline const QString Filter = QStringLiteral("WJXInventarioFiltrar");
inline const QString Print = QStringLiteral("WJXInventarioImprimir");
} // namespace rights

// The line filters of the counting screen.
struct LineFilter {
    bool negatives = false, zeros = false, positives = false;
    bool exact = false, divergent = false, missing = false, surplus = false;
};

// The catalogue filter of the product filter dialog: texts searched as
// "%text%", and one stock sign at most.
struct CatalogueFilter {
    QString line, reference, brand, colour, size, department, sector;
    bool negatives = false, zeros = false, positives = false;
};

struct Totals {
    int items = 0;
    Money system, counted, difference;
};

struct ListState {
    QString from, to;   // dd/mm/yyyy
    QString number, company, responsible;
    bool confirmed = false, pending = true, byCreation = true, byConfirmation = false;
    int sortColumn = 0;
    static ListState& instance();
    void reset(const QDate& today, const QString& workstationCompany);
    bool any() const;
};
} // namespace inventory

class TdtmInventario {
public:
    explicit TdtmInventario(TNucleo& nucleo);
    ~TdtmInventario();
    TNucleo& nucleo() const { return m_nucleo; }

    // Every stock snapshot row (tbInventarioEstoque) loses its
    // open-inventory mark.
    void ClearOpenInventoryFlags();

    // ---- numbering and state
    QString NextInventoryNumber(const QString& company);
    QString FindPendingInventory(const QString& company);
    bool IsInventoryConfirmed(const QString& company, const QString& number);
    void SetCurrentInventory(const QString& company, const QString& number, const QDate& date);
    QString currentCompany() const { return m_company; }
    QString currentNumber() const { return m_number; }
    QDate currentDate() const { return m_date; }
    // The day of the inventory's lines (invalid when it has none).
    QDate InventoryDate(const QString& company, const QString& number);
    int ListConfirmedInventories(const QString& company);
    const QList<QSqlRecord>& qryListaNumInv() const { return m_confirmedList; }

    // ---- loading from the catalogue
    // The products of the filter with the store's quantity (kind 0: its
    // stock row; kind 1: the snapshot of the day), active lines only.
    int SearchCatalogueProducts(const QString& company, const inventory::CatalogueFilter& f, const QDate& date);
    const QList<QSqlRecord>& qrCadastro() const { return m_catalogue; }
    // One open line for each product of the filter not yet in the
    // inventory; quantity mode 1 starts its count at the system quantity.
    // Returns the lines added.
    int LoadInventoryItems(const QString& company, const QString& number, const QString& baseNumber,
                           const inventory::CatalogueFilter& f, const QDate& date, int quantityMode);
    // config.ini [Marlune] tpContagemBalanco (0 by default).
    static int QuantityMode();

    // ---- counting
    // Adds a counted quantity of one product (a bar code); false when the
    // code is empty or not in the catalogue (the message shown).
    bool AddCountedQuantity(const QString& company, const QString& number, const QString& baseNumber, const QString& code,
                            const QDate& date, Money quantity);
    void SetCountedQuantity(const QString& company, const QString& number, Money quantity, const QString& barcode);
    void SetObservation(const QString& company, const QString& number, const QString& barcode, const QString& text);
    void DeleteInventoryLine(const QString& company, const QString& number, const QString& barcode);
    // qrInv3 (with the QTDDIF of each line) and the totals.
    int OpenInventoryItems(const QString& company, const QString& number, const inventory::LineFilter& f);
    const QList<QSqlRecord>& qrInv3() const { return m_lines; }
    const inventory::Totals& totals() const { return m_totals; }
    int ListDivergentItems(const QString& company, const QString& number);
    const QList<QSqlRecord>& qry() const { return m_qry; }

    // ---- header
    bool HeaderExists(const QString& company, const QString& number);
    void SaveHeader(const QString& company, const QString& number, const QString& system, const QString& user,
                    const QString& justification = QString());
    void ClearPendingInventory(const QString& company, const QString& number);
    void AssociatePreviousInventory(const QString& company, const QString& baseNumber, const QString& number);

    // ---- files
    // One line a counted whole unit of every line.
    void ExportCountList(const QString& company, const QString& number, const QString& fileName);
    // The collector's codes counted, each once with its number of readings.
    int LoadCollectorCounts(const QString& company, const QString& number, const QString& baseNumber, const QStringList& codes);
    // A collector file into the current inventory. The file is taken first:
    // moved in its folder to a name of this import's own, with the import's
    // number from the counter "tbColetorImportado"
    // ("NAME.<number>.<workstation>-<process>.IMPORTANDO"), so of two
    // workstations importing it the second finds it gone (TakenText) and no
    // two imports, of one program or of a repeated process id, share the
    // name; then it is read, its counts committed with the record of the
    // import (tbColetorImportado: its number, the name it was taken under
    // and its content's SHA-256), and it is moved into the sub-folder
    // "CONFERIDO" of its folder, replacing an earlier file of the name. A
    // file that cannot be read is given its name back. A retry that finds
    // the file gone: this workstation's stopped imports whose counts are
    // recorded are moved on, and one that stopped before its counts is taken
    // over and counted; with nothing taken over, a file counted already
    // (moved on here, or the one in CONFERIDO by its content) is told
    // (AlreadyCountedText), one another workstation holds is left to it. A
    // conflict with another workstation's writing counts nothing and is
    // told naming the file (ImportConflictText). Returns the codes counted.
    int ImportCollectorFile(const QString& fileName);
    static QString TakenText(const QString& fileName);
    static QString AlreadyCountedText(const QString& fileName);
    static QString ImportConflictText(const QString& fileName);
    static QString CountConflictText(const QString& code);

    // The period before an inventory: from the latest earlier inventory day
    // (the day before when there is none) to the inventory's; the store's
    // transfers out and in and its sales in it.
    struct PeriodTotals {
        QDate from;
        Money transfersIn, transfersOut, sales;
    };
    PeriodTotals ReadPeriodTotals(const QString& store, const QDate& date);
    // The inventory's lines under the seven heading lines, into an .xlsx file.
    void ExportInventorySheet(const QString& path, const QString& company, const QString& tradeName, const QString& number,
                              const inventory::LineFilter& f = {});

    // The text-printer conference list of the lines of qrInv3 into the file:
    // a page header (company legal name and store, page, condensed title,
    // date and time, the column heading between dash lines, "SETOR:"), one
    // line a product, a form feed when the page's lines reach linesPerPage.
    void WriteConferenceText(const QString& path, const QString& title, const QString& companyName, const QString& store,
                             int linesPerPage, const QDateTime& now);

    // ---- confirmation and reversal
    int CountUnjustifiedDivergences(const QString& company, const QString& number);
    void ConfirmInventory(const QString& company, const QString& number, const QString& system, const QString& user,
                          const QDate& date);
    void ReverseInventory(const QString& company, const QString& number, const QString& system, const QString& user,
                          const QDate& date);

    // ---- list
    int OpenInventoryList(const inventory::ListState& s);
    // Headers whose number holds the text, of a company whose trade name
    // holds the other, dated from the day on; by company, number and date.
    QList<QSqlRecord> SearchInventories(const QString& number, const QDate& from, const QString& companyName);
    RowSet& qrListaInventario() { return m_list; }

private:
    QSqlDatabase connection() const;
    int kind();
    // FROM and WHERE of the catalogue filter, with its parameters: the
    // search's (no extra join), or the count load's (the base inventory's
    // line joined).
    QString catalogueFrom(const QString& company, const inventory::CatalogueFilter& f, const QDate& date, QVariantList& params,
                          const QString& extraJoin = {}, const QVariantList& extraParams = {});
    // The header's status (0) and its lines' (1) read under the header's
    // lock in one statement; nothing without a header.
    std::optional<QSqlRecord> lockHeader(const QString& company, const QString& number, const QDate& date);
    // The stock-movement routine on the inventory: "C" confirms, "E" reverses.
    void postInventory(const QString& company, const QString& number, const QString& system, const QString& user,
                       const QDate& date, bool confirm);

    TNucleo& m_nucleo;
    std::unique_ptr<TdtmProduto> m_produto;
    QString m_company, m_number;
    QDate m_date;
    QList<QSqlRecord> m_lines, m_qry, m_confirmedList, m_catalogue;
    inventory::Totals m_totals;
    RowSet m_list;
};
