#pragma once
// The agreement billing (TfrmFaturaConvenio): the confirmed, unbilled
// agreement instalments of one agreement company (its members' purchases)
// or of one agreement customer, due on one date, billed as one receivable
// title with one instalment for the invoice; every billed sale and
// instalment marked billed, in one transaction.

#include "backoffice/finance/TdmFinanceiro.h"
#include "backoffice/finance/payables/FinanceScreens.h"
#include "core/Money.h"
#include "core/RowSet.h"
#include "report/Bands.h"

#include <QDate>
#include <QSqlRecord>
#include <QString>

#include <memory>

class TNucleo;
class Tdmclientes;

namespace salesettlement {

class AgreementBilling {
public:
    AgreementBilling(TNucleo& nucleo, TdmFinanceiro& finance, finance::Session session);
    ~AgreementBilling();

    static QString Heading() { return QStringLiteral("FATURAMENTO DE VENDAS EM CONVÊNIO"); }

    // The agreement companies and customers (Tipass 1), companies first.
    const RowSet& Companies();
    const QSqlRecord* company(const QString& code) const;

    // The invoice's due date from today and the company's closing day,
    // delivery and due settings (a day past the month's end is its last day).
    static QDate DueDate(const QDate& today, const QSqlRecord& company);

    // The invoice's instalments: false, with the box, when there is none
    // (the amounts are kept then).
    bool List(const QString& companyCode, const QDate& due);
    const RowSet& rows() const { return m_rows; }
    Money subtotal() const { return m_subtotal; }
    Money discount() const { return m_discount; }
    Money total() const { return m_subtotal - m_discount; }
    // "Desconto (10,00%):"
    QString discountCaption() const;
    bool printEnabled() const { return m_printEnabled; }
    bool billEnabled() const { return m_billEnabled; }

    // The agreement invoice of the listed rows (two copies).
    report::Layout Invoice() const;
    // After the preview: "Relatório Impresso Corretamente?"; Yes enables billing.
    void AskPrinted();

    // Asks, then writes the title and the marks in one transaction, lists
    // again and says so. Nothing is written for an empty list, nor when an
    // instalment was billed elsewhere since the listing (the warning names
    // it and the list is made again).
    bool Bill();

private:
    TNucleo& m_nucleo;
    TdmFinanceiro& m_finance;
    finance::Session m_session;
    std::unique_ptr<Tdmclientes> m_customers;
    std::unique_ptr<report::DataSet> m_data;
    QString m_company;
    QDate m_due;
    RowSet m_rows;
    Money m_subtotal, m_discount, m_percent;
    bool m_printEnabled = false, m_billEnabled = false;
};

} // namespace salesettlement
