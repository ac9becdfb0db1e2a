/*
 * Shows a sale price formation sheet in a dialog and recalculates it as the user leaves fields or
 * presses Enter. A constant table ties each edit's object name to a member of the rules' Fields
 * and to a kind, and building, reading, showing and event handling all look cells up there. An
 * edit travels one way: the texts are parsed into m_rules, a calculation chosen by kind or name
 * runs, and showAll writes the results back. The rules must therefore be opened before the first
 * display, and the texts read before a calculation or the confirmation.
 */
#include "backoffice/stock/ui/TFrmInfPrecos.h"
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
using Fields = PriceInformation::Fields;

namespace {

// Shown cells are results: created as such and skipped when texts are read. For the others the
// kind picks the work done on losing focus: Acquisition recalculates the purchase half and then
// the sale, Sale only the sale, and Edited cells are told apart by name in eventFilter.
enum class Kind { Acquisition, Sale, Edited, Shown };

struct Cell {
    const char* name;
    // Pointer to member, so one table serves whichever Fields object it is applied to; here it is
    // the one held by m_rules.
    Money Fields::*member;
    Kind kind;
};

struct Row {
    const char* caption;
    Cell value;
    // Empty for rows that are a plain price, such as the initial or the acquisition price.
    std::optional<Cell> percent;
};

// Row order is screen order, and the constructor splits the table after the row whose value is
// ePrecoReal. The names double as keys in m_edits, in maskOf and in eventFilter, so a rename has
// to be made in all of them, and a repeated name would resolve to its first row.
const Row kRows[] = {
    {"PREÇO INICIAL", {"ePrecoInicial", &Fields::initialPrice, Kind::Acquisition}, std::nullopt},
    {"( - ) DESC.COMERCIAL", {"eDescComl", &Fields::descComl, Kind::Shown}, Cell{"edtPDescComl", &Fields::pDescComl, Kind::Acquisition}},
    {"( - ) CRÉDITO ICMS", {"eCreditoIcms", &Fields::credIcms, Kind::Shown}, Cell{"edtPCredIcms", &Fields::pCredIcms, Kind::Acquisition}},
    {"( - ) INCENT.SUFRAMA", {"eIncentivo", &Fields::incentivo, Kind::Shown}, Cell{"edtPIncentivo", &Fields::pIncentivo, Kind::Acquisition}},
    {"( - ) CRÉDITO PIS", {"eCredPis", &Fields::credPis, Kind::Shown}, Cell{"edtPCredPis", &Fields::pCredPis, Kind::Acquisition}},
    {"( - ) CRÉDITO COFINS", {"eCredCofins", &Fields::credCofins, Kind::Shown}, Cell{"edtPCredCOFINS", &Fields::pCredCofins, Kind::Acquisition}},
    {"( = ) PREÇO INVENTÁRIO", {"ePrecoInv", &Fields::inventoryPrice, Kind::Shown}, std::nullopt},
    {"(+) TAXA SUFRAMA", {"eSuframa", &Fields::suframa, Kind::Shown}, Cell{"edtPSuframa", &Fields::pSuframa, Kind::Acquisition}},
    {"(+) ANTECIPAÇÃO ICMS", {"eAntecipacaoIcms", &Fields::antIcms, Kind::Shown}, Cell{"edtPAntIcms", &Fields::pAntIcms, Kind::Acquisition}},
    {"(+) FRETE", {"eFrete", &Fields::frete, Kind::Shown}, Cell{"edtPFrete", &Fields::pFrete, Kind::Acquisition}},
    {"(+) FRETE ST", {"eIcmsST", &Fields::icmsSt, Kind::Shown}, Cell{"edtPIcmsST", &Fields::pIcmsSt, Kind::Acquisition}},
    {"(+) CUSTO FINANCEIRO", {"eCustoFin", &Fields::custoFin, Kind::Shown}, Cell{"edtPCustoFin", &Fields::pCustoFin, Kind::Acquisition}},
    {"( = )  PREÇO AQUISIÇÃO", {"ePrecoReal", &Fields::acquisition, Kind::Shown}, std::nullopt},
    {"(=) MARGEM", {"eMargem", &Fields::margin, Kind::Shown}, Cell{"edtPMargem", &Fields::pMargem, Kind::Sale}},
    {"( + ) DÉBITO ICMS", {"edtVIcms", &Fields::vIcms, Kind::Shown}, Cell{"edtPIcms", &Fields::pIcms, Kind::Sale}},
    {"( + ) DÉBITO ISS", {"edtVIss", &Fields::vIss, Kind::Shown}, Cell{"edtPIss", &Fields::pIss, Kind::Sale}},
    {"( + ) DÉBITO IPI", {"edtVIpi", &Fields::vIpi, Kind::Shown}, Cell{"edtPIPI", &Fields::pIpi, Kind::Sale}},
    {"( + ) DÉBITO PIS", {"edtVPIS", &Fields::vPis, Kind::Shown}, Cell{"edtPPIS", &Fields::pPis, Kind::Sale}},
    {"( + ) DÉBITO COFINS", {"edtVCofins", &Fields::vCofins, Kind::Shown}, Cell{"edtPCofins", &Fields::pCofins, Kind::Sale}},
    {"( + ) DÉBITO IRPJ", {"edtVIRPJ", &Fields::vIrpj, Kind::Shown}, Cell{"edtPIRPJ", &Fields::pIrpj, Kind::Sale}},
    {"( + ) DÉBITO CSSL", {"edtVCssl", &Fields::vCssl, Kind::Shown}, Cell{"edtPCssl", &Fields::pCssl, Kind::Sale}},
    {"( + ) DÉBITO SIMPLES", {"edtVSimples", &Fields::vSimples, Kind::Shown}, Cell{"edtPSimples", &Fields::pSimples, Kind::Sale}},
    {"( - ) CRÉDITO ICMS", {"edtCredIcmsVenda", &Fields::saleIcmsCredit, Kind::Shown}, Cell{"edtPCredIcmsVenda", &Fields::pSaleIcmsCredit, Kind::Shown}},
    {"( = ) TOTAL IMPOSTOS", {"edtVImpostos", &Fields::totalTaxes, Kind::Shown}, Cell{"edtPImpostos", &Fields::pTotalTaxes, Kind::Shown}},
    {"( + ) FORNECEDOR", {"eFornecedor", &Fields::supplier, Kind::Shown}, Cell{"edtPFornecedor", &Fields::pSupplier, Kind::Shown}},
    {"( + ) COMISSÃO", {"eComissao", &Fields::comissao, Kind::Shown}, Cell{"edtPComissao", &Fields::pComissao, Kind::Sale}},
    {"( + ) CUSTO ADM.", {"eCustoAdm", &Fields::custoAdm, Kind::Shown}, Cell{"edtPCustoAdm", &Fields::pCustoAdm, Kind::Sale}},
    {"( + ) CARTÃO", {"eCartao", &Fields::cartao, Kind::Shown}, Cell{"edtPCartao", &Fields::pCartao, Kind::Sale}},
    {"( + ) DESCONTO", {"eDesconto", &Fields::desconto, Kind::Edited}, Cell{"edtPDesconto", &Fields::pDesconto, Kind::Sale}},
    {"( + ) LUCRO", {"eLucro", &Fields::lucro, Kind::Shown}, Cell{"edtPLucro", &Fields::pLucro, Kind::Edited}},
    {"Preço sem Desconto", {"ePrecoVendaTab", &Fields::salePrice, Kind::Edited}, std::nullopt},
    {"Preço com Desconto", {"ePrecocomDesc", &Fields::priceWithDiscount, Kind::Shown}, std::nullopt},
    {"Preço sem Lucro", {"ePrecoSemLucro", &Fields::priceWithoutProfit, Kind::Shown}, std::nullopt},
};

// Scans values and percentages alike. The result points into the constant table, so it stays valid
// and must not be freed; null means the name belongs to no cell.
const Cell* cellNamed(const QString& name)
{
    for (const Row& r : kRows) {
        if (name == QLatin1StringView(r.value.name))
            return &r.value;
        if (r.percent && name == QLatin1StringView(r.percent->name))
            return &*r.percent;
    }
    return nullptr;
}

} // namespace

TFrmInfPrecos::TFrmInfPrecos(PriceFormationValues& values, QWidget* parent) : QDialog(parent), m_values(values)
{
    setObjectName(u"TFrmInfPrecos"_s);
    setWindowTitle(u"FORMAÇÃO DE PREÇO DE VENDA"_s);
    const auto edit = [this](const Cell& c) {
        QLineEdit* e = stockui::numberEdit(this, QString::fromLatin1(c.name), c.kind == Kind::Shown);
        // The map key is the edit's object name, which must equal the cell's name: showAll and
        // readFields dereference cellNamed(key) without a null check.
        m_edits.insert(e->objectName(), e);
        return e;
    };
    // the acquisition half down to its price at the left, the sale at its right
    const std::size_t acquisition = std::size_t(std::find_if(std::begin(kRows), std::end(kRows), [](const Row& r) {
                                                    // The index found is 12, and adding 1 makes it a
                                                    // count: the first 13 rows go to the left and the
                                                    // other 20, from the margin on, to the right.
                                                    return QLatin1StringView(r.value.name) == QLatin1StringView("ePrecoReal");
                                                }) - std::begin(kRows)) + 1;
    QHBoxLayout* grid = stockui::pricingHalves(this, std::span<const Row>(kRows), acquisition, edit);
    stockui::confirmAndLeave(this, bConfirmar, bSair);
    connect(bConfirmar, &QPushButton::clicked, this, [this] {
        // Text still being typed may not have reached the rules, so it is read once more; a failed
        // read keeps the dialog open with nothing confirmed.
        if (!readFields())
            return;
        m_rules.confirm(m_values);
        accept();
    });
    connect(bSair, &QPushButton::clicked, this, &QDialog::reject);
    stockui::bodyAndButtons(this, grid, {bConfirmar, bSair});
    // Comes after the edits exist, since showAll walks m_edits to display what open has loaded.
    m_rules.open(m_values);
    showAll();
}

namespace {

// The mask a field shows its value with: the deductions, fee and
// anticipation with thousands, the inventory price, the freights, the
// financial cost and the acquisition price in wider fields.
QString maskOf(const QString& name)
{
    // The names listed here and below are all Shown cells. Every cell that readFields parses thus
    // falls through to the plain 0.0000 mask, and its text carries no thousands separator.
    static const QStringList thousands = {u"eDescComl"_s, u"eCreditoIcms"_s, u"eIncentivo"_s, u"eCredPis"_s,
                                          u"eCredCofins"_s, u"eSuframa"_s, u"eAntecipacaoIcms"_s};
    static const QStringList wide = {u"eFrete"_s, u"eIcmsST"_s, u"eCustoFin"_s, u"ePrecoReal"_s};
    if (thousands.contains(name))
        return u"####,###,##0.0000"_s;
    if (name == u"ePrecoInv"_s)
        return u"######0.0000"_s;
    if (wide.contains(name))
        return u"#########0.0000"_s;
    return u"0.0000"_s;
}

} // namespace

void TFrmInfPrecos::showAll()
{
    for (auto it = m_edits.begin(); it != m_edits.end(); ++it)
        it.value()->setText((m_rules.fields().*(cellNamed(it.key())->member)).format(maskOf(it.key())));
}

bool TFrmInfPrecos::readFields()
{
    for (auto it = m_edits.begin(); it != m_edits.end(); ++it) {
        const Cell* c = cellNamed(it.key());
        // Reading a result back would replace the calculated value with its formatted text.
        if (c->kind == Kind::Shown)
            continue;
        const std::optional<Money> m = Money::parse(it.value()->text());
        if (!m) {
            prompts::error(u"'"_s + it.value()->text() + u"' não é um valor válido"_s);
            return false;
        }
        // fields() gives read-only access, so the cast is what lets the typed value into the
        // rules' own state. Ties at the fifth decimal go to the even digit: 1.00005 becomes 1.0000
        // and 1.00015 becomes 1.0002.
        const_cast<PriceInformation::Fields&>(m_rules.fields()).*(c->member) = m->rounded(4, Money::Rounding::HalfEven);
    }
    return true;
}

// Handles focus loss and key presses of the table's edits; other objects and events go on to
// QDialog. Returning true swallows the event.
bool TFrmInfPrecos::eventFilter(QObject* watched, QEvent* event)
{
    auto* e = qobject_cast<QLineEdit*>(watched);
    const Cell* c = e ? cellNamed(e->objectName()) : nullptr;
    if (!c)
        return QDialog::eventFilter(watched, event);
    const QString name = e->objectName();
    if (event->type() == QEvent::FocusOut && c->kind != Kind::Shown) {
        // The message has been shown by now. Returning false lets the edit finish losing focus,
        // and skipping showAll leaves the rejected text in place.
        if (!readFields())
            return false;
        // the clothing edition keeps the ICMS-ST percentage to two decimals
        const bool stTwoDecimals = stockui::clothingEdition() && name == u"edtPIcmsST";
        // Rounded before the calculation below, so that the prices agree with the percentage
        // displayed: 2.3456 counts as 2.35.
        if (stTwoDecimals) {
            Money& st = const_cast<PriceInformation::Fields&>(m_rules.fields()).pIcmsSt;
            st = st.round2();
        }
        // The sale price builds on the acquisition price, hence the order of the two calls. An
        // Edited cell other than edtPLucro is only stored and shown again here; its own
        // calculation waits for Enter.
        if (c->kind == Kind::Acquisition) {
            m_rules.calculateAcquisition();
            m_rules.calculateSalePrice();
        } else if (c->kind == Kind::Sale) {
            m_rules.calculateSalePrice();
        } else if (name == u"edtPLucro") {
            prompts::responder().showWait(QString());
            m_rules.targetProfit();
            prompts::responder().closeWait();
        }
        showAll();
        // showAll has just written this field with four decimals, so its text is set again with
        // two.
        if (stTwoDecimals)
            e->setText(m_rules.fields().pIcmsSt.format(u"0.00"));
    } else if (event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        if (stockui::takesDecimalKey(name) && c->kind != Kind::Shown && stockui::decimalKeyTyped(e, k->text(), m_usFormat))
            return true;
        // Keys other than Enter go on to the edit, so normal typing is unaffected.
        const int key = k->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return QDialog::eventFilter(watched, event);
        // Consuming the key keeps focus on the field and stops Enter from reaching the dialog,
        // where it could press the default button.
        if (!readFields())
            return true;
        if (name == u"ePrecoVendaTab") {
            prompts::responder().showWait(QString());
            m_rules.salePriceEntered();
            prompts::responder().closeWait();
        } else if (name == u"eDesconto") {
            m_rules.discountValueEntered();
            m_edits.value(u"edtPDesconto"_s)->setFocus();
        } else if (name == u"edtPLucro") {
            m_rules.profitPercentEntered();
            bConfirmar->setEnabled(true);
        }
        // Refreshed before the focus moves below, because the focus loss they cause parses the
        // texts into the rules again.
        showAll();
        // Enter walks the closing fields in a fixed order, profit value to profit percentage to
        // sale price. eDesconto is left out because its branch has already moved the focus; the
        // remaining fields go to the next one in the form.
        if (name == u"eLucro")
            m_edits.value(u"edtPLucro"_s)->setFocus();
        else if (name == u"edtPLucro")
            m_edits.value(u"ePrecoVendaTab"_s)->setFocus();
        else if (name != u"eDesconto")
            formkeys::focusNext(this);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool ShowPriceInformation(TNucleo& nucleo, PriceFormationValues& values, QWidget* parent)
{
    TFrmInfPrecos dialog(values, parent);
    // Set before exec so that the decimal key follows the configured format from the first key
    // press.
    dialog.SetDecimalFormat(nucleo.parametro().GetGeralPadraoConfigWin() != 0);
    dialog.exec();
    // The answer is the flag in the caller's values, not the result code of exec.
    return values.confirmed;
}
