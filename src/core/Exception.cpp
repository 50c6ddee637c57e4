/*
 * Expands a message pattern in one pass and throws the result as the engine's exception.
 */
#include "core/Exception.h"

namespace autorun {

std::string formatMessage(std::string_view pattern, std::initializer_list<std::string_view> arguments)
{
    std::string result;
    result.reserve(pattern.size() + 32);
    auto next = arguments.begin();
    for (size_t i = 0; i < pattern.size(); ++i) {
        // Inserted arguments are not scanned again, so a "%s" inside one stays literal; once the
        // arguments run out, further "%s" stay too.
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's' && next != arguments.end()) {
            result.append(*next++);
            ++i;
            continue;
        }
        result.push_back(pattern[i]);
    }
    return result;
}

void raise(std::string_view pattern, std::initializer_list<std::string_view> arguments)
{
    throw Exception(formatMessage(pattern, arguments));
}

}
