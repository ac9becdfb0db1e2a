/*
 * Turns the text of a search window into query parameters, then carries the picked row back to the
 * opener. A search goes through parameters() into m_produto, and the row list held there is the
 * one that the choosing, display and label methods index into. Choosing writes the shared
 * SearchResult first; outside the back office profile most paths then go on through handOver to
 * the sale screen in use. A row number has meaning only until the next search replaces the list.
 */
#include "backoffice/stock/products/ProductSearch.h"

#include "backoffice/general/ProgramValues.h"
#include "backoffice/stock/products/TdmProdutos.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"
#include "core/TextInput.h"

#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace productsearch {

namespace {

// The back office's sale screen: a search made there keeps its result in
// the program-wide values and hands nothing on.
class BackOfficeSaleScreen : public SaleScreen {
public:
    void setCodeField(const QString& code) override { m_code = code; }
    QString codeField() const override { return m_code; }
    void ChecaCodigo(const QString&, const QString&, Money) override {}

private:
    QString m_code;
};

// Returns a reference to the pointer so that installSaleScreen can assign through it. Nothing here
// deletes the screen: whoever installs one keeps ownership and must install nullptr or another
// screen before destroying it.
SaleScreen*& installed()
{
    static SaleScreen* screen = nullptr;
    return screen;
}

Money moneyOf(const QSqlRecord& r, const QString& field)
{
    return Money::fromDb(r.value(field));
}

} // namespace

SearchResult& SearchResult::instance()
{
    static SearchResult r;
    return r;
}

SaleScreen::~SaleScreen() = default;
void SaleScreen::showProducts(const QList<QSqlRecord>&) {}
QSqlRecord SaleScreen::currentWorkLine() const
{
    return QSqlRecord();
}
bool SaleScreen::ChoosePriceTableForLine(const QString&)
{
    return false;
}

// The choice is made again at each call, so a newly installed screen takes effect at once. A
// reference kept by a caller would go on pointing to the earlier screen.
SaleScreen& saleScreen()
{
    static BackOfficeSaleScreen backOffice;
    return installed() ? *installed() : backOffice;
}

void installSaleScreen(SaleScreen* screen)
{
    installed() = screen;
}

Settings Settings::fromProgram(TNucleo& nucleo)
{
    Settings s;
    const ProgramValues& pv = ProgramValues::instance();
    const GeneralSettings& gs = GeneralSettings::instance();
    // An empty system name leaves the default profile "WJX", which makes backOffice() true.
    if (!pv.systemName.isEmpty())
        s.profile = pv.systemName;
    s.operationMode = pv.openingMode;
    s.productMode = gs.product;
    s.segmentMode = gs.segment;
    s.showBarcode = gs.reportProductCode != 0;
    Tparametro& p = nucleo.parametro();
    s.store = p.GetIdEstoqueAcabado();
    s.descriptionFromStart = p.GetGeralPesquisarProdutoDescricaoInicial();
    s.wholesale = p.GetAtivaAtacado();
    s.closeAfterPart = p.GetGeralFecharPesquisaProduto();
    return s;
}

bool isNumeric(const QString& text)
{
    return Money::parse(text).has_value();
}

// Parameters that a member does not set here keep the defaults of ProductSearch; the store and the
// two modes are set for each member.
TdtmProduto::ProductSearch parameters(Member member, const Fields& f, const Settings& s)
{
    // With descriptionFromStart off, "cam" becomes "%cam%" and matches anywhere; with it on,
    // "cam%" matches only at the start. Despite the setting's name, the prefix applies to each
    // field that goes through starting(), brand and reference included. An empty field is reduced
    // to its wildcards.
    const QString prefix = s.descriptionFromStart ? QString() : u"%"_s;
    // the text typed, its wildcards kept and a backslash a character of it
    auto starting = [&](const QString& text) { return prefix + db::likeTyped(text.trimmed()) + u'%'; };
    TdtmProduto::ProductSearch p;
    p.Loja = s.store;
    p.Tipo = s.productMode;
    p.Segmento = s.segmentMode;
    const QString price = f.price.trimmed();
    switch (member) {
    case Member::Detailed:
    case Member::Partial:
        p.L = starting(f.product);
        p.C = starting(f.reference);
        p.T = starting(f.sector);
        p.M = starting(f.brand);
        p.CP = starting(f.department);
        p.Pv = f.code.trimmed();
        // A price that does not parse counts as a zero amount, just like an empty one, so a bad
        // entry has to be caught with priceIsValid before the search.
        p.PrecoVenda = price.isEmpty() ? Money() : Money::parse(price).value_or(Money());
        if (member == Member::Detailed) {
            p.Cor = starting(f.colour);
            p.Tam = starting(f.size);
            p.Negativos = f.negatives ? 1 : 0;
            p.Zerados = f.zeroed ? 1 : 0;
            p.Positivos = f.positives ? 1 : 0;
        } else {
            // The partial search ignores the colour, size and three stock flags in Fields; colour
            // and size accept any text.
            p.Cor = u"%"_s;
            p.Tam = u"%"_s;
        }
        break;
    case Member::Quick: {
        // one field: a number is a code, any other text a description
        const QString text = f.code.trimmed();
        // "789" is sent as the code in Pv, while "camisa" goes to L with wildcards. A description
        // made only of digits is therefore looked up as a code.
        if (isNumeric(text)) {
            p.Pv = text;
        } else {
            p.L = starting(text);
        }
        break;
    }
    case Member::Parts:
        p.L = starting(f.product);
        p.C = starting(f.reference);
        p.Pv = f.code.trimmed();
        break;
    }
    return p;
}

QString SearchRules::NotFoundText()
{
    return u"PRODUTO NÃO CADASTRADO"_s;
}

QString SearchRules::InvalidPriceText()
{
    return u"VALOR NUMÉRICO INVÁLIDO"_s;
}

QString SearchRules::InvalidQuantityText()
{
    return u"VOCÊ PRECISA INFORMAR UMA QUANTIDADE VÁLIDA"_s;
}

QString SearchRules::PriceMask()
{
    return u"R$ ###,##0.00"_s;
}

SearchRules::SearchRules(Member member, TNucleo& nucleo, TdtmProduto& produto, TdmProdutos& produtos, Settings settings,
                         SearchResult& result)
    : m_member(member), m_nucleo(nucleo), m_produto(produto), m_produtos(produtos), m_settings(std::move(settings)),
      m_result(result)
{
}

bool SearchRules::priceIsValid(const QString& text)
{
    return text.trimmed().isEmpty() || isNumeric(text);
}

int SearchRules::search(const Fields& f)
{
    prompts::responder().showWait(u"Aguarde, pesquisando..."_s);
    // The guard closes the wait message on each way out, including an exception thrown by the
    // query.
    const auto done = qScopeGuard([] { prompts::responder().closeWait(); });
    m_produto.OpenProductSearch(parameters(m_member, f, m_settings));
    // Comes before the empty check so that the sale screen also receives an empty list and does
    // not go on showing the previous rows.
    if (!m_settings.backOffice())
        saleScreen().showProducts(m_produto.qrProduto());
    const QList<QSqlRecord>& found = m_produto.qrProduto();
    if (found.isEmpty())
        return -1;
    // The remembered product is matched by Codprd; if it is not among the new rows, the first row
    // is shown. It is forgotten after one search that finds rows, matched or not, but a search
    // that finds nothing returns earlier and keeps it for the next.
    int target = 0;
    if (!m_remembered.isEmpty()) {
        for (int i = 0; i < found.size(); ++i)
            if (found[i].value(u"Codprd"_s).toString() == m_remembered) {
                target = i;
                break;
            }
        m_remembered.clear();
    }
    return target;
}

const QList<QSqlRecord>& SearchRules::rows() const
{
    return m_produto.qrProduto();
}

// Out of range gives nullptr, so the -1 of an empty search counts as no row for the callers. The
// pointer goes into the product module's list and must not be kept across a search.
const QSqlRecord* SearchRules::row(int r) const
{
    const QList<QSqlRecord>& rs = rows();
    return r >= 0 && r < rs.size() ? &rs[r] : nullptr;
}

QString SearchRules::shownCode(int r) const
{
    const QSqlRecord* x = row(r);
    if (!x)
        return QString();
    return x->value(m_settings.showBarcode ? u"Codprd"_s : u"Cod_produto"_s).toString();
}

bool SearchRules::zeroPrice(int r) const
{
    const QSqlRecord* x = row(r);
    return x && moneyOf(*x, u"PrecoVenda"_s).isZero();
}

// Opened by the sale screen (mode 2) at the till, a double click enters the line and empties the
// field, while Enter only leaves the code in the field for the operator. In other modes callAtTill
// and quantity have no effect and fieldOtherwise alone decides.
void SearchRules::handOver(const QString& code, Money quantity, bool callAtTill, bool fieldOtherwise)
{
    SaleScreen& screen = saleScreen();
    const QString operation = m_produtos.SaleOperationType();
    if (m_settings.operationMode == 2) {
        // The field is filled before ChecaCodigo, so codeField() already gives the code while the
        // line is being entered; it is emptied afterwards for the next product.
        screen.setCodeField(code);
        if (!code.isEmpty() && (callAtTill || !m_settings.till())) {
            screen.ChecaCodigo(code, operation, quantity);
            screen.setCodeField(QString());
        }
    } else if (fieldOtherwise) {
        screen.setCodeField(code);
    }
}

bool SearchRules::chooseByEnter(int r)
{
    const QSqlRecord* x = row(r);
    if (!x)
        return false;
    m_result.entryFlags = {false, true, true};
    // In the partial search without wholesale the price kind is left alone, so one set earlier by
    // chooseWithPriceKind stays in force.
    if (m_member != Member::Partial || m_settings.wholesale)
        m_result.priceKind = u"VAREJO"_s;
    m_result.stock = moneyOf(*x, u"Atual"_s);
    if (m_settings.backOffice()) {
        m_result.code = x->value(u"Codprd"_s).toString();
        return true;
    }
    // The opener asked only for the bar code, so the sale screen is not touched.
    if (m_member == Member::Detailed && m_result.returnsBarcode) {
        m_result.code = x->value(u"Codprd"_s).toString();
        return true;
    }
    // The detailed search hands over the internal code here, the others the bar code.
    m_result.code = x->value(m_member == Member::Detailed ? u"Cod_produto"_s : u"Codprd"_s).toString();
    handOver(m_result.code, Money(), false, m_settings.till());
    return true;
}

// Unlike Enter, this takes Codprd in each member and leaves the price kind and entry flags as they
// were. With fieldOtherwise false, a sale screen not in mode 2 gets nothing and the code stays in
// m_result.
bool SearchRules::chooseByDoubleClick(int r)
{
    const QSqlRecord* x = row(r);
    if (!x)
        return false;
    m_result.code = x->value(u"Codprd"_s).toString();
    if (m_settings.backOffice()) {
        if (m_member == Member::Detailed)
            m_result.stock = moneyOf(*x, u"Atual"_s);
        return true;
    }
    handOver(m_result.code, Money(), true, false);
    return true;
}

bool SearchRules::keyAcceptsPriceKind() const
{
    if (m_member == Member::Partial)
        return true;
    return m_member == Member::Detailed && !m_settings.backOffice();
}

bool SearchRules::chooseWithPriceKind(int r, bool wholesale)
{
    const QSqlRecord* x = row(r);
    if (!x || !keyAcceptsPriceKind())
        return false;
    m_result.code = x->value(u"Codprd"_s).toString();
    m_result.priceKind = wholesale ? u"ATACADO"_s : u"VAREJO"_s;
    // The second flag is false here, where Enter sets it to true.
    m_result.entryFlags = {false, false, true};
    if (!m_settings.backOffice())
        handOver(m_result.code, Money(), false, m_settings.till());
    return true;
}

// The quantity is checked before the row, so bad text gives nullopt even when no row is current.
// The quantity travels only with ChecaCodigo; where handOver fills just the code field, it is not
// passed on.
std::optional<bool> SearchRules::chooseWithQuantity(int r, const QString& quantity)
{
    const std::optional<Money> q = Money::parse(quantity.trimmed());
    if (!q)
        return std::nullopt;
    const QSqlRecord* x = row(r);
    if (!x)
        return false;
    m_result.code = x->value(u"Codprd"_s).toString();
    if (!m_settings.backOffice())
        handOver(m_result.code, *q, false, m_settings.till() || m_settings.profile == u"ATENDIMENTO"_s);
    return m_settings.closeAfterPart;
}

// Only the code is cleared; stock, price kind and flags keep their last values, so an opener must
// test the code first.
void SearchRules::cancel()
{
    m_result.code.clear();
}

// Without a current row, the code chosen earlier is kept and returned.
QString SearchRules::keepCode(int r)
{
    if (const QSqlRecord* x = row(r))
        m_result.code = x->value(u"Codprd"_s).toString();
    return m_result.code;
}

bool SearchRules::labelMode() const
{
    return m_settings.backOffice() && m_settings.operationMode == 3;
}

QList<LabelItem> SearchRules::labelItems() const
{
    QList<LabelItem> out;
    if (!labelMode())
        return out;
    for (const QSqlRecord& r : rows()) {
        const QString code = r.value(u"Codprd"_s).toString();
        if (m_member == Member::Detailed) {
            // A row with 3 available is added with quantity 3; one with 0 or less is skipped. The
            // other members add each row with its Atual, even when that is zero.
            const Money available = moneyOf(r, u"Disponivel"_s);
            if (available.isPositive())
                out.append({code, available});
        } else {
            out.append({code, moneyOf(r, u"Atual"_s)});
        }
    }
    return out;
}

bool SearchRules::addressKeyWorks() const
{
    return m_member != Member::Quick && (m_settings.backOffice() || m_settings.profile == u"ATENDIMENTO"_s);
}

void SearchRules::rememberProduct(int r)
{
    if (const QSqlRecord* x = row(r))
        m_remembered = x->value(u"Codprd"_s).toString();
}

// Enter works in two steps: the first searches and returns false, the second finds a product on
// display and chooses row 0. NotFoundText() is compared because quickDisplay puts it in the same
// description box after an empty search.
bool SearchRules::quickEnter(const QString& text, const QString& shownDescription)
{
    if (!shownDescription.isEmpty() && shownDescription != NotFoundText() && !rows().isEmpty()) {
        chooseByEnter(0);
        return true;
    }
    if (!text.trimmed().isEmpty()) {
        Fields f;
        f.code = text;
        search(f);
    }
    return false;
}

QuickDisplay SearchRules::quickDisplay() const
{
    const QSqlRecord* x = row(0);
    if (!x)
        return {NotFoundText(), u"R$ "_s + Money().format(u"###,##0.00"), QString(), QString(), QString()};
    return {x->value(u"Produto"_s).toString(), u"R$ "_s + moneyOf(*x, u"PrecoVenda"_s).format(u"###,##0.00"),
            x->value(u"Descri"_s).toString(), x->value(u"nomseg"_s).toString(),
            moneyOf(*x, u"Disponivel"_s).format(TNucleo::BuildNumberMask(m_nucleo.parametro().GetCasaDecimal(), true))};
}

// The specification that partDetails reads is the one loaded here, so this must run first for the
// same row.
void SearchRules::moveTo(int r)
{
    if (row(r))
        m_produto.qrProdutoAfterScroll(r);
}

PartDetails SearchRules::partDetails(int r) const
{
    PartDetails d;
    const QSqlRecord* x = row(r);
    if (!x)
        return d;
    d.price = u"R$ "_s + moneyOf(*x, u"Prcven"_s).format(u"###,##0.00");
    d.department = x->value(u"nomseg"_s).toString();
    d.available = moneyOf(*x, u"Disponivel"_s).format(TNucleo::BuildNumberMask(m_nucleo.parametro().GetCasaDecimal(), true));
    d.location = x->value(u"Endereco"_s).toString();
    const QList<QSqlRecord>& spec = m_produto.qryEspecifica();
    // The specification belongs to the row last moved to. Comparing the line codes leaves
    // application and picture empty rather than showing those of another line.
    if (!spec.isEmpty() && spec.first().value(u"codlin"_s).toString() == x->value(u"Codlin"_s).toString()) {
        d.application = spec.first().value(u"aplicacao"_s).toString();
        d.picturePath = spec.first().value(u"caminhoFoto"_s).toString();
    }
    return d;
}

int SetModelStockAddress(TNucleo& nucleo, const QString& model, const QString& address)
{
    // the column's width by the catalogue (200 where none is installed)
    const int width = textinput::columnWidth(u"Estoq"_s, u"Endereco"_s) > 0 ? textinput::columnWidth(u"Estoq"_s, u"Endereco"_s) : 200;
    // Checked before the update, so an address that is too long changes no row.
    if (textinput::length(address) > width)
        throw ProductError(textinput::tooLongText(u"ENDEREÇO"_s, width, textinput::length(address)));
    return db::execAffected(nucleo.conexao().GetAdoConnection(),
                            u"UPDATE Estoq SET Endereco = ? WHERE Codprd IN (SELECT Codprd FROM Prodto WHERE CodMod = ?)"_s,
                            {address, model});
}

} // namespace productsearch
