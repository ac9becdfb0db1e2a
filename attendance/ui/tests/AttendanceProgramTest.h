#pragma once
// What the screen tests of the attendance programs start from: an employee
// (00001, ANA), the first administrator, the database of the program's own
// build, a clock that the tests may set, the Brazilian date format and the
// program's own login host (Host). The start-up (m_startup) and the screens
// a test opens are closed before the host goes.

#include "attendance/AttendanceSettings.h"
#include "attendance/ui/AttendanceStartup.h"
#include "backoffice/shell/FirstAdministrator.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"
#include "core/access/LoginHost.h"
#include "core/access/PasswordHash.h"
#include "pos/TillCore.h"
#include "schema/procedures/Procedures.h"

#include <QStringList>
#include <QTimer>

#include <memory>

template <class Host> class AttendanceProgramTest : public BackOfficeTest {
protected:
    void SetUp() override
    {
        using namespace Qt::Literals::StringLiterals;
        passwordhash::setIterations(1000);
        BackOfficeTest::SetUp();
        if (HasFatalFailure())
            return;
        schema::procedures::installCaller();
        insertRow(u"tbFuncionarios"_s, {{u"Codfun"_s, u"00001"_s}, {u"Nomabv"_s, u"ANA"_s}, {u"NomFun"_s, u"ANA MARIA SOUZA"_s}});
        m_dateFormat = nucleo::ShortDateFormat();
        nucleo::SetShortDateFormat(u"dd/MM/yyyy"_s);
        m_password = firstadmin::CreateFirstAdministrator(db());
        sql(u"delete from tbVersaoSistema"_s);
        sql(u"insert into tbVersaoSistema (build) values (?)"_s, {Tconexao::GetFileVersion()});
        m_previousClock = tillcore::installClockSetter([](const QDateTime&) { return true; });
        m_host = std::make_unique<Host>(nucleo());
        login::installHost(m_host.get());
    }
    void TearDown() override
    {
        login::installHost(nullptr);
        closeScreens();
        m_startup.reset();
        m_host.reset();
        tillcore::installClockSetter(m_previousClock);
        nucleo::SetShortDateFormat(m_dateFormat);
        attendance::AttendanceSettings::instance() = attendance::AttendanceSettings();
        BackOfficeTest::TearDown();
    }
    // the screens a test opened besides the start-up's own
    virtual void closeScreens() {}

    // A product of one line with 40 in stock, sold at cents, at most 10 % off.
    void product(const QString& code, const QString& name, int cents)
    {
        using namespace Qt::Literals::StringLiterals;
        insertRow(u"Linhas"_s, {{u"Codlin"_s, code}, {u"Codprd"_s, code}, {u"Nomlin"_s, name}, {u"Und"_s, u"UN"_s}});
        insertRow(u"Prodto"_s, {{u"Codprd"_s, code}, {u"Codlin"_s, code}, {u"Cod_Produto"_s, code}, {u"DescMaximo"_s, Money::fromUnits(10).toDb()}});
        insertRow(u"Estoq"_s, {{u"Codloj"_s, nucleo().parametro().GetIdEstoqueAcabado()}, {u"Codprd"_s, code}, {u"Cod_Produto"_s, code},
                               {u"Atual"_s, Money::fromUnits(40).toDb()}, {u"PrecoVenda"_s, Money::fromCents(cents).toDb()},
                               {u"PrecoCompra"_s, Money::fromUnits(1).toDb()}});
    }

    QString m_password;
    QString m_dateFormat;
    tillcore::ClockSetter m_previousClock;
    std::unique_ptr<Host> m_host;
    std::unique_ptr<attendanceui::AttendanceStartup> m_startup;
    // answers the modal dialogs; m_seen names each one answered
    QTimer m_driver;
    QStringList m_seen;
};
