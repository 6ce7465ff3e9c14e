#pragma once

#include "UsbManage/ProtocolClock.h"
#include "UsbManage/USBManager.h"

#include <QtEndian>

// Fills the link's own command record (so the frame counter that goes out is the link's) and
// sends it, with the 256-byte payload when one is given. Returns what the send returns.
inline int sendCommand(USBManager* link, quint64 command, quint64 param1 = 0, quint64 param2 = 0,
                       quint64 param3 = 0, quint64 param4 = 0, unsigned char* payload = nullptr)
{
    link->sendFormat.command = command;
    link->sendFormat.param1 = param1;
    link->sendFormat.param2 = param2;
    link->sendFormat.param3 = param3;
    link->sendFormat.param4 = param4;
    return payload ? link->onFunctionSendReport(link->sendFormat, payload)
                   : link->onFunctionSend(link->sendFormat);
}

// The reply window of one step: `answered` looks at the reply record, `ask` sends a request and
// reads. The record is looked at before each request, so a reply already there counts, and once
// more after the window's last read, so a reply read in the window's last moments counts too.
// True when it came.
template <typename Answered, typename Ask>
bool askUntil(const ProtocolWindow& window, Answered answered, Ask ask)
{
    for (;;) {
        if (answered())
            return true;
        if (window.expired())
            return false;
        ask();
    }
}

// Little-endian 32-bit word inside reply data.
inline quint32 replyWord(const unsigned char* at)
{
    return qFromLittleEndian<quint32>(at);
}
