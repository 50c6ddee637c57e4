#include "model/MenuKeys.h"
#include "model/SectionFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

// The checker reads the very key tables the creators walk; what it sees of them is one list
// of keys a kind: a key read by two steps (a button's "flat") counts once, and a group's keys
// (the font's) stand in the list of the kinds whose steps read the group.

namespace autorun {
namespace {

bool hasKey(std::span<const menukeys::Key> keys, std::string_view name)
{
    return std::any_of(keys.begin(), keys.end(), [name](const menukeys::Key& key) { return key.name == name; });
}

TEST(KeyTables, EveryKindNamesEachKeyOnceAndNoneEmpty)
{
    for (const menukeys::Kind& kind : menukeys::kinds()) {
        SCOPED_TRACE(std::string(kind.type));
        std::set<std::string_view> names;
        for (const menukeys::Key& key : kind.keys) {
            EXPECT_FALSE(key.name.empty());
            EXPECT_TRUE(names.insert(key.name).second) << key.name;
        }
        EXPECT_FALSE(names.empty());
    }
}

TEST(KeyTables, TheFontKeysAreTheLabelsAndButtonsOnly)
{
    ASSERT_FALSE(fontKeys().empty());
    for (const menukeys::Kind& kind : menukeys::kinds()) {
        SCOPED_TRACE(std::string(kind.type));
        const bool fonted = kind.type == "label" || kind.type == "button";
        for (const menukeys::Key& key : fontKeys())
            EXPECT_EQ(hasKey(kind.keys, key.name), fonted) << key.name;
    }
}

TEST(KeyTables, TheWindowsAndTheOptionsKeysKeepTheirKinds)
{
    const std::pair<std::string_view, menukeys::Value> mainCases[] = {
        { "music", menukeys::Value::File },
        { "caption", menukeys::Value::Text },
        { "run_on_load", menukeys::Value::Boolean },
        { "obj_count", menukeys::Value::Integer },
    };
    for (const auto& [name, value] : mainCases) {
        const auto keys = menukeys::mainKeys();
        const auto found = std::find_if(keys.begin(), keys.end(), [&](const menukeys::Key& key) { return key.name == name; });
        ASSERT_NE(found, keys.end()) << name;
        EXPECT_EQ(found->value, value) << name;
    }
    EXPECT_TRUE(hasKey(menukeys::optionsKeys(), "HotTrackColor"));
    EXPECT_FALSE(hasKey(menukeys::optionsKeys(), "caption"));
}

}
}
