#pragma once

#include <functional>

class QObject;
class QThread;

// The device jobs running beside the windows. Whoever starts a job registers it here first, so
// that a window about to talk to the transmitter itself (page switch, close, log-out) waits for
// the job: two users of the link at once would read each other's replies. The modal progress
// dialog keeps the user's own clicks away; this guards the paths that bypass it (the home page's
// unseen device read, a page switch asked for by a timer). GUI thread only.
namespace DeviceJobs {

// Call before job->start(). The job is forgotten when it has finished.
void track(QThread* job);
bool anyRunning();
// Runs `action` now when no job runs, otherwise once the last running job has finished; never
// when `context` is destroyed first.
void whenIdle(QObject* context, std::function<void()> action);
// Waits, delivering events, until no job runs, at most `limitMs`; returns whether none runs.
bool waitUntilIdle(int limitMs);

} // namespace DeviceJobs
