/*
 * Judges script lines by their stored text, before any expansion: which menu a line switches to,
 * and whether its words may still change.
 */
#include "ScriptLines.h"

#include "core/Replace.h"
#include "script/LineArguments.h"

namespace autorun::pack {

MenuSwitch menuSwitchOf(std::string_view line)
{
    const auto argument = quotedArgument(line);
    if (!argument)
        return {};
    if (startsWith(line, "load_menu(\""))
        return { SwitchKind::Package, std::string(*argument) };
    if (startsWith(line, "load(\""))
        return { SwitchKind::File, std::string(*argument) };
    return {};
}

bool isWordByte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool mayChangeWhenExpanded(std::string_view text)
{
    // The test is broad on purpose: even load("a.ini") answers true, because it contains (".
    return text.find('$') != std::string_view::npos || text.find("(\"") != std::string_view::npos;
}

}
