/*
 * Carries a till's sale from the first code typed to the reset for the next customer. The sale's
 * values live in one TillSale, shared with the cart object, and the coupon is drawn as coloured
 * text lines and labels on a SaleView. Codes come in through EnterCode or BringPresale, which hand
 * them to ChecaCodigo or to the presaleLookup hook, while RecoverInterruptedCoupon rebuilds the
 * same state from cart lines left on the terminal. The status label is state as well as text:
 * several methods compare it with the fixed wordings to decide whether the till is idle.
 * LimpaOrcamento brings everything back to that idle state, and EndSale calls it after releasing
 * the document and closing the printer port.
 */
#include "pos/SaleScreenRules.h"

#include "backoffice/general/CurrentSale.h"
#include "backoffice/general/ProgramValues.h"
#include "backoffice/registers/Tdm2.h"
#include "backoffice/sales/TdtmVenda.h"
#include "core/AppPaths.h"
#include "core/DataFolder.h"
#include "core/Db.h"
#include "core/ItemNumber.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tmsn.h"
#include "core/Tparametro.h"
#include "core/access/AuditLog.h"
#include "devices/till/RotinasECF.h"
#include "pos/TillParameters.h"
#include "pos/TillSale.h"
#include "schema/procedures/Procedures.h"

#include <QDir>
#include <QFile>

namespace {

// The fiscal calls report through a result text; only this exact word counts as success, and
// anything else, an empty text included, is a refusal.
const QString kOk = QStringLiteral("OK");

QString text(const QSqlRecord& r, const char* column) { return r.value(QString::fromLatin1(column)).toString(); }
Money money(const QSqlRecord& r, const char* column) { return Money::fromDb(r.value(QString::fromLatin1(column))); }

} // namespace

// The collaborators are kept by reference, so they must outlive this object. The cart is built
// from the same sale, terminal and session, which is why a change made through m_cart shows up in
// m_sale.
SaleScreenRules::SaleScreenRules(TNucleo& nucleo, TdtmVenda& venda, Tdm2& carts, TdtmProduto& produto, RotinasECF& fiscal,
                                 TillSale& sale, SaleView& view, const QString& terminal, const QString& session)
    : m_nucleo(nucleo), m_venda(venda), m_carts(carts), m_produto(produto), m_fiscal(fiscal), m_sale(sale), m_view(view),
      m_cart(nucleo, venda, carts, sale, terminal, session), m_terminal(terminal), m_session(session)
{
    // the coupon opened on the printer is drawn on the screen
    m_fiscal.onCouponOpened = [this] {
        // This runs from inside the fiscal object when a coupon opens. Drawing the header empties
        // the coupon view, so lines appended before the coupon opens do not stay on the screen;
        // items have to be drawn afterwards.
        m_sale.couponOpen = true;
        m_view.setQuantityVisible(true);
        Exibe_Cabecalho_CupomFiscal();
        setStatus(OpenCouponText());
    };
}

// The handler captures this object while the fiscal object lives on, so it must be removed before
// the object is gone. The hook holds one handler: a second instance on the same fiscal object
// would replace it, and destroying either one empties it.
SaleScreenRules::~SaleScreenRules()
{
    m_fiscal.onCouponOpened = nullptr;
}

// These wordings are compared as well as shown: EnterCode, BringPresale and OfferPrinterCoupon
// depend on them through the status label. Changing the label by another route with a different
// wording would change what the till accepts.
QString SaleScreenRules::AvailableText() { return QStringLiteral("CAIXA DISPONÍVEL"); }
QString SaleScreenRules::OpenCouponText() { return QStringLiteral("CUPOM FISCAL ABERTO"); }
QString SaleScreenRules::RecoveringText() { return QStringLiteral("RECUPERANDO CUPOM FISCAL"); }
QString SaleScreenRules::RegisteringText() { return QStringLiteral("REGISTRANDO ITEM..."); }

// Use this rather than setting the label directly, so that the screen's copy and the fiscal
// context's copy stay equal. status() reads back the screen's copy.
void SaleScreenRules::setStatus(const QString& text)
{
    m_view.setLabel(SaleView::Label::Aviso, text);
    // the drivers read and write the same label
    m_fiscal.context().form.lblAviso = text;
}

QString SaleScreenRules::status() const
{
    return m_view.label(SaleView::Label::Aviso);
}

QString SaleScreenRules::storeCode()
{
    return m_cart.SaleSettings().store;
}

// The date comes from the server time when that is valid; otherwise the workstation's own clock
// decides the day.
QDate SaleScreenRules::workingDate() const
{
    const QDateTime kept = m_nucleo.GetServerDateTime();
    return kept.isValid() ? kept.date() : QDate::currentDate();
}

void SaleScreenRules::notice(const QString& text, int fontSize)
{
    Tmsn::ShowNoticeDialog(text, fontSize);
}

// ---------------------------------------------------------------- texts

QString SaleScreenRules::Padded(const QString& text, int width, int precision)
{
    QString out;
    AppendPadded(out, text, width, precision);
    return out;
}

// Precision is the most characters taken from the text and width the fewest written. With width 15
// and precision 60, a 4-character text gets 11 blanks, while a 40-character text is written whole
// and pushes what follows to the right.
void SaleScreenRules::AppendPadded(QString& out, QStringView text, int width, int precision)
{
    const QStringView cut = text.left(precision);
    out += cut;
    if (cut.size() < width)
        out.resize(out.size() + width - cut.size(), QLatin1Char(' '));
}

// Puts the right text flush with the given width: 5 characters on the left and 4 on the right in a
// width of 20 leave 11 blanks. When both do not fit, they are joined with no blank and neither is
// cut.
QString SaleScreenRules::AjustaSpace(const QString& left, int width, const QString& right)
{
    const qsizetype blanks = width - left.size() - right.size();
    return left + QString(blanks > 0 ? blanks : 0, QLatin1Char(' ')) + right;
}

QString SaleScreenRules::RateText(Money rate)
{
    return nucleo::RoundDecimals(3, rate).toPlainText() + QLatin1Char('%');
}

// A returned item has its quantity and total negated while the unit price keeps its sign: 2 pieces
// at 5 show as -2 X 5 = -10. Callers therefore pass positive figures together with the flag;
// passing a total already negated would turn it positive again.
QString SaleScreenRules::CouponLine(int item, const QString& code, const QString& description, int descriptionMax, Money quantity,
                                    const QString& unit, Money price, Money total, bool returned)
{
    const Money q = returned ? -quantity : quantity;
    const Money t = returned ? -total : total;
    // (written into one text: a line for every item keyed)
    const QString number = QString::number(item);
    QString line;
    // Only a capacity estimate to avoid regrowing the text; a longer line still fits.
    line.reserve(64 + code.size() + std::max(15, descriptionMax) + unit.size());
    line += QLatin1Char(' ');
    // Pads the item number to three digits, so 7 becomes 007; 1234 is written in full.
    for (qsizetype i = number.size(); i < 3; ++i)
        line += QLatin1Char('0');
    line += number;
    line += u" - ";
    line += code;
    line += u" [ ";
    // The description fills at least 15 characters but may run up to descriptionMax, so the
    // columns after it line up only for short descriptions.
    AppendPadded(line, description, 15, descriptionMax);
    line += u" ] - ";
    AppendPadded(line, q.format(u"##0.000"), 8, 12);
    line += unit;
    line += u" X ";
    AppendPadded(line, price.format(u"##0.00"), 10, 12);
    line += u" = ";
    line += t.format(u"##0.00");
    return line;
}

QString SaleScreenRules::ItemDiscountLine(Money discount)
{
    return QStringLiteral(" DESC. ITEM: = ") + discount.format(u"###,##0.00");
}

QString SaleScreenRules::ItemSurchargeLine(Money surcharge)
{
    return QStringLiteral(" ACRES. ITEM: = ") + surcharge.format(u"###,##0.00");
}

// The text already carries "(-)", so the sign of the net is left to the caller:
// RecoverInterruptedCoupon passes a negative net for a returned line. The description is cut at 20
// characters.
QString SaleScreenRules::CancelledLine(int item, Money rate, const QString& code, const QString& description, Money net)
{
    return QStringLiteral("CANCELADO : ITEM  <") + QString::number(item).rightJustified(3, QLatin1Char('0')) + QStringLiteral("> ")
        + rate.toPlainText() + QStringLiteral("% <") + code + QStringLiteral("> ") + QStringLiteral("<") + description.left(20)
        + QStringLiteral(">") + QStringLiteral("(-) = <") + net.format(u"###,###,##0.00") + QStringLiteral(">");
}

QString SaleScreenRules::CancelledItemLine(int item, Money rate, const QString& code, const QString& description, Money net)
{
    return QStringLiteral("CANCELADO: ITEM  ") + QString::number(item).rightJustified(3, QLatin1Char('0')) + QStringLiteral("> ")
        + rate.toPlainText() + QStringLiteral("% <") + code + QStringLiteral("><") + description.left(20) + QStringLiteral("> (-) = <")
        + net.format(u"###,###,##0.00") + QStringLiteral(">");
}

QString SaleScreenRules::ModeText(int modoCaixa)
{
    switch (modoCaixa) {
    case 0:
        return QStringLiteral("MODO: CHECKOUT");
    case 1:
        return QStringLiteral("MODO: PREVENDA");
    case 2:
        return QStringLiteral("MODO: AUTOMATICO");
    case 3:
        return QStringLiteral("MODO: CAIXA");
    // An unlisted mode gives an empty text, not an error.
    default:
        return QString();
    }
}

QString SaleScreenRules::IntegratorSilentText()
{
    return QStringLiteral("SEM RESPOSTA DO INTEGRADOR!\r\nFAVOR INICIALIZE O INTEGRADOR ANTES DE CONTINUAR!.");
}

QString SaleScreenRules::CloseTillQuestion() { return QStringLiteral("Você Deseja Encerrar este CAIXA?"); }
QString SaleScreenRules::CloseProgramQuestion() { return QStringLiteral("Você Deseja Fechar este APLICATIVO?"); }

// An equal level is enough: 5 against a required 5 passes, 4 against 5 does not.
bool SaleScreenRules::ChecaNivel(int level, int requiredLevel)
{
    return level >= requiredLevel;
}

QStringList SaleScreenRules::FunctionKeyCaptions()
{
    // each caption begins with its key ("F1 - "): the screen's key panel has
    // no picture of the key beside its label, so the label names it
    TillParameters p(m_nucleo);
    QStringList out;
    // Twelve captions in key order, so F1 is at index 0 and F12 at index 11.
    for (int key = 1; key <= 12; ++key)
        out << QStringLiteral("F%1 - ").arg(key) + TillParameters::GetFunctionName(p.GetCaixaF(key));
    return out;
}

// ---------------------------------------------------------------- totals

void SaleScreenRules::ShowTotals()
{
    // The cart is recounted before the total is read from the sale, so the label follows the lines
    // just counted. The item label takes the count of sold lines from the same result.
    const TdtmVenda::CartKinds k = m_cart.Calcula_TotalItens();
    m_view.setLabel(SaleView::Label::TotalCupom, m_sale.documentTotal().format(u"###,###,##0.00"));
    m_view.setLabel(SaleView::Label::Itens, QString::number(k.sold.lines));
}

// ---------------------------------------------------------------- the coupon view

void SaleScreenRules::Exibe_Cabecalho_CupomFiscal()
{
    m_view.clearCoupon();
}

void SaleScreenRules::Exibe_Fecha_CupomFiscal()
{
    const auto black = TillSale::LineColour::Normal;
    m_view.appendCouponLine(QString(12, QLatin1Char(' ')), black);
    m_view.appendCouponLine(QString(38, QLatin1Char('-')), black);
    m_view.appendCouponLine(QStringLiteral("      WJXECF - QUORVEL  "), black);
}

// Replays a pre-sale document as if its lines were being keyed, then replaces the computed totals
// with the ones stored on the document. Rows are the document's lines, each also repeating the
// document's own columns, which are read from the first one. An empty list only zeroes the four
// totals and leaves the view as it was.
void SaleScreenRules::Exibe_Corpo_CupomFiscal(const QList<QSqlRecord>& rows)
{
    const auto black = TillSale::LineColour::Normal;
    m_sale.itemsGrossTotal = m_sale.couponDiscount = m_sale.itemDiscountsTotal = m_sale.couponSurcharge = Money();
    if (rows.isEmpty())
        return;
    // the lines come to the coupon in the order they were keyed, as the
    // customer's pre-sale slip lists them
    QList<QSqlRecord> presale = rows;
    itemnumber::keyedOrder(presale);
    // This refers into the sorted list and is used to the end of the method, so the list must not
    // be changed after this point.
    const QSqlRecord& head = presale.first();
    const QString number = text(head, "NUMNFI");
    const QString store = text(head, "codloj");
    const QDateTime date = db::toDateTime(head.value(QStringLiteral("dtanfi")));
    // what was paid already for the document (nothing in pre-sale mode)
    if (m_cart.SaleSettings().mode == 1) {
        m_sale.amountPaid = Money();
    } else {
        const QDate day = date.date();
        m_sale.amountPaid = nucleo::RoundDecimals(
            2, Money::fromDb(db::scalar(m_nucleo.conexao().GetAdoConnection(),
                                        QStringLiteral("SELECT SUM(Vlrpag) FROM Notven3 WHERE Numnfi = ? AND Dtanfi >= ? AND Dtanfi < ? "
                                                       "AND Codloj = ?"),
                                        {number, day.startOfDay(), day.addDays(1).startOfDay(), store})));
    }
    Exibe_Cabecalho_CupomFiscal();
    for (const QSqlRecord& line : presale) {
        m_sale.saleType = text(line, "tipoVendaItem");
        // The line being replayed is left in the sale while ChecaCodigo handles its code, and is
        // dropped after the loop so that a code typed later is not taken for a pre-sale line.
        m_sale.presaleLine = line;
        ChecaCodigo(text(line, "CODPRD"), text(line, "EntSai"), money(line, "Qtdped"), money(line, "DescItem"),
                    money(line, "vlrAcrescimoItem"), 0);
        // Rounding comes before the test, so a discount of 0.004 becomes zero and prints no line.
        // The surcharge below is treated alike.
        const Money discount = nucleo::RoundDecimals(2, money(line, "DescItem"));
        if (discount.isPositive())
            m_view.appendCouponLine(ItemDiscountLine(discount), black);
        const Money surcharge = nucleo::RoundDecimals(2, money(line, "vlrAcrescimoItem"));
        if (surcharge.isPositive())
            m_view.appendCouponLine(ItemSurchargeLine(surcharge), black);
    }
    m_sale.presaleLine.reset();
    m_cart.Calcula_TotalItens();
    // the document's own totals: what the attendance program registered
    m_sale.itemsGrossTotal = nucleo::RoundDecimals(2, money(head, "VLRTAB"));
    // The document stores one discount that includes those of its items, so only the rest belongs
    // to the coupon: 10.00 on the document with 4.00 on the items leaves 6.00. Without the
    // subtraction the item discounts would count twice. The surcharge is split the same way.
    m_sale.couponDiscount = nucleo::RoundDecimals(2, money(head, "DESCON") - m_sale.itemDiscountsTotal);
    m_sale.couponSurcharge = nucleo::RoundDecimals(2, money(head, "Acrescimo") - m_sale.itemSurchargesTotal);
    schema::procedures::Sp_Insert_TOrcTemp(m_nucleo.conexao().GetAdoConnection(), number, date, store, text(head, "codcli"));
    const Money total = m_sale.documentTotal();
    m_view.appendCouponLine(QString(), black);
    // The label is 15 characters long, so 18 blanks follow and the amount starts at column 34.
    m_view.appendCouponLine(Padded(QStringLiteral("  TOT.ITENS: R$"), 33, 16) + m_sale.itemsGrossTotal.format(u"###,##0.00"), black);
    m_view.appendCouponLine(Padded(QStringLiteral("  ACRESCIMO: R$"), 30, 16)
                                + (m_sale.itemSurchargesTotal + m_sale.couponSurcharge).format(u"##0.00"),
                            black);
    m_view.appendCouponLine(Padded(QStringLiteral("   DESCONTO: R$"), 30, 16)
                                + (m_sale.itemDiscountsTotal + m_sale.couponDiscount).format(u"##0.00"),
                            black);
    m_view.appendCouponLine(QString(), black);
    m_view.appendCouponLine(Padded(QStringLiteral("   SUBTOTAL: R$"), 33, 16) + total.format(u"###,##0.00"), black);
    m_view.setLabel(SaleView::Label::TotalCupom, total.format(u"###,###,##0.00"));
}

// Appends the closing block: coupon discount, total, one line for each payment and the change. A
// zero discount or zero change gets no line. The payments are those stored today for the current
// sale number and store, in item order.
void SaleScreenRules::ImprimiTotal(Money couponDiscount)
{
    const auto black = TillSale::LineColour::Normal;
    const QDate today = QDate::currentDate();
    const QList<QSqlRecord> payments = db::fetchAll(
        m_nucleo.conexao().GetAdoConnection(),
        QStringLiteral("SELECT o.Descri AS DESCRI, n3.Vlrpag AS VLRPAG FROM Operac o JOIN Notven3 n3 ON o.Codope = n3.Codope "
                       "WHERE n3.Numnfi = ? AND n3.Dtanfi >= ? AND n3.Dtanfi < ? AND n3.Codloj = ? ORDER BY n3.Item"),
        {m_sale.saleNumber, today.startOfDay(), today.addDays(1).startOfDay(), m_nucleo.parametro().GetIdEstoqueAcabado()});
    m_view.appendCouponLine(QString(), black);
    if (!couponDiscount.isZero())
        m_view.appendCouponLine(Padded(QStringLiteral(" DESC. CUPOM: "), 30, 15) + couponDiscount.format(u"##0.00"), black);
    m_view.appendCouponLine(Padded(QStringLiteral("TOTAL: "), 33, 12) + m_sale.documentTotal().format(u"###,##0.00"), black);
    for (const QSqlRecord& p : payments)
        m_view.appendCouponLine(Padded(text(p, "DESCRI"), 30, 15) + money(p, "VLRPAG").format(u"###,##0.00"), black);
    if (!m_sale.saleChange.isZero())
        m_view.appendCouponLine(Padded(QStringLiteral("TROCO R$"), 30, 15) + m_sale.saleChange.format(u"###,##0.00"), black);
}

// Resets the till for the next sale. A new value added to the sale has to be cleared here too, or
// it passes to the next customer. The sale number is not touched.
void SaleScreenRules::LimpaOrcamento()
{
    // 1.-2. the view, the cart and the session's payments and titles
    Exibe_Cabecalho_CupomFiscal();
    // The stored lines, payments and titles are deleted for this terminal and session only, so
    // other tills keep theirs.
    m_carts.DeleteCartLines(m_terminal, m_session);
    m_venda.ClearSessionPayments(m_terminal, m_session);
    m_venda.ClearSessionTitles(m_terminal, m_session);
    // 3.-7. the sale's values
    m_sale.itemsGrossTotal = m_sale.couponDiscount = m_sale.couponSurcharge = m_sale.amountPaid = m_sale.saleChange = Money();
    m_sale.printerItemDiscounts.clear();
    m_sale.bonusPaid = m_sale.agreementPaid = m_sale.storeCreditPaid = m_sale.delivery = m_sale.deliveryPlaceSet = false;
    // the next sale is not for delivery unless it says so
    m_sale.deliveryStatus = 0;
    m_sale.resellerCode.clear();
    m_view.setLabel(SaleView::Label::Qde, QStringLiteral("1X"));
    for (SaleView::Label l : {SaleView::Label::Itens, SaleView::Label::PrcUnitario, SaleView::Label::TotalCupom, SaleView::Label::Comanda,
                              SaleView::Label::Cliente, SaleView::Label::Revendedor, SaleView::Label::Vendedor,
                              SaleView::Label::Descricao, SaleView::Label::CPF, SaleView::Label::BonusCliente,
                              SaleView::Label::ConvCliente, SaleView::Label::CredCliente})
        m_view.setLabel(l, QString());
    // The quantity goes back to one together with the "1X" label above; EnterCode passes this
    // value for the next item, so label and value must agree.
    m_sale.nextItemQuantity = Money::fromUnits(1);
    m_view.setQuantityVisible(false);
    m_sale.paymentCustomerCode.clear();
    m_sale.customerCode.clear();
    m_sale.customerName.clear();
    m_sale.deliveryAddress.clear();
    m_sale.deliveryDistrict.clear();
    m_sale.deliveryReference.clear();
    m_sale.deliveryDate = QDate();
    m_sale.deliveryTime.clear();
    m_sale.delivererCode.clear();
    m_sale.delivererName.clear();
    m_sale.customerRegistration.clear();
    for (QString& t : m_sale.additionalInfo)
        t.clear();
    m_sale.salespersonCode.clear();
    m_sale.salespersonName.clear();
    m_nucleo.SetCustomerDocument(QString());
    // the last sale's customer and credit do not pass to the next one
    {
        // The current sale is shared outside this object, so the fields are put back one by one
        // from a blank record instead of replacing the whole; fields not named here keep their
        // values.
        CurrentSale& cs = currentSale();
        const CurrentSale blank;
        cs.SaleCustomerCode = blank.SaleCustomerCode;
        cs.SaleCustomerName = blank.SaleCustomerName;
        cs.SaleCustomerAddress = blank.SaleCustomerAddress;
        cs.SaleCustomerDistrict = blank.SaleCustomerDistrict;
        cs.SaleCustomerReference = blank.SaleCustomerReference;
        cs.SaleCustomerPhones = blank.SaleCustomerPhones;
        cs.SaleCustomerState = blank.SaleCustomerState;
        cs.SaleCustomerCity = blank.SaleCustomerCity;
        cs.SaleCustomerSince = blank.SaleCustomerSince;
        cs.CustomerBonusValue = cs.CustomerBonusBalance = Money();
        cs.AgreementLimit = cs.AgreementAvailable = cs.StoreCreditLimit = cs.StoreCreditAvailable = Money();
        cs.FirstDueDate.clear();
    }
    m_sale.automaticModePaused = m_sale.couponOpen = m_sale.couponOpenedByCommand = m_sale.paymentStepStarted = false;
    m_sale.couponClosed = m_sale.fortnightlyAgreement = false;
    m_sale.presaleLine.reset();
    // With the kept settings dropped, the next SaleSettings() call has to load them. This also
    // ends the temporary pre-sale mode that BringPresale sets on a checkout till.
    m_sale.lineColour = TillSale::LineColour::Normal;
    // the next sale reads the workstation's values anew
    m_sale.lineSettings.reset();
    // 8. the nature of the next document: the workstation's CFOP of sale.
    // An unregistered one is told of once, as the sale goes to its payment
    // (PreparePayment), not here: the reset follows every finalisation, the
    // automatic mode's too, which runs on its timer with nobody at the till
    // to answer a box, and the screen's closing, where nobody can act on it
    LoadSaleNature();
    SaleWorkRecord& w = currentSale().WorkRecord;
    w.seIcmFonte = false;
    w.aprazo.clear();
    w.idCliente.clear();
    w.escolheuCliente = false;
    w.seTransferencia = false;
    w.emitirNF = true;
    // 9. the lock files of the old local database engine
    QFile::remove(QDir(apppaths::dataFolder()).filePath(QStringLiteral("PDOXUSRS.LCK")));
    QFile::remove(QDir(apppaths::findCaseInsensitive(apppaths::dataFolder(), QStringLiteral("Temp"))).filePath(QStringLiteral("PDOXUSRS.LCK")));
    // 10.-12.
    m_carts.OpenCartLines(m_terminal, m_session);
    if (restartNfceSending)
        restartNfceSending();
    // Set last, because this wording is what lets EnterCode and BringPresale treat the till as
    // idle.
    setStatus(AvailableText());
}

// Fills the nature fields of the shared work record in either case and returns whether the
// configured CFOP was found. When it was not, the record gets 5102, VENDA, type S and stock
// reduction on, so a sale can start regardless; a caller that must tell the operator has to look
// at the result.
bool SaleScreenRules::LoadSaleNature()
{
    SaleWorkRecord& w = currentSale().WorkRecord;
    const QString cfop = m_nucleo.parametro().GetCheckoutCFOP();
    const auto nature = db::fetchOne(m_nucleo.conexao().GetAdoConnection(),
                                     QStringLiteral("SELECT CFOP, natureza, TIPO, BAIXAESTOQ FROM Natureza WHERE CFOP = ?"), {cfop});
    if (nature) {
        w.natureza = nature->value(0).toString();
        w.nomNatureza = nature->value(1).toString();
        w.tipoNatureza = nature->value(2).toString();
        w.baixaEstoq = nature->value(3).toInt() != 0;
        return true;
    }
    w.natureza = QStringLiteral("5102");
    w.nomNatureza = QStringLiteral("VENDA");
    w.tipoNatureza = QStringLiteral("S");
    w.baixaEstoq = true;
    return false;
}

QString SaleScreenRules::InvalidSaleCfopText(const QString& cfop)
{
    return SaleWorkRecord::InvalidSaleCfopText(cfop);
}

// Redraws the coupon from the stored cart lines and marks it open again, without registering the
// items a second time on the printer. With no lines stored, it only looks for a coupon left open
// on the printer.
void SaleScreenRules::RecoverInterruptedCoupon()
{
    // the lines earlier runs of the till left on the terminal come into
    // this session, then the session's cart
    m_carts.AdoptTerminalSessions(m_terminal, m_session, QStringLiteral("ECF"));
    m_carts.OpenCartLines(m_terminal, m_session);
    const QList<QSqlRecord> lines = m_carts.tbOrca().rows;
    if (!lines.isEmpty()) {
        const auto colourOf = [](const QSqlRecord& l) {
            // Campaign is tested first, so a returned line of a campaign gets the campaign colour.
            if (text(l, "TIPOVENDA") == u"CAMPANHA")
                return TillSale::LineColour::Campaign;
            if (text(l, "TROCA") == u"E")
                return TillSale::LineColour::Returned;
            return TillSale::LineColour::Normal;
        };
        setStatus(RecoveringText());
        // The fiscal context has its own open flag beside the sale's. Both are set when lines are
        // recovered, and ApplyItemDiscount goes ahead if either is true.
        m_fiscal.context().couponOpen = true;
        m_sale.itemsGrossTotal = Money();
        for (const QSqlRecord& l : lines) {
            // Only TROCA equal to S counts as sold; any other value makes the quantity and the net
            // negative.
            const bool returned = text(l, "TROCA") != u"S";
            const Money quantity = nucleo::RoundDecimals(3, money(l, "qtdped"));
            const Money price = nucleo::RoundDecimals(2, money(l, "Precoped"));
            m_sale.currentItemDiscount = nucleo::RoundDecimals(2, money(l, "nDesc"));
            // the line's gross less its discount
            const Money net = nucleo::RoundDecimals(2, money(l, "Precoped").mul(money(l, "qtdped")) - money(l, "nDesc"));
            const int item = l.value(QStringLiteral("item")).toInt();
            const QString code = text(l, "codprd");
            const QString description = text(l, "desprd");
            const TillSale::LineColour colour = colourOf(l);
            m_view.appendCouponLine(CouponLine(item, code, description, 60, quantity, text(l, "undped"), price, net, returned), colour);
            if (m_sale.currentItemDiscount.isPositive())
                m_view.appendCouponLine(ItemDiscountLine(m_sale.currentItemDiscount), colour);
            // A cancelled line stays visible, followed by its cancellation text, but is not added
            // to the total. For other lines the net is added, or subtracted when returned: 28.00
            // sold and 8.00 returned leave 20.00.
            if (l.value(QStringLiteral("deletado")).toInt() != 0) {
                m_view.appendCouponLine(QString(), colour);
                m_view.appendCouponLine(CancelledLine(item, money(l, "icms"), code, description, returned ? -net : net), colour);
            } else {
                m_sale.itemsGrossTotal += returned ? -net : net;
            }
            // Overwritten on every pass, so the labels end up showing the last line, as after
            // keying it.
            m_view.setLabel(SaleView::Label::Descricao, description);
            m_view.setLabel(SaleView::Label::PrcUnitario, price.format(u"##0.00"));
            m_sale.itemFunctionsEnabled = true;
        }
        ShowTotals();
        m_sale.couponOpen = true;
        m_view.setQuantityVisible(true);
        setStatus(OpenCouponText());
        // the lines are the printer's coupon: the operator goes on with it
        // or has it cancelled with the lines
        if (m_fiscal.PrinterCouponOpen().value_or(false)
            && !prompts::confirm(ContinueCouponText(), QStringLiteral("Atenção!"))) {
            QString result;
            m_fiscal.CancelCoupon(result);
            if (result == kOk)
                LimpaOrcamento();
            else
                OfferPrinterCoupon();
        }
    } else {
        m_fiscal.context().couponOpen = false;
        OfferPrinterCoupon();
    }
    m_view.clearCode();
}

QString SaleScreenRules::StrayCouponText()
{
    return QStringLiteral("ATENÇÃO!\r\nHÁ UM CUPOM FISCAL ABERTO NO ECF QUE NÃO PERTENCE A NENHUMA VENDA DESTE CAIXA\r\n"
                          "(DEIXADO POR UMA RECUSA, UMA QUEDA DO PROGRAMA OU DE ENERGIA).\r\n\r\n"
                          "NENHUM ITEM PODE SER REGISTRADO ENQUANTO ELE ESTIVER ABERTO.\r\n\r\nDESEJA CANCELAR ESTE CUPOM NO ECF?");
}

QString SaleScreenRules::ContinueCouponText()
{
    return QStringLiteral("ATENÇÃO!\r\nO CUPOM FISCAL ABERTO NO ECF FOI RECUPERADO COM OS SEUS ITENS.\r\n\r\n"
                          "DESEJA CONTINUAR ESTA VENDA?\r\n(NÃO: O CUPOM É CANCELADO NO ECF E A VENDA É DESCARTADA)");
}

// True when the workstation issues at the end and the printer reports no open coupon, so the items
// exist only on the screen and in the cart. ChoosePriceTableForLine and ApplyItemDiscount use it
// to know whether the printer must be considered.
bool SaleScreenRules::CouponOnTheScreenOnly()
{
    return m_cart.SaleSettings().issueAtEnd && !m_fiscal.PrinterCouponOpen().value_or(false);
}

// Returns false, after a warning, when the item may already be on the printer, where its price can
// no longer follow the table. Otherwise the price is changed and the totals are shown anew.
bool SaleScreenRules::ChoosePriceTableForLine(const QString& lineCode)
{
    if (m_sale.couponOpen && printerInUse() && !CouponOnTheScreenOnly()) {
        prompts::warning(PriceOnPrinterText());
        return false;
    }
    m_cart.ChoosePriceTableForLine(lineCode);
    ShowTotals();
    return true;
}

QString SaleScreenRules::PriceOnPrinterText()
{
    return QStringLiteral("O ITEM JÁ FOI REGISTRADO NA IMPRESSORA FISCAL.\r\nO PREÇO DA TABELA NÃO PODE SER APLICADO A ELE.");
}

// Returns true when nothing stands in the way: a sale is open here, the printer reports no coupon,
// or the stray one was cancelled. False means that the operator declined or the printer refused,
// and its coupon is still open.
bool SaleScreenRules::OfferPrinterCoupon()
{
    if (m_sale.couponOpen || !m_fiscal.PrinterCouponOpen().value_or(false))
        return true;
    if (!prompts::confirm(StrayCouponText(), QStringLiteral("Atenção!")))
        return false;
    QString result;
    m_fiscal.CancelCoupon(result);
    if (result != kOk) {
        prompts::warning(QStringLiteral("O ECF NÃO CANCELOU O CUPOM ABERTO.\r\n\r\nEM CASO DE DÚVIDA CONTATE O SUPORTE TÉCNICO."));
        return false;
    }
    setStatus(AvailableText());
    return true;
}

// ---------------------------------------------------------------- closing

void SaleScreenRules::ReleaseSaleDocument(const QString& checkText, const QString& clearText)
{
    const QString store = m_nucleo.parametro().GetIdEstoqueAcabado();
    const QDate day = workingDate();
    const QString fields = m_sale.saleNumber + QStringLiteral(";Dt:") + day.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(";Lj:")
        + store + QStringLiteral(";Status:") + QStringLiteral("1");
    const QString user = m_nucleo.GetUserName();
    const QString system = QStringLiteral("CAIXA");
    // With no sale number there is no document to release, and neither the database nor the audit
    // log is touched.
    if (m_sale.saleNumber.isEmpty())
        return;
    // The release and its audit entry happen only when the flag reads as open, so a document
    // already closed gets no second entry. Store, number, day and the final 1 must be the same in
    // both calls, or one document would be checked and another released.
    if (m_venda.ReadDocumentOpenFlag(store, m_sale.saleNumber, day.startOfDay(), 1, user, system, checkText + fields + QStringLiteral(";"))) {
        m_venda.ReleaseDocument(store, m_sale.saleNumber, day.startOfDay(), 1);
        audit::write(system, user, clearText + fields);
    }
}

// Returns whether the operator may leave. The shared accessGranted flag is lowered first, so a
// grant from an earlier request cannot carry over; with an empty cart it is raised here without
// calling requestAccess.
bool SaleScreenRules::ExitRightGranted(const std::function<bool(int, int, const QString&)>& requestAccess)
{
    // leaving with lines in the cart wipes them, so it asks the right Esc
    // asks to abandon a sale; with nothing keyed only the question is asked
    ProgramValues::instance().accessGranted = false;
    m_carts.OpenCartLines(m_terminal, m_session);
    if (!m_carts.tbOrca().isEmpty())
        return requestAccess(2, 7, QStringLiteral("ECFEncerrarAplicativo"));
    ProgramValues::instance().accessGranted = true;
    return true;
}

// Both refusals come before EndSale, so answering No or lacking the right leaves the sale, the
// document and the printer port as they were.
bool SaleScreenRules::CloseQuery(const std::function<bool(int, int, const QString&)>& requestAccess)
{
    if (!ExitRightGranted(requestAccess))
        return false;
    if (!AskCloseProgram())
        return false;
    EndSale(QStringLiteral("Verificação de Documento aberto ao Finalizar Atendimento:"),
            QStringLiteral("Sinalizando Doc. Fechado ao Finalizar Atendimento:"));
    return true;
}

bool SaleScreenRules::AskCloseProgram()
{
    Prompt q;
    q.icon = Prompt::Icon::Question;
    q.buttons = Prompt::Buttons::YesNo;
    // No is the default button, and only an explicit Yes closes; any other answer keeps the
    // program open.
    q.defaultYes = false;
    q.caption = QStringLiteral("Marlune");
    q.text = CloseProgramQuestion();
    return prompts::ask(q).button == PromptAnswer::Button::Yes;
}

void SaleScreenRules::EndSale(const QString& checkText, const QString& clearText)
{
    ReleaseSaleDocument(checkText, clearText);
    m_fiscal.FechaPortaECF();
    LimpaOrcamento();
}

// ---------------------------------------------------------------- the code box

bool SaleScreenRules::EnterCode(const QString& typed)
{
    const QString code = typed.trimmed();
    QString shown = m_view.label(SaleView::Label::TotalCupom);
    // The total is read back from the label, so the thousands points are removed first: 1.234,50
    // becomes 1234,50. A blank or unreadable label counts as zero.
    shown.remove(QLatin1Char('.'));
    const Money total = Money::parse(shown).value_or(Money());
    // A total still unpaid with no coupon open blocks the box: 50.00 shown and nothing paid
    // ignores the code and leaves it in place. Once the amount paid reaches the total, or a coupon
    // is open, codes are accepted.
    if (m_sale.amountPaid < total && !m_sale.couponOpen)
        return false;
    // an idle till reads its mode as it stands now: a mode changed in the
    // configuration takes effect at the next code
    if (!m_sale.couponOpen && status() == AvailableText())
        m_sale.lineSettings.reset();
    const int mode = m_cart.SaleSettings().mode;
    if (mode == 1) {
        // In mode 1 the same box has two uses: with a coupon open the code is an item, otherwise
        // it is a pre-sale number, looked up only while the till is idle.
        if (!code.isEmpty() && m_sale.couponOpen) {
            ChecaCodigo(code, QStringLiteral("S"), m_sale.nextItemQuantity, Money(), Money(), 1);
        } else if (!code.isEmpty()) {
            const QString document = PresaleNumber(code);
            if (status() == AvailableText() && presaleLookup)
                m_sale.couponOpen = presaleLookup(document) && TillParameters(m_nucleo).GetECFPermiteIncluirItemnaPrevenda();
        } else if (status() == AvailableText()) {
            notice(QStringLiteral("INFORME O NÚMERO DA NOTA ou PRESSIONE <F3> PARA ABRIR CUPOM."), 12);
        } else {
            return false;
        }
    } else if (mode == 0) {
        // The document status is taken again from the current nature before the item is entered,
        // with the present status passed along.
        m_sale.documentStatus = TillCart::StatusOfNature(currentSale().WorkRecord.nomNatureza, m_sale.documentStatus);
        if (!code.isEmpty())
            ChecaCodigo(code, QStringLiteral("S"), m_sale.nextItemQuantity, Money(), Money(), 1);
        else if (status() != AvailableText())
            return true;
    }
    m_view.clearCode();
    return false;
}

QString SaleScreenRules::PresaleNumber(const QString& typed)
{
    // the pre-sale's number: its first six characters as a six-digit number
    const QString code = typed.trimmed();
    bool number = false;
    const qlonglong n = code.left(6).toLongLong(&number);
    // 123 becomes 000123 and 12345678 becomes 123456. Text that is not a number, such as 12A, and
    // negative numbers are not padded, only cut to six characters.
    return number && n >= 0 ? QString::number(n).rightJustified(6, QLatin1Char('0')) : code.left(6);
}

// Brings a pre-sale into an idle till, also on a checkout till, which works in mode 1 for that one
// sale. Returns true only if the lookup found the document and left the status at the open-coupon
// text.
bool SaleScreenRules::BringPresale(const QString& number)
{
    if (number.trimmed().isEmpty() || !presaleLookup)
        return false;
    if (m_sale.couponOpen || status() != AvailableText()) {
        prompts::info(PresaleWhileSellingText());
        return false;
    }
    m_sale.lineSettings.reset();
    // This call must stay between the reset above and the assignments below: it fills the settings
    // again, and they are dereferenced there.
    const int mode = m_cart.SaleSettings().mode;
    if (mode != 0 && mode != 1) {
        prompts::info(PresaleModeText(mode));
        return false;
    }
    if (mode == 0) {
        m_sale.lineSettings->mode = 1;
        m_sale.lineSettings->presaleAtCheckout = true;
    }
    const bool found = presaleLookup(PresaleNumber(number));
    m_sale.couponOpen = found && TillParameters(m_nucleo).GetECFPermiteIncluirItemnaPrevenda();
    // refused (not found, issued before, an exchange receipt...): the
    // checkout till stays a checkout till
    if (status() != OpenCouponText())
        m_sale.lineSettings.reset();
    return found && status() == OpenCouponText();
}

// Discounts the last line of the cart. The ask callback receives that line's total and returns the
// amount; zero or less ends the call with nothing registered. The printer goes first and the cart
// is written only after it accepts, so a refused discount never reaches the stored sale.
bool SaleScreenRules::ApplyItemDiscount(const std::function<Money(Money lineTotal)>& ask)
{
    if (!m_fiscal.context().couponOpen && !m_sale.couponOpen)
        return false;
    m_carts.OpenCartLines(m_terminal, m_session);
    const QList<QSqlRecord>& lines = m_carts.tbOrca().rows;
    if (lines.isEmpty())
        return false;
    // This refers into the cart's own rows, so the total and item number are read from it before
    // the cart is written or recounted below.
    const QSqlRecord& last = lines.last();
    m_sale.currentItemDiscount = ask(money(last, "vlrtot"));
    m_sale.selectedItem = last.value(QStringLiteral("item")).toInt();
    if (!m_sale.currentItemDiscount.isPositive())
        return false;
    FiscalContext& ctx = m_fiscal.context();
    ctx.itemNumber = QString::number(m_sale.selectedItem).rightJustified(3, QLatin1Char('0'));
    ctx.itemDiscount = m_sale.currentItemDiscount;
    // Starts as OK so that a coupon existing only on the screen skips the printer and still goes
    // on to the cart.
    QString result = kOk;
    if (!CouponOnTheScreenOnly()) {
        m_fiscal.DiscountLastItem(result);
        // What the printer accepted is summed by item: 1.00 and then 0.50 on item 7 leave 1.50.
        // Discounts made only on the screen are not entered here.
        if (result == kOk)
            m_sale.printerItemDiscounts[m_sale.selectedItem] += m_sale.currentItemDiscount;
    }
    if (result != kOk)
        return false;
    m_venda.SetCartItemDiscount(m_terminal, m_session, m_sale.currentItemDiscount, m_sale.selectedItem);
    m_view.appendCouponLine(ItemDiscountLine(m_sale.currentItemDiscount), m_sale.lineColour);
    m_cart.Calcula_TotalItens();
    m_sale.itemsGrossTotal = nucleo::RoundDecimals(2, m_sale.itemsGrossTotal);
    m_view.setLabel(SaleView::Label::TotalCupom, m_sale.documentTotal().format(u"###,###,##0.00"));
    return true;
}
