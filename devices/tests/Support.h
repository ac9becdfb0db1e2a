#pragma once
// Shared pieces of the fiscal-printer tests: a component wired to the
// simulated FiscNET printer, with a short time-out and a log file.

#include "devices/FscECF.h"
#include "devices/FscECFFiscNET.h"
#include "devices/tests/FiscNetSimulator.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A frame as the protocol describes it, built here on its own:
// "{" seq ";" name ";" params, then ";" + the length so far + "}".
inline QString Frame(int seq, const QString& nameAndParams)
{
    QString body = QStringLiteral("{%1;").arg(seq) + nameAndParams;
    if (!nameAndParams.contains(u';'))
        body += u';';
    return body + u';' + QString::number(body.size()) + u'}';
}

class FiscNetFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim = std::make_unique<FiscNetSimulator>();
        ecf.SetModelo(TFscECFModelo::ecfFiscNET);
        ecf.SetPorta(sim->portName());
        ecf.SetReTentar(false);
        ecf.SetTimeOut(2);
        ecf.SetArqLOG(dir.filePath(QStringLiteral("fsclog.txt")));
        ecf.ECF().IntervaloAposComando = 0;
    }
    TFscECFFiscNET& driver() { return static_cast<TFscECFFiscNET&>(ecf.ECF()); }
    QString log() const
    {
        QFile f(dir.filePath(QStringLiteral("fsclog.txt")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir dir;
    std::unique_ptr<FiscNetSimulator> sim;
    TFscECF ecf;
};
