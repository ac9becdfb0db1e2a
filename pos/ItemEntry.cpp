// Item entry of the sale screen: a code becomes a work line of the cart and
// an item of the open coupon.

#include "pos/SaleScreenRules.h"

#include "backoffice/general/Pickers.h"
#include "backoffice/registers/Tdm2.h"
#include "backoffice/sales/TdtmVenda.h"
#include "backoffice/general/ProgramValues.h"
#include "backoffice/stock/TdtmProduto.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/DbRows.h"
#include "core/Prompt.h"
#include "core/RowSet.h"
#include "core/StatementCache.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tmsn.h"
#include "devices/till/RotinasECF.h"
#include "pos/ScaleReading.h"
#include "pos/TillCore.h"
#include "pos/TillFiscal.h"
#include "pos/TillSale.h"
#include "schema/procedures/Procedures.h"

#include <algorithm>

namespace {

const QString kOk = QStringLiteral("OK");

bool digitsOnly(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

namespace sp = schema::procedures;

// What entering the product checks, read with it (runSearch): the places of
// these columns after the search's own (its rows are read by place).
enum CheckColumn { cInactive = sp::SearchRowColumns, cHasSaleUnits, cCartVersion, cHighestItem, CheckColumns };

using FoundProduct = SaleScreenRules::FoundProduct;

// A row of the till's search (it has the checks' columns).
bool withChecks(const FoundProduct& product) { return product.values.size() == CheckColumns; }

// The cart's version read with the product; -2, which no cart has, when
// the row has none.
qint64 cartVersion(const FoundProduct& product)
{
    const QVariant v = withChecks(product) ? product.value(cCartVersion) : QVariant();
    return v.isValid() && !v.isNull() ? v.toLongLong() : -2;
}

Money thousandth() { return Money::fromRaw(Money::Scale / 1000); }

// The code-box texts of item entry.
QString closedCashText()
{
    return QStringLiteral("CAIXA ENCERRADO !!!\r\n \n\rSERÁ NECESSÁRIO REALIZAR A ABERTURA DO CAIXA PARA EFETIVAR ESTA OPERAÇÃO.\n\r"
                          "EM CASO DE DÚVIDA CONTATE O SUPERVISOR.");
}

// While a line is written the screen says so, and says the coupon is open
// again afterwards, however the entry ends.
class RegisteringStatus {
public:
    explicit RegisteringStatus(SaleScreenRules& rules) : m_rules(rules)
    {
        m_active = rules.status() == SaleScreenRules::OpenCouponText();
        if (m_active)
            rules.setStatus(SaleScreenRules::RegisteringText());
    }
    ~RegisteringStatus()
    {
        if (m_active && m_rules.status() == SaleScreenRules::RegisteringText())
            m_rules.setStatus(SaleScreenRules::OpenCouponText());
    }
    RegisteringStatus(const RegisteringStatus&) = delete;
    RegisteringStatus& operator=(const RegisteringStatus&) = delete;

private:
    SaleScreenRules& m_rules;
    bool m_active = false;
};

} // namespace

// ---------------------------------------------------------------- codes and labels

std::optional<QString> SaleScreenRules::PaddedCode(const QString& code, bool tenDigitCodes)
{
    const int width = tenDigitCodes ? 10 : 6;
    if (code.size() > width)
        return code;
    if (!digitsOnly(code))
        return std::nullopt;
    return QString::number(code.toLongLong()).rightJustified(width, QLatin1Char('0'));
}

bool SaleScreenRules::IsScaleLabel(const QString& code)
{
    const QString prefix = code.left(2);
    return prefix.size() == 2 && prefix >= u"20" && prefix <= u"29";
}

QString SaleScreenRules::LabelProductPart(const QString& code, int length)
{
    return length > 0 ? code.mid(1, length) : QString();
}

std::optional<Money> SaleScreenRules::LabelValuePart(const QString& code, int length)
{
    if (length < 3 || length > 6)
        return std::nullopt;
    const QString digits = code.mid(1 + length, 11 - length);
    if (!digitsOnly(digits))
        return std::nullopt;
    return Money::fromUnits(digits.toLongLong());
}

Money SaleScreenRules::PriceLabelQuantity(Money labelTotal, Money price, bool truncate)
{
    if (!price.isPositive())
        return Money::fromUnits(1);
    const Money exact = labelTotal.div(price);
    // the scale weighed in grams at this price: one of the three-place
    // quantities beside the quotient gives the label's total
    const Money base = exact.truncated(3);
    for (const Money q : {base, base + thousandth(), base - thousandth()})
        if (q.isPositive() && TillCart::Round(truncate, 2, price.mul(q)) == labelTotal)
            return q;
    // otherwise the first quantity whose total reaches the label's
    return base < exact ? base + thousandth() : base;
}

const TillCart::ProductPlaces& SaleScreenRules::SearchRowPlaces()
{
    static const TillCart::ProductPlaces places = [] {
        TillCart::ProductPlaces at;
        at[TillCart::pcCodprd] = sp::srCodprd;
        at[TillCart::pcCodlin] = sp::srCodlin;
        at[TillCart::pcCodtam] = sp::srCodtam;
        at[TillCart::pcCodProduto] = sp::srCodProduto;
        at[TillCart::pcServico] = sp::srServico;
        at[TillCart::pcNomlin] = sp::srNomlin;
        at[TillCart::pcReffab] = sp::srReffab;
        at[TillCart::pcNomcor] = sp::srNomcor;
        at[TillCart::pcMarca] = sp::srMarca;
        at[TillCart::pcUnd] = sp::srUnd;
        at[TillCart::pcTpBase] = sp::srTpBase;
        at[TillCart::pcFormula] = sp::srFormula;
        at[TillCart::pcPrecoVenda] = sp::srPrecoVenda;
        at[TillCart::pcPrecoVenda2] = sp::srPrecoVenda2;
        at[TillCart::pcPrecoVenda3] = sp::srPrecoVenda3;
        at[TillCart::pcPromocao] = sp::srPromocao;
        at[TillCart::pcPrecoCampanha] = sp::srPrecoCampanha;
        at[TillCart::pcIdCampanha] = sp::srIdCampanha;
        at[TillCart::pcNomseg] = sp::srNomseg;
        at[TillCart::pcVlrComissao] = sp::srVlrComissao;
        at[TillCart::pcHasSaleUnits] = cHasSaleUnits;
        at[TillCart::pcPrccom] = sp::srPrccom;
        at[TillCart::pcIcms] = sp::srIcms;
        at[TillCart::pcCartVersion] = cCartVersion;
        at[TillCart::pcHighestItem] = cHighestItem;
        return at;
    }();
    return places;
}

std::optional<QSqlRecord> SaleScreenRules::product() const
{
    if (!m_product)
        return std::nullopt;
    return recordOf(m_product->columns, m_product->values);
}

int SaleScreenRules::runSearch(const QString& padded, const QString& type)
{
    // with the product, in the same statement, what entering it checks: its
    // code or line inactive (the answer the catalogue's writes keep, one row
    // by its key), its sale units, and the cart as it stands (its version
    // and its highest line). What the cart holds of the product is the
    // till's own when the cart is at the version it knows (stockAllows)
    static const QString inactive = QStringLiteral("CASE WHEN ") + sp::KeptInactiveCodeCondition(QStringLiteral("p.Codprd"))
                                    + QStringLiteral(" THEN 1 ELSE 0 END");
    static const QString units =
        QStringLiteral("CASE WHEN ") + SaleUnitsCondition(QStringLiteral("p.Codprd")) + QStringLiteral(" THEN 1 ELSE 0 END");
    static const QString cart = TdtmVenda::CartVersionSql();
    // (the highest line is not read here: the cart numbers the line after
    // the highest it knows at the version read here, or the database numbers
    // it in its insert, for less than the read costs)
    static const QString noHighest = QStringLiteral("CAST(NULL AS INTEGER)");
    // (in the order of CheckColumn; made once for the till's cart, item
    // after item the same list, which the search then knows for its own)
    struct Checks {
        QString terminal, session;
        QList<schema::procedures::SearchColumn> columns;
    };
    thread_local Checks made;
    if (made.columns.isEmpty() || made.terminal != m_terminal || made.session != m_session)
        made = {m_terminal, m_session,
                {{QStringLiteral("Inactive"), inactive, {}},
                 {QStringLiteral("HasSaleUnits"), units, {}},
                 {QStringLiteral("CartVersion"), cart, {m_terminal, m_session}},
                 {QStringLiteral("HighestItem"), noHighest, {}}}};
    const QList<schema::procedures::SearchColumn>& checks = made.columns;
    // the code's search filters by equal codes alone, so on PostgreSQL the
    // server plans it once for every code after its first few runs (its
    // generic plan costs what a plan made for the code does); nothing is set
    // around it on the connection, which would cost two more round trips an
    // item
    // the line's brand and segment only where the line takes them: the
    // brand in the description when the till puts it there, both on a line
    // whose price is keyed with a reference (a product of keyed price, of a
    // formula or a service: read again with them)
    const bool brandAndSegment = m_cart.SaleSettings().brandInDescription;
    db::Rows rows = schema::procedures::Sp_PesqProdRows(m_nucleo.conexao().GetAdoConnection(), padded, storeCode(), type,
                                                        m_sale.saleNumber, checks, brandAndSegment);
    if (rows.isEmpty())
        return 0;
    if (!brandAndSegment && std::any_of(rows.rows.cbegin(), rows.rows.cend(), [](const QVariantList& r) {
            return db::intOf(r.at(sp::srTpBase)) != 0 || db::intOf(r.at(sp::srFormula)) != 0
                   || db::intOf(r.at(sp::srServico)) != 0;
        }))
        rows = schema::procedures::Sp_PesqProdRows(m_nucleo.conexao().GetAdoConnection(), padded, storeCode(), type,
                                                   m_sale.saleNumber, checks);
    if (rows.isEmpty())
        return 0;
    m_product = FoundProduct{rows.columns, rows.first()};
    m_sale.foundProductCode = padded;
    m_sale.searchScreenOpen = false;
    return int(rows.size());
}

int SaleScreenRules::ResearchWeightLabel(const QString& codePart, Money weight)
{
    const int found = runSearch(PaddedCode(codePart, false).value_or(codePart), QStringLiteral("0"));
    if (found > 0)
        m_sale.nextItemQuantity = weight;
    return found;
}

int SaleScreenRules::ResearchPriceLabel(const QString& codePart, Money labelTotal)
{
    const int found = runSearch(PaddedCode(codePart, false).value_or(codePart), QStringLiteral("0"));
    if (found > 0)
        m_sale.nextItemQuantity =
            PriceLabelQuantity(labelTotal, Money::fromDb(m_product->value(sp::srPrcven)), m_cart.SaleSettings().truncate);
    return found;
}

int SaleScreenRules::SearchProductCode(const QString& code)
{
    const int productMode = GeneralSettings::instance().product;
    const std::optional<QString> padded = PaddedCode(code, productMode != 0);
    if (!padded) {
        // a short code that is no number: the standard search takes it
        prompts::responder().closeWait();
        m_sale.dialogMode = 2;
        m_view.openProductSearch(0, code);
        m_sale.searchScreenOpen = true;
        return 0;
    }
    m_product.reset();
    if (const int found = runSearch(*padded, QString::number(productMode)))
        return found;
    if (IsScaleLabel(code)) {
        const TillLineSettings& s = m_cart.SaleSettings();
        const QString part = LabelProductPart(code, s.labelCodeLength);
        m_view.focusCode();
        const std::optional<Money> value = LabelValuePart(code, s.labelCodeLength);
        int found = 0;
        if (s.labelValueKind == 1 && value)
            found = ResearchWeightLabel(part, value->divInt(1000));
        else if (s.labelValueKind == 0 && value)
            found = ResearchPriceLabel(part, value->divInt(100));
        else
            found = runSearch(PaddedCode(part, false).value_or(part), QStringLiteral("0"));
        if (found == 0) {
            notice(QStringLiteral("Codigo Não Localizado!"), 18);
            return 0;
        }
        if (s.labelValueKind == 0 && value)
            m_labelTotal = value->divInt(100);
        return found;
    }
    notice(QStringLiteral("Codigo Não Localizado!"), 18);
    return 0;
}

int SaleScreenRules::searchLabelAgain(const QString& code, std::optional<Money>& labelTotal)
{
    const TillLineSettings& s = m_cart.SaleSettings();
    const QString part = LabelProductPart(code, s.labelCodeLength);
    if (SearchProductCode(part) == 0)
        return 0;
    const std::optional<Money> value = LabelValuePart(code, s.labelCodeLength);
    if (!value)
        return 1;
    // a unit whose third character is "." is sold by weight in grams
    if (m_product->value(sp::srUnd).toString().mid(2, 1) == u".") {
        m_sale.nextItemQuantity = value->divInt(1000);
        return 1;
    }
    switch (s.labelValueKind) {
    case 0:
        labelTotal = value->divInt(100);
        m_sale.nextItemQuantity = PriceLabelQuantity(*labelTotal, Money::fromDb(m_product->value(sp::srPrcven)), s.truncate);
        return 1;
    case 1:
        m_sale.nextItemQuantity = value->divInt(1000);
        return 1;
    case 99:
        notice(QStringLiteral("Produto Não Localizado!"), 18);
        return -1;
    default:
        return 1;
    }
}

// ---------------------------------------------------------------- the scale

Money SaleScreenRules::ReadScaleWeight()
{
    const TillLineSettings& s = m_cart.SaleSettings();
    prompts::responder().showWait(QString());
    m_sale.lastWeight = 0;
    scale::Device* device = scale::installedDevice();
    if (device) {
        if (device->active())
            device->setActive(false);
        scale::LineSettings line;
        line.model = s.scaleModel;
        line.port = scale::ScalePortName(s.scalePort);
        line.baudRate = scale::GetBaudRate(s.scaleSpeed);
        line.dataBits = scale::GetDataBits(s.scaleData);
        line.parity = s.scaleParity;
        line.stopBits = s.scaleStop;
        line.handshake = s.scaleFlow;
        device->configure(line);
        device->setActive(true);
        for (int reading = 0; reading < 11 && !(m_sale.lastWeight > 0); ++reading) {
            if (reading > 0)
                scale::pause()(500);
            m_sale.lastWeight = device->read(s.scaleTimeout);
        }
        device->setActive(false);
    } else {
        m_sale.lastWeight = scale::kReadFailed;
    }
    prompts::responder().closeWait();
    if (m_sale.lastWeight > 0) {
        const Money weight = Money::parseSql(QString::number(m_sale.lastWeight, 'f', 4)).value_or(Money());
        m_sale.weightConfirmed = scale::ShowWeightDialog(QStringLiteral("PESO: ") + weight.format(u"###,###,##0.000"));
        return weight;
    }
    prompts::error(scale::ReadingErrorText(m_sale.lastWeight), Tmsn::defaultCaption());
    return Money();
}

// ---------------------------------------------------------------- item entry

bool SaleScreenRules::printerInUse()
{
    const int model = m_fiscal.model();
    return m_sale.fiscalPrinterInUse && model != 0 && model != 8 && model != 10;
}

std::optional<QString> SaleScreenRules::printerRate(Money icms)
{
    if (!printerInUse())
        return QString();
    std::optional<QString> rate = TillFiscal::RateCode(icms);
    if (!rate)
        notice(QStringLiteral("ATENÇÃO!\r\nITEM CONTENDO ALÍQUOTA DE ICMS\r\nNÃO CADASTRADA NO ECF\r\nALÍQUOTA: ") + RateText(icms)
                   + QStringLiteral("\r\n\r\nCONTATE O RESPONSÁVEL IMEDIATAMENTE\r\n") + TillFiscal::RateRegistrationText(),
               18);
    return rate;
}

bool SaleScreenRules::stockAllows(const FoundProduct& product, const QString& kind)
{
    const TillLineSettings& s = m_cart.SaleSettings();
    if (s.mode != 0 || kind != u"S" || s.negativeStock)
        return true;
    // what the cart holds of it: the till's own lines when the cart read
    // with the product is the one the till knows (every write of a line, by
    // any workstation, moves the cart's version) and the product's code has
    // no blanks around it, else the cart as it is now
    const QString codprd = product.value(sp::srCodprd).toString();
    const std::optional<Money> known = withChecks(product) && codprd == codprd.trimmed()
                                           ? m_cart.KnownProductQuantity(cartVersion(product), codprd)
                                           : std::nullopt;
    const Money inCart = known ? *known : m_venda.GetCartProductQuantity(m_terminal, m_session, codprd.trimmed());
    const Money available = Money::fromDb(product.value(sp::srDisponivel)) - inCart;
    if (m_sale.nextItemQuantity <= available)
        return true;
    notice(QStringLiteral("Produto sem Saldo no Estoque!!!"), 16);
    return false;
}

void SaleScreenRules::openCoupon(const QString& customerDocument)
{
    m_fiscal.OpenCouponFromSaleScreen(customerDocument, m_cart.SaleSettings().mode, m_sale.operatorName);
    // the printer's state texts reach the screen's status line
    const QString printerStatus = m_fiscal.context().form.lblAviso;
    if (!printerStatus.isEmpty() && printerStatus != status())
        m_view.setLabel(SaleView::Label::Aviso, printerStatus);
}

void SaleScreenRules::closing()
{
    if (m_sale.searchScreenOpen)
        return;
    m_view.focusCode();
    m_view.setLabel(SaleView::Label::Qde, QStringLiteral("1X"));
    m_sale.nextItemQuantity = Money::fromUnits(1);
}

void SaleScreenRules::ChecaCodigo(const QString& typed, const QString& kind, Money quantity, Money itemDiscount,
                                  Money itemSurcharge, int)
{
    // 1. no operator shift open
    if (m_sale.operatorName.isEmpty()) {
        prompts::info(closedCashText(), Tmsn::defaultCaption());
        return;
    }
    const QString code = typed.trimmed();
    if (code.isEmpty())
        return;
    // 2. a description: the product search takes it
    if (code.at(0) < QLatin1Char('0') || code.at(0) > QLatin1Char('9')) {
        m_sale.dialogMode = 2;
        m_view.openProductSearch(m_cart.SaleSettings().searchKind, code);
        m_sale.searchScreenOpen = true;
        return;
    }
    // 3.
    m_fiscal.context().result = kOk;
    m_sale.lastItemTotal = Money();
    m_sale.nextItemQuantity = quantity;
    m_labelTotal.reset();
    int found = SearchProductCode(code);
    std::optional<Money> labelTotal = m_labelTotal;
    int descriptionMax = 60;
    if (found == 0 && IsScaleLabel(code)) {
        // 5. a label whose product part is only found as a ten-digit code
        // (with six-digit codes the first look was that search already)
        if (GeneralSettings::instance().product == 0) {
            closing();
            return;
        }
        found = searchLabelAgain(code, labelTotal);
        if (found < 0)
            return;
        if (found == 0) {
            closing();
            return;
        }
        descriptionMax = 30;
    } else if (found == 0) {
        // 6. nothing of that code. A short code that is no number went to
        // the product search, which the till shows until the cashier leaves
        // it (picking a product there sells it): no "not found" follows it,
        // which would deny the product just sold
        if (!m_sale.searchScreenOpen)
            notice(QStringLiteral("Produto Não Localizado!"), 18);
        closing();
        return;
    }
    enterProduct(*m_product, code, kind, itemDiscount, itemSurcharge, labelTotal, descriptionMax);
}

void SaleScreenRules::enterProduct(const FoundProduct& product, const QString& typed, const QString& kind, Money itemDiscount,
                                   Money itemSurcharge, std::optional<Money> labelTotal, int descriptionMax)
{
    const TillLineSettings& s = m_cart.SaleSettings();
    const QString found = product.value(sp::srCodprd).toString();
    const QString codprd = found.trimmed();
    // 4.1 an inactive product or line (read with the product when its code
    // has no blanks around it)
    const bool inactive = withChecks(product) && codprd == found ? db::intOf(product.value(cInactive)) != 0
                                                                 : m_produto.IsBarcodeInactive(codprd);
    if (inactive) {
        prompts::info(QStringLiteral("Produto Inativo\r\n \r\nO Produto Solicitado está inativado no Cadastro Local.\r\n \r\n"
                                     "Em Caso de Dúvida Contate o Responsável pelo Cadastro."),
                      Tmsn::defaultCaption());
        m_view.focusCode();
        return;
    }
    // 4.2 a fraction of a product sold whole
    if (m_sale.nextItemQuantity.truncated(0) != m_sale.nextItemQuantity && product.value(sp::srFracionado).toInt() == 0) {
        tillcore::CancelBox(Prompt::Icon::Warning, QStringLiteral("VENDA FRACIONADA NÃO PERMITIDA PARA ESTE PRODUTO!!!\r\n\r\n"
                                                                  "ALTERE ESTA QUANTIDADE PARA UM VALOR VÁLIDO"));
        return;
    }
    // 4.4 a product sold by weight keyed by its code: the scale weighs it
    if (typed.size() < 13 && s.scaleModel != 0 && product.value(sp::srBalanca).toInt() != 0) {
        m_sale.weightConfirmed = false;
        m_sale.nextItemQuantity = ReadScaleWeight();
        if (!m_sale.nextItemQuantity.isPositive() || !m_sale.weightConfirmed) {
            m_sale.nextItemQuantity = Money::fromUnits(1);
            m_view.setLabel(SaleView::Label::Qde, QStringLiteral("1X"));
            return;
        }
    }
    // 4.5 the stock left after what the cart holds already
    if (!stockAllows(product, kind))
        return;
    // 4.7 the printer's code of the product's rate, before anything is sent
    // to the printer: a refused item never leaves an empty coupon open
    const std::optional<QString> rate = printerRate(Money::fromDb(product.value(sp::srIcms)));
    if (!rate)
        return;
    // 4.6 the coupon opens before the first item. A fiscal printer that
    // prints the whole coupon at the end gets nothing now: the sale's coupon
    // opens on the screen only, and the finalisation prints it whole
    const int model = m_fiscal.model();
    const bool printsAtEnd = s.issueAtEnd && m_sale.fiscalPrinterInUse && model >= 1 && model <= 7;
    // a coupon opened by its key (function 3) is open on the screen only:
    // the sale's first item opens it on a printer that has none open
    const bool openOnThePrinter = m_sale.couponOpen && m_sale.couponOpenedByCommand && s.mode == 0 && !printsAtEnd
                                  && m_sale.fiscalPrinterInUse && m_sale.itemsGrossTotal.isZero()
                                  && m_fiscal.PrinterCouponOpen() == std::optional<bool>(false);
    if (!m_sale.couponOpen && s.mode == 0 && printsAtEnd) {
        m_sale.couponOpen = true;
        m_view.setQuantityVisible(true);
        Exibe_Cabecalho_CupomFiscal();
        setStatus(OpenCouponText());
    } else if ((!m_sale.couponOpen || openOnThePrinter) && s.mode == 0) {
        openCoupon(tillcore::GetCustomerDocument(m_nucleo, m_sale.customerCode));
        if (m_fiscal.context().result != kOk) {
            notice(QStringLiteral("Comando na Executado pelo ECF!!!"), 16);
            OfferPrinterCoupon();
            return;
        }
    }
    const RegisteringStatus registering(*this);
    // 4.8 the work line
    // (a row of the till's search by the places of its columns)
    if (!(withChecks(product)
              ? m_cart.AppendSaleLine(product.values, product.columns, SearchRowPlaces(), kind, itemDiscount, itemSurcharge)
              : m_cart.AppendSaleLine(recordOf(product.columns, product.values), kind, itemDiscount, itemSurcharge)))
        return;
    // 4.9 the line as written (the insert gave its number)
    const std::optional<TillCart::WorkLine>& line = m_cart.LastWrittenLine();
    if (!line)
        return;
    const int item = line->item;
    const Money lineQuantity = line->qtdped.truncated(3);
    const Money price = line->precoped.truncated(2);
    const QString description = line->desprd;
    const QString unit = line->undped;
    m_sale.lastItemTotal = TillCart::Round(s.truncate, 2, lineQuantity.mul(price));
    // a price label sells at the label's total: what the quantity leaves
    // over becomes the line's discount
    Money labelDiscount;
    if (labelTotal && m_sale.lastItemTotal > *labelTotal) {
        labelDiscount = m_sale.lastItemTotal - *labelTotal;
        m_venda.SetCartItemDiscount(m_terminal, m_session, itemDiscount + labelDiscount, item);
    }
    // 4.10 the highest value of one item
    if (m_sale.lastItemTotal > s.maxItemValue) {
        notice(QStringLiteral("ATENÇÃO!\r\nITEM COM VALOR TOTAL ACIMA DO PERMITIDO\r\n  TOTAL DO ITEM: ")
                   + m_sale.lastItemTotal.format(u"###,###,##0.00") + QStringLiteral("\r\nVALOR PERMITIDO: ")
                   + s.maxItemValue.format(u"###,###,##0.00"),
               18);
        m_cart.DeleteLastSaleLine();
        return;
    }
    // 4.11 the item on the printer, unless the coupon is printed at the end
    if (s.mode == 0 && !s.issueAtEnd && m_sale.fiscalPrinterInUse) {
        QString result;
        m_fiscal.SellItem(codprd, description.left(24), *rate, result, unit, m_sale.lastItemTotal, price, lineQuantity);
        m_fiscal.context().result = result;
        if (result == kOk && labelDiscount.isPositive()) {
            m_fiscal.context().itemDiscount = labelDiscount;
            m_fiscal.DiscountLastItem(result);
            m_fiscal.context().result = result;
            if (result == kOk)
                m_sale.printerItemDiscounts[item] += labelDiscount;
        }
    }
    // 4.12 a printer refusal: the line goes too
    if (m_fiscal.context().result != kOk) {
        m_cart.DeleteLastSaleLine();
        m_view.clearCode();
        m_product.reset();
        closing();
        OfferPrinterCoupon();
        return;
    }
    // 4.13 the coupon line
    const bool returned = line->troca != u"S";
    m_view.appendCouponLine(CouponLine(item, codprd, description, descriptionMax, lineQuantity, unit, price, m_sale.lastItemTotal,
                                       returned),
                            m_sale.lineColour);
    if (labelDiscount.isPositive())
        m_view.appendCouponLine(ItemDiscountLine(labelDiscount), m_sale.lineColour);
    m_sale.lineColour = TillSale::LineColour::Normal;
    // 4.15-4.16 the totals and the screen: the cart known here plus the
    // line, when the cart read with the product was the one known
    const TdtmVenda::CartKinds k =
        labelDiscount.isPositive() ? m_cart.Calcula_TotalItens() : m_cart.Calcula_TotalItens(cartVersion(product));
    // 4.14 a returned line's net value moves into the coupon discount when
    // it is larger than the discount given already
    if (kind == u"E") {
        const Money d = nucleo::RoundDecimals(2, k.sold.discounts);
        const Money g = k.returned.gross;
        if (g.isPositive()) {
            const Money r = (g - k.returned.discounts).truncated(2);
            if (r > m_sale.couponDiscount)
                m_sale.couponDiscount = d + r;
        } else {
            m_sale.couponDiscount = d;
        }
    }
    m_sale.couponDiscount = TillCart::Round(s.truncate, 2, m_sale.couponDiscount);
    m_sale.couponSurcharge = TillCart::Round(s.truncate, 2, m_sale.couponSurcharge);
    m_view.setLabel(SaleView::Label::Descricao, description);
    m_view.setLabel(SaleView::Label::PrcUnitario, price.format(u"##0.00"));
    m_view.setLabel(SaleView::Label::TotalCupom, m_sale.documentTotal().format(u"###,###,##0.00"));
    m_view.setLabel(SaleView::Label::Itens, QString::number(k.sold.lines));
    m_sale.itemFunctionsEnabled = true;
    m_view.clearCode();
    m_product.reset();
    closing();
}
