/*
 * Turns the pixel array that readPcx unpacks into a QImage, copying row by row because the array
 * is packed by width while the image owns its line layout.
 */
#include "pictures/PcxDecoder.h"

#include "pictures/pcx/PcxReader.h"

#include <cstring>

namespace autorun {

QImage decodePcx(const QByteArray& data)
{
    const PcxPixels decoded = readPcx(std::string_view(data.constData(), static_cast<size_t>(data.size())));
    // The reader's 0xFFRRGGBB words are Qt's RGB32 pixels.
    QImage image(decoded.width, decoded.height, QImage::Format_RGB32);
    // Qt gives a null image when it cannot allocate the pixels.
    if (image.isNull())
        return {};
    const size_t rowBytes = static_cast<size_t>(decoded.width) * sizeof(uint32_t);
    for (int y = 0; y < decoded.height; ++y)
        std::memcpy(image.scanLine(y), decoded.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(decoded.width), rowBytes);
    return image;
}

}
