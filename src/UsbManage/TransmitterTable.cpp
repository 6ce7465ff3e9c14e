#include "UsbManage/TransmitterTable.h"

#include "Common/DataManager.h"
#include "UsbManage/DevicePresence.h"

QList<DeviceRow> TransmitterTable::rows(const QList<SendorContent>& contents)
{
    QList<DeviceRow> table;
    for (const SendorContent& entry : contents) {
        QString pid = entry.productId;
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

hid_device_info* TransmitterTable::enumerate(const DeviceRow& row)
{
    return DevicePresence::enumerate(row.vid, row.pid);
}

bool TransmitterTable::present(const DeviceRow& row)
{
    return DevicePresence::present(row.vid, row.pid);
}

bool TransmitterTable::anyPresent(const QList<DeviceRow>& rows)
{
    for (const DeviceRow& row : rows)
        if (present(row))
            return true;
    return false;
}

void TransmitterTable::publish(DataManager& store, const DeviceRow& row)
{
    store.connectedPid = row.productId();
    SendorInfo& info = store.sendorInfo;
    info.model = row.model;
    info.deviceKind = row.deviceKind;
    info.progressFlag = row.progressFlag;
    info.firmwareFiles.clear();
    for (const SendorDate& entry : store.sendorDates) {
        if (entry.name != row.model)
            continue;
        info.manualFiles = entry.manualFiles;
        info.helpFiles = entry.helpFiles;
        info.firmwareFiles = entry.firmwareFiles;
        info.flashFiles = entry.flashFiles;
    }
}
