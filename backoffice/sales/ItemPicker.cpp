/*
 * Searches the product catalogue and adds the chosen product, or the whole result, to the open
 * document: a sale note, purchase note, transfer, purchase order or kit. A search fills the row
 * list, which the two add methods then work from. Before a line is written they check the
 * document's lock, the user's consent, duplicates and, for transfers, the stock; kits leave the
 * adding to a callback. A line is inserted with quantity one, and the document kind decides the
 * table, the price and the texts shown.
 */
#include "backoffice/sales/ItemPicker.h"

#include "backoffice/sales/SaleSupport.h"
#include "backoffice/stock/TdtmProduto.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/ItemNumber.h"
#include "core/Money.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"


using namespace Qt::StringLiterals;

namespace picker {

// One value for the whole process, handed out by reference so that callers can set it as well as
// read it. It starts as a sale note.
DocumentKind& DocumentScreenKind()
{
    static DocumentKind kind = DocumentKind::SaleNote;
    return kind;
}

// Shared by the whole process in the same way; the search reads it on each run, so a change takes
// effect with the next search.
Edition& ClothingEdition()
{
    static Edition edition;
    return edition;
}

} // namespace picker

namespace {

// Shown for sale notes, purchase notes and transfers; a purchase order has its own question
// instead.
const QString kDuplicate = u"Item Já Lançado na Nota. Favor Alterar Diretamente sua Quantidade."_s;

// A Yes/No question whose default is No; true when Yes was answered.
bool askNoByDefault(const QString& caption, const QString& text)
{
    Prompt p;
    p.icon = Prompt::Icon::Question;
    p.buttons = Prompt::Buttons::YesNo;
    p.defaultYes = false;
    p.caption = caption;
    p.text = text;
    // Any answer other than Yes counts as No, so closing the question changes nothing.
    return prompts::ask(p).button == PromptAnswer::Button::Yes;
}

bool askInclusion(const QString& text) { return askNoByDefault(u"Inclusão"_s, text); }

// What the questions and the write error call the kind's document.
struct KindTexts {
    const char* one;     // "Deseja realmente Inserir este Item ..."
    const char* all;     // "Deseja realmente Inserir estes Itens ..."
    const char* table;   // "NA TEBELA DE ..."
    const char* list;    // "VERIFIQUE SE OS VALORES DA LISTA DE ..."
};

// The texts are static, so the reference stays valid after the return. SaleNote leaves the switch
// for the final return, which also gives a value outside the enumeration the sale texts.
const KindTexts& textsOf(picker::DocumentKind k)
{
    static const KindTexts order{"no Pedido", "no Pedido", "PEDIDOS", "FALTAS"};
    static const KindTexts sale{"na Venda", "na Venda", "VENDAS", "VENDAS"};
    static const KindTexts transfer{"na Transferência", "na Transferência", "TRANSFERÊNCIA", "TRANSFERÊNCIA"};
    static const KindTexts purchase{"na Compra", "na Compra", "COMPRAS", "COMPRAS"};
    static const KindTexts kit{"no Kit", "no Kit", "KIT", "ITENS DO KIT"};
    switch (k) {
    case picker::DocumentKind::Kit: return kit;
    case picker::DocumentKind::PurchaseOrder: return order;
    case picker::DocumentKind::Transfer: return transfer;
    case picker::DocumentKind::PurchaseNote: return purchase;
    case picker::DocumentKind::SaleNote: break;
    }
    return sale;
}

Money moneyOf(const QSqlRecord& row, const char* name)
{
    // A null value, or a name the row does not have, gives zero, so prices missing in the
    // catalogue are written as zero and not as null.
    const QVariant v = row.value(QString::fromLatin1(name));
    return v.isNull() ? Money() : Money::fromDb(v);
}

} // namespace

ItemPicker::ItemPicker(TNucleo& nucleo, picker::DocumentKind kind, const picker::DocumentKey& document)
    : m_nucleo(nucleo), m_kind(kind), m_document(document)
{
    // a purchase order lists the products of its company's store
    if (isOrder() && m_document.store.isEmpty())
        m_document.store = m_document.company.mid(2, 2);
}

QStringList ItemPicker::Brands()
{
    QSqlDatabase c = m_nucleo.conexao().GetAdoConnection();
    QStringList names;
    for (const QSqlRecord& r : db::fetchAll(c, u"SELECT Descri FROM Marcas ORDER BY "_s + db::Dialect::of(c).ciOrder(u"Descri"_s)))
        names << r.value(0).toString();
    return names;
}

QList<QPair<QString, QString>> ItemPicker::Suppliers()
{
    QSqlDatabase c = m_nucleo.conexao().GetAdoConnection();
    QList<QPair<QString, QString>> list;
    // Suppliers without a legal name or a trade name are left out; the pairs are code and trade
    // name, sorted by the latter without regard to case.
    for (const QSqlRecord& r : db::fetchAll(c, u"SELECT Codforn, Nomfan FROM tbDistribuidor WHERE RAZSOC IS NOT NULL AND RAZSOC <> '' "
                                               "AND Nomfan IS NOT NULL AND Nomfan <> '' ORDER BY "_s
                                                   + db::Dialect::of(c).ciOrder(u"Nomfan"_s)))
        list.append({r.value(0).toString(), r.value(1).toString()});
    return list;
}

// Runs the search behind the wait window and, when nothing is found, offers to register the
// product. Kits and the clothing edition get no such offer and simply return zero.
int ItemPicker::Ativa_Consulta(const picker::Filter& filter)
{
    prompts::responder().showWait(QString());
    int n = 0;
    try {
        // The window must close on failure too, so the exception is caught, the window closed and
        // the same exception passed on to the caller.
        n = search(filter);
    } catch (...) {
        prompts::responder().closeWait();
        throw;
    }
    prompts::responder().closeWait();
    if (n == 0 && !isKit() && !picker::ClothingEdition().clothing) {
        if (askNoByDefault(u"Pesquisa"_s, u"Produto não Localizado Deseja Cadastrá-lo?"_s)) {
            if (openProductList)
                openProductList();
            // Repeated with the same filter to pick up a product registered in the meantime. Its
            // count is returned as it is, so a second empty result does not ask again.
            n = search(filter);
        }
    }
    return n;
}

int ItemPicker::search(const picker::Filter& f)
{
    QSqlDatabase c = m_nucleo.conexao().GetAdoConnection();
    const db::Dialect d = db::Dialect::of(c);
    const picker::Edition& edition = picker::ClothingEdition();
    // The detailed view needs both flags; detailedView without clothing has no effect.
    const QString view = edition.clothing && edition.detailedView ? u"VqrFiltroCadastroDetalhado"_s : u"VqrFiltroCadastro"_s;
    // The placeholders are filled by position, so the conditions and the parameter list must grow
    // in the same order. Names, references and sizes beginning with an asterisk are left out. The
    // size goes through coalesce because NOT LIKE on a null is not true and would drop products
    // without a size.
    QString sql = u"SELECT * FROM "_s + view + u" v WHERE "_s + d.like(u"v.Cod_Produto"_s, u"?"_s) + u" AND "_s
                  + d.like(u"v.Nomlin"_s, u"?"_s) + u" AND "_s + d.like(u"v.Reffab"_s, u"?"_s) + u" AND "_s + d.like(u"v.marca"_s, u"?"_s)
                  + u" AND v.Codloj = ? AND v.Nomlin NOT LIKE '*%' AND v.Reffab NOT LIKE '*%' "
                    "AND coalesce(v.Codtam, '') NOT LIKE '*%'"_s;
    // the texts as typed: their % and _ are no wildcards
    QVariantList params{db::likeStartsWith(f.code.toUpper()), db::likeStartsWith(f.description.toUpper()),
                        db::likeStartsWith(f.reference.toUpper()), db::likeContains(f.brand), m_document.store};
    if (edition.clothing) {
        // a product without colour or size stays listed while its box is empty
        sql += u" AND "_s + d.like(u"v.Nomseg"_s, u"?"_s) + u" AND "_s + d.like(u"v.DESGRP"_s, u"?"_s) + u" AND "_s
               + d.like(u"coalesce(v.Descor, '')"_s, u"?"_s) + u" AND "_s + d.like(u"coalesce(v.Codtam, '')"_s, u"?"_s);
        params << db::likeContains(f.department.toUpper()) << db::likeContains(f.sector.toUpper())
               << db::likeContains(f.colour.toUpper()) << db::likeContains(f.size.toUpper());
    }
    if (!f.supplier.isEmpty()) {
        // products the supplier has had on its documents
        bool ok = false;
        // A numeric code is padded to four digits, the form it is compared in: "12" becomes
        // "0012". Text that is not a number is only trimmed.
        const int code = f.supplier.trimmed().toInt(&ok);
        const QString supplier = ok ? u"%1"_s.arg(code, 4, 10, QLatin1Char('0')) : f.supplier.trimmed();
        // A document line is tied to its header by number, store, status and date together, since
        // the number alone does not identify a document. IN keeps a product on one row however
        // many of the supplier's documents list it.
        sql += u" AND v.Codprd IN (SELECT i.Codprd FROM Iteven i INNER JOIN Notven n ON n.Numnfi = i.Numnfi "
               "AND n.Codloj = i.Codloj AND n.Status = i.Status AND n.Dtanfi = i.DTASAI WHERE n.Codcli = ?)"_s;
        params << supplier;
    }
    if (f.registeredFrom.isValid()) {
        sql += u" AND v.Dtaatu >= ?"_s;
        params << f.registeredFrom.startOfDay();
    }
    // The order also matters to AddAll, which writes the rows, and so takes their item numbers, in
    // this sequence.
    sql += u" ORDER BY v.Nomlin, v.Reffab, v.Descor, v.Codtam, v.marca"_s;
    m_rows = db::fetchAll(c, sql, params);
    // Each search starts again at the first row. If the query throws, the previous rows and
    // position are left as they were; an empty result is caught by the range test in AddCurrent.
    m_current = 0;
    return int(m_rows.size());
}

bool ItemPicker::documentLocked()
{
    if (isOrder() || isKit())
        return false;
    TdtmProduto products(m_nucleo);
    const TdtmProduto::DocKey k{m_document.store, m_document.number, m_document.date, m_document.status};
    // The document is open only when both its coupon flag and its cancelled flag are zero. Orders
    // and kits returned above, so they are never held to be locked.
    if (products.ReadDocumentCouponFlag(k) == 0 && products.ReadDocumentCancelledFlag(k) == 0)
        return false;
    prompts::warning(u"NOTA JÁ CONFIRMADA/CANCELADA. VOCÊ NÃO PODE ALTERAR A MESMA"_s);
    return true;
}

// Returns true when the row must not be inserted, after telling the user where the kind calls for
// it. The single flag matters only to purchase notes and transfers. The product is left in
// m_duplicate when the document's grid can be pointed at it, which is not done for purchase
// orders.
bool ItemPicker::duplicate(const QSqlRecord& row, bool single)
{
    QSqlDatabase c = m_nucleo.conexao().GetAdoConnection();
    const QString product = row.value(u"Codprd"_s).toString();
    // Together with the next day this forms a half-open range, so the lines of the document's date
    // are found whatever time they were stored with.
    const QDateTime day = m_document.date.date().startOfDay();
    switch (m_kind) {
    case picker::DocumentKind::Kit:
        // the kit's writer skips its components itself
        return false;
    case picker::DocumentKind::SaleNote: {
        const bool on = db::scalar(c,
                                   u"SELECT COUNT(*) FROM Iteven WHERE Numnfi = ? AND Codloj = ? AND Status = ? AND Codprd = ? "
                                   "AND DTASAI >= ? AND DTASAI < ?"_s,
                                   {m_document.number, m_document.store, m_document.status, product, day, day.addDays(1)})
                            .toLongLong()
                        > 0;
        if (on) {
            prompts::warning(kDuplicate);
            m_duplicate = product;
        }
        return on;
    }
    case picker::DocumentKind::PurchaseNote:
    case picker::DocumentKind::Transfer: {
        Money listed;
        try {
            listed = TdtmProduto(m_nucleo).GetDocumentProductQuantity({m_document.store, m_document.number, m_document.date,
                                                                        m_document.status},
                                                                       product);
        } catch (const std::exception&) {
            // a document that cannot be read lists nothing
        }
        // Only a purchase note can list a product twice, and only with this parameter on; a
        // transfer refuses it regardless. A listed quantity of zero counts as not listed.
        const bool allowed = m_kind == picker::DocumentKind::PurchaseNote && m_nucleo.parametro().GetWJXPermiteItemDuplicadonaCompra();
        if (listed.isZero() || allowed)
            return false;
        // one row: the document's grid goes to the product; every row: the message
        if (single)
            m_duplicate = product;
        else
            prompts::warning(kDuplicate);
        return true;
    }
    case picker::DocumentKind::PurchaseOrder: {
        const bool on = db::scalar(c,
                                   u"SELECT COUNT(*) FROM tbPedidos02 WHERE Numped = ? AND Dtaped >= ? AND Dtaped < ? AND Codemp = ? "
                                   "AND Codprd = ?"_s,
                                   {m_document.number, day, day.addDays(1), m_document.company, product})
                            .toLongLong()
                        > 0;
        if (!on)
            return false;
        // Yes takes the listed quantity for the order's line of the product
        if (askNoByDefault(u"Atenção"_s, row.value(u"Produto"_s).toString() + u"\r\n"_s
                                             + u"Item Já Lançado no Pedido. Favor Alterar Diretamente sua Quantidade."_s)) {
            // Yes resets the existing order line to quantity one, and its total to the unit cost
            // already on the line. A line of 5 at 10,00 becomes 1 with a total of 10,00. Either
            // answer returns true, so no second line is written.
            const Money one = Money::fromUnits(1);
            db::exec(c,
                     u"UPDATE tbPedidos02 SET qtdped = ?, prctotal = prccom WHERE Numped = ? AND Dtaped >= ? AND Dtaped < ? "
                     "AND Codemp = ? AND Codprd = ?"_s,
                     {one.toDb(), m_document.number, day, day.addDays(1), m_document.company, product});
        }
        return true;
    }
    }
    return false;
}

// Limits transfers alone, and only while the parameter that permits larger quantities is off.
bool ItemPicker::stockAllows(const QSqlRecord& row)
{
    if (m_kind != picker::DocumentKind::Transfer || m_nucleo.parametro().GetMarlunePermiteTransferirQtdMaior())
        return true;
    const Money stock = TdtmProduto(m_nucleo).ReadStoreStock(m_document.store, row.value(u"Codprd"_s).toString());
    // The comparison is with one because that is the quantity insertLine writes: a stock of 1
    // passes, while 0,5 or 0 is refused.
    if (Money::fromUnits(1) <= stock)
        return true;
    prompts::warning(u"Quantidade Solicitada Acima do Disponível para Este item, que é de: "_s + stock.format(u"0.###"));
    return false;
}

// Writes one line of quantity one and commits it on its own. Duplicates and stock must have been
// checked by the caller, as nothing here looks at them again.
void ItemPicker::insertLine(const QSqlRecord& row)
{
    QSqlDatabase c = m_nucleo.conexao().GetAdoConnection();
    const Money sale = moneyOf(row, "PrecoVenda");
    const Money cost = moneyOf(row, "PrecoCompra");
    const Money one = Money::fromUnits(1);
    // The description is cut to 100 characters before it goes into either table.
    const QString text = row.value(u"Produto"_s).toString().left(100);
    // the line's number is read and its row written under one lock
    db::Transaction t(c);
    // An order line goes to tbPedidos02 under its own numbering. With quantity one and no discount
    // its total equals the unit cost.
    if (isOrder()) {
        const int item = SaleSupport(m_nucleo).NextOrderItemNumber(m_document.number);
        db::exec(c,
                 u"INSERT INTO tbPedidos02 (Numped, Dtaped, Codemp, Item, Codprd, Desprd, Reffab, qtdped, und, prccom, descitem, prctotal) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                 {m_document.number, m_document.date, m_document.company, item, row.value(u"Codprd"_s), text, row.value(u"Reffab"_s),
                  one.toDb(), row.value(u"Und"_s), cost.toDb(), Money().toDb(), cost.toDb()});
        t.commit();
        return;
    }
    // sale note: sold at the sale price; purchase note and transfer: at cost
    const bool sold = m_kind == picker::DocumentKind::SaleNote;
    // Serves as both the ordered price and the line total, which agree because the quantity is
    // one. With a sale price of 50,00 and a cost of 30,00, a sale note stores 50,00 in both; a
    // purchase note or transfer stores 30,00, while PRCVEN remains 50,00.
    const Money ordered = sold ? sale : cost;
    // Sales are marked as exits and purchases as entries; a transfer can be either, so its mark
    // comes from the document key.
    QString entsai = u"S"_s;
    if (m_kind == picker::DocumentKind::PurchaseNote)
        entsai = u"E"_s;
    else if (m_kind == picker::DocumentKind::Transfer)
        entsai = m_document.entryExit;
    // Only a purchase sets the average cost; the other kinds store null, so that it does not read
    // as a cost of zero.
    const QVariant averageCost = m_kind == picker::DocumentKind::PurchaseNote ? QVariant(cost.toDb()) : QVariant();
    const int item = SaleSupport(m_nucleo).NextSaleItemNumber(m_document.number, m_document.date, m_document.store, m_document.status);
    // Columns and values are matched by position, so a new column needs its value at the same
    // place. Unit, quantity and cost each fill two columns, as what was ordered and what was
    // delivered are the same for a new line.
    db::exec(c,
             u"INSERT INTO Iteven (Numnfi, DTASAI, Codloj, Status, ITENS, CODLIN, UND, Undped, Codprd, codigopadrao, DESPRD, "
             "Reffab, Quanti, Qtdped, prccus, PrecoAquisicao, DescItem, Icms, CSTICMS, IPI, MARGEM, origem, destino, "
             "Prcped, PRCVEN, PrecoTotal, prccusmedio, entsai) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
             {m_document.number, m_document.date, m_document.store, m_document.status, itemnumber::toDb(item), row.value(u"Codlin"_s),
              row.value(u"Und"_s), row.value(u"Und"_s), row.value(u"Codprd"_s), row.value(u"Cod_Produto"_s), text,
              row.value(u"Reffab"_s), one.toDb(), one.toDb(), cost.toDb(), cost.toDb(), Money().toDb(), row.value(u"Icms"_s),
              row.value(u"CSTICMS"_s), row.value(u"Ipi"_s), row.value(u"Margem"_s), Money().toDb(), Money().toDb(), ordered.toDb(),
              sale.toDb(), ordered.toDb(), averageCost, entsai});
    t.commit();
}

void ItemPicker::showWriteError(const QString& message)
{
    const KindTexts& k = textsOf(m_kind);
    // The texts are kept as UTF-8 bytes and hold accented letters, so they must be converted with
    // fromUtf8; a Latin-1 conversion would garble them.
    prompts::writeError(QString::fromUtf8(k.table), u"LISTA DE "_s + QString::fromUtf8(k.list), message);
}

// Adds the row at the current position. The lock is tested before the question, so the user is not
// asked about a document that cannot change. The outcome tells the screen what to do next, and
// Duplicate comes with the product to go to.
picker::Outcome ItemPicker::AddCurrent()
{
    m_duplicate.clear();
    if (m_current < 0 || m_current >= m_rows.size())
        return picker::Outcome::NoRow;
    if (documentLocked())
        return picker::Outcome::Refused;
    if (!askInclusion(u"Deseja realmente Inserir este Item "_s + QString::fromUtf8(textsOf(m_kind).one) + u'?'))
        return picker::Outcome::Declined;
    const QSqlRecord& row = m_rows.at(m_current);
    if (isKit()) {
        // The kit callback takes the product by Cod_Produto, whereas the document lines are keyed
        // by Codprd.
        if (addToKit)
            addToKit({row.value(u"Cod_Produto"_s).toString()});
        return picker::Outcome::Added;
    }
    // This looks at the stock in the search result, where a null counts as zero, and so refuses an
    // empty product without a query. stockAllows later reads the current stock, which may have
    // changed since the search.
    if (m_kind == picker::DocumentKind::Transfer && !m_nucleo.parametro().GetMarlunePermiteTransferirQtdMaior()
        && !moneyOf(row, "Atual").isPositive()) {
        prompts::warning(u"PRODUTO INVALIDO!! NÃO PODE LANÇAR ITENS COM ESTOQUE ZERADO NO PEDIDO DE TRANSFERÊNCIA. "_s);
        return picker::Outcome::Declined;
    }
    try {
        // An order has already dealt with its existing line in the question, so there is no line
        // to point the grid at and the outcome is Declined.
        if (duplicate(row, true))
            return isOrder() ? picker::Outcome::Declined : picker::Outcome::Duplicate;
        if (!stockAllows(row))
            return picker::Outcome::Declined;
        insertLine(row);
    } catch (const std::exception& e) {
        // Errors from the duplicate and stock queries arrive here as well as those of the insert;
        // they are shown and turned into Failed, not passed on.
        showWriteError(QString::fromUtf8(e.what()));
        return picker::Outcome::Failed;
    }
    return picker::Outcome::Added;
}

// Adds the whole search result after a single question. Rows that are already listed or lack stock
// are passed over, and a database error ends the run.
picker::Outcome ItemPicker::AddAll()
{
    m_duplicate.clear();
    if (m_rows.isEmpty())
        return picker::Outcome::NoRow;
    if (!askInclusion(u"Deseja realmente Inserir estes Itens "_s + QString::fromUtf8(textsOf(m_kind).all) + u'?'))
        return picker::Outcome::Declined;
    if (documentLocked())
        return picker::Outcome::Refused;
    if (isKit()) {
        QStringList ids;
        // The codes are collected first so that the kit's writer receives the whole selection in
        // one call.
        for (const QSqlRecord& row : m_rows)
            ids << row.value(u"Cod_Produto"_s).toString();
        if (addToKit)
            addToKit(ids);
        return picker::Outcome::Added;
    }
    for (const QSqlRecord& row : m_rows) {
        try {
            // The duplicate test comes first, so a product already listed is not also reported for
            // its stock. Its questions and warnings appear row by row, and a skipped row does not
            // stop the ones after it.
            if (duplicate(row, false) || !stockAllows(row))
                continue;
            insertLine(row);
        } catch (const std::exception& e) {
            showWriteError(QString::fromUtf8(e.what()));
            // Rows inserted before the error stay in the document, since each was committed by
            // itself. Running the selection again meets them as duplicates, except on a purchase
            // note that permits them.
            return picker::Outcome::Failed;
        }
    }
    // Means that the run reached its end, not that each row was written: some may have been
    // skipped.
    return picker::Outcome::Added;
}
