/*
 * Edits a purchase price, a margin and a sale price that depend on one another, with the
 * arithmetic left to m_rules. Text enters the rules through readFields and comes back,
 * recalculated, through showFields. Leaving the margin or the sale price tells the rules which of
 * the two was typed. The "..." buttons open a calculator over m_values, the same object m_rules
 * was built on, and the rules pick up the outcome once it has closed. Saving closes the dialog
 * only on success.
 */
#include "backoffice/stock/ui/TfrmAjustedePreco.h"
#include "core/ui/FormKeys.h"

#include "backoffice/stock/TdtmProduto.h"
#include "backoffice/stock/ui/TFrmInfPrecos.h"
#include "backoffice/stock/ui/TfrmFormaPrecoConstrucao.h"
#include "backoffice/stock/ui/FormParts.h"
#include "core/Prompt.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfrmAjustedePreco::TfrmAjustedePreco(TNucleo& nucleo, const QSqlRecord& row, int segment, PriceFormationValues& values,
                                     QWidget* parent)
    : QDialog(parent), m_rules(nucleo, row, values), m_values(values), m_segment(segment)
{
    setObjectName(u"TfrmAjustedePreco"_s);
    setWindowTitle(u"AJUSTE DE PREÇOS"_s);
    // The dialog deletes itself when accepted, rejected or closed, so it must be created with new
    // and not touched afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    const auto edit = [this](const char* name) { return stockui::numberEdit(this, QString::fromLatin1(name), false); };
    edPCompra = edit("edPCompra");
    edmargem = edit("edmargem");
    edPVenda = edit("edPVenda");
    btnCusto = new QPushButton(u"..."_s, this);
    btnCusto->setObjectName(u"btnCusto"_s);
    sbMargem = new QPushButton(u"..."_s, this);
    sbMargem->setObjectName(u"sbMargem"_s);
    btnSalvar = new QPushButton(u"&SALVAR"_s, this);
    btnCancelar = new QPushButton(u"&CANCELAR"_s, this);
    // Without focus of their own, the "..." buttons leave the cursor in the edit when clicked.
    for (QPushButton* b : {btnCusto, sbMargem})
        b->setFocusPolicy(Qt::NoFocus);
    auto* form = new QFormLayout;
    auto* purchase = new QHBoxLayout;
    purchase->addWidget(edPCompra);
    purchase->addWidget(btnCusto);
    auto* margin = new QHBoxLayout;
    margin->addWidget(edmargem);
    margin->addWidget(sbMargem);
    form->addRow(u"Compra"_s, purchase);
    form->addRow(u"Margem"_s, margin);
    form->addRow(u"Venda"_s, edPVenda);
    stockui::bodyAndButtons(this, form, {btnSalvar, btnCancelar});
    connect(btnCusto, &QPushButton::clicked, this, &TfrmAjustedePreco::btnCustoClick);
    connect(sbMargem, &QPushButton::clicked, this, &TfrmAjustedePreco::sbMargemClick);
    connect(btnSalvar, &QPushButton::clicked, this, &TfrmAjustedePreco::btnSalvarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Both lambdas hold nucleo by reference, so it must outlive the dialog. Their results are
    // dropped: the outcome comes back through v alone.
    openCalculator = [this, &nucleo](PriceFormationValues& v) { ShowPriceFormation(nucleo, v, this); };
    openInformation = [this, &nucleo](PriceFormationValues& v) { ShowPriceInformation(nucleo, v, this); };
    showFields();
    edPCompra->setFocus();
}

void TfrmAjustedePreco::showFields()
{
    edPCompra->setText(m_rules.purchasePrice().format(u"0.0000"));
    edmargem->setText(m_rules.margin().format(u"0.0000"));
    edPVenda->setText(m_rules.salePrice().format(u"0.0000"));
}

// Parses the three texts before storing the first, so one bad number leaves the rules as they
// were. With a valid purchase price and "abc" as margin, the error is shown and the purchase price
// is not stored either.
bool TfrmAjustedePreco::readFields()
{
    const std::optional<Money> purchase = Money::parse(edPCompra->text());
    const std::optional<Money> margin = Money::parse(edmargem->text());
    const std::optional<Money> sale = Money::parse(edPVenda->text());
    if (!purchase || !margin || !sale) {
        prompts::error(u"Valor inválido."_s);
        return false;
    }
    m_rules.setPurchasePrice(*purchase);
    m_rules.setMargin(*margin);
    m_rules.setSalePrice(*sale);
    return true;
}

void TfrmAjustedePreco::btnCustoClick()
{
    if (!readFields())
        return;
    if (!m_rules.prepareCostDialog()) {
        edPCompra->setFocus();
        return;
    }
    openCalculator(m_values);
    // Runs however the calculator was left, since openCalculator returns nothing; it has to come
    // before showFields, which paints what the rules hold.
    m_rules.costDialogClosed();
    showFields();
    edPVenda->selectAll();
    edPVenda->setFocus();
}

void TfrmAjustedePreco::sbMargemClick()
{
    // openMarginCalculator is empty unless a caller sets it, and then it wins over the choice by
    // segment.
    if (openMarginCalculator)
        openMarginCalculator(m_values);
    else if (ProductPriceAdjustment::marginOpensPriceFormation(m_segment))
        openCalculator(m_values);
    else
        openInformation(m_values);
    m_rules.marginDialogClosed();
    showFields();
    edPVenda->selectAll();
    edPVenda->setFocus();
}

void TfrmAjustedePreco::btnSalvarClick()
{
    if (!readFields())
        return;
    // When saving fails the dialog stays open with the typed values. Margin and sale price are not
    // recalculated here; that happens on leaving the field.
    if (stockui::savedOrShown([this] { m_rules.Save(); }))
        accept();
}

bool TfrmAjustedePreco::eventFilter(QObject* watched, QEvent* event)
{
    // A blank field is left alone without an error message. The event is not consumed, so the edit
    // still does its own focus handling.
    if (event->type() == QEvent::FocusOut && (watched == edmargem || watched == edPVenda)) {
        auto* e = static_cast<QLineEdit*>(watched);
        if (!e->text().trimmed().isEmpty() && readFields()) {
            if (watched == edmargem)
                m_rules.marginLeft();
            else
                m_rules.salePriceLeft();
            showFields();
        }
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Consumed here, because QDialog would otherwise press its default button on Enter.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            formkeys::focusNext(this);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
