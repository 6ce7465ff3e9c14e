#pragma once

#include "UsbManage/DeviceJobThread.h"

#include <QVector>

#include <atomic>

// What the transmitter and the receiver update share: the firmware image, the bytes of it sent
// so far (written by the job's thread) and a timer on the creating thread that calls
// onTimeSlot() every interval to report the progress.
class FirmwareUpdateJob : public DeviceJobThread
{
    Q_OBJECT
public:
    QVector<unsigned char> firmwareData;
    std::atomic<int> sentSize{0};

public slots:
    virtual void onTimeSlot() = 0;

protected:
    explicit FirmwareUpdateJob(int progressIntervalMs);
    // The bytes of an image file; empty when it cannot be read. `usable`, when given, tells
    // whether the file held an image: it opened and had at least one byte (a download that
    // arrived empty is no image).
    static QVector<unsigned char> readImage(const QString& path, bool* usable = nullptr);
};
