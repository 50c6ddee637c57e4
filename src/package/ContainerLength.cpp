#include "package/ContainerLength.h"

#include "core/Exception.h"
#include "package/ExtractPackage.h"

#include <string>

namespace autorun {

namespace {

constexpr uint64_t HeaderSize = 136;
constexpr size_t SizeOffset = 132;

uint32_t readUint32(std::string_view bytes, size_t offset)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + offset);
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}

std::optional<uint64_t> containerLength(std::string_view package)
{
    if (package.size() < 4)
        return std::nullopt;
    const auto count = static_cast<int32_t>(readUint32(package, 0));
    if (count < 0)
        return std::nullopt;
    uint64_t length = 4 + HeaderSize * static_cast<uint64_t>(count);
    if (length > package.size())
        return std::nullopt;
    for (int32_t i = 0; i < count; ++i) {
        length += readUint32(package, 4 + HeaderSize * i + SizeOffset);
        if (length > package.size())
            return std::nullopt;
    }
    return length;
}

bool carriesMenuPackage(const std::string& executablePath)
{
    try {
        std::string package;
        return ExtractPackage(executablePath, package) && containerLength(package) == package.size();
    } catch (const Exception&) {
        return true;
    }
}

}
