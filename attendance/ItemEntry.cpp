/*
 * Takes what is typed or scanned into the code box and turns it into a salesperson, a product
 * search or cart lines. CodeBoxEnter tests the preconditions and hands over to salespersonOrCode,
 * which passes product codes to EnterItemCode; that looks the product up, unpacks scale labels,
 * expands kits and otherwise checks the product and adds it. The lookup leaves its first row in
 * m_product, and the next lookup replaces it. AttendanceState carries the mode, the last code and
 * the last weight between the steps, and its touch flag changes both texts and rules. An existing
 * line is changed by edit, set quantity and post, and the lines are reopened before the totals
 * hook runs.
 */
#include "attendance/ItemEntry.h"

#include "attendance/AttendanceSettings.h"
#include "attendance/AttendanceState.h"
#include "attendance/RowValues.h"
#include "attendance/ProductLoader.h"
#include "attendance/QuoteLines.h"
#include "backoffice/sales/SaleSupport.h"
#include "backoffice/sales/TdtmFiscal.h"
#include "backoffice/stock/CollectorFile.h"
#include "backoffice/sales/TdtmVenda.h"
#include "backoffice/stock/TdtmProduto.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdtmSistema.h"
#include "core/Tmsn.h"
#include "core/Tparametro.h"
#include "core/access/LoginSession.h"
#include "pos/SaleScreenRules.h"
#include "pos/ScaleReading.h"
#include "pos/TillParameters.h"
#include "schema/procedures/Procedures.h"

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace attendance {

using namespace rowvalues;

namespace {

constexpr auto kHalfUp = Money::Rounding::HalfAwayFromZero;


// Only digits count, so a sign, a decimal point or a blank makes the text a search term. An empty
// text is not numeric either.
bool numeric(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (!c.isDigit())
            return false;
    return true;
}

// Expects the non-positive result of a failed reading; a code without its own text falls through
// to the last message, which shows the number.
QString scaleErrorText(double code)
{
    if (code == scale::kOverload)
        return u"Sobrepeso !\r\nTente Nova Leitura."_s;
    if (code == scale::kNegative)
        return u"Peso Negativo !\r\nTente Nova Leitura."_s;
    if (code == scale::kUnstable)
        return u"Peso Instavel ! \r\nTente Nova Leitura."_s;
    if (code == scale::kNoWeight)
        return u"TimeOut !\r\nColoque o produto sobre a Balança!\r\nTente Nova Leitura."_s;
    return u"Erro de Leitura. Verifique a Balança ("_s + QString::number(code) + u")\r\nTente Nova Leitura."_s;
}

} // namespace

ItemEntry::ItemEntry(TNucleo& nucleo, QuoteLines& lines, ProductLoader& loader, TdtmVenda& venda, TdtmProduto& produto,
                     TdtmFiscal& fiscal, AttendanceState& state)
    : m_nucleo(nucleo), m_lines(lines), m_loader(loader), m_venda(venda), m_produto(produto), m_fiscal(fiscal), m_state(state)
{
}

QString ItemEntry::NotFoundText(const QString& code) { return u"Codigo: "_s + code + u" Não Localizado! Tente Novamente"_s; }

QString ItemEntry::ZeroPriceText()
{
    return u"Produto Com Preço de Venda Zerado\r\n \r\nEm Caso de Dúvida Contate o Responsável pelo Cadastro."_s;
}

QString ItemEntry::InactiveText()
{
    return u"Produto Inativo\r\n \r\nO Produto Solicitado está inativado no Cadastro Local.\r\n \r\n"
           "Em Caso de Dúvida Contate o Responsável pelo Cadastro."_s;
}

QString ItemEntry::UnregisteredCodeText(const QString& code)
{
    return u"ATENÇÃO\r\n \r\nCODIGO NÃO CADASTRADO NO SISTEMA.\r\nCODIGO: "_s + code
           + u"\r\n \r\nPOR FAVOR VERIFIQUE O MESMO.\r\n \r\nEM CASO DE DÚVIDA CONTATE O SUPORTE TÉCNICO."_s;
}

QString ItemEntry::TouchUnregisteredCodeText(const QString& code)
{
    return u"WARNING\r\n \r\nCODE NOT REGISTERED IN THE SYSTEM.\r\nCODE:"_s + code
           + u"\r\n \r\nPLEASE CHECK THE SAME.\r\n \r\nIN CASE OF DOUBT CONTACT THE TECHNICAL SUPPORT."_s;
}

// The length matters only as being 10 or not. When PaddedCode yields nothing the code is used as
// it was typed.
QString ItemEntry::FormattedCode(const QString& code, int length, bool zeroFill)
{
    if (!zeroFill)
        return code;
    return SaleScreenRules::PaddedCode(code, length == 10).value_or(code);
}

void ItemEntry::notice(const QString& text, int fontSize)
{
    Tmsn::ShowNoticeDialog(text, fontSize);
}

// The hook is optional, so the class also works with no screen attached.
void ItemEntry::totals()
{
    if (hooks.totalsChanged)
        hooks.totalsChanged();
}

// True means that the entry may go on. CodeBoxEnter asks this at each Enter outside the touch
// attendance, so pending notes stop every entry until they are dealt with.
bool ItemEntry::CheckPendingNfce()
{
    TillParameters tp(m_nucleo);
    // Only checkout mode 0 with the obligation switched on is checked; any other setup goes on
    // without counting.
    if (m_nucleo.parametro().GetModoCheckOut() != 0 || !tp.GetObrigarEnvioNotasValidadas())
        return true;
    const int days = tp.GetDiasPendentes();
    const int count = m_fiscal.CountPendingValidatedNfce(u"00"_s + m_state.store, m_nucleo.parametro().GetCaixa(), 0, days);
    if (count <= 0)
        return true;
    prompts::warning(u"ATENÇÃO !!!\r\n\r\nEXISTE(M) "_s + Money::fromUnits(count).format(u"###,###,##0")
                         + u" NFCe(S) VALIDADA(S) EM AMBIENTE DE PRODUÇÃO E NÃO ENVIADA(S)\r\nA MAIS DE  "_s + QString::number(days)
                         + u" DIAS. POR FAVOR ENVIE-AS ASSIM QUE POSSÍVEL.\r\n\r\nEM CASO DE DÚVIDA CONTATE O RESPONSÁVEL"_s,
                     Tmsn::defaultCaption());
    // Each refused entry is logged with the count and the days, so the log can hold many rows for
    // the same pending notes.
    TdtmSistema(m_nucleo).WriteSystemLog(u"ATENDIMENTO"_s, m_nucleo.GetUserName(),
                                         u"Aviso no Obrigar Envio Notas Validadas com "_s + QString::number(count)
                                             + u" NFCe(s) validadas e não enviadas a mais de  "_s + QString::number(days)
                                             + u" dia(s)."_s);
    return false;
}

QString ItemEntry::TouchNotFoundText(const QString& code) { return u"Bar Code: "_s + code + u" Not Found! Try Again"_s; }

QString ItemEntry::TouchInactiveText()
{
    return u"Inactive Product\r\n\r\nThe Requested Product is inactivated at the Local Register.\r\n\r\n"
           "In Case of Doubt Contact the Registrant."_s;
}

QString ItemEntry::TouchNoSalespersonText()
{
    return u"Salesman Not Registered. You Need to Inform a Correct Salesman Code Before Registering any Item."_s;
}

QString ItemEntry::TouchStockShortageText(const QString& available)
{
    return u"WARNING\r\n \r\nQuantity Requested Above Amount Available.\r\nQuantity Available in Stock:"_s + available
           + u"\r\n \r\nReset to Requested Quantity or Exclude \r\nThis product of the Budget.\r\n \r\n"
             "In Case of Doubt Contact Technical Support."_s;
}

// The touch attendance's Enter: the customer a customer price table needs,
// the retail table, then the salesperson, the confirmation or the code.
void ItemEntry::touchCodeBoxEnter(const QString& text)
{
    // Both names stand for the unidentified consumer, who cannot be given a price table of his own
    // and counts here as no customer.
    const QString customer = m_state.customer.name;
    if ((customer.isEmpty() || customer == u"CONSUMIDOR" || customer == u"CONSUMER")
        && m_nucleo.parametro().GetGeralTabeladePrecosporCliente()) {
        notice(u"You must select a customer!!!"_s, 12);
        return;
    }
    // The touch attendance goes back to the retail table at each code box Enter and enters its
    // lines as "S", whatever nature the state holds.
    m_state.currentPriceTable = u"VAREJO"_s;
    salespersonOrCode(text, u"S"_s);
}

// The empty box (the salesperson list, or the attendance made effective),
// a number while no salesperson is set (the salesperson's), else a code.
void ItemEntry::salespersonOrCode(const QString& text, const QString& kind)
{
    if (text.isEmpty()) {
        if (m_state.salespersonCode.isEmpty()) {
            if (hooks.salespeopleList)
                hooks.salespeopleList();
        } else {
            // Cleared before the hook runs, so that making the attendance effective starts without
            // a registered payment.
            m_state.paymentRegistered = false;
            if (hooks.makeEffective)
                hooks.makeEffective();
        }
        return;
    }
    // With no salesperson set, "12" is tried as a salesperson and "789123" gets the warning; once
    // one is set, both are product codes. A text with letters passes on to the product search even
    // without a salesperson.
    if (numeric(text) && m_state.salespersonCode.isEmpty()) {
        // a bar code is no salesperson's number: nothing is added and the
        // salesperson is asked for first (the touch attendance in its
        // English)
        if (text.size() >= 6) {
            prompts::warning(m_state.touch ? TouchNoSalespersonText() : SaleSupport::UnknownSalespersonText());
            return;
        }
        SaleSupport support(m_nucleo);
        // The validated code and name come back through the shared SaleState. On failure the
        // salesperson stays empty, so the next short number is again taken for one.
        if (support.ValidateSalesperson(text)) {
            m_state.salespersonCode = SaleState::instance().salespersonCode;
            m_state.salespersonName = SaleState::instance().salespersonName;
        }
        return;
    }
    EnterItemCode(text, kind, Money::fromUnits(1));
}

void ItemEntry::CodeBoxEnter(const QString& text)
{
    if (m_state.touch) {
        touchCodeBoxEnter(text);
        return;
    }
    if (!CheckPendingNfce())
        return;
    AttendanceParameters ap(m_nucleo);
    const AttendanceSettings& s = AttendanceSettings::instance();
    // 1. a price table must be chosen first
    if (ap.GetGeralSelecionarTabeladePrecos() && m_state.currentPriceTable.isEmpty()) {
        // The entry ends here even after a choice in the picker; the code has to be entered again.
        if (hooks.pricePlanPicker)
            hooks.pricePlanPicker();
        return;
    }
    // 2.
    if ((m_state.customer.name.isEmpty() || m_state.customer.name == u"CONSUMIDOR")
        && m_nucleo.parametro().GetGeralTabeladePrecosporCliente()) {
        notice(u"Você deve Selecionar um Cliente!!!"_s, 12);
        return;
    }
    // 3.-4.
    const QString kind = m_state.natureType.isEmpty() ? u"S"_s : m_state.natureType;
    // Only an Enter on an empty box starts the delivery, and the flag keeps a later one from
    // setting the status back to 1.
    if (s.deliveryPlaceRequired == 1 && !m_state.deliveryFlag && text.isEmpty()) {
        m_state.deliveryFlag = true;
        m_state.deliveryStatus = 1;
    }
    // 5.-6. a number with no salesperson set is the salesperson's
    salespersonOrCode(text, kind);
}

// Returns the number of rows found but keeps only the first. With none found the product is
// cleared, so that no caller goes on with the previous one.
int ItemEntry::search(const QString& code, const QString& type)
{
    const QList<QSqlRecord> rows = schema::procedures::Sp_PesqProd(m_nucleo.conexao().GetAdoConnection(), code, m_state.store,
                                                                   type, m_state.documentNumber);
    if (rows.isEmpty()) {
        m_product.reset();
        return 0;
    }
    m_product = rows.first();
    return int(rows.size());
}

// Tells whether the product may be sold, and shows the reason itself when it may not, so callers
// add no message of their own.
bool ItemEntry::checks(const QSqlRecord& p, const QString& kind, Money quantity)
{
    if (m_state.touch) {
        // the touch attendance sells at whatever price the loader finds
        if (m_produto.IsBarcodeInactive(p.value(u"Codprd"_s).toString())) {
            prompts::info(TouchInactiveText(), Tmsn::defaultCaption());
            return false;
        }
        // A service has no stock to run out of, so the stock rule is skipped for it.
        return flag(p, u"Servico"_s) || CheckAvailableStock(p, kind, quantity);
    }
    // The price is rounded before the test: 0.004 counts as zero and is refused, while 0.005
    // passes as 0.01.
    if (!money(p, u"Prcven"_s).rounded(2, kHalfUp).isPositive()) {
        prompts::info(ZeroPriceText(), Tmsn::defaultCaption());
        return false;
    }
    if (m_produto.IsBarcodeInactive(p.value(u"Codprd"_s).toString())) {
        prompts::info(InactiveText(), Tmsn::defaultCaption());
        return false;
    }
    if (!flag(p, u"Servico"_s) && !CheckAvailableStock(p, kind, quantity))
        return false;
    return true;
}

// True lets the line through, possibly after a mere notice. The decision reads Disponivel, but the
// amount shown to the operator is Atual less Reserva.
bool ItemEntry::CheckAvailableStock(const QSqlRecord& p, const QString& kind, Money quantity)
{
    if (m_state.touch) {
        // only a product with nothing available stops here; the quantity
        // itself meets the line's own stock rule
        if (kind != u"S" || money(p, u"Disponivel"_s).isPositive())
            return true;
        const QString shown = (money(p, u"Atual"_s) - money(p, u"Reserva"_s)).format(u"###,###,##0.###");
        // Where negative stock is permitted the shortage never blocks; a second setting decides
        // only whether it is mentioned.
        if (m_nucleo.parametro().GetPermiteEstoqueNegativo()) {
            if (AttendanceParameters(m_nucleo).GetAvisaEstoqueNegativo())
                prompts::info(u"WARNING\r\n\r\nQuantity Available in Stock:"_s + shown, Tmsn::defaultCaption());
            return true;
        }
        prompts::info(TouchStockShortageText(shown), Tmsn::defaultCaption());
        return false;
    }
    if (m_state.operation != u"VENDA")
        return true;
    const Money available = money(p, u"Disponivel"_s);
    // With 5 available a request for 5 passes; a request for 6 goes on to the rules below.
    if (available.isPositive() && !(available < quantity))
        return true;
    // Only "S" lines take goods out of stock here, so another kind passes whatever is available.
    if (kind != u"S")
        return true;
    const QString shown = (money(p, u"Atual"_s) - money(p, u"Reserva"_s)).format(u"###,###,##0.###");
    if (m_nucleo.parametro().GetPermiteEstoqueNegativo()) {
        if (AttendanceParameters(m_nucleo).GetAvisaEstoqueNegativo())
            prompts::info(u"ATENÇÃO\r\n \r\nQuantidade Disponível em Estoque: "_s + shown, Tmsn::defaultCaption());
        return true;
    }
    prompts::info(QuoteLines::StockShortageText(shown), Tmsn::defaultCaption());
    return false;
}

// Both sides must agree: the product is marked for the scale and a scale model is set. With model
// 0 a marked product is entered by quantity like any other.
bool ItemEntry::weighed(const QSqlRecord& p)
{
    return flag(p, u"Balanca"_s) && TillParameters(m_nucleo).GetGeralBalancaModelo() != 0;
}

// Returns zero on failure after showing the error, so callers only test for a positive weight and
// stay silent otherwise. The weight is also left in lastWeight.
Money ItemEntry::ReadScaleWeight()
{
    TillParameters tp(m_nucleo);
    prompts::WaitNotice wait(u"Aguarde... lendo a balança"_s);
    m_state.lastWeight = Money();
    scale::Device* device = scale::installedDevice();
    // Stays as it is when no scale is installed, which leads to the error message below instead of
    // a silent zero.
    double last = scale::kReadFailed;
    if (device) {
        // An open device is closed first, so that the settings are applied while it is inactive.
        if (device->active())
            device->setActive(false);
        scale::LineSettings line;
        line.model = tp.GetGeralBalancaModelo();
        line.port = scale::ScalePortName(tp.GetGeralBalancaPorta());
        line.baudRate = scale::GetBaudRate(tp.GetGeralBalancaVelocidade());
        line.dataBits = scale::GetDataBits(tp.GetGeralBalancaData());
        line.parity = tp.GetGeralBalancaParidade();
        line.stopBits = tp.GetGeralBalancaStop();
        line.handshake = tp.GetGeralBalancaFluxo();
        device->configure(line);
        device->setActive(true);
        // A setting of zero or less would leave no usable waiting time, so 2000 takes its place.
        const int timeout = tp.GetGeralBalancaTimeOut() > 0 ? tp.GetGeralBalancaTimeOut() : 2000;
        last = scale::kNoWeight;
        // At most three readings are tried, ending at the first positive one; the message then
        // reflects the last result.
        for (int attempt = 1; attempt < 4 && !(last > 0); ++attempt)
            last = device->read(timeout);
        device->setActive(false);
    }
    // The waiting notice is closed before an error can be shown, so the two do not overlap.
    wait.close();
    if (last > 0) {
        // Rounded to three decimals through whole thousandths: 0.7528 becomes 753 thousandths,
        // that is 0.753.
        m_state.lastWeight = Money::fromRatio(qint64(last * 1000.0 + 0.5), 1000, kHalfUp);
        return m_state.lastWeight;
    }
    prompts::error(scaleErrorText(last), Tmsn::defaultCaption());
    return Money();
}

// The steps run from the broadest case to the plainest: text, scale label, kit, single product.
// Each special case returns by itself, so the closing steps belong to the single product only.
void ItemEntry::EnterItemCode(const QString& code, const QString& kind, Money quantity)
{
    const AttendanceSettings& s = AttendanceSettings::instance();
    AttendanceParameters ap(m_nucleo);
    // Kept for AddOneUnitByCode, whose padding rule looks at the length of this text.
    m_state.codeBoxText = code;
    // 1. a text is searched in the product search (the touch attendance
    // only notes that the search would come from the sale screen)
    if (!numeric(code)) {
        if (m_state.touch) {
            m_state.searchOrigin = 2;
            return;
        }
        if (hooks.openProductSearch)
            hooks.openProductSearch(code);
        return;
    }
    // 2.-3.
    const QString formatted = FormattedCode(code, s.codeLength(), ap.GetPesqProdResumido());
    // The scale label is tried only after the normal search fails, so a registered code that
    // happens to look like a label is still sold as that product.
    if (search(formatted, QString::number(s.productCodeKind)) == 0) {
        if (SaleScreenRules::IsScaleLabel(code)) {
            const int n = TillParameters(m_nucleo).GetGeralBalancaCodigoComprimento();
            const QString part = SaleScreenRules::LabelProductPart(code, n);
            const std::optional<Money> value = SaleScreenRules::LabelValuePart(code, n);
            // The product part of a label is padded whatever the search setting says, and then
            // looked up with type "0" instead of the configured code kind.
            const QString productCode = FormattedCode(part, 6, true);
            // Without a readable value the second search is not even made, and the code is
            // reported as not found.
            if (!value || search(productCode, u"0"_s) == 0) {
                notice(m_state.touch ? TouchNotFoundText(formatted) : NotFoundText(code), 18);
                totals();
                return;
            }
            const int data = TillParameters(m_nucleo).GetGeralBalancaCodigoDado();
            const QSqlRecord p = *m_product;
            // The setting tells what the label's value means. With 1 it is a quantity in
            // thousandths: 1250 adds 1.250.
            if (data == 1) {
                addOrAccumulate(p, productCode, value->divInt(1000, kHalfUp));
            } else if (data == 0) {
                // With 0 the value is a price in hundredths, turned back into a quantity: 1250 is
                // 12.50, which at a unit price of 5.00 adds 2.500. A product without a positive
                // price adds nothing, which also avoids dividing by zero.
                const Money unitPrice = money(p, u"Prcven"_s);
                const Money price = value->divInt(100, kHalfUp);
                if (unitPrice.isPositive())
                    addOrAccumulate(p, productCode, price.div(unitPrice, kHalfUp).rounded(3, kHalfUp));
            }
            m_lines.OpenCartLines();
            totals();
            return;
        }
        notice(m_state.touch ? TouchNotFoundText(formatted) : NotFoundText(code), 18);
        if (m_state.touch)
            totals();
        return;
    }
    const QSqlRecord p = *m_product;
    // Branches off before the checks because addKit checks each component by itself. The touch
    // attendance does not expand kits and sells such a product as one line.
    if (!m_state.touch && flag(p, u"DecomporNaVenda"_s)) {
        addKit(formatted, kind, quantity);
        return;
    }
    // 4.
    if (!checks(p, kind, quantity)) {
        if (m_state.touch)
            totals();
        return;
    }
    // 5.-7.
    m_state.lastCode = code;
    addProduct(p, formatted, kind, quantity);
    m_lines.OpenCartLines();
    // Reset once the line is done, so that a later box code of a weighed product cannot pick up
    // this weight.
    m_state.lastWeight = Money();
    totals();
}

// Adds to the product's line only when accumulation is on, the product is no service and a line
// exists; in all other cases a new line is made.
void ItemEntry::addProduct(const QSqlRecord& p, const QString& code, const QString& kind, Money quantity)
{
    const bool service = flag(p, u"Servico"_s);
    const int existing = m_lines.find(p.value(u"Codprd"_s).toString());
    if (AttendanceParameters(m_nucleo).GetAcumulativoItem() && !service && existing >= 0) {
        // the touch attendance adds to the line without asking
        const int ask = m_state.touch ? 0 : AttendanceSettings::instance().showItemMessage;
        // With 1 the operator decides, and a refusal adds nothing; with 0 the quantity is added
        // without a question. No new line is made in either case.
        if (ask == 1) {
            if (prompts::confirm(u"Item já existe na nota! Deseja adicionar novamente?"_s, Tmsn::defaultCaption()))
                addToExistingLine(existing, p, code, quantity, Money::fromUnits(1));
        } else if (ask == 0) {
            addToExistingLine(existing, p, code, quantity, Money::fromUnits(1));
        }
        return;
    }
    // a new line; a weighed product takes the scale's weight
    if (weighed(p)) {
        const Money weight = ReadScaleWeight();
        // A failed reading adds no line; ReadScaleWeight has already told the operator why.
        if (weight.isPositive())
            m_loader.AppendProductCartLine(p, code, kind, weight);
        return;
    }
    m_loader.AppendProductCartLine(p, code, kind, quantity);
}

// Works out how much to add, then raises the quantity of the line being edited. True means that
// the line was posted.
bool ItemEntry::addToExistingLine(int index, const QSqlRecord& p, const QString& code, Money quantity, Money kitFactor)
{
    m_lines.setCurrentIndex(index);
    QuoteLine& l = m_lines.Edit();
    const QString box = p.value(u"CodbarraCaixa"_s).toString();
    Money add;
    // Anything but the box's bar code adds single units: the scale's weight, or the quantity times
    // the kit factor, so 2 kits of 3 pieces add 6.
    if (box.isEmpty() || code != box) {
        if (weighed(p))
            add = ReadScaleWeight();
        else
            add = quantity.mul(kitFactor, kHalfUp);
    } else {
        const Money qtdCaixa = money(p, u"QtdCaixa"_s);
        // A scanned box adds its content and ignores the requested quantity: a box of 12 on a line
        // of 3 makes 15. A box without a content leaves the amount at zero unless the product is
        // weighed.
        if (qtdCaixa.isPositive())
            add = qtdCaixa;
        else if (weighed(p))
            add = m_state.lastWeight.isPositive() ? m_state.lastWeight : quantity;
    }
    // Nothing to add, as after a failed weighing, so the edit opened above is given up and the
    // line keeps its quantity.
    if (!add.isPositive()) {
        m_lines.Cancel();
        return false;
    }
    if (!m_lines.SetQuantity(l.qtdped + add))
        return false;
    return m_lines.PostCartLine();
}

// Serves callers that already know the quantity, the scale label and the single unit, so it
// neither reads the scale nor asks. Unlike addProduct it also accumulates services, and its new
// lines are of kind "S".
void ItemEntry::addOrAccumulate(const QSqlRecord& p, const QString& code, Money quantity)
{
    const int existing = m_lines.find(p.value(u"Codprd"_s).toString());
    if (AttendanceParameters(m_nucleo).GetAcumulativoItem() && existing >= 0) {
        m_lines.setCurrentIndex(existing);
        QuoteLine& l = m_lines.Edit();
        if (m_lines.SetQuantity(l.qtdped + quantity))
            m_lines.PostCartLine();
        return;
    }
    m_loader.AppendProductCartLine(p, code, u"S"_s, quantity);
}

// Enters the components of a kit in place of the kit itself. It relies on m_product still holding
// the kit found by EnterItemCode.
void ItemEntry::addKit(const QString& code, const QString& kind, Money quantity)
{
    const QSqlRecord kit = *m_product;
    const AttendanceSettings& s = AttendanceSettings::instance();
    const QList<QSqlRecord> parts = schema::procedures::Sp_PesqProdComposto(m_nucleo.conexao().GetAdoConnection(), code,
                                                                            m_state.store, QString::number(s.productCodeKind));
    const bool accumulate = AttendanceParameters(m_nucleo).GetAcumulativoItem();
    for (const QSqlRecord& c : parts) {
        const Money factor = money(c, u"qtditemKit"_s);
        // The stock is checked for the component's full need: 2 kits with a factor of 3 ask for 6.
        // The first component refused ends the loop, and those entered before it stay in the cart.
        if (!checks(c, kind, quantity.mul(factor, kHalfUp)))
            break;
        m_state.lastCode = c.value(u"Codprd"_s).toString();
        const int existing = m_lines.find(c.value(u"Codprd"_s).toString());
        if (accumulate && !flag(c, u"Servico"_s) && existing >= 0) {
            addToExistingLine(existing, c, code, quantity, factor);
        } else if (weighed(c)) {
            const Money weight = ReadScaleWeight();
            // The other branch passes a number of kits, so the weight is converted to the same
            // measure: 1.500 with a factor of 0.500 counts as 3. A zero factor is taken as 1 to
            // avoid dividing by zero.
            if (weight.isPositive())
                m_loader.AppendKitComponentCartLine(c, kit, code, kind, weight.div(factor.isZero() ? Money::fromUnits(1) : factor));
        } else {
            m_loader.AppendKitComponentCartLine(c, kit, code, kind, quantity);
        }
        // Reopened inside the loop, so that find works on fresh lines when a later component is
        // the same product.
        m_lines.OpenCartLines();
    }
    totals();
}

// Used for the codes of a collector file, where nobody stands by to answer questions. An unknown
// code is reported, and the totals are refreshed in either case.
void ItemEntry::AddOneUnitByCode(const QString& code)
{
    const AttendanceSettings& s = AttendanceSettings::instance();
    QString formatted = code;
    // Padding is requested outright here, whereas EnterItemCode leaves it to a setting.
    if (numeric(code) && m_state.codeBoxText.size() <= s.codeLength())
        formatted = FormattedCode(code, s.codeLength(), true);
    if (search(formatted, QString::number(s.productCodeKind)) == 0) {
        prompts::info(m_state.touch ? TouchUnregisteredCodeText(code) : UnregisteredCodeText(code), Tmsn::defaultCaption());
    } else {
        addOrAccumulate(*m_product, formatted, Money::fromUnits(1));
        m_lines.OpenCartLines();
    }
    totals();
}

// The whole file is read before the first line is added, so an unreadable file changes nothing and
// gives 0. A code repeated three times adds three units: on one line with accumulation on, on
// three lines otherwise.
int ItemEntry::ImportCollectorFile(const QString& path)
{
    QStringList codes;
    try {
        codes = collector::ReadFile(path);
    } catch (const std::runtime_error& e) {
        prompts::error(QString::fromUtf8(e.what()));
        return 0;
    }
    for (const QString& code : codes)
        AddOneUnitByCode(code);
    // Counts the codes read, including those reported as not registered, so it can exceed the
    // units added.
    return int(codes.size());
}

} // namespace attendance
