/*
 * Builds DeviceRows from the configured transmitter list, matches them against attached HID
 * devices of VendorId, and copies a matched row with its file lists into DataManager. anyPresent
 * enumerates once and releases the list itself.
 */
#include "UsbManage/TransmitterTable.h"

#include "Common/DataManager.h"
#include "UsbManage/DevicePresence.h"

#include <hidapi.h>

QList<DeviceRow> TransmitterTable::rows(const QList<SendorContent>& contents)
{
    QList<DeviceRow> table;
    for (const SendorContent& entry : contents) {
        QString pid = entry.productId;
        // Backquotes are stripped before the id is read as hex, so "`1A2B" becomes 0x1A2B; an id
        // that fails to parse or reads as 0 gives no row.
        pid.remove('`');
        bool ok = false;
        const quint16 product = quint16(pid.toUInt(&ok, 16));
        if (!ok || product == 0)
            continue;
        table.append({entry.model, VendorId, pid, entry.fileFlag, entry.exportFlag,
                      entry.importFlag, entry.progressFlag, entry.deviceKind});
    }
    return table;
}

bool TransmitterTable::present(const DeviceRow& row)
{
    return DevicePresence::present(row.vid, row.pid);
}

hid_device_info* TransmitterTable::enumerateMaker()
{
    return DevicePresence::enumerate(VendorId, QStringLiteral("0"));  // product 0: any product
}

int TransmitterTable::firstAttached(const QList<DeviceRow>& rows, const hid_device_info* attached)
{
    // Rows are searched in table order, so when several listed devices are attached the earliest
    // row wins.
    for (int i = 0; i < rows.size(); ++i) {
        const quint16 vendor = rows.at(i).vendorId();
        const quint16 product = rows.at(i).productId();
        for (const hid_device_info* device = attached; device; device = device->next)
            if (device->vendor_id == vendor && device->product_id == product)
                return i;
    }
    return -1;
}

bool TransmitterTable::anyPresent(const QList<DeviceRow>& rows)
{
    hid_device_info* attached = enumerateMaker();
    const bool found = firstAttached(rows, attached) >= 0;
    DevicePresence::release(attached);
    return found;
}

void TransmitterTable::publish(DataManager& store, const DeviceRow& row)
{
    store.connectedPid = row.productId();
    SendorInfo& info = store.sendorInfo;
    info.model = row.model;
    info.deviceKind = row.deviceKind;
    info.progressFlag = row.progressFlag;
    info.firmwareFiles.clear();
    // Each entry with the row's model name overwrites the lists, so the last match wins. Only
    // firmwareFiles is cleared beforehand; without a match the other lists keep their earlier
    // values.
    for (const SendorDate& entry : store.sendorDates) {
        if (entry.name != row.model)
            continue;
        info.manualFiles = entry.manualFiles;
        info.helpFiles = entry.helpFiles;
        info.firmwareFiles = entry.firmwareFiles;
        info.flashFiles = entry.flashFiles;
    }
}
