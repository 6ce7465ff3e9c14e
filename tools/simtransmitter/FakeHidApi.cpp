// The hidapi functions the program calls, answered by the simulated bus (SimBus) instead of the
// kernel's hidraw devices. Signatures and return values follow hidapi's hidraw backend.
#include "SimBus.h"

#include <hidapi.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <cstdlib>
#include <cstring>
#include <cwchar>

// The handle that hid_open_path returns. It holds a share of the device, so the device object
// stays alive after an unplug while the handle is open.
struct hid_device_
{
    std::shared_ptr<SimTransmitter> device;
    bool speaksProtocol = false;  // only interface 0 answers
};

namespace {

// Returns a malloc'd copy that includes the terminator, so hid_free_enumeration can release it
// with free.
wchar_t* copyText(const wchar_t* text)
{
    const std::size_t length = std::wcslen(text) + 1;
    auto* copy = static_cast<wchar_t*>(std::malloc(length * sizeof(wchar_t)));
    std::wmemcpy(copy, text, length);
    return copy;
}

// A read on an interface that carries no reports: nothing ever arrives.
int idleRead(const hid_device_& dev, int milliseconds)
{
    // Polls every 10 ms. With a negative timeout it waits until the device is unplugged and then
    // returns -1. Otherwise it returns 0 once the time has run out: 25 ms gives three sleeps and
    // then 0.
    const auto step = std::chrono::milliseconds(10);
    auto left = std::chrono::milliseconds(milliseconds);
    while (dev.device->plugged()) {
        if (milliseconds >= 0 && left <= std::chrono::milliseconds::zero())
            return 0;
        std::this_thread::sleep_for(step);
        left -= step;
    }
    return -1;
}

}  // namespace

extern "C" {

int HID_API_EXPORT HID_API_CALL hid_init(void)
{
    return 0;
}

int HID_API_EXPORT HID_API_CALL hid_exit(void)
{
    return 0;
}

struct hid_device_info HID_API_EXPORT* HID_API_CALL hid_enumerate(unsigned short vendor_id,
                                                                   unsigned short product_id)
{
    hid_device_info* first = nullptr;
    hid_device_info** tail = &first;
    for (const SimBus::Entry& entry : SimBus::instance().entries()) {
        const SimTransmitter& device = *entry.device;
        // A zero vendor or product ID matches any device.
        if ((vendor_id && vendor_id != device.vendorId) || (product_id && product_id != device.productId))
            continue;
        // calloc zeroes every field not set below, including next, so the last node ends the list.
        auto* info = static_cast<hid_device_info*>(std::calloc(1, sizeof(hid_device_info)));
        info->path = strdup(entry.path.c_str());
        info->vendor_id = device.vendorId;
        info->product_id = device.productId;
        info->serial_number = copyText(L"");
        info->release_number = 0x0100;
        info->manufacturer_string = copyText(L"Simulated");
        info->product_string = copyText(L"Simulated transmitter");
        info->usage_page = 0xFF00;
        info->usage = 1;
        info->interface_number = entry.interfaceNumber;
        info->bus_type = HID_API_BUS_USB;
        *tail = info;
        // tail points at the link to fill next, which keeps the list in bus order.
        tail = &info->next;
    }
    return first;
}

void HID_API_EXPORT HID_API_CALL hid_free_enumeration(struct hid_device_info* devs)
{
    while (devs) {
        hid_device_info* next = devs->next;
        std::free(devs->path);
        std::free(devs->serial_number);
        std::free(devs->manufacturer_string);
        std::free(devs->product_string);
        std::free(devs);
        devs = next;
    }
}

hid_device* HID_API_EXPORT HID_API_CALL hid_open_path(const char* path)
{
    const SimBus::Entry entry = SimBus::instance().find(path ? path : "");
    if (!entry.device) {
        errno = ENOENT;
        return nullptr;
    }
    // The fault flag is read under the device's mutex; when it is set, the open fails with EACCES.
    bool denied;
    {
        std::lock_guard<std::mutex> lock(entry.device->mutex());
        denied = entry.device->faults.openDenied;
    }
    if (denied) {
        errno = EACCES;
        return nullptr;
    }
    entry.device->opened();
    SimBus::instance().noteOpened(entry.path);
    // Only handles on interface 0 speak the protocol. The caller owns the handle until hid_close.
    return new hid_device_{entry.device, entry.interfaceNumber == 0};
}

int HID_API_EXPORT HID_API_CALL hid_write(hid_device* dev, const unsigned char* data, size_t length)
{
    // Writes on other interfaces are swallowed: the full length is reported while plugged, and -1
    // after an unplug.
    if (!dev->speaksProtocol)
        return dev->device->plugged() ? int(length) : -1;
    return dev->device->write(data, length);
}

int HID_API_EXPORT HID_API_CALL hid_read_timeout(hid_device* dev, unsigned char* data, size_t length,
                                                 int milliseconds)
{
    if (!dev->speaksProtocol)
        return idleRead(*dev, milliseconds);
    return dev->device->read(data, length, milliseconds);
}

int HID_API_EXPORT HID_API_CALL hid_read(hid_device* dev, unsigned char* data, size_t length)
{
    if (!dev->speaksProtocol)
        return idleRead(*dev, -1);
    return dev->device->read(data, length, -1);
}

void HID_API_EXPORT HID_API_CALL hid_close(hid_device* dev)
{
    if (!dev)
        return;
    delete dev;
    // Each close lowers the open-handle count that noteOpened raised. A null handle changes no
    // count.
    SimBus::instance().noteClosed();
}

}  // extern "C"
