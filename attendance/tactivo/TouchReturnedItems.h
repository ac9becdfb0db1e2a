#pragma once
// The touch sale as the note items picker hands it returned goods (F4 on
// the items of a listed sale): each line keyed as a returned ("E") line
// through the touch item entry, then the sold document's customer made the
// sale's customer, the document kept as the one the goods come back from,
// and the seller area turned into the responsible's (its name cleared, so
// the responsible is chosen before confirming).

#include "backoffice/sales/NoteItems.h"

namespace attendance {
class AttendanceScreenRules;
}

namespace tactivo {

class TouchReturnedItems : public noteitems::ReturnReceiver {
public:
    explicit TouchReturnedItems(attendance::AttendanceScreenRules& rules) : m_rules(rules) {}

    static QString ResponsibleCaption() { return QStringLiteral("RESPONSIBLE"); }
    static QString SellerCaption() { return QStringLiteral("SALESMAN"); }

    void AddEntry(const QString& productCode, const QString& direction, Money quantity) override;
    void SelectSaleCustomer(const QString& customerCode) override;
    void SetReturnedDocument(const QString& customerCode, const QString& number, const QString& dateText, const QString& store) override;
    void SetLabels(const QString& operation, const QString& responsible, const QString& seller) override;

    // Whether the seller area now reads "RESPONSIBLE".
    bool responsibleShown() const { return m_responsible; }

private:
    attendance::AttendanceScreenRules& m_rules;
    bool m_responsible = false;
};

} // namespace tactivo
