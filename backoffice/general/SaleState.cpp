/*
 * Holds the shared sale and checks a salesperson's password. The asking loop knows nothing of the
 * database: it gets its check as a function, for which ChooseSalesperson passes
 * SalespersonPasswordMatches.
 */
#include "backoffice/general/SaleState.h"

#include "core/Db.h"
#include "core/Prompt.h"
#include "core/Scrambler.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/access/LoginSession.h"

using namespace Qt::StringLiterals;

SaleState& SaleState::instance()
{
    static SaleState s;
    return s;
}

bool SalespersonPasswordMatches(TNucleo& nucleo, const QString& employeeCode, const QString& typed)
{
    // The typed text is encoded first because the Senha column is compared in that form. An
    // unknown employee code counts no rows and so gives false.
    return db::scalar(nucleo.conexao().GetAdoConnection(), u"SELECT COUNT(*) FROM tbFuncionarios WHERE Codfun = ? AND Senha = ?"_s,
                      {employeeCode, scrambler::EncodeScrambledText(typed)})
               .toInt()
        > 0;
}

bool AskSalespersonPassword(const std::function<bool(const QString& typed)>& matches)
{
    for (;;) {
        QString typed;
        if (!prompts::input(u"Login de Acesso"_s, u"SENHA"_s, typed, true)) {
            login::session().accessGranted = false;
            return false;
        }
        // Only the first six characters are checked, so "12345678" is tried as "123456".
        if (matches(typed.left(6))) {
            login::session().accessGranted = true;
            return true;
        }
        login::session().accessGranted = false;
        prompts::info(u"Senha Inválida!"_s);
    }
}

QString SalespersonAccessDeniedText()
{
    return u"DIREITO DE ACESSO NEGADO"_s;
}
