/*
 * Builds the price-check window and turns each code into a filled or emptied set of labels and
 * unit rows. Enter reaches the event filter on the code box, which passes the text to LookUp; that
 * stores the answer in m_result and redraws every label from it. The filters on the box and the
 * grid see their keys first, and keyPressEvent swallows the Esc and Enter that still reach the
 * dialog. The wholesale labels and the units grid start hidden and are shown again by a lookup
 * that has something for them.
 */
#include "pos/ui/TfrmRaruv.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setPointSize(16);
    f.setBold(true);
    l->setFont(f);
    return l;
}

QLabel* valueLabel(const QString& name, QWidget* parent, int size = 22)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    QFont f = l->font();
    f.setPointSize(size);
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

TfrmRaruv::TfrmRaruv(TNucleo& nucleo, bool embedded, QWidget* parent) : QDialog(parent), m_check(nucleo), m_embedded(embedded)
{
    setObjectName(u"frmRaruv"_s);
    setWindowTitle(u"RARUV DE CONSULTA"_s);
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint);
    // Closing just hides the window, so whoever created it still owns it and can read result() or
    // show it again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setStyleSheet(u"QDialog#frmRaruv { background-color: #0b3d6b; } QLabel { color: white; }"_s);

    auto* grid = new QGridLayout;
    int row = 0;
    // Adds one caption and value pair to the grid and moves row on, so the order of the calls
    // below is the order on the screen. The value label goes out through the reference; captionOut
    // is for a caption that must be reached again later.
    auto line = [&](const QString& text, QLabel*& value, const QString& name, QLabel** captionOut = nullptr) {
        QLabel* c = caption(text, this);
        if (captionOut)
            *captionOut = c;
        value = valueLabel(name, this);
        grid->addWidget(c, row, 0);
        grid->addWidget(value, row, 1);
        ++row;
    };
    line(u"PRODUTO"_s, lblProduto, u"lblProduto"_s);
    line(u"MARCA"_s, lblMarca, u"lblMarca"_s);
    line(u"DEPARTAMENTO"_s, lblDepto, u"lblDepto"_s);
    line(u"SEÇÃO"_s, lblSecao, u"lblSecao"_s);
    line(u"VAREJO"_s, lblPVarejo, u"lblPVarejo"_s);
    // Wholesale is the one line whose caption is kept, because LookUp hides and shows caption and
    // value together.
    line(u"ATACADO"_s, lblPAtacado, u"lblPAtacado"_s, &lblAtacado);
    line(u"QTD"_s, lblQtd, u"lblQtd"_s);
    lblAtacado->setObjectName(u"lblAtacado"_s);
    lblAtacado->hide();
    lblPAtacado->hide();

    edtCodigo = new QLineEdit(this);
    edtCodigo->setObjectName(u"edtCodigo"_s);
    edtCodigo->setMaxLength(PriceCheck::kCodeLength);
    QFont big = edtCodigo->font();
    big.setPointSize(20);
    edtCodigo->setFont(big);
    // The filter must sit on the box itself: it takes Enter and Esc before QLineEdit and the
    // dialog handle them.
    edtCodigo->installEventFilter(this);

    grdRaruv = new QTableWidget(0, 3, this);
    grdRaruv->setObjectName(u"grdRaruv"_s);
    grdRaruv->setHorizontalHeaderLabels({u"Und."_s, u"Múltiplo"_s, u"Venda"_s});
    grdRaruv->horizontalHeader()->setStretchLastSection(true);
    grdRaruv->verticalHeader()->hide();
    grdRaruv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdRaruv->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdRaruv->installEventFilter(this);
    grdRaruv->hide();

    statusBar = new QStatusBar(this);
    statusBar->setSizeGripEnabled(false);
    statusBar->setStyleSheet(u"background-color: white; color: black;"_s);
    auto* version = new QLabel(u"B150        "_s, statusBar);
    version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    statusBar->addWidget(version, 1);

    auto* top = new QVBoxLayout(this);
    top->addWidget(edtCodigo);
    top->addLayout(grid);
    top->addWidget(grdRaruv, 1);
    // While the units grid is hidden this stretch takes the free height, which keeps the status
    // bar at the bottom.
    top->addStretch();
    top->addWidget(statusBar);
    edtCodigo->setFocus();
}

// Every path rewrites or clears all the labels, so nothing of the previous product stays beside
// the new one. The box is emptied and focused last, ready for the next code whether or not this
// one was found.
void TfrmRaruv::LookUp(const QString& code)
{
    m_result = m_check.Lookup(code);
    // A product with a wholesale price of zero counts as having none: its label still gets a text
    // below but stays hidden.
    const bool wholesale = m_result.found && m_result.wholesale.isPositive();
    lblAtacado->setVisible(wholesale);
    lblPAtacado->setVisible(wholesale);
    // Drops the rows of the previous lookup, and the table deletes their items. Without it the new
    // units would be added under the old ones.
    grdRaruv->setRowCount(0);
    if (m_result.found) {
        lblProduto->setText(m_result.product);
        lblMarca->setText(m_result.brand);
        lblDepto->setText(m_result.department);
        lblSecao->setText(m_result.section);
        lblPVarejo->setText(PriceCheck::PriceText(m_result.retail));
        lblPAtacado->setText(PriceCheck::PriceText(m_result.wholesale));
        lblQtd->setText(PriceCheck::StockText(m_result.stock));
        for (const PriceCheckUnit& u : m_result.units) {
            // The row count before the insertion is the index of the new row: the first unit goes
            // to row 0, the second to row 1. The table takes ownership of the items set in it.
            const int r = grdRaruv->rowCount();
            grdRaruv->insertRow(r);
            grdRaruv->setItem(r, 0, new QTableWidgetItem(u.unit));
            auto* multiple = new QTableWidgetItem(u.multiple.format(u"#####0.####"));
            multiple->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grdRaruv->setItem(r, 1, multiple);
            auto* price = new QTableWidgetItem(PriceCheck::UnitPriceText(u.price));
            price->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grdRaruv->setItem(r, 2, price);
        }
    } else {
        lblProduto->setText(PriceCheck::NotRegisteredText());
        for (QLabel* l : {lblMarca, lblDepto, lblSecao, lblPVarejo, lblPAtacado, lblQtd})
            l->clear();
    }
    // A product without other units, or a code not found, leaves the count at 0 and the grid
    // hidden.
    grdRaruv->setVisible(grdRaruv->rowCount() > 0);
    edtCodigo->clear();
    edtCodigo->setFocus();
}

// Returning true ends the key here. Any other key goes on to the base class and then to the
// widget, so typing in the box and moving through the grid work as usual.
bool TfrmRaruv::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == edtCodigo) {
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                LookUp(edtCodigo->text());
                return true;
            }
            if (key == Qt::Key_Escape) {
                close();
                return true;
            }
        } else if (watched == grdRaruv && key == Qt::Key_Escape) {
            edtCodigo->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// QDialog would close on Esc and press a default button on Enter. Enter in the grid, for one, is
// not taken by the filter and may arrive here.
void TfrmRaruv::keyPressEvent(QKeyEvent* event)
{
    // Esc and Enter belong to the code box and the grid, not to the dialog
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
