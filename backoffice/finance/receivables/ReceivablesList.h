#pragma once
// The receivables list ("LISTA DE CONTAS A RECEBER"): one row per
// instalment of tbContas01 with its title, by default those of this
// computer's company falling due in the current month, read through the
// finance data module from the list state of the run; the commands of its
// keys (delete, settle, reverse, extend) and the receipt of an instalment.

#include "backoffice/finance/ReceivablesListState.h"
#include "backoffice/finance/TdmFinanceiro.h"
#include "backoffice/finance/payables/FinanceScreens.h"
#include "report/ReportDocument.h"

#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

class TNucleo;

namespace receivables {

struct ColumnInfo {
    QString field;
    QString title;
};
// The grid's columns; their position orders the list.
const QList<ColumnInfo>& Columns();
enum Column { ColDocument = 0, ColSettled = 17, ColumnCount = 19 };

// Green once settled, red when due before today, else black.
enum class RowState { Settled, Overdue, Open };
RowState StateOf(const QSqlRecord& row, const QDate& today);

class ReceivablesList {
public:
    ReceivablesList(TNucleo& nucleo, TdmFinanceiro& finance, finance::Session session,
                    ReceivablesListState& state = ReceivablesListState::instance());

    static QString Title() { return QStringLiteral("LISTA DE CONTAS A RECEBER"); }
    static QStringList HelpLines();

    ReceivablesListState& state() { return m_state; }
    TdmFinanceiro& finance() { return m_finance; }
    const finance::Session& session() const { return m_session; }

    // Opening: the current month by due date for this computer's company
    // ("00" + idEstoqueAcabado), every other filter empty, the entry's
    // proposals reset, the list loaded, the filter shown on. The locate key
    // and the sorted column are kept.
    void Open(const QDate& today);
    void Ativa_Consulta_ContaReceber();
    void Ordena_Lista(int column);

    const RowSet& rows() const { return m_finance.qrContasReceber(); }
    int current() const { return rows().current; }
    void setCurrent(int row);
    const QSqlRecord* currentRow() const { return rows().row(); }
    // The current (or last) row's title, customer, seller and company
    // become the locate key (nothing on an empty list).
    void RememberCurrent();
    void RememberLast();

    // Delete (the current row): refused unless something is still open;
    // asks, then deletes the instalment (and its title when it was the last)
    // with the audit row, and refreshes on the row.
    bool DeleteCurrent();
    // F8: false, and nothing shown, when the current row has no open balance.
    bool CurrentHasBalance();
    // The hand-over of the settlement dialog from the rows; false (with the
    // box) when one of them is settled already.
    bool PrepareSettlement(const QList<int>& rows);
    // F9: refused when the current row has nothing received; asks for each
    // row and undoes its receipts, cash-book and store-cash movements.
    void ReverseReceipts(const QList<int>& rows);
    // F10: the current row must be open (its box otherwise).
    bool ExtensionAllowed();
    // The new due date on every open row, with its sale plan row and the
    // audit rows, in one transaction; refreshes.
    void ExtendDueDate(const QList<int>& rows, const QDate& due);

    // F4: the receipt of the current row ("RECIBO", A4) for the preview.
    report::Document ReceiptDocument(const QDate& today);

private:
    const QSqlRecord& rowAt(int row) const { return rows().rows.at(row); }
    QList<QSqlRecord> recordsOf(const QList<int>& rows) const;
    void keep(const QSqlRecord& r);

    TNucleo& m_nucleo;
    TdmFinanceiro& m_finance;
    finance::Session m_session;
    ReceivablesListState& m_state;
};

} // namespace receivables
