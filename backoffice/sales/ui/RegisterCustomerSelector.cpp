/*
 * Finds the customer of a sale from a code typed into a prompt and copies that customer's register
 * values into the sale. SelectCustomerForSale repeats the prompt and leaves the lookup to
 * LoadCustomer, which combines one Clientes row with the bonus and open-debt figures of
 * Tdmclientes. StoreCreditAvailable works from a customer code alone and touches no sale.
 */
#include "backoffice/sales/ui/RegisterCustomerSelector.h"

#include "backoffice/registers/Tdmclientes.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"

#include <QSqlRecord>

// The mode and payer arguments are ignored, so the same question is asked whatever the caller
// passes.
bool RegisterCustomerSelector::SelectCustomerForSale(payment::SaleContext& sale, int, bool)
{
    QString code;
    while (prompts::input(QStringLiteral("IDENTIFICAÇÃO DO CLIENTE"), QStringLiteral("Código do Cliente:"), code)) {
        // A blank code ends the identification just as cancelling does: false, with the sale
        // untouched.
        if (code.trimmed().isEmpty())
            return false;
        if (LoadCustomer(sale, code.trimmed()))
            return true;
        prompts::warning(QStringLiteral("Cliente não Cadastrado!!!"), QStringLiteral("IDENTIFICAÇÃO DO CLIENTE"));
    }
    return false;
}

bool RegisterCustomerSelector::LoadCustomer(payment::SaleContext& sale, const QString& code)
{
    if (code.isEmpty())
        return false;
    Tdmclientes customers(m_nucleo);
    const auto row = db::fetchOne(m_nucleo.conexao().GetAdoConnection(),
                                  QStringLiteral("SELECT Codcli, Nomcli, End1, Baidados, Dtacad, fon1, fon2, ParcCred, PrazoCred, "
                                                 "FecConvQuinz, Limite FROM Clientes WHERE Codcli = ?"),
                                  {code});
    // Tested before the first assignment, so an unknown code leaves the sale's earlier customer
    // whole.
    if (!row)
        return false;
    sale.identifiedCustomer = row->value(QStringLiteral("Codcli")).toString();
    sale.customerName = row->value(QStringLiteral("Nomcli")).toString();
    sale.customerAddress = row->value(QStringLiteral("End1")).toString();
    sale.customerDistrict = row->value(QStringLiteral("Baidados")).toString();
    sale.customerSince = db::toDateTime(row->value(QStringLiteral("Dtacad"))).date();
    // Blank numbers are dropped before joining, so a customer with only fon2 filled gets that
    // number alone, with no stray " / ".
    QStringList phones;
    for (const char* f : {"fon1", "fon2"})
        if (const QString p = row->value(QString::fromLatin1(f)).toString().trimmed(); !p.isEmpty())
            phones << p;
    sale.customerPhones = phones.join(QStringLiteral(" / "));
    sale.defaultInstalments = row->value(QStringLiteral("ParcCred")).toInt();
    sale.creditDays = row->value(QStringLiteral("PrazoCred")).toInt();
    sale.fortnightlyAgreement = row->value(QStringLiteral("FecConvQuinz")).toInt() != 0;
    sale.bonusBalance = customers.GetBonusBalance(sale.identifiedCustomer);
    // What is left of the agreement limit: a limit of 500.00 with 120.00 open gives 380.00.
    // Nothing stops it at zero, so a debt above the limit gives a negative balance.
    sale.agreementBalance =
        Money::fromDb(row->value(QStringLiteral("Limite"))) - customers.GetOpenAgreementDebt(sale.identifiedCustomer);
    return true;
}

Money RegisterCustomerSelector::StoreCreditAvailable(const QString& customer)
{
    Tdmclientes customers(m_nucleo);
    return customers.GetCreditLimit(customer) - customers.GetOpenStoreCreditDebt(customer);
}
