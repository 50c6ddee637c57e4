#pragma once

// Bytes written field by field, so that a test states a file's layout itself instead of
// trusting a writer that shares the reader's assumptions.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace autorun::test {

// Over any byte container with push_back and append, so that Qt's tests can write into a
// QByteArray as the others write into a std::string.
template<typename Container>
struct BasicByteWriter {
    Container bytes;

    BasicByteWriter& u8(uint32_t value)
    {
        bytes.push_back(static_cast<char>(value & 0xFF));
        return *this;
    }
    BasicByteWriter& le16(uint32_t value) { return u8(value).u8(value >> 8); }
    BasicByteWriter& le32(uint32_t value) { return le16(value & 0xFFFF).le16(value >> 16); }
    BasicByteWriter& be16(uint32_t value) { return u8(value >> 8).u8(value); }
    BasicByteWriter& be32(uint32_t value) { return be16(value >> 16).be16(value & 0xFFFF); }
    BasicByteWriter& text(std::string_view value)
    {
        bytes.append(value.data(), value.size());
        return *this;
    }
    BasicByteWriter& zeros(size_t count)
    {
        bytes.append(count, '\0');
        return *this;
    }
};

using ByteWriter = BasicByteWriter<std::string>;

inline std::string le16(uint32_t value) { return ByteWriter().le16(value).bytes; }
inline std::string le32(uint32_t value) { return ByteWriter().le32(value).bytes; }

}
