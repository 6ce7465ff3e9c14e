/*
 * The constructor starts a repeating timer, owned by the job, that calls the subclass's
 * onTimeSlot() every interval. readImage() loads a whole file into a byte vector.
 */
#include "UsbManage/FirmwareUpdateJob.h"

#include <QFile>
#include <QTimer>

#include <algorithm>

FirmwareUpdateJob::FirmwareUpdateJob(int progressIntervalMs)
{
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &FirmwareUpdateJob::onTimeSlot);
    timer->start(progressIntervalMs);
}

QVector<unsigned char> FirmwareUpdateJob::readImage(const QString& path, bool* usable)
{
    QVector<unsigned char> bytes;
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly);
    if (opened) {
        const QByteArray all = file.readAll();
        bytes.resize(all.size());
        std::copy(all.begin(), all.end(), bytes.begin());
    }
    // A file that opens but holds no bytes reports false here.
    if (usable)
        *usable = opened && !bytes.isEmpty();
    return bytes;
}
