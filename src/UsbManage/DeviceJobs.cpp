/*
 * Keeps one process-wide list of tracked device job threads and a queue of deferred actions, and
 * the free functions at the end forward to it. track() records a job and asks for a queued call
 * when it finishes. On each such call, finished or destroyed jobs are dropped. Once no job still
 * runs, every waiting action whose context object still exists runs once, in the order it was
 * queued.
 */
#include "UsbManage/DeviceJobs.h"

#include <QPair>
#include <QList>
#include <QPointer>
#include <QThread>

#include <algorithm>
#include <utility>

namespace {

// Lives on the GUI thread; the jobs' finished signals reach it queued.
class Registry : public QObject
{
public:
    static Registry& instance()
    {
        static Registry registry;
        return registry;
    }

    bool anyRunning()
    {
        bool running = false;
        for (const QPointer<QThread>& job : qAsConst(m_jobs))
            running = running || (job && job->isRunning());
        return running;
    }

    void track(QThread* job)
    {
        m_jobs.append(job);
        // The connection is queued, so jobEnded runs on the registry's thread rather than on the
        // job's own thread.
        connect(job, &QThread::finished, this, &Registry::jobEnded, Qt::QueuedConnection);
    }

    void whenIdle(QObject* context, std::function<void()> action)
    {
        if (!anyRunning()) {
            action();
            return;
        }
        m_waiting.append({context, std::move(action)});
    }

private:
    void jobEnded()
    {
        m_jobs.erase(std::remove_if(m_jobs.begin(), m_jobs.end(),
                                    [](const QPointer<QThread>& job) { return !job || job->isFinished(); }),
                     m_jobs.end());
        if (anyRunning())
            return;
        // The queue is swapped out before any action runs, so an action that calls whenIdle again,
        // or that tracks a new job, adds to a fresh queue instead of the list being walked.
        const auto waiting = std::exchange(m_waiting, {});
        for (const auto& entry : waiting) {
            // An action whose context object was destroyed is dropped without running.
            if (entry.first)
                entry.second();
        }
    }

    QList<QPointer<QThread>> m_jobs;
    QList<QPair<QPointer<QObject>, std::function<void()>>> m_waiting;
};

} // namespace

void DeviceJobs::track(QThread* job)
{
    Registry::instance().track(job);
}

bool DeviceJobs::anyRunning()
{
    return Registry::instance().anyRunning();
}

void DeviceJobs::whenIdle(QObject* context, std::function<void()> action)
{
    Registry::instance().whenIdle(context, std::move(action));
}
