#pragma once

#include <QObject>
#include <QString>

#include <mutex>

struct hid_device_;
struct hid_device_info;

// One host-to-device command. Only the low 32 bits of each field go on the wire; the 256-byte
// payload travels beside the record (onFunctionSendReport).
struct SendFormat
{
    quint64 sequence = 2;  // the link's frame counter
    quint64 command = 0;
    quint64 param1 = 0;
    quint64 param2 = 0;
    quint64 param3 = 0;
    quint64 param4 = 0;
};

// One device-to-host reply; command 0 means that nothing arrived.
struct ReceiveFormat
{
    quint64 command = 0;
    quint64 result1 = 0;
    quint64 result2 = 0;
    quint64 result3 = 0;
    quint64 result4 = 0;
    unsigned char data[256] = {};
};

// The one transport to the attached transmitter: one HID output report per command, one input
// report per reply, 280 bytes each way. Callers fill `sendFormat`, send it, and poll
// `receiveFormat` within their own windows.
//
// Every use of the device handle is serialised by one lock, so closing the link from the GUI
// thread while a worker reads or writes waits for that call instead of freeing the handle under
// it; the worker's next call then finds the link closed.
//
// Each request is answered by the reports that arrive after it: the link drops the replies still
// queued before every write, and a report shorter than 280 bytes counts as no reply.
class USBManager : public QObject
{
    Q_OBJECT
public:
    static constexpr int ReportSize = 280;
    static constexpr int PayloadSize = 256;
    static constexpr int ReadTimeoutMs = 100;
    // Bound of readBuffLast when the caller names none: the longest reply window of its callers.
    static constexpr int LastReadLimitMs = 10000;
    static constexpr int OpenAttempts = 3;
    // Input reports the kernel keeps per open device.
    static constexpr int QueuedReportLimit = 64;
    static constexpr quint64 SequenceStart = 2;
    static constexpr quint64 SequenceLast = 100000;

    static USBManager* GetInstance();

    void iniHidDevice(const QString& vendor, const QString& product);
    void onFunctionOpen();
    int onFunctionSend(SendFormat format);
    int onFunctionSendReport(SendFormat format, unsigned char* payload);
    void readBuff();
    void readBuffReport();
    // Waits for the next report, at most `limitMs` protocol milliseconds (callers pass what is
    // left of their step's window); ends early when the link closes or the device goes away.
    void readBuffLast(int limitMs = LastReadLimitMs);
    void onFunctionClose();

    // Set when the last open failed because the device node may not be opened by this user
    // (no udev rule installed); cleared by a successful open.
    bool openDenied() const { return m_openDenied; }
    QString openError() const { return m_openError; }
    // The path opened last (empty while closed).
    QString openedPath() const;

    QString vid = QString::fromLatin1("6B3D");
    QString pid = QString::fromLatin1("3F50");
    hid_device_* handle = nullptr;
    hid_device_info* deviceList = nullptr;
    SendFormat sendFormat;
    ReceiveFormat receiveFormat;
    bool isOpened = false;

private:
    USBManager();
    int sendLocked(const SendFormat& format, const unsigned char* payload);
    void dropQueuedLocked();
    // False while closed; otherwise clears the reply command for the read that follows.
    bool beginRead();
    // One read of at most `timeoutMs` real milliseconds (-1 blocks); returns the byte count.
    int readOnce(unsigned char* buffer, int timeoutMs);
    static bool wholeReport(int count);
    // One read of at most ReadTimeoutMs; a whole report becomes the reply, with its data or not.
    void readReply(bool withData);
    void storeReply(const unsigned char* buffer, int count, bool withData);
    bool openOnce();
    void closeLocked();
    static hid_device_info* chooseEntry(hid_device_info* list);

    static USBManager* m_USBManager;
    mutable std::recursive_mutex m_lock;
    bool m_openDenied = false;
    QString m_openError;
    QString m_openedPath;
};
