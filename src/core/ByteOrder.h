#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace autorun {

// An unsigned integer of `width` bytes (1 to 4) stored least significant byte first, as the
// package format, the picture formats and the metafiles store them. The caller has made sure
// the bytes are there.
constexpr uint32_t littleEndian(std::string_view bytes, size_t at, size_t width = 4)
{
    uint32_t value = 0;
    for (size_t i = width; i-- > 0;)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

}
