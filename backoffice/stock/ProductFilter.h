#pragma once
// The product list's filter: the program-wide filter values, the code
// completion of typed product codes, and the rules of the dialog "FILTRO DE
// PRODUTOS" (TfrmFiltroProdutoSimples) without its widgets.

#include "backoffice/stock/ProductError.h"
#include "core/Money.h"

#include <QString>

#include <array>

// A typed code of exactly 6 characters stays; a shorter one becomes 6
// digits, a longer one 13; a text that is not a number is only trimmed.
QString CompleteProductCode(const QString& typed);

struct ProductFilterValues {
    QString codeFrom = QStringLiteral("000000"), codeTo = QStringLiteral("999999");
    Money quantityFrom, quantityTo, purchaseFrom, purchaseTo, saleFrom, saleTo;
    QString description, observation, reference, brand, section, department, supplier, ncm, cst;
    bool inactive = false;
    QString storeCode;                           // two characters; empty: every store
    QString storeName = QStringLiteral("GERAL");

    // What the product list sets before its first use.
    static ProductFilterValues initial(const QString& storeCode, const QString& storeName);
    static ProductFilterValues& instance();
};

class ProductFilterError : public ProductError {
public:
    using ProductError::ProductError;
};

class ProductFilterDialog {
public:
    enum class Box {
        Code, Description, Brand, Quantity, Purchase, Sale, Section, Department, Company, Taxation, Observation,
        Reference, Inactive, Supplier, Count
    };
    // The dialog's fields as texts (the lookups hold the text shown; the
    // company lookup "00" + store code).
    struct Fields {
        QString codeFrom, codeTo, quantityFrom, quantityTo, purchaseFrom, purchaseTo, saleFrom, saleTo;
        QString description, observation, reference, ncm, cst;
        QString brand, section, department, supplier, company;
        QString companyName;   // Nomfan of the chosen company
    };

    // FormShow: the fields from the values, each box checked when its value
    // counts as set.
    void show(const ProductFilterValues& v);
    bool checked(Box b) const { return m_checked[static_cast<size_t>(b)]; }
    // Checking fills the box's fields from the values; unchecking gives
    // them their unchecked values (lookups keep their text).
    void setChecked(Box b, bool on, const ProductFilterValues& v);
    Fields& fields() { return m_fields; }
    const Fields& fields() const { return m_fields; }
    // Leaving a code field.
    void codeLeft(QString& field) { if (!field.isEmpty()) field = CompleteProductCode(field); }

    // "&OK": the values written in turn (a quantity or price that is not a
    // number stops with ProductFilterError, what came before it written).
    void ok(ProductFilterValues& v) const;
    // The product list's filter caption after "&OK", and whether it is the
    // active (red) one.
    bool filterActive() const;
    QString caption() const;

private:
    std::array<bool, static_cast<size_t>(Box::Count)> m_checked{};
    Fields m_fields;
};
