// Feeds arbitrary 280-byte input reports to the decoding of the model-store replies.
#include "UsbManage/ModelReplies.h"
#include "UsbManage/ModelStorageInfo.h"

#include <QtEndian>

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    uint8_t report[280] = {};
    std::memcpy(report, bytes, size < sizeof report ? size : sizeof report);
    const quint64 result2 = qFromLittleEndian<quint32>(report + 12);
    const quint64 result3 = qFromLittleEndian<quint32>(report + 16);
    const uint8_t* data = report + 24;

    // Storage information: slot count, then the capacity in slots.
    const ModelStorageInfo info = ModelStorageInfo::fromData(data);
    const int slotCount = info.slotCount;
    int capacity = 0;
    if (ModelReplies::slotCapacity(info.storageSize, info.systemSize, info.modelSize, &capacity)
        && (capacity < 0 || capacity > ModelReplies::MaxSlots))
        __builtin_trap();

    // A name reply for every slot, then the order reply over that list.
    QList<modelShowList> bySlot;
    for (int i = 0; i < slotCount; ++i)
        bySlot.append({ModelReplies::slotName(data, result3 + quint64(i)), i, 1});
    QList<modelShowList> ordered;
    if (ModelReplies::displayOrder(bySlot, result2, data, &ordered)
        && ordered.size() != int(result2))
        __builtin_trap();
    return 0;
}
