#pragma once

// Bytes written field by field, so that a test states a file's layout itself instead of
// trusting a writer that shares the reader's assumptions.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace autorun::test {

struct ByteWriter {
    std::string bytes;

    ByteWriter& u8(uint32_t value)
    {
        bytes += static_cast<char>(value & 0xFF);
        return *this;
    }
    ByteWriter& le16(uint32_t value) { return u8(value).u8(value >> 8); }
    ByteWriter& le32(uint32_t value) { return le16(value & 0xFFFF).le16(value >> 16); }
    ByteWriter& be16(uint32_t value) { return u8(value >> 8).u8(value); }
    ByteWriter& be32(uint32_t value) { return be16(value >> 16).be16(value & 0xFFFF); }
    ByteWriter& text(std::string_view value)
    {
        bytes += value;
        return *this;
    }
    ByteWriter& zeros(size_t count)
    {
        bytes.append(count, '\0');
        return *this;
    }
};

inline std::string le16(uint32_t value) { return ByteWriter().le16(value).bytes; }
inline std::string le32(uint32_t value) { return ByteWriter().le32(value).bytes; }

}
