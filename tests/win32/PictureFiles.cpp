/*
 * Produces the picture files that the tests load, through the Windows Imaging Component, through
 * GDI, or byte by byte. writePicture and writeAnimatedGif both go through writeFrames, which needs
 * COM initialised on the calling thread. writeIcon and writePcx build their bytes in a string and
 * hand it to writeBytes, while the metafile is recorded by GDI straight into its file. The pixels
 * of a TestPicture run from the top row down, and each writer puts them into the order of its
 * format.
 */
#include "PictureFiles.h"

#include "win32/toolkit/ComPointer.h"

#include <wincodec.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace autorun::test {

using win32::ComPointer;

TemporaryFolder::TemporaryFolder()
{
    // The process id keeps test programs that run side by side apart, and the counter keeps apart
    // the folders of one process.
    static int counter = 0;
    m_path = std::filesystem::temp_directory_path()
        / ("autorun-win32-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++counter));
    std::filesystem::create_directories(m_path);
}

TemporaryFolder::~TemporaryFolder()
{
    // The overload with an error code reports a file system failure instead of throwing, which in
    // a destructor would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

TestPicture twoColorPicture(int width, int height, uint32_t color, uint32_t corner)
{
    TestPicture picture { width, height, std::vector<uint32_t>(static_cast<size_t>(width * height), color) };
    // Rows run top to bottom, so the last one starts at (height - 1) * width: index 360 for 24 by
    // 16.
    picture.pixels[static_cast<size_t>((height - 1) * width)] = corner;
    return picture;
}

namespace {

void check(HRESULT result, const char* what)
{
    if (FAILED(result))
        throw std::runtime_error(what);
}

}

namespace {

void writeFrames(const std::filesystem::path& file, const GUID& container, const std::vector<TestPicture>& pictures)
{
    ComPointer<IWICImagingFactory> factory;
    check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
              reinterpret_cast<void**>(factory.out())), "factory");
    ComPointer<IWICStream> stream;
    check(factory->CreateStream(stream.out()), "stream");
    check(stream->InitializeFromFilename(file.wstring().c_str(), GENERIC_WRITE), "file");
    ComPointer<IWICBitmapEncoder> encoder;
    check(factory->CreateEncoder(container, nullptr, encoder.out()), "encoder");
    check(encoder->Initialize(stream.p, WICBitmapEncoderNoCache), "initialize");
    for (const TestPicture& picture : pictures) {
        ComPointer<IWICBitmapFrameEncode> frame;
        check(encoder->CreateNewFrame(frame.out(), nullptr), "frame");
        check(frame->Initialize(nullptr), "frame initialize");
        check(frame->SetSize(static_cast<UINT>(picture.width), static_cast<UINT>(picture.height)), "size");
        ComPointer<IWICBitmap> bitmap;
        // A 0xAARRGGBB value lies in little-endian memory as blue, green, red, alpha, which is the
        // BGRA format named here. A row is width * 4 bytes: 96 for 24 pixels.
        check(factory->CreateBitmapFromMemory(static_cast<UINT>(picture.width), static_cast<UINT>(picture.height),
                  GUID_WICPixelFormat32bppBGRA, static_cast<UINT>(picture.width * 4),
                  static_cast<UINT>(picture.pixels.size() * 4),
                  reinterpret_cast<BYTE*>(const_cast<uint32_t*>(picture.pixels.data())), bitmap.out()),
            "bitmap");
        // The encoder converts to a format of its own (a palette for GIF, 24 bits for JPEG).
        check(frame->WriteSource(bitmap.p, nullptr), "write");
        // The frames are committed before the encoder's own Commit, which finishes the file.
        check(frame->Commit(), "commit frame");
    }
    check(encoder->Commit(), "commit");
}

}

void writePicture(const std::filesystem::path& file, const std::string& format, const TestPicture& picture)
{
    // The comparison is exact, so "JPG" or an unknown name gives a bitmap.
    const GUID container = format == "png" ? GUID_ContainerFormatPng
        : format == "jpg"                  ? GUID_ContainerFormatJpeg
        : format == "gif"                  ? GUID_ContainerFormatGif
                                           : GUID_ContainerFormatBmp;
    writeFrames(file, container, { picture });
}

void writeAnimatedGif(const std::filesystem::path& file, const std::vector<TestPicture>& frames)
{
    writeFrames(file, GUID_ContainerFormatGif, frames);
}

void writeIcon(const std::filesystem::path& file, bool (*shown)(int x, int y))
{
    constexpr int side = 16;
    const auto put = [](std::string& out, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    std::string image;
    put(image, 40, 4);
    put(image, side, 4);
    put(image, side * 2, 4); // the colours and the mask
    put(image, 1, 2);
    put(image, 24, 2);
    for (int i = 0; i < 6; ++i)
        put(image, 0, 4);
    // Rows bottom up: the colours, then the mask (a set bit: see-through), rows of 4 bytes.
    for (int y = side - 1; y >= 0; --y) {
        for (int x = 0; x < side; ++x)
            put(image, shown(x, y) ? 0xFF0000 : 0, 3);
    }
    for (int y = side - 1; y >= 0; --y) {
        uint32_t bits = 0;
        for (int x = 0; x < side; ++x) {
            // The leftmost pixel is the top bit of its byte and put writes the low byte first, so
            // x = 0 sets bit 7 and x = 8 sets bit 15. Sixteen pixels fill two bytes; the other two
            // pad the row.
            if (!shown(x, y))
                bits |= 1u << (7 - x % 8 + 8 * (x / 8));
        }
        put(image, bits, 4);
    }
    std::string out;
    put(out, 0, 2);
    put(out, 1, 2);
    put(out, 1, 2);
    out += static_cast<char>(side);
    out += static_cast<char>(side);
    put(out, 0, 2);
    put(out, 1, 2);
    put(out, 24, 2);
    put(out, static_cast<uint32_t>(image.size()), 4);
    // The image starts after the 6-byte header and its one 16-byte entry.
    put(out, 22, 4);
    writeBytes(file, out + image);
}

void writePcx(const std::filesystem::path& file, const TestPicture& picture)
{
    std::string out(128, '\0');
    const auto put16 = [&](size_t at, unsigned value) {
        out[at] = static_cast<char>(value & 0xFF);
        out[at + 1] = static_cast<char>(value >> 8);
    };
    out[0] = 10;
    out[1] = 5;
    out[2] = 1;
    out[3] = 8;
    put16(8, static_cast<unsigned>(picture.width - 1));
    put16(10, static_cast<unsigned>(picture.height - 1));
    out[65] = 3;
    // Lines have an even length: a width of 5 gives 6, and the added byte is written as 0.
    const unsigned lineBytes = (static_cast<unsigned>(picture.width) + 1) & ~1u;
    put16(66, lineBytes);
    for (int y = 0; y < picture.height; ++y) {
        for (int plane = 0; plane < 3; ++plane) {
            for (unsigned x = 0; x < lineBytes; ++x) {
                const uint32_t value = x < static_cast<unsigned>(picture.width) ? picture.pixels[static_cast<size_t>(y * picture.width) + x] : 0;
                // Each byte as a run of one, so any value is allowed.
                out += static_cast<char>(0xC1);
                // Planes 0, 1 and 2 take the shifts 16, 8 and 0: red, green, blue.
                out += static_cast<char>((value >> (16 - 8 * plane)) & 0xFF);
            }
        }
    }
    writeBytes(file, out);
}

void writeBytes(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string readBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

}

namespace autorun::test {

void writeMetafileWithRectangle(const std::filesystem::path& file, SIZE size, RECT filled, COLORREF color)
{
    // The screen gives the pixels per inch: at 96, a width of 40 becomes 40 * 2540 / 96, rounded
    // to 1058.
    HDC screen = GetDC(nullptr);
    // The frame in 0.01 mm.
    const RECT frame { 0, 0, MulDiv(size.cx, 2540, GetDeviceCaps(screen, LOGPIXELSX)),
        MulDiv(size.cy, 2540, GetDeviceCaps(screen, LOGPIXELSY)) };
    HDC recorder = CreateEnhMetaFileW(screen, file.wstring().c_str(), &frame, nullptr);
    ReleaseDC(nullptr, screen);
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(recorder, &filled, brush);
    DeleteObject(brush);
    // Closing finishes the file on disk; deleting the handle then leaves that file in place.
    DeleteEnhMetaFile(CloseEnhMetaFile(recorder));
}

}
