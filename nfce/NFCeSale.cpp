/*
 * Turns one sale into a consumer note, from loading its items to storing and sending the signed
 * document. LoadSale picks a loader by the order source; the loader fills the work table in one
 * transaction, and ComputeTotals reads that table back into the console's totals, which the
 * recipient check and the issue use. Generate needs a loaded sale and runs its item, issuer,
 * recipient and certificate checks before a number is taken, so a refusal there uses none up. The
 * number, recipient and order fields are shared between the entry handlers and Generate, and
 * refusedBox tells the screen which box a refused check concerns.
 */
#include "nfce/NFCeSale.h"

#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/TaxIds.h"
#include "core/TdtmSistema.h"
#include "core/Tmsn.h"
#include "core/Tparametro.h"
#include "dfe/component/FscNFe.h"
#include "nfce/OrderSources.h"
#include "pos/TillCore.h"
#include "pos/TillParameters.h"

#include <QDir>
#include <QHash>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace nfce {

namespace {

bool allDigits(const QString& s) { return taxids::AllDigits(s); }

// Keeps only the characters 0 to 9, so "12345-678" becomes "12345678".
QString onlyDigits(const QString& s)
{
    QString out;
    for (QChar c : s)
        if (c >= u'0' && c <= u'9')
            out += c;
    return out;
}

Money col(const QSqlRecord& r, const char* name) { return Money::fromDb(r.value(QString::fromLatin1(name))); }
// A NULL or absent column gives an empty text, so callers test both cases with isEmpty().
QString text(const QSqlRecord& r, const char* name) { return r.value(QString::fromLatin1(name)).toString().trimmed(); }
std::string std8(const QString& s) { return s.toStdString(); }

void warn(const QString& message) { prompts::cancelBox(Prompt::Icon::Warning, message, Tmsn::defaultCaption()); }

// Both uses compare with "greater than": a note of exactly 10000.00 may still go without a
// recipient, one of 10000.01 may not.
const Money kRecipientLimit = Money::fromUnits(10000);

} // namespace

NFCeSale::NFCeSale(NFCeConsole& console) : m_console(console), m_dm(console.dm()) {}

bool NFCeSale::IsValidCpf(const QString& text) { return taxids::ValidCPF(text); }
// Slashes, hyphens and dots are removed first, so a punctuated CNPJ passes here. A caller that
// needs bare digits must test for them separately, as ValidateIssuer does.
bool NFCeSale::IsValidCnpj(const QString& text)
{
    QString t = text;
    t.remove(u'/').remove(u'-').remove(u'.');
    return taxids::ValidCNPJ(t);
}

// Returns 0 for a valid registration, 1 for one that is wrong for the state and 2 for an unknown
// state. The state is tested first, so ValidIE only receives listed abbreviations.
int NFCeSale::CheckStateRegistration(const QString& registration, const QString& state)
{
    if (!StateAbbreviations().contains(state))
        return 2;
    return taxids::ValidIE(registration, state) ? 0 : 1;
}

// ---- loading

bool NFCeSale::OrderEntered(const QString& typed, const QDate& date)
{
    bool ok = false;
    const qint64 n = typed.trimmed().toLongLong(&ok);
    // a text that is no order number is the entry's error, said in the
    // screen's error box
    if (!ok || n < 0 || n > 999999)
        throw NFCeDataError(u"'"_s + typed + u"' não é um número válido."_s);
    // The range check above guarantees that six digits are enough: "123" becomes "000123".
    const QString order = QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
    // "No" to issuing again leaves the order loaded before as it was: its
    // number, its items and its totals go together
    if (!ConfirmIssueAgain(order, date))
        return false;
    orderNumber = order;
    return LoadSale(order, date);
}

// True means the load may go on. The question appears only when the sale already has a note in
// this environment; with the notices hidden by the till parameter the answer is taken as yes.
bool NFCeSale::ConfirmIssueAgain(const QString& order, const QDate& date)
{
    if (!m_dm.SaleHasNFCe(m_console.settings.emitter.cnpj, order, date, m_console.environment())
        || TillParameters(m_console.nucleo()).GetOcultarAvisosNFCe())
        return true;
    return prompts::confirm(u"A nota já foi emitida. Deseja emití-la novamente?"_s, u"Gerar NFCe"_s, false);
}

// The progress hook is optional; without one the steps run silently.
void NFCeSale::step(const QString& text)
{
    if (progress)
        progress(text);
}

// The recipient is examined only when the note exceeds the limit or the deciding field is filled
// in: the document for a school fee, the name otherwise. A sale of 50.00 without a name passes at
// once, while one of 50.00 with a name, or of 12000.00 without one, goes through
// ValidateRecipient.
bool NFCeSale::RecipientChecked()
{
    const QString& given = schoolFee ? recipient.document : recipient.name;
    if (!(m_console.totals.nota > kRecipientLimit || !given.trimmed().isEmpty()))
        return true;
    step(u"NFCe: Destinatário"_s);
    return ValidateRecipient();
}

bool NFCeSale::LoadSale(const QString& order, const QDate& date)
{
    // Only a proposal for the screen. The number that counts is handed out by TakeIssueNumber in
    // Generate, so two tills may show the same one here.
    number = m_console.GetNextNFCeNumber(m_console.environment(), series);
    // An authorised jump belongs to the number typed for the previous sale and must not carry over
    // to this one.
    authorisedNumber.clear();
    bool loaded = false;
    switch (m_dm.orderSource) {
    case 1: loaded = loadAttendance(order, date); break;
    case 2: loaded = loadClothingSale(order, date); break;
    case 3: loaded = loadWorkshopNote(order); break;
    default: loaded = loadOwnSale(order, date); break;
    }
    // Runs after a loader that returned false as well. Each loader clears the work table before it
    // looks for rows, so a failed load ends with no items and item totals of zero instead of the
    // figures of the sale before.
    m_dm.OpenTempItems();
    ComputeTotals();
    found = loaded && m_dm.qrtmpItmNFe().count() > 0;
    if (found) {
        orderNumber = order;
        orderDate = date;
        notice = u"DOCUMENTO ENCONTRADO."_s;
    } else {
        notice = u"DOCUMENTO NÃO LOCALIZADO."_s;
    }
    return found;
}

// Loads a sale of the suite itself. The order-level figures are read from the first row, the
// seller and customer from the last one. The two refusals come after the work table was cleared,
// so a refused sale leaves no items behind.
bool NFCeSale::loadOwnSale(const QString& order, const QDate& date)
{
    TNucleo& nucleo = m_console.nucleo();
    Tparametro& par = nucleo.parametro();
    m_dm.CreateTempItemTable();
    m_dm.ClearTempItemTable();
    const QString store = par.GetIdEstoqueAcabado();
    if (m_dm.OpenSaleItems(store, order, par.GetECFemitirServiconoCupomFiscal(), date) == 0)
        return false;
    const RowSet& rows = m_dm.qrItmVnd();
    const QSqlRecord& first = rows.rows.first();
    // An exchange needs more going out than coming back: 80.00 out against 80.00 returned is
    // refused, as is any smaller amount.
    if (col(first, "TotalSaida") <= col(first, "TotalEntrada")) {
        warn(u"ESTA NOTA DE TROCA NÃO PODE SER EMITIDA!!!"_s);
        return false;
    }
    // Nothing would be left to charge: 100.00 out with a discount of 100.00 and no surcharge gives
    // zero and is refused.
    if (col(first, "TotalSaida") - col(first, "DescontoTotal") + col(first, "AcrescimoTotal") <= Money()) {
        warn(u"ESTA NOTA NÃO PODE SER EMITIDA!!!"_s);
        return false;
    }
    const auto r5 = [](Money m) { return m.rounded(4, Money::Rounding::HalfAwayFromZero); };
    // What is still to be shared among the items. It is reduced for each item, but only the
    // exchange branch reads it.
    Money remainingDiscount = r5(col(first, "DescontoTotal"));
    Money remainingSurcharge = r5(col(first, "AcrescimoTotal"));
    const QString baseCfop = par.GetCheckoutCFOP().trimmed();
    const QString issuerId = TillParameters(nucleo).GetIdEmitenteNFCE();
    // Remembers the table's CFOP for each CST, so a sale with many items of one CST asks the
    // database once. An empty answer is remembered too, because the test is for the key and not
    // for the text.
    QHash<QString, QString> cfopOfCst;
    // All items go in under one transaction; an exception on the way skips the commit.
    db::Transaction work(m_dm.connection());
    for (int n = 0; n < rows.count(); ++n) {
        const QSqlRecord& r = rows.rows[n];
        const Money price = col(r, "Prcven").round2();
        const Money quantity = col(r, "Quanti");
        const Money gross = col(r, "PrecoTotal").round2();
        Money discount, surcharge;
        if (r.value(u"Troca"_s).toInt() != 0) {
            // an exchange: each item its share of the order's values, the
            // last one what remains, so the shares add up to the order's
            if (n == rows.count() - 1) {
                discount = remainingDiscount;
                surcharge = remainingSurcharge;
            } else {
                // PercDesc works as a fraction here, with no division by 100. Three items of 33.33
                // with a share of 0.1 and an order discount of 10.00 get 3.33, 3.33 and, as the
                // last one, the remaining 3.34.
                discount = price.mul(quantity).mul(col(r, "PercDesc")).round2();
                surcharge = price.mul(quantity).mul(col(r, "PercAcrescimo")).round2();
            }
        } else {
            // Outside an exchange the sale's rows carry each item's own discount and surcharge, so
            // nothing is shared out.
            discount = col(r, "DescItem");
            surcharge = col(r, "vlrAcrescimoItem");
        }
        // a discount above the item's value is the builder's refusal, never
        // cut: the note would then say more than the customer paid
        const Money net = gross - discount + surcharge;
        const Money redBase = col(r, "RedBase");
        // Tax rates are percentages, unlike PercDesc: a net of 50.00 at 18 gives 9.00. A rate of
        // zero or below gives no tax.
        const auto value = [&](Money rate) { return rate > Money() ? net.mul(rate).divInt(100).round2() : Money(); };
        TempItem it;
        it.issuer = m_console.settings.emitter.cnpj;
        it.series = series;
        it.number = number;
        it.item = n + 1;
        it.productCode = text(r, "Codlin");
        // The bar code is filled only under setting 1, the same condition under which
        // ValidateItems demands it.
        it.barCode = m_console.barCodeSetting == 1 ? text(r, "Codprd") : QString();
        it.description = text(r, "Desprd");
        it.unit = text(r, "Und");
        it.ncm = text(r, "NCM");
        it.cstOrigem = text(r, "CSTOrigem");
        it.cstIcms = text(r, "CSTIcms");
        it.cstIpi = text(r, "CSTIpi");
        it.cstPis = text(r, "CSTPis");
        it.cstCofins = text(r, "CSTCofins");
        it.csosn = text(r, "Csosn");
        it.discountKind = u"P"_s;
        // Later rules win: the checkout's CFOP, then 5405 for CST 60, then 5933 for an item with
        // an ISS rate, and last the issuer's table, which overrides them all when it has an entry
        // for the CST.
        QString cfop = baseCfop;
        if (it.cstIcms == u"60"_s)
            cfop = u"5405"_s;
        if (col(r, "Iss") > Money())
            cfop = u"5933"_s;
        if (!cfopOfCst.contains(it.cstIcms))
            cfopOfCst.insert(it.cstIcms, m_dm.GetCfopForCst(issuerId, it.cstIcms).trimmed());
        const QString fromTable = cfopOfCst.value(it.cstIcms);
        if (!fromTable.isEmpty())
            cfop = fromTable;
        it.cfop = cfop;
        it.quantity = quantity;
        it.value = price;
        it.itemDiscount = discount;
        it.total = net;
        it.icms = col(r, "Icms");
        it.ipi = col(r, "Ipi");
        it.pis = col(r, "Pis");
        it.cofins = col(r, "Cofins");
        it.iss = col(r, "Iss");
        // RedBase is the percentage of the value that stays taxable, 100 being the full base. A
        // net of 100.00 with RedBase 60 and a rate of 18 gives a base of 60.00 and ICMS of 10.80.
        it.icmsValue = it.icms > Money() ? net.mul(redBase).divInt(100).mul(it.icms).divInt(100).round2() : Money();
        it.ipiValue = value(it.ipi);
        it.pisValue = value(it.pis);
        it.cofinsValue = value(it.cofins);
        it.issValue = value(it.iss);
        it.redBase = redBase;
        it.discountShare = col(r, "PercDesc");
        it.discountValue = discount;
        it.discountTotal = col(r, "DescontoTotal");
        it.surchargeShare = col(r, "PercAcrescimo");
        it.surchargeValue = surcharge;
        it.surchargeTotal = col(r, "AcrescimoTotal");
        m_dm.AddTempItem(it);
        // Rounded shares can add up to slightly more than the order's value; the floor of zero
        // keeps the last item from receiving a negative discount.
        remainingDiscount = std::max(Money(), remainingDiscount - discount);
        remainingSurcharge = std::max(Money(), remainingSurcharge - surcharge);
    }
    work.commit();
    // Reset before this sale's customer is looked up, so that the recipient of an earlier sale
    // cannot end up on this note.
    ClearRecipient();
    const QSqlRecord& last = rows.rows.last();
    sellerCpf = text(last, "CPFVendedor");
    resellerCnpj = text(last, "CNPJRevendedor");
    // The customer is taken over only when the sale has both a code and a document; otherwise the
    // note starts without a recipient.
    if (!text(last, "Codcli").isEmpty() && !text(last, "Doc_Dest").isEmpty()) {
        recipient.code = text(last, "Codcli");
        LoadRecipient(recipient.code);
    }
    m_dm.OpenPayments(store, order, date);
    return true;
}

// Sums the work table's open rows, so OpenTempItems has to run before it. Goods and services are
// kept apart because their taxes are totalled in different fields.
void NFCeSale::ComputeTotals()
{
    NoteTotals t;
    // The amount paid is not in the items, so it is carried over from the previous totals; the
    // other fields start from zero.
    t.pago = m_console.totals.pago;
    const RowSet& items = m_dm.qrtmpItmNFe();
    for (const QSqlRecord& r : items.rows) {
        const bool service = IsServiceItem(r);
        // the item's value as the layout's totals check it: two decimals
        const Money gross = col(r, "Qtd").mul(col(r, "Valor")).round2();
        (service ? t.servicos : t.produtos) += gross;
        t.desconto += col(r, "ValorDesc").round2();
        // the items' own surcharges, as the note's vOutro total adds them
        // (the order's figure may differ from their sum)
        t.acrescimo += col(r, "ValorAcresc").round2();
        // A service contributes ISS and its own PIS and COFINS sums; the continue keeps it out of
        // the ICMS and IPI totals below.
        if (service) {
            t.baseIss += col(r, "Total");
            t.iss += col(r, "ValorIss");
            t.pisServicos += col(r, "ValorPis");
            t.cofinsServicos += col(r, "ValorCofins");
            continue;
        }
        const QString cst = text(r, "CSTIcms");
        // Items of CST 60 or 40 add nothing to the ICMS base or value, even if their row carries a
        // rate. For the others a total of 200.00 with RedBase 50 adds 100.00 to the base.
        if (cst != u"60"_s && cst != u"40"_s) {
            t.baseIcms += col(r, "Total").mul(col(r, "RedBase")).divInt(100).round2();
            t.icms += col(r, "ValorIcms").round2();
        }
        t.ipi += col(r, "ValorIpi").round2();
        t.pis += col(r, "ValorPis").round2();
        t.cofins += col(r, "ValorCofins").round2();
    }
    // Goods of 100.00, services of 50.00, a discount of 10.00 and a surcharge of 5.00 give a note
    // of 145.00.
    t.nota = t.produtos + t.servicos - t.desconto + t.acrescimo;
    m_console.totals = t;
}

void NFCeSale::ClearRecipient()
{
    recipient = RecipientFields();
    consumerDocument.clear();
}

// Marks an item without a bar code or with one of 9 to 11 characters, lengths that no GTIN has (8,
// 12, 13 or 14).
bool ItemDrawnRed(const QString& barcode)
{
    const qsizetype n = barcode.size();
    return n == 0 || (n >= 9 && n <= 11);
}

// The first two characters are the store and stay as typed; the next eight at most are read as a
// number and padded, so "0112" becomes "0100000012". Characters after the tenth are ignored. "01"
// alone has no number part and gives no code.
std::optional<QString> RecipientCode(const QString& typed)
{
    const QString store = typed.left(2);
    bool ok = false;
    const qlonglong n = typed.mid(2, 8).trimmed().toLongLong(&ok);
    if (!ok || n < 0)
        return std::nullopt;
    return store + QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0'));
}

// The typed text is replaced by its padded form as soon as it can be read, even if no such
// customer is found afterwards; an unreadable one is left as typed.
bool NFCeSale::RecipientCodeEntered(QString& typed)
{
    const std::optional<QString> code = RecipientCode(typed);
    if (!code) {
        warn(u"ID de Cliente Inválido! Favor verificar o código ou Digite ID Correto."_s);
        return false;
    }
    typed = *code;
    return LoadRecipient(*code);
}

bool NFCeSale::LoadRecipient(const QString& customerCode)
{
    // loadOwnSale passes recipient.code itself by reference, so the copy keeps the code
    // independent of the field that ClearRecipient and fillRecipient write to.
    const QString code = customerCode;
    if (m_dm.OpenCustomer(code) == 0) {
        ClearRecipient();
        warn(u"DESTINATÁRIO NÃO CADASTRADO! Favor verificar o código ou Digite os dados do Destinatário."_s);
        return false;
    }
    fillRecipient(code, m_dm.qrCliente().rows.first());
    return true;
}

void NFCeSale::fillRecipient(const QString& code, const QSqlRecord& r, bool workshop)
{
    // Texts are stored in capitals, and document, CEP and phone as bare digits, because
    // ValidateRecipient refuses a document with punctuation. The city key is the state code
    // followed by the city code.
    recipient.code = code;
    recipient.name = text(r, "Nomcli").toUpper();
    recipient.street = text(r, "End1").toUpper();
    recipient.number = text(r, "Numero").toUpper();
    recipient.complement = text(r, "Ref1").toUpper();
    // the suite's register by the customer's kind; the workshop's its one document
    if (workshop) {
        recipient.document = onlyDigits(text(r, "Documento"));
    } else {
        // Kind 0 takes the document from the Cpf column, kind 1 from Cgc.
        const int kind = r.value(u"Tipcli"_s).toInt();
        if (kind == 0 || kind == 1)
            recipient.document = onlyDigits(text(r, kind == 0 ? "Cpf" : "Cgc"));
    }
    recipient.district = text(r, "BaiDados").toUpper();
    recipient.cep = onlyDigits(text(r, "Cep1")).left(8);
    recipient.phone = onlyDigits(text(r, "Fon1"));
    recipient.countryKey = text(r, "IdPais");
    recipient.stateKey = text(r, "IdEstado");
    recipient.cityKey = text(r, "IdEstado") + text(r, "IdCidade");
}

// ---- the outside order sources

TempItem NFCeSale::outsideItem(int item) const
{
    // The part every outside item shares. The outside rows bring no base reduction, so redBase is
    // set to 100; at zero, ComputeTotals would work out an ICMS base of zero for the item.
    TempItem it;
    it.issuer = m_console.settings.emitter.cnpj;
    it.series = series;
    it.number = number;
    it.item = item;
    it.redBase = Money::fromUnits(100);
    return it;
}

namespace {

// The CFOP of an outside order's item: the sale's, "5405" under tax
// substitution, "5933" for a service.
QString outsideCfop(const QString& base, const QString& cstIcms, Money issRate)
{
    // The service test comes first, so an item with both an ISS rate and CST 60 gets 5933.
    if (issRate > Money())
        return u"5933"_s;
    return cstIcms == u"60"_s ? u"5405"_s : base;
}

// The tax values of an item on its net value, to two places.
void outsideTaxes(TempItem& it, Money net)
{
    // ICMS is taken on the whole net value, which agrees with the redBase of 100 set by
    // outsideItem.
    const auto value = [&](Money rate) { return rate > Money() ? net.mul(rate).divInt(100).round2() : Money(); };
    it.icmsValue = value(it.icms);
    it.ipiValue = value(it.ipi);
    it.pisValue = value(it.pis);
    it.cofinsValue = value(it.cofins);
    it.issValue = value(it.iss);
}

// The pointer is null while that source is not open. The loaders call this before they clear the
// work table, so the exception leaves the items loaded earlier in place.
template <class Module>
Module& sourceModule(Module* module, const char* name)
{
    if (!module)
        throw NFCeDataError(u"A ORIGEM DOS PEDIDOS "_s + QString::fromLatin1(name) + u" NÃO ESTÁ ABERTA."_s);
    return *module;
}

} // namespace

// The outside attendance: each item at its own total after the
// attendance's percentage; the attendance's discount shared among the
// items, the last one what remains, so the shares add up to it.
bool NFCeSale::loadAttendance(const QString& order, const QDate& date)
{
    TdmExterno& source = sourceModule(m_console.externo(), "dbGAL");
    m_dm.CreateTempItemTable();
    m_dm.ClearTempItemTable();
    if (source.OpenProdutoAtendimento(order.toInt(), date) == 0)
        return false;
    const RowSet& rows = source.qrProdutoAtendimento();
    const QString cfop = m_console.nucleo().parametro().GetCheckoutCFOP().trimmed();
    // The attendance's discount is an order-level figure, so the first row is enough to read it.
    Money remaining = col(rows.rows.first(), "Desconto").round2();
    db::Transaction work(m_dm.connection());
    for (int n = 0; n < rows.count(); ++n) {
        const QSqlRecord& r = rows.rows[n];
        TempItem it = outsideItem(n + 1);
        it.productCode = text(r, "Referencia");
        it.description = text(r, "DescrProduto");
        it.unit = text(r, "DescrUnidade");
        it.ncm = text(r, "CodigoNCM");
        // the attendance's situation: the origin digit and the ICMS CST
        // when it has three digits; its PIS, COFINS and Simples codes
        // are those of a sale without those taxes' detail
        const QString situation = text(r, "SitTributaria");
        // "060" splits into origin "0" and CST "60"; a text of any other length, such as "60", is
        // taken whole as the CST with origin "0".
        it.cstOrigem = situation.size() == 3 ? situation.left(1) : u"0"_s;
        it.cstIcms = situation.size() == 3 ? situation.mid(1) : situation;
        it.cstPis = u"99"_s;
        it.cstCofins = u"99"_s;
        it.csosn = u"102"_s;
        it.discountKind = u"V"_s;
        it.cfop = cfop;
        it.quantity = col(r, "Quantidade");
        it.value = col(r, "Valor").round2();
        const Money gross = it.quantity.mul(it.value).round2();
        // An item's discount is the gap between its gross and its own total, limited to what is
        // left. With a discount of 10.00, a first item of gross 60.00 and total 54.00 takes 6.00,
        // and the last item takes the other 4.00.
        Money discount = n == rows.count() - 1 ? remaining : std::min(remaining, gross - col(r, "Total").round2());
        // A total above the gross would make the discount negative; it counts as none.
        discount = std::max(discount, Money());
        it.total = gross - discount;
        it.icms = col(r, "AliquotaIcms");
        outsideTaxes(it, it.total);
        it.discountValue = discount;
        it.discountTotal = col(r, "Desconto");
        m_dm.AddTempItem(it);
        remaining = std::max(Money(), remaining - discount);
    }
    work.commit();
    // No recipient, seller or reseller is read from this source, so those of the sale before are
    // wiped.
    ClearRecipient();
    sellerCpf.clear();
    resellerCnpj.clear();
    source.OpenPagamento(order.toInt(), date);
    return true;
}

// An item of the clothing edition's or the workshop's rows, which carry
// the suite's item columns: its total the gross less its discount.
void NFCeSale::addSourceItem(const QSqlRecord& r, int item, const QString& unit, Money discount, const QString& baseCfop)
{
    // The caller works out the discount, since the clothing edition and the workshop share it by
    // different rules; the rest of the row is mapped alike for both.
    TempItem it = outsideItem(item);
    it.productCode = text(r, "Codlin");
    it.barCode = m_console.barCodeSetting == 1 ? text(r, "Codprd") : QString();
    it.description = text(r, "Desprd");
    it.unit = unit;
    it.ncm = text(r, "NCM");
    it.cstOrigem = text(r, "CSTOrigem");
    it.cstIcms = text(r, "CSTIcms");
    it.cstIpi = text(r, "CSTIpi");
    it.cstPis = text(r, "CSTPis");
    it.cstCofins = text(r, "CSTCofins");
    it.csosn = text(r, "Csosn");
    it.discountKind = text(r, "TpDesc");
    it.quantity = col(r, "Quanti");
    it.value = col(r, "Prcven").round2();
    it.itemDiscount = discount;
    it.total = col(r, "PrecoTotal").round2() - discount;
    it.icms = col(r, "Icms");
    it.ipi = col(r, "Ipi");
    it.pis = col(r, "Pis");
    it.cofins = col(r, "Cofins");
    it.iss = col(r, "Iss");
    it.cfop = outsideCfop(baseCfop, it.cstIcms, it.iss);
    // Has to follow the assignments of the rates and the total, because outsideTaxes reads the
    // rates from the item itself.
    outsideTaxes(it, it.total);
    it.discountShare = col(r, "PercDesc");
    it.discountValue = discount;
    it.discountTotal = col(r, "DescontoTotal");
    m_dm.AddTempItem(it);
}

// The clothing edition's sale: the sale's discount shared by the items'
// shares, the last one what remains.
bool NFCeSale::loadClothingSale(const QString& order, const QDate& date)
{
    TdmCDM& source = sourceModule(m_console.cdm(), "vestrane");
    m_dm.CreateTempItemTable();
    m_dm.ClearTempItemTable();
    const QString store = m_console.nucleo().parametro().GetIdEstoqueAcabado();
    if (source.OpenSaleItems(store, order) == 0)
        return false;
    const RowSet& rows = source.qrItmVnd();
    const QString cfop = m_console.nucleo().parametro().GetCheckoutCFOP().trimmed();
    Money remaining = col(rows.rows.first(), "DescontoTotal").round2();
    db::Transaction work(m_dm.connection());
    for (int n = 0; n < rows.count(); ++n) {
        const QSqlRecord& r = rows.rows[n];
        const Money gross = col(r, "PrecoTotal").round2();
        // The share is a fraction of the gross: 200.00 with PercDesc 0.05 gives 10.00. The last
        // item ignores its share and takes the remainder, which absorbs the rounding of the
        // others.
        Money discount = n == rows.count() - 1 ? remaining : gross.mul(col(r, "PercDesc")).round2();
        discount = std::max(discount, Money());
        addSourceItem(r, n + 1, u"UND"_s, discount, cfop);
        remaining = std::max(Money(), remaining - discount);
    }
    work.commit();
    ClearRecipient();
    sellerCpf.clear();
    resellerCnpj.clear();
    source.OpenPayments(store, order, date);
    return true;
}

// The workshop's own note (series "001"): each item's discount, the last
// one what remains of the note's; the recipient from the workshop's
// customer.
bool NFCeSale::loadWorkshopNote(const QString& order)
{
    TdmOficina& source = sourceModule(m_console.oficina(), "OFICINA");
    m_dm.CreateTempItemTable();
    m_dm.ClearTempItemTable();
    // The workshop's note is looked up by nine digits, so order "000123" becomes "000000123".
    const QString note = QStringLiteral("%1").arg(order.toLongLong(), 9, 10, QLatin1Char('0'));
    if (source.OpenNoteItems(note, u"001"_s) == 0)
        return false;
    const RowSet& rows = source.qrItmVnd();
    const QString cfop = m_console.nucleo().parametro().GetCheckoutCFOP().trimmed();
    Money remaining = col(rows.rows.first(), "DescontoTotal").round2();
    db::Transaction work(m_dm.connection());
    for (int n = 0; n < rows.count(); ++n) {
        const QSqlRecord& r = rows.rows[n];
        const Money gross = col(r, "PrecoTotal").round2();
        Money discount = col(r, "ValorDesc").round2();
        // A discount larger than the item is replaced by one worked out from the percentage: gross
        // 50.00, ValorDesc 80.00 and PercDesc 0.1 give 5.00. For the last item the remainder below
        // overrides either figure.
        if (discount > gross)
            discount = gross.mul(col(r, "PercDesc")).round2();
        if (n == rows.count() - 1)
            discount = remaining;
        discount = std::max(discount, Money());
        addSourceItem(r, n + 1, text(r, "Und"), discount, cfop);
        remaining = std::max(Money(), remaining - discount);
    }
    work.commit();
    ClearRecipient();
    sellerCpf.clear();
    resellerCnpj.clear();
    // The customer code is padded to six digits; a blank one reads as zero and is looked up as
    // "000000".
    const QString customer = QStringLiteral("%1").arg(text(rows.rows.first(), "Codcli").toLongLong(), 6, 10, QLatin1Char('0'));
    if (source.OpenCustomer(customer) > 0) {
        fillRecipient(customer, source.qrCliente().rows.first(), true);
        const qsizetype digits = recipient.document.size();
        // Only a warning: the sale stays loaded, and a document of a wrong length is refused by
        // ValidateRecipient if the recipient is checked at the issue. A customer without a
        // document raises no warning here.
        if (digits != 0 && digits != 11 && digits != 14)
            warn(u"Dados Cadastrais: CPF estão incorretos"_s);
    } else
        warn(u"DESTINATÁRIO NÃO CADASTRADO! Favor verificar o código ou Digite os dados do Destinatário."_s);
    return true;
}

// ---- checks

bool NFCeSale::ValidateItems()
{
    // Named before the loop and cleared after it, so every early return leaves the items grid as
    // the refused box. The first faulty item ends the check.
    refusedBox = u"grdItens"_s;
    for (const QSqlRecord& r : m_dm.qrtmpItmNFe().rows) {
        // a service has no GTIN
        if (m_console.barCodeSetting == 1 && !IsServiceItem(r) && text(r, "Barras").size() < 8) {
            warn(u"você precisa informar o Código de Barras deste Item"_s);
            return false;
        }
        if (text(r, "CSTOrigem").isEmpty()) {
            warn(u"você precisa informar o CST de Origem deste Item"_s);
            return false;
        }
        if (text(r, "NCM").isEmpty()) {
            warn(u"você precisa informar o Código NCM deste Item"_s);
            return false;
        }
        if (!schoolFee && text(r, "Und").isEmpty()) {
            warn(u"você precisa informar unidade deste Item"_s);
            return false;
        }
    }
    refusedBox.clear();
    return true;
}

// Stops at the first field that fails, so the operator sees one message at a time. A school fee
// may leave the CEP empty and skips the console's own issuer check at the end.
bool NFCeSale::ValidateIssuer()
{
    const EmitterFields& e = m_console.settings.emitter;
    const auto fail = [](const QString& m) {
        warn(m);
        return false;
    };
    if (e.stateKey.trimmed().isEmpty())
        return fail(u"Selecione a UF do Emitente"_s);
    if (e.cityKey.trimmed().isEmpty())
        return fail(u"Selecione o Município do Emitente"_s);
    if (e.legalName.trimmed().isEmpty())
        return fail(schoolFee ? u"você precisa informar a Razao Social do Emitente"_s : u"Você precisa informar a Razao Social do Emitente"_s);
    // Tested before the check digits because IsValidCnpj drops punctuation and would accept a
    // formatted number.
    if (!allDigits(e.cnpj))
        return fail(u"Digite apenas algarismos numéricos no campo CNPJ do Emitente."_s);
    if (!IsValidCnpj(e.cnpj))
        return fail(u"CNPJ Informado para o Emitente é Inválido. Favor Verificar o Mesmo."_s);
    // The state's abbreviation comes from the issuer's city, not from stateKey. One that is not in
    // the list of states leads to the message about invalid parameters below.
    const QString uf = m_dm.CityNameAndState(e.cityKey).second;
    const int ie = CheckStateRegistration(onlyDigits(e.ie), uf);
    if (ie == 1)
        return fail(u"IE Informada para o Emitente é Inválida para a UF Informada. Favor Verificar a Mesma."_s);
    if (ie != 0)
        return fail(u"Parâmetros inválidos para realizar Verificação da IE do Emitente."_s);
    if (e.number.trimmed().isEmpty())
        return fail(schoolFee ? u"você precisa informar o Número do Endereço do Emitente"_s
                              : u"Você precisa informar o Número do Endereço do Emitente"_s);
    if (!schoolFee && e.cep.trimmed().isEmpty())
        return fail(u"Você precisa informar o CEP do Emitente"_s);
    if (!e.cep.trimmed().isEmpty() && !allDigits(e.cep))
        return fail(u"Digite apenas algarismos numéricos no campo CEP do Emitente"_s);
    if (!e.phone.isEmpty()) {
        if (!allDigits(e.phone))
            return fail(u"Digite apenas algarismos numéricos no campo FONE do Emitente"_s);
        if (e.phone.size() >= 4 && (e.phone[3] == u'7' || e.phone[3] == u'8' || e.phone[3] == u'9'))
            return fail(u"Não é permitido informar Número de Celular para o Emitente"_s);
    }
    return schoolFee || m_console.ValidateEmitter();
}

// Checks the document first, then the CEP. With shown set, a missing or wrong CEP is refused and
// its box named. Otherwise the note can still go out with the document alone or with no recipient,
// unless its total is above the limit. A true result may therefore leave the recipient fields
// empty.
bool NFCeSale::ValidateRecipient()
{
    // the box a refusal names, entered by the screen that shows it
    refusedBox = u"edtDestDoc"_s;
    const QString doc = recipient.document.trimmed();
    if (!allDigits(doc)) {
        warn(u"Digite apenas algarismos numéricos no campo Documento do Destinatário"_s);
        return false;
    }
    if (doc.size() == 11 && !IsValidCpf(doc)) {
        warn(u"CPF Informado do Destinatário é Inválido. Favor Verificar o Mesmo."_s);
        return false;
    }
    if (doc.size() == 14 && !IsValidCnpj(doc)) {
        warn(u"CNPJ Informado do Destinatário é Inválido. Favor Verificar o Mesmo."_s);
        return false;
    }
    // the layout takes a CPF of 11 digits or a CNPJ of 14 only: any other
    // length is refused here, with the consumer document's text, before a
    // number is taken for a note its writer would refuse
    if (doc.size() != 11 && doc.size() != 14) {
        warn(u"Documento informado do Destinatário é Inválido. Favor Verificar o Mesmo."_s);
        return false;
    }
    // a fee's recipient is checked for its document only
    refusedBox.clear();
    if (schoolFee)
        return true;
    const QString cep = recipient.cep.trimmed();
    if (shown) {
        refusedBox = u"edtDestCep"_s;
        if (cep.isEmpty()) {
            warn(u"Preencha o campo CEP do Destinatário"_s);
            return false;
        }
        if (!allDigits(cep)) {
            warn(u"Digite apenas algarismos numéricos no campo CEP do Destinatário"_s);
            return false;
        }
        refusedBox.clear();
        return true;
    }
    // A CEP made of digits is all that is required here; the other address fields are not looked
    // at.
    if (!cep.isEmpty() && allDigits(cep))
        return true;
    if (!cep.isEmpty())
        warn(u"Digite apenas algarismos numéricos no campo CEP do Destinatário"_s);
    // Above the limit the recipient is compulsory, so the fallbacks below are not offered.
    if (m_console.totals.nota > kRecipientLimit) {
        warn(u"DADOS DO CLIENTE ESTÃO INCOMPLETOS PARA EMISSÃO DE NOTA FISCAL!\r\nCOMPLETE O CADASTRO E RETORNE AO CAIXA "
             "PARA EMITIR A NOTA FISCAL, POIS A MESMA EXIGE UM DESTINATÁRIO!"_s);
        return false;
    }
    // Hidden notices count as a yes, so a till that shows no questions issues the note with the
    // document alone.
    bool yes = TillParameters(m_console.nucleo()).GetOcultarAvisosNFCe();
    if (!yes) {
        yes = prompts::confirm(u"DADOS DO CLIENTE ESTÃO INCOMPLETOS PARA EMISSÃO DE NOTA FISCAL!\r\nDESEJA EMITIR NOTA APENAS COM CPF?"_s, u"Gerar NFCe"_s, true);
    }
    if (yes) {
        if (doc.size() == 11 && !IsValidCpf(doc)) {
            warn(u"CPF Informado do Destinatário é Inválido!"_s);
            ClearRecipient();
            return false;
        }
        // The order matters: ClearRecipient also empties consumerDocument, so the document is put
        // there afterwards. It survives the clearing because doc is a copy.
        ClearRecipient();
        consumerDocument = doc;
        return true;
    }
    // Answering no drops the document as well, and the issue continues because the result is still
    // true.
    prompts::info(u"NOTA FISCAL SERÁ EMITIDA SEM DESTINATÁRIO!"_s, Tmsn::defaultCaption());
    ClearRecipient();
    return true;
}

// An empty field is accepted and changes nothing. Anything else needs at least 11 characters and
// valid CPF or CNPJ check digits before it becomes the recipient's document.
bool NFCeSale::ConsumerDocumentLeft()
{
    const QString doc = consumerDocument.trimmed();
    if (doc.isEmpty())
        return true;
    if (doc.size() <= 10 || (!IsValidCpf(doc) && !IsValidCnpj(doc))) {
        warn(u"Documento informado do Destinatário é Inválido. Favor Verificar o Mesmo."_s);
        return false;
    }
    recipient.document = doc;
    return true;
}

void NFCeSale::NumberFieldLeft()
{
    // Text that is no number reads as 0 and so falls under the branch below, which puts the next
    // number back.
    const qint64 typed = number.trimmed().toLongLong();
    const qint64 next = m_console.GetNextNFCeNumber(m_console.environment(), series).toLongLong();
    // A number below the next was issued, voided or handed out already, and
    // the counter never hands one out again: the note takes the next one.
    if (typed <= next) {
        authorisedNumber.clear();
        number = NumberText(next);
        return;
    }
    number = NumberText(typed);
    // Both texts come from NumberText, so the same jump typed with or without leading zeros is
    // recognised and not asked about again.
    if (number == authorisedNumber)
        return;   // the jump the supervisor authorised already
    // whatever the answer, the alert is audited and a supervisor decides
    prompts::confirm(u"Você está tentando utilizar um número muito acima da sequência.\r\n\r\nO último número emitido foi: "_s
                         + NumberText(next - 1) + u"\r\n\r\nAo continuar essa operação você irá furar a sequência!!!"_s,
                     Tmsn::defaultCaption(), false);
    TdtmSistema log(m_console.nucleo());
    // Logged before the right is requested, so a refused attempt leaves a trace too. With 120 as
    // the next number, typing 500 is logged, while typing 118 just becomes 120.
    log.WriteSystemLog(u"NFCe"_s, m_console.nucleo().GetUserName(), u"Alerta para furo de Sequência de NFCe"_s + number);
    // Mode 2 is used because cancelling the login in mode 1 would end the program.
    if (m_console.RequestRight(2, 6, u"ECFCancelarCupomFiscal"_s)) {
        log.WriteSystemLog(u"NFCe"_s, m_console.nucleo().GetUserName(), u"Usuário confirmou furo de Sequência de NFCe"_s + number);
        // Generate hands this to TakeIssueNumber as the wanted number and then clears it, so one
        // authorisation serves one issue.
        authorisedNumber = number;
        return;
    }
    prompts::info(NFCeConsole::refusalText(), Tmsn::defaultCaption());
    // A jump the supervisor did not authorise is not made: the field shows
    // again the number the note takes.
    authorisedNumber.clear();
    number = NumberText(next);
}

// ---- the issue

bool NFCeSale::Generate(bool send)
{
    // The result is true once the note is signed, checked and stored. Each false return happens
    // before StoreNote and leaves the work table filled, so the operator can correct the cause and
    // try again.
    TNucleo& nucleo = m_console.nucleo();
    Tparametro& par = nucleo.parametro();
    FscNFe::TFscNFe& component = m_console.component();
    // The steps below address the note as Items(0), so one left from an earlier issue has to go
    // first.
    component.NotasFiscais().Clear();
    refusedBox.clear();
    const QString store = par.GetIdEstoqueAcabado();
    const QString till = par.GetCaixa();
    const QString shift = tillcore::GetOpenCashierSessionCode(nucleo, u"00"_s + store, till);
    // An open shift is demanded only for the suite's own sales; an outside order is issued without
    // one, and its operator code is then empty.
    if (shift.isEmpty() && m_dm.orderSource == 0) {
        prompts::info(u"CAIXA FECHADO!!!\r\nÉ NECESSÁRIO ABRIR O CAIXA PARA EMITIR NFCE"_s, Tmsn::defaultCaption());
        return false;
    }
    QString extra;
    if (par.GetECFImprimeIdentificadorSeq() && !orderNumber.isEmpty())
        extra = m_dm.GetSaleAdditionalInfo(store, orderNumber, 1, orderDate);
    // Outside orders skip the item check; the attendance, for one, fills in no bar code and would
    // be refused under setting 1.
    if (m_dm.orderSource == 0 && !ValidateItems())
        return false;
    if (!ValidateIssuer())
        return false;
    if (!RecipientChecked())
        return false;
    // the certificate's password and the CSC as the console last saved them
    if (const QString missing = m_console.ReadCertificateSecrets(); !missing.isEmpty()) {
        prompts::warning(missing, Tmsn::defaultCaption());
        return false;
    }
    prompts::WaitNotice wait(u"Aguarde..."_s);
    // A failed status check does not stop the issue by itself: the note is still built and stored.
    // It stops only when the schemas are missing as well, since Validate could not succeed without
    // them.
    if (checkServiceFirst && m_console.settings.general.emissionForm == 0 && !m_console.CheckServiceStatus()
        && !m_console.SchemasMissingText().isEmpty())
        return false;   // said by the status check: nothing is built without the schemas

    // the number is handed out under the counter's lock, with the row that
    // holds it: no other till gets it, and an earlier attempt of this sale
    // that never left gives its own back
    step(u"NFCe: Gerando Número"_s);
    // Indexed by the panel's emission form, 0 to 5; an index outside the list falls back to NORMAL
    // where the type is read.
    const QStringList types{u"NORMAL"_s, u"CONTINGENCIA"_s, u"SCAN"_s, u"DPEC"_s, u"FSDA"_s, u"CONTIG.NFCe"_s};
    const int emissionForm = m_console.settings.general.emissionForm;
    HeaderRow held;
    held.issuer = m_console.settings.emitter.cnpj;
    held.environment = m_console.environment();
    held.series = series;
    held.saleNumber = orderNumber;
    held.store = store;
    held.saleDate = orderDate;
    held.registerCode = till;
    held.operatorCode = shift;
    held.type = types.value(emissionForm, u"NORMAL"_s);
    held.purpose = u"NORMAL"_s;
    held.date = QDateTime::currentDateTime();
    // Empty unless a supervisor authorised a jump, in which case the choice of the number is left
    // to TakeIssueNumber.
    held.number = authorisedNumber;
    const TdmNFCe::Attempt taken = m_dm.TakeIssueNumber(held);
    // No number comes back when another note already holds this sale; the text built from the
    // attempt tells the operator so.
    if (taken.number.isEmpty()) {
        wait.close();
        prompts::warning(TdmNFCe::SaleHasItsNoteText(orderNumber, taken), Tmsn::defaultCaption());
        return false;
    }
    // May differ from the number on the screen, for instance when an earlier attempt of this sale
    // gives its own back.
    number = taken.number;
    authorisedNumber.clear();
    NoteInputs in;
    in.orderNumber = orderNumber;
    in.series = series;
    in.nfceNumber = number;
    in.emission = QDateTime::currentDateTime();
    in.emissionForm = emissionForm;
    in.resellerCnpj = resellerCnpj;
    in.sellerCpf = sellerCpf;
    in.additionalText = extra;
    in.district = recipient.district;
    in.complement = recipient.complement;
    in.houseNumber = recipient.number;
    in.street = recipient.street;
    in.cep = recipient.cep;
    in.phone = recipient.phone;
    in.name = recipient.name;
    // consumerDocument is what ValidateRecipient leaves when the note goes out with the document
    // alone.
    in.document = recipient.document.isEmpty() ? consumerDocument : recipient.document;
    in.cityKey = recipient.cityKey;
    in.paymentForm = paymentForm;
    // A repeated attempt keeps the code it was given before. An empty text converts to 0, which
    // tells the builder to draw one.
    in.cNF = taken.cnf.toInt();

    // "VALIDADA" means built, signed and checked against the schema: a
    // failure stops here, nothing leaves, and the number stays with the
    // sale's row for the next attempt
    Money value;
    // Tells the handler below how far the attempt came, and so whether the message speaks of
    // generating or of signing.
    bool built = false;
    try {
        step(u"NFCe: Gerando XML"_s);
        value = m_console.BuildNFCe(in);
        built = true;
        step(u"NFCe: Assinando XML"_s);
        FscNFe::NotaFiscal& signing = component.NotasFiscais().Items(0);
        // Signing comes before validation because the schema requires the signature element in the
        // document.
        signing.Sign();
        signing.Validate();
    } catch (const std::exception& e) {
        wait.close();
        const QString reason = QString::fromUtf8(e.what());
        m_console.KeepUnissued(series, number, reason);
        const QString kept = u"\r\nA NFC-e "_s + number + u" NÃO FOI EMITIDA: O NÚMERO FICA COM ESTA VENDA PARA A PRÓXIMA TENTATIVA."_s;
        if (built)
            prompts::info(u"Ocorreu o seguinte Erro ao Tentar Assinar NFCe: \r\n"_s + reason
                              + u"\r\n Por Favor Acione Suporte Técnico!!!"_s + kept,
                          Tmsn::defaultCaption());
        else
            prompts::info(u"Ocorreu o seguinte Erro ao Tentar Gerar NFCe: \r\n"_s + reason + kept, Tmsn::defaultCaption());
        return false;
    }
    FscNFe::NotaFiscal& note = component.NotasFiscais().Items(0);
    // the signed note waits for SEFAZ apart from the authorised ones
    step(u"NFCe: Salvando XML"_s);
    // The folder follows the emission date written in the document. The path is read back only
    // after saving, from the note itself.
    note.SaveXml({}, std8(m_console.NoteFolder(kValidated, note.NFe().ide.dEmi)));
    lastPath = QString::fromStdString(note.NomeArq());

    // A second header with the final values. Value, CFOP, payments, code and key come from the
    // built document, so the stored row agrees with the XML.
    HeaderRow h;
    h.issuer = m_console.settings.emitter.cnpj;
    h.environment = m_console.environment();
    h.series = series;
    h.number = number;
    // the CFOP the document carries (a service's 5933 whatever the work table says)
    h.cfop = note.NFe().det.Count() > 0 ? QString::fromStdString(note.NFe().det.Items(0).prod.CFOP) : QString();
    h.saleNumber = orderNumber;
    h.recipient = in.document;
    h.situation = kValidated;
    h.type = held.type;
    h.purpose = u"NORMAL"_s;
    h.registerCode = till;
    h.operatorCode = shift;
    h.date = in.emission;
    const NoteTotals& t = m_console.totals;
    h.gross = t.produtos + t.servicos;
    h.discount = t.desconto;
    h.surcharge = t.acrescimo;
    h.net = value;
    // The sum of the document's payments, change included: 60.00 in cash and 50.00 by card on a
    // note of 100.00 give 110.00 paid and, with vTroco at 10.00, that much change. A document
    // without vTroco stores zero.
    Money paid;
    for (int i = 0; i < note.NFe().pag.Count(); ++i)
        paid += note.NFe().pag.Items(i).vPag;
    h.paid = paid;
    h.change = note.NFe().pag.vTroco.value_or(Money());
    h.icmsBase = t.baseIcms;
    h.icms = t.icms;
    h.pis = t.pis + t.pisServicos;
    h.cofins = t.cofins + t.cofinsServicos;
    h.iss = t.iss;
    h.store = store;
    h.saleDate = orderDate;
    // Padded to eight digits, the width the code has inside the access key: 4711 is stored as
    // "00004711".
    h.cnf = QStringLiteral("%1").arg(note.NFe().ide.cNF, 8, 10, QLatin1Char('0'));
    h.key = QString::fromStdString(note.GetAccessKey());
    // the row and its file name are written together
    step(u"NFCe: Gravando"_s);
    // The files of earlier attempts are removed only after this returns, so an exception while
    // storing leaves them in place.
    m_dm.StoreNote(h, lastPath);
    // what an earlier attempt of the number left is done with
    if (taken.again && !taken.path.isEmpty() && taken.path != lastPath)
        QFile::remove(taken.path);
    // and the file of an attempt stopped before its row was stored (the
    // program killed): the same issuer, month, series and number, its own
    // code, named by no row
    if (taken.again)
        NFCeConsole::RemoveOtherFilesOfNumber(QFileInfo(lastPath).absolutePath(), lastPath);
    wait.close();

    // Done only now because the header above still needed the document; the next sale must not
    // inherit it.
    ClearRecipient();
    TdtmSistema(nucleo).WriteSystemLog(u"NFCe"_s, nucleo.GetUserName(),
                                       u"Criada NFCe: "_s + series + u'-' + number + u" Ambiente: "_s
                                           + QString::number(m_console.environment()));
    if (send) {
        // the list stands on the new note (the day's list of the till when
        // the filter left it out) and the console sends that row only; the
        // list then shows it as SEFAZ answered (its file moved with it)
        if (m_console.StandOn(number)) {
            // A refusal by SEFAZ does not change the result of this method, because the note is
            // already stored and stays in the list for the console to handle.
            m_console.SendCurrentNFCe(true, m_console.settings.general.synchronisation != 0);
            m_console.RefreshList();
        }
    }
    // Emptied only after a stored issue, so the same items cannot be issued again without loading
    // a sale.
    m_dm.ClearTempItemTable();
    return true;
}

} // namespace nfce
