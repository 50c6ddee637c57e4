#pragma once

#include <QByteArrayView>
#include <QString>

namespace autorun {

// The Windows code page of an RTF font character set (\fcharset); 0 when the character set
// means "the document's code page".
int codePageOfCharset(int charset);

// Decodes bytes of a Windows code page; an unknown code page reads as Windows-1252.
QString decodeCodePage(QByteArrayView bytes, int codePage);

}
