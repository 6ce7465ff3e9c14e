#pragma once

#include "SimBus.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QList>
#include <QObject>
#include <QString>
#include <QThread>
#include <QTimer>

#include <memory>

// One simulated transmitter plugged in and opened by the link, with the protocol running
// `speedup` times faster than real time. The link is left as an open leaves it in production
// (the reply to the open's mode command still queued); only the transmitter's log of received
// commands starts empty, so a test sees what the job under test sends. Unplugs and closes when
// destroyed.
class SimLink
{
public:
    explicit SimLink(double speedup = 20, std::uint16_t productId = SimTransmitter::DefaultProductId);
    ~SimLink();

    // Commands received with this number, in order.
    std::vector<SimRequest> requests(std::uint32_t command) const;

    std::shared_ptr<SimTransmitter> tx;
};

// How a device job ended, as its signals told.
struct JobOutcome
{
    enum End { Running, Error, Success };
    End end = Running;
    QString text;
    QList<int> progress;
    int endSignals = 0;
};

// Starts a device job, collects its signals on this thread and waits for its end (and for the
// thread to finish, so later signals would still be counted).
template <class Job>
JobOutcome runJob(Job* job, int timeoutMs = 60000)
{
    JobOutcome outcome;
    QObject context;
    QObject::connect(job, &Job::sendProgress, &context, [&](int percent) { outcome.progress << percent; });
    QObject::connect(job, &Job::sendError, &context, [&](const QString& text) {
        outcome.end = JobOutcome::Error;
        outcome.text = text;
        ++outcome.endSignals;
    });
    QObject::connect(job, &Job::sendCusse, &context, [&](const QString& text) {
        outcome.end = JobOutcome::Success;
        outcome.text = text;
        ++outcome.endSignals;
    });
    QEventLoop loop;
    QObject::connect(job, &QThread::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    job->start();
    loop.exec();
    job->wait(1000);
    QCoreApplication::processEvents();  // the queued signals of the last moments
    return outcome;
}

