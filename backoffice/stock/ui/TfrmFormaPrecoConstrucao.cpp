#include "backoffice/stock/ui/TfrmFormaPrecoConstrucao.h"
#include "core/ui/FormKeys.h"

#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tparametro.h"

#include "backoffice/stock/ui/FormParts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <span>

using namespace Qt::StringLiterals;
using F = PriceFormation::Field;

namespace {

struct Row {
    const char* caption;
    F value;
    std::optional<F> percent;
};

const Row kRows[] = {
    {"PREÇO INICIAL", F::ePrecoInicial, std::nullopt},
    {"( - ) DESC.COMERCIAL", F::eDescComl, F::edtPDescComl},
    {"( - ) CRÉDITO ICMS", F::eCreditoIcms, F::edtPCredIcms},
    {"( - ) INCENT.SUFRAMA", F::eIncentivo, F::edtPIncentivo},
    {"( - ) CRÉDITO PIS", F::eCredPis, F::edtPCredPis},
    {"( - ) CRÉDITO COFINS", F::eCredCofins, F::edtPCredCOFINS},
    {"( = ) PREÇO INVENTÁRIO", F::ePrecoInv, std::nullopt},
    {"(+) TAXA SUFRAMA", F::eSuframa, F::edtPSuframa},
    {"(+) ANTECIPAÇÃO ICMS", F::eAntecipacaoIcms, F::edtPAntIcms},
    {"(+) FRETE", F::eFrete, F::edtPFrete},
    {"(+) FRETE ST", F::eFreteST, F::edtPFreteST},
    {"(+) FRETE REGIONAL", F::eFreteReg, F::edtPFreteReg},
    {"(+) CUSTO FINANCEIRO", F::eCustoFin, F::edtPCustoFin},
    {"( = )  PREÇO AQUISIÇÃO", F::ePrecoReal, std::nullopt},
    {"(=) MARGEM", F::eMargem, F::edtPMargem},
    {"( + ) DÉBITO ICMS", F::edtVIcms, F::edtPIcms},
    {"( + ) DÉBITO ISS", F::edtVIss, F::edtPIss},
    {"( + ) DÉBITO IPI", F::edtVIpi, F::edtPIPI},
    {"( + ) DÉBITO PIS", F::edtVPIS, F::edtPPIS},
    {"( + ) DÉBITO COFINS", F::edtVCofins, F::edtPCofins},
    {"( + ) DÉBITO IRPJ", F::edtVIRPJ, F::edtPIRPJ},
    {"( + ) DÉBITO CSLL", F::edtVCssl, F::edtPCssl},
    {"( + ) DÉBITO SIMPLES", F::edtVSimples, F::edtPSimples},
    {"( - ) CRÉDITO ICMS", F::edtCredIcmsVenda, F::edtPCredIcmsVenda},
    {"( = ) TOTAL IMPOSTOS", F::edtVImpostos, F::edtPImpostos},
    {"( + ) FORNECEDOR", F::eFornecedor, F::edtPFornecedor},
    {"( + ) COMISSÃO", F::eComissao, F::edtPComissao},
    {"( + ) CUSTO ADM.", F::eCustoAdm, F::edtPCustoAdm},
    {"( + ) CARTÃO", F::eCartao, F::edtPCartao},
    {"( + ) LUCRO", F::eLucro, F::edtPLucro},
    {"Preço a Vista", F::ePrecoaVista, std::nullopt},
    {"Acréscimo", F::eAcrescimo, F::edtPAcrescimo},
    {"Preço a Prazo", F::ePrecoaPrazo, std::nullopt},
};

const char* kNames[] = {
    "ePrecoInicial", "eDescComl", "eCreditoIcms", "eIncentivo", "eCredPis", "eCredCofins", "ePrecoInv", "eSuframa",
    "eAntecipacaoIcms", "eFrete", "eFreteST", "eFreteReg", "eCustoFin", "ePrecoReal", "edtPDescComl", "edtPCredIcms",
    "edtPIncentivo", "edtPCredPis", "edtPCredCOFINS", "edtPSuframa", "edtPAntIcms", "edtPFrete", "edtPFreteST",
    "edtPFreteReg", "edtPCustoFin", "eMargem", "edtPMargem", "edtVIcms", "edtVIss", "edtVIpi", "edtVPIS", "edtVCofins",
    "edtVIRPJ", "edtVCssl", "edtVSimples", "edtPIcms", "edtPIss", "edtPIPI", "edtPPIS", "edtPCofins", "edtPIRPJ",
    "edtPCssl", "edtPSimples", "edtCredIcmsVenda", "edtPCredIcmsVenda", "edtVImpostos", "edtPImpostos", "eFornecedor",
    "edtPFornecedor", "eComissao", "edtPComissao", "eCustoAdm", "edtPCustoAdm", "eCartao", "edtPCartao", "eLucro",
    "edtPLucro", "ePrecoaVista", "eAcrescimo", "edtPAcrescimo", "ePrecoaPrazo",
};
static_assert(std::size(kNames) == size_t(F::Count));

bool edited(F f)
{
    if (f == F::ePrecoInicial || f == F::eFreteReg || f == F::ePrecoaVista || f == F::eAcrescimo)
        return true;
    if (f == F::edtPCredIcmsVenda || f == F::edtPImpostos || f == F::edtPFornecedor)
        return false;
    return PriceFormation::isAcquisitionField(f) || PriceFormation::isSaleField(f) || f == F::edtPAcrescimo;
}

} // namespace

TfrmFormaPrecoConstrucao::TfrmFormaPrecoConstrucao(PriceFormationValues& values, QWidget* parent)
    : QDialog(parent), m_values(values)
{
    setObjectName(u"TfrmFormaPrecoConstrucao"_s);
    setWindowTitle(u"FORMAÇÃO DE PREÇO DE VENDA"_s);
    const auto edit = [this](F f) {
        QLineEdit* e = stockui::numberEdit(this, QString::fromLatin1(kNames[size_t(f)]), !edited(f));
        m_edits.insert(f, e);
        return e;
    };
    // the acquisition half at the left, down to the acquisition price, and
    // the sale half at its right: the rows fit a screen of 768 lines
    const std::size_t acquisition =
        std::size_t(std::find_if(std::begin(kRows), std::end(kRows), [](const Row& r) { return r.value == F::ePrecoReal; }) - std::begin(kRows)) + 1;
    QHBoxLayout* grid = stockui::pricingHalves(this, std::span<const Row>(kRows), acquisition, edit);
    stockui::confirmAndLeave(this, bConfirmar, bSair);
    connect(bConfirmar, &QPushButton::clicked, this, [this] {
        if (!readFields())
            return;
        m_rules.confirm(m_values);
        accept();
    });
    connect(bSair, &QPushButton::clicked, this, [this] {
        PriceFormation::leave(m_values);
        reject();
    });
    stockui::bodyAndButtons(this, grid, {bConfirmar, bSair});
    m_rules.open(m_values);
    showAll();
}

void TfrmFormaPrecoConstrucao::ShowPriceFormationValues()
{
    m_rules.showValues(m_values);
    showAll();
}

void TfrmFormaPrecoConstrucao::show(F f)
{
    if (QLineEdit* e = m_edits.value(f))
        e->setText(m_rules.text(f));
}

void TfrmFormaPrecoConstrucao::showAll()
{
    for (auto it = m_edits.begin(); it != m_edits.end(); ++it)
        show(it.key());
}

bool TfrmFormaPrecoConstrucao::readFields()
{
    try {
        for (auto it = m_edits.begin(); it != m_edits.end(); ++it)
            if (edited(it.key()) && it.value()->text() != m_rules.text(it.key()))
                m_rules.setText(it.key(), it.value()->text());
    } catch (const PriceFormationError& e) {
        prompts::error(e.message());
        return false;
    }
    return true;
}

void TfrmFormaPrecoConstrucao::act(F f, bool enter)
{
    if (!readFields())
        return;
    if (PriceFormation::isAcquisitionField(f) && !enter)
        m_rules.acquisitionFieldLeft(f);
    else if (f == F::eFreteReg && !enter)
        m_rules.regionalFreightLeft();
    else if (PriceFormation::isSaleField(f) && (f != F::edtPLucro || enter))
        m_rules.saleFieldLeft(f);
    else if (f == F::ePrecoaVista && enter)
        m_rules.cashPriceEntered();
    else if (f == F::edtPAcrescimo && enter) {
        m_rules.surchargePercentEntered();
        bConfirmar->setEnabled(m_rules.canConfirm());
    } else if (f == F::eAcrescimo && enter)
        m_rules.surchargeValueEntered();
    else
        return;
    showAll();
}

bool TfrmFormaPrecoConstrucao::eventFilter(QObject* watched, QEvent* event)
{
    auto* e = qobject_cast<QLineEdit*>(watched);
    if (!e)
        return QDialog::eventFilter(watched, event);
    const F f = m_edits.key(e);
    if (event->type() == QEvent::FocusOut && !e->isReadOnly()) {
        act(f, false);
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // the decimal key follows the workstation's parameter
        if (stockui::takesDecimalKey(e->objectName()) && stockui::decimalKeyTyped(e, key->text(), m_usFormat))
            return true;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            act(f, true);
            if (f == F::eLucro)
                m_edits.value(F::edtPLucro)->setFocus();
            else if (f == F::edtPLucro)
                m_edits.value(F::ePrecoaVista)->setFocus();
            else if (f == F::eAcrescimo)
                m_edits.value(F::edtPAcrescimo)->setFocus();
            else if (f != F::edtPAcrescimo)
                formkeys::focusNext(this);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool ShowPriceFormation(TNucleo& nucleo, PriceFormationValues& values, QWidget* parent)
{
    TfrmFormaPrecoConstrucao dialog(values, parent);
    dialog.SetDecimalFormat(nucleo.parametro().GetGeralPadraoConfigWin() != 0);
    dialog.exec();
    return values.confirmed;
}
