#include "pictures/PcxDecoder.h"

#include "platform/LazyLibraries.h"
#include "platform/SharedLibrary.h"

#include <SDL_image.h>

#include <cstring>
#include <memory>

namespace autorun {

namespace {

// SDL2_image and the SDL2 it needs, opened by the first PCX picture (see LazyLibraries.h).
struct PcxLibrary {
    decltype(&SDL_RWFromConstMem) RWFromConstMem;
    decltype(&SDL_RWclose) RWclose;
    decltype(&SDL_ConvertSurfaceFormat) ConvertSurfaceFormat;
    decltype(&SDL_FreeSurface) FreeSurface;
    decltype(&SDL_LockSurface) LockSurface;
    decltype(&SDL_UnlockSurface) UnlockSurface;
    decltype(&IMG_isPCX) isPCX;
    decltype(&IMG_LoadPCX_RW) LoadPCX_RW;
    std::string error;
};

PcxLibrary load()
{
    static platform::SharedLibrary sdl(platform::Sdl2Library);
    static platform::SharedLibrary image(platform::Sdl2ImageLibrary);
    PcxLibrary c {};
    sdl.bind(c.RWFromConstMem, "SDL_RWFromConstMem");
    sdl.bind(c.RWclose, "SDL_RWclose");
    sdl.bind(c.ConvertSurfaceFormat, "SDL_ConvertSurfaceFormat");
    sdl.bind(c.FreeSurface, "SDL_FreeSurface");
    sdl.bind(c.LockSurface, "SDL_LockSurface");
    sdl.bind(c.UnlockSurface, "SDL_UnlockSurface");
    image.bind(c.isPCX, "IMG_isPCX");
    image.bind(c.LoadPCX_RW, "IMG_LoadPCX_RW");
    c.error = !sdl.isComplete() ? sdl.error() : image.error();
    return c;
}

const PcxLibrary& library()
{
    static const PcxLibrary loaded = load();
    return loaded;
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { library().FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

}

const std::string& pcxDecoderProblem()
{
    return library().error;
}

QImage decodePcx(const QByteArray& data)
{
    // The header alone is 128 bytes; SDL2_image reads past shorter input unchecked in some
    // versions, so such data is refused before it gets there.
    if (data.size() < 128 || !pcxDecoderProblem().empty())
        return {};
    const PcxLibrary& sdl = library();
    // The window in the header sets the size SDL2_image allocates before it reads a pixel;
    // a damaged header must not claim gigabytes.
    const auto word = [&](int at) { return static_cast<unsigned char>(data[at]) | (static_cast<unsigned char>(data[at + 1]) << 8); };
    const long width = static_cast<long>(word(8)) - word(4) + 1;
    const long height = static_cast<long>(word(10)) - word(6) + 1;
    constexpr long maximumSide = 16384;
    constexpr long maximumPixels = 64L * 1024 * 1024;
    if (width <= 0 || height <= 0 || width > maximumSide || height > maximumSide || width * height > maximumPixels)
        return {};
    SDL_RWops* stream = sdl.RWFromConstMem(data.constData(), static_cast<int>(data.size()));
    if (!stream)
        return {};
    const bool isPcx = sdl.isPCX(stream) != 0;
    Surface decoded(isPcx ? sdl.LoadPCX_RW(stream) : nullptr);
    sdl.RWclose(stream);
    if (!decoded)
        return {};
    // SDL's ARGB8888 is the 32-bit value 0xAARRGGBB in native byte order, as is Qt's ARGB32.
    Surface converted(sdl.ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!converted)
        return {};
    QImage image(converted->w, converted->h, QImage::Format_ARGB32);
    if (image.isNull())
        return {};
    if (SDL_MUSTLOCK(converted.get()))
        sdl.LockSurface(converted.get());
    const auto* pixels = static_cast<const unsigned char*>(converted->pixels);
    const size_t rowBytes = static_cast<size_t>(converted->w) * 4;
    for (int y = 0; y < converted->h; ++y)
        std::memcpy(image.scanLine(y), pixels + static_cast<size_t>(y) * static_cast<size_t>(converted->pitch), rowBytes);
    if (SDL_MUSTLOCK(converted.get()))
        sdl.UnlockSurface(converted.get());
    // PCX has no transparency: the converted alpha is opaque, and a plain RGB image tells the
    // painter so.
    return image.convertToFormat(QImage::Format_RGB32);
}

}
