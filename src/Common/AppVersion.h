#pragma once

#include <QString>

// The program's own version: the system version page shows it, and start-up asks for the update
// when the server's version text differs from it in any way.
inline QString appVersion()
{
    return QStringLiteral("V3.2.16");
}
