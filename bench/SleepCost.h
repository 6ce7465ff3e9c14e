#pragma once

#include <chrono>
#include <thread>

// How much longer than asked a short sleep takes on this machine now (the scheduler's wake-up
// latency, which grows with the load). Every pause the protocol prescribes pays it, whatever the
// program does, so a benchmark can tell that part of its overhead from the program's own.
inline double sleepOvershootMs(int samples = 200)
{
    using Clock = std::chrono::steady_clock;
    double extra = 0;
    for (int i = 0; i < samples; ++i) {
        const int ms = i % 2 ? 10 : 1;  // the link's two pauses around every send
        const Clock::time_point start = Clock::now();
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        extra += std::chrono::duration<double, std::milli>(Clock::now() - start).count() - ms;
    }
    return extra / samples;
}
