/*
 * Collects a whole grade of sizes for one model and hands it to the catalogue in a single call.
 * addEdit builds the named edits and hooks them to the event filter, which turns focus loss into
 * the price and NCM handlers and key presses into moving on, lock toggling, closing or saving.
 * SetModel has to run before the dialog is shown, because showEvent uses its values for the NCM
 * and to position the model list. The price handlers derive margin and sale price from each other,
 * the NCM handler fills and locks the fiscal fields, and CSOSNKeyPress gathers the fields into a
 * WholeGrade for RegisterWholeGrade.
 */
#include "clothing/ui/TfrmCadastrarVariosTamanhos.h"

#include "backoffice/stock/PriceFormation.h"
#include "backoffice/stock/ProductError.h"
#include "backoffice/stock/TdtmProduto.h"
#include "backoffice/stock/ui/TFrmInfPrecos.h"
#include "clothing/ClothingCatalogue.h"
#include "clothing/TDmProd.h"
#include "core/Money.h"
#include "core/access/LoginSession.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tmsn.h"
#include "core/Tparametro.h"
#include "core/ui/ScreenFit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Shared by checkPrice and edVendaExit, which each test for a price that is not above zero.
const QString kBelowAllowed = u"ATENÇÃO\r\n\r\nVALOR ABAIXO DO PERMITIDO. POR FAVOR CORRIGA O MESMO\r\n\r\nEM CASO DE DÚVIDA CONTATE SUPORTE TÉCNICO."_s;
// The comparison in checkPrice is strict, so exactly 789000000 units still passes without the
// warning.
const Money kLargest = Money::fromUnits(789000000);

// Text that does not parse comes back as zero, so a caller that must tell bad input from a real
// zero has to try Money::parse itself, as checkPrice does.
Money valueOf(const QLineEdit* e) { return Money::parseOr(e->text().trimmed(), Money()); }
QString twoDecimals(Money m) { return m.format(u"##0.00"); }

} // namespace

TfrmCadastrarVariosTamanhos::TfrmCadastrarVariosTamanhos(TNucleo& nucleo, ClothingCatalogue& catalogue, TdtmProduto& produto,
                                                         TDmProd& dmProd, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_catalogue(catalogue), m_produto(produto), m_dmProd(dmProd)
{
    setObjectName(u"frmCadastrarVariosTamanhos"_s);
    setWindowTitle(u"WJX QUORVEL"_s);
    // The dialog object outlives its closing, so the caller can still read created() and show it
    // again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* v = new QVBoxLayout(this);
    auto* title = new QLabel(u"CADASTRAR GRADE"_s, this);
    QFont f = title->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    title->setFont(f);
    v->addWidget(title);

    auto* sizes = new QGroupBox(u"Tamanhos"_s, this);
    auto* sg = new QGridLayout(sizes);
    // Two blocks of ten columns, each a caption row above an edit row. For i = 12 the name is
    // edTam13, its caption sits in row 2, column 2, and the edit in row 3, column 2.
    for (int i = 0; i < 20; ++i) {
        const QString n = QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        sg->addWidget(new QLabel(n, sizes), (i / 10) * 2, i % 10);
        QLineEdit* e = addEdit(u"edTam"_s + n, 40);
        // addEdit parents the edit to the dialog; moving it into the group box leaves the
        // installed event filter and its place in m_order as they were.
        e->setParent(sizes);
        sg->addWidget(e, (i / 10) * 2 + 1, i % 10);
        m_sizes << e;
    }
    v->addWidget(sizes);

    auto* prices = new QGroupBox(u"Preços"_s, this);
    auto* pg = new QGridLayout(prices);
    // The list order is also the Enter order: the last size leads to edCompra, and the margin
    // button is skipped because it is not in m_order.
    const QList<QPair<QString, QString>> priceFields{{u"edCompra"_s, u"Compra"_s}, {u"edMargem"_s, u"Margem"_s},
                                                     {u"edVenda"_s, u"Venda"_s},   {u"DescMax"_s, u"Desc.Max."_s},
                                                     {u"edAtacado"_s, u"Atacado"_s}};
    // Counted apart from the list position because the button takes a column of its own after
    // Margem: Compra 0, Margem 1, button 2, Venda 3, Desc.Max 4, Atacado 5.
    int col = 0;
    for (const auto& [name, caption] : priceFields) {
        pg->addWidget(new QLabel(caption, prices), 0, col);
        QLineEdit* e = addEdit(name, 40);
        e->setParent(prices);
        pg->addWidget(e, 1, col++);
        if (name == u"edMargem"_s) {
            sbMargem = new QToolButton(prices);
            sbMargem->setObjectName(u"sbMargem"_s);
            sbMargem->setText(u"..."_s);
            connect(sbMargem, &QToolButton::clicked, this, &TfrmCadastrarVariosTamanhos::sbMargemClick);
            pg->addWidget(sbMargem, 1, col++);
        }
    }
    v->addWidget(prices);

    auto* fiscal = new QGroupBox(u"Fiscal"_s, this);
    auto* fg = new QGridLayout(fiscal);
    // The number is the maximum text length. CSOSN has to stay last, since Enter there saves
    // instead of moving on. With eight fields to a row, CSTIpi at index 8 opens the second block,
    // caption in row 2 and edit in row 3, which leaves row 4 for the check boxes.
    const QList<std::tuple<QString, QString, int>> fiscalFields{
        {u"NCM"_s, u"NCM"_s, 8},           {u"CEST"_s, u"CEST"_s, 7},       {u"Localizacao"_s, u"LOCALIZAÇÃO"_s, 20},
        {u"CSTOrigem"_s, u"Origem"_s, 1},  {u"CSTIcms"_s, u"CST"_s, 2},     {u"Icms"_s, u"Icms"_s, 40},
        {u"edtRedbase"_s, u"BC(%)"_s, 6},  {u"II"_s, u"II"_s, 40},          {u"CSTIpi"_s, u"CST"_s, 2},
        {u"IPI"_s, u"IPI"_s, 40},          {u"CSTPis"_s, u"CST"_s, 2},      {u"Pis"_s, u"PIS"_s, 40},
        {u"CSTCofins"_s, u"CST"_s, 2},     {u"Cofins"_s, u"COFINS"_s, 40},  {u"CSOSN"_s, u"CSOSN"_s, 4}};
    int i = 0;
    for (const auto& [name, caption, limit] : fiscalFields) {
        fg->addWidget(new QLabel(caption, fiscal), (i / 8) * 2, i % 8);
        QLineEdit* e = addEdit(name, limit);
        e->setParent(fiscal);
        fg->addWidget(e, (i / 8) * 2 + 1, i % 8);
        ++i;
    }
    // Has to follow the loop above, because field() finds only edits that already exist. NCM,
    // CEST, Localizacao and edtRedbase are left out and so stay editable while the others are
    // locked.
    for (const QString& n : {u"CSTOrigem"_s, u"CSTIcms"_s, u"CSTIpi"_s, u"CSTPis"_s, u"CSTCofins"_s, u"CSOSN"_s, u"II"_s, u"Icms"_s,
                             u"IPI"_s, u"Pis"_s, u"Cofins"_s})
        m_fiscal << field(n);
    cbFracionado = new QCheckBox(u"Fracionado"_s, fiscal);
    cbFracionado->setObjectName(u"cbFracionado"_s);
    cbServico = new QCheckBox(u"Preço Variável"_s, fiscal);
    cbServico->setObjectName(u"cbServico"_s);
    cbPromocao = new QCheckBox(u"Promoção"_s, fiscal);
    cbPromocao->setObjectName(u"cbPromocao"_s);
    fg->addWidget(cbFracionado, 4, 0, 1, 2);
    fg->addWidget(cbServico, 4, 2, 1, 2);
    fg->addWidget(cbPromocao, 4, 4, 1, 2);
    fg->addWidget(new QLabel(u"F2 - Editar"_s, fiscal), 4, 6, 1, 2);
    v->addWidget(fiscal);
    resize(900, 420);
    screenfit::fitToScreen(this);
}

// Each call appends to m_order, so the order of calls fixes the Enter order. The object name is
// the key by which field() and eventFilter later recognise the edit, so it must be unique.
QLineEdit* TfrmCadastrarVariosTamanhos::addEdit(const QString& name, int maxLength)
{
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    e->installEventFilter(this);
    m_order << e;
    return e;
}

// Searches by exact object name and gives null for an unknown one. The handlers here use the
// result without a check, so renaming an edit means changing each lookup of it too.
QLineEdit* TfrmCadastrarVariosTamanhos::field(const QString& name) const
{
    for (QLineEdit* e : m_order)
        if (e->objectName() == name)
            return e;
    return nullptr;
}

// Only stores the values; the widgets and the model list follow at the next showEvent.
void TfrmCadastrarVariosTamanhos::SetModel(const QString& line, const QString& reference, const QString& colour, const QString& lineNcm)
{
    m_line = line;
    m_reference = reference;
    m_colour = colour;
    m_lineNcm = lineNcm;
}

// Puts the edits back to their starting values at each showing, so nothing typed for one model is
// carried over to the next.
void TfrmCadastrarVariosTamanhos::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // This is the same shared instance that sbMargemClick lets the user change, so prices formed
    // there are the starting values here.
    const PriceFormationValues& pf = PriceFormationValues::instance();
    for (QLineEdit* s : m_sizes)
        s->clear();
    field(u"edCompra"_s)->setText(twoDecimals(pf.purchasePrice));
    field(u"edMargem"_s)->setText(twoDecimals(pf.markup));
    field(u"edVenda"_s)->setText(twoDecimals(pf.salePrice));
    field(u"DescMax"_s)->setText(twoDecimals(Money()));
    field(u"edAtacado"_s)->setText(twoDecimals(Money()));
    field(u"NCM"_s)->setText(m_lineNcm);
    field(u"CEST"_s)->clear();
    field(u"Localizacao"_s)->clear();
    field(u"CSTOrigem"_s)->setText(u"0"_s);
    for (const QString& n : {u"CSTIcms"_s, u"CSTIpi"_s, u"CSTPis"_s, u"CSTCofins"_s})
        field(n)->setText(u"00"_s);
    field(u"Icms"_s)->setText(twoDecimals(pf.icms));
    field(u"edtRedbase"_s)->setText(twoDecimals(Money::fromUnits(100)));
    field(u"II"_s)->setText(twoDecimals(Money()));
    field(u"IPI"_s)->setText(twoDecimals(pf.ipi));
    field(u"Pis"_s)->setText(twoDecimals(pf.pis));
    field(u"Cofins"_s)->setText(twoDecimals(pf.cofins));
    field(u"CSOSN"_s)->clear();
    // Lifts a lock that an NCM lookup may have left from an earlier showing.
    SetFiscalFieldsReadOnly(false);
    m_sizes.first()->setFocus();
    // the register's model list goes back to the model
    m_catalogue.OpenLineModelsAt(m_line, m_reference, m_colour);
}

// One field can answer for the group because SetFiscalFieldsReadOnly switches them all together.
bool TfrmCadastrarVariosTamanhos::fiscalLocked() const
{
    return m_fiscal.first()->isReadOnly();
}

// Read-only stops typing but not setText, so the NCM defaults can still be written to locked
// fields; the fields also keep taking focus, which lets F2 reach them to unlock.
void TfrmCadastrarVariosTamanhos::SetFiscalFieldsReadOnly(bool locked)
{
    for (QLineEdit* e : m_fiscal)
        e->setReadOnly(locked);
}

// The cast pointer is only compared with the list entries. Nothing happens for an object outside
// the list or for the last edit.
void TfrmCadastrarVariosTamanhos::focusNext(QObject* from)
{
    const int at = m_order.indexOf(static_cast<QLineEdit*>(from));
    if (at >= 0 && at + 1 < m_order.size())
        m_order[at + 1]->setFocus();
}

// Returning true consumes the event, while false lets the edit handle it as usual. Objects that
// are not in m_order go to the base class.
bool TfrmCadastrarVariosTamanhos::eventFilter(QObject* watched, QEvent* e)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit || !m_order.contains(edit))
        return QDialog::eventFilter(watched, e);
    const QString name = edit->objectName();
    if (e->type() == QEvent::FocusOut) {
        if (name == u"edCompra"_s)
            edCompraExit();
        else if (name == u"edVenda"_s || name == u"DescMax"_s)
            edVendaExit();
        else if (name == u"edAtacado"_s)
            edAtacadoExit();
        else if (name == u"edMargem"_s)
            edMargemExit();
        else if (name == u"NCM"_s)
            NCMExit();
        // The handlers' results are not used here; the edit still needs the event for its own
        // focus-out work.
        return false;
    }
    if (e->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(e)->key();
    // Enter is consumed in every edit, so it does not travel on to QDialog's own key handling.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (name == u"CSOSN"_s)
            CSOSNKeyPress();
        else
            focusNext(edit);
        return true;
    }
    // edtRedbase accepts F2 as well, although it is not in m_fiscal and its own read-only state
    // never changes.
    const bool fiscal = m_fiscal.contains(edit) || name == u"edtRedbase"_s;
    if (key == Qt::Key_F2 && fiscal) {
        SetFiscalFieldsReadOnly(!fiscalLocked());
        return true;
    }
    // QDialog would close on Esc by itself, so the key is consumed in the quiet fields too, where
    // it then does nothing.
    if (key == Qt::Key_Escape) {
        static const QStringList quiet{u"edVenda"_s, u"DescMax"_s, u"edAtacado"_s, u"Localizacao"_s, u"CSOSN"_s};
        if (!quiet.contains(name))
            reject();
        return true;
    }
    return false;
}

// Rewrites the edit with two decimals once its text parses, so an empty box turns into a formatted
// zero. The false result for unreadable text lets edVendaExit leave the margin untouched.
bool TfrmCadastrarVariosTamanhos::checkPrice(QLineEdit* e, bool refuseZero)
{
    const QString text = e->text().trimmed();
    if (!text.isEmpty() && !Money::parse(text)) {
        prompts::warning(u"VALOR NÚMERICO INVÁLIDO"_s, Tmsn::defaultCaption());
        e->setFocus();
        return false;
    }
    const Money v = valueOf(e);
    if (v > kLargest) {
        prompts::warning(u"VALOR INFORMADO MUITO GRANDE PARA SER UM VALOR VÁLIDO"_s, Tmsn::defaultCaption());
        e->setFocus();
    }
    e->setText(twoDecimals(v));
    // edVendaExit passes false for refuseZero because it gives the same notice itself; otherwise
    // the user would see it twice.
    if (refuseZero && !(v > Money()))
        prompts::info(kBelowAllowed, Tmsn::defaultCaption());
    return true;
}

bool TfrmCadastrarVariosTamanhos::edCompraExit()
{
    return checkPrice(field(u"edCompra"_s), true);
}

bool TfrmCadastrarVariosTamanhos::edAtacadoExit()
{
    return checkPrice(field(u"edAtacado"_s), true);
}

// The counterpart of edMargemExit: a sale price above zero recalculates the margin over the
// current purchase price, while any other value keeps the margin and shows the notice.
bool TfrmCadastrarVariosTamanhos::edVendaExit()
{
    QLineEdit* sale = field(u"edVenda"_s);
    if (!checkPrice(sale, false))
        return false;
    const Money s = valueOf(sale);
    if (s > Money())
        field(u"edMargem"_s)->setText(twoDecimals(TdtmProduto::MarginOver(valueOf(field(u"edCompra"_s)), s).round2()));
    else
        prompts::info(kBelowAllowed, Tmsn::defaultCaption());
    return true;
}

// Derives the sale price from the margin as a percentage of the purchase price: purchase 50 and
// margin 30 give 50 + 50 * 30 / 100 = 65. An empty margin leaves the sale price alone. Setting the
// text does not run edVendaExit, which reacts to focus loss only.
void TfrmCadastrarVariosTamanhos::edMargemExit()
{
    QLineEdit* margin = field(u"edMargem"_s);
    if (margin->text().trimmed().isEmpty())
        return;
    const Money purchase = valueOf(field(u"edCompra"_s));
    const Money sale = purchase + purchase.mul(valueOf(margin)).div(Money::fromUnits(100));
    field(u"edVenda"_s)->setText(twoDecimals(sale.round2()));
}

// The price dialog works on the shared values, which are copied back to the edits whatever way it
// was closed. Focus ends in edVenda, so leaving that field with a positive price recalculates the
// margin shown.
void TfrmCadastrarVariosTamanhos::sbMargemClick()
{
    PriceFormationValues& pf = PriceFormationValues::instance();
    ShowPriceInformation(m_nucleo, pf, this);
    field(u"edCompra"_s)->setText(twoDecimals(pf.purchasePrice));
    field(u"edVenda"_s)->setText(twoDecimals(pf.salePrice));
    field(u"edMargem"_s)->setText(twoDecimals(pf.markup));
    field(u"edVenda"_s)->selectAll();
    field(u"edVenda"_s)->setFocus();
}

// Fiscal defaults are loaded only for a registered code; otherwise the focus is sent back to the
// NCM.
bool TfrmCadastrarVariosTamanhos::NCMExit()
{
    const QString ncm = field(u"NCM"_s)->text().trimmed();
    if (m_produto.IsNcmRegistered(ncm)) {
        LoadNcmFiscalDefaults(ncm);
        return true;
    }
    m_nucleo.msn().ShowInfo(u"CÓDIGO NCM INVÁLIDO. VOCÊ PRECISA INFORMAR O UM NCM VÁLIDO"_s);
    field(u"NCM"_s)->setFocus();
    return false;
}

// A fiscal record for the NCM fills the fields and locks them. Without one they keep their
// contents and are unlocked for typing by hand.
void TfrmCadastrarVariosTamanhos::LoadNcmFiscalDefaults(const QString& ncm)
{
    prompts::WaitNotice wait{QString()};
    if (m_produto.FindFiscalDataByNcm(ncm) && !m_produto.qry().isEmpty()) {
        const QSqlRecord& r = m_produto.qry().first();
        auto rate = [&](const char* column) { return Money::fromDb(r.value(QLatin1String(column))).format(u"#0.00"); };
        field(u"CSTOrigem"_s)->setText(r.value(u"cstorigem"_s).toString());
        field(u"CSOSN"_s)->setText(r.value(u"csosn"_s).toString());
        field(u"II"_s)->setText(rate("ii"));
        // For example, a stored 060 becomes 60, while a two-character 60 is taken whole.
        const QString cst = r.value(u"csticms"_s).toString();
        // a stored CST with its origin digit keeps only the two of the situation
        field(u"CSTIcms"_s)->setText(cst.size() >= 3 ? cst.mid(1, 2) : cst);
        field(u"Icms"_s)->setText(rate("icms"));
        field(u"CSTIpi"_s)->setText(r.value(u"cstipi"_s).toString());
        field(u"IPI"_s)->setText(rate("ipi"));
        field(u"CSTPis"_s)->setText(r.value(u"cstpis"_s).toString());
        field(u"Pis"_s)->setText(rate("pis"));
        field(u"CSTCofins"_s)->setText(r.value(u"cstcofins"_s).toString());
        field(u"Cofins"_s)->setText(rate("cofins"));
        SetFiscalFieldsReadOnly(true);
    } else {
        SetFiscalFieldsReadOnly(false);
    }
    // Written in both cases, so the CEST of a previously entered NCM does not remain when the new
    // one has none.
    field(u"CEST"_s)->setText(m_produto.HasCestForNcm(ncm) ? m_produto.FindCestForNcm(ncm) : QString());
    // Closed here rather than at the end of the scope, so the notice is gone before the focus is
    // set.
    wait.close();
    field(u"CSTOrigem"_s)->selectAll();
    field(u"CSTOrigem"_s)->setFocus();
}

// Checks come first and the write last: each refusal returns false with the dialog still open and
// the typed values in place.
bool TfrmCadastrarVariosTamanhos::CSOSNKeyPress()
{
    Dataset& lines = m_dmProd.dataset(u"tblinha"_s);
    Dataset& models = m_dmProd.dataset(u"sp_PesqModelo"_s);
    // A negative row means no model is selected; model and reference then stay empty, which the
    // later test on g.model relies on.
    const int at = m_dmProd.currentModel();
    ClothingCatalogue::WholeGrade g;
    g.line = m_line;
    // The brand comes from the line's own row and stays empty when no row carries the code.
    for (int i = 0; i < lines.RecordCount(); ++i)
        if (lines.value(i, u"Codlin"_s).toString() == m_line)
            g.brand = lines.value(i, u"Codmar"_s).toString();
    if (at >= 0) {
        g.model = models.value(at, u"CodMod"_s).toString();
        g.reference = models.value(at, u"Reffab"_s).toString();
    }
    // Blank boxes are passed on too, so the index in g.sizes matches the box: edTam03 is entry 2.
    for (QLineEdit* s : m_sizes)
        g.sizes << s->text();
    g.ncm = field(u"NCM"_s)->text().trimmed();
    g.cest = field(u"CEST"_s)->text().trimmed();
    g.location = field(u"Localizacao"_s)->text().trimmed();
    g.cstOrigin = field(u"CSTOrigem"_s)->text().trimmed();
    g.cstIcms = field(u"CSTIcms"_s)->text().trimmed();
    g.cstIpi = field(u"CSTIpi"_s)->text().trimmed();
    g.cstPis = field(u"CSTPis"_s)->text().trimmed();
    g.cstCofins = field(u"CSTCofins"_s)->text().trimmed();
    g.csosn = field(u"CSOSN"_s)->text().trimmed();
    g.purchasePrice = valueOf(field(u"edCompra"_s));
    g.salePrice = valueOf(field(u"edVenda"_s));
    g.wholesalePrice = valueOf(field(u"edAtacado"_s));
    g.maximumDiscount = valueOf(field(u"DescMax"_s));
    g.baseReduction = valueOf(field(u"edtRedbase"_s));
    g.icms = valueOf(field(u"Icms"_s));
    g.ii = valueOf(field(u"II"_s));
    g.ipi = valueOf(field(u"IPI"_s));
    g.pis = valueOf(field(u"Pis"_s));
    g.cofins = valueOf(field(u"Cofins"_s));
    g.fractional = cbFracionado->isChecked();
    g.variablePrice = cbServico->isChecked();
    g.promotion = cbPromocao->isChecked();
    g.module = login::session().systemName;
    g.user = m_nucleo.GetUserName();
    // An empty text means the catalogue has no objection.
    if (const QString refusal = m_catalogue.WholeGradeRefusal(g); !refusal.isEmpty()) {
        m_nucleo.msn().ShowInfo(refusal);
        field(u"CSOSN"_s)->setFocus();
        return false;
    }
    // The margin is not part of the WholeGrade, so this only brings the display in line with the
    // prices being saved.
    if (!field(u"edVenda"_s)->text().trimmed().isEmpty())
        field(u"edMargem"_s)->setText(twoDecimals(TdtmProduto::MarginOver(g.purchasePrice, g.salePrice).round2()));
    // Joining the sizes tests all boxes at once: the missing model is reported here only if at
    // least one size holds more than blanks.
    if (g.model.isEmpty() && !g.sizes.join(QString()).trimmed().isEmpty()) {
        m_nucleo.msn().ShowInfo(u"SELECIONE O MODELO DA LINHA ANTES DE CADASTRAR A GRADE."_s);
        return false;
    }
    // The notice lives inside the try block, so it is out of scope before the warning is shown. On
    // a ProductError m_created keeps its former value, because the assignment never takes place.
    try {
        // the wait notice while the sizes and their stock rows are written
        prompts::WaitNotice wait{QString()};
        m_created = m_catalogue.RegisterWholeGrade(g);
    } catch (const ProductError& e) {
        prompts::warning(e.message(), Tmsn::defaultCaption());
        return false;
    }
    // Reached only after RegisterWholeGrade has returned, so an accepted dialog means that
    // m_created holds its result.
    accept();
    return true;
}
