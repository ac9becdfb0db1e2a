/*
 * Lets the user edit one model's prices, discounts and tax codes as plain text and leaves the
 * arithmetic and the storing to modelprices. The constructor builds the boxes and fills them from
 * the given row. When a box loses the focus, eventFilter calls left, which reads all the boxes,
 * applies that box's rule to the copy and shows the result. btnSalvarClick saves the boxes as they
 * stand, for the line and model codes taken from the row at construction, and closes the dialog
 * only if no ProductError was thrown.
 */
#include "clothing/ui/TfrmAjustedePrecoVestrane.h"

#include "backoffice/catalogue/ui/ProductLookupWindows.h"
#include "backoffice/stock/ProductError.h"
#include "backoffice/stock/TdtmProduto.h"
#include "clothing/ClothingCatalogue.h"
#include "clothing/TDmProd.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/TdtmSistema.h"
#include "core/Tparametro.h"
#include "core/access/LoginSession.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vestrane {

TfrmAjustedePreco::TfrmAjustedePreco(TNucleo& nucleo, const QSqlRecord& row, int mode, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_line(row.value(u"Codlin"_s).toString()), m_model(row.value(u"CodMod"_s).toString())
{
    setObjectName(u"TfrmAjustedePreco"_s);
    setWindowTitle(u"AJUSTE DE PREÇOS E TRIBUTAÇÃO"_s);
    auto* grid = new QGridLayout;
    int column = 0, line = 0;
    const auto field = [&](const QString& caption, const char* name, int width = 0) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        if (width)
            e->setMaxLength(width);
        e->installEventFilter(this);
        grid->addWidget(new QLabel(caption, this), line * 2, column);
        grid->addWidget(e, line * 2 + 1, column);
        ++column;
        return e;
    };
    edPCompra = field(u"Compra"_s, "edPCompra");
    edmargem = field(u"Margem"_s, "edmargem");
    edPVenda = field(u"Venda"_s, "edPVenda");
    edPAtacado = field(u"Atacado"_s, "edPAtacado");
    edMAtacado = field(u"Margem"_s, "edMAtacado");
    edPDescMax = field(u"Desc.Máximo"_s, "edPDescMax");
    edPDescPad = field(u"Desc.Padrão"_s, "edPDescPad");
    line = 1;
    column = 0;
    edCSTorigem = field(u"CST Origem"_s, "edCSTorigem");
    edCSTicms = field(u"CST"_s, "edCSTicms");
    edCSTIpi = field(u"CST"_s, "edCSTIpi");
    edCSTPis = field(u"CST"_s, "edCSTPis");
    edCSTCofins = field(u"CST"_s, "edCSTCofins");
    edCsosn = field(u"CSOSN"_s, "edCsosn", 4);
    line = 2;
    column = 0;
    edICMS = field(u"Icms"_s, "edICMS");
    edII = field(u"II"_s, "edII");
    edIPI = field(u"IPI"_s, "edIPI");
    edPIS = field(u"PIS"_s, "edPIS");
    edCofins = field(u"COFINS"_s, "edCofins");
    edNCM = field(u"NCM"_s, "edNCM", 8);
    sbNCM = new QPushButton(u"..."_s, this);
    sbNCM->setObjectName(u"sbNCM"_s);
    grid->addWidget(sbNCM, 5, column++);
    edCEST = field(u"CEST"_s, "edCEST", 8);
    ckbTodasCores = new QCheckBox(u"Reajustar todas as cores disponíveis para este modelo"_s, this);
    ckbTodasCores->setObjectName(u"ckbTodasCores"_s);
    btnSalvar = new QPushButton(u"&OK"_s, this);
    btnCancelar = new QPushButton(u"&SAIR"_s, this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ckbTodasCores);
    buttons->addStretch();
    buttons->addWidget(btnSalvar);
    buttons->addWidget(btnCancelar);
    auto* main = new QVBoxLayout(this);
    main->addLayout(grid);
    main->addLayout(buttons);
    connect(btnSalvar, &QPushButton::clicked, this, &TfrmAjustedePreco::btnSalvarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    chooseNcm = [this] {
        TfrmListaNCM list(m_nucleo, this);
        list.exec();
        return list.chosenNcm();
    };
    connect(sbNCM, &QPushButton::clicked, this, [this] {
        // The chosen code is only put in the box, with the focus there, so its rule runs when the
        // user leaves the box again. An empty answer keeps the NCM already typed.
        const QString ncm = chooseNcm ? chooseNcm() : QString();
        edNCM->setFocus();
        if (!ncm.isEmpty())
            edNCM->setText(ncm);
    });
    // setText raises no event that eventFilter acts on, so filling the boxes computes nothing.
    show(modelprices::FromRow(row, mode));
    edPCompra->setFocus();
}

modelprices::Fields TfrmAjustedePreco::read() const
{
    modelprices::Fields f;
    f.purchase = edPCompra->text();
    f.margin = edmargem->text();
    f.retail = edPVenda->text();
    f.wholesale = edPAtacado->text();
    f.wholesaleMargin = edMAtacado->text();
    f.maximumDiscount = edPDescMax->text();
    f.defaultDiscount = edPDescPad->text();
    f.cstOrigin = edCSTorigem->text();
    f.cstIcms = edCSTicms->text();
    f.cstIpi = edCSTIpi->text();
    f.cstPis = edCSTPis->text();
    f.cstCofins = edCSTCofins->text();
    f.csosn = edCsosn->text();
    f.icms = edICMS->text();
    f.ii = edII->text();
    f.ipi = edIPI->text();
    f.pis = edPIS->text();
    f.cofins = edCofins->text();
    f.ncm = edNCM->text();
    f.cest = edCEST->text();
    f.allColours = ckbTodasCores->isChecked();
    return f;
}

// The name hides QWidget::show() for calls made through this class; callers holding a QDialog& are
// not affected.
void TfrmAjustedePreco::show(const modelprices::Fields& f)
{
    const std::pair<QLineEdit*, const QString*> pairs[] = {
        {edPCompra, &f.purchase},     {edmargem, &f.margin},           {edPVenda, &f.retail},         {edPAtacado, &f.wholesale},
        {edMAtacado, &f.wholesaleMargin}, {edPDescMax, &f.maximumDiscount}, {edPDescPad, &f.defaultDiscount}, {edCSTorigem, &f.cstOrigin},
        {edCSTicms, &f.cstIcms},     {edCSTIpi, &f.cstIpi},           {edCSTPis, &f.cstPis},         {edCSTCofins, &f.cstCofins},
        {edCsosn, &f.csosn},         {edICMS, &f.icms},               {edII, &f.ii},                 {edIPI, &f.ipi},
        {edPIS, &f.pis},             {edCofins, &f.cofins},           {edNCM, &f.ncm},               {edCEST, &f.cest}};
    // Only texts that differ are written, because setText moves the cursor to the end and drops
    // the selection and the undo history of the box.
    for (const auto& [box, text] : pairs)
        if (box->text() != *text)
            box->setText(*text);
    ckbTodasCores->setChecked(f.allColours);
}

void TfrmAjustedePreco::left(QLineEdit* box)
{
    modelprices::Fields f = read();
    if (box == edPVenda) {
        modelprices::RetailLeft(f);
    } else if (box == edMAtacado) {
        modelprices::WholesaleMarginLeft(f);
    } else if (box == edPAtacado) {
        modelprices::WholesaleLeft(f);
    } else if (box == edPDescMax || box == edPDescPad) {
        // The discount boxes work on their own text alone and never reach show(f). A refused
        // discount gets a message and the focus back.
        QString text = box->text();
        if (!modelprices::DiscountLeft(text)) {
            prompts::cancelBox(Prompt::Icon::Error, modelprices::BadDiscount);
            box->setFocus();
            return;
        }
        box->setText(text);
        return;
    } else if (box == edNCM) {
        TdtmProduto produto(m_nucleo);
        modelprices::NcmLeft(produto, f);
    } else if (box == edPCompra || box == edCEST) {
        // Leaving the purchase price changes no other box by itself; the new value counts when a
        // later box is left, since read() collects all of them each time.
        return;
    } else {
        // the margin and every tax field
        modelprices::MarginLeft(f);
    }
    show(f);
}

bool TfrmAjustedePreco::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::FocusOut) {
        // Returning false afterwards lets the line edit handle its own loss of focus.
        left(box);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        // The key is consumed here, as QDialog would otherwise answer Enter by pressing its
        // default button.
        focusNextChild();
        return true;
    }
    // The NCM and CEST boxes take what is typed without the number filter below.
    const bool text = box == edNCM || box == edCEST;
    if (k->key() == Qt::Key_Escape && !text) {
        reject();
        return true;
    }
    if (text || k->text().isEmpty() || k->key() == Qt::Key_Backspace)
        return false;
    // A null result swallows the key, an equal character goes on to the box, and a different one
    // replaces what was typed.
    const QChar typed = modelprices::Typed(k->text().at(0), m_nucleo.parametro().GetGeralPadraoConfigWin() == 1);
    if (typed.isNull())
        return true;
    if (typed != k->text().at(0)) {
        // Inserted by hand with the key consumed; passing the event on as well would add the
        // original character too.
        box->insert(QString(typed));
        return true;
    }
    return false;
}

void TfrmAjustedePreco::btnSalvarClick()
{
    TdtmProduto produto(m_nucleo);
    TDmProd dmProd;
    TdtmSistema log(m_nucleo);
    // Declared after the three objects it is given, so it is destroyed before them.
    ClothingCatalogue catalogue(m_nucleo, produto, dmProd, log);
    try {
        modelprices::Save(catalogue, log, m_line, m_model, read(), login::session().systemName, m_nucleo.GetUserName(),
                          QDateTime::currentDateTime());
    } catch (const ProductError& e) {
        // The dialog stays open with the typed values, so they can be corrected and saved again.
        prompts::error(e.message());
        return;
    }
    accept();
}

} // namespace vestrane
