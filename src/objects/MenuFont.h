#pragma once

#include <QFont>

#include <cstdint>
#include <string>

namespace autorun {

// The font of a label or a button as the menu sets it: name, size in points, colour and
// styles. The Qt font is derived from it; the read-outs give back what was set.
struct MenuFont {
    std::string name; // menu text
    int32_t size { 10 }; // points; negative: pixels
    int32_t color { 0 }; // menu colour
    bool bold { false };
    bool italic { false };
    bool underline { false };
    bool strikeOut { false };

    // `base` supplies what the menu cannot set (the window's font).
    QFont toQFont(const QFont& base) const;
    // The window's font (12 pixels high) in point terms, as a new label or button starts.
    static MenuFont fromQFont(const QFont& font);
};

}
