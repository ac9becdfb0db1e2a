#pragma once
// The program-wide values of the sale being keyed and the salesperson's
// password, which the pickers and the sale routines share.

#include "core/Money.h"

#include <QString>

#include <functional>

class TNucleo;

// The sale being keyed, program-wide.
struct SaleState {
    QString customerCode;
    QString salespersonCode, salespersonName;
    bool salespersonChosen = false;
    Money salespersonCommission;
    Money discount, surcharge, maximumDiscount;
    Money change;
    Money saleAmount;            // the amount the sale screen holds
    QString saleDocumentNumber;  // the document the bonus debit refers to
    QString sessionId;           // the program's run id
    QString terminal;            // parameter terminal
    bool noPaymentLines = false; // the sale screen's mark that no payment is needed
    QString paymentsTotalText;   // the sale screen's copy of the temporary payments' total
    // switches of the attendance program (off in the back office)
    bool askSalespersonPassword = false;
    bool enterCommission = false;
    // the clothing edition's salesperson check: a code that is no number of
    // at most five digits, or a password not given, is refused without a
    // message; an unknown code says "Vendedor não Cadastrado"
    bool editionSalespersonCheck = false;

    static SaleState& instance();
};

// Tfrmsenhavendedor: "Login de Acesso", field "SENHA" (at most 6
// characters). Asks until a typed text matches (then true) or the user
// cancels (false); a wrong one shows "Senha Inválida!" and asks again.
bool AskSalespersonPassword(const std::function<bool(const QString& typed)>& matches);
// Whether the typed text is the employee's password exactly. The stored
// password is compared in the database and never read into the program.
bool SalespersonPasswordMatches(TNucleo& nucleo, const QString& employeeCode, const QString& typed);
// "DIREITO DE ACESSO NEGADO": a salesperson's password refused.
QString SalespersonAccessDeniedText();
