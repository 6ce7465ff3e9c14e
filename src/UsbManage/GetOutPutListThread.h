#pragma once

#include "UsbManage/DeviceJobThread.h"

// Reads the transmitter's model list: storage size, every slot's name and the display order,
// into DataManager::deviceModels and DataManager::modelSlotCount.
class GetOutPutListThread : public DeviceJobThread
{
    Q_OBJECT
public:
    GetOutPutListThread();

protected:
    void run() override;
};
