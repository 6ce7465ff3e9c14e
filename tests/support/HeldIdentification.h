#pragma once

#include "SimBus.h"
#include "UsbManage/GetDeviceInfoThread.h"

#include <QString>

#include <memory>

// The identification job as the home page starts it right after a transmitter is plugged in:
// unseen, registered with the running jobs. start() returns once the job is inside its
// receiver-link step, where the transmitter holds it up: each RF request takes `stallMs`
// protocol ms to be written (the answer is there in time, so the job ends well).
class HeldIdentification
{
public:
    explicit HeldIdentification(const std::shared_ptr<SimTransmitter>& tx, int stallMs = 800);
    ~HeldIdentification();

    // False when the job did not reach the receiver-link step.
    bool start();
    // Waits for the job's end (bounded); true when it has ended.
    bool waitForEnd();

    GetDeviceInfoThread* job() const { return m_job.get(); }
    // The job's closing signal, "success" or "error"; read it after waitForEnd().
    QString outcome;

private:
    std::shared_ptr<SimTransmitter> m_tx;
    std::unique_ptr<GetDeviceInfoThread> m_job;
};
