#include "UsbManage/ModelExchange.h"

#include <cstring>

namespace ModelExchange {

ReceiveFormat& reply()
{
    return USBManager::GetInstance()->receiveFormat;
}

void clearReply()
{
    reply().command = 0;
}

quint64 lastCommand()
{
    return USBManager::GetInstance()->sendFormat.command;
}

namespace {

void fill(quint64 command, quint64 param1, quint64 param2, quint64 param3, quint64 param4)
{
    SendFormat& format = USBManager::GetInstance()->sendFormat;
    format.command = command;
    format.param1 = param1;
    format.param2 = param2;
    format.param3 = param3;
    format.param4 = param4;
}

}  // namespace

int send(quint64 command, quint64 param1, quint64 param2, quint64 param3, quint64 param4)
{
    fill(command, param1, param2, param3, param4);
    USBManager* usb = USBManager::GetInstance();
    return usb->onFunctionSend(usb->sendFormat);
}

int sendPayload(const QByteArray& payload, quint64 command, quint64 param1, quint64 param2,
                quint64 param3, quint64 param4)
{
    unsigned char bytes[USBManager::PayloadSize] = {};
    std::memcpy(bytes, payload.constData(),
                size_t(qMin<int>(payload.size(), USBManager::PayloadSize)));
    fill(command, param1, param2, param3, param4);
    USBManager* usb = USBManager::GetInstance();
    return usb->onFunctionSendReport(usb->sendFormat, bytes);
}

void discardPendingReplies()
{
    // The kernel keeps at most 64 input reports per open device.
    constexpr int QueueLimit = 64;
    USBManager* usb = USBManager::GetInstance();
    for (int i = 0; i < QueueLimit && usb->isOpened; ++i) {
        usb->readBuffLast(1);  // what is queued is there at once: no need to wait long
        if (reply().command == 0)
            break;
    }
    clearReply();
}

void waitOut(const ProtocolWindow& window)
{
    const std::int64_t left = window.remainingMs();
    if (left > 0)
        ProtocolClock::sleepMs(left);
}

}  // namespace ModelExchange
