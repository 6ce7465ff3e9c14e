/*
 * The constructor makes the transmitter stall CmdGetRfInfo requests and empties its request log.
 * start() then runs the job and watches that log for the job's first RF request. The destructor
 * waits for the job without a bound before it lifts the stall.
 */
#include "support/HeldIdentification.h"

#include "UsbManage/DeviceCommands.h"
#include "UsbManage/DeviceJobs.h"
#include "UsbManage/GetDeviceInfoThread.h"

#include <QtTest>

HeldIdentification::HeldIdentification(const std::shared_ptr<SimTransmitter>& tx, int stallMs)
    : m_tx(tx)
    , m_job(new GetDeviceInfoThread(true))
{
    std::lock_guard<std::mutex> lock(m_tx->mutex());
    m_tx->faults.stalledCommands = {CmdGetRfInfo};
    m_tx->faults.stallMs = stallMs;
    m_tx->requests.clear();
}

HeldIdentification::~HeldIdentification()
{
    m_job->wait();
    std::lock_guard<std::mutex> lock(m_tx->mutex());
    m_tx->faults.stalledCommands.clear();
    m_tx->faults.stallMs = 0;
}

bool HeldIdentification::start()
{
    // Told on the job's thread: read after its end.
    QObject::connect(m_job.get(), &GetDeviceInfoThread::sendCusse, [this] { outcome = "success"; });
    QObject::connect(m_job.get(), &GetDeviceInfoThread::sendError, [this] { outcome = "error"; });
    DeviceJobs::track(m_job.get());
    m_job->start();
    // Polls the log under the transmitter's mutex for at most 10 s, processing events meanwhile;
    // returns false if no RF request appeared.
    return QTest::qWaitFor(
        [this] {
            std::lock_guard<std::mutex> lock(m_tx->mutex());
            for (const SimRequest& request : m_tx->requests) {
                if (request.command == CmdGetRfInfo)
                    return true;
            }
            return false;
        },
        10000);
}

bool HeldIdentification::waitForEnd()
{
    // Bounded at 30 s; true if run() returned.
    return m_job->wait(30000);
}
