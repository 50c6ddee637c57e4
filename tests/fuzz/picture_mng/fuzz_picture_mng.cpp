// A .mng file through the player's picture loader.
#include "fuzz/picture_common/PictureTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return autorun::fuzz::loadAsPicture("mng", false, data, size);
}
