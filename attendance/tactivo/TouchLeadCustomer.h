#pragma once
// The touch attendance's quick customer ("CUSTOMER CONTACT"): a customer
// found by cell phone, or a new contact registered under the store's next
// code (store code + eight digits, taken under the customer-code lock),
// made the customer of the sale. English texts.

#include <QDate>
#include <QString>
#include <QStringList>

#include <algorithm>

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

    // The radio groups' items and the texts stored in Clientes (Estilo,
    // ComoConheceu); a text not in the table reads as item 0.
    static QStringList Styles();
    static QStringList HeardFrom();
    static QString StyleText(int index) { return itemText(Styles(), index); }
    static int StyleIndex(const QString& text) { return itemIndex(Styles(), text); }
    static QString HeardFromText(int index) { return itemText(HeardFrom(), index); }
    static int HeardFromIndex(const QString& text) { return itemIndex(HeardFrom(), text); }
    // The customer's name (the found one's, after Search).
    QString customerName() const;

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
    static QString itemText(const QStringList& items, int index) { return index >= 0 && index < items.size() ? items.at(index) : items.first(); }
    static int itemIndex(const QStringList& items, const QString& text) { return std::max(0, int(items.indexOf(text.trimmed()))); }

    TNucleo& m_nucleo;
    Tdmclientes& m_customers;
    attendance::AttendanceScreenRules& m_rules;
    bool m_new = false;
    QString m_code;
};

} // namespace tactivo
