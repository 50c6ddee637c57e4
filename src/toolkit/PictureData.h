#pragma once

#include "toolkit/Geometry.h"

#include <string>

namespace autorun {

// One decoded picture file as a toolkit holds it (its pixels, an animation, the file's own
// bytes). The model only sizes it and saves the bytes it gives.
class PictureData {
public:
    virtual ~PictureData() = default;
    // The still picture's size (an animation's first frame).
    virtual Size size() const = 0;
    // The picture as a file in the format it holds, whatever name it is saved under.
    virtual std::string fileBytes() const = 0;
};

}
