/*
 * Feeds goods returned from a listed sale into the current touch sale by keying lines and writing
 * customer, source document and responsible into the shared attendance state.
 */
#include "attendance/tactivo/TouchReturnedItems.h"

#include "attendance/AttendanceScreenRules.h"
#include "backoffice/sales/SaleNotesList.h"

namespace tactivo {

void TouchReturnedItems::AddEntry(const QString& productCode, const QString& direction, Money quantity)
{
    m_rules.entry().EnterItemCode(productCode.trimmed(), direction, quantity);
}

void TouchReturnedItems::SelectSaleCustomer(const QString& customerCode)
{
    // A blank code or a customer that fails to load skips the recalculation.
    if (!customerCode.trimmed().isEmpty() && m_rules.totals().LoadCustomer(customerCode.trimmed()))
        m_rules.totals().RecalculateSaleTotals();
}

void TouchReturnedItems::SetReturnedDocument(const QString& customerCode, const QString& number, const QString& dateText,
                                             const QString& store)
{
    attendance::AttendanceState& st = m_rules.state();
    st.returnedCustomer = customerCode;
    st.returnedNumber = number;
    st.returnedDate = salenotes::DateOfText(dateText);
    st.returnedStore = store;
}

void TouchReturnedItems::SetLabels(const QString&, const QString&, const QString&)
{
    // the touch screen shows no operation label; the seller area names the responsible
    m_responsible = true;
    // Clearing the code as well as the name matters: TouchRecordedDocuments::RecordReturn refuses
    // to go on while the code is empty.
    m_rules.state().salespersonName.clear();
    m_rules.state().salespersonCode.clear();
}

} // namespace tactivo
