#pragma once

#include "Common/DataManager.h"
#include "SimBus.h"
#include "UsbManage/ImportStaging.h"
#include "UsbManage/USBManager.h"

#include <QString>

#include <memory>
#include <string>

// Simulated transmitters with a model store, attached through the link as the home page does.
namespace SimModels {

struct Layout
{
    int slotCount = 30;
    int modelSize = 0x800;
    int systemSize = 300;
    int filled = 30;  // slots 0..filled-1 hold a model named "Model <slot>"
};

inline std::string modelName(int slot)
{
    return "Model " + std::to_string(slot);
}

// A transmitter whose receiver is off (the model jobs refuse to run with one on).
inline std::shared_ptr<SimTransmitter> make(std::uint16_t productId, const Layout& layout = {})
{
    auto tx = std::make_shared<SimTransmitter>(productId);
    tx->receiver.linked = false;
    tx->modelStore.format(std::uint8_t(layout.slotCount), std::uint32_t(layout.modelSize),
                          std::uint32_t(layout.systemSize));
    tx->modelStore.infoResult2 = 0x00020001;
    tx->modelStore.infoResult4 = 0x00040003;
    for (int slot = 0; slot < layout.filled; ++slot)
        tx->modelStore.store(slot, modelName(slot), std::uint8_t(slot * 13 + 1));
    return tx;
}

// Plugs the transmitter in and opens the link to it.
inline void attach(const std::shared_ptr<SimTransmitter>& tx)
{
    SimBus::instance().plug(tx);
    USBManager::GetInstance()->iniHidDevice(
        "6B3D", QString("%1").arg(tx->productId, 4, 16, QChar('0')).toUpper());
    DataManager::GetInstance()->connectedPid = tx->productId;
}

inline std::shared_ptr<SimTransmitter> attachNew(std::uint16_t productId, const Layout& layout = {})
{
    auto tx = make(productId, layout);
    attach(tx);
    return tx;
}

// The commands of one number the transmitter received.
inline int countRequests(const SimTransmitter& tx, std::uint32_t command)
{
    int n = 0;
    for (const SimRequest& request : tx.requests)
        n += request.command == command;
    return n;
}

// Empties what the model jobs read and write in the store.
inline void clearModelState()
{
    ImportStaging::clear();
    DataManager* data = DataManager::GetInstance();
    data->deviceModels.clear();
    data->exportModels.clear();
    data->importSameType = true;
    data->modelSlotCount = 0;
    data->moduleInputs.clear();
    data->sendorContents.clear();
    data->sendorInfo.model.clear();
}

}  // namespace SimModels
