/*
 * Reads a text as a number first, then as one of two words folded by Latin letters only; the
 * raising form is a thin wrapper over the optional one.
 */
#include "core/BooleanText.h"

#include "core/Cp1251.h"
#include "core/Exception.h"
#include "core/NumberText.h"

namespace autorun {

std::optional<bool> parseBoolean(std::string_view text)
{
    if (const auto number = parseNumber(text))
        return *number != 0;
    if (equalsIgnoreCaseAscii(text, "true"))
        return true;
    if (equalsIgnoreCaseAscii(text, "false"))
        return false;
    return std::nullopt;
}

bool toBoolean(std::string_view text)
{
    if (const auto value = parseBoolean(text))
        return *value;
    raise("'%s' is not a valid boolean value", { text });
}

}
