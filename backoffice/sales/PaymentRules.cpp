/*
 * Runs the payment of a sale, from the choice of a payment form to the final check, either for the
 * sale in progress or for a saved document. Open clears the session's temporary payments and
 * titles and loads the forms. Checa_Codope then accepts a code as the current form, and
 * Registra_Pagamento_Temporario takes payments for that form alone. Totals are summed again from
 * the session's rows after changes, and the sale context carries them to the callers. Ok compares
 * paid with due; for a saved document it also replaces the stored payments, while otherwise it
 * just marks the sale as paid.
 */
#include "backoffice/sales/PaymentRules.h"

#include "backoffice/sales/SalePayments.h"
#include "backoffice/sales/TdtmVenda.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdtmSistema.h"
#include "core/Tmsn.h"
#include "core/Tparametro.h"

#include <QSqlRecord>

namespace payment {

namespace {

// A null column converts to 0 and so reads as not set; any other number than 0 counts as set.
bool flag(const QSqlRecord& r, const char* name) { return r.value(QString::fromLatin1(name)).toInt() != 0; }

} // namespace

// The terminal is read once here. Together with the sale's session it keys the temporary rows used
// by all the steps.
PaymentRules::PaymentRules(TNucleo& nucleo, TdtmVenda& venda, SaleContext& sale, const QString& system)
    : m_nucleo(nucleo), m_venda(venda), m_sale(sale), m_system(system)
{
    m_terminal = m_nucleo.parametro().GetTerminal();
}

// Call before Open, which chooses by this mode where the total comes from.
void PaymentRules::SetDocument(bool documentMode, const QString& number, const QString& store, const QDateTime& date)
{
    m_documentMode = documentMode;
    m_number = number;
    m_store = store;
    m_date = date;
}

// Used in document mode, where the total is gross plus surcharge minus discount: 100.00, 5.00 and
// 10.00 give 95.00. Open works it out, so the amounts must be set earlier.
void PaymentRules::SetDocumentAmounts(Money gross, Money surcharge, Money discount, Money discountPercent)
{
    m_gross = gross;
    m_surcharge = surcharge;
    m_discount = discount;
    m_discountPercent = discountPercent;
}

// Turns "7" into "007" and " 12 " into "012". Codes with a non-digit, such as "A1", and those of
// three or more characters are only trimmed. Checa_Codope does not pad and refuses any other
// length than three, so short codes have to pass through here first.
QString PaymentRules::PadCode(const QString& code)
{
    const QString t = code.trimmed();
    if (t.isEmpty() || t.size() >= 3)
        return t;
    for (QChar c : t)
        if (!c.isDigit())
            return t;
    return t.rightJustified(3, u'0');
}

Money PaymentRules::TwoDecimals(Money v)
{
    return m_nucleo.parametro().GetGeralBalancaTruncarValor() == 1 ? v.truncated(2) : v.round2();
}

QString PaymentRules::Format(Money v) { return v.format(u"##0.00"); }

void PaymentRules::Audit(const QString& text)
{
    TdtmSistema(m_nucleo).WriteSystemLog(m_system, m_nucleo.GetUserName(), text);
}

// The inner join leaves out a form whose kind has no Tipcrd row, and Checa_Codope then reports its
// code as not registered. Refilling the list invalidates pointers obtained from Form earlier.
void PaymentRules::loadForms()
{
    m_forms.clear();
    // The term's own columns (instalments, days, rate, surcharge, all kept on
    // the payment-terms page) come from Operac; the kind's flags (customer,
    // instalments keyed, card data, authorisation, TEF) from its Tipcrd row,
    // where the payment-kinds page sets them.
    const auto rows = db::fetchAll(m_venda.connection(),
                                   QStringLiteral("SELECT o.Codope, o.Descri, o.Codtip, o.QTDPRC, o.NUMDIA, o.PERCEN, o.PercAcrescimo, "
                                                  "t.Cliente, t.Boleto, t.TipBonus, t.TipConv, t.TipCred, t.TipCheq, t.TipCart, "
                                                  "t.TipDeb, t.TipTicket, t.tipfid, t.Tef, t.InformarParcelas, t.PedirDadosCartao, "
                                                  "t.ExigirAutorizacao FROM Operac o INNER JOIN Tipcrd t ON t.CODTIP = o.Codtip "
                                                  "ORDER BY o.Codope"));
    for (const QSqlRecord& r : rows) {
        PaymentForm f;
        // Trimmed because Form compares codes exactly, and a padded column would never match the
        // typed code.
        f.code = r.value(QStringLiteral("Codope")).toString().trimmed();
        f.description = r.value(QStringLiteral("Descri")).toString();
        f.kind = r.value(QStringLiteral("Codtip")).toString();
        f.maxInstalments = r.value(QStringLiteral("QTDPRC")).toInt();
        f.maxDays = r.value(QStringLiteral("NUMDIA")).toInt();
        f.voucherRate = Money::fromDb(r.value(QStringLiteral("PERCEN")));
        f.surchargePercent = Money::fromDb(r.value(QStringLiteral("PercAcrescimo")));
        f.needsCustomer = flag(r, "Cliente");
        f.slip = flag(r, "Boleto");
        f.bonus = flag(r, "TipBonus");
        f.agreement = flag(r, "TipConv");
        f.storeCredit = flag(r, "TipCred");
        f.cheque = flag(r, "TipCheq");
        f.card = flag(r, "TipCart");
        f.debit = flag(r, "TipDeb");
        f.voucher = flag(r, "TipTicket");
        f.loyalty = flag(r, "tipfid");
        f.tef = flag(r, "Tef");
        f.askInstalments = flag(r, "InformarParcelas");
        f.askCardData = flag(r, "PedirDadosCartao");
        f.needsAuthorisation = flag(r, "ExigirAutorizacao");
        m_forms.append(f);
    }
}

void PaymentRules::loadBanks()
{
    m_banks.clear();
    for (const QSqlRecord& r : db::fetchAll(m_venda.connection(), QStringLiteral("SELECT CodBan, Desban FROM Bancos ORDER BY Desban")))
        m_banks.append({r.value(0).toString(), r.value(1).toString()});
}

// The pointer leads into m_forms, so it must not be kept across loadForms. Null means the code is
// unknown.
const PaymentForm* PaymentRules::Form(const QString& code) const
{
    for (const PaymentForm& f : m_forms)
        if (f.code == code)
            return &f;
    return nullptr;
}

Money PaymentRules::tillTotal() const
{
    return m_sale.cartTotal + m_sale.paymentSurcharge + m_sale.saleSurcharge - m_sale.automaticDiscount - m_sale.saleDiscount;
}

void PaymentRules::Open()
{
    // The session's leftovers go before anything is summed, so payments from an abandoned attempt
    // do not count as paid.
    m_venda.ClearSessionPayments(m_terminal, m_sale.session);
    m_venda.ClearSessionTitles(m_terminal, m_sale.session);
    loadForms();
    loadBanks();
    m_current.clear();
    m_sale.change = Money();
    m_ticketTotal = Money();
    if (m_documentMode) {
        m_paid = Money();
        m_total = m_gross + m_surcharge - m_discount;
    } else {
        // The amounts are brought to two decimals before tillTotal adds them up, so that the total
        // follows the same cutting or rounding rule as its parts.
        m_sale.cartTotal = TwoDecimals(m_venda.GetCartSaleTotal(m_terminal, m_sale.session));
        m_sale.exchangeSale = m_venda.ExchangeSale();
        m_sale.automaticDiscount = TwoDecimals(m_sale.automaticDiscount);
        m_sale.paymentSurcharge = TwoDecimals(m_sale.paymentSurcharge);
        m_sale.paidTotal = m_venda.SumTemporaryPayments(m_terminal, m_sale.session);
        m_paid = m_sale.paidTotal;
        m_total = tillTotal();
    }
}

// A saved document keeps the total set by Open; only the paid amount is summed again. Call this
// after a change to the session's payments, or Remaining and the checks in Ok would work with old
// figures.
void PaymentRules::RefreshTotals()
{
    if (!m_documentMode)
        m_total = tillTotal();
    m_sale.paidTotal = m_venda.SumTemporaryPayments(m_terminal, m_sale.session);
    m_paid = m_sale.paidTotal;
}

// Chooses the form for the next payment. The current form is cleared first, so a refused or empty
// code leaves none and nothing can be registered. AlreadyKeyed also sets the current form, but
// without the surcharge step. Accepted resets the instalment state, ready for the first
// instalment.
int PaymentRules::Checa_Codope(const QString& typed)
{
    const QString code = typed.trimmed();
    const QString session = QStringLiteral(";Sessão") + m_sale.session;
    m_current.clear();
    m_correcting = false;
    if (code.isEmpty())
        return NoCode;
    if (code.size() != 3) {
        prompts::warning(texts::InvalidCode, texts::Title);
        Audit(QStringLiteral("Escolhida forma de pagamento: Código Inválido! - codope:") + code + session);
        return Refused;
    }
    const PaymentForm* f = Form(code);
    if (!f) {
        prompts::warning(texts::UnknownForm, texts::Title);
        Audit(QStringLiteral("Escolhida forma de pagamento não Cadastrada - codope:") + code + session);
        return Refused;
    }
    Audit(QStringLiteral("Escolhida forma de pagamento - codope:") + code + u'-' + f->description + session);
    const auto authorised = [this](const QString& right) {
        if (m_permission && m_permission(right))
            return true;
        prompts::warning(texts::NotAuthorised, texts::Title);
        return false;
    };
    // In attendance the supervisor is asked on the spot. Elsewhere an authorisation must already
    // be recorded for this sale number and the server's date, and only a result of 1 lets the form
    // through.
    if (f->needsAuthorisation && m_attendanceForm) {
        if (!authorised(QStringLiteral("GeralVendaAcimadoLimite")))
            return Refused;
    } else if (f->needsAuthorisation) {
        const QDateTime today(m_nucleo.GetServerDate(), QTime());
        if (m_venda.ReadDocumentAuthorization(m_nucleo.parametro().GetIdEstoqueAcabado(), m_sale.saleNumber, today, 1) != 1) {
            prompts::warning(texts::NeedsAuthorisation, texts::Title);
            Audit(QStringLiteral("Escolhida forma de pagamento que requer Autorização - codope:") + code + u'-' + f->description + session);
            return Refused;
        }
    }
    // the attendance's agreement and store credit need the supervisor's word
    if (m_attendanceForm && (f->agreement || f->storeCredit) && !authorised(QStringLiteral("AtendimentoAutorizarVendaConvenio")))
        return Refused;
    // Loyalty, and any form in attendance, can be keyed only once per sale. Other forms skip this
    // search and may be used for several payments.
    if (f->loyalty || m_attendanceForm) {
        m_venda.OpenSessionPayments(m_terminal, m_sale.session);
        for (const QSqlRecord& r : m_venda.tbPagamento().rows)
            if (r.value(QStringLiteral("Codope")).toString() == code) {
                m_current = code;
                // Only copies the earlier payment for editing; its rows stay in the session until
                // TakeCorrection removes them.
                if (m_attendanceForm) {
                    // the first payment of the form back in the entry row
                    m_correcting = true;
                    m_correction = PaymentEntry();
                    m_correction.code = code;
                    m_correction.value = Money::fromDb(r.value(QStringLiteral("Vlrpag")));
                    // A null or zero count becomes 1, the lowest that Checa_Parcelas accepts.
                    m_correction.instalments = qMax(1, r.value(QStringLiteral("Qtdprc")).toInt());
                    m_correction.days = r.value(QStringLiteral("Numdia")).toInt();
                    m_correction.interval = r.value(QStringLiteral("Intervalo")).toInt();
                    m_instalment = 1;
                    m_remaining = Money();
                    m_share = Money();
                }
                return AlreadyKeyed;
            }
    }
    if (f->surchargePercent.isPositive() && m_attendanceForm) {
        // The attendance's surcharge of the form, on the gross item total:
        // the sale's payment-form surcharge, and what was keyed before it
        // goes (it was keyed against another total).
        m_sale.paymentSurcharge = TwoDecimals(f->surchargePercent.mul(m_sale.cartTotal).div(Money::fromUnits(100)));
        m_venda.ClearSessionPayments(m_terminal, m_sale.session);
        m_venda.ClearSessionTitles(m_terminal, m_sale.session);
        // With the session's payments gone, the paid amount has to be summed again and the new
        // surcharge brought into the total.
        RefreshTotals();
    } else if (f->surchargePercent.isPositive() && !m_documentMode) {
        // The till's surcharge of the form, on what is left to pay, spread
        // over the sold work lines. A saved document keeps its amounts: its
        // total is the document's, not the work lines'.
        const Money balance = m_total > m_paid ? m_total - m_paid : Money();
        // The balance above was taken before these fields change. With a total of 100.00, 40.00
        // paid and a 5% form, the surcharge is 5% of 60.00, or 3.00. When nothing is left to pay,
        // the balance is zero and so is the surcharge.
        m_sale.cartTotal = TwoDecimals(m_venda.GetCartSaleTotal(m_terminal, m_sale.session));
        m_sale.exchangeSale = m_venda.ExchangeSale();
        m_sale.automaticDiscount = TwoDecimals(m_sale.automaticDiscount);
        m_sale.paymentSurcharge = TwoDecimals(f->surchargePercent.mul(balance).div(Money::fromUnits(100)));
        if (m_spread)
            m_spread(m_terminal, m_sale.session, m_sale.paymentSurcharge);
        // Needed after the surcharge is set, since m_total still holds the sum without it.
        RefreshTotals();
    }
    m_current = code;
    m_correcting = false;
    m_instalment = 1;
    m_remaining = Money();
    m_share = Money();
    return Accepted;
}

// Call before the corrected payment is registered: it deletes by form, so a line registered
// earlier would go too. The flag is dropped first, which makes a second call do nothing. Payments
// and titles are removed together, and the paid amount falls before the new value is checked.
void PaymentRules::TakeCorrection()
{
    if (!m_correcting)
        return;
    m_correcting = false;
    // the corrected payment replaces the first one: never a second payment
    // of the same form counted beside it
    m_venda.DeleteSessionPaymentsOfForm(m_terminal, m_sale.session, m_current);
    m_venda.DeleteSessionTitlesOfForm(m_terminal, m_sale.session, m_current);
    m_instalment = 1;
    m_remaining = Money();
    m_share = Money();
    RefreshTotals();
}

// Without a current form the maximum is 0, so no count passes: 1 or more is above it, and anything
// less fails the minimum.
bool PaymentRules::Checa_Parcelas(int count)
{
    const PaymentForm* f = Current();
    const int max = f ? f->maxInstalments : 0;
    if (count > max) {
        prompts::warning(QStringLiteral("Quantidade de Parcelas Acima do Limite!!!\r\nO Máximo de Parcelas Permitidas é de ") +
                             QString::number(max) + u'.',
                         texts::Title);
        return false;
    }
    if (count < 1) {
        prompts::warning(QStringLiteral("Quantidade de Parcelas Abaixo do Permitido!!!\n\rO Limite Mínimo é de 1."), texts::Title);
        return false;
    }
    return true;
}

// Zero days is valid and means due today. Without a current form it is the only value that passes.
bool PaymentRules::Checa_Prazo(int days)
{
    const PaymentForm* f = Current();
    const int max = f ? f->maxDays : 0;
    if (days > max) {
        prompts::warning(QStringLiteral("Quantidade de Dias Acima do Permitido!!!\r\nO Máximo Permitido é de ") + QString::number(max) + u'.',
                         texts::Title);
        return false;
    }
    if (days < 0) {
        prompts::warning(QStringLiteral("Quantidade de Dias Abaixo do Permitido!!!\n\rO Mínimo Permitido é de 0."), texts::Title);
        return false;
    }
    return true;
}

// Stores a payment line for the current form and sums the totals again. Returns false, with
// nothing stored, when the code is not the one accepted last or when the form needs a customer and
// the sale has none. Just the missing customer shows a message.
bool PaymentRules::Registra_Pagamento_Temporario(const PaymentEntry& e)
{
    // only the form of payment accepted last, whose steps have run
    const PaymentForm* f = Form(e.code);
    if (!f || e.code != m_current)
        return false;
    Money amount = e.value;
    // A payment in a single instalment keeps its value as keyed; others are rounded to cents.
    if (e.instalments != 1)
        amount = amount.round2();
    QString customer;
    if (f->needsCustomer || f->agreement || f->cheque || f->storeCredit || f->slip) {
        customer = !m_sale.identifiedCustomer.isEmpty() ? m_sale.identifiedCustomer : m_sale.saleCustomer;
        if (customer.isEmpty()) {
            prompts::warning(texts::MissingCustomer, texts::Title);
            return false;
        }
    }
    // Counted straight from the server's date; unlike the titles' dates, it is not moved off a
    // weekend.
    const QDateTime due(m_nucleo.GetServerDate().addDays(e.days), QTime());
    m_venda.AppendSessionPayment(m_terminal, m_sale.session, e.code, customer, e.bank, e.document, e.agency, e.account, amount,
                                 Money(), Money(), e.instalments, e.days, e.interval, due);
    RefreshTotals();
    return true;
}

Money PaymentRules::LoyaltyProposal()
{
    const Money remaining = Remaining();
    const Money balance = m_venda.GetLoyaltyBalance(m_sale.saleCustomer);
    return balance <= remaining ? balance : remaining;
}

// The totals follow at once, so the removed amount is again left to pay.
void PaymentRules::RemoveFormPayments(const QString& code)
{
    m_venda.DeleteSessionPaymentsOfForm(m_terminal, m_sale.session, code);
    RefreshTotals();
}

// Finishes the payment if it covers the total. Outside document mode it only updates the sale
// context and leaves the session's rows in place for the next steps. In document mode it swaps the
// document's stored payments for the session's and then clears the session.
PaymentRules::Finish PaymentRules::Ok()
{
    m_venda.OpenSessionPayments(m_terminal, m_sale.session);
    // Only an exchange sale outside document mode may finish with no payment line, and it must
    // still pass the total check below.
    if (m_venda.tbPagamento().isEmpty() && !(m_sale.exchangeSale && !m_documentMode)) {
        prompts::info(texts::NoPayment, texts::Title);
        return Finish::NoPayment;
    }
    RefreshTotals();
    if (!m_documentMode) {
        if (m_total > m_paid) {
            prompts::info(m_attendanceForm ? texts::ShortPurchasePayment : texts::ShortPayment, texts::Title);
            return Finish::ShortPayment;
        }
        m_sale.paidTotal = m_paid;
        m_sale.paymentCompleted = true;
        return Finish::Done;
    }
    const Money due = (m_gross + m_surcharge - m_discount).round2();
    if (m_paid < due) {
        prompts::info(texts::ShortPayment, texts::Title);
        return Finish::ShortPayment;
    }
    m_sale.change = Money();
    // With 95.00 due and 100.00 paid, the change is 5.00. It is set on the last payment before the
    // registration further down, which reads the session's rows.
    if (m_paid > due) {
        m_sale.change = m_paid - m_total;
        m_venda.SetLastPaymentChange(m_sale.change);
    }
    {
        // The earlier payments go only with the new ones in place.
        db::Transaction t(m_venda.connection());
        const QString day = m_date.toString(QStringLiteral("dd/MM/yyyy"));
        // The deletion has to come first: the new payments are stored under the same number, store
        // and date, so deleting afterwards would take them too.
        m_venda.DeleteDocumentPayments(m_store, m_number, m_date, m_nucleo.GetUserName(), m_system,
                                       m_attendanceForm ? QStringLiteral("Excluindo forma de pagamento anterior - Nota: ") + m_number
                                                              + QStringLiteral(";Lj: ") + m_store + QStringLiteral(";DtNota: ") + day
                                                        : QStringLiteral("Alterando pagamento da venda - Exclusão dos titulos: ") + m_number
                                                              + u'-' + m_store + u'-' + day);
        salepayments::Registration r;
        r.terminal = m_terminal;
        r.session = m_sale.session;
        r.system = m_system;
        r.user = m_nucleo.GetUserName();
        r.change = m_sale.change;
        r.noPaymentLines = m_sale.exchangeSale;
        r.customer = m_sale.saleCustomer;
        r.bonusDocument = m_sale.saleNumber;
        salepayments::RegisterSalePayments(m_nucleo, m_venda, r, m_number, m_date, m_store, true);
        salepayments::GenerateSaleTitles(m_nucleo, m_venda, m_terminal, m_sale.session, m_number, m_date, m_store, 0);
        // Deletion, registration and titles take effect together here; a step that throws earlier
        // never reaches the commit.
        t.commit();
    }
    // Cleared only after the commit, because these rows are the source of what was registered.
    // After a failure the keyed payments are still there.
    m_venda.ClearSessionPayments(m_terminal, m_sale.session);
    m_venda.ClearSessionTitles(m_terminal, m_sale.session);
    return Finish::Done;
}

// Drops what was keyed in the session, including rows that Ok left behind outside document mode.
// The coupon notice belongs to the till, so attendance does not set it.
void PaymentRules::Close()
{
    m_venda.ClearSessionPayments(m_terminal, m_sale.session);
    m_venda.ClearSessionTitles(m_terminal, m_sale.session);
    if (m_till.setNotice && !m_attendanceForm)
        m_till.setNotice(texts::CouponOpen);
}

// Restores the till's display: attendance shows the quote notice and stops there. Otherwise the
// coupon total appears only when the session still has payments. The payments are reopened first,
// even when no display callback is set.
void PaymentRules::Closing()
{
    if (m_attendanceForm) {
        if (m_till.setNotice)
            m_till.setNotice(texts::QuoteOpen);
        return;
    }
    if (m_venda.OpenSessionPayments(m_terminal, m_sale.session) > 0 && m_till.showCouponTotal)
        m_till.showCouponTotal(tillTotal().format(u"###,###,##0.00"));
}

} // namespace payment
