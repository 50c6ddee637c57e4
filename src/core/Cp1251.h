#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Menu texts are bytes in the Windows-1251 code page. These helpers fold case by that code
// page's table (so Cyrillic letters match their capitals) and convert at the edges. A
// package written in another ANSI page has the process set that page at its start
// (core/CodePages.h): then the helpers fold and convert by it, whatever their names say.
namespace autorun {

char upperAnsi(char c);
char lowerAnsi(char c);
std::string upperAnsi(std::string_view text);
std::string lowerAnsi(std::string_view text);
bool equalsIgnoreCaseAnsi(std::string_view a, std::string_view b);

// Only the 26 Latin letters fold; every other byte compares as it stands.
bool equalsIgnoreCaseAscii(std::string_view a, std::string_view b);

// The Unicode code point of a Windows-1251 byte; the one unassigned byte (0x98) gives U+FFFD.
char32_t unicodeOf1251(unsigned char byte);

std::string cp1251ToUtf8(std::string_view text);

// Returns the Windows-1251 bytes of a UTF-8 text, or nothing when the text is not valid UTF-8
// or holds a character the code page cannot represent; `failedAt`, when given, receives the
// byte offset of the first offending character.
std::optional<std::string> utf8ToCp1251(std::string_view text, size_t* failedAt = nullptr);

// The same conversion that never fails: a character the code page lacks, and each byte of
// a malformed sequence, becomes `replacement`.
std::string utf8ToCp1251Replacing(std::string_view text, char replacement);

bool isValidUtf8(std::string_view text);

}
