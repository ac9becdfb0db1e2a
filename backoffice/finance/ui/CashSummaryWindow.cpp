/*
 * Builds three sales-summary dialogs and carries values between their boxes and the cashsummary
 * rule objects, which keep the criteria and the result rows. In each dialog summarise hands the
 * boxes to the rules and redraws DBGrid1 from rows(), while print asks the same rules for the
 * report. The first dialog works on a Selection held by its rules: showEvent loads the boxes from
 * it, and takeSelection writes them back before a summary, a period check or a print. Event
 * filters give Enter and Escape a meaning of their own on some boxes and on the grids. The SQL for
 * a summary is not here; this code only checks dates, formats cells and moves the focus.
 */
#include "backoffice/finance/ui/CashSummaryWindow.h"

#include "backoffice/finance/payables/FinanceScreens.h"
#include "backoffice/finance/ui/FinanceWidgets.h"
#include "backoffice/general/Pickers.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/Tconexao.h"
#include "core/TNucleo.h"
#include "core/Tparametro.h"
#include "core/ui/FormKeys.h"
#include "core/ui/InputBoxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfrmResumoCaixa::TfrmResumoCaixa(TNucleo& nucleo, QWidget* parent) : QDialog(parent), m_nucleo(nucleo), m_rules(nucleo)
{
    setObjectName(u"frmResumoCaixa"_s);
    // The rules ask for a folder and open a written file through these two callbacks, so they need
    // no widget of their own. A cancelled folder dialog yields an empty string.
    m_rules.chooseFolder = [this] { return QFileDialog::getExistingDirectory(this, finance::Caption()); };
    m_rules.openFile = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    setWindowTitle(u"Resumo de Venda"_s);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(finui::heading(cashsummary::CashSummary::Heading()));
    auto* g = new QGridLayout;
    // Makes a named box; a width of 0 or less would leave QLineEdit's own length limit in place.
    auto box = [&](const char* name, int width) {
        auto* b = new QLineEdit;
        b->setObjectName(QString::fromLatin1(name));
        if (width > 0)
            b->setMaxLength(width);
        return b;
    };
    edLoja = box("edLoja", 2);
    edCaixa = box("edCaixa", 4);
    EdInicio = finui::dateBox();
    EdInicio->setObjectName(u"EdInicio"_s);
    EdFim = finui::dateBox();
    EdFim->setObjectName(u"EdFim"_s);
    edHini = box("edHini", 5);
    // With this mask text() keeps the colon even when no digit is typed, so an untouched hour
    // reads ":" and not an empty string. takeSelection stores the hours exactly as text() gives
    // them.
    edHini->setInputMask(u"99:99;_"_s);
    edHFin = box("edHFin", 5);
    edHFin->setInputMask(u"99:99;_"_s);
    medtOperador = box("medtOperador", 5);
    lblNomeOperador = new QLabel;
    g->addWidget(new QLabel(u"Loja"_s), 0, 0);
    g->addWidget(edLoja, 0, 1);
    g->addWidget(new QLabel(u"Caixa"_s), 0, 2);
    g->addWidget(edCaixa, 0, 3);
    g->addWidget(new QLabel(u"PERÍODO"_s), 1, 0);
    g->addWidget(EdInicio, 1, 1);
    g->addWidget(edHini, 1, 2);
    g->addWidget(EdFim, 1, 3);
    g->addWidget(edHFin, 1, 4);
    g->addWidget(new QLabel(u"OPERADOR"_s), 2, 0);
    g->addWidget(medtOperador, 2, 1);
    g->addWidget(lblNomeOperador, 2, 2, 1, 3);
    layout->addLayout(g);
    DBGrid1 = finui::readOnlyGrid({u"PAGAMENTO"_s, u"QTD"_s, u"TOTAL"_s, u"MÉDIA"_s});
    DBGrid1->setObjectName(u"DBGrid1"_s);
    layout->addWidget(DBGrid1, 1);
    lblTotal = new QLabel(u"Total:"_s);
    lblTotal->setObjectName(u"lblTotal"_s);
    layout->addWidget(lblTotal);
    auto* buttons = new QHBoxLayout;
    btnOk = finui::button(u"&OK"_s);
    BtnPrint = finui::button(u"&IMPRIMIR"_s);
    auto* close = finui::button(u"&FECHAR"_s);
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(BtnPrint);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    StatusBar1 = finui::formStatusBar(nucleo, layout, this);
    connect(btnOk, &QPushButton::clicked, this, &TfrmResumoCaixa::summarise);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnPrint, &QPushButton::clicked, this, [this] {
        QMenu menu(this);
        // An empty entry stands for a separator. The text of the chosen action is what print
        // receives and compares with its literals, so a reworded menu entry must be reworded there
        // too.
        for (const QString& entry : cashsummary::CashSummary::MenuEntries()) {
            if (entry.isEmpty())
                menu.addSeparator();
            else
                menu.addAction(entry);
        }
        // exec blocks until the menu closes and returns null when it is dismissed, in which case
        // nothing is printed.
        if (QAction* chosen = menu.exec(mapToGlobal(QPoint(width() / 2, height() / 2))))
            print(chosen->text());
    });
    // eventFilter sees the keys of these four widgets only; a branch added there for another box
    // does nothing until that box is listed here.
    for (QWidget* w : {static_cast<QWidget*>(medtOperador), static_cast<QWidget*>(EdFim), static_cast<QWidget*>(edCaixa),
                       static_cast<QWidget*>(DBGrid1)})
        w->installEventFilter(this);
    formkeys::EnterMovesOn(this);
    resize(640, 480);
}

// Loads the boxes on the first show only, so a dialog hidden and shown again keeps what the user
// typed. Open must come before the selection is read, since the boxes are to show the values it
// leaves there for the server's day.
void TfrmResumoCaixa::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_opened)
        return;
    m_opened = true;
    m_rules.Open(finui::serverToday(m_nucleo));
    const cashsummary::Selection& s = m_rules.selection();
    edLoja->setText(s.store);
    edCaixa->setText(s.till);
    medtOperador->setText(s.operatorCode);
    lblNomeOperador->setText(s.operatorName);
    EdInicio->setText(s.start.toString(u"dd/MM/yyyy"_s));
    EdFim->setText(s.end.toString(u"dd/MM/yyyy"_s));
    edHini->setText(s.startHour);
    edHFin->setText(s.endHour);
    showRows();
    EdInicio->setFocus();
    EdInicio->selectAll();
}

// Returning true swallows the Enter, so the focus stays where this method put it. Falling through
// to the base class lets the key go on to its usual handling.
bool TfrmResumoCaixa::eventFilter(QObject* watched, QEvent* e)
{
    if (finui::isEnter(e)) {
        if (watched == medtOperador) {
            // a whole number comes back with five digits, found or not
            const bool known = m_rules.CheckOperator(medtOperador->text());
            medtOperador->setText(m_rules.selection().operatorCode);
            lblNomeOperador->setText(m_rules.selection().operatorName);
            // Box and name label are refreshed before this test, so an unknown code also replaces
            // what was shown. The unknown code then stays selected, ready to be typed over.
            if (!known) {
                medtOperador->selectAll();
                return true;
            }
        } else if (watched == EdFim) {
            // CheckPeriod has no arguments and judges the rules' selection, so the boxes have to
            // be copied there first. If a date can't be read, takeSelection has already told the
            // user and CheckPeriod is not run.
            if (takeSelection() && !m_rules.CheckPeriod()) {
                EdInicio->setFocus();
                EdInicio->selectAll();
                return true;
            }
        } else if (watched == edCaixa) {
            // Enter in the till box acts as the OK button. summarise chooses the next focus
            // itself, so the key must not also move it on.
            summarise();
            return true;
        } else if (watched == DBGrid1) {
            // the grid's Enter goes back to the start of the period
            EdInicio->setFocus();
            EdInicio->selectAll();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

// Copies the boxes into the rules' selection, or nothing at all: both dates are tested before the
// first write, so a false result leaves the former selection whole. It shows the error itself, and
// callers only have to stop.
bool TfrmResumoCaixa::takeSelection()
{
    // the boxes show and take day/month/year, whatever the date order of the
    // workstation's batches
    const QDate start = inputboxes::dateOf(EdInicio->text()), end = inputboxes::dateOf(EdFim->text());
    if (!start.isValid() || !end.isValid()) {
        prompts::error(u"Data Inválida"_s, finance::Caption());
        return false;
    }
    cashsummary::Selection& s = m_rules.selection();
    s.store = edLoja->text().trimmed();
    s.till = edCaixa->text().trimmed();
    // the operator the box holds: one changed or cleared without Enter still
    // chooses whose sales are summed (a name found for another code goes)
    const QString typed = medtOperador->text().trimmed();
    // Example: with 00012 and its name held, a box reading 00015 stores 00015 and blanks both the
    // stored name and the label. A box still reading 00012 keeps the name that CheckOperator
    // found.
    if (typed != s.operatorCode) {
        s.operatorCode = typed;
        s.operatorName.clear();
        lblNomeOperador->clear();
    }
    s.start = start;
    s.end = end;
    s.startHour = edHini->text();
    s.endHour = edHFin->text();
    return true;
}

// On an invalid date the grid and the total keep the previous summary. Otherwise the rules compute
// first, because showRows only draws what they hold.
void TfrmResumoCaixa::summarise()
{
    if (!takeSelection())
        return;
    m_rules.Summarise();
    showRows();
    EdInicio->setFocus();
}

// Draws the current rows and runs no query, which lets showEvent use it for the opening state as
// well. The four fields are written in the order of the titles given to DBGrid1 in the
// constructor.
void TfrmResumoCaixa::showRows()
{
    const RowSet& rows = m_rules.rows();
    // The row count is set first because a cell outside the table can't take an item. Zero rows
    // empty the grid, and setItem replaces and frees a cell's former item.
    DBGrid1->setRowCount(rows.count());
    for (int r = 0; r < rows.count(); ++r) {
        const QSqlRecord& row = rows.rows.at(r);
        DBGrid1->setItem(r, 0, finui::cell(row.value(u"Descri"_s).toString()));
        DBGrid1->setItem(r, 1, finui::cell(row.value(u"Notas"_s).toString(), true));
        DBGrid1->setItem(r, 2, finui::cell(finui::moneyText(row.value(u"Soma"_s)), true));
        DBGrid1->setItem(r, 3, finui::cell(finui::moneyText(row.value(u"Media"_s)), true));
    }
    lblTotal->setText(m_rules.totalsLine());
}

// Takes the boxes again, so the report follows what is on screen even if OK was not pressed after
// the last change. The grid is not redrawn.
void TfrmResumoCaixa::print(const QString& entry)
{
    if (!takeSelection())
        return;
    int output = 3;
    // The receipts summary is matched by its whole text, the exchange items by their beginning, so
    // each entry starting with "Itens de Troca" counts. These skip the set-up and are printed with
    // output 3.
    const bool setup = entry != u"Resumo de Recebimentos"_s && !entry.startsWith(u"Itens de Troca"_s);
    if (setup) {
        pickers::ShowPrintSetup(m_nucleo, this);
        // The set-up leaves its answer in the shared PrintChoice instance, so it is read right
        // after the call, before another set-up can change it. A cancelled set-up prints nothing
        // and leaves the focus alone.
        output = PrintChoice::instance().kind;
        if (output == PrintChoice::Cancelled)
            return;
    }
    m_rules.Print(entry, output, m_nucleo.parametro().GetCheckoutColuna());
    EdInicio->setFocus();
}

// ====================================================================== sales per store

TfrmResumoCaixaLojas::TfrmResumoCaixaLojas(TNucleo& nucleo, QWidget* parent) : QDialog(parent), m_nucleo(nucleo)
{
    setObjectName(u"frmResumoCaixaLojas"_s);
    setWindowTitle(finance::Caption());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(finui::heading(cashsummary::StoreSummary::Heading()));
    auto* g = new QGridLayout;
    EdInicio = finui::dateBox();
    EdFim = finui::dateBox();
    // Both ends start on the server's day, which gives the summary at the end of this constructor
    // a valid period to work with.
    const QString today = finui::serverToday(nucleo).toString(u"dd/MM/yyyy"_s);
    EdInicio->setText(today);
    EdFim->setText(today);
    cbEstado = new QComboBox;
    cbEstado->setObjectName(u"cbEstado"_s);
    // the states of the companies' cities
    finui::fill(cbEstado,
                db::fetchAll(nucleo.conexao().GetAdoConnection(),
                             u"SELECT DISTINCT M.SiglaUF, M.NomeUf FROM Empresas E JOIN tbMunicipio M ON (M.UF = E.idEstado AND M.Munic = E.IDCidade) "
                             "ORDER BY M.NomeUf"_s),
                u"SiglaUF"_s, u"NomeUf"_s);
    cbEstado->installEventFilter(this);
    ckFranquias = new QCheckBox(u"Mostrar Franquias"_s);
    ckFranquias->setChecked(true);
    g->addWidget(new QLabel(u"PERÍODO"_s), 0, 0);
    g->addWidget(EdInicio, 0, 1);
    g->addWidget(EdFim, 0, 2);
    g->addWidget(new QLabel(u"ESTADO"_s), 1, 0);
    g->addWidget(cbEstado, 1, 1, 1, 2);
    g->addWidget(ckFranquias, 2, 1);
    auto* types = new QGroupBox(u"TIPOS"_s);
    auto* tl = new QHBoxLayout(types);
    // The position links everything: check i, the i-th name from Kinds() and grid column i + 1
    // must mean the same payment form. A form inserted in one list has to be inserted at the same
    // place in the others, and in the grid titles below.
    const QStringList typeNames{u"Dinheiro"_s, u"Cheque"_s, u"Débito"_s, u"Crédito"_s, u"Crediário"_s, u"Convênio"_s};
    for (int i = 0; i < 6; ++i) {
        ckTipos[size_t(i)] = new QCheckBox(typeNames.at(i));
        ckTipos[size_t(i)]->setChecked(true);
        tl->addWidget(ckTipos[size_t(i)]);
    }
    g->addWidget(types, 0, 3, 3, 1);
    btnOk = finui::button(u"&OK"_s);
    btnImprimir = finui::button(u"&IMPRIMIR"_s);
    g->addWidget(btnOk, 0, 4);
    g->addWidget(btnImprimir, 1, 4);
    layout->addLayout(g);
    DBGrid1 = finui::readOnlyGrid({u"Loja"_s, u"Dinheiro"_s, u"Cheque"_s, u"Débito"_s, u"Crédito"_s, u"Crediário"_s, u"Convênio"_s, u"Total"_s});
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->installEventFilter(this);
    layout->addWidget(DBGrid1, 1);
    StatusBar1 = finui::formStatusBar(nucleo, layout, this);
    connect(btnOk, &QPushButton::clicked, this, &TfrmResumoCaixaLojas::summarise);
    connect(btnImprimir, &QPushButton::clicked, this, &TfrmResumoCaixaLojas::print);
    formkeys::EnterMovesOn(this);
    resize(900, 520);
    // The dialog opens already summarised. The call stands last because it reads the period, the
    // state, the checks and the grid, which must all exist by then.
    summarise();
    EdInicio->setFocus();
}

// Gives the ticks in the order of ckTipos. The hidden grid columns and the printed layout both
// start from this array.
std::array<bool, 6> TfrmResumoCaixaLojas::shownKinds() const
{
    std::array<bool, 6> shown{};
    for (size_t i = 0; i < 6; ++i)
        shown[i] = ckTipos[i]->isChecked();
    return shown;
}

void TfrmResumoCaixaLojas::summarise()
{
    const QDate from = inputboxes::dateOf(EdInicio->text());
    const QDate to = inputboxes::dateOf(EdFim->text());
    if (!from.isValid() || !to.isValid()) {
        prompts::error(u"Data Inválida"_s, finance::Caption());
        return;
    }
    // The ticks are not passed to Open; they only decide which columns are visible afterwards. The
    // state and the franchise choice do go in as criteria.
    m_rules.Open(finui::keyOf(cbEstado), ckFranquias->isChecked(), from, to);
    const RowSet& rows = m_rules.rows();
    DBGrid1->setRowCount(rows.count());
    // Builds the field names in grid order: the store first, the payment forms next, the total
    // last. That is why column 0 is written as plain text and the others as right-aligned money.
    QStringList fields = cashsummary::StoreSummary::Kinds();
    fields.prepend(u"Loja"_s);
    fields << u"Total"_s;
    for (int r = 0; r < rows.count(); ++r)
        for (int c = 0; c < fields.size(); ++c)
            DBGrid1->setItem(r, c,
                             c == 0 ? finui::cell(rows.rows.at(r).value(fields.at(c)).toString())
                                    : finui::cell(finui::moneyText(rows.rows.at(r).value(fields.at(c))), true));
    const std::array<bool, 6> shown = shownKinds();
    // Column 0 is the store, so a cleared "Cheque" (k = 1) hides column 2. The total in column 7
    // is never hidden. Ticks have no signal connected, so a change shows at the next summary.
    for (int k = 0; k < 6; ++k)
        DBGrid1->setColumnHidden(k + 1, !shown[size_t(k)]);
}

void TfrmResumoCaixaLojas::print()
{
    // The period and the state are not read again: the layout comes from the rules as they stand,
    // while the ticks are taken as they are now.
    pickers::PreviewOnChosenPrinter(m_rules.Layout(shownKinds()).render(), u"TfrmRelResumoCaixaLojas"_s, this);
}

bool TfrmResumoCaixaLojas::eventFilter(QObject* watched, QEvent* e)
{
    // Escape clears the state instead of closing the dialog, which is what the key would do if it
    // went on to QDialog. After setKey with an empty key, keyOf also returns an empty key.
    if (watched == cbEstado && finui::isKey(e, Qt::Key_Escape)) {
        finui::setKey(cbEstado, QString());
        return true;
    }
    // In the grid Enter leads back to the start of the period, and Escape closes the dialog.
    if (watched == DBGrid1) {
        if (finui::isEnter(e)) {
            EdInicio->setFocus();
            return true;
        }
        if (finui::isKey(e, Qt::Key_Escape)) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

// ====================================================================== sales per year

TfrmResumoCaixaAnual::TfrmResumoCaixaAnual(TNucleo& nucleo, QWidget* parent) : QDialog(parent), m_nucleo(nucleo), m_rules(nucleo)
{
    setObjectName(u"frmResumoCaixaAnual"_s);
    setWindowTitle(finance::Caption());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(finui::heading(cashsummary::YearSummary::Heading()));
    auto* g = new QHBoxLayout;
    // The store starts with the value from the parameters; the two-digit mask is set afterwards
    // and applies to that text too.
    edLoja = new QLineEdit(nucleo.parametro().GetIdEstoqueAcabado());
    edLoja->setObjectName(u"edLoja"_s);
    edLoja->setInputMask(u"99;_"_s);
    cbAno = new QComboBox;
    cbAno->setObjectName(u"cbAno"_s);
    // from 2005 to the current year
    const int year = finui::serverToday(nucleo).year();
    // The year is stored as item data as well as text, and summarise reads the data. With a server
    // year of 2007 the entries are 2005, 2006 and 2007, and the last one is preselected.
    for (int y = 2005; y <= year; ++y)
        cbAno->addItem(QString::number(y), y);
    cbAno->setCurrentIndex(cbAno->count() - 1);
    g->addWidget(new QLabel(u"LOJA"_s));
    g->addWidget(edLoja);
    g->addWidget(new QLabel(u"ANO"_s));
    g->addWidget(cbAno);
    btnOk = finui::button(u"&OK"_s);
    btnImprimir = finui::button(u"&IMPRIMIR"_s);
    g->addWidget(btnOk);
    g->addWidget(btnImprimir);
    g->addStretch(1);
    layout->addLayout(g);
    QStringList titles{u"Pagamento"_s};
    // Months() supplies the titles here and the field names in summarise, so both lists need the
    // same order: the payment first, then the months, then "Tot" and "Med".
    titles << cashsummary::YearSummary::Months() << u"Tot"_s << u"Med"_s;
    DBGrid1 = finui::readOnlyGrid(titles);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->installEventFilter(this);
    layout->addWidget(DBGrid1, 1);
    StatusBar1 = finui::formStatusBar(nucleo, layout, this);
    connect(btnOk, &QPushButton::clicked, this, &TfrmResumoCaixaAnual::summarise);
    connect(btnImprimir, &QPushButton::clicked, this, &TfrmResumoCaixaAnual::print);
    formkeys::EnterMovesOn(this);
    resize(1100, 520);
    // Unlike the summary per store, nothing is computed on opening; the grid stays empty until OK.
    edLoja->setFocus();
}

void TfrmResumoCaixaAnual::summarise()
{
    // With no year selected the item data is invalid and toInt gives 0.
    m_rules.Open(edLoja->text().trimmed(), cbAno->currentData().toInt());
    const RowSet& rows = m_rules.rows();
    QStringList fields{u"Descri"_s};
    fields << cashsummary::YearSummary::Months() << u"Tot"_s << u"Med"_s;
    DBGrid1->setRowCount(rows.count());
    // Fields are fetched by name, so the order of the columns in the row set doesn't matter.
    // Column 0 holds the payment text, the rest are amounts.
    for (int r = 0; r < rows.count(); ++r)
        for (int c = 0; c < fields.size(); ++c)
            DBGrid1->setItem(r, c,
                             c == 0 ? finui::cell(rows.rows.at(r).value(fields.at(c)).toString())
                                    : finui::cell(finui::moneyText(rows.rows.at(r).value(fields.at(c))), true));
}

void TfrmResumoCaixaAnual::print()
{
    // Prints from the rules as they stand; a store or year changed since the last OK is not taken
    // into account.
    pickers::PreviewOnChosenPrinter(m_rules.Layout().render(), u"TfrmRelResumoCaixaAnual"_s, this);
}

// Handles the grid's keys only: Enter goes back to the store box for another summary, Escape
// closes.
bool TfrmResumoCaixaAnual::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == DBGrid1) {
        if (finui::isEnter(e)) {
            edLoja->setFocus();
            return true;
        }
        if (finui::isKey(e, Qt::Key_Escape)) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}
