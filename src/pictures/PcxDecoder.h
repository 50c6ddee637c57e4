#pragma once

#include <QByteArray>
#include <QImage>

#include <string>

namespace autorun {

// Decodes PCX data through SDL2_image. A null image when the data is not a valid PCX file.
// Also null when SDL2_image cannot be loaded (see pcxDecoderProblem).
QImage decodePcx(const QByteArray& data);

// Why PCX pictures cannot be decoded here: the loader's text when SDL2_image or SDL2 is not
// installed; empty when they can. The first call opens the libraries.
const std::string& pcxDecoderProblem();

}
