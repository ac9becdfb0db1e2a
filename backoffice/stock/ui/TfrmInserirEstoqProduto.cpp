#include "backoffice/stock/ui/TfrmInserirEstoqProduto.h"
#include "core/ui/FormKeys.h"

#include "backoffice/stock/ui/FormParts.h"
#include "backoffice/stock/ui/TfrmFormaPrecoConstrucao.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tparametro.h"
#include "core/ui/NucleoWidgets.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfrmInserirEstoqProduto::TfrmInserirEstoqProduto(TNucleo& nucleo, StoreStockEditor::Mode mode, const QSqlRecord& row,
                                                 const QString& line, PriceFormationValues& values, QWidget* parent)
    : QDialog(parent, Qt::Tool), m_rules(nucleo, mode, row, line, values), m_values(values)
{
    setObjectName(u"TfrmInserirEstoqProduto"_s);
    lbTitulo = new QLabel(m_rules.title(), this);
    lbTitulo->setObjectName(u"lbTitulo"_s);
    setWindowTitle(m_rules.title());
    edLoja = stockui::numberEdit(this, u"edLoja"_s, false);
    edLoja->setAlignment(Qt::AlignLeft);
    edLoja->setMaxLength(2);
    edCompra = stockui::numberEdit(this, u"edCompra"_s, false);
    edCompra->setMaxLength(13);
    edMargem = stockui::numberEdit(this, u"edMargem"_s, false);
    edVenda = stockui::numberEdit(this, u"edVenda"_s, false);
    btnFormacao = new QPushButton(u"..."_s, this);
    btnFormacao->setObjectName(u"btnFormacao"_s);
    btnFormacao->setFocusPolicy(Qt::NoFocus);
    statusBar = new QStatusBar(this);
    auto* purchase = new QHBoxLayout;
    purchase->addWidget(edCompra);
    purchase->addWidget(btnFormacao);
    auto* form = new QFormLayout;
    form->addRow(u"LOJA"_s, edLoja);
    form->addRow(u"COMPRA"_s, purchase);
    form->addRow(u"MARGEM(%)"_s, edMargem);
    form->addRow(u"VENDA"_s, edVenda);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbTitulo);
    layout->addLayout(form);
    layout->addWidget(statusBar);
    nucleoui::ShowFormInStatusBar(nucleo, statusBar, this);
    connect(btnFormacao, &QPushButton::clicked, this, &TfrmInserirEstoqProduto::btnFormacaoClick);
    openCalculator = [this, &nucleo](PriceFormationValues& v) { ShowPriceFormation(nucleo, v, this); };

    if (mode == StoreStockEditor::Insert) {
        // the caller's default store: the finished-goods store
        m_rules.ValidateStoreCode(nucleo.parametro().GetIdEstoqueAcabado());
        edLoja->clear();
        edLoja->setEnabled(true);
    } else {
        edLoja->setText(m_rules.store());
        edLoja->setEnabled(false);
    }
    showFields();
}

bool TfrmInserirEstoqProduto::Open(TNucleo& nucleo, StoreStockEditor::Mode mode, const QSqlRecord& row, const QString& line,
                                   QWidget* parent, std::function<void()> refresh)
{
    if (!StoreStockEditor::MayOpen(nucleo, mode))
        return false;
    TfrmInserirEstoqProduto form(nucleo, mode, row, line, PriceFormationValues::instance(), parent);
    form.refreshList = std::move(refresh);
    form.exec();
    return true;
}

void TfrmInserirEstoqProduto::showFields()
{
    const QStringView format = stockui::clothingEdition() ? u"0.00" : u"0.0000";
    edCompra->setText(m_rules.purchasePrice().format(format));
    edMargem->setText(m_rules.margin().format(format));
    edVenda->setText(m_rules.salePrice().format(format));
}

bool TfrmInserirEstoqProduto::readFields(bool lenient)
{
    const std::optional<Money> purchase = Money::parse(edCompra->text());
    const std::optional<Money> margin = Money::parse(edMargem->text());
    const std::optional<Money> sale = Money::parse(edVenda->text());
    if (!lenient && (!purchase || !margin || !sale)) {
        prompts::error(u"Valor inválido."_s);
        return false;
    }
    m_rules.setPurchasePrice(purchase.value_or(Money()));
    m_rules.setMargin(margin.value_or(Money()));
    m_rules.setSalePrice(sale.value_or(Money()));
    return true;
}

void TfrmInserirEstoqProduto::Save()
{
    const bool edit = m_rules.mode() == StoreStockEditor::Edit;
    if (!readFields(edit))
        return;
    if (!stockui::savedOrShown([this] { m_rules.Save(); }))
        return;
    showFields();
    if (refreshList)
        refreshList();
    if (edit) {
        accept();
        return;
    }
    // another store may follow
    edLoja->setFocus();
}

void TfrmInserirEstoqProduto::btnFormacaoClick()
{
    if (!readFields(false))
        return;
    if (!m_rules.preparePriceFormation()) {
        edCompra->setFocus();
        return;
    }
    openCalculator(m_values);
    m_rules.priceFormationClosed();
    showFields();
    edVenda->selectAll();
    edVenda->setFocus();
}

bool TfrmInserirEstoqProduto::eventFilter(QObject* watched, QEvent* event)
{
    auto* e = qobject_cast<QLineEdit*>(watched);
    if (e && event->type() == QEvent::FocusOut) {
        if (e == edLoja) {
            if (!m_rules.storeLeft(edLoja->text())) {
                // the refused store stays in view, selected, so the one
                // typed next replaces it
                edLoja->setText(m_rules.store());
                edLoja->setFocus();
                QTimer::singleShot(0, edLoja, [this] {
                    edLoja->setFocus();
                    edLoja->selectAll();
                });
            } else if (m_rules.mode() == StoreStockEditor::Insert && m_rules.storeValid()) {
                edLoja->setText(m_rules.store());
            }
        } else if ((e == edCompra || e == edMargem) && readFields(false)) {
            if (e == edMargem)
                m_rules.marginLeft();
            showFields();
        }
    } else if (e && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (e == edVenda)
                Save();
            else
                formkeys::focusNext(this);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
