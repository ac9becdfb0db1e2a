/*
 * Builds and fills the parts that customer screens share: the record buttons, the search grid, the
 * balance table and the keys of the purchase lists. The rules and tabs objects supply the data,
 * and the functions here only put it into widgets. Screens for a purchase's items, payments,
 * reprint, history and due instalments are reached through program-wide hooks that start empty;
 * where this code calls one, it first checks that it is set. New widgets belong to the parent
 * given, while the returned layouts still have to be placed by the caller.
 */
#include "backoffice/registers/ui/CustomerScreenParts.h"

#include "core/Db.h"
#include "core/ui/ListCells.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QTableWidget>

namespace customerui {

QHBoxLayout* recordButtons(QWidget* owner, RecordButtons& out)
{
    auto* row = new QHBoxLayout;
    out.novo = new QPushButton(QStringLiteral("&Novo"), owner);
    out.editar = new QPushButton(QStringLiteral("E&ditar"), owner);
    out.confirmar = new QPushButton(QStringLiteral("&Confirmar"), owner);
    out.cancelar = new QPushButton(QStringLiteral("C&ancelar"), owner);
    out.excluir = new QPushButton(QStringLiteral("&Excluir"), owner);
    out.fechar = new QPushButton(QStringLiteral("&Fechar"), owner);
    for (QPushButton* b : {out.novo, out.editar, out.confirmar, out.cancelar, out.excluir, out.fechar}) {
        // Inside a dialog push buttons are auto-default, so Enter in a field could press one of
        // them; here Enter must stay free for moving between fields.
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    return row;
}

void applyButtons(const RecordButtons& buttons, const TfrmClienteVAREJORules::Buttons& state)
{
    buttons.novo->setEnabled(state.novo);
    buttons.editar->setEnabled(state.editar);
    buttons.confirmar->setEnabled(state.confirmar);
    buttons.cancelar->setEnabled(state.cancelar);
    buttons.excluir->setEnabled(state.excluir);
    buttons.fechar->setEnabled(state.fechar);
}

// The eight columns are filled by position in runSearch, so a change of their order or number has
// to be made in both places.
QTableWidget* searchGrid(QWidget* parent)
{
    auto* grid = new QTableWidget(0, 8, parent);
    grid->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Fone"), QStringLiteral("Endereço"),
                                     QStringLiteral("Referência"), QStringLiteral("Bairro"), QStringLiteral("Cep"), QStringLiteral("Desde")});
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // the day the customer was registered, without its time
    listcells::setColumnKind(grid, 7, listcells::Kind::Date);
    return grid;
}

// For CPF and CNPJ only digits and capital letters are kept, so 123.456.789-09 is searched as
// 12345678909. Other searches pass the text as typed. Returns the number of rows found.
int runSearch(TfrmClienteVAREJORules& rules, TfrmClienteVAREJORules::SearchBy by, QString typed, QTableWidget* grid)
{
    using S = TfrmClienteVAREJORules::SearchBy;
    // CPF and CNPJ are kept as digits: the mask's punctuation is not searched
    if (by == S::Cpf || by == S::Cnpj)
        typed.remove(QRegularExpression(QStringLiteral("[^0-9A-Z]")));
    const int rows = rules.pesquisar(by, typed);
    // Keeps the grid silent while it is filled, including the selection of the first row below.
    // The caller gets no signal for that row and has to act on the returned count itself.
    const QSignalBlocker block(grid);
    // Also drops the rows left from a longer earlier search; with no matches the grid ends up
    // empty.
    grid->setRowCount(rows);
    // Same order as the headings in searchGrid.
    const char* columns[] = {"Codcli", "Nomcli", "Fon1", "End1", "Ref1", "Bai", "Cep1", "Dtacad"};
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 8; ++c) {
            const QVariant v = rules.searchRows().at(r).value(QString::fromLatin1(columns[c]));
            grid->setItem(r, c, new QTableWidgetItem(v.isNull() ? QString() : v.toString()));
        }
    if (rows > 0)
        grid->setCurrentCell(0, 0);
    return rows;
}

// Fills the caller's arrays with the value labels: cells[r][c] sits at grid row r + 1 and column c
// + 1, because row 0 and column 0 hold the headings. The labels stay empty until showBalances is
// called.
QGridLayout* balanceBoxes(QWidget* parent, QLabel* (&cells)[3][3], QLabel*& total)
{
    auto* sums = new QGridLayout;
    const QString heads[] = {QStringLiteral("LIMITE"), QStringLiteral("USADO"), QStringLiteral("DISPONÍVEL")};
    const QString boxes[] = {QStringLiteral("BÔNUS"), QStringLiteral("CONVÊNIO"), QStringLiteral("CREDIÁRIO")};
    for (int c = 0; c < 3; ++c)
        sums->addWidget(new QLabel(heads[c], parent), 0, c + 1);
    for (int r = 0; r < 3; ++r) {
        sums->addWidget(new QLabel(boxes[r], parent), r + 1, 0);
        for (int c = 0; c < 3; ++c) {
            cells[r][c] = new QLabel(parent);
            cells[r][c]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            sums->addWidget(cells[r][c], r + 1, c + 1);
        }
    }
    sums->addWidget(new QLabel(QStringLiteral("SALDO TOTAL"), parent), 4, 2);
    total = new QLabel(parent);
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    sums->addWidget(total, 4, 3);
    return sums;
}

void showBalances(const TfrmClienteVAREJOTabs& tabs, QLabel* const (&cells)[3][3], QLabel* total)
{
    // The order must match the row captions in balanceBoxes: bonus, agreement, store credit.
    // Swapping two would show right amounts under the wrong name.
    const TfrmClienteVAREJOTabs::Balance* balances[] = {&tabs.bonus(), &tabs.agreement(), &tabs.storeCredit()};
    for (int r = 0; r < 3; ++r) {
        cells[r][0]->setText(balances[r]->limit.format(u"##0.00"));
        cells[r][1]->setText(balances[r]->used.format(u"##0.00"));
        cells[r][2]->setText(balances[r]->available().format(u"##0.00"));
    }
    total->setText(tabs.totalAvailable().format(u"##0.00"));
}

// Each pair holds the address of the caller's button pointer and its caption; the new button is
// written through that address, so the pointer variable must exist before the call.
QHBoxLayout* keyButtons(QWidget* parent, std::initializer_list<std::pair<QPushButton**, QString>> keys)
{
    auto* row = new QHBoxLayout;
    for (const auto& [button, caption] : keys) {
        *button = new QPushButton(caption, parent);
        row->addWidget(*button);
    }
    return row;
}

NoteKey noteOf(const QSqlRecord& purchase, const QString& customerName, const QString& customerCode)
{
    NoteKey k;
    k.number = purchase.value(QStringLiteral("Numnfi")).toString();
    k.store = purchase.value(QStringLiteral("Codloj")).toString();
    k.date = db::toDateTime(purchase.value(QStringLiteral("Dtanfi")));
    // A purchase without a status is taken as status 1, not as the 0 that toInt would give for
    // null.
    k.status = purchase.value(QStringLiteral("Status")).isNull() ? 1 : purchase.value(QStringLiteral("Status")).toInt();
    k.customerName = customerName;
    k.customerCode = customerCode;
    // An empty amount becomes zero money instead of being converted from null.
    const auto money = [&purchase](const char* column) {
        const QVariant v = purchase.value(QString::fromLatin1(column));
        return v.isNull() ? Money() : Money::fromDb(v);
    };
    k.tableValue = money("Vlrtab");
    k.surcharge = money("Acrescimo");
    k.discount = money("Descon");
    return k;
}

NoteViews& noteViews()
{
    static NoteViews views;
    return views;
}

// The flag picks the payments view or the items view. A row outside the list, such as -1 when
// nothing is selected, or a view that is not installed, does nothing.
void openPurchaseView(QWidget* parent, const RowSet& purchases, int row, bool payments, const QString& customerName,
                      const QString& customerCode)
{
    if (row < 0 || row >= purchases.count())
        return;
    const NoteViews& views = noteViews();
    const auto& open = payments ? views.payments : views.items;
    if (open)
        open(parent, noteOf(purchases.rows.at(row), customerName, customerCode));
}

void reprintPurchase(QWidget* parent, const RowSet& purchases, int row, const QString& customerName, const QString& customerCode)
{
    // The range is checked first, so the row can be read below without a further test.
    if (row < 0 || row >= purchases.count() || !noteViews().reprint)
        return;
    noteViews().reprint(parent, noteOf(purchases.rows.at(row), customerName, customerCode));
}

// For keys whose screen may not be installed: they show but cannot be pressed until something
// enables them, as connectDueInstalments does for its button.
QHBoxLayout* disabledKeys(QWidget* parent, std::initializer_list<std::pair<QPushButton**, QString>> keys)
{
    QHBoxLayout* row = keyButtons(parent, keys);
    for (const auto& key : keys)
        (*key.first)->setEnabled(false);
    return row;
}

PurchaseHistoryOpener& purchaseHistoryOpener()
{
    static PurchaseHistoryOpener opener;
    return opener;
}

DueInstalmentsOpener& dueInstalmentsOpener()
{
    static DueInstalmentsOpener opener;
    return opener;
}

// Without an installed opener the button keeps its state and F5 is not bound, so the opener has to
// be set before the screen makes this call.
void connectDueInstalments(QPushButton* button, QTableWidget* grid, std::function<QString()> customer, QWidget* parent)
{
    if (!dueInstalmentsOpener())
        return;
    button->setEnabled(true);
    // The customer is asked for at each press, not at connection time, so the screen may move to
    // another customer. The opener is tested again because it can be cleared meanwhile, and a
    // blank code opens nothing.
    auto open = [customer, parent] {
        const QString code = customer();
        if (!code.trimmed().isEmpty() && dueInstalmentsOpener())
            dueInstalmentsOpener()(code, parent);
    };
    // With the parent as context, the connection ends when the parent is destroyed, so the
    // captured pointer is not used after that.
    QObject::connect(button, &QPushButton::clicked, parent, open);
    auto* key = new QShortcut(QKeySequence(Qt::Key_F5), grid);
    // F5 works only while the grid itself has the focus, which leaves the key free for other uses
    // elsewhere in the window.
    key->setContext(Qt::WidgetShortcut);
    QObject::connect(key, &QShortcut::activated, parent, open);
}

} // namespace customerui
