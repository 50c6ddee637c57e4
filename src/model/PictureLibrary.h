#pragma once

#include "toolkit/PictureData.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace autorun {

class Toolkit;

// The pictures and glyphs the window's objects hold, decoded by the toolkit's loader.
//
// Objects that show one file share one decoded picture: the same path (made absolute, as a
// relative one follows the current directory), naming a file of the same size and
// modification time as when it was decoded; a file changed since is decoded anew. Together
// the pictures held at once stay below a bound, so that a menu of many large pictures cannot
// take the machine's memory. And a menu's start (until its window shows, or a switch to
// another menu) gives the decoders that run in a child process one allowance of time in all,
// so that pictures that each stay within their own limit cannot together keep the window
// away.
class PictureLibrary {
public:
    // The pictures held at once may take this much as their toolkit counts them
    // (PictureData::pixelBytes: four bytes a pixel); a picture held by several objects
    // counts once.
    static constexpr uint64_t maximumHeldBytes = uint64_t { 512 } << 20;

    explicit PictureLibrary(Toolkit& toolkit, uint64_t bound = maximumHeldBytes) : m_toolkit(toolkit), m_bound(bound) { }
    PictureLibrary(const PictureLibrary&) = delete;
    PictureLibrary& operator=(const PictureLibrary&) = delete;
    // The time a menu's start gives its isolated decoders in all.
    static constexpr std::chrono::milliseconds startAllowance { 5000 };

    // As the toolkit's loadPicture, loadPictureIfExists and loadGlyph, with their errors.
    // `replacing` is the picture the caller is about to let go of, which counts no more. A
    // picture that would take the held pictures past the bound raises "Out of memory".
    std::shared_ptr<const PictureData> load(std::string_view menuPath, const PictureData* replacing);
    std::shared_ptr<const PictureData> loadIfExists(std::string_view menuPath, const PictureData* replacing);
    std::optional<std::shared_ptr<const PictureData>> loadGlyph(std::string_view menuPath, const PictureData* replacing);

    // What the pictures held now count.
    uint64_t heldBytes() const;

    // A menu's start, while it lives; starts inside it (a switch from the start script)
    // share its allowance.
    class Start {
    public:
        explicit Start(PictureLibrary& library);
        ~Start();
        Start(const Start&) = delete;
        Start& operator=(const Start&) = delete;

    private:
        PictureLibrary& m_library;
    };

private:
    enum class Use { Picture, Glyph };

    // A file as it was when decoded; `serial` tells apart pictures that share nothing (a
    // file whose size or time cannot be read).
    struct Key {
        Use use;
        std::string path;
        uint64_t size;
        int64_t modified;
        uint64_t serial;
        auto operator<=>(const Key&) const = default;
    };
    struct Entry {
        std::weak_ptr<const PictureData> picture;
        uint64_t bytes;
    };

    template<typename Decode>
    std::shared_ptr<const PictureData> shared(Use use, std::string_view menuPath, const PictureData* replacing, Decode&& decode);
    uint64_t heldBytesBesides(const PictureData* replacing);

    Toolkit& m_toolkit;
    uint64_t m_bound;
    std::map<Key, Entry> m_entries;
    uint64_t m_serial { 0 };
    int m_startDepth { 0 };
};

}
