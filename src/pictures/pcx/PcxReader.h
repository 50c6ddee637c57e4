#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace autorun {

// A decoded PCX picture: rows top to bottom, each pixel the opaque value 0xFFRRGGBB.
struct PcxPixels {
    int width { 0 };
    int height { 0 };
    std::vector<uint32_t> pixels;
};

// Reads a PCX file of any plane count and depth it defines: 1, 2, 4 or 8 bits a plane in one
// to four planes, colours from the header (EGA and CGA rules), from the 256-colour trailer
// or straight from three or four 8-bit planes. Raises "PCX image is not valid" for data
// that is not such a file, names a window beyond 16384 pixels a side or 64 Mi pixels, or ends
// before its last scan line.
PcxPixels readPcx(std::string_view data);

}
