#pragma once
// Shared pieces of the till driver tests: a simulated printer in a
// temporary folder, a fixed till clock, a scripted responder and a driver
// context whose outside effects are recorded.

#include "core/testing/ScriptedResponder.h"
#include "devices/till/FiscalDriver.h"
#include "devices/till/SimulatedPrinter.h"
#include "devices/till/TillClock.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

inline Money M(const char* text) { return *Money::parseSql(QString::fromLatin1(text)); }

class TillFixture : public ::testing::Test {
protected:
    QTemporaryDir dir;
    SimulatedPrinter printer{dir.filePath(QStringLiteral("ecf.json"))};
    ScopedResponder answers;
    FiscalContext ctx;
    QStringList started;   // outside programs: path then arguments
    int endedProgram = 0;
    const QDateTime now{QDate(2027, 2, 1), QTime(10, 0, 0)};

    void SetUp() override
    {
        TillClock::set(now);
        ctx.settings.programFolder = dir.path();
        ctx.settings.workFolder = dir.path();
        ctx.paymentTypeName = [](const QString& code) {
            return code == u"1" ? QStringLiteral("DINHEIRO") : QStringLiteral("CARTAO");
        };
        ctx.openShiftDate = [] { return QStringLiteral("01/02/2027"); };
        ctx.endProgram = [this] { ++endedProgram; };
        ctx.startProgram = [this](const QString& p, const QStringList& a) {
            started << p << a;
            return true;
        };
        ctx.pause = [](int) {};
        // a printer whose day is open today
        printer.edit([](SimulatedPrinter::State& s) {
            s.lastRecordDate = QDate(2027, 1, 31);
            s.lastZ = QDateTime(QDate(2027, 1, 31), QTime(22, 0));
        });
    }
    void TearDown() override { TillClock::reset(); }
};
