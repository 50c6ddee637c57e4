#pragma once

#include <QByteArrayView>
#include <QString>

namespace autorun {

// Text in the Symbol font: its bytes name Greek letters and mathematical signs, which are
// given here as the Unicode characters they show, so that any font with those characters
// draws them.
QString symbolFontText(QByteArrayView bytes);

}
