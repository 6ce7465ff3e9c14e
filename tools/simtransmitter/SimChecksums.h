#pragma once

#include <cstddef>
#include <cstdint>

// The transmitter's own checksums, computed bit by bit from its memory (the program uses table
// forms; two independent ways of computing them keep each other honest).
namespace SimChecksums {

// Polynomial 0x1021, start 0xFFFF, no reflection, no final XOR.
inline std::uint16_t crc16(const std::uint8_t* bytes, std::size_t count)
{
    std::uint16_t crc = 0xFFFF;
    for (std::size_t i = 0; i < count; ++i) {
        crc ^= std::uint16_t(bytes[i]) << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? std::uint16_t((crc << 1) ^ 0x1021) : std::uint16_t(crc << 1);
    }
    return crc;
}

// Reflected 0xEDB88320; the register starts at start XOR 0xFFFFFFFF and ends XORed again.
inline std::uint32_t crc32(std::uint32_t start, const std::uint8_t* bytes, std::size_t count)
{
    std::uint32_t reg = start ^ 0xFFFFFFFFu;
    for (std::size_t i = 0; i < count; ++i) {
        reg ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            reg = (reg & 1) ? (reg >> 1) ^ 0xEDB88320u : reg >> 1;
    }
    return reg ^ 0xFFFFFFFFu;
}

}  // namespace SimChecksums
