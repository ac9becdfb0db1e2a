#include "core/forms/ui/TfrmPadraoLista.h"

#include "core/forms/ui/FormFrame.h"

#include <QAbstractItemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QShowEvent>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QLabel* hintBox(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    return l;
}

} // namespace

TfrmPadraoLista::TfrmPadraoLista(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPadraoLista"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    lblTitulo = new QLabel(QStringLiteral("LISTA DE PADRÃO - GERAL"), this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    lblTitulo->setStyleSheet(QStringLiteral("background: #003c78; color: white; font-weight: bold; font-size: 14pt; padding: 6px;"));
    layout->addWidget(lblTitulo);

    grdTabelaLista = new QTableView(this);
    grdTabelaLista->setObjectName(QStringLiteral("grdTabelaLista"));
    grdTabelaLista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdTabelaLista->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdTabelaLista->setSelectionMode(QAbstractItemView::SingleSelection);
    grdTabelaLista->setAlternatingRowColors(true);
    // even rows not selected: red 145, green 200, blue 255
    grdTabelaLista->setStyleSheet(QStringLiteral("QTableView { alternate-background-color: rgb(145, 200, 255); }"));
    grdTabelaLista->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grdTabelaLista, 1);

    auto* strip = new QHBoxLayout;
    lblHint1 = hintBox(this, "lblHint1", QString());
    lblHint2 = hintBox(this, "lblHint2", QString());
    lblFiltro = hintBox(this, "lblFiltro", QStringLiteral("F6 - Filtro (Desativado)"));
    lblTotal = hintBox(this, "lblTotal", QStringLiteral("Linhas: 0 "));
    lblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    strip->addWidget(lblHint1, 1);
    strip->addWidget(lblHint2, 1);
    strip->addWidget(lblFiltro, 1);
    strip->addWidget(lblTotal);
    layout->addLayout(strip);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    layout->addWidget(StatusBar1);
    resize(760, 520);
}

void TfrmPadraoLista::setTitle(const QString& title)
{
    lblTitulo->setText(title);
}

void TfrmPadraoLista::setDataSet(QAbstractItemModel* model)
{
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    grdTabelaLista->setModel(model);
    if (model) {
        connect(model, &QAbstractItemModel::modelReset, this, &TfrmPadraoLista::updateTotal);
        connect(model, &QAbstractItemModel::rowsInserted, this, &TfrmPadraoLista::updateTotal);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &TfrmPadraoLista::updateTotal);
    }
    updateTotal();
}

int TfrmPadraoLista::currentRow() const
{
    const QModelIndex i = grdTabelaLista->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void TfrmPadraoLista::updateTotal()
{
    const int rows = m_model ? m_model->rowCount() : 0;
    lblTotal->setText(QStringLiteral("Linhas: %1 ").arg(rows));
    if (m_model && rows > 0 && !grdTabelaLista->currentIndex().isValid())
        grdTabelaLista->setCurrentIndex(m_model->index(0, 0));
}

void TfrmPadraoLista::FormCreate()
{
    formframe::applyCoreFrame(this, StatusBar1);
}

void TfrmPadraoLista::showEvent(QShowEvent* e)
{
    if (!m_created) {
        m_created = true;
        FormCreate();
    }
    QDialog::showEvent(e);
}
