#pragma once

#include <QByteArray>
#include <QImage>

namespace autorun {

// Decodes PCX data into an opaque image (see pcx/PcxReader.h). Raises "PCX image is not
// valid" for a damaged file.
QImage decodePcx(const QByteArray& data);

}
