/*
 * Helpers for one model job's exchange with the transmitter, all through the single USBManager
 * instance: reply() and clearReply() work on its receive record, send() and sendPayload() fill its
 * send record, and the asking helpers repeat a request inside a 500 ms ProtocolWindow until that
 * record matches. The job threads call checkReceiver, enterExportMode or settleTransferMode, and
 * readStorageInfo before moving model data. Those that clear the record first leave the matching
 * reply in place for the caller.
 */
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
    // Only the command number is reset. The waiting loops compare just this field, so an old reply
    // stops matching while its other fields keep their old values.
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
    // The copy length is clamped, so a payload longer than the buffer never runs past it.
    std::memcpy(bytes, payload.constData(),
                size_t(qMin<int>(payload.size(), USBManager::PayloadSize)));
    return sendCommand(USBManager::GetInstance(), command, param1, param2, param3, param4, bytes);
}

bool askUntilReply(quint64 command, const std::function<void()>& ask)
{
    return askUntil(ProtocolWindow(500), [command] { return reply().command == command; },
                    [&ask] {
                        // Clearing before every request means only a reply that arrives after it
                        // can end the loop.
                        clearReply();
                        ask();
                    });
}

bool awaitLinkState()
{
    return askUntilReply(CmdGetLinkState, [] {
        send(CmdGetLinkState);
        USBManager::GetInstance()->readBuff();
    });
}

ReceiverState checkReceiver()
{
    clearReply();
    if (!awaitLinkState())
        return ReceiverState::NoAnswer;
    // result2 is a bit set; only the LinkReceiverOn bit decides the answer.
    const bool on = reply().result2 & LinkReceiverOn;
    // Cleared so the next exchange cannot mistake this link-state reply for its own.
    clearReply();
    return on ? ReceiverState::On : ReceiverState::Off;
}

bool requestUntilConfirmed(quint64 command, quint64 confirmed, const std::function<void()>& request)
{
    const auto isConfirmed = [&] {
        return reply().command == command && reply().result2 == confirmed;
    };
    return askUntil(ProtocolWindow(500), isConfirmed, [&] {
        // A reply to the right command with the wrong value is cleared without sending. The next
        // pass then finds an empty record and sends again, so a stale value is never taken as
        // confirmation.
        const bool otherValue = reply().command == command;
        clearReply();
        if (otherValue)
            return;  // asked again in the next pass
        request();
        USBManager::GetInstance()->readBuff();
    });
}

bool enterExportMode()
{
    return requestUntilConfirmed(CmdSetMode, ModeModelExport,
                                 [] { send(CmdSetMode, 0, ModeModelExport); });
}

void settleTransferMode()
{
    USBManager* usb = USBManager::GetInstance();
    clearReply();
    const ProtocolWindow mode(500);
    // Any CmdSetMode reply ends the asking, whatever mode it reports. If none comes, the function
    // still returns normally after the window, so a caller learns nothing of it.
    while (mode.running() && reply().command != CmdSetMode) {
        send(CmdSetMode, 0, ModeModelTransfer);
        usb->readBuff();
    }
    mode.waitOut();
}

bool readStorageInfo()
{
    clearReply();
    return askUntilReply(CmdModelInfo, [] {
        send(CmdModelInfo, DirRead);
        USBManager::GetInstance()->readBuffReport();
    });
}

}  // namespace ModelExchange
