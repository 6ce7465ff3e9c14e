#pragma once

#include "UsbManage/FirmwareUpdateJob.h"

#include <QString>

// Replaces the firmware of the attached transmitter (or RF module): update mode, erase and
// rewrite the internal firmware, check it by CRC-16, erase and rewrite the external flash,
// check it by CRC-32, restart the device.
class SendorUpdateThread : public FirmwareUpdateJob
{
    Q_OBJECT
public:
    // The largest images the job sends.
    static constexpr int MaxInternalSize = 3000000;
    static constexpr int MaxExternalSize = 10000000;
    static constexpr int ProgressIntervalMs = 2000;

    // File names inside the File folder; both files are read and then deleted. An empty flash
    // name is a firmware without flash data; a named flash file that cannot be read or is empty
    // makes the job refuse the update before it touches the device.
    SendorUpdateThread(const QString& firmwareFile, const QString& flashFile);

    static quint16 ComputeCRC16(const QVector<unsigned char>& bytes, int count);
    static unsigned long ComputeCRC32(unsigned long start, const QVector<unsigned char>& bytes);

    QVector<unsigned char> flashData;
    int totalSize = 0;

public slots:
    void onTimeSlot() override;

protected:
    void run() override;

private:
    bool enterUpdateMode();
    bool eraseFirmware();
    bool writeBlocks(const QVector<unsigned char>& image, quint32 base, quint32 target,
                     const QString& failure);
    bool checkCrc16();
    bool eraseFlash();
    bool checkCrc32();
    void resetDevice();
    void fail(const QString& text);

    bool m_flashMissing = false;
};
