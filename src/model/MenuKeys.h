#pragma once

#include <span>
#include <string_view>

// The keys a menu description may hold, section by section, with what their values must be.
// The window (TForm1::mainKeys) and the creators read these keys; autorun-pack's checker
// warns about every other key and every value that would not convert. Free of Qt, so the
// packer can use it; tests/unit/menukeys keeps it equal to what the player reads.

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

// What a script assigns to an object ("button_1.caption=Install": the suffixes, compared
// exactly) and the methods it calls ("picture_1.hide": compared in lower case), by kind; the
// component classes' property and method tables. Any other suffix or method does nothing.
inline constexpr std::string_view labelProperties[] = {
    ".x", ".y", ".w", ".h", ".caption", ".font.name", ".font.size", ".font.color", ".group", ".name",
    ".transparent", ".bigtext", ".enabled", ".visible", ".color",
};
inline constexpr std::string_view labelMethods[] = {
    "repaint", "refresh", "tofront", "toback", "show", "hide", "clear", "set.time", "set.date", "cursor.hand",
    "jump",
};

inline constexpr std::string_view buttonProperties[] = {
    ".x", ".y", ".w", ".h", ".caption", ".transparent", ".font.name", ".font.size", ".font.color", ".group",
    ".name", ".bigtext", ".enabled", ".visible", ".color",
};
inline constexpr std::string_view buttonMethods[] = {
    "repaint", "refresh", "tofront", "toback", "show", "hide", "clear", "set.time", "set.date", "cursor.hand",
    "jump", "click",
};

inline constexpr std::string_view memoProperties[] = {
    ".x", ".y", ".wordwrap", ".w", ".h", ".font.size", ".font.color", ".font.name", ".text", ".group",
    ".name", ".readonly", ".enabled", ".visible", ".color", ".filename", ".autoscroll", ".editor",
    ".editor.function", ".editor.digits", ".editor.chars",
};
inline constexpr std::string_view memoMethods[] = {
    "repaint", "refresh", "tofront", "toback", "show", "hide", "clear", "jump", "lines.add", "hide.scrollbar",
    "hide.selection", "selectall", "buff.copy", "buff.cut", "buff.paste", "readonly", "text.save",
};

inline constexpr std::string_view pictureProperties[] = {
    ".x", ".y", ".w", ".h", ".group", ".name", ".transparent", ".center", ".proportional", ".autosize",
    ".stretch", ".enabled", ".visible", ".filename",
};
inline constexpr std::string_view pictureMethods[] = {
    "repaint", "refresh", "tofront", "toback", "show", "hide", "clear", "jump", "picture.save",
};

inline constexpr std::string_view shapeProperties[] = {
    ".x", ".y", ".w", ".h", ".pen.size", ".pen.color", ".color", ".name", ".enabled", ".visible", ".group",
};
inline constexpr std::string_view shapeMethods[] = {
    "repaint", "refresh", "tofront", "toback", "show", "hide", "jump",
};

inline constexpr std::string_view timerProperties[] = {
    ".interval.sek", ".interval.min", ".interval", ".enabled", ".name",
};
inline constexpr std::string_view timerMethods[] = {
    "interval.min",
};

// Every kind's objects are freed by these methods.
inline constexpr std::string_view freeingMethods[] = { "free", "destroy" };

struct Kind {
    std::string_view type; // the `type` word, compared exactly
    std::span<const Key> keys;
    std::span<const std::string_view> properties; // assignable
    std::span<const std::string_view> methods;
};

// In the order the window tries them.
inline constexpr Kind kinds[] = {
    { "label", labelKeys, labelProperties, labelMethods },
    { "button", buttonKeys, buttonProperties, buttonMethods },
    { "memo", memoKeys, memoProperties, memoMethods },
    { "picture", pictureKeys, pictureProperties, pictureMethods },
    { "shape", shapeKeys, shapeProperties, shapeMethods },
    { "timer", timerKeys, timerProperties, timerMethods },
};

// What a script line "form.NAME=VALUE" can assign to the window (model/WindowProperties.cpp);
// any other name assigns nothing.
inline constexpr std::string_view formProperties[] = {
    "form.x", "form.y", "form.w", "form.h", "form.font.size", "form.color", "form.font.color", "form.font.name",
    "form.caption", "form.hint", "form.name", "form.visible", "form.enabled", "form.transparent",
};

// The words of a shape's `shape` key; any other leaves the figure as it was.
inline constexpr std::string_view shapeWords[] = {
    "rectangle", "square", "roundrect", "roundsquare", "ellipse", "circle",
};

}
