#pragma once

#include <QByteArray>
#include <QSize>

namespace autorun {

// The size in screen pixels (96 an inch) at which a metafile is shown, worked out as the
// system's metafile picture does: through hundredths of a millimetre, each step rounded to
// the nearest whole number. An empty size when the header does not tell it (a WMF without
// its placeable header, or a header that is cut short).

// A placeable WMF: its bounding box in its own units, `inch` of them an inch.
QSize placeableWmfSize(const QByteArray& data);

// An EMF: its header's frame in hundredths of a millimetre, not its recording device's
// pixels, which make a drawing of a few millimetres thousands of pixels wide on a printer.
QSize emfFrameSize(const QByteArray& data);

}
