/*
 * Checks how a user's locale settings become language tags and how those tags pick a menu's
 * variant. Locale names turn into tags, the tags of the locale variables form an ordered list, and
 * that list gives the names to try, from "menu1@pt-BR" down to "menu1". In files the language
 * follows a dot, in menu names an @. The tests use fixed tables and never touch the process's
 * environment.
 */
#include "core/MenuLanguage.h"

#include <gtest/gtest.h>

#include <map>

namespace autorun {
namespace {

TEST(MenuLanguage, LocaleNamesGiveTheirTags)
{
    // Encoding and modifier are dropped, and letter case is made regular: zh-hant-tw becomes
    // zh-Hant-TW. An empty tag means that the locale names no language.
    const std::map<std::string, std::string> rows {
        { "de_DE.UTF-8", "de-DE" },
        { "pt_BR.UTF-8", "pt-BR" },
        { "pt_br", "pt-BR" },
        { "sr_RS.UTF-8@latin", "sr-RS" },
        { "fr", "fr" },
        { "zh-hant-tw", "zh-Hant-TW" },
        { "C", "" },
        { "C.UTF-8", "" },
        { "POSIX", "" },
        { "", "" },
        { "x", "" },
        { "../menu", "" },
    };
    for (const auto& [locale, tag] : rows)
        EXPECT_EQ(languageTagOfLocale(locale), tag) << locale;
}

TEST(MenuLanguage, TheUsersLanguagesFollowTheMessageCataloguesRule)
{
    struct Row {
        std::map<std::string, std::string> variables;
        std::vector<std::string> languages;
    };
    // In the LANGUAGE row with four entries, the empty one is skipped and the second pt_BR
    // dropped, which leaves pt-BR and fr before the locale's de-DE.
    const std::vector<Row> rows {
        { { { "LANG", "de_DE.UTF-8" } }, { "de-DE" } },
        { { { "LANG", "C" } }, {} },
        { {}, {} },
        // LC_ALL overrides LC_MESSAGES, which overrides LANG.
        { { { "LANG", "de_DE.UTF-8" }, { "LC_MESSAGES", "fr_FR.UTF-8" } }, { "fr-FR" } },
        { { { "LANG", "de_DE.UTF-8" }, { "LC_MESSAGES", "fr_FR.UTF-8" }, { "LC_ALL", "it_IT" } }, { "it-IT" } },
        // LANGUAGE comes first, entries in order, the locale's own language last.
        { { { "LANG", "de_DE.UTF-8" }, { "LANGUAGE", "pt_BR:fr::pt_BR" } }, { "pt-BR", "fr", "de-DE" } },
        // ...but not in the C locale, which speaks none.
        { { { "LANG", "C" }, { "LANGUAGE", "de" } }, {} },
        { { { "LANG", "" }, { "LC_ALL", "" }, { "LANGUAGE", "de" } }, {} },
    };
    for (const Row& row : rows) {
        // Stands in for the environment: nullopt is a variable that is not set, unlike one set to
        // an empty string.
        const auto variable = [&](const char* name) -> std::optional<std::string> {
            const auto found = row.variables.find(name);
            return found == row.variables.end() ? std::nullopt : std::optional<std::string>(found->second);
        };
        EXPECT_EQ(userLanguagesOf(variable), row.languages) << testing::PrintToString(row.variables);
    }
}

TEST(MenuLanguage, CandidatesGoFromTheFullTagToTheLanguageToThePlainName)
{
    // The plain name comes once, after the candidates of both languages, so any translation wins
    // over it.
    EXPECT_EQ(variantCandidates("menu1", { "pt-BR", "de" }),
        (std::vector<std::string> { "menu1@pt-BR", "menu1@pt", "menu1@de", "menu1" }));
    EXPECT_EQ(variantCandidates("menu1", {}), std::vector<std::string> { "menu1" });
    // A name that names its variant is tried alone.
    EXPECT_EQ(variantCandidates("readme@ru", { "de" }), std::vector<std::string> { "readme@ru" });
}

TEST(MenuLanguage, VariantNamesComeApart)
{
    // Stops the test here if there is no variant, before the optional is dereferenced below.
    ASSERT_TRUE(menuVariantOf("readme@pt-BR"));
    EXPECT_EQ(menuVariantOf("readme@pt-BR")->base, "readme");
    EXPECT_EQ(menuVariantOf("readme@pt-BR")->language, "pt-BR");
    // The last @ separates the language, so the base may contain one itself.
    EXPECT_EQ(menuVariantOf("a@b@de")->base, "a@b");
    for (const std::string_view name : { "readme", "@de", "readme@", "readme@d", "mail@x.y", "readme@de-" })
        EXPECT_FALSE(menuVariantOf(name)) << name;
}

TEST(MenuLanguage, OnlyFileStemsEndingInALanguageAreVariants)
{
    // Only the part after the last dot is looked at: my.menu.de gives my.menu@de. Three-letter
    // endings such as txt and old stay part of the name, so ordinary files are not taken for
    // variants.
    const std::map<std::string, std::string> rows {
        { "menu1.de", "menu1@de" },
        { "menu1.pt-BR", "menu1@pt-BR" },
        { "menu1.es-419", "menu1@es-419" },
        { "menu1.sr-Latn", "menu1@sr-Latn" },
        { "my.menu.de", "my.menu@de" },
        { "menu1", "menu1" },
        { "notes.txt", "notes.txt" },
        { "menu.old", "menu.old" },
        { "menu1.d", "menu1.d" },
        { "menu1.de-", "menu1.de-" },
        { "menu1.1", "menu1.1" },
        { ".de", ".de" },
        { "menu1.de-DE-x", "menu1.de-DE-x" },
    };
    for (const auto& [stem, name] : rows)
        EXPECT_EQ(menuNameOfStem(stem), name) << stem;
}

}
}
