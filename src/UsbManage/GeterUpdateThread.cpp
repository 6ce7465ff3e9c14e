/*
 * Drives a receiver firmware update through the transmitter on the job's thread. linkReceiver()
 * switches the link into receiver-link mode. run() then announces the image size and writes the
 * type, value and version identity. writeBlocks() sends the image in 256-byte blocks, each waiting
 * for an acknowledgement that names its offset. After a flash command, pollState() polls the
 * update state until it is done, failed or stalled. sentSize grows with each acknowledged block
 * and is read by the timer slot on the creating thread. The forced variant clears the reply before
 * each block and each poll, and may retry the handshake.
 */
#include "UsbManage/GeterUpdateThread.h"

#include "Common/DataManager.h"
#include "UsbManage/DeviceCommands.h"
#include "UsbManage/DeviceExchange.h"
#include "UsbManage/GetDeviceInfoThread.h"
#include "UsbManage/PageHandshakes.h"
#include "UsbManage/ProtocolClock.h"

#include <QDebug>

#include <algorithm>

std::atomic<int> sendTimes02{0};

namespace {

constexpr int HandshakeWindowMs = 500;
constexpr int AnnounceWindowMs = 500;
constexpr int BlockWindowMs = 10000;
constexpr int BlockSize = 256;
constexpr int PauseMs = 20;
constexpr int PollsWithoutProgress = 500;
// A receiver whose state replies show no higher percentage for this long is given up.
constexpr int StalledProgressMs = 30000;

}  // namespace

GeterUpdateJob::GeterUpdateJob(bool forced, const char* name, const QString& file, const QString& id,
                               const QString& value, const QString& version)
    : FirmwareUpdateJob(ProgressIntervalMs)
    , idText(id), valueText(value), versionText(version), m_forced(forced), m_name(name)
{
    // The image is loaded once, at construction. An unreadable file leaves firmwareData empty,
    // which run() refuses before anything is sent.
    firmwareData = readImage(DataManager::GetInstance()->dirs.fileDir + file);
}

GeterUpdateThread01::GeterUpdateThread01(const QString& file, const QString& id, const QString& value,
                                         const QString& version)
    : GeterUpdateJob(false, "GeterUpdateThread01", file, id, value, version) {}

GeterUpdateMustThread::GeterUpdateMustThread(const QString& file, const QString& id,
                                             const QString& value, const QString& version)
    : GeterUpdateJob(true, "GeterUpdateMustThread", file, id, value, version) {}

unsigned long GeterUpdateJob::onChangeToByte(const QString& text)
{
    return GetDeviceInfoThread::onChangeToByte(text);
}

quint32 GeterUpdateJob::blockChecksum(const unsigned char* bytes, int count)
{
    quint32 sum = 0;
    for (int i = 0; i < count; ++i)
        sum += bytes[i];
    // For example, bytes 0x10 and 0x20 sum to 0x30, and the low byte of its complement is 0xCF.
    return ~sum & 0xFF;
}

void GeterUpdateJob::onTimeSlot()
{
    if (firmwareData.isEmpty())
        return;
    // Timer progress is emitted only while the transmitter record's progress flag reads "1". For
    // example, 1024 of 4096 bytes sent shows 25.
    if (DataManager::GetInstance()->sendorInfo.progressFlag != QLatin1String("1"))
        return;
    emit sendProgress(int(float(sentSize.load()) / float(firmwareData.size()) * 100.0f));
}

void GeterUpdateJob::onExitUpdate()
{
    ProtocolClock::sleepMs(PauseMs);
    leaveReceiverLink();
    qDebug() << (QString::fromLatin1(m_name) + QStringLiteral(" onExitUpdate!"));
}

GeterUpdateJob::Handshake GeterUpdateJob::linkReceiver()
{
    USBManager* link = USBManager::GetInstance();
    ReceiveFormat& reply = link->receiveFormat;
    reply.command = 0;
    // Each pass clears the reply and sends the mode request again, with no pause, until a mode
    // reply arrives or the window ends.
    for (ProtocolWindow window(HandshakeWindowMs);;) {
        qDebug() << "开始更新接收机";
        if (reply.command == CmdSetMode) {
            if (reply.result2 == ModeRefused && reply.result3 == ModeRefusedMark)
                return Handshake::Refused;
            if (reply.result2 == ModeRxLink)
                return Handshake::Accepted;
            // Another mode is final for this window: nothing more is sent.
            window.waitOut();
            break;
        }
        if (window.expired())
            break;
        reply.command = 0;
        sendCommand(link, CmdSetMode, 0, ModeRxLink);
        link->readBuff();
    }
    return Handshake::TimedOut;
}

bool GeterUpdateJob::writeBlocks()
{
    USBManager* link = USBManager::GetInstance();
    ReceiveFormat& reply = link->receiveFormat;
    const int total = firmwareData.size();
    sentSize = 0;
    // sentSize is the offset of the next block and moves only on an acknowledgement, so a block
    // that is sent again keeps its offset.
    while (sentSize < total) {
        const int offset = sentSize;
        // The last block may be short: a 600-byte image goes as 256, 256 and 88 bytes. The rest of
        // the payload stays zeroed, and the checksum covers only `length` bytes.
        const int length = std::min(BlockSize, total - offset);
        unsigned char payload[BlockSize] = {};
        std::copy(firmwareData.begin() + offset, firmwareData.begin() + offset + length, payload);
        const quint32 checksum = blockChecksum(payload, length);
        // The forced update clears the reply before each block; the normal update leaves whatever
        // reply the previous exchange left in place.
        if (m_forced)
            reply.command = 0;
        bool acknowledged = false;
        for (ProtocolWindow window(BlockWindowMs);;) {
            if (reply.command == CmdRxWriteBlock) {
                // An acknowledgement counts only when result1 is 1 and result3 echoes this block's
                // offset.
                if (reply.result1 == 1 && reply.result3 == quint64(offset)) {
                    reply.command = 0;
                    sentSize += length;
                    acknowledged = true;
                    qDebug() << "写入固件信息中" << sentSize.load() << total;
                    break;
                }
                // A late acknowledgement of another block: this block is sent again.
                const bool otherBlock = reply.result1 == 1 && reply.result3 != quint64(total);
                if (!otherBlock) {
                    window.waitOut();  // a refused block is final: the window runs out
                    break;
                }
            }
            if (window.expired())
                break;
            // The block is sent again on every pass until it is acknowledged or the ten-second
            // window ends.
            sendCommand(link, CmdRxWriteBlock, 1, checksum, quint64(offset), quint64(length), payload);
            link->readBuff();
        }
        if (!acknowledged) {
            qDebug() << "更新失败！请重试！失败原因：未接收到数据返回!";
            emit sendError(tr("更新失败！请重试！失败原因：未接收到数据返回!"));
            return false;
        }
    }
    return true;
}

void GeterUpdateJob::pollState()
{
    USBManager* link = USBManager::GetInstance();
    ReceiveFormat& reply = link->receiveFormat;
    auto timedOut = [this] {
        qDebug() << "process :" << "升级超时，请检查RF/RX设备正常再试!";
        emit sendError(tr("请让接收机进入强制更新状态再试!"));
        onExitUpdate();
    };
    // best holds the highest percentage seen so far; sinceAdvance restarts only when that
    // percentage rises.
    quint64 best = 0;
    ProtocolWindow sinceAdvance(StalledProgressMs);
    for (;;) {
        if (m_forced)
            reply.command = 0;
        sendCommand(link, CmdRxUpdateState);
        link->readBuff();
        // Passes with no state reply count toward the poll limit; once pollCount reaches 500, the
        // job ends with an empty error message.
        if (reply.command != CmdRxUpdateState) {
            if (pollCount >= PollsWithoutProgress) {
                emit sendError(tr(""));
                return;
            }
            ++pollCount;
            continue;
        }
        if (reply.result1 != 0) {
            // The receiver reports no state: the update cannot be followed any further.
            qDebug() << "the 116: result1" << reply.result1;
            emit sendError(tr("升级失败!"));
            return;
        }
        const quint64 state = reply.result2;
        const quint64 percent = reply.result3;
        qDebug() << "the 116:" << state << percent;
        // The reply is cleared so the next pass cannot read this state again.
        reply.command = 0;
        if (state == RxStateDone) {
            qDebug() << "process :" << "升级chenggong!";
            onExitUpdate();
            emit sendProgress(100);
            emit sendCusse(tr("更新成功"));
            return;
        }
        if (state == RxStateFailed) {
            onExitUpdate();
            emit sendError(tr("升级失败!"));
            return;
        }
        ++pollCount;
        if (percent > best) {
            best = percent;
            sinceAdvance.restart();
        }
        // Every non-zero percentage restarts the poll count, so a receiver that stays at one
        // percentage is bounded by the time since its percentage last rose.
        if (state == RxStateTimeout || pollCount >= PollsWithoutProgress + 1
            || sinceAdvance.expired())
            return timedOut();
        if (percent != 0) {
            // Percentages above 100 are shown as 100.
            const int shown = int(std::min<quint64>(percent, 100));
            qDebug() << "process :" << (QString::number(shown) + QStringLiteral("%"));
            emit sendProgress(shown);
            pollCount = 0;
        }
    }
}

void GeterUpdateJob::run()
{
    if (firmwareData.isEmpty()) {
        qDebug() << "receiver image refused: empty";
        emit sendError(tr("升级失败!"));
        return;
    }
    USBManager* link = USBManager::GetInstance();
    ReceiveFormat& reply = link->receiveFormat;

    // The normal update fails after the first window with no acknowledgement. On the first forced
    // update of a run, the counter goes 0, 1, 2 over three timed-out windows and the update then
    // proceeds; later forced updates proceed after a single timed-out window.
    for (;;) {
        emit sendProgress(0);
        const Handshake handshake = linkReceiver();
        if (handshake == Handshake::Accepted)
            break;
        if (handshake == Handshake::Refused) {
            qDebug() << "发射机异常，请检查设备正常再试!";
            emit sendError(tr("发射机异常，请检查设备正常再试!"));
            return;
        }
        if (!m_forced) {
            qDebug() << "未接收到遥控器返回数据，等待超时!" << link->sendFormat.command;
            emit sendError(tr("未接收到遥控器返回数据，等待超时!"));
            return;
        }
        if (sendTimes02 > 1)
            break;  // the forced update goes on without the acknowledgement
        ++sendTimes02;
    }

    const quint32 typeId = quint32(onChangeToByte(idText));
    const quint32 value = quint32(onChangeToByte(valueText));
    // The version "2.5" gives major 2 and minor 5; a part that does not read as a number gives 0.
    const QStringList version = versionText.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    const auto major = static_cast<unsigned char>(version.value(0).toInt());
    const auto minor = static_cast<unsigned char>(version.value(1).toInt());  // none: 0

    reply.command = 0;
    // The announce is sent again until a begin reply arrives or 500 ms pass; the job goes on in
    // either case.
    for (ProtocolWindow window(AnnounceWindowMs); window.running() && reply.command != CmdRxUpdateBegin;) {
        reply.command = 0;
        sendCommand(link, CmdRxUpdateBegin, quint64(firmwareData.size()));
        link->readBuffReport();
    }

    // Type ID is stored little-endian in bytes 0 to 3, minor and major in bytes 4 and 5, and value
    // little-endian in bytes 12 to 15; the rest is zero. Type 0x01020304 gives bytes 04 03 02 01.
    unsigned char identity[256] = {};
    for (int i = 0; i < 4; ++i) {
        identity[i] = static_cast<unsigned char>(typeId >> (8 * i));
        identity[12 + i] = static_cast<unsigned char>(value >> (8 * i));
    }
    identity[4] = minor;
    identity[5] = major;
    reply.command = 0;
    // The identity is sent once, and the job does not wait for its reply.
    sendCommand(link, CmdRxInfo, DirWrite, 0, 0, 0, identity);
    link->readBuff();
    ProtocolClock::sleepMs(PauseMs);
    qDebug() << "写入固件信息";

    if (!writeBlocks())
        return;

    ProtocolClock::sleepMs(PauseMs);
    qDebug() << "写入固件信息完成";
    // The flash command is sent once; the outcome is taken only from the state polls that follow.
    sendCommand(link, CmdRxControl, 1, RxControlFlash);
    ProtocolClock::sleepMs(PauseMs);
    link->readBuff();

    pollState();
}
