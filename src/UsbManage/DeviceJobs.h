#pragma once

class QThread;

// The device jobs that are running right now, so that no one closes the link under one of them.
// Whoever starts a job on the link tracks it; the GUI thread asks. GUI thread only.
namespace DeviceJobs {

// Covers the job from its start() until it has finished; a job never started never counts.
void track(QThread* job);
bool running();

} // namespace DeviceJobs
