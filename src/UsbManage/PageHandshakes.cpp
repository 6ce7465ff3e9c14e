#include "UsbManage/PageHandshakes.h"

#include "UsbManage/DeviceCommands.h"
#include "UsbManage/DeviceExchange.h"
#include "UsbManage/ProtocolClock.h"

#include <QDebug>

#include <cstring>

namespace {

constexpr int PageWindowMs = 500;

void logTimeout(const char* text)
{
    qDebug() << text << USBManager::GetInstance()->sendFormat.command;
}

}  // namespace

void sendNormalMode()
{
    USBManager* link = USBManager::GetInstance();
    sendCommand(link, CmdSetMode, 0, ModeNormal);
    link->readBuff();
}

void leaveReceiverLink()
{
    USBManager* link = USBManager::GetInstance();
    sendCommand(link, CmdRxControl, 1, RxControlExit);
    link->readBuff();
}

ReceiverCheck checkReceiver()
{
    USBManager* link = USBManager::GetInstance();
    ReceiveFormat& reply = link->receiveFormat;
    // The record is tested once more after the last read, so a reply that came in the last
    // moment of the window still counts.
    for (const ProtocolWindow window(PageWindowMs);;) {
        if (reply.command == CmdGetLinkState && (reply.result2 & LinkReceiverOn)) {
            reply.command = 0;
            qDebug() << "请关闭接收机再操作";
            return ReceiverCheck::On;
        }
        if (reply.command == CmdGetLinkState)
            return ReceiverCheck::Off;
        if (window.expired())
            break;
        reply.command = 0;
        sendCommand(link, CmdGetLinkState);
        link->readBuff();
    }
    logTimeout("未接收到遥控器返回数据，等待超时!");
    return ReceiverCheck::NoAnswer;
}

bool enterExportMode()
{
    USBManager* link = USBManager::GetInstance();
    ReceiveFormat& reply = link->receiveFormat;
    for (const ProtocolWindow window(PageWindowMs);;) {
        if (reply.command == CmdSetMode && reply.result2 == ModeModelExport)
            return true;
        if (window.expired())
            break;
        const quint64 noted = reply.command;
        reply.command = 0;
        if (noted == CmdSetMode)
            continue;  // another mode was echoed: the next pass asks again
        sendCommand(link, CmdSetMode, 0, ModeModelExport);
        link->readBuff();
    }
    logTimeout("刷新失败！未进入模型导出模式！未接收到遥控器返回数据，等待超时!");
    return false;
}

bool writeModelOrder(int positions, const QByteArray& payload)
{
    USBManager* link = USBManager::GetInstance();
    ReceiveFormat& reply = link->receiveFormat;
    unsigned char bytes[USBManager::PayloadSize] = {};
    std::memcpy(bytes, payload.constData(), size_t(qMin<int>(payload.size(), USBManager::PayloadSize)));
    const auto count = quint64(positions);
    reply.command = 0;
    for (const ProtocolWindow window(PageWindowMs);;) {
        if (reply.command == CmdModelOrder && reply.result2 == count)
            return true;
        if (window.expired())
            break;
        const quint64 noted = reply.command;
        reply.command = 0;
        if (noted == CmdModelOrder)
            continue;  // an answer for another count: wait for the right one
        sendCommand(link, CmdModelOrder, DirWrite, count, 0, count, bytes);
        link->readBuff();
    }
    logTimeout("模型顺序写入超时!");
    return false;
}
