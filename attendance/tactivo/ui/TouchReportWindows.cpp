/*
 * Runs the touch report windows on one shared frame: the base constructor lays out dates, grid,
 * buttons and total line, and derived constructors put their own boxes into m_filters. The first
 * show event calls Opening, which sets the starting filters and brings up the first rows. Compute
 * reads the boxes again, has the rules object query, and passes its row set to fill, so the grid
 * holds only formatted text while the rules object keeps the data. Print works from that data: the
 * rankings use the rows of the last Compute, the cash summary computes again first.
 */
#include "attendance/tactivo/ui/TouchReportWindows.h"

#include "attendance/tactivo/ui/TouchKeyboard.h"
#include "backoffice/general/Pickers.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/reports/rankings/RankingPrintouts.h"
#include "backoffice/general/SheetExport.h"
#include "core/AppPaths.h"
#include "core/DataFolder.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tmsn.h"
#include "core/Tparametro.h"
#include "report/Bands.h"

#include <QDateEdit>
#include <QDesktopServices>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tactivoui {

namespace {

QPushButton* bigButton(const QString& text, const QString& hint, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setToolTip(hint);
    b->setMinimumSize(70, 60);
    return b;
}

// Puts the widgets side by side in a titled box. They were created as children of the window and g
// takes them over, so hiding the group hides them too; their text can still be read, which the
// cashier filters rely on.
QGroupBox* group(const QString& title, const QList<QWidget*>& widgets, QWidget* parent)
{
    auto* g = new QGroupBox(title, parent);
    auto* h = new QHBoxLayout(g);
    for (QWidget* w : widgets) {
        w->setParent(g);
        h->addWidget(w);
    }
    return g;
}

} // namespace

// ---------------------------------------------------------------- frame

TouchReportWindow::TouchReportWindow(const QString& title, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(title);
    setStyleSheet(u"QTableWidget { font-size: 18px; background: white; } QPushButton { font-size: 20px; } QLabel { font-size: 16px; }"_s);
    openFile = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    lblTitulo = new QLabel(title, this);
    // The label's own sheet wins over the 16px that the window's sheet gives to QLabel.
    lblTitulo->setStyleSheet(u"font-size: 26px; font-weight: bold;"_s);
    btnBack = bigButton(u"<"_s, u"Back"_s, this);
    edInicio = new QDateEdit(this);
    edFim = new QDateEdit(this);
    for (QDateEdit* e : {edInicio, edFim}) {
        e->setDisplayFormat(u"dd/MM/yyyy"_s);
        e->setCalendarPopup(true);
        // The filter is this window, and eventFilter is virtual: a derived override sees the key
        // first and hands on to this class what it does not use.
        e->installEventFilter(this);
    }
    btnOk = bigButton(u"OK"_s, u"Refresh"_s, this);
    btnPrint = bigButton(u"Print"_s, u"Print"_s, this);
    btnUp = bigButton(u"▲"_s, u"Previous"_s, this);
    tbnDown = bigButton(u"▼"_s, u"Next"_s, this);
    DBGrid1 = new QTableWidget(this);
    // The grid only displays. An edit made in a cell would not reach the row set that Print uses.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->setDefaultSectionSize(48);
    DBGrid1->installEventFilter(this);
    lblTotal = new QLabel(u"Total:"_s, this);
    lblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* top = new QHBoxLayout;
    top->addWidget(btnBack);
    top->addWidget(lblTitulo, 1);
    top->addWidget(group(u"PERIOD"_s, {edInicio, edFim}, this));
    auto* filters = new QHBoxLayout;
    // Left empty here. Derived constructors run after this one, and what they add appears between
    // the period and the OK button.
    m_filters = filters;
    top->addLayout(filters);
    top->addWidget(btnOk);
    top->addWidget(btnPrint);
    auto* side = new QVBoxLayout;
    side->addWidget(btnUp);
    side->addStretch(1);
    side->addWidget(tbnDown);
    auto* middle = new QHBoxLayout;
    middle->addWidget(DBGrid1, 1);
    middle->addLayout(side);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addLayout(middle, 1);
    v->addWidget(lblTotal);
    connect(btnBack, &QPushButton::clicked, this, &QDialog::reject);
    // Compute is pure virtual in this class; it is called at the click, when the derived window is
    // complete.
    connect(btnOk, &QPushButton::clicked, this, [this] { Compute(); });
    connect(btnPrint, &QPushButton::clicked, this, [this] {
        Print();
        edInicio->setFocus();
    });
    // Moves one row and stops at the ends. With no current row currentRow() is -1, so either
    // button lands on the first row: max(0, -2) = 0 going up, min(n - 1, 0) = 0 going down.
    connect(btnUp, &QPushButton::clicked, this, [this] {
        if (DBGrid1->rowCount() > 0)
            DBGrid1->selectRow(std::max(0, DBGrid1->currentRow() - 1));
    });
    connect(tbnDown, &QPushButton::clicked, this, [this] {
        // Without this check an empty grid would be asked for row min(-1, 0) = -1.
        if (DBGrid1->rowCount() > 0)
            DBGrid1->selectRow(std::min(DBGrid1->rowCount() - 1, DBGrid1->currentRow() + 1));
    });
    resize(1000, 640);
}

// Opening is called from here because a virtual call in the base constructor would not reach the
// derived class. A window hidden and shown again gets another show event; m_shown keeps that from
// resetting the filters.
void TouchReportWindow::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_shown)
        return;
    // Set before Opening, so a show event arriving while it runs cannot start it a second time.
    m_shown = true;
    Opening();
}

// Esc has two meanings: in the grid it refreshes, in a date box it closes the window. Returning
// true ends the key there; passed on from the grid, it could reach QDialog, which closes on Esc.
bool TouchReportWindow::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (watched == DBGrid1 && key == Qt::Key_Escape) {
            Compute();
            return true;
        }
        if ((watched == edInicio || watched == edFim) && key == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void TouchReportWindow::fill(const RowSet& rows, const QList<Column>& columns, const QString& pictureField)
{
    // clear() drops items, headers and selection but keeps the row and column counts, so both
    // counts and the captions are set again below.
    DBGrid1->clear();
    // Must come before the captions, which are only applied to columns that exist.
    DBGrid1->setColumnCount(int(columns.size()));
    QStringList headers;
    for (const Column& c : columns)
        headers << c.caption;
    DBGrid1->setHorizontalHeaderLabels(headers);
    DBGrid1->setRowCount(rows.count());
    for (int r = 0; r < rows.count(); ++r) {
        const QSqlRecord& row = rows.rows.at(r);
        for (int c = 0; c < columns.size(); ++c) {
            const Column& col = columns.at(c);
            const QVariant v = row.value(col.field);
            QString text = v.toString();
            // Kind 1 goes through Money and shows two decimals. Kind 2 becomes a whole number
            // first, so an average such as AVG ITEMS shows no decimals. Kind 0 keeps the plain
            // text, aligned left.
            if (col.kind == 1)
                text = report::formatMask(Money::fromDb(v), u"###,###,##0.00");
            else if (col.kind == 2)
                text = report::formatMask(qint64(v.toLongLong()), u"###,###,##0");
            auto* item = new QTableWidgetItem(text);
            item->setTextAlignment((col.kind ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
            // the seller's picture before the name; one that cannot be loaded is skipped
            if (c == 0 && !pictureField.isEmpty()) {
                const QPixmap picture(row.value(pictureField).toString());
                // Fitted inside 44 x 44 with its proportions kept: 300 x 600 becomes 22 x 44. The
                // row height of 48 leaves room for it.
                if (!picture.isNull())
                    item->setIcon(QIcon(picture.scaled(44, 44, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
            }
            // The table owns the item from here on and deletes it at the next clear().
            DBGrid1->setItem(r, c, item);
        }
    }
    // Set before the columns are sized, since the widths are measured with the icons.
    DBGrid1->setIconSize(QSize(44, 44));
    DBGrid1->resizeColumnsToContents();
    if (rows.count() > 0)
        DBGrid1->selectRow(0);
}

QString TouchReportWindow::startText() const { return edInicio->date().toString(u"dd/MM/yyyy"_s); }
QString TouchReportWindow::endText() const { return edFim->date().toString(u"dd/MM/yyyy"_s); }

QString TouchReportWindow::sheetPath(const QString& name) const
{
    // The folder is created on demand; mkpath also succeeds when it already exists.
    const QString folder = apppaths::workFolder();
    QDir().mkpath(folder);
    return QDir(folder).filePath(name);
}

// ---------------------------------------------------------------- cash summary

TfrmResumoCaixa::TfrmResumoCaixa(TNucleo& nucleo, TdtmVenda& venda, QWidget* parent)
    : TouchReportWindow(tactivo::TouchCashSummary::Title(), parent), m_rules(nucleo, venda)
{
    setObjectName(u"frmResumoCaixa"_s);
    medtOperador = new QLineEdit(this);
    medtOperador->setMaxLength(5);
    medtOperador->installEventFilter(this);
    AttachKeyboard(medtOperador, KeyboardLayout::Numbers);
    lblNomeOperador = new QLabel(this);
    edCaixa = new QLineEdit(this);
    QGroupBox* cashier = group(u"Cashier"_s, {edCaixa}, this);
    // Hidden but still in use: Opening fills the till from the selection and Compute writes it
    // back.
    cashier->hide();
    m_filters->addWidget(group(u"OPERATOR"_s, {medtOperador, lblNomeOperador}, this));
    m_filters->addWidget(cashier);
}

// Does not go through Compute: Open sets the starting selection, the boxes are filled from it, and
// showRows displays what the rules object then holds.
void TfrmResumoCaixa::Opening()
{
    m_rules.Open(QDate::currentDate());
    const cashsummary::Selection& s = m_rules.selection();
    edInicio->setDate(s.start);
    edFim->setDate(s.end);
    edCaixa->setText(s.till);
    medtOperador->setText(s.operatorCode);
    lblNomeOperador->setText(s.operatorName);
    showRows();
}

void TfrmResumoCaixa::Compute()
{
    CloseVirtualKeyboard();
    // A reference, not a copy. Summarise takes no arguments, so the boxes have to be written into
    // the selection before it is called.
    cashsummary::Selection& s = m_rules.selection();
    s.start = edInicio->date();
    s.end = edFim->date();
    s.till = edCaixa->text().trimmed();
    // the operator the field holds, as typed: a code changed or cleared
    // without Enter still chooses whose takings are summed (the name found
    // for another code no longer applies)
    const QString typed = medtOperador->text().trimmed();
    // After a successful Enter the box holds the selection's own code, so the two match and the
    // name stays. With 00001 selected, typing 2 and touching OK stores 2 and blanks the name.
    if (typed != s.operatorCode) {
        s.operatorCode = typed;
        s.operatorName.clear();
        lblNomeOperador->clear();
    }
    m_rules.Summarise();
    showRows();
}

// Only displays, so Open or Summarise has to run first. The focus ends on the start date, where
// Esc closes the window.
void TfrmResumoCaixa::showRows()
{
    fill(m_rules.rows(), {{u"Descri"_s, u"PAYMENT"_s, 0}, {u"Notas"_s, u"QTY"_s, 2}, {u"Soma"_s, u"AMOUNT"_s, 1}, {u"Media"_s, u"AVG"_s, 1}});
    lblTotal->setText(m_rules.totalsLine());
    edInicio->setFocus();
}

void TfrmResumoCaixa::Print()
{
    // Filters changed without touching OK are taken in before printing, and the grid then shows
    // the same figures.
    Compute();
    m_rules.Print();
}

bool TfrmResumoCaixa::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == medtOperador && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // An accepted code is replaced in the box by the one the check left in the selection,
            // which keeps Compute from seeing it as changed.
            if (m_rules.CheckOperator(medtOperador->text())) {
                medtOperador->setText(m_rules.selection().operatorCode);
                lblNomeOperador->setText(m_rules.selection().operatorName);
                edInicio->setFocus();
            } else {
                // The refused code is left selected, so the next one typed replaces it.
                lblNomeOperador->setText(m_rules.selection().operatorName);
                medtOperador->selectAll();
            }
            // Enter is consumed either way; passed on, it would reach QDialog, which answers it by
            // clicking a default button.
            return true;
        }
    }
    // The event is not consumed, because the box still needs its own focus-out handling.
    if (watched == medtOperador && e->type() == QEvent::FocusOut)
        CloseVirtualKeyboard();
    return TouchReportWindow::eventFilter(watched, e);
}

// ---------------------------------------------------------------- sellers

TfrmRankVendedores::TfrmRankVendedores(TNucleo& nucleo, QWidget* parent)
    : TouchReportWindow(u"SELLERS RANK"_s, parent), m_nucleo(nucleo), m_rules(nucleo.conexao().GetAdoConnection())
{
    setObjectName(u"frmRankVendedores"_s);
}

// The dates are set before Compute, which reads them; both are today, so the first ranking covers
// one day.
void TfrmRankVendedores::Opening()
{
    edInicio->setDate(QDate::currentDate());
    edFim->setDate(QDate::currentDate());
    btnPrint->setEnabled(true);
    Compute();
}

void TfrmRankVendedores::Compute()
{
    // The notice lasts as long as this variable, so it covers both the query and the filling of
    // the grid.
    prompts::WaitNotice wait(u"Wait..."_s);
    // the workstation's whole store, every till and operator
    m_rules.OpenSellerRanking(m_nucleo.parametro().GetIdEstoqueAcabado(), edInicio->date(), edFim->date());
    // The last argument names the field with the path of the seller's picture, which fill places
    // in the first column.
    fill(m_rules.qRankVendTouch(),
         {{u"Nomabv"_s, u"SELLER"_s, 0},     {u"Notas"_s, u"SALES"_s, 2},      {u"Bruto"_s, u"GROSS"_s, 1},
          {u"Desconto"_s, u"DISCOUNT"_s, 1}, {u"Acrescimo"_s, u"TAX"_s, 1},    {u"Liquido"_s, u"NET"_s, 1},
          {u"Itens"_s, u"ITEMS"_s, 1},       {u"MedVenda"_s, u"AVG SALE"_s, 1}, {u"MedItens"_s, u"AVG ITEMS"_s, 2},
          {u"MedPrc"_s, u"AVG PRICE"_s, 1},  {u"Percen"_s, u"%"_s, 1},          {u"MedAval"_s, u"RATING"_s, 0}},
         u"CaminhoFoto"_s);
    lblTotal->setText(m_rules.SellerTotals());
    edInicio->setFocus();
}

bool TfrmRankVendedores::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == edFim && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Equal dates pass as a one-day period; a start on the 10th with an end on the 9th is
        // refused and the focus goes back to the start.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && edFim->date() < edInicio->date()) {
            prompts::info(tactivo::TouchRankings::InvalidPeriodText(), Tmsn::defaultCaption());
            edInicio->setFocus();
            return true;
        }
    }
    return TouchReportWindow::eventFilter(watched, e);
}

void TfrmRankVendedores::Print()
{
    pickers::ShowPrintSetup(m_nucleo, this);
    // Read after the setup window, which leaves its answer in the shared PrintChoice. 0 and 1
    // print, 2 writes and opens a spreadsheet, 3 previews, and another value does nothing.
    const int kind = PrintChoice::instance().kind;
    const RowSet& rows = m_rules.qRankVendTouch();
    if (kind == 0 || kind == 1) {
        rankingprint::RankingPrintouts(m_nucleo).PrintSellerRanking40(rows, m_nucleo.parametro().GetIdEstoqueAcabado(), startText(), endText());
    } else if (kind == 2) {
        const QString path = sheetPath(u"SELLERRANK.XLSX"_s);
        sheets::WriteSheet(path, {u"SELLER RANK"_s, u"PERIOD: "_s + startText() + u" A "_s + endText()},
                           sheets::AllFields(rows.rows, {u"Bruto"_s, u"Desconto"_s, u"Acrescimo"_s, u"Liquido"_s, u"Itens"_s, u"MedVenda"_s,
                                                         u"MedItens"_s, u"MedPrc"_s, u"Percen"_s}),
                           rows.rows);
        openFile(path);
    } else if (kind == 3) {
        rankingprint::RankingPrintouts(m_nucleo).PreviewSellerRanking(rows, u"SELLER RANK"_s,
                                                                     u"PERIOD: "_s + startText() + u" A "_s + endText());
    }
}

// ---------------------------------------------------------------- replenishment

TfrmRankProdutos::TfrmRankProdutos(TNucleo& nucleo, QWidget* parent)
    : TouchReportWindow(u"ITEMS REPOSITION"_s, parent), m_nucleo(nucleo), m_rules(nucleo.conexao().GetAdoConnection())
{
    setObjectName(u"frmRankProdutos"_s);
    edtLoja = new QLineEdit(this);
    edtCaixa = new QLineEdit(this);
    // The hours begin as the whole day and Opening does not touch them. They are passed to the
    // rules as text.
    edHIni = new QLineEdit(u"00:00"_s, this);
    edHFim = new QLineEdit(u"24:00"_s, this);
    edtLoja->setObjectName(u"edtLoja"_s);
    edtCaixa->setObjectName(u"edtCaixa"_s);
    edHIni->setObjectName(u"edHIni"_s);
    edHFim->setObjectName(u"edHFim"_s);
    for (QLineEdit* box : {edtLoja, edtCaixa, edHIni, edHFim})
        box->installEventFilter(this);
    // The cashier box gets no keyboard because its group is hidden; its value comes from the
    // workstation's parameters.
    for (QLineEdit* box : {edtLoja, edHIni, edHFim})
        AttachKeyboard(box, KeyboardLayout::Numbers);
    QGroupBox* cashier = group(u"CASHIER"_s, {edtCaixa}, this);
    cashier->hide();
    m_filters->addWidget(group(u"STORE"_s, {edtLoja}, this));
    m_filters->addWidget(cashier);
    m_filters->addWidget(group(u"HOUR"_s, {edHIni, edHFim}, this));
}

void TfrmRankProdutos::Opening()
{
    Tparametro& p = m_nucleo.parametro();
    edtCaixa->setText(p.GetCaixa());
    edInicio->setDate(QDate::currentDate());
    // The period ends tomorrow, unlike the seller ranking's: opened on the 10th, it runs from the
    // 10th to the 11th.
    edFim->setDate(QDate::currentDate().addDays(1));
    edtLoja->setText(p.GetIdEstoqueAcabado());
    Compute();
}

void TfrmRankProdutos::Compute()
{
    prompts::WaitNotice wait(u"Wait..."_s);
    m_rules.OpenReplenishment(edtLoja->text().trimmed(), edtCaixa->text().trimmed(), edInicio->date(), edFim->date(),
                              edHIni->text().trimmed(), edHFim->text().trimmed());
    // The item's name is read from the field Nomcli; go by the captions, not the field names, when
    // changing these columns.
    fill(m_rules.qRankProdutos(), {{u"Nomcli"_s, u"ITEM"_s, 0},
                                   {u"NOTAS"_s, u"QTY"_s, 2},
                                   {u"SOMA_NOTAS"_s, u"AMOUNT"_s, 1},
                                   {u"MEDIA_NOTAS"_s, u"AVG"_s, 1},
                                   {u"PART"_s, u"%"_s, 1}});
    lblTotal->setText(m_rules.ReplenishmentTotals());
    edInicio->setFocus();
}

// Enter in a filter box recomputes at once, with the keyboard closed first. Keys in the date boxes
// and the grid go on to the base class.
bool TfrmRankProdutos::eventFilter(QObject* watched, QEvent* e)
{
    if ((watched == edtLoja || watched == edtCaixa || watched == edHIni || watched == edHFim) && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            CloseVirtualKeyboard();
            Compute();
            return true;
        }
    }
    return TouchReportWindow::eventFilter(watched, e);
}

void TfrmRankProdutos::Print()
{
    pickers::ShowPrintSetup(m_nucleo, this);
    const int kind = PrintChoice::instance().kind;
    const RowSet& rows = m_rules.qRankProdutos();
    const QString store = m_nucleo.parametro().GetIdEstoqueAcabado();
    // Kinds 1 and 3 share one printout, 40 columns wide for 1 and 80 for 3. Kind 0 prints nothing
    // here, although the seller ranking prints on it.
    if (kind == 1 || kind == 3) {
        rankingprint::RankingPrintouts(m_nucleo).PrintGroupRanking(rows, store, startText(), endText(), kind == 1 ? 40 : 80, u"REPOSITION"_s);
    } else if (kind == 2) {
        const QString path = sheetPath(u"REPOSICAO.XLSX"_s);
        // The same columns as the grid. The flag is true for those the grid formats as money and
        // false for the name and the count.
        sheets::WriteSheet(path, {u"PRODUTOS VENDIDOS - Período: "_s + startText() + u" à "_s + endText()},
                           {{u"Nomcli"_s, u"ITEM"_s, false},
                            {u"NOTAS"_s, u"QTY"_s, false},
                            {u"SOMA_NOTAS"_s, u"AMOUNT"_s, true},
                            {u"MEDIA_NOTAS"_s, u"AVG"_s, true},
                            {u"PART"_s, u"%"_s, true}},
                           rows.rows);
        openFile(path);
    }
}

} // namespace tactivoui
