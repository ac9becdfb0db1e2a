#pragma once
// The small dialogs of the receivables list: the instalment editor
// ("PARCELA A RECEBER": charges, note, account and collector of one
// instalment, or of every open one of its title), the filter ("FILTRO A
// RECEBER") over the list state and the search ("PESQUISA DE CONTAS A
// RECEBER"). Every date typed is read as a date and bound, a customer's
// CPF or CNPJ is refused unless its check digits hold, and the name and
// document patterns are bound values.

#include "backoffice/finance/ReceivablesListState.h"
#include "backoffice/finance/TdmFinanceiro.h"
#include "backoffice/finance/payables/FinanceScreens.h"

#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>

class TNucleo;

namespace receivables {

class ReceivablesList;

class InstalmentEditor {
public:
    // The instalment is the one the finance module loaded (LoadInstallment).
    InstalmentEditor(TNucleo& nucleo, TdmFinanceiro& finance, finance::Session session);

    static QString Heading() { return QStringLiteral("PARCELA A RECEBER"); }

    // Accounts (Codigo, Nome "Conta - Descricao") and collectors (codfun, nomfun).
    void OpenLists();
    const QList<QSqlRecord>& accounts() const { return m_accounts; }
    const QList<QSqlRecord>& collectors() const { return m_collectors; }

    struct Fields {
        QString title, instalment, due;
        QString value, interest, fine, discount;
        QString account, collector, note;
        bool editable = true;   // an open instalment
    };
    Fields Load() const;
    // The fields into the instalment and its update (every open instalment
    // of the title with allOpen). A value that is not an amount, or a note
    // longer than 250 characters, is refused with its box and nothing is
    // written.
    bool Save(const Fields& f, bool allOpen);

    TdmFinanceiro& finance() { return m_finance; }

private:
    TNucleo& m_nucleo;
    TdmFinanceiro& m_finance;
    finance::Session m_session;
    QList<QSqlRecord> m_accounts, m_collectors;
};

class ReceivablesFilter : public finance::ListFilter {
public:
    ReceivablesFilter(TNucleo& nucleo, TdmFinanceiro& finance, ReceivablesListState& state = ReceivablesListState::instance());

    static QString Heading() { return QStringLiteral("FILTRO A RECEBER"); }

    struct Boxes {
        bool dueDate = false, emissionDate = false, paymentDate = false, open = false, settled = false, paymentForm = false;
        bool customer = false, company = false, seller = false, collector = false, document = false, account = false;
    };
    struct Values {
        QString periodStart, periodEnd;
        QString paymentForm, customerCode, customerDocument, customerName, company, seller, collector, document;
        QString accountFrom, accountTo;   // Conta
    };
    // Companies (Codemp, Empresa "codemp - Nomfan", Nomfan) and accounts
    // (Conta, Descricao).
    void OpenLists();
    const QList<QSqlRecord>& companies() const { return m_companies; }
    const QList<QSqlRecord>& accounts() const { return m_accounts; }

    void Initial(Boxes& b, Values& v);
    // Unticked, these two change the state at once.
    void DocumentUnticked();
    void AccountUnticked();
    // A period text that is neither empty nor a date ("Data Inválida!!!").
    bool CheckPeriodText(const QString& text);
    // OK: false (with its box, nothing stored) for a period that is not a
    // date or a customer document that is neither a valid CPF nor a valid
    // CNPJ; otherwise the state and the list's indicator.
    bool Apply(const Boxes& b, const Values& v);
    static bool FilterOn(const Boxes& b);

private:
    ReceivablesListState& m_state;
    QList<QSqlRecord> m_companies, m_accounts;
};

class ReceivablesSearch {
public:
    // kind: config.ini Marlune/tpReceber (0 customers and banks, 1
    // customers and the creditor's supplier, 2 companies and creditors).
    ReceivablesSearch(TNucleo& nucleo, TdmFinanceiro& finance, int kind, ReceivablesListState& state = ReceivablesListState::instance());

    static QString Heading() { return QStringLiteral("PESQUISA DE CONTAS A RECEBER"); }

    // A due date that is neither empty nor a date is refused ("Data Inválida !!!").
    bool CheckDueDate(const QString& text);
    // The instalments whose document holds the title text, due on the day
    // (when given), of the customer (or creditor) whose name holds the
    // text; the row count. False-free: a bad date gives no rows.
    int Search(const QString& title, const QString& dueText, const QString& name);
    const QList<QSqlRecord>& rows() const { return m_rows; }
    // Enter on a found row: the list's period becomes its due date, the
    // payment form, customer name, company and seller filters and the
    // settled/open flags are cleared, and the list reloads on its title.
    bool Choose(int row, ReceivablesList& list);

private:
    TNucleo& m_nucleo;
    TdmFinanceiro& m_finance;
    int m_kind;
    ReceivablesListState& m_state;
    QList<QSqlRecord> m_rows;
};

} // namespace receivables
