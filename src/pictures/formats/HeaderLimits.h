#pragma once

#include "pictures/formats/PictureFormats.h"

#include <string_view>

namespace autorun {

// Whether the sizes a file's headers claim stay inside the decode budget (DecodeBudget.h),
// read before any decoder sees the file: the GIF logical screen, the PNG header, every MNG
// and JNG header, the BMP, JPEG and PCX sizes, and the bitmaps inside WMF and EMF records.
// A file too short to hold its header passes; the decoder refuses it itself.
bool headersWithinBudget(PictureFormat format, std::string_view data);

}
