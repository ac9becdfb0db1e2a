/*
 * Edits purchase orders, fills them from suggestion lists, and lists and prints them. The list
 * window opens the editor on a row or, for a new order, on none; the editor takes a number, stores
 * the header at once and from then on works on lines kept in the database. Item dialogs and
 * suggestion lists write lines straight to the database, and the editor rereads them afterwards.
 * The rows of a grid and the records behind it (m_lines in the editor, m_rows in the suggestions)
 * share one index, so they have to be refilled together. Totals come from the stored line sums
 * combined with the freight and discount boxes.
 */
#include "backoffice/purchasing/ui/PurchaseOrderWindows.h"

#include "backoffice/purchasing/PurchaseNote.h"

#include "backoffice/general/Pickers.h"
#include "backoffice/general/ProgramValues.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/sales/ui/TfrmFiltroItensCadastrados.h"
#include "backoffice/purchasing/PurchaseNoteOperations.h"
#include "backoffice/purchasing/PurchaseOrderPrintouts.h"
#include "backoffice/sales/Tdmpedidos.h"
#include "backoffice/general/SheetExport.h"
#include "backoffice/stock/ui/FormParts.h"
#include "core/AppPaths.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"
#include "core/ui/FormKeys.h"
#include "core/ui/InputBoxes.h"
#include "report/ui/ReportPrinter.h"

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
#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace po = purchaseorders;

namespace {

// Callers capture their results by reference, so when the work fails before its assignment a
// result keeps the value it had. Those that test the return stop on false; those that ignore it go
// on with the old or empty value.
template <class F>
bool guarded(F&& f)
{
    return stockui::savedOrShown(std::forward<F>(f));
}

// The same pattern writes the date boxes and reads them back, so a change here has to suit both
// directions.
const QString kDate = u"dd/MM/yyyy"_s;
// Written without a thousands separator and with two decimals, since most of these texts land in
// boxes that parsed() reads again.
QString amount(Money m) { return m.format(u"########0.00"); }
// Text that is no number counts as zero. The next recalculation then writes that zero back into
// the box.
Money parsed(const QLineEdit* e) { return Money::parse(e->text()).value_or(Money()); }








} // namespace

// ================================================================ editor

TfrmPedidosdeCompra::TfrmPedidosdeCompra(TNucleo& nucleo, int productMode, const QString& user, const QSqlRecord* current,
                                         QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_orders(nucleo), m_mode(productMode), m_user(user)
{
    setObjectName(u"TfrmPedidosdeCompra"_s);
    setWindowTitle(u"PEDIDO DE COMPRA DE PRODUTOS"_s);
    cbemp = new QComboBox(this);
    cbforn = new QComboBox(this);
    cbTransp = new QComboBox(this);
    // The combos are filled before the record's codes are chosen further down, because a code can
    // be found just among entries already there. header() later reads the codes back from the item
    // data.
    stockui::fillCombo(cbemp, nucleo, u"SELECT Codemp, Razsoc FROM Empresas ORDER BY Codemp"_s);
    stockui::fillCombo(cbforn, nucleo, u"SELECT Codforn, Razsoc FROM tbDistribuidor ORDER BY Razsoc"_s);
    stockui::fillCombo(cbTransp, nucleo, u"SELECT Codtrans, Razsoc FROM Transportadora ORDER BY Razsoc"_s);
    edEmbarque = stockui::upperEdit(this, u"edEmbarque"_s, 20);
    edTransporte = stockui::upperEdit(this, u"edTransporte"_s, 20);
    edNumpedForn = stockui::upperEdit(this, u"edNumpedForn"_s, 30);
    edData = stockui::dateBox(this, u"edData"_s, QDate::currentDate().toString(kDate));
    edPrevisao = stockui::dateBox(this, u"edPrevisao"_s, QDate::currentDate().toString(kDate));
    edObservacao = stockui::upperEdit(this, u"edObservacao"_s, 60);
    // The number is padded to two digits, so i = 0 gives edPrazo01 and i = 8 gives edPrazo09. The
    // loading loop below builds the column names Prazo01 to Prazo09 in the same way.
    for (int i = 0; i < 9; ++i) {
        edPrazo[size_t(i)] = stockui::namedEdit(this, u"edPrazo%1"_s.arg(i + 1, 2, 10, QChar(u'0')), 4);
        edPrazo[size_t(i)]->setText(u"0"_s);
    }
    const auto money = [this](const QString& name) {
        QLineEdit* e = stockui::numberEdit(this, name, false);
        e->setText(u"0,00"_s);
        return e;
    };
    edFrete = money(u"edFrete"_s);
    edPFrete = money(u"edPFrete"_s);
    edDesc1 = money(u"edDesc1"_s);
    edPDesc1 = money(u"edPDesc1"_s);
    edDesc2 = money(u"edDesc2"_s);
    edPDesc2 = money(u"edPDesc2"_s);
    edDesc3 = money(u"edDesc3"_s);
    edPDesc3 = money(u"edPDesc3"_s);
    lblNumero = new QLabel(u"0000000/00"_s, this);
    QFont big = lblNumero->font();
    big.setPointSize(big.pointSize() + 8);
    big.setBold(true);
    lblNumero->setFont(big);
    lblItens = new QLabel(u"0"_s, this);
    lblQtd = new QLabel(u"0"_s, this);
    lblTabela = new QLabel(u"0,00"_s, this);
    lblTotal = new QLabel(u"0,00"_s, this);
    // Mode 1 lists lines with sizes, which are changed in a dialog; the other layout is typed into
    // directly. Its column positions are used by number elsewhere: 3 is the quantity, 4 the unit,
    // 9 the price and 10 the discount. Moving a caption means changing the refill and postLine()
    // too.
    if (m_mode == 1)
        grid = stockui::listTable(this, u"DBGrid3"_s, {u"ITEM"_s, u"REFERÊNCIA"_s, u"COR"_s, u"MATERIAL"_s, u"SOLADO"_s, u"GRADE"_s, u"QTD"_s,
                                          u"PREÇO"_s, u"DESC.%"_s, u"TOTAL"_s});
    else
        grid = stockui::listTable(this, u"DBGrid0"_s, {u"ITEM"_s, u"DESCRIÇÃO"_s, u"REFERÊNCIA"_s, u"QTD"_s, u"UND."_s, u"ATUAL"_s, u"MÍNIMO"_s,
                                          u"MÁXIMO"_s, u"FACE"_s, u"PREÇO"_s, u"DESC.%"_s, u"TOTAL"_s},
                                  false);
    grid->installEventFilter(this);
    // Leaving a cell stores its row, also when the move stays within the row; postLine() drops
    // rows without a change. m_filling keeps a refill, which moves the current cell itself, from
    // posting half-filled rows. There is no row to post when previous is -1.
    connect(grid, &QTableWidget::currentCellChanged, this, [this](int, int, int previous, int) {
        if (previous >= 0 && !m_filling && m_mode == 0)
            postLine(previous);
    });
    // the suggestion lists: F3 or the right mouse button on the plain grid
    if (m_mode == 0) {
        PopupMenu1 = new QMenu(this);
        PopupMenu1->setObjectName(u"PopupMenu1"_s);
        const QStringList entries{u"Faltas"_s, u"Reposição de Vendas"_s, u"Zerados"_s, u"Sugestão"_s};
        // The position in the menu is the kind handed to the suggestion window: 0 shortages, 1
        // replenishment, 2 zero stock, 3 suggestion. Reordering the entries without reordering
        // that window's lists and switches would open the wrong query.
        for (int i = 0; i < entries.size(); ++i)
            connect(PopupMenu1->addAction(entries[i]), &QAction::triggered, this, [this, i] { openSuggestions(i); });
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(grid, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& at) { PopupMenu1->popup(grid->viewport()->mapToGlobal(at)); });
    }

    auto* header = new QGridLayout;
    int r = 0;
    // The row r is captured by reference, so setting it between calls moves the fields that
    // follow. With r = 2 a caption goes to grid row 2 and its field to row 3, which is why r
    // advances in steps of two.
    const auto add = [&](const QString& caption, QWidget* w, int col) {
        header->addWidget(new QLabel(caption, this), r, col);
        header->addWidget(w, r + 1, col);
    };
    // a lookup box with its "..." register button
    const auto withButton = [this](QComboBox* box, QPushButton*& button, const QString& name, int screen, const QString& sql) {
        auto* w = new QWidget(this);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        button = new QPushButton(u"..."_s, w);
        button->setObjectName(name);
        button->setMaximumWidth(28);
        h->addWidget(box, 1);
        h->addWidget(button);
        // The box, screen number and query are captured by value because the click comes after
        // this constructor and its lambdas are gone.
        connect(button, &QPushButton::clicked, this, [this, screen, box, sql] { openRegister(screen, box, sql); });
        return w;
    };
    add(u"EMPRESA"_s, withButton(cbemp, Button1, u"Button1"_s, 1001, u"SELECT Codemp, Razsoc FROM Empresas ORDER BY Codemp"_s), 0);
    add(u"FORNECEDOR"_s, withButton(cbforn, Button2, u"Button2"_s, 1003, u"SELECT Codforn, Razsoc FROM tbDistribuidor ORDER BY Razsoc"_s), 1);
    add(u"EMBARQUE"_s, edEmbarque, 2);
    header->addWidget(lblNumero, 0, 3, 2, 1);
    r = 2;
    add(u"TRANSPORTADOR"_s, withButton(cbTransp, Button3, u"Button3"_s, 1004, u"SELECT Codtrans, Razsoc FROM Transportadora ORDER BY Razsoc"_s), 0);
    add(u"TRANSPORTE"_s, edTransporte, 1);
    add(u"Nº PEDIDO FORN."_s, edNumpedForn, 2);
    r = 4;
    add(u"DATA"_s, edData, 0);
    add(u"PREVISÃO"_s, edPrevisao, 1);
    add(u"COMENTÁRIO SOBRE ESTE PEDIDO"_s, edObservacao, 2);
    auto* terms = new QHBoxLayout;
    for (int i = 0; i < 9; ++i) {
        terms->addWidget(new QLabel(u"Prazo %1"_s.arg(i + 1, 2, 10, QChar(u'0')), this));
        terms->addWidget(edPrazo[size_t(i)]);
    }
    auto* totals = new QGridLayout;
    const QList<std::tuple<QString, QLineEdit*, QLineEdit*>> pairs{{u"FRETE"_s, edFrete, edPFrete}, {u"DESC.(1)"_s, edDesc1, edPDesc1},
                                                                   {u"DESC.(2)"_s, edDesc2, edPDesc2}, {u"DESC.(3)"_s, edDesc3, edPDesc3}};
    // Each pair takes two columns, the amount and its percentage. The four pairs fill columns 0 to
    // 7, and the four labels go on from 8 to 11.
    int c = 0;
    for (const auto& [caption, value, pct] : pairs) {
        totals->addWidget(new QLabel(caption, this), 0, c);
        totals->addWidget(value, 1, c);
        totals->addWidget(new QLabel(u"%"_s, this), 0, c + 1);
        totals->addWidget(pct, 1, c + 1);
        c += 2;
    }
    for (auto [caption, label] : {std::pair{u"ITENS"_s, lblItens}, std::pair{u"QTD"_s, lblQtd}, std::pair{u"VLR. TABELA"_s, lblTabela},
                                  std::pair{u"VALOR TOTAL"_s, lblTotal}}) {
        totals->addWidget(new QLabel(caption, this), 0, c);
        totals->addWidget(label, 1, c++);
    }
    auto* legend = new QLabel(u"INS - Inserir   F2 - Editar   F3 - Sugerir Itens\nDEL - Excluir Item"_s, this);
    auto* salvar = new QPushButton(u"&Salvar"_s, this);
    auto* sair = new QPushButton(u"&Sai&r"_s, this);
    auto* imprimir = new QPushButton(this);
    imprimir->setObjectName(u"BitBtn1"_s);
    imprimir->setIcon(QIcon::fromTheme(u"document-print"_s));
    connect(salvar, &QPushButton::clicked, this, [this] { save(); });
    connect(imprimir, &QPushButton::clicked, this, &TfrmPedidosdeCompra::print);
    // Deleting lines of the plain grid leaves gaps in the item numbers, and they are closed here
    // on the way out. The editor closes even when the renumbering fails.
    connect(sair, &QPushButton::clicked, this, [this] {
        guarded([&] { m_orders.Renumber(m_number); });
        accept();
    });
    auto* body = new QVBoxLayout;
    body->addLayout(header);
    body->addLayout(terms);
    body->addWidget(grid);
    body->addLayout(totals);
    body->addWidget(legend);
    stockui::bodyAndButtons(this, body, {imprimir, salvar, sair});
    // the head in its order: company, supplier, shipment, carrier, transport,
    // the supplier's order, the two dates, the nine terms and the comment;
    // Enter in the last term goes on to the lines
    QList<QWidget*> order{cbemp, cbforn, edEmbarque, cbTransp, edTransporte, edNumpedForn, edData, edPrevisao};
    for (QLineEdit* t : edPrazo)
        order << t;
    order << edObservacao;
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
    formkeys::keepOnEnter(edPrazo.back());
    // The filter sends Enter from here to the grid, although the comment box is next in the tab
    // order. Focus reaching the grid in turn stores the header.
    edPrazo.back()->installEventFilter(this);
    formkeys::EnterMovesOn(this);

    // A null record means a new order. m_loaded is the number the order is stored under; a new
    // order gets just m_number here, and save() sets m_loaded once the header has been written.
    if (current) {
        m_number = m_loaded = current->value(u"Numped"_s).toString();
        stockui::chooseData(cbemp, current->value(u"CODEMP"_s).toString());
        stockui::chooseData(cbforn, current->value(u"CodForn"_s).toString());
        stockui::chooseData(cbTransp, current->value(u"CodTrans"_s).toString());
        edObservacao->setText(current->value(u"Observacao"_s).toString());
        edData->setText(db::toDate(current->value(u"Dtaped"_s)).toString(kDate));
        edPrevisao->setText(db::toDate(current->value(u"DtaPrev"_s)).toString(kDate));
        edNumpedForn->setText(current->value(u"NumpedForn"_s).toString());
        edEmbarque->setText(current->value(u"Embarque"_s).toString());
        edTransporte->setText(current->value(u"Transporte"_s).toString());
        // Just the amounts are read from the record. Their percentages are worked out from the
        // line sums when the save at the end of the constructor reaches Atualiza_Total_Pedido().
        edFrete->setText(amount(Money::fromDb(current->value(u"VlrFrete"_s))));
        edDesc1->setText(amount(Money::fromDb(current->value(u"DescComercial"_s))));
        edDesc2->setText(amount(Money::fromDb(current->value(u"DescIcms"_s))));
        edDesc3->setText(amount(Money::fromDb(current->value(u"DescAdicional"_s))));
        for (int i = 0; i < 9; ++i)
            edPrazo[size_t(i)]->setText(current->value(u"Prazo%1"_s.arg(i + 1, 2, 10, QChar(u'0'))).toString());
    } else {
        m_number = m_orders.NewNumber(QDate::currentDate());
    }
    // The save that follows also fills the grid and the totals, since save() ends by rereading the
    // lines. It therefore has to come after the boxes are loaded, or it would store empty ones
    // over the order.
    lblNumero->setText(m_number);
    // the header is on disk from the moment the editor shows
    save();
    cbemp->setFocus();
}

bool TfrmPedidosdeCompra::usFormat() const { return m_nucleo.parametro().GetGeralPadraoConfigWin() == 1; }

// Builds the header afresh from the boxes at each call, so it holds what is typed, stored or not.
// An unreadable date comes out as an invalid QDate; save() tests for that, so code that needs
// valid dates saves first, as the Insert key does. The percentages are left out because they
// follow from the amounts.
po::Header TfrmPedidosdeCompra::header() const
{
    po::Header h;
    h.number = m_number;
    h.date = QDate::fromString(edData->text(), kDate);
    h.expected = QDate::fromString(edPrevisao->text(), kDate);
    h.company = cbemp->currentData().toString();
    h.supplier = cbforn->currentData().toString();
    h.carrier = cbTransp->currentData().toString();
    h.shipment = edEmbarque->text();
    h.transport = edTransporte->text();
    h.supplierOrder = edNumpedForn->text();
    h.comment = edObservacao->text();
    for (int i = 0; i < 9; ++i)
        h.terms[size_t(i)] = edPrazo[size_t(i)]->text();
    h.freight = parsed(edFrete);
    h.discount1 = parsed(edDesc1);
    h.discount2 = parsed(edDesc2);
    h.discount3 = parsed(edDesc3);
    return h;
}

// Runs from the constructor, the button, printing, the Insert key and each time the grid gains
// focus, so it has to stand being repeated. A false result means the header was not stored, and
// printing and inserting stop there.
bool TfrmPedidosdeCompra::save()
{
    const po::Header h = header();
    if (!h.date.isValid() || !h.expected.isValid()) {
        prompts::error(u"Data Inválida"_s);
        return false;
    }
    po::Totals t;
    if (!guarded([&] { t = m_orders.Save(h, m_loaded, m_user); }))
        return false;
    // Set after the write has gone through, so a failed save leaves the earlier number in place
    // and the next attempt is made with the same arguments.
    m_loaded = h.number;
    Ativa_Consulta_ItensPedidosCompra();
    return true;
}

// Rereads the lines and rebuilds the grid, then the totals. It is the common end of each change to
// the lines, whichever dialog made it. When the query fails, m_lines keeps the earlier rows and
// the grid is rebuilt from those.
void TfrmPedidosdeCompra::Ativa_Consulta_ItensPedidosCompra()
{
    const int keep = grid->currentRow();
    guarded([&] { m_lines = m_orders.Lines(m_number); });
    // Changing the row count and the current cell raises currentCellChanged. Without this flag the
    // plain grid would post rows in the middle of being rebuilt, and each post would start another
    // refill.
    m_filling = true;
    grid->setRowCount(int(m_lines.size()));
    // Quantities show up to four decimals without trailing zeros, money two decimals with
    // thousands. postLine() parses the cell texts again, so a new format must stay readable to
    // Money::parse.
    const auto q = [](const QVariant& v) { return Money::fromDb(v).format(u"0.####"); };
    const auto p = [](const QVariant& v) { return Money::fromDb(v).format(u"###,###,##0.00"); };
    for (int r = 0; r < m_lines.size(); ++r) {
        const QSqlRecord& l = m_lines[r];
        QStringList t;
        if (m_mode == 1)
            t = {l.value(u"Item"_s).toString(), l.value(u"Reffab"_s).toString(), l.value(u"Descor"_s).toString(),
                 l.value(u"Desmaterial"_s).toString(), l.value(u"DesSolado"_s).toString(), l.value(u"CodGrade"_s).toString(),
                 q(l.value(u"Qtdped"_s)), p(l.value(u"Prccom"_s)), p(l.value(u"DescItem"_s)), p(l.value(u"PrcTotal"_s))};
        else
            t = {l.value(u"Item"_s).toString(), l.value(u"Desprd"_s).toString(), l.value(u"Reffab"_s).toString(),
                 q(l.value(u"Qtdped"_s)), l.value(u"Und"_s).toString(), q(l.value(u"Atual"_s)), q(l.value(u"Minimo"_s)),
                 // (the face is the stock row's text, no quantity)
                 q(l.value(u"Maximo"_s)), l.value(u"Face"_s).toString(), p(l.value(u"Prccom"_s)), p(l.value(u"DescItem"_s)),
                 p(l.value(u"PrcTotal"_s))};
        for (int c = 0; c < t.size(); ++c) {
            auto* item = new QTableWidgetItem(t[c]);
            // The quantity, unit, price and discount of the plain grid can be typed into. These
            // are the cells postLine() reads back; a further column opened here would be lost at
            // the next refill unless it is stored there as well.
            const bool editable = m_mode == 0 && (c == 3 || c == 4 || c == 9 || c == 10);
            if (!editable)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            grid->setItem(r, c, item);
        }
    }
    // Keeps the user's place within the rows that are left. With five lines and row 4 current,
    // deleting the last leaves four, and clamp(4, 0, 3) gives row 3; no current row (-1) becomes
    // row 0. An empty list is left out because clamp needs its upper bound not to be below the
    // lower.
    if (!m_lines.isEmpty())
        grid->setCurrentCell(std::clamp(keep, 0, int(m_lines.size()) - 1), 0);
    m_filling = false;
    Atualiza_Total_Pedido();
}

// Stores one typed row of the plain grid, comparing the cells with the record read for that row.
// The refill at the end brings grid, m_lines and totals back in step, and m_filling stops it from
// calling this method again.
void TfrmPedidosdeCompra::postLine(int row)
{
    if (row < 0 || row >= m_lines.size())
        return;
    const QSqlRecord& l = m_lines[row];
    const auto cell = [this, row](int c) { return grid->item(row, c) ? grid->item(row, c)->text() : QString(); };
    const auto qty = Money::parse(cell(3)), price = Money::parse(cell(9)), disc = Money::parse(cell(10));
    // Nothing is written when one of the three numbers can't be read, so the stored line stays as
    // it was.
    if (!qty || !price || !disc) {
        prompts::error(u"VALOR INVÁLIDO"_s);
        return;
    }
    const Money total = po::LineTotal(*qty, *price, *disc);
    // The computed total is compared as well, so a row whose stored total does not match the
    // formula is rewritten even when its other cells are unchanged. Leaving out the unit here
    // would drop a change made to the unit alone.
    if (*qty == Money::fromDb(l.value(u"Qtdped"_s)) && *price == Money::fromDb(l.value(u"Prccom"_s))
        && *disc == Money::fromDb(l.value(u"DescItem"_s)) && cell(4) == l.value(u"Und"_s).toString()
        && total == Money::fromDb(l.value(u"PrcTotal"_s)))
        return;
    guarded([&] {
        m_orders.UpdatePlainLine(m_number, l.value(u"Item"_s).toInt(), l.value(u"Codprd"_s).toString(), l.value(u"Desprd"_s).toString(),
                                 l.value(u"Reffab"_s).toString(), *qty, *price, *disc, total);
        // UpdatePlainLine takes no unit, so the unit is written by a statement of its own, cut to
        // six characters: "CAIXAS10" is stored as "CAIXAS". Both writes share one guarded block,
        // so a failure in the first skips the second.
        db::exec(m_nucleo.conexao().GetAdoConnection(), u"UPDATE tbPedidos02 SET Und = ? WHERE Numped = ? AND Item = ?"_s,
                 {cell(4).left(6), m_number, l.value(u"Item"_s)});
    });
    Ativa_Consulta_ItensPedidosCompra();
}

// Takes the typed amounts as given and derives the percentages and the order total from them. The
// line sums come from the database, so a line has to be stored before it counts. The freight and
// discounts shown are not stored until save() runs.
void TfrmPedidosdeCompra::Atualiza_Total_Pedido()
{
    int count = 0;
    Money qty, table;
    guarded([&] { m_orders.LineSums(m_number, count, qty, table); });
    const po::Totals t = po::FromValues(table, parsed(edFrete), parsed(edDesc1), parsed(edDesc2), parsed(edDesc3));
    lblItens->setText(QString::number(count));
    lblQtd->setText(qty.format(u"0"));
    lblTabela->setText(amount(table));
    edFrete->setText(amount(t.freight));
    edDesc1->setText(amount(t.discount1));
    edDesc2->setText(amount(t.discount2));
    edDesc3->setText(amount(t.discount3));
    edPFrete->setText(amount(t.freightPct));
    edPDesc1->setText(amount(t.discount1Pct));
    edPDesc2->setText(amount(t.discount2Pct));
    edPDesc3->setText(amount(t.discount3Pct));
    lblTotal->setText(amount(t.total));
}

// The opposite direction: the typed percentages give the amounts. It then hands over to
// Atualiza_Total_Pedido(), which derives the percentages again from amounts already written with
// two decimals, so a percentage may come back slightly different from what was typed.
void TfrmPedidosdeCompra::Atualiza_Total_Percentual_Pedido()
{
    int count = 0;
    Money qty, table;
    guarded([&] { m_orders.LineSums(m_number, count, qty, table); });
    const po::Totals t = po::FromPercentages(table, parsed(edPFrete), parsed(edPDesc1), parsed(edPDesc2), parsed(edPDesc3));
    edFrete->setText(amount(t.freight));
    edDesc1->setText(amount(t.discount1));
    edDesc2->setText(amount(t.discount2));
    edDesc3->setText(amount(t.discount3));
    Atualiza_Total_Pedido();
}

// Opens the dialog for the current row. With no current row the record is empty, which the size
// dialog takes as a request to insert and the plain mode ignores. The record is a copy, so the
// dialog does not depend on m_lines, and the lines are reread whether it was confirmed or not.
void TfrmPedidosdeCompra::editLine()
{
    const int row = grid->currentRow();
    const QSqlRecord line = row >= 0 && row < m_lines.size() ? m_lines[row] : QSqlRecord();
    if (m_mode == 1) {
        TfrmItensPedidodeCompraVestrane d(*this, line, this);
        pickers::shower()(d);
    } else {
        if (line.isEmpty())
            return;
        TfrmItensPedidodeCompra d(*this, line, this);
        pickers::shower()(d);
    }
    Ativa_Consulta_ItensPedidosCompra();
}

namespace {

// The keys the number fields of the item dialogs take: digits, the two
// separators, Backspace, Enter, Esc and the moving keys.
bool refusedNumberKey(const QKeyEvent* k)
{
    // True means the key is to be swallowed. A "7" or "," passes and an "a" does not; a minus sign
    // is refused as well, so no negative number can be typed. Moving keys such as the arrows carry
    // no text and pass through the first test.
    const QString t = k->text();
    if (t.isEmpty() || k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter
        || k->key() == Qt::Key_Escape || k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab)
        return false;
    return !(t.size() == 1 && (t.at(0).isDigit() || t == u","_s || t == u"."_s));
}

// A key in a number field of the item dialogs taken by the dialog: one
// refused, or a separator written as the workstation writes numbers where
// the field rewrites it.
bool numberKeyTaken(QLineEdit* box, const QKeyEvent* k, bool rewriteSeparator, bool usFormat)
{
    return refusedNumberKey(k) || (rewriteSeparator && stockui::decimalKeyTyped(box, k->text(), usFormat));
}

QString itemTitle(int item, bool inserting)
{
    // Item 7 gives "EDITANDO ITEM No. 007". Numbers of more than three digits are shown in full,
    // since rightJustified pads but does not cut here.
    return (inserting ? u"INSERINDO ITEM No. "_s : u"EDITANDO ITEM No. "_s) + QString::number(item).rightJustified(3, u'0');
}

// A caption above its field in the dialog's grid.
void placed(QGridLayout* form, QWidget* parent, const QString& caption, QWidget* field, int row, int column)
{
    // A form row takes two grid rows: row 1 puts the caption in grid row 2 and the field in row 3.
    form->addWidget(new QLabel(caption, parent), row * 2, column);
    form->addWidget(field, row * 2 + 1, column);
}

QString quantityText(Money q) { return q.format(u"0.####"); }

} // namespace

// ================================================================ item dialogs

TfrmItensPedidodeCompra::TfrmItensPedidodeCompra(TfrmPedidosdeCompra& editor, const QSqlRecord& line, QWidget* parent)
    : QDialog(parent), m_editor(editor), m_item(line.value(u"Item"_s).toInt())
{
    // The dialog keeps a reference to its editor and writes through the editor's order object, so
    // it must not outlive it. m_item, taken from the line, tells which stored line Write()
    // replaces and can't be changed by the user.
    setObjectName(u"TfrmItensPedidodeCompra"_s);
    setWindowTitle(itemTitle(m_item, false));
    auto* form = new QGridLayout;
    const auto field = [this](const QString& name) { return stockui::upperEdit(this, name, 40); };
    edCodprd = field(u"edCodprd"_s);
    edDesprd = field(u"edDesprd"_s);
    edReffab = field(u"edReffab"_s);
    edPrccom = field(u"edPrccom"_s);
    edQtdped = field(u"edQtdped"_s);
    edDescItem = field(u"edDescItem"_s);
    edPrcTotal = field(u"edPrcTotal"_s);
    edPrcTotal->setReadOnly(true);
    placed(form, this, u"CÓDIGO"_s, edCodprd, 0, 0);
    placed(form, this, u"DESCRIÇÃO"_s, edDesprd, 0, 1);
    placed(form, this, u"REFERÊNCIA"_s, edReffab, 0, 2);
    placed(form, this, u"PREÇO"_s, edPrccom, 1, 0);
    placed(form, this, u"QTD. TOTAL"_s, edQtdped, 1, 1);
    placed(form, this, u"DESC.(%)"_s, edDescItem, 1, 2);
    placed(form, this, u"VALOR TOTAL"_s, edPrcTotal, 1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    edCodprd->setText(line.value(u"Codprd"_s).toString());
    edDesprd->setText(line.value(u"Desprd"_s).toString());
    edReffab->setText(line.value(u"Reffab"_s).toString());
    edQtdped->setText(quantityText(Money::fromDb(line.value(u"Qtdped"_s))));
    edPrccom->setText(Money::fromDb(line.value(u"Prccom"_s)).format(u"0.0000"));
    edDescItem->setText(Money::fromDb(line.value(u"DescItem"_s)).format(u"0.0000"));
    edPrcTotal->setText(Money::fromDb(line.value(u"PrcTotal"_s)).format(u"0.0000"));
    // The total is read-only but is watched too, because Enter in it is what writes the line.
    for (QLineEdit* e : {edPrccom, edQtdped, edDescItem, edPrcTotal})
        e->installEventFilter(this);
    // Enter in these two decides where the focus goes
    formkeys::keepOnEnter(edDescItem);
    formkeys::keepOnEnter(edPrcTotal);
    formkeys::EnterMovesOn(this);
    edCodprd->setFocus();
}

// Recalculates the read-only total from price and quantity, and rewrites the quantity in its short
// form, so "2,50" becomes "2,5". False means one of the two could not be read; the user has then
// been told, and callers must not use either number.
bool TfrmItensPedidodeCompra::ComputeTotal()
{
    const auto price = Money::parse(edPrccom->text().trimmed()), quantity = Money::parse(edQtdped->text().trimmed());
    if (!price || !quantity) {
        prompts::error(u"VALOR INVÁLIDO"_s);
        return false;
    }
    edQtdped->setText(quantityText(*quantity));
    edPrcTotal->setText(po::ItemTotal(*price, *quantity).format(u"0.0000"));
    return true;
}

// An empty or zero quantity is turned away first with its own message. A quantity that is no
// number passes that test and is caught by ComputeTotal(). The dialog closes once the write has
// succeeded; otherwise it stays open with the typed values.
bool TfrmItensPedidodeCompra::Write()
{
    const auto quantity = Money::parse(edQtdped->text().trimmed());
    if (edQtdped->text().trimmed().isEmpty() || (quantity && quantity->isZero())) {
        prompts::warning(po::texts::InvalidQuantity);
        edQtdped->setFocus();
        return false;
    }
    const auto discount = Money::parse(edDescItem->text().trimmed());
    // ComputeTotal() reports its own errors, so a message is added here just for an unreadable
    // discount.
    if (!ComputeTotal() || !discount) {
        if (!discount)
            prompts::error(u"VALOR INVÁLIDO"_s);
        return false;
    }
    // The price and the quantity can be dereferenced from here on because ComputeTotal() has
    // parsed both texts successfully.
    const Money price = *Money::parse(edPrccom->text().trimmed());
    if (!guarded([&] {
            m_editor.orders().UpdatePlainLine(m_editor.number(), m_item, edCodprd->text(), edDesprd->text(), edReffab->text(), *quantity,
                                              price, *discount, po::ItemTotal(price, *quantity));
        }))
        return false;
    accept();
    return true;
}

// Filters keys before Enter is looked at, so a refused character never reaches a number field.
// Enter in the discount computes the total and moves to it, and a second Enter there writes the
// line; when the computation fails the focus stays on the discount.
bool TfrmItensPedidodeCompra::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box && event->type() == QEvent::KeyPress) {
        if (box != edPrcTotal && numberKeyTaken(box, static_cast<QKeyEvent*>(event), box == edDescItem, m_editor.usFormat()))
            return true;
        if (stockui::isEnterKey(event)) {
            if (box == edDescItem) {
                if (ComputeTotal())
                    edPrcTotal->setFocus();
                return true;
            }
            if (box == edPrcTotal) {
                Write();
                return true;
            }
        }
    }
    // the quantity is not left empty or zero
    if (box == edQtdped && event->type() == QEvent::FocusOut) {
        // Focus also leaves the field when another window is activated or a popup opens; warning
        // then would interrupt a user who has not moved on. The visibility test keeps a closing
        // dialog quiet. Unreadable text is given the value 1 here, so it does not count as zero
        // and is left for ComputeTotal() to report.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        const QString t = edQtdped->text().trimmed();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && isVisible()
            && (t.isEmpty() || Money::parse(t).value_or(Money::fromUnits(1)).isZero())) {
            prompts::warning(po::texts::InvalidQuantity);
            edQtdped->setFocus();
        }
    }
    return QDialog::eventFilter(watched, event);
}

TfrmItensPedidodeCompraVestrane::TfrmItensPedidodeCompraVestrane(TfrmPedidosdeCompra& editor, const QSqlRecord& line, QWidget* parent)
    : QDialog(parent), m_editor(editor)
{
    // An empty record means a new line. Its m_item is 0 and is handed to SaveSizeLine as it is.
    const bool inserting = line.isEmpty();
    m_item = inserting ? 0 : line.value(u"Item"_s).toInt();
    setObjectName(u"TfrmItensPedidodeCompraVestrane"_s);
    // For a new line the next item number is fetched for the window title alone; m_item keeps its
    // 0. When the query fails the title shows 000.
    int shown = m_item;
    guarded([&] {
        if (inserting)
            shown = editor.orders().NextItem(editor.number());
    });
    setWindowTitle(itemTitle(shown, inserting));
    // the line is only looked up and shown, never written
    edLinha = stockui::namedEdit(this, u"edLinha"_s, 6);
    edLinha->setText(u"000000"_s);
    lblLinha = new QLabel(this);
    lblLinha->setObjectName(u"lblLinha"_s);
    auto* lineButton = new QPushButton(u"..."_s, this);   // no register of its own
    lineButton->setMaximumWidth(28);
    lineButton->setFocusPolicy(Qt::NoFocus);
    auto* lineRow = new QHBoxLayout;
    lineRow->addWidget(new QLabel(u"LINHA"_s, this));
    lineRow->addWidget(edLinha);
    lineRow->addWidget(lineButton);
    lineRow->addWidget(lblLinha, 1);
    formkeys::keepOnEnter(edLinha);
    connect(edLinha, &QLineEdit::returnPressed, this, [this] { m_editor.lookUpLine(edLinha, lblLinha); });

    auto* form = new QGridLayout;
    const auto field = [this](const QString& name) { return stockui::upperEdit(this, name, 50); };
    edReffab = field(u"Reffab"_s);
    placed(form, this, u"REFERÊNCIA"_s, edReffab, 0, 0);
    const QStringList captions{u"COR"_s, u"MATERIAL"_s, u"SOLADO"_s, u"PALMILHA"_s, u"COR FORRO"_s, u"TALONEIRA"_s};
    const QStringList columns{u"Descor"_s, u"Desmaterial"_s, u"DesSolado"_s, u"DesPalmilha"_s, u"DesCorForro"_s, u"DesTaloneira"_s};
    // The reference holds the first cell, so the descriptors start one further on, four to a row.
    // i = 2 goes to row 0, column 3; i = 3 to row 1, column 0; i = 5 to row 1, column 2, which
    // leaves row 1, column 3 for the size grade. Captions and columns must keep the same order.
    for (int i = 0; i < 6; ++i) {
        descriptors[size_t(i)] = field(columns[i]);
        placed(form, this, captions[i], descriptors[size_t(i)], (i + 1) / 4, (i + 1) % 4);
    }
    edCodGrade = stockui::upperEdit(this, u"CodGrade"_s, 3);
    auto* gradeButton = new QPushButton(u"..."_s, this);
    gradeButton->setObjectName(u"btnGrade"_s);
    gradeButton->setMaximumWidth(28);
    gradeButton->setFocusPolicy(Qt::NoFocus);
    // The size grade window is supplied from outside through this hook; the button does nothing
    // while none is set.
    connect(gradeButton, &QPushButton::clicked, this, [this] {
        if (m_editor.showSizeGrades)
            m_editor.showSizeGrades(this);
    });
    auto* grade = new QWidget(this);
    auto* gradeRow = new QHBoxLayout(grade);
    gradeRow->setContentsMargins(0, 0, 0, 0);
    gradeRow->addWidget(edCodGrade, 1);
    gradeRow->addWidget(gradeButton);
    placed(form, this, u"GRADE"_s, grade, 1, 3);
    edPrccom = field(u"Prccom"_s);
    edDescItem = field(u"DescItem"_s);
    edQtdped = stockui::namedEdit(this, u"Qtdped"_s);
    edPrcTotal = stockui::namedEdit(this, u"PrcTotal"_s);
    edQtdped->setReadOnly(true);
    edPrcTotal->setReadOnly(true);
    placed(form, this, u"PREÇO"_s, edPrccom, 2, 0);
    placed(form, this, u"DESC.(%)"_s, edDescItem, 2, 1);
    placed(form, this, u"QTD. TOTAL"_s, edQtdped, 2, 2);
    placed(form, this, u"VALOR TOTAL"_s, edPrcTotal, 2, 3);
    auto* sizeGrid = new QGridLayout;
    // Twenty size boxes in two blocks of ten: i = 12 is Tam13, with its label in grid row 2, its
    // box in row 3 and both in column 2. The object name doubles as the column the size is loaded
    // from, so renaming a box breaks the loading below.
    for (int i = 0; i < 20; ++i) {
        const QString name = u"Tam%1"_s.arg(i + 1, 2, 10, QChar(u'0'));
        sizes[size_t(i)] = stockui::namedEdit(this, name, 10);
        sizeLabels[size_t(i)] = new QLabel(name.right(2), this);
        sizeGrid->addWidget(sizeLabels[size_t(i)], (i / 10) * 2, i % 10);
        sizeGrid->addWidget(sizes[size_t(i)], (i / 10) * 2 + 1, i % 10);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lineRow);
    layout->addLayout(form);
    layout->addLayout(sizeGrid);
    // the focus chain: line, the descriptors, grade, price, discount, sizes
    QWidget* previous = edLinha;
    for (QWidget* w : std::initializer_list<QWidget*>{edReffab, descriptors[0], descriptors[1], descriptors[2], descriptors[3],
                                                      descriptors[4], descriptors[5], edCodGrade, edPrccom, edDescItem}) {
        QWidget::setTabOrder(previous, w);
        previous = w;
    }
    for (QLineEdit* s : sizes) {
        QWidget::setTabOrder(previous, s);
        previous = s;
    }
    // Enter in the size grade replaces the captions 01 to 20 by that grade's sizes. value(i)
    // yields an empty text past the end of the list, so a grade of 12 sizes blanks the last eight
    // captions.
    connect(edCodGrade, &QLineEdit::returnPressed, this, [this] {
        const QStringList labels = m_editor.gradeLabels(edCodGrade->text());
        for (int i = 0; i < 20; ++i)
            sizeLabels[size_t(i)]->setText(labels.value(i));
    });
    connect(edPrccom, &QLineEdit::returnPressed, this, [this] { ComputeTotal(); });
    // The last size box is left out: Enter there goes to Write() through the event filter, and
    // Write() computes the total itself.
    for (int i = 0; i < 19; ++i)
        connect(sizes[size_t(i)], &QLineEdit::returnPressed, this, [this] { ComputeTotal(); });
    for (QLineEdit* e : sizes)
        e->installEventFilter(this);
    for (QLineEdit* e : {edPrccom, edDescItem})
        e->installEventFilter(this);
    formkeys::keepOnEnter(sizes[19]);

    if (inserting) {
        for (QLineEdit* s : sizes)
            s->setText(u"0"_s);
        edQtdped->setText(u"0"_s);
        for (QLineEdit* e : {edPrccom, edDescItem, edPrcTotal})
            e->setText(Money().format(u"#####0.00"));
    } else {
        edReffab->setText(line.value(u"Reffab"_s).toString());
        for (int i = 0; i < 6; ++i)
            descriptors[size_t(i)]->setText(line.value(columns[i]).toString());
        edCodGrade->setText(line.value(u"CodGrade"_s).toString());
        // An empty size column is shown as 0, the same as on a new line.
        for (QLineEdit* s : sizes)
            s->setText(line.value(s->objectName()).toString().trimmed().isEmpty() ? u"0"_s
                                                                                   : line.value(s->objectName()).toString().trimmed());
        edQtdped->setText(quantityText(Money::fromDb(line.value(u"Qtdped"_s))));
        edPrccom->setText(Money::fromDb(line.value(u"Prccom"_s)).format(u"0.0000"));
        edDescItem->setText(Money::fromDb(line.value(u"DescItem"_s)).format(u"0.0000"));
        edPrcTotal->setText(Money::fromDb(line.value(u"PrcTotal"_s)).format(u"0.0000"));
    }
    formkeys::EnterMovesOn(this);
    edLinha->setFocus();
}

// Hands on the raw texts in column order; whether they are numbers is found out when they are
// added up.
std::array<QString, 20> TfrmItensPedidodeCompraVestrane::typedSizes() const
{
    std::array<QString, 20> typed;
    for (size_t i = 0; i < typed.size(); ++i)
        typed[i] = sizes[i]->text();
    return typed;
}

// The quantity is the sum of the sizes, which is why its box is read-only. Adding up may fail on a
// text that is no number, so it runs guarded. An unreadable price ends the check before the sizes
// are looked at, and just that case needs a message here.
bool TfrmItensPedidodeCompraVestrane::ComputeTotal()
{
    const std::array<QString, 20> typed = typedSizes();
    const auto price = Money::parse(edPrccom->text().trimmed());
    Money quantity;
    if (!price || !guarded([&] { quantity = po::SizesQuantity(typed); })) {
        if (!price)
            prompts::error(u"VALOR INVÁLIDO"_s);
        return false;
    }
    edQtdped->setText(quantityText(quantity));
    edPrcTotal->setText(po::ItemTotal(*price, quantity).format(u"0.0000"));
    return true;
}

// Once ComputeTotal() has succeeded the price is known to be readable, so it can be dereferenced
// below. The sizes are handed over instead of their sum, and the whole header goes along with
// them, unlike in the plain dialog, which passes just the order number.
bool TfrmItensPedidodeCompraVestrane::Write()
{
    const auto price = Money::parse(edPrccom->text().trimmed()), discount = Money::parse(edDescItem->text().trimmed());
    if (!ComputeTotal() || !discount) {
        if (!discount)
            prompts::error(u"VALOR INVÁLIDO"_s);
        return false;
    }
    const std::array<QString, 20> typed = typedSizes();
    // The descriptors are handed over by position: colour, material, sole, insole, lining colour
    // and heel piece, as laid out in the constructor.
    QStringList kinds;
    for (QLineEdit* e : descriptors)
        kinds << e->text();
    if (!guarded([&] {
            m_editor.orders().SaveSizeLine(m_editor.header(), m_item, edReffab->text(), kinds, edCodGrade->text(), *price, *discount,
                                           typed);
        }))
        return false;
    accept();
    return true;
}

// All watched boxes of this dialog take numbers, so each has its separator rewritten. Enter is let
// through by the key check, which allows the last size box to write the line.
bool TfrmItensPedidodeCompraVestrane::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box && event->type() == QEvent::KeyPress) {
        if (numberKeyTaken(box, static_cast<QKeyEvent*>(event), true, m_editor.usFormat()))
            return true;
        if (box == sizes[19] && stockui::isEnterKey(event)) {
            Write();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Checks the code, pads it and shows the name that belongs to it. It changes nothing but the two
// widgets passed in. The focus stays in the code box whether a name was found or not, and a failed
// query leaves the caption as it was.
bool TfrmPedidosdeCompra::lookUpLine(QLineEdit* line, QLabel* caption)
{
    bool whole = false;
    const qlonglong code = line->text().trimmed().toLongLong(&whole);
    if (!whole || code < 0 || code > 999999) {
        prompts::error(u"CODIGO DE LINHA INVÁLIDO INVÁLIDO!!!"_s);
        line->setFocus();
        return false;
    }
    // The query is made with the padded text, so 12 is looked up as "000012". The limit of 999999
    // above keeps a code within these six digits.
    line->setText(QString::number(code).rightJustified(6, u'0'));
    std::optional<QString> name;
    if (!guarded([&] { name = m_orders.LineCaption(line->text()); }))
        return false;
    if (!name) {
        prompts::error(u"LINHA NÃO LOCALIZADA!!!"_s);
        line->setFocus();
        return false;
    }
    caption->setText(*name);
    line->setFocus();
    return true;
}

// When the query fails the list is empty, and the caller then blanks all twenty captions.
QStringList TfrmPedidosdeCompra::gradeLabels(const QString& grade)
{
    QStringList labels;
    guarded([&] { labels = m_orders.GradeSizes(grade.trimmed()); });
    return labels;
}

// The combo is refilled after the register closes so that entries added or renamed there show up.
// Without a hook for opening screens the button merely refreshes the list.
void TfrmPedidosdeCompra::openRegister(int screen, QComboBox* box, const QString& sql)
{
    if (openScreen)
        openScreen(screen);
    // Kept before clear(), which drops the current entry along with its data.
    const QVariant chosen = box->currentData();
    box->clear();
    stockui::fillCombo(box, m_nucleo, sql);
    stockui::chooseData(box, chosen.toString());
    box->setFocus();
}

// The window gets a copy of the header as typed now, and adds its lines to the order with that
// number. Lines are written while it is open, so they are reread however it was closed.
void TfrmPedidosdeCompra::openSuggestions(int kind)
{
    TfrmSugestaoPedido list(m_nucleo, kind, header(), this);
    pickers::shower()(list);
    Ativa_Consulta_ItensPedidosCompra();
}

// Saves first because the printout is read from the database by order number and not taken from
// the boxes. An order that yields no rows ends here without a preview.
void TfrmPedidosdeCompra::print()
{
    if (!save())
        return;
    QList<QSqlRecord> rows;
    if (!guarded([&] { rows = po::OrderPrintRows(m_nucleo, m_number); }) || rows.isEmpty())
        return;
    reportui::ReportPreview preview(po::OrderPrintout(rows, QDateTime::currentDateTime()), this);
    preview.setObjectName(u"TfrmrelPedidoCompra"_s);
    preview.exec();
}

// Handles three sources in turn: Enter in the last term, keys in the edit boxes, and focus and
// keys of the grid. Returning true consumes the event; the grid keys handled below all do so,
// which keeps the table and the dialog from acting on them a second time.
bool TfrmPedidosdeCompra::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edPrazo.back() && stockui::isEnterKey(event)) {
        grid->setFocus();
        return true;
    }
    if (auto* e = qobject_cast<QLineEdit*>(watched); e && event->type() == QEvent::KeyPress) {
        if (stockui::decimalKeyTyped(e, static_cast<QKeyEvent*>(event)->text(), m_nucleo.parametro().GetGeralPadraoConfigWin() == 1))
            return true;
        // The box tells which side was typed: a percentage box sets the amounts, another box keeps
        // the amounts and derives the percentages. The key is not consumed, so Enter still moves
        // the focus on.
        if (stockui::isEnterKey(event)) {
            if (e == edPFrete || e == edPDesc1 || e == edPDesc2 || e == edPDesc3)
                Atualiza_Total_Percentual_Pedido();
            else
                Atualiza_Total_Pedido();
        }
    }
    // Lines are stored under the order's number, so the header is brought up to date before the
    // user works on them.
    if (watched == grid && event->type() == QEvent::FocusIn)
        save();
    if (watched == grid && event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        switch (k) {
        case Qt::Key_Insert:
            // Without a stored header there is nothing for a new line to belong to, so a failed
            // save ends the insertion.
            if (!save())
                return true;
            if (m_mode == 1) {
                // Dropping the current cell is what turns editLine() into an insertion; with a row
                // still current it would open that line for editing.
                grid->setCurrentCell(-1, -1);
                editLine();
            } else {
                picker::DocumentScreenKind() = picker::DocumentKind::PurchaseOrder;
                const po::Header h = header();
                TfrmFiltroItensCadastrados picker(m_nucleo, picker::DocumentKind::PurchaseOrder,
                                                  {h.number, h.date.startOfDay(), h.company.mid(2, 2), 0, h.company}, this);
                // Brings the grid up to date while the picker is still open. The reread after it
                // closes covers what was added without this call.
                picker.linesAdded = [this] { Ativa_Consulta_ItensPedidosCompra(); };
                pickers::shower()(picker);
                Ativa_Consulta_ItensPedidosCompra();
            }
            return true;
        // The item number comes from the record and not from the row, since the numbers of the
        // plain grid may have gaps. Mode 1 closes the gap at once, mode 0 when the editor is left.
        // Both calls share one guarded block, so nothing is renumbered after a failed delete.
        case Qt::Key_Delete: {
            const int row = grid->currentRow();
            if (row >= 0 && row < m_lines.size() && prompts::confirm(po::texts::DeleteItem, po::texts::DeleteTitle, false)) {
                guarded([&] {
                    m_orders.DeleteLine(m_number, m_lines[row].value(u"Item"_s).toInt());
                    if (m_mode == 1)
                        m_orders.Renumber(m_number);
                });
                Ativa_Consulta_ItensPedidosCompra();
            }
            return true;
        }
        case Qt::Key_F2:
            if (grid->currentRow() >= 0)
                editLine();
            return true;
        // Mode 1 has no suggestion menu, so the key is consumed there without effect.
        case Qt::Key_F3:
            if (PopupMenu1)
                PopupMenu1->popup(grid->mapToGlobal(QPoint(0, 0)));
            return true;
        // Esc leaves the grid for the totals instead of closing the editor, which is what a dialog
        // would do with the key by default.
        case Qt::Key_Escape:
            (m_mode == 1 ? edFrete : edDesc1)->setFocus();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Posts the typed row without the user having to leave it. The size lines have nothing
            // to post, as their cells can't be edited.
            if (m_mode == 0)
                postLine(grid->currentRow());
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ================================================================ suggestions

TfrmSugestaoPedido::TfrmSugestaoPedido(TNucleo& nucleo, int kind, const po::Header& order, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_orders(nucleo), m_kind(kind), m_order(order)
{
    // kind is the index into these two lists, into the columns further down and into the switches
    // of read(): 0 shortages, 1 replenishment, 2 zero stock, 3 suggestion. A new kind has to be
    // added to each of them at the same position.
    static const QStringList titles{u"FILTRO DE PRODUTOS EM FALTA"_s, u"PRODUTOS PARA REPOSIÇÃO"_s, u"PRODUTOS ZERADOS EM ESTOQUE"_s,
                                    u"SUGESTÃO DE COMPRA PRODUTOS"_s};
    static const QStringList names{u"TfrmFiltroFaltas"_s, u"TfrmFiltroReposicao"_s, u"TfrmFiltroZerados"_s, u"TfrmFiltroSugestao"_s};
    setObjectName(names.value(kind));
    setWindowTitle(titles.value(kind));
    const QDate yesterday = QDate::currentDate().addDays(-1);
    auto* fields = new QGridLayout;
    int col = 0;
    // Takes the member by reference and creates its box in the next free column, so the order of
    // the calls is the order on screen.
    const auto add = [&](QLineEdit*& e, const QString& caption, const QString& name) {
        e = stockui::upperEdit(this, name);
        e->installEventFilter(this);
        fields->addWidget(new QLabel(caption, this), 0, col);
        fields->addWidget(e, 1, col++);
    };
    // Each kind creates just the boxes it filters by: shortages have two, zero stock has no dates
    // or maximum, the suggestion has no size or colour but adds the coverage. Boxes not created
    // stay null, and read() and the event filter rely on that to tell what applies.
    if (kind == 0) {
        add(edLinha, u"Produto"_s, u"edLinha"_s);
        add(edRef, u"Referência"_s, u"edRef"_s);
    } else {
        add(edLinha, u"Linha"_s, u"edLinha"_s);
        add(edRef, u"Referência"_s, u"edRef"_s);
        add(edMarca, u"Marca"_s, u"edMarca"_s);
        add(edFabricante, u"Fabricante"_s, u"edFabricante"_s);
        if (kind != 3) {
            add(edTamanho, u"Tamanho"_s, u"edTamanho"_s);
            add(edCor, u"Cor"_s, u"edCor"_s);
        }
        add(edDepto, u"Departamento"_s, u"edDepto"_s);
        add(edSetor, u"Setor"_s, u"edSetor"_s);
        if (kind != 2) {
            add(edInicio, u"Data Inicial"_s, u"edInicio"_s);
            add(edFim, u"Data Final"_s, u"edFim"_s);
            for (QLineEdit* e : {edInicio, edFim}) {
                inputboxes::date(e);
                e->setText(yesterday.toString(kDate));
            }
            if (kind == 3) {
                add(edCobertura, u"Cobertura (Dias)"_s, u"edCobertura"_s);
                edCobertura->setReadOnly(true);
                edCobertura->setText(u"0"_s);
            }
            add(edMaximo, u"Estoque Máximo"_s, u"edMaximo"_s);
            edMaximo->setText(u"999999"_s);
        }
    }
    // Enter in the last box runs the query instead of moving on. The event filter names the same
    // boxes by kind, so a change of the last field has to be made in both places.
    QLineEdit* last = kind == 0 ? edRef : kind == 2 ? edSetor : edMaximo;
    formkeys::keepOnEnter(last);
    if (edFim)
        formkeys::keepOnEnter(edFim);
    // each list shows the figures behind its proposal
    static const QList<QStringList> columns{{u"Código"_s, u"Produto"_s, u"Area"_s, u"Quantidade"_s},
                                            {u"Produto"_s, u"Vendido"_s, u"Estoque"_s, u"Pedido"_s},
                                            {u"Código"_s, u"Produto"_s, u"Minimo"_s, u"Máximo"_s, u"Face"_s},
                                            {u"Código"_s, u"Produto"_s, u"Vendido"_s, u"Atual"_s, u"Pedido"_s}};
    grid = stockui::listTable(this, u"grid"_s, columns.value(kind));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->installEventFilter(this);
    QString legend = u"ENTER - Lança Falta no Pedido    F2 - Lança Todas as Faltas no Pedido"_s;
    if (kind == 3)
        legend += u"   F10 - Lançar itens para Planilha"_s;
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(grid);
    layout->addWidget(new QLabel(legend, this));
    formkeys::EnterMovesOn(this);
    resize(900, 500);
}

int TfrmSugestaoPedido::rowCount() const { return int(m_rows.size()); }

// Turns the boxes into a filter, runs the query of this kind and refills the grid. An invalid date
// ends it before the query, so the earlier list stays on screen with its rows intact.
void TfrmSugestaoPedido::read()
{
    po::PurchaseOrders::Filter f;
    const auto text = [](QLineEdit* e) { return e ? e->text() : QString(); };
    f.line = text(edLinha);
    f.reference = text(edRef);
    f.brand = text(edMarca);
    f.maker = text(edFabricante);
    f.size = text(edTamanho);
    f.colour = text(edCor);
    f.department = text(edDepto);
    f.sector = text(edSetor);
    if (edInicio) {
        f.from = QDate::fromString(edInicio->text(), kDate);
        f.to = QDate::fromString(edFim->text(), kDate);
        if (!f.from.isValid() || !f.to.isValid()) {
            prompts::error(u"Data Inválida"_s);
            return;
        }
    }
    // Unreadable text falls back to 999999, the value the box starts with.
    if (edMaximo)
        f.maximumStock = Money::parse(edMaximo->text()).value_or(Money::fromUnits(999999));
    // The period was stored by the event filter when Enter was pressed in the end date. It is held
    // in the shared program values, not in this window, so it outlasts it.
    if (edCobertura) {
        f.coverage = edCobertura->text().toInt();
        f.period = ProgramValues::instance().suggestionPeriod;
    }
    // The wait box is closed after the guarded block and not inside it, so that it also goes away
    // when the query fails. In that case m_rows keeps what it held before.
    prompts::responder().showWait(u"Aguarde..."_s);
    guarded([&] {
        switch (m_kind) {
        case 0: m_rows = m_orders.Shortages(m_order.company, f.line, f.reference); break;
        case 1: m_rows = m_orders.Replenishment(m_order.company, f); break;
        case 2: m_rows = m_orders.ZeroStock(m_order.company, f); break;
        default: m_rows = m_orders.Suggestion(m_order.company, f); break;
        }
    });
    prompts::responder().closeWait();
    grid->setRowCount(int(m_rows.size()));
    const auto q = [](Money m) { return m.format(u"0.####"); };
    for (int r = 0; r < m_rows.size(); ++r) {
        const po::Candidate& c = m_rows[r];
        QStringList t;
        switch (m_kind) {
        case 0: t = {c.code, c.description, c.area, q(c.quantity)}; break;
        case 1: t = {c.description, q(c.sold), q(c.stock), q(c.quantity)}; break;
        case 2: t = {c.code, c.description, q(c.minimum), q(c.maximum), c.face}; break;
        default: t = {c.code, c.description, q(c.sold), q(c.stock), q(c.quantity)}; break;
        }
        for (int i = 0; i < t.size(); ++i)
            grid->setItem(r, i, new QTableWidgetItem(t[i]));
    }
    // Starts on the first row, or on none when the list is empty. When m_relocate holds a product
    // code its first row is chosen instead; a code no longer listed leaves the first row current.
    // The code is cleared afterwards, so it counts for one reading.
    int at = m_rows.isEmpty() ? -1 : 0;
    for (int r = 0; r < m_rows.size() && !m_relocate.isEmpty(); ++r)
        if (m_rows[r].codprd == m_relocate) {
            at = r;
            break;
        }
    m_relocate.clear();
    if (at >= 0)
        grid->setCurrentCell(at, 0);
    grid->setFocus();
}

// Adds one candidate to the order and reports a failure in a message that names the tables
// concerned. The result lets addAll() stop at the first line that can't be written.
bool TfrmSugestaoPedido::write(const po::Candidate& c)
{
    try {
        m_orders.AddLine(m_order, c);
        return true;
    } catch (const std::exception& e) {
        prompts::writeError(u"PEDIDOS OU FALTAS"_s, u"LISTA DE FALTAS"_s, QString::fromUtf8(e.what()));
        return false;
    }
}

// Writes the current row after asking. Shortages and replenishment are read again afterwards, also
// when the write failed, while the other two lists stay as they are.
bool TfrmSugestaoPedido::addCurrent()
{
    const int r = grid->currentRow();
    if (m_rows.isEmpty() || r < 0 || !prompts::confirm(po::texts::AddOne, po::texts::AddTitle, false))
        return false;
    // A suggestion of zero or less is not worth a line, so nothing is written. addAll() skips such
    // rows in the same way.
    if (m_kind == 3 && !m_rows[r].quantity.isPositive())
        return false;
    const bool ok = write(m_rows[r]);
    // The code has to be taken before read(), which replaces m_rows. With ten rows and r = 3 it is
    // the product of row 4; on the last row, r = 9, the minimum keeps it at row 9.
    if (m_kind == 1) {
        // the replenishment list goes on at the row after the written one
        m_relocate = m_rows[std::min(r + 1, int(m_rows.size()) - 1)].codprd;
        read();
    } else if (m_kind == 0) {
        read();
    }
    return ok;
}

// Lines are written one by one, and the first failure ends the loop with the earlier ones already
// in the order. The window closes in either case; the result tells whether at least one line was
// written.
bool TfrmSugestaoPedido::addAll()
{
    if (m_rows.isEmpty() || !prompts::confirm(po::texts::AddAll, po::texts::AddTitle, false))
        return false;
    bool any = false;
    for (const po::Candidate& c : m_rows) {
        if (m_kind == 3 && !c.quantity.isPositive())
            continue;
        if (!write(c))
            break;
        any = true;
    }
    accept();
    return any;
}

// Applies to the shortage list alone. The other kinds return before the question is asked, because
// their rows are computed and no shortage record stands behind them.
void TfrmSugestaoPedido::dismissCurrent()
{
    const int r = grid->currentRow();
    if (m_kind != 0 || m_rows.isEmpty() || r < 0 || !prompts::confirm(po::texts::AddAll, po::texts::AddTitle, false))
        return;
    // the row chosen, not another shortage of its product
    guarded([&] { m_orders.DismissShortage(m_order.company, m_rows[r]); });
    read();
}

// Enter in the filter boxes drives the query, and the grid's keys write, dismiss or export rows.
// Keys not named here go on to the dialog.
bool TfrmSugestaoPedido::eventFilter(QObject* watched, QEvent* event)
{
    if (stockui::isEnterKey(event)) {
        if (watched == edFim && edCobertura) {
            const QDate a = QDate::fromString(edInicio->text(), kDate), b = QDate::fromString(edFim->text(), kDate);
            if (a.isValid() && b.isValid()) {
                // Both days count, hence the added one: from the 1st to the 30th daysTo gives 29
                // and the period is 30. read() uses this shared value together with the coverage
                // box, so the two are set together. With an invalid date both stay as they were,
                // and read() reports the date later.
                ProgramValues::instance().suggestionPeriod = int(a.daysTo(b)) + 1;
                edCobertura->setText(QString::number(ProgramValues::instance().suggestionPeriod));
            }
            edMaximo->setFocus();
            return true;
        }
        // The end date was taken out of the normal Enter handling for the sake of the suggestion
        // list. The replenishment list has no coverage to compute, so its step to the next field
        // is made by hand.
        if (watched == edFim) {
            formkeys::focusNext(this);
            return true;
        }
        if ((m_kind == 0 && watched == edRef) || (m_kind == 2 && watched == edSetor) || ((m_kind == 1 || m_kind == 3) && watched == edMaximo)) {
            read();
            return true;
        }
    }
    // The grid has its own case for Esc below, so this one is for the filter boxes.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && watched != grid
        && qobject_cast<QLineEdit*>(watched)) {
        reject();
        return true;
    }
    if (watched == grid && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: addCurrent(); return true;
        case Qt::Key_F2: addAll(); return true;
        case Qt::Key_Delete: dismissCurrent(); return true;
        case Qt::Key_Escape: reject(); return true;
        case Qt::Key_F10:
            if (m_kind == 3 && !m_rows.isEmpty()) {
                QList<QSqlRecord> rows;
                // The sheet takes the whole list, including rows with nothing to order that
                // addAll() would skip, and adds the cost, which the grid does not show.
                for (const po::Candidate& c : m_rows) {
                    QSqlRecord r;
                    for (const auto& [name, v] : {std::pair{u"Codigo"_s, QVariant(c.code)}, std::pair{u"Produto"_s, QVariant(c.description)},
                                                  std::pair{u"Vendido"_s, c.sold.toDb()}, std::pair{u"Atual"_s, c.stock.toDb()},
                                                  std::pair{u"Pedido"_s, c.quantity.toDb()}, std::pair{u"Custo"_s, c.cost.toDb()}}) {
                        // The field takes its type from the value, so the figures enter the record
                        // in the type toDb() gives and not as display text.
                        QSqlField f(name, v.metaType());
                        f.setValue(v);
                        r.append(f);
                    }
                    rows << r;
                }
                const QString path = stockui::tempFile(u"PEDIDO.XLSX"_s);
                if (guarded([&] {
                        sheets::WriteSheet(path,
                                           {u"RELAÇÃO DE ITENS A SEREM PEDIDOS"_s,
                                            u"PERÍODO: "_s + edInicio->text() + u" a "_s + edFim->text(),
                                            u"DEMANDA PARA: "_s + edCobertura->text() + u" Dias "_s},
                                           sheets::AllFields(rows, {u"Vendido"_s, u"Atual"_s, u"Pedido"_s, u"Custo"_s}), rows);
                    }))
                    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
            }
            return true;
        default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ================================================================ report dialog

TfrmDlgRelPedidosCompra::TfrmDlgRelPedidosCompra(TNucleo& nucleo, QWidget* parent) : QDialog(parent), m_nucleo(nucleo)
{
    setObjectName(u"TfrmDlgRelPedidosCompra"_s);
    setWindowTitle(u"PEDIDOS DE COMPRA"_s);
    cbEmpresa = new QComboBox(this);
    cbFornecedor = new QComboBox(this);
    stockui::fillCombo(cbEmpresa, nucleo, u"SELECT Codemp, Razsoc FROM Empresas ORDER BY Razsoc"_s);
    stockui::fillCombo(cbFornecedor, nucleo, u"SELECT Codforn, Razsoc FROM tbDistribuidor ORDER BY Razsoc"_s);
    // Both start disabled because no listing type is checked yet. With none checked, okClicked()
    // falls through to the general listing.
    cbEmpresa->setEnabled(false);
    cbFornecedor->setEnabled(false);
    edDe = stockui::dateBox(this, u"edDe"_s, QDate::currentDate().toString(kDate));
    edAte = stockui::dateBox(this, u"edAte"_s, QDate::currentDate().toString(kDate));
    auto* kind = new QGroupBox(u"Tipo Listagem"_s, this);
    rbGeral = new QRadioButton(u"Geral"_s, kind);
    rbEmpresa = new QRadioButton(u"Por Empresa"_s, kind);
    rbFornecedor = new QRadioButton(u"Por Fornecedor"_s, kind);
    rbAmbos = new QRadioButton(u"Empresa e Fornecedor"_s, kind);
    auto* kl = new QVBoxLayout(kind);
    for (QRadioButton* b : {rbGeral, rbEmpresa, rbFornecedor, rbAmbos}) {
        kl->addWidget(b);
        // Changing the choice fires this for the button going off and for the one going on. Each
        // run reads the state of the buttons afresh instead of relying on the signal, so the final
        // state does not depend on which comes last.
        connect(b, &QRadioButton::toggled, this, [this] {
            cbEmpresa->setEnabled(rbEmpresa->isChecked() || rbAmbos->isChecked());
            cbFornecedor->setEnabled(rbFornecedor->isChecked() || rbAmbos->isChecked());
        });
    }
    auto* form = new QGridLayout;
    form->addWidget(new QLabel(u"Empresa"_s, this), 0, 0);
    form->addWidget(cbEmpresa, 0, 1);
    form->addWidget(new QLabel(u"Fornecedor"_s, this), 1, 0);
    form->addWidget(cbFornecedor, 1, 1);
    form->addWidget(new QLabel(u"Previsão de Chegada"_s, this), 2, 0);
    auto* dates = new QHBoxLayout;
    dates->addWidget(edDe);
    dates->addWidget(edAte);
    form->addLayout(dates, 2, 1);
    form->addWidget(kind, 3, 0, 1, 2);
    auto* ok = new QPushButton(u"&Ok"_s, this);
    auto* cancel = new QPushButton(u"&Cancelar"_s, this);
    connect(ok, &QPushButton::clicked, this, &TfrmDlgRelPedidosCompra::okClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    stockui::bodyAndButtons(this, form, {ok, cancel});
    formkeys::EnterMovesOn(this);
}

// Checks the input, reads the orders and previews them; each failed check returns with the dialog
// still open. Outside the clothing edition a missing company or supplier is not stopped here, and
// the empty code goes on to the query.
void TfrmDlgRelPedidosCompra::okClicked()
{
    // the clothing edition checks first that the listing's company and supplier are chosen
    if (purchase::ClothingEdition()) {
        if ((rbEmpresa->isChecked() || rbAmbos->isChecked()) && cbEmpresa->currentData().toString().isEmpty()) {
            prompts::info(u"Selecione uma Empresa!"_s);
            cbEmpresa->setFocus();
            return;
        }
        if ((rbFornecedor->isChecked() || rbAmbos->isChecked()) && cbFornecedor->currentData().toString().isEmpty()) {
            prompts::info(u"Selecione um Fornecedor!"_s);
            cbFornecedor->setFocus();
            return;
        }
    }
    const QDate from = QDate::fromString(edDe->text(), kDate), to = QDate::fromString(edAte->text(), kDate);
    if (!from.isValid() || !to.isValid()) {
        prompts::warning(u"Data Inválida, verifique o período!"_s, u"Aviso"_s);
        return;
    }
    // In this screen mode an earlier start date is replaced by today and the method ends, so the
    // user sees the new date and has to confirm again.
    if (purchase::ClothingEdition() && screenMode == 3 && from < QDate::currentDate()) {
        prompts::info(u"Data Inicial Não pode ser\n\rinferior a Data Atual!!!"_s);
        edDe->setText(QDate::currentDate().toString(kDate));
        edDe->setFocus();
        return;
    }
    // Both combo codes are passed to the query whatever was chosen, also from a disabled combo;
    // this value is what says which of them matter.
    const po::ListingKind kind = rbEmpresa->isChecked()      ? po::ListingKind::ByCompany
                                 : rbFornecedor->isChecked() ? po::ListingKind::BySupplier
                                 : rbAmbos->isChecked()      ? po::ListingKind::CompanyAndSupplier
                                                             : po::ListingKind::General;
    // The result is kept in a member and stays available after the method ends, also when nothing
    // is previewed.
    if (!guarded([&] {
            last = po::ListOrders(m_nucleo, kind, from, to, cbEmpresa->currentData().toString(), cbFornecedor->currentData().toString());
        }))
        return;
    if (last.rows.isEmpty()) {
        prompts::info(po::texts::NothingListed);
        return;
    }
    Tdmpedidos dm(m_nucleo);
    report::Document doc;
    // With preview off the method stops once the document has been built, so the listing can be
    // produced without opening a window.
    if (!guarded([&] { doc = po::OrdersListing(last, from, to, dm, QDateTime::currentDateTime()); }) || !preview)
        return;
    // the printer asked for first, the preview on it
    pickers::PreviewOnChosenPrinter(doc, u"TfrmrelPedidosCompraGeral"_s, this);
}

// ================================================================ list

TfrmListaPedidosCompra::TfrmListaPedidosCompra(TNucleo& nucleo, int productMode, const QString& user, const QString& profile,
                                               QWidget* parent)
    : DocumentListWindow(nucleo, u"TfrmListaPedidosCompra"_s, u"LISTA DE PEDIDOS DE COMPRA"_s,
                         u"INS - Inserir DEL - Excluir F2 - Editar F3 - Gerar Relatório F4 - Muda Ordem F5 - Pesquisa"_s,
                         {u"Pedido"_s, u"Data"_s, u"Fornecedor"_s, u"Comentário"_s, u"Valor"_s, u"Prev."_s}, parent),
      m_orders(nucleo), m_mode(productMode), m_user(user), m_profile(profile)
{
    // read() takes its period, filters and order from m_state, so the state has to be set before
    // the first refresh().
    m_state = DocumentListState::currentMonth(u"ORDER BY P1.Numped, P1.Dtaped, F.Razsoc, E.Razsoc"_s);
    setFilterLabel(false);
    refresh();
}

QList<QSqlRecord> TfrmListaPedidosCompra::read()
{
    return m_orders.List(m_state.from(), m_state.to(), m_state.supplier, m_state.company, m_state.order);
}

// The order number identifies a row across rereads; the relocation after a search and the deletion
// both use it.
QString TfrmListaPedidosCompra::keyOf(const QSqlRecord& r) const { return r.value(u"Numped"_s).toString(); }

// The cells follow the captions given to the base class in the constructor: number, date,
// supplier, comment, value and expected date. Changing one list means changing the other.
QStringList TfrmListaPedidosCompra::cells(const QSqlRecord& r) const
{
    return {r.value(u"Numped"_s).toString(), db::toDate(r.value(u"Dtaped"_s)).toString(kDate), r.value(u"Fornecedor"_s).toString(),
            r.value(u"Observacao"_s).toString(), Money::fromDb(r.value(u"Vlrped"_s)).format(u"###,###,##0.00"),
            db::toDate(r.value(u"DtaPrev"_s)).toString(kDate)};
}

// Columns after the supplier have no order of their own and leave the current one in place.
void TfrmListaPedidosCompra::sortBy(int column)
{
    if (column == 0)
        m_state.order = u"ORDER BY P1.Dtaped, P1.Numped, F.Razsoc"_s;
    else if (column == 1)
        m_state.order = u"ORDER BY P1.Numped, P1.Dtaped, F.Razsoc"_s;
    else if (column == 2)
        m_state.order = u"ORDER BY F.Razsoc, P1.Dtaped, P1.Numped"_s;
}

bool TfrmListaPedidosCompra::allowed(const QString& right)
{
    // the refusal is the right check's own box; the list adds none
    return m_nucleo.conexao().CheckAccessRight(right, m_profile, true);
}

TfrmPesquisaDocumentos::Kind TfrmListaPedidosCompra::SearchKind()
{
    return {u"TfrmPesquisaPedidosCompra"_s,
            u"PESQUISA DE PEDIDOS DE COMPRA"_s,
            {u"Pedido"_s, u"Data"_s, u"Fornecedor"_s},
            {{u"Numped"_s, u"PEDIDO"_s},
             {u"Dtaped"_s, u"DATA"_s, false, true},
             {u"Fornecedor"_s, u"FORNECEDOR"_s},
             {u"Empresa"_s, u"EMPRESA"_s},
             {u"Vlrped"_s, u"VALOR"_s, true}}};
}

DocumentFilterKind TfrmListaPedidosCompra::FilterKind()
{
    return {u"TfrmFiltroPedidosCompra"_s, u"FILTRO PEDIDOS"_s, true, u"FORNEC."_s, false};
}

// Returns true for the keys it knows, even when the user lacks the right or no row is current, so
// that the key counts as handled. Just unknown keys are given back. Each action that may change
// the orders ends in a refresh.
bool TfrmListaPedidosCompra::gridKey(int key)
{
    const QSqlRecord* row = current();
    // A null record opens the editor for a new order. A runEditor hook replaces the window
    // altogether; otherwise the list passes its own screen hooks on, without which the editor's
    // register and size grade buttons would open nothing.
    const auto edit = [this](const QSqlRecord* r) {
        if (runEditor) {
            runEditor(this, r);
        } else {
            TfrmPedidosdeCompra editor(m_nucleo, m_mode, m_user, r, this);
            editor.openScreen = openScreen;
            editor.showSizeGrades = showSizeGrades;
            editor.exec();
        }
    };
    switch (key) {
    case Qt::Key_Insert:
        if (allowed(u"WJXListaPedidoInserir"_s)) {
            if (!m_rows.isEmpty())
                m_state.relocate = keyOf(m_rows.last());
            edit(nullptr);
            refresh();
        }
        return true;
    case Qt::Key_Delete:
        // The tests run from left to right: without a row neither the right nor the confirmation
        // is asked for.
        if (row && allowed(u"WJXListaPedidoExcluir"_s)
            && prompts::confirm(po::texts::DeleteOrder, po::texts::DeleteTitle, false)) {
            // Copied out before the deletion and the refresh, since row refers to a record of the
            // list that is about to be reread.
            const QString number = keyOf(*row);
            guarded([&] { m_orders.DeleteOrder(number, m_user); });
            remember();
            refresh();
        }
        return true;
    case Qt::Key_F2:
        if (allowed(u"WJXListaPedidoEditar"_s) && row) {
            // The editor gets a copy, so it does not depend on the list's own record staying valid
            // while it is open.
            const QSqlRecord copy = *row;
            remember();
            edit(&copy);
            refresh();
        }
        return true;
    case Qt::Key_F3:
        if (allowed(u"WJXListaPedidoImprimir"_s)) {
            remember();
            TfrmDlgRelPedidosCompra dialog(m_nucleo, this);
            dialog.exec();
            refresh();
        }
        return true;
    case Qt::Key_F5:
        if (allowed(u"WJXListaPedidoPesquisar"_s)) {
            TfrmPesquisaDocumentos search(SearchKind(),
                                          [this](const QString& n, const QDate& d, const QString& t) { return m_orders.Search(n, d, t); },
                                          this);
            // When the search ends without a choice the relocation key is left alone; the list is
            // reread in both cases.
            pickers::shower()(search);
            if (const auto chosen = search.chosen())
                m_state.relocate = keyOf(*chosen);
            refresh();
        }
        return true;
    case Qt::Key_F6:
        if (allowed(u"WJXListaPedidoFiltrar"_s)) {
            runFilter(FilterKind());
        }
        return true;
    default:
        return false;
    }
}
