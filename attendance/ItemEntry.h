#pragma once
// Item entry of the attendance: the code box's Enter (a salesperson's
// number while none is set, an empty box to make the attendance
// effective), and a code turned into work lines: the product search
// (Sp_PesqProd) with the code zero-filled, a scale label of prefix 20 to 29
// (product part and weight or price part), a kit broken into its parts,
// the price, inactivity and stock checks, a product keyed again added to
// its line (its box bar code adding the box), the scale read for a
// weighed product.

#include "core/Money.h"

#include <QSqlRecord>
#include <QString>

#include <functional>
#include <optional>

class TNucleo;
class TdtmFiscal;
class TdtmProduto;
class TdtmVenda;

namespace attendance {

struct AttendanceState;
class ProductLoader;
class QuoteLines;

// What entry asks of the screen.
struct EntryHooks {
    std::function<void(const QString& text)> openProductSearch;   // a code that is no number
    std::function<void()> salespeopleList;                         // empty box, no salesperson
    std::function<void()> makeEffective;                           // empty box with a salesperson
    std::function<void()> pricePlanPicker;                         // no price table chosen yet
    std::function<void()> totalsChanged;                           // recompute and show the totals
};

class ItemEntry {
public:
    ItemEntry(TNucleo& nucleo, QuoteLines& lines, ProductLoader& loader, TdtmVenda& venda, TdtmProduto& produto,
              TdtmFiscal& fiscal, AttendanceState& state);

    EntryHooks hooks;

    // TxtCodKeyPress: Enter in the code box with its text.
    void CodeBoxEnter(const QString& text);
    // EnterItemCode: the code (typed, scanned or chosen in a search) as
    // lines of the kind ("S" exit, "E" entry) with the quantity.
    void EnterItemCode(const QString& code, const QString& kind, Money quantity);
    // AddOneUnitByCode (the touch attendance's EnterCollectorItem): one
    // unit of the product of the code, added to its line when items
    // accumulate; an unregistered code is told and skipped.
    void AddOneUnitByCode(const QString& code);
    // A data collector's file (one code a line, each line one unit) keyed
    // code by code; the number of codes read. A file that cannot be read or
    // holds a code too long for a bar code is told (error box) before any
    // line is added.
    int ImportCollectorFile(const QString& path);
    // The scale's weight in kilograms, 0 after the reading's error box.
    Money ReadScaleWeight();
    // CheckAvailableStock: the entry's own quantity against Disponivel.
    bool CheckAvailableStock(const QSqlRecord& product, const QString& kind, Money quantity);
    // CheckPendingNfce: false (after the warning) when the till holds
    // NFC-e validated in production and not sent for more than DiasPendentes
    // days and ObrigarEnvioNotasValidadas is on.
    bool CheckPendingNfce();

    // The code as the search takes it: with pesqProdResumido a code of at
    // most the mask's length that is a number, zero-filled.
    static QString FormattedCode(const QString& code, int length, bool zeroFill);
    static QString NotFoundText(const QString& code);
    static QString ZeroPriceText();
    static QString InactiveText();
    static QString UnregisteredCodeText(const QString& code);
    // The touch attendance's texts (English, as its screens).
    static QString TouchNotFoundText(const QString& code);
    static QString TouchInactiveText();
    static QString TouchStockShortageText(const QString& available);
    static QString TouchUnregisteredCodeText(const QString& code);
    // A code too long to be a salesperson's, typed before any salesperson.
    static QString TouchNoSalespersonText();

    // The product row of the last search.
    const std::optional<QSqlRecord>& product() const { return m_product; }

private:
    void touchCodeBoxEnter(const QString& text);
    void salespersonOrCode(const QString& text, const QString& kind);
    int search(const QString& code, const QString& type);
    bool checks(const QSqlRecord& product, const QString& kind, Money quantity);
    void addProduct(const QSqlRecord& product, const QString& code, const QString& kind, Money quantity);
    void addKit(const QString& code, const QString& kind, Money quantity);
    bool addToExistingLine(int index, const QSqlRecord& product, const QString& code, Money quantity, Money kitFactor);
    void addOrAccumulate(const QSqlRecord& product, const QString& code, Money quantity);
    void notice(const QString& text, int fontSize);
    bool weighed(const QSqlRecord& product);
    void totals();

    TNucleo& m_nucleo;
    QuoteLines& m_lines;
    ProductLoader& m_loader;
    TdtmVenda& m_venda;
    TdtmProduto& m_produto;
    TdtmFiscal& m_fiscal;
    AttendanceState& m_state;
    std::optional<QSqlRecord> m_product;
};

} // namespace attendance
