#pragma once

#include "model/KeyTable.h"
#include "toolkit/MenuFont.h"

#include <span>
#include <string_view>

namespace autorun {

class TVirtualIniFile;

// The font keys of a label's or button's section over the font the object has: name, size
// and colour take the keys' values (or their defaults, Verdana 10 black); a style key adds
// its style, and a false value keeps what an earlier menu set.
MenuFont sectionFont(const TVirtualIniFile& menu, std::string_view section, MenuFont font);

// The keys sectionFont reads, in its order.
std::span<const menukeys::Key> fontKeys();

// The step of a label's or button's keys that gives it its section's font, all keys at once.
template<class T>
constexpr KeyStep<T> fontStep()
{
    return { {},
        [](T& control, const KeyRead&, const KeyContext& context) {
            control.setMenuFont(sectionFont(context.creator.menu, context.section, control.menuFont()));
        },
        fontKeys };
}

}
