/*
 * Builds the stock tool dialogs: the purchase price calculator, the stock movement rebuild, the
 * price readjustment, the stock listing and the list of changed prices. Each dialog reads its
 * boxes, hands the work to a rules or data object and shows the outcome in labels, a grid, a file
 * or a report preview. Database work and file writing mostly run through guarded(), whose false
 * result stops the steps that depend on them. Longer reads are put between showWait and closeWait.
 * Key handling sits in the event filters, which decide what a box accepts and what Enter or Escape
 * does there.
 */
#include "backoffice/stock/ui/StockToolWindows.h"

#include "backoffice/general/Pickers.h"
#include "backoffice/general/SheetExport.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/stock/StockToolPrintouts.h"
#include "backoffice/stock/TdtmProduto.h"
#include "backoffice/stock/ui/FormParts.h"
#include "core/AppPaths.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdmDataAccess.h"
#include "core/Tparametro.h"
#include "core/ui/FormKeys.h"
#include "core/ui/InputBoxes.h"
#include "report/ui/ReportPrinter.h"
#include "textprint/TextPrinter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

using stockui::tempFile;
using stockui::upperEdit;

// Runs the work through the shared helper and passes on its verdict. Callers treat false as "not
// done" and skip whatever needs the result, without showing a message of their own.
template <class F>
bool guarded(F&& f)
{
    return stockui::savedOrShown(std::forward<F>(f));
}


// Tells decimalKeyTyped which number format the workstation uses; only the setting value 1 selects
// the US one.
bool usFormat(TNucleo& n) { return n.parametro().GetGeralPadraoConfigWin() == 1; }


// Each column pairs a field name with the function that turns its value into text, so the order of
// cols has to match the headers the grid was created with. setRowCount also drops rows left from a
// longer earlier list, and the table owns the items handed to it.
void fillGrid(QTableWidget* grid, const QList<QSqlRecord>& rows, const QList<std::pair<QString, std::function<QString(const QVariant&)>>>& cols)
{
    grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < cols.size(); ++c)
            grid->setItem(r, c, new QTableWidgetItem(cols[c].second(rows[r].value(cols[c].first))));
}


// Cell formatters for fillGrid. A null field comes out of this one as an empty cell.
const auto text = [](const QVariant& v) { return v.toString(); };
// Unit prices in the readjustment grid show four decimals, so a small change that two decimals
// would hide can still be seen.
const auto four = [](const QVariant& v) { return Money::fromDb(v).format(u"###,##0.0000"); };
const auto cents = [](const QVariant& v) { return Money::fromDb(v).format(u"###,###,##0.00"); };

} // namespace

// The visible text is the company name and the item data is its code, which is what callers read
// through currentData(). Clearing first lets the box be filled again without doubling its entries.
void stockui::fillCompanies(QComboBox* box, TNucleo& nucleo)
{
    box->clear();
    // The blank first entry carries an empty code and becomes the current one, so a freshly filled
    // box means "no company chosen". The stock listing relies on it being at index 0.
    box->addItem(QString(), QString());
    for (const QSqlRecord& r :
         db::fetchAll(nucleo.conexao().GetAdoConnection(), u"SELECT Codemp, Nomfan FROM Empresas ORDER BY Codemp"_s))
        box->addItem(r.value(1).toString(), r.value(0).toString());
}

// ================================================================ calculator

namespace {
// One calculator line, tied to AcquisitionPrice by pointers to members so that the same loops can
// build, read and show every line. A null rate means the line has a result only. A rate without
// rateMember gives a disabled box that is never read, and a null valueMember leaves the result at
// its initial "0,00".
struct CalcRow {
    const char* caption;
    const char* rate;   // rate field, or null
    Money AcquisitionPrice::*rateMember;
    Money AcquisitionPrice::*valueMember;
};
// The caption is also part of the result box's key in m_fields ("v_" plus caption), so captions
// must stay unique across both tables. Changing one here changes the key everywhere, since both
// the building and the showing derive it from this text.
const CalcRow kLeft[] = {
    {"( - ) ICMS", "edtPIcms", &AcquisitionPrice::icms, &AcquisitionPrice::icmsValue},
    {"( - ) ISS", "edtPIss", &AcquisitionPrice::iss, &AcquisitionPrice::issValue},
    {"( - ) IPI", "edtPIpi", &AcquisitionPrice::ipi, &AcquisitionPrice::ipiValue},
    {"( - ) PIS", "edtPPis", &AcquisitionPrice::pis, &AcquisitionPrice::pisValue},
    {"( - ) COFINS", "edtPCofins", &AcquisitionPrice::cofins, &AcquisitionPrice::cofinsValue},
    {"( - ) IRPJ", "edtPIrpj", &AcquisitionPrice::irpj, &AcquisitionPrice::irpjValue},
    {"( - ) CSSL", "edtPCssl", &AcquisitionPrice::cssl, &AcquisitionPrice::csslValue},
    {"( - ) Custo Adm.", "edtPCustoAdm", &AcquisitionPrice::administrativeCost, &AcquisitionPrice::administrativeValue},
    {"( - ) Cartão", "edtPCartao", &AcquisitionPrice::cardFee, &AcquisitionPrice::cardValue},
    {"( - ) Lucro", "edtPLucro", &AcquisitionPrice::profit, &AcquisitionPrice::profitValue},
    {"( = ) Preço Aquisição", nullptr, nullptr, &AcquisitionPrice::acquisition},
};
// Unlike the left table, this one has lines with a rate name but no members: the commercial
// discount and the ICMS substitution. They appear on screen but take no part in the calculation.
const CalcRow kRight[] = {
    {"( - ) Frete", "edtPFrete", &AcquisitionPrice::freight, &AcquisitionPrice::freightValue},
    {"( - ) Custo Financeiro", "edtPCustoFin", &AcquisitionPrice::financialCost, &AcquisitionPrice::financialValue},
    {"( = ) Preço Inventário", nullptr, nullptr, &AcquisitionPrice::inventory},
    {"( + ) Incentivo", "edtPIncentivo", &AcquisitionPrice::incentive, &AcquisitionPrice::incentiveValue},
    {"( + ) Desconto Coml", "edtPDescComl", nullptr, nullptr},
    {"( + ) Crédito ICMS", "edtPCredIcms", &AcquisitionPrice::icmsCredit, &AcquisitionPrice::icmsCreditValue},
    {"( + ) Antecipação ICMS", "edtPAntIcms", &AcquisitionPrice::icmsAdvance, &AcquisitionPrice::icmsAdvanceValue},
    {"( - ) ICMS Substituição", "edtPSubsIcms", nullptr, nullptr},
};
// Results are shown with two decimals although the inputs are kept with four, so displayed lines
// may not add up to the last cent.
const QString kMask = u"####,###,##0.00"_s;
} // namespace

// Generates both columns from the row tables and registers each box in m_fields under its object
// name. The calculation later finds the boxes by those names alone, so a box that isn't inserted
// there can't be read or updated.
TFrmInfPrecoCompra::TFrmInfPrecoCompra(TNucleo& nucleo, QWidget* parent) : QDialog(parent), m_nucleo(nucleo)
{
    setObjectName(u"TFrmInfPrecoCompra"_s);
    setWindowTitle(u"PREÇO DE AQUISIÇÃO"_s);
    auto* columns = new QHBoxLayout;
    // The rows parameter is generic because the two tables are arrays of different lengths, and
    // taking it by reference keeps the length for the range loop. Grid column 0 holds the caption,
    // 1 the rate and 2 the value.
    auto addColumn = [&](auto& rows, bool withPrice) {
        auto* grid = new QGridLayout;
        int line = 0;
        if (withPrice) {
            grid->addWidget(new QLabel(u"Preço de Venda"_s, this), line, 0);
            QLineEdit* e = stockui::numberEdit(this, u"edtPrecoVenda"_s, false);
            m_fields.insert(e->objectName(), e);
            grid->addWidget(e, line++, 2);
        }
        for (const CalcRow& r : rows) {
            grid->addWidget(new QLabel(QString::fromUtf8(r.caption), this), line, 0);
            if (r.rate) {
                QLineEdit* rate = stockui::numberEdit(this, QString::fromLatin1(r.rate), false);
                rate->setText(u"0,00"_s);
                // A rate with no member behind it can't be typed into, which matches
                // calcularPrecoCompra skipping it.
                rate->setEnabled(r.rateMember != nullptr);
                m_fields.insert(rate->objectName(), rate);
                grid->addWidget(rate, line, 1);
            }
            QLineEdit* value = stockui::numberEdit(this, u"v_"_s + QString::fromUtf8(r.caption), true);
            // Results never take the focus, so the keyboard goes from one input to the next
            // without stopping on them.
            value->setFocusPolicy(Qt::NoFocus);
            value->setText(u"0,00"_s);
            m_fields.insert(value->objectName(), value);
            grid->addWidget(value, line++, 2);
        }
        columns->addLayout(grid);
    };
    addColumn(kLeft, true);
    addColumn(kRight, false);
    auto* box = new QGroupBox(u"Preço de Compra"_s, this);
    lblPrecoCompra = new QLabel(u"0,00"_s, box);
    lblPrecoCompra->setObjectName(u"lblPrecoCompra"_s);
    (new QVBoxLayout(box))->addWidget(lblPrecoCompra);
    auto* sair = new QPushButton(u"&Sair"_s, this);
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(box);
    bottom->addStretch();
    bottom->addWidget(sair);
    layout->addLayout(bottom);
    formkeys::EnterMovesOn(this);
    m_fields.value(u"edtPrecoVenda"_s)->setFocus();
}

// Reads every usable input into m_values, calculates, then writes all results back. It stops at
// the first text that isn't a number: the inputs before it are already stored, but Calculate isn't
// reached and the old results stay on screen.
bool TFrmInfPrecoCompra::calcularPrecoCompra()
{
    const auto read = [this](const QString& name, Money& into) {
        QLineEdit* e = m_fields.value(name);
        const auto v = Money::parse(e->text());
        if (!v) {
            prompts::error(u"'"_s + e->text() + u"' não é um valor válido"_s);
            return false;
        }
        // Ties at the fifth decimal go to the even digit: 1.23445 becomes 1.2344, while 1.23455
        // becomes 1.2346.
        into = v->rounded(4, Money::Rounding::HalfEven);
        return true;
    };
    if (!read(u"edtPrecoVenda"_s, m_values.salePrice))
        return false;
    // Only the rate is tested here because each left row that has one also has a rateMember. A
    // left row added with a rate but no member would apply a null member pointer, so it would need
    // the extra test the right loop makes.
    for (const CalcRow& r : kLeft)
        if (r.rate && !read(QString::fromLatin1(r.rate), m_values.*(r.rateMember)))
            return false;
    // The rateMember test skips the disabled boxes, which have nowhere to be stored.
    for (const CalcRow& r : kRight)
        if (r.rate && r.rateMember && !read(QString::fromLatin1(r.rate), m_values.*(r.rateMember)))
            return false;
    // Must come after all the reads and before the showing, since the result members are taken
    // from m_values as this call leaves them.
    m_values.Calculate();
    const auto show = [this](const CalcRow& r) {
        if (r.valueMember)
            m_fields.value(u"v_"_s + QString::fromUtf8(r.caption))->setText((m_values.*(r.valueMember)).format(kMask));
    };
    for (const CalcRow& r : kLeft)
        show(r);
    for (const CalcRow& r : kRight)
        show(r);
    // The purchase price doesn't exist for every combination of rates; purchaseDefined tells, and
    // the label then shows a word in place of a figure.
    lblPrecoCompra->setText(m_values.purchaseDefined ? m_values.purchase.format(kMask) : u"INDEFINIDO"_s);
    return true;
}

// Handles only editable boxes. A typed character goes to decimalKeyTyped first and is swallowed
// when that has dealt with it, while leaving a box recalculates everything.
bool TFrmInfPrecoCompra::eventFilter(QObject* watched, QEvent* event)
{
    auto* e = qobject_cast<QLineEdit*>(watched);
    if (e && !e->isReadOnly()) {
        if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            if (stockui::decimalKeyTyped(e, k->text(), usFormat(m_nucleo)))
                return true;
        } else if (event->type() == QEvent::FocusOut) {
            // The event isn't consumed here, so the box still gets its own focus-out handling
            // after the recalculation.
            calcularPrecoCompra();
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ================================================================ rebuild

TfrmReprocessoMovimentacaoEstoq::TfrmReprocessoMovimentacaoEstoq(TNucleo& nucleo, const QString& module, const QString& user,
                                                                 QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_module(module), m_user(user)
{
    setObjectName(u"TfrmReprocessoMovimentacaoEstoq"_s);
    setWindowTitle(u"Reprocesso de Movimentação de Estoque"_s);
    auto* period = new QGroupBox(u"PERÍODO"_s, this);
    mdti = new QLineEdit(period);
    mdti->setObjectName(u"mdti"_s);
    mdtf = new QLineEdit(period);
    mdtf->setObjectName(u"mdtf"_s);
    // The period opens as today to today, in the same dd/MM/yyyy layout that okClicked parses.
    for (QLineEdit* e : {mdti, mdtf}) {
        inputboxes::date(e);
        e->setText(QDate::currentDate().toString(u"dd/MM/yyyy"_s));
    }
    auto* pl = new QHBoxLayout(period);
    pl->addWidget(mdti);
    pl->addWidget(new QLabel(u"a"_s, period));
    pl->addWidget(mdtf);
    auto* company = new QGroupBox(u"EMPRESA"_s, this);
    cbemp = new QComboBox(company);
    cbemp->setObjectName(u"cbemp"_s);
    stockui::fillCompanies(cbemp, nucleo);
    (new QHBoxLayout(company))->addWidget(cbemp);
    btnOk = new QPushButton(u"&Ok"_s, this);
    auto* fechar = new QPushButton(u"&Fechar"_s, this);
    connect(btnOk, &QPushButton::clicked, this, &TfrmReprocessoMovimentacaoEstoq::okClicked);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    auto* body = new QVBoxLayout;
    body->addWidget(period);
    body->addWidget(company);
    stockui::bodyAndButtons(this, body, {btnOk, fechar});
    formkeys::EnterMovesOn(this);
}

// Checks the period, asks twice, then rebuilds the stock movement of the chosen store between the
// two dates.
void TfrmReprocessoMovimentacaoEstoq::okClicked()
{
    btnOk->setEnabled(false);
    // Text that doesn't fit the pattern or names no real day, such as 31/02/2024, gives an invalid
    // QDate, which the next test catches before anything is asked.
    const QDate from = QDate::fromString(mdti->text(), u"dd/MM/yyyy"_s), to = QDate::fromString(mdtf->text(), u"dd/MM/yyyy"_s);
    if (!from.isValid() || !to.isValid()) {
        prompts::error(reprocess::InvalidDate, u"Erro"_s);
        return;
    }
    // The second question appears only after a yes to the first. A no to either closes the dialog
    // with nothing rebuilt.
    if (!prompts::confirm(reprocess::Question, reprocess::QuestionTitle, false)
        || !prompts::confirm(reprocess::Careful, u"CUIDADO!!!"_s, false)) {
        reject();
        return;
    }
    prompts::responder().showWait(reprocess::Wait);
    // The rebuild takes the two-character store, cut from positions 2 and 3 of the company code:
    // "0001" gives "01". The blank entry gives an empty store.
    const QString store = cbemp->currentData().toString().mid(2, 2);
    const bool done = guarded([&] { TdtmEstoque(m_nucleo).ReprocessStock(store, m_module, from, to, m_user); });
    prompts::responder().closeWait();
    if (!done)
        return;
    prompts::info(reprocess::Done);
    btnOk->setEnabled(true);
}

// ================================================================ readjustment

TFrmReajustaPrecos::TFrmReajustaPrecos(TNucleo& nucleo, int productMode, const QString& user, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_rules(nucleo, productMode), m_user(user)
{
    setObjectName(u"TFrmReajustaPrecos"_s);
    setWindowTitle(u"REAJUSTE DE PREÇOS"_s);
    auto* tipo = new QGroupBox(u"TIPO"_s, this);
    rbMais = new QRadioButton(u"+"_s, tipo);
    rbMenos = new QRadioButton(u"-"_s, tipo);
    rbIgual = new QRadioButton(u"="_s, tipo);
    // One button of each group starts checked, so the direction and form always have an answer.
    // The groups are separate because radio buttons exclude each other within the same parent.
    rbMais->setChecked(true);
    auto* tl = new QHBoxLayout(tipo);
    for (QRadioButton* b : {rbMais, rbMenos, rbIgual})
        tl->addWidget(b);
    auto* valor = new QGroupBox(u"VALOR"_s, this);
    edtValor = stockui::numberEdit(this, u"edtValor"_s, false);
    edtValor->setParent(valor);
    edtValor->setText(u"0,00"_s);
    (new QHBoxLayout(valor))->addWidget(edtValor);
    auto* forma = new QGroupBox(u"FORMA"_s, this);
    rbPercent = new QRadioButton(u"%"_s, forma);
    rbValor = new QRadioButton(u"$"_s, forma);
    rbPercent->setChecked(true);
    auto* fl = new QHBoxLayout(forma);
    fl->addWidget(rbPercent);
    fl->addWidget(rbValor);
    auto* top = new QHBoxLayout;
    top->addWidget(tipo);
    top->addWidget(valor);
    top->addWidget(forma);
    auto* filters = new QGridLayout;
    txtLinha = upperEdit(this, u"txtLinha"_s);
    txtMarca = upperEdit(this, u"txtMarca"_s);
    txtDepto = upperEdit(this, u"txtDepto"_s);
    txtSetor = upperEdit(this, u"txtSetor"_s);
    TxtRef = upperEdit(this, u"TxtRef"_s);
    int col = 0;
    for (auto [caption, edit] : {std::pair{u"Produto"_s, txtLinha}, std::pair{u"Marca"_s, txtMarca}, std::pair{u"Departamento"_s, txtDepto},
                                 std::pair{u"Setor"_s, txtSetor}, std::pair{u"Referência"_s, TxtRef}}) {
        filters->addWidget(new QLabel(caption, this), 0, col);
        filters->addWidget(edit, 1, col++);
        // Enter in a filter box has to reach this dialog's eventFilter, where it runs the search;
        // keepOnEnter marks the box as one where Enter doesn't simply move to the next field.
        edit->installEventFilter(this);
        formkeys::keepOnEnter(edit);
    }
    grid = stockui::listTable(this, u"grid"_s, {u"Código"_s, u"Descrição"_s, u"Varejo"_s, u"Atacado"_s, u"Novo Var."_s, u"Novo Atac."_s});
    auto* warning = new QLabel(u"Atenção a Operação que você está prestes a realizar é irreversível, portanto tenha a mais absoluta certeza que \n"
                               "realmente você selecionou os produtos desejados, o método correto e informou o valor adequado para o \n"
                               "reajuste de preço dos produtos selecionados, antes de clicar no botão ALTERAR PREÇO."_s,
                               this);
    warning->setStyleSheet(u"color: red"_s);
    btnConfirmar = new QPushButton(u"Alterar &Preços"_s, this);
    btnSair = new QPushButton(u"&Sair"_s, this);
    btnImprimir = new QPushButton(u"&Imprimir"_s, this);
    // Nothing can be applied or printed before a search has succeeded. pesquisar enables both
    // buttons.
    btnConfirmar->setEnabled(false);
    btnImprimir->setEnabled(false);
    connect(btnConfirmar, &QPushButton::clicked, this, &TFrmReajustaPrecos::btnConfirmarClick);
    connect(btnImprimir, &QPushButton::clicked, this, &TFrmReajustaPrecos::btnImprimirClick);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
    auto* body = new QVBoxLayout;
    body->addLayout(top);
    body->addLayout(filters);
    body->addWidget(grid);
    body->addWidget(warning);
    stockui::bodyAndButtons(this, body, {btnConfirmar, btnSair, btnImprimir});
    setTabOrder(btnImprimir, TxtRef);
    formkeys::EnterMovesOn(this);
    rbMais->setFocus();
}

// Builds the preview: validates the value, translates the radio buttons, has m_rules work out the
// new prices and shows them. No price is applied here; that is left to btnConfirmarClick. Returns
// true only when a preview is on screen.
bool TFrmReajustaPrecos::pesquisar()
{
    const auto v = Money::parse(edtValor->text());
    // An empty box gets its own warning, so it is tested before the parse result, which would
    // otherwise report it as an invalid number.
    if (edtValor->text().trimmed().isEmpty()) {
        prompts::warning(PriceReadjustment::ValueMissing());
        return false;
    }
    if (!v) {
        prompts::error(u"'"_s + edtValor->text() + u"' não é um valor válido"_s);
        return false;
    }
    using R = PriceReadjustment;
    // "=" is what remains when neither "+" nor "-" is checked. With "-" and "%" checked, for
    // instance, the pair becomes Down and Percent.
    const R::Direction d = rbMais->isChecked() ? R::Direction::Up : rbMenos->isChecked() ? R::Direction::Down : R::Direction::Fixed;
    const R::Form f = rbPercent->isChecked() ? R::Form::Percent : R::Form::Amount;
    prompts::responder().showWait(u"Aguarde..."_s);
    const bool ok = guarded([&] {
        // The filter texts are passed by position: product, brand, department, section, reference.
        // Swapping two would compile and select other products.
        m_rules.Preview({txtLinha->text(), txtMarca->text(), txtDepto->text(), txtSetor->text(), TxtRef->text()}, f, d, *v);
    });
    prompts::responder().closeWait();
    if (!ok) {
        // a refused value leaves no preview to apply
        btnConfirmar->setEnabled(false);
        return false;
    }
    // Reached only on success, so after a refusal the grid still shows the rows of the previous
    // search.
    showRows();
    btnConfirmar->setEnabled(true);
    btnImprimir->setEnabled(true);
    grid->setFocus();
    return true;
}

// The field names here are those of the preview rows, listed in the order of the grid's headers:
// current retail and wholesale prices, then the new ones.
void TFrmReajustaPrecos::showRows()
{
    fillGrid(grid, m_rules.rows(), {{u"Cod_Produto"_s, text}, {u"Produto"_s, text}, {u"Preco"_s, four}, {u"PrecoAtacado"_s, four},
                                    {u"NovoPreco"_s, four}, {u"NovoPreco2"_s, four}});
}

// Applies what m_rules holds from the last preview. Only the user is passed, so a filter or value
// edited since then has no effect until Enter in a filter box searches again.
void TFrmReajustaPrecos::btnConfirmarClick()
{
    prompts::responder().showWait(u"Aguarde..."_s);
    const bool ok = guarded([&] { m_rules.Apply(m_user); });
    prompts::responder().closeWait();
    if (!ok)
        return;
    prompts::info(PriceReadjustment::Done());
    // Another readjustment needs a new preview first, which keeps a second click from applying the
    // same one again. After a failure the button stays enabled and the preview can be retried.
    btnConfirmar->setEnabled(false);
}

void TFrmReajustaPrecos::btnImprimirClick()
{
    reportui::ReportPreview preview(stockprint::ReadjustmentPreview(m_rules.rows(), QDateTime::currentDateTime()), this);
    preview.setObjectName(u"TfrmRelAjustaPreco"_s);
    preview.setWindowTitle(u"Reajuste de Preços"_s);
    preview.exec();
}

// Guards the value box against characters that can't be part of a number, and makes Enter in any
// filter box run the search.
bool TFrmReajustaPrecos::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtValor && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const QString t = k->text();
        // Goes first because the decimal separator isn't a digit and the test below would swallow
        // it.
        if (stockui::decimalKeyTyped(edtValor, t, usFormat(m_nucleo)))
            return true;
        // Return, Escape and Backspace (character 8) also arrive as one-character texts, so they
        // are let through by name. Keys without text, such as the arrows, fail the size test and
        // pass.
        if (t.size() == 1 && !t.at(0).isDigit() && t.at(0) != QChar(8) && k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter
            && k->key() != Qt::Key_Escape)
            return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
            && (watched == txtLinha || watched == txtMarca || watched == txtDepto || watched == txtSetor || watched == TxtRef)) {
            // The key is consumed whether or not the search succeeded, so Enter can't also trigger
            // a default button or move the focus.
            pesquisar();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ================================================================ stock listing

TfrmdlgRelEstoque::TfrmdlgRelEstoque(TNucleo& nucleo, int mode, QWidget* parent) : QDialog(parent), m_nucleo(nucleo), m_mode(mode)
{
    setObjectName(u"TfrmdlgRelEstoque"_s);
    setWindowTitle(u"LISTAGEM DE ESTOQUE"_s);
    auto* fields = new QGridLayout;
    txtLinha = upperEdit(this, u"txtLinha"_s);
    txtRef = upperEdit(this, u"txtRef"_s);
    txtDepto = upperEdit(this, u"txtDepto"_s);
    txtGrupo = upperEdit(this, u"txtGrupo"_s);
    txtMarca = upperEdit(this, u"txtMarca"_s);
    txtForn = upperEdit(this, u"txtForn"_s);
    int line = 0;
    for (auto [caption, edit] : {std::pair{u"PRODUTO"_s, txtLinha}, std::pair{u"REFERÊNCIA"_s, txtRef}, std::pair{u"DEPARTAMENTO"_s, txtDepto},
                                 std::pair{u"SETOR"_s, txtGrupo}, std::pair{u"MARCA"_s, txtMarca}, std::pair{u"FABRICANTE"_s, txtForn}}) {
        fields->addWidget(new QLabel(caption, this), line, 0);
        fields->addWidget(edit, line++, 1);
    }
    auto* store = new QGroupBox(u"OPÇÕES"_s, this);
    cbPorLoja = new QCheckBox(u"POR LOJA"_s, store);
    cbLojas = new QComboBox(store);
    cbLojas->setObjectName(u"cbLojas"_s);
    cbLojas->setEnabled(false);
    stockui::fillCompanies(cbLojas, nucleo);
    // Unticking goes back to the blank entry at index 0. Disabling alone would keep the last
    // company selected, and okClicked reads the box without looking at the check box.
    connect(cbPorLoja, &QCheckBox::toggled, cbLojas, [this](bool on) {
        cbLojas->setEnabled(on);
        if (!on)
            cbLojas->setCurrentIndex(0);
    });
    auto* sl = new QHBoxLayout(store);
    sl->addWidget(cbPorLoja);
    sl->addWidget(cbLojas);
    auto* options = new QGroupBox(u"OPÇÕES"_s, this);
    auto* ol = new QGridLayout(options);
    // Creates an option and, if asked, its entry box, hidden until the option is ticked. The check
    // box pointer is captured by value once it has been created, so the handler knows which option
    // sent the signal.
    const auto box = [&](QCheckBox*& b, const QString& caption, QLineEdit** value, int row) {
        b = new QCheckBox(caption, options);
        ol->addWidget(b, row, 0);
        if (value) {
            *value = new QLineEdit(options);
            (*value)->setText(u"0"_s);
            (*value)->hide();
            (*value)->installEventFilter(this);
            ol->addWidget(*value, row, 1);
        }
        connect(b, &QCheckBox::toggled, this, [this, b](bool on) { ticked(b, on); });
    };
    box(cbZerados, u"INCLUI ZERADOS/NEGATIVOS"_s, nullptr, 0);
    box(cbParados, u"PARADOS A"_s, &edtParados, 1);
    box(cbFaltando, u"FALTANDO A"_s, &edtFaltando, 2);
    box(cbNegativos, u"SOMENTE NEGATIVOS"_s, nullptr, 3);
    box(cbAbaixo, u"ABAIXO DE"_s, &edtAbaixo, 4);
    box(cbData, u"POR DATA"_s, &edtData, 5);
    box(cbMinimo, u"ABAIXO DO MÍNIMO"_s, nullptr, 6);
    box(cbMaximo, u"ACIMA DO MÁXIMO"_s, nullptr, 7);
    // The date box comes from the same helper as the numeric ones and starts with their "0", which
    // is no date, so it is cleared before the date input is set up.
    edtData->setText(QString());
    inputboxes::date(edtData);
    // Qt calls the most recently installed filter first. Removing and installing again puts this
    // dialog ahead of any filter added by the date setup.
    edtData->removeEventFilter(this);
    edtData->installEventFilter(this);
    auto* ok = new QPushButton(u"&OK"_s, this);
    auto* fechar = new QPushButton(u"&FECHAR"_s, this);
    connect(ok, &QPushButton::clicked, this, &TfrmdlgRelEstoque::okClicked);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    auto* body = new QVBoxLayout;
    body->addLayout(fields);
    body->addWidget(store);
    body->addWidget(options);
    stockui::bodyAndButtons(this, body, {ok, fechar});
    formkeys::EnterMovesOn(this);
    txtLinha->setFocus();
}

// Runs on each change of an option box. Ticking one clears those it can't be combined with and
// opens its entry box; unticking resets and hides that box. Clearing others calls this method
// again for each of them with on false, and that branch unticks nothing, so the recursion ends
// there.
void TfrmdlgRelEstoque::ticked(QCheckBox* b, bool on)
{
    const auto reset = [this] {
        for (QLineEdit* e : {edtParados, edtFaltando, edtAbaixo})
            e->setText(u"0"_s);
    };
    if (!on) {
        if (b == cbParados || b == cbFaltando || b == cbAbaixo) {
            QLineEdit* e = b == cbParados ? edtParados : b == cbFaltando ? edtFaltando : edtAbaixo;
            e->setText(u"0"_s);
            e->hide();
        } else if (b == cbData) {
            edtData->clear();
            edtData->hide();
        }
        return;
    }
    // The sets aren't symmetric, so the order of ticking matters. The date ticked after the
    // minimum leaves both on, whereas the minimum ticked after the date clears the date. A new
    // option has to be considered in each set.
    QList<QCheckBox*> clears;
    if (b == cbZerados)
        clears = {cbParados, cbFaltando, cbNegativos, cbMinimo, cbMaximo, cbAbaixo, cbData};
    else if (b == cbParados)
        clears = {cbZerados, cbFaltando, cbNegativos, cbMinimo, cbMaximo, cbAbaixo, cbData};
    else if (b == cbFaltando)
        clears = {cbZerados, cbParados, cbNegativos, cbMinimo, cbMaximo, cbAbaixo, cbData};
    else if (b == cbNegativos)
        clears = {cbZerados, cbParados, cbFaltando, cbMinimo, cbMaximo, cbAbaixo, cbData};
    else if (b == cbAbaixo)
        clears = {cbZerados, cbParados, cbFaltando, cbNegativos, cbData};
    else if (b == cbData)
        clears = {cbZerados, cbParados, cbFaltando, cbAbaixo};
    else if (b == cbMinimo)
        clears = {cbZerados, cbParados, cbFaltando, cbAbaixo, cbData, cbMaximo};
    else if (b == cbMaximo)
        clears = {cbZerados, cbParados, cbFaltando, cbAbaixo, cbData, cbMinimo};
    // setChecked(false) signals only on boxes that were ticked, and their own handler hides the
    // entry boxes.
    for (QCheckBox* c : clears)
        c->setChecked(false);
    // Has to precede the selectAll below, because setting the text would drop the selection that
    // lets the first digit typed replace the "0".
    reset();
    QLineEdit* shown = b == cbParados ? edtParados : b == cbFaltando ? edtFaltando : b == cbAbaixo ? edtAbaixo : b == cbData ? edtData : nullptr;
    if (b == cbData)
        edtData->setText(QDate::currentDate().toString(u"dd/MM/yyyy"_s));
    if (shown) {
        shown->show();
        shown->setFocus();
        shown->selectAll();
    }
}

// Takes the state of all options at once. Numbers are read even when their option is off, so the
// flag beside each decides whether it counts. An empty or too large number becomes 0, and an
// unreadable date becomes an invalid QDate.
stocklisting::Options TfrmdlgRelEstoque::options() const
{
    stocklisting::Options o;
    o.zeroed = cbZerados->isChecked();
    o.stopped = cbParados->isChecked();
    o.stoppedDays = edtParados->text().toInt();
    o.missing = cbFaltando->isChecked();
    o.missingDays = edtFaltando->text().toInt();
    o.negatives = cbNegativos->isChecked();
    o.below = cbAbaixo->isChecked();
    o.belowQuantity = edtAbaixo->text().toInt();
    o.byDate = cbData->isChecked();
    o.date = QDate::fromString(edtData->text(), u"dd/MM/yyyy"_s);
    o.minimum = cbMinimo->isChecked();
    o.maximum = cbMaximo->isChecked();
    return o;
}

// Checks the date, asks for the output, reads the rows and writes them as text, spreadsheet or
// preview. The output is asked before the query, so cancelling costs no database read.
void TfrmdlgRelEstoque::okClicked()
{
    // When set, okHandler replaces the whole listing: none of the checks or queries below run.
    if (okHandler) {
        okHandler();
        return;
    }
    const stocklisting::Options o = options();
    if (o.byDate) {
        // CheckDate returns the message to show, and an empty text means the date is acceptable.
        // It is repeated here although leaving the box checks too, since that check lets the user
        // go on.
        const QString problem = stocklisting::CheckDate(edtData->text(), QDate::currentDate());
        if (!problem.isEmpty()) {
            prompts::warning(problem);
            edtData->setFocus();
            edtData->selectAll();
            return;
        }
    }
    // 1 is the text file, 2 the spreadsheet and 3 the preview, which is also the choice when no
    // menu is attached. Anything else, such as 0, ends without output.
    const int kind = askPrintType ? askPrintType() : 3;
    if (kind != 1 && kind != 2 && kind != 3)
        return;
    const stocklisting::Selection s = stocklisting::Select(o, QDate::currentDate());
    // Filled by position, so the order must follow the fields of Filters; the company code comes
    // last and is empty for all companies.
    stocklisting::Filters f{txtLinha->text(), txtRef->text(), txtDepto->text(), txtGrupo->text(), txtMarca->text(), txtForn->text(),
                            cbLojas->currentData().toString()};
    prompts::responder().showWait(u"Aguarde..."_s);
    QList<QSqlRecord> rows;
    const bool read = guarded([&] { rows = stocklisting::Open(m_nucleo, f, s); });
    prompts::responder().closeWait();
    if (!read)
        return;
    if (rows.isEmpty()) {
        prompts::info(stocklisting::NothingFound);
        return;
    }
    // Heading of the report: code "0001" of a company named ACME prints as "01-ACME", and an empty
    // code as the whole group.
    const QString company = f.companyCode.isEmpty()
        ? u"TODAS AS EMPRESAS DO GRUPO"_s
        : f.companyCode.mid(2, 2) + u'-' + TdmDataAccess::instance()->GetCompanyName(1, f.companyCode);
    if (kind == 1) {
        lastFile = tempFile(u"Estoq.txt"_s);
        Tparametro& p = m_nucleo.parametro();
        // Page lengths up to 9 lines are taken as not configured: 9 gives 66, while 10 is used as
        // it is.
        const int perPage = p.GetGeralImpressoraLinhasporPagina() > 9 ? p.GetGeralImpressoraLinhasporPagina() : 66;
        // The offer to print depends on the file having been written; otherwise an older file of
        // that name could go to the printer.
        if (guarded([&] { stockprint::WriteStockListingText(lastFile, rows, s.title, company, perPage, QDateTime::currentDateTime()); }))
            textprint::TextPrinter::instance().AskAndSend(u"Deseja Imprimir Relatório Agora?"_s, windowTitle(), lastFile,
                                                          textprint::Settings::instance().printerPath, report::ExistingFile::Replace);
    } else if (kind == 2) {
        lastFile = tempFile(u"ESTOQ.XLSX"_s);
        if (guarded([&] {
                // The named fields are the quantities and prices, listed apart from the others for
                // AllFields.
                sheets::WriteSheet(lastFile, {s.title}, sheets::AllFields(rows, {u"ATUAL"_s, u"PRCCOM"_s, u"PRCVEN"_s, u"MINIMO"_s, u"MAXIMO"_s}),
                                   rows);
            }))
            QDesktopServices::openUrl(QUrl::fromLocalFile(lastFile));
    } else {
        reportui::ReportPreview preview(
            stockprint::StockListing(rows, s.title, company, stocklisting::LayoutColumns(m_mode, o), QDateTime::currentDateTime()), this);
        const bool minMax = stocklisting::LayoutColumns(m_mode, o).minMax;
        // The object name follows the layout in use, so the two forms of the report can be told
        // apart by name.
        preview.setObjectName(minMax ? u"TfrmRelEstoqueMinMax"_s : u"TfrmrelEstoqueSimplesValor"_s);
        preview.exec();
    }
}

// Restricts the day and quantity boxes to digits and checks the date when its box is left.
bool TfrmdlgRelEstoque::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == edtParados || watched == edtFaltando || watched == edtAbaixo) && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const QString t = k->text();
        if (t.size() == 1 && !t.at(0).isDigit() && t.at(0) != QChar(8) && k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter
            && k->key() != Qt::Key_Escape)
            return true;
    }
    // Unticking the option hides the box, which also takes the focus from it. By then isChecked()
    // is already false, so no warning appears about the date just cleared.
    if (watched == edtData && event->type() == QEvent::FocusOut && cbData->isChecked()) {
        const QString problem = stocklisting::CheckDate(edtData->text(), QDate::currentDate());
        if (!problem.isEmpty()) {
            prompts::warning(problem);
            edtData->setFocus();
            edtData->selectAll();
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ================================================================ changed prices

TfrmPrecosAlterados::TfrmPrecosAlterados(TNucleo& nucleo, bool showTotal, QWidget* parent) : QDialog(parent), m_nucleo(nucleo)
{
    setObjectName(u"TfrmPrecosAlterados"_s);
    setWindowTitle(u"LISTAGEM DE ALTERAÇÃO DE PREÇOS"_s);
    auto* period = new QGroupBox(u"PERÍODO"_s, this);
    edtInicio = new QLineEdit(period);
    edtInicio->setObjectName(u"edtInicio"_s);
    edtFim = new QLineEdit(period);
    edtFim->setObjectName(u"edtFim"_s);
    for (QLineEdit* e : {edtInicio, edtFim}) {
        inputboxes::date(e);
        e->setText(QDate::currentDate().toString(u"dd/MM/yyyy"_s));
        e->installEventFilter(this);
    }
    auto* pl = new QHBoxLayout(period);
    pl->addWidget(edtInicio);
    pl->addWidget(edtFim);
    auto* store = new QGroupBox(u"LOJA"_s, this);
    edtLoja = new QLineEdit(nucleo.parametro().GetIdEstoqueAcabado(), store);
    edtLoja->setObjectName(u"edtLoja"_s);
    (new QHBoxLayout(store))->addWidget(edtLoja);
    auto* ok = new QPushButton(u"&OK"_s, this);
    auto* imp = new QPushButton(u"&IMP"_s, this);
    auto* sair = new QPushButton(u"&SAIR"_s, this);
    auto* labels = new QPushButton(u"&Etiquetas"_s, this);
    connect(ok, &QPushButton::clicked, this, &TfrmPrecosAlterados::btnOkClick);
    connect(imp, &QPushButton::clicked, this, &TfrmPrecosAlterados::btnPrintClick);
    connect(labels, &QPushButton::clicked, this, &TfrmPrecosAlterados::cmdEtiqClick);
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    auto* top = new QHBoxLayout;
    top->addWidget(period);
    top->addWidget(store);
    for (QPushButton* b : {ok, imp, sair, labels})
        top->addWidget(b);
    grid = stockui::listTable(this, u"grid"_s, {u"Data"_s, u"Descricao"_s, u"Loja"_s, u"Atual"_s, u"Anterior"_s, u"Responsavel"_s});
    grid->installEventFilter(this);
    lblTotal = new QLabel(this);
    lblTotal->setObjectName(u"lblTotal"_s);
    lblTotal->setVisible(showTotal);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid);
    layout->addWidget(lblTotal);
    formkeys::EnterMovesOn(this);
    // Comes last because the listing fills the grid and the total label and moves the focus, so
    // all of them must exist by now.
    btnOkClick();
}

// Yields an invalid QDate when the text isn't a full date; callers that need a real period test
// for that.
QDate TfrmPrecosAlterados::start() const { return QDate::fromString(edtInicio->text(), u"dd/MM/yyyy"_s); }
QDate TfrmPrecosAlterados::end() const { return QDate::fromString(edtFim->text(), u"dd/MM/yyyy"_s); }
int TfrmPrecosAlterados::rowCount() const { return grid->rowCount(); }

// Reads the price changes of the period, fills the grid and the total and keeps the rows for
// printing. An invalid date leaves the previous list untouched.
void TfrmPrecosAlterados::btnOkClick()
{
    if (!start().isValid() || !end().isValid()) {
        prompts::warning(u"Data inválida."_s);
        return;
    }
    prompts::responder().showWait(u"Aguarde..."_s);
    TdtmProduto products(m_nucleo);
    int n = 0;
    // The store text is wrapped in wildcards and so matches as a part: "01" is sent as "%01%", and
    // an empty box as "%%".
    guarded([&] { n = products.OpenPriceChangeList(u'%' + edtLoja->text().trimmed() + u'%', start(), end()); });
    fillGrid(grid, products.qryListaPrecosAlterados(),
             {{u"Data"_s, [](const QVariant& v) { return db::toDateTime(v).toString(u"dd/MM/yyyy hh:mm"_s); }},
              {u"Descricao"_s, text}, {u"Codloj"_s, text}, {u"PrecoVenda"_s, cents}, {u"PrecoVendaAnterior"_s, cents},
              {u"Responsavel"_s, text}});
    // products lives only for this call, so the rows are copied to m_rows; btnPrintClick works
    // from them without querying again.
    m_rows = products.qryListaPrecosAlterados();
    lblTotal->setText(u"Total: "_s + Money::fromUnits(n).format(u"###,###,##0"));
    edtInicio->setFocus();
    prompts::responder().closeWait();
}

// Outputs the rows last listed. 0 writes the text file only, 1 also offers to print it, 2 makes a
// spreadsheet and 3, the default without a menu, the preview. Other answers produce nothing.
void TfrmPrecosAlterados::btnPrintClick()
{
    const int kind = askPrintType ? askPrintType() : 3;
    const QString period = u"PERIODO: "_s + edtInicio->text() + u" A "_s + edtFim->text();
    if (kind == 0 || kind == 1) {
        lastFile = tempFile(u"PRECOSALTERADOS.TXT"_s);
        // The kind test comes after the writing, so 0 still produces the file and merely skips the
        // question.
        if (guarded([&] { stockprint::WriteChangedPricesText(lastFile, m_rows, period, QDateTime::currentDateTime()); }) && kind == 1)
            textprint::TextPrinter::instance().AskAndSend(u"Deseja Imprimir Relatório Agora?"_s, windowTitle(), lastFile,
                                                          textprint::Settings::instance().printerPath, report::ExistingFile::Replace);
    } else if (kind == 2) {
        lastFile = tempFile(u"PRECOSALTERADOS.XLSX"_s);
        if (guarded([&] {
                sheets::WriteSheet(lastFile, {u"LISTA DE PREÇOS ALTERADOS - PERÍODO: "_s + edtInicio->text() + u" A "_s + edtFim->text()},
                                   sheets::AllFields(m_rows, {u"PrecoVenda"_s, u"PrecoVendaAnterior"_s}), m_rows);
            }))
            QDesktopServices::openUrl(QUrl::fromLocalFile(lastFile));
    } else if (kind == 3) {
        // on the printer chosen, with the copies of the print setup
        QString printer;
        pickers::SelectPrinter(this, &printer);
        reportui::ReportPreview preview(stockprint::ChangedPrices(m_rows, period, QDateTime::currentDateTime()), this);
        preview.setObjectName(u"TfrmRelPrecosAlterados"_s);
        preview.setPrinterName(printer);
        // At least one copy is requested: a setting of 0 becomes 1, while 3 stays 3.
        preview.setCopies(std::max(1, PrintChoice::instance().copies));
        // Shown through the replaceable shower instead of calling exec() directly, so whoever sets
        // it decides how the preview appears.
        pickers::shower()(preview);
    }
    edtInicio->setFocus();
}

// Queries the labels of the changed prices directly from the boxes, apart from the rows in the
// grid, and hands them to openLabels if one is attached.
void TfrmPrecosAlterados::cmdEtiqClick()
{
    TdtmProduto products(m_nucleo);
    products.OpenChangedPriceLabels(start(), end(), u'%' + edtLoja->text().trimmed() + u'%');
    if (openLabels)
        openLabels(this, u"00"_s + edtLoja->text().trimmed(), products.qryEtiquetaPrecosAlterados());
}

// Gives Escape two meanings by place and stops Enter on a reversed period.
bool TfrmPrecosAlterados::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Escape && (watched == edtInicio || watched == edtFim)) {
            reject();
            return true;
        }
        if (k->key() == Qt::Key_Escape && watched == grid) {
            // In the grid Escape reads the list again where QDialog would close. With valid dates
            // the focus then lands on the start date, so a second Escape closes the window.
            btnOkClick();
            return true;
        }
        // Only a readable but reversed period is refused; equal dates pass as a single day.
        // Consuming the key keeps the focus from moving on after it was sent back to the start
        // date.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && watched == edtFim && start().isValid() && end().isValid()
            && end() < start()) {
            prompts::warning(u"PERÍODO INVÁLIDO!!!\r\n\r\nDATA INICAL MAIOR QUE A DATA FINAL\r\nPOR FAVOR AJUSTE A MESMA."_s);
            edtInicio->setFocus();
            edtInicio->selectAll();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
