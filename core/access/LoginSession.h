#pragma once
// The program-wide login values: who is logged in, with which level,
// discount limit and profile, and the state of the current access request.
// They live for the whole run; the login writes them, other screens read
// them.
#include "core/Money.h"

#include <QString>

namespace login {

struct Session {
    // "WJX" in the back office; "ATENDIMENTO", "CAIXA", "TACTIVO" in the
    // attendance, till and touch-attendance programs.
    QString systemName = QStringLiteral("WJX");
    // 1 at the start-up login; the mode given to an authorisation request.
    int openingMode = 1;
    // The right key requested, or "Abertura do Sistema" at start-up.
    QString loginPurpose;
    // The level the support account must reach in an authorisation request.
    int requiredLevel = 0;
    // The answer of the last authorisation request.
    bool accessGranted = false;

    // The logged-in user (an authorisation request leaves them as they are).
    QString userName;
    int userLevel = 0;
    Money discountLimit;
    QString profileCode;
    QString profileName;

    // Who authorised the last request that passed the password check.
    QString authoriserName;
    // The discount limit (a percentage) of the user who signed in or last
    // granted a permission: a discount a supervisor authorises is capped by
    // the supervisor's own limit, whoever started the program.
    Money authoriserDiscountLimit;
};

Session& session();

inline const QString kOpeningPurpose = QStringLiteral("Abertura do Sistema");

} // namespace login
