/*
 * Builds the stock card window, runs its search and hands its printout on. A search reads the
 * start date, product code, store and type fields, keeps the records in m_rows and redraws the
 * grid from them; the printout is laid out from those same records, so a search has to come first
 * for it to have content. The product lookup and the print preview go through two replaceable
 * function members, which the constructor fills with the real windows. An event filter on the
 * fields and the grid decides what Enter and Escape do.
 */
#include "backoffice/reports/stock/ui/TfrmPesqCardex.h"

#include "backoffice/reports/stock/StockCard.h"
#include "backoffice/stock/products/ProductSearch.h"
#include "backoffice/stock/products/ui/SearchWindows.h"
#include "core/Db.h"
#include "core/Money.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"
#include "core/ui/FormKeys.h"
#include "core/ui/InputBoxes.h"
#include "backoffice/sales/documents/DocumentOutput.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// Returns the edit, not the box around it. The box is parented to the window and the edit to the
// box, so Qt deletes both with the window and the caller only keeps a pointer.
QLineEdit* groupBox(QWidget* parent, QHBoxLayout* row, const QString& caption, const QString& name)
{
    auto* g = new QGroupBox(caption, parent);
    auto* l = new QHBoxLayout(g);
    auto* e = new QLineEdit(g);
    e->setObjectName(name);
    l->addWidget(e);
    row->addWidget(g);
    return e;
}

} // namespace

TfrmPesqCardex::TfrmPesqCardex(TNucleo& nucleo, QWidget* parent) : QDialog(parent), m_nucleo(nucleo)
{
    setObjectName(u"TfrmPesqCardex"_s);
    setWindowTitle(u"MOVIMENTAÇÃO DE PRODUTOS"_s);
    // With this attribute off, close() only hides the window: the object, its fields and m_rows
    // outlive it, and whoever holds the pointer can show it again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);
    lblProduto = new QLabel(this);
    lblProduto->setObjectName(u"lblProduto"_s);
    auto* heading = new QLabel(u"MOVIMENTAÇÃO DE PRODUTOS"_s, this);
    QFont f = heading->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    heading->setFont(f);
    layout->addWidget(lblProduto);
    layout->addWidget(heading);
    auto* fields = new QHBoxLayout;
    {
        auto* g = new QGroupBox(u"PRODUTO"_s, this);
        auto* l = new QHBoxLayout(g);
        EdCodigo = new QLineEdit(g);
        EdCodigo->setObjectName(u"EdCodigo"_s);
        EdCodigo->setMaxLength(20);
        Button1 = new QPushButton(u"..."_s, g);
        Button1->setObjectName(u"Button1"_s);
        Button1->setMaximumWidth(28);
        l->addWidget(EdCodigo);
        l->addWidget(Button1);
        fields->addWidget(g, 2);
    }
    EdInicio = groupBox(this, fields, u"A PARTIR DE"_s, u"EdInicio"_s);
    inputboxes::date(EdInicio);
    // Same day/month/year form that the printed period uses. Starting on today, an untouched field
    // limits the first search to today's movements.
    EdInicio->setText(QDate::currentDate().toString(u"dd/MM/yyyy"_s));
    edLoja = groupBox(this, fields, u"LOJA"_s, u"edLoja"_s);
    edLoja->setText(nucleo.parametro().GetIdEstoqueAcabado());
    edTipDoc = groupBox(this, fields, u"TIPO"_s, u"edTipDoc"_s);
    layout->addLayout(fields);
    dbgmodelo = new QTableWidget(0, 10, this);
    dbgmodelo->setObjectName(u"dbgmodelo"_s);
    dbgmodelo->setHorizontalHeaderLabels({u"RESPONSÁVEL"_s, u"LOCAL"_s, u"DATA"_s, u"DOC."_s, u"TIPO.MOV."_s, u"ANT."_s, u"QTD."_s,
                                          u"ATUAL"_s, u"ORIGEM"_s, u"DESTINO"_s});
    dbgmodelo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgmodelo->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgmodelo->verticalHeader()->hide();
    layout->addWidget(dbgmodelo, 1);
    auto* buttons = new QHBoxLayout;
    btnOk = new QPushButton(u"&OK"_s, this);
    btnPrint = new QPushButton(u"&IMPRIMIR"_s, this);
    btnFechar = new QPushButton(u"&FECHAR"_s, this);
    buttons->addStretch(1);
    // Push buttons in a QDialog are auto-default and can answer an Enter pressed elsewhere. These
    // three opt out because Enter walks through the fields here.
    for (QPushButton* b : {btnOk, btnPrint, btnFechar}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    // The search leaves its choice in a shared SearchResult. It is cleared first, otherwise a
    // search closed without a choice would hand back the code of an earlier one. The code is read
    // as soon as show() returns, so it has to be stored by then.
    chooseProduct = [this]() -> QString {
        productsearch::SearchResult::instance().code.clear();
        productsearchui::show(productsearchui::create(productsearch::Member::Detailed, m_nucleo,
                                                      productsearch::Settings::fromProgram(m_nucleo), this));
        return productsearch::SearchResult::instance().code;
    };
    // the printer the user picks, then the preview
    showReport = [](const report::Document& doc) { docoutput::PreviewSheets(doc, 1); };
    connect(Button1, &QPushButton::clicked, this, [this] {
        // An empty code means nothing was chosen and leaves the typed one alone. Either way the
        // field is focused with its text selected, so the next typing replaces it.
        const QString code = chooseProduct ? chooseProduct() : QString();
        if (!code.isEmpty())
            EdCodigo->setText(code);
        EdCodigo->setFocus();
        EdCodigo->selectAll();
    });
    connect(btnOk, &QPushButton::clicked, this, &TfrmPesqCardex::search);
    connect(btnPrint, &QPushButton::clicked, this, &TfrmPesqCardex::print);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
    // The buttons are left out, so they keep their own handling of Enter and Escape.
    for (QWidget* w : std::initializer_list<QWidget*>{EdCodigo, EdInicio, edLoja, edTipDoc, dbgmodelo})
        w->installEventFilter(this);
    resize(900, 520);
    EdCodigo->setFocus();
}

void TfrmPesqCardex::search()
{
    const QDate from = inputboxes::dateOf(EdInicio->text());
    // An unreadable date stops here, before the query, and the rows of the last search stay in the
    // grid.
    if (!from.isValid()) {
        prompts::error(u"Data Inválida"_s);
        EdInicio->setFocus();
        return;
    }
    try {
        // The notice lives only as long as the try block, so it is already destroyed when one of
        // the message boxes below opens, after a failure as well as after a success.
        prompts::WaitNotice wait(u"Aguarde..."_s);
        m_rows = stockreports::StockCard(m_nucleo.conexao().GetAdoConnection(), EdCodigo->text(), from, edLoja->text(), edTipDoc->text());
    } catch (const std::exception& e) {
        // A throw skips the assignment to m_rows, which would still hold the previous card.
        // Clearing and redrawing first keeps old movements from standing behind the error message.
        m_rows.clear();
        showRows();
        prompts::error(QString::fromStdString(e.what()));
        return;
    }
    showRows();
    if (!m_rows.isEmpty())
        lblProduto->setText(m_rows.first().value(u"Desprd"_s).toString());
    else
        prompts::info(u"Produto Não Localizado. Favor Verificar este Código!!!"_s);
    EdCodigo->setFocus();
    EdCodigo->selectAll();
}

// Makes the grid match m_rows, and an empty list leaves it without rows. The row count is set
// first because setItem needs an existing cell; the table owns each item and deletes the one it
// replaces. The order of the cells must follow the ten header labels set in the constructor.
void TfrmPesqCardex::showRows()
{
    dbgmodelo->setRowCount(int(m_rows.size()));
    for (int r = 0; r < m_rows.size(); ++r) {
        const QSqlRecord& row = m_rows[r];
        const QStringList cells{row.value(u"Nomfun"_s).toString(),
                                row.value(u"Codemp"_s).toString(),
                                db::toDateTime(row.value(u"Dtasai"_s)).toString(u"dd/MM/yyyy HH:mm:ss"_s),
                                row.value(u"Documento"_s).toString(),
                                row.value(u"Status"_s).toString(),
                                Money::fromDb(row.value(u"SaldoAnterior"_s)).toPlainText(),
                                Money::fromDb(row.value(u"Quanti"_s)).toPlainText(),
                                Money::fromDb(row.value(u"SaldoAtual"_s)).toPlainText(),
                                row.value(u"idOrigem"_s).toString(),
                                row.value(u"idDestino"_s).toString()};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // Columns 5 to 7 are the balance before, the quantity and the balance after, as in 10,
            // -2 and 8 for a sale of two pieces; they line up on the right.
            if (c >= 5 && c <= 7)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            dbgmodelo->setItem(r, c, item);
        }
    }
}

// Runs no query: it lays out the rows that search() left in m_rows, under the product name shown
// in the label, with a period that ends today. showReport must hold a function when this is
// called.
void TfrmPesqCardex::print()
{
    const QDate from = inputboxes::dateOf(EdInicio->text());
    if (!from.isValid()) {
        prompts::error(u"Data Inválida"_s);
        EdInicio->setFocus();
        return;
    }
    showReport(stockreports::StockCardLayout(m_rows, stockreports::StockCardPeriod(from, QDate::currentDate()),
                                             u"PRODUTO: "_s + lblProduto->text(), QDateTime::currentDateTime()));
}

// Enter in a field moves the focus on. Escape closes the window from the grid or from EdCodigo,
// while from another field it first returns to EdCodigo, so leaving from the date takes two
// presses. Returning true keeps QDialog from seeing the key, whose own Escape handling would
// reject the dialog at once.
bool TfrmPesqCardex::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
        if (watched == dbgmodelo) {
            if (enter)
                return true;   // swallowed
            if (k == Qt::Key_Escape) {
                close();
                return true;
            }
        } else if (enter) {
            formkeys::moveOn(this);
            return true;
        } else if (k == Qt::Key_Escape) {
            if (watched == EdCodigo)
                close();
            else
                EdCodigo->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
