#include "support/TempHome.h"

#include <QtGlobal>

TempHome::TempHome()
    : m_oldHome(qgetenv("HOME"))
{
    qputenv("HOME", m_dir.path().toLocal8Bit());
    qunsetenv("XDG_DESKTOP_DIR");
    qputenv("XDG_CONFIG_HOME", (m_dir.path() + "/.config").toLocal8Bit());
}

TempHome::~TempHome()
{
    qputenv("HOME", m_oldHome);
}
