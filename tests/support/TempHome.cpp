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
    // Only while HOME is still ours: a fixture that makes the next TempHome before it drops the
    // last one would otherwise hand the real home to every later test.
    if (qgetenv("HOME") == m_dir.path().toLocal8Bit())
        qputenv("HOME", m_oldHome);
}
