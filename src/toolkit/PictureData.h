#pragma once

#include "toolkit/Geometry.h"

#include <cstdint>
#include <string>

namespace autorun {

// One decoded picture file as a toolkit holds it (its pixels, an animation, the file's own
// bytes). The model only sizes it and saves the bytes it gives.
class PictureData {
public:
    virtual ~PictureData() = default;
    // The still picture's size (an animation's first frame).
    virtual Size size() const = 0;
    // The memory its decoded pixels take, as the window's bound on the pictures it holds
    // counts it: four bytes a pixel of the still picture, and of the frames a toolkit keeps
    // decoded besides.
    virtual uint64_t pixelBytes() const
    {
        const Size own = size();
        return own.isEmpty() ? 0 : uint64_t { 4 } * static_cast<uint64_t>(own.width) * static_cast<uint64_t>(own.height);
    }
    // The picture as a file in the format it holds, whatever name it is saved under.
    virtual std::string fileBytes() const = 0;
};

}
