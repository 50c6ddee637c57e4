// A .wmf file through the player's picture loader and its glyph loader.
#include "fuzz/picture_common/PictureTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return autorun::fuzz::loadAsPicture("wmf", true, data, size);
}
