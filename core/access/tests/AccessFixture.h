#pragma once
// A complete database on the run's engine, a program started on it (core
// object and connection from config.ini) and a support secret, for the
// login, user and profile tests.
#include "core/TNucleo.h"
#include "core/TdmDataAccess.h"
#include "core/access/LoginHost.h"
#include "core/testing/ScriptedResponder.h"
#include "core/testing/TestDatabase.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// Records what the login asks of the program.
class RecordingHost : public login::LoginHost {
public:
    void mainMenuAccess(int level, int soma, const QString& profileName, const QString& userName) override
    {
        calls << QStringLiteral("menu %1 %2 %3 %4").arg(level).arg(soma).arg(profileName, userName);
    }
    void setMainStatusText(const QString& text) override { statusText = text; }
    bool saleScreenAccess(int level, const QString& profileName, const QString& userName) override
    {
        calls << QStringLiteral("sale %1 %2 %3").arg(level).arg(profileName, userName);
        return saleAgrees;
    }
    void setSaleScreenLabels(const QString& user, const QString& opening) override
    {
        userLabel = user;
        openingLabel = opening;
    }
    QString openCashierSessionField(int kind) override { return kind == 2 ? QStringLiteral("18/12/2026") : QStringLiteral("08:00"); }

    QStringList calls;
    QString statusText;
    QString userLabel;
    QString openingLabel;
    bool saleAgrees = true;
};

class AccessTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QSqlDatabase db() const { return m_db->db(); }
    TNucleo& nucleo() { return *m_nucleo; }

    // A user row (with a password hash when password is given).
    void addUser(const QString& name, const QString& profile, const QString* password = nullptr, int level = 5);
    void addProfile(const QString& code, const QString& name, const QStringList& grantedRights = {});
    // The Operacao texts of tbLogSystem, oldest first, as "user|text".
    QStringList auditRows() const;

    ScopedResponder responder;
    RecordingHost host;
    std::unique_ptr<testdb::TestDatabase> m_db;
    QTemporaryDir m_dir;
    std::unique_ptr<TdmDataAccess> m_access;
    std::unique_ptr<TNucleo> m_nucleo;
};
