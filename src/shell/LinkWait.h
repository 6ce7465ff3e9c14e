#pragma once

#include <QCoreApplication>

// The one way a window waits for the device jobs to leave the link to the transmitter (a page's
// exchange, a job start, closing or logging out while the home page still reads a transmitter
// just plugged in). The wait is bounded and shows a busy cursor. It takes no user input: clicks,
// keys and close requests made meanwhile are dropped, never delivered after it, when the screen
// has changed under them. Timers and queued signals still run; those that would open a box hold
// it until the wait has ended (active()), so that nothing keeps the wait beyond its bound.
class LinkWait
{
    Q_DECLARE_TR_FUNCTIONS(LinkWait)
public:
    // A device reading ends within about seven seconds (protocol time).
    static constexpr int LimitMs = 20000;

    // True at once when no device job runs, else once the last one has ended. A job that still
    // holds the link after LimitMs leaves the transmitter to it: the user is told that the
    // transmitter is busy, and false is returned.
    static bool untilFree();

    // True while a wait runs, for the timers and signals it delivers.
    static bool active();
};
