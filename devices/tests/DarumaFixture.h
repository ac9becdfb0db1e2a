#pragma once
// A component on the simulated Daruma printer, as the till sets it.

#include "devices/FscECF.h"
#include "devices/FscECFDaruma.h"
#include "devices/tests/DarumaSimulator.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

inline QString L(const QByteArray& b) { return QString::fromLatin1(b); }
inline QByteArray B(const QString& s) { return s.toLatin1(); }

// A component on the simulated FS-600: the activation answers scripted,
// the till's settings (no retry question, a short time-out).
class DarumaOnPrinter : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sim.ready());
        sim.scriptFS600("DR0312BR000000123456");
        ecf.SetModelo(TFscECFModelo::ecfDaruma);
        ecf.SetPorta(sim.port());
        ecf.SetReTentar(false);
        ecf.SetTimeOut(2);
        ecf.SetArqLOG(dir.filePath(QStringLiteral("fsclog.txt")));
        ecf.ECF().IntervaloAposComando = 0;
        ecf.ECF().OnMsgPoucoPapel = [this] { ++poucoPapel; };
    }
    TFscECFDaruma& driver() { return static_cast<TFscECFDaruma&>(ecf.ECF()); }
    QString log() const
    {
        QFile f(dir.filePath(QStringLiteral("fsclog.txt")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir dir;
    DarumaSimulator sim;
    TFscECF ecf;
    int poucoPapel = 0;
};


// Texts shown with their control bytes as [hex] when a check fails.
inline std::string Shown(const QString& t)
{
    QString o;
    for (QChar c : t)
        o += c.unicode() < 0x20 || c.unicode() > 0x7E ? QStringLiteral("[%1]").arg(c.unicode(), 2, 16, QLatin1Char('0'))
                                                      : QString(c);
    return o.toStdString();
}
