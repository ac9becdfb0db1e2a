/*
 * Holds the product form's values as text, checks them as the user moves between boxes, and writes
 * the product in one transaction. SetOpenMode picks the product, Show fills the choice lists and
 * the values, filterKey, enter and leave serve the boxes, and Save runs ValidateBeforeSave before
 * it touches the product. Checks report through prompts, and m_focus tells the form where the
 * cursor belongs. PriceFormationValues is one shared instance: loading a product resets it, the
 * price formation steps fill and read it, and Save stores from it the cost parts that have no box
 * here.
 */
#include "backoffice/catalogue/ProductRegister.h"

#include <QFileInfo>

#include "backoffice/catalogue/CatalogueSupport.h"
#include "backoffice/stock/TdtmProduto.h"
#include "backoffice/stock/products/TdmProdutos.h"
#include "core/Counters.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdtmSistema.h"
#include "core/Tparametro.h"
#include "dfe/xml/fscAuxiliar.h"

#include <QDateTime>
#include <QSqlRecord>

using namespace Qt::StringLiterals;
using Field = ProductRegister::Field;
using catalogue::bound;
using catalogue::marginOf;
using catalogue::number;
using catalogue::priceFrom;

namespace {

const QString kInvalidNumber = u"VALOR NÚMERICO INVÁLIDO"_s;

// A bar code of 8, 12, 13 or 14 digits is a GTIN, and the NFC-e and the
// NF-e carry it as one: its check digit must hold (the check of the
// documents' writer). Other codes are the shop's own and go as "SEM GTIN".
// The refusal names the code; empty when it passes.
QString gtinRefusal(const QString& barcode)
{
    // Spaces around the typed code do not count; the length and the digits are judged on the
    // trimmed text.
    const QString code = barcode.trimmed();
    const qsizetype n = code.size();
    // Starting from n > 0 makes a blank code count as not numeric, so it passes here without a
    // refusal. A missing bar code is reported by ValidateBeforeSave. The test compares with '0' to
    // '9' because QChar::isDigit would also take digits of other scripts.
    bool digits = n > 0;
    for (const QChar c : code)
        digits = digits && c >= u'0' && c <= u'9';
    // Lengths other than these four pass unchecked: a shop code of 6 digits such as 000042 returns
    // an empty refusal, while 13 digits go on to the check digit.
    if (!digits || (n != 8 && n != 12 && n != 13 && n != 14))
        return QString();
    // ValidateGTIN answers with the reason for a refusal, and an empty reason means the code
    // passed. The reason is put in upper case to match the rest of the message.
    const std::string reason = fscAuxiliar::ValidateGTIN(code.toStdString());
    if (reason.empty())
        return QString();
    return u"O CÓDIGO DE BARRAS "_s + code + u" NÃO É UM GTIN VÁLIDO: "_s + QString::fromStdString(reason).toUpper()
           + u".\r\nCONFIRA O CÓDIGO NA EMBALAGEM DO PRODUTO."_s;
}
const QString kTooLarge = u"VALOR INFORMADO MUITO GRANDE PARA SER UM VALOR VÁLIDO"_s;
const QString kBadCost = u"VALOR DE COMPRA INVÁLIDO. VOCÊ PRECISA INFORMAR UM NÚMERO MAIOR QUE ZERO"_s;
const QString kBadPrice = u"VALOR DE VENDA INVÁLIDO. VOCÊ PRECISA INFORMAR UM NÚMERO MAIOR QUE ZERO"_s;
const QString kBadBox = u"Valor Inválido para este Campo"_s;
const QString kDiscountAbove = u"VALOR DE DESCONTO ACIMA DO PERMITIDO"_s;

// The frame shared by the save messages for a missing brand, department or section. The box exits
// use requiredMessage instead.
QString attention(const QString& what)
{
    return u"ATENÇÃO\r\n\r\n"_s + what + u"\r\nSENÃO O MESMO NÃO PODERÁ SER CADASTRADO\r\n\r\nEM CASO DE DÚVIDA CONTATE O SUPORTE TÉCNICO."_s;
}

QString four(Money m) { return m.format(u"0.0000"); }
QString rate(Money m) { return m.format(u"#####0.00"); }
QString flag(bool b) { return b ? u"1"_s : u"0"_s; }

// A range test on the enumeration: it holds only while the cost, margins, prices, commissions and
// both discount boxes stay together between Cost and Commission4. A value inserted between them is
// treated as a price by filterKey, enter and leave.
bool isPriceField(Field f)
{
    return f >= Field::Cost && f <= Field::Commission4;
}

bool isWeightField(Field f)
{
    return f == Field::GrossWeight || f == Field::NetWeight;
}

// The rates shown with two decimals. They are listed one by one, so a new rate field must be added
// here to get the key filter and the mask on entry.
bool isRateField(Field f)
{
    switch (f) {
    case Field::Icms: case Field::BaseReduction: case Field::Ii: case Field::Ipi: case Field::Pis: case Field::Cofins:
    case Field::Simples: case Field::Iss:
        return true;
    default:
        return false;
    }
}

} // namespace

QString ProductRegister::requiredMessage()
{
    return u"ATENÇÃO\r\n\r\nPREENCHIMENTO DE CAMPO OBRIGATÓRIO.\r\nINSIRA UM VALOR VÁLIDO PARA O MESMO.\r\n\r\nEM CASO DE DÚVIDA CONTATE O SUPORTE TÉCNICO."_s;
}

ProductRegister::ProductRegister(TNucleo& nucleo, TdtmProduto& produto, Options options)
    : m_nucleo(nucleo), m_produto(produto), m_options(std::move(options))
{
}

// Only stores the choice; nothing is read until Show. Mode 0 means a new product and other values
// mean an existing one found by its bar code. The store may be a LIKE pattern, since loadExisting
// compares it that way.
void ProductRegister::SetOpenMode(const QString& store, const QString& barcode, int mode)
{
    m_store = store;
    m_barcode = barcode;
    m_mode = mode;
}

// Turns the department code into a prefix pattern without leading zeros, since it goes through a
// number: " 03 " becomes "3%". A blank or non-numeric code gives "%%", which matches every class
// that is not null.
QString ProductRegister::sectionPattern(const QString& department) const
{
    bool ok = false;
    const int n = department.trimmed().toInt(&ok);
    return ok ? QString::number(n) + u"%"_s : u"%%"_s;
}

// Choice carries a margin as its third value; brands and departments have none, so it stays zero.
// The sort ignores case through the dialect, which writes the clause for the connected database.
void ProductRegister::ReopenBrands()
{
    m_brands.clear();
    const db::Dialect d = db::Dialect::of(m_nucleo.conexao().GetAdoConnection());
    for (const QSqlRecord& r : db::fetchAll(m_nucleo.conexao().GetAdoConnection(),
                                            u"SELECT codmar, descri FROM marcas ORDER BY "_s + d.ciOrder(u"descri"_s)))
        m_brands.append({r.value(0).toString(), r.value(1).toString(), Money()});
}

void ProductRegister::ReopenDepartments()
{
    m_departments.clear();
    const db::Dialect d = db::Dialect::of(m_nucleo.conexao().GetAdoConnection());
    for (const QSqlRecord& r : db::fetchAll(m_nucleo.conexao().GetAdoConnection(),
                                            u"SELECT codseg, nomseg FROM segmento ORDER BY "_s + d.ciOrder(u"nomseg"_s)))
        m_departments.append({r.value(0).toString(), r.value(1).toString(), Money()});
}

// Lists the sections of the chosen department plus those with no class. With no department chosen
// the first one in m_departments stands in, so ReopenDepartments has to run before this. The
// margin read here is what leave offers when the section box is left.
void ProductRegister::ReopenSections()
{
    m_sections.clear();
    const QString department = f.department.isEmpty() && !m_departments.isEmpty() ? m_departments.first().code : f.department;
    for (const QSqlRecord& r : db::fetchAll(m_nucleo.conexao().GetAdoConnection(),
                                            u"SELECT codgrp, desgrp, margem FROM Grupos WHERE Classe LIKE ? ESCAPE '\\' OR Classe IS NULL "
                                            "OR Classe = '' ORDER BY codgrp"_s,
                                            {sectionPattern(department)}))
        m_sections.append({r.value(0).toString(), r.value(1).toString(), Money::fromDb(r.value(2))});
}

// Opens the form in a fixed order: choice lists, tax units, values, kit. The departments come
// before the sections because the sections may need the first department. Call SetOpenMode first,
// since the values depend on the mode, store and bar code it keeps.
void ProductRegister::Show()
{
    m_saved = false;
    ReopenBrands();
    ReopenDepartments();
    ReopenSections();
    m_produto.OpenTaxUnits();
    m_units.clear();
    for (const QSqlRecord& r : m_produto.qryUndTrib())
        m_units << r.value(u"Und"_s).toString();
    // The application text and the photo path are not part of the product query; LoadSpecification
    // reads them separately.
    f.application.clear();
    f.photoPath.clear();
    GetValoresCadastroProduto();
    // Must be set before RefreshKitTab, which does nothing while the form is not shown.
    m_shown = true;
    RefreshKitTab();
    // Kept so that Save can tell whether the bar code was changed, and which code to replace.
    m_openingBarcode = f.barcode;
}

// Reads the application text and photo path of the line. False means the line has no such row, and
// then both fields keep what they held.
bool ProductRegister::LoadSpecification()
{
    const std::optional<QSqlRecord> r = db::fetchOne(m_nucleo.conexao().GetAdoConnection(),
                                                     u"SELECT aplicacao, caminhoFoto FROM especifica WHERE codlin = ?"_s, {f.code});
    if (!r)
        return false;
    f.application = r->value(0).toString();
    f.photoPath = r->value(1).toString();
    return true;
}

// The product's own photo is used only if its file still exists on this machine. Otherwise the
// general image from the parameters is returned, without a test that it exists.
QString ProductRegister::photoToShow() const
{
    const QString path = f.photoPath.trimmed();
    if (!path.isEmpty() && QFileInfo::exists(path))
        return path;
    return m_nucleo.parametro().GetGeralImagemPrevenda().trimmed();
}

const QList<QSqlRecord>& ProductRegister::kitComponents() const
{
    return m_produto.qryItensdoKit();
}

// Reopens the component list of a kit and, when it has components, shows their totals. An empty
// kit keeps the cost and price typed in the form, which would otherwise be overwritten by zeros.
void ProductRegister::RefreshKitTab()
{
    if (!m_shown || !f.kit)
        return;
    if (m_produto.OpenKitComponents(m_nucleo.parametro().GetIdEstoqueAcabado(), f.code) > 0)
        ShowKitTotals();
}

// The sums of the components become the kit's own cost, price and margin, replacing what the boxes
// held. They are only form values until Save writes them.
void ProductRegister::ShowKitTotals()
{
    const Money cost = m_produto.KitPurchaseTotal(), price = m_produto.KitSaleTotal();
    kitCostLabel = u"Total Custo: R$ "_s + cost.format(u"0.00");
    kitPriceLabel = u"Total Venda: R$ "_s + price.format(u"0.00");
    f.cost = cost.format(u"0.00");
    f.price = price.format(u"0.00");
    f.margin = four(marginOf(cost, price));
}

// Adds one unit of a component to the kit at once, not at Save, and refreshes the totals. False
// means nothing was added: the code is blank or unknown, is in the kit already, or was refused
// with a ProductError.
bool ProductRegister::AddKitComponent(const QString& code)
{
    // The lookup and the duplicate test both compare with this trimmed, upper-case form, so " ab1
    // " is searched as "AB1".
    const QString component = code.trimmed().toUpper();
    if (component.isEmpty() || m_nucleo.conexao().QueryInteger(u"SELECT COUNT(*) FROM Prodto WHERE Cod_Produto = ?"_s, {component}) == 0) {
        prompts::info(u"Esse código não existe!!"_s);
        return false;
    }
    // A component already in the kit is refused without a message; its quantity is changed through
    // SetKitQuantity.
    for (const QSqlRecord& r : m_produto.qryItensdoKit())
        if (r.value(u"Cod_ProdutoK"_s).toString().trimmed() == component)
            return false;
    try {
        m_produto.AddKitComponent(f.code, component, Money::fromUnits(1));
    } catch (const ProductError& e) {
        prompts::info(e.message());
        return false;
    }
    RefreshKitTab();
    return true;
}

// Asks first and then removes the component at once, without waiting for Save. A row outside the
// list returns false with no question.
bool ProductRegister::DeleteKitComponent(int row)
{
    const QList<QSqlRecord>& rows = m_produto.qryItensdoKit();
    if (row < 0 || row >= rows.size())
        return false;
    if (!prompts::confirm(u"Deseja realmente Excluir este Item"_s, u"Exclusão"_s, false))
        return false;
    // The component's code is copied into a text of its own before the call, so it does not depend
    // on the list, which the refresh reopens.
    m_produto.RemoveKitComponent(f.code, rows.at(row).value(u"Cod_ProdutoK"_s).toString().trimmed());
    RefreshKitTab();
    return true;
}

bool ProductRegister::SetKitQuantity(int row, const QString& text)
{
    if (row < 0 || row >= m_produto.qryItensdoKit().size())
        return false;
    // The quantity must be a number above zero. A refused text is followed by a refresh, so the
    // grid goes back to the stored quantity instead of showing the rejected one.
    const std::optional<Money> quantity = Money::parse(text.trimmed());
    if (!quantity || !quantity->isPositive()) {
        prompts::warning(u"A quantidade do componente deve ser maior que zero."_s);
        RefreshKitTab();
        return false;
    }
    // The change is made before the refresh because the totals are worked out from the reopened
    // components.
    m_produto.qryItensdoKitquantidadeChange(row, *quantity);
    RefreshKitTab();
    return true;
}

int ProductRegister::NextLineCode()
{
    return TdmProdutos::NextLineCode(m_nucleo.conexao().GetAdoConnection());
}

QString ProductRegister::InternalBarcode(const QString& code)
{
    return TdmProdutos::InternalBarcode(code);
}

// Derives the bar code from the current line code and replaces the one in the box. Save recognises
// such a code and derives it again if the line code changes.
void ProductRegister::GenerateBarcode()
{
    f.barcode = InternalBarcode(f.code);
}

// Empties the form for a new product. The code is the next free number padded to six digits, so 42
// gives 000042. It is provisional: Save takes the number again under a lock.
void ProductRegister::clearNew()
{
    // The choice to update all the stores belongs to the user and not to the product, so it
    // survives the reset here and in loadExisting.
    const bool updateAll = f.updateAllStores;
    f = Fields();
    f.updateAllStores = updateAll;
    f.code = QStringLiteral("%1").arg(NextLineCode(), 6, 10, QLatin1Char('0'));
    // Only kind 0 gets a generated bar code here. With other kinds the box is left as the reset
    // made it.
    if (m_options.codebarKind == 0)
        f.barcode = InternalBarcode(f.code);
    // The numeric boxes get a formatted zero instead of staying blank, so the checks on exit and
    // on save find a number in them. The reduction base starts at 100.
    for (QString* t : {&f.icms, &f.ipi, &f.pis, &f.cofins, &f.iss, &f.ii, &f.simples})
        *t = rate(Money());
    f.baseReduction = rate(Money::fromUnits(100));
    for (QString* t : {&f.cost, &f.margin, &f.price, &f.commission, &f.discountPercent, &f.discountValue, &f.margin2, &f.price2,
                       &f.commission2, &f.margin3, &f.price3, &f.commission3, &f.margin4, &f.price4, &f.commission4})
        *t = four(Money());
    // The instance is shared, so without this reset the costs and taxes of the product opened
    // before would be saved with the new one.
    PriceFormationValues::instance() = PriceFormationValues();
    m_loadedPrice = Money();
    // Tells PreparePriceFormation that there is no stored initial price to carry over.
    m_loaded = false;
}

// Reads the product, its line, its model and one stock row in a single query and fills the form
// texts, the shared price formation values and the values kept for comparison. The stock join is a
// left join, so a product with no stock row in the store is still found.
void ProductRegister::loadExisting()
{
    QSqlDatabase db = m_nucleo.conexao().GetAdoConnection();
    // The store's row; a pattern takes the first store it matches, and a
    // product without a stock row there shows zero prices and stock.
    const std::optional<QSqlRecord> row = db::fetchOne(
        db,
        u"SELECT L.Codlin, L.Nomlin, L.Reffabsimilar, L.Und, L.Codmar, L.Codseg, L.Codgrp, L.ObsLinha, L.Ncm, "
        "M.Reffab AS Apresentacao, P.Formula, P.Usocon, P.Controlado, P.Codprd, P.Fracao, P.Dtaatu, P.Ipi, P.Icms, P.II, "
        "P.Pis, P.Iss, P.Cofins, P.Irpj, P.Incentivo, P.DescComercial, P.CredIcms, P.AntIcms, P.SubsIcms, "
        "P.PrecoInventario, P.Frete, P.CFinanceiro, P.PrecoAquisicao, P.CSSL, P.TotalImpostos, P.CAdministrativo, "
        "P.CustoCartao, P.Lucro, P.PrecoSemLucro, P.PrecoComLucro, P.CredPis, P.CredCofins, P.TaxaSuframa, P.Simples, "
        "P.PrecoInicial, P.Fracionado, P.Balanca, P.Promocao, P.servico, P.InformarCRM, P.CSTOrigem, P.CSTIcms, "
        "P.CSTIpi, P.CSTPis, P.CSTCofins, P.CSOSN, P.Grade, P.CEST, P.RedBase, P.DecomporNaVenda, P.FreteREG, P.kit, "
        "P.PesoBruto, P.PesoLiquido, "
        "E.Precocompra, E.Endereco, E.Margem, E.Precovenda, E.Desconto, E.Comissao, E.Margem2, E.PrecoVenda2, E.Comissao2, "
        "E.Margem3, E.PrecoVenda3, E.Comissao3, E.Margem4, E.PrecoVenda4, E.Comissao4, E.Atual, E.Minimo, E.Maximo, "
        "E.QtdDiasVenc "
        "FROM Linhas L JOIN Modelo M ON M.Codlin = L.Codlin JOIN Prodto P ON P.Codlin = L.Codlin AND P.CodMod = M.Codmod "
        "LEFT JOIN Estoq E ON E.Codprd = P.Codprd AND E.Codloj LIKE ? ESCAPE '\\' "
        "WHERE P.Codprd = ? ORDER BY E.Codloj LIMIT 1"_s,
        {m_store, m_barcode});
    // With no such product the user is warned and the form is emptied as for a new one, so no
    // values of the previous product remain.
    if (!row) {
        prompts::warning(u"Produto não localizado no cadastro."_s);
        clearNew();
        return;
    }
    const QSqlRecord& r = *row;
    // Short readers for the row: trimmed text, money, and a flag that is true for a value other
    // than 0. A column missing from the query would only give an empty value, so the names must
    // agree with the select above.
    auto s = [&](const char* c) { return r.value(QLatin1StringView(c)).toString().trimmed(); };
    auto m = [&](const char* c) { return Money::fromDb(r.value(QLatin1StringView(c))); };
    auto b = [&](const char* c) { return r.value(QLatin1StringView(c)).toInt() != 0; };
    const bool updateAll = f.updateAllStores;
    // Starting from fresh fields keeps texts of the previous product out of the ones not read
    // here, such as the application and the photo path.
    f = Fields();
    f.updateAllStores = updateAll;
    f.code = s("Codlin");
    f.description = s("Nomlin");
    f.reference = s("Apresentacao");
    f.unit = s("Und");
    f.ncm = s("Ncm");
    f.cest = s("CEST");
    f.origin = s("CSTOrigem");
    f.cstIcms = s("CSTIcms");
    f.cstIpi = s("CSTIpi");
    f.cstPis = s("CSTPis");
    f.cstCofins = s("CSTCofins");
    f.csosn = s("CSOSN");
    f.icms = rate(m("Icms"));
    f.ipi = rate(m("Ipi"));
    f.pis = rate(m("Pis"));
    f.ii = rate(m("II"));
    f.simples = rate(m("Simples"));
    f.cofins = m("Cofins").format(u"###0.00");
    f.iss = m("Iss").format(u"###0.00");
    f.baseReduction = m("RedBase").format(u"###0.00");
    auto price4 = [](Money v) { return v.format(u"#####0.0000"); };
    f.cost = price4(m("Precocompra"));
    f.margin = price4(m("Margem"));
    f.price = price4(m("Precovenda"));
    f.commission = price4(m("Comissao"));
    f.discountPercent = price4(m("Desconto"));
    // The database keeps only the percentage, so the amount is worked out from the sale price: 10
    // percent of 25.00 is 10 x 25.00 / 100 = 2.50.
    f.discountValue = price4(m("Desconto").mul(m("Precovenda")).divInt(100));
    f.margin2 = price4(m("Margem2"));
    f.price2 = price4(m("PrecoVenda2"));
    f.commission2 = price4(m("Comissao2"));
    f.margin3 = price4(m("Margem3"));
    f.price3 = price4(m("PrecoVenda3"));
    f.commission3 = price4(m("Comissao3"));
    f.margin4 = price4(m("Margem4"));
    f.price4 = price4(m("PrecoVenda4"));
    f.commission4 = price4(m("Comissao4"));
    f.fractioned = b("Fracionado");
    f.scale = b("Balanca");
    f.variablePrice = b("servico");
    f.kit = b("kit");
    f.grade = b("Grade");
    f.promotion = b("Promocao");
    f.formula = b("Formula");
    f.continuousUse = b("Usocon");
    f.controlled = b("Controlado");
    f.askCrm = b("InformarCRM");
    f.decomposeOnSale = b("DecomporNaVenda");
    f.packQuantity = catalogue::general(m("Fracao"));
    f.stock = catalogue::general(m("Atual"));
    f.minimum = catalogue::general(m("Minimo"));
    f.maximum = catalogue::general(m("Maximo"));
    f.barcode = s("Codprd");
    f.location = s("Endereco");
    f.brand = s("Codmar");
    f.department = s("Codseg");
    f.section = s("Codgrp");
    f.daysToExpiry = QString::number(r.value(u"QtdDiasVenc"_s).toInt());
    // Read as an integer, so a null becomes 0 and the box holds a number that passes the later
    // checks.
    f.observation = r.value(u"ObsLinha"_s).toString();
    f.equivalent = s("Reffabsimilar");
    const QDateTime updated = db::toDateTime(r.value(u"Dtaatu"_s));
    f.lastUpdate = u"ÚLTIMA ATUALIZAÇÃO: "_s + (updated.isValid() ? updated.toString(u"dd/MM/yyyy HH:mm:ss"_s) : QString());
    // The price as a number, for Save to tell a real price change from a different way of writing
    // the same price.
    m_loadedPrice = m("Precovenda");
    f.grossWeight = four(m("PesoBruto"));
    f.netWeight = four(m("PesoLiquido"));

    PriceFormationValues& pf = PriceFormationValues::instance();
    // Reset before filling, since the instance still holds the values of the last product and not
    // every member is assigned below.
    pf = PriceFormationValues();
    pf.purchasePrice = m("Precocompra");
    pf.incentive = m("Incentivo");
    pf.commercialDiscount = m("DescComercial");
    pf.icmsCredit = m("CredIcms");
    pf.icmsAnticipation = m("AntIcms");
    pf.freightSt = m("SubsIcms");
    pf.inventoryPrice = m("PrecoInventario");
    pf.freight = m("Frete");
    pf.regionalFreight = m("FreteREG");
    pf.financialCost = m("CFinanceiro");
    pf.acquisitionPrice = m("PrecoAquisicao");
    pf.priceWithoutProfit = m("PrecoSemLucro");
    pf.priceWithProfit = m("PrecoComLucro");
    pf.salePrice = m("Precovenda");
    pf.markup = m("Margem");
    pf.commission = m("Comissao");
    // The stock row's discount percentage travels in the surcharge member, and TakePriceFormation
    // reads it back as the maximum discount.
    pf.surcharge = m("Desconto");
    pf.pisCredit = m("CredPis");
    pf.cofinsCredit = m("CredCofins");
    pf.suframaFee = m("TaxaSuframa");
    pf.simples = m("Simples");
    pf.initialPrice = m("PrecoInicial");
    pf.totalTaxes = m("TotalImpostos");
    pf.icms = m("Icms");
    pf.iss = m("Iss");
    pf.ipi = m("Ipi");
    pf.pis = m("Pis");
    pf.cofins = m("Cofins");
    pf.irpj = m("Irpj");
    pf.csll = m("CSSL");
    pf.administrativeCost = m("CAdministrativo");
    pf.cardCost = m("CustoCartao");
    pf.profit = m("Lucro");
    // Kept apart from the shared instance, so PreparePriceFormation can restore the stored initial
    // price however often the price is formed again.
    m_loadedInitialPrice = pf.initialPrice;
    m_loaded = true;

    // The grain dealers' edition leaves both rights as GetValoresCadastroProduto set them, that
    // is, enabled. Elsewhere the user's profile decides whether prices and taxes may be edited.
    if (m_options.grainDealer)
        return;
    Tconexao& c = m_nucleo.conexao();
    m_priceEnabled = c.CheckAccessRight(u"WJXListaProdutoEditarPrecos"_s, m_options.profile, false);
    m_taxEnabled = c.CheckAccessRight(u"WJXListaProdutoEditarImpostos"_s, m_options.profile, false);
}

// Loads the values according to the mode. Both rights are first set to true, because only
// loadExisting narrows them: a new product can have its prices and taxes typed whatever the
// profile.
void ProductRegister::GetValoresCadastroProduto()
{
    prompts::responder().showWait(u"Aguarde..."_s);
    m_priceEnabled = true;
    m_taxEnabled = true;
    if (m_mode == 0)
        clearNew();
    else
        loadExisting();
    // Taken after loading, as the stock box is compared with it on exit to decide whether a change
    // goes to the log.
    m_loadedStock = f.stock;
    m_focus = Field::Description;
    prompts::responder().closeWait();
}

// Maps a field to the text behind it and returns a reference, so that callers such as enter can
// rewrite the box in place. A new field needs a case here, or its checks will run on an empty
// text.
QString& ProductRegister::text(Field fd)
{
    static QString none;
    switch (fd) {
    case Field::Description: return f.description;
    case Field::Reference: return f.reference;
    case Field::Unit: return f.unit;
    case Field::Brand: return f.brand;
    case Field::Department: return f.department;
    case Field::Section: return f.section;
    case Field::Barcode: return f.barcode;
    case Field::PackQuantity: return f.packQuantity;
    case Field::Stock: return f.stock;
    case Field::Minimum: return f.minimum;
    case Field::Maximum: return f.maximum;
    case Field::DaysToExpiry: return f.daysToExpiry;
    case Field::Ncm: return f.ncm;
    case Field::Cest: return f.cest;
    case Field::Origin: return f.origin;
    case Field::CstIcms: return f.cstIcms;
    case Field::Icms: return f.icms;
    case Field::BaseReduction: return f.baseReduction;
    case Field::Ii: return f.ii;
    case Field::CstIpi: return f.cstIpi;
    case Field::Ipi: return f.ipi;
    case Field::CstPis: return f.cstPis;
    case Field::Pis: return f.pis;
    case Field::CstCofins: return f.cstCofins;
    case Field::Cofins: return f.cofins;
    case Field::Csosn: return f.csosn;
    case Field::Simples: return f.simples;
    case Field::Iss: return f.iss;
    case Field::Cost: return f.cost;
    case Field::Margin: return f.margin;
    case Field::Price: return f.price;
    case Field::Commission: return f.commission;
    case Field::DiscountPercent: return f.discountPercent;
    case Field::DiscountValue: return f.discountValue;
    case Field::Margin2: return f.margin2;
    case Field::Price2: return f.price2;
    case Field::Commission2: return f.commission2;
    case Field::Margin3: return f.margin3;
    case Field::Price3: return f.price3;
    case Field::Commission3: return f.commission3;
    case Field::Margin4: return f.margin4;
    case Field::Price4: return f.price4;
    case Field::Commission4: return f.commission4;
    case Field::GrossWeight: return f.grossWeight;
    case Field::NetWeight: return f.netWeight;
    case Field::None: break;
    }
    none.clear();
    return none;
}

// Returns the key to insert, possibly changed, or a null character when the key is to be dropped.
// Fields that are not numeric and have no case of their own take every key, and their text is
// checked on exit.
QChar ProductRegister::filterKey(Field fd, QChar c)
{
    // Backspace, Enter and Escape must pass first, since the digit filters below would swallow
    // them.
    if (c == QChar(8) || c == QChar(13) || c == QChar(27))
        return c;
    switch (fd) {
    case Field::Ncm:
        // The NCM may be typed with its dots, whereas the CEST and the bar code take digits only.
        return c.isDigit() || c == u'.' ? c : QChar();
    case Field::Cest: case Field::Barcode:
        return c.isDigit() ? c : QChar();
    case Field::Description: case Field::Reference:
        return c.toUpper();
    default:
        break;
    }
    const bool numeric = isPriceField(fd) || isRateField(fd) || isWeightField(fd) || fd == Field::Origin || fd == Field::CstIcms
                         || fd == Field::CstIpi || fd == Field::CstPis || fd == Field::CstCofins || fd == Field::Csosn;
    if (!numeric)
        return c;
    if (!c.isDigit() && c != u',' && c != u'.')
        return QChar();
    // These two boxes turn the point into a comma whatever the configuration. The other numeric
    // boxes follow the parameter through decimalKey.
    if (fd == Field::Commission || fd == Field::Cofins)
        return c == u'.' ? QChar(u',') : c;
    return decimalKey(c, m_nucleo.parametro().GetGeralPadraoConfigWin() != 0);
}

// Rewrites a numeric box in its editing mask when it gains the focus. Text that is no number is
// reported and false returned, with the text left as it was. Boxes without a mask are accepted
// untouched.
bool ProductRegister::enter(Field fd)
{
    QString& t = text(fd);
    QString mask;
    if (isPriceField(fd) || isWeightField(fd))
        mask = u"###0.0000"_s;
    else if (isRateField(fd))
        mask = u"###0.00"_s;
    else if (fd == Field::PackQuantity || fd == Field::DaysToExpiry)
        mask = u"###0"_s;
    else if (fd == Field::Stock)
        mask = u"0"_s;
    else
        return true;
    const std::optional<Money> v = number(t);
    if (!v) {
        prompts::info(kBadBox);
        m_focus = fd;
        return false;
    }
    t = v->format(mask);
    return true;
}

void ProductRegister::audit(const QString& t)
{
    TdtmSistema(m_nucleo).WriteSystemLog(m_options.system, m_options.user, t);
}

// Checks a price box on exit and recalculates the boxes that depend on it. False asks the form to
// keep the user in the box. An unreadable number stops at once, while a value out of range is
// reported but the dependent boxes are still recalculated from it.
bool ProductRegister::leavePrice(Field fd)
{
    m_focus = fd;
    const std::optional<Money> cost = number(f.cost);
    const QString& own = text(fd);
    const std::optional<Money> v = number(own);
    switch (fd) {
    case Field::Cost: {
        if (!v) {
            prompts::warning(kInvalidNumber);
            return false;
        }
        // Collected instead of returned at once, so that the prices below still follow the typed
        // cost after a warning.
        bool ok = true;
        if (!v->isPositive()) {
            prompts::warning(kBadCost);
            ok = false;
        }
        if (*v > bound()) {
            prompts::warning(kTooLarge);
            ok = false;
        }
        // the grain dealers' prices change only by their own boxes
        if (m_options.grainDealer)
            return ok;
        const std::pair<QString*, QString*> tables[] = {
            {&f.margin, &f.price}, {&f.margin2, &f.price2}, {&f.margin3, &f.price3}, {&f.margin4, &f.price4}};
        bool failed = false;
        // Only tables with a positive margin follow the cost. With margins 30, 0, 20 and 0, the
        // first and third prices are recalculated and the second and fourth keep what was typed.
        for (const auto& [margin, price] : tables) {
            const std::optional<Money> mg = number(*margin);
            if (!mg) {
                failed = true;
                break;
            }
            if (mg->isPositive())
                *price = four(priceFrom(*v, *mg));
        }
        // One unreadable margin sets all four prices to zero, including those already recalculated
        // in this pass, so the tables never mix prices of the old and the new cost.
        if (failed)
            for (const auto& [margin, price] : tables)
                *price = four(Money());
        return ok;
    }
    case Field::Margin: case Field::Margin2: case Field::Margin3: case Field::Margin4: {
        if (!v) {
            prompts::warning(kInvalidNumber);
            return false;
        }
        bool ok = true;
        if (*v > bound()) {
            prompts::warning(kTooLarge);
            ok = false;
        }
        // Each margin drives the price of its own table only.
        QString& price = fd == Field::Margin ? f.price : fd == Field::Margin2 ? f.price2 : fd == Field::Margin3 ? f.price3 : f.price4;
        // With an unreadable cost there is nothing to apply the margin to, and the price becomes
        // zero.
        price = four(cost ? priceFrom(*cost, *v) : Money());
        return ok;
    }
    case Field::Price: case Field::Price2: case Field::Price3: case Field::Price4: {
        if (!v) {
            prompts::warning(kInvalidNumber);
            return false;
        }
        bool ok = true;
        // Only the first table needs a price above zero; the other three may stay at zero.
        if (fd == Field::Price && !v->isPositive()) {
            prompts::warning(kBadPrice);
            ok = false;
        }
        if (*v > bound()) {
            prompts::warning(kTooLarge);
            ok = false;
        }
        QString& margin =
            fd == Field::Price ? f.margin : fd == Field::Price2 ? f.margin2 : fd == Field::Price3 ? f.margin3 : f.margin4;
        // no cost, no margin over it
        margin = four(cost && cost->isPositive() ? marginOf(*cost, *v) : Money());
        return ok;
    }
    case Field::Commission:
        if (!own.trimmed().isEmpty() && !v) {
            prompts::warning(kInvalidNumber);
            return false;
        }
        return true;
    // The two discount boxes mirror each other: leaving one rewrites the other from the sale
    // price. A blank box is accepted and leaves the other as it is.
    case Field::DiscountValue: {
        if (own.trimmed().isEmpty())
            return true;
        const std::optional<Money> price = number(f.price);
        // A zero price is refused here because the percentage is found by dividing by it.
        if (!v || !price || price->isZero()) {
            prompts::warning(u"VALOR DESCONTO INVÁLIDO"_s);
            return false;
        }
        // A discount of 5.00 on a price of 40.00 gives 5 x 100 / 40 = 12.50 percent. It is written
        // before the limit is tested, so a refused discount still shows its percentage.
        f.discountPercent = ((*v) * 100).div(*price).format(u"0.00");
        if (*price < *v) {
            prompts::warning(kDiscountAbove);
            return false;
        }
        return true;
    }
    case Field::DiscountPercent: {
        if (own.trimmed().isEmpty())
            return true;
        const std::optional<Money> price = number(f.price);
        if (!v || !price) {
            prompts::warning(u"VALOR PERCENTUAL DO DESCONTO INVÁLIDO"_s);
            return false;
        }
        // The reverse calculation: 12.50 percent of 40.00 gives 5.00. Nothing is divided by the
        // price, so a zero price is allowed and gives a zero amount.
        f.discountValue = price->percent(*v).format(u"0.00");
        // a discount of the whole price or more leaves nothing to sell
        if (*v >= Money::fromUnits(100)) {
            prompts::warning(kDiscountAbove);
            return false;
        }
        return true;
    }
    default:
        return true;
    }
}

// Offers the tax data registered for the NCM without replacing what is already filled in. Origin
// and CSOSN are filled when blank, II and ISS when they show zero, and the other taxes by their
// CST. When the NCM has no such data only the CEST is touched.
void ProductRegister::fillFiscalDefaultsFromNcm()
{
    prompts::responder().showWait(u"Aguarde..."_s);
    if (m_produto.FindFiscalDataByNcm(f.ncm) && !m_produto.qry().isEmpty()) {
        const QSqlRecord& r = m_produto.qry().first();
        auto s = [&](const char* c) { return r.value(QLatin1StringView(c)).toString().trimmed(); };
        auto rt = [&](const char* c) { return Money::fromDb(r.value(QLatin1StringView(c))).format(u"#0.00"); };
        // The boxes hold text, and the decimal sign may be a comma or a point, so both ways of
        // writing zero are recognised. A blank text does not count as zero.
        auto zero = [](const QString& t) { return t.trimmed() == u"0,00"_s || t.trimmed() == u"0.00"_s; };
        if (f.origin.trimmed().isEmpty())
            f.origin = s("cstorigem");
        if (f.csosn.trimmed().isEmpty())
            f.csosn = s("csosn");
        if (zero(f.ii))
            f.ii = rt("ii");
        if (zero(f.iss))
            f.iss = rt("iss");
        const struct {
            QString* cst;
            QString* value;
            const char* cstColumn;
            const char* rateColumn;
        } pairs[] = {{&f.cstIcms, &f.icms, "csticms", "icms"},
                     {&f.cstIpi, &f.ipi, "cstipi", "ipi"},
                     {&f.cstPis, &f.pis, "cstpis", "pis"},
                     {&f.cstCofins, &f.cofins, "cstcofins", "cofins"}};
        // The CST and its rate are taken together or not at all. A blank CST replaces the rate
        // too, even a typed one, while a filled CST keeps the user's rate; a rate from one source
        // beside a CST from another could fail the ICMS check.
        for (const auto& p : pairs)
            if (p.cst->trimmed().isEmpty()) {
                *p.cst = s(p.cstColumn);
                *p.value = rt(p.rateColumn);
            }
    }
    // Unlike the other data, the CEST is replaced each time the NCM box is left, and cleared when
    // the NCM has none, since it depends on the NCM.
    f.cest = m_produto.HasCestForNcm(f.ncm) ? m_produto.FindCestForNcm(f.ncm) : QString();
    prompts::responder().closeWait();
    // Set last, because leave and leaveTax have already pointed the focus at the NCM box.
    m_focus = Field::Origin;
}

// Checks a tax box on exit, mostly against the registered codes. Fields not named here are
// accepted, which also makes this the fallback for leave.
bool ProductRegister::leaveTax(Field fd)
{
    m_focus = fd;
    const QString& own = text(fd);
    const bool empty = own.trimmed().isEmpty();
    switch (fd) {
    case Field::Ncm:
        // The length is tested first so that a half-typed code gets its own message. Dots count,
        // since the box lets them in.
        if (f.ncm.trimmed().size() < 5) {
            prompts::info(u"CÓDIGO NCM INCOMPLETO. VOCÊ PRECISA INFORMAR O NCM CORRETAMENTE"_s);
            return false;
        }
        if (!m_produto.IsNcmRegistered(f.ncm.trimmed())) {
            prompts::info(u"CÓDIGO NCM INVÁLIDO. VOCÊ PRECISA INFORMAR O UM NCM VÁLIDO"_s);
            return false;
        }
        fillFiscalDefaultsFromNcm();
        return true;
    case Field::Cest:
        // Whether a CEST is required depends on the NCM. If the NCM has one, the box must hold a
        // registered code of at least 7 characters, so a blank is refused too.
        if (m_produto.HasCestForNcm(f.ncm.trimmed())) {
            if (f.cest.trimmed().size() < 7) {
                prompts::info(u"CÓDIGO CEST INCOMPLETO. VOCÊ PRECISA INFORMAR O CEST CORRETAMENTE"_s);
                return false;
            }
            if (!m_produto.IsCestRegistered(f.cest.trimmed())) {
                prompts::info(u"CÓDIGO CEST INVÁLIDO. VOCÊ PRECISA INFORMAR O UM CEST VÁLIDO"_s);
                return false;
            }
        } else if (!empty) {
            prompts::info(u"CÓDIGO CEST INVÁLIDO. VOCÊ NÃO DEVE INFORMAR O CÓDIGO CEST PARA ESTE ITEM"_s);
            // A CEST on an NCM that takes none is removed here, so after the message the user can
            // go on and true is returned.
            f.cest.clear();
        }
        return true;
    case Field::CstIcms:
        // A blank CST gets no exception here or in the three cases below, unlike the CSOSN, which
        // may be left blank at this point.
        if (!m_produto.IsCstIcmsRegistered(own.trimmed())) {
            prompts::info(u"CÓDIGO CST ICMS INVÁLIDO. VOCÊ PRECISA INFORMAR O UM CST VÁLIDO"_s);
            return false;
        }
        return true;
    case Field::CstIpi:
        if (!m_produto.IsCstIpiRegistered(own.trimmed())) {
            prompts::info(u"CÓDIGO CST IPI INVÁLIDO. VOCÊ PRECISA INFORMAR O UM CST VÁLIDO"_s);
            return false;
        }
        return true;
    case Field::CstPis:
        if (!m_produto.IsCstPisRegistered(own.trimmed())) {
            prompts::info(u"CÓDIGO CST PIS INVÁLIDO. VOCÊ PRECISA INFORMAR O UM CST VÁLIDO"_s);
            return false;
        }
        return true;
    case Field::CstCofins:
        if (!m_produto.IsCstCofinsRegistered(own.trimmed())) {
            prompts::info(u"CÓDIGO CST COFINS INVÁLIDO. VOCÊ PRECISA INFORMAR O UM CST VÁLIDO"_s);
            return false;
        }
        return true;
    case Field::Csosn:
        // Blank is accepted because not every company uses the CSOSN; ValidateBeforeSave demands
        // it when the company's CRT is 1.
        if (!empty && !m_produto.IsCsosnRegistered(own.trimmed())) {
            prompts::info(u"CÓDIGO CSOSN INVÁLIDO. VOCÊ PRECISA INFORMAR O UM CSOSN VÁLIDO"_s);
            return false;
        }
        return true;
    case Field::Icms: {
        if (empty)
            return true;
        const std::optional<Money> v = number(own);
        if (!v) {
            prompts::warning(kInvalidNumber);
            return false;
        }
        if (!TdtmProduto::IsIcmsRateValidForCst(f.cstIcms.trimmed(), *v)) {
            prompts::warning(u"ALÍQUIOTA DE ICMS INVÁLIDA PARA CST INFORMADA. AJUSTE O CST OU VALOR DA ALÍQUOTA."_s);
            // The rate and the CST disagree, and the user is sent to the CST box instead of the
            // rate box being left.
            m_focus = Field::CstIcms;
            return false;
        }
        return true;
    }
    case Field::Ipi: case Field::Pis: case Field::Cofins: case Field::Ii: case Field::BaseReduction:
        if (!empty && !number(own)) {
            prompts::warning(kInvalidNumber);
            return false;
        }
        return true;
    // Leaving the origin box applies the ISS rule as well, so both cases read f.iss and not the
    // text of the box being left.
    case Field::Iss: case Field::Origin: {
        if (f.iss.trimmed().isEmpty())
            return true;
        const std::optional<Money> v = number(f.iss);
        if (!v) {
            prompts::warning(kInvalidNumber);
            // Named explicitly because the box being left may be the origin one, while the wrong
            // number is in the ISS box.
            m_focus = Field::Iss;
            return false;
        }
        // a service: no ICMS
        if (v->isPositive()) {
            f.cstIcms = u"41"_s;
            f.icms = rate(Money());
        }
        return true;
    }
    case Field::Simples: {
        const std::optional<Money> v = number(own);
        if (!v) {
            prompts::info(u"Valor Inválido\r\n\r\nPor favor informe um valor numérico válido."_s);
            return false;
        }
        // This rate is kept in two places, the form and the shared price formation values, and
        // both are updated here.
        PriceFormationValues::instance().simples = *v;
        f.simples = v->format(u"##0.00");
        return true;
    }
    default:
        return true;
    }
}

// Finds the line that already uses a code, either as bar code or as product code. An empty result
// means the code is free. The line is joined loosely, so a product whose line is missing still
// counts as the owner. The description is only worked out when the caller asks for it.
QString ProductRegister::barcodeOwnerLine(const QString& barcode, QString* description)
{
    const std::optional<QSqlRecord> r =
        db::fetchOne(m_nucleo.conexao().GetAdoConnection(),
                     u"SELECT P.Codlin, L.Nomlin, P.Codprd FROM Prodto P LEFT JOIN Linhas L ON L.Codlin = P.Codlin "
                     "WHERE P.Codprd = ? OR P.Cod_Produto = ? ORDER BY P.Codlin LIMIT 1"_s,
                     {barcode, barcode});
    if (!r)
        return QString();
    if (description) {
        // the other product as the catalogue describes a bar code (line,
        // reference, material, colour and size); its line's name when a
        // part of it is missing
        const QString full = TdmProdutos(m_nucleo, m_produto).OpenModelSizeList(r->value(2).toString());
        *description = full.trimmed().isEmpty() ? r->value(1).toString().trimmed() : full;
    }
    return r->value(0).toString().trimmed();
}

// The entry point for a box losing the focus: it sends prices, taxes and the rest to their own
// checks. True lets the user go on, false keeps them. The focus is set to the box first, and the
// checks move it only when another box must be visited.
bool ProductRegister::leave(Field fd)
{
    m_focus = fd;
    if (isPriceField(fd))
        return leavePrice(fd);
    if (isWeightField(fd)) {
        const std::optional<Money> v = number(text(fd));
        if (!v) {
            prompts::warning(kInvalidNumber);
            return false;
        }
        if (*v > bound()) {
            prompts::warning(kTooLarge);
            return false;
        }
        return true;
    }
    switch (fd) {
    case Field::Description: case Field::Reference: case Field::Unit:
        if (text(fd).trimmed().isEmpty()) {
            prompts::info(requiredMessage());
            return false;
        }
        return true;
    case Field::Department:
        if (f.department.trimmed().isEmpty()) {
            prompts::info(requiredMessage());
            // The register window is optional: the form may not have set the callback. The list is
            // reopened after it, so that a department just added can be chosen.
            if (openRegister)
                openRegister(Field::Department);
            ReopenDepartments();
            return false;
        }
        return true;
    case Field::Section: {
        // A missing section does not end the case at once, as the margin below is looked at either
        // way.
        bool ok = true;
        if (f.section.trimmed().isEmpty()) {
            prompts::info(requiredMessage());
            if (openRegister)
                openRegister(Field::Section);
            ReopenSections();
            ok = false;
        }
        const std::optional<Money> margin = number(f.margin);
        // The section's margin is offered only when the product has none above zero, so a typed
        // margin is kept. Only the margin box changes here; leaving that box is what recalculates
        // the price.
        if (!margin || !margin->isPositive())
            for (const Choice& c : m_sections)
                if (c.code == f.section)
                    f.margin = four(c.margin);
        return ok;
    }
    case Field::Barcode: {
        const QString code = f.barcode.trimmed();
        // A blank code may be left for now, and ValidateBeforeSave refuses it.
        if (code.isEmpty())
            return true;
        if (const QString refused = gtinRefusal(code); !refused.isEmpty()) {
            prompts::warning(refused);
            return false;
        }
        QString other;
        const QString line = barcodeOwnerLine(code, &other);
        // A code found on the product's own line is no conflict: an existing product finds itself
        // when its bar code box is left unchanged.
        if (!line.isEmpty() && line != f.code.trimmed()) {
            prompts::info(u"ATENÇÃO\r\n \r\nO CÓDIGO DE BARRAS QUE VOCÊ ESTA TENTANDO\r\nCADASTRAR JÁ EXISTE CADASTRADO NO SEGUINTE\r\nPRODUTO: "_s
                          + other + u"\r\n \r\nPOR FAVOR CADASTRE UM NOVO CÓDIGO DE BARRAS, OU\r\nMANTENHA O CÓDIGO INICIAL.\r\n \r\n"
                                    "EM CASO DE DÚVIDA CONTATE O SUPORTE TÉCNICO."_s);
            return false;
        }
        return true;
    }
    case Field::PackQuantity: {
        // Blank is accepted because Save turns it into 1.
        if (f.packQuantity.trimmed().isEmpty())
            return true;
        const std::optional<Money> v = number(f.packQuantity);
        if (!v || f.packQuantity.trimmed() == u"0"_s) {
            prompts::warning(kInvalidNumber);
            return false;
        }
        return true;
    }
    case Field::Stock: {
        const std::optional<Money> v = number(f.stock);
        if (!v) {
            prompts::info(kBadBox);
            return false;
        }
        // the grain dealers' register keeps whole units
        auto shown = [this](Money m) { return m_options.grainDealer ? m.format(u"0") : catalogue::general(m); };
        // The typed and the loaded stock go through the same formatting before they are compared,
        // so a different way of writing the same quantity is not logged as a change.
        f.stock = shown(*v);
        const std::optional<Money> before = number(m_loadedStock);
        const QString previous = before ? shown(*before) : m_loadedStock;
        if (f.stock != previous)
            audit(u"Alterando valor de Estoque pelo cadastro do produto "_s + f.code + u" - "_s + f.description
                  + u" - Vlr Anterior: "_s + previous + u"; Vlr Atual: "_s + f.stock);
        return true;
    }
    // Only the number itself is checked on exit; negative and too large values are refused by
    // ValidateBeforeSave.
    case Field::DaysToExpiry: case Field::Minimum: case Field::Maximum:
        if (!number(text(fd))) {
            prompts::info(kBadBox);
            return false;
        }
        return true;
    default:
        return leaveTax(fd);
    }
}

// Hands the form's values to the price formation through the shared instance. It needs a cost
// above zero; otherwise it warns, points to the cost box and returns false with the instance
// untouched.
bool ProductRegister::PreparePriceFormation()
{
    const std::optional<Money> cost = number(f.cost);
    if (!cost || !cost->isPositive()) {
        prompts::warning(kBadCost);
        m_focus = Field::Cost;
        return false;
    }
    PriceFormationValues& pf = PriceFormationValues::instance();
    pf.purchasePrice = *cost;
    // An existing product keeps its stored initial price, and a new one starts from the typed
    // cost.
    pf.initialPrice = m_loaded ? m_loadedInitialPrice : *cost;
    pf.salePrice = number(f.price).value_or(Money());
    pf.markup = marginOf(*cost, pf.salePrice);
    pf.icms = number(f.icms).value_or(Money());
    pf.pis = number(f.pis).value_or(Money());
    pf.ipi = number(f.ipi).value_or(Money());
    // Cleared for each opening, so that a confirmation given earlier is not taken by
    // TakePriceFormation as the answer to this one.
    pf.confirmed = false;
    return true;
}

// The counterpart of PreparePriceFormation, to be called when the price formation ends. Without a
// confirmation the form's values stay as they were and only the focus moves.
void ProductRegister::TakePriceFormation()
{
    const PriceFormationValues& pf = PriceFormationValues::instance();
    if (pf.confirmed) {
        auto two = [](Money v) { return v.format(u"0.00"); };
        f.cost = two(pf.purchasePrice);
        f.iss = two(pf.iss);
        f.ipi = two(pf.ipi);
        f.pis = two(pf.pis);
        f.price = two(pf.salePrice);
        // the discounted price: retail x (1 - maximum discount / 100)
        const Money discounted = pf.salePrice - pf.salePrice.percent(pf.surcharge);
        // The price is the divisor of the percentage, hence the test for zero. With a price of
        // 40.00 and a maximum discount of 10, the discounted price is 36.00, the amount 4.00 and
        // the percentage 4 x 100 / 40 = 10.00.
        if (!pf.salePrice.isZero() && !discounted.isZero()) {
            const Money value = pf.salePrice - discounted;
            f.discountValue = two(value);
            f.discountPercent = two((value * 100).div(pf.salePrice));
        } else {
            f.discountValue = two(Money());
        }
        f.margin = two(pf.markup);
        f.commission = two(pf.commission);
    }
    m_focus = Field::Price;
}

// Goes through the whole form before saving and stops at the first problem, reporting it and
// pointing the focus at its box. Missing values are tested first, then ranges, so the cost and the
// price are known to be numbers when they are compared below.
bool ProductRegister::ValidateBeforeSave()
{
    // Returns false so that each check can report, set the focus and leave in one statement.
    // Field::None would leave the focus as it is.
    auto fail = [this](const QString& message, Field focus, bool warning = false) {
        if (warning)
            prompts::warning(message);
        else
            prompts::info(message);
        if (focus != Field::None)
            m_focus = focus;
        return false;
    };
    if (f.cost.trimmed().isEmpty())
        return fail(u"Defina o valor do custo!"_s, Field::Cost);
    if (f.brand.trimmed().isEmpty())
        return fail(attention(u"VOCÊ PRECISA DEFINIR UMA MARCA PARA ESTE PRODUTO."_s), Field::Brand);
    if (f.department.trimmed().isEmpty())
        return fail(attention(u"VOCÊ PRECISA DEFINIR UM DEPARTAMENTO PARA ESTE PRODUTO."_s), Field::Department);
    if (f.section.trimmed().isEmpty())
        return fail(attention(u"VOCÊ PRECISA DEFINIR UM SETOR PARA ESTE PRODUTO."_s), Field::Section);
    if (f.barcode.trimmed().isEmpty())
        return fail(u"ATENÇÃO\r\n\r\nPREENCHIMENTO DE CAMPO DE CÓDIGO DE BARRAS OBRIGATÓRIO.\r\nINSIRA UM VALOR VÁLIDO PARA O MESMO.\r\n\r\n"
                    "EM CASO DE DÚVIDA CONTATE O SUPORTE TÉCNICO."_s,
                    Field::Barcode);
    if (const QString refused = gtinRefusal(f.barcode); !refused.isEmpty())
        return fail(refused, Field::Barcode, true);
    if (f.ncm.trimmed().size() < 5)
        return fail(u"CÓDIGO NCM INCOMPLETO. VOCÊ PRECISA INFORMAR O NCM CORRETAMENTE"_s, Field::Ncm);
    if (m_nucleo.parametro().GetCompanyCRT() == 1 && f.csosn.trimmed().isEmpty())
        return fail(u"VOCÊ PRECISA INFORMAR UM CSOSN VÁLIDO, POIS SUA EMPRESA ESTÁ CADASTRADA COMO SIMPLES NACIONAL"_s, Field::Csosn);
    const std::optional<Money> cost = number(f.cost);
    // The grain dealers may save a zero cost or price, the others need more than zero. The message
    // follows the same choice.
    if (!cost || (!m_options.grainDealer && !cost->isPositive()))
        return fail(m_options.grainDealer ? kInvalidNumber : kBadCost, Field::Cost, true);
    const std::optional<Money> price = number(f.price);
    if (!price || (!m_options.grainDealer && !price->isPositive()))
        return fail(m_options.grainDealer ? kInvalidNumber : kBadPrice, Field::Price, true);
    // This matters for the grain dealers, whose values have only been read as numbers so far; for
    // the others a negative value has already been refused.
    if (cost->isNegative())
        return fail(kInvalidNumber, Field::Cost, true);
    if (price->isNegative())
        return fail(kInvalidNumber, Field::Price, true);
    // what the field exits refuse is refused here too, so nothing out of
    // range or inconsistent reaches the database
    if (*cost > bound())
        return fail(kTooLarge, Field::Cost, true);
    if (*price > bound())
        return fail(kTooLarge, Field::Price, true);
    const std::optional<Money> icms = number(f.icms);
    // The pair is tested again because the CST may have been changed after the rate box was left.
    if (!icms || !TdtmProduto::IsIcmsRateValidForCst(f.cstIcms.trimmed(), *icms))
        return fail(u"ALÍQUIOTA DE ICMS INVÁLIDA PARA CST INFORMADA. AJUSTE O CST OU VALOR DA ALÍQUOTA."_s, Field::CstIcms, true);
    // Each text is paired with its field so that one loop can check them all and still point at
    // the wrong box. A new numeric field belongs in this list, or its text reaches Save unchecked.
    const std::pair<Field, const QString*> numbers[] = {
        {Field::Margin, &f.margin},       {Field::Commission, &f.commission},   {Field::DiscountPercent, &f.discountPercent},
        {Field::Margin2, &f.margin2},     {Field::Price2, &f.price2},           {Field::Commission2, &f.commission2},
        {Field::Margin3, &f.margin3},     {Field::Price3, &f.price3},           {Field::Commission3, &f.commission3},
        {Field::Margin4, &f.margin4},     {Field::Price4, &f.price4},           {Field::Commission4, &f.commission4},
        {Field::Ipi, &f.ipi},             {Field::Pis, &f.pis},                 {Field::Cofins, &f.cofins},
        {Field::Iss, &f.iss},             {Field::Ii, &f.ii},                   {Field::BaseReduction, &f.baseReduction},
        {Field::Simples, &f.simples},     {Field::Stock, &f.stock},             {Field::Minimum, &f.minimum},
        {Field::Maximum, &f.maximum},     {Field::DaysToExpiry, &f.daysToExpiry},
        {Field::GrossWeight, &f.grossWeight}, {Field::NetWeight, &f.netWeight},
    };
    for (const auto& [field, t] : numbers) {
        const std::optional<Money> v = number(*t);
        if (!v)
            return fail(kInvalidNumber, field, true);
        // The stock alone may be negative.
        if (v->isNegative() && field != Field::Stock)
            return fail(kInvalidNumber, field, true);
        if (*v > bound())
            return fail(kTooLarge, field, true);
    }
    return true;
}

// Validates the form and writes the product, its stock row, the kit flag, the specification and
// the log entries. False means the product was not saved, and the user has been told why. True
// also refreshes the values that a later save compares with.
bool ProductRegister::Save()
{
    // a refusal that names no field leaves the focus where it is
    m_focus = Field::None;
    if (f.description.startsWith(u'*'))
        audit(u"Inativando Produto: "_s + f.code + u" - "_s + f.description);
    // Done before the validation and the writing, so a blank pack quantity is stored as 1.
    if (f.packQuantity.trimmed().isEmpty())
        f.packQuantity = u"1"_s;
    Tparametro& p = m_nucleo.parametro();
    // The store is a pattern: "%%" reaches the rows of all the stores, otherwise only the store
    // named in the parameters is updated.
    const QString store = f.updateAllStores ? u"%%"_s : p.GetIdEstoqueAcabado();
    if (!ValidateBeforeSave())
        return false;
    PriceFormationValues& pf = PriceFormationValues::instance();
    pf.cofins = number(f.cofins).value_or(Money());

    QSqlDatabase db = m_nucleo.conexao().GetAdoConnection();
    const bool isNew = m_mode == 0;
    const QString kind = isNew ? (m_options.stockEditable ? u"C"_s : u"I"_s) : (m_options.stockEditable ? u"A"_s : u"B"_s);
    const QString oldBarcode = m_openingBarcode;
    try {
        // Everything from the code to the log runs between here and the commit, and an exception
        // leaves the block before the commit is reached.
        db::Transaction tx(db);
        if (isNew) {
            // the code is taken again under the lines' counter, so two
            // workstations saving at once get two codes
            counters::lock(db, u"Linhas"_s);
            const QString typedCode = f.code;
            f.code = QStringLiteral("%1").arg(NextLineCode(), 6, 10, QLatin1Char('0'));
            // The bar code follows the line code when it was derived from it. If the form opened
            // with 000042 and that number has been used since, the code becomes 000043 and a bar
            // code generated from 000042 is generated again from 000043. A code read from the
            // package matches neither test and stays.
            if (f.barcode != f.code && f.barcode.startsWith(u"20"_s) && f.barcode == InternalBarcode(typedCode))
                f.barcode = InternalBarcode(f.code);
            else if (f.barcode == typedCode)
                f.barcode = f.code;
        }
        if (!isNew && f.barcode.trimmed() != oldBarcode) {
            // the new code must be free; the old one is replaced everywhere
            m_produto.ChangeProductCode(oldBarcode, f.barcode.trimmed());
        }
        // Unreadable text would be stored as zero by this reader, which is why the validation has
        // to run first.
        auto money = [](const QString& t) { return QVariant::fromValue(number(t).value_or(Money())); };
        auto tablePrice = [&](const QString& t) {
            const Money v = number(t).value_or(Money());
            // Prices 2 to 4 go through round2 only for a new product; an update keeps the decimals
            // that were typed.
            return QVariant::fromValue(isNew ? v.round2() : v);
        };
        // The procedures' parameters by name. What the form shows is taken from the form, and the
        // cost parts without a box from the shared price formation values. Some form values fill
        // two parameters: the cost goes to Precocompra and Precocompra2, and the variable price
        // flag to tpBase and Servico.
        QVariantMap a{
            {u"Tipo"_s, kind}, {u"Codlin"_s, f.code}, {u"Nomlin"_s, f.description}, {u"Apresen"_s, f.reference},
            {u"Reffabsimilar"_s, f.equivalent}, {u"Origem"_s, f.origin}, {u"Und"_s, f.unit}, {u"NCM"_s, f.ncm},
            {u"ObsLinha"_s, f.observation}, {u"Endereco"_s, f.location}, {u"Codmar"_s, f.brand}, {u"Codseg"_s, f.department},
            {u"Codgrp"_s, f.section}, {u"Codprd"_s, f.barcode.trimmed()}, {u"CodBarraCaixa"_s, QString()},
            {u"Fracao"_s, money(f.packQuantity)}, {u"QtdCaixa"_s, QVariant::fromValue(Money::fromUnits(1))},
            {u"Estoque"_s, money(f.stock)}, {u"Minimo"_s, money(f.minimum)}, {u"Maximo"_s, money(f.maximum)},
            {u"Face"_s, QVariant::fromValue(Money())}, {u"tpBase"_s, flag(f.variablePrice)}, {u"Formula"_s, flag(f.formula)},
            {u"Liberado"_s, 0}, {u"Usocon"_s, flag(f.continuousUse)}, {u"Premio"_s, 0}, {u"Napuracao"_s, 0},
            {u"Controlado"_s, flag(f.controlled)}, {u"Fracionado"_s, flag(f.fractioned)}, {u"Balanca"_s, flag(f.scale)},
            {u"Promocao"_s, flag(f.promotion)}, {u"InformarCRM"_s, flag(f.askCrm)}, {u"Grade"_s, flag(f.grade)},
            {u"DecomporNaVenda"_s, flag(f.decomposeOnSale)}, {u"II"_s, money(f.ii)}, {u"Ipi"_s, money(f.ipi)},
            {u"Icms"_s, money(f.icms)}, {u"Pis"_s, money(f.pis)}, {u"Iss"_s, money(f.iss)}, {u"STrib"_s, QString()},
            {u"TipoIcms"_s, QString()}, {u"TipoPis"_s, QString()}, {u"Precocompra"_s, money(f.cost)},
            {u"Margem"_s, money(f.margin)}, {u"Precovenda"_s, money(f.price)}, {u"DesPad"_s, QVariant::fromValue(Money())},
            {u"DesMax"_s, money(f.discountPercent)}, {u"Comissao"_s, money(f.commission)},
            {u"PrecoInicial"_s, QVariant::fromValue(pf.initialPrice)}, {u"Precocompra2"_s, money(f.cost)},
            {u"Margem2"_s, money(f.margin2)}, {u"Precovenda2"_s, tablePrice(f.price2)}, {u"Comissao2"_s, money(f.commission2)},
            {u"DesPad2"_s, QVariant::fromValue(Money())}, {u"DesMax2"_s, QVariant::fromValue(Money())},
            {u"Margem3"_s, money(f.margin3)}, {u"Precovenda3"_s, tablePrice(f.price3)}, {u"Comissao3"_s, money(f.commission3)},
            {u"Desconto3"_s, QVariant::fromValue(Money())}, {u"Margem4"_s, money(f.margin4)},
            {u"Precovenda4"_s, tablePrice(f.price4)}, {u"Comissao4"_s, money(f.commission4)},
            {u"Desconto4"_s, QVariant::fromValue(Money())}, {u"Dtaatu"_s, QDateTime::currentDateTime()}, {u"Codloj"_s, store},
            {u"Incentivo"_s, QVariant::fromValue(pf.incentive)}, {u"DescComercial"_s, QVariant::fromValue(pf.commercialDiscount)},
            {u"CredIcms"_s, QVariant::fromValue(pf.icmsCredit)}, {u"AntIcms"_s, QVariant::fromValue(pf.icmsAnticipation)},
            {u"SubstIcms"_s, QVariant::fromValue(pf.freightSt)}, {u"CredPis"_s, QVariant::fromValue(pf.pisCredit)},
            {u"CredCofins"_s, QVariant::fromValue(pf.cofinsCredit)}, {u"Suframa"_s, QVariant::fromValue(pf.suframaFee)},
            {u"PrecoInventario"_s, QVariant::fromValue(pf.inventoryPrice)}, {u"Frete"_s, QVariant::fromValue(pf.freight)},
            {u"FreteREG"_s, QVariant::fromValue(pf.regionalFreight)}, {u"CustoFinanceiro"_s, QVariant::fromValue(pf.financialCost)},
            {u"PrecoAquisicao"_s, QVariant::fromValue(pf.acquisitionPrice)}, {u"Irpj"_s, QVariant::fromValue(pf.irpj)},
            {u"Cssl"_s, QVariant::fromValue(pf.csll)}, {u"Simples"_s, money(f.simples)},
            {u"TotalImpostos"_s, QVariant::fromValue(pf.totalTaxes)}, {u"CustoAdm"_s, QVariant::fromValue(pf.administrativeCost)},
            {u"CustoCartao"_s, QVariant::fromValue(pf.cardCost)}, {u"Lucro"_s, QVariant::fromValue(pf.profit)},
            {u"PrecoSemLucro"_s, QVariant::fromValue(pf.priceWithoutProfit)},
            {u"PrecoComLucro"_s, QVariant::fromValue(pf.priceWithProfit)}, {u"Cofins"_s, money(f.cofins)},
            {u"Tabela"_s, QVariant::fromValue(pf.priceWithProfit)}, {u"aplicacao"_s, f.application},
            {u"localFotoLinha"_s, QString()}, {u"fotoCaminho"_s, QString()}, {u"Servico"_s, flag(f.variablePrice)},
            {u"CSTOrigem"_s, f.origin}, {u"CSTIcms"_s, f.cstIcms}, {u"CSTIPI"_s, f.cstIpi}, {u"CSTPis"_s, f.cstPis},
            {u"CSTCofins"_s, f.cstCofins}, {u"CSOSN"_s, f.csosn}, {u"CEST"_s, f.cest},
            {u"QtdDiasVenc"_s, qlonglong(number(f.daysToExpiry).value_or(Money()).units())},
            {u"RedBase"_s, money(f.baseReduction)}, {u"nmResponsavel"_s, m_options.user},
            {u"nmAplicativo"_s, m_options.system}, {u"Terminal"_s, p.GetTerminal()},
            {u"Computador"_s, nucleo::GetWorkstationName()}, {u"IP"_s, m_nucleo.GetIpAddress()},
        };
        // The ending of the procedure names, so the grain dealers' saves go to procedures of their
        // own, for example Sp_Insert_Produtos_Cerealista.
        const QString edition = m_options.grainDealer ? u"Cerealista"_s : u"Simples"_s;
        if (m_options.grainDealer) {
            // weights and the day without its time; the workstation values
            // stay, since the typed stock reaches the workstation's store
            // through a movement as in the general register
            a.insert(u"PesoBruto"_s, money(f.grossWeight));
            a.insert(u"PesoLiquido"_s, money(f.netWeight));
            // Replaces the date and time already in the map, as inserting an existing key
            // overwrites its value.
            a.insert(u"Dtaatu"_s, QDate::currentDate().startOfDay());
        }
        if (isNew) {
            a.insert(u"CadTodasLojas"_s, flag(m_options.registerAllCodes));
            m_nucleo.conexao().CallProcedure(u"Sp_Insert_Produtos_"_s + edition, a);
        } else {
            // An existing product gets its stock record saved before the update procedure runs.
            // Product, line and model all carry the line code here, with 0000 as the colour, and
            // the second table's price goes in as the wholesale price.
            TdtmProduto::StockRecord s;
            s.storePattern = store;
            s.productId = f.code;
            s.barcode = f.barcode.trimmed();
            s.line = f.code;
            s.model = f.code;
            s.colour = u"0000"_s;
            s.location = f.location;
            s.responsible = m_options.user;
            s.maximum = number(f.maximum).value_or(Money());
            s.minimum = number(f.minimum).value_or(Money());
            s.wholesalePrice = number(f.price2).value_or(Money());
            s.margin = number(f.margin).value_or(Money());
            s.salePrice = number(f.price).value_or(Money());
            s.purchasePrice = number(f.cost).value_or(Money());
            m_produto.SaveStoreStockRecord(s);
            m_nucleo.conexao().CallProcedure(u"Sp_Update_Produtos_"_s + edition, a);
        }
        // The kit flag is not among the procedures' parameters, so it is written separately, after
        // the product row exists.
        db::exec(db, u"UPDATE Prodto SET kit = ? WHERE Codlin = ?"_s, {f.kit ? 1 : 0, f.code});
        // With both texts blank nothing is written and a stored specification stays as it was.
        // Since Show blanks them, a save without LoadSpecification does not wipe the row.
        if (!f.application.trimmed().isEmpty() || !f.photoPath.trimmed().isEmpty()) {
            if (db::scalar(db, u"SELECT COUNT(*) FROM especifica WHERE codlin = ?"_s, {f.code}).toInt() > 0)
                db::exec(db, u"UPDATE especifica SET aplicacao = ?, caminhoFoto = ? WHERE codlin = ?"_s,
                         {f.application, f.photoPath, f.code});
            else
                db::exec(db, u"INSERT INTO especifica (codlin, aplicacao, caminhoFoto) VALUES (?, ?, ?)"_s,
                         {f.code, f.application, f.photoPath});
        }
        if (isNew) {
            audit(u"Cadastrando novo produto: "_s + f.code + u" - "_s + f.description);
        } else {
            const Money price = number(f.price).value_or(Money());
            // Compared as amounts, not as texts, so only a real change of price is logged, with
            // the old price beside the new one.
            if (price != m_loadedPrice)
                audit(u"Alterando Preço Produto: "_s + f.code + u";"_s + m_loadedPrice.toDecimalString(2) + u";"_s + f.price);
            audit(u"Alterando Produto: "_s + f.code + u" - "_s + f.description);
            if (f.barcode.trimmed() != oldBarcode)
                audit(u"Realizando troca de código: "_s + oldBarcode + u" por "_s + f.barcode.trimmed());
        }
        tx.commit();
    } catch (const ProductError& e) {
        prompts::warning(e.message());
        // The product rules' refusals send the user to the bar code box, as a code change can be
        // refused there.
        m_focus = Field::Barcode;
        return false;
    } catch (const std::exception& e) {
        // Other failures show the error's own text. The focus stays at None, since no box is known
        // to be at fault.
        prompts::error(u"Não foi possível gravar o produto.\r\n\r\n"_s + QString::fromUtf8(e.what()));
        return false;
    }
    m_saved = true;
    // The new bar code becomes the one to compare with, so saving again does not try to replace a
    // code that is already gone. The price below is kept for the same reason, so its change is not
    // logged twice.
    m_openingBarcode = f.barcode.trimmed();
    m_loadedPrice = number(f.price).value_or(Money());
    return true;
}
