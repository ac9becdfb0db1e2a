/*
 * Prepares the ground that till tests share on top of the back office fixture: the till parameter,
 * two employees, a finance module and a clock setter that records instead of acting. TearDown
 * undoes this in reverse before the base closes down, so a derived fixture has to call both
 * methods of this class, its own set-up coming after and its own clean-up before.
 */
#pragma once
// The till's rules over a complete database: the workstation is till "01"
// of store "01", with two cashiers registered.

#include "backoffice/finance/TdmFinanceiro.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "pos/TillCore.h"

#include <QDateTime>
#include <QList>

class TillTest : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        // A failed assertion in the base leaves just that function, so without this test the
        // inserts would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        setParameter(QStringLiteral("caixa"), QStringLiteral("01"));
        employee(QStringLiteral("00001"), QStringLiteral("ANA"), QStringLiteral("ANA MARIA SOUZA"));
        employee(QStringLiteral("00002"), QStringLiteral("BETO"), QStringLiteral("ROBERTO LIMA"));
        m_finance = std::make_unique<TdmFinanceiro>(nucleo());
        // The workstation's clock is never changed: the times asked for collect in m_clockSets and
        // the caller is told it worked. The setter holds this object, so it must be replaced
        // before the fixture goes.
        m_previousClock = tillcore::installClockSetter([this](const QDateTime& t) {
            m_clockSets << t;
            return true;
        });
    }
    void TearDown() override
    {
        tillcore::installClockSetter(m_previousClock);
        // The module was built on nucleo() and has to go before the base is torn down.
        m_finance.reset();
        BackOfficeTest::TearDown();
    }

    void employee(const QString& code, const QString& shortName, const QString& name)
    {
        insertRow(QStringLiteral("tbFuncionarios"),
                  {{QStringLiteral("Codfun"), code}, {QStringLiteral("Nomabv"), shortName}, {QStringLiteral("NomFun"), name}});
    }
    // A shift row written directly (opened on the given day, still open).
    void openShiftRow(const QString& operatorCode, const QDate& day)
    {
        insertRow(QStringLiteral("tbLogOperadorCaixa"),
                  {{QStringLiteral("CODEMP"), QStringLiteral("0001")}, {QStringLiteral("IDCaixa"), QStringLiteral("01")},
                   {QStringLiteral("CodCaixa"), operatorCode}, {QStringLiteral("Dtaabt"), day},
                   {QStringLiteral("Horabt"), QStringLiteral("08:00:00")}});
    }
    int count(const QString& table, const QString& where = QStringLiteral("1=1"), const QVariantList& params = {})
    {
        // Table and condition are joined into the SQL as text; values go through params. The
        // default 1=1 keeps the statement valid without a condition.
        return value(QStringLiteral("select count(*) from ") + table + QStringLiteral(" where ") + where, params).toInt();
    }
    QDate today() { return nucleo().GetServerDate(); }

    std::unique_ptr<TdmFinanceiro> m_finance;
    tillcore::ClockSetter m_previousClock;
    QList<QDateTime> m_clockSets;
};
