#pragma once

#include "model/KeyTable.h"

#include <span>
#include <string_view>

// The keys a menu description may hold, section by section, with what their values must be,
// and what scripts can assign and call: the very tables the window (TForm1::mainKeys), the
// creators and the kinds walk. autorun-pack's checker warns about every other key, property
// and method and every value that would not convert.

namespace autorun::menukeys {

// The window's [main] keys (TForm1's table) and the buttons' [options] colours (the button
// creator's), in the order the player takes them.
std::span<const Key> mainKeys();
std::span<const Key> optionsKeys();

// Every object section: its kind, its component name, and the click sound of the kinds
// that are clicked.
inline constexpr Key objectKeys[] = {
    { "type", Value::Word },
    { "name", Value::Text },
    { "music", Value::File },
};

// Every kind's objects are freed by these methods.
inline constexpr std::string_view freeingMethods[] = { "free", "destroy" };

struct Kind {
    std::string_view type; // the `type` word, compared exactly
    std::span<const Key> keys;
    std::span<const std::string_view> properties; // assignable, exactly as written
    std::span<const std::string_view> methods; // lower case
};

// In the order the window tries them; the properties and methods are the kinds' own tables.
std::span<const Kind> kinds();

// What a script line "form.NAME=VALUE" can assign to the window (model/WindowProperties.cpp);
// any other name assigns nothing.
std::span<const std::string_view> formProperties();

// The words of a shape's `shape` key (the shape creator's table).
std::span<const std::string_view> shapeWords();

}
