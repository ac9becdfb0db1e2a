/*
 * Keeps the unit list of one product line and the texts of its entry window, from filling the
 * boxes to storing them. Prepare sets the mode and the entry, leave normalises a box and works out
 * margin or retail price, and Grava_Unidade checks the numbers again before it inserts or updates.
 * Numbers stay as text in the entry and are parsed at each step. Reads and writes go through the
 * product module, and the list is reopened after each change so that current stays in range.
 */
#include "backoffice/catalogue/SaleUnits.h"

#include "backoffice/catalogue/CatalogueSupport.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"

using namespace Qt::StringLiterals;
using catalogue::number;

namespace {

const QString kNotANumber = u"VOCÊ PRECISA INFORMAR UM VALOR NUMÉRICO VÁLIDO"_s;
const QString kNotAboveZero = u"VOCÊ PRECISA INFORMAR UM VALOR MAIOR QUE 0 (ZERO)"_s;

// Four decimals for the number boxes; 1 becomes "1,0000".
QString four(Money m) { return m.format(u"0.0000"); }

} // namespace

SaleUnits::SaleUnits(TNucleo& nucleo, TdtmProduto& produto, QString line, QString system, QString user)
    : m_nucleo(nucleo), m_produto(produto), m_line(std::move(line)), m_system(std::move(system)), m_user(std::move(user))
{
}

// Pulls current back into the new list: with current 1 and one row left it becomes 0. An empty
// list also gives 0, so current may point at no row, and the methods that use it check the size
// first.
int SaleUnits::Ativa_Lista_Unds()
{
    const int n = m_produto.OpenSaleUnits(m_line);
    if (current >= n)
        current = n - 1;
    if (current < 0)
        current = 0;
    return n;
}

bool SaleUnits::DeleteCurrent()
{
    if (current < 0 || current >= rows().size())
        return false;
    if (!prompts::confirm(u"Deseja Realmente Excluir esta Unidade ?"_s, u"Exclusão"_s, false))
        return false;
    // Copied out before the delete and the reload, as both the delete call and the audit text need
    // it.
    const QString unit = rows().at(current).value(u"Und"_s).toString();
    m_produto.DeleteSaleUnit(m_line, unit, m_user, m_system, u"Excluindo Unidade de Venda:"_s + m_line + u"-"_s + unit);
    Ativa_Lista_Unds();
    return true;
}

QString SaleUnits::Prepare(int mode)
{
    m_mode = mode;
    entry = Entry();
    // Edit mode needs a current row; without one the call falls through to a new unit and m_mode
    // goes back to 0.
    if (mode == 1 && current >= 0 && current < rows().size()) {
        const QSqlRecord& r = rows().at(current);
        entry.unit = r.value(u"Und"_s).toString().trimmed();
        entry.barcode = r.value(u"Codprd"_s).toString().trimmed();
        entry.multiple = four(Money::fromDb(r.value(u"Multiplo"_s)));
        entry.cost = four(Money::fromDb(r.value(u"PrecoCusto"_s)));
        entry.margin = four(Money::fromDb(r.value(u"Margem"_s)));
        entry.retail = four(Money::fromDb(r.value(u"PrecoVenda"_s)));
        entry.wholesale = four(Money::fromDb(r.value(u"PrecoVenda2"_s)));
        entry.commission = four(Money::fromDb(r.value(u"Comissao"_s)));
        entry.password = r.value(u"Senha"_s).toInt() != 0;
        return u"EDITANDO UNIDADE"_s;
    }
    m_mode = 0;
    entry.multiple = four(Money::fromUnits(1));
    entry.cost = entry.margin = entry.retail = entry.wholesale = entry.commission = four(Money());
    return u"INSERINDO UNIDADE"_s;
}

QString& SaleUnits::text(Box b)
{
    switch (b) {
    case Box::Unit: return entry.unit;
    case Box::Multiple: return entry.multiple;
    case Box::Barcode: return entry.barcode;
    case Box::Cost: return entry.cost;
    case Box::Margin: return entry.margin;
    case Box::Retail: return entry.retail;
    case Box::Wholesale: return entry.wholesale;
    case Box::Commission: return entry.commission;
    case Box::None: break;
    }
    // Cleared at each call, so text written through an earlier reference does not linger.
    static QString none;
    none.clear();
    return none;
}

bool SaleUnits::leave(Box b)
{
    m_focus = b;
    auto refuse = [this](const QString& message, Box focus) {
        prompts::error(message);
        m_focus = focus;
        return false;
    };
    switch (b) {
    case Box::Multiple: {
        const std::optional<Money> v = number(entry.multiple);
        if (!v)
            return refuse(kNotANumber, b);
        // Rewritten before the sign check, so a typed 0 shows with four decimals even when it is
        // refused; m_focus is already this box.
        entry.multiple = four(*v);
        if (!v->isPositive()) {
            prompts::info(kNotAboveZero);
            return false;
        }
        return true;
    }
    case Box::Cost: case Box::Commission: {
        const std::optional<Money> v = number(text(b));
        if (!v)
            return refuse(kNotANumber, b);
        text(b) = four(*v);
        return true;
    }
    case Box::Margin: {
        // Cost and margin give the retail price: cost 8 and margin 25 give 10,0000.
        const std::optional<Money> margin = number(entry.margin), cost = number(entry.cost);
        if (!margin || !cost)
            return refuse(kNotANumber, b);
        entry.margin = four(*margin);
        entry.retail = four(catalogue::priceFrom(*cost, *margin));
        return true;
    }
    case Box::Retail: case Box::Wholesale: {
        // both price boxes work out the margin of the retail price
        const std::optional<Money> retail = number(entry.retail), cost = number(entry.cost);
        // The margin is worked out over the cost, so a zero cost is refused; the focus goes to the
        // retail box even when the wholesale box was left.
        if (!retail || !cost || cost->isZero() || !number(text(b)))
            return refuse(kNotANumber, Box::Retail);
        entry.retail = four(*retail);
        entry.margin = four(catalogue::marginOf(*cost, *retail));
        return true;
    }
    default:
        return true;
    }
}

// Checks run in a fixed order and the first failure decides message and focus: commission, unit,
// multiple, then the four money boxes.
bool SaleUnits::Grava_Unidade()
{
    auto refuse = [this](const QString& message, Box focus) {
        prompts::info(message);
        m_focus = focus;
        return false;
    };
    const std::optional<Money> commission = number(entry.commission);
    if (!commission)
        return refuse(kNotANumber, Box::Commission);
    entry.commission = four(*commission);
    if (entry.unit.trimmed().isEmpty())
        return refuse(u"VOCÊ PRECISA INFORMAR A UND"_s, Box::Unit);
    const std::optional<Money> multiple = number(entry.multiple);
    if (!multiple)
        return refuse(kNotANumber, Box::Multiple);
    if (!multiple->isPositive())
        return refuse(kNotAboveZero, Box::Multiple);
    // what is stored is checked as a number too
    const std::pair<Box, QString*> money[] = {{Box::Cost, &entry.cost}, {Box::Margin, &entry.margin},
                                              {Box::Retail, &entry.retail}, {Box::Wholesale, &entry.wholesale}};
    // This loop is what allows the optionals below to be dereferenced without a check.
    for (const auto& [box, t] : money)
        if (!number(*t))
            return refuse(kNotANumber, box);
    TdtmProduto::SaleUnit u;
    u.productId = m_line;
    u.barcode = entry.barcode.trimmed();
    u.unit = entry.unit.trimmed();
    u.factor = *multiple;
    u.cost = *number(entry.cost);
    u.margin = *number(entry.margin);
    u.retailPrice = *number(entry.retail);
    u.wholesalePrice = *number(entry.wholesale);
    u.commission = *commission;
    u.senha = entry.password;
    if (m_mode == 0) {
        // Asked with the trimmed unit and in insert mode alone, as a unit being edited is itself
        // in the table.
        if (m_produto.SaleUnitExists(m_line, u.unit))
            return refuse(u"Não pode repetir o campo UNIDADE!, para o mesmo produto!"_s, Box::Unit);
        m_produto.InsertSaleUnit(u);
        Ativa_Lista_Unds();
        // The entry keeps its values, so the next unit starts from them and must get another name.
        m_focus = Box::Unit;
        return true;
    }
    m_produto.UpdateSaleUnit(u);
    Ativa_Lista_Unds();
    return true;
}
