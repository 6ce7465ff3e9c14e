#pragma once

#include <cstdint>

// Little-endian words as the report protocol carries them.
namespace SimBytes {

inline void putWord(std::uint8_t* at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = std::uint8_t(value >> (8 * i));
}

inline std::uint32_t getWord(const std::uint8_t* at)
{
    return std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16
        | std::uint32_t(at[3]) << 24;
}

}  // namespace SimBytes
