#pragma once

#include <QString>

// The program's own version: shown on the system version page and compared with the version
// that the server's system file announces.
inline const QString AppVersion = QStringLiteral("V3.2.16");
