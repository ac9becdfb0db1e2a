#pragma once
// The payables filter ("FILTRO A PAGAR") and search ("PESQUISA DE CONTAS A
// PAGAR"): the filter shows and stores the payables criteria of the run;
// the search finds titles by invoice, number, earliest due date, supplier
// and store and narrows the list to the chosen title's due date.

#include "backoffice/finance/TdmFinanceiro.h"
#include "backoffice/finance/payables/FinanceScreens.h"
#include "backoffice/finance/payables/PayablesList.h"

#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>

class TNucleo;

namespace payables {

class PayablesFilter : public finance::ListFilter {
public:
    PayablesFilter(TNucleo& nucleo, TdmFinanceiro& finance, Criteria& criteria = Criteria::instance(),
                   ListState& state = ListState::instance());

    static QString Heading() { return QStringLiteral("FILTRO A PAGAR"); }

    // The boxes of the group "TIPO".
    struct Boxes {
        bool dueDate = false, paymentDate = false, issueDate = false;
        bool supplier = false, company = false, paid = false, open = false, account = false, cash = false;
        bool paymentDocument = false, bookkeeping = false, nonBookkeeping = false, chargeType = false, invoiceDocument = false;
        bool authorised = false;
    };
    struct Values {
        QString periodStart, periodEnd;
        QString accountFrom, accountTo;   // Conta; empty: no choice
        QString supplier, company, cashAccount, paymentDocument, invoiceDocument, chargeType;
    };

    // The lookups: accounts (Conta, Descricao, Nome "Conta - Descricao"),
    // companies (codemp, Nomfan, Nome), cash accounts (Codcaixa, Nome) and
    // the distinct collection types (TIPCOB).
    void OpenLists();
    const QList<QSqlRecord>& accounts() const { return m_accounts; }
    const QList<QSqlRecord>& companies() const { return m_companies; }
    const QList<QSqlRecord>& cashAccounts() const { return m_cash; }
    const QStringList& chargeTypes() const { return m_chargeTypes; }

    // The dialog as it opens from the stored criteria.
    void Initial(Boxes& b, Values& v);
    // "CONTA" unticked: the stored range is open again at once.
    void AccountUnticked();
    // OK: the criteria as the table of the dialog stores them; the list's
    // indicator (on when any box but "TP. COB", "CONTÁBIL" and "NÃO
    // CONTÁBIL" is ticked).
    void Apply(const Boxes& b, const Values& v);
    static bool FilterOn(const Boxes& b);

private:
    Criteria& m_criteria;
    ListState& m_state;
    QList<QSqlRecord> m_accounts, m_companies, m_cash;
    QStringList m_chargeTypes;
};

// The search's earliest due date, kept for the run ("01/01/1900" until one
// is confirmed).
QDate& SearchDueBound();

class PayablesSearch {
public:
    PayablesSearch(TNucleo& nucleo, TdmFinanceiro& finance, Criteria& criteria = Criteria::instance(),
                   ListState& state = ListState::instance());

    static QString Heading() { return QStringLiteral("PESQUISA DE CONTAS A PAGAR"); }

    // Enter in "Vencimento": empty gives 01/01/1900; a text that is not a
    // date is refused with "Data Inválida !!!".
    bool ConfirmDueDate(const QString& text);
    // The titles due from the bound on whose invoice, number, supplier name
    // and company code hold the texts, by due date, supplier and payment
    // date; the row count.
    int Search(const QString& invoice, const QString& title, const QString& supplier, const QString& store);
    const QList<QSqlRecord>& rows() const { return m_rows; }

    // Enter on a found title: the list's period becomes its due date, the
    // supplier, company and paid/open criteria are cleared, and the list
    // reloads on the title. False on an empty grid.
    bool Choose(int row, PayablesList& list);

private:
    TNucleo& m_nucleo;
    TdmFinanceiro& m_finance;
    Criteria& m_criteria;
    ListState& m_state;
    QList<QSqlRecord> m_rows;
};

} // namespace payables
