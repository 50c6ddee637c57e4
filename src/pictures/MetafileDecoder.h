#pragma once

#include <QByteArray>
#include <QImage>

namespace autorun {

// Windows metafiles are turned into SVG (WMF by libwmf, EMF by libemf2svg) and drawn by
// QtSvg onto a transparent image of the metafile's own size. A null image when the data is
// not a valid metafile.
QImage decodeWmf(const QByteArray& data);
QImage decodeEmf(const QByteArray& data);

// Draws SVG text onto a transparent image of its default size; null when it is not SVG or
// its size is empty or beyond what a picture can sensibly hold.
QImage renderSvg(const QByteArray& svg);

}
