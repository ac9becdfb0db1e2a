/*
 * Runs two keyboard-driven registers, the chart of accounts and the history texts of cash entries,
 * with their entry forms and filters, an account picker and a cash report dialog. A key on a
 * list's grid goes through eventFilter to command, which opens a dialog or changes data and then
 * calls Refresh. Refresh rereads m_rows, redraws the grid and puts the cursor on the code in the
 * state's relocate, so that field has to be set first. Forms and filters get the list state by
 * reference; filters write to it only on OK. The picker hands its choice back through
 * TdmFinanceiro.
 */
#include "backoffice/finance/cashbook/ui/ChartWindows.h"

#include "backoffice/finance/TdmFinanceiro.h"
#include "backoffice/finance/cashbook/CashBookPrintouts.h"
#include "backoffice/finance/cashbook/ui/CashBookWidgets.h"
#include "backoffice/finance/ui/FinanceWidgets.h"
#include "backoffice/finance/cashbook/ui/CashBookWindows.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tmsn.h"
#include "core/Tparametro.h"
#include "core/ui/FormKeys.h"
#include "core/ui/InputBoxes.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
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
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Strips the separators an input mask leaves in the text: "1.10.2" gives "1102". A text without
// digits gives an empty string.
QString digitsOf(const QString& text)
{
    QString out;
    for (const QChar c : text)
        if (c.isDigit())
            out += c;
    return out;
}

// Puts the grid's cursor on the row whose first-key column holds the code.
void relocate(QTableWidget* grid, int column, const QString& code)
{
    // The match is on the text shown in the cell, so the column passed must display the bare code
    // and not a formatted form of it. The first match wins.
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, column) && grid->item(r, column)->text() == code) {
            grid->setCurrentCell(r, 0);
            return;
        }
    // Reached when the code is empty or no longer listed, for example filtered out. A freshly
    // refilled grid has no current cell, so the cursor goes to the first row; an empty grid is
    // left without one.
    if (grid->rowCount() > 0 && grid->currentRow() < 0)
        grid->setCurrentCell(0, 0);
}

} // namespace

// ================================================================ chart of accounts

TfrmListaPlanoContas::TfrmListaPlanoContas(TNucleo& nucleo, TdmFinanceiro& finance, const cashbook::Session& session, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_finance(finance), m_chart(nucleo, session.system, session.user),
      m_state(chartaccounts::ListState::instance())
{
    setObjectName(u"TfrmListaPlanoContas"_s);
    setWindowTitle(Tmsn::defaultCaption());
    const cbui::ListParts p = cbui::BuildList(
        this, nucleo, u"PLANO DE CONTAS"_s,
        {u"Conta"_s, u"Reduzido"_s, u"Descrição"_s, u"Grau"_s, u"Tipo"_s, QString()},
        u"INS - Inserir   DEL - Excluir   F2 - Editar   F3 - Gerar Relatório   F5 - Pesquisa"_s);
    lblTitulo = p.title;
    grid = p.grid;
    lblFiltro = p.filter;
    connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &TfrmListaPlanoContas::sortBy);
}

// A window can be shown more than once, for instance after being minimised or hidden, so the reset
// and the first load are guarded by m_shown. Later shows keep the filter, the order and the
// cursor.
void TfrmListaPlanoContas::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    m_state.resetFilter();
    m_sorted = 0;
    cbui::ShowFilter(lblFiltro, false);
    Refresh();
}

// Grid row r and m_rows.at(r) must stand for the same account, since the commands look up the
// record by the grid's row number. Both are therefore replaced here together, and nothing else
// should reorder the grid.
void TfrmListaPlanoContas::Refresh()
{
    prompts::WaitNotice wait(u"Aguarde..."_s);
    m_rows = m_chart.Refresh(m_state);
    // Going through zero rows drops the old cells and the current cell, which lets relocate tell
    // that the cursor still has to be placed.
    grid->setRowCount(0);
    grid->setRowCount(int(m_rows.size()));
    for (int r = 0; r < m_rows.size(); ++r) {
        const QSqlRecord& row = m_rows.at(r);
        const QString number = row.value(u"Conta"_s).toString();
        grid->setItem(r, 0, cbui::Cell(chartaccounts::MaskedNumber(number)));
        grid->setItem(r, 1, cbui::Cell(row.value(u"Codigo"_s).toString()));
        // the description indented by the number's digits, the first level in red
        const int n = int(number.size());
        // Worked through: a 1-digit number gets no indent, 2 digits get 2 spaces, 3 get 3, 4 or 5
        // get 4, 6 or 7 get 5 and longer ones 6. So "11010" is drawn four spaces in and a
        // ten-digit account six.
        const int indent = n <= 1 ? 0 : n == 2 ? 2 : n == 3 ? 3 : n <= 5 ? 4 : n <= 7 ? 5 : 6;
        grid->setItem(r, 2, cbui::Cell(QString(indent, u' ') + row.value(u"Descricao"_s).toString(), false, n <= 1 ? Qt::red : Qt::black));
        grid->setItem(r, 3, cbui::Cell(row.value(u"Grau"_s).toString()));
        grid->setItem(r, 4, cbui::Cell(row.value(u"Tipo"_s).toString()));
        grid->setItem(r, 5, cbui::Cell(row.value(u"CD"_s).toString()));
    }
    cbui::ColourTitles(grid, m_sorted);
    // Column 1 shows the unmasked Codigo, the value kept in relocate; column 0 holds the masked
    // number and would not match it.
    relocate(grid, 1, m_state.relocate);
}

// The bounds check covers an empty grid, whose current row is -1. The empty result then makes
// relocate fall back to the first row.
QString TfrmListaPlanoContas::currentCode() const
{
    const int r = grid->currentRow();
    return r >= 0 && r < m_rows.size() ? m_rows.at(r).value(u"Codigo"_s).toString() : QString();
}

void TfrmListaPlanoContas::sortBy(int column)
{
    using O = chartaccounts::ListState::Order;
    // Only number, code and description have an order to sort by; a click on the titles for grade,
    // type or C/D changes nothing.
    if (column > 2)
        return;
    m_state.order = column == 0 ? O::Number : column == 1 ? O::Code : O::Description;
    m_sorted = column;
    // Read before Refresh, while the grid and m_rows still hold the old order. The cursor thus
    // follows the account to its new place instead of staying on the same row number.
    m_state.relocate = currentCode();
    Refresh();
}

void TfrmListaPlanoContas::openEntry(int mode)
{
    const int r = grid->currentRow();
    // An insert works on an empty list as well, whereas edit and copy need a record under the
    // cursor and quietly do nothing without one.
    if (mode != TfrmPlanoContas::Insert && (r < 0 || r >= m_rows.size()))
        return;
    TfrmPlanoContas form(m_chart, m_state, TfrmPlanoContas::Mode(mode), mode == TfrmPlanoContas::Insert ? QSqlRecord() : m_rows.at(r), this);
    // The form lives on the stack, so this relies on show returning only after the dialog has
    // closed. The callers also count on that when they refresh straight afterwards.
    finui::show(form);
}

void TfrmListaPlanoContas::command(int key)
{
    switch (key) {
    case Qt::Key_Insert:
    case Qt::Key_F2:
    case Qt::Key_F10:
        // the cursor stays on the row it was on
        openEntry(key == Qt::Key_Insert ? TfrmPlanoContas::Insert : key == Qt::Key_F2 ? TfrmPlanoContas::Edit : TfrmPlanoContas::Copy);
        m_state.relocate = currentCode();
        Refresh();
        break;
    case Qt::Key_Delete: {
        const int r = grid->currentRow();
        if (r < 0 || r >= m_rows.size())
            return;
        if (!prompts::confirm(u"Deseja Realmente Remover Esta Conta ?"_s, u"Confirmar"_s, false))
            return;
        const QSqlRecord row = m_rows.at(r);
        // Taken from the code before the deletion, because that code will be gone from the reread
        // list and could not be found by relocate.
        m_state.relocate = chartaccounts::CodeBelow(row.value(u"Codigo"_s).toString());
        m_chart.Delete(row.value(u"Codigo"_s).toString(), row.value(u"Conta"_s).toString(), row.value(u"Descricao"_s).toString());
        Refresh();
        break;
    }
    case Qt::Key_F3: {
        m_state.relocate = currentCode();
        // Prints the rows already held in m_rows, so the report follows the filter and order of
        // the list on screen; there is no query of its own here.
        pickers::PreviewOnChosenPrinter(
            chartaccounts::ChartOfAccounts::Printout(m_rows, m_nucleo.parametro().GetCompanyRazsoc(), QDateTime::currentDateTime()),
            u"TfrmrelPlanoContas"_s, this);
        Refresh();
        break;
    }
    case Qt::Key_F5: {
        m_finance.ShowChartAccountPicker();
        // The picker dialog empties the selected code when it is built, so an empty code here
        // means it was left without a choice. The cursor then stays where it was.
        const QString picked = m_finance.GetSelectedChartAccountCode();
        m_state.relocate = picked.isEmpty() ? currentCode() : picked;
        Refresh();
        break;
    }
    case Qt::Key_F6: {
        TfrmFiltroPlanoContas filter(m_state, this);
        // The dialog is read after it has closed: its check boxes still hold their final state
        // while the object is in scope. On cancel the label keeps its former look, as the filter
        // has not changed either.
        finui::show(filter);
        // the account-number range alone does not light the label
        if (filter.result() == QDialog::Accepted)
            cbui::ShowFilter(lblFiltro, filter.chkCodigo->isChecked() || filter.chkDescricao->isChecked());
        Refresh();
        break;
    }
    case Qt::Key_Escape:
        close();
        break;
    default:
        break;
    }
}

// Keys are taken only from the grid. A handled key is swallowed by returning true, so the table
// does not act on it as well; a result of 0 lets the event go its normal way. F6, F10 and Escape
// work although the hint line does not name them.
bool TfrmListaPlanoContas::eventFilter(QObject* watched, QEvent* e)
{
    if (const int k = watched == grid ? cbui::CommandKey(e, {Qt::Key_Insert, Qt::Key_Delete, Qt::Key_F2, Qt::Key_F3, Qt::Key_F5, Qt::Key_F6,
                                                             Qt::Key_F10, Qt::Key_Escape})
                                      : 0) {
        command(k);
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

TfrmPlanoContas::TfrmPlanoContas(chartaccounts::ChartOfAccounts& chart, chartaccounts::ListState& state, Mode mode, const QSqlRecord& current,
                                 QWidget* parent)
    : QDialog(parent), m_chart(chart), m_state(state), m_mode(mode)
{
    setObjectName(u"TfrmPlanoContas"_s);
    setWindowTitle(u"CADASTRO DE CONTA"_s);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    lblCodigo = new QLabel;
    edConta = new QLineEdit;
    edConta->setObjectName(u"edConta"_s);
    edConta->setInputMask(u"9.99.99.99.99999;_"_s);
    lblGrau = new QLabel;
    lblTipo = new QLabel;
    edCD = finui::upperBox(1);
    edCD->setObjectName(u"edCD"_s);
    // The pattern also matches an empty box, so the validator alone does not force a nature;
    // refusedBlank does that. Small letters are accepted here and Save turns them into capitals.
    edCD->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[CDcd]?"_s), edCD));
    edDescricao = finui::upperBox(200);
    edDescricao->setObjectName(u"edDescricao"_s);
    form->addRow(u"CÓDIGO"_s, lblCodigo);
    form->addRow(u"CONTA"_s, edConta);
    form->addRow(u"GRAU"_s, lblGrau);
    form->addRow(u"TIPO"_s, lblTipo);
    form->addRow(u"C/D"_s, edCD);
    form->addRow(u"DESCRIÇÃO"_s, edDescricao);
    layout->addLayout(form);
    std::tie(btnSalvar, btnSair) = cbui::Buttons(layout, u"&Salvar"_s, u"&Sai&r"_s);
    connect(btnSalvar, &QPushButton::clicked, this, &TfrmPlanoContas::Save);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
    // These filters are what brings FocusOut to eventFilter; a new field that needs checking on
    // leaving has to be added here and there.
    for (QWidget* w : {static_cast<QWidget*>(edConta), static_cast<QWidget*>(edCD), static_cast<QWidget*>(edDescricao)})
        w->installEventFilter(this);
    formkeys::EnterMovesOn(this);

    if (mode == Insert) {
        // For an insert this code is only shown. Save does not pass it on to Insert, so the label
        // is no promise of the code finally given.
        lblCodigo->setText(m_chart.NextCode());
        edConta->setText(chartaccounts::NextNumberProposal(m_state.lastNumber));
        edCD->setText(m_state.lastNature);
    } else {
        lblCodigo->setText(current.value(u"Codigo"_s).toString());
        edConta->setText(current.value(u"Conta"_s).toString());
        edCD->setText(current.value(u"CD"_s).toString());
        edDescricao->setText(current.value(u"Descricao"_s).toString());
    }
    const chartaccounts::Level level = chartaccounts::LevelOf(digits());
    // An insert has no stored grade and type yet, so they are worked out from the proposed number.
    // Otherwise the stored values are shown until CheckNumber next passes and replaces them with
    // those of the typed number.
    lblGrau->setText(mode == Insert ? level.grade : current.value(u"Grau"_s).toString());
    lblTipo->setText(chartaccounts::TypeCaption(mode == Insert ? level.type : current.value(u"Tipo"_s).toString()));
    edConta->setFocus();
}

QString TfrmPlanoContas::digits() const { return digitsOf(edConta->text()); }

// Runs when the number box loses the focus and again from Save. It returns false after warning and
// taking the focus back; on success it also brings the grade and type labels in line with the
// number.
bool TfrmPlanoContas::CheckNumber()
{
    const std::optional<QSqlRecord> found = m_chart.FindByNumber(digits());
    // A match under the form's own code is not a duplicate, or an edit could not keep its number.
    // With 000015 on the label, a number found under 000012 is refused and one found under 000015
    // passes.
    if (found && found->value(u"Codigo"_s).toString() != lblCodigo->text()) {
        prompts::warning(chartaccounts::DuplicateNumberWarning(*found), Tmsn::defaultCaption());
        edConta->setFocus();
        return false;
    }
    const chartaccounts::Level level = chartaccounts::LevelOf(digits());
    lblGrau->setText(level.grade);
    lblTipo->setText(chartaccounts::TypeCaption(level.type));
    return true;
}

// Returns true when the box was refused, which is the opposite sense to CheckNumber. A description
// of spaces alone counts as blank; a box other than these two is never refused.
bool TfrmPlanoContas::refusedBlank(QLineEdit* box)
{
    QString text;
    if (box == edCD && edCD->text().isEmpty())
        text = u"Você Precisa informar a Natureza desta conta:\r\n\r\n(C)redora\r\n(D)evedora\r\n"_s;
    else if (box == edDescricao && edDescricao->text().trimmed().isEmpty())
        text = cbui::kBlankField;
    else
        return false;
    // (the box the focus was going to does not refuse in turn)
    m_refusing = true;
    prompts::cancelBox(Prompt::Icon::Warning, text, Tmsn::defaultCaption());
    box->setFocus();
    // Lowered only after the focus is back: both the message box and setFocus make another field
    // lose the focus, and eventFilter would otherwise open a second message for it.
    m_refusing = false;
    return true;
}

// Checks a field as the user leaves it. The event is still passed on afterwards, because the line
// edit needs its own FocusOut. Nothing is checked while the form is hidden, so building or closing
// it raises no message.
bool TfrmPlanoContas::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusOut && isVisible() && !m_refusing) {
        if (watched == edConta)
            CheckNumber();
        else if ((watched == edCD || watched == edDescricao) && focusWidget() != btnSair)
            refusedBlank(static_cast<QLineEdit*>(watched));
    }
    return QDialog::eventFilter(watched, e);
}

void TfrmPlanoContas::Save()
{
    // The checks are repeated because a field that was never entered has had no FocusOut: in an
    // insert the description starts blank and Save can be clicked straight from the number. The
    // short circuit stops at the first refusal, so one message appears at a time.
    if (!CheckNumber() || refusedBlank(edCD) || refusedBlank(edDescricao))
        return;
    const QString nature = edCD->text().toUpper();
    // Only Edit rewrites the account under its code. Insert and Copy both add a new one, a copy
    // differing just in having its boxes filled from the chosen row.
    if (m_mode == Edit)
        m_chart.Update(lblCodigo->text(), digits(), nature, edDescricao->text());
    else
        m_chart.Insert(digits(), nature, edDescricao->text(), m_state);
    accept();
}

TfrmFiltroPlanoContas::TfrmFiltroPlanoContas(chartaccounts::ListState& state, QWidget* parent) : QDialog(parent), m_state(state)
{
    setObjectName(u"TfrmFiltroPlanoContas"_s);
    setWindowTitle(u"FILTRO CONTAS"_s);
    auto* layout = new QVBoxLayout(this);
    auto* kinds = new QGroupBox(u"TIPO"_s);
    kinds->setLayout(new QHBoxLayout);
    layout->addWidget(kinds);
    auto* gCode = new QGroupBox(u"CÓDIGO REDUZIDO"_s);
    auto* gNumber = new QGroupBox(u"CÓDIGO CONTÁBIL"_s);
    auto* gText = new QGroupBox(u"DESCRIÇÃO"_s);
    edCodigoDe = new QLineEdit;
    edCodigoAte = new QLineEdit;
    for (QLineEdit* e : {edCodigoDe, edCodigoAte})
        e->setInputMask(u"000000;_"_s);
    edContaDe = new QLineEdit;
    edContaAte = new QLineEdit;
    // the account number shown by its levels, every digit optional (the
    // upper end's first one required); the state keeps the digits alone
    edContaDe->setInputMask(u"0.0.0.00.00000;_"_s);
    edContaAte->setInputMask(u"9.0.0.00.00000;_"_s);
    edDescricao = finui::upperBox(200);
    // Lays out one criterion in its group box; passing a null second widget leaves out the upper
    // end.
    auto pair = [](QGroupBox* g, QWidget* a, QWidget* b) {
        auto* l = new QFormLayout(g);
        l->addRow(u"DE"_s, a);
        if (b)
            l->addRow(u"ATÉ"_s, b);
    };
    pair(gCode, edCodigoDe, edCodigoAte);
    pair(gNumber, edContaDe, edContaAte);
    (new QVBoxLayout(gText))->addWidget(edDescricao);
    chkCodigo = cbui::Toggler(kinds, u"CÓDIGO RED."_s, gCode);
    chkConta = cbui::Toggler(kinds, u"CONTÁBIL"_s, gNumber);
    chkDescricao = cbui::Toggler(kinds, u"DESCRIÇÃO"_s, gText);
    for (QGroupBox* g : {gCode, gNumber, gText})
        layout->addWidget(g);
    std::tie(btnOK, btnCancelar) = cbui::Buttons(layout, u"&OK"_s, u"&CANCELAR"_s);
    formkeys::EnterMovesOn(this);

    edCodigoDe->setText(state.codeFrom);
    edCodigoAte->setText(state.codeTo);
    edContaDe->setText(state.numberFrom);
    edContaAte->setText(state.numberTo);
    edDescricao->setText(state.description);
    // A range is ticked when either end is narrower than the whole: a codeFrom of 000100 sorts
    // after 000001, so the box opens ticked. The comparison is of texts, which agrees with numeric
    // order only while codes are padded to six digits.
    chkCodigo->setChecked(state.codeFrom > u"000001"_s || state.codeTo < u"999999"_s);
    // Account numbers differ in length and are compared character by character: an upper end of
    // "5" comes before ten nines and ticks the box, while "0" to ten nines counts as no filter.
    // Ten is also the number of digits the mask has room for.
    chkConta->setChecked(state.numberFrom > u"0"_s || state.numberTo < u"9999999999"_s);
    chkDescricao->setChecked(!state.description.isEmpty());
    // Unticking puts the widest range in the boxes and ticking brings back the one in the state.
    // The state itself stays as it was until OK, so cancelling after playing with the boxes loses
    // nothing.
    connect(chkCodigo, &QCheckBox::toggled, this, [this](bool on) {
        edCodigoDe->setText(on ? m_state.codeFrom : u"000001"_s);
        edCodigoAte->setText(on ? m_state.codeTo : u"999999"_s);
    });
    connect(chkConta, &QCheckBox::toggled, this, [this](bool on) {
        edContaDe->setText(on ? m_state.numberFrom : u"0"_s);
        edContaAte->setText(on ? m_state.numberTo : u"9999999999"_s);
    });
    connect(chkDescricao, &QCheckBox::toggled, this, [this](bool on) { edDescricao->setText(on ? m_state.description : QString()); });
    connect(btnOK, &QPushButton::clicked, this, [this] {
        // A blank end is stored as the end of the whole range, so OK never leaves an empty limit
        // in the state and the comparisons that tick the boxes keep working next time.
        m_state.codeFrom = edCodigoDe->text().trimmed().isEmpty() ? u"000001"_s : edCodigoDe->text().trimmed();
        m_state.codeTo = edCodigoAte->text().trimmed().isEmpty() ? u"999999"_s : edCodigoAte->text().trimmed();
        // With an input mask text() drops the blanks but keeps the dots, so an untouched box does
        // not read as empty. The digits are taken out first and the test for empty comes after;
        // "1.2.3.04.00005" is stored as "1230400005".
        const auto digitsOf = [](const QLineEdit* e) { return e->text().remove(QRegularExpression(u"[^0-9]"_s)); };
        const QString from = digitsOf(edContaDe), to = digitsOf(edContaAte);
        m_state.numberFrom = from.isEmpty() ? u"0"_s : from;
        m_state.numberTo = to.isEmpty() ? u"9999999999"_s : to;
        m_state.description = edDescricao->text();
        accept();
    });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmSelecionarContadoPlanodeContas::TfrmSelecionarContadoPlanodeContas(TdmFinanceiro& finance, QWidget* parent)
    : QDialog(parent), m_finance(finance)
{
    setObjectName(u"TfrmSelecionarContadoPlanodeContas"_s);
    setWindowTitle(u"SELECIONAR CONTA"_s);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    edConta = new QLineEdit;
    edConta->setMaxLength(10);
    edDescricao = finui::upperBox(30);
    form->addRow(u"Conta"_s, edConta);
    form->addRow(u"Descrição"_s, edDescricao);
    layout->addLayout(form);
    grid = new QTableWidget(0, 2);
    grid->setHorizontalHeaderLabels({u"CONTA"_s, u"DESCRIÇÃO"_s});
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    // The grid stays disabled until a search has found something, so it cannot take the focus or a
    // choice while there is nothing to choose.
    grid->setEnabled(false);
    layout->addWidget(grid, 1);
    for (QWidget* w : {static_cast<QWidget*>(edConta), static_cast<QWidget*>(edDescricao), static_cast<QWidget*>(grid)})
        w->installEventFilter(this);
    connect(grid, &QTableWidget::cellDoubleClicked, this, &TfrmSelecionarContadoPlanodeContas::Choose);
    resize(560, 420);
    // Clears a choice left from an earlier use, so that after the dialog closes an empty code
    // reliably means that nothing was picked.
    m_finance.SetSelectedChartAccountCode(QString());
    edConta->setFocus();
}

// The search puts its result in the finance object's qrGeral and returns the count. The grid is
// filled from it at once and keeps what Choose needs, so a later query reusing qrGeral does no
// harm to the choice.
void TfrmSelecionarContadoPlanodeContas::Search()
{
    const int n = m_finance.SearchChartAccounts(edConta->text(), edDescricao->text());
    grid->setRowCount(0);
    if (n == 0) {
        grid->setEnabled(false);
        prompts::warning(u"NENHUMA CONTA LOCALIZADA COM ESSES DADOS"_s, Tmsn::defaultCaption());
        // The text is selected so that typing replaces it straight away for another try.
        edConta->selectAll();
        edConta->setFocus();
        return;
    }
    const RowSet& rows = m_finance.qrGeral();
    grid->setRowCount(n);
    for (int r = 0; r < n; ++r) {
        auto* number = cbui::Cell(chartaccounts::MaskedNumber(rows.rows.at(r).value(u"conta"_s).toString()));
        // The cell shows the masked number, but callers need the account's code, which has no
        // column of its own. It travels in the first cell's user data, where Choose reads it.
        number->setData(Qt::UserRole, rows.rows.at(r).value(u"codigo"_s));
        grid->setItem(r, 0, number);
        grid->setItem(r, 1, cbui::Cell(rows.rows.at(r).value(u"descricao"_s).toString()));
    }
    grid->setEnabled(true);
    grid->setCurrentCell(0, 0);
    // With the first row current and the focus on the grid, a second Enter picks the first account
    // found.
    grid->setFocus();
}

// Shared by Enter and the double click. The code is left in the finance object before accept,
// since the dialog itself offers the caller no result besides accepted or rejected.
void TfrmSelecionarContadoPlanodeContas::Choose()
{
    const int r = grid->currentRow();
    if (r < 0 || !grid->item(r, 0))
        return;
    m_finance.SetSelectedChartAccountCode(grid->item(r, 0)->data(Qt::UserRole).toString());
    accept();
}

bool TfrmSelecionarContadoPlanodeContas::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        // Swallowing Escape in the two text boxes keeps it from reaching the dialog, which would
        // close on it. From the grid it does pass on.
        if (finui::isKey(e, Qt::Key_Escape) && (watched == edConta || watched == edDescricao)) {
            edConta->clear();
            return true;
        }
        // Enter leads through the dialog: from the account to the description, from there to the
        // search, and in the grid to the choice. The last branch can only be the grid, because the
        // filter is installed on these three widgets alone.
        if (finui::isEnter(e)) {
            if (watched == edConta)
                edDescricao->setFocus();
            else if (watched == edDescricao)
                Search();
            else
                Choose();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

// ================================================================ history entries

TfrmListaMovHistorico::TfrmListaMovHistorico(TNucleo& nucleo, TdmFinanceiro& finance, const cashbook::Session& session, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_finance(finance), m_session(session), m_state(historyentries::ListState::instance())
{
    setObjectName(u"TfrmListaMovHistorico"_s);
    setWindowTitle(Tmsn::defaultCaption());
    const cbui::ListParts p =
        cbui::BuildList(this, nucleo, u"HISTÓRICOS DE LANÇAMENTO"_s, {u"Código"_s, u"Histórico"_s, u"Natureza"_s, u"Tipo"_s},
                        u"INS - Inserir   DEL - Excluir   F2 - Editar   F3 - Gerar Relatório   F5 - Pesquisa"_s);
    lblTitulo = p.title;
    grid = p.grid;
    lblFiltro = p.filter;
    connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &TfrmListaMovHistorico::sortBy);
}

void TfrmListaMovHistorico::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    m_state.resetFilter();
    // With no code to return to, relocate puts the cursor on the first row at the first show.
    m_state.relocate.clear();
    cbui::ShowFilter(lblFiltro, false);
    Refresh();
}

void TfrmListaMovHistorico::Refresh()
{
    prompts::WaitNotice wait(u"Aguarde..."_s);
    m_rows = historyentries::Refresh(m_nucleo.conexao().GetAdoConnection(), m_state);
    grid->setRowCount(0);
    grid->setRowCount(int(m_rows.size()));
    // The cells are taken by position: the first four fields must come as code, text, nature and
    // kind to match the titles. The current code is likewise read from field 0.
    for (int r = 0; r < m_rows.size(); ++r)
        for (int c = 0; c < 4; ++c)
            grid->setItem(r, c, cbui::Cell(m_rows.at(r).value(c).toString()));
    cbui::ColourTitles(grid, m_sorted);
    relocate(grid, 0, m_state.relocate);
}

QString TfrmListaMovHistorico::currentCode() const
{
    const int r = grid->currentRow();
    return r >= 0 && r < m_rows.size() ? m_rows.at(r).value(0).toString() : QString();
}

void TfrmListaMovHistorico::sortBy(int column)
{
    using O = historyentries::ListState::Order;
    m_state.order = column == 0 ? O::Code : column == 1 ? O::Text : column == 2 ? O::Nature : O::Kind;
    m_sorted = column;
    m_state.relocate = currentCode();
    Refresh();
}

void TfrmListaMovHistorico::command(int key)
{
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    // Row and record stay paired until Refresh replaces m_rows, so this index remains good while
    // the dialogs below are open.
    const int r = grid->currentRow();
    const bool onRow = r >= 0 && r < m_rows.size();
    switch (key) {
    // Unlike the edit below, this does not set relocate afterwards: the form's Save has put the
    // new entry's code there, and the cursor is to land on it.
    case Qt::Key_Insert: {
        TfrmMovHistorico form(d, m_state, false, QSqlRecord(), this);
        finui::show(form);
        Refresh();
        break;
    }
    case Qt::Key_F2: {
        if (!onRow)
            return;
        TfrmMovHistorico form(d, m_state, true, m_rows.at(r), this);
        finui::show(form);
        m_state.relocate = currentCode();
        Refresh();
        break;
    }
    case Qt::Key_Delete:
        // The row test comes first, so no question is asked on an empty list. Refusing leaves the
        // list as it is without rereading it.
        if (!onRow || !prompts::confirm(u"Deseja Realmente Remover Este Histórico ?"_s, u"Confirmar"_s, false))
            return;
        // Has to be set while the entry is still under the cursor, as its code will not be found
        // once it is deleted.
        m_state.relocate = chartaccounts::CodeBelow(currentCode());
        historyentries::Delete(d, m_rows.at(r).value(0).toString());
        Refresh();
        break;
    case Qt::Key_F3: {
        TfrmRelHistorico report(m_nucleo, m_finance, this);
        finui::show(report);
        m_state.relocate = currentCode();
        Refresh();
        break;
    }
    case Qt::Key_F5: {
        // the search of the cash book's entries by number, date and account
        // name alone: with no date typed it covers every date (the cash-book
        // list's period is not set before that list is first shown, and its
        // filters are not the history's); the entry chosen is the one the
        // cash-book list returns to
        cashbook::ListState searched = cashbook::ListState::instance();
        // The change is made on a copy of the shared state, so the cash-book list keeps its own
        // filter and period.
        searched.filter = CashBookFilter();
        searched.filter.from = QDate(1900, 1, 1);
        searched.filter.to = QDate(2050, 12, 31);
        cashbook::CashBookList list(m_nucleo, m_finance, m_session, searched);
        // The search works on the list, and the list on the copied state, so they are declared in
        // that order and destroyed in reverse. The choice is read from the copy after the dialog
        // has closed.
        TfrmPesquisaCaixaEmpresa search(list, this);
        finui::show(search);
        // Only the two fields naming the chosen entry go back to the shared state; with no choice
        // it is left untouched.
        if (search.chosen()) {
            cashbook::ListState::instance().relocateNumber = searched.relocateNumber;
            cashbook::ListState::instance().relocateAccount = searched.relocateAccount;
        }
        m_state.relocate = currentCode();
        Refresh();
        break;
    }
    case Qt::Key_F6: {
        TfrmFiltroMovHistorico filter(m_state, this);
        finui::show(filter);
        if (filter.result() == QDialog::Accepted)
            cbui::ShowFilter(lblFiltro, filter.chkCodigo->isChecked() || filter.chkHistorico->isChecked());
        Refresh();
        break;
    }
    case Qt::Key_Escape:
        close();
        break;
    default:
        break;
    }
}

bool TfrmListaMovHistorico::eventFilter(QObject* watched, QEvent* e)
{
    if (const int k = watched == grid ? cbui::CommandKey(e, {Qt::Key_Insert, Qt::Key_Delete, Qt::Key_F2, Qt::Key_F3, Qt::Key_F5, Qt::Key_F6,
                                                             Qt::Key_Escape})
                                      : 0) {
        command(k);
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

TfrmMovHistorico::TfrmMovHistorico(QSqlDatabase db, historyentries::ListState& state, bool edit, const QSqlRecord& current, QWidget* parent)
    : QDialog(parent), m_db(db), m_state(state), m_edit(edit)
{
    setObjectName(u"TfrmMovHistorico"_s);
    setWindowTitle(u"HISTÓRICO DE MOVIMENTAÇÃO"_s);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    lblCodigo = new QLabel;
    edHistorico = finui::upperBox(40);
    edHistorico->setObjectName(u"edHistorico"_s);
    form->addRow(u"CÓDIGO"_s, lblCodigo);
    form->addRow(u"HISTÓRICO"_s, edHistorico);
    layout->addLayout(form);
    auto* nature = new QGroupBox(u"NATUREZA"_s);
    auto* nl = new QHBoxLayout(nature);
    rbCredito = new QRadioButton(u"&CRÉDITO"_s);
    rbDebito = new QRadioButton(u"&DÉBITO"_s);
    nl->addWidget(rbCredito);
    nl->addWidget(rbDebito);
    // Radio buttons exclude one another within the same parent. The two group boxes therefore give
    // two independent choices, one for the nature and one for the document; in a single box,
    // picking one would clear the other.
    auto* document = new QGroupBox(u"INFORMAR Nº DO DOCUMENTO"_s);
    auto* dl = new QHBoxLayout(document);
    rbObrigatorio = new QRadioButton(u"&OBRIGATÓRIO"_s);
    rbOpcional = new QRadioButton(u"&OPCIONAL"_s);
    rbNaoTem = new QRadioButton(u"&NÃO TEM"_s);
    for (QRadioButton* b : {rbObrigatorio, rbOpcional, rbNaoTem})
        dl->addWidget(b);
    layout->addWidget(nature);
    layout->addWidget(document);
    std::tie(btnSalvar, btnSair) = cbui::Buttons(layout, u"&Salvar"_s, u"&Sai&r"_s);
    connect(btnSalvar, &QPushButton::clicked, this, &TfrmMovHistorico::Save);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
    // (Salvar refuses a blank text itself: the text is left for it without
    // a change as well)
    connect(edHistorico, &QLineEdit::editingFinished, this, [this] {
        // Leaving for btnSair is exempt so that a blank form can be abandoned without a message.
        if (isVisible() && focusWidget() != btnSair && focusWidget() != btnSalvar)
            refusedBlank();
    });
    formkeys::EnterMovesOn(this);
    // An edit turns the stored letters into buttons: TipMov C is credit and anything else debit;
    // Tiphis O is required, P optional and anything else none. A missing kind therefore shows as
    // none and is written as N when saved.
    if (edit) {
        lblCodigo->setText(current.value(u"Codhis"_s).toString());
        edHistorico->setText(current.value(u"Historico"_s).toString());
        (current.value(u"TipMov"_s).toString() == u"C"_s ? rbCredito : rbDebito)->setChecked(true);
        const QString kind = current.value(u"Tiphis"_s).toString();
        (kind == u"O"_s ? rbObrigatorio : kind == u"P"_s ? rbOpcional : rbNaoTem)->setChecked(true);
    } else {
        lblCodigo->setText(historyentries::NextCode(db));
        rbCredito->setChecked(true);
        rbObrigatorio->setChecked(true);
    }
    edHistorico->setFocus();
}

// Returns true when it has refused the text and taken the focus back. Spaces alone count as blank.
bool TfrmMovHistorico::refusedBlank()
{
    if (!edHistorico->text().trimmed().isEmpty())
        return false;
    prompts::cancelBox(Prompt::Icon::Warning, cbui::kBlankField, Tmsn::defaultCaption());
    edHistorico->setFocus();
    return true;
}

void TfrmMovHistorico::Save()
{
    if (refusedBlank())
        return;
    // The letters must mirror the ones the constructor reads, or an edit saved without changes
    // would alter the entry.
    const QString nature = rbCredito->isChecked() ? u"C"_s : u"D"_s;
    const QString document = rbObrigatorio->isChecked() ? u"O"_s : rbOpcional->isChecked() ? u"P"_s : u"N"_s;
    // An edit is saved under the code on the label. An insert uses the code that Insert returns,
    // not the one previewed there, and stores it in relocate for the list's next Refresh.
    if (m_edit)
        historyentries::Update(m_db, lblCodigo->text(), edHistorico->text(), nature, document);
    else
        m_state.relocate = historyentries::Insert(m_db, edHistorico->text(), nature, document);
    accept();
}

TfrmFiltroMovHistorico::TfrmFiltroMovHistorico(historyentries::ListState& state, QWidget* parent) : QDialog(parent)
{
    setObjectName(u"TfrmFiltroMovHistorico"_s);
    setWindowTitle(u"FILTRO HISTÓRICO"_s);
    auto* layout = new QVBoxLayout(this);
    auto* kinds = new QGroupBox(u"TIPO"_s);
    kinds->setLayout(new QHBoxLayout);
    layout->addWidget(kinds);
    auto* gCode = new QGroupBox(u"PERÍODO"_s);
    auto* gText = new QGroupBox(u"HISTÓRICO"_s);
    edDe = new QLineEdit(state.codeFrom);
    edAte = new QLineEdit(state.codeTo);
    for (QLineEdit* e : {edDe, edAte})
        e->setMaxLength(6);
    auto* cl = new QFormLayout(gCode);
    cl->addRow(u"DE"_s, edDe);
    cl->addRow(u"ATÉ"_s, edAte);
    edHistorico = finui::upperBox(100);
    (new QVBoxLayout(gText))->addWidget(edHistorico);
    chkCodigo = cbui::Toggler(kinds, u"CÓDIGO"_s, gCode);
    chkHistorico = cbui::Toggler(kinds, u"HISTÓRICO"_s, gText);
    layout->addWidget(gCode);
    layout->addWidget(gText);
    std::tie(btnOK, btnCancelar) = cbui::Buttons(layout, u"&OK"_s, u"&CANCELAR"_s);
    formkeys::EnterMovesOn(this);
    chkCodigo->setChecked(state.codeFrom > u"000001"_s || state.codeTo < u"999999"_s);
    chkHistorico->setChecked(!state.text.isEmpty());
    edHistorico->setText(state.text);
    // The handlers keep a reference to the caller's state, which must outlive the dialog. As in
    // the accounts filter, unticking only widens the boxes and nothing is stored before OK.
    connect(chkCodigo, &QCheckBox::toggled, this, [this, &state](bool on) {
        edDe->setText(on ? state.codeFrom : u"000001"_s);
        edAte->setText(on ? state.codeTo : u"999999"_s);
    });
    connect(chkHistorico, &QCheckBox::toggled, this, [this, &state](bool on) { edHistorico->setText(on ? state.text : QString()); });
    connect(btnOK, &QPushButton::clicked, this, [this, &state] {
        // A blank end becomes the end of the whole code range, so the state gets no empty limit
        // from here.
        state.codeFrom = edDe->text().trimmed().isEmpty() ? u"000001"_s : edDe->text().trimmed();
        state.codeTo = edAte->text().trimmed().isEmpty() ? u"999999"_s : edAte->text().trimmed();
        state.text = edHistorico->text();
        accept();
    });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmRelHistorico::TfrmRelHistorico(TNucleo& nucleo, TdmFinanceiro& finance, QWidget* parent) : QDialog(parent), m_nucleo(nucleo), m_finance(finance)
{
    setObjectName(u"TfrmRelHistorico"_s);
    setWindowTitle(u"HISTÓRICOS"_s);
    auto* layout = new QVBoxLayout(this);
    auto* period = new QGroupBox(u"Período de Movimentação"_s);
    auto* pl = new QHBoxLayout(period);
    edDe = finui::dateBox();
    edAte = finui::dateBox();
    const QString today = QDate::currentDate().toString(u"dd/MM/yyyy"_s);
    edDe->setText(today);
    edAte->setText(today);
    pl->addWidget(edDe);
    pl->addWidget(new QLabel(u"a"_s));
    pl->addWidget(edAte);
    layout->addWidget(period);
    auto* form = new QFormLayout;
    cbEmpresa = new QComboBox;
    // The companies have to be opened before the box is filled from their rows. Fill is given
    // Codemp as the key beside the shown name, and Print later asks the box for that key.
    m_finance.OpenCompanies();
    cbui::Fill(cbEmpresa, m_finance.qrEmpresas().rows, u"Codemp"_s, [](const QSqlRecord& r) { return r.value(u"Razsoc"_s).toString(); });
    edDescricao = finui::upperBox(30);
    form->addRow(u"Empresa"_s, cbEmpresa);
    form->addRow(u"Descrição"_s, edDescricao);
    layout->addLayout(form);
    std::tie(btnOk, btnCancelar) = cbui::Buttons(layout, u"&Ok"_s, u"&Cancelar"_s);
    connect(btnOk, &QPushButton::clicked, this, &TfrmRelHistorico::Print);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    formkeys::EnterMovesOn(this);
}

// Builds the cash report for one company and period from the finance object's cash book, previews
// it and closes the dialog.
void TfrmRelHistorico::Print()
{
    const QDate from = inputboxes::dateOf(edDe->text());
    const QDate to = inputboxes::dateOf(edAte->text());
    // A date that does not parse leaves the dialog open for correction, before any query is run.
    if (!from.isValid() || !to.isValid()) {
        prompts::cancelBox(Prompt::Icon::Error, u"Data Inválida!!!"_s, Tmsn::defaultCaption());
        return;
    }
    // the company's entries of the period whose description holds the text
    CashBookFilter filter;
    filter.from = from;
    filter.to = to;
    filter.company = finui::keyOf(cbEmpresa);
    filter.description = edDescricao->text();
    // Loads the filtered entries into qrMovCaixaEmpresa, which is read below; the filter must be
    // complete by then.
    m_finance.OpenCashBook(filter);
    const QString title =
        u"CONTROLE DE CAIXA: "_s + from.toString(u"dd/MM/yyyy"_s) + u" A "_s + to.toString(u"dd/MM/yyyy"_s);
    const QString heading = cbEmpresa->currentText();
    const auto paymentName = [this](const QString& code) { return m_finance.GetPaymentFormName(code); };
    const RowSet& rows = m_finance.qrMovCaixaEmpresa();
    // Without a description the entries make up a statement, printed with its summary. With one
    // they are only a selection, which gets the other sheet, and no summary is opened. The text is
    // not trimmed, so spaces alone also lead to the second sheet.
    const report::Document doc =
        filter.description.isEmpty()
            ? cashbook::StatementSheet(rows, title, heading,
                                       m_finance.OpenCashStatementSummary(from, to, QString(), u"0"_s, u"999999999999999"_s), paymentName,
                                       QDateTime::currentDateTime())
            : cashbook::TransactionBalanceSheet(rows, title, heading, paymentName, QDateTime::currentDateTime());
    // The report name repeats the test made for the document; the two must change together, or a
    // sheet would be previewed under the other's name.
    pickers::PreviewOnChosenPrinter(doc, filter.description.isEmpty() ? u"TfrmRelExtratoCaixaEmpresa_01"_s : u"TfrmRelExtratoCaixaEmpresa_02"_s,
                                    this);
    accept();
}

void InstallChartAccountPicker()
{
    // Has to run before the picker is first asked for. The dialog is local to the hook and is gone
    // when it returns, so the choice comes back only as the selected code in the finance object
    // passed in.
    TdmFinanceiro::chartAccountPicker() = [](TdmFinanceiro& finance) {
        TfrmSelecionarContadoPlanodeContas picker(finance);
        finui::show(picker);
    };
}
