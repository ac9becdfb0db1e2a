/*
 * Turns a product row into a cart line by filling the edit buffer of QuoteLines, choosing a price
 * and posting the result. Both public entries run through one routine, which differs for a kit
 * component in its quantity, its discount and the row the resale and loyalty values come from. The
 * order is fixed: quantity first, then price, then discount, because each rule reads what the
 * earlier ones left on the line. The current price table lives in the shared attendance state, so
 * the choice made for one line carries over to the next. Retyping a price later goes through the
 * same price rule and post.
 */
#include "attendance/ProductLoader.h"

#include <QFileInfo>

#include "attendance/AttendanceSettings.h"
#include "attendance/AttendanceState.h"
#include "attendance/RowValues.h"
#include "attendance/QuoteLines.h"
#include "backoffice/registers/TdtmEmpresa.h"
#include "backoffice/sales/NoteItems.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tmsn.h"
#include "core/Tparametro.h"
#include "pos/TillParameters.h"

using namespace Qt::Literals::StringLiterals;

namespace attendance {

using namespace rowvalues;

namespace {

constexpr auto kHalfUp = Money::Rounding::HalfAwayFromZero;


// Cuts trailing blanks alone; QString::trimmed would also take the leading ones.
QString trimmedRight(const QString& s)
{
    int n = int(s.size());
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    return s.left(n);
}

} // namespace

// The four references are kept, not owned, so what they refer to must outlive the loader.
ProductLoader::ProductLoader(TNucleo& nucleo, QuoteLines& lines, TdtmEmpresa& empresa, AttendanceState& state)
    : m_nucleo(nucleo), m_lines(lines), m_empresa(empresa), m_state(state)
{
}

QString ProductLoader::NoPriceText(const QString& description, const QString& table)
{
    return u"PRODUTO "_s + description + u" NÃO POSSUI PREÇO "_s + table + u"\r\nCADASTRE PREÇO PARA ESSE PRODUTO"_s;
}

QString ProductLoader::NotInCustomerTableText()
{
    return u"PRODUTO NÃO CONSTA NA TABELA DE PREÇOS DO CLIENTE. FAVOR ATUALIZÁ-LA"_s;
}

QString ProductLoader::Description(const QSqlRecord& p, bool withBrand)
{
    // An empty Reffab leaves just the joining blank, which the outer trim removes. "CAMISA" with
    // colour "AZUL", size "M" and brand "X" becomes "CAMISA AZUL M (X)".
    QString d = trimmedRight(text(p, u"Nomlin"_s) + u" "_s + trimmedRight(text(p, u"Reffab"_s)));
    const QString colour = trimmedRight(text(p, u"Nomcor"_s));
    if (!colour.isEmpty())
        d += u" "_s + colour;
    const QString size = text(p, u"Codtam"_s);
    if (!size.isEmpty())
        d += u" "_s + size;
    if (withBrand)
        d += u" ("_s + text(p, u"Marca"_s) + u")"_s;
    return d.left(100);
}

// Brings a price to two decimals in the way the scale parameter asks: 10.239 becomes 10.23 when
// truncating and 10.24 when rounding. Prices go through here at each step so that they agree with
// one another.
Money ProductLoader::cut(Money v) const
{
    return m_nucleo.parametro().GetGeralBalancaTruncarValor() ? v.truncated(2) : v.rounded(2, kHalfUp);
}

// A null kit marks a product sold by itself.
bool ProductLoader::AppendProductCartLine(const QSqlRecord& product, const QString& code, const QString& troca, Money quantity)
{
    return append(product, nullptr, code, troca, quantity);
}

// Here the quantity is the number of kits; append multiplies it by the component's share.
bool ProductLoader::AppendKitComponentCartLine(const QSqlRecord& component, const QSqlRecord& kit, const QString& code,
                                               const QString& troca, Money kits)
{
    return append(component, &kit, code, troca, kits);
}

QString ProductLoader::ProductPicturePath(const QString& line) const
{
    // A product line without a specification row gives an empty string here and goes on to the
    // fallback picture.
    const QString photo = db::scalar(m_nucleo.conexao().GetAdoConnection(), u"SELECT caminhoFoto FROM especifica WHERE codlin = ?"_s, {line})
                              .toString()
                              .trimmed();
    if (!photo.isEmpty() && QFileInfo::exists(photo))
        return photo;
    QString fallback = m_nucleo.parametro().GetGeralImagemPrevenda();
    // The parameter may hold the path in quotes, and with them the existence test would fail.
    fallback.remove(u'"');
    return !fallback.isEmpty() && QFileInfo::exists(fallback) ? fallback : QString();
}

// Does the work for both entries. SetQuantity and SetPrice cancel the edit themselves when they
// refuse, so their failures just return; the refusals decided here call Cancel first. Nothing
// reaches the database before PostCartLine.
bool ProductLoader::append(const QSqlRecord& p, const QSqlRecord* kit, const QString& code, const QString& troca, Money quantity)
{
    Tparametro& par = m_nucleo.parametro();
    AttendanceParameters ap(m_nucleo);
    // Whether the sale already has lines decides the table resets and the price-choice question
    // further down.
    const bool linesBefore = m_lines.count() > 0;
    // 1.-2.
    // 4. the product's photo
    if (dialogs.productPicture) {
        const QString picture = ProductPicturePath(text(p, u"Codlin"_s));
        if (!picture.isEmpty())
            dialogs.productPicture(picture);
    }
    // The reference points into the edit buffer of QuoteLines, which Cancel and PostCartLine
    // empty. It must not be used after either of them.
    QuoteLine& l = m_lines.Append();
    m_state.executorCode.clear();
    Money price;
    // The product's standard discount holds unless a wholesale or special price difference
    // replaces it below.
    Money discount = money(p, u"DescPadrao"_s);
    Money surcharge;
    // 5.-7.
    l.troca = troca;
    l.deletado = false;
    l.codlin = text(p, u"Codlin"_s);
    l.codtam = text(p, u"Codtam"_s);
    l.codprd = text(p, u"Codprd"_s);
    l.desprd = Description(p, par.GetGeralIncluirMarcaDescVenda());
    l.marca = text(p, u"Marca"_s);
    l.departamento = text(p, u"Nomseg"_s);
    l.comissao = money(p, u"VlrComissao"_s);
    l.codigopadrao = text(p, u"Cod_Produto"_s);
    l.und = text(p, u"Und"_s);
    l.undped = l.und;
    m_lines.LoadedProductUnit = l.und;
    l.multiplo = Money::fromUnits(1);
    // 8. the quantity: a box bar code read sells the box
    const QString boxCode = text(p, u"CodbarraCaixa"_s);
    const Money box = money(p, u"QtdCaixa"_s);
    // True when the code read is the box's own bar code, not the unit's.
    const bool boxRead = !boxCode.isEmpty() && boxCode == m_state.codeBoxText;
    // With 2 of the component per kit, 3 kits give 6. A box code read then replaces the quantity
    // by the box content, so a box of 12 sells 12 whatever quantity was passed; a content below 1
    // is ignored.
    Money qty = kit ? money(p, u"qtditemKit"_s).mul(quantity, kHalfUp) : quantity;
    if (boxRead && box >= Money::fromUnits(1))
        qty = box;
    l.qtd = qty;
    if (!m_lines.SetQuantity(qty))
        return false;
    // A margin of 10 gives the factor 1.10, and a margin of 0 leaves prices as they are.
    const Money margin = Money::fromUnits(1) + m_state.priceTableMargin.divInt(100, kHalfUp);
    // Base-price, service and formula products skip the whole table cascade and take their price
    // from the dialog.
    const bool typedPrice = flag(p, u"tpBase"_s) || flag(p, u"Servico"_s) || flag(p, u"Formula"_s);
    if (!typedPrice) {
        // 9.1
        const Money retail = cut(money(p, u"PrecoVenda"_s));
        price = cut(retail.mul(margin, kHalfUp));
        // 9.2 (the touch attendance keeps the table the sale has: a
        // campaign item's stays for the rest of the sale)
        if (!kit && !m_state.touch) {
            // The first line starts a sale without a table at retail. A campaign table left by an
            // earlier line goes back to retail, so that the campaign price does not spread to
            // ordinary products.
            if (m_state.currentPriceTable.isEmpty() && !linesBefore)
                m_state.currentPriceTable = u"VAREJO"_s;
            else if (m_state.currentPriceTable == u"CAMPANH" && linesBefore)
                m_state.currentPriceTable = u"VAREJO"_s;
        }
        m_lines.Edit().tipoVenda = m_state.currentPriceTable;
        // 9.3
        if (par.GetAtivaAtacado() && m_state.priceChoiceActive && dialogs.priceChoice
            && (TillParameters(m_nucleo).GetVerificaCadaItem() || !linesBefore))
            dialogs.priceChoice(p);
        // 9.4-9.7
        const QString table = m_state.currentPriceTable;
        if (table == u"ATACADO" || table == u"ESPECIAL") {
            const Money tablePrice = cut(money(p, table == u"ATACADO" ? u"PrecoVenda2"_s : u"PrecoVenda3"_s));
            // The line keeps the retail price and shows the gap apart: retail 10.00 against a
            // table price of 8.00 gives a discount of 2.00, against 11.00 a surcharge of 1.00.
            // With equal prices the standard discount stays.
            if (!kit && !m_state.touch && ap.GetGeralDiscriminarDiferencaPrecoDesconto()) {
                price = cut(retail.mul(margin, kHalfUp));
                const Money diff = retail - tablePrice;
                if (diff.isPositive())
                    discount = diff;
                else if (diff.isNegative())
                    surcharge = diff.abs();
            } else {
                price = cut(tablePrice.mul(margin, kHalfUp));
            }
            // A product without a price in the chosen table is refused with a message; the touch
            // attendance lets it through to the price rule.
            if (!price.isPositive() && !m_state.touch) {
                prompts::error(NoPriceText(m_lines.edited().desprd, table), Tmsn::defaultCaption());
                m_lines.Cancel();
                return false;
            }
            m_lines.Edit().tipoVenda = table;
        }
        // 9.8 the customer's own price table
        if (par.GetGeralTabeladePrecosporCliente()) {
            // Looked up by customer and product line, and taken without margin. A product line
            // missing from the customer's table refuses the sale of the item.
            const auto row = db::fetchOne(m_nucleo.conexao().GetAdoConnection(),
                                          u"SELECT PrecoVenda FROM tbPrecoporCliente WHERE codcli = ? AND codlin = ?"_s,
                                          {m_state.customer.code, l.codlin});
            if (!row) {
                prompts::cancelBox(Prompt::Icon::Warning, NotInCustomerTableText(), Tmsn::defaultCaption());
                m_lines.Cancel();
                return false;
            }
            price = cut(Money::fromDb(row->value(0)));
            m_lines.Edit().tipoVenda = u"CLIENTE"_s;
            // With CLIENTE as the current table, SetPrice takes its last branch, which checks
            // against the retail minimum.
            if (!m_state.touch)
                m_state.currentPriceTable = u"CLIENTE"_s;
        }
        // 9.9 the promotion table
        if (ap.GetGeralSelecionarTabeladePrecos() && flag(p, u"Promocao"_s)) {
            // Replaces whatever price came before, the customer's own included, and carries no
            // margin.
            price = cut(money(p, u"PrecoVenda2"_s));
            m_lines.Edit().tipoVenda = u"PROMOÇÃO"_s;
        }
    } else {
        // 10. the price typed in the base-price dialog
        const QString title = flag(p, u"tpBase"_s) ? u"PREÇO DE VENDA"_s : u"PREÇO DA FÓRMULA"_s;
        std::optional<TypedPrice> typed = dialogs.basePrice ? dialogs.basePrice(title, money(p, u"PrecoVenda"_s)) : std::nullopt;
        if (typed) {
            QuoteLine& e = m_lines.Edit();
            price = typed->value;
            takeTypedPrice(e, *typed);
            e.comissao = money(p, u"VlrComissao"_s).truncated(3);
        }
    }
    // 11. the common tail
    QuoteLine& e = m_lines.Edit();
    // For a kit component the resale, loyalty and campaign code values come from the kit's row,
    // while price, cost and tax still come from the component's.
    const QSqlRecord& own = kit ? *kit : p;
    e.idRevendedor = m_state.resellerCode;
    e.vlrRevenda = money(own, u"PrecoVenda2"_s).rounded(2, kHalfUp);
    // The base is the gap between PrecoVenda and PrecoVenda2. With 10.00 and 8.00 it is 2.00, and
    // a rate of 5 leaves a credit of 2.00 - 0.10 = 1.90.
    e.vlrBaseFidelidade = (money(own, u"PrecoVenda"_s) - money(own, u"PrecoVenda2"_s)).rounded(2, kHalfUp);
    e.aliqFidelidade = m_empresa.GetLoyaltyRate(m_state.store);
    e.vlrCreditoFidelidade = e.vlrBaseFidelidade - e.vlrBaseFidelidade.percent(e.aliqFidelidade, kHalfUp);
    // Comes last so that it wins over every price above, a typed one included. Setting the state's
    // table to CAMPANH also makes SetPrice accept the price without its minimum checks.
    if (flag(p, u"Promocao"_s) && !p.value(u"PrecoCampanha"_s).isNull()) {
        price = cut(money(p, u"PrecoCampanha"_s));
        e.tipoVenda = u"CAMPANH"_s;
        e.idCampanha = text(own, u"IdCampanha"_s);
        m_state.currentPriceTable = u"CAMPANH"_s;
    }
    // Must be set before SetPrice, which logs a price change when the final price differs from
    // this one. An untouched price thus leaves no log entry.
    m_lines.RememberedLinePrice = cut(price);
    e.vlrtot = cut(price);
    e.precoCusto = cut(money(p, u"Prccom"_s));
    if (!m_lines.SetPrice(cut(price)))
        return false;
    QuoteLine& f = m_lines.Edit();
    f.icms = money(p, u"Icms"_s).truncated(2);
    // Comes after SetPrice because the discount limit is a percentage of quantity times price. A
    // component takes its own standard discount and no surcharge.
    m_lines.SetDiscount(kit ? money(p, u"DescPadrao"_s) : discount);
    m_lines.SetSurcharge(kit ? Money() : surcharge);
    QuoteLine& g = m_lines.Edit();
    g.servico = flag(p, u"Servico"_s);
    g.usocon = flag(p, u"Usocon"_s);
    g.liberado = flag(p, u"Liberado"_s);
    g.controlado = flag(p, u"Controlado"_s);
    g.formula = flag(p, u"Formula"_s);
    m_state.lastProductCode = text(p, u"Cod_Produto"_s);
    // Found by another code than its own, the product may be sold in another unit; leaving that
    // choice drops the line.
    if (code != g.codprd && dialogs.unitConversion && !dialogs.unitConversion(g.codprd)) {
        m_lines.Cancel();
        return false;
    }
    m_lines.PostCartLine();
    // The line is already stored here. Posting closed the edit and selected the product's line, so
    // Edit() opens it again and the second post updates the stored row.
    if (flag(p, u"informarCRM"_s) && dialogs.prescriber) {
        if (const auto crm = dialogs.prescriber()) {
            m_lines.Edit().crm = *crm;
            m_lines.PostCartLine();
        }
    }
    m_state.fromSearchList = false;
    return true;
}

// Joins the complement to the description with a hyphen, "SERVICO" and "CORTE" giving
// "SERVICO-CORTE", cut to 70 characters. The executor goes both to the line and to the session
// state.
void ProductLoader::takeTypedPrice(QuoteLine& e, const TypedPrice& typed)
{
    m_state.executorCode = typed.executor;
    e.tpBase = true;
    e.desprd = (e.desprd + u"-"_s + typed.reference).left(70);
    e.idExecutor = typed.executor;
    e.referencia.clear();
}

bool ProductLoader::RetypeLinePrice(int row, bool serviceOnly)
{
    if (row < 0 || row >= m_lines.count() || !dialogs.basePrice)
        return false;
    const QuoteLine line = m_lines.lines().at(row);
    // A base-priced, formula or service line qualifies, or a service line alone when serviceOnly
    // is set.
    if (serviceOnly ? !line.servico : !(line.tpBase || line.formula || line.servico))
        return false;
    const QString title = serviceOnly || line.tpBase ? u"PREÇO DE VENDA"_s : u"PREÇO DA FÓRMULA"_s;
    const std::optional<TypedPrice> typed = dialogs.basePrice(title, line.precoped);
    if (!typed)
        return false;
    // The row must become current before Edit(), which copies the current line when no edit is
    // open. It also remembers the line's old price, the one SetPrice compares with for its log.
    m_lines.setCurrentIndex(row);
    takeTypedPrice(m_lines.Edit(), *typed);
    if (!m_lines.SetPrice(typed->value))
        return false;
    return m_lines.PostCartLine();
}

std::optional<QString> ProductLoader::ExecutorName(const QString& code)
{
    return noteitems::ExecutorCode::LookUp(m_nucleo, code);
}

} // namespace attendance
