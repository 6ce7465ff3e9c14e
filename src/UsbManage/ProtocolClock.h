#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

// Every pause and reply window of the device protocol goes through this clock. Production keeps
// real time (factor 1); tests and the simulated transmitter may run the protocol faster, so
// that the multi-second erase and checksum waits do not make the test suite slow. Header only:
// the simulated transmitter shares the same factor without linking the program's library.
namespace ProtocolClock {

inline std::atomic<double> g_speedup{1.0};

// Runs the protocol `factor` times faster than real time (1 = real time).
inline void setSpeedup(double factor) { g_speedup = factor > 0 ? factor : 1.0; }
inline double speedup() { return g_speedup.load(); }

// Real duration of a protocol duration.
inline std::chrono::microseconds realDuration(std::int64_t protocolMs)
{
    return std::chrono::microseconds(static_cast<std::int64_t>(protocolMs * 1000.0 / speedup()));
}

// A protocol read time-out as hidapi wants it: real milliseconds, never 0 (0 would not wait).
inline int realTimeoutMs(int protocolMs)
{
    const auto ms = static_cast<int>(protocolMs / speedup());
    return ms > 0 ? ms : 1;
}

inline void sleepMs(std::int64_t protocolMs)
{
    std::this_thread::sleep_for(realDuration(protocolMs));
}

// Protocol milliseconds since a steady-clock instant.
inline std::int64_t protocolMsSince(std::chrono::steady_clock::time_point start)
{
    const auto real = std::chrono::steady_clock::now() - start;
    return static_cast<std::int64_t>(
        std::chrono::duration<double, std::milli>(real).count() * speedup());
}

}  // namespace ProtocolClock

// One reply window of the exchange idiom, started when constructed.
class ProtocolWindow
{
public:
    explicit ProtocolWindow(std::int64_t lengthMs)
        : m_start(std::chrono::steady_clock::now()), m_lengthMs(lengthMs) {}

    std::int64_t elapsedMs() const { return ProtocolClock::protocolMsSince(m_start); }
    bool running() const { return elapsedMs() < m_lengthMs; }
    bool expired() const { return !running(); }
    std::int64_t remainingMs() const
    {
        const std::int64_t left = m_lengthMs - elapsedMs();
        return left > 0 ? left : 0;
    }
    void restart() { m_start = std::chrono::steady_clock::now(); }
    // Lets the rest of the window pass (a step whose reply is final but not the awaited one).
    void waitOut() const { std::this_thread::sleep_for(ProtocolClock::realDuration(remainingMs())); }

private:
    std::chrono::steady_clock::time_point m_start;
    std::int64_t m_lengthMs;
};
