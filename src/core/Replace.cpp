/*
 * Replaces keys in text and trims or compares its ends, byte by byte. Both replacing functions
 * share replaceFrom and differ only in where its search starts. The trimming functions return
 * views into the caller's text, which must outlive them.
 */
#include "core/Replace.h"

namespace autorun {

namespace {

std::string replaceFrom(std::string_view text, std::string_view key, std::string_view value, size_t firstSearch)
{
    std::string result;
    // An empty key would be found at the same place again and again, and the loop below would
    // never end.
    if (key.empty())
        return std::string(text);
    size_t copied = 0;
    size_t found = text.find(key, firstSearch);
    if (found == std::string_view::npos)
        return std::string(text);
    result.reserve(text.size() + value.size());
    while (found != std::string_view::npos) {
        // With text "x=x+1", key "x", value "5" and a search from 1, the key is found at 2: "x="
        // is copied, "5" added, then "+1" follows.
        result.append(text.substr(copied, found - copied));
        result.append(value);
        copied = found + key.size();
        found = text.find(key, copied);
    }
    result.append(text.substr(copied));
    return result;
}

}

std::string replaceAll(std::string_view text, std::string_view key, std::string_view value)
{
    return replaceFrom(text, key, value, 0);
}

std::string replaceKeepLeading(std::string_view text, std::string_view key, std::string_view value)
{
    const bool leading = !key.empty() && text.substr(0, key.size()) == key;
    return replaceFrom(text, key, value, leading ? key.size() : 0);
}

std::string_view trimControl(std::string_view text)
{
    size_t begin = 0;
    size_t end = text.size();
    // Without the cast, bytes from 128 up would be negative where char is signed, and letters
    // would be trimmed.
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 32)
        ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32)
        --end;
    return text.substr(begin, end - begin);
}

std::string_view trimSpaces(std::string_view text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && text[begin] == ' ')
        ++begin;
    while (end > begin && text[end - 1] == ' ')
        --end;
    return text.substr(begin, end - begin);
}

bool startsWith(std::string_view text, std::string_view prefix)
{
    // substr stops at the end of the text, so a text shorter than the prefix just compares
    // unequal.
    return text.substr(0, prefix.size()) == prefix;
}

}
