/*
 * Turns the bytes of a picture file into 32-bit pixels, or into the separate frames of an
 * animation. Still pictures go through the OLE picture object or the imaging component (WIC); GIF
 * frames come from WIC with their metadata, and each MNG image is decoded as a picture of its own.
 * Frames are returned uncomposed, and drawFrameOnto lays them over one another. Failure gives an
 * empty result rather than an exception from the checks here. The WIC paths need COM initialised
 * on the calling thread.
 */
#include "win32/toolkit/Win32PictureDecoders.h"

#include "pictures/formats/DecodeBudget.h"
#include "win32/toolkit/ComPointer.h"
#include "win32/toolkit/MngFrames.h"
#include "win32/toolkit/TopDownDib.h"

#include <ocidl.h>
#include <olectl.h>
#include <wincodec.h>
#include <windows.h>

#include <algorithm>
#include <cstring>

namespace autorun::win32 {

namespace {

// A stream over a copy of the bytes, as the decoders read them.
IStream* streamOver(std::string_view bytes)
{
    // CreateStreamOnHGlobal requires movable memory, hence the lock around the copy.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!memory)
        return nullptr;
    std::memcpy(GlobalLock(memory), bytes.data(), bytes.size());
    GlobalUnlock(memory);
    IStream* stream = nullptr;
    // TRUE hands the memory to the stream, which frees it on its last release. Only when no stream
    // was made is it still ours to free.
    if (FAILED(CreateStreamOnHGlobal(memory, TRUE, &stream))) {
        GlobalFree(memory);
        return nullptr;
    }
    // The caller owns this reference; the decoders put it straight into a ComPointer.
    return stream;
}

// The picture rendered on a 32-bit bitmap filled with one colour.
std::vector<uint32_t> renderOn(IPicture& picture, int width, int height, OLE_XSIZE_HIMETRIC w, OLE_YSIZE_HIMETRIC h, uint32_t background)
{
    // An empty vector tells the caller that the bitmap could not be made.
    HDC dc = CreateCompatibleDC(nullptr);
    std::vector<uint32_t> pixels;
    {
        // The inner scope ends the bitmap's life before the device context is deleted.
        const TopDownDib bitmap(dc, width, height);
        if (bitmap) {
            HGDIOBJ old = SelectObject(dc, bitmap.bitmap());
            const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
            std::fill_n(bitmap.pixels(), count, background);
            // The picture's own coordinates run bottom up.
            picture.Render(dc, 0, 0, width, height, 0, h, w, -h, nullptr);
            // GDI may batch its drawing, so it is flushed before the bitmap's memory is read
            // directly.
            GdiFlush();
            pixels.assign(bitmap.pixels(), bitmap.pixels() + count);
            SelectObject(dc, old);
        }
    }
    DeleteDC(dc);
    return pixels;
}

// A number the frame's metadata holds under the name; the fallback where it holds none.
unsigned metadataNumber(IWICMetadataQueryReader* reader, const wchar_t* name, unsigned fallback)
{
    // A null reader is allowed and gives the fallback, so callers need not check whether the
    // metadata was found.
    if (!reader)
        return fallback;
    PROPVARIANT value;
    PropVariantInit(&value);
    unsigned result = fallback;
    if (SUCCEEDED(reader->GetMetadataByName(name, &value))) {
        // The width of the stored number depends on the field, so three unsigned types are
        // accepted; a value of another type leaves the fallback.
        if (value.vt == VT_UI2)
            result = value.uiVal;
        else if (value.vt == VT_UI1)
            result = value.bVal;
        else if (value.vt == VT_UI4)
            result = value.ulVal;
    }
    PropVariantClear(&value);
    return result;
}

std::optional<std::vector<uint32_t>> framePixels(IWICImagingFactory& factory, IWICBitmapSource* frame, UINT width, UINT height)
{
    ComPointer<IWICFormatConverter> converter;
    // The bytes B, G, R, A read as a little-endian number give 0xAARRGGBB. This format is not
    // premultiplied, which suits the mixing in drawFrameOnto and the scaling done later when the
    // picture is drawn.
    if (FAILED(factory.CreateFormatConverter(converter.out()))
        || FAILED(converter->Initialize(frame, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
            WICBitmapPaletteTypeCustom)))
        return std::nullopt;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    if (FAILED(converter->CopyPixels(nullptr, width * 4, static_cast<UINT>(pixels.size() * 4), reinterpret_cast<BYTE*>(pixels.data()))))
        return std::nullopt;
    return pixels;
}

bool createFactory(ComPointer<IWICImagingFactory>& factory)
{
    return SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
        reinterpret_cast<void**>(factory.out())));
}

// The still pictures of the imaging component keep to the decode budget's sides.
constexpr UINT maximumSide = decodeBudget::maximumSide;

// Whether the frames after the first, which makes the still picture, stay inside the budget
// for frames with `morePixels` more.
bool withinFrameBudget(const DecodedAnimation& animation, uint64_t morePixels)
{
    // The sum starts with the frame about to be added and skips frame 0. With two frames of 1,000
    // pixels held and 1,000 more asked for, 2,000 pixels or 8,000 bytes are measured against the
    // limit.
    uint64_t pixels = morePixels;
    for (size_t i = 1; i < animation.frames.size(); ++i)
        pixels += animation.frames[i].pixels.size();
    return pixels * sizeof(uint32_t) <= decodeBudget::maximumFrameCacheBytes;
}

}

std::optional<DecodedPixels> decodeWithOle(std::string_view bytes)
{
    ComPointer<IStream> stream { streamOver(bytes) };
    if (!stream.p)
        return std::nullopt;
    ComPointer<IPicture> picture;
    if (FAILED(OleLoadPicture(stream.p, static_cast<LONG>(bytes.size()), FALSE, IID_IPicture, reinterpret_cast<void**>(picture.out()))))
        return std::nullopt;
    OLE_XSIZE_HIMETRIC w = 0;
    OLE_YSIZE_HIMETRIC h = 0;
    picture->get_Width(&w);
    picture->get_Height(&h);
    HDC screen = GetDC(nullptr);
    // OLE measures in hundredths of a millimetre, 2540 to the inch: a width of 2540 at 96 dots per
    // inch gives 96 pixels.
    const int width = MulDiv(w, GetDeviceCaps(screen, LOGPIXELSX), 2540);
    const int height = MulDiv(h, GetDeviceCaps(screen, LOGPIXELSY), 2540);
    ReleaseDC(nullptr, screen);
    if (width <= 0 || height <= 0)
        return std::nullopt;
    // Drawn once on black and once on white: a pixel that takes the background's colour both
    // times is one the picture left undrawn.
    const std::vector<uint32_t> onBlack = renderOn(*picture.p, width, height, w, h, 0x000000);
    const std::vector<uint32_t> onWhite = renderOn(*picture.p, width, height, w, h, 0xFFFFFF);
    // Either rendering may have failed; equal sizes also keep the indexing below in range.
    if (onBlack.empty() || onWhite.size() != onBlack.size())
        return std::nullopt;
    DecodedPixels decoded { width, height, std::vector<uint32_t>(onBlack.size()) };
    for (size_t i = 0; i < onBlack.size(); ++i) {
        // GDI does not keep the top byte meaningful, so only the colour is compared.
        const uint32_t black = onBlack[i] & 0xFFFFFF;
        const uint32_t white = onWhite[i] & 0xFFFFFF;
        // A pixel drawn black is black on both backgrounds and one drawn white is white on both,
        // so both stay opaque. Only black on black together with white on white means undrawn.
        decoded.pixels[i] = black == 0 && white == 0xFFFFFF ? 0 : (black | 0xFF000000u);
    }
    return decoded;
}

std::optional<DecodedPixels> decodeWithWic(std::string_view bytes, unsigned frameIndex)
{
    ComPointer<IWICImagingFactory> factory;
    ComPointer<IStream> stream { streamOver(bytes) };
    ComPointer<IWICBitmapDecoder> decoder;
    ComPointer<IWICBitmapFrameDecode> frame;
    // The tests run in order and stop at the first failure, so each call finds the object it
    // needs. A frame index past the last one fails in GetFrame.
    if (!createFactory(factory) || !stream.p
        || FAILED(factory->CreateDecoderFromStream(stream.p, nullptr, WICDecodeMetadataCacheOnDemand, decoder.out()))
        || FAILED(decoder->GetFrame(frameIndex, frame.out())))
        return std::nullopt;
    UINT width = 0, height = 0;
    frame->GetSize(&width, &height);
    // The size is checked before framePixels allocates a buffer for it.
    if (width == 0 || height == 0 || width > maximumSide || height > maximumSide)
        return std::nullopt;
    std::optional<std::vector<uint32_t>> pixels = framePixels(*factory.p, frame.p, width, height);
    if (!pixels)
        return std::nullopt;
    return DecodedPixels { static_cast<int>(width), static_cast<int>(height), std::move(*pixels) };
}

void drawFrameOnto(std::vector<uint32_t>& canvas, int width, int height, const DecodedFrame& frame)
{
    // Both loops start where the frame enters the canvas: with top at -3, rows 0 to 2 are skipped
    // and row 3 lands on canvas row 0.
    for (int y = std::max(0, -frame.top); y < frame.height && frame.top + y < height; ++y) {
        for (int x = std::max(0, -frame.left); x < frame.width && frame.left + x < width; ++x) {
            const uint32_t p = frame.pixels[static_cast<size_t>(y) * static_cast<size_t>(frame.width) + static_cast<size_t>(x)];
            uint32_t& under = canvas[static_cast<size_t>(frame.top + y) * static_cast<size_t>(width) + static_cast<size_t>(frame.left + x)];
            const uint32_t a = p >> 24;
            // Over a bare canvas pixel there is nothing to mix with, so the frame's pixel is
            // copied with its own alpha. A fully see-through one changes nothing.
            if (a == 255 || (under >> 24) == 0) {
                if (a != 0)
                    under = p;
                continue;
            }
            if (a == 0)
                continue;
            // Partly see-through over something drawn: mixed by the frame's alpha.
            const auto mix = [a](uint32_t top, uint32_t bottom) { return (top * a + bottom * (255 - a)) / 255; };
            // The mix comes out opaque. At alpha 128, a channel of 200 over 100 gives (200 * 128 +
            // 100 * 127) / 255 = 150.
            uint32_t mixed = 0xFF000000u;
            for (int shift = 0; shift < 24; shift += 8)
                mixed |= mix((p >> shift) & 0xFF, (under >> shift) & 0xFF) << shift;
            under = mixed;
        }
    }
}

std::optional<DecodedAnimation> decodeGifFrames(std::string_view bytes)
{
    ComPointer<IWICImagingFactory> factory;
    ComPointer<IStream> stream { streamOver(bytes) };
    ComPointer<IWICBitmapDecoder> decoder;
    UINT count = 0;
    if (!createFactory(factory) || !stream.p
        || FAILED(factory->CreateDecoderFromStream(stream.p, nullptr, WICDecodeMetadataCacheOnDemand, decoder.out()))
        || FAILED(decoder->GetFrameCount(&count)) || count < 1)
        return std::nullopt;
    ComPointer<IWICMetadataQueryReader> global;
    decoder->GetMetadataQueryReader(global.out());
    // The canvas is the logical screen, not the first frame, which may cover only part of it.
    // Where the metadata is not there, the fallback 0 leads to the refusal below.
    const UINT width = metadataNumber(global.p, L"/logscrdesc/Width", 0);
    const UINT height = metadataNumber(global.p, L"/logscrdesc/Height", 0);
    if (width == 0 || height == 0 || !decodeBudget::fits(width, height))
        return std::nullopt;
    DecodedAnimation animation { static_cast<int>(width), static_cast<int>(height), {} };
    for (UINT index = 0; index < count; ++index) {
        ComPointer<IWICBitmapFrameDecode> frame;
        // One frame that cannot be read gives up the whole result, including the frames already
        // decoded.
        if (FAILED(decoder->GetFrame(index, frame.out())))
            return std::nullopt;
        ComPointer<IWICMetadataQueryReader> metadata;
        frame->GetMetadataQueryReader(metadata.out());
        UINT frameWidth = 0, frameHeight = 0;
        frame->GetSize(&frameWidth, &frameHeight);
        // This comes before the budget sum and the allocation, so both work with a size already
        // accepted.
        if (!decodeBudget::fits(frameWidth, frameHeight))
            return std::nullopt;
        // Past the budget for frames the picture stays still.
        if (index > 0 && !withinFrameBudget(animation, static_cast<uint64_t>(frameWidth) * frameHeight)) {
            // The frames collected so far go too, as an animation cut off midway would loop
            // wrongly; one frame alone counts as a still picture.
            animation.frames.resize(1);
            break;
        }
        std::optional<std::vector<uint32_t>> pixels = framePixels(*factory.p, frame.p, frameWidth, frameHeight);
        if (!pixels)
            return std::nullopt;
        // The disposal: 2 clears the frame's rectangle afterwards, 3 puts back what was there
        // before it. The delay is in hundredths of a second; none or next to none is shown
        // as a tenth, as browsers do.
        const unsigned disposal = metadataNumber(metadata.p, L"/grctlext/Disposal", 0);
        // Without a delay field the fallback 10 gives 100 ms. A stored 0 or 1 gives 100 ms as
        // well, while 2 gives 20 ms and 5 gives 50 ms.
        const unsigned delay = metadataNumber(metadata.p, L"/grctlext/Delay", 10);
        // A missing offset places the frame at the canvas's top left corner. Disposal values other
        // than 2 and 3 keep the frame in place.
        animation.frames.push_back({ static_cast<int>(metadataNumber(metadata.p, L"/imgdesc/Left", 0)),
            static_cast<int>(metadataNumber(metadata.p, L"/imgdesc/Top", 0)), static_cast<int>(frameWidth),
            static_cast<int>(frameHeight), std::move(*pixels), delay <= 1 ? 100 : static_cast<int>(delay) * 10,
            disposal == 2 ? Disposal::Clear : disposal == 3 ? Disposal::Restore : Disposal::Keep, false });
    }
    return animation;
}

std::optional<DecodedAnimation> decodeMngFrames(std::string_view bytes)
{
    const std::optional<MngLayout> layout = mngLayout(bytes);
    if (!layout)
        return std::nullopt;
    DecodedAnimation animation { layout->width, layout->height, {} };
    for (const MngImage& image : layout->images) {
        std::optional<DecodedPixels> decoded = decodeWithWic(image.png);
        if (!decoded)
            return std::nullopt;
        // This can hold only for the first image: once it has given the canvas its size, later
        // images are placed on that canvas whatever their own size.
        if (animation.width <= 0 || animation.height <= 0) {
            animation.width = decoded->width;
            animation.height = decoded->height;
        }
        // The check sits inside the loop because the canvas size may be known only after the first
        // image is decoded.
        if (!decodeBudget::fits(static_cast<uint64_t>(animation.width), static_cast<uint64_t>(animation.height)))
            return std::nullopt;
        // Here the image is already decoded when the budget is asked, so its real pixel count is
        // used; the first image is exempt.
        if (!animation.frames.empty() && !withinFrameBudget(animation, decoded->pixels.size())) {
            animation.frames.resize(1);
            break;
        }
        // MNG frames are kept when the next one comes; clearing is asked for by the following
        // image instead, through clearsFirst, which bares the canvas before that image is drawn.
        animation.frames.push_back({ image.left, image.top, decoded->width, decoded->height, std::move(decoded->pixels),
            image.delay, Disposal::Keep, image.clearsFirst });
    }
    return animation;
}

}
