#pragma once
// The till's sale screen as the note items view hands it returned goods
// (F4 on the items of a sale listed in the till's notes list): each line
// entered as a returned ("E") item, the sold document's customer made the
// sale's customer through the customer selection, the document kept as the
// one the goods come back from (the return's credit goes against it), and
// the seller label cleared so the responsible is named before the return
// is registered.

#include "backoffice/sales/NoteItems.h"

#include <functional>

class SaleScreenRules;

class TillReturnedItems : public noteitems::ReturnReceiver {
public:
    // chooseCustomer: the sale's customer selection for a customer code.
    TillReturnedItems(SaleScreenRules& rules, std::function<void(const QString& customerCode)> chooseCustomer);

    void AddEntry(const QString& productCode, const QString& direction, Money quantity) override;
    void SelectSaleCustomer(const QString& customerCode) override;
    void SetReturnedDocument(const QString& customerCode, const QString& number, const QString& dateText, const QString& store) override;
    // The till's screen has no operation label nor responsible caption: the
    // seller label alone is written.
    void SetLabels(const QString& operation, const QString& responsible, const QString& seller) override;

    // Whether a document was handed over.
    bool handed() const { return m_handed; }

private:
    SaleScreenRules& m_rules;
    std::function<void(const QString&)> m_chooseCustomer;
    bool m_handed = false;
};
