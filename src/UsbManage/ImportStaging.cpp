/*
 * present() tests only the staged path. clear() empties every staged field and zeroes the numbers
 * and the size bytes in place, so present() is false after it.
 */
#include "UsbManage/ImportStaging.h"

#include "Common/DataManager.h"

namespace ImportStaging {

bool present()
{
    return !DataManager::GetInstance()->importFilePath.isEmpty();
}

void clear()
{
    DataManager* data = DataManager::GetInstance();
    data->importFilePath.clear();
    data->importNames.clear();
    data->importModelData.clear();
    data->importSystemData.clear();
    data->importModelSize = 0;
    data->importProductId = 0;
    data->importInfoResult2 = 0;
    data->importInfoResult4 = 0;
    for (char& byte : data->importModelSizeBytes)
        byte = 0;
    data->importSlotMap.clear();
    data->importModelNames.clear();
}

}  // namespace ImportStaging
