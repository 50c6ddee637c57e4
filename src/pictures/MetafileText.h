#pragma once

#include <QByteArray>

namespace autorun {

// libwmf copies a WMF's text bytes into its SVG as they stand, and measures them with fonts
// that know only Western letters: bytes of 0x80 and above in the font's code page make the
// SVG invalid UTF-8 (and text of Cyrillic letters alone measures nothing, so a picture of
// such text has no size), and "&" or "<" make it invalid XML. These put the text right.

// The WMF with the text of each text record given in UTF-8, read in the character set (a
// LOGFONT lfCharSet) of the font selected there: the default set and its OEM set are those
// of Russian Windows (1251, 866), the Symbol font's bytes become the Greek letters and signs
// it shows. A rewritten record loses its character spacing, which counts the original bytes.
// The data as it stands when its record chain cannot be walked.
QByteArray wmfWithUtf8Text(const QByteArray& wmf);

// The SVG with the content of its text elements escaped for XML; content that is not UTF-8
// is read as Windows-1251, and so is anything else in the SVG that is not UTF-8 (a font's
// name).
QByteArray svgWithEscapedText(const QByteArray& svg);

}
