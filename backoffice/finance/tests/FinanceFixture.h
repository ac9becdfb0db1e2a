/*
 * Gives each finance test its own finance module on a ready database, with short helpers for
 * amounts and for reading rows back. SetUp lets the base fixture finish before it installs the
 * routines and creates the module, and TearDown goes the other way round. The helpers query the
 * tables directly, so tests can compare what was stored with what the module reports.
 */
#pragma once
// The finance tests' database: the back office fixture, the finance module
// on the program's connection and the database routines installed.

#include "backoffice/finance/TdmFinanceiro.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "core/Money.h"
#include "schema/procedures/Procedures.h"

#include <QSqlRecord>

#include <memory>

class FinanceTest : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        // A fatal failure in the base SetUp ends just that function, so without this check the
        // lines below would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        schema::procedures::installCaller();
        m_fin = std::make_unique<TdmFinanceiro>(nucleo());
    }
    void TearDown() override
    {
        // The module goes before the base fixture it was built on.
        m_fin.reset();
        BackOfficeTest::TearDown();
    }

    TdmFinanceiro& fin() { return *m_fin; }
    static QVariant m(Money v) { return QVariant::fromValue(v); }
    static Money units(qint64 n) { return Money::fromUnits(n); }
    // The table and the condition are pasted into the SQL as text; values belong in params.
    int count(const QString& table, const QString& where = QString(), const QVariantList& params = {})
    {
        return value(QStringLiteral("select count(*) from ") + table + (where.isEmpty() ? QString() : QStringLiteral(" where ") + where),
                     params)
            .toInt();
    }
    QSqlRecord row(const QString& sql, const QVariantList& params = {})
    {
        // Without a match the record is empty, and its values then read as 0 or an empty string
        // instead of failing.
        const auto r = db::fetchOne(db(), sql, params);
        return r ? *r : QSqlRecord();
    }
    QStringList auditTexts()
    {
        QStringList out;
        for (const QSqlRecord& r : db::fetchAll(db(), QStringLiteral("select Operacao from tbLogSystem")))
            out << r.value(0).toString();
        return out;
    }

    std::unique_ptr<TdmFinanceiro> m_fin;
};
