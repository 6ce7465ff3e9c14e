#pragma once

#include <QtEndian>

#include <cstdint>

// The data of a CmdModelInfo read reply. Bytes 13..15 and 20..255 are not read.
struct ModelStorageInfo
{
    std::uint8_t opaque[4] = {0, 0, 0, 0};  // copied unchanged into a model file
    std::uint32_t storageSize = 0;
    std::uint32_t systemSize = 0;
    std::uint8_t slotCount = 0;
    std::uint32_t modelSize = 0;

    // `data` holds the 256 reply bytes.
    static ModelStorageInfo fromData(const unsigned char* data)
    {
        auto word = [data](int at) { return qFromLittleEndian<std::uint32_t>(data + at); };
        ModelStorageInfo info;
        for (int i = 0; i < 4; ++i)
            info.opaque[i] = data[i];
        info.storageSize = word(4);
        info.systemSize = word(8);
        info.slotCount = data[12];
        info.modelSize = word(16);
        return info;
    }
};
