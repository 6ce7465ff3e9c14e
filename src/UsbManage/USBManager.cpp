#include "UsbManage/USBManager.h"

#include "UsbManage/DeviceCommands.h"
#include "UsbManage/DeviceExchange.h"
#include "UsbManage/ProtocolClock.h"

#include <hidapi.h>

#include <QDebug>

#include <cerrno>
#include <cstring>

USBManager* USBManager::m_USBManager = nullptr;

namespace {

bool holdsInterfaceMark(const char* path)
{
    return path && (std::strstr(path, "mi_00") || std::strstr(path, "MI_00"));
}

}  // namespace

USBManager* USBManager::GetInstance()
{
    if (!m_USBManager)
        m_USBManager = new USBManager;
    return m_USBManager;
}

USBManager::USBManager()
{
    hid_init();
}

void USBManager::iniHidDevice(const QString& vendor, const QString& product)
{
    vid = vendor;
    pid = product;
    onFunctionOpen();
}

// The transmitter's protocol runs on its first interface. Other systems name that interface
// "mi_00" in the path; hidraw paths never do, but hidapi reports the interface number.
hid_device_info* USBManager::chooseEntry(hid_device_info* list)
{
    if (holdsInterfaceMark(list->path))
        return list;
    hid_device_info* last = list;
    for (hid_device_info* entry = list; entry; entry = entry->next) {
        if (entry->interface_number == 0)
            return entry;
        last = entry;
    }
    return last;
}

void USBManager::onFunctionOpen()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // A second open replaces the first without leaking its handle or list.
    if (handle || deviceList) {
        if (deviceList)
            hid_free_enumeration(deviceList);
        if (handle)
            hid_close(handle);
        deviceList = nullptr;
        handle = nullptr;
        isOpened = false;
    }
    // Bounded: a device that cannot be opened, or that refuses the first command, is given up
    // after a few attempts and left closed, as the callers expect of an absent device.
    m_openDenied = false;
    for (int attempt = 1; attempt <= OpenAttempts; ++attempt) {
        if (openOnce())
            return;
        if (!deviceList && !handle && m_openError.isEmpty())
            return;  // nothing enumerated: the caller's next poll tries again
        if (m_openDenied)
            break;   // permissions do not change between attempts
    }
    qDebug() << "open usb gave up :" << vid << pid << m_openError;
}

bool USBManager::openOnce()
{
    hid_init();
    sendFormat.sequence = SequenceStart;
    m_openError.clear();
    const auto vendorId = static_cast<unsigned short>(vid.toUInt(nullptr, 16) & 0xFFFF);
    const auto productId = static_cast<unsigned short>(pid.toUInt(nullptr, 16) & 0xFFFF);

    deviceList = hid_enumerate(vendorId, productId);
    if (!deviceList) {
        qDebug() << "hid_enumerate usb error: " << vid << pid;
        return false;
    }
    hid_device_info* entry = chooseEntry(deviceList);
    const QString path = QString::fromLocal8Bit(entry->path);
    errno = 0;
    handle = hid_open_path(entry->path);
    if (!handle) {
        const int error = errno;
        m_openDenied = error == EACCES || error == EPERM;
        m_openError = m_openDenied
            ? QStringLiteral("No permission to open %1: install the udev rule for the transmitter").arg(path)
            : QStringLiteral("Cannot open %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(error)));
        qDebug() << "open usb error: " << vid << pid << m_openError;
        closeLocked();
        return false;
    }
    m_openDenied = false;
    m_openedPath = path;
    isOpened = true;
    qDebug() << "open usb sucess :" << vid << pid;

    sendFormat.command = CmdSetMode;
    sendFormat.param1 = 0;
    sendFormat.param2 = ModeNormal;
    sendFormat.param3 = 0;
    sendFormat.param4 = 0;
    if (onFunctionSend(sendFormat) < 0) {
        m_openError = QStringLiteral("The device at %1 does not take commands").arg(path);
        closeLocked();
        return false;
    }
    return true;
}

int USBManager::onFunctionSend(SendFormat format)
{
    return sendLocked(format, nullptr);
}

int USBManager::onFunctionSendReport(SendFormat format, unsigned char* payload)
{
    return sendLocked(format, payload);
}

int USBManager::sendLocked(const SendFormat& format, const unsigned char* payload)
{
    unsigned char buffer[ReportSize + 1] = {};
    quint64 counter;
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        if (!handle || !isOpened)
            return -1;
        const quint64 fields[6] = {format.sequence, format.command, format.param1,
                                   format.param2,   format.param3,  format.param4};
        for (int i = 0; i < 6; ++i)
            qToLittleEndian<quint32>(quint32(fields[i]), buffer + 1 + 4 * i);
        if (payload)
            std::memcpy(buffer + 25, payload, PayloadSize);
        if (++sendFormat.sequence > SequenceLast)
            sendFormat.sequence = SequenceStart;
        counter = sendFormat.sequence;
    }

    ProtocolClock::sleepMs(1);
    int written;
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        // The link may have been closed during the pause.
        if (!handle)
            return -1;
        dropQueuedLocked();
        written = hid_write(handle, buffer, sizeof buffer);
        isOpened = written >= 0;
    }
    ProtocolClock::sleepMs(10);
    if (written < 0)
        ProtocolClock::sleepMs(200);
    qDebug() << "write command : " << counter << format.command << format.param1 << format.param2
             << format.param3 << format.param4 << written;
    return written;
}

// Replies still queued answer earlier requests (the mode command of the open is never read, a
// late reply comes after its request was repeated); read after this request they would be taken
// for its answer and shift every later exchange by one.
void USBManager::dropQueuedLocked()
{
    unsigned char stale[ReportSize + 1];
    for (int i = 0; i < QueuedReportLimit; ++i) {
        if (hid_read_timeout(handle, stale, sizeof stale, 0) <= 0)
            return;
        qDebug() << "queued reply dropped:" << replyWord(stale + 4);
    }
}

int USBManager::readOnce(unsigned char* buffer, int timeoutMs)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (!handle || !isOpened)
        return -1;
    return hid_read_timeout(handle, buffer, ReportSize + 1, timeoutMs);
}

bool USBManager::beginRead()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (!handle || !isOpened)
        return false;
    receiveFormat.command = 0;
    return true;
}

void USBManager::storeReply(const unsigned char* buffer, int count, bool withData)
{
    receiveFormat.command = replyWord(buffer + 4);
    receiveFormat.result1 = replyWord(buffer + 8);
    receiveFormat.result2 = replyWord(buffer + 12);
    receiveFormat.result3 = replyWord(buffer + 16);
    receiveFormat.result4 = replyWord(buffer + 20);
    if (withData)
        std::memcpy(receiveFormat.data, buffer + 24, PayloadSize);
    qDebug() << "get command : " << replyWord(buffer) << receiveFormat.command << receiveFormat.result1
             << receiveFormat.result2 << receiveFormat.result3 << receiveFormat.result4 << count;
}

// A cut report would hand zeros over as reply words or data; it counts as no reply.
bool USBManager::wholeReport(int count)
{
    if (count > 0 && count < ReportSize)
        qDebug() << "short report dropped:" << count;
    return count >= ReportSize;
}

void USBManager::readBuff()
{
    readReply(false);
}

void USBManager::readBuffReport()
{
    readReply(true);
}

void USBManager::readReply(bool withData)
{
    if (!beginRead())
        return;
    unsigned char buffer[ReportSize + 1] = {};
    const int count = readOnce(buffer, ProtocolClock::realTimeoutMs(ReadTimeoutMs));
    if (wholeReport(count))
        storeReply(buffer, count, withData);
}

void USBManager::readBuffLast(int limitMs)
{
    if (!beginRead())
        return;
    unsigned char buffer[ReportSize + 1] = {};
    // Waits in short slices so that a close from another thread is never held up for long and
    // a silent device cannot hold the caller past its window.
    const ProtocolWindow window(limitMs);
    do {
        const int slice = int(qMin<std::int64_t>(ReadTimeoutMs, qMax<std::int64_t>(1, window.remainingMs())));
        const int count = readOnce(buffer, ProtocolClock::realTimeoutMs(slice));
        if (wholeReport(count)) {
            storeReply(buffer, count, false);
            return;
        }
        if (count < 0)
            return;  // closed or gone
    } while (window.running());
}

void USBManager::onFunctionClose()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    closeLocked();
    qDebug() << "close usb sucess :" << vid << pid;
}

void USBManager::closeLocked()
{
    if (deviceList) {
        hid_free_enumeration(deviceList);
        deviceList = nullptr;
    }
    if (handle) {
        hid_close(handle);
        handle = nullptr;
    }
    isOpened = false;
    m_openedPath.clear();
}

QString USBManager::openedPath() const
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_openedPath;
}
