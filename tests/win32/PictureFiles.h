#pragma once

#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace autorun::test {

// A folder of its own under the temporary folder, removed with the object.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    // The folder as menu text, ending in a separator.
    std::string menuPath() const { return m_path.string() + "\\"; }
    std::filesystem::path path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Pixels 0xAARRGGBB, rows top to bottom.
struct TestPicture {
    int width;
    int height;
    std::vector<uint32_t> pixels;
};
// One colour, with a differently coloured bottom-left corner pixel.
TestPicture twoColorPicture(int width, int height, uint32_t color, uint32_t corner);

// The picture written by the system's imaging encoders ("bmp", "png", "jpg", "gif").
void writePicture(const std::filesystem::path& file, const std::string& format, const TestPicture& picture);
// A GIF of the pictures as its frames, in order.
void writeAnimatedGif(const std::filesystem::path& file, const std::vector<TestPicture>& frames);
// A 16 by 16 icon of 24-bit colour, red where `shown` and masked out elsewhere.
void writeIcon(const std::filesystem::path& file, bool (*shown)(int x, int y));
// A 24-bit PCX file (three 8-bit planes).
void writePcx(const std::filesystem::path& file, const TestPicture& picture);
void writeBytes(const std::filesystem::path& file, const std::string& bytes);
std::string readBytes(const std::filesystem::path& file);

}

namespace autorun::test {

// An enhanced metafile of the size in pixels with one filled rectangle drawn in it: the rest
// of its frame is left undrawn.
void writeMetafileWithRectangle(const std::filesystem::path& file, SIZE size, RECT filled, COLORREF color);

}
