/*
 * Converts the product list's filter between stored values and the texts and check boxes of its
 * dialog. The show method fills fields and boxes from a ProductFilterValues, setChecked refills or
 * resets one box's fields, and ok parses the texts back into the values, the step that changes the
 * filter. The object returned by instance is shared, so a change made through it is seen by its
 * other users. Typed product codes are brought to a fixed width by CompleteProductCode.
 */
#include "backoffice/stock/ProductFilter.h"

using namespace Qt::StringLiterals;
using B = ProductFilterDialog::Box;

namespace {

const Money kQuantityTop = Money::fromUnits(9999999999LL);
const Money kUncheckedPriceTop = Money::fromCents(9999999);       // 99999.99
const Money kInitialPriceTop = Money::fromCents(999999999);       // 9999999.99

// The plain decimal form: no thousands, no trailing decimal zeros.
QString plain(Money m)
{
    QString t = m.toDecimalString(4);
    // The decimal point is what stops this loop: 100.0000 becomes "100." here and "100" in the
    // next step, while 12.5000 ends as 12.5.
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(u'.'))
        t.chop(1);
    return t.replace(u'.', numberSeparators().decimal);
}
QString price(Money m) { return m.format(u"0.0000"); }

// Turns a failed parse into an exception that quotes the text, which is how ok stops at a bad
// field.
Money number(const QString& text)
{
    const std::optional<Money> m = Money::parse(text);
    if (!m)
        throw ProductFilterError(u"'"_s + text + u"' não é um valor válido"_s);
    return *m;
}

// A zero or negative lower bound is no limit here: -5 up to kQuantityTop counts as unset, 1 up to
// kQuantityTop as set.
bool rangeSet(Money from, Money to) { return from > Money() || to < kQuantityTop; }

} // namespace

QString CompleteProductCode(const QString& typed)
{
    // The length is taken from the text as typed, blanks included, so six characters pass through
    // even when they are not digits.
    if (typed.size() == 6)
        return typed;
    bool ok = false;
    const qlonglong n = typed.trimmed().toLongLong(&ok);
    if (!ok || n < 0)
        return typed.trimmed();
    // Padding does not cut longer numbers: 42 gives 000042 and 1234567 gives 0000001234567.
    return QString::number(n).rightJustified(typed.size() < 6 ? 6 : 13, u'0');
}

ProductFilterValues ProductFilterValues::initial(const QString& storeCode, const QString& storeName)
{
    ProductFilterValues v;
    // Negative, so that the initial range also takes in quantities below zero.
    v.quantityFrom = -kQuantityTop;
    v.quantityTo = kQuantityTop;
    v.purchaseTo = kInitialPriceTop;
    v.saleTo = kInitialPriceTop;
    v.storeCode = storeCode;
    v.storeName = storeName;
    return v;
}

ProductFilterValues& ProductFilterValues::instance()
{
    // Built on the first call and kept until the program ends.
    static ProductFilterValues v = initial(QString(), u"GERAL"_s);
    return v;
}

void ProductFilterDialog::show(const ProductFilterValues& v)
{
    m_checked.fill(false);
    Fields& f = m_fields;
    f.codeFrom = v.codeFrom;
    f.codeTo = v.codeTo;
    f.quantityFrom = plain(v.quantityFrom);
    f.quantityTo = plain(v.quantityTo);
    f.purchaseFrom = price(v.purchaseFrom);
    f.purchaseTo = price(v.purchaseTo);
    f.saleFrom = price(v.saleFrom);
    f.saleTo = price(v.saleTo);
    f.ncm = v.ncm;
    f.cst = v.cst;
    const auto check = [this](B b, bool on) { m_checked[static_cast<size_t>(b)] = on; };
    // Codes compare as text, which follows numeric order only while both sides have the same
    // number of digits.
    check(B::Code, v.codeFrom > u"000000"_s || v.codeTo < u"999999"_s);
    check(B::Quantity, rangeSet(v.quantityFrom, v.quantityTo));
    check(B::Purchase, rangeSet(v.purchaseFrom, v.purchaseTo));
    check(B::Sale, rangeSet(v.saleFrom, v.saleTo));
    f.description = v.description;
    f.observation = v.observation;
    f.reference = v.reference;
    check(B::Description, !v.description.isEmpty());
    check(B::Observation, !v.observation.isEmpty());
    check(B::Reference, !v.reference.isEmpty());
    check(B::Taxation, !v.ncm.isEmpty() || !v.cst.isEmpty());
    const bool store = !v.storeCode.isEmpty() && v.storeCode != u"%%"_s;
    check(B::Company, store);
    if (store) {
        // The two zeros are what ok skips again: store 03 is shown as 0003 and read back as 03.
        // Without a store both fields keep their former text, which ok ignores while the box is
        // unchecked.
        f.company = u"00"_s + v.storeCode;
        f.companyName = v.storeName;
    }
    f.brand = v.brand;
    f.section = v.section;
    f.department = v.department;
    f.supplier = v.supplier;
    check(B::Brand, !v.brand.isEmpty());
    check(B::Section, !v.section.isEmpty());
    check(B::Department, !v.department.isEmpty());
    check(B::Supplier, !v.supplier.isEmpty());
    check(B::Inactive, v.inactive);
}

// Changes only the dialog's own state; v is just read, and the filter stays as it was until ok
// runs.
void ProductFilterDialog::setChecked(Box b, bool on, const ProductFilterValues& v)
{
    m_checked[static_cast<size_t>(b)] = on;
    Fields& f = m_fields;
    switch (b) {
    case B::Code:
        // The unchecked range is the one that show reads as not set.
        f.codeFrom = on ? v.codeFrom : u"000000"_s;
        f.codeTo = on ? v.codeTo : u"999999"_s;
        break;
    case B::Quantity:
        f.quantityFrom = plain(on ? v.quantityFrom : -kQuantityTop);
        f.quantityTo = plain(on ? v.quantityTo : kQuantityTop);
        break;
    case B::Purchase:
        f.purchaseFrom = price(on ? v.purchaseFrom : Money());
        f.purchaseTo = price(on ? v.purchaseTo : kUncheckedPriceTop);
        break;
    case B::Sale:
        f.saleFrom = price(on ? v.saleFrom : Money());
        f.saleTo = price(on ? v.saleTo : kUncheckedPriceTop);
        break;
    case B::Description: f.description = on ? v.description : QString(); break;
    case B::Observation: f.observation = on ? v.observation : QString(); break;
    case B::Reference: f.reference = on ? v.reference : QString(); break;
    case B::Taxation:
        f.ncm = on ? v.ncm : QString();
        f.cst = on ? v.cst : QString();
        break;
    default:   // the lookups keep their text; the focus is the form's
        break;
    }
}

bool ProductFilterDialog::filterActive() const
{
    for (B b : {B::Code, B::Quantity, B::Purchase, B::Sale, B::Description, B::Brand, B::Section, B::Department,
                B::Company, B::Taxation, B::Observation, B::Reference, B::Inactive})
        if (checked(b))
            return true;
    return false;
}

QString ProductFilterDialog::caption() const
{
    return filterActive() ? u"F6 - Filtro (Ativado)"_s : u"F6 - Filtro (Desativado)"_s;
}

void ProductFilterDialog::ok(ProductFilterValues& v) const
{
    const Fields& f = m_fields;
    v.codeFrom = f.codeFrom;
    v.codeTo = f.codeTo;
    v.quantityFrom = number(f.quantityFrom);
    v.quantityTo = number(f.quantityTo);
    v.purchaseFrom = number(f.purchaseFrom);
    v.purchaseTo = number(f.purchaseTo);
    v.saleFrom = number(f.saleFrom);
    v.saleTo = number(f.saleTo);
    v.description = f.description;
    v.observation = f.observation;
    v.reference = f.reference;
    v.ncm = f.ncm;
    v.cst = f.cst;
    // the lookups' texts as shown, whatever their boxes say
    v.brand = f.brand;
    v.section = f.section;
    v.department = f.department;
    v.supplier = f.supplier;
    v.inactive = checked(B::Inactive);
    // No store is kept as an empty code with the name GERAL, the same state instance starts with.
    if (checked(B::Company)) {
        v.storeCode = f.company.mid(2, 2);
        v.storeName = f.companyName;
    } else {
        v.storeCode.clear();
        v.storeName = u"GERAL"_s;
    }
}
