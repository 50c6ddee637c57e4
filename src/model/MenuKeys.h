#pragma once

#include <span>
#include <string_view>

// The keys a menu description may hold, section by section, with what their values must be,
// and what scripts can assign and call. The window (TForm1::mainKeys) and the creators read
// these keys; autorun-pack's checker warns about every other key, property and method and
// every value that would not convert. tests/unit/menukeys keeps the key lists equal to what
// the player reads; the properties and methods are the kinds' own tables.

namespace autorun::menukeys {

enum class Value {
    Integer, // decimal or "$"/"0x" hexadecimal; anything else takes the default
    Boolean, // an integer: 0 false, any other true
    Text,
    File, // a media file, relative to the program folder
    Word, // one of a fixed set of words, compared case-sensitively
};

struct Key {
    std::string_view name;
    Value value;
};

inline constexpr Key mainKeys[] = {
    { "color", Value::Integer },
    { "alpha_blend", Value::Integer },
    { "music", Value::File },
    { "music_repeat", Value::Boolean },
    { "music_loop", Value::Boolean },
    { "cursor", Value::Integer },
    { "obj_count", Value::Integer },
    { "h", Value::Integer },
    { "w", Value::Integer },
    { "auto_size", Value::Boolean },
    { "left", Value::Integer },
    { "top", Value::Integer },
    { "caption", Value::Text },
    { "window", Value::Integer },
    { "transparent", Value::Boolean },
    { "transparent_color", Value::Integer },
    { "run_on_load", Value::Boolean },
    { "default_button", Value::Text },
    { "escape_closes", Value::Boolean },
};

// The buttons' colours, for every button of the menu.
inline constexpr Key optionsKeys[] = {
    { "LightColor", Value::Integer },
    { "ShadowColor", Value::Integer },
    { "Color", Value::Integer },
    { "HotTrackColor", Value::Integer },
    { "ColorWhenDown", Value::Integer },
};

// Every object section: its kind, its component name, and the click sound of the kinds
// that are clicked.
inline constexpr Key objectKeys[] = {
    { "type", Value::Word },
    { "name", Value::Text },
    { "music", Value::File },
};

inline constexpr Key labelKeys[] = {
    { "alignment", Value::Integer },
    { "enabled", Value::Boolean },
    { "hint", Value::Text },
    { "x", Value::Integer },
    { "y", Value::Integer },
    { "auto_size", Value::Boolean },
    { "transparent", Value::Boolean },
    { "color", Value::Integer },
    { "font_color", Value::Integer },
    { "font_size", Value::Integer },
    { "font_name", Value::Text },
    { "cursor", Value::Integer },
    { "font_bold", Value::Boolean },
    { "font_italic", Value::Boolean },
    { "font_underline", Value::Boolean },
    { "font_strikeout", Value::Boolean },
    { "w", Value::Integer },
    { "h", Value::Integer },
    { "caption", Value::Text },
    { "big_text", Value::Boolean },
    { "visible", Value::Boolean },
};

inline constexpr Key buttonKeys[] = {
    { "enabled", Value::Boolean },
    { "hint", Value::Text },
    { "y", Value::Integer },
    { "x", Value::Integer },
    { "w", Value::Integer },
    { "h", Value::Integer },
    { "cursor", Value::Integer },
    { "flat", Value::Boolean },
    { "visible", Value::Boolean },
    { "font_name", Value::Text },
    { "font_size", Value::Integer },
    { "font_color", Value::Integer },
    { "font_bold", Value::Boolean },
    { "font_italic", Value::Boolean },
    { "font_underline", Value::Boolean },
    { "font_strikeout", Value::Boolean },
    { "layout", Value::Integer },
    { "caption", Value::Text },
    { "pic", Value::File },
};

inline constexpr Key memoKeys[] = {
    { "file_name", Value::File },
    { "x", Value::Integer },
    { "y", Value::Integer },
    { "w", Value::Integer },
    { "h", Value::Integer },
    { "auto_enter", Value::Boolean },
    { "visible", Value::Boolean },
    { "read_only", Value::Boolean },
    { "enabled", Value::Boolean },
    { "color", Value::Integer },
    { "scroll_bars", Value::Integer },
};

inline constexpr Key pictureKeys[] = {
    { "auto_size", Value::Boolean },
    { "transparent", Value::Boolean },
    { "center", Value::Boolean },
    { "stretch", Value::Boolean },
    { "proportional", Value::Boolean },
    { "visible", Value::Boolean },
    { "x", Value::Integer },
    { "y", Value::Integer },
    { "w", Value::Integer },
    { "h", Value::Integer },
    { "hint", Value::Text },
    { "cursor", Value::Integer },
    { "file_name", Value::File },
    { "alt", Value::Text },
};

inline constexpr Key shapeKeys[] = {
    { "x", Value::Integer },
    { "y", Value::Integer },
    { "w", Value::Integer },
    { "h", Value::Integer },
    { "visible", Value::Boolean },
    { "shape", Value::Word },
    { "color", Value::Integer },
    { "pen_color", Value::Integer },
    { "pen_w", Value::Integer },
    { "cursor", Value::Integer },
    { "hint", Value::Text },
    { "enabled", Value::Boolean },
};

inline constexpr Key timerKeys[] = {
    { "interval", Value::Integer },
    { "enabled", Value::Boolean },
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

// The words of a shape's `shape` key; any other leaves the figure as it was.
inline constexpr std::string_view shapeWords[] = {
    "rectangle", "square", "roundrect", "roundsquare", "ellipse", "circle",
};

}
