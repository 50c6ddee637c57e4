#pragma once

namespace autorun {

// Window and control geometry in pixels, as the menus give it: a control's position is in
// its window's client area, the window's own on the screen.
struct Point {
    int x { 0 };
    int y { 0 };
    bool operator==(const Point&) const = default;
};

struct Size {
    int width { 0 };
    int height { 0 };
    bool operator==(const Size&) const = default;
    bool isEmpty() const { return width <= 0 || height <= 0; }
};

struct Rect {
    int x { 0 };
    int y { 0 };
    int width { 0 };
    int height { 0 };
    bool operator==(const Rect&) const = default;
    Point position() const { return { x, y }; }
    Size size() const { return { width, height }; }
    bool isEmpty() const { return width <= 0 || height <= 0; }
    int right() const { return x + width; }
    int bottom() const { return y + height; }
};

}
