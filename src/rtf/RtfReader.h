#pragma once

#include <string_view>

class QTextDocument;

namespace autorun {

// True when the bytes hold rich text, that is they begin with "{\rtf".
bool isRtf(std::string_view bytes);

// Replaces the document's content by the rich text. Any input is accepted: unknown control
// words are ignored, unbalanced braces and truncated escapes end where the data ends, and
// groups nested deeper than the reader keeps track of are skipped whole.
void readRtf(std::string_view rtf, QTextDocument& document);

}
