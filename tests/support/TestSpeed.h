#pragma once

#include "UsbManage/ProtocolClock.h"

#include <QByteArray>
#include <QtGlobal>

// Runs the device protocol `factor` times faster than real time for a test. A build that runs
// slower (the sanitizer pass) sets TAVLEX_TEST_SLOWDOWN, which divides the factor, so every
// reply window keeps the same margin in real time.
inline void setTestSpeedup(double factor)
{
    const double slowdown = qEnvironmentVariableIsSet("TAVLEX_TEST_SLOWDOWN")
        ? qEnvironmentVariable("TAVLEX_TEST_SLOWDOWN").toDouble()
        : 1.0;
    ProtocolClock::setSpeedup(slowdown >= 1.0 ? factor / slowdown : factor);
}
