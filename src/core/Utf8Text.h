#pragma once

#include <string>
#include <string_view>

// Authors write menus and texts in UTF-8 as often as in Windows-1251. These rules decide
// which one a file holds and give its Windows-1251 bytes, the one code page inside the player.
namespace autorun {

// The text without a leading UTF-8 byte-order mark.
std::string_view withoutByteOrderMark(std::string_view text);

// Whether a text file reads as UTF-8: it starts with the byte-order mark, or it is valid
// UTF-8 holding at least one multi-byte sequence. Plain ASCII is the same in both code pages,
// and a Windows-1251 text with letters is almost never valid UTF-8.
bool isUtf8Text(std::string_view text);

// The Windows-1251 form of a text file: converted when isUtf8Text, with characters the code
// page lacks (and broken sequences after a byte-order mark) as "?"; unchanged otherwise.
std::string ansiTextOf(std::string_view text);

// A menu file's text as the packer stores it: a valid UTF-8 text converted with its
// byte-order mark dropped, any other text unchanged. Raises naming `fileName`, line and
// column for a character that the code page cannot hold.
std::string menuTextOf(std::string_view text, std::string_view fileName);

}
