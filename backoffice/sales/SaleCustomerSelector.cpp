/*
 * Runs the customer identification through a callback and hands its result to the payment form.
 * The request and the answer travel through the shared currentSale(): the mode and payer go in,
 * the callback leaves the chosen customer there, and the values are copied into the sale only
 * after a valid choice.
 */
#include "backoffice/sales/SaleCustomerSelector.h"

#include "backoffice/registers/Tdmclientes.h"

SaleCustomerSelector::SaleCustomerSelector(TNucleo& nucleo, Identify identify)
    : m_nucleo(nucleo), m_identify(std::move(identify))
{
}

bool SaleCustomerSelector::SelectCustomerForSale(payment::SaleContext& sale, int mode, bool payer)
{
    CurrentSale& s = currentSale();
    s.IdentificationMode = mode;
    s.IdentifyingPayer = payer;
    // Cleared first, so that a choice left by an earlier identification cannot count as this
    // one's.
    s.CustomerChosen = false;
    if (m_identify)
        m_identify(mode, payer);
    // A refused or missing choice leaves the payment form's sale values as they were.
    if (!s.CustomerChosen || s.SaleCustomerCode.isEmpty())
        return false;
    CopyChosenCustomer(s, sale);
    return true;
}

Money SaleCustomerSelector::StoreCreditAvailable(const QString& customer)
{
    Tdmclientes customers(m_nucleo);
    const Money left = customers.GetCreditLimit(customer) - customers.GetOpenStoreCreditDebt(customer);
    currentSale().StoreCreditAvailable = left;
    return left;
}

void SaleCustomerSelector::CopyChosenCustomer(const CurrentSale& from, payment::SaleContext& to)
{
    to.identifiedCustomer = from.SaleCustomerCode;
    to.customerName = from.SaleCustomerName;
    to.customerAddress = from.SaleCustomerAddress;
    to.customerDistrict = from.SaleCustomerDistrict;
    to.customerPhones = from.SaleCustomerPhones;
    to.customerSince = from.SaleCustomerSince.date();
    to.bonusBalance = from.CustomerBonusBalance;
    to.agreementBalance = from.AgreementAvailable;
    to.storeCreditBalance = from.StoreCreditAvailable;
    to.defaultInstalments = from.StoreCreditInstalments;
    to.creditDays = from.StoreCreditTerm;
    to.fortnightlyAgreement = from.AgreementFortnightlyClosing;
    // Text that does not fit dd/MM/yyyy gives an invalid QDate.
    to.agreementDue = QDate::fromString(from.FirstDueDate, QStringLiteral("dd/MM/yyyy"));
}
