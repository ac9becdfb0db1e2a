#pragma once
// The customers' loyalty ledger (tbClienteFidelidade): the balance a
// customer's latest entry leaves, and new entries numbered and balanced under
// the customer's ledger lock. Customer codes are 10 characters.

#include "core/Money.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

class TNucleo;

class LoyaltyLedger {
public:
    // db: the connection the ledger reads and writes (the program's when
    // none is given).
    explicit LoyaltyLedger(TNucleo& nucleo, QSqlDatabase db = {});

    Money Balance(const QString& customer);
    void LastEntryNumber(const QString& customer, QString& number);
    void NextEntryNumber(const QString& customer, QString& number);
    // Entry number, balance and row under the customer's ledger lock, so two
    // entries written at once never meet one number; then the system log.
    void Post(const QString& company, const QString& customer, const QString& document, const QString& description,
              const QDateTime& documentDate, Money credit, Money debit, const QString& user, const QString& system);

private:
    QSqlDatabase connection() const;
    TNucleo& m_nucleo;
    QSqlDatabase m_db;
};
