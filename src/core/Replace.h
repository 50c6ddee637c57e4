#pragma once

#include <string>
#include <string_view>

namespace autorun {

// Both search left to right, case-sensitively, for non-overlapping occurrences of `key` and
// never search what they have just inserted. An empty key replaces nothing.
std::string replaceAll(std::string_view text, std::string_view key, std::string_view value);

// Like replaceAll, but an occurrence that begins at the first character stays as it is:
// this keeps the target of an assignment ("form.x=form.x+10") intact.
std::string replaceKeepLeading(std::string_view text, std::string_view key, std::string_view value);

// Removes the bytes 0 to 32 from both ends.
std::string_view trimControl(std::string_view text);

// Removes only spaces from both ends.
std::string_view trimSpaces(std::string_view text);

bool startsWith(std::string_view text, std::string_view prefix);

}
