#pragma once

#include <QString>

// The network-region test: true when the foreign test host answered the system's ping within
// one second, which selects the second server set for the whole run.
bool isCnip();

// The verdict on what ping printed: the reply lines carry "TTL=" only when the host answered.
bool pingOutputShowsReply(const QString& output);
