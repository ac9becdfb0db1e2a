#pragma once
// The product loader of the attendance: a product found by item entry
// (its Sp_PesqProd row, or a kit component's Sp_PesqProdComposto row)
// becomes the session's next work line, priced by the cascade
//
//   retail  PrecoVenda x (1 + margin / 100), the current price table's;
//   wholesale / special  PrecoVenda2 / PrecoVenda3 x (1 + margin / 100), or
//           the retail price with the difference as the line's discount
//           (GeralDiscriminarDiferencaPrecoDesconto);
//   customer  the customer's own price of the product line (no margin);
//   promotion  PrecoVenda2 with GeralSelecionarTabeladePrecos;
//   campaign  the running campaign's price (last, whatever came before);
//
// or at the price typed in the base-price dialog for base-price, service
// and formula products. The line's own rules (QuoteLines) run as the
// quantity, price and discount are set; a line they cancel stops the
// loader with nothing written.

#include "core/Money.h"

#include <QSqlRecord>
#include <QString>

#include <functional>
#include <optional>

class TNucleo;
class TdtmEmpresa;

namespace attendance {

struct AttendanceState;
class QuoteLines;
struct QuoteLine;

struct TypedPrice {
    Money value;
    QString reference;   // the complement of the description
    QString executor;    // the employee who executes the service
};

// What the loader asks the salesperson; the screen installs its dialogs.
struct LoaderDialogs {
    // The base-price dialog with its title; nullopt when left unconfirmed.
    std::function<std::optional<TypedPrice>(const QString& title, Money shownPrice)> basePrice;
    // The price-choice dialog over the product's prices: sets the state's
    // current price table.
    std::function<void(const QSqlRecord& product)> priceChoice;
    // The product's other sale units, offered when it was found by another
    // code than its own; false when the choice was left (the line goes).
    std::function<bool(const QString& productCode)> unitConversion;
    // The prescriber of a product that needs one; its CRM.
    std::function<std::optional<QString>()> prescriber;
    // The screen's product picture: the file to show.
    std::function<void(const QString& path)> productPicture;
};

class ProductLoader {
public:
    ProductLoader(TNucleo& nucleo, QuoteLines& lines, TdtmEmpresa& empresa, AttendanceState& state);

    LoaderDialogs dialogs;

    // AppendProductCartLine: true when the line was written.
    bool AppendProductCartLine(const QSqlRecord& product, const QString& code, const QString& troca, Money quantity);
    // AppendKitComponentCartLine: the component row (with qtditemKit) of
    // the kit whose search row is kit.
    bool AppendKitComponentCartLine(const QSqlRecord& component, const QSqlRecord& kit, const QString& code,
                                    const QString& troca, Money kits);

    // The picture of a product of the line: its specification's photo when
    // the file exists, else the screen's picture (GeralImagemPrevenda) when
    // that exists; empty when neither does.
    QString ProductPicturePath(const QString& line) const;

    static QString NoPriceText(const QString& description, const QString& table);
    static QString NotInCustomerTableText();
    // The description of a product row: Nomlin + " " + Reffab (trailing
    // blanks cut), the colour and the size when present, the brand in
    // parentheses when asked, cut to 100 characters.
    static QString Description(const QSqlRecord& product, bool withBrand);
    // LookupExecutor: the short name (Nomabv) of the employee of a
    // five-digit code, nullopt when no employee has it.
    std::optional<QString> ExecutorName(const QString& code);
    // F4 and F9 in the grid: the base-price dialog over the line of the
    // row (F4: a base-priced, formula or service line, F9: a service
    // line), the typed price through the price rule and the line posted.
    // False when nothing changed.
    bool RetypeLinePrice(int row, bool serviceOnly);

private:
    bool append(const QSqlRecord& product, const QSqlRecord* kit, const QString& code, const QString& troca, Money quantity);
    Money cut(Money v) const;
    // The typed price's marks on the line in edit: tpBase, the description
    // with its complement, the executor.
    void takeTypedPrice(QuoteLine& e, const TypedPrice& typed);

    TNucleo& m_nucleo;
    QuoteLines& m_lines;
    TdtmEmpresa& m_empresa;
    AttendanceState& m_state;
};

} // namespace attendance
