#pragma once
// The touch attendance's quick customer ("CUSTOMER CONTACT"): a customer
// found by cell phone, or a new contact registered under the store's next
// code (store code + eight digits, taken under the customer-code lock),
// made the customer of the sale. English texts.

#include <QDate>
#include <QString>

class TNucleo;
class Tdmclientes;

namespace attendance {
class AttendanceScreenRules;
}

namespace tactivo {

struct LeadContact {
    QString name, lastName, email, facebook, instagram, style, heardFrom;
    QDate birthDate;
};

class TouchLeadCustomer {
public:
    TouchLeadCustomer(TNucleo& nucleo, Tdmclientes& customers, attendance::AttendanceScreenRules& rules);

    // edtFoneExit: false (after "INVALID CELL PHONE NUMBER") for a phone
    // shorter than 10 characters.
    static bool PhoneValid(const QString& phone);
    // btnPesquisaClick: true when a customer has the phone (then it is the
    // sale's customer); false starts a new contact.
    bool Search(const QString& phone);
    bool newContact() const { return m_new; }
    // btnAddClick: an empty name refused ("INVALID NAME"); a new contact is
    // written first; the sale's customer code, empty when refused.
    QString Confirm(const QString& phone, const LeadContact& contact);

private:
    TNucleo& m_nucleo;
    Tdmclientes& m_customers;
    attendance::AttendanceScreenRules& m_rules;
    bool m_new = false;
    QString m_code;
};

} // namespace tactivo
