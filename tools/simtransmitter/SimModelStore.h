#pragma once

#include <array>
#include <cstdint>
#include <vector>

class SimTransmitter;

// The transmitter's model memory: storage layout, system block, model slots with their 20-byte
// names, and the display order. The commands that read and write it are installed by
// installModelStoreHandlers (SimModelStore.cpp).
struct SimModelStore
{
    std::uint8_t infoOpaque[4] = {0x01, 0x00, 0x00, 0x00};
    std::uint32_t storageSize = 0;
    std::uint32_t systemSize = 0;
    std::uint8_t slotCount = 0;
    std::uint32_t modelSize = 0;
    std::uint32_t infoResult2 = 0;
    std::uint32_t infoResult4 = 0;
    std::vector<std::uint8_t> systemBlock;
    std::vector<std::vector<std::uint8_t>> models;            // one per slot
    std::vector<std::array<std::uint8_t, 20>> names;          // one per slot, NUL-filled
    std::vector<std::uint8_t> order;                          // one byte per display position
};

// Registers the handlers of the model-store commands on `device`.
void installModelStoreHandlers(SimTransmitter& device);
