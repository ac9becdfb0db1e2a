/*
 * Finds a customer by phone or registers a new one, and makes the result the customer of the sale.
 * The search decides which of the two applies and remembers it with the code found, so it must run
 * before the confirmation. Both paths end by loading the customer into the sale.
 */
#include "attendance/tactivo/TouchLeadCustomer.h"

#include "attendance/AttendanceScreenRules.h"
#include "backoffice/registers/Tdmclientes.h"
#include "core/TNucleo.h"
#include "core/Tmsn.h"
#include "core/Tparametro.h"

using namespace Qt::StringLiterals;

namespace tactivo {

TouchLeadCustomer::TouchLeadCustomer(TNucleo& nucleo, Tdmclientes& customers, attendance::AttendanceScreenRules& rules)
    : m_nucleo(nucleo), m_customers(customers), m_rules(rules)
{
}

// The index is the radio button's position, and the first item is the fallback for unknown values,
// so the order matters.
QStringList TouchLeadCustomer::Styles() { return {u"YOUNG"_s, u"EXECUTIVE"_s, u"CLASSIC"_s, u"OTHERS"_s}; }
QStringList TouchLeadCustomer::HeardFrom() { return {u"WALKING BY"_s, u"SOCIAL MEDIA"_s, u"FRIENDS"_s, u"OTHERS"_s}; }

QString TouchLeadCustomer::customerName() const { return m_rules.state().customer.name; }

bool TouchLeadCustomer::PhoneValid(const QString& phone)
{
    // Counts the characters of the trimmed text, punctuation included.
    if (phone.trimmed().size() >= 10)
        return true;
    Tmsn::ShowNoticeDialog(u"INVALID CELL PHONE NUMBER"_s, 38);
    return false;
}

bool TouchLeadCustomer::Search(const QString& phone)
{
    m_new = !m_customers.ExistsCustomerWithPhone(phone);
    m_code.clear();
    if (m_new)
        return false;
    m_code = m_customers.FindCustomerCodeByPhone(phone);
    m_rules.totals().LoadCustomer(m_code);
    return true;
}

QString TouchLeadCustomer::Confirm(const QString& phone, const LeadContact& c)
{
    if (c.name.trimmed().isEmpty()) {
        Tmsn::ShowNoticeDialog(u"INVALID NAME"_s, 38);
        return QString();
    }
    // For a customer that was found, the contact's fields are not written; the stored record is
    // just loaded again.
    if (m_new) {
        Tparametro& p = m_nucleo.parametro();
        const QString born = c.birthDate.isValid()
                                 ? c.birthDate.toString(p.GetGeralPadraoConfigWin() ? u"MM/dd/yyyy"_s : u"dd/MM/yyyy"_s)
                                 : QString();
        // The insert runs inside the callback because the new code is known only there.
        m_code = m_customers.InsertWithNextStoreCode(p.GetIdEstoqueAcabado(), [&](const QString& code) {
            m_customers.InsertQuickCustomer(code, c.name.trimmed().toUpper().left(40), phone.trimmed(), p.GetCompanyIdPais(),
                                            p.GetCompanyIdEstado(), p.GetCompanyIDCidade(), QString(), born, c.lastName, c.style,
                                            c.facebook, c.instagram, c.heardFrom, c.email);
        });
        // Confirming again then reloads this customer instead of inserting a second one.
        m_new = false;
    }
    m_rules.totals().LoadCustomer(m_code);
    return m_code;
}

} // namespace tactivo
