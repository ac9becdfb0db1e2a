/*
 * Validates, stores and lists the lots of one product in one company, through a form object that
 * holds the edited values and a list object that reads and switches lots. SetupLotForm fills the
 * form first; the leave methods then turn typed text into padded member strings, and Save runs
 * Check over those strings and writes only when no failure comes back. The list is filled by
 * Refresh and hands a row to a form through SetupForm. The two share no state, so a saved lot
 * shows in the list only after another Refresh.
 */
#include "backoffice/stock/ProductLots.h"

#include "core/Prompt.h"

using namespace Qt::StringLiterals;
using F = ProductLotForm::Field;

namespace {

const QString kBreak = u"\r\n\r\n"_s;

QString quantityMask(Money m) { return m.format(u"###,###,##0.###"); }

void errorBox(const QString& text)
{
    Prompt p;
    p.icon = Prompt::Icon::Error;
    p.buttons = Prompt::Buttons::Cancel;
    p.text = text;
    prompts::ask(p);
}

// The ok flag tells a typed 0 from text that is no number, so 0 passes here and ranges are left to
// Check. Spaces around the number are ignored, and empty text gives nullopt.
std::optional<int> wholeNumber(const QString& text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

} // namespace

// ---------------------------------------------------------------- lot form

ProductLotForm::ProductLotForm(TNucleo& nucleo) : m_nucleo(nucleo), m_products(nucleo) {}

// Keeps the values as they come, with no padding or range test; Check judges them at save time.
void ProductLotForm::SetupLotForm(int mode, const QString& companyCode, const QString& productId, const QString& lotId,
                                  const QString& moduleName, const QString& userName, const QString& validityMonth,
                                  const QString& validityYear, const QString& manufactureMonth,
                                  const QString& manufactureYear, Money quantity)
{
    m_mode = mode;
    m_company = companyCode;
    m_productId = productId;
    m_lotId = lotId;
    m_module = moduleName;
    m_user = userName;
    m_validityMonth = validityMonth;
    m_validityYear = validityYear;
    m_manufactureMonth = manufactureMonth;
    m_manufactureYear = manufactureYear;
    m_quantity = quantity;
}

QString ProductLotForm::barcode() { return m_products.GetCodprdByProductId(m_productId); }
QString ProductLotForm::unit() { return m_products.GetUnitByProductId(m_productId); }
QString ProductLotForm::description() { return m_products.GetProductDescription(m_productId); }

// Mode 0 ignores the stored quantity here, while text(F::Quantity) formats it in either mode.
QString ProductLotForm::quantityText() const
{
    return m_mode == 0 ? u"0"_s : m_quantity.format(u"###0.###");
}

QString ProductLotForm::text(Field f) const
{
    switch (f) {
    case F::ValidityMonth: return m_validityMonth;
    case F::ValidityYear: return m_validityYear;
    case F::ManufactureMonth: return m_manufactureMonth;
    case F::ManufactureYear: return m_manufactureYear;
    case F::Lot: return m_lotId;
    case F::Quantity: return m_quantity.format(u"####0.###");
    }
    return QString();
}

// The exit refuses only text that is no whole number. The month range is applied by Check, so 13
// is kept here and reported at save.
bool ProductLotForm::leaveMonth(Field f, const QString& text)
{
    const std::optional<int> n = wholeNumber(text);
    if (!n) {
        errorBox(u"VALOR INVÁLIDO"_s + kBreak + u"INFORME UM VALOR ENTRE 1 E 12"_s);
        return false;
    }
    // Check compares months as text and relies on two digits: 3 becomes "03", which sorts between
    // "01" and "12".
    const QString month = QString::number(*n).rightJustified(2, u'0');
    if (f == F::ValidityMonth) {
        m_validityMonth = month;
        // The copy replaces a manufacture month entered earlier, so a different one has to be
        // typed after the validity month.
        m_manufactureMonth = month;
    } else {
        m_manufactureMonth = month;
    }
    return true;
}

// The year is padded, not completed with a century: 25 becomes "0025", which Check refuses as
// below its range, while 2027 stays as it is.
bool ProductLotForm::leaveYear(Field f, const QString& text)
{
    const std::optional<int> n = wholeNumber(text);
    if (!n) {
        errorBox(u"VALOR INVÁLIDO"_s + kBreak + u"INFORME UM VALOR CORRETO PARA O ANO"_s);
        return false;
    }
    (f == F::ValidityYear ? m_validityYear : m_manufactureYear) = QString::number(*n).rightJustified(4, u'0');
    return true;
}

bool ProductLotForm::leaveQuantity(const QString& text)
{
    const std::optional<Money> m = Money::parse(text);
    if (!m) {
        errorBox(u"QUANTIDADE INVÁLIDA"_s + kBreak + u"FAVOR INFORMAR UM VALOR CORRETO PARA QUANTIDADE"_s + m_validityMonth
                 + u'/' + m_validityYear);
        return false;
    }
    m_quantity = *m;
    return true;
}

// The store code is the third and fourth characters of the company code: "0003" reads the stock of
// store "03".
Money ProductLotForm::stock()
{
    return m_products.GetStockQuantity(m_company.mid(2, 2), barcode());
}

QList<ProductLotForm::Failure> ProductLotForm::Check(const QDate& today)
{
    QList<Failure> failures;
    // The limits are padded to four digits so that comparing them as text gives the same order as
    // comparing the numbers.
    const QString y = QString::number(today.year()).rightJustified(4, u'0');
    const QString m = QString::number(today.month()).rightJustified(2, u'0');
    const QString y5 = QString::number(today.year() + 5).rightJustified(4, u'0');
    const QString yMinus5 = QString::number(today.year() - 5).rightJustified(4, u'0');
    // The length test is needed beside the range: as text "011" also lies between "01" and "12".
    const auto month = [](const QString& t) { return t >= u"01"_s && t <= u"12"_s && t.size() == 2; };
    const QString invalid = u"VALOR INVÁLIDO"_s + kBreak;
    if (!month(m_validityMonth))
        failures.append({F::ValidityMonth, invalid + u"INFORME UM VALOR ENTRE 01 E 12"_s});
    if (!month(m_manufactureMonth))
        failures.append({F::ManufactureMonth, invalid + u"INFORME UM VALOR ENTRE 01 E 12"_s});
    // Both ends are allowed. With today in 2025 the validity year may run from 2025 to 2030, and
    // the manufacture year from 2020 to 2025.
    if (m_validityYear.size() != 4 || m_validityYear < y || m_validityYear > y5)
        failures.append({F::ValidityYear, invalid + u"INFORME UM VALOR ENTRE "_s + y + u" e "_s + y5});
    if (m_manufactureYear.size() != 4 || m_manufactureYear < yMinus5 || m_manufactureYear > y)
        failures.append({F::ManufactureYear, invalid + u"INFORME UM VALOR ENTRE "_s + yMinus5 + u" e "_s + y});
    // A lot stays valid through its whole expiry month: in May 2025, 04/2025 is refused and
    // 05/2025 passes. Past years are already caught by the year range above, whatever their month.
    if (m_validityMonth < m && m_validityYear <= y)
        failures.append({F::ValidityMonth, u"PRODUTO VENCIDO"_s + kBreak
                                               + u"VOCÊ NÃO PODE REGISTRAR ESSE LOTE COM ESSA VALIDADE: "_s
                                               + m_validityMonth + u'/' + m_validityYear});
    // Only a new lot is tested for uniqueness; when editing, the lot's own row would be found.
    if (m_mode == 0 && m_products.LotExists(m_company, m_productId, m_lotId))
        failures.append({F::ValidityMonth, u"LOTE JÁ EXISTE"_s + kBreak + u"LOTE JÁ CADASTRADO PARA ESSE PRODUTO: "_s + m_lotId
                                               + u'(' + m_validityMonth + u'/' + m_validityYear + u')'});
    TdtmProduto::LotFilter all;
    all.company = m_company;
    all.productId = m_productId;
    const Money active = m_products.GetLotQuantity(all);
    Money total = active + m_quantity;
    // When editing, the stored quantity of this lot is already in the sum and must come out, or it
    // would count twice. With lots of 4 and 3 and the second changed to 5, the total is 7 + 5 - 3
    // = 9.
    if (m_mode != 0) {
        TdtmProduto::LotFilter same = all;
        same.lotId = m_lotId;
        total -= m_products.GetLotQuantity(same);
    }
    const Money s = stock();
    // Lots may use up the stock exactly; only a total above it fails.
    if (s < total)
        failures.append({F::Quantity, u"LIMITE EXCEDIDO"_s + kBreak
                                          + u"QUANTIDADE INFORMADA EXCEDE O TOTAL DISPONÍVEL EM ESTOQUE."_s + kBreak
                                          + u"ESTOQUE: "_s + quantityMask(s) + u" LOTES: "_s + quantityMask(total)});
    return failures;
}

bool ProductLotForm::Save(const QDate& today)
{
    const QList<Failure> failures = Check(today);
    for (const Failure& f : failures)
        errorBox(f.message);
    if (!failures.isEmpty())
        return false;
    TdtmProduto::Lot l;
    l.company = m_company;
    l.stockStore = m_company;
    l.productId = m_productId;
    l.barcode = barcode();
    l.lotId = m_lotId;
    l.responsible = m_user;
    l.application = m_module;
    l.validityMonth = m_validityMonth.toInt();
    l.validityYear = m_validityYear.toInt();
    l.manufactureMonth = m_manufactureMonth.toInt();
    l.manufactureYear = m_manufactureYear.toInt();
    l.quantity = m_quantity;
    l.documentDate = today;
    if (m_mode == 0)
        m_products.InsertLot(l);
    else
        m_products.UpdateLot(l);
    return true;
}

// ---------------------------------------------------------------- lot list

ProductLotList::ProductLotList(TNucleo& nucleo) : m_nucleo(nucleo), m_products(nucleo) {}

// Looks up the bar code once for the later stock reads, but loads neither stock nor lots: Refresh
// has to follow before the rows and texts belong to this product.
void ProductLotList::SetupLotList(const QString& description, const QString& productId, const QString& companyCode,
                                  const QString& moduleName, const QString& userName)
{
    m_description = description;
    m_productId = productId;
    m_company = companyCode;
    m_module = moduleName;
    m_user = userName;
    m_barcode = m_products.GetCodprdByProductId(productId);
}

void ProductLotList::Refresh()
{
    m_stock = m_products.GetStockQuantity(m_company.mid(2, 2), m_barcode);
    TdtmProduto::LotFilter f;
    f.company = m_company;
    f.productId = m_productId;
    m_total = m_products.OpenProductLots(f);
}

QString ProductLotList::totalText() const { return quantityMask(m_total); }
QString ProductLotList::stockText() const { return u"ESTOQUE DISPONÍVEL: "_s + quantityMask(m_stock); }

void ProductLotList::change(int row, bool activate)
{
    if (row >= 0 && row < lots().size()) {
        const QSqlRecord r = lots().at(row);
        const bool active = r.value(u"LoteAtivo"_s).toInt() != 0;
        // The state is compared first, so a lot already in the wanted state brings up no question.
        if (active != activate
            && prompts::confirm(activate ? u"Tem Certeza que Deseja Reativar Este Lote?"_s
                                         : u"Tem Certeza que Deseja Inativar Este Lote?"_s,
                                u"Inativar Lote"_s)) {
            const QString lot = r.value(u"idLote"_s).toString();
            if (activate)
                m_products.ReactivateLot(m_company, m_productId, lot, m_user, m_module);
            else
                m_products.DeactivateLot(m_company, m_productId, lot, m_user, m_module);
        }
    }
    // Runs also after a refusal or a row out of range, so the list picks up changes made
    // elsewhere.
    Refresh();
}

void ProductLotList::Deactivate(int row) { change(row, false); }
void ProductLotList::Reactivate(int row) { change(row, true); }

// A row outside the list, such as the default -1, gives an empty form in mode 0; a valid row gives
// mode 1 with the values last read by Refresh.
void ProductLotList::SetupForm(ProductLotForm& form, int row) const
{
    if (row < 0 || row >= lots().size()) {
        form.SetupLotForm(0, m_company, m_productId, QString(), m_module, m_user, QString(), QString(), QString(), QString(),
                          Money());
        return;
    }
    const QSqlRecord r = lots().at(row);
    form.SetupLotForm(1, m_company, m_productId, r.value(u"idLote"_s).toString(), m_module, m_user,
                      r.value(u"MesValidade"_s).toString(), r.value(u"AnoValidade"_s).toString(),
                      r.value(u"MesFabricacao"_s).toString(), r.value(u"AnoFabricacao"_s).toString(),
                      Money::fromDb(r.value(u"Qtd"_s)));
}
