#pragma once

namespace autorun {

class TRichEdit;

// A key-press filter takes the editor and the typed character (one Windows-1251 byte) and
// either leaves the character, which the editor then inserts, or discards it by setting
// it to 0.
using KeyPressFilter = void (*)(TRichEdit& editor, char& key);

// The one-line filter: Enter is discarded, and a text shown on more than one line is cut
// back to its first displayed line.
void RichEdit1KeyPress(TRichEdit& editor, char& key);

// The number filter: digits, one comma (never first) and minus signs typed at the start.
void memo_cifKeyPress(TRichEdit& editor, char& key);

// The letter filter: Latin letters and the Cyrillic letters of Windows-1251 from capital A
// to small ya.
void memo_numbKeyPress(TRichEdit& editor, char& key);

}
