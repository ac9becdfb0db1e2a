/*
 * Builds the sale-note dialogs (search, filter, executor, items and payments) and the functions
 * that open the last two. Each dialog owns a rules object that does the reading and deciding; the
 * window hands it the typed text or the current row and redraws from what it holds. Boxes and
 * grids install their dialog as event filter, so Enter, Escape and the function keys are handled
 * in eventFilter. InstallNoteViews offers the item, payment and reprint views to the customer
 * screens as callbacks that hold the nucleo by reference, so it must outlive them.
 */
#include "backoffice/sales/ui/SaleNoteWindows.h"

#include "core/ui/FormKeys.h"
#include "backoffice/sales/ui/NoteDialogs.h"
#include "backoffice/sales/ui/Grids.h"
#include "core/ui/InputBoxes.h"

#include "backoffice/general/ui/PickerDialogs.h"
#include "core/access/LoginSession.h"
#include "backoffice/registers/ui/CustomerScreenParts.h"
#include "core/Db.h"
#include "core/Money.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/access/ui/TfrmLogin.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QFocusEvent>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// The type is tested first because the cast to QKeyEvent is valid only for key events. Return is
// the main key and Enter the one on the keypad; both count.
bool isEnter(QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return false;
    const int k = static_cast<QKeyEvent*>(e)->key();
    return k == Qt::Key_Return || k == Qt::Key_Enter;
}

bool isKey(QEvent* e, int key) { return e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == key; }

// Upper-case text boxes: letters typed in lower case go in upper case.
QLineEdit* upperBox(QObject* filter, int maxLength = 0)
{
    auto* box = new QLineEdit;
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    // textEdited is sent for the user's typing and not for setText, so the correction below does
    // not call itself again. setText moves the cursor to the end, so its place is saved and put
    // back; without that, a letter typed in the middle of a word would throw the cursor to the
    // end.
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& t) {
        if (t != t.toUpper()) {
            const int pos = box->cursorPosition();
            box->setText(t.toUpper());
            box->setCursorPosition(pos);
        }
    });
    // The filter is the owning dialog, which sees Enter before the box does and can use it to move
    // on.
    box->installEventFilter(filter);
    return box;
}

QTableWidget* makeGrid(const QStringList& captions, QAbstractItemView::SelectionMode mode)
{
    return salesui::readOnlyGrid(captions, nullptr, mode, false);
}

// A NULL amount is formatted as an empty Money instead of being left blank.
QString moneyText(const QVariant& v, QStringView mask = u"###,###,##0.00") { return (v.isNull() ? Money() : Money::fromDb(v)).format(mask); }

} // namespace

// ---- search

TfrmPesquisaNotasdeVenda::TfrmPesquisaNotasdeVenda(TNucleo& nucleo, std::function<void()> reloadList, QWidget* parent)
    : QDialog(parent), m_rules(nucleo), m_reload(std::move(reloadList))
{
    setObjectName(u"frmPesquisaNotasdeVenda"_s);
    setWindowTitle(salenotes::SaleNoteSearch::Title());
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QHBoxLayout;
    const QString observation = m_rules.ObservationCaption();
    txtNota = upperBox(this, 10);
    txtData = upperBox(this, 10);
    txtEmpresa = upperBox(this, 60);
    txtObservacao = upperBox(this, 150);
    // The box label takes the rules' caption only when it is "RPD"; the last grid column shows
    // that caption whatever it is.
    lblObservacao = new QLabel(observation == u"RPD"_s ? observation : u"Observação"_s);
    for (auto [caption, box] : {std::pair{u"Nota"_s, txtNota}, {u"Data"_s, txtData}, {u"Empresa"_s, txtEmpresa}}) {
        auto* column = new QVBoxLayout;
        column->addWidget(new QLabel(caption));
        column->addWidget(box);
        fields->addLayout(column);
    }
    auto* last = new QVBoxLayout;
    last->addWidget(lblObservacao);
    last->addWidget(txtObservacao);
    fields->addLayout(last);
    layout->addLayout(fields);
    grdPesquisa = makeGrid({u"NOTA"_s, u"DATA"_s, u"CLIENTE"_s, u"EMPRESA"_s, u"VALOR"_s, observation}, QAbstractItemView::SingleSelection);
    grdPesquisa->installEventFilter(this);
    // The rules follow the highlighted row, so that Choose acts on the line the user sees. Qt
    // sends -1 when no cell is current.
    connect(grdPesquisa, &QTableWidget::currentCellChanged, this, [this](int row) { m_rules.setCurrent(row); });
    layout->addWidget(grdPesquisa, 1);
    resize(720, 420);
}

void TfrmPesquisaNotasdeVenda::runSearch()
{
    m_rules.Search(txtNota->text(), txtData->text(), txtEmpresa->text(), txtObservacao->text());
    // Blocked until the method ends, so the setCurrentCell below moves the highlight without
    // calling setCurrent; after a search the rules' current row is the one Search left.
    const QSignalBlocker block(grdPesquisa);
    const QList<QSqlRecord>& rows = m_rules.rows();
    grdPesquisa->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const QSqlRecord& row = rows.at(r);
        // The order must match the captions given to makeGrid in the constructor, as cells are
        // placed by position.
        const QStringList texts{row.value(u"Numnfi"_s).toString(), salenotes::DateText(db::toDate(row.value(u"Dtanfi"_s))),
                                row.value(u"Cliente"_s).toString(), row.value(u"Empresa"_s).toString(),
                                moneyText(row.value(u"Vlrnfi"_s)), row.value(u"InfAdicional1"_s).toString()};
        for (int c = 0; c < texts.size(); ++c)
            grdPesquisa->setItem(r, c, new QTableWidgetItem(texts.at(c)));
    }
    if (!rows.isEmpty())
        grdPesquisa->setCurrentCell(0, 0);
    // With the focus on the grid, the next Enter chooses the highlighted note and Escape closes
    // the window.
    grdPesquisa->setFocus();
}

// Enter leads from Nota to Data, Empresa and Observação and starts the search from the last one.
// In the grid it chooses the note and closes.
bool TfrmPesquisaNotasdeVenda::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == grdPesquisa) {
        if (isEnter(e)) {
            // The caller's list is reloaded only when Choose reports success and a callback was
            // given; the dialog is accepted in either case.
            if (m_rules.Choose() && m_reload)
                m_reload();
            accept();
            return true;
        }
        if (isKey(e, Qt::Key_Escape)) {
            reject();
            return true;
        }
        return QDialog::eventFilter(watched, e);
    }
    if (isEnter(e)) {
        if (watched == txtNota)
            txtData->setFocus();
        else if (watched == txtData) {
            // A date that fails the check keeps the focus and is selected whole, so the next key
            // typed replaces it.
            if (salenotes::SaleNoteSearch::CheckDate(txtData->text()))
                txtEmpresa->setFocus();
            else
                txtData->selectAll();
        } else if (watched == txtEmpresa)
            txtObservacao->setFocus();
        else if (watched == txtObservacao)
            runSearch();
        // Enter is consumed here, so it does not go on to the dialog's own handling of the key.
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

// ---- filter

TfrmFiltroNotasdeVenda::TfrmFiltroNotasdeVenda(TNucleo& nucleo, QWidget* parent) : QDialog(parent), m_rules(nucleo)
{
    setObjectName(u"frmFiltroNotasdeVenda"_s);
    setWindowTitle(salenotes::SaleNoteFilter::Title());
    auto* layout = new QVBoxLayout(this);
    auto* kinds = new QGroupBox(u"TIPO"_s);
    auto* kindsLayout = new QHBoxLayout(kinds);
    chkData = new QCheckBox(u"DATA"_s);
    chkDestinatario = new QCheckBox(u"DESTINATÁRIO"_s);
    chkEmitente = new QCheckBox(u"EMITENTE"_s);
    chkCFOP = new QCheckBox(u"CFOP"_s);
    for (QCheckBox* b : {chkData, chkDestinatario, chkEmitente, chkCFOP})
        kindsLayout->addWidget(b);
    layout->addWidget(kinds);
    const auto dateBox = [this] {
        auto* box = new QLineEdit;
        // The dialog's filter goes on after this call because Qt runs the filter installed last
        // first.
        inputboxes::date(box);
        box->installEventFilter(this);
        return box;
    };
    txtDataInicial = dateBox();
    txtDataFinal = dateBox();
    txtCliente = upperBox(this, 60);
    txtEmpresa = upperBox(this, 60);
    txtCFOP = upperBox(this, 10);
    auto* period = new QGroupBox(u"PERÍODO"_s);
    auto* periodLayout = new QHBoxLayout(period);
    periodLayout->addWidget(txtDataInicial);
    periodLayout->addWidget(txtDataFinal);
    layout->addWidget(period);
    for (auto [caption, box] : {std::pair{u"CLIENTE"_s, txtCliente}, {u"EMPRESA"_s, txtEmpresa}, {u"CFOP"_s, txtCFOP}}) {
        auto* group = new QGroupBox(caption);
        (new QHBoxLayout(group))->addWidget(box);
        layout->addWidget(group);
    }
    auto* buttons = new QHBoxLayout;
    btnOK = new QPushButton(u"&OK"_s);
    btnCancelar = new QPushButton(u"&CANCELAR"_s);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancelar);
    layout->addLayout(buttons);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // one while the user is only walking through the boxes.
    btnOK->setAutoDefault(false);
    btnCancelar->setAutoDefault(false);
    connect(btnOK, &QPushButton::clicked, this, &TfrmFiltroNotasdeVenda::okClicked);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    // Loaded and shown before the ticks are connected, so filling the window is not taken for a
    // user's change.
    m_rules.Load();
    showValues();
    // Ties a tick to its setter through a member pointer. After the setter has run the whole
    // window is redrawn, which also enables or disables the boxes of that kind.
    const auto follow = [this](QCheckBox* box, void (salenotes::SaleNoteFilter::*set)(bool)) {
        connect(box, &QCheckBox::toggled, this, [this, set](bool on) {
            (m_rules.*set)(on);
            showValues();
        });
    };
    follow(chkData, &salenotes::SaleNoteFilter::SetByDate);
    follow(chkDestinatario, &salenotes::SaleNoteFilter::SetByCustomer);
    follow(chkEmitente, &salenotes::SaleNoteFilter::SetByCompany);
    follow(chkCFOP, &salenotes::SaleNoteFilter::SetByCfop);
    // Lets Enter move on from a tick too, as it does from the text boxes.
    for (QCheckBox* b : {chkData, chkDestinatario, chkEmitente, chkCFOP})
        b->installEventFilter(this);
}

// Copies the rules' state to the window, replacing whatever text the boxes hold.
void TfrmFiltroNotasdeVenda::showValues()
{
    const salenotes::SaleNoteFilter& f = m_rules;
    const QList<std::pair<QCheckBox*, bool>> ticks{{chkData, f.byDate}, {chkDestinatario, f.byCustomer}, {chkEmitente, f.byCompany}, {chkCFOP, f.byCfop}};
    for (auto [box, on] : ticks) {
        // Without the block, setChecked would send toggled, which calls the setter and then this
        // method again.
        const QSignalBlocker block(box);
        box->setChecked(on);
    }
    txtDataInicial->setText(f.from);
    txtDataFinal->setText(f.to);
    txtCliente->setText(f.customer);
    txtEmpresa->setText(f.company);
    txtCFOP->setText(f.cfop);
    // The boxes of a kind that is not ticked are disabled, which also takes them out of the Enter
    // walk and the date checks on leaving.
    txtDataInicial->setEnabled(f.byDate);
    txtDataFinal->setEnabled(f.byDate);
    txtCliente->setEnabled(f.byCustomer);
    txtEmpresa->setEnabled(f.byCompany);
    txtCFOP->setEnabled(f.byCfop);
}

// Takes the boxes into the rules and closes through Ok. The two dates are copied before they are
// checked, so after a bad date the rules already hold the typed dates, while customer, company and
// CFOP keep their former values.
void TfrmFiltroNotasdeVenda::okClicked()
{
    salenotes::SaleNoteFilter& f = m_rules;
    f.from = txtDataInicial->text();
    f.to = txtDataFinal->text();
    // The dates count only while the date kind is ticked. The first one that fails gets the focus
    // and the dialog stays open, with Ok not called.
    if (f.byDate) {
        for (QLineEdit* box : {txtDataInicial, txtDataFinal})
            if (!salenotes::SaleNoteFilter::CheckDate(box->text())) {
                box->setFocus();
                return;
            }
    }
    f.customer = txtCliente->text();
    f.company = txtEmpresa->text();
    f.cfop = txtCFOP->text();
    f.Ok();
    accept();
}

// Two ways of leaving a field meet here: losing the focus, which concerns only the dates, and
// Enter, which checks a date and then moves on.
bool TfrmFiltroNotasdeVenda::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusOut && (watched == txtDataInicial || watched == txtDataFinal)) {
        // a date left by Tab or a click is checked there, the cursor put
        // back when it is no day (OK checks it itself, Cancel leaves)
        auto* box = static_cast<QLineEdit*>(watched);
        const Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
        // While the focus is changing this is already the widget that receives it, so a move to OK
        // or Cancel can be told apart.
        const QWidget* to = QApplication::focusWidget();
        // Other reasons, such as switching to another window, start no check; otherwise a
        // half-typed date would be refused each time the user looked elsewhere.
        if ((why == Qt::TabFocusReason || why == Qt::BacktabFocusReason || why == Qt::MouseFocusReason) && to != btnOK
            && to != btnCancelar && box->isEnabled() && isVisible())
            QTimer::singleShot(0, box, [box] {
                // Run from the event loop, once the focus change is complete, because moving the
                // focus back inside FocusOut would interfere with the change under way. The
                // enabled state is tested again as it may have changed in between, and with the
                // box as context Qt drops the call if the box is destroyed first.
                if (box->isEnabled() && !salenotes::SaleNoteFilter::CheckDate(box->text()))
                    formkeys::focusField(box);
            });
        return QDialog::eventFilter(watched, e);
    }
    if (isEnter(e)) {
        // Null when a tick sent the event, so the date test below is passed over and only the move
        // to the next box remains.
        auto* box = qobject_cast<QLineEdit*>(watched);
        // a date is checked as it is left with Enter, and again on OK
        if ((box == txtDataInicial || box == txtDataFinal) && !salenotes::SaleNoteFilter::CheckDate(box->text()))
            return true;
        // on to the next box that takes it: past the boxes of a kind not
        // ticked, which stand disabled, and on to OK
        if (auto* w = qobject_cast<QWidget*>(watched); w && w == QApplication::focusWidget())
            formkeys::focusNext(this);
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

// ---- executor

TfrmTrocaExecutor::TfrmTrocaExecutor(TNucleo& nucleo, QWidget* parent) : QDialog(parent), m_rules(nucleo)
{
    setObjectName(u"frmTrocaExecutor"_s);
    setWindowTitle(noteitems::ExecutorCode::Title());
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(u"EXECUTOR"_s);
    auto* row = new QHBoxLayout(group);
    txtCodigo = upperBox(this, 5);
    lblNome = new QLabel;
    row->addWidget(txtCodigo);
    row->addWidget(lblNome, 1);
    layout->addWidget(group);
    btnOK = new QPushButton(u"&OK"_s);
    btnOK->setAutoDefault(false);
    layout->addWidget(btnOK);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        // m_checked is the last code that passed, so unchanged text is accepted without a second
        // lookup; otherwise leaveCode has to pass first. A cleared m_checked also matches an
        // emptied box: the dialog then closes with no code, which the items window treats as no
        // choice.
        if (m_checked == txtCodigo->text() || leaveCode())
            accept();
    });
    txtCodigo->setFocus();
}

// Checks the typed code through the rules and shows the result. A refused code clears both
// m_checked and the name, so neither an earlier code nor its executor's name survives beside the
// new text.
bool TfrmTrocaExecutor::leaveCode()
{
    const std::optional<QString> code = m_rules.Leave(txtCodigo->text());
    if (!code) {
        m_checked.clear();
        lblNome->clear();
        txtCodigo->setFocus();
        return false;
    }
    // The rules may return the code in another form than it was typed. The box and m_checked both
    // take the returned one, since the later comparisons need them equal.
    txtCodigo->setText(*code);
    m_checked = *code;
    lblNome->setText(m_rules.shortName());
    // This focus change carries Qt's "other" reason, not Tab, so the FocusOut it causes does not
    // start another check.
    btnOK->setFocus();
    return true;
}

bool TfrmTrocaExecutor::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == txtCodigo && isEnter(e)) {
        leaveCode();
        return true;
    }
    // left by Tab as by Enter: checked, the executor's name shown or the
    // cursor back (a click on OK checks it there)
    if (watched == txtCodigo && e->type() == QEvent::FocusOut) {
        const Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
        // Text equal to m_checked has already passed and is not looked up again on leaving.
        if ((why == Qt::TabFocusReason || why == Qt::BacktabFocusReason) && m_checked != txtCodigo->text() && isVisible())
            QTimer::singleShot(0, this, [this] {
                // Compared again when the timer fires, as the code may have been checked since the
                // focus left. The wait lets the focus change finish before leaveCode moves the
                // focus itself.
                if (m_checked != txtCodigo->text())
                    leaveCode();
            });
    }
    return QDialog::eventFilter(watched, e);
}

// ---- items

TFrmItensdaNota::TFrmItensdaNota(TNucleo& nucleo, const QString& user, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_rules(nucleo, user)
{
    setObjectName(u"FrmItensdaNota"_s);
    setWindowTitle(noteitems::NoteItemsView::Title());
    // The rules name the right they need and this callback asks for it, always with the pair 2, 7;
    // the payments window asks with 2, 8.
    m_rules.SetPermission([](const QString& right) { return RequestAccessPermission(2, 7, right); });
    auto* layout = new QVBoxLayout(this);
    // Several lines can be marked together because F4 and F8 work on the whole selection. The
    // order of the captions is the one showRows fills.
    grdItens = makeGrid({u"CÓDIGO"_s, u"DESCRIÇÃO"_s, u"E/S"_s, u"PREÇO"_s, u"QTD"_s, u"UND"_s, u"TOTAL"_s, u"CST"_s, u"ICMS"_s, u"NCM"_s,
                         u"CRM"_s, u"EXECUTOR"_s},
                        QAbstractItemView::ExtendedSelection);
    grdItens->installEventFilter(this);
    layout->addWidget(grdItens, 1);
    layout->addWidget(new QLabel(noteitems::NoteItemsView::HelpLine()));
    resize(820, 400);
}

// Relabels the first seven columns in place and hides the rest. With twelve columns, indexes 7 to
// 11 (CST to EXECUTOR) disappear, but showRows still fills them, so the positions stay the same in
// both looks.
void TFrmItensdaNota::UseTouchCaptions()
{
    setWindowTitle(u"NOTE ITEMS"_s);
    grdItens->setHorizontalHeaderLabels({u"CODE"_s, u"DESCRIPTION"_s, u"I/O"_s, u"PRICE"_s, u"QTY"_s, u"UNT"_s, u"AMOUNT"_s});
    for (int c = 7; c < grdItens->columnCount(); ++c)
        grdItens->setColumnHidden(c, true);
    grdItens->setStyleSheet(u"font-size: 18px;"_s);
    // Added below the help line for use without a keyboard; it closes the window as Escape does.
    auto* back = new QPushButton(u"Back"_s, this);
    back->setMinimumHeight(50);
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    layout()->addWidget(back);
}

// Loads the note into the rules and draws it, returning the rules' own result to the caller.
int TFrmItensdaNota::Open(const QString& number, const QString& store, const QDateTime& date, int status)
{
    const int n = m_rules.Open(number, store, date, status);
    showRows();
    return n;
}

// Redraws the grid from the rows the rules hold, without querying anything itself. Row r of the
// grid is row r of the rules, and selectedRows relies on that when it hands row numbers back.
void TFrmItensdaNota::showRows()
{
    const QList<QSqlRecord>& rows = m_rules.rows();
    grdItens->clearContents();
    grdItens->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const QSqlRecord& i = rows.at(r);
        // Twelve values in the order of the captions. The quantity has a mask of its own instead
        // of the two-decimal one used for the amounts.
        const QStringList texts{i.value(u"codigopadrao"_s).toString(), i.value(u"DESPRD"_s).toString(), i.value(u"entsai"_s).toString(),
                                moneyText(i.value(u"PRCVEN"_s)), moneyText(i.value(u"Qtdped"_s), u"###,##0.###"),
                                i.value(u"Undped"_s).toString(), moneyText(i.value(u"PrecoTotal"_s)), i.value(u"SITTRIB"_s).toString(),
                                moneyText(i.value(u"Icms"_s)), i.value(u"NCM"_s).toString(), i.value(u"CRM"_s).toString(),
                                i.value(u"idExecutor"_s).toString()};
        for (int c = 0; c < texts.size(); ++c)
            grdItens->setItem(r, c, new QTableWidgetItem(texts.at(c)));
    }
}

// Qt lists here only the rows selected across all columns, in no promised order. Sorting gives the
// rules ascending numbers: marking row 5 and then row 2 returns 2, 5.
QList<int> TFrmItensdaNota::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex& i : grdItens->selectionModel()->selectedRows())
        rows << i.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool TFrmItensdaNota::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == grdItens && e->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(e)->key()) {
        case Qt::Key_F4:
            m_rules.ReturnSelected(selectedRows());
            return true;
        case Qt::Key_F8:
            // The rules call back for the new executor, and the dialog opened here supplies it.
            // Closing without OK, or with an empty code, returns nothing, which stands for no
            // choice.
            m_rules.ChangeExecutor(selectedRows(), [this](const QSqlRecord&) -> std::optional<QString> {
                TfrmTrocaExecutor d(m_nucleo, this);
                pickers::shower()(d);
                if (d.result() != QDialog::Accepted || d.chosenCode().isEmpty())
                    return std::nullopt;
                return d.chosenCode();
            });
            // Drawn again whatever the outcome, so the grid shows the rules' rows as they are
            // after the change.
            showRows();
            return true;
        case Qt::Key_Escape:
            reject();
            return true;
        default: break;
        }
    }
    return QDialog::eventFilter(watched, e);
}

// Opens the items window on one note. The receiver is held as a plain pointer, so it has to stay
// alive until the window closes; the customer's name only extends the title.
void ShowNoteItems(QWidget* parent, TNucleo& nucleo, const QString& user, const QString& number, const QString& store,
                   const QDateTime& date, int status, const QString& customerName, const QString& customerCode,
                   noteitems::ReturnReceiver* receiver)
{
    TFrmItensdaNota items(nucleo, user, parent);
    items.rules().SetReturnReceiver(receiver);
    items.rules().SetCustomerCode(customerCode);
    if (!customerName.isEmpty())
        items.setWindowTitle(noteitems::NoteItemsView::Title() + u" - "_s + customerName);
    // The receiver and customer code are set before the note is loaded, and the note is loaded
    // before the window is shown.
    items.Open(number, store, date, status);
    pickers::shower()(items);
}

// ---- payments

TfrmVerPagamentoNota::TfrmVerPagamentoNota(TNucleo& nucleo, QWidget* parent) : QDialog(parent), m_rules(nucleo)
{
    setObjectName(u"TfrmVerPagamentoNota"_s);
    setWindowTitle(u"WJX Quorvel"_s);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(notepayments::NotePaymentsView::Title());
    title->setStyleSheet(u"font-weight: bold;"_s);
    layout->addWidget(title);
    grdPagamentos = makeGrid({u"PAGAMENTO"_s, u"VALOR"_s, u"TROCO"_s, u"PARC."_s, u"PRAZO"_s}, QAbstractItemView::SingleSelection);
    grdCheques = makeGrid({u"CLIENTE"_s, u"PARC."_s, u"BANCO"_s, u"AGÊNCIA"_s, u"CONTA"_s, u"DOC."_s, u"VALOR"_s, u"VENC."_s},
                          QAbstractItemView::SingleSelection);
    grdCartoes = makeGrid({u"CLIENTE"_s, u"PARC."_s, u"CARTÃO"_s, u"COD.AUT."_s, u"LOTE"_s, u"VALOR"_s, u"VENC."_s},
                          QAbstractItemView::SingleSelection);
    for (QTableWidget* g : {grdPagamentos, grdCheques, grdCartoes}) {
        g->installEventFilter(this);
        layout->addWidget(g);
    }
    // The window starts with the cheque grid in view; showInstalments swaps the two according to
    // the payment line.
    grdCartoes->hide();
    layout->addWidget(new QLabel(u"F3 - Alterar Pagamento   ESC - Sair"_s));
    // Moving to another payment line makes the rules move there too, and their answer says which
    // grid suits its instalments.
    connect(grdPagamentos, &QTableWidget::currentCellChanged, this, [this](int row) { showInstalments(m_rules.MoveToLine(row)); });
    m_rules.requestPermission = [] { return RequestAccessPermission(2, 8, u"GeralAlterarPagamento"_s); };
    // Called by the rules when the payments are to be changed. Note that the discount comes before
    // the surcharge in this parameter list.
    m_rules.openPaymentForm = [this, &nucleo](const QString& number, const QString& store, const QDateTime& date, Money table,
                                              Money discount, Money surcharge, Money percent) {
        // the form shows the note's customer
        QString customer;
        // Only a note with Status 1 is matched; when there is none the customer stays empty and
        // the form is opened all the same.
        if (const auto r = db::fetchOne(nucleo.conexao().GetAdoConnection(),
                                        u"SELECT Codcli FROM Notven WHERE Numnfi = ? AND Codloj = ? AND Dtanfi = ? AND Status = 1"_s,
                                        {number, store, date}))
            customer = r->value(0).toString();
        // The note is filled with the surcharge before the discount, the reverse of the callback's
        // parameters. Both are Money, so exchanging them by mistake would still compile.
        return notedialogs::ShowPaymentFormOnNote(this, nucleo, {number, store, date, table, surcharge, discount}, customer, percent);
    };
    resize(640, 420);
}

// Ties the window to one document and loads its lines. SetDocument comes first because Open has no
// arguments and can only work on the document already set.
int TfrmVerPagamentoNota::Open(const QString& number, const QString& store, const QDateTime& date, Money tableValue,
                                Money surcharge, Money discount)
{
    m_rules.SetDocument(number, store, date, tableValue, surcharge, discount);
    const int n = m_rules.Open();
    showLines();
    return n;
}

void TfrmVerPagamentoNota::showLines()
{
    // Keeps setCurrentCell from loading the instalments through currentCellChanged; the explicit
    // call at the end does it once.
    const QSignalBlocker block(grdPagamentos);
    const RowSet& lines = m_rules.qrPagamentos();
    grdPagamentos->setRowCount(lines.count());
    for (int r = 0; r < lines.count(); ++r) {
        const QSqlRecord& l = lines.rows.at(r);
        const QStringList texts{l.value(u"DESCRI"_s).toString(), moneyText(l.value(u"VLRPAG"_s)), moneyText(l.value(u"TROCO"_s)),
                                l.value(u"QTDPRC"_s).toString(), l.value(u"NUMDIA"_s).toString()};
        for (int c = 0; c < texts.size(); ++c)
            grdPagamentos->setItem(r, c, new QTableWidgetItem(texts.at(c)));
    }
    // A negative current line means none, and max turns it into the first: -1 gives row 0, while 2
    // stays 2. With no payment lines the instalment grids are not touched.
    if (lines.count() > 0) {
        grdPagamentos->setCurrentCell(std::max(0, lines.current), 0);
        showInstalments(m_rules.MoveToLine(std::max(0, lines.current)));
    }
}

// Shows the grid that suits the payment and fills both from the same instalments. For a kind that
// is neither cheque nor card, the grid in view stays as it was.
void TfrmVerPagamentoNota::showInstalments(notepayments::Grid grid)
{
    if (grid == notepayments::Grid::Cheque) {
        grdCheques->show();
        grdCartoes->hide();
    } else if (grid == notepayments::Grid::Card) {
        grdCartoes->show();
        grdCheques->hide();
    }
    const RowSet& rows = m_rules.qrParcelas();
    const auto fill = [&rows](QTableWidget* g, const QStringList& fields) {
        g->setRowCount(rows.count());
        for (int r = 0; r < rows.count(); ++r)
            for (int c = 0; c < fields.size(); ++c) {
                // QSqlRecord gives an empty value for a field it does not have, so a column the
                // result lacks shows as blank.
                const QVariant v = rows.rows.at(r).value(fields.at(c));
                // Formats by field name: valparc as an amount, dtavct as day/month/year, anything
                // else as plain text. The comparison is case-sensitive, so the lists below must
                // spell these two exactly so.
                const QString text = fields.at(c) == u"valparc" ? moneyText(v)
                                     : fields.at(c) == u"dtavct" ? db::toDate(v).toString(u"dd/MM/yyyy"_s)
                                                                 : v.toString();
                g->setItem(r, c, new QTableWidgetItem(text));
            }
    };
    fill(grdCheques, {u"Nomcli"_s, u"numparc"_s, u"codban"_s, u"agencia"_s, u"conta"_s, u"numdoc"_s, u"valparc"_s, u"dtavct"_s});
    fill(grdCartoes, {u"Nomcli"_s, u"numparc"_s, u"NumCartao"_s, u"NumAutorizacao"_s, u"NumLote"_s, u"valparc"_s, u"dtavct"_s});
}

// The keys work from any of the three grids, since the focus may be in the instalments as well as
// in the payment lines.
bool TfrmVerPagamentoNota::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && (watched == grdPagamentos || watched == grdCheques || watched == grdCartoes)) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
        if (key == Qt::Key_F3) {
            // The system and user names are read from the session at the moment of the change. The
            // lines are redrawn only when the rules report that the payments changed.
            if (m_rules.ChangePayments(login::session().systemName, login::session().userName))
                showLines();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

// Opens the payments window on one note and returns after the shower is done with it. The amounts
// go in the order table value, surcharge, discount, as Open expects them.
void ShowNotePayments(QWidget* parent, TNucleo& nucleo, const QString& number, const QString& store, const QDateTime& date,
                      Money tableValue, Money surcharge, Money discount)
{
    TfrmVerPagamentoNota view(nucleo, parent);
    view.Open(number, store, date, tableValue, surcharge, discount);
    pickers::shower()(view);
}

// Sets the shared callbacks of the customer screens; calling it again replaces them. Until it has
// run, those screens have none of the views assigned here.
void InstallNoteViews(TNucleo& nucleo)
{
    customerui::NoteViews& views = customerui::noteViews();
    views.items = [&nucleo](QWidget* parent, const customerui::NoteKey& k) {
        // The user name is read when the window opens, not at installation, so it is that of the
        // current session. No return receiver is passed from here.
        ShowNoteItems(parent, nucleo, login::session().userName, k.number, k.store, k.date, k.status, k.customerName, k.customerCode);
    };
    // The origin is shared state, so it is set on each opening and before the payments window is
    // created.
    views.payments = [&nucleo](QWidget* parent, const customerui::NoteKey& k) {
        // the customer screens only look at the payments
        notepayments::PaymentScreenOrigin() = notepayments::Origin::CustomerScreens;
        ShowNotePayments(parent, nucleo, k.number, k.store, k.date, k.tableValue, k.surcharge, k.discount);
    };
    views.reprint = [&nucleo](QWidget* parent, const customerui::NoteKey& k) {
        // The store comes before the number here, while the two views above take the number first.
        // Both are strings, so a swap would go unnoticed by the compiler.
        notedialogs::ReprintCustomerPurchase(parent, nucleo, k.store, k.number, k.date, k.status, k.customerName);
    };
}
