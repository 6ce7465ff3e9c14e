#pragma once

#include <functional>

class QObject;
class QThread;

// The device jobs running beside the windows. Whoever starts a job registers it here first, so
// that nobody else talks to the transmitter, opens or closes the link, reads the job's results
// or starts another job while it runs: two users of the link at once read each other's replies.
// The modal progress dialog keeps the user's own clicks away; this guards the paths that bypass
// it (the home page's unseen device read, the firmware page's receiver read, a window made or a
// page switch asked for by a timer). GUI thread only.
namespace DeviceJobs {

// Call before job->start(). The job is forgotten when it has finished.
void track(QThread* job);
bool anyRunning();
// Runs `action` now when no job runs, otherwise once the last running job has finished; never
// when `context` is destroyed first.
void whenIdle(QObject* context, std::function<void()> action);

} // namespace DeviceJobs
