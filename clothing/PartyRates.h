#pragma once
// The ICMS rate of a sale to a party in the clothing edition: the rate of
// the party's state (tbEstado), the party being a customer, a supplier for
// the operation "COMPR" or a company for "TRANS".

#include "core/Money.h"

#include <QSqlDatabase>
#include <QString>

class TNucleo;

namespace vestrane {

// The state code of the party's municipality; empty without one.
QString GetPartyState(QSqlDatabase db, const QString& code, const QString& operation);
// The party's municipality name; empty without one.
QString GetPartyCity(QSqlDatabase db, const QString& code, const QString& operation);
// The ICMS rate of the party's state; 18.00 without one.
Money GetPartyIcmsRate(QSqlDatabase db, const QString& code, const QString& operation);

// The rate of a sale to the party: 18.00 without a code; a two-character
// code is a store ("00" + code); 0 for the school registers
// (WJXClienteTipoCadastro 2); without a state found, the inconsistency
// warning and 18.00.
Money GetCustomerSaleRate(TNucleo& nucleo, const QString& code, const QString& operation);
QString InconsistentRegisterText(const QString& city, const QString& state, Money rate);

} // namespace vestrane
