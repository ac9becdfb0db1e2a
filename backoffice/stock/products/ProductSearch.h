#pragma once
// The rules of the product searches, without a window: the detailed, quick,
// partial and parts searches fill the parameters of the product module's
// stock-aware query (TdtmProduto::OpenProductSearch) from their fields, and
// hand the chosen product to whoever opened them: the program-wide search
// result the back office's screens read, and the sale screen of the till
// and of the attendance programs through one interface (SaleScreen).
// Also the stock address of a model, set from the searches.

#include "backoffice/stock/TdtmProduto.h"
#include "core/Money.h"

#include <QList>
#include <QSqlRecord>
#include <QString>

#include <array>
#include <optional>

class TNucleo;
class TdmProdutos;

namespace productsearch {

// The program-wide values a search leaves for its opener and the sale
// screens: the chosen product's code (empty after Esc), its stock, the price
// list the sale screen applies ("VAREJO" or "ATACADO"), three flags the sale
// screen reads, and whether a search only returns the bar code.
struct SearchResult {
    QString code;                               // SearchResultCode
    Money stock;                                // SearchResultStock
    QString priceKind = QStringLiteral("VAREJO");   // SalePriceKind
    std::array<bool, 3> entryFlags{};           // SaleEntryFlags
    bool returnsBarcode = false;                // SearchReturnsBarcode
    static SearchResult& instance();
};

// The sale screen a search hands the chosen product to: the till's, the
// attendance programs' and the back office's (which does nothing with it).
class SaleScreen {
public:
    virtual ~SaleScreen();
    // The screen's code field (txtcod).
    virtual void setCodeField(const QString& code) = 0;
    virtual QString codeField() const = 0;
    // ChecaCodigo: the product entered as a sale line under the screen's
    // rules; operation "S" sale, "E" entry; a quantity of 0 is the screen's own.
    virtual void ChecaCodigo(const QString& code, const QString& operation, Money quantity) = 0;
    // The search's rows, which the screen's product labels follow.
    virtual void showProducts(const QList<QSqlRecord>& rows);
    // The sale line being keyed (Orc2), for the price-table choice; empty
    // when there is none.
    virtual QSqlRecord currentWorkLine() const;
    // The price-table choice (F10 of the detailed search) for the line being
    // keyed, under the screen's own cart rules; false when the screen has
    // none and the search applies the chosen price to currentWorkLine.
    virtual bool ChoosePriceTableForLine(const QString& lineCode);
};
// The program's sale screen: the installed one, else the back office's.
SaleScreen& saleScreen();
// Installs a sale screen (nullptr: the back office's again).
void installSaleScreen(SaleScreen* screen);

enum class Member { Detailed, Quick, Partial, Parts };

// The fields of a search window, as typed.
struct Fields {
    QString code, product, reference, colour, size, brand, department, sector, price;
    bool negatives = false, zeroed = false, positives = false;
};

// What a search takes from the program and the workstation.
struct Settings {
    QString profile = QStringLiteral("WJX");   // "WJX", "ATENDIMENTO", "CAIXA", "TACTIVO"
    int operationMode = 0;                      // 3 opened by the label screen, 2 by the sale screen
    int productMode = 0;                        // the query's Tipo
    int segmentMode = 0;                        // the query's Segmento
    bool showBarcode = false;                   // the code column shows Codprd, else Cod_Produto
    QString store;                              // the workstation's store, or the label screen's
    bool descriptionFromStart = false;          // GeralPesquisarProdutoDescricaoInicial
    bool wholesale = false;                     // ativaAtacado
    bool closeAfterPart = false;                // GeralFecharPesquisaProduto
    // From the program's values, its general settings and the workstation's
    // parameters; the store is idEstoqueAcabado.
    static Settings fromProgram(TNucleo& nucleo);
    bool backOffice() const { return profile == QStringLiteral("WJX"); }
    bool till() const { return profile == QStringLiteral("CAIXA"); }
};

// The text converts to an amount (the searches' "numeric").
bool isNumeric(const QString& text);

// The query's parameters for a member's fields.
TdtmProduto::ProductSearch parameters(Member member, const Fields& f, const Settings& s);

// One product to add to the label screen (F2 in label mode).
struct LabelItem {
    QString code;
    Money quantity;
};

// The quick search's boxes for the first row found.
struct QuickDisplay {
    QString description, price, brand, department, available;
};

// The parts search's boxes for a row.
struct PartDetails {
    QString price, department, available, location, application, picturePath;
};

class SearchRules {
public:
    static QString NotFoundText();          // "PRODUTO NÃO CADASTRADO"
    static QString InvalidPriceText();      // "VALOR NUMÉRICO INVÁLIDO"
    static QString InvalidQuantityText();   // "VOCÊ PRECISA INFORMAR UMA QUANTIDADE VÁLIDA"
    static QString PriceMask();             // "R$ ###,##0.00"

    SearchRules(Member member, TNucleo& nucleo, TdtmProduto& produto, TdmProdutos& produtos, Settings settings,
                SearchResult& result = SearchResult::instance());

    Member member() const { return m_member; }
    const Settings& settings() const { return m_settings; }
    // The price field: empty or an amount.
    static bool priceIsValid(const QString& text);
    // Runs the search; the row to show (the product remembered after F4,
    // else the first), -1 when nothing was found. The sale screen follows
    // the rows outside the back office.
    int search(const Fields& f);
    const QList<QSqlRecord>& rows() const;
    // The code column: Codprd or Cod_Produto by the setting.
    QString shownCode(int row) const;
    // Rows whose sale price is zero are painted aqua.
    bool zeroPrice(int row) const;
    // The current row moved: the product module follows it (the line's
    // specification and the product's stock by store).
    void moveTo(int row);
    const TdtmProduto& produto() const { return m_produto; }

    // The ways of choosing; true when the window closes afterwards.
    bool chooseByEnter(int row);
    bool chooseByDoubleClick(int row);
    // F5 (retail) and F6 (wholesale); false when the key does nothing in
    // this member and program.
    bool keyAcceptsPriceKind() const;
    bool chooseWithPriceKind(int row, bool wholesale);
    // The parts search's QTD.: nullopt when the quantity is not an amount
    // (InvalidQuantityText), else whether the window closes.
    std::optional<bool> chooseWithQuantity(int row, const QString& quantity);
    // Esc in a grid or the quick field, and every close of the quick search.
    void cancel();
    // The row's bar code as the chosen code, for a dialog that reads it
    // (the sale units); returns it.
    QString keepCode(int row);

    // F2: the label screen opened the search in the back office.
    bool labelMode() const;
    // The rows F2 adds: the detailed search those available (with that
    // quantity), the partial and parts searches every row (with its stock).
    QList<LabelItem> labelItems() const;

    // F4: the stock address dialog (back office and attendance).
    bool addressKeyWorks() const;
    // The product F4 was pressed on, found again after the next search.
    void rememberProduct(int row);

    // The quick search's Enter: true when the shown product was chosen
    // (the window closes); otherwise searches when the text is not empty.
    bool quickEnter(const QString& text, const QString& shownDescription);
    QuickDisplay quickDisplay() const;

    // The parts search's boxes for a row, with the specification the
    // product module read for it when the row became current (moveTo).
    PartDetails partDetails(int row) const;

private:
    // The chosen code to the sale screen: opened by it, into its code field
    // and entered (at the till only when callAtTill); otherwise into the code
    // field when fieldOtherwise.
    void handOver(const QString& code, Money quantity, bool callAtTill, bool fieldOtherwise);
    const QSqlRecord* row(int r) const;

    Member m_member;
    TNucleo& m_nucleo;
    TdtmProduto& m_produto;
    TdmProdutos& m_produtos;
    Settings m_settings;
    SearchResult& m_result;
    QString m_remembered;
};

// The stock address of every product of a model, in every store; an empty
// address clears it. The number of stock rows changed.
int SetModelStockAddress(TNucleo& nucleo, const QString& model, const QString& address);

} // namespace productsearch
