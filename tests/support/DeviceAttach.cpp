#include "support/DeviceAttach.h"

#include "UsbManage/GetDeviceInfoThread.h"
#include "UsbManage/USBManager.h"

namespace DeviceAttach {

void attach(const std::shared_ptr<SimTransmitter>& tx, const SendorContent& row)
{
    SimBus::instance().plug(tx);
    USBManager::GetInstance()->iniHidDevice("6B3D", QString(row.productId).remove('`'));
    DataManager* data = DataManager::GetInstance();
    data->connectedPid = tx->productId;
    SendorInfo& info = data->sendorInfo;
    info.model = row.model;
    info.deviceKind = row.deviceKind;
    info.progressFlag = row.progressFlag;
    info.firmwareFiles.clear();
    for (const SendorDate& entry : qAsConst(data->sendorDates)) {
        if (entry.name != row.model)
            continue;
        info.manualFiles = entry.manualFiles;
        info.helpFiles = entry.helpFiles;
        info.firmwareFiles = entry.firmwareFiles;
        info.flashFiles = entry.flashFiles;
    }
    GetDeviceInfoThread identification(true);
    identification.start();
    identification.wait();
}

void detachAll()
{
    USBManager::GetInstance()->onFunctionClose();
    SimBus::instance().unplugAll();
}

}  // namespace DeviceAttach
