#pragma once
// Card capture of the payment form: when a card or debit form is given a
// value, the value is checked against the balance, sent to the MF-e
// Integrador on MF-e tills and, for TEF forms, charged through the TEF
// manager; an approval becomes card titles and a payment line.

#include "backoffice/sales/PaymentRules.h"

#include <functional>
#include <optional>

namespace tef {
class TLibTEF;
}

namespace payment {

// One payment row of the MF-e Integrador (tbFiscalMFEPagamento).
struct MfePaymentRow {
    QString identificador;
    QString valorPagamento;   // as stored, with a decimal point
    int parcelas = 0;
};

// The MF-e payment routines the payment form calls (TdtmMFE).
class MfeCardPayments {
public:
    virtual ~MfeCardPayments() = default;
    virtual bool SendCardPaymentToIntegrator(const QString& saleNumber, bool tef, Money value, Money saleTotal,
                                             Money amountDue) = 0;
    virtual QString BuildPaymentIdentifier(const QString& saleNumber) = 0;
    // The last row of the payment identifier, if any.
    virtual std::optional<MfePaymentRow> OpenPayment(const QString& identifier) = 0;
};

namespace texts {
inline const QString ValueAboveBalance = QStringLiteral("VALOR INFORMADO SUPERIOR A SALDO TOTAL!!!");
inline const QString ValueAboveBalanceHint = QStringLiteral("Valor excede saldo total. Por favor, corrigir valor e tentar novamente.");
inline const QString TefNotDone = QStringLiteral("Transação não realizada! Favor selecionar nova forma de pagamento");
inline const QString TefRegistered = QStringLiteral(
    "TRANSAÇÃO TEF REGISTRADA!!!\n\rAo fechar esta tela, perderá este registro.\n\rFavor Continuar com Pagamento ou Cancelar "
    "Operação TEF nas Funções Administrativas da sua Operadora!");
inline const QString ReallyLeave = QStringLiteral("Deseja Realmente Sair?");
} // namespace texts

class CardCapture {
public:
    enum class Next {
        Stop,         // refused before anything was sent: the value box keeps the focus
        BackToCode,   // the form of payment must be chosen again
        Continue,     // not a TEF form: the card entry of the form goes on
        Registered,   // approved and registered: titles and a payment line
    };
    struct Outcome {
        Next next = Next::Stop;
        QString panelMessage;       // the manager's message for the TEF panel
        bool panelClosesItself = false;
        int panelMilliseconds = 0;
    };

    CardCapture(PaymentRules& rules, tef::TLibTEF& tef);
    void SetMfe(MfeCardPayments* mfe) { m_mfe = mfe; }
    // A till whose coupon runs on a Bematech printer: the card requests go
    // through the TEF manager's fixed folders with the open coupon's number
    // as the document number, which the printer gives after checking it is
    // fit (nothing when it is not: no request is sent).
    using CouponNumber = std::function<std::optional<QString>()>;
    void SetFixedFolderTef(CouponNumber couponNumber) { m_fixedCoupon = std::move(couponNumber); }

    // When the form opens: the TEF transaction number and count, and the
    // MF-e payment counter, start at 1.
    void Reset();
    // Shows the two messages and answers true when the value is above what
    // is left to pay.
    bool ValueExceedsBalance(Money value);
    // The exit step of the value box of a card or debit form. The entry's
    // value and instalments may be replaced by the MF-e payment row or the
    // TEF answer.
    Outcome CardValueLeft(PaymentEntry& entry);
    // The close query: false keeps the form open.
    bool CloseAllowed();

    int TefNumber() const { return m_tefNumber; }
    int TefCount() const { return m_tefCount; }
    int MfeCounter() const { return m_mfeCounter; }
    bool TefApproved() const { return m_approved; }
    bool TefAwaitingRegistration() const { return m_awaiting; }

private:
    void audit(const QString& message, const PaymentEntry& entry);
    // The counters into the sale's values, where the till reads them.
    void publish();

    PaymentRules& m_rules;
    tef::TLibTEF& m_tef;
    MfeCardPayments* m_mfe = nullptr;
    CouponNumber m_fixedCoupon;
    int m_tefNumber = 1;
    int m_tefCount = 1;
    int m_mfeCounter = 1;
    bool m_approved = false;
    bool m_awaiting = false;
};

} // namespace payment
