/*
 * Pure functions over raw reply bytes; they share no state, and on out-of-range values they return
 * false or clamp instead of reading or writing past their inputs.
 */
#include "UsbManage/ModelReplies.h"

#include "UsbManage/ModelFile.h"

#include <climits>
#include <cstring>

namespace ModelReplies {

QString slotName(const unsigned char* data, quint64 length)
{
    char field[NameFieldSize] = {};
    // At most 20 bytes are copied; with a shorter length the rest stays zero from the initialiser.
    std::memcpy(field, data, size_t(qMin<quint64>(length, NameFieldSize)));
    const void* nul = std::memchr(field, 0, NameFieldSize);
    if (nul) {
        const size_t from = size_t(static_cast<const char*>(nul) - field);
        // Bytes after the first NUL are zeroed so leftovers past the terminator never reach the
        // string, which still has 20 characters.
        std::memset(field + from, 0, NameFieldSize - from);
    }
    return QString::fromUtf8(field, NameFieldSize);
}

bool slotCapacity(quint32 storageSize, quint32 systemSize, quint32 modelSize, int* capacity)
{
    // Computed in qint64 so 30 times a 32-bit model size cannot overflow.
    const qint64 largestFile = qint64(ModelEntryCount) * modelSize + systemSize + ModelTrailerSize;
    if (modelSize == 0 || systemSize > storageSize || largestFile > INT_MAX)
        return false;
    // Example: storage 100000, system 4000, model 3000 gives 96000 / 3000 = 32 slots.
    const quint32 slots = (storageSize - systemSize) / modelSize;
    if (slots > quint32(MaxSlots))
        return false;
    *capacity = int(slots);
    return true;
}

bool displayOrder(const QList<modelShowList>& bySlot, quint64 count, const unsigned char* data,
                  QList<modelShowList>* ordered)
{
    const quint64 slotCount = quint64(bySlot.size());
    if (count > OrderBufferSize || count > slotCount)
        return false;
    QList<modelShowList> list;
    for (int p = 0; p < int(count); ++p) {
        const int b = data[p];
        // p < count ≤ slotCount, so bySlot.at(p) is in range for an empty position.
        if (b == OrderEmpty) {
            list.append({bySlot.at(p).name, EmptySlot, 0});
            continue;
        }
        const int slot = b & ~OrderUsedFlag;
        // After masking, the slot is at most 127; this bounds it by the real slot list.
        if (slot >= bySlot.size())
            return false;
        list.append({bySlot.at(slot).name, slot, 1});
    }
    *ordered = list;
    return true;
}

}  // namespace ModelReplies
