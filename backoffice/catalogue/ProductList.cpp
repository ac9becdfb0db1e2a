/*
 * Builds the products list from the criteria, keeps one current row in it, and runs the actions on
 * that row. Nearly every path ends in Ativa_Consulta_PrdSimples, which replaces m_rows and then
 * looks for CodlinSelecionado, so an action that wants to stay on a line sets that field before it
 * requeries. Sorting is done by the database: Ordena_Lista stores the ORDER BY text and runs the
 * query again. When the edition hooks are filled, they take over the query and the price save,
 * while selection and messages stay here. The price panel works on texts held by the caller until
 * SavePricePanel writes them.
 */
#include "backoffice/catalogue/ProductList.h"

#include "backoffice/catalogue/CatalogueSupport.h"
#include "backoffice/stock/ProductError.h"
#include "backoffice/stock/TdtmProduto.h"
#include "backoffice/stock/products/TdmProdutos.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdtmSistema.h"
#include "core/Tparametro.h"

using namespace Qt::StringLiterals;

namespace {

// Has to match the upper defaults of the purchase and sale ranges in Criteria (9,999,999.99); with
// a different value an untouched range would count as a filter.
const Money kRangeTop = Money::fromCents(999999999);

// A range from 0 up to the top counts as not set and adds no condition, so rows with a NULL price
// stay in the list; BETWEEN would drop them. A range of 0 to 50 is in use because its upper end is
// below the top.
bool rangeInUse(Money low, Money high)
{
    return low.isPositive() || high < kRangeTop;
}

} // namespace

ProductList::ProductList(TNucleo& nucleo, TdtmProduto& produto, QString system, QString user, QString profile)
    : m_nucleo(nucleo), m_produto(produto), m_system(std::move(system)), m_user(std::move(user)), m_profile(std::move(profile))
{
}

QString ProductList::NoEstablishmentText()
{
    return u"NÃO EXISTEM NENHUM ESTABELECIMENTO CADASTRADO NO SISTEMA!!!\r\n \r\nSOMENTE APÓS O CADASTRO DE UM ESTABLECIMENTO "
           "SERÁ LIBERADO O ACESSO AO CADASTRO DE PRODUTOS."_s;
}

// Starts from fresh criteria and needs no query call of its own, since Ordena_Lista(0) runs it.
// CodlinSelecionado is not reset, so a line remembered from before is selected again if the new
// rows contain it.
void ProductList::Show()
{
    // the edition's list opens only once an establishment is registered
    if (edition().query && !db::fetchOne(m_nucleo.conexao().GetAdoConnection(), u"SELECT Codemp FROM Empresas"_s)) {
        prompts::error(NoEstablishmentText(), u"Conexão"_s);
        m_rows.clear();
        m_current = -1;
        return;
    }
    // Company codes are the store code with "00" in front: store "01" is looked up as Codemp
    // "0001".
    criteria = Criteria();
    criteria.store = m_nucleo.parametro().GetIdEstoqueAcabado();
    criteria.storeName = db::scalar(m_nucleo.conexao().GetAdoConnection(), u"SELECT Nomfan FROM Empresas WHERE Codemp = ?"_s,
                                    {u"00"_s + criteria.store})
                             .toString()
                             .trimmed();
    Ordena_Lista(0);
}

// Sets the order for a grid column and requeries. A column without an order of its own leaves
// m_order and m_sortColumn as they were, but the query still runs.
void ProductList::Ordena_Lista(int column)
{
    const db::Dialect d = db::Dialect::of(m_nucleo.conexao().GetAdoConnection());
    const QString name = d.ciOrder(u"L.Nomlin"_s), brand = d.ciOrder(u"M.Descri"_s);
    QString order;
    switch (column) {
    case 0: order = u"L.Codlin"_s; break;
    case 1: order = u"L.Codprd"_s; break;
    case 2: order = name + u", "_s + brand; break;
    case 3: order = d.ciOrder(u"M2.Reffab"_s) + u", "_s + name; break;
    case 4: order = brand + u", "_s + name; break;
    // PrecoCompra and PrecoVenda stand without a table prefix on purpose: they name the MAX()
    // columns of the SELECT. The E. columns themselves are not part of the GROUP BY.
    case 5: order = u"PrecoCompra, "_s + name + u", "_s + brand; break;
    case 6: order = u"PrecoVenda, "_s + name + u", "_s + brand; break;
    case 7: order = u"Atual"_s; break;
    case 8: order = u"L.Und, "_s + name + u", "_s + brand; break;
    case 9: order = u"E.QtdDiasVenc"_s; break;
    case 10: order = u"P.CSTICMS"_s; break;
    case 11: order = u"P.Icms"_s; break;
    case 12: order = u"P.CSTPIS"_s; break;
    default: break;
    }
    if (!order.isEmpty()) {
        m_order = order;
        m_sortColumn = column;
    }
    Ativa_Consulta_PrdSimples();
}

// The dialog knows "every store" as an empty code with the name GERAL, so the "%%" form is turned
// into that here. takeFilter puts the empty code back as it is, and both the query and the title
// read empty and "%%" alike.
ProductFilterValues ProductList::filterValues() const
{
    const Criteria& c = criteria;
    ProductFilterValues v;
    v.codeFrom = c.cod1;
    v.codeTo = c.cod2;
    v.quantityFrom = c.qtd1;
    v.quantityTo = c.qtd2;
    v.purchaseFrom = c.cmp1;
    v.purchaseTo = c.cmp2;
    v.saleFrom = c.vnd1;
    v.saleTo = c.vnd2;
    v.ncm = c.ncm;
    v.cst = c.cst;
    v.brand = c.brand;
    v.section = c.group;
    v.department = c.segment;
    v.supplier = c.supplier;
    v.reference = c.reference;
    v.description = c.description;
    v.observation = c.observation;
    v.storeCode = c.store == u"%%"_s ? QString() : c.store;
    v.storeName = v.storeCode.isEmpty() ? u"GERAL"_s : c.storeName;
    v.inactive = c.showInactive;
    return v;
}

// Only copies the values. The rows on screen still belong to the old criteria until the caller
// runs the query.
void ProductList::takeFilter(const ProductFilterValues& v)
{
    Criteria& c = criteria;
    c.cod1 = v.codeFrom;
    c.cod2 = v.codeTo;
    c.qtd1 = v.quantityFrom;
    c.qtd2 = v.quantityTo;
    c.cmp1 = v.purchaseFrom;
    c.cmp2 = v.purchaseTo;
    c.vnd1 = v.saleFrom;
    c.vnd2 = v.saleTo;
    c.ncm = v.ncm;
    c.cst = v.cst;
    c.brand = v.brand;
    c.group = v.section;
    c.segment = v.department;
    c.supplier = v.supplier;
    c.reference = v.reference;
    c.description = v.description;
    c.observation = v.observation;
    c.store = v.storeCode;
    c.storeName = v.storeName;
    c.showInactive = v.inactive;
}

QString ProductList::title() const
{
    const QString s = criteria.store.trimmed();
    return u"CADASTRO DE PRODUTOS - "_s + (s.isEmpty() || s == u"%%"_s ? u"GERAL"_s : criteria.storeName);
}

QString ProductList::total() const
{
    return (edition().query ? u"Itens: "_s : u"Total: "_s) + QString::number(m_rows.size());
}

// One set of hooks for the whole process, created on the first call and returned by reference, so
// filling it changes every ProductList at once.
ProductList::EditionHooks& ProductList::edition()
{
    static EditionHooks hooks;
    return hooks;
}

// Runs the list query and puts the selection back. m_rows is assigned only after the fetch has
// succeeded, so when the database throws, the old rows and the old current row remain. Each way
// out closes the wait box, including the exceptions, which are passed on to the caller.
void ProductList::Ativa_Consulta_PrdSimples()
{
    // The edition's query receives the criteria and the sort column number, not the ORDER BY text
    // in m_order.
    if (edition().query) {
        prompts::responder().showWait(u"Aguarde..."_s);
        try {
            m_rows = edition().query(m_nucleo, criteria, m_sortColumn);
        } catch (...) {
            prompts::responder().closeWait();
            throw;
        }
        m_current = m_rows.isEmpty() ? -1 : 0;
        // The first row is the fallback; the remembered line wins when it is among the new rows.
        if (const int again = findLine(CodlinSelecionado); again >= 0)
            m_current = again;
        prompts::responder().closeWait();
        return;
    }
    QSqlDatabase db = m_nucleo.conexao().GetAdoConnection();
    const db::Dialect d = db::Dialect::of(db);
    const Criteria& c = criteria;
    prompts::responder().showWait(u"Aguarde..."_s);
    const QString store = c.store.trimmed().isEmpty() ? u"%%"_s : c.store.trimmed();
    // Placeholders are positional, so values must be added in the order their question marks
    // appear in the final SQL: the store in the JOIN first, then the WHERE conditions, and the
    // quantities of the HAVING last. A new condition has to append its text and its values at the
    // same point.
    QVariantList params{store, c.cod1, c.cod2};
    QStringList where{u"L.Codlin BETWEEN ? AND ?"_s};
    if (rangeInUse(c.cmp1, c.cmp2)) {
        where << u"E.PrecoCompra BETWEEN ? AND ?"_s;
        params << c.cmp1.toDb() << c.cmp2.toDb();
    }
    if (rangeInUse(c.vnd1, c.vnd2)) {
        where << u"E.PrecoVenda BETWEEN ? AND ?"_s;
        params << c.vnd1.toDb() << c.vnd2.toDb();
    }
    const bool fromStart = m_nucleo.parametro().GetGeralPesquisarProdutoDescricaoInicial();
    // Empty criteria add nothing. This matters for the columns that come through LEFT JOIN: a
    // condition on M.Descri, for instance, would drop all lines without a brand even if its
    // pattern matched any text.
    auto like = [&](const QString& expr, const QString& value, const QString& pattern) {
        if (value.isEmpty())
            return;
        where << d.ciLike(expr, u"?"_s);
        params << pattern;
    };
    // the codes as typed (their wildcards kept), the texts as they stand
    like(u"L.NCM"_s, c.ncm, db::likeTyped(c.ncm));
    like(u"P.CSTICMS"_s, c.cst, db::likeTyped(c.cst));
    like(u"M.Descri"_s, c.brand, db::likeStartsWith(c.brand));
    like(u"G.Desgrp"_s, c.group, db::likeStartsWith(c.group));
    like(u"S.Nomseg"_s, c.segment, db::likeStartsWith(c.segment));
    like(u"F.Nomfan"_s, c.supplier, db::likeStartsWith(c.supplier));
    like(u"L.ObsLinha"_s, c.observation, fromStart ? db::likeStartsWith(c.observation) : db::likeContains(c.observation));
    like(u"M2.Reffab"_s, c.reference, db::likeContains(c.reference));
    const QString description = fromStart ? db::likeStartsWith(c.description) : db::likeContains(c.description);
    like(u"(COALESCE(L.Nomlin, '') || ' ' || COALESCE(M2.Reffab, '') || ' ' || COALESCE(M.Descri, ''))"_s, c.description, description);
    // a description from the start begins with the line's name: the lines
    // through the text index of their names
    if (!c.description.isEmpty()) {
        const QString byName = d.textLeads(u"Linhas"_s, u"L"_s, u"Nomlin"_s, description, params);
        if (!byName.isEmpty())
            where << byName;
    }
    // An asterisk at the start of the name is the mark of an inactive line; there is no separate
    // status column in this test.
    if (!c.showInactive)
        where << u"L.Nomlin NOT LIKE '*%'"_s;
    QString having;
    // The quantity is a sum over the grouped stock rows, so it can only be tested after grouping,
    // in HAVING. Two stores holding 3 and 5 pass a range of 8 to 10, although neither does alone.
    if (rangeInUse(c.qtd1, c.qtd2)) {
        having = u" HAVING SUM(E.Atual) BETWEEN ? AND ?"_s;
        params << c.qtd1.toDb() << c.qtd2.toDb();
    }
    // With every store chosen, the rows of a line are merged: prices of 10.00 and 12.00 with
    // stocks of 3 and 5 show as 12.00 and 8. Endereco and QtdDiasVenc are in the GROUP BY, so
    // stores that differ in one of them give the same line more than one row, each with its own
    // sum. A plain column added to the SELECT must be added to the GROUP BY too.
    const QString sql =
        u"SELECT L.Codlin, L.Nomlin, M2.Reffab AS Apresentacao, L.ObsLinha, L.Und, P.Cod_Produto, P.Icms, P.CSTICMS AS CST, "
        "L.NCM, P.CSTPIS, P.Pis, P.CSTCOFINS, P.Cofins, P.CSOSN, L.Codprd, E.Endereco, MAX(E.PrecoCompra) AS PrecoCompra, "
        "MAX(E.Margem) AS Margem, MAX(E.PrecoVenda) AS PrecoVenda, MAX(E.PrecoVenda2) AS PrecoVenda2, "
        "MAX(E.Minimo) AS Minimo, MAX(E.Maximo) AS Maximo, SUM(E.Atual) AS Atual, M.Descri, L.Nomlin AS Produto, "
        "F.Razsoc AS Fabricante, E.QtdDiasVenc "
        "FROM Linhas L JOIN Estoq E ON E.Codprd = L.Codprd AND E.Codloj LIKE ? ESCAPE '\\' "
        "JOIN Prodto P ON P.Codlin = L.Codlin "
        "LEFT JOIN Modelo M2 ON M2.Codmod = P.CodMod "
        "LEFT JOIN Marcas M ON M.Codmar = L.Codmar LEFT JOIN Fornecedor F ON F.Codforn = M.Codforn "
        "LEFT JOIN Grupos G ON G.Codgrp = L.Codgrp LEFT JOIN Segmento S ON S.Codseg = L.Codseg WHERE "_s
        + where.join(u" AND "_s)
        + u" GROUP BY L.Codlin, L.Nomlin, M2.Reffab, L.ObsLinha, L.Und, P.Cod_Produto, L.Codprd, M.Descri, F.Razsoc, "
          "P.Icms, P.CSTICMS, L.NCM, E.Endereco, E.QtdDiasVenc, P.Pis, P.CSTPIS, P.Cofins, P.CSTCOFINS, P.CSOSN"_s
        + having + u" ORDER BY "_s + m_order;
    try {
        m_rows = db::fetchAll(db, sql, params);
    } catch (...) {
        prompts::responder().closeWait();
        throw;
    }
    m_current = m_rows.isEmpty() ? -1 : 0;
    const int again = findLine(CodlinSelecionado);
    if (again >= 0)
        m_current = again;
    prompts::responder().closeWait();
}

// The code has to be read before the query, because the query replaces the rows that m_current
// points into. Without a current row the remembered code becomes empty and the first row is
// selected.
void ProductList::Atualiza_Consulta()
{
    CodlinSelecionado = currentValue(u"Codlin"_s);
    Ativa_Consulta_PrdSimples();
}

// Both sides are trimmed before the comparison, so padding in the stored code does not matter. The
// first match in list order is returned when a line has several rows.
int ProductList::findLine(const QString& codlin) const
{
    if (codlin.isEmpty())
        return -1;
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).value(u"Codlin"_s).toString().trimmed() == codlin.trimmed())
            return i;
    return -1;
}

// Gives an empty string when there is no current row, so callers can test for emptiness instead of
// checking the index.
QString ProductList::currentValue(const QString& column) const
{
    if (m_current < 0 || m_current >= m_rows.size())
        return QString();
    return m_rows.at(m_current).value(column).toString().trimmed();
}

bool ProductList::granted(const QString& rightKey)
{
    return m_nucleo.conexao().CheckAccessRight(rightKey, m_profile, true);
}

bool ProductList::InactivateCurrent()
{
    if (m_current < 0 || m_current >= m_rows.size())
        return false;
    // Any stock other than zero blocks the change, a negative one included.
    if (!Money::fromDb(m_rows.at(m_current).value(u"Atual"_s)).isZero()) {
        prompts::info(u"Impossível Inativar. Existe Estoque Para Este Produto!"_s);
        return false;
    }
    if (!prompts::confirm(u"Deseja realmente Inativar este Item"_s, u"Inativação"_s, false))
        return false;
    const QString line = currentValue(u"Codlin"_s);
    m_produto.MarkLineInactive(line);
    // If the list hides inactive lines, the line just marked is gone after the requery and the
    // selection falls to the first row; if it shows them, the line stays selected.
    CodlinSelecionado = line;
    TdtmSistema(m_nucleo).WriteSystemLog(m_system, m_user, u"Inativando Linha: "_s + line);
    Ativa_Consulta_PrdSimples();
    return true;
}

// Looks only through the rows already loaded, so a product outside the current criteria is not
// found. Bar codes and codes must match a whole line code, while descriptions and references match
// by their beginning, ignoring case. Empty text returns NotFound without a message.
ProductList::SearchResult ProductList::Search(SearchBy by, const QString& typed, int productSetting)
{
    const QString text = typed.trimmed().toUpper();
    if (text.isEmpty())
        return SearchResult::NotFound;
    // a bar code or product code resolved to its line
    auto lineOf = [this](const QString& code) { return TdmProdutos(m_nucleo, m_produto).GetProductLineCode(code); };
    // Returns the first hit in the order of the list, which is why the description and reference
    // searches sort by their own column beforehand.
    auto startsWith = [this](const QString& column, const QString& text) {
        for (int i = 0; i < m_rows.size(); ++i)
            if (m_rows.at(i).value(column).toString().trimmed().toUpper().startsWith(text))
                return i;
        return -1;
    };
    int row = -1;
    switch (by) {
    case SearchBy::Barcode: {
        row = findLine(lineOf(text));
        if (row >= 0)
            break;
        // The offer to register is made only to a profile with the insert right. Without it the
        // search ends here with no message, and the general warning further down is not reached in
        // either case.
        if (m_nucleo.conexao().CheckAccessRight(u"WJXListaProdutoInserir"_s, m_profile, false)) {
            Prompt p;
            p.icon = Prompt::Icon::Question;
            p.buttons = Prompt::Buttons::YesNo;
            p.defaultYes = false;
            p.caption = u"Pesquisa"_s;
            p.text = u"Código de Barras não Localizado Deseja Cadastrá-lo?"_s;
            if (prompts::ask(p).accepted())
                return SearchResult::Register;
            prompts::info(u"Produto não localizado no cadastro."_s);
        }
        return SearchResult::NotFound;
    }
    case SearchBy::Description:
        // The sort runs the query and replaces m_rows, so it must come before the row index is
        // worked out. It is skipped when the list already has this order.
        if (m_sortColumn != 2)
            Ordena_Lista(2);
        row = startsWith(u"Produto"_s, text);
        break;
    case SearchBy::Code:
        // With setting 1 the typed text is taken as a product code and resolved to its line first;
        // otherwise it is compared with the line codes directly, so leading zeros have to be
        // typed.
        row = findLine(productSetting == 1 ? lineOf(text) : text);
        break;
    case SearchBy::Reference:
        if (m_sortColumn != 3)
            Ordena_Lista(3);
        row = startsWith(u"Apresentacao"_s, text);
        break;
    }
    if (row < 0) {
        prompts::warning(u"PRODUTO NÃO LOCALIZADO!!!"_s);
        return SearchResult::NotFound;
    }
    m_current = row;
    return SearchResult::Found;
}

// ---- the change of a line's code

QString ProductList::NextFreeLineCode()
{
    return QStringLiteral("%1").arg(TdmProdutos::NextLineCode(m_nucleo.conexao().GetAdoConnection()), 6, 10, QLatin1Char('0'));
}

// "42" becomes "000042" and "999999" stays as it is; "1000000", "-1" and "12A" give nullopt. The
// zeros matter because line codes are compared as text.
std::optional<QString> ProductList::SixDigits(const QString& typed)
{
    bool ok = false;
    const qlonglong n = typed.trimmed().toLongLong(&ok);
    if (!ok || n < 0 || n > 999999)
        return std::nullopt;
    return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

// Checks run from the cheapest to the database: a current row, a valid number, a code not yet in
// use. A ProductError from the rename is shown as a warning and leaves the selection, the log and
// the rows as they were.
bool ProductList::ChangeLineCode(const QString& typedNew)
{
    const QString old = currentValue(u"Codlin"_s).trimmed();
    const std::optional<QString> code = SixDigits(typedNew);
    if (old.isEmpty())
        return false;
    if (!code) {
        prompts::error(u"'"_s + typedNew + u"' não é um código válido"_s);
        return false;
    }
    TdmProdutos products(m_nucleo, m_produto);
    if (products.ProductIdExists(*code)) {
        prompts::warning(u"CÓDIGO JÁ CADASTRADO. VOCÊ DE INFORMAR OUTRO CÓDIGO"_s);
        return false;
    }
    try {
        products.RenameLineCode(old, *code);
    } catch (const ProductError& e) {
        prompts::warning(e.message());
        return false;
    }
    // The old code no longer exists in the list after the rename, so the new one is remembered for
    // the requery to land on.
    CodlinSelecionado = *code;
    TdtmSistema(m_nucleo).WriteSystemLog(m_system, m_user, u"Mudando Código do produto: "_s + old + u";"_s + *code);
    Ativa_Consulta_PrdSimples();
    return true;
}

// ---- the price panel

namespace {

const QString kInvalidNumber = u"VALOR NÚMERICO INVÁLIDO"_s;
const QString kTooLarge = u"VALOR INFORMADO MUITO GRANDE PARA SER UM VALOR VÁLIDO"_s;

// The number of a box with the exit's checks; nullopt after the warning.
std::optional<Money> checked(const QString& text, bool aboveZero)
{
    const std::optional<Money> v = catalogue::number(text);
    if (!v) {
        prompts::warning(kInvalidNumber);
        return std::nullopt;
    }
    if (aboveZero && !v->isPositive()) {
        prompts::warning(u"VALOR DE VENDA INVÁLIDO. VOCÊ PRECISA INFORMAR UM NÚMERO MAIOR QUE ZERO"_s);
        return std::nullopt;
    }
    if (*v > catalogue::bound()) {
        prompts::warning(kTooLarge);
        return std::nullopt;
    }
    return v;
}

// Reads empty or unreadable text as 0, for places that need a number and show no message of their
// own.
Money valueOf(const QString& text) { return catalogue::number(text).value_or(Money()); }

} // namespace

// Margins are worked out from the cost and prices of the row and not taken from its Margem column:
// a cost of 80 and a price of 100 show 25. Without a current row all the boxes are empty.
ProductList::PricePanel ProductList::OpenPricePanel() const
{
    PricePanel p;
    if (m_current < 0 || m_current >= m_rows.size())
        return p;
    const QSqlRecord& r = m_rows.at(m_current);
    const Money cost = Money::fromDb(r.value(u"PrecoCompra"_s)), retail = Money::fromDb(r.value(u"PrecoVenda"_s));
    const Money wholesale = Money::fromDb(r.value(u"PrecoVenda2"_s));
    p.cost = cost.format(u"0.0000");
    p.retail = retail.format(u"0.0000");
    p.margin = catalogue::marginOf(cost, retail).format(u"0.0000");
    p.wholesale = wholesale.format(u"0.0000");
    p.wholesaleMargin = catalogue::marginOf(cost, wholesale).format(u"0.0000");
    return p;
}

bool ProductList::PanelCostLeft(PricePanel& p) const
{
    return checked(p.cost, true).has_value();
}

// The price follows the margin: cost 80 and margin 25 write 100 into the retail box. An unreadable
// cost counts as 0 and gives a price of 0.
bool ProductList::PanelMarginLeft(PricePanel& p) const
{
    const std::optional<Money> margin = checked(p.margin, true);
    if (!margin)
        return false;
    p.retail = catalogue::priceFrom(valueOf(p.cost), *margin).format(u"0.0000");
    return true;
}

// Unlike the retail margin, this one may be zero or negative: a margin of -10 on a cost of 80
// gives a wholesale price of 72.
bool ProductList::PanelWholesaleMarginLeft(PricePanel& p) const
{
    const std::optional<Money> margin = catalogue::number(p.wholesaleMargin);
    if (!margin) {
        prompts::warning(kInvalidNumber);
        return false;
    }
    p.wholesale = catalogue::priceFrom(valueOf(p.cost), *margin).format(u"0.0000");
    return true;
}

// The reverse of the margin exits: the margin follows the price. One method serves both price
// boxes, and the flag picks the price and the margin that belong together.
bool ProductList::PanelPriceLeft(PricePanel& p, bool wholesale) const
{
    QString& price = wholesale ? p.wholesale : p.retail;
    const std::optional<Money> v = catalogue::number(price);
    if (!v) {
        prompts::warning(kInvalidNumber);
        return false;
    }
    if (*v > catalogue::bound()) {
        prompts::warning(kTooLarge);
        return false;
    }
    price = v->format(u"##0.00");
    // a cost of 0 leaves the margin at 0 instead of dividing by it
    (wholesale ? p.wholesaleMargin : p.margin) = catalogue::marginOf(valueOf(p.cost), *v).format(u"##0.00");
    // A price of zero or below is only warned about. The method still returns true, so the focus
    // moves on and both boxes keep their new texts.
    if (!v->isPositive())
        prompts::warning(u"ATENÇÃO\r\n\r\nVALOR ABAIXO DO PERMITIDO. POR FAVOR CORRIGA O MESMO\r\n\r\nEM CASO DE DÚVIDA CONTATE SUPORTE TÉCNICO."_s);
    return true;
}

// Writes the row's prices to the workstation's store, whichever store the list is filtered on. The
// margins are worked out again from the prices, so a typed margin counts only through the price it
// produced; an empty price box leaves its margin text alone.
void ProductList::SavePricePanel(PricePanel& p)
{
    if (m_current < 0 || m_current >= m_rows.size())
        return;
    const QSqlRecord row = m_rows.at(m_current);
    if (edition().savePrices) {
        edition().savePrices(m_nucleo, row, p, m_system, m_user);
        CodlinSelecionado = row.value(u"Codlin"_s).toString();
        Ativa_Consulta_PrdSimples();
        return;
    }
    const Money cost = valueOf(p.cost);
    // the margins over the cost in cents, or over 1,00 when there is none
    const Money base = cost.isPositive() ? cost.round2() : Money::fromUnits(1);
    // With a cost of 80 and a price of 100 the margin is 25. Without a cost the base is 1.00, so a
    // price of 3.50 gives (3.50 - 1) x 100 / 1 = 250, where the panel itself shows 0 for such a
    // row.
    const auto marginOver = [&base](Money price) { return (price - base).mul(Money::fromUnits(100)).div(base); };
    if (!p.retail.trimmed().isEmpty())
        p.margin = marginOver(valueOf(p.retail)).format(u"0.0000");
    if (!p.wholesale.trimmed().isEmpty())
        p.wholesaleMargin = marginOver(valueOf(p.wholesale)).format(u"0.0000");
    const QString line = row.value(u"Codlin"_s).toString();
    // The log entry goes in before the stock record is saved, so it is already written if the save
    // throws.
    TdtmSistema(m_nucleo).WriteSystemLog(m_system, m_user, u"Alterando Preço Linha:"_s + line + u";"_s + p.cost + u";"_s + p.retail);
    TdtmProduto::StockRecord s;
    s.storePattern = m_nucleo.parametro().GetIdEstoqueAcabado();
    s.productId = row.value(u"Cod_Produto"_s).toString();
    s.barcode = row.value(u"Codprd"_s).toString();
    s.line = line;
    s.model = line;
    s.colour = u"0000"_s;
    s.location = row.value(u"Endereco"_s).toString();
    s.responsible = m_user;
    // The panel does not edit the limits, the location or the codes; they are carried over from
    // the row so that the record is handed over with its present values.
    s.maximum = Money::fromDb(row.value(u"Maximo"_s));
    s.minimum = Money::fromDb(row.value(u"Minimo"_s));
    s.wholesalePrice = valueOf(p.wholesale);
    s.margin = valueOf(p.margin);
    s.salePrice = valueOf(p.retail);
    s.purchasePrice = cost;
    m_produto.SaveStoreStockRecord(s);
    CodlinSelecionado = line;
    Ativa_Consulta_PrdSimples();
}
