#pragma once

#include "model/Creators.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace autorun {

class TVirtualIniFile;

namespace menukeys {

// What a key's value must be; autorun-pack's checker warns about a value that would not convert.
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

}

// One key of the section being applied, as a step reads it: the key's value or its default.
class KeyRead {
public:
    KeyRead(const TVirtualIniFile& menu, std::string_view section, std::string_view key) :
        m_menu(menu), m_section(section), m_key(key)
    {
    }

    int32_t integer(int32_t fallback) const;
    bool boolean(bool fallback) const;
    std::string text(std::string_view fallback) const;

private:
    const TVirtualIniFile& m_menu;
    std::string_view m_section;
    std::string_view m_key;
};

// What a creator's steps work on besides the object: the window's parts, the section, its
// number and the object's name.
struct KeyContext {
    const CreatorContext& creator;
    std::string_view section;
    int32_t k;
    std::string_view name {};
};

// One step of a kind's keys: the key it reads, with its kind of value, and how it applies it.
// The steps run in the table's order, which is the order the object takes its keys in; a step
// may look at what earlier steps set (a label's size only when it is not auto-sized). A step
// with no key does what falls between two keys (taking the section's name); a step of a group
// reads the group's keys, which `group` lists for the checker (the font's).
template<class T>
struct KeyStep {
    using Apply = void (*)(T&, const KeyRead&, const KeyContext&);

    menukeys::Key key;
    Apply apply;
    std::span<const menukeys::Key> (*group)() { nullptr };
};

template<class T, size_t N>
void applyKeys(const KeyStep<T> (&steps)[N], T& object, const KeyContext& context)
{
    for (const KeyStep<T>& step : steps)
        step.apply(object, KeyRead(context.creator.menu, context.section, step.key.name), context);
}

// The keys the steps read, each once, in the order they are first read.
template<class T, size_t N>
std::vector<menukeys::Key> keysOf(const KeyStep<T> (&steps)[N])
{
    std::vector<menukeys::Key> keys;
    auto add = [&keys](const menukeys::Key& key) {
        for (const menukeys::Key& known : keys) {
            if (known.name == key.name)
                return;
        }
        keys.push_back(key);
    };
    for (const KeyStep<T>& step : steps) {
        if (!step.key.name.empty())
            add(step.key);
        if (step.group) {
            for (const menukeys::Key& key : step.group())
                add(key);
        }
    }
    return keys;
}

// The keys each creator reads (model/*Creator.cpp), for the checker.
std::span<const menukeys::Key> labelKeys();
std::span<const menukeys::Key> buttonKeys();
std::span<const menukeys::Key> buttonOptionsKeys();
std::span<const menukeys::Key> memoKeys();
std::span<const menukeys::Key> pictureKeys();
std::span<const menukeys::Key> shapeKeys();
std::span<const menukeys::Key> timerKeys();
// The words of a shape's `shape` key; any other leaves the figure as it was.
std::span<const std::string_view> shapeWords();

}
