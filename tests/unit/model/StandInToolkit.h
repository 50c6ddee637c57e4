#pragma once

#include "toolkit/Toolkit.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace autorun::test {

// A control as a toolkit without a screen shows it: it keeps what the model told it last
// and counts the requests to draw anew.
class StandInPeer final : public ControlPeer {
public:
    void setGeometry(const Rect& bounds) override { geometry = bounds; }
    void setVisible(bool on) override { visible = on; }
    void setEnabled(bool on) override { enabled = on; }
    void setCursor(int16_t number) override { cursor = number; }
    void update() override { ++updates; }
    void repaint() override { ++repaints; }
    void raise() override { }
    void lower() override { }
    void stackUnder(ControlPeer&) override { }

    Rect geometry;
    bool visible { false };
    bool enabled { false };
    int16_t cursor { 0 };
    int updates { 0 };
    int repaints { 0 };
};

// A window that only keeps its size.
class StandInWindow final : public WindowPeer {
public:
    Rect outerGeometry() const override { return { 0, 0, 400, 300 }; }
    Size clientSize() const override { return { 400, 300 }; }
    void setOuterSize(int, int) override { }
    void moveTo(int, int) override { }
    void setFrameStyle(FrameStyle) override { }
    void setTitle(std::string_view text) override { m_title = text; }
    std::string title() const override { return m_title; }
    void setColor(int32_t) override { }
    void setAlpha(int) override { }
    void setFont(const MenuFont&) override { }
    void setCursor(int16_t) override { }
    void setColorKey(std::optional<int32_t>) override { }
    void updateColorKey() override { }
    void setVisible(bool) override { }
    bool isVisible() const override { return false; }
    void setEnabled(bool) override { }
    void showMinimized() override { }
    void paintChanges() override { }
    void showFocus(ControlPeer* control, FocusRing shown) override
    {
        focused = control;
        ring = shown;
        ++focusCalls;
    }

    ControlPeer* focused { nullptr };
    FocusRing ring { FocusRing::Hidden };
    int focusCalls { 0 };

private:
    std::string m_title;
};

// One measure the model asked for.
struct Measure {
    std::string caption;
    std::optional<int> wrapWidth;
    bool operator==(const Measure&) const = default;
};

// A toolkit with fixed metrics, so the model's rules show in plain numbers: every byte of a
// caption is `charWidth` wide and a line `lineHeight` high; a wrapped caption fills lines of
// the wrap width, character by character. It stands in only for the controls; a kind that
// needs an image, a memo or a timer peer gets none.
class StandInToolkit final : public Toolkit {
public:
    static constexpr int charWidth = 6;
    static constexpr int lineHeight = 10;

    std::unique_ptr<WindowPeer> createWindow(WindowEvents&) override { return std::make_unique<StandInWindow>(); }
    std::unique_ptr<ControlPeer> createButton(WindowPeer&, TLbSpeedButton&) override { return peer(); }
    std::unique_ptr<ControlPeer> createLabel(WindowPeer&, TLabel&) override { return peer(); }
    std::unique_ptr<ImagePeer> createImage(WindowPeer&, TImage&) override { return nullptr; }
    std::unique_ptr<ControlPeer> createShape(WindowPeer&, TShape&) override { return peer(); }
    std::unique_ptr<MemoPeer> createMemo(WindowPeer&, TRichEdit&) override { return nullptr; }
    std::unique_ptr<TimerPeer> createTimer(std::function<void()>) override { return nullptr; }

    Size measureCaption(WindowPeer&, const MenuFont&, std::string_view caption, std::optional<int> wrapWidth) override
    {
        measures.push_back({ std::string(caption), wrapWidth });
        const int oneLine = static_cast<int>(caption.size()) * charWidth;
        if (!wrapWidth)
            return { oneLine, lineHeight };
        const int perLine = std::max(*wrapWidth / charWidth, 1);
        const int lines = std::max((static_cast<int>(caption.size()) + perLine - 1) / perLine, 1);
        return { lines == 1 ? oneLine : perLine * charWidth, lines * lineHeight };
    }

    std::shared_ptr<const PictureData> loadPicture(std::string_view) override { return nullptr; }
    std::shared_ptr<const PictureData> loadPictureIfExists(std::string_view) override { return nullptr; }
    std::optional<std::shared_ptr<const PictureData>> loadGlyph(std::string_view) override { return std::nullopt; }

    Size screenSize() const override { return { 1024, 768 }; }
    Point pointerPosition() const override { return {}; }
    std::string currentTime() const override { return "12:00:00"; }
    std::string currentDate() const override { return "01.01.2000"; }
    void processPendingEvents() override { }
    void post(std::function<void()> task) override { task(); }

    // The peer made last.
    StandInPeer* lastPeer { nullptr };
    std::vector<Measure> measures;

private:
    std::unique_ptr<ControlPeer> peer()
    {
        auto made = std::make_unique<StandInPeer>();
        lastPeer = made.get();
        return made;
    }
};

}
