/*
 * Recognises rich text by its opening bytes and parses it through a temporary reader.
 */
#include "rtf/RtfReader.h"

#include "rtf/RtfDocumentReader.h"

namespace autorun {

bool isRtf(std::string_view bytes)
{
    return bytes.starts_with("{\\rtf");
}

void readRtf(std::string_view rtf, QTextDocument& document)
{
    rtf::DocumentReader(rtf, document).run();
}

}
