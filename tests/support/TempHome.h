#pragma once

#include <QString>
#include <QTemporaryDir>

// Points HOME (and so the desktop folder and the folder tree) at a fresh temporary folder for
// the life of the object, so that tests never touch the real user's files.
class TempHome
{
public:
    TempHome();
    ~TempHome();

    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldHome;
};
