#pragma once

#include <QString>

struct hid_device_info;

// Looks for attached HID devices by vendor and product ID given as hexadecimal text (as the
// product tables hold them). A text that does not read as hexadecimal gives 0, which the
// enumeration takes as "any product of the vendor".
namespace DevicePresence {

// The enumeration list, or null when nothing is attached; release it with release().
hid_device_info* enumerate(const QString& vendor, const QString& product);
void release(hid_device_info* list);
// Whether at least one such device is attached now.
bool present(const QString& vendor, const QString& product);

}  // namespace DevicePresence
