#pragma once

#include "UsbManage/DeviceCommands.h"
#include "UsbManage/ProtocolClock.h"
#include "UsbManage/USBManager.h"

#include <QByteArray>

#include <functional>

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
// Repeats `ask` (a request and its read), each time from an empty reply record, until a reply to
// `command` is there, within 500 ms; the record is looked at as askUntil() (DeviceExchange.h)
// does. True when it came: the reply is then in reply().
bool askUntilReply(quint64 command, const std::function<void()>& ask);
// Asks for the link state until it comes, as askUntilReply() does.
bool awaitLinkState();
enum class ReceiverState { Off, On, NoAnswer };
// Asks whether a receiver is linked, within 500 ms; model jobs refuse to run while one is on.
// Starts from an empty reply record and leaves it empty.
ReceiverState checkReceiver();
// Sends `request` (one send, without reading) until the reply to `command` carries `confirmed`
// as result2, within 500 ms; the record is looked at as askUntil() does. A reply to
// `command` with another value is dropped and asked again in the next pass.
bool requestUntilConfirmed(quint64 command, quint64 confirmed, const std::function<void()>& request);
// Switches the transmitter to model-export mode; false when that was not confirmed in time.
bool enterExportMode();
// Settles the transmitter into model-transfer mode: asks until it echoes a mode, then lets the
// whole 500 ms window pass, which the transmitter needs to settle.
void settleTransferMode();
// Asks for the model storage's layout within 500 ms, starting from an empty reply record and
// looking at the record once more after the window's last read; true when it answered, the
// reply then in reply().
bool readStorageInfo();

}  // namespace ModelExchange
