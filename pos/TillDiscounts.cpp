/*
 * Decides whether a discount typed for one item may stand, trying the company's cap first and an
 * authorising user's cap when that is exceeded. The outcome of the authorisation passes through
 * the shared login session.
 */
#include "pos/TillDiscounts.h"

#include "core/Prompt.h"
#include "core/access/LoginSession.h"

namespace tilldiscounts {

// Half a cent rounds up: 5% of 59.90 is 2.995 and gives a cap of 3.00.
Money DiscountCap(Money lineTotal, Money percent)
{
    return lineTotal.mul(percent).div(Money::fromUnits(100)).rounded(2, Money::Rounding::HalfAwayFromZero);
}

ItemDiscountResult CheckItemDiscount(Money discount, Money lineTotal, Money companyCapPercent,
                                     const AccessRequest& requestAccess)
{
    // Equality is refused too, so a line of total 0 ends here even with a discount of 0.
    if (discount >= lineTotal) {
        prompts::info(QStringLiteral("ATENÇÃO\r\n \r\nO VALOR DE DESCONTO ESTÁ ACIMA DO VALOR DO PRODUTO.\r\n"
                                     "POR FAVOR CORRIGA O MESMO OU CANCELE ESTA\r\nOPERAÇÃO.\r\n \r\n"
                                     "EM CASO DE DÚVIDA CONTATE O SUPORTE TÉCNICO"));
        return ItemDiscountResult::AboveProduct;
    }
    login::Session& session = login::session();
    // Within the company's cap nobody is asked, so the flag must start as true.
    session.accessGranted = true;
    const Money typed = discount.rounded(2, Money::Rounding::HalfAwayFromZero);
    Money allowed = DiscountCap(lineTotal, companyCapPercent);
    if (typed > allowed) {
        prompts::info(QStringLiteral("ATENÇÃO\r\n \r\nO VALOR DE DESCONTO ESTÁ ACIMA DO PERMITIDO PELA EMPRESA.\r\n"
                                     "SERÁ SOLICITADA A SENHA DE AUTORIZAÇÃO DE UM RESPONSÁVEL\r\n"
                                     "PELA OPERAÇÃO DE DESCONTO.\r\n \r\nEM CASO DE DÚVIDA CONTATE UM SUPERIOR."));
        session.accessGranted = requestAccess(2, 8, QStringLiteral("ECFDescontoporItem"));
        // Read after the request, and it replaces the company's cap: 8.00 on a line of 100.00
        // passes with a limit of 10% but not with 6%, even when access was granted.
        allowed = DiscountCap(lineTotal, session.authoriserDiscountLimit);
    }
    if (session.accessGranted && allowed >= typed)
        return ItemDiscountResult::Accepted;
    prompts::info(QStringLiteral("ATENÇÃO\r\n \r\nO VALOR DE DESCONTO ESTÁ ACIMA DO PERMITIDO PARA O SEU USUÁRIO.\r\n"
                                 "POR FAVOR CORRIGA O MESMO OU CANCELE ESTA\r\nOPERAÇÃO.\r\n \r\n"
                                 "EM CASO DE DÚVIDA CONTATE O SUPORTE TÉCNICO"));
    return ItemDiscountResult::Refused;
}

} // namespace tilldiscounts
