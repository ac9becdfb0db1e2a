#pragma once
// The rules of the item picker ("FILTRO DE CADASTRO DE PRODUTOS"): it lists
// the registered products of the document's store and adds the current one,
// or every listed one, as item lines of the calling screen's document with
// quantity 1 and the product's registered prices: a sale note, a purchase
// note or a transfer (Iteven lines) or a purchase order (tbPedidos02).

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QSqlRecord>
#include <QString>

#include <functional>

class TNucleo;

namespace picker {

// The program-wide kind the document screen records before it opens the
// picker: 0 purchase order, 1 sale note, 2 transfer, 3 purchase note,
// 4 the composition of a kit (the clothing edition's kit form).
enum class DocumentKind { PurchaseOrder = 0, SaleNote = 1, Transfer = 2, PurchaseNote = 3, Kit = 4 };
DocumentKind& DocumentScreenKind();

// The clothing edition's build of the listing, set by the edition at start:
// the catalogue by size (the detailed view, or the shared one when
// config.ini [MARLUNE] Produto is 0) filtered by colour, size, department
// and sector as well; Enter moves between the filter boxes and only the
// date box lists; nothing found makes no registration offer.
struct Edition {
    bool clothing = false;
    bool detailedView = true;
};
Edition& ClothingEdition();

// The calling screen's current document: number, date, store and status
// (1 sale note, 2 transfer, 3 purchase note); a purchase order's Numped,
// Dtaped and its company (Codemp, whose characters 3 and 4 are the store).
// A transfer also gives the TIPO of its nature of operation, its lines'
// Entsai.
struct DocumentKey {
    QString number;
    QDateTime date;
    QString store;
    int status = 1;
    QString company = {};
    QString entryExit = {};
};

// The filter boxes; empty texts and an invalid date filter nothing.
struct Filter {
    QString code = {};
    QString description = {};   // the product line's name
    QString reference = {};
    QString brand = {};
    QString supplier = {};      // Codforn of the chosen supplier, empty for none
    QDate registeredFrom = {};
    // the clothing edition's boxes: parts of the size, the department
    // (segment), the sector (group) and the colour
    QString size = {};
    QString department = {};
    QString sector = {};
    QString colour = {};
};

enum class Outcome {
    Added,      // the line(s) were written; the picker stays open after one
    Declined,   // the user answered No
    Duplicate,  // the product is on the note already; the picker closes on it
    Refused,    // the note is issued or cancelled; the picker closes
    Failed,     // a database error was shown; the picker closes after all rows
    NoRow,
};

} // namespace picker

class ItemPicker {
public:
    ItemPicker(TNucleo& nucleo, picker::DocumentKind kind, const picker::DocumentKey& document);

    // Opens the products list (modally) when the user agrees to register a
    // product that was not found.
    std::function<void()> openProductList;
    // The kit kind's writer, set by the kit form that opens the picker: the
    // chosen products (Cod_Produto) join the kit, each once. The kit kind
    // lists the products of the computer's finished-goods store (the
    // document's store) and makes no registration offer.
    std::function<void(const QStringList& productIds)> addToKit;

    // The filter lists: brand names (Marcas by Descri) and the suppliers
    // with both names (tbDistribuidor by Nomfan: Codforn and Nomfan).
    QStringList Brands();
    QList<QPair<QString, QString>> Suppliers();

    // Search (Ativa_Consulta); asks to register a product when nothing was
    // found and, after the products list, searches again.
    int Ativa_Consulta(const picker::Filter& filter);

    const QList<QSqlRecord>& rows() const { return m_rows; }
    int current() const { return m_current; }
    void setCurrent(int row) { m_current = row; }

    // Enter in the grid and F2 in the grid.
    picker::Outcome AddCurrent();
    picker::Outcome AddAll();

    // The product the document's grid should move to after a duplicate.
    QString duplicateProduct() const { return m_duplicate; }

private:
    int search(const picker::Filter& filter);
    bool documentLocked();
    // The kind's duplicate check of one row (single: Enter on one row);
    // true when the row is not to be added.
    bool duplicate(const QSqlRecord& row, bool single);
    // The transfer's stock check; true when the row may go.
    bool stockAllows(const QSqlRecord& row);
    void insertLine(const QSqlRecord& row);
    void showWriteError(const QString& message);
    bool isOrder() const { return m_kind == picker::DocumentKind::PurchaseOrder; }
    bool isKit() const { return m_kind == picker::DocumentKind::Kit; }

    TNucleo& m_nucleo;
    picker::DocumentKind m_kind;
    picker::DocumentKey m_document;
    QList<QSqlRecord> m_rows;
    int m_current = 0;
    QString m_duplicate;
};
