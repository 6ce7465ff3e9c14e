/*
 * Replaces the device firmware in fixed steps on the job thread. run checks the images the
 * constructor read, then goes through update mode, internal erase, internal block writes, the
 * CRC-16 check, the flash erase, flash block writes, the CRC-32 check and the reset, stopping at
 * the first step that returns false. Each step clears receiveFormat.command on the shared
 * USBManager, sends a request, reads, and waits within a ProtocolWindow for the awaited command
 * code. A failing step reports through fail itself, so run just returns. sentSize grows per
 * acknowledged block and feeds the progress that onTimeSlot shows.
 */
#include "UsbManage/SendorUpdateThread.h"

#include "Common/DataManager.h"
#include "UsbManage/DeviceCommands.h"
#include "UsbManage/DeviceExchange.h"
#include "UsbManage/ProtocolClock.h"

#include <QDebug>
#include <QFile>

#include <algorithm>
#include <array>

namespace {

// All durations are protocol milliseconds scaled by ProtocolClock. The Window values bound a whole
// step; the Sleep and Pause values are waits inside one pass.
constexpr int ModeWindowMs = 2000;
constexpr int EraseWindowMs = 30000;
constexpr int EraseSleepMs = 5000;
constexpr int ErasePassPauseMs = 35;
constexpr int BlockWindowMs = 10000;
constexpr int Crc32WindowMs = 20000;
constexpr int Crc32SleepMs = 2000;
constexpr int ResetWindowMs = 5000;
constexpr int ResetRetryMs = 1000;
constexpr int BlockSize = 256;

const char* const ModeFailureLog = "进入固件更新模式失败！未接收到遥控器的数据返回！请重新进行更新操作";

}  // namespace

SendorUpdateThread::SendorUpdateThread(const QString& firmwareFile, const QString& flashFile)
    : FirmwareUpdateJob(ProgressIntervalMs)
{
    const QString folder = DataManager::GetInstance()->dirs.fileDir;
    // Each file is removed right after it is read, whatever the read returned.
    const auto readAndDelete = [&folder](const QString& name, bool* usable = nullptr) {
        const QVector<unsigned char> bytes = readImage(folder + name, usable);
        QFile::remove(folder + name);
        return bytes;
    };
    firmwareData = readAndDelete(firmwareFile);
    // flashUsable stays true when no flash name is given, so an absent flash image is no error.
    // Only a named file that readImage marks unusable sets m_flashMissing.
    bool flashUsable = true;
    if (!flashFile.isEmpty())
        flashData = readAndDelete(flashFile, &flashUsable);
    m_flashMissing = !flashUsable;
    totalSize = firmwareData.size() + flashData.size();
}

quint16 SendorUpdateThread::ComputeCRC16(const QVector<unsigned char>& bytes, int count)
{
    static const auto table = [] {
        std::array<quint16, 256> entries{};
        for (int i = 0; i < 256; ++i) {
            quint16 value = quint16(i << 8);
            for (int bit = 0; bit < 8; ++bit)
                value = (value & 0x8000) ? quint16((value << 1) ^ 0x1021) : quint16(value << 1);
            entries[i] = value;
        }
        return entries;
    }();
    // Starts at 0xFFFF with no final XOR. count is clamped to the vector, so checkCrc16 passing
    // size minus 2 leaves out the last two bytes. A 1-byte image gives count -1, which is clamped
    // to 0 and returns 0xFFFF.
    quint16 crc = 0xFFFF;
    const int used = std::clamp(count, 0, bytes.size());
    for (int i = 0; i < used; ++i)
        crc = quint16((crc << 8) ^ table[((crc >> 8) ^ bytes[i]) & 0xFF]);
    return crc;
}

unsigned long SendorUpdateThread::ComputeCRC32(unsigned long start, const QVector<unsigned char>& bytes)
{
    static const auto table = [] {
        std::array<quint32, 256> entries{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 value = i;
            for (int bit = 0; bit < 8; ++bit)
                value = (value & 1) ? (value >> 1) ^ 0xEDB88320u : value >> 1;
            entries[i] = value;
        }
        return entries;
    }();
    // The start value is inverted on the way in and the result inverted on the way out, so a
    // previous result passed as start continues the checksum over further bytes.
    quint32 reg = quint32(start) ^ 0xFFFFFFFFu;
    for (unsigned char byte : bytes)
        reg = table[(reg ^ byte) & 0xFF] ^ (reg >> 8);
    return reg ^ 0xFFFFFFFFu;
}

void SendorUpdateThread::onTimeSlot()
{
    // The percent is truncated and 100 is shown as 99, so the bar reaches 100 only when run emits
    // it. For example, 1000 of 4000 bytes gives 25.
    int percent = 0;
    if (totalSize > 0)
        percent = int(float(sentSize.load()) / float(totalSize) * 100.0f);
    emit sendProgress(percent == 100 ? 99 : percent);
}

void SendorUpdateThread::fail(const QString& text)
{
    emit sendError(text);
}

bool SendorUpdateThread::enterUpdateMode()
{
    USBManager* link = USBManager::GetInstance();
    ReceiveFormat& reply = link->receiveFormat;
    reply.command = 0;
    const auto answered = [&] { return reply.command == CmdSetMode; };
    const bool entered = askUntil(ProtocolWindow(ModeWindowMs), answered, [&] {
        reply.command = 0;
        sendCommand(link, CmdSetMode, 0, ModeTxUpdate);
        link->readBuff();
    });
    if (!entered) {
        qDebug() << ModeFailureLog << link->sendFormat.command;
        fail(tr("进入固件更新模式失败！未接收到遥控器的数据返回！请重新进行更新操作!"));
    }
    return entered;
}

bool SendorUpdateThread::eraseFirmware()
{
    USBManager* link = USBManager::GetInstance();
    qDebug() << "开始擦除内部固件";
    link->receiveFormat.command = 0;
    // Each pass pauses, then checks for an erase answer left by the previous pass's read;
    // otherwise it sends again and sleeps 5 s before reading. The step fails only once the 30 s
    // window has expired and that read still brought no erase answer, so an answer read after
    // expiry still counts on the next pass.
    for (ProtocolWindow window(EraseWindowMs);; ) {
        ProtocolClock::sleepMs(ErasePassPauseMs);
        if (link->receiveFormat.command == CmdEraseFirmware) {
            link->receiveFormat.command = 0;
            break;
        }
        sendCommand(link, CmdEraseFirmware, quint64(firmwareData.size()));
        ProtocolClock::sleepMs(EraseSleepMs);
        link->readBuff();
        if (window.expired() && link->receiveFormat.command != CmdEraseFirmware) {
            qDebug() << ModeFailureLog << link->sendFormat.command;
            fail(tr("清除固件失败，请重新进行更新操作!"));
            return false;
        }
    }
    qDebug() << "擦除内部固件完成";
    ProtocolClock::sleepMs(10);
    return true;
}

// Sends an image in blocks of 256 bytes, each acknowledged by a reply carrying its address.
bool SendorUpdateThread::writeBlocks(const QVector<unsigned char>& image, quint32 base,
                                     quint32 target, const QString& failure)
{
    USBManager* link = USBManager::GetInstance();
    ReceiveFormat& reply = link->receiveFormat;
    // Only flash block acknowledgements are cleared here; after the internal image the last
    // acknowledgement stays in receiveFormat.
    const bool clearAcknowledged = target == FlashExternal;
    for (int offset = 0; offset < image.size();) {
        const int length = std::min(BlockSize, image.size() - offset);
        // The internal image starts at address 0, so its second block is at 256. A shorter last
        // block leaves the rest of payload zero.
        const quint64 address = base + quint32(offset);
        unsigned char payload[BlockSize] = {};
        std::copy(image.begin() + offset, image.begin() + offset + length, payload);
        reply.command = 0;
        bool acknowledged = false;
        for (ProtocolWindow window(BlockWindowMs);;) {
            // A write reply for another address is dropped and the same block is sent again.
            // Expiry is checked after the reply test, so a matching reply read in the last pass
            // still counts.
            if (reply.command == CmdWriteFirmwareBlock) {
                if (reply.result1 == address) {
                    acknowledged = true;
                    if (clearAcknowledged)
                        reply.command = 0;
                    break;
                }
                reply.command = 0;
            }
            if (window.expired())
                break;
            sendCommand(link, CmdWriteFirmwareBlock, address, quint64(length), target, 0, payload);
            link->readBuffLast(int(window.remainingMs()));
        }
        if (!acknowledged) {
            qDebug() << failure;
            fail(failure);
            return false;
        }
        offset += length;
        sentSize += length;
    }
    return true;
}

bool SendorUpdateThread::checkCrc16()
{
    USBManager* link = USBManager::GetInstance();
    ReceiveFormat& reply = link->receiveFormat;
    ProtocolClock::sleepMs(10);
    qDebug() << "写入固件信息完成";
    // The CRC covers the internal image without its last two bytes.
    const quint16 crc = ComputeCRC16(firmwareData, firmwareData.size() - 2);
    qDebug() << "CRC校验" << crc;
    ProtocolClock::sleepMs(10);

    reply.command = 0;
    const ProtocolWindow window(BlockWindowMs);
    if (!askUntil(window, [&] { return reply.command == CmdGetFirmwareCrc16; }, [&] {
            sendCommand(link, CmdGetFirmwareCrc16);
            link->readBuffLast(int(window.remainingMs()));
        })) {
        fail(tr("更新失败！请重试！失败原因：未接收到CRC校验数据返回!"));
        return false;
    }
    // Compared as whole numbers: anything above the low 16 bits is a mismatch.
    if (reply.result3 != crc) {
        qDebug() << "更新失败！请重试！失败原因：CRC校验错误!";
        fail(tr("更新失败！请重试！失败原因：CRC校验错误!"));
        return false;
    }
    qDebug() << "校验成功";
    return true;
}

bool SendorUpdateThread::eraseFlash()
{
    USBManager* link = USBManager::GetInstance();
    ReceiveFormat& reply = link->receiveFormat;
    qDebug() << "开始擦除外部flash";
    // Units are erased from ExternalFlashBase while their offset is below the image size, so a
    // partial last unit is erased too and an empty flash image erases none. An image of 1.5 units
    // erases offset 0 and offset one unit.
    for (quint32 address = ExternalFlashBase; address - ExternalFlashBase < quint32(flashData.size());
         address += ExternalEraseUnit) {
        // Cleared per unit so that an earlier unit's answer cannot acknowledge this one; each unit
        // gets its own 10 s window.
        reply.command = 0;
        const ProtocolWindow window(BlockWindowMs);
        const bool acknowledged =
            askUntil(window, [&] { return reply.command == CmdEraseFlashBlock; }, [&] {
                sendCommand(link, CmdEraseFlashBlock, address, ExternalEraseMark);
                link->readBuffLast(int(window.remainingMs()));
            });
        if (!acknowledged) {
            qDebug() << "更新失败！请重试！失败原因：未接收到擦除外部flash数据返回!";
            fail(tr("更新失败！请重试！失败原因：未接收到擦除外部flash数据返回!"));
            return false;
        }
    }
    ProtocolClock::sleepMs(10);
    qDebug() << "开始写入外部flash";
    return true;
}

bool SendorUpdateThread::checkCrc32()
{
    USBManager* link = USBManager::GetInstance();
    ReceiveFormat& reply = link->receiveFormat;
    // Computed over the whole flash image with the same start value that the request carries.
    const unsigned long crc = ComputeCRC32(Crc32StartValue, flashData);
    qDebug() << "CRC32校验";
    reply.command = 0;
    const auto answered = [&] { return reply.command == CmdGetFlashCrc32; };
    if (!askUntil(ProtocolWindow(Crc32WindowMs), answered, [&] {
            sendCommand(link, CmdGetFlashCrc32, ExternalFlashBase, quint64(flashData.size()),
                        Crc32StartValue);
            ProtocolClock::sleepMs(Crc32SleepMs);
            link->readBuffReport();
        })) {
        qDebug() << "更新失败！请重试！失败原因：未接收到CRC32校验数据返回!";
        fail(tr("更新失败！请重试！失败原因：未接收到CRC32校验数据返回!"));
        return false;
    }
    qDebug() << "CRC32: " << crc;
    if (reply.result3 != crc) {
        qDebug() << "更新失败! 请重试! 失败原因：CRC32校验错误!";
        fail(tr("更新失败! 请重试! 失败原因：CRC32校验错误!"));
        return false;
    }
    qDebug() << "校验成功";
    return true;
}

void SendorUpdateThread::resetDevice()
{
    USBManager* link = USBManager::GetInstance();
    link->receiveFormat.command = 0;
    // Only the return of sendCommand is checked and no reply is read. If no send returns a
    // positive value within 5 s, the method returns and run still reports success.
    for (ProtocolWindow window(ResetWindowMs); window.running();) {
        if (sendCommand(link, CmdResetDevice) > 0) {
            qDebug() << "复位成功";
            return;
        }
        ProtocolClock::sleepMs(ResetRetryMs);
    }
}

void SendorUpdateThread::run()
{
    // An empty firmware image would erase the device for nothing; a larger one than the job can
    // hold is not a firmware image of this device; a flash image that was named but never
    // arrived, or arrived empty, would leave new firmware over old flash data. A release without
    // flash image is a firmware without flash data: nothing is erased or written there and the
    // CRC-32 covers no bytes.
    if (firmwareData.isEmpty() || firmwareData.size() > MaxInternalSize || m_flashMissing
        || flashData.size() > MaxExternalSize) {
        qDebug() << "firmware image refused:" << firmwareData.size() << flashData.size();
        fail(tr("更新失败！请重试！失败原因：固件文件无效!"));
        return;
    }
    // The flash is erased only after the internal image's CRC-16 has matched, and each failing
    // step has already reported before run returns.
    if (!enterUpdateMode() || !eraseFirmware())
        return;
    if (!writeBlocks(firmwareData, 0, FlashInternal, tr("更新失败！请重试！失败原因：未接收到固件数据返回!")))
        return;
    if (!checkCrc16() || !eraseFlash())
        return;
    if (!writeBlocks(flashData, ExternalFlashBase, FlashExternal,
                     tr("更新失败！请重试！失败原因：未接收到写入外部flash数据返回!")))
        return;
    ProtocolClock::sleepMs(10);
    if (!checkCrc32())
        return;
    resetDevice();
    emit sendCusse(tr("更新成功"));
    emit sendProgress(100);
    qDebug() << "更新完成";
}
