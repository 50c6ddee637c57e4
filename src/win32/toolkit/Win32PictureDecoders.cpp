#include "win32/toolkit/Win32PictureDecoders.h"

#include <ocidl.h>
#include <olectl.h>
#include <wincodec.h>
#include <windows.h>

#include <cstring>

namespace autorun::win32 {

namespace {

// Releases a COM interface at the end of its scope.
template<class T>
struct Com {
    T* p { nullptr };
    ~Com()
    {
        if (p)
            p->Release();
    }
    T** out() { return &p; }
    T* operator->() const { return p; }
};

// A stream over a copy of the bytes, as the decoders read them.
IStream* streamOver(std::string_view bytes)
{
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!memory)
        return nullptr;
    std::memcpy(GlobalLock(memory), bytes.data(), bytes.size());
    GlobalUnlock(memory);
    IStream* stream = nullptr;
    if (FAILED(CreateStreamOnHGlobal(memory, TRUE, &stream))) {
        GlobalFree(memory);
        return nullptr;
    }
    return stream;
}

// The picture rendered on a 32-bit bitmap filled with one colour.
std::vector<uint32_t> renderOn(IPicture& picture, int width, int height, OLE_XSIZE_HIMETRIC w, OLE_YSIZE_HIMETRIC h, uint32_t background)
{
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    std::vector<uint32_t> pixels;
    if (bitmap) {
        HGDIOBJ old = SelectObject(dc, bitmap);
        const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
        std::fill_n(static_cast<uint32_t*>(bits), count, background);
        // The picture's own coordinates run bottom up.
        picture.Render(dc, 0, 0, width, height, 0, h, w, -h, nullptr);
        GdiFlush();
        pixels.assign(static_cast<const uint32_t*>(bits), static_cast<const uint32_t*>(bits) + count);
        SelectObject(dc, old);
        DeleteObject(bitmap);
    }
    DeleteDC(dc);
    return pixels;
}

}

std::optional<DecodedPixels> decodeWithOle(std::string_view bytes)
{
    Com<IStream> stream { streamOver(bytes) };
    if (!stream.p)
        return std::nullopt;
    Com<IPicture> picture;
    if (FAILED(OleLoadPicture(stream.p, static_cast<LONG>(bytes.size()), FALSE, IID_IPicture, reinterpret_cast<void**>(picture.out()))))
        return std::nullopt;
    OLE_XSIZE_HIMETRIC w = 0;
    OLE_YSIZE_HIMETRIC h = 0;
    picture->get_Width(&w);
    picture->get_Height(&h);
    HDC screen = GetDC(nullptr);
    const int width = MulDiv(w, GetDeviceCaps(screen, LOGPIXELSX), 2540);
    const int height = MulDiv(h, GetDeviceCaps(screen, LOGPIXELSY), 2540);
    ReleaseDC(nullptr, screen);
    if (width <= 0 || height <= 0)
        return std::nullopt;
    // Drawn once on black and once on white: a pixel that takes the background's colour both
    // times is one the picture left undrawn.
    const std::vector<uint32_t> onBlack = renderOn(*picture.p, width, height, w, h, 0x000000);
    const std::vector<uint32_t> onWhite = renderOn(*picture.p, width, height, w, h, 0xFFFFFF);
    if (onBlack.empty() || onWhite.size() != onBlack.size())
        return std::nullopt;
    DecodedPixels decoded { width, height, std::vector<uint32_t>(onBlack.size()) };
    for (size_t i = 0; i < onBlack.size(); ++i) {
        const uint32_t black = onBlack[i] & 0xFFFFFF;
        const uint32_t white = onWhite[i] & 0xFFFFFF;
        decoded.pixels[i] = black == 0 && white == 0xFFFFFF ? 0 : (black | 0xFF000000u);
    }
    return decoded;
}

std::optional<DecodedPixels> decodeWithWic(std::string_view bytes)
{
    Com<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
            reinterpret_cast<void**>(factory.out()))))
        return std::nullopt;
    Com<IStream> stream { streamOver(bytes) };
    Com<IWICBitmapDecoder> decoder;
    Com<IWICBitmapFrameDecode> frame;
    Com<IWICFormatConverter> converter;
    if (!stream.p || FAILED(factory->CreateDecoderFromStream(stream.p, nullptr, WICDecodeMetadataCacheOnDemand, decoder.out()))
        || FAILED(decoder->GetFrame(0, frame.out())) || FAILED(factory->CreateFormatConverter(converter.out()))
        || FAILED(converter->Initialize(frame.p, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
            WICBitmapPaletteTypeCustom)))
        return std::nullopt;
    UINT width = 0, height = 0;
    converter->GetSize(&width, &height);
    if (width == 0 || height == 0 || width > 16384 || height > 16384)
        return std::nullopt;
    DecodedPixels decoded { static_cast<int>(width), static_cast<int>(height),
        std::vector<uint32_t>(static_cast<size_t>(width) * height) };
    if (FAILED(converter->CopyPixels(nullptr, width * 4, static_cast<UINT>(decoded.pixels.size() * 4),
            reinterpret_cast<BYTE*>(decoded.pixels.data()))))
        return std::nullopt;
    return decoded;
}

}
