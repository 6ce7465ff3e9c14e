#pragma once

#include <QString>

// The local file name for a name taken from server data (a server path, a download URL, a
// catalogue entry): its last "/" or "\" separated segment. Empty, "." and ".." are refused with an
// empty result, so that no server value can reach a file outside the program's own folders.
QString localFileName(const QString& serverValue);
