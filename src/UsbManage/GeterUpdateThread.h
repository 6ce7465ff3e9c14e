#pragma once

#include "UsbManage/FirmwareUpdateJob.h"

#include <QString>

#include <atomic>

// Handshake retries of the forced receiver update, shared by the whole process and never reset:
// only the first forced update of a run gets the two extra handshake windows.
extern std::atomic<int> sendTimes02;

// Updates the firmware of the receiver linked to the transmitter: receiver-link mode, announce,
// identity and version, the image in checked blocks, flash, then poll the receiver's state.
// The normal and the forced update differ only in the points `forced` marks.
class GeterUpdateJob : public FirmwareUpdateJob
{
    Q_OBJECT
public:
    static constexpr int ProgressIntervalMs = 1000;

    static unsigned long onChangeToByte(const QString& text);
    // The checksum byte of one block: complement of the byte sum, low 8 bits.
    static quint32 blockChecksum(const unsigned char* bytes, int count);

    int pollCount = 0;
    QString idText;
    QString valueText;
    QString versionText;

public slots:
    void onTimeSlot() override;

protected:
    // The image is read from the File folder and left there.
    GeterUpdateJob(bool forced, const char* name, const QString& file, const QString& id,
                   const QString& value, const QString& version);
    void run() override;
    void onExitUpdate();

private:
    enum class Handshake { Accepted, Refused, TimedOut };
    Handshake linkReceiver();
    bool writeBlocks();
    void pollState();

    const bool m_forced;
    const char* const m_name;
};

class GeterUpdateThread01 : public GeterUpdateJob
{
    Q_OBJECT
public:
    GeterUpdateThread01(const QString& file, const QString& id, const QString& value,
                        const QString& version);
};

class GeterUpdateMustThread : public GeterUpdateJob
{
    Q_OBJECT
public:
    GeterUpdateMustThread(const QString& file, const QString& id, const QString& value,
                          const QString& version);
};
