#include "backoffice/purchasing/PurchaseItemEntry.h"

#include "backoffice/purchasing/PurchaseNote.h"
#include "backoffice/stock/products/TdmProdutos.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"

using namespace Qt::StringLiterals;

namespace purchaseentry {

QString PadCode(const QString& code, int productMode)
{
    const QString c = code.trimmed();
    if (c.isEmpty() || c.size() >= 6)
        return c;
    for (QChar ch : c)
        if (!ch.isDigit())
            return c;
    return c.rightJustified(productMode == 1 ? 10 : 6, u'0');
}

Money PriceOf(Money cost, Money margin) { return cost + cost.percent(margin); }

Money MarginOf(Money cost, Money salePrice)
{
    if (!cost.isPositive())
        return Money();
    return (salePrice - cost).mul(Money::fromUnits(100)).div(cost, Money::Rounding::HalfAwayFromZero);
}

Money VolumeQuantity(Money volumes, Money perVolume) { return volumes.mul(perVolume).rounded(0, Money::Rounding::HalfAwayFromZero); }

Money VolumeUnitCost(Money volumeCost, Money perVolume)
{
    if (perVolume.isZero())
        return Money();
    return volumeCost.div(perVolume).rounded(2, Money::Rounding::HalfAwayFromZero);
}

} // namespace purchaseentry

PurchaseItemEntry::PurchaseItemEntry(TNucleo& nucleo, const TdtmProduto::DocKey& key) : m_nucleo(nucleo), m_key(key) {}

purchaseentry::Lookup PurchaseItemEntry::ReadCode(const QString& code)
{
    using purchaseentry::Lookup;
    m_product = QSqlRecord();
    // the clothing edition takes a short number as the ten-digit internal code
    QString typed = code;
    bool isNumber = false;
    const qlonglong n = code.trimmed().toLongLong(&isNumber);
    if (purchase::ClothingEdition() && code.trimmed().size() < 6 && isNumber && n >= 0)
        typed = QString::number(n).rightJustified(10, u'0');
    TdtmProduto produto(m_nucleo);
    TdmProdutos products(m_nucleo, produto);
    const bool clothing = purchase::ClothingEdition();
    if (!clothing && products.IsBarcodeInactive(typed)) {
        prompts::warning(purchaseentry::Inactive);
        return Lookup::Inactive;
    }
    if (products.OpenProductWithStock(typed, m_key.store) == 0) {
        prompts::error(purchaseentry::NotFound);
        return Lookup::NotFound;
    }
    const QSqlRecord found = products.qry().first();
    m_code = found.value(u"codprd"_s).toString();
    // the clothing edition judges the size found, by its bar code, so a size
    // keyed by its internal code is refused as inactive too
    if (clothing && products.IsBarcodeInactive(m_code)) {
        prompts::warning(purchaseentry::Inactive);
        return Lookup::Inactive;
    }
    m_product = found;
    return Lookup::Found;
}

bool PurchaseItemEntry::NoteClosed()
{
    TdtmProduto produto(m_nucleo);
    return produto.ReadDocumentCouponFlag(m_key) != 0 || produto.ReadDocumentCancelledFlag(m_key) != 0;
}

purchaseentry::Registered PurchaseItemEntry::Register(Money quantity, Money cost, Money margin, Money salePrice,
                                                     const std::optional<QString>& ncm)
{
    using purchaseentry::Registered;
    Prompt p;
    p.icon = Prompt::Icon::Question;
    p.buttons = Prompt::Buttons::YesNo;
    // No by default: an Enter too many adds nothing
    p.defaultYes = false;
    p.caption = u"Inclusão"_s;
    p.text = purchaseentry::Question;
    if (prompts::ask(p).button != PromptAnswer::Button::Yes)
        return Registered::Declined;
    TdtmProduto produto(m_nucleo);
    QSqlDatabase c = m_nucleo.conexao().GetAdoConnection();
    db::Transaction t(c);
    // the note read again under its lock: confirmed or cancelled at another
    // workstation since the dialog opened, nothing is written
    if (produto.DocumentClosedUnderLock(m_key)) {
        t.rollback();
        prompts::warning(purchase::texts::Locked);
        return Registered::Locked;
    }
    TdmProdutos products(m_nucleo, produto);
    // the product read again for the store, as it is now
    if (products.OpenProductWithStock(m_code, m_key.store) == 0) {
        t.rollback();
        prompts::error(purchaseentry::NotFound);
        return Registered::Declined;
    }
    const QSqlRecord r = products.qry().first();
    TdtmProduto::DocumentItem item;
    item.line = r.value(u"codlin"_s).toString();
    item.barcode = r.value(u"codprd"_s).toString();
    item.productId = r.value(u"Cod_Produto"_s).toString();
    item.description = r.value(u"Produto"_s).toString().left(100);
    item.reference = r.value(u"reffab"_s).toString();
    item.unit = r.value(u"und"_s).toString();
    item.cstIcms = r.value(u"CSTICMS"_s).toString();
    item.icmsRate = Money::fromDb(r.value(u"Icms"_s));
    item.quantity = quantity;
    item.costPrice = cost;
    item.margin = margin;
    item.salePrice = salePrice;
    products.AddDocumentItem(m_key, item);
    // the NCM belongs to the product's line: every product of the line shares it
    const QString line = purchaseentry::PadCode(m_code, 0);
    if (ncm)
        db::exec(c, u"UPDATE Linhas SET ncm = ? WHERE codlin = ? OR codprd = ?"_s, {ncm->trimmed().left(8), line, line});
    t.commit();
    return Registered::Written;
}
