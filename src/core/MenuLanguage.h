#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A package may hold language variants of a menu: "menu1@de", "menu1@pt-BR" beside the plain
// "menu1". The player takes the variant of the user's language; a menu name that ends in
// "@TAG" names one variant itself. Tags are ASCII, so they are the same bytes in every code
// page a menu is written in.
namespace autorun {

// Whether `tag` is a language tag as variants carry it: a language of two or three ASCII
// letters, then subtags of one to eight letters or digits, each after a '-'.
bool isLanguageTag(std::string_view tag);

// The tag of a locale name as the environment gives it ("pt_BR.UTF-8@euro" is "pt-BR"): the
// language in small letters, a region in capitals. Empty for "C", "POSIX" and what is no tag.
std::string languageTagOfLocale(std::string_view locale);

// The user's interface languages, most wanted first, from the variables as the C library's
// message catalogues read them: LANGUAGE (a list split by ':') unless the messages' locale,
// the first set of LC_ALL, LC_MESSAGES and LANG, is "C" or "POSIX"; then that locale.
// `variable` gives a variable's value, or nothing when it is not set.
std::vector<std::string> userLanguagesOf(const std::function<std::optional<std::string>(const char*)>& variable);

// The entry names to try for `name` in the `languages`, in order: for each language its full
// tag, then the language alone ("pt-BR", "pt"); the plain name last. A name that already ends
// in "@TAG" is tried alone.
std::vector<std::string> variantCandidates(std::string_view name, const std::vector<std::string>& languages);

// The parts of a variant's name "NAME@TAG"; nothing when the name does not end in a tag.
struct MenuVariant {
    std::string base;
    std::string language;
};
std::optional<MenuVariant> menuVariantOf(std::string_view name);

// The entry name of a menu file's stem: "menu1.de" and "menu1.pt-BR" are the variants
// "menu1@de" and "menu1@pt-BR" (a two-letter language, then a region of two letters or three
// digits, or a script of four letters); any other stem is its own name.
std::string menuNameOfStem(std::string_view stem);

}
