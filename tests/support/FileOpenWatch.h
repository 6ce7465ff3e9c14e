#pragma once

#include <QString>
#include <QStringList>

// Notices, through the kernel's file notifications, whenever one of the watched files is opened
// by anyone, this process included, from construction on. Tests use it to show that the program
// never read a file (a user's picture or document that server data names).
class FileOpenWatch
{
public:
    explicit FileOpenWatch(const QStringList& paths);
    ~FileOpenWatch();

    bool watching() const { return m_watching; }
    // The watched files opened so far.
    QStringList opened();

private:
    int m_fd = -1;
    bool m_watching = false;
    QStringList m_paths;
    QList<int> m_watches;
    QStringList m_opened;
};
