#pragma once
// The customers data module: the next customer codes (taken under a counter
// lock, so two workstations never get one code), a customer's bonus balance,
// credit limit and open debts, the look-ups by CPF, CNPJ and phone, the quick
// customer insert, and the customer's account summaries.

#include "core/RowSet.h"
#include "core/Money.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

class TNucleo;

class Tdmclientes {
public:
    explicit Tdmclientes(TNucleo& nucleo);
    // The module on a connection of its own.
    Tdmclientes(TNucleo& nucleo, QSqlDatabase connection);

    // The store code (2 characters) and eight digits: one past the store's
    // highest code, as a new customer's register shows it (nothing is
    // taken: a window closed without saving uses no code up). A highest
    // code whose digits are not a number counts as none ("0100000001" on an
    // empty store).
    QString NextStoreCustomerCode(const QString& prefix);
    // The code a new customer is saved with: in one transaction, under the
    // store's customer-code lock, the next code is worked out and
    // `insert(code)` writes the customer; two workstations never take the
    // same code. Returns the code taken.
    QString InsertWithNextStoreCode(const QString& prefix, const std::function<void(const QString& code)>& insert);
    // The prefix (a store code, 2 characters) and eight digits: one past the
    // highest number after the prefix; without a prefix the highest of the
    // first ten characters + 1. "0000000001" without the prefix when the
    // register has no code or its highest is not a number. Reserved when
    // shown: a second workstation gets the next.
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
    // ValParc of the customer's unbilled instalments of issued, not
    // cancelled coupon sales whose payment kind has the flag (TipConv,
    // TipCred) set; throws db::Error.
    Money UnbilledCouponInstalments(const QString& kindFlag, const QString& customer);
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

    // ---- the register's record (tbClientes)
    // Every column of the customers whose Codcli matches the pattern (LIKE),
    // by code. The pattern is kept: Reopen uses the one last given.
    int OpenCustomerRecords(const QString& codePattern);
    int ReopenCustomerRecords() { return OpenCustomerRecords(m_recordPattern); }
    const QString& customerRecordPattern() const { return m_recordPattern; }
    bool MoveCustomerRecord(int row);
    const RowSet& tbClientes() const { return m_records; }
    // Write one Clientes row from column names and values (bound as
    // parameters). A name that is not a column of Clientes is refused
    // (std::invalid_argument) and nothing is written; an insert whose code
    // exists fails on the key.
    void InsertCustomer(const QVariantMap& values);
    void UpdateCustomer(const QString& code, const QVariantMap& values);

    // ---- searches
    // The sale's customer search over the names matching the pattern
    // (without regard to case and accents), by name: identity, address,
    // phones, birthday, cards, limits, documents, country and municipality,
    // and the agreement company's terms (Empresa, DescAuto, ...).
    int OpenCustomerSearch(const QString& namePattern);
    const RowSet& qrPesqCliente() const { return m_search; }
    // The select list and joins of that search (aliases C customer, E its
    // agreement company, P country, M municipality), for callers that give
    // their own condition.
    static QString customerSearchSelect();
    // Name, code, address, "Fon1/Fax" as Fones and the state, by name.
    int OpenCustomerNameSearch(const QString& namePattern);
    const RowSet& QPesqCli() const { return m_nameSearch; }
    // Every column of one customer with the municipality's Nomcid and
    // SiglaEstado (first in the row, ahead of the customer's older columns
    // of those names).
    int OpenCustomerData(const QString& code);
    const RowSet& qrDadosCliente() const { return m_data; }

    // ---- lists of the reports
    // Every customer with nomcid, UF, category and gender names, and the
    // constant order columns nmrPedido "000000", dtaPedido (now), vlrPedido
    // 0; by name.
    int OpenCustomerList();
    const RowSet& qrLisCli() const { return m_list; }
    // Customers with their salesperson (job role "005"), by salesperson,
    // then customer.
    int OpenCustomersBySalesperson();
    const RowSet& qrLiscliVen() const { return m_listBySeller; }
    // Salespeople (Codfun, Nomabv, Total) by the amount paid (Vlrpag - Troco)
    // of the issued coupon sales of the days and hours (hh:mm:ss texts)
    // given, above 0, not cancelled, not transfers, of no customer or of one
    // outside the group; store "" is every store, otherwise that store
    // exactly. By total (largest first), then name.
    int OpenSalespersonRanking(const QDate& from, const QDate& to, const QString& fromHour, const QString& toHour,
                               const QString& store);
    const RowSet& qrRankVendHora() const { return m_ranking; }
    // Agreement companies (Associacao = 1), by name.
    int OpenAgreementCompanies();
    const RowSet& qrListaConv() const { return m_agreementCompanies; }
    // Customers buying under an agreement (Tipass = 1), companies first,
    // then by name, with their agreement terms.
    int OpenAgreementCustomers();
    const RowSet& qrAssociacoes() const { return m_agreementCustomers; }
    // The agreement purchases billed to an agreement company and due on a
    // day, in the stores whose company's name matches the pattern, by
    // description, unit, unit price and ICMS rate.
    int OpenAgreementPurchases(const QDate& due, const QString& agreementCompany, const QString& companyPattern);
    const RowSet& qrPrdComprasClientes() const { return m_agreementPurchases; }
    // One nota fiscal for the text-mode layouts: a row per item, by item,
    // each carrying the header, the recipient (the customer for status 1,
    // the supplier for status 3), the nature of operation and the carrier.
    // A number longer than six characters names no note and is refused.
    int OpenNoteProducts(const QString& number, const QDate& date, const QString& store, int status);
    const RowSet& qrPrdNotaFiscal() const { return m_noteProducts; }
    // The agreement nota fiscal's items (model 5): a row per item of the
    // issued sales paid under an agreement, each carrying its note's data,
    // the agreement company as recipient (the payment's customer), the
    // nature and the carrier, by store, note and item. Either the sales of
    // a period [from, to] of the store billed to the agreement company, or
    // (nf not empty) the sales of the store issued under that nota-fiscal
    // number.
    int OpenAgreementNoteProducts(const QString& store, const QDate& from, const QDate& to, const QString& agreementCompany,
                                  const QString& nf = QString());
    const RowSet& qrPrdNotaFiscalProdutosConvenio() const { return m_agreementNoteProducts; }

    // The customer categories (idCategoria, NomeCategoria), by name.
    int OpenCategories();
    const RowSet& qryClienteCategoria() const { return m_categories; }

    // ---- place lists: municipalities by state and name
    int OpenCities();
    const RowSet& tbCidades() const { return m_cities; }

    // ---- address labels: work tables of this workstation's connection,
    // Sel_Etiq (SEQ, NOME, CONTATO, ENDERECO, CEP, CIDADE, UF, QTD) and
    // Etiquetas (the same without SEQ and QTD), created empty.
    void CreateLabelTables();
    void DropLabelTables();

    // ---- sp_Funcionarios: the employee of that code unless its job role's
    // description begins "INATIVO"; nothing when none.
    std::optional<QSqlRecord> FindActiveEmployee(const QString& code);

private:
    QSqlDatabase connection() const;
    QString writableColumn(const QString& name);
    qint64 highestStoreNumber(const QString& prefix);
    bool exists(const QString& column, const QString& text);
    Money debt(const QString& flag, const QString& customer, bool checkByNumber);

    TNucleo& m_nucleo;
    QSqlDatabase m_connection;
    bool m_ownConnection = false;
    RowSet m_qry, m_receivables, m_payments, m_total, m_paid, m_late, m_due, m_bonus, m_loyalty;
    RowSet m_records, m_search, m_nameSearch, m_data, m_list, m_listBySeller, m_ranking, m_agreementCompanies,
        m_agreementCustomers, m_agreementPurchases, m_noteProducts, m_agreementNoteProducts, m_cities, m_categories;
    QString m_recordPattern = QStringLiteral("%");
    QStringList m_columns;
};
