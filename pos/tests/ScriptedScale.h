#pragma once
// A counter scale for the tests of the screens that weigh: it answers the
// readings it was given, then nothing, in the place of the serial scale the
// screens install when none is.

#include "pos/ScaleReading.h"

#include <QList>

class ScriptedScale : public scale::Device {
public:
    QList<double> readings;
    int reads = 0;
    bool on = false;
    bool active() const override { return on; }
    void setActive(bool a) override { on = a; }
    void configure(const scale::LineSettings&) override {}
    double read(int) override
    {
        ++reads;
        return readings.isEmpty() ? scale::kNoWeight : readings.takeFirst();
    }
};
