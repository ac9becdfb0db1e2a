/*
 * Takes a card payment from the typed value to its registration in the sale. The value is checked
 * against what is owed, may be replaced by the integrator's amount, and for a TEF form goes to the
 * terminal before being registered with the payment rules. The returned Outcome tells the screen
 * where to go next and which message to show in its panel. Transaction numbers and counters live
 * here and are copied into the shared SaleContext by publish(), which has to follow each change to
 * them. Reset() sets them back to their starting values.
 */
#include "backoffice/sales/CardCapture.h"

#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tmsn.h"
#include "core/Tparametro.h"
#include "devices/tef/TLibTEF.h"

#include <QTime>

namespace payment {

CardCapture::CardCapture(PaymentRules& rules, tef::TLibTEF& tef) : m_rules(rules), m_tef(tef) {}

void CardCapture::Reset()
{
    m_tefNumber = 1;
    m_tefCount = 1;
    m_mfeCounter = 1;
    m_approved = false;
    m_awaiting = false;
    publish();
}

void CardCapture::publish()
{
    SaleContext& sale = m_rules.Sale();
    sale.tefTransactionNumber = m_tefNumber;
    sale.tefTransactionCount = m_tefCount;
    sale.mfePaymentCounter = m_mfeCounter;
}

// Until something is paid the limit is the total, afterwards the balance: with 60,00 still open,
// 60,00 passes and 60,01 is refused. It shows the warnings itself, so callers just return.
bool CardCapture::ValueExceedsBalance(Money value)
{
    const Money paid = m_rules.Paid();
    const bool above = paid.isPositive() ? value > m_rules.Balance() : value > m_rules.Total();
    if (above) {
        prompts::warning(texts::ValueAboveBalance, texts::Title);
        prompts::warning(texts::ValueAboveBalanceHint, texts::Title);
    }
    return above;
}

void CardCapture::audit(const QString& message, const PaymentEntry& entry)
{
    m_rules.Audit(QStringLiteral("Operação TEF - Resposta:") + message + QStringLiteral(";Valor:") + entry.value.format(u"0.00") +
                  QStringLiteral(";Sessão") + m_rules.Session());
}

CardCapture::Outcome CardCapture::CardValueLeft(PaymentEntry& entry)
{
    Outcome out;
    if (ValueExceedsBalance(entry.value))
        return out;
    const PaymentForm* f = m_rules.Current();
    const bool tef = f && f->tef;
    SaleContext& sale = m_rules.Sale();

    if (m_rules.Nucleo().parametro().GetECF() == 10) {
        // Without an integrator, or when it does not take the payment, the flow ends here, before
        // the terminal is contacted and before the counter moves.
        if (!m_mfe || !m_mfe->SendCardPaymentToIntegrator(sale.saleNumber, tef, entry.value, m_rules.Total(), m_rules.Balance())) {
            out.next = Next::BackToCode;
            return out;
        }
        // The counter makes the identifier differ for each payment of a sale: the first ends in
        // "01", the second in "02".
        const QString id = m_mfe->BuildPaymentIdentifier(sale.saleNumber) + QString::number(m_mfeCounter).rightJustified(2, u'0');
        if (const auto row = m_mfe->OpenPayment(id)) {
            // The row carries a decimal point and the amount is parsed with a comma, so "12.50" is
            // read as "12,50". An amount that does not parse or is not positive leaves the typed
            // value and instalments in place.
            QString value = row->valorPagamento;
            value.replace(u'.', u',');
            if (const auto amount = Money::parse(value); amount && amount->isPositive()) {
                entry.value = *amount;
                entry.instalments = row->parcelas;
            }
        }
        ++m_mfeCounter;
        publish();
    }

    if (!tef) {
        out.next = m_rules.CheckLimits(entry.value) ? Next::Continue : Next::Stop;
        return out;
    }
    // Checked again because the integrator's row may have replaced the value since the first
    // check.
    if (ValueExceedsBalance(entry.value))
        return out;
    // the fixed-folder client shows the manager's messages itself
    const bool fixed = bool(m_fixedCoupon);
    const auto confirmPending = [&] { return fixed ? m_tef.ConfirmPendingFixedTransaction() : m_tef.ConfirmPendingTransaction(false); };
    if (!fixed)
        m_tef.LoadTefFolders();
    if (!m_awaiting) {
        // A transaction still pending from before is settled before a new request goes out.
        confirmPending();
        tef::TRespostaTransacao answer;
        int result = tef::NotActive;
        if (fixed) {
            const std::optional<QString> coupon = m_fixedCoupon();
            if (!coupon) {
                m_approved = false;
                out.next = Next::BackToCode;
                return out;
            }
            sale.lastTefRequest = QTime::currentTime();
            result = m_tef.SendTefCardRequest(*coupon, tef::CentsText(entry.value), m_tefNumber, sale.lastTefRequest, &answer);
        } else {
            sale.lastTefRequest = QTime::currentTime();
            result = m_tef.RunTefTransaction(sale.saleNumber, tef::CentsText(entry.value), m_tefNumber, answer,
                                             sale.lastTefRequest, false);
        }
        // A refusal leaves m_tefNumber as it was, so the next attempt goes out under the same
        // number. The answer's message is audited in both modes, but goes to the panel only when
        // the client does not show it itself.
        if (result != tef::Approved) {
            if (!answer.Mensagem.isEmpty()) {
                if (!fixed) {
                    out.panelMessage = answer.Mensagem;
                    out.panelMilliseconds = 15000;
                }
                audit(answer.Mensagem, entry);
            }
            m_approved = false;
            out.next = Next::BackToCode;
            return out;
        }
        // Raised from the approval until the payment is registered; while it is up, another call
        // skips the request block and sends nothing to the terminal.
        m_awaiting = true;
        // A blank count means one instalment. Text that is not a number reads as 0 and is raised
        // to 1 below, so "03" gives 3 while "00" gives 1.
        entry.instalments = answer.Parcelas.trimmed().isEmpty() ? 1 : answer.Parcelas.trimmed().toInt();
        if (entry.instalments < 1)
            entry.instalments = 1;
        ++m_tefNumber;
        ++m_tefCount;
        publish();
        if (!answer.Mensagem.isEmpty()) {
            if (!fixed) {
                out.panelMessage = answer.Mensagem;
                out.panelClosesItself = true;
                out.panelMilliseconds = 15000;
            }
            audit(answer.Mensagem, entry);
        }
        // This second confirmation is for the transaction just approved, and is made only when the
        // answer brought at least one receipt text.
        if (!answer.Comprovante.isEmpty() || !answer.PrimeiraVia.isEmpty() || !answer.SegundaVia.isEmpty())
            confirmPending();
        m_rules.RegisterCardInstalments(entry.instalments, entry.interval, entry.value, answer.Campo010, answer.Autorizacao,
                                        answer.NSU);
        m_rules.Registra_Pagamento_Temporario(entry);
        m_awaiting = false;
        m_approved = true;
        out.next = Next::Registered;
    }
    if (!m_approved) {
        prompts::warning(texts::TefNotDone, texts::Title);
        out.next = Next::BackToCode;
        return out;
    }
    // The result is not used: the card is approved and registered by now, so the outcome stays
    // Registered. For a form without TEF the same check comes before registration and can still
    // stop the payment.
    m_rules.CheckLimits(entry.value);
    out.next = Next::Registered;
    return out;
}

// Closing needs no question when m_approved is false or the balance is zero. Otherwise the
// operator sees a notice and must confirm; only a confirmed exit is audited, and a refusal keeps
// the screen open.
bool CardCapture::CloseAllowed()
{
    if (!m_approved || m_rules.Balance().isZero())
        return true;
    Tmsn::ShowNoticeDialog(texts::TefRegistered, 20);
    if (!prompts::confirm(texts::ReallyLeave, texts::Title, false))
        return false;
    m_rules.Audit(QStringLiteral("Operador Fechou a tela de Pagamento com Transação TEF APROVADA Registrada;Sessão") + m_rules.Session());
    return true;
}

} // namespace payment
