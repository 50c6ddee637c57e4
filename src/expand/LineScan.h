#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The bracket scans of the built-in calls and the logic words. Every scan stops at the end
// of the line and after a fixed number of positions; a scan that finds no end gives nothing,
// and the step that asked leaves the rest of the line as it stands.
namespace autorun {

// An argument or operand holds at most this many characters: the scans look at most one
// position further, where the closing bracket must stand.
inline constexpr size_t maximumArgumentLength = 254;

// The end of a quoted call's argument that begins at `start`, depth 1: the pair `("` raises
// the depth, the pair `")` lowers it. Gives the position of the closing pair's quote.
std::optional<size_t> quotedArgumentEnd(std::string_view line, size_t start);

// The ")" that closes an operand beginning at `start`, depth 1: "(" raises, ")" lowers.
std::optional<size_t> closingParenthesis(std::string_view line, size_t start);

// The ")" that closes a copy/cut call whose ARG begins at `start`: brackets count only from
// the first double quote on, so the brackets of the quoted text do not.
std::optional<size_t> stringCallEnd(std::string_view line, size_t start);

// The left operand of a two-operand logic word whose ")" stands at `closing`: the text back
// to the "(" that opens it (or to the line's first character), in line order, without any
// "(" characters.
std::string leftOperand(std::string_view line, size_t closing);

}
