#pragma once
// The customer data display ("HISTÓRICO DO CLIENTE"), without a window:
// who the sale's customer is, its balances, its last purchase, its averages
// and purchase frequency, and its recent items (purchases view) or its
// payments (payments view). It writes nothing.

#include "core/RowSet.h"
#include "core/Money.h"

#include <QDate>
#include <QString>

class TNucleo;

class TfrmExibeDadosClienteRules {
public:
    enum class View { Purchases = 0, Payments = 1 };
    // What the customer selection of the sale leaves.
    struct Customer {
        View view = View::Purchases;
        QString code, name, street, reference, district;
        Money bonus, agreementAvailable, storeCreditAvailable;
    };
    // The labels, as shown; their design texts until a purchase is read.
    struct Labels {
        QString lastDate = QStringLiteral("  /   /   "), lastAge = QStringLiteral("0 dia(s)"), lastValue = QStringLiteral("0,00"),
                lastItems = QStringLiteral("0 item(ns)"), lastUnits = QStringLiteral("0 und(s)");
        QString averageValue, averageUnits, frequency;
        QString bonus, agreement, storeCredit;
    };

    explicit TfrmExibeDadosClienteRules(TNucleo& nucleo);

    // Reads everything for the customer as of today.
    void FormShow(const Customer& customer, const QDate& today);
    const Customer& customer() const { return m_customer; }
    const Labels& labels() const { return m_labels; }
    // Whole days, or -1 with no purchase in the last 90 days (">90 dia(s)").
    qint64 frequencyDays() const { return m_frequency; }

    const RowSet& recentItems() const { return m_items; }
    const RowSet& payments() const { return m_payments; }
    QString gridTitle() const
    {
        return m_customer.view == View::Purchases ? QStringLiteral("HISTÓRICO DE COMPRAS (Últimos Mês)")
                                                  : QStringLiteral("HISTÓRICO DE PAGAMENTOS DE COMPRAS");
    }
    static QString caption() { return QStringLiteral("HISTÓRICO DO CLIENTE"); }

private:
    TNucleo& m_nucleo;
    Customer m_customer;
    Labels m_labels;
    qint64 m_frequency = -1;
    RowSet m_items, m_payments;
};
