#pragma once
// The payable title entry ("TÍTULO A PAGAR"): a new title, alone or as a
// plan of instalment titles at an interval of days or on a fixed day of
// consecutive months; the edit of a title with nothing paid and not
// authorised; and the view of any other title, where only the account and
// the observation change. The duplicate check refuses a title number the
// supplier already has in the company.

#include "backoffice/finance/TdmFinanceiro.h"
#include "backoffice/finance/payables/FinanceScreens.h"
#include "backoffice/finance/payables/PayablesList.h"

#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>

class TNucleo;

namespace payables {

// The seven charge types: button caption, stored Tipcob and the caption of
// the title-number label.
struct ChargeType {
    QString button, code, label;
};
const QList<ChargeType>& ChargeTypes();
// The type of a stored code (the first, "Boleto", for an unknown one).
int ChargeTypeIndex(const QString& code);

// One instalment title of a plan.
struct PlanRow {
    QString title, invoice;
    QDate issue, due;
    Money value, interest, notary, discount;
};
enum class PlanRule { Interval, FixedDay };
struct PlanInput {
    QString titleNumber, invoice;
    QDate issue, due;
    QString quantityText;   // as typed: it ends every instalment's number
    PlanRule rule = PlanRule::Interval;
    int interval = 30;
    int fixedDay = 1;
    Money value, interest, notary, discount;
};
// The plan: instalment k (from 0) falls on the due date plus k intervals,
// or on the fixed day of the k-th month after the due date's month; its
// number is the title number, "-", k + 1 in two digits, "/" and the
// quantity as typed; every instalment carries the full amounts typed. A
// fixed day the month does not have stops the plan there: `stoppedAt`
// gets that month (the rows before it are returned).
QList<PlanRow> BuildPlan(const PlanInput& in, QDate* stoppedAt = nullptr);

class PayableEntry {
public:
    enum class Mode { New = 0, Edit = 1, View = 2 };

    // title: the list's current row (edit and view).
    PayableEntry(TNucleo& nucleo, TdmFinanceiro& finance, finance::Session session, Mode mode, const QSqlRecord& title = QSqlRecord(),
                 ListState& state = ListState::instance());

    static QString Heading() { return QStringLiteral("TÍTULO A PAGAR"); }
    Mode mode() const { return m_mode; }
    bool monthFirst() const;

    // The lists of the boxes: companies (CODEMP, NOMFAN), suppliers with
    // both names (Codforn, CGC, RAZSOC), banks (codban, desban) and accounts
    // (Codigo, Conta, Descricao).
    void OpenLists();
    const QList<QSqlRecord>& companies() const { return m_companies; }
    const QList<QSqlRecord>& suppliers() const { return m_suppliers; }
    const QList<QSqlRecord>& banks() const { return m_banks; }
    const QList<QSqlRecord>& accounts() const { return m_accounts; }

    // The fields as the form shows them.
    struct Fields {
        QString company, supplier, bank, chargeCode = QStringLiteral("BOL");
        QString invoice, titleNumber;
        QString issue, due;                       // date texts
        QString value, interest, notary, discount;
        QString account;
        bool bookkeeping = true;
        QString observation;
    };
    // What the form opens with: a new title with the list's last company,
    // supplier and bank (and the supplier's account), or the title loaded.
    Fields Initial();
    // The supplier's default account (tbDistribuidor.idConta).
    QString SupplierAccount(const QString& supplier);

    // Leaving the title number: empty, or (new, or edit with a changed
    // number) one the supplier already has, is refused with its box.
    bool CheckTitleNumber(const Fields& f);
    // Ticking "Provisionar Novas Parcelas": the right, with both refusal boxes.
    bool PlanAllowed();

    // Saving: the checks in order (the field at fault in `focus`), then the
    // plan's instalments (a quantity its rows do not reach and every
    // duplicate refused before anything is written, all in one
    // transaction), the single title, or the edit; the
    // last company, supplier and bank kept for the next entry.
    struct Outcome {
        bool saved = false;
        QString focus;   // "titleNumber", "account", "company", "supplier", "issue", "due", "value", ...
    };
    Outcome Save(const Fields& f, bool withPlan, const QList<PlanRow>& plan, int quantity);

    TdmFinanceiro& finance() { return m_finance; }

private:
    std::optional<TdmFinanceiro::PayableTitle> titleOf(const Fields& f, Outcome& o);
    QString supplierName(const QString& code) const;

    TNucleo& m_nucleo;
    TdmFinanceiro& m_finance;
    finance::Session m_session;
    Mode m_mode;
    QSqlRecord m_title;
    ListState& m_state;
    QString m_loadedNumber;
    QList<QSqlRecord> m_companies, m_suppliers, m_banks, m_accounts;
};

} // namespace payables
