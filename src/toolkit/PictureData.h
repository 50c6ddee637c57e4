#pragma once

#include "toolkit/Geometry.h"

#include <string_view>

namespace autorun {

// One decoded picture file as a toolkit holds it (its pixels, an animation, the file's own
// bytes). The model only sizes it and saves it.
class PictureData {
public:
    virtual ~PictureData() = default;
    // The still picture's size (an animation's first frame).
    virtual Size size() const = 0;
    // Writes the picture in the format it holds, whatever the name's extension says. Raises
    // "Cannot create file \"%s\". %s" when the file cannot be written.
    virtual void save(std::string_view menuPath) const = 0;
};

}
