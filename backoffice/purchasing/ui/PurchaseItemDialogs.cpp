#include "backoffice/purchasing/ui/PurchaseItemDialogs.h"

#include "core/Prompt.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

bool isEnter(const QKeyEvent* k) { return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter; }

QLineEdit* box(QWidget* parent, const char* name, const QString& text, bool yellow = false)
{
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(12);
    if (yellow)
        e->setStyleSheet(u"background: #ffff99;"_s);
    return e;
}

bool isZeroText(const QString& t)
{
    const QString s = t.trimmed();
    return s == u"0"_s || s == u"0,00"_s || s == u"0.00"_s || s == u"0,0000"_s || s == u"0.0000"_s;
}

} // namespace

// ------------------------------------------------------------------ entry by code

TfrmLancarItemNotaCompra::TfrmLancarItemNotaCompra(TNucleo& nucleo, const TdtmProduto::DocKey& key, int productMode, QWidget* parent)
    : TfrmLancarItemNotaCompra(nucleo, key, productMode, parent, purchase::ClothingEdition())
{
}

TfrmLancarItemNotaCompra::TfrmLancarItemNotaCompra(TNucleo& nucleo, const TdtmProduto::DocKey& key, int productMode, QWidget* parent,
                                                   bool edition)
    : QDialog(parent), m_edition(edition), m_rules(nucleo, key), m_productMode(productMode)
{
    setObjectName(u"frmLancarItemNotaCompra"_s);
    setWindowTitle(u"Lançamento de Itens"_s);
    setWindowFlag(Qt::Tool);
    auto* root = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    edCodigo = box(this, "edCodigo", QString(), true);
    edCodigo->setMaxLength(20);
    edQtd = box(this, "edQtd", u"1"_s);
    // the clothing edition's cost and sale start in four decimals
    edCusto = box(this, "edCusto", m_edition ? u"0,0000"_s : u"0,00"_s);
    edMargem = box(this, "edMargem", u"0,00"_s);
    edVenda = box(this, "edVenda", m_edition ? u"0,0000"_s : u"0,00"_s);
    edNCM = box(this, "edNCM", QString());
    edNCM->setMaxLength(8);
    edNCM->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]{0,8}"_s), edNCM));
    const QStringList heads{u"Código"_s, u"Qtd."_s, u"Custo"_s, u"Margem"_s, u"Venda"_s, u"NCM"_s};
    QList<QLineEdit*> boxes{edCodigo, edQtd, edCusto, edMargem, edVenda, edNCM};
    for (int i = 0; i < boxes.size(); ++i) {
        auto* head = new QLabel(heads.at(i), this);
        g->addWidget(head, 0, i);
        g->addWidget(boxes.at(i), 1, i);
        boxes.at(i)->installEventFilter(this);
        if (m_edition && boxes.at(i) == edNCM) {
            head->hide();
            edNCM->hide();
        }
    }
    if (m_edition)
        boxes.removeOne(edNCM);
    root->addLayout(g);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(u"Descrição"_s, this));
    lblDescricao = new QLabel(this);
    lblDescricao->setObjectName(u"lblDescricao"_s);
    bottom->addWidget(lblDescricao, 1);
    bottom->addWidget(new QLabel(u"Total"_s, this));
    lblTotal = new QLabel(this);
    lblTotal->setObjectName(u"lblTotal"_s);
    bottom->addWidget(lblTotal);
    root->addLayout(bottom);
    // never lower than its two rows of boxes and the description line
    for (QLabel* l : {lblDescricao, lblTotal})
        l->setMinimumHeight(l->fontMetrics().height() + 6);
    root->setSizeConstraint(QLayout::SetMinimumSize);
    m_order = boxes;
}

void TfrmLancarItemNotaCompra::back(QLineEdit* b)
{
    b->setFocus();
    b->selectAll();
}

void TfrmLancarItemNotaCompra::clearProduct()
{
    lblDescricao->clear();
    edNCM->clear();
    lblTotal->clear();
    edQtd->setText(u"1"_s);
    for (QLineEdit* b : {edCusto, edMargem, edVenda})
        b->setText(Money().format(m_edition ? u"#####0.0000" : u"#####0.00"));
}

void TfrmLancarItemNotaCompra::recomputeTotal()
{
    const auto q = purchaseentry::Amount(edQtd->text()), c = purchaseentry::Amount(edCusto->text());
    lblTotal->setText(q && c ? q->mul(*c).format(u"0.0000") : QString());
}

void TfrmLancarItemNotaCompra::edCodigoKeyPress()
{
    // the clothing edition takes a short number as the size's ten-digit
    // internal code, whatever the product mode
    const QString code = purchaseentry::PadCode(edCodigo->text(), m_edition ? 1 : m_productMode);
    edCodigo->setText(code);
    switch (m_rules.ReadCode(code)) {
    case purchaseentry::Lookup::Inactive:
        // the edition shows the bar code of the size found
        if (m_edition && !m_rules.Code().isEmpty())
            edCodigo->setText(m_rules.Code());
        back(edCodigo);
        return;
    case purchaseentry::Lookup::NotFound:
        clearProduct();
        back(edCodigo);
        return;
    case purchaseentry::Lookup::Found:
        break;
    }
    const QSqlRecord& p = m_rules.Product();
    edCodigo->setText(m_rules.Code());
    lblDescricao->setText(p.value(u"Produto"_s).toString());
    const QString places = m_edition ? u"0.0000"_s : u"0.00"_s;
    edCusto->setText(Money::fromDb(p.value(u"precocompra"_s)).format(places));
    edMargem->setText(Money::fromDb(p.value(u"Margem"_s)).format(places));
    edVenda->setText(Money::fromDb(p.value(u"precovenda"_s)).format(places));
    edNCM->setText(p.value(u"ncm"_s).toString().left(8));
    recomputeTotal();
    back(edQtd);
}

bool TfrmLancarItemNotaCompra::edQtdExit()
{
    if (edQtd->text().trimmed().isEmpty())
        return true;
    if (!purchaseentry::Amount(edQtd->text())) {
        prompts::error(purchaseentry::Invalid);
        back(edQtd);
        return false;
    }
    if (edQtd->text().trimmed() == u"0"_s) {
        prompts::warning(purchaseentry::Zero);
        back(edQtd);
        return false;
    }
    recomputeTotal();
    return true;
}

bool TfrmLancarItemNotaCompra::edCustoExit()
{
    if (edCusto->text().trimmed().isEmpty())
        return true;
    const auto c = purchaseentry::Amount(edCusto->text());
    if (!c) {
        prompts::error(purchaseentry::Invalid);
        back(edCusto);
        return false;
    }
    if (isZeroText(edCusto->text())) {
        prompts::warning(purchaseentry::Zero);
        back(edCusto);
        return false;
    }
    edCusto->setText(c->format(m_edition ? u"###,###,##0.0000" : u"0.0000"));
    recomputeTotal();
    return true;
}

void TfrmLancarItemNotaCompra::edMargemExit()
{
    if (edMargem->text().trimmed().isEmpty())
        return;
    const auto c = purchaseentry::Amount(edCusto->text()), m = purchaseentry::Amount(edMargem->text());
    edVenda->setText((c && m ? purchaseentry::PriceOf(*c, *m) : Money()).format(u"0.0000"));
}

bool TfrmLancarItemNotaCompra::edVendaExit()
{
    if (edVenda->text().trimmed().isEmpty())
        return true;
    const auto v = purchaseentry::Amount(edVenda->text());
    if (!v) {
        prompts::error(purchaseentry::Invalid);
        back(edVenda);
        return false;
    }
    if (isZeroText(edVenda->text())) {
        prompts::warning(purchaseentry::Zero);
        back(edVenda);
        return false;
    }
    edVenda->setText(v->format(u"0.0000"));
    const auto c = purchaseentry::Amount(edCusto->text());
    edMargem->setText((c ? purchaseentry::MarginOf(*c, *v) : Money()).format(u"0.0000"));
    return true;
}

void TfrmLancarItemNotaCompra::edNCMKeyPress()
{
    if (m_rules.Product().isEmpty()) {
        prompts::error(purchaseentry::NotFound);
        back(edCodigo);
        return;
    }
    registerLine(edNCM->text());
}

void TfrmLancarItemNotaCompra::edVendaKeyPress()
{
    // an invalid price ends here, before the question: the line is never
    // written with a price its box refused
    if (!edVendaExit())
        return;
    if (m_rules.Product().isEmpty()) {
        prompts::error(purchaseentry::NotFound);
        back(edCodigo);
        return;
    }
    if (m_rules.NoteClosed()) {
        prompts::cancelBox(Prompt::Icon::Warning, purchase::texts::Locked);
        reject();
        return;
    }
    registerLine(std::nullopt);
}

void TfrmLancarItemNotaCompra::registerLine(const std::optional<QString>& ncm)
{
    const auto q = purchaseentry::Amount(edQtd->text()), c = purchaseentry::Amount(edCusto->text());
    const auto m = purchaseentry::Amount(edMargem->text()), v = purchaseentry::Amount(edVenda->text());
    if (!q || !c || !m || !v || !q->isPositive()) {
        prompts::error(purchaseentry::Invalid);
        back(!q || !q->isPositive() ? edQtd : edCusto);
        return;
    }
    switch (m_rules.Register(*q, *c, *m, *v, ncm)) {
    case purchaseentry::Registered::Written:
        ++m_written;
        if (lineWritten)
            lineWritten();
        back(edCodigo);
        return;
    case purchaseentry::Registered::Declined:
        return;
    case purchaseentry::Registered::Locked:
        reject();
        return;
    }
}

bool TfrmLancarItemNotaCompra::eventFilter(QObject* watched, QEvent* e)
{
    auto* b = qobject_cast<QLineEdit*>(watched);
    if (!b)
        return QDialog::eventFilter(watched, e);
    if (e->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            return false;
        if (b == edQtd)
            edQtdExit();
        else if (b == edCusto)
            edCustoExit();
        else if (b == edMargem)
            edMargemExit();
        else if (b == edVenda)
            edVendaExit();
        return false;
    }
    if (e->type() != QEvent::KeyPress)
        return false;
    const auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Escape && b == edCodigo) {
        reject();
        return true;
    }
    if (!isEnter(k))
        return false;
    if (b == edCodigo) {
        edCodigoKeyPress();
        return true;
    }
    if (b == edNCM && !m_edition) {
        edNCMKeyPress();
        return true;
    }
    if (b == edVenda && m_edition) {
        edVendaKeyPress();
        return true;
    }
    const int i = int(m_order.indexOf(b));
    if (i >= 0 && i + 1 < m_order.size())
        back(m_order.at(i + 1));
    return true;
}

// ------------------------------------------------------------------ entry in volumes

TfrmLancarItemCompraFracionada::TfrmLancarItemCompraFracionada(TNucleo& nucleo, const TdtmProduto::DocKey& key, int productMode,
                                                               QWidget* parent)
    : TfrmLancarItemNotaCompra(nucleo, key, productMode, parent, false)
{
    setObjectName(u"frmLancarItemCompraFracionada"_s);
    setWindowTitle(u"Entrada Fracionada de Produtos"_s);
    auto* top = new QGridLayout;
    edVolumes = box(this, "edVolumes", u"1"_s, true);
    edQtdpVolumes = box(this, "edQtdpVolumes", u"1"_s, true);
    edCustoVolume = box(this, "edCustoVolume", u"0,00"_s, true);
    const QStringList heads{u"Volumes"_s, u"Qtd. P/ Volume"_s, u"Custo Volume"_s};
    const QList<QLineEdit*> boxes{edVolumes, edQtdpVolumes, edCustoVolume};
    for (int i = 0; i < boxes.size(); ++i) {
        top->addWidget(new QLabel(heads.at(i), this), 0, i);
        top->addWidget(boxes.at(i), 1, i);
        boxes.at(i)->installEventFilter(this);
    }
    static_cast<QVBoxLayout*>(layout())->insertLayout(0, top);
    edQtd->setReadOnly(true);
    m_order = {edCodigo, edVolumes, edQtdpVolumes, edCustoVolume, edNCM, edMargem, edVenda, edCusto};
    setTabOrder(edCodigo, edVolumes);
    setTabOrder(edVolumes, edQtdpVolumes);
    setTabOrder(edQtdpVolumes, edCustoVolume);
    setTabOrder(edCustoVolume, edQtd);
    setTabOrder(edQtd, edNCM);
}

void TfrmLancarItemCompraFracionada::edCodigoKeyPress()
{
    TfrmLancarItemNotaCompra::edCodigoKeyPress();
    if (!rules().Product().isEmpty() && rules().Code() == edCodigo->text()) {
        edVolumes->setText(u"1,00"_s);
        edQtdpVolumes->setText(u"1,00"_s);
        edCustoVolume->setText(Money::fromDb(rules().Product().value(u"precocompra"_s)).format(u"0.00"));
        back(edVolumes);
    } else if (rules().Product().isEmpty()) {
        edVolumes->setText(u"0"_s);
        edQtdpVolumes->setText(u"0"_s);
        edCustoVolume->setText(Money().format(u"0.00"));
    }
}

bool TfrmLancarItemCompraFracionada::volumesExit(QLineEdit* b)
{
    if (!purchaseentry::Amount(b->text())) {
        prompts::error(purchaseentry::Invalid);
        back(b);
        return false;
    }
    if (b->text().trimmed() == u"0"_s) {
        prompts::warning(purchaseentry::Zero);
        back(b);
        return false;
    }
    return true;
}

bool TfrmLancarItemCompraFracionada::edCustoVolumeExit()
{
    const auto v = purchaseentry::Amount(edCustoVolume->text());
    if (!v) {
        prompts::error(purchaseentry::Invalid);
        back(edCustoVolume);
        return false;
    }
    if (isZeroText(edCustoVolume->text())) {
        prompts::warning(purchaseentry::Zero);
        back(edCustoVolume);
        return false;
    }
    const Money volumes = purchaseentry::Amount(edVolumes->text()).value_or(Money());
    const Money perVolume = purchaseentry::Amount(edQtdpVolumes->text()).value_or(Money());
    edQtd->setText(purchaseentry::VolumeQuantity(volumes, perVolume).format(u"0"));
    edCusto->setText(purchaseentry::VolumeUnitCost(*v, perVolume).format(u"0.00"));
    recomputeTotal();
    return true;
}

bool TfrmLancarItemCompraFracionada::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusOut && (watched == edVolumes || watched == edQtdpVolumes || watched == edCustoVolume)) {
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            return false;
        if (watched == edCustoVolume)
            edCustoVolumeExit();
        else
            volumesExit(static_cast<QLineEdit*>(watched));
        return false;
    }
    return TfrmLancarItemNotaCompra::eventFilter(watched, e);
}

// ------------------------------------------------------------------ average cost

TfrmCalcCustoMedio::TfrmCalcCustoMedio(PurchaseNote& note, QWidget* parent) : QDialog(parent), m_note(note)
{
    setObjectName(u"frmCalcCustoMedio"_s);
    setWindowTitle(u"Preço Médio"_s);
    setWindowFlag(Qt::Tool);
    auto* root = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(u"Qtd.Total"_s, this), 0, 1);
    g->addWidget(new QLabel(u"Custo"_s, this), 0, 2);
    g->addWidget(new QLabel(u"Custo Total"_s, this), 0, 3);
    const auto row = [&](int r, const QString& caption, QLineEdit*& a, QLineEdit*& b, QLineEdit*& c, const char* na, const char* nb,
                         const char* nc) {
        g->addWidget(new QLabel(caption, this), r, 0);
        a = box(this, na, QString(), true);
        b = box(this, nb, QString(), true);
        c = box(this, nc, QString(), true);
        for (QLineEdit* e : {a, b, c}) {
            e->setReadOnly(true);
            e->setAlignment(Qt::AlignRight);
        }
        g->addWidget(a, r, 1);
        g->addWidget(b, r, 2);
        g->addWidget(c, r, 3);
    };
    row(1, u"Estoque"_s, edAtualEst, edCustoEst, edTotCusEst, "edAtualEst", "edCustoEst", "edTotCusEst");
    row(2, u"Nota Fiscal"_s, edAtualNF, edCustoNF, edTotCusNF, "edAtualNF", "edCustoNF", "edTotCusNF");
    row(3, u"CUSTO MÉDIO DO ESTOQUE"_s, edAtualMed, edCustoMed, edTotCusMed, "edAtualMed", "edCustoMed", "edTotCusMed");
    root->addLayout(g);
    cmdsalvar = new QPushButton(u"&Gravar Custo"_s, this);
    cmdsalvar->setObjectName(u"cmdsalvar"_s);
    cmdsalvar->setAutoDefault(false);
    root->addWidget(cmdsalvar, 0, Qt::AlignRight);
    connect(cmdsalvar, &QPushButton::clicked, this, &TfrmCalcCustoMedio::cmdsalvarClick);

    m_cost = m_note.AverageCostOfCurrentLine();
    const purchase::AverageCost& a = m_cost;
    edAtualEst->setText(a.stockQuantity.format(u"0.###"));
    edCustoEst->setText(a.stockCost.format(u"0.0000"));
    edTotCusEst->setText(a.stockTotal.format(u"0.0000"));
    edAtualNF->setText(a.noteQuantity.format(purchase::ClothingEdition() ? u"0.###" : u"0.##"));
    edCustoNF->setText(a.noteCost.format(u"0.0000"));
    edTotCusNF->setText(a.noteTotal.format(u"0.0000"));
    edAtualMed->setText(a.totalQuantity.format(u"0.###"));
    edCustoMed->setText(a.computable ? a.averageCost.format(u"0.0000") : QString());
    edTotCusMed->setText(a.totalCost.format(u"0.0000"));
    // no average without a quantity: nothing to store
    cmdsalvar->setEnabled(a.computable);
}

void TfrmCalcCustoMedio::cmdsalvarClick()
{
    m_note.SaveAverageCost(m_cost);
    accept();
}
