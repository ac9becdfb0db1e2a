/*
 * Shows a customer's purchases by payment form and month in a read-only grid, with total and
 * average below. All the work is done in the constructor, which reads the figures once, so they
 * stay as they were when the dialog was created.
 */
#include "clothing/ui/TfrmInfCompraValClienteVestrane.h"

#include "backoffice/finance/ui/FinanceWidgets.h"
#include "clothing/CustomerPurchases.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"

#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfrmInfCompraValClienteVestrane::TfrmInfCompraValClienteVestrane(TNucleo& nucleo, const QString& customer, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(u"frmInfCompraValCliente"_s);
    setWindowTitle(u"HISTÓRICO DE COMPRA"_s);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(finui::heading(u"HISTÓRICO DE COMPRA"_s));
    DBGrid1 = finui::readOnlyGrid({u"FORMA"_s, u"DESCRIÇÃO"_s, u"ANO"_s, u"MÊS"_s, u"VALOR"_s});
    DBGrid1->setObjectName(u"DBGrid1"_s);
    // The stretch factor gives spare height to the grid rather than to the labels.
    layout->addWidget(DBGrid1, 1);
    lblTotal = new QLabel(this);
    lblTotal->setObjectName(u"lblTotal"_s);
    lblMedia = new QLabel(this);
    lblMedia->setObjectName(u"lblMedia"_s);
    layout->addWidget(lblTotal);
    layout->addWidget(lblMedia);
    const vestrane::PurchaseTotals t = vestrane::CustomerPurchaseTotals(nucleo.conexao().GetAdoConnection(), customer);
    // The rows must exist before setItem can place cells in them. With no months the grid stays
    // empty, while both labels still get their text.
    DBGrid1->setRowCount(int(t.months.size()));
    for (int r = 0; r < t.months.size(); ++r) {
        const vestrane::PurchaseMonth& m = t.months.at(r);
        DBGrid1->setItem(r, 0, finui::cell(m.form));
        DBGrid1->setItem(r, 1, finui::cell(m.description));
        DBGrid1->setItem(r, 2, finui::cell(QString::number(m.year), true));
        // Pads the month to two digits, so 3 is shown as 03.
        DBGrid1->setItem(r, 3, finui::cell(QString::number(m.month).rightJustified(2, u'0'), true));
        DBGrid1->setItem(r, 4, finui::cell(m.value.format(u"###,###,##0.00"), true));
    }
    lblTotal->setText(t.totalText());
    lblMedia->setText(t.averageText());
    resize(560, 420);
}
