#pragma once

#include "Common/ServerRecords.h"

#include <QList>
#include <QString>

class DataManager;
struct hid_device_info;

// One row of the transmitter product table as the device detection looks for it.
struct DeviceRow
{
    QString model;
    QString vid;
    QString pid;
    QString fileFlag;
    QString exportFlag;
    QString importFlag;
    QString progressFlag;
    QString deviceKind;

    quint16 vendorId() const { return quint16(vid.toUInt(nullptr, 16)); }
    quint16 productId() const { return quint16(pid.toUInt(nullptr, 16)); }
};

// Finding the transmitters of the product table on the USB bus.
namespace TransmitterTable {

// Every transmitter of the maker has the vendor ID 6B3D.
inline const QString VendorId = QStringLiteral("6B3D");

// One row per table entry, in order, product IDs without their backquotes (taken as 16-bit IDs).
// A row whose product ID does not read as a hexadecimal number, or reads as 0, is left out:
// enumerating product 0 would match every transmitter of the maker and take it for that row's
// model.
QList<DeviceRow> rows(const QList<SendorContent>& contents);

bool present(const DeviceRow& row);
// Every device of the maker on the bus (released with DevicePresence::release), or null: one
// look at the bus answers for every row, where a look per row would cost the idle polls a bus
// scan for each.
hid_device_info* enumerateMaker();
// The first row, in table order, whose product is in the bus list; -1 when none is.
int firstAttached(const QList<DeviceRow>& rows, const hid_device_info* attached);
bool anyPresent(const QList<DeviceRow>& rows);

// What a detection tells the other pages: the product ID, the row's model, kind and progress
// flag, and the model's file lists from the firmware catalogue (the last entry of the model's
// name wins; the firmware list is empty without one).
void publish(DataManager& store, const DeviceRow& row);

} // namespace TransmitterTable
