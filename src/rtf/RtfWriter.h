#pragma once

#include <string>

class QTextDocument;

namespace autorun {

// The document as RTF: paragraphs with their alignment, and runs with their font, size,
// colour, bold, italic, underline and strike-out. Text is written in Windows-1251 ("\'hh"
// above ASCII), and as "\u" for characters the code page cannot hold.
std::string writeRtf(const QTextDocument& document);

}
