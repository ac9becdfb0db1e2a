/*
 * Collects the filters of a sales ranking, runs the analysis query with them and shows the rows in
 * three tabs, from which function keys open smaller windows about the selected row. The filter
 * dialog's run() turns the form into a Selection, opens sp_Analisa_Produtos and lends its rows to
 * the ranking window, which keeps only a reference to them. A key pressed in a grid travels
 * through eventFilter() to key() and on to a drill-down, a printout or a workbook. The drill-down
 * windows share a base class that knows nothing of each key's meaning, so the code that opens one
 * assigns onKey before showing it. These windows live on the opener's stack, and the datasets
 * behind them are shared by name through TdmVestrane.
 */
#include "backoffice/reports/rankings/ui/SalesRankingWindows.h"

#include "backoffice/catalogue/ui/ProductLookupWindows.h"
#include "backoffice/finance/ui/FinanceWidgets.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/sales/documents/DocumentOutput.h"
#include "backoffice/sales/documents/RollLayouts.h"
#include "backoffice/general/SheetExport.h"
#include "backoffice/stock/products/TdmVestrane.h"
#include "core/AppPaths.h"
#include "core/DataFolder.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tparametro.h"
#include "core/ui/FormKeys.h"
#include "backoffice/reports/rankings/Rankings.h"
#include "backoffice/reports/rankings/ui/GridParts.h"
#include "core/ui/NucleoWidgets.h"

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
#include <QSet>
#include <QSqlField>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using salesranking::DrillDown;

namespace rankingui {

namespace {

// Gives the number mask of a field, with a general one of up to three decimals when the module has
// none for it. The result must not be empty, because fill() takes an empty mask to mean a text
// column.
QString maskOf(const QString& column)
{
    const QString m = TdmVestrane::DisplayMask(column);
    return m.isEmpty() ? u"###,###,##0.###"_s : m;
}

// Fills a grid with the columns (field, mask; an empty mask: text).
void fill(QTableWidget* grid, const QList<QSqlRecord>& rows, const QList<std::pair<QString, QString>>& columns)
{
    grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < columns.size(); ++c) {
            // The value is looked up by field name, so the order of the fields in the query does
            // not matter, only the order of the column list.
            const QVariant v = rows[r].value(columns[c].first);
            // The mask alone decides the kind of cell: with one the value goes through Money and
            // formatMask, without one it is shown as trimmed text.
            const bool number = !columns[c].second.isEmpty();
            grid->setItem(r, c, finui::cell(number ? report::formatMask(Money::fromDb(v), columns[c].second) : v.toString().trimmed(), number));
        }
    // Selecting the first cell gives current() a record straight away, so the function keys work
    // before the user has clicked or moved. With no rows the grid keeps no current row and
    // current() returns null.
    if (!rows.isEmpty())
        grid->setCurrentCell(0, 0);
}

// Builds a read-only grid from the first half of each pair, the titles; the fields are used later
// by withMasks(). The filter is the window that owns the grid, and this is how its eventFilter()
// gets to see the grid's keys.
QTableWidget* gridOf(const QList<std::pair<QString, QString>>& titlesAndFields, QObject* filter)
{
    QStringList titles;
    for (const auto& [title, field] : titlesAndFields)
        titles << title;
    QTableWidget* g = finui::readOnlyGrid(titles);
    g->installEventFilter(filter);
    return g;
}

// Turns {title, field} pairs into the {field, mask} pairs that fill() expects. The first
// textColumns entries get an empty mask and so become text: with the default of 1, kVolume starts
// as {Nomlin, empty}, {Qtdini, maskOf(Qtdini)}.
QList<std::pair<QString, QString>> withMasks(const QList<std::pair<QString, QString>>& titlesAndFields, int textColumns = 1)
{
    QList<std::pair<QString, QString>> out;
    for (int i = 0; i < titlesAndFields.size(); ++i)
        out << std::pair{titlesAndFields[i].second, i < textColumns ? QString() : maskOf(titlesAndFields[i].second)};
    return out;
}

// The nine quantities from Qtdini to Qtdest must stay in columns 1 to 9 and in the order of
// Totals::quantities, because the totals row is filled by position. The last column, the
// percentage, gets no total.
const QList<std::pair<QString, QString>> kVolume{{u"DESCRIÇÃO"_s, u"Nomlin"_s}, {u"INI."_s, u"Qtdini"_s},     {u"INV."_s, u"Qtdinv"_s},
                                                 {u"ENT."_s, u"Qtdent"_s},      {u"TRF.(E)"_s, u"QtdTE"_s},     {u"TRC.(E)"_s, u"QtdET"_s},
                                                 {u"VENDA"_s, u"Qtd"_s},        {u"TRF.(S)"_s, u"QtdTS"_s},     {u"TRC.(S)"_s, u"QtdST"_s},
                                                 {u"EST."_s, u"Qtdest"_s},      {u"%"_s, u"IndiceVolume"_s}};
// The name stays first in each of the three lists: withMasks() leaves only column 0 as text, and
// that is also the column that is frozen while scrolling.
const QList<std::pair<QString, QString>> kCost{{u"PRODUTO"_s, u"Nomlin"_s},     {u"QTD."_s, u"Qtd"_s},          {u"CUSTO"_s, u"Compra"_s},
                                               {u"VENDA"_s, u"Venda"_s},        {u"DESC."_s, u"Desconto"_s},    {u"LIQUID."_s, u"Liquido"_s},
                                               {u"L.EST."_s, u"LucroEstimado"_s}, {u"L.APU"_s, u"LucroApurado"_s}, {u"M.EST"_s, u"MarkupEstimado"_s},
                                               {u"M.APU"_s, u"MarkupApurado"_s}};
// Another view of the same ranking rows: the three lists differ only in the fields they pick, not
// in the records or their order.
const QList<std::pair<QString, QString>> kTurnover{{u"PRODUTO"_s, u"Nomlin"_s}, {u"ENT."_s, u"Qtdent"_s},  {u"SAÍDA"_s, u"Qtd"_s},
                                                   {u"EST."_s, u"Qtdest"_s},    {u"GIRO(%)"_s, u"Curva"_s}, {u"MIN."_s, u"Minimo"_s},
                                                   {u"MAX."_s, u"Maximo"_s},    {u"DIAS"_s, u"TempoEst"_s}, {u"SUGESTÃO"_s, u"Sugestao"_s}};

// Creates the work folder, with its parents, before building the path, so that a first export has
// somewhere to go. The names passed in are fixed, so a repeated export of the same analysis goes
// to the same path.
QString sheetPath(const QString& name)
{
    const QString folder = apppaths::workFolder();
    QDir().mkpath(folder);
    return QDir(folder).filePath(name);
}

// Opens the named dataset with the parameters and returns its rows by value. The dataset is left
// open, which the F12 handlers of the store and seller windows count on when they read the rows
// again by name.
QList<QSqlRecord> openSet(TdmVestrane& v, const QString& name, const QVariantMap& params)
{
    // Declared before the query so that the notice exists for as long as Open() runs and goes away
    // on every return.
    prompts::WaitNotice wait;
    Dataset& set = v.dataset(name);
    set.Open(params);
    return set.rows();
}

}  // namespace

// ---------------------------------------------------------------- filter dialog

TfrmdlgRankVendas::TfrmdlgRankVendas(TNucleo& nucleo, TdmVestrane& analyses, int rankingKind, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_vestrane(analyses), m_kind(rankingKind)
{
    setObjectName(u"frmdlgRankVendas"_s);
    setWindowTitle(u"FILTRO DE PRODUTOS VENDIDOS"_s);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(finui::heading(u"FILTRO DE PRODUTOS VENDIDOS"_s));
    auto* g = new QGridLayout;
    // Shared by reference with the lambda below, which moves it on by one for each field it adds.
    int row = 0;
    // Adds one captioned box on its own grid row. The label must be placed before row++ runs: the
    // first call puts the label at (0,0) and the box at (0,1), spanning three columns, and leaves
    // row at 1.
    auto text = [&](const QString& caption, const char* name, int width) {
        QLineEdit* b = finui::upperBox(width);
        b->setObjectName(QString::fromLatin1(name));
        g->addWidget(new QLabel(caption), row, 0);
        g->addWidget(b, row++, 1, 1, 3);
        return b;
    };
    txtLinha = text(u"Produto"_s, "txtLinha", 70);
    txtFabricante = text(u"Fabricante"_s, "txtFabricante", 30);
    txtMarca = text(u"Marca"_s, "txtMarca", 30);
    txtDepartamento = text(u"Departamento"_s, "txtDepartamento", 30);
    txtSetor = text(u"Setor"_s, "txtSetor", 30);
    layout->addLayout(g);
    auto* group = new QGroupBox(u"AGRUPADO POR"_s);
    auto* gg = new QGridLayout(group);
    rgAgrupar = new QButtonGroup(this);
    // The position in this list is the button's id, and selection() passes that id on as the
    // grouping. Reordering the names would change what each choice asks for.
    const QStringList groups{u"PRODUTO"_s, u"FABRICANTE"_s, u"MARCA"_s, u"DEPARTAMENTO"_s, u"SETOR"_s, u"MODELO"_s};
    for (int i = 0; i < groups.size(); ++i) {
        auto* b = new QRadioButton(groups[i]);
        rgAgrupar->addButton(b, i);
        // Lays the buttons out three to a row: index 4, SETOR, lands in row 1, column 1.
        gg->addWidget(b, i / 3, i % 3);
    }
    // One button is checked from the start, so the group has a valid checkedId() even if the user
    // never touches it.
    rgAgrupar->button(0)->setChecked(true);
    layout->addWidget(group);
    auto* period = new QGroupBox(u"Período de Análise"_s);
    auto* ph = new QHBoxLayout(period);
    dtI = finui::dateBox();
    dtI->setObjectName(u"dtI"_s);
    dtF = finui::dateBox();
    dtF->setObjectName(u"dtF"_s);
    ph->addWidget(new QLabel(u"DE"_s));
    ph->addWidget(dtI);
    ph->addWidget(new QLabel(u"ATÉ"_s));
    ph->addWidget(dtF);
    auto* scope = new QGroupBox(u"Abrangência"_s);
    auto* sh = new QHBoxLayout(scope);
    chPorLoja = new QCheckBox(u"POR LOJA"_s);
    cbLojas = new QComboBox;
    cbLojas->setObjectName(u"cbLojas"_s);
    cbLojas->setEnabled(false);
    sh->addWidget(chPorLoja);
    sh->addWidget(cbLojas, 1);
    // Unticking also drops the chosen store, so selection() returns an empty company instead of a
    // store left over in a disabled list.
    connect(chPorLoja, &QCheckBox::toggled, this, [this](bool on) {
        cbLojas->setEnabled(on);
        if (!on)
            cbLojas->setCurrentIndex(-1);
    });
    auto* demand = new QGroupBox(u"Demanda (em Dias)"_s);
    auto* dh = new QHBoxLayout(demand);
    // The two demand limits stay text here and are handed on as typed in the Selection. The boxes
    // take at most three characters, so 999 is the largest whole number that fits.
    txtMin = new QLineEdit(u"30"_s);
    txtMin->setObjectName(u"txtMin"_s);
    txtMin->setMaxLength(3);
    txtMax = new QLineEdit(u"180"_s);
    txtMax->setObjectName(u"txtMax"_s);
    txtMax->setMaxLength(3);
    dh->addWidget(new QLabel(u"MÍN."_s));
    dh->addWidget(txtMin);
    dh->addWidget(new QLabel(u"MÁX."_s));
    dh->addWidget(txtMax);
    auto* kinds = new QGroupBox(u"Tipo de Venda"_s);
    auto* kh = new QHBoxLayout(kinds);
    rgTipoVenda = new QButtonGroup(this);
    // As with the grouping, the position is the id that becomes saleKind: 0 for all, 1 for retail,
    // 2 for wholesale. The ampersands only mark the keyboard shortcuts.
    const QStringList kindNames{u"&Todas"_s, u"&Varejo"_s, u"&Atacado"_s};
    for (int i = 0; i < kindNames.size(); ++i) {
        auto* b = new QRadioButton(kindNames[i]);
        rgTipoVenda->addButton(b, i);
        kh->addWidget(b);
    }
    rgTipoVenda->button(0)->setChecked(true);
    auto* middle = new QHBoxLayout;
    middle->addWidget(period);
    middle->addWidget(scope, 1);
    layout->addLayout(middle);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(demand);
    bottom->addWidget(kinds, 1);
    layout->addLayout(bottom);
    btnOk = finui::button(u"&OK"_s);
    auto* close = finui::button(u"&FECHAR"_s);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    statusBar = new QStatusBar(this);
    layout->addWidget(statusBar);
    nucleoui::ShowFormInStatusBar(m_nucleo, statusBar, this);
    connect(btnOk, &QPushButton::clicked, this, &TfrmdlgRankVendas::run);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    formkeys::EnterMovesOn(this);
    resize(620, 460);
}

TfrmdlgRankVendas::~TfrmdlgRankVendas() = default;

// Fills in the values that need the database, today's date and the stores, when the dialog is
// first shown rather than when it is built.
void TfrmdlgRankVendas::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A dialog receives a show event each time it becomes visible again. Without this guard, the
    // dates and the store already chosen would be reset.
    if (m_shown)
        return;
    m_shown = true;
    // The text format must match the one selection() parses, or the dates would come back invalid
    // and run() would refuse them.
    const QString today = finui::serverToday(m_nucleo).toString(u"dd/MM/yyyy"_s);
    dtI->setText(today);
    dtF->setText(today);
    Dataset& stores = m_vestrane.dataset(u"qrLojas"_s);
    stores.Open();
    cbLojas->clear();
    // The visible text is code and name joined by a hyphen, while the item's data holds the
    // trimmed code alone. selection() reads the data, so the wording of the text can change
    // freely.
    for (const QSqlRecord& r : stores.rows())
        cbLojas->addItem(r.value(u"Codemp"_s).toString().trimmed() + u"-"_s + r.value(u"Nomfan"_s).toString().trimmed(),
                         r.value(u"Codemp"_s).toString().trimmed());
    // Adding the first item to an empty combo box makes it current. This puts the list back to no
    // choice, so that a store is taken only when the user picks one.
    cbLojas->setCurrentIndex(-1);
}

// Copies the form into a plain value without judging it; run() and salesranking::Parameters()
// decide whether it can be used.
salesranking::Selection TfrmdlgRankVendas::selection() const
{
    salesranking::Selection s;
    // Text that is not a date in this format gives an invalid QDate, which is how run() notices a
    // wrong or empty date.
    s.from = QDate::fromString(finui::dateText(dtI), u"dd/MM/yyyy"_s);
    s.to = QDate::fromString(finui::dateText(dtF), u"dd/MM/yyyy"_s);
    s.byStore = chPorLoja->isChecked();
    // The company is empty while no store is picked, which can also be the case with the box
    // ticked; byStore carries the tick separately.
    s.company = cbLojas->currentIndex() >= 0 ? cbLojas->currentData().toString() : QString();
    s.product = txtLinha->text();
    s.manufacturer = txtFabricante->text();
    s.brand = txtMarca->text();
    s.department = txtDepartamento->text();
    s.sector = txtSetor->text();
    // checkedId() is -1 when no button is checked; the lower bound turns that into 0, the first
    // choice. The sale kind below is treated the same way.
    s.grouping = std::max(0, rgAgrupar->checkedId());
    s.minDays = txtMin->text();
    s.maxDays = txtMax->text();
    s.saleKind = std::max(0, rgTipoVenda->checkedId());
    s.rankingKind = m_kind;
    return s;
}

// Checks run from cheap to costly: the dates, then the parameters, then the query. Each failure
// tells the user and returns with the dialog still open and its fields untouched.
void TfrmdlgRankVendas::run()
{
    const salesranking::Selection s = selection();
    if (!s.from.isValid() || !s.to.isValid()) {
        prompts::error(u"Data Inválida"_s, windowTitle());
        return;
    }
    QString error;
    // An empty result means the selection was refused, and error then holds the text to show. The
    // markup setting is read here because it goes into the parameters.
    const std::optional<QVariantMap> params = salesranking::Parameters(s, m_nucleo.parametro().GetWJXVendaMarkupDecimal(), error);
    if (!params) {
        prompts::error(error, windowTitle());
        return;
    }
    // The ranking window keeps a reference to this row set and hands out pointers into it, so it
    // has to outlive the window and must not be changed while the window is open.
    RowSet rows;
    rows.rows = openSet(m_vestrane, u"sp_Analisa_Produtos"_s, *params);
    rows.first();
    if (rows.isEmpty()) {
        prompts::info(salesranking::NoRowsText(), windowTitle());
        return;
    }
    {
        // The inner block destroys the window before the dataset is closed and before rows goes
        // out of scope. As a stack object it also needs finui::show() to return only once the
        // window has been closed.
        TfrmRankVendas ranking(m_nucleo, m_vestrane, rows, s, this);
        finui::show(ranking);
    }
    m_vestrane.dataset(u"sp_Analisa_Produtos"_s).Close();
    txtLinha->setFocus();
}

// ---------------------------------------------------------------- ranking

TfrmRankVendas::TfrmRankVendas(TNucleo& nucleo, TdmVestrane& vestrane, const RowSet& rows, const salesranking::Selection& selection,
                               QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_vestrane(vestrane), m_rows(rows), m_selection(selection)
{
    setObjectName(u"frmRankVendas"_s);
    setWindowTitle(salesranking::Title(selection));
    // The default opens a finished workbook with the program the desktop has for it. It is a
    // public function object, so a caller can put another action in its place.
    openFile = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    m_decimal = nucleo.parametro().GetWJXVendaMarkupDecimal();
    auto* layout = new QVBoxLayout(this);
    lblTitulo = finui::heading(salesranking::Title(selection));
    lblTitulo->setObjectName(u"lblTitulo"_s);
    lblPeriodo = new QLabel(salesranking::PeriodLine(selection));
    lblPeriodo->setObjectName(u"lblPeriodo"_s);
    layout->addWidget(lblTitulo);
    layout->addWidget(lblPeriodo);
    tabs = new QTabWidget;
    // the name stays in place while the other columns scroll
    auto page = [&](const QString& title, const QString& name, QTableWidget*& grid, const QList<std::pair<QString, QString>>& cols) {
        auto* w = new QWidget;
        auto* v = new QVBoxLayout(w);
        // grid is a reference to one of the window's grd members, so this assignment sets the
        // member that eventFilter() and current() compare and read later.
        grid = gridOf(cols, this);
        grid->setObjectName(name);
        v->addWidget(grid, 1);
        // Each tab is filled from the same rows in the same order, so row n of a grid is record n
        // of m_rows. current() depends on that; sorting a grid by itself would make the keys act
        // on the wrong record.
        fill(grid, m_rows.rows, withMasks(cols));
        new FrozenFirstColumn(grid);
        tabs->addTab(w, title);
        return v;
    };
    // page() returns the tab's layout so that a total can be added beneath the grid, here a
    // one-row grid and on the cost tab a label.
    QVBoxLayout* volumePage = page(u"Volume"_s, u"grdVolume"_s, grdVolume, kVolume);
    // The totals sit in a grid of their own, outside the data grid, so they are never counted as a
    // record or picked by current(). Its first column is frozen as well, to match the grid above.
    grdTotalVolume = TotalsRow(grdVolume);
    new FrozenFirstColumn(grdTotalVolume);
    volumePage->addWidget(grdTotalVolume);
    page(u"CMV"_s, u"grdCMV"_s, grdCMV, kCost)->addWidget(lblTotalCMV = new QLabel);
    // a long financial line wraps rather than widen the window past the screen
    lblTotalCMV->setWordWrap(true);
    page(u"Giro"_s, u"grdGiro"_s, grdGiro, kTurnover);
    layout->addWidget(tabs, 1);
    layout->addWidget(new QLabel(u"F2 - GRADE  F3 - LOJA  F4 - VENDEDOR  F5 - MODELO  F6 - REPOSIÇÃO  F7 - FICHA TÉCNICA   F11 - RELATÓRIO   F12 - XLS"_s));
    // the totals and the scope's sales
    m_totals = salesranking::Sum(m_rows.rows);
    // "TOTAL: " under the name, each quantity's total under its column
    grdTotalVolume->setItem(0, 0, finui::cell(u"TOTAL: "_s, false));
    // Quantity i goes to column i + 1, since column 0 holds the caption: quantities[0] lands under
    // INI. and quantities[8] under EST.
    for (int i = 0; i < 9; ++i)
        grdTotalVolume->setItem(0, i + 1, finui::cell(report::formatMask(m_totals.quantities[i], u"###,###,##0"), true));
    lblTotalCMV->setText(salesranking::FinancialLine(m_totals, m_decimal));
    // StoreOf() can answer with the pattern "%%", which Total_Venda_Estabelecimento() is not
    // given: it receives an empty string in that case and any other store unchanged. The amount is
    // fetched once and reused by each replenishment calculator opened from here.
    const QString store = salesranking::StoreOf(m_selection);
    m_totalSales = m_vestrane.Total_Venda_Estabelecimento(store == u"%%"_s ? QString() : store, m_selection.from, m_selection.to);
    tabs->setCurrentIndex(0);
    // The keys are caught on the grids, so one of them needs the focus for F2 to F12 to work as
    // soon as the window opens.
    grdVolume->setFocus();
    resize(1000, 600);
}

// Returns the record selected on the visible tab, or null when nothing is selected. Each grid
// keeps its own current row, so changing tabs can change the answer. The pointer leads into the
// caller's row set and is valid only as long as that is.
const QSqlRecord* TfrmRankVendas::current() const
{
    const QTableWidget* grid = tabs->currentIndex() == 1 ? grdCMV : tabs->currentIndex() == 2 ? grdGiro : grdVolume;
    const int r = grid->currentRow();
    return r >= 0 && r < m_rows.count() ? &m_rows.rows[r] : nullptr;
}

// Gathers what the parameter builders of the drill-downs need: the period, store and grouping of
// the whole ranking plus the code and name of the selected row. Without a row the code and name
// stay empty, so analysis() checks for a row first.
DrillDown TfrmRankVendas::drill() const
{
    DrillDown d;
    d.from = m_selection.from;
    d.to = m_selection.to;
    d.store = salesranking::StoreOf(m_selection);
    d.grouping = m_selection.grouping;
    if (const QSqlRecord* r = current()) {
        d.code = r->value(u"Codlin"_s).toString().trimmed();
        d.name = r->value(u"Nomlin"_s).toString().trimmed();
    }
    return d;
}

bool TfrmRankVendas::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && (watched == grdVolume || watched == grdCMV || watched == grdGiro)) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        // Only the keys with an action here are taken, and returning true keeps the grid and the
        // dialog from handling them again. Others, such as F8 or the arrows, go on to the grid.
        if ((k >= Qt::Key_F2 && k <= Qt::Key_F7) || k == Qt::Key_F11 || k == Qt::Key_F12 || k == Qt::Key_Escape) {
            key(k);
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

// Sends a key to its action. It is separate from the event filter and public, so an action can be
// started without a keyboard event. F2 to F6 fall through to analysis(), which ignores codes it
// does not know.
void TfrmRankVendas::key(int k)
{
    switch (k) {
    case Qt::Key_Escape: reject(); return;
    case Qt::Key_F7: {
        // F7 needs a selected record, so in an empty ranking it does nothing. The product sheet
        // gets only the row's code.
        if (const QSqlRecord* r = current()) {
            TfrmFichaProduto sheet(m_nucleo, r->value(u"Codlin"_s).toString().trimmed(), this);
            finui::show(sheet);
        }
        return;
    }
    case Qt::Key_F11: print(); return;
    case Qt::Key_F12: exportSheet(); return;
    default: analysis(k); return;
    }
}

namespace {

// The replenishment calculator of a group.
void replenish(QWidget* parent, TNucleo& nucleo, const QString& subtitle, Money totalSales, Money sold)
{
    // The configuration flag becomes monthFirst in the calculator, where it decides whether the
    // keypad's decimal key types a point or a comma.
    TfrmRankVendasReposicao calc(subtitle, totalSales, sold, nucleo.parametro().GetGeralPadraoConfigWin(), parent);
    finui::show(calc);
}

// The analyses of a model row (sizes, stores, sellers, colours, replenishment).
void modelKeys(TfrmRankVendasModelo& w, TNucleo& nucleo, TdmVestrane& v, const DrillDown& d, Money totalSales)
{
    // The window, nucleo and the module are captured by reference, while the drill-down data and
    // the total are copied. The reference to w is sound because the handler is stored in w itself
    // and ends with it.
    w.onKey = [&w, &nucleo, &v, d, totalSales](int k) {
        const QSqlRecord* row = w.current();
        if (!row)
            return;
        // Read at each key press, so the analysis follows the model that is selected now and not
        // the one selected when the window opened.
        const QString model = row->value(u"Modelo"_s).toString().trimmed();
        const QString subtitle = d.name + u" - "_s + model;
        if (k == Qt::Key_F2) {
            TfrmRankVendasGrade sizes(subtitle, openSet(v, u"sp_Analisa_Grade_Produtos"_s, salesranking::SizeParameters(d, model)), &w);
            finui::show(sizes);
        } else if (k == Qt::Key_F3 || k == Qt::Key_F4) {
            // Stores and sellers share one parameter set. No value means this analysis does not
            // exist for the selection, and the user is told so before any query runs.
            const auto p = salesranking::StoreOrSellerParameters(d, model);
            if (!p) {
                prompts::warning(salesranking::NotAvailableText());
                return;
            }
            if (k == Qt::Key_F3) {
                TfrmRankVendasLoja s(subtitle, openSet(v, u"sp_Analisa_Loja_Produtos"_s, *p), &w);
                finui::show(s);
            } else {
                TfrmRankVendasVendedor s(subtitle, openSet(v, u"sp_Analisa_Vendedor_Produtos"_s, *p), &w);
                finui::show(s);
            }
        } else if (k == Qt::Key_F5) {
            // This level nests once more: the colour window gets its own handler, and its F2 opens
            // the sizes of one colour of this model.
            TfrmRankVendasCor colours(subtitle, openSet(v, u"sp_Analisa_Cor_Produtos"_s, salesranking::ColourParameters(d, model)), &w);
            colours.onKey = [&colours, &v, d, model](int key) {
                const QSqlRecord* c = colours.current();
                if (key != Qt::Key_F2 || !c)
                    return;
                // In this row set the field Tam carries the colour, the one shown under the title
                // COR.
                const QString colour = c->value(u"Tam"_s).toString().trimmed();
                // The extra colour argument narrows the same size query that F2 on the model runs
                // without it.
                TfrmRankVendasGrade sizes(u"COR "_s + colour, openSet(v, u"sp_Analisa_Grade_Produtos"_s, salesranking::SizeParameters(d, model, colour)),
                                          &colours);
                finui::show(sizes);
            };
            finui::show(colours);
        } else if (k == Qt::Key_F6) {
            // The sold quantity of a model is in Qtdsai, whereas the ranking's own rows keep it in
            // Qtd. The total stays that of the whole ranking scope.
            replenish(&w, nucleo, subtitle, totalSales, Money::fromDb(row->value(u"Qtdsai"_s)));
        }
    };
}

}  // namespace

// Opens the drill-down that belongs to the key for the selected row. Each case queries first,
// assigns onKey next and shows last, because a handler set after show() would come only once the
// window had closed.
void TfrmRankVendas::analysis(int k)
{
    const QSqlRecord* row = current();
    if (!row)
        return;
    const DrillDown d = drill();
    switch (k) {
    case Qt::Key_F2: {
        TfrmRankVendasGrade sizes(d.name, openSet(m_vestrane, u"sp_Analisa_Grade_Produtos"_s, salesranking::SizeParameters(d)), this);
        const QString period = lblPeriodo->text();
        // The period and the drill-down data are copied into the handler, while sizes is captured
        // by reference, as the window that holds the handler.
        sizes.onKey = [&sizes, this, d, period](int key) {
            const QSqlRecord* s = sizes.current();
            // F6 works on one size and needs a selected row; the printout under F7 covers the
            // whole set and does not. For a product CAMISA and size 38 the calculator's subtitle
            // reads "CAMISA (38 )".
            if (key == Qt::Key_F6 && s)
                replenish(&sizes, m_nucleo, d.name + u" ("_s + s->value(u"Codtam"_s).toString().trimmed() + u" )"_s, m_totalSales,
                          Money::fromDb(s->value(u"Qtdsai"_s)));
            if (key == Qt::Key_F7) {
                RowSet rows;
                // The printout runs the query again with the same parameters. The open window is
                // not disturbed, because it shows its own copy of the rows.
                rows.rows = openSet(m_vestrane, u"sp_Analisa_Grade_Produtos"_s, salesranking::SizeParameters(d));
                const rolldocs::RowSetData data(rows);
                report::Layout l = salesranking::SizeLayout(data);
                // Layout elements are looked up by name and filled only when found, so a layout
                // without a period or product label still prints.
                if (report::Element* e = l.find(u"lblPeriodo"_s))
                    e->text = period;
                if (report::Element* e = l.find(u"lblLinhaProduto"_s))
                    e->text = sizes.lblSubTitulo->text();
                docoutput::PreviewSheets(l.render(), 1);
            }
        };
        finui::show(sizes);
        return;
    }
    case Qt::Key_F3:
    case Qt::Key_F4: {
        const auto p = salesranking::StoreOrSellerParameters(d);
        if (!p) {
            prompts::warning(salesranking::NotAvailableText(), windowTitle());
            return;
        }
        const QString period = lblPeriodo->text();
        if (k == Qt::Key_F3) {
            TfrmRankVendasLoja s(d.name, openSet(m_vestrane, u"sp_Analisa_Loja_Produtos"_s, *p), this);
            // Only F12 has a meaning here; the window swallows the other function keys without
            // effect.
            s.onKey = [&s, this, period](int key) {
                if (key != Qt::Key_F12)
                    return;
                const QString path = sheetPath(u"RankporLoja.XLSX"_s);
                // The sheet adds the store's code, idEmp, which the grid leaves out. The rows come
                // from the still open dataset, so that set must not be reopened with other
                // parameters while this window is up.
                sheets::WriteSheet(path, {s.lblTitulo->text(), s.lblSubTitulo->text() + u" - "_s + period},
                                   {{u"idEmp"_s, QString(), false}, {u"NomeEmpresa"_s, QString(), false}, {u"Qtdsai"_s, QString(), true},
                                    {u"Perc"_s, QString(), true}},
                                   m_vestrane.dataset(u"sp_Analisa_Loja_Produtos"_s).rows());
                openFile(path);
            };
            finui::show(s);
        } else {
            TfrmRankVendasVendedor s(d.name, openSet(m_vestrane, u"sp_Analisa_Vendedor_Produtos"_s, *p), this);
            // Works like the store export, with the seller's code and name from the seller dataset
            // and a workbook name of its own.
            s.onKey = [&s, this, period](int key) {
                if (key != Qt::Key_F12)
                    return;
                const QString path = sheetPath(u"RankporVendedor.XLSX"_s);
                sheets::WriteSheet(path, {s.lblTitulo->text(), s.lblSubTitulo->text() + u" - "_s + period},
                                   {{u"idFunc"_s, QString(), false}, {u"NomeFunc"_s, QString(), false}, {u"Qtdsai"_s, QString(), true},
                                    {u"Perc"_s, QString(), true}},
                                   m_vestrane.dataset(u"sp_Analisa_Vendedor_Produtos"_s).rows());
                openFile(path);
            };
            finui::show(s);
        }
        return;
    }
    case Qt::Key_F5: {
        TfrmRankVendasModelo models(d.name, openSet(m_vestrane, u"sp_Analisa_Modelo_Produtos"_s, salesranking::ModelParameters(d)), this);
        // Must come before show(), as it gives the model window its keys. The total is passed
        // along so that F6 there calculates against the same sales as F6 here.
        modelKeys(models, m_nucleo, m_vestrane, d, m_totalSales);
        finui::show(models);
        return;
    }
    case Qt::Key_F6:
        // At this level the quantity sold is the ranking row's Qtd, the figure shown under VENDA
        // on the volume tab.
        replenish(this, m_nucleo, d.name, m_totalSales, Money::fromDb(row->value(u"Qtd"_s)));
        return;
    default: return;
    }
}

// Prints the layout that goes with the visible tab, always over the full row set and not just the
// selected row.
void TfrmRankVendas::print()
{
    // Indexes 1 and 2 follow the order in which the constructor adds the tabs, and any other index
    // counts as volume. current() uses the same numbers, so a new or moved tab has to be changed
    // in both.
    const salesranking::Tab tab = tabs->currentIndex() == 1   ? salesranking::Tab::Cost
                                  : tabs->currentIndex() == 2 ? salesranking::Tab::Turnover
                                                              : salesranking::Tab::Volume;
    const rolldocs::RowSetData data(m_rows);
    report::Layout l = salesranking::RankLayout(tab, data);
    if (report::Element* e = l.find(u"lblPeriodo"_s))
        e->text = lblPeriodo->text();
    // The two overall markups are computed from the totals, not from a row, and so have to be
    // written into the cost layout by hand. They use the same markup setting as the financial line
    // on the screen.
    if (tab == salesranking::Tab::Cost) {
        if (report::Element* e = l.find(u"lblME"_s))
            e->text = report::formatMask(m_totals.estimatedMarkup(m_decimal), u"###,###,##0.00%");
        if (report::Element* e = l.find(u"lblMA"_s))
            e->text = report::formatMask(m_totals.achievedMarkup(m_decimal), u"###,###,##0.00%");
    }
    docoutput::PreviewSheets(l.render(), 1);
}

void TfrmRankVendas::exportSheet()
{
    const QString path = sheetPath(u"RANK.XLSX"_s);
    // the ranking's fields in their order, then whatever else the rows carry
    QList<sheets::Column> columns;
    // Holds the names in lower case, so that a field whose name differs only in case is recognised
    // as already present and does not get a second column.
    QSet<QString> written;
    for (const auto& [field, number] : salesranking::SheetFields()) {
        columns << sheets::Column{field, field, number};
        written.insert(field.toLower());
    }
    // The first record serves as the pattern for the extra columns. With no rows only the fixed
    // fields remain.
    if (!m_rows.isEmpty()) {
        const QSqlRecord& r = m_rows.rows.first();
        for (int i = 0; i < r.count(); ++i) {
            if (written.contains(r.fieldName(i).toLower()))
                continue;
            // Among the extra fields only the two integer types are marked as numeric; the fixed
            // fields bring their own flag from SheetFields().
            const int type = r.field(i).metaType().id();
            columns << sheets::Column{r.fieldName(i), sheets::FieldCaption(r.fieldName(i)), type == QMetaType::LongLong || type == QMetaType::Int};
        }
    }
    sheets::WriteSheet(path, {lblTitulo->text(), lblPeriodo->text()}, columns, m_rows.rows);
    openFile(path);
}

// ---------------------------------------------------------------- analyses

AnalysisWindow::AnalysisWindow(const QString& objectName, const QString& title, const QString& subtitle, const QList<QSqlRecord>& rows,
                               const QList<std::pair<QString, QString>>& columns, const QString& legend, QWidget* parent)
    : QDialog(parent), m_rows(rows)
{
    // Builds the common frame of the drill-downs; a subclass supplies only names, columns and
    // legend. The rows are held as a copy, so reopening the shared dataset does not change what an
    // open window shows or what current() points to.
    setObjectName(objectName);
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    lblTitulo = finui::heading(title);
    lblTitulo->setObjectName(u"lblTitulo"_s);
    lblSubTitulo = new QLabel(subtitle);
    lblSubTitulo->setObjectName(u"lblSubTitulo"_s);
    layout->addWidget(lblTitulo);
    layout->addWidget(lblSubTitulo);
    grid = gridOf(columns, this);
    // Uses the default of one text column, so each column list must start with its name or code
    // field and go on with numbers.
    fill(grid, m_rows, withMasks(columns));
    layout->addWidget(grid, 1);
    if (!legend.isEmpty())
        layout->addWidget(new QLabel(legend));
    resize(620, 420);
}

// Returns the selected record, or null for an empty grid. The pointer leads into the window's own
// copy and must not be kept after the window is gone.
const QSqlRecord* AnalysisWindow::current() const
{
    const int r = grid->currentRow();
    return r >= 0 && r < m_rows.size() ? &m_rows[r] : nullptr;
}

// Escape closes the window before onKey is asked, so a handler cannot block it. F1 to F12 are
// consumed whenever a handler is set, even if it ignores them; without a handler they go on to the
// grid.
bool AnalysisWindow::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == grid && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Escape) {
            reject();
            return true;
        }
        if (onKey && ((k >= Qt::Key_F1 && k <= Qt::Key_F12))) {
            onKey(k);
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

// The analysis windows below add no behaviour. The field names must match the query, and the
// handlers read some of them back: here Codtam and Qtdsai for the replenishment calculator.
TfrmRankVendasGrade::TfrmRankVendasGrade(const QString& subtitle, const QList<QSqlRecord>& rows, QWidget* parent)
    : AnalysisWindow(u"frmRankVendasGrade"_s, u"ANÁLISE POR GRADE"_s, subtitle, rows,
                     {{u"TAM"_s, u"Codtam"_s}, {u"ENT."_s, u"Qtdent"_s}, {u"TRANSF."_s, u"Qtdtrf"_s}, {u"SAÍDA"_s, u"Qtdsai"_s},
                      {u"EST."_s, u"Qtdest"_s}, {u"%"_s, u"Perc"_s}},
                     u" F6 - REPOSIÇÃO   F7 - IMPRIMIR"_s, parent)
{
}

// Its field names differ from the other analyses: the colour is in Tam, the quantity sold in Qtd
// and the percentage in Grade. The F2 handler takes the colour from Tam.
TfrmRankVendasCor::TfrmRankVendasCor(const QString& subtitle, const QList<QSqlRecord>& rows, QWidget* parent)
    : AnalysisWindow(u"frmRankVendasCor"_s, u"ANÁLISE POR COR"_s, subtitle, rows,
                     {{u"COR"_s, u"Tam"_s}, {u"ENT."_s, u"Qtdent"_s}, {u"SAÍDA"_s, u"Qtd"_s}, {u"EST."_s, u"Qtdest"_s}, {u"%"_s, u"Grade"_s}},
                     u"F2-GRADE"_s, parent)
{
}

TfrmRankVendasLoja::TfrmRankVendasLoja(const QString& subtitle, const QList<QSqlRecord>& rows, QWidget* parent)
    : AnalysisWindow(u"frmRankVendasLoja"_s, u"ANÁLISE POR LOJA"_s, subtitle, rows,
                     {{u"NOME"_s, u"NomeEmpresa"_s}, {u"SAÍDA"_s, u"Qtdsai"_s}, {u"%"_s, u"Perc"_s}}, u"F12 - XLS"_s, parent)
{
}

TfrmRankVendasVendedor::TfrmRankVendasVendedor(const QString& subtitle, const QList<QSqlRecord>& rows, QWidget* parent)
    : AnalysisWindow(u"frmRankVendasVendedor"_s, u"ANÁLISE POR VENDEDOR"_s, subtitle, rows,
                     {{u"NOME"_s, u"NomeFunc"_s}, {u"SAÍDA"_s, u"Qtdsai"_s}, {u"%"_s, u"Perc"_s}}, u"F12 - XLS"_s, parent)
{
}

// modelKeys() reads Modelo and Qtdsai from the selected row, so both have to be in the rows this
// window is given.
TfrmRankVendasModelo::TfrmRankVendasModelo(const QString& subtitle, const QList<QSqlRecord>& rows, QWidget* parent)
    : AnalysisWindow(u"frmRankVendasModelo"_s, u"ANÁLISE POR MODELO"_s, subtitle, rows,
                     {{u"MODELO"_s, u"Modelo"_s}, {u"ENT."_s, u"Qtdent"_s}, {u"TRANSF."_s, u"Qtdtrf"_s}, {u"SAÍDA"_s, u"Qtdsai"_s},
                      {u"EST."_s, u"Qtdest"_s}, {u"%"_s, u"Perc"_s}},
                     u"F2 - GRADE   F3 - LOJA   F4 - VENDEDOR   F5 - COR   F6 - REPOSIÇÃO"_s, parent)
{
}

// ---------------------------------------------------------------- replenishment calculator

TfrmRankVendasReposicao::TfrmRankVendasReposicao(const QString& subtitle, Money totalSales, Money sold, bool monthFirst,
                                                 QWidget* parent)
    : QDialog(parent), m_total(totalSales), m_sold(sold), m_monthFirst(monthFirst)
{
    // The calculator works on the two figures it is handed and runs no query. Both are shown for
    // information only; compute() uses the stored Money values and not the rounded texts of the
    // labels.
    setObjectName(u"frmRankVendasReposicao"_s);
    setWindowTitle(u"REPOSIÇÃO DE PRODUTOS"_s);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(finui::heading(u"REPOSIÇÃO DE PRODUTOS"_s));
    lblSubTitulo = new QLabel(subtitle);
    layout->addWidget(lblSubTitulo);
    auto* g = new QGridLayout;
    lblVenda = new QLabel(report::formatMask(totalSales, u"###,###,##0.00"));
    // the sold quantity as a plain number
    lblQtdVendida = new QLabel(report::formatMask(sold, u"0.###"));
    edMeta = new QLineEdit(u"0,00"_s);
    edMeta->setObjectName(u"edMeta"_s);
    // The filter is what makes Enter calculate and keeps letters out of the box; the line edit has
    // no validator of its own.
    edMeta->installEventFilter(this);
    lblQtdNecessaria = new QLabel(u"0"_s);
    g->addWidget(new QLabel(u"Valor da Venda no Período"_s), 0, 0);
    g->addWidget(lblVenda, 0, 1);
    g->addWidget(new QLabel(u"Itens Vendidos no Período"_s), 1, 0);
    g->addWidget(lblQtdVendida, 1, 1);
    g->addWidget(new QLabel(u"Meta Período Seguinte"_s), 2, 0);
    g->addWidget(edMeta, 2, 1);
    g->addWidget(new QLabel(u"Quantidade Necessária"_s), 3, 0);
    g->addWidget(lblQtdNecessaria, 3, 1);
    layout->addLayout(g);
    resize(420, 220);
}

bool TfrmRankVendasReposicao::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == edMeta && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Consuming Enter keeps it from reaching the dialog, which could treat it as a press of a
        // default button.
        if (finui::isEnter(e)) {
            compute();
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        // digits, the separators and backspace; the keypad's decimal key is the comma
        if (k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete || k->key() == Qt::Key_Left || k->key() == Qt::Key_Right)
            return false;
        // From here on the decision rests on the text the key produces and not on its code, so
        // digits from the main row and from the keypad are treated alike.
        const QString t = k->text();
        // The keypad may send either sign depending on the keyboard layout. Both are replaced by
        // the configured separator, inserted directly, and the key itself is consumed so it is not
        // typed twice. Separators from the main keys pass unchanged.
        if ((k->modifiers() & Qt::KeypadModifier) && (t == u"."_s || t == u","_s)) {
            edMeta->insert(m_monthFirst ? u"."_s : u","_s);
            return true;
        }
        if (t.size() == 1 && (t[0].isDigit() || t == u","_s || t == u"."_s))
            return false;
        // Other keys that produce text are swallowed, such as letters, while keys without text,
        // such as Home, still reach the box.
        return !t.isEmpty();
    }
    return QDialog::eventFilter(watched, e);
}

// Reads the goal, writes it back formatted and shows the quantity needed to reach it. If the text
// cannot be read, an error is shown and both the text and the previous quantity stay as they were.
void TfrmRankVendasReposicao::compute()
{
    Money goal;
    if (!rankings::ReadGoal(edMeta->text(), goal)) {
        prompts::error(u"ERRO !!!\n \nVALOR DIGITADO NA META ESTA INCORRETO!!!"_s, windowTitle());
        return;
    }
    // The box now holds the formatted text, which the next Enter reads again, so ReadGoal() has to
    // accept what this mask produces.
    edMeta->setText(report::formatMask(goal, u"###,###,###,##0.00"));
    lblQtdNecessaria->setText(report::formatMask(rankings::NeededQuantity(goal, m_sold, m_total), u"###,###,##0"));
    // With the text selected, the next digit typed replaces the old goal, so several goals can be
    // tried in a row.
    edMeta->selectAll();
}

}  // namespace rankingui
