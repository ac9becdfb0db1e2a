#pragma once
// The customer services of the payment form over the identification at
// sale. The identification (the window in the programs) chooses through
// TfrmIDClienteRules::SelectCustomerForSale, which blocks the credit lines of
// a customer with overdue receivables and lets the sale go on only with a
// supervisor's release; what the choice publishes in currentSale() becomes
// the payment form's customer values and limits.

#include "backoffice/general/CurrentSale.h"
#include "backoffice/sales/PaymentRules.h"

#include <functional>

class TNucleo;

class SaleCustomerSelector : public payment::CustomerSelector {
public:
    // Opens the identification in a mode (0 customers, 1 agreement members)
    // for the sale's customer or, payer set, for who pays.
    using Identify = std::function<void(int mode, bool payer)>;
    SaleCustomerSelector(TNucleo& nucleo, Identify identify);

    // True when the identification chose a customer (and the supervisor
    // released an overdue one); the sale's values are then his.
    bool SelectCustomerForSale(payment::SaleContext& sale, int mode, bool payer) override;
    // Credit limit less the open store-credit debt, kept in currentSale()
    // as the store credit left.
    Money StoreCreditAvailable(const QString& customer) override;

    // The customer the identification left in currentSale(), as the payment
    // form's values: identification, data shown, balances and terms.
    static void CopyChosenCustomer(const CurrentSale& from, payment::SaleContext& to);

private:
    TNucleo& m_nucleo;
    Identify m_identify;
};
