/*
 * Starts each users test with one profile, 001 CAIXA, and a TdtmSenhas on the test database, and
 * opens UserEditor with module and user already set. Tests fill the editor's public fields and
 * call Confirm.
 */
#pragma once
// The fixture of the users tests (rules and screens).

#include "core/access/tests/AccessFixture.h"

#include "core/Db.h"
#include "core/access/PasswordHash.h"
#include "core/access/TdtmSenhas.h"
#include "core/access/UserRules.h"

using namespace Qt::StringLiterals;

namespace {

class Users : public AccessTest {
protected:
    void SetUp() override
    {
        AccessTest::SetUp();
        addProfile(u"001"_s, u"CAIXA"_s);
        dtm = std::make_unique<TdtmSenhas>(db());
    }
    void TearDown() override
    {
        // Released before the base teardown because it was built on db().
        dtm.reset();
        AccessTest::TearDown();
    }

    UserEditor editor(int mode, const QString& user = QString())
    {
        UserEditor e(*dtm, mode, user);
        e.SetModuleAndUser(u"WJX"_s, u"GERENTE"_s);
        e.FormShow();
        return e;
    }

    std::unique_ptr<TdtmSenhas> dtm;
};

} // namespace
