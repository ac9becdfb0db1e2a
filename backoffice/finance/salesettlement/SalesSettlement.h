#pragma once
// The settlement of a period's sales by payment type, one screen a kind:
// card, cheque, store-credit and cash payments of the sales become
// receivable titles (tbContas00 with their instalments in tbContas01) and
// are marked billed; agreement instalments are only marked confirmed, for
// the agreement billing to bill. Each confirmation is one transaction.

#include "backoffice/finance/TdmFinanceiro.h"
#include "backoffice/finance/payables/FinanceScreens.h"
#include "core/Money.h"

#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

class TNucleo;

namespace salesettlement {

enum class Kind { Card, Cheque, StoreCredit, Agreement, Cash };

struct Column {
    QString title, field;
    bool amount = false, date = false;
};

struct Totals {
    Money gross, discount, net;
};

class SalesSettlement {
public:
    SalesSettlement(TNucleo& nucleo, TdmFinanceiro& finance, finance::Session session, Kind kind);

    Kind kind() const { return m_kind; }
    static QString Heading(Kind kind);
    // "Confirmar" on the card, cheque and agreement screens, "Faturar" on the others.
    static QString ConfirmCaption(Kind kind);
    static QList<Column> Columns(Kind kind);

    // The companies (Empresas by code) and the company the screen opens on
    // (the card screen: this computer's, "00" + idEstoqueAcabado; the others none).
    QList<QSqlRecord> Companies() const;
    QString OpeningCompany() const;

    // The unbilled (for agreements: unconfirmed) payments of the company's
    // store sold in the period (whole days). Without rows the screen's box;
    // afterConfirmation picks its text. The card screen refuses an empty
    // company with its warning (false). True when rows were found.
    bool List(const QString& company, const QDate& from, const QDate& to, bool afterConfirmation = false);
    const QList<QSqlRecord>& rows() const { return m_rows; }
    Totals totals() const { return m_totals; }
    bool confirmEnabled() const { return m_confirmEnabled; }

    // Asks, then bills (or confirms) the listed rows in one transaction
    // with the audit line, says so and lists again. A row that another
    // workstation billed (or confirmed) since the listing refuses the whole
    // run: the warning names its sale, nothing is written, and the period is
    // listed again (false). Agreements: the
    // selected rows only, every row when none is selected. False when the
    // question was answered No.
    bool Confirm(const QList<int>& selected = {});

private:
    QString storePattern() const;
    void bill();
    void confirmAgreements(const QList<int>& selected);
    QString auditLine(const QString& what) const;

    TNucleo& m_nucleo;
    TdmFinanceiro& m_finance;
    finance::Session m_session;
    Kind m_kind;
    QString m_store;   // of the last listing
    QDate m_from, m_to;
    QList<QSqlRecord> m_rows;
    Totals m_totals;
    bool m_confirmEnabled = false;
};

} // namespace salesettlement
