/*
 * Loads pictures and glyphs through the toolkit and remembers them by weak pointer, so that the
 * objects showing a picture own it and the library keeps none alive. The public loads differ only
 * in the decode step they pass to the common lookup, which searches for a live picture first, then
 * decodes, checks the bound and records the result. Separately, nested starts are counted to set
 * and clear the toolkit's decoding allowance.
 */
#include "model/PictureLibrary.h"

#include "core/Exception.h"
#include "core/MenuFiles.h"
#include "core/NativePath.h"
#include "toolkit/Toolkit.h"

#include <filesystem>
#include <system_error>

namespace autorun {

namespace {

using Loaded = std::optional<std::shared_ptr<const PictureData>>;

struct FileVersion {
    std::string path;
    uint64_t size;
    int64_t modified;
};

// The file a menu path names now, if it is a regular file whose size and time can be read.
std::optional<FileVersion> versionOf(std::string_view menuPath)
{
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(filesystemPath(toNativePath(menuPath)), error);
    if (error || !std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    // The file can vanish between these calls, so each reports through the error code. A failure
    // costs only the sharing: the decode is still tried.
    const uintmax_t size = std::filesystem::file_size(path, error);
    if (error)
        return std::nullopt;
    const auto modified = std::filesystem::last_write_time(path, error);
    if (error)
        return std::nullopt;
    return FileVersion { nativePathOf(path), static_cast<uint64_t>(size), static_cast<int64_t>(modified.time_since_epoch().count()) };
}

}

template<typename Decode>
std::shared_ptr<const PictureData> PictureLibrary::shared(Use use, std::string_view menuPath, const PictureData* replacing, Decode&& decode)
{
    // Dropping dead entries at every load keeps the map from growing with each file ever shown.
    std::erase_if(m_entries, [](const auto& entry) { return entry.second.picture.expired(); });
    const std::optional<FileVersion> version = versionOf(menuPath);
    // A known version has serial 0, while an unknown one takes the next serial, from 1 up. Its key
    // therefore matches no earlier entry, yet the picture still counts towards the bound.
    Key key = version ? Key { use, version->path, version->size, version->modified, 0 } : Key { use, {}, 0, 0, ++m_serial };
    if (version) {
        if (const auto found = m_entries.find(key); found != m_entries.end()) {
            if (auto held = found->second.picture.lock())
                return held;
        }
    }
    std::shared_ptr<const PictureData> picture = decode();
    if (!picture)
        return picture;
    const uint64_t bytes = picture->pixelBytes();
    // The size is known only after decoding. Reaching the bound exactly is allowed: with a bound
    // of 512 MiB and 500 held, 40 of them by the picture being replaced, a new one of 52 passes as
    // 460 + 52.
    if (heldBytesBesides(replacing) + bytes > m_bound)
        raise("Out of memory");
    m_entries[std::move(key)] = Entry { picture, bytes };
    return picture;
}

uint64_t PictureLibrary::heldBytesBesides(const PictureData* replacing)
{
    uint64_t held = 0;
    for (const auto& [key, entry] : m_entries) {
        // The lock keeps the picture alive while its address is compared.
        const auto picture = entry.picture.lock();
        if (picture && picture.get() != replacing)
            held += entry.bytes;
    }
    return held;
}

uint64_t PictureLibrary::heldBytes() const
{
    uint64_t held = 0;
    for (const auto& [key, entry] : m_entries) {
        if (!entry.picture.expired())
            held += entry.bytes;
    }
    return held;
}

std::shared_ptr<const PictureData> PictureLibrary::load(std::string_view menuPath, const PictureData* replacing)
{
    return shared(Use::Picture, menuPath, replacing, [&] { return m_toolkit.loadPicture(menuPath); });
}

std::shared_ptr<const PictureData> PictureLibrary::loadIfExists(std::string_view menuPath, const PictureData* replacing)
{
    return shared(Use::Picture, menuPath, replacing, [&] { return m_toolkit.loadPictureIfExists(menuPath); });
}

std::optional<std::shared_ptr<const PictureData>> PictureLibrary::loadGlyph(std::string_view menuPath, const PictureData* replacing)
{
    // Nothing for a missing file, null for an extension the glyphs do not know; neither is kept.
    Loaded loaded;
    // The common lookup gives null for both failures, so the toolkit's own answer is kept aside to
    // tell them apart. For a glyph already held the decode never runs and that answer stays empty,
    // which is why the glyph is tested first.
    std::shared_ptr<const PictureData> glyph = shared(Use::Glyph, menuPath, replacing, [&] {
        loaded = m_toolkit.loadGlyph(menuPath);
        return loaded ? *loaded : nullptr;
    });
    if (glyph)
        return glyph;
    return loaded;
}

PictureLibrary::Start::Start(PictureLibrary& library) : m_library(library)
{
    // Only the outermost start sets the allowance; a nested one must not renew it.
    if (m_library.m_startDepth++ == 0)
        m_library.m_toolkit.setIsolatedDecodeAllowance(startAllowance);
}

PictureLibrary::Start::~Start()
{
    if (--m_library.m_startDepth == 0)
        m_library.m_toolkit.setIsolatedDecodeAllowance(std::nullopt);
}

}
