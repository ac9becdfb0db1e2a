/*
 * Keeps the cart lines of one terminal and session in memory beside their rows in Orc2, with a
 * single edit buffer between the two. Append or Edit fills the buffer, the field setters apply the
 * quantity, stock, discount and price rules to it, and PostCartLine computes the totals, writes
 * the row and reloads the list. A setter that refuses a line cancels the buffer, so the caller
 * must stop there. Operations that change rows directly in the database end by reloading, which
 * drops an open edit. The price remembered when a line becomes current is what a price change is
 * later compared with.
 */
#include "attendance/QuoteLines.h"

#include "attendance/AttendanceSettings.h"
#include "attendance/AttendanceState.h"
#include "attendance/RowValues.h"
#include "backoffice/registers/Tdm2.h"
#include "backoffice/sales/TdtmVenda.h"
#include "backoffice/stock/TdtmProduto.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdtmSistema.h"
#include "core/Tmsn.h"
#include "core/Tparametro.h"
#include "core/access/LoginSession.h"

#include <QSqlRecord>

using namespace Qt::Literals::StringLiterals;

namespace attendance {

using namespace rowvalues;

namespace {

constexpr auto kHalfUp = Money::Rounding::HalfAwayFromZero;


// The reading side of write(): a field added to QuoteLine needs its column in both, or it is lost
// at the reload that follows each post.
QuoteLine lineOf(const QSqlRecord& r)
{
    QuoteLine l;
    l.item = r.value(u"item"_s).toInt();
    l.troca = text(r, u"troca"_s);
    l.codcli = text(r, u"codcli"_s);
    l.codlin = text(r, u"codlin"_s);
    l.codtam = text(r, u"codtam"_s);
    l.codprd = text(r, u"codprd"_s);
    l.codigopadrao = text(r, u"codigopadrao"_s);
    l.desprd = text(r, u"desprd"_s);
    l.referencia = text(r, u"referencia"_s);
    l.marca = text(r, u"Marca"_s);
    l.departamento = text(r, u"Departamento"_s);
    l.und = text(r, u"und"_s);
    l.undped = text(r, u"undped"_s);
    l.crm = text(r, u"CRM"_s);
    l.qtd = money(r, u"qtd"_s);
    l.qtdped = money(r, u"qtdped"_s);
    l.preco1 = money(r, u"Preco1"_s);
    l.precoped = money(r, u"PrecoPed"_s);
    l.subtotal = money(r, u"Subtotal"_s);
    l.ndesc = money(r, u"nDesc"_s);
    l.nacres = money(r, u"nAcres"_s);
    l.vlrtot = money(r, u"vlrtot"_s);
    l.icms = money(r, u"icms"_s);
    l.comissao = money(r, u"Comissao"_s);
    l.multiplo = money(r, u"Multiplo"_s);
    l.deletado = flag(r, u"deletado"_s);
    l.tpBase = flag(r, u"tpBase"_s);
    l.servico = flag(r, u"Servico"_s);
    l.premio = flag(r, u"Premio"_s);
    l.usocon = flag(r, u"Usocon"_s);
    l.liberado = flag(r, u"Liberado"_s);
    l.controlado = flag(r, u"Controlado"_s);
    l.formula = flag(r, u"Formula"_s);
    l.precoCusto = money(r, u"PrecoCusto"_s);
    l.idExecutor = text(r, u"idExecutor"_s);
    l.tipoVenda = text(r, u"tipoVenda"_s);
    l.idRevendedor = text(r, u"idRevendedor"_s);
    l.idCampanha = text(r, u"IdCampanha"_s);
    l.vlrRevenda = money(r, u"VlrRevenda"_s);
    l.vlrBaseFidelidade = money(r, u"VlrBaseFidelidade"_s);
    l.aliqFidelidade = money(r, u"AliqFidelidade"_s);
    l.vlrCreditoFidelidade = money(r, u"VlrCreditoFidelidade"_s);
    return l;
}

QVariant m(Money v) { return v.toDb(); }

} // namespace

QuoteLines::QuoteLines(TNucleo& nucleo, TdtmVenda& venda, TdtmProduto& produto, Tdm2& carts, TdtmSistema& log,
                       AttendanceState& state)
    : m_nucleo(nucleo), m_venda(venda), m_produto(produto), m_carts(carts), m_log(log), m_state(state)
{
    // the screen installs the supervisor's login; without it nothing is granted
    requestAccess = [](int, int, const QString&) { return false; };
}

QString QuoteLines::MinimumQuantityText()
{
    return u"ATENÇÃO\r\n \r\nQuantidade Solicitada Abaixo da Quantidade Mínima.\r\n \r\nReajuste a Quantidade Solicitada ou Exclua\r\n"
           "Este produto do Orçamento.\r\n \r\nEm Caso de Dúvida Contate o Suporte Técnico."_s;
}

QString QuoteLines::StockShortageText(const QString& available)
{
    return u"ATENÇÃO\r\n \r\nQuantidade Solicitada Acima da Quantidade Disponível.\r\nQuantidade Disponível em Estoque: "_s + available
           + u"\r\n \r\nReajuste a Quantidade Solicitada ou Exclua\r\nEste produto do Orçamento.\r\n \r\n"
             "Em Caso de Dúvida Contate o Suporte Técnico."_s;
}

QString QuoteLines::DiscountAtOrAboveLineText()
{
    return u"ATENÇÃO\r\n \r\nO VALOR DE DESCONTO ESTÁ ACIMA OU IGUAL AO VALOR TOTAL DO ITEM.\r\nPOR FAVOR CORRIGA O MESMO OU CANCELE ESTA\r\n"
           "OPERAÇÃO.\r\n \r\nEM CASO DE DÚVIDA CONTATE O SUPORTE TÉCNICO"_s;
}

QString QuoteLines::DiscountAboveAllowedText()
{
    return u"ATENÇÃO\r\n \r\nO VALOR DE DESCONTO ESTÁ ACIMA DO PERMITIDO.\r\nPOR FAVOR CORRIGA O MESMO OU CANCELE ESTA\r\n"
           "OPERAÇÃO.\r\n \r\nEM CASO DE DÚVIDA CONTATE O SUPORTE TÉCNICO"_s;
}

QString QuoteLines::BelowCostQuestion()
{
    return u"O Preço deste produto está abaixo do seu preço de custo. Deseja registrar item mesmo assim?"_s;
}

bool QuoteLines::truncating() { return m_nucleo.parametro().GetGeralBalancaTruncarValor(); }

Money QuoteLines::cut(int places, Money v) { return truncating() ? v.truncated(places) : v.rounded(places, kHalfUp); }

// ---------------------------------------------------------------- the open set

int QuoteLines::OpenCartLines()
{
    // The open edit goes first, since it may belong to a line that is no longer in the reloaded
    // list. Afterwards the last line is current, or none (-1) when the cart is empty.
    m_edit.reset();
    m_carts.OpenCartLines(m_state.terminal, m_state.session);
    m_lines.clear();
    for (const QSqlRecord& r : m_carts.tbOrca().rows)
        m_lines << lineOf(r);
    m_current = int(m_lines.size()) - 1;
    scrolled();
    return int(m_lines.size());
}

// -1 is accepted and means no current line; any other index outside the list is ignored.
void QuoteLines::setCurrentIndex(int index)
{
    if (index < -1 || index >= count())
        return;
    m_current = index;
    scrolled();
}

// Remembers the current line's price as the starting point for the change log in SetPrice. A line
// without a product leaves the earlier value.
void QuoteLines::scrolled()
{
    if (m_current < 0 || m_current >= count())
        return;
    const QuoteLine& l = m_lines.at(m_current);
    if (!l.codprd.isEmpty())
        RememberedLinePrice = l.precoped.truncated(3);
}

// Returns the first line with the product, or -1 when there is none.
int QuoteLines::find(const QString& codprd) const
{
    for (int i = 0; i < count(); ++i)
        if (m_lines.at(i).codprd == codprd)
            return i;
    return -1;
}

// Closes the gaps in the item numbers: 1, 3, 4 become 1, 2, 3. Lines without content are purged
// first so that they take no number.
void QuoteLines::RenumberCartLines()
{
    QSqlDatabase db = m_nucleo.conexao().GetAdoConnection();
    m_venda.PurgeEmptyCartLines(m_state.terminal, m_state.session);
    db::Transaction tx(db);
    // The ascending order matters. With distinct items from 1 up, the new number is never above
    // the old one, so an update cannot land on a number that a later row still holds. The
    // transaction keeps a half-numbered cart from being stored.
    const QList<QSqlRecord> rows = db::fetchAll(db, u"SELECT item FROM Orc2 WHERE Terminal = ? AND Sessao = ? ORDER BY item"_s,
                                                {m_state.terminal, m_state.session});
    int k = 0;
    for (const QSqlRecord& r : rows) {
        ++k;
        if (r.value(0).toInt() != k)
            db::exec(db, u"UPDATE Orc2 SET item = ? WHERE item = ? AND Terminal = ? AND Sessao = ?"_s,
                     {k, r.value(0), m_state.terminal, m_state.session});
    }
    tx.commit();
}

// Removing a line shifts the item numbers after it, so item numbers and indexes held from before
// the call are out of date.
void QuoteLines::DeleteCartLine(int item)
{
    db::exec(m_nucleo.conexao().GetAdoConnection(), u"DELETE FROM Orc2 WHERE Terminal = ? AND Sessao = ? AND item = ?"_s,
             {m_state.terminal, m_state.session, item});
    RenumberCartLines();
    OpenCartLines();
}

// Changes rows in the database without reloading; the adopted lines show after the next
// OpenCartLines.
int QuoteLines::AdoptPreviousSessionLines(const QString& prefix)
{
    return m_carts.AdoptTerminalSessions(m_state.terminal, m_state.session, prefix);
}

// The amounts are spread over the stored rows, so the list is read again to show them. Edits not
// yet posted do not take part and are dropped.
int QuoteLines::SpreadDiscountOverCartLines(bool ignoreLimit, Money discount)
{
    const int n = m_carts.DistributeCouponDiscount(m_state.terminal, m_state.session, ignoreLimit, discount);
    OpenCartLines();
    return n;
}

int QuoteLines::SpreadSurchargeOverCartLines(Money surcharge)
{
    const int n = m_carts.DistributeCouponSurcharge(m_state.terminal, m_state.session, surcharge);
    OpenCartLines();
    return n;
}

// ---------------------------------------------------------------- editing

QuoteLine& QuoteLines::Append()
{
    // The next item follows the last line of the list, so 3 gives 4; an empty list or a last item
    // of 0 gives 1. An edit still open is replaced without being posted, and the new line is not
    // in the list until PostCartLine.
    QuoteLine l;
    int next = 1;
    if (!m_lines.isEmpty())
        next = m_lines.last().item > 0 ? m_lines.last().item + 1 : 1;
    l.item = next;
    m_edit = l;
    m_inserting = true;
    return *m_edit;
}

// Returns the open buffer when there is one, so setters called in a row work on the same line.
// Otherwise it copies the current line, and the list keeps its old values until the post. Without
// a current line it starts an empty one.
QuoteLine& QuoteLines::Edit()
{
    if (!m_edit) {
        m_edit = (m_current >= 0 && m_current < count()) ? m_lines.at(m_current) : QuoteLine();
        m_inserting = !(m_current >= 0 && m_current < count());
    }
    return *m_edit;
}

// There is nothing to undo in the database, because the buffer is written only by PostCartLine.
void QuoteLines::Cancel()
{
    m_edit.reset();
    m_inserting = false;
}

// Any troca other than E or S, an empty one included, becomes S. The subtotal leaves out discount
// and surcharge; the total has them and is truncated, not rounded: 3 x 1.999 gives a subtotal of
// 5.997 and a total of 5.99.
void QuoteLines::BeforePost(QuoteLine& line)
{
    const QString t = line.troca;
    if (t != u"E" && t != u"e" && t != u"S" && t != u"s")
        line.troca = u"S"_s;
    line.troca = line.troca.toUpper();
    const Money gross = line.qtdped.mul(line.precoped, kHalfUp);
    line.subtotal = gross.truncated(3);
    line.vlrtot = (gross + line.nacres - line.ndesc).truncated(2);
}

void QuoteLines::write(const QuoteLine& l)
{
    QSqlDatabase db = m_nucleo.conexao().GetAdoConnection();
    // The order must match the column list below one by one, since both statements bind by
    // position. An empty campaign code is stored as null.
    const QVariantList values{l.troca, l.codcli, l.codlin, l.codtam, l.codprd, l.codigopadrao, l.desprd.left(255), l.referencia,
                              l.marca, l.departamento, l.und, l.undped, l.crm, m(l.qtd), m(l.qtdped), m(l.preco1),
                              m(l.precoped), m(l.subtotal), m(l.ndesc), m(l.nacres), m(l.vlrtot), m(l.icms), m(l.comissao),
                              m(l.multiplo), l.deletado ? 1 : 0, l.tpBase ? 1 : 0, l.servico ? 1 : 0, m(l.precoCusto),
                              l.idExecutor, l.tipoVenda, l.premio ? 1 : 0, l.usocon ? 1 : 0, l.liberado ? 1 : 0,
                              l.controlado ? 1 : 0, l.formula ? 1 : 0, m(l.vlrRevenda), m(l.vlrBaseFidelidade),
                              m(l.aliqFidelidade), m(l.vlrCreditoFidelidade), l.idRevendedor,
                              l.idCampanha.isEmpty() ? QVariant() : QVariant(l.idCampanha)};
    static const QString columns =
        u"troca, codcli, codlin, codtam, codprd, codigopadrao, desprd, referencia, Marca, Departamento, und, undped, CRM, qtd, "
        "qtdped, Preco1, PrecoPed, Subtotal, nDesc, nAcres, vlrtot, icms, Comissao, Multiplo, deletado, tpBase, Servico, "
        "PrecoCusto, idExecutor, tipoVenda, Premio, Usocon, Liberado, Controlado, Formula, VlrRevenda, VlrBaseFidelidade, "
        "AliqFidelidade, VlrCreditoFidelidade, idRevendedor, IdCampanha"_s;
    db::Transaction tx(db);
    QStringList sets;
    // The list is split on a comma and one blank, so the column string must keep exactly that
    // separator.
    for (const QString& c : columns.split(u", "_s))
        sets << c + u" = ?"_s;
    // Tries the update first and inserts when no row has the key, so new and changed lines take
    // the same path. The three key values come last in the UPDATE but first in the INSERT, which
    // is why values is joined on different sides.
    const int changed = db::execAffected(db, u"UPDATE Orc2 SET "_s + sets.join(u", "_s) + u" WHERE Terminal = ? AND Sessao = ? AND item = ?"_s,
                                         values + QVariantList{m_state.terminal, m_state.session, l.item});
    if (changed == 0) {
        QStringList marks;
        for (int i = 0; i < int(values.size()) + 3; ++i)
            marks << u"?"_s;
        db::exec(db, u"INSERT INTO Orc2 (terminal, sessao, item, "_s + columns + u") VALUES ("_s + marks.join(u", "_s) + u")"_s,
                 QVariantList{m_state.terminal, m_state.session, l.item} + values);
    }
    tx.commit();
}

// False when no edit is open. The line is worked on as a copy because the buffer is emptied before
// the reload. The reload makes the last line current, so the product is looked up again to stay on
// it.
bool QuoteLines::PostCartLine()
{
    if (!m_edit)
        return false;
    QuoteLine line = *m_edit;
    BeforePost(line);
    write(line);
    m_edit.reset();
    m_inserting = false;
    const QString product = line.codprd;
    OpenCartLines();
    const int at = find(product);
    if (at >= 0)
        setCurrentIndex(at);
    return true;
}

// ---------------------------------------------------------------- field rules

Money QuoteLines::tableDifference(const QuoteLine& line)
{
    // Any table but ATACADO is answered with the special price's difference, so callers test for
    // the two tables first.
    if (line.tipoVenda == u"ATACADO")
        return m_venda.GetWholesalePriceDifference(line.codprd, m_state.store);
    return m_venda.GetSpecialPriceDifference(line.codprd, m_state.store);
}

// Takes the ordered quantity and runs the checks that depend on it. On false the edit is already
// cancelled and references into it must not be used.
bool QuoteLines::SetQuantity(Money qtdped)
{
    QuoteLine& l = Edit();
    l.qtdped = qtdped;
    // the touch build checks every line of a non-empty sale, whatever the operation
    const bool checked = m_state.touch ? count() > 0 || inserting() : m_state.operation == u"VENDA";
    if (checked) {
        // The minimum check comes first because it also derives qtd from the ordered quantity.
        if (!CheckLineMinimumQuantity())
            return false;
        if (!CheckLineStock())
            return false;
    }
    // A discount on the whole document was reckoned on the old quantities, so it is cleared,
    // except while a retrieved document is being edited.
    if (!m_state.editingRetrievedDocument)
        m_state.documentDiscount = Money();
    QuoteLine& e = Edit();
    if (e.codprd.isEmpty()) {
        Cancel();
        return false;
    }
    // Here the discount is the table difference for the whole quantity: 3 units at 2.00 below
    // retail give 6.00. It has to follow each change of quantity.
    if (!m_state.touch && (e.tipoVenda == u"ATACADO" || e.tipoVenda == u"ESPECIAL")
        && AttendanceParameters(m_nucleo).GetGeralDiscriminarDiferencaPrecoDesconto())
        SetDiscount(e.qtdped.mul(tableDifference(e), kHalfUp).rounded(2, kHalfUp));
    return true;
}

// Zero and negative quantities are refused. Otherwise the quantity is converted by the unit's
// multiple: 2 ordered with a multiple of 12 make qtd 24.
bool QuoteLines::CheckLineMinimumQuantity()
{
    QuoteLine& l = Edit();
    if (l.qtdped.isPositive()) {
        l.qtd = l.qtdped.mul(l.multiplo, kHalfUp);
        return true;
    }
    prompts::info(MinimumQuantityText(), Tmsn::defaultCaption());
    Cancel();
    return false;
}

bool QuoteLines::CheckLineStock()
{
    QuoteLine& l = Edit();
    // Both sides are rounded to four decimals, so a difference beyond them does not refuse a line
    // that asks for exactly what is there.
    const Money available = m_venda.GetAvailableStock(m_state.store, l.codprd, m_state.documentNumber).rounded(4, kHalfUp);
    const Money requested = l.qtdped.rounded(4, kHalfUp);
    // Stock can hold back a line only when both its troca and the operation's nature are S and it
    // is not a service. Everything else passes, whatever the stock.
    if (available >= requested || l.troca.toUpper() != u"S" || m_state.natureType != u"S" || l.servico)
        return true;
    const QString shown = available.format(u"##,###0.00");
    // With negative stock allowed the line goes on, with at most a notice of what is available.
    if (m_nucleo.parametro().GetPermiteEstoqueNegativo()) {
        if (AttendanceParameters(m_nucleo).GetAvisaEstoqueNegativo())
            prompts::info(u"ATENÇÃO\r\n \r\nQuantidade Disponível em Estoque: "_s + shown, Tmsn::defaultCaption());
        return true;
    }
    prompts::info(StockShortageText(shown), Tmsn::defaultCaption());
    Cancel();
    return false;
}

// Stores the discount and, above the limit, asks for authorisation. The line is never cancelled
// here: a refused discount becomes zero and the line goes on without it. Quantity and price must
// be set before, since both limits are shares of their product.
void QuoteLines::SetDiscount(Money ndesc)
{
    QuoteLine& l = Edit();
    l.ndesc = ndesc.isNegative() ? Money() : ndesc;
    const Money typed = l.ndesc;
    const Money gross = l.qtdped.mul(l.precoped, kHalfUp);
    // With 2 x 50.00 and a product limit of 5 percent the maximum is 5.00: a discount of 5.00
    // passes at once and 8.00 needs the authorisation.
    Money maximum = gross.percent(m_venda.GetProductMaxDiscount(l.codprd), kHalfUp);
    // the touch build's limit is the product's alone, whatever the line's table
    if (!m_state.touch && (l.tipoVenda == u"ATACADO" || l.tipoVenda == u"ESPECIAL")
        && AttendanceParameters(m_nucleo).GetGeralDiscriminarDiferencaPrecoDesconto())
        maximum = l.qtdped.mul(tableDifference(l), kHalfUp).rounded(2, kHalfUp);
    // No discount, one within the limit, rules switched off or a document being retrieved: in each
    // case the value stays as stored above and no question is asked.
    if (!(l.ndesc.isPositive() && !SkipDiscountRules && maximum < typed && !m_state.retrievingDocument))
        return;
    if (!requestAccess(2, 8, u"AtendimentoDescontoporItem"_s)) {
        l.ndesc = Money();
        prompts::cancelBox(Prompt::Icon::Information, u"VOCÊ NÃO POSSUI DIREITO DE ACESSO A ESTE RECURSO!"_s, Tmsn::defaultCaption());
    }
    // Even an authorised discount may not reach the line's full value, so a line of 100.00 refuses
    // 100.00.
    if (l.ndesc >= gross && l.ndesc.isPositive()) {
        prompts::info(DiscountAtOrAboveLineText(), Tmsn::defaultCaption());
        l.ndesc = Money();
    }
    // The authoriser has a limit of their own: at 10 percent a line of 100.00 takes up to 10.00,
    // and 12.00 is set back to zero.
    if (l.ndesc > gross.percent(login::session().authoriserDiscountLimit, kHalfUp)) {
        prompts::info(DiscountAboveAllowedText(), Tmsn::defaultCaption());
        l.ndesc = Money();
    }
}

void QuoteLines::SetDiscountPercent(Money typed)
{
    // The item is kept because the post below reloads the list and selects by product, which is
    // not enough when two lines hold the same one.
    const int item = Edit().item;
    // The typed number is first posted as it stands, with the limit off. The flag must be down
    // again before the last SetDiscount, so that the real amount goes through the limit.
    SkipDiscountRules = true;
    SetDiscount(typed);
    PostCartLine();
    SkipDiscountRules = false;
    for (int i = 0; i < count(); ++i)
        if (m_lines.at(i).item == item)
            setCurrentIndex(i);
    QuoteLine& l = Edit();
    // Now the percentage becomes an amount: 10 percent of 2 x 50.00 is 10.00. The line stays in
    // edit, and the caller posts it.
    SetDiscount(l.qtdped.mul(l.precoped, kHalfUp).percent(typed, kHalfUp));
}

void QuoteLines::SetSurcharge(Money nacres)
{
    // A negative surcharge counts as zero; unlike the discount, it has no upper limit.
    Edit().nacres = nacres.isNegative() ? Money() : nacres;
}

// Sets the price, raises it to the table's minimum where the rules below ask for it, derives the
// unit price and logs a change. False means the line has no product or no price data, and the edit
// is cancelled.
bool QuoteLines::SetPrice(Money precoped)
{
    QuoteLine& l = Edit();
    l.precoped = precoped;
    LoadedProductUnit = l.und;
    if (l.codprd.isEmpty()) {
        Cancel();
        return false;
    }
    if (m_produto.OpenProductPrices(l.codprd, m_state.store) == 0) {
        prompts::cancelBox(Prompt::Icon::Warning, u"OPERAÇÃO CANCELADA\r\n\r\nDados sobre produto não foram encontrados"_s,
                           Tmsn::defaultCaption());
        Cancel();
        return false;
    }
    const QString table = m_state.currentPriceTable;
    // A campaign price stands as given, before any minimum is looked at.
    if (table == u"CAMPANH")
        return true;
    const QSqlRecord& row = m_produto.qrAchaPrd().first();
    const Money cost = money(row, u"PrecoCompra"_s);
    // The minimums are compared only for a line ordered in the unit loaded with the product; a
    // price for another unit, such as a box, is not measured against them.
    const bool sameUnit = l.undped == LoadedProductUnit;
    auto askBelowCost = [] {
        Prompt p;
        p.icon = Prompt::Icon::Information;
        p.buttons = Prompt::Buttons::YesNo;
        // No is the preselected answer, so confirming by reflex does not accept.
        p.defaultYes = false;
        p.caption = u"Alerta"_s;
        p.text = BelowCostQuestion();
        return prompts::ask(p).accepted();
    };
    QuoteLine& e = Edit();
    if (table == u"VAREJO") {
        // Retail raises the price without asking: 9.50 against a minimum of 10.00 becomes 10.00.
        const Money minimum = money(row, u"PrcMinimoVarejo"_s).rounded(2, kHalfUp);
        if ((sameUnit || LoadedProductUnit.isEmpty()) && e.precoped.rounded(2, kHalfUp) < minimum)
            e.precoped = minimum;
    } else if (table == u"ATACADO" || table == u"ESPECIAL") {
        const bool wholesale = table == u"ATACADO";
        const Money minimum = money(row, wholesale ? u"PrcMinimoAtacado"_s : u"PrcMinimoEspecial"_s).truncated(2);
        const Money tablePrice = money(row, wholesale ? u"PrecoAtacado"_s : u"PrecoEspecial"_s).truncated(2);
        if (sameUnit && e.precoped.truncated(2) < minimum) {
            // The question comes up only when the cost is above the table price, say 12.00 against
            // 10.00. Otherwise the minimum is put in silently.
            const bool ask = cost.truncated(2) > tablePrice;
            if (!ask || askBelowCost())
                e.precoped = minimum;
        }
    } else {
        // Covers the other tables, such as CLIENTE, or none at all, against the retail minimum.
        const Money minimum = money(row, u"PrcMinimoVarejo"_s);
        if ((sameUnit || LoadedProductUnit.isEmpty()) && e.precoped.rounded(2, kHalfUp) < minimum.rounded(2, kHalfUp)) {
            if (!(cost > money(row, u"PrecoVarejo"_s)))
                e.precoped = minimum.rounded(2, kHalfUp);
            else if (askBelowCost())
                e.precoped = minimum.truncated(2);
        }
    }
    // The price per single unit: 24.00 with a multiple of 12 gives 2.00. A multiple of zero would
    // divide by zero, so the price itself is used.
    e.preco1 = e.multiplo.isZero() ? e.precoped.truncated(2) : e.precoped.div(e.multiplo, kHalfUp).truncated(2);
    // Compares with the price the line had when it was loaded or selected, so a minimum applied
    // above is logged too. Going from 10.00 to 12.00 writes the product code followed by both
    // values.
    if (e.precoped != RememberedLinePrice)
        m_log.WriteSystemLog(u"ATENDIMENTO"_s, m_nucleo.GetUserName(),
                             u"Alt.Preço na Venda:"_s + e.codprd + u";"_s + RememberedLinePrice.format(u"0.00") + u";"_s
                                 + e.precoped.format(u"0.00"));
    return true;
}

} // namespace attendance
