/*
 * Lists the salespeople as pictures and writes the chosen one into the shared SaleState. The
 * constructor loads m_rows once and adds the items in that order; a click goes to ItemClick, which
 * accepts at once or, when a commission is to be entered, waits for Enter in edComissao.
 */
#include "attendance/tactivo/ui/TfrmListaVendedores.h"

#include "attendance/tactivo/ui/TouchKeyboard.h"
#include "backoffice/general/Pickers.h"
#include "backoffice/sales/SaleSupport.h"
#include "core/Money.h"
#include "core/TNucleo.h"
#include "core/Tparametro.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tactivoui {

TfrmListaVendedores::TfrmListaVendedores(TNucleo& nucleo, SaleState& state, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_state(state)
{
    setObjectName(u"frmListaVendedores"_s);
    setWindowTitle(u"SELLERS"_s);
    btnBack = new QPushButton(u"<"_s, this);
    btnBack->setToolTip(u"Back"_s);
    btnBack->setMinimumSize(70, 60);
    auto* title = new QLabel(u"SELLERS"_s, this);
    title->setStyleSheet(u"font-size: 26px; font-weight: bold;"_s);
    gdImgList = new QListWidget(this);
    gdImgList->setViewMode(QListView::ListMode);
    gdImgList->setIconSize(QSize(250, 250));
    gdImgList->setStyleSheet(u"font-size: 25px;"_s);
    lblComissao = new QLabel(u"SALES COMMISSION:"_s, this);
    edComissao = new QLineEdit(u"0,00"_s, this);
    edComissao->installEventFilter(this);
    AttachKeyboard(edComissao, KeyboardLayout::Numbers);
    auto* top = new QHBoxLayout;
    top->addWidget(btnBack);
    top->addWidget(title, 1);
    auto* commission = new QHBoxLayout;
    commission->addWidget(lblComissao);
    commission->addWidget(edComissao, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(gdImgList, 1);
    v->addLayout(commission);
    // The flag is read at construction, so the state has to be set before the form is created.
    lblComissao->setVisible(state.enterCommission);
    edComissao->setVisible(state.enterCommission);

    m_rows = OpenSalespeople(nucleo, u"TACTIVO"_s, nucleo.parametro().GetIdEstoqueAcabado());
    for (const QSqlRecord& r : m_rows) {
        const QString name = r.value(u"Nomabv"_s).toString();
        // Items are appended in the order of m_rows, so the row of a clicked item is its index
        // there.
        auto* item = new QListWidgetItem(name, gdImgList);
        item->setToolTip(name);
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // a picture that cannot be loaded leaves the item without one
        const QPixmap picture(r.value(u"CaminhoFoto"_s).toString());
        // Scaling by width keeps the proportions: 500 by 400 becomes 250 by 200.
        if (!picture.isNull())
            item->setIcon(QIcon(picture.scaledToWidth(250, Qt::SmoothTransformation)));
    }
    connect(gdImgList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { ItemClick(gdImgList->row(item)); });
    connect(btnBack, &QPushButton::clicked, this, [this] {
        // ItemClick may already have written a seller into the state, so leaving by this button
        // takes it out again.
        ClearSalesperson(m_state);
        m_chosen = false;
        reject();
    });
    resize(473, 650);
}

void TfrmListaVendedores::ItemClick(int index)
{
    if (index < 0 || index >= m_rows.size())
        return;
    // A refused seller leaves the list open for another choice and m_chosen unchanged.
    if (!ChooseSalesperson(m_nucleo, m_rows.at(index), m_state, u"ACCESS DENIED"_s))
        return;
    m_chosen = true;
    if (m_state.enterCommission) {
        // The commission now in the state is offered, selected so that the first key replaces it.
        edComissao->setText(m_state.salespersonCommission.format(u"0.00"));
        edComissao->setFocus();
        edComissao->selectAll();
        return;
    }
    accept();
}

bool TfrmListaVendedores::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == edComissao && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Enter is taken here instead of reaching QDialog, which could press its auto-default
        // button btnBack and so clear the seller.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            CloseVirtualKeyboard();
            if (m_state.enterCommission)
                m_state.salespersonCommission = Money::parseOr(edComissao->text(), Money());
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

} // namespace tactivoui
