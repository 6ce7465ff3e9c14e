#pragma once

class QNetworkReply;

// How long a blocking request to the maker's servers may wait for its answer. Thirty seconds
// keep a silent server from hanging the program; tests shorten the wait. The same period is the
// window in which a download part or an upload must move at least 1 KiB.
namespace NetworkWait {

int timeoutMs();
void setTimeoutMs(int milliseconds);

// Runs a local event loop until the reply has finished, at most timeoutMs() (or the given
// milliseconds). A reply that is still running then is aborted (it finishes with
// OperationCanceledError) and false is returned.
bool waitForReply(QNetworkReply* reply);
bool waitForReply(QNetworkReply* reply, int timeoutMs);

} // namespace NetworkWait
