/*
 * One dialog class serves two jobs, inactivating a bar code or changing it, with the kind fixing
 * captions, object names and the extra box for the new code. Typing looks the code up at once, and
 * the label's text decides whether saving is possible. save then calls the operation for the kind
 * and closes the panel if it reports success.
 */
#include "clothing/ui/VestraneBarcodePanels.h"

#include "backoffice/stock/ProductError.h"
#include "clothing/LineList.h"
#include "core/Prompt.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace vestrane {

BarcodePanel::BarcodePanel(TNucleo& nucleo, Kind kind, const QString& system, const QString& user, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_kind(kind), m_system(system), m_user(user)
{
    const bool change = kind == Kind::Change;
    setObjectName(change ? u"pnlChgCod"_s : u"pnlInaCod"_s);
    setWindowTitle(change ? u"MUDANÇA DE CÓDIGO"_s : u"INATIVAR PRODUTO"_s);
    auto* g = new QGridLayout(this);
    edCodigo = new QLineEdit(this);
    edCodigo->setObjectName(change ? u"edOriginal"_s : u"edCodInativo"_s);
    edCodigo->setMaxLength(20);
    g->addWidget(new QLabel(change ? u"Original"_s : u"Código de Barras"_s, this), 0, 0);
    g->addWidget(edCodigo, 1, 0);
    // For Kind::Inactivate edNovo stays null, so code using it has to check the kind first, as
    // save does.
    if (change) {
        edNovo = new QLineEdit(this);
        edNovo->setObjectName(u"edNovo"_s);
        edNovo->setMaxLength(20);
        g->addWidget(new QLabel(u"Novo"_s, this), 0, 1);
        g->addWidget(edNovo, 1, 1);
    }
    g->addWidget(new QLabel(u"Produto"_s, this), 2, 0);
    lblProduto = new QLabel(this);
    lblProduto->setObjectName(change ? u"lblDescricao"_s : u"lblInativo"_s);
    g->addWidget(lblProduto, 3, 0, 1, 2);
    btnSalvar = new QPushButton(u"&SALVAR"_s, this);
    btnSalvar->setObjectName(change ? u"btnTrocar"_s : u"btnInativar"_s);
    // Starts disabled because the lookup below runs on a change of text, and the box opens empty.
    btnSalvar->setEnabled(false);
    btnCancelar = new QPushButton(u"&CANCELAR"_s, this);
    g->addWidget(btnSalvar, 4, 0);
    g->addWidget(btnCancelar, 4, 1);
    // Runs on each edit, so a code that stops matching while being typed over disables the button
    // again.
    connect(edCodigo, &QLineEdit::textChanged, this, [this](const QString& text) {
        lblProduto->setText(clothinglist::BarcodeLabel(m_nucleo, text));
        btnSalvar->setEnabled(!lblProduto->text().isEmpty());
    });
    connect(btnSalvar, &QPushButton::clicked, this, &BarcodePanel::save);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void BarcodePanel::save()
{
    try {
        const bool done = m_kind == Kind::Change
                              ? clothinglist::ChangeBarcode(m_nucleo, edCodigo->text(), edNovo->text(), m_system, m_user)
                              : clothinglist::InactivateBarcode(m_nucleo, edCodigo->text(), m_system, m_user);
        // On false the panel stays open with its texts kept, as it does after a ProductError, and
        // the user can correct the code and try again.
        if (done)
            accept();
    } catch (const ProductError& e) {
        prompts::error(e.message());
    }
}

} // namespace vestrane
