#pragma once
// The sale-notes list's window: title, grid, key legend and filter
// indicator over the rules of salenotes::SaleNotesList. INS and F2 open the
// sale note (F2 on an issued or cancelled note shows its items), F3 the
// printed list, F4 confirms the note into stock, DEL cancels it, F5 the
// search, F6 the filter, F7 its payments, F8 reprints it, F9 its delivery
// place, F10 reverses a confirmed note, F11 adjusts an agreement sale, Esc
// closes.

#include "backoffice/general/ui/NoteListWindow.h"
#include "backoffice/sales/SaleNoteOperations.h"
#include "backoffice/sales/SaleNotesList.h"

#include <QSqlRecord>

#include <functional>

class QLabel;
class QTableWidget;

class TfrmListaNotasdeVenda : public NoteListWindow {
    Q_OBJECT
public:
    TfrmListaNotasdeVenda(TNucleo& nucleo, const QString& user, QWidget* parent = nullptr);

    salenotes::SaleNotesList& rules() { return m_rules; }
    // The operations on the current note, with the hooks the window
    // installs (tests replace them).
    salenotes::NoteOperations& operations() { return m_operations; }

    // The sale-note entry screen (mode 0 new note, 1 editing the current row).
    std::function<void(QWidget* parent, int formMode, const QSqlRecord& current)> openSaleNote;
    // A screen of the main menu by number (the customer register of the
    // agreement adjustment).
    std::function<void(int)> openScreen;

    void InsertNote();
    void EditNote();
    void PrintList();
    void SearchNotes();
    void FilterNotes();
    void ConfirmNote();
    void CancelNote();
    void ShowPayments();
    void ReprintNote();
    void DeliveryPlace();
    void ReverseNote();
    void AdjustAgreement();

    QTableWidget* grdNotas = nullptr;
    QLabel* lblHint1 = nullptr;
    QLabel* lblHint2 = nullptr;

protected:
    void openRows(const QDate& today) override { m_rules.Open(today); }
    void reloadRows() override { m_rules.Ativa_Consulta_NotasdeVenda(); }
    void sortRows(int column) override { m_rules.Ordena_Lista(column); }
    const QList<QSqlRecord>& listRows() const override { return m_rules.rows(); }
    int currentRow() const override { return m_rules.current(); }
    void setCurrentRow(int row) override { m_rules.setCurrent(row); }
    int sortedColumn() override { return m_rules.state().sortColumn; }
    bool filterOn() override { return m_rules.state().filterOn; }
    QString filterIndicator(bool on) const override { return salenotes::FilterIndicator(on); }

private:
    void reloadOnCurrent();

    QString m_user;
    salenotes::SaleNotesList m_rules;
    salenotes::NoteOperations m_operations;
};
