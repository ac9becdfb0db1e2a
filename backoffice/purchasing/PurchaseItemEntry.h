#pragma once
// The purchase item entry ("F3") and its entry in volumes ("F6") without
// their windows: a product read by code in the note's store, quantity,
// unit cost, margin, sale price and NCM worked out as the boxes are left,
// and the line written to the note through the products module
// (TdmProdutos::AddDocumentItem), the NCM to the product's line.

#include "backoffice/purchasing/PurchaseNote.h"
#include "backoffice/stock/TdtmProduto.h"
#include "core/Money.h"

#include <QSqlRecord>
#include <QString>

#include <functional>
#include <optional>

class TNucleo;

namespace purchaseentry {

inline const QString Inactive = QStringLiteral("Código de Barras Inativado no Cadastro Atual.");
inline const QString NotFound = QStringLiteral("PRODUTO NÃO LOCALIZADO !!!");
inline const QString Invalid = QStringLiteral("VALOR INVÁLIDO");
inline const QString Zero = QStringLiteral("VALOR NÚMERICO INVÁLIDO");
inline const QString Question = QStringLiteral("Deseja realmente Inserir este Item na Compra?");

// A code shorter than six characters that is a number is zero-filled to six
// digits (product mode 0) or ten (mode 1); any other code stays as typed.
QString PadCode(const QString& code, int productMode);

// A box's text as an amount (the note's reading of its boxes).
using purchase::Amount;

// Sale price of a cost and margin; margin of a cost and sale price (0 when
// the cost is not above zero).
Money PriceOf(Money cost, Money margin);
Money MarginOf(Money cost, Money salePrice);

// Volumes x quantity per volume, rounded to whole units; the unit cost is
// the cost per volume over the quantity per volume, two decimals.
Money VolumeQuantity(Money volumes, Money perVolume);
Money VolumeUnitCost(Money volumeCost, Money perVolume);

enum class Lookup { Found, Inactive, NotFound };
enum class Registered { Written, Declined, Locked };

} // namespace purchaseentry

class PurchaseItemEntry {
public:
    // key: the note of the editor in use (status 3).
    PurchaseItemEntry(TNucleo& nucleo, const TdtmProduto::DocKey& key);

    // Enter in the code box: the product of the padded code in the note's
    // store (its warning or error shown when it is inactive or not found).
    purchaseentry::Lookup ReadCode(const QString& typed);
    // The code box after the read: the product's bar code.
    QString Code() const { return m_code; }
    const QSqlRecord& Product() const { return m_product; }

    // Registration (Enter in the NCM box): asks, refuses on a confirmed or
    // cancelled note, then writes the line and the NCM of the product's line
    // (none given: the clothing edition's entry, which has no NCM box, leaves
    // the line's NCM as it is).
    purchaseentry::Registered Register(Money quantity, Money cost, Money margin, Money salePrice, const std::optional<QString>& ncm);
    // The note is confirmed or cancelled (read now).
    bool NoteClosed();

private:
    TNucleo& m_nucleo;
    TdtmProduto::DocKey m_key;
    QString m_code;
    QSqlRecord m_product;
};
