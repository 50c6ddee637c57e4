#pragma once

#include "toolkit/MemoPeer.h"

namespace autorun {

// The key-press filters of the memo objects and of the window's editors (KeyPressFilter).

// The one-line filter: Enter is discarded, and a text shown on more than one line is cut
// back to its first displayed line.
void RichEdit1KeyPress(MemoEditor& editor, char& key);

// The number filter: digits, one comma (never first) and minus signs typed at the start.
void memo_cifKeyPress(MemoEditor& editor, char& key);

// The letter filter: Latin letters and the Cyrillic letters of Windows-1251 from capital A
// to small ya.
void memo_numbKeyPress(MemoEditor& editor, char& key);

}
