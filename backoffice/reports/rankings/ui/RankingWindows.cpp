/*
 * Builds the ranking windows and drives them from typed filters to rows, grid and output. The
 * three windows derived from RankingWindow take their date boxes, total label and buttons from it,
 * lay them out themselves, and on OK read the boxes, query through m_rules and copy the resulting
 * rows to DBGrid1. The replenishment window stands apart: it queries through TdtmProduto and keeps
 * its own copy of the rows. Printing and spreadsheet export run no query; they work on the rows
 * left by the last run. The frame fills in the dates on the first show and then runs at once,
 * while the replenishment window sets dates and hours and waits for OK.
 */
#include "backoffice/reports/rankings/ui/RankingWindows.h"

#include "backoffice/finance/ui/FinanceWidgets.h"
#include "backoffice/general/Pickers.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/reports/rankings/RankingPrintouts.h"
#include "backoffice/stock/TdtmProduto.h"
#include "backoffice/general/SheetExport.h"
#include "core/AppPaths.h"
#include "core/DataFolder.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"
#include "core/access/LoginSession.h"
#include "core/ui/FormKeys.h"
#include "textprint/documents/ListTextReports.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace rankingui {

namespace {

// Uses the same pattern as readDate, so a date written to a box can be read back. An invalid date
// gives an empty string.
QString dateString(const QDate& d) { return d.toString(u"dd/MM/yyyy"_s); }

// Text that doesn't fit the pattern, or a day that doesn't exist such as 31/02, gives an invalid
// QDate and no error; callers have to test isValid() before they use it.
QDate readDate(const QLineEdit* box) { return QDate::fromString(finui::dateText(box), u"dd/MM/yyyy"_s); }

// Turns a field value into grid text according to its ColumnKind. Amount and Whole both go through
// Money and differ in the mask, with or without two decimals; Count is read as an integer. Plain
// keeps the text exactly as stored, while Text, handled by the default branch, is trimmed.
QString cellText(const QVariant& v, int kind)
{
    // Null has to be caught before the conversions, otherwise a missing number could show as zero:
    // toLongLong() on a null gives 0.
    if (v.isNull())
        return QString();
    switch (kind) {
    case Amount: return report::formatMask(Money::fromDb(v), u"###,###,##0.00");
    case Count: return report::formatMask(v.toLongLong(), u"###,###,##0");
    case Whole: return report::formatMask(Money::fromDb(v), u"###,###,##0");
    case Date: return dateString(v.toDate());
    case Plain: return v.toString();
    default: return v.toString().trimmed();
    }
}

// The box is returned without a parent; the layout it is later added to gives it one, and with
// that an owner. The object name is what findChild and style sheets go by.
QLineEdit* box(const char* name, int maxLength)
{
    auto* b = new QLineEdit;
    b->setObjectName(QString::fromLatin1(name));
    b->setMaxLength(maxLength);
    return b;
}

// The layout is built on the group box, so addWidget makes the box the parent of the widgets
// passed in. The group itself has no parent until the caller puts it in a layout.
QGroupBox* group(const QString& title, const QList<QWidget*>& widgets)
{
    auto* g = new QGroupBox(title);
    auto* h = new QHBoxLayout(g);
    for (QWidget* w : widgets)
        h->addWidget(w);
    return g;
}

// The print set-up's choice; PrintChoice::Cancelled when it was closed.
int printKind(TNucleo& nucleo, QWidget* parent)
{
    // The dialog must run first: the choice is read from the shared PrintChoice instance
    // afterwards, so reading it earlier would give the previous answer.
    pickers::ShowPrintSetup(nucleo, parent);
    return PrintChoice::instance().kind;
}

// The print() methods switch on the int from printKind() against these values. A value they have
// no case for lands in the default branch, and nothing is printed.
enum PrintKind { TextFile = 0, RollPrinter = 1, Spreadsheet = 2, SheetPrinter = 3 };

}  // namespace

// ---------------------------------------------------------------- frame

RankingWindow::RankingWindow(TNucleo& nucleo, const QString& title, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_rules(nucleo.conexao().GetAdoConnection())
{
    // The title also serves as the caption of the message boxes that period() and checkPeriod()
    // show.
    setWindowTitle(title);
    openFile = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    EdInicio = finui::dateBox();
    EdInicio->setObjectName(u"EdInicio"_s);
    EdFim = finui::dateBox();
    EdFim->setObjectName(u"EdFim"_s);
    // The grid gets no filter here because DBGrid1 is still null: each derived constructor creates
    // it with its own columns and must install the filter itself, or Esc in the grid would not
    // reach eventFilter().
    EdInicio->installEventFilter(this);
    EdFim->installEventFilter(this);
    // The label and the three buttons start without a parent. The derived constructor has to place
    // the label in its layout and call addButtons() for the rest.
    lblTotal = new QLabel;
    lblTotal->setObjectName(u"lblTotal"_s);
    btnOk = finui::button(u"&OK"_s);
    btnPrint = finui::button(u"&IMPRIMIR"_s);
    btnFechar = finui::button(u"&FECHAR"_s);
    // run() and print() are pure virtual here. Calling them from the lambdas is fine, since a
    // click comes after the derived window has been built.
    connect(btnOk, &QPushButton::clicked, this, [this] { run(); });
    connect(btnPrint, &QPushButton::clicked, this, [this] {
        print();
        EdInicio->setFocus();
    });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
}

// Called by the derived constructors as the last step of their layout, so the buttons end up at
// the bottom. The layout must be a QBoxLayout: for another kind the cast gives null and the row is
// not placed.
void RankingWindow::addButtons(QLayout* layout)
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnPrint);
    buttons->addWidget(btnFechar);
    if (auto* v = qobject_cast<QBoxLayout*>(layout))
        v->addLayout(buttons);
}

void RankingWindow::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Qt sends a show event again when a hidden window is shown once more. Without this flag the
    // dates the user typed would be set back to today and the ranking run again.
    if (m_shown)
        return;
    m_shown = true;
    // Today is asked of the server, not of the workstation clock. Both boxes must be filled before
    // run(), which reads its period from them.
    const QDate today = finui::serverToday(m_nucleo);
    EdInicio->setText(dateString(today));
    EdFim->setText(dateString(today));
    run();
}

// Handles the keys of the date boxes and the grid before the widgets see them. Returning true
// swallows the key; what isn't handled goes on to QDialog.
bool RankingWindow::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Escape && (watched == EdInicio || watched == EdFim)) {
            reject();
            return true;
        }
        // Left alone, Esc would travel from the grid up to QDialog, which closes on it. Swallowing
        // it here makes it a refresh instead.
        if (key == Qt::Key_Escape && watched == DBGrid1) {
            run();
            return true;
        }
        // Enter on the end date goes no further while the period is wrong, so focus stays where
        // checkPeriod() put it. m_infoBox picks the kind of message box.
        if (finui::isEnter(e) && watched == EdFim && !checkPeriod(m_infoBox))
            return true;
    }
    return QDialog::eventFilter(watched, e);
}

// Tests just that both dates can be read; their order is the business of checkPeriod(). Both
// outputs are written before the test, so after false they may hold an invalid date and must not
// be used.
bool RankingWindow::period(QDate& from, QDate& to)
{
    from = readDate(EdInicio);
    to = readDate(EdFim);
    if (from.isValid() && to.isValid())
        return true;
    prompts::error(u"Data Inválida"_s, windowTitle());
    return false;
}

// PeriodError() answers with the text to show, and an empty text means the period is accepted. On
// an error the start date is selected whole, so that typing replaces it.
bool RankingWindow::checkPeriod(bool informationBox)
{
    const QString message = rankings::PeriodError(readDate(EdInicio), readDate(EdFim));
    if (message.isEmpty())
        return true;
    if (informationBox)
        prompts::info(message, windowTitle());
    else
        prompts::warning(message, windowTitle());
    EdInicio->setFocus();
    EdInicio->selectAll();
    return false;
}

QString RankingWindow::startText() const { return finui::dateText(EdInicio); }
QString RankingWindow::endText() const { return finui::dateText(EdFim); }

// Writes one grid row per record, in the order of the record set, so a grid row number is also an
// index into the rows. The columns list must follow the order of the headings given to
// readOnlyGrid, as the position in the list is the grid column. Each pair holds the field name and
// its ColumnKind.
void RankingWindow::fillGrid(const RowSet& rows, const QList<std::pair<QString, int>>& columns)
{
    // Setting the row count first drops surplus rows from a longer earlier result and makes room
    // for a longer new one; setItem does nothing for a row that doesn't exist.
    DBGrid1->setRowCount(rows.count());
    for (int r = 0; r < rows.count(); ++r)
        for (int c = 0; c < columns.size(); ++c)
            DBGrid1->setItem(r, c, finui::cell(cellText(rows.rows[r].value(columns[c].first), columns[c].second), columns[c].second != Text));
    // Gives the grid a current row at once, which showEvaluations() relies on. With no rows there
    // is no cell to select.
    if (rows.count() > 0)
        DBGrid1->setCurrentCell(0, 0);
}

// mkpath creates missing parent folders as well and is content when the folder is already there,
// so it can be called before each export.
QString RankingWindow::sheetPath(const QString& name) const
{
    const QString folder = apppaths::workFolder();
    QDir().mkpath(folder);
    return QDir(folder).filePath(name);
}

// ---------------------------------------------------------------- sellers

namespace {

// Lines up one to one with the twelve headings in the constructor: MedItens is shown under PA,
// MedVenda under PMV and MedPrc under PMPV. A column added or moved here must be moved there too.
// MedAval is Plain, so it appears as stored, without a mask.
const QList<std::pair<QString, int>> kSellerColumns{{u"Nomabv"_s, Text},    {u"MedAval"_s, Plain},  {u"Notas"_s, Count},
                                                    {u"Itens"_s, Whole},     {u"Bruto"_s, Amount},   {u"Desconto"_s, Amount},
                                                    {u"Acrescimo"_s, Amount}, {u"Liquido"_s, Amount}, {u"Percen"_s, Amount},
                                                    {u"MedItens"_s, Whole},  {u"MedVenda"_s, Amount}, {u"MedPrc"_s, Amount}};

}  // namespace

// The base constructor has already made the date boxes, the total label and the buttons, so they
// can be placed here straight away. The store and till boxes start with the workstation's own
// values, which the first run then uses as filters.
TfrmRankVendedores::TfrmRankVendedores(TNucleo& nucleo, QWidget* parent) : RankingWindow(nucleo, u"RANKING DE VENDEDORES"_s, parent)
{
    setObjectName(u"frmRankVendedores"_s);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(finui::heading(u"RANKING DE VENDEDORES"_s));
    edLoja = box("edLoja", 2);
    edCaixa = box("edCaixa", 3);
    auto* filters = new QHBoxLayout;
    filters->addWidget(group(u"PERÍODO"_s, {EdInicio, EdFim}));
    filters->addWidget(group(u"LOJA   CAIXA"_s, {edLoja, edCaixa}));
    filters->addStretch();
    layout->addLayout(filters);
    DBGrid1 = finui::readOnlyGrid({u"VENDEDOR"_s, u"MAVAL"_s, u"NOTAS"_s, u"ITENS"_s, u"BRUTO"_s, u"DESC."_s, u"ACRES."_s, u"LIQUID."_s,
                                   u"%"_s, u"PA"_s, u"PMV"_s, u"PMPV"_s});
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->installEventFilter(this);
    layout->addWidget(DBGrid1, 1);
    auto* legend = new QLabel(u"F2 - Avaliação Detalhada\nMAVAL - AVALIAÇÃO MÉDIA / PA - PEÇAS POR ATENDIMENTO / PMV - PREÇO MÉDIO POR "
                              "VENDA / PMPV - PREÇO MÉDIO POR PEÇA VENDIDA"_s);
    legend->setWordWrap(true);
    layout->addWidget(legend);
    layout->addWidget(lblTotal);
    // Must come after the label has been added to the layout: setVisible(true) on a widget without
    // a parent would open it as a window of its own.
    lblTotal->setVisible(login::session().systemName != u"ATENDIMENTO"_s);
    addButtons(layout);
    edLoja->setText(nucleo.parametro().GetIdEstoqueAcabado());
    edCaixa->setText(nucleo.parametro().GetCaixa());
    formkeys::EnterMovesOn(this);
    resize(900, 520);
}

// An unreadable date ends the method before the query, so the grid and the rows of the previous
// run stay as they were. The summary is asked for after OpenSellerRanking(), when m_rules holds
// the new result.
void TfrmRankVendedores::run()
{
    QDate from, to;
    if (!period(from, to))
        return;
    prompts::WaitNotice wait;
    m_rules.OpenSellerRanking({from, to, edLoja->text().trimmed(), edCaixa->text().trimmed()});
    fillGrid(m_rules.qRankVend(), kSellerColumns);
    lblTotal->setText(m_rules.SellerSummary());
    EdInicio->setFocus();
}

// F2 is taken here; all other events must be passed to the frame, or Esc and the period check
// would stop working in this window.
bool TfrmRankVendedores::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == DBGrid1 && finui::isKey(e, Qt::Key_F2)) {
        showEvaluations();
        return true;
    }
    return RankingWindow::eventFilter(watched, e);
}

// Opens the evaluations for the period, store and till now in the boxes, with the seller taken
// from the current grid row. This works because fillGrid() keeps the order of qRankVend; sorting
// the grid on its own would pick the wrong seller.
void TfrmRankVendedores::showEvaluations()
{
    const int row = DBGrid1->currentRow();
    // currentRow() is -1 when no cell is current, as after a ranking without rows.
    if (row < 0 || row >= m_rules.qRankVend().count())
        return;
    // This is a reference into the rows of qRankVend, and it is read again for the name after
    // OpenSellerEvaluations(). Anything that reloads qRankVend in between would leave it dangling.
    const QSqlRecord& seller = m_rules.qRankVend().rows.at(row);
    QDate from, to;
    if (!period(from, to))
        return;
    m_rules.OpenSellerEvaluations({from, to, edLoja->text().trimmed(), edCaixa->text().trimmed()}, seller.value(u"Codfun"_s).toString());
    // The window copies what it needs from the rows while it is built. It lives on the stack, so
    // it is gone as soon as this method returns.
    TfrmRankAvaliacoesVendedor screen(m_rules.sp_Rank_Avaliacoes_Vendedor(), seller.value(u"Nomabv"_s).toString(), this);
    finui::show(screen);
}

// Asks for the kind of output first, then hands the rows of the last run to the matching printer.
// The period in the headings is the text standing in the date boxes at that moment.
void TfrmRankVendedores::print()
{
    const int kind = printKind(m_nucleo, this);
    const QString title = u"RANKING DE VENDEDORES"_s;
    switch (kind) {
    case TextFile:
        textdocs::ListTextReports(m_nucleo).PrintRanking(m_rules.qRankVend(), title, u"PERIODO: "_s, startText(), endText(), QString());
        break;
    case RollPrinter:
        rankingprint::RankingPrintouts(m_nucleo).PrintSellerRanking40(m_rules.qRankVend(), edLoja->text().trimmed(), startText(), endText());
        break;
    case Spreadsheet: {
        const QString path = sheetPath(u"RANKVENDEDORES.XLSX"_s);
        sheets::WriteSheet(path, {title, u"PERÍODO: "_s + startText() + u" A "_s + endText()},
                           sheets::AllFields(m_rules.qRankVend().rows, {u"Bruto"_s, u"Desconto"_s, u"Acrescimo"_s, u"Liquido"_s, u"Itens"_s,
                                                                        u"MedVenda"_s, u"MedItens"_s, u"MedPrc"_s, u"Percen"_s}),
                           m_rules.qRankVend().rows);
        // Comes after WriteSheet() because the path is handed to another program, which needs the
        // file to exist.
        openFile(path);
        break;
    }
    case SheetPrinter:
        rankingprint::RankingPrintouts(m_nucleo).PreviewSellerRanking(m_rules.qRankVend(), title,
                                                                      u"PERIODO: "_s + startText() + u" A "_s + endText());
        break;
    default: break;
    }
}

// Fills the grid in the constructor and keeps no reference to the rows, so the caller may reload
// them later without touching this window. Unlike the rankings, it has no refresh.
TfrmRankAvaliacoesVendedor::TfrmRankAvaliacoesVendedor(const RowSet& rows, const QString& seller, QWidget* parent) : QDialog(parent)
{
    setObjectName(u"frmRankAvaliacoesVendedor"_s);
    setWindowTitle(u"AVALIAÇÕES"_s);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(finui::heading(u"AVALIAÇÕES"_s));
    lblSubTitulo = new QLabel(seller);
    lblSubTitulo->setObjectName(u"lblSubTitulo"_s);
    layout->addWidget(lblSubTitulo);
    grid = finui::readOnlyGrid({u"DESCRIÇÃO"_s, u"VALOR"_s, u"QTD. AVAL"_s, u"%"_s});
    grid->setRowCount(rows.count());
    qint64 total = 0;
    for (int r = 0; r < rows.count(); ++r) {
        const QSqlRecord& row = rows.rows[r];
        grid->setItem(r, 0, finui::cell(row.value(u"Nom"_s).toString()));
        grid->setItem(r, 1, finui::cell(row.value(u"Aval"_s).toString(), true));
        grid->setItem(r, 2, finui::cell(row.value(u"QtdAval"_s).toString(), true));
        grid->setItem(r, 3, finui::cell(report::formatMask(Money::fromDb(row.value(u"PercAval"_s)), u"##0.00"), true));
        // The total is a field of the rows, not a sum over them: each pass overwrites it and the
        // last row's value stays. Adding them up would count the same notes several times. Without
        // rows it remains 0.
        total = row.value(u"TotalNotas"_s).toLongLong();
    }
    layout->addWidget(grid, 1);
    lblTotalNotas = new QLabel(u"Total Notas Avaliadas: "_s + QString::number(total));
    lblTotalNotas->setObjectName(u"lblTotalNotas"_s);
    layout->addWidget(lblTotalNotas);
    resize(480, 360);
}

// ---------------------------------------------------------------- customers

TfrmRankClientes::TfrmRankClientes(TNucleo& nucleo, QWidget* parent) : RankingWindow(nucleo, u"RANKING DE CLIENTES"_s, parent)
{
    // Beyond the frame's sale period, this window has a second pair of dates for the customer's
    // registration, and a choice of order.
    setObjectName(u"frmRankClientes"_s);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(finui::heading(u"RANKING DE CLIENTES"_s));
    edCadIni = finui::dateBox();
    edCadIni->setObjectName(u"edCadIni"_s);
    edCadFim = finui::dateBox();
    edCadFim->setObjectName(u"edCadFim"_s);
    edLoja = box("edLoja", 2);
    // In a Qt mask, 0 is a digit that may be left out, so the box takes up to two digits. The
    // underscore is just the filler for blanks; text() leaves it out.
    edLoja->setInputMask(u"00;_"_s);
    auto* order = new QGroupBox(u"ORDEM"_s);
    auto* orderGrid = new QGridLayout(order);
    rgOrdem = new QButtonGroup(this);
    const QStringList orders{u"CLIENTE"_s, u"NOTAS"_s, u"TOTAL"_s, u"MÉDIA"_s, u"%"_s};
    // The button id is the index in orders, and run() casts it to CustomerOrder, so this list has
    // to keep the order of that enum. The buttons fill a grid two wide: MÉDIA has index 3 and goes
    // to row 3 / 2 = 1, column 3 % 2 = 1.
    for (int i = 0; i < orders.size(); ++i) {
        auto* b = new QRadioButton(orders[i]);
        rgOrdem->addButton(b, i);
        orderGrid->addWidget(b, i / 2, i % 2);
    }
    // Id 2 is TOTAL, the order used until the user picks another.
    rgOrdem->button(2)->setChecked(true);
    auto* filters = new QHBoxLayout;
    filters->addWidget(group(u"PERÍODO"_s, {EdInicio, EdFim}));
    filters->addWidget(group(u"CADASTRO"_s, {edCadIni, edCadFim}));
    filters->addWidget(group(u"LOJA"_s, {edLoja}));
    filters->addWidget(order);
    layout->addLayout(filters);
    DBGrid1 = finui::readOnlyGrid({u"CLIENTE"_s, u"NOTAS"_s, u"TOTAL"_s, u"MÉDIA"_s, u"%"_s, u"DESDE"_s});
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->installEventFilter(this);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(lblTotal);
    addButtons(layout);
    edLoja->setText(nucleo.parametro().GetIdEstoqueAcabado());
    // The registration dates are set here and not in showEvent(), which knows just the sale
    // period. They must be in place before the first show, because run() refuses to query while
    // one of them is unreadable.
    edCadIni->setText(u"01/01/2000"_s);
    edCadFim->setText(dateString(finui::serverToday(nucleo)));
    // The frame watches its own two date boxes; these two need the filter for the Enter handling
    // below.
    edCadFim->installEventFilter(this);
    edLoja->installEventFilter(this);
    formkeys::EnterMovesOn(this);
    resize(860, 520);
}

// Enter in the store box, the last of the typed filters, starts the ranking. Enter in the sale end
// date isn't handled here and is left to the frame's check.
bool TfrmRankClientes::eventFilter(QObject* watched, QEvent* e)
{
    if (finui::isEnter(e)) {
        if (watched == edLoja) {
            run();
            return true;
        }
        if (watched == edCadFim && !checkPeriod(false))
            return true;
    }
    return RankingWindow::eventFilter(watched, e);
}

void TfrmRankClientes::run()
{
    QDate from, to;
    if (!period(from, to))
        return;
    // These are validated like the sale period and before the query, so a bad date leaves the
    // present result on screen.
    QDate registeredFrom = readDate(edCadIni), registeredTo = readDate(edCadFim);
    if (!registeredFrom.isValid() || !registeredTo.isValid()) {
        prompts::error(u"Data Inválida"_s, windowTitle());
        return;
    }
    prompts::WaitNotice wait;
    // The fourth filter value, which the seller window takes from its till box, stays empty since
    // this window has no such box. checkedId() is -1 when no button is checked; max() turns that
    // into 0, the CLIENTE order, so the cast never gets a negative number.
    m_rules.OpenCustomerRanking({from, to, edLoja->text().trimmed(), QString()}, registeredFrom, registeredTo,
                                rankings::CustomerOrder(std::max(0, rgOrdem->checkedId())));
    fillGrid(m_rules.qRankClientes(),
             {{u"Nomcli"_s, Text}, {u"NOTAS"_s, Count}, {u"SOMA_NOTAS"_s, Amount}, {u"MEDIA_NOTAS"_s, Amount}, {u"PART"_s, Amount}, {u"Desde"_s, Date}});
    lblTotal->setText(m_rules.CustomerSummary());
    EdInicio->setFocus();
}

// Same scheme as the seller print, on the rows of qRankClientes.
void TfrmRankClientes::print()
{
    const int kind = printKind(m_nucleo, this);
    const QString title = u"RANKING DE CLIENTES"_s;
    switch (kind) {
    case TextFile:
        textdocs::ListTextReports(m_nucleo).PrintRanking(m_rules.qRankClientes(), title, u"PERIODO: "_s, startText(), endText(), QString());
        break;
    case RollPrinter:
        rankingprint::RankingPrintouts(m_nucleo).PrintCustomerRanking40(m_rules.qRankClientes(), edLoja->text().trimmed(), startText(),
                                                                        endText());
        break;
    case Spreadsheet: {
        const QString path = sheetPath(u"RANKCLIENTES.XLSX"_s);
        sheets::WriteSheet(path, {title, u"PERÍODO: "_s + startText() + u" A "_s + endText()},
                           sheets::AllFields(m_rules.qRankClientes().rows, {u"SOMA_NOTAS"_s, u"MEDIA_NOTAS"_s, u"PART"_s}),
                           m_rules.qRankClientes().rows);
        openFile(path);
        break;
    }
    case SheetPrinter:
        rankingprint::RankingPrintouts(m_nucleo).PreviewCustomerRanking(m_rules.qRankClientes(), title,
                                                                        u"PERIODO: "_s + startText() + u" A "_s + endText());
        break;
    default: break;
    }
}

// ---------------------------------------------------------------- groups

TfrmRankProdutos::TfrmRankProdutos(TNucleo& nucleo, int kind, const QString& title, QWidget* parent)
    : RankingWindow(nucleo, title.isEmpty() ? u"RANKING DE PRODUTOS"_s : title, parent), m_kind(rankings::KindOf(kind))
{
    // One window serves all the group kinds. The kind is fixed at construction and decides the
    // grouping in run(), the caption in print() and the first two headings below.
    setObjectName(u"frmRankProdutos"_s);
    // Read by the frame's eventFilter(): a wrong period on Enter is reported here in an
    // information box, where the other two rankings give a warning.
    m_infoBox = true;
    auto* layout = new QVBoxLayout(this);
    lblTitulo = finui::heading(title.isEmpty() ? u"RANKING DE PRODUTOS"_s : title);
    lblTitulo->setObjectName(u"lblTitulo"_s);
    layout->addWidget(lblTitulo);
    edtLoja = box("edtLoja", 2);
    edtCaixa = box("edtCaixa", 3);
    auto* filters = new QHBoxLayout;
    filters->addWidget(group(u"PERÍODO"_s, {EdInicio, EdFim}));
    filters->addWidget(group(u"LOJA     CAIXA"_s, {edtLoja, edtCaixa}));
    filters->addStretch();
    layout->addLayout(filters);
    // The headings change with the kind but the fields behind them don't: run() fills these two
    // columns from Nomcli and NOTAS in each case. For Stores they read EMPRESA and NOTAS, for
    // kinds other than Stores and Manufacturers PRODUTO and ITENS.
    QString first = u"PRODUTO"_s, second = u"ITENS"_s;
    if (m_kind == rankings::GroupKind::Manufacturers) {
        first = u"FORNECEDOR"_s;
        second = u"NOTAS"_s;
    } else if (m_kind == rankings::GroupKind::Stores) {
        first = u"EMPRESA"_s;
        second = u"NOTAS"_s;
    }
    DBGrid1 = finui::readOnlyGrid({first, second, u"TOTAL"_s, u"MÉDIA"_s, u"%"_s});
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->installEventFilter(this);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(lblTotal);
    addButtons(layout);
    edtLoja->setText(nucleo.parametro().GetIdEstoqueAcabado());
    edtCaixa->setText(nucleo.parametro().GetCaixa());
    formkeys::EnterMovesOn(this);
    resize(760, 520);
}

// OpenGroupRanking() gives the same five field names whatever m_kind is, so a single column list
// is enough.
void TfrmRankProdutos::run()
{
    QDate from, to;
    if (!period(from, to))
        return;
    prompts::WaitNotice wait;
    m_rules.OpenGroupRanking({from, to, edtLoja->text().trimmed(), edtCaixa->text().trimmed()}, m_kind);
    fillGrid(m_rules.qRankProdutos(),
             {{u"Nomcli"_s, Text}, {u"NOTAS"_s, Count}, {u"SOMA_NOTAS"_s, Amount}, {u"MEDIA_NOTAS"_s, Amount}, {u"PART"_s, Amount}});
    lblTotal->setText(m_rules.GroupSummary());
    EdInicio->setFocus();
}

void TfrmRankProdutos::print()
{
    const int kind = printKind(m_nucleo, this);
    const QString store = m_nucleo.parametro().GetIdEstoqueAcabado();
    const QString caption = rankings::KindCaption(m_kind);
    switch (kind) {
    // The roll and the sheet share one printout and differ in the width passed: 40 for the roll,
    // 80 for the sheet.
    case RollPrinter:
    case SheetPrinter:
        rankingprint::RankingPrintouts(m_nucleo).PrintGroupRanking(m_rules.qRankProdutos(), store, startText(), endText(),
                                                                   kind == RollPrinter ? 40 : 80, caption);
        break;
    case Spreadsheet: {
        const QString path = sheetPath(u"REPOSICAO.XLSX"_s);
        QList<sheets::Column> columns;
        // Must stay in grid order, because the title of column c is read back from the grid
        // heading c, which carries the kind's own wording into the spreadsheet. The flag c >= 2 is
        // false for Nomcli and NOTAS and true for the total, the average and the percentage.
        const QStringList fields{u"Nomcli"_s, u"NOTAS"_s, u"SOMA_NOTAS"_s, u"MEDIA_NOTAS"_s, u"PART"_s};
        for (int c = 0; c < fields.size(); ++c)
            columns << sheets::Column{fields[c], DBGrid1->horizontalHeaderItem(c)->text(), c >= 2};
        sheets::WriteSheet(path, {u"PRODUTOS VENDIDOS - Período: "_s + startText() + u" à "_s + endText()}, columns,
                           m_rules.qRankProdutos().rows);
        openFile(path);
        break;
    }
    default: break;   // the text file prints nothing here
    }
}

// ---------------------------------------------------------------- replenishment

TfrmRankProdutosReposicao::TfrmRankProdutosReposicao(TNucleo& nucleo, const QString& centralStore, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_central(centralStore)
{
    // Not derived from RankingWindow, so the date boxes, buttons, openFile and key handling are
    // set up here again. The central store is handed in by the caller and can't be edited in the
    // window; it is shown at the foot and goes into each query.
    setObjectName(u"frmRankProdutosReposicao"_s);
    setWindowTitle(u"REPOSIÇÃO DE PRODUTOS"_s);
    openFile = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(finui::heading(u"REPOSIÇÃO DE PRODUTOS"_s));
    edSetor = finui::upperBox(50);
    edSetor->setObjectName(u"edSetor"_s);
    edDepto = finui::upperBox(50);
    edDepto->setObjectName(u"edDepto"_s);
    EdInicio = finui::dateBox();
    EdInicio->setObjectName(u"EdInicio"_s);
    EdFim = finui::dateBox();
    EdFim->setObjectName(u"EdFim"_s);
    edHInicial = box("edHInicial", 5);
    // In the mask, 9 is a digit that must be typed and 0 one that may be missing. The colon is
    // part of the text even when the box is blank, so text() then returns ":" and not an empty
    // string.
    edHInicial->setInputMask(u"90:00;_"_s);
    edHFinal = box("edHFinal", 5);
    edHFinal->setInputMask(u"90:00;_"_s);
    cbemp = new QComboBox;
    cbemp->setObjectName(u"cbemp"_s);
    ckbLstSugeridos = new QCheckBox(u"Listar Somente Itens Sugeridos"_s);
    auto* filters = new QGridLayout;
    filters->addWidget(group(u"SETOR"_s, {edSetor}), 0, 0);
    filters->addWidget(group(u"DEPARTAMENTO"_s, {edDepto}), 0, 1);
    filters->addWidget(group(u"PERÍODO"_s, {EdInicio, edHInicial, EdFim, edHFinal}), 1, 0);
    filters->addWidget(group(u"ESTABELECIMENTO"_s, {cbemp}), 1, 1);
    filters->addWidget(ckbLstSugeridos, 2, 0);
    layout->addLayout(filters);
    DBGrid1 = finui::readOnlyGrid({u"Produto"_s, u"Min"_s, u"Max"_s, u"Qtd"_s, u"EstoqLoja"_s, u"CD"_s, u"Sugestao"_s});
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->installEventFilter(this);
    layout->addWidget(DBGrid1, 1);
    auto* foot = new QHBoxLayout;
    lblItens = new QLabel(u"Total de Itens: 0"_s);
    lblItens->setObjectName(u"lblItens"_s);
    lblCentral = new QLabel(u"ID Depósito Central: "_s + m_central);
    lblCentral->setObjectName(u"lblCentral"_s);
    foot->addWidget(lblItens);
    foot->addStretch();
    foot->addWidget(lblCentral);
    layout->addLayout(foot);
    btnOk = finui::button(u"&OK"_s);
    btnPrint = finui::button(u"&IMPRIMIR"_s);
    btnXLS = finui::button(u"&XLS"_s);
    btnFechar = finui::button(u"&FECHAR"_s);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {btnOk, btnPrint, btnXLS, btnFechar})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(btnOk, &QPushButton::clicked, this, &TfrmRankProdutosReposicao::run);
    connect(btnPrint, &QPushButton::clicked, this, &TfrmRankProdutosReposicao::print);
    connect(btnXLS, &QPushButton::clicked, this, &TfrmRankProdutosReposicao::exportSheet);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    // The eventFilter() checks depend on this: a box left out of the list would lose its Enter
    // check and its Esc handling. The grid had its filter installed when it was created.
    for (QWidget* w : {static_cast<QWidget*>(edSetor), static_cast<QWidget*>(edDepto), static_cast<QWidget*>(EdInicio),
                       static_cast<QWidget*>(EdFim), static_cast<QWidget*>(edHInicial), static_cast<QWidget*>(edHFinal)})
        w->installEventFilter(this);
    // the companies as code - trade name
    for (const QSqlRecord& r : db::fetchAll(nucleo.conexao().GetAdoConnection(), u"SELECT Codemp, Nomfan FROM Empresas ORDER BY Codemp"_s))
        cbemp->addItem(r.value(0).toString().trimmed() + u" - "_s + r.value(1).toString().trimmed(), r.value(0).toString().trimmed());
    // A combo box selects its first item by itself when items are added to an empty one. Resetting
    // to -1 makes the user choose a company; until then filter() works with an empty code.
    cbemp->setCurrentIndex(-1);
    formkeys::EnterMovesOn(this);
    resize(900, 560);
}

// Fills in today from the server and the whole day from 00:00 to 23:59, on the first show alone so
// that later changes survive a hide and show. No query is started.
void TfrmRankProdutosReposicao::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    const QDate today = finui::serverToday(m_nucleo);
    EdInicio->setText(dateString(today));
    EdFim->setText(dateString(today));
    edHInicial->setText(u"00:00"_s);
    edHFinal->setText(u"23:59"_s);
    EdInicio->setFocus();
}

bool TfrmRankProdutosReposicao::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Must stand before the general Esc test that follows, which closes the window for the
        // other watched widgets.
        if (key == Qt::Key_Escape && watched == DBGrid1) {
            run();
            return true;
        }
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
        if (finui::isEnter(e)) {
            QString message;
            // select is the box that gets the focus back if there is a message. It starts as
            // EdInicio, so a period error found on Enter in EdFim sends the user to the start
            // date.
            QLineEdit* select = EdInicio;
            if (watched == EdFim) {
                message = rankings::PeriodError(readDate(EdInicio), readDate(EdFim));
            } else if (watched == edHInicial) {
                message = rankings::HourError(edHInicial->text(), true);
                select = edHInicial;
            } else if (watched == edHFinal) {
                message = rankings::HourError(edHFinal->text(), false);
                select = edHFinal;
                // The two hours are compared once the last hour is acceptable by itself. If the
                // comparison fails, the first hour is the one selected for correction.
                if (message.isEmpty()) {
                    message = rankings::HourOrderError(edHInicial->text(), edHFinal->text());
                    select = edHInicial;
                }
            }
            // An empty message means the check passed, or that the box has no check of its own;
            // Enter then goes on to QDialog as usual.
            if (!message.isEmpty()) {
                prompts::warning(message, windowTitle());
                select->setFocus();
                select->selectAll();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, e);
}

// Gathers the boxes into f and shows the message itself when something is wrong, so the caller
// just stops on false. f may be partly filled by then and must not be used.
bool TfrmRankProdutosReposicao::filter(rankings::ReplenishmentFilter& f)
{
    f.from = readDate(EdInicio);
    f.to = readDate(EdFim);
    if (!f.from.isValid() || !f.to.isValid()) {
        prompts::error(u"Data Inválida"_s, windowTitle());
        return false;
    }
    f.firstHour = edHInicial->text();
    f.lastHour = edHFinal->text();
    f.centralStore = m_central;
    const QString company = cbemp->currentIndex() >= 0 ? cbemp->currentData().toString() : QString();
    // Takes the third and fourth characters of the company code as the store: a code "0103" would
    // give "03". With no company chosen, or a code of two characters or fewer, the result is
    // empty.
    f.store = company.mid(2, 2);
    f.department = edDepto->text();
    f.sector = edSetor->text();
    f.suggestedOnly = ckbLstSugeridos->isChecked();
    // Comes last because it judges the filter as a whole and needs all the fields set.
    const QString message = rankings::ReplenishmentError(f);
    if (!message.isEmpty()) {
        prompts::warning(message, windowTitle());
        return false;
    }
    return true;
}

// Unlike the rankings, the rows are copied into m_rows, since the product module that loaded them
// is a local and is destroyed at the end of the inner block. The wait notice ends with that block
// too, before the grid is filled.
void TfrmRankProdutosReposicao::run()
{
    rankings::ReplenishmentFilter f;
    {
        prompts::WaitNotice wait;
        if (!filter(f))
            return;
        // the product module's ranking: the stores like the one chosen
        TdtmProduto products(m_nucleo);
        products.OpenReplenishmentRanking(f.store.trimmed(), f.centralStore.trimmed(), f.department.trimmed(), f.sector.trimmed(), f.from,
                                          f.to, f.firstHour.trimmed(), f.lastHour.trimmed(), f.suggestedOnly);
        // Starting from a new RowSet drops whatever state the previous run left before the new
        // rows go in.
        m_rows = RowSet();
        m_rows.rows = products.qrReposicao();
        m_rows.first();
    }
    // Same order as the grid headings, which here happen to carry the names of the fields.
    const QStringList fields{u"Produto"_s, u"Min"_s, u"Max"_s, u"Qtd"_s, u"EstoqLoja"_s, u"CD"_s, u"Sugestao"_s};
    DBGrid1->setRowCount(m_rows.count());
    for (int r = 0; r < m_rows.count(); ++r)
        for (int c = 0; c < fields.size(); ++c) {
            // Column 0 is the product text and is shown as it is. The others are numbers with a
            // mask of up to three decimals, and a null stays blank so that it can't be mistaken
            // for a quantity of 0.
            const QVariant v = m_rows.rows[r].value(fields[c]);
            DBGrid1->setItem(r, c, finui::cell(c == 0 ? v.toString() : v.isNull() ? QString() : report::formatMask(Money::fromDb(v), u"###,###,##0.###"),
                                               c > 0));
        }
    lblItens->setText(u"Total de Itens: "_s + report::formatMask(qint64(m_rows.count()), u"###,###,##0"));
    EdInicio->setFocus();
}

// Goes straight to the preview without asking the print set-up. Until a run has succeeded m_rows
// is empty, and the printout is given a count of 0.
void TfrmRankProdutosReposicao::print()
{
    rankingprint::RankingPrintouts(m_nucleo).PreviewReplenishment80(m_rows, m_nucleo.parametro().GetIdEstoqueAcabado(), finui::dateText(EdInicio),
                                                                    finui::dateText(EdFim), 80, m_rows.count());
}

// Exports the rows of the last run under three heading lines: the title, the company name with the
// store in brackets, and the period with its hours. The folder is created first, as in
// RankingWindow::sheetPath(), which this class doesn't inherit.
void TfrmRankProdutosReposicao::exportSheet()
{
    const QString folder = apppaths::workFolder();
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(u"REPOSICAO.XLSX"_s);
    sheets::WriteSheet(path,
                       {u"REPOSIÇÃO DE PRODUTOS"_s,
                        m_nucleo.parametro().GetCompanyNomfan() + u"( "_s + m_nucleo.parametro().GetIdEstoqueAcabado() + u" )"_s,
                        u"Período: "_s + finui::dateText(EdInicio) + u" "_s + edHInicial->text() + u" até "_s + finui::dateText(EdFim) + u" "_s
                            + edHFinal->text()},
                       sheets::AllFields(m_rows.rows, {u"Min"_s, u"Max"_s, u"Qtd"_s, u"EstoqLoja"_s, u"CD"_s, u"Sugestao"_s}), m_rows.rows);
    openFile(path);
}

}  // namespace rankingui
