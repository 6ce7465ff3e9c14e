/*
 * Reads device information as a fixed series of request and reply steps on the shared USB link,
 * each bounded by a one-second window: transmitter version, transmitter UID, receiver-link mode,
 * RF module info, receiver power state and receiver info. Each step clears the shared reply
 * record's command, sends its request and polls until the reply's command matches, so an earlier
 * reply is never taken for the new one. Results go into DataManager's transmitter and receiver
 * records, which are reset first. Progress is emitted between steps. A failed required step leaves
 * the link when asked and emits an error.
 */
#include "UsbManage/GetDeviceInfoThread.h"

#include "Common/DataManager.h"
#include "UsbManage/DeviceCommands.h"
#include "UsbManage/DeviceExchange.h"
#include "UsbManage/PageHandshakes.h"
#include "UsbManage/ProtocolClock.h"

#include <QDebug>

namespace {

constexpr int StepWindowMs = 1000;
constexpr int PassPauseMs = 10;
constexpr int UidBytes = 96;

const QString Absent = QStringLiteral("---");

// A count of zero gives true.
bool allFF(const unsigned char* bytes, int count)
{
    for (int i = 0; i < count; ++i)
        if (bytes[i] != 0xFF)
            return false;
    return true;
}

}  // namespace

GetDeviceInfoThread::GetDeviceInfoThread(bool exit) : sendExit(exit) {}

unsigned long GetDeviceInfoThread::onChangeToByte(const QString& text)
{
    // For example, "0x1F" gives 31 and "12" gives 12.
    if (text.contains(QLatin1String("0x")) || text.contains(QLatin1String("0X")))
        return text.mid(2).toULong(nullptr, 16);
    return text.toULong(nullptr, 10);
}

QString GetDeviceInfoThread::hardwareText(const unsigned char* data)
{
    if (allFF(data, 4))
        return Absent;
    // Only bytes 2 and 0 appear in the text: data[2] = 1 and data[0] = 3 give "1.3". Bytes 1 and 3
    // take part only in the absent check.
    return QStringLiteral("%1.%2").arg(data[2]).arg(data[0]);
}

QString GetDeviceInfoThread::firmwareText(const unsigned char* data)
{
    if (data[40] == 0xFF && data[43] == 0xFF && data[46] == 0xFF)
        return Absent;
    // The three parts come from bytes 46, 43 and 40, in that order. The version counts as absent
    // only when all three are 0xFF.
    return QStringLiteral("%1.%2.%3").arg(data[46]).arg(data[43]).arg(data[40]);
}

QString GetDeviceInfoThread::uidText(const unsigned char* data)
{
    int length = 0;
    // The text ends at the first zero byte or after 96 bytes, so a UID that fills the whole buffer
    // is not read past its end.
    while (length < UidBytes && data[length] != 0)
        ++length;
    return QString::fromLocal8Bit(reinterpret_cast<const char*>(data), length);
}

QString GetDeviceInfoThread::sumPairText(const unsigned char* bytes)
{
    if (allFF(bytes, 4))
        return Absent;
    // Each part is the sum of two bytes, shown in decimal: bytes 0 to 3 holding 1, 2, 3, 4 give
    // "7.3".
    return QStringLiteral("%1.%2").arg(bytes[3] + bytes[2]).arg(bytes[1] + bytes[0]);
}

QString GetDeviceInfoThread::wordText(const unsigned char* bytes)
{
    if (allFF(bytes, 4))
        return Absent;
    return QString::number(replyWord(bytes));
}

void GetDeviceInfoThread::onExitFunction()
{
    if (sendExit)
        leaveReceiverLink();
}

void GetDeviceInfoThread::failByTimeout()
{
    onExitFunction();
    qDebug() << "未接收到遥控器返回数据，等待超时!" << USBManager::GetInstance()->sendFormat.command;
    emit sendError(tr(""));
}

bool GetDeviceInfoThread::askForReport(quint64 command)
{
    USBManager* link = USBManager::GetInstance();
    ReceiveFormat& reply = link->receiveFormat;
    // Clearing the command means only a reply that arrives during this step can satisfy the check.
    reply.command = 0;
    const auto answered = [&] { return reply.command == command; };
    // On every pass the request is sent again, a report is read and the loop pauses 10 ms.
    if (!askUntil(ProtocolWindow(StepWindowMs), answered, [&] {
            sendCommand(link, command);
            link->readBuffReport();
            ProtocolClock::sleepMs(PassPauseMs);
        }))
        return false;
    // The command is cleared again so the next step starts without a matching reply; the data
    // stays in the record.
    reply.command = 0;
    return true;
}

void GetDeviceInfoThread::storeRfInfo(const unsigned char* data)
{
    DataManager* store = DataManager::GetInstance();
    SendorInfo& tx = store->sendorInfo;
    tx.rfFirmwareVersion = sumPairText(data + 4);
    tx.rfLibraryVersion = sumPairText(data + 8);
    tx.txId = wordText(data + 12);
    store->rfHardwareVersion = sumPairText(data + 16);
    // The type ID is written as lowercase hex, most significant byte first, to compare with the
    // table's text: bytes 01 02 03 04 give "0x04030201".
    const QString typeText = QString::asprintf("0x%02x%02x%02x%02x", data[3], data[2], data[1], data[0]);
    for (const SendorContent& row : store->sendorContents) {
        // The first RF row that matches wins; with no match, rfModel keeps "---".
        if (row.deviceKind == DeviceKindRfModule && row.productId == typeText) {
            tx.rfModel = row.model;
            break;
        }
    }
}

void GetDeviceInfoThread::storeReceiverInfo(const unsigned char* data)
{
    DataManager* store = DataManager::GetInstance();
    GeterInfo& rx = store->geterInfo;
    const quint32 typeId = replyWord(data);
    for (const GeterContent& row : store->geterContents) {
        // Every row whose product text, read as hex or decimal, equals the reported type ID fills
        // the record. If several rows match, the last one's values stand, and likewise for the
        // file lists below.
        if (onChangeToByte(row.productId) != typeId)
            continue;
        rx.model = row.model;
        rx.rxId = wordText(data + 8);
        rx.hardwareVersion = allFF(data + 16, 4) ? Absent
                                                  : QStringLiteral("%1.%2").arg(data[17]).arg(data[16]);
        for (const GeterDate& date : store->geterDates) {
            if (date.name == rx.model) {
                rx.firmwareFiles = date.firmwareFiles;
                rx.manualFiles = date.manualFiles;
                rx.helpFiles = date.helpFiles;
            }
        }
        rx.firmwareVersion = QStringLiteral("%1.%2").arg(data[5]).arg(data[4]);
    }
}

void GetDeviceInfoThread::run()
{
    USBManager* link = USBManager::GetInstance();
    ReceiveFormat& reply = link->receiveFormat;
    DataManager* store = DataManager::GetInstance();

    emit sendProgress(0);
    SendorInfo& tx = store->sendorInfo;
    // Every field is reset first, so a step that fails leaves "---" or empty text instead of the
    // previous device's values.
    tx.hardwareVersion = tx.uid = tx.firmwareVersion = tx.rfModel = Absent;
    tx.rfFirmwareVersion = tx.rfLibraryVersion = tx.txId = Absent;
    store->rfHardwareVersion = Absent;
    GeterInfo& rx = store->geterInfo;
    rx.model.clear();
    rx.rxId.clear();
    rx.hardwareVersion.clear();
    rx.firmwareVersion.clear();

    if (!askForReport(CmdGetTxVersion))
        return failByTimeout();
    tx.hardwareVersion = hardwareText(reply.data);
    tx.firmwareVersion = firmwareText(reply.data);
    emit sendProgress(15);

    if (!askForReport(CmdGetTxUid))
        return failByTimeout();
    tx.uid = uidText(reply.data);
    emit sendProgress(20);

    // Receiver link.
    reply.command = 0;
    // The mode request is sent again on each pass until a mode reply arrives or the window ends.
    for (ProtocolWindow window(StepWindowMs);; ) {
        if (reply.command == CmdSetMode) {
            if (reply.result2 == ModeRxLink)
                break;
            // A refusal carrying the expected mark ends the job through the same signal as a
            // completed read, after leaving the link when asked.
            if (reply.result2 == ModeRefused && reply.result3 == ModeRefusedMark) {
                onExitFunction();
                emit sendCusse(tr(""));
                return;
            }
            // Any other mode is final: nothing more is sent; the window runs out.
            window.waitOut();
            return failByTimeout();
        }
        if (window.expired())
            return failByTimeout();
        sendCommand(link, CmdSetMode, 0, ModeRxLink);
        link->readBuff();
        ProtocolClock::sleepMs(PassPauseMs);
    }
    emit sendProgress(41);

    // RF module: no answer is no failure.
    if (askForReport(CmdGetRfInfo))
        storeRfInfo(reply.data);
    emit sendProgress(50);

    // A receiver must be on.
    reply.command = 0;
    rx.model.clear();
    {
        ProtocolWindow window(StepWindowMs);
        bool found = false;
        while (!found) {
            // A link-state reply without the receiver-on bit is discarded, and the request is sent
            // again until the window ends.
            if (reply.command == CmdGetLinkState) {
                if (reply.result2 & LinkReceiverOn) {
                    reply.command = 0;
                    found = true;
                    qDebug() << "find geter";
                    break;
                }
                reply.command = 0;
            }
            if (window.expired())
                break;
            sendCommand(link, CmdGetLinkState);
            link->readBuff();
            ProtocolClock::sleepMs(PassPauseMs);
        }
        qDebug() << "startTime.msecsTo(QTime::currentTime()) :" << window.elapsedMs();
        if (!found)
            return failByTimeout();
    }
    emit sendProgress(70);

    // Receiver information.
    reply.command = 0;
    // Unlike the earlier steps, this loop has no pause between passes.
    const ProtocolWindow receiverWindow(StepWindowMs);
    for (;;) {
        if (reply.command == CmdRxInfo) {
            // A nonzero result1 is final: the job waits out the window and then fails.
            if (reply.result1 == 0) {
                reply.command = 0;
                storeReceiverInfo(reply.data);
                break;
            }
            receiverWindow.waitOut();
            return failByTimeout();
        }
        if (receiverWindow.expired())
            return failByTimeout();
        sendCommand(link, CmdRxInfo, DirRead);
        link->readBuffReport();
    }

    // The receiver's answer came: however long reading it and leaving the link took, the job
    // succeeded.
    onExitFunction();
    emit sendProgress(100);
    emit sendCusse(tr(""));
    qDebug() << "GetDeviceInfoThread OK!";
}
