#pragma once
// The customers data module: the next customer codes (taken under a counter
// lock, so two workstations never get one code), a customer's bonus balance,
// credit limit and open debts, the look-ups by CPF, CNPJ and phone, the quick
// customer insert, and the customer's account summaries.

#include "backoffice/sales/RowSet.h"
#include "core/Money.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <functional>

class TNucleo;

class Tdmclientes {
public:
    explicit Tdmclientes(TNucleo& nucleo);
    // The module on a connection of its own.
    Tdmclientes(TNucleo& nucleo, QSqlDatabase connection);

    // The store code (2 characters) and eight digits: one past both the
    // store's highest code and the last code handed out to a register that
    // has not posted it yet. A highest code whose digits are not a number
    // counts as none ("0100000001" on an empty store).
    QString NextStoreCustomerCode(const QString& prefix);
    // Over the whole register: the highest of the first ten characters + 1,
    // with at least eight digits, after the prefix; "0000000001" without
    // the prefix when there is none or it is not a number.
    QString NextCustomerCode(const QString& prefix);

    // vlrFinal of the customer's bonus entry with the highest idLan; 0 when none.
    Money GetBonusBalance(const QString& customer);
    // LimiteCred; 0 when absent or empty.
    Money GetCreditLimit(const QString& customer);
    // Open balance of the customer's agreement titles plus the unbilled
    // agreement instalments of issued, not cancelled sales; 0 on failure.
    Money GetOpenAgreementDebt(const QString& customer);
    // The same for store credit; 0 for an empty code.
    Money GetOpenStoreCreditDebt(const QString& customer);
    // Vlrtot - Vlrpag of the open instalments due on or before the date.
    Money GetOverdueDebt(const QString& customer, const QDate& date);

    // Exact comparisons with the stored text (the registers keep digits only);
    // the rows stay in qry.
    bool ExistsCustomerWithCpf(const QString& cpf);
    bool ExistsCustomerWithCnpj(const QString& cnpj);
    bool ExistsCustomerWithPhone(const QString& phone);
    QString FindCustomerCodeByPhone(const QString& phone);
    QString FindCustomerCodeByCpf(const QString& cpf);
    const RowSet& qry() const { return m_qry; }

    // Birth date "dd/mm/yyyy" ("mm/dd/yyyy" when GeralPadraoConfigWin is 1);
    // a piece that is not a number is refused and nothing is inserted.
    void InsertQuickCustomer(const QString& code, const QString& name, const QString& phone, const QString& country,
                             const QString& state, const QString& city, const QString& cpf, const QString& birthDate,
                             const QString& surname, const QString& style, const QString& facebook, const QString& instagram,
                             const QString& heardFrom, const QString& email);
    // The lowest code; empty text when the register is empty.
    QString GetFirstCustomerCode();

    // ---- the customer's account
    // qrContasReceber (then the payments of its first instalment),
    // qrContasTotal, qrContasAtraso, qrContasPagas, qrContasVencer, then the
    // bonus and loyalty ledgers (a failing ledger is left empty).
    void OpenCustomerAccount(const QString& customer);
    // Moves qrContasReceber and opens the payments of that instalment.
    bool MoveReceivable(int row);
    // Company cash rows, then store cash rows, of one instalment (not reversed).
    void OpenTitlePayments(qint64 instalment);
    const RowSet& qrContasReceber() const { return m_receivables; }
    const RowSet& qrPagtos() const { return m_payments; }
    const RowSet& qrContasTotal() const { return m_total; }
    const RowSet& qrContasPagas() const { return m_paid; }
    const RowSet& qrContasAtraso() const { return m_late; }
    const RowSet& qrContasVencer() const { return m_due; }
    const RowSet& qrBonusCliente() const { return m_bonus; }
    const RowSet& qrClienteFidelidade() const { return m_loyalty; }

private:
    QSqlDatabase connection() const;
    QString nextCode(const QString& key, const QString& prefix, const std::function<qint64()>& highest, int width,
                     bool prefixOnFallback);
    bool exists(const QString& column, const QString& text);
    Money debt(const QString& flag, const QString& customer, bool checkByNumber);

    TNucleo& m_nucleo;
    QSqlDatabase m_connection;
    bool m_ownConnection = false;
    RowSet m_qry, m_receivables, m_payments, m_total, m_paid, m_late, m_due, m_bonus, m_loyalty;
};
