/*
 * Turns hexadecimal ID texts into 16-bit numbers for hidapi's enumeration. present() enumerates,
 * frees the list at once and keeps only whether it was non-null.
 */
#include "UsbManage/DevicePresence.h"

#include <hidapi.h>

namespace DevicePresence {

hid_device_info* enumerate(const QString& vendor, const QString& product)
{
    hid_init();
    // Bits above 16 are masked off, so "1A2B3C" gives 0x2B3C.
    const auto vendorId = static_cast<unsigned short>(vendor.toUInt(nullptr, 16) & 0xFFFF);
    const auto productId = static_cast<unsigned short>(product.toUInt(nullptr, 16) & 0xFFFF);
    return hid_enumerate(vendorId, productId);
}

void release(hid_device_info* list)
{
    if (list)
        hid_free_enumeration(list);
}

bool present(const QString& vendor, const QString& product)
{
    hid_device_info* list = enumerate(vendor, product);
    release(list);
    return list != nullptr;
}

}  // namespace DevicePresence
