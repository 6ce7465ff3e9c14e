/*
 * Simulates plugging a transmitter into the device layer. attach plugs a SimTransmitter into the
 * simulated bus and opens the HID device by the row's vid and pid. It then publishes the device as
 * the home page would and runs the identification thread to completion. detachAll closes the USB
 * manager and unplugs everything.
 */
#include "support/DeviceAttach.h"

#include "UsbManage/GetDeviceInfoThread.h"
#include "UsbManage/TransmitterTable.h"
#include "UsbManage/USBManager.h"

namespace DeviceAttach {

void attach(const std::shared_ptr<SimTransmitter>& tx, const SendorContent& row)
{
    SimBus::instance().plug(tx);
    // If the table yields no row, value(0) gives a default-constructed DeviceRow.
    const DeviceRow device = TransmitterTable::rows({row}).value(0);
    USBManager::GetInstance()->iniHidDevice(device.vid, device.pid);
    // What the home page publishes when it finds the transmitter.
    TransmitterTable::publish(*DataManager::GetInstance(), device);
    // start followed by wait blocks until identification finishes, so attach returns with the
    // device already identified.
    GetDeviceInfoThread identification(true);
    identification.start();
    identification.wait();
}

void detachAll()
{
    // The USB manager is closed before the simulated devices are unplugged.
    USBManager::GetInstance()->onFunctionClose();
    SimBus::instance().unplugAll();
}

}  // namespace DeviceAttach
