#pragma once
// Pieces the customer register windows share: the six record buttons, the
// search grid and its run, the purchases tab's balance boxes, the views of
// the documents they list and the keys whose screens are not part of the
// program yet.

#include "backoffice/registers/TfrmClienteVAREJORules.h"
#include "backoffice/registers/TfrmClienteVAREJOTabs.h"

#include "core/Money.h"

#include <QDateTime>
#include <QSqlRecord>
#include <QString>

#include <functional>

#include <initializer_list>
#include <utility>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTableWidget;
class QWidget;

namespace customerui {

// How the customer screens open a customer's open instalments
// ("VENCIMENTOS") for a customer code, as the program sets it; unset, their
// F5 keys stay off.
using DueInstalmentsOpener = std::function<void(const QString& customer, QWidget* parent)>;
DueInstalmentsOpener& dueInstalmentsOpener();
// How the customer identification opens a customer's purchase history (F4)
// with the vehicle-plate pattern, as the program sets it.
using PurchaseHistoryOpener = std::function<void(const QString& customer, const QString& platePattern, QWidget* parent)>;
PurchaseHistoryOpener& purchaseHistoryOpener();
// The purchases tab's "F5 - Vencimentos": the button and F5 on the grid open
// the customer's open instalments when the program set the opener.
void connectDueInstalments(QPushButton* button, QTableWidget* grid, std::function<QString()> customer, QWidget* parent);

struct RecordButtons {
    QPushButton *novo = nullptr, *editar = nullptr, *confirmar = nullptr, *cancelar = nullptr, *excluir = nullptr, *fechar = nullptr;
};
// Novo, Editar, Confirmar, Cancelar, Excluir, Fechar in a row.
QHBoxLayout* recordButtons(QWidget* owner, RecordButtons& out);
void applyButtons(const RecordButtons& buttons, const TfrmClienteVAREJORules::Buttons& state);

// "Código", "Nome", "Fone", "Endereço", "Referência", "Bairro", "Cep", "Desde".
QTableWidget* searchGrid(QWidget* parent);
// The search by the choice (CPF and CNPJ as digits), shown in the grid,
// its first row current; the row count.
int runSearch(TfrmClienteVAREJORules& rules, TfrmClienteVAREJORules::SearchBy by, QString typed, QTableWidget* grid);

// "LIMITE", "USADO", "DISPONÍVEL" of "BÔNUS", "CONVÊNIO", "CREDIÁRIO" and
// "SALDO TOTAL".
QGridLayout* balanceBoxes(QWidget* parent, QLabel* (&cells)[3][3], QLabel*& total);
void showBalances(const TfrmClienteVAREJOTabs& tabs, QLabel* const (&cells)[3][3], QLabel* total);

// A sale document a customer screen lists.
struct NoteKey {
    QString number, store;
    QDateTime date;
    int status = 1;
    QString customerName, customerCode;
    Money tableValue, surcharge, discount;
};
// A row of a customer's purchases (Numnfi, Codloj, Dtanfi, Status, Vlrtab,
// Acrescimo, Descon) as a document key.
NoteKey noteOf(const QSqlRecord& purchase, const QString& customerName, const QString& customerCode);

// What the customer screens open of the sales screens, which stand on them:
// the items of a document (F2), its registered payments (F3) and its
// reprint (F6 of the children's register). The back office installs them at
// start-up (InstallNoteViews of the sales screens); without them the keys
// open nothing.
struct NoteViews {
    std::function<void(QWidget* parent, const NoteKey& note)> items, payments, reprint;
};
NoteViews& noteViews();
// Opens the items (or the payments) view of a purchase row of the customer's
// list; a row out of the list opens nothing.
void openPurchaseView(QWidget* parent, const RowSet& purchases, int row, bool payments, const QString& customerName,
                      const QString& customerCode);
// Prints a purchase row of the customer's list again; a row out of the list
// prints nothing.
void reprintPurchase(QWidget* parent, const RowSet& purchases, int row, const QString& customerName, const QString& customerCode);

// A row of buttons for the keys of a tab.
QHBoxLayout* keyButtons(QWidget* parent, std::initializer_list<std::pair<QPushButton**, QString>> keys);
// Buttons for keys whose screens are not part of the program yet, disabled.
QHBoxLayout* disabledKeys(QWidget* parent, std::initializer_list<std::pair<QPushButton**, QString>> keys);

} // namespace customerui
