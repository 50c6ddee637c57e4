#pragma once

#include "pictures/Picture.h"

#include <QByteArray>

namespace autorun {

// Whether the sizes a file's headers claim stay inside the decode budget (DecodeBudget.h),
// read before any decoder sees the file: the GIF logical screen, the PNG header, every MNG
// and JNG header, the BMP, JPEG and PCX sizes, and the bitmaps inside WMF and EMF records.
// A file too short to hold its header passes; the decoder refuses it itself.
bool headersWithinBudget(PictureFormat format, const QByteArray& data);

}
