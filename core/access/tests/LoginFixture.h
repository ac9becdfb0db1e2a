#pragma once
// The fixture of the login tests (rules and screens).

#include "core/access/tests/AccessFixture.h"

#include "core/Db.h"
#include "core/SecretStore.h"
#include "core/Tconexao.h"
#include "core/access/LoginController.h"
#include "core/access/LoginSession.h"
#include "schema/Catalogue.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

const QString kRight = u"GeralListadeNotasCancelarVenda"_s;
const QString kRefusedRight = u"VOCÊ NÃO POSSUI DIREITO DE ACESSO A ESTE RECURSO !"_s;

class Login : public AccessTest {
protected:
    void SetUp() override
    {
        AccessTest::SetUp();
        addProfile(u"001"_s, u"CAIXA"_s);
        addProfile(u"002"_s, u"GERENTE"_s, {kRight});
        const QString pw1 = u"Caixa1"_s, pw2 = u"Gere2"_s;
        addUser(u"CAIXA1"_s, u"001"_s, &pw1, 3);
        addUser(u"GERENTE"_s, u"002"_s, &pw2, 8);
        login::session().loginPurpose = login::kOpeningPurpose;
    }

    // The start-up login of a program.
    void startup(const QString& system = u"WJX"_s)
    {
        login::Session& s = login::session();
        s.systemName = system;
        s.openingMode = 1;
        s.loginPurpose = login::kOpeningPurpose;
    }

    // An authorisation request for key, after CAIXA1 logged in.
    void request(const QString& key, int level = 8)
    {
        startup(login::session().systemName);
        LoginController c(nucleo());
        c.FormShow();
        ASSERT_TRUE(c.Ok(u"CAIXA1"_s, u"Caixa1"_s).close);
        login::Session& s = login::session();
        s.openingMode = 2;
        s.requiredLevel = level;
        s.loginPurpose = key;
        s.accessGranted = false;
        db::exec(db(), u"delete from tbLogSystem"_s);
        responder->clear();
    }

    QString daily() { return nucleo().BuildDailySupportPassword(); }

    // What the status line names: the server, or the database file on
    // SQLite, which has no server.
    QString connectedTo() const
    {
        const db::Settings& s = m_db->settings();
        if (s.engine == db::Engine::SQLite)
            return u"Conectado a: "_s + QDir::toNativeSeparators(s.database);
        return u"Conectado a: "_s + s.host + (s.port ? u":"_s + QString::number(s.port) : QString());
    }
};

} // namespace
