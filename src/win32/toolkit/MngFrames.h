#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace autorun::win32 {

// One image of an MNG animation as a PNG file (its chunks from an IHDR to the IEND after it,
// behind the PNG signature), where it lies on the animation's frame, and how long the frame
// it ends shows.
struct MngImage {
    std::string png;
    int left { 0 };
    int top { 0 };
    int delay { 100 };        // milliseconds
    bool clearsFirst { false }; // the frame starts from the background, not from the one before
};

// The frame's size (0 x 0 when the header leaves it open) and its images in order.
struct MngLayout {
    int width { 0 };
    int height { 0 };
    std::vector<MngImage> images;
};

// The images of an MNG as the system's PNG decoder can read them, with the frame size of its
// header, the positions of its DEFI chunks and the delays and framing modes of its FRAM
// chunks. Nothing when the data is no MNG or holds no complete PNG image (delta and JPEG
// images are not read).
std::optional<MngLayout> mngLayout(std::string_view mng);

}
