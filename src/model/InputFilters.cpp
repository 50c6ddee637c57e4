/*
 * Filters the characters typed into an editor: each function sets the key to 0 to discard it and
 * otherwise leaves it as typed.
 */
#include "model/InputFilters.h"

namespace autorun {

void RichEdit1KeyPress(MemoEditor& editor, char& key)
{
    if (key == '\r')
        key = 0;
    if (editor.displayedLineCount() > 1)
        editor.keepFirstDisplayedLine();
}

void memo_cifKeyPress(MemoEditor& editor, char& key)
{
    const int caret = editor.caretPosition();
    if (key == '-' && caret != 0)
        key = 0;
    if (key == ',' && (caret == 0 || editor.text().find(',') != std::string::npos))
        key = 0;
    if (key != ',' && key != '-' && !(key >= '0' && key <= '9'))
        key = 0;
}

void memo_numbKeyPress(MemoEditor&, char& key)
{
    // Where char is signed, code 192 would be -64 and fail the comparison with 192.
    const auto code = static_cast<unsigned char>(key);
    const bool letter = (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') || code >= 192;
    if (!letter)
        key = 0;
}

}
