/*
 * Turns locale names into language tags, and menu names plus languages into the entry names to
 * look for. Locale names pass through languageTagOfLocale, which checks and respells them, so
 * userLanguagesOf returns well-formed tags without duplicates, in order of preference.
 * variantCandidates takes a list of that kind and keeps its order. The functions hold no shared
 * state; the environment is reached only through the callback.
 */
#include "core/MenuLanguage.h"

#include <algorithm>

namespace autorun {

namespace {

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool allOf(std::string_view text, bool (*test)(char))
{
    return std::all_of(text.begin(), text.end(), test);
}

bool isAlphanumeric(char c) { return isAsciiLetter(c) || isAsciiDigit(c); }

// Never returns an empty list, so callers may use front() unchecked: empty text gives one empty
// part, and "a::b" gives "a", "" and "b".
std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

// A tag's usual spelling: "pt-br" is "pt-BR", "zh-hant" is "zh-Hant".
std::string canonicalTag(std::string_view tag)
{
    std::string result;
    bool first = true;
    // The place is tested before the length, so a two-letter language is not capitalised like a
    // region. "ZH-hANT-tw" becomes "zh-Hant-TW"; later subtags of other lengths keep their
    // spelling.
    for (const std::string_view part : split(tag, '-')) {
        std::string subtag(part);
        if (first)
            std::transform(subtag.begin(), subtag.end(), subtag.begin(), lowerAscii);
        else if (subtag.size() == 2)
            std::transform(subtag.begin(), subtag.end(), subtag.begin(), upperAscii);
        else if (subtag.size() == 4 && allOf(subtag, isAsciiLetter)) {
            std::transform(subtag.begin(), subtag.end(), subtag.begin(), lowerAscii);
            subtag[0] = upperAscii(subtag[0]);
        }
        result += (first ? "" : "-") + subtag;
        first = false;
    }
    return result;
}

// Callers may pass an empty tag, which is dropped. A repeated item keeps its earlier, more wanted
// place.
void addOnce(std::vector<std::string>& list, std::string item)
{
    if (!item.empty() && std::find(list.begin(), list.end(), item) == list.end())
        list.push_back(std::move(item));
}

}

bool isLanguageTag(std::string_view tag)
{
    const std::vector<std::string_view> parts = split(tag, '-');
    if (parts.front().size() < 2 || parts.front().size() > 3 || !allOf(parts.front(), isAsciiLetter))
        return false;
    // A bare "de" passes, since there is nothing left to test; "de-" fails on its empty last part.
    return std::all_of(parts.begin() + 1, parts.end(), [](std::string_view part) {
        return !part.empty() && part.size() <= 8 && allOf(part, isAlphanumeric);
    });
}

std::string languageTagOfLocale(std::string_view locale)
{
    locale = locale.substr(0, locale.find_first_of(".@"));
    std::string tag(locale);
    std::replace(tag.begin(), tag.end(), '_', '-');
    if (tag == "C" || tag == "POSIX" || !isLanguageTag(tag))
        return {};
    return canonicalTag(tag);
}

std::vector<std::string> userLanguagesOf(const std::function<std::optional<std::string>(const char*)>& variable)
{
    std::string messages;
    for (const char* name : { "LC_ALL", "LC_MESSAGES", "LANG" }) {
        // A variable set to nothing counts as unset. The first one with a value decides even if it
        // names no language: LC_ALL=C hides LANG=de_DE.
        if (const std::optional<std::string> value = variable(name); value && !value->empty()) {
            messages = *value;
            break;
        }
    }
    const std::string messagesTag = languageTagOfLocale(messages);
    std::vector<std::string> languages;
    if (messagesTag.empty())
        return languages; // the C locale speaks no language, whatever LANGUAGE says
    if (const std::optional<std::string> list = variable("LANGUAGE")) {
        for (const std::string_view entry : split(*list, ':'))
            addOnce(languages, languageTagOfLocale(entry));
    }
    // With LANGUAGE "de:en_US:de" and LANG "fr_FR" the result is "de", "en-US", "fr-FR".
    addOnce(languages, messagesTag);
    return languages;
}

std::optional<MenuVariant> menuVariantOf(std::string_view name)
{
    const size_t at = name.rfind('@');
    // The last '@' is the one that counts, so "a@b@de" has the base "a@b"; a name with nothing
    // before it is no variant.
    if (at == std::string_view::npos || at == 0 || !isLanguageTag(name.substr(at + 1)))
        return std::nullopt;
    return MenuVariant { std::string(name.substr(0, at)), std::string(name.substr(at + 1)) };
}

std::vector<std::string> variantCandidates(std::string_view name, const std::vector<std::string>& languages)
{
    std::vector<std::string> candidates;
    if (!menuVariantOf(name)) {
        for (const std::string& tag : languages) {
            // For "menu1" and the languages "pt-BR" and "en" this builds "menu1@pt-BR", "menu1@pt"
            // and "menu1@en". A tag without subtags gives the same name twice, and addOnce keeps
            // one.
            addOnce(candidates, std::string(name) + "@" + tag);
            addOnce(candidates, std::string(name) + "@" + tag.substr(0, tag.find('-')));
        }
    }
    candidates.emplace_back(name);
    return candidates;
}

std::string menuNameOfStem(std::string_view stem)
{
    const size_t dot = stem.rfind('.');
    // A stem that starts with its only dot would leave an empty base name, so it is kept whole.
    if (dot == std::string_view::npos || dot == 0)
        return std::string(stem);
    const std::string_view suffix = stem.substr(dot + 1);
    const std::vector<std::string_view> parts = split(suffix, '-');
    const auto isRegionOrScript = [](std::string_view part) {
        return (part.size() == 2 && allOf(part, isAsciiLetter)) || (part.size() == 3 && allOf(part, isAsciiDigit))
            || (part.size() == 4 && allOf(part, isAsciiLetter));
    };
    // Narrower than isLanguageTag, which would take the "old" of "menu.old" for a three-letter
    // language; here such a stem stays its own name.
    const bool variant = parts.front().size() == 2 && allOf(parts.front(), isAsciiLetter) && parts.size() <= 3
        && std::all_of(parts.begin() + 1, parts.end(), isRegionOrScript);
    // The suffix keeps the case it was written in: "menu1.pt-br" gives "menu1@pt-br".
    return variant ? std::string(stem.substr(0, dot)) + "@" + std::string(suffix) : std::string(stem);
}

}
