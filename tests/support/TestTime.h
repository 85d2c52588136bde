#pragma once

#include <QtGlobal>

// A wait of a test that moves much data (a flood of output, every app view compiled), in the time
// this build takes: instrumented builds run each check several times slower, and CMake tells the
// test how many times (KELO_TEST_TIME_SCALE, 1 in the normal builds).
namespace TestTime {

inline int scaled(int ms)
{
    bool ok = false;
    const int scale = qEnvironmentVariableIntValue("KELO_TEST_TIME_SCALE", &ok);
    return ok && scale > 1 ? ms * scale : ms;
}

} // namespace TestTime
