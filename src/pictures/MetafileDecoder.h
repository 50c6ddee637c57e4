#pragma once

#include <QByteArray>
#include <QImage>

#include <string>

namespace autorun {

// Windows metafiles are turned into SVG (WMF by libwmf, EMF by libemf2svg) and drawn by
// Qt's SVG image plugin onto a transparent image of the size the metafile's header gives
// (see MetafileSize.h). A null image when the data is not a valid metafile, or when its
// converter cannot be loaded (see below).
QImage decodeWmf(const QByteArray& data);
QImage decodeEmf(const QByteArray& data);

// Why the metafiles of a kind cannot be decoded here: the loader's text when libwmf or
// libemf2svg is not installed, or Qt's SVG image plugin is missing; empty when they can. The
// first call opens the library.
const std::string& wmfDecoderProblem();
const std::string& emfDecoderProblem();

// Draws SVG text onto a transparent image of `size` (scaled to it), or of the SVG's default
// size when `size` is empty; null when it is not SVG or the size is empty or beyond what a
// picture can sensibly hold.
QImage renderSvg(const QByteArray& svg, QSize size = {});

}
