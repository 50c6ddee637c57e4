#pragma once

#include <cstdint>
#include <string>

namespace autorun {

// A font as the menu sets it: name, size in points, colour and styles. Each toolkit derives
// its own font from it; the read-outs give back what was set.
struct MenuFont {
    std::string name; // menu text
    int32_t size { 10 }; // points; negative: pixels
    int32_t color { 0 }; // menu colour
    bool bold { false };
    bool italic { false };
    bool underline { false };
    bool strikeOut { false };

    bool operator==(const MenuFont&) const = default;
};

}
