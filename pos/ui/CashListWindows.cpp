/*
 * Shows the till's cash movements and its daily sales summary in two dialogs, and asks how a
 * receipt or report is to be printed. In the movement list the widgets hold what is typed, while a
 * rules object queries, checks, saves and reverses. m_rows mirrors the grid row by row, so the
 * current row's number finds the record to edit, reprint or reverse, and Refresh renews both
 * together. m_mode tells Save whether the open panel inserts or edits. The summary keeps no such
 * state: each run reads its fields and fills the grid again.
 */
#include "pos/ui/CashListWindows.h"

#include "backoffice/finance/TdmFinanceiro.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "pos/CashMovements.h"
#include "pos/TillPrintouts.h"
#include "pos/TillSettings.h"
#include "core/ui/FormKeys.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QDateEdit* dateBox(QWidget* parent, const QDate& d)
{
    auto* e = new QDateEdit(d, parent);
    e->setDisplayFormat(u"dd/MM/yyyy"_s);
    e->setCalendarPopup(true);
    return e;
}

// The item has no parent here; the grid takes ownership when it is set into a cell. Red marks
// reversed movements.
QTableWidgetItem* cell(const QString& text, bool red = false)
{
    auto* i = new QTableWidgetItem(text);
    if (red)
        i->setForeground(Qt::red);
    return i;
}

// Blanks around the number are ignored: " 42 " becomes "000042". Empty, negative or non-numeric
// text gives the caller's substitute. A number longer than six digits is not cut, so "1234567"
// stays as it is.
QString sixDigits(const QString& text, const QString& otherwise)
{
    bool ok = false;
    const qlonglong n = text.trimmed().toLongLong(&ok);
    return ok && n >= 0 ? QString::number(n).rightJustified(6, u'0') : otherwise;
}

} // namespace

namespace tillprintui {

int GetPrintType(QWidget* parent)
{
    TfrmSetupPrint d(TfrmSetupPrint::Till{}, PrintChoice::instance(), parent);
    // The dialog is shown through a replaceable function, and its outcome is read from its rules
    // afterwards, while the dialog still exists.
    pickers::shower()(d);
    return d.rules().result();
}

bool ReceiptPrintSetup(QWidget* parent)
{
    const int kind = TillSettings::instance().printType;
    // The shared choice starts from the workstation's configured kind each time, which also wipes
    // out a Cancelled left by an earlier dialog. The test after the dialog relies on that.
    PrintChoice::instance().kind = kind;
    TfrmSetupPrint d(kind, PrintChoice::instance(), parent);
    pickers::shower()(d);
    return PrintChoice::instance().kind != PrintChoice::Cancelled;
}

} // namespace tillprintui

// ---------------------------------------------------------------- the cash movement list

TfrmMovCaixaLoja::TfrmMovCaixaLoja(TNucleo& nucleo, TdmFinanceiro& finance, std::function<bool(int, int, const QString&)> requestAccess,
                                   QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_rules(nucleo, finance), m_requestAccess(std::move(requestAccess))
{
    // Lets the rules ask for the print kind without knowing this window. The callback holds this
    // window, of which m_rules is a member, so neither outlives the other.
    m_rules.confirmReceipt = [this] { return tillprintui::ReceiptPrintSetup(this); };
    setWindowTitle(u"LISTA DE MOVIMENTAÇÃO DE CAIXA"_s);
    // Amounts are written to the value box and parsed back with this same flag; using different
    // ones would misread the decimal separator.
    m_usFormat = nucleo.parametro().GetGeralPadraoConfigWin();
    const CashMovementListRules::Filter f = m_rules.DefaultFilter();
    auto* layout = new QVBoxLayout(this);
    auto* filters = new QHBoxLayout;
    dtInicio = dateBox(this, f.start);
    dtFim = dateBox(this, f.end);
    edtLoja = new QLineEdit(f.store, this);
    edtCaixa = new QLineEdit(f.till, this);
    edtContaDe = new QLineEdit(f.accountFrom, this);
    edtContaAte = new QLineEdit(f.accountTo, this);
    for (QLineEdit* e : {edtLoja, edtCaixa})
        e->setMaxLength(2);
    filters->addWidget(new QLabel(u"PERÍODO"_s, this));
    filters->addWidget(dtInicio);
    filters->addWidget(dtFim);
    filters->addWidget(new QLabel(u"LOJA"_s, this));
    filters->addWidget(edtLoja);
    filters->addWidget(new QLabel(u"CAIXA"_s, this));
    filters->addWidget(edtCaixa);
    filters->addWidget(new QLabel(u"CONTA"_s, this));
    filters->addWidget(edtContaDe);
    filters->addWidget(edtContaAte);
    btnImprimir = new QPushButton(u"&IMPRIMIR"_s, this);
    // An auto-default button in a QDialog is clicked by Enter, which in this window moves from
    // field to field. The other buttons are set the same way.
    btnImprimir->setAutoDefault(false);
    filters->addWidget(btnImprimir);
    btnFechar = new QPushButton(u"&FECHAR"_s, this);
    btnFechar->setAutoDefault(false);
    filters->addWidget(btnFechar);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
    layout->addLayout(filters);
    grid = new QTableWidget(0, 9, this);
    grid->setHorizontalHeaderLabels(
        {u"Doc."_s, u"Data"_s, u"Hora"_s, u"Mov"_s, u"Código"_s, u"Valor"_s, u"Descrição"_s, u"Responsavel"_s, u"Conta"_s});
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->installEventFilter(this);
    layout->addWidget(grid);
    layout->addWidget(new QLabel(u"INS - Incluir Sangria/Suprimento   F2 - Editar   F6 - Reimpressão   F9 - Estornar Lançamento"_s, this));

    pnlRegistro = new QGroupBox(u"REGISTRO DE MOVIMENTAÇÃO"_s, this);
    auto* form = new QFormLayout(pnlRegistro);
    auto* kind = new QHBoxLayout;
    rbSuprimento = new QRadioButton(u"(+) SUPRIMENTO"_s, pnlRegistro);
    rbRetirada = new QRadioButton(u"(--) RETIRADA"_s, pnlRegistro);
    rbRetirada->setChecked(true);
    kind->addWidget(rbSuprimento);
    kind->addWidget(rbRetirada);
    form->addRow(u"MOVIMENTAÇÃO"_s, kind);
    cmbOperacao = new QComboBox(pnlRegistro);
    // The name is shown and the code kept as the item's data, which is what Save reads and
    // EditCurrent searches for.
    for (const auto& [code, name] : m_rules.Operations())
        cmbOperacao->addItem(name, code);
    form->addRow(u"OPERAÇÃO"_s, cmbOperacao);
    cmbOperacao->installEventFilter(this);
    edtValor = new QLineEdit(pnlRegistro);
    edtValor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(u"VALOR"_s, edtValor);
    // the account's code box, then the chart of accounts beside it: Enter
    // walks from the value to the code, from the code to the list (which
    // it sets) and from the list on to the description
    edtConta = new QLineEdit(pnlRegistro);
    edtConta->setMaxLength(6);
    cmbConta = new QComboBox(pnlRegistro);
    // Item 0 is a blank with an empty code and means "no account". An index of -1 means something
    // else: an account that the chart does not list.
    cmbConta->addItem(QString(), QString());
    for (const auto& [code, name] : m_rules.Accounts())
        cmbConta->addItem(code + u" - "_s + name, code);
    auto* account = new QHBoxLayout;
    account->addWidget(edtConta);
    account->addWidget(cmbConta, 1);
    form->addRow(u"CONTA"_s, account);
    cmbConta->installEventFilter(this);
    edtDescricao = new QLineEdit(pnlRegistro);
    edtDescricao->setMaxLength(120);
    form->addRow(u"DESCRIÇÃO"_s, edtDescricao);
    chkRemessa = new QCheckBox(u"REMESSA"_s, pnlRegistro);
    form->addRow(u"TRANSFERÊNCIA"_s, chkRemessa);
    btnOK = new QPushButton(u"&OK"_s, pnlRegistro);
    btnSair = new QPushButton(u"&SAIR"_s, pnlRegistro);
    btnOK->setAutoDefault(false);
    btnSair->setAutoDefault(false);
    form->addRow(btnOK, btnSair);
    // The panel stays hidden until StartNew or EditCurrent opens it; several checks below use its
    // visibility to tell whether an entry is in progress.
    pnlRegistro->hide();
    layout->addWidget(pnlRegistro);

    connect(btnOK, &QPushButton::clicked, this, [this] { Save(); });
    connect(btnSair, &QPushButton::clicked, this, [this] {
        pnlRegistro->hide();
        m_mode = Mode::None;
    });
    // Enter in the code box: six digits (a non-number gives "000000"), that
    // account chosen and the focus on the list; leaving it: six digits (a
    // non-number clears it) and that account chosen
    const auto chooseAccount = [this] {
        const int at = cmbConta->findData(edtConta->text());
        // An unknown code, or a chart with nothing beyond the blank item, selects the blank.
        // Typing 12 has become "000012" by now, which is the form the item data is searched in.
        cmbConta->setCurrentIndex(cmbConta->count() > 1 && at >= 0 ? at : 0);
    };
    connect(edtConta, &QLineEdit::returnPressed, this, [this, chooseAccount] {
        edtConta->setText(sixDigits(edtConta->text(), u"000000"_s));
        chooseAccount();
        cmbConta->setFocus();
    });
    // Qt also emits this signal for Enter, after returnPressed. The second pass does no harm:
    // "abc" has already become "000000", which is a number and stays.
    connect(edtConta, &QLineEdit::editingFinished, this, [this, chooseAccount] {
        edtConta->setText(sixDigits(edtConta->text(), QString()));
        chooseAccount();
    });
    // The box's own slots decide where Enter leads, here to the list and not simply to the next
    // field.
    formkeys::keepOnEnter(edtConta);
    // the value is checked as it is left: Enter goes on only past a value
    // the drawer and the cap allow
    formkeys::keepOnEnter(edtValor);
    connect(edtValor, &QLineEdit::returnPressed, this, [this] {
        if (valueLeft())
            formkeys::focusNext(this);
    });
    // Enter is covered by the slot above; leaving by Tab or the mouse is caught as a focus-out
    // event in eventFilter.
    edtValor->installEventFilter(this);
    // the date, store and till fields take digits only
    for (QLineEdit* e : {edtLoja, edtCaixa})
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d*"_s), e));
    formkeys::EnterMovesOn(this);
    // An empty or non-numeric bound opens its end of the range: 000001 below and 999999 above.
    connect(edtContaDe, &QLineEdit::editingFinished, this, [this] { edtContaDe->setText(sixDigits(edtContaDe->text(), u"000001"_s)); });
    // The upper account is the last filter field, so Enter there also runs the query.
    connect(edtContaAte, &QLineEdit::returnPressed, this, [this] {
        edtContaAte->setText(sixDigits(edtContaAte->text(), u"999999"_s));
        Refresh();
    });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { Print(); });
    // Comes last because filter() reads the fields and Refresh fills the grid created above.
    Refresh();
}

CashMovementListRules::Filter TfrmMovCaixaLoja::filter() const
{
    CashMovementListRules::Filter f;
    f.start = dtInicio->date();
    f.end = dtFim->date();
    f.store = edtLoja->text().trimmed();
    f.till = edtCaixa->text().trimmed();
    f.accountFrom = edtContaDe->text().trimmed();
    f.accountTo = edtContaAte->text().trimmed();
    return f;
}

// Grid row i must stay record i of m_rows. Letting the grid sort itself would make edit, reprint
// and reversal act on the wrong movement.
void TfrmMovCaixaLoja::Refresh()
{
    m_rows = m_rules.List(filter());
    grid->setRowCount(int(m_rows.size()));
    for (int i = 0; i < m_rows.size(); ++i) {
        const QSqlRecord& r = m_rows.at(i);
        const bool reversed = r.value(u"Estornado"_s).toInt() != 0;
        const QStringList values{r.value(u"Numdoc"_s).toString(),
                                 r.value(u"Dtamov"_s).toDateTime().toString(u"dd/MM/yyyy"_s),
                                 r.value(u"Hormov"_s).toString(),
                                 r.value(u"Tipmov"_s).toString(),
                                 r.value(u"Codope"_s).toString(),
                                 Money::fromDb(r.value(u"Valor"_s)).format(u"###,###,##0.00"),
                                 r.value(u"Observacao"_s).toString(),
                                 r.value(u"Responsavel"_s).toString(),
                                 r.value(u"Conta"_s).toString()};
        // Setting an item deletes the one the cell held before, so repeated refreshes leave
        // nothing behind.
        for (int c = 0; c < values.size(); ++c)
            grid->setItem(i, c, cell(values.at(c), reversed));
    }
}

void TfrmMovCaixaLoja::StartNew()
{
    // When the rules refuse, neither the mode nor the panel is touched.
    if (!m_rules.StartNew())
        return;
    m_mode = Mode::Insert;
    // zero as the box takes it: in the workstation's decimal separator
    edtValor->setText(cashmoves::FormatAmount(Money(), m_usFormat));
    edtDescricao->setText(u"RETIRADA DE VALOR DO CAIXA"_s);
    edtConta->clear();
    cmbConta->setCurrentIndex(0);
    rbRetirada->setChecked(true);
    // Operation 001 is proposed when it is offered, otherwise the first of the list.
    const int cash = cmbOperacao->findData(u"001"_s);
    cmbOperacao->setCurrentIndex(cash >= 0 ? cash : 0);
    // EditCurrent disables these four, so a new movement after an edit has to enable them again.
    for (QWidget* w : std::initializer_list<QWidget*>{rbSuprimento, rbRetirada, edtValor, edtDescricao})
        w->setEnabled(true);
    pnlRegistro->show();
    edtValor->setFocus();
}

void TfrmMovCaixaLoja::EditCurrent()
{
    const int row = grid->currentRow();
    // The grid reports -1 when no row is current, as on an empty list; the key then does nothing.
    if (row < 0 || row >= m_rows.size())
        return;
    const QSqlRecord& r = m_rows.at(row);
    m_mode = Mode::Edit;
    (r.value(u"Tipmov"_s).toString() == u"E"_s ? rbSuprimento : rbRetirada)->setChecked(true);
    // an operation the panel does not offer shows none: saving asks for one
    // instead of writing the first of the list over it
    cmbOperacao->setCurrentIndex(cmbOperacao->findData(r.value(u"Codope"_s).toString()));
    edtValor->setText(cashmoves::FormatAmount(Money::fromDb(r.value(u"Valor"_s)), m_usFormat));
    edtDescricao->setText(r.value(u"Observacao"_s).toString());
    // an account no longer in the chart shows in the code box with none of
    // the list chosen: "&OK" asks for one instead of clearing it
    const QString account = r.value(u"Conta"_s).toString().trimmed();
    const int listed = cmbConta->findData(account);
    // A movement without an account gets the blank item; a code missing from the chart gets -1, so
    // Save can tell the two apart.
    cmbConta->setCurrentIndex(listed >= 0 ? listed : account.isEmpty() ? 0 : -1);
    // Setting the text from code does not emit editingFinished, so chooseAccount does not run here
    // and the -1 survives.
    edtConta->setText(account);
    chkRemessa->setChecked(r.value(u"RemessaParaCentral"_s).toInt() != 0);
    // only the operation, the account and the remittance change
    for (QWidget* w : std::initializer_list<QWidget*>{rbSuprimento, rbRetirada, edtValor, edtDescricao})
        w->setEnabled(false);
    pnlRegistro->show();
    cmbOperacao->setFocus();
}

void TfrmMovCaixaLoja::Reprint()
{
    const int row = grid->currentRow();
    if (row < 0 || row >= m_rows.size())
        return;
    if (!prompts::confirm(u"Confirma a Reimpressão deste Documento?"_s, u"Marlune"_s, false))
        return;
    // The kind of print is settled before the receipt is produced; cancelling here prints nothing.
    if (!tillprintui::ReceiptPrintSetup(this))
        return;
    m_rules.PrintReceipt(m_rows.at(row).value(u"Numdoc"_s).toString());
}

void TfrmMovCaixaLoja::ReverseCurrent()
{
    const int row = grid->currentRow();
    if (row < 0 || row >= m_rows.size())
        return;
    // An empty result means that nothing was reversed, and the list stays as it is. The access
    // request is handed on for the rules to use.
    if (!m_rules.Reverse(m_rows.at(row), m_requestAccess).isEmpty())
        Refresh();
}

// Tells whether the focus may go on from the value box. Enter and the focus-out filter both come
// through here, so the two ways of leaving apply the same checks.
bool TfrmMovCaixaLoja::valueLeft()
{
    // an edit keeps the value registered: nothing to check
    if (m_mode != Mode::Insert || !pnlRegistro->isVisible())
        return true;
    const std::optional<Money> value = cashmoves::ParseAmount(edtValor->text(), m_usFormat);
    // Text that does not parse and negative amounts stop here; zero passes and is left to
    // CheckValue. The amount is dereferenced just in the branch where it exists.
    bool accepted = value && !value->isNegative();
    if (!accepted)
        prompts::warning(WrongValueText());
    else
        accepted = m_rules.CheckValue(rbSuprimento->isChecked(), *value);
    // refused: the value again, selected, so what is typed replaces it
    if (!accepted)
        formkeys::focusField(edtValor);
    return accepted;
}

QString TfrmMovCaixaLoja::WrongValueText()
{
    return u"VALOR ERRADO\r\n\r\nO VALOR DIGITADO É INVÁLIDO PARA ESTE CAMPO\r\nPOR FAVOR CORRIGA O MESMO, PARA CONCLUIR A "
           "\r\nOPERAÇÃO, OU CANCELE-A.\r\n\r\nEM CASO DE DÚVIDA CONTATE O SUPORTE TÉCNICO."_s;
}

void TfrmMovCaixaLoja::Save()
{
    CashMovementListRules::Entry e;
    e.supply = rbSuprimento->isChecked();
    // With no operation chosen the data is empty, and that empty code is what the rules receive.
    e.operation = cmbOperacao->currentData().toString();
    // At index -1 the code comes from the box, so the rules see the unlisted account, say
    // "000123", instead of a blank that would clear it.
    e.account = cmbConta->currentIndex() >= 0 ? cmbConta->currentData().toString() : edtConta->text().trimmed();
    // refused for an account outside the chart: the list is where one is chosen
    const auto toAccountList = [&] {
        if (!e.operation.isEmpty() && !e.account.isEmpty() && cmbConta->findData(e.account) < 0)
            cmbConta->setFocus();
    };
    e.description = edtDescricao->text();
    e.remittance = chkRemessa->isChecked();
    if (m_mode == Mode::Insert) {
        // Checked again here because the focus-out filter lets the value go unchecked when the
        // focus moves to "&OK".
        const std::optional<Money> value = cashmoves::ParseAmount(edtValor->text(), m_usFormat);
        if (!value || value->isNegative()) {
            prompts::warning(WrongValueText());
            formkeys::focusField(edtValor);
            return;
        }
        e.value = *value;
        // Returns the new document's number, or an empty string when refused. In that case the
        // panel stays open with what was typed, so it can be corrected and saved again.
        const QString number = m_rules.Insert(e);
        if (number.isEmpty()) {
            toAccountList();
            return;
        }
        Refresh();
        // The rows are new after the refresh, so the movement is found by its number. If the
        // filters exclude it, no row is selected.
        for (int i = 0; i < m_rows.size(); ++i)
            if (m_rows.at(i).value(u"Numdoc"_s).toString() == number)
                grid->selectRow(i);
    } else if (m_mode == Mode::Edit) {
        const int row = grid->currentRow();
        if (row < 0 || row >= m_rows.size())
            return;
        // The entry's value is left unset in an edit, since the amount box is disabled and not
        // read.
        if (!m_rules.Edit(m_rows.at(row), e)) {
            toAccountList();
            return;
        }
        Refresh();
    }
    // Refusals have returned above, so this ends a successful entry. The mode is cleared before
    // hiding, so a focus-out raised by the hiding finds no insertion to check.
    m_mode = Mode::None;
    pnlRegistro->hide();
}

void TfrmMovCaixaLoja::ExportTo(const QString& folder)
{
    // The file name is fixed, so a second export to the same folder goes to the same path. The
    // workbook is then opened in the program the system has set for it.
    const QString path = QDir(folder).filePath(u"LISTA DE MOVIMENTAÇÃO DE CAIXA.xlsx"_s);
    m_rules.Export(path, filter(), m_rows);
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void TfrmMovCaixaLoja::Print()
{
    const int kind = tillprintui::GetPrintType(this);
    if (kind == PrintChoice::Cancelled)
        return;
    const CashMovementListRules::Filter f = filter();
    // Kind 2 writes a workbook to a folder; the remaining kinds go to the printed report, which
    // takes the account range and the period.
    if (kind == 2) {
        const QString folder = QFileDialog::getExistingDirectory(this, u"LISTA DE MOVIMENTAÇÃO DE CAIXA"_s);
        // An empty name means that the folder window was cancelled.
        if (!folder.isEmpty())
            ExportTo(folder);
        return;
    }
    tillprint::PrintCashExpensesReport(m_nucleo, f.accountFrom, f.accountTo, f.start, f.end);
}

void TfrmMovCaixaLoja::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // the list opens on a new movement (without an open shift it says why
    // and shows the list)
    if (!m_shown) {
        // Set before StartNew, which may show a message, so another show event cannot start a
        // second entry. Hiding and showing the window later does not start one either.
        m_shown = true;
        StartNew();
    }
}

bool TfrmMovCaixaLoja::eventFilter(QObject* watched, QEvent* e)
{
    // the value left by Tab or the mouse is checked as Enter checks it; for
    // "&OK" (which checks it itself) and "&SAIR" it is not
    if (watched == edtValor && e->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        // By the time the box receives its focus-out, Qt already reports the widget that takes
        // over, so this is the destination.
        QWidget* to = QApplication::focusWidget();
        // a refused value has the focus back already: the box's own leaving
        // (which would drop its selection) is over
        if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason) && to != btnOK
            && to != btnSair)
            return !valueLeft();
        // Other reasons, such as a popup, another window or focus set by code, pass unchecked, so
        // switching windows brings up no warning.
        return false;
    }
    // leaving the operation or the account list (by the keyboard or the
    // mouse, not for a popup or another window) with no operation chosen
    if ((watched == cmbOperacao || watched == cmbConta) && e->type() == QEvent::FocusOut && pnlRegistro->isVisible()
        && cmbOperacao->currentIndex() < 0) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason) {
            prompts::warning(u"Você Precisa Selecionar uma Operação Válida"_s);
            // The focus goes back to the operation even when it was the account list that was
            // left.
            cmbOperacao->setFocus();
        }
        // The event still reaches the combo box, which needs it to finish its own focus handling.
        return false;
    }
    // The function keys act while the grid has the focus. Returning true keeps the grid from
    // handling the same key again.
    if (watched == grid && e->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(e)->key()) {
        case Qt::Key_Insert:
            StartNew();
            return true;
        case Qt::Key_F2:
            EditCurrent();
            return true;
        case Qt::Key_F6:
            Reprint();
            return true;
        case Qt::Key_F9:
            ReverseCurrent();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, e);
}

// ---------------------------------------------------------------- the daily cash summary

TfrmResumoCaixaDia::TfrmResumoCaixaDia(TNucleo& nucleo, const QString& systemName, QWidget* parent) : QDialog(parent), m_nucleo(nucleo)
{
    setWindowTitle(u"RESUMO DIÁRIO DE VENDAS"_s);
    auto* layout = new QVBoxLayout(this);
    auto* filters = new QHBoxLayout;
    // Both ends of the period start at the server's date, so a wrong workstation clock does not
    // shift the summary.
    const QDate today = nucleo.GetServerDate();
    dtInicio = dateBox(this, today);
    dtFim = dateBox(this, today);
    edtLoja = new QLineEdit(nucleo.parametro().GetIdEstoqueAcabado(), this);
    // For this one system name the till starts blank; elsewhere it starts as the workstation's
    // own.
    edtCaixa = new QLineEdit(systemName == u"WJX"_s ? QString() : nucleo.parametro().GetCaixa(), this);
    edtOperador = new QLineEdit(this);
    edtCaixa->setObjectName(u"edtCaixa"_s);
    lblOperador = new QLabel(this);
    filters->addWidget(new QLabel(u"PERÍODO"_s, this));
    filters->addWidget(dtInicio);
    filters->addWidget(dtFim);
    filters->addWidget(new QLabel(u"Loja"_s, this));
    filters->addWidget(edtLoja);
    filters->addWidget(new QLabel(u"Caixa"_s, this));
    filters->addWidget(edtCaixa);
    filters->addWidget(new QLabel(u"OPERADOR"_s, this));
    filters->addWidget(edtOperador);
    filters->addWidget(lblOperador);
    layout->addLayout(filters);
    grid = new QTableWidget(0, 3, this);
    grid->setHorizontalHeaderLabels({u"DATA"_s, u"QTD"_s, u"TOTAL"_s});
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(grid);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(u"&OK"_s, this);
    auto* print = new QPushButton(u"&IMPRIMIR"_s, this);
    auto* close = new QPushButton(u"&FECHAR"_s, this);
    for (QPushButton* b : {ok, print, close}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { Run(); });
    connect(print, &QPushButton::clicked, this, [this] { Print(); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // Enter and Esc in these fields are taken over by eventFilter; the buttons are left out and
    // keep Qt's own handling.
    for (QWidget* w : std::initializer_list<QWidget*>{dtInicio, dtFim, edtLoja, edtCaixa, edtOperador, grid})
        w->installEventFilter(this);
    // Needs the fields and the grid in place, so it ends the constructor; the window opens with
    // today's figures.
    Run();
}

// Every run ends here, so a new period can be typed at once over the selected text. A refused
// period and Enter in the grid lead here too.
void TfrmResumoCaixaDia::selectStart()
{
    dtInicio->setFocus();
    dtInicio->selectAll();
}

// Gives Enter a fixed round: start date, end date, store, till, then the query, which returns the
// focus to the start date. Enter and Esc are swallowed in each watched field; otherwise the dialog
// would act on them as well.
bool TfrmResumoCaixaDia::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, e);
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Escape) {
        // the operator's code keeps Esc; the other fields and the grid close
        if (watched != edtOperador)
            accept();
        return true;
    }
    // Qt has separate codes for the main Enter key and the one on the number pad.
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return QDialog::eventFilter(watched, e);
    if (watched == dtInicio || watched == edtLoja) {
        focusNextChild();
    } else if (watched == dtFim) {
        // the period is checked here only: "&OK" runs it as typed
        if (dtFim->date() < dtInicio->date()) {
            prompts::warning(u"PERÍODO INVÁLIDO!!!\r\n\r\nDATA INICAL MAIOR QUE A DATA FINAL\r\nPOR FAVOR AJUSTE A MESMA."_s);
            selectStart();
        } else {
            focusNextChild();
        }
    } else if (watched == edtCaixa) {
        Run();
    } else if (watched == edtOperador) {
        leaveOperator();
    } else if (watched == grid) {
        selectStart();
    }
    return true;
}

// Runs on Enter in the operator field. The focus moves on after a code that is found, and stays in
// the field for an empty, malformed or unknown one.
void TfrmResumoCaixaDia::leaveOperator()
{
    const QString typed = edtOperador->text().trimmed();
    if (typed.isEmpty()) {
        lblOperador->clear();
        return;
    }
    bool ok = false;
    const qlonglong n = typed.toLongLong(&ok);
    if (!ok || n < 0) {
        prompts::warning(u"CÓDIGO INVÁLIDO!!!"_s);
        return;
    }
    // Padded before the query because the codes are compared as text: 7 has to be looked up as
    // "00007". The field keeps the padded form, which Run and Print then read.
    edtOperador->setText(QString::number(n).rightJustified(5, u'0'));
    const QVariant name = db::scalar(m_nucleo.conexao().GetAdoConnection(), u"SELECT Nomabv FROM tbFuncionarios WHERE Codfun = ?"_s,
                                     {edtOperador->text()});
    // An invalid value means that no employee was returned; the old name is cleared so it does not
    // stand beside a code it does not belong to.
    if (!name.isValid()) {
        lblOperador->clear();
        prompts::warning(u"CÓDIGO NÃO LOCALIZADO!!!"_s);
        return;
    }
    lblOperador->setText(name.toString());
    focusNextChild();
}

void TfrmResumoCaixaDia::Run()
{
    {
        // The inner block ends the notice's lifetime right after the query, before the grid is
        // filled and the focus moves.
        prompts::WaitNotice wait(u"Aguarde..."_s);
        m_rows = dailysummary::Summary(m_nucleo, dtInicio->date(), dtFim->date(), edtLoja->text().trimmed(), edtCaixa->text().trimmed(),
                                       edtOperador->text().trimmed());
    }
    grid->setRowCount(int(m_rows.size()));
    for (int i = 0; i < m_rows.size(); ++i) {
        grid->setItem(i, 0, cell(m_rows.at(i).date.toString(u"dd/MM/yyyy"_s)));
        grid->setItem(i, 1, cell(QString::number(m_rows.at(i).count)));
        grid->setItem(i, 2, cell(m_rows.at(i).total.format(u"###,###,##0.00")));
    }
    selectStart();
}

void TfrmResumoCaixaDia::Print()
{
    // Works from the fields as they stand and not from m_rows, so a filter changed since the last
    // run counts here. The operator's name is the label's text, which leaveOperator fills. The
    // workstation's setting chooses between 80 and 40.
    tillprint::PrintDailyCashSummary(m_nucleo, edtLoja->text().trimmed(), edtCaixa->text().trimmed(), edtOperador->text().trimmed(),
                                     m_nucleo.parametro().GetCheckoutColuna() ? 80 : 40, dtFim->date(), dtInicio->date(),
                                     lblOperador->text());
}
