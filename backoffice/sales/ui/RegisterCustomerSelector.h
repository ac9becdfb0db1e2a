#pragma once
// A customer identification without the identification window: the
// customer code is asked through the message service and read from the
// register (Clientes, Tdmclientes). The payment form's own default is the
// identification window with its credit check (SaleCustomerSelector).

#include "backoffice/sales/PaymentRules.h"

class TNucleo;

class RegisterCustomerSelector : public payment::CustomerSelector {
public:
    explicit RegisterCustomerSelector(TNucleo& nucleo) : m_nucleo(nucleo) {}
    bool SelectCustomerForSale(payment::SaleContext& sale, int mode, bool payer) override;
    Money StoreCreditAvailable(const QString& customer) override;

    // Fills the sale's customer values from the register; false when the
    // code is not there.
    bool LoadCustomer(payment::SaleContext& sale, const QString& code);

private:
    TNucleo& m_nucleo;
};
