/*
 * Gives each profiles test a TdtmSenhas on the test database and a helper that opens a
 * ProfileEditor on it. The editors of a test share that one object, so the current profile set
 * there before editor() is the one an Edit works on.
 */
#pragma once
// The fixture of the profiles tests (rules and screens).

#include "core/access/tests/AccessFixture.h"

#include "core/Db.h"
#include "core/access/ProfileEditor.h"
#include "core/access/ProfileRights.h"
#include "core/access/TdtmSenhas.h"

using namespace Qt::StringLiterals;

namespace {

class Profiles : public AccessTest {
protected:
    void SetUp() override
    {
        AccessTest::SetUp();
        dtm = std::make_unique<TdtmSenhas>(db());
    }
    void TearDown() override
    {
        // Released before the base teardown because it was built on db().
        dtm.reset();
        AccessTest::TearDown();
    }

    ProfileEditor editor(int mode, const QString& nameAtOpening = QString())
    {
        ProfileEditor e(*dtm);
        e.SetMode(mode);
        e.SetProfileNameAtOpening(nameAtOpening);
        e.SetModuleAndUser(u"WJX"_s, u"GERENTE"_s);
        e.FormShow();
        return e;
    }

    // Adds up the 0 or 1 of each column, so a result equal to the number of keys means all are on.
    // Column names cannot be bound as parameters and are joined into the text; the code is bound.
    int rightsSet(const QString& code, const QStringList& keys)
    {
        int n = 0;
        for (const QString& k : keys)
            n += db::scalar(db(), u"select "_s + k + u" from tbPerfilUsuarios where CodPerfil = ?"_s, {code}).toInt();
        return n;
    }

    std::unique_ptr<TdtmSenhas> dtm;
};

} // namespace
