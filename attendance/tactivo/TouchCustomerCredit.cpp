/*
 * Refreshes the sale's customer figures in the shared attendance state and tells whether overdue
 * debt locks the customer. One query reads the limits and the agreement's closing rules, the due
 * date is worked out from them, and the open debts are then subtracted from the limits. The bonus
 * and due date are set before the overdue check, so a locked customer keeps both.
 */
#include "attendance/tactivo/TouchCustomerCredit.h"

#include "attendance/AttendanceScreenRules.h"
#include "backoffice/registers/Tdmclientes.h"
#include "backoffice/registers/TfrmIDClienteRules.h"
#include "backoffice/general/TillShifts.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tmsn.h"
#include "core/Tparametro.h"

using namespace Qt::StringLiterals;

namespace tactivo {

TouchCustomerCredit::TouchCustomerCredit(TNucleo& nucleo, Tdmclientes& customers, attendance::AttendanceScreenRules& rules)
    : m_nucleo(nucleo), m_customers(customers), m_rules(rules)
{
}

QString TouchCustomerCredit::LockedText(Money overdue)
{
    return u"SALE LOCKED !!!\r\n\r\nTHE INFORMED CUSTOMER TO THE SYSTEM POSSES "_s + u"R$ "_s + overdue.format(u"###,###,##0.00")
           + u" IN DELAY\r\n\r\nFOR THIS REASON THE SYSTEM AUTOMATICALLY BLOCKED THE LIMIT OF THE SAME.\r\n"
             u"IF IN DOUBT, CONTACT THE ADMINISTRATION."_s;
}

bool TouchCustomerCredit::CheckCustomerCredit(const QString& code)
{
    // Clientes is joined to itself: c is the customer, e the record that Codass points to. The
    // left join keeps a customer without such a record, whose closing fields then come back null
    // and read as 0. Tipass 0 or Carteira 0 turns the matching limit into 0.
    const auto row = db::fetchOne(m_nucleo.conexao().GetAdoConnection(),
                                  u"SELECT e.Dtafec, e.AposFec, e.AposEnt, CASE WHEN c.Tipass = 0 THEN 0 ELSE c.Limite END AS Limite, "
                                  "CASE WHEN c.Carteira = 0 THEN 0 ELSE c.VlrBonus END AS VlrBonus, c.LimiteCred "
                                  "FROM Clientes c LEFT JOIN Clientes e ON e.Codcli = c.Codass WHERE c.Codcli = ?"_s,
                                  {code});
    // A code without a row counts as not locked and leaves the figures in the state as they were.
    if (!row)
        return true;
    attendance::CustomerFigures& c = m_rules.state().customer;
    const QDate today = m_nucleo.GetServerDate();
    const int closing = row->value(0).toInt();
    // the closing day is the due date's day here
    const QString due = TfrmIDClienteRules::FirstAgreementDueDate(today, closing, closing, row->value(1).toInt() != 0,
                                                                  row->value(2).toInt() != 0);
    c.agreementDue = QDate::fromString(due, u"dd/MM/yyyy"_s);
    // When the closing day makes no valid date, the opening day of the till's shift stands in.
    if (!c.agreementDue.isValid()) {
        Tparametro& p = m_nucleo.parametro();
        QString opened;
        tillshifts::OpenShiftField(m_nucleo, 2, u"00"_s + p.GetIdEstoqueAcabado(), p.GetCaixa(), opened);
        c.agreementDue = QDate::fromString(opened, u"dd/MM/yyyy"_s);
    }
    c.bonusBalance = Money::fromDb(row->value(u"VlrBonus"_s)) - m_customers.GetBonusBalance(code);
    const Money overdue = m_customers.GetOverdueDebt(code, today);
    if (overdue.isPositive()) {
        prompts::cancelBox(Prompt::Icon::Warning, LockedText(overdue), Tmsn::defaultCaption());
        c.agreementBalance = c.storeCreditBalance = Money();
        return false;
    }
    // What is left to spend: a limit of 500 with 120 still open gives 380. Nothing stops the
    // result at zero, so debt above the limit gives a negative balance.
    c.agreementBalance = Money::fromDb(row->value(u"Limite"_s)) - m_customers.GetOpenAgreementDebt(code);
    c.storeCreditBalance = Money::fromDb(row->value(u"LimiteCred"_s)) - m_customers.GetOpenStoreCreditDebt(code);
    return true;
}

} // namespace tactivo
