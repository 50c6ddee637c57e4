#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace autorun {

// SHA-256 (FIPS 180-4), fed in pieces. Our own, so that the Windows player checks its medium
// without a library.
class Sha256 {
public:
    using Digest = std::array<uint8_t, 32>;

    void update(std::string_view bytes);
    // The digest of everything fed; the object is spent afterwards.
    Digest finish();

    // The digest as 64 lower-case hexadecimal digits, as sha256sum(1) writes it.
    static std::string hex(const Digest& digest);
    static std::string hexOf(std::string_view bytes);

private:
    void compress(const uint8_t* block);

    std::array<uint32_t, 8> m_state { 0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab,
        0x5be0cd19 };
    std::array<uint8_t, 64> m_block {};
    size_t m_blockSize { 0 };
    uint64_t m_length { 0 };
};

}
