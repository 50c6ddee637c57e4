#pragma once

// A colour-keyed menu window that both players show on a real X server, and what a
// screenshot of it must show: its red background is the key, so it is a hole through
// which the screen's black shows, while a green shape, a button and a white label stay.
// Clicking the button or the label runs its script, which leaves a folder; the button's
// also shows a blue shape, which must then show and not stay a hole. The objects sit
// away from the window's corner, so a see-through region that starts at the corner of what
// the objects cover instead of the window's shows at once.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace autorun::test {

// The window is frameless, so its corner is the corner of its client area.
constexpr int colorKeyWindowWidth = 240;
constexpr int colorKeyWindowHeight = 200;

// The menu, with `windowKeys` (lines ending in "\r\n") in its [main] section: the colour
// key switched on there, or by the start script, or not at all.
inline std::string colorKeyMenu(const std::string& windowKeys)
{
    return "[main]\r\ncaption=colour-key\r\nwindow=2\r\nw=240\r\nh=200\r\ncolor=255\r\ntransparent_color=255\r\n"
        + windowKeys
        + "obj_count=4\r\n"
          "[obj_1]\r\ntype=shape\r\nname=green_box\r\nx=40\r\ny=40\r\nw=50\r\nh=50\r\ncolor=65280\r\n"
          "[obj_2]\r\ntype=button\r\nname=go\r\nx=130\r\ny=100\r\nw=90\r\nh=30\r\ncaption=Go\r\n"
          "run1=create_dir(\"by-button\")\r\nrun2=blue_box.visible=1\r\n"
          "[obj_3]\r\ntype=label\r\nname=note\r\nx=130\r\ny=150\r\nw=90\r\nh=20\r\nauto_size=0\r\n"
          "color=16777215\r\ncaption=Note\r\nrun1=create_dir(\"by-label\")\r\n"
          "[obj_4]\r\ntype=shape\r\nname=blue_box\r\nx=40\r\ny=120\r\nw=50\r\nh=40\r\ncolor=16711680\r\nvisible=0\r\n";
}

struct Rgb {
    int red;
    int green;
    int blue;
    bool operator==(const Rgb&) const = default;
};

constexpr Rgb keyRed { 255, 0, 0 };
constexpr Rgb shapeGreen { 0, 255, 0 };
constexpr Rgb shapeBlue { 0, 0, 255 };
constexpr Rgb labelWhite { 255, 255, 255 };
constexpr Rgb screenBlack { 0, 0, 0 };

enum class Seen {
    Hole,   // the screen behind the window, or the key colour where the key is off
    Green,  // the green shape
    Blue,   // the blue shape
    White,  // the label's background
    Button, // the button's face: neither the key colour nor the screen
};

struct Probe {
    const char* what;
    int x; // in the window's client area
    int y;
    Seen seen;
};

// Places in the window and what each shows. The first corner and the gap between the
// objects are key colour; the inner corner of the shape is where a region started at the
// objects' corner would put the shape's own hole.
inline const std::vector<Probe>& colorKeyProbes()
{
    static const std::vector<Probe> probes {
        { "the window's corner", 5, 5, Seen::Hole },
        { "a shifted shape's place", 20, 20, Seen::Hole },
        { "the shape's middle", 65, 65, Seen::Green },
        { "between the objects", 110, 110, Seen::Hole },
        { "the button's face, left of its caption", 138, 115, Seen::Button },
        { "the label's background, right of its caption", 210, 160, Seen::White },
        { "the window's far corner", 235, 195, Seen::Hole },
        { "the hidden blue shape's place", 65, 140, Seen::Hole },
    };
    return probes;
}

// What shows after the clicks: the shape the button's script has shown.
inline const std::vector<Probe>& colorKeyProbesAfterClicks()
{
    static const std::vector<Probe> probes {
        { "the blue shape the button showed", 65, 140, Seen::Blue },
        { "between the objects", 110, 110, Seen::Hole },
    };
    return probes;
}

// The button's and the label's middle, clicked; the folder each one's script leaves.
struct ColourKeyClick {
    int x;
    int y;
    const char* leaves;
};

inline const std::vector<ColourKeyClick>& colorKeyClicks()
{
    static const std::vector<ColourKeyClick> clicks { { 175, 115, "by-button" }, { 175, 160, "by-label" } };
    return clicks;
}

// Whether `color` is what the probe must show; `keyed` says whether the key is on.
inline bool showsAsExpected(Seen seen, Rgb color, bool keyed)
{
    switch (seen) {
    case Seen::Hole:
        return color == (keyed ? screenBlack : keyRed);
    case Seen::Green:
        return color == shapeGreen;
    case Seen::Blue:
        return color == shapeBlue;
    case Seen::White:
        return color == labelWhite;
    case Seen::Button:
        return color != keyRed && color != screenBlack;
    }
    return false;
}

// A binary PPM (P6, 8 bits a channel), as ImageMagick's import writes a screenshot with
// "-depth 8".
class Screenshot {
public:
    static std::optional<Screenshot> read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::string magic;
        int width = 0;
        int height = 0;
        int maximum = 0;
        if (!(in >> magic >> width >> height >> maximum) || magic != "P6" || maximum != 255 || width <= 0 || height <= 0)
            return std::nullopt;
        in.get(); // the one white space before the samples
        Screenshot shot;
        shot.m_width = width;
        shot.m_height = height;
        shot.m_samples.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
        if (!in.read(reinterpret_cast<char*>(shot.m_samples.data()), static_cast<std::streamsize>(shot.m_samples.size())))
            return std::nullopt;
        return shot;
    }

    // The colour at (x, y) of the screen; outside it, one that no probe takes.
    Rgb at(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height)
            return { -1, -1, -1 };
        const size_t offset = (static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)) * 3;
        return { m_samples[offset], m_samples[offset + 1], m_samples[offset + 2] };
    }

private:
    int m_width { 0 };
    int m_height { 0 };
    std::vector<uint8_t> m_samples;
};

// The probes that `shot` does not show as they must, with what they show instead, the
// window's client area at (left, top) of the screen; empty when all do.
inline std::vector<std::string> colorKeyMismatches(
    const Screenshot& shot, int left, int top, const std::vector<Probe>& probes, bool keyed)
{
    std::vector<std::string> mismatches;
    for (const Probe& probe : probes) {
        const Rgb color = shot.at(left + probe.x, top + probe.y);
        if (showsAsExpected(probe.seen, color, keyed))
            continue;
        std::ostringstream text;
        text << probe.what << " at (" << probe.x << "," << probe.y << ") shows rgb(" << color.red << ","
             << color.green << "," << color.blue << ")";
        mismatches.push_back(text.str());
    }
    return mismatches;
}

}
