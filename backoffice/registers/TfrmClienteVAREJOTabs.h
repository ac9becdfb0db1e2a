#pragma once
// The read-only tabs of the customer register, without a window: the
// purchases with the bonus, agreement and store-credit balances, the
// receivables with their payments and four summaries, the bonus and loyalty
// ledgers, the customer's price table and vehicles. None of them writes the
// customer record. Every box goes through the message service.

#include "core/RowSet.h"
#include "core/Money.h"
#include "report/ReportDocument.h"

#include <QDate>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>

class TNucleo;
class Tdmclientes;
class TfrmClienteVAREJORules;

class TfrmClienteVAREJOTabs {
public:
    // One summary box of the purchases tab.
    struct Balance {
        Money limit, used;
        Money available() const { return limit - used; }
        bool operator==(const Balance&) const = default;
    };
    // One summary box of the receivables tab.
    struct AccountBox {
        qint64 count = 0;
        Money amount;
        qint64 days = 0;
        bool operator==(const AccountBox&) const = default;
    };
    enum class RowColour { Green, Red, Black };

    TfrmClienteVAREJOTabs(TNucleo& nucleo, Tdmclientes& customers, TfrmClienteVAREJORules& record, QString profile);

    // ---- "C&ompras"
    // The purchases of the period and the stores matching "%" + store + "%",
    // then the three boxes from the record's limits, the loyalty balance
    // and, with GeralTabeladePrecosporCliente on, the price table for the
    // store idEstoqueAcabado. The period is typed "dd/mm/yyyy": a text that
    // is not a date throws std::invalid_argument (the conversion error) and
    // the previous rows stay.
    void RefreshPurchases(const QString& code, const QString& from, const QString& to, const QString& store);
    // The refusal of a period box left empty or holding what is not a date
    // (the start first), naming the box; empty when both are dates. The
    // screen shows it and leads to the box (*box 0 the start, 1 the end)
    // instead of letting the conversion error reach the application's
    // handler, whose box speaks of a program fault in English.
    static QString PeriodRefusal(const QString& from, const QString& to, int* box = nullptr);
    // Every document of the customer, with the three boxes (the reduced
    // register of customer-form type 1).
    void RefreshAllPurchases(const QString& code);
    const RowSet& qrListaCompras() const { return m_purchases; }
    const RowSet& qrTotBonusCliente() const { return m_bonusUsed; }
    const Balance& bonus() const { return m_bonus; }
    const Balance& agreement() const { return m_agreement; }
    const Balance& storeCredit() const { return m_storeCredit; }
    Money totalAvailable() const { return m_bonus.available() + m_agreement.available() + m_storeCredit.available(); }
    // "Saldo: " and the loyalty balance.
    QString loyaltyLabel() const;
    Money loyaltyBalance() const { return m_loyaltyBalance; }
    void RefreshLoyalty(const QString& code);
    // The agreement and store-credit amounts in use (each part with no rows
    // counts 0).
    Money AgreementUsed(const QString& code);
    Money StoreCreditUsed(const QString& code);

    // ---- "&Preços"
    int OpenPrices(const QString& code, const QString& store);
    const RowSet& qrPrcporCli() const { return m_prices; }

    // ---- "&Pagamentos"
    void RefreshAccount(const QString& code);
    AccountBox total() const;
    AccountBox paid() const;
    AccountBox late() const;
    AccountBox due() const;
    // A paid instalment green; an open one red once its due date is past.
    static RowColour colourOf(const QSqlRecord& instalment, const QDate& today);

    // ---- "&Fidelidade": INS needs WJXClienteInserirCreditoFidelidade; a
    // refusal shows the right check's box and the blocked-operation warning.
    bool InsertLoyaltyEntryAllowed();
    static QString blockedInsertText()
    {
        return QStringLiteral("INCLUSÃO (INS)\r\n\r\nOPERAÇÃO BLOQUEADA!!!\r\nVOCÊ NÃO PODE REALIZAR A OPERAÇÃO SOLICITADA");
    }

    // ---- "&Veículos"
    int OpenVehicles(const QString& code);
    const RowSet& vehicles() const { return m_vehicles; }

    // F7: the purchases printout of the customer for the period and store as
    // typed; a period that is not a date throws as the refresh does.
    report::Document PurchasesReport(const QString& code, const QString& from, const QString& to, const QString& store,
                                     const QString& customerName);

    static QString purchasesCaption()
    {
        return QStringLiteral("F2 - Itens da Compra   F3 - Forma de Pag.   F5 - Vencimentos   F7 - Impressão");
    }

private:
    // filter: conditions ending in " AND " with their parameters.
    void readPurchases(const QString& code, const QString& filter, QVariantList params);

    TNucleo& m_nucleo;
    Tdmclientes& m_customers;
    TfrmClienteVAREJORules& m_record;
    QString m_profile;
    RowSet m_purchases, m_bonusUsed, m_prices, m_vehicles;
    Balance m_bonus, m_agreement, m_storeCredit;
    Money m_loyaltyBalance;
};
