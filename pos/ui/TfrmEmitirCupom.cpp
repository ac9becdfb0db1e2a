/*
 * Fills a grid from one query and sends the selected row to the printer through
 * FiscalCouponRequest. Showing the dialog runs RefreshSales, which keeps the records in m_rows and
 * draws one grid row for each in the same order, so a grid row index is also an index into m_rows.
 * print relies on that match to find the sale, then queries again so that the list follows what
 * the printing stored. The cells are display text; the number, store and date that get printed
 * come from the records.
 */
#include "pos/ui/TfrmEmitirCupom.h"

#include "backoffice/sales/FiscalCouponRequest.h"
#include "core/Db.h"
#include "core/Money.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"
#include "core/ui/FormKeys.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmEmitirCupom::TfrmEmitirCupom(TNucleo& nucleo, RotinasECF& printer, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_printer(printer)
{
    setObjectName(QStringLiteral("frmEmitirCupom"));
    setWindowTitle(QStringLiteral("Quorvel"));
    setWindowFlag(Qt::Tool);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("EMISSÃO DE CUPOM FISCAL"), this);
    title->setObjectName(QStringLiteral("RXLabel2"));
    QFont f = title->font();
    f.setPixelSize(18);
    f.setBold(true);
    title->setFont(f);
    layout->addWidget(title);
    grdPedidos = new QTableWidget(0, 5, this);
    grdPedidos->setObjectName(QStringLiteral("grdPedidos"));
    grdPedidos->setHorizontalHeaderLabels({QStringLiteral("Loja"), QStringLiteral("Data"), QStringLiteral("Pedido"),
                                           QStringLiteral("CCF"), QStringLiteral("Valor")});
    grdPedidos->horizontalHeaderItem(4)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grdPedidos->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPedidos->setSelectionMode(QAbstractItemView::SingleSelection);
    grdPedidos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPedidos->verticalHeader()->hide();
    grdPedidos->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grdPedidos, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnPrint = new QPushButton(QStringLiteral("&Imprimir"), this);
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    for (QPushButton* b : {btnPrint, btnFechar}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    status = new QStatusBar(this);
    status->showMessage(m_nucleo.GetUserName());
    layout->addWidget(status);
    connect(btnPrint, &QPushButton::clicked, this, [this] { print(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
    formkeys::EnterMovesOn(this);
    resize(450, 300);
}

// A null Cancelado counts as not cancelled and a null NumeroNF as blank, because both go through
// COALESCE. RefreshSales and print read the fields by position, so the order of the selected
// columns must stay as it is. The lower bound is inclusive from midnight: a since of 10 March
// takes in a sale of 10 March at 00:00.
QList<QSqlRecord> TfrmEmitirCupom::StoredSales(TNucleo& nucleo, const QString& store, const QDate& since)
{
    return db::fetchAll(nucleo.conexao().GetAdoConnection(),
                        QStringLiteral("SELECT codloj, dtanfi, numnfi, vlrnfi, NumeroNF FROM Notven WHERE Status = 1 AND "
                                       "COALESCE(Cancelado, 0) = 0 AND Cupom = 1 AND COALESCE(NumeroNF, '') = '' AND Codloj = ? AND "
                                       "Dtanfi >= ? ORDER BY Dtanfi DESC, Numnfi DESC"),
                        {store, since.startOfDay()});
}

void TfrmEmitirCupom::RefreshSales()
{
    // On 31 March the window starts on 1 March, that day included.
    m_rows = StoredSales(m_nucleo, m_nucleo.parametro().GetIdEstoqueAcabado(), QDate::currentDate().addDays(-30));
    grdPedidos->setRowCount(int(m_rows.size()));
    for (int i = 0; i < m_rows.size(); ++i) {
        const QSqlRecord& r = m_rows.at(i);
        grdPedidos->setItem(i, 0, new QTableWidgetItem(r.value(0).toString().trimmed()));
        grdPedidos->setItem(i, 1, new QTableWidgetItem(db::toDateTime(r.value(1)).date().toString(QStringLiteral("dd/MM/yyyy"))));
        grdPedidos->setItem(i, 2, new QTableWidgetItem(r.value(2).toString().trimmed()));
        // The grid order differs from the query's here: CCF shows field 4 (NumeroNF) and Valor
        // shows field 3 (vlrnfi).
        grdPedidos->setItem(i, 3, new QTableWidgetItem(r.value(4).toString().trimmed()));
        auto* value = new QTableWidgetItem(Money::fromDb(r.value(3)).format(u"###,###,##0.00"));
        value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grdPedidos->setItem(i, 4, value);
    }
    if (!m_rows.isEmpty())
        grdPedidos->selectRow(0);
    btnPrint->setEnabled(!m_rows.isEmpty());
    grdPedidos->setFocus();
}

void TfrmEmitirCupom::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    RefreshSales();
}

void TfrmEmitirCupom::print()
{
    const int row = grdPedidos->currentRow();
    // currentRow is -1 when no cell is current, which happens with an empty list.
    if (row < 0 || row >= m_rows.size())
        return;
    const QSqlRecord& r = m_rows.at(row);
    const QString number = r.value(2).toString().trimmed();
    if (number.isEmpty())
        return;
    FiscalCouponRequest request(m_nucleo, m_printer);
    // r refers into m_rows, and the RefreshSales below replaces that list, so r must not be read
    // after it. An exception thrown here skips both the printed callback and the refresh.
    request.IssueFiscalCoupon(number, r.value(0).toString().trimmed(), db::toDateTime(r.value(1)));
    if (printed)
        printed();
    RefreshSales();
}
