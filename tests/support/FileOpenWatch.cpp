/*
 * Watches each path for IN_OPEN on one non-blocking inotify descriptor. opened() drains the queued
 * events and maps each watch descriptor back to its path by list position. It adds each path only
 * once, so the result grows across calls.
 */
#include "support/FileOpenWatch.h"

#include <QFile>

#include <sys/inotify.h>
#include <unistd.h>

FileOpenWatch::FileOpenWatch(const QStringList& paths)
    : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    , m_paths(paths)
{
    m_watching = m_fd >= 0;
    for (const QString& path : paths) {
        const int watch = m_fd < 0 ? -1 : inotify_add_watch(m_fd, QFile::encodeName(path).constData(), IN_OPEN);
        // A failed watch still fills a -1 slot, which keeps m_watches aligned with m_paths.
        m_watching = m_watching && watch >= 0;
        m_watches << watch;
    }
}

FileOpenWatch::~FileOpenWatch()
{
    if (m_fd >= 0)
        close(m_fd);
}

QStringList FileOpenWatch::opened()
{
    alignas(inotify_event) char buffer[4096];
    ssize_t length;
    while (m_fd >= 0 && (length = read(m_fd, buffer, sizeof buffer)) > 0) {
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            const int index = m_watches.indexOf(event->wd);
            if ((event->mask & IN_OPEN) && index >= 0 && !m_opened.contains(m_paths.at(index)))
                m_opened << m_paths.at(index);
            at += ssize_t(sizeof(inotify_event)) + event->len;
        }
    }
    return m_opened;
}
