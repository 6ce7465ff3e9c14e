#pragma once

#include "UsbManage/DeviceCommands.h"
#include "UsbManage/ModelShowList.h"

#include <QList>
#include <QString>

// Decoding of the model-store replies of the transmitter. Every value is bounded against the
// buffers and lists it indexes, so a misbehaving device cannot make the program read or write
// outside them.
namespace ModelReplies {

constexpr int NameFieldSize = 20;
constexpr int OrderBufferSize = 50;
constexpr int EmptySlot = 127;
// Model slots a storage may offer; a reply that claims more is not believed.
constexpr int MaxSlots = 256;

// The name of a slot: up to 20 reply bytes (length as the device reported it, cut at 20), every
// byte from the first NUL on set to 0, the whole 20-byte field decoded as UTF-8.
QString slotName(const unsigned char* data, quint64 length);

// Slots an import can fill: (storage - system) / model. False, before any exchange relies on
// them, for storage values no transmitter sends: a model size of 0, a system block larger than
// the storage, room for more than 256 slots, or sizes with which a model file of 30 models and
// the system block could not be written (each exchange moves 256 bytes, so such sizes would
// start millions of them).
bool slotCapacity(quint32 storageSize, quint32 systemSize, quint32 modelSize, int* capacity);

// The display order: position p shows slot (data[p] & 0x7F), or is empty for 0x7F.
// `bySlot` holds entry k for slot k. False, leaving `ordered` alone, when the count is above 50
// or above the slot count, or a byte names a slot that does not exist.
bool displayOrder(const QList<modelShowList>& bySlot, quint64 count, const unsigned char* data,
                  QList<modelShowList>* ordered);

}  // namespace ModelReplies
