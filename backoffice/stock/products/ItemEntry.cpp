/*
 * Turns product codes into lines of one open document. Both entry routes run prepare first, which
 * checks a code and builds its line without writing. EnterCode then adds that line at once, while
 * EnterQuantities collects all its lines and writes them in one transaction; ImportCollectorFile
 * loops over EnterCode. Lookups leave their result in the product module's shared qry() dataset,
 * so a row must be copied before the next lookup.
 */
#include "backoffice/stock/products/ItemEntry.h"

#include "backoffice/stock/CollectorFile.h"
#include "core/Db.h"
#include "core/IniFile.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/TWinini.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"

#include <QFile>
#include <QTextStream>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace itementry {

namespace {

bool allDigits(const QString& s)
{
    // An empty code is not a number, so PadCode leaves it empty instead of making it all zeros.
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (!c.isDigit())
            return false;
    return true;
}
} // namespace

QString PadCode(const QString& code, int productMode)
{
    // "123" becomes "000123" in mode 0 and "0000000123" in mode 1. The limit is six characters in
    // both modes, so "1234567" is never filled.
    if (code.size() < 6 && allDigits(code))
        return code.rightJustified(productMode == 1 ? 10 : 6, u'0');
    return code;
}

int ProgramProductMode()
{
    // Reads 0 when the key is absent. ItemEntry does not call this itself: it stays in mode 0
    // until setProductMode is called.
    return IniFile(TWinini::ResolveIniPath(u"Config.ini"_s)).readInt(u"Marlune"_s, u"Produto"_s, 0);
}

// Keeps references to both objects, which must outlive this one.
ItemEntry::ItemEntry(TNucleo& nucleo, TdtmProduto& produto, Target target)
    : m_nucleo(nucleo), m_produto(produto), m_target(std::move(target))
{
}

TdtmProduto::DocKey ItemEntry::key() const
{
    TdtmProduto::DocKey k;
    k.store = m_target.store;
    k.number = m_target.number;
    k.date = m_target.date;
    k.kind = m_target.kind;
    return k;
}

// The first check that fails decides the outcome, and item is filled only on Entered. NotFound
// shows no message; its text goes only into the description.
ItemEntry::Outcome ItemEntry::prepare(const QString& typed, Money quantity, TdtmProduto::DocumentItem& item)
{
    QString code = PadCode(typed.trimmed(), m_productMode);
    if (m_produto.IsBarcodeInactive(code)) {
        prompts::warning(texts::Inactive);
        return Outcome::Inactive;
    }
    if (m_produto.LookupProductInStore(code, m_target.store) == 0) {
        m_description = texts::NotFound;
        return Outcome::NotFound;
    }
    const QSqlRecord product = m_produto.qry().first();
    // The lookup also matches internal ids, so the typed code gives way to the product's bar code,
    // which the checks and the line below use.
    code = product.value(u"codprd"_s).toString();
    m_description = product.value(u"Produto"_s).toString();

    Tparametro& p = m_nucleo.parametro();
    const TdtmProduto::DocKey k = key();
    if (m_target.kind == SaleNote || m_target.kind == Transfer) {
        const Money available = m_produto.GetStockQuantity(m_target.store, code);
        // Counts what the document already holds: with 3 in stock and 2 on the note, one more
        // passes (3 > 3 is false) and two more are refused.
        const Money requested = m_produto.GetDocumentProductQuantity(k, code) + quantity;
        const bool excessAllowed = m_target.kind == SaleNote ? p.GetPermiteEstoqueNegativo() : p.GetMarlunePermiteTransferirQtdMaior();
        if (requested > available && !excessAllowed) {
            prompts::warning(texts::AboveStock + available.format(u"0.###"));
            return Outcome::AboveStock;
        }
    }
    if (m_produto.ReadDocumentCouponFlag(k) == 1 || m_produto.ReadDocumentCancelledFlag(k) == 1) {
        prompts::warning(texts::Locked);
        return Outcome::Locked;
    }
    // the line from the store's prices, looked up again
    m_produto.LookupProductInStore(code, m_target.store);
    // Falls back to the first row when the second lookup finds nothing.
    const QSqlRecord r = m_produto.qry().isEmpty() ? product : m_produto.qry().first();
    item = TdtmProduto::DocumentItem();
    item.line = r.value(u"codlin"_s).toString();
    item.barcode = code;
    item.productId = r.value(u"Cod_Produto"_s).toString();
    item.description = r.value(u"Produto"_s).toString();
    item.reference = r.value(u"reffab"_s).toString();
    item.unit = r.value(u"und"_s).toString();
    item.cstIcms = r.value(u"CSTICMS"_s).toString();
    item.quantity = quantity;
    item.costPrice = Money::fromDb(r.value(u"precocompra"_s));
    item.salePrice = Money::fromDb(r.value(u"precovenda"_s));
    // A sale is ordered at the retail price, a transfer or purchase at cost.
    item.orderPrice = m_target.kind == SaleNote ? item.salePrice : item.costPrice;
    item.margin = Money::fromDb(r.value(u"Margem"_s));
    item.icmsRate = Money::fromDb(r.value(u"Icms"_s));
    return Outcome::Entered;
}

ItemEntry::Outcome ItemEntry::EnterCode(const QString& typed)
{
    TdtmProduto::DocumentItem item;
    const Outcome o = prepare(typed, Money::fromUnits(1), item);
    if (o != Outcome::Entered)
        return o;
    m_produto.AddDocumentItem(key(), item);
    if (entered)
        entered(item.barcode);
    return Outcome::Entered;
}

ItemEntry::Outcome ItemEntry::EnterQuantities(const QList<QPair<QString, Money>>& codes, int* refusedAt)
{
    QList<TdtmProduto::DocumentItem> items;
    for (int i = 0; i < codes.size(); ++i) {
        TdtmProduto::DocumentItem item;
        const Outcome o = prepare(codes.at(i).first, codes.at(i).second, item);
        if (o != Outcome::Entered) {
            if (refusedAt)
                *refusedAt = i;
            return o;
        }
        // Nothing is written during this loop, so a refusal needs no rollback.
        items << item;
    }
    // every line or none, on a document nobody confirmed or cancelled since
    QSqlDatabase c = m_nucleo.conexao().GetAdoConnection();
    db::Transaction t(c);
    // The flags prepare read may have changed since, so they are read again under the header's
    // lock.
    if (m_produto.DocumentClosedUnderLock(key())) {
        // Ends the transaction before the message, so the lock is not held while it shows.
        t.rollback();
        prompts::warning(texts::Locked);
        // Here index 0 stands for the whole document, not for a faulty first code.
        if (refusedAt)
            *refusedAt = 0;
        return Outcome::Locked;
    }
    for (const TdtmProduto::DocumentItem& item : items)
        m_produto.AddDocumentItem(key(), item);
    t.commit();
    // Runs after the commit, so a grid refresh finds every line.
    if (entered)
        for (const TdtmProduto::DocumentItem& item : items)
            entered(item.barcode);
    return Outcome::Entered;
}

int ItemEntry::ImportCollectorFile(const QString& path)
{
    int entered = 0;
    for (const QString& code : collector::ReadFile(path)) {
        const Outcome o = EnterCode(code);
        if (o == Outcome::Entered)
            ++entered;
        else if (o == Outcome::Locked)
            break;
    }
    return entered;
}

} // namespace itementry
