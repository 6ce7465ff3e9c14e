#pragma once

#include "UsbManage/DeviceCommands.h"
#include "UsbManage/ProtocolClock.h"
#include "UsbManage/USBManager.h"

#include <QByteArray>

// One exchange of a model job through the link's shared command and reply records. Windows are
// ProtocolWindow, so tests can run them faster while production keeps their real length.
namespace ModelExchange {

ReceiveFormat& reply();
void clearReply();
// The command number last put into the link's command record, for the time-out logs.
quint64 lastCommand();
int send(quint64 command, quint64 param1 = 0, quint64 param2 = 0, quint64 param3 = 0,
         quint64 param4 = 0);
// The same with a payload, cut or zero-filled to the 256 bytes of a report.
int sendPayload(const QByteArray& payload, quint64 command, quint64 param1, quint64 param2,
                quint64 param3, quint64 param4);
enum class ReceiverState { Off, On, NoAnswer };
// Asks whether a receiver is linked, within 500 ms; model jobs refuse to run while one is on.
ReceiverState checkReceiver();
// Sleeps out what is left of a window that a step waits out in full.
void waitOut(const ProtocolWindow& window);

}  // namespace ModelExchange
