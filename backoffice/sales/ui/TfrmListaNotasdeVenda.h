#pragma once
// The sale-notes list's window: title, grid, key legend and filter
// indicator over the rules of salenotes::SaleNotesList. INS and F2 open the
// sale note (F2 on an issued or cancelled note shows its items), F3 the
// printed list, F4 confirms the note into stock, DEL cancels it, F5 the
// search, F6 the filter, F7 its payments, F8 reprints it, F9 its delivery
// place, F10 reverses a confirmed note, F11 adjusts an agreement sale, Esc
// closes.

#include "backoffice/sales/SaleNoteOperations.h"
#include "backoffice/sales/SaleNotesList.h"

#include <QSqlRecord>
#include <QWidget>

#include <functional>

class QLabel;
class QStatusBar;
class QTableWidget;

class TfrmListaNotasdeVenda : public QWidget {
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
    // Reloads the list and shows it, the cursor on the last note key.
    void Reload();
    // Brought forward again: the notes as they are now.
    Q_INVOKABLE void refreshList() { Reload(); }

    QLabel* lblTitulo = nullptr;
    QTableWidget* grdNotas = nullptr;
    QLabel* lblHint1 = nullptr;
    QLabel* lblHint2 = nullptr;
    QLabel* lblFiltro = nullptr;
    QStatusBar* StatusBar1 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void showRows();
    void reloadOnCurrent();
    void sortBy(int column);

    TNucleo& m_nucleo;
    QString m_user;
    salenotes::SaleNotesList m_rules;
    salenotes::NoteOperations m_operations;
};
