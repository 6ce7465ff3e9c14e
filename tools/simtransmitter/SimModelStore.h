#pragma once

#include <array>
#include <cstdint>
#include <string>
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

    // Import in progress: the layout the host announced, and the slots written since.
    bool importAnnounced = false;
    std::uint32_t announcedProductId = 0;
    std::uint32_t announcedModelSize = 0;
    std::vector<int> writtenSlots;
    int commits = 0;

    // An empty storage of `slots` slots: zeroed models, empty names, every display
    // position empty. The storage size leaves exactly room for the slots.
    void format(std::uint8_t slots, std::uint32_t modelBytes, std::uint32_t systemBytes);
    // Puts a model into a slot: its bytes derived from `seed`, its name, and a display position
    // (the first empty one) when it has none.
    void store(int slot, const std::string& name, std::uint8_t seed);
    // The name of a slot without its NUL fill.
    std::string nameOf(int slot) const;
    // Whether a display position shows the slot.
    bool shown(int slot) const;
};

// Registers the handlers of the model-store commands on `device`.
void installModelStoreHandlers(SimTransmitter& device);
