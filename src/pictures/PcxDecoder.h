#pragma once

#include <QByteArray>
#include <QImage>

namespace autorun {

// Decodes PCX data through SDL2_image. A null image when the data is not a valid PCX file.
QImage decodePcx(const QByteArray& data);

}
