// Feeds arbitrary input reports, of any length, through the link's reply reading (the queue
// dropped before a request, and the three reads) and on into the decoding of the model-store
// replies. A stand-in for hidapi hands the fuzzer's bytes to the link as the next report.
#include "UsbManage/ModelReplies.h"
#include "UsbManage/ModelStorageInfo.h"
#include "UsbManage/ProtocolClock.h"
#include "UsbManage/USBManager.h"

#include <hidapi.h>

#include <QtGlobal>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

struct hid_device_
{
};

namespace {

hid_device_ device;
hid_device_info entry{};
char path[] = "/dev/hidraw0";
const uint8_t* nextReport = nullptr;
size_t nextLength = 0;

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

extern "C" {
int hid_init(void) { return 0; }
hid_device_info* hid_enumerate(unsigned short, unsigned short)
{
    entry.path = path;
    return &entry;
}
void hid_free_enumeration(hid_device_info*) {}
hid_device* hid_open_path(const char*) { return &device; }
int hid_write(hid_device*, const unsigned char*, size_t length) { return int(length); }
int hid_read_timeout(hid_device*, unsigned char* out, size_t length, int)
{
    const size_t count = std::min(length, nextLength);
    if (count)
        std::memcpy(out, nextReport, count);
    return int(count);
}
void hid_close(hid_device*) {}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    static USBManager* link = [] {
        qInstallMessageHandler(quiet);
        ProtocolClock::setSpeedup(1e6);
        USBManager* usb = USBManager::GetInstance();
        usb->iniHidDevice("6B3D", "5750");
        return usb;
    }();
    nextReport = bytes;
    nextLength = size;
    link->onFunctionSend(link->sendFormat);
    link->readBuff();
    link->readBuffLast(1);
    link->readBuffReport();
    const ReceiveFormat& reply = link->receiveFormat;
    // A cut report never reaches the reply record.
    if (size < 280 && reply.command != 0)
        __builtin_trap();

    const ModelStorageInfo info = ModelStorageInfo::fromData(reply.data);
    int capacity = 0;
    if (ModelReplies::slotCapacity(info.storageSize, info.systemSize, info.modelSize, &capacity)
        && (capacity < 0 || capacity > ModelReplies::MaxSlots))
        __builtin_trap();
    QList<modelShowList> bySlot;
    for (int i = 0; i < info.slotCount; ++i)
        bySlot.append({ModelReplies::slotName(reply.data, reply.result3 + quint64(i)), i, 1});
    QList<modelShowList> ordered;
    if (ModelReplies::displayOrder(bySlot, reply.result2, reply.data, &ordered)
        && ordered.size() != int(reply.result2))
        __builtin_trap();
    return 0;
}
