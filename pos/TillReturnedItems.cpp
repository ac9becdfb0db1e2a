#include "pos/TillReturnedItems.h"

#include "backoffice/general/CurrentSale.h"
#include "backoffice/sales/SaleNotesList.h"
#include "pos/SaleScreenRules.h"

TillReturnedItems::TillReturnedItems(SaleScreenRules& rules, std::function<void(const QString&)> chooseCustomer)
    : m_rules(rules), m_chooseCustomer(std::move(chooseCustomer))
{
}

void TillReturnedItems::AddEntry(const QString& productCode, const QString& direction, Money quantity)
{
    m_rules.ChecaCodigo(productCode.trimmed(), direction, quantity, Money(), Money(), 1);
}

void TillReturnedItems::SelectSaleCustomer(const QString& customerCode)
{
    if (customerCode.trimmed().isEmpty() || !m_chooseCustomer)
        return;
    m_chooseCustomer(customerCode.trimmed());
    TillSale& sale = m_rules.sale();
    sale.customerCode = currentSale().SaleCustomerCode;
    sale.customerName = currentSale().SaleCustomerName;
}

void TillReturnedItems::SetReturnedDocument(const QString& customerCode, const QString& number, const QString& dateText,
                                            const QString& store)
{
    TillSale& sale = m_rules.sale();
    sale.returnCustomerCode = customerCode;
    sale.returnDocumentNumber = number;
    sale.returnDocumentDate = salenotes::DateOfText(dateText);
    sale.returnStoreCode = store;
    m_handed = true;
}

void TillReturnedItems::SetLabels(const QString&, const QString&, const QString& seller)
{
    m_rules.view().setLabel(SaleView::Label::Vendedor, seller);
}
