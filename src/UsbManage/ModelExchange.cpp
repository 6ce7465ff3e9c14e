#include "UsbManage/ModelExchange.h"

#include "UsbManage/DeviceExchange.h"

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

int send(quint64 command, quint64 param1, quint64 param2, quint64 param3, quint64 param4)
{
    return sendCommand(USBManager::GetInstance(), command, param1, param2, param3, param4);
}

int sendPayload(const QByteArray& payload, quint64 command, quint64 param1, quint64 param2,
                quint64 param3, quint64 param4)
{
    unsigned char bytes[USBManager::PayloadSize] = {};
    std::memcpy(bytes, payload.constData(),
                size_t(qMin<int>(payload.size(), USBManager::PayloadSize)));
    return sendCommand(USBManager::GetInstance(), command, param1, param2, param3, param4, bytes);
}

ReceiverState checkReceiver()
{
    USBManager* usb = USBManager::GetInstance();
    clearReply();
    // The reply is looked at before the window's end is: an answer read in the window's last
    // moments still counts.
    for (const ProtocolWindow window(500);;) {
        if (reply().command == CmdGetLinkState) {
            const bool on = reply().result2 & LinkReceiverOn;
            clearReply();
            return on ? ReceiverState::On : ReceiverState::Off;
        }
        if (window.expired())
            return ReceiverState::NoAnswer;
        clearReply();
        send(CmdGetLinkState);
        usb->readBuff();
    }
}

void waitOut(const ProtocolWindow& window)
{
    const std::int64_t left = window.remainingMs();
    if (left > 0)
        ProtocolClock::sleepMs(left);
}

}  // namespace ModelExchange
