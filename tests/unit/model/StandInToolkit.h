#pragma once

#include "toolkit/ImagePeer.h"
#include "toolkit/MemoPeer.h"
#include "toolkit/TimerPeer.h"
#include "toolkit/Toolkit.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace autorun::test {

// A control as a toolkit without a screen shows it: it keeps what the model told it last
// and counts the requests to draw anew.
template<class Peer>
class StandInControl : public Peer {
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

using StandInPeer = StandInControl<ControlPeer>;

// A picture's control: it counts the pictures the model handed it.
class StandInImage final : public StandInControl<ImagePeer> {
public:
    void pictureChanged() override { ++pictureChanges; }
    int pictureChanges { 0 };
};

// A memo's editor that holds its text as the model set it, one display line per paragraph.
// A document it is given is taken as plain text.
class StandInMemo final : public StandInControl<MemoPeer> {
public:
    std::string text() const override { return m_text; }
    int displayedLineCount() const override
    {
        if (m_text.empty())
            return 0;
        int lines = 1;
        for (size_t at = m_text.find("\r\n"); at != std::string::npos; at = m_text.find("\r\n", at + 2))
            ++lines;
        return m_text.ends_with("\r\n") ? lines - 1 : lines;
    }
    void keepFirstDisplayedLine() override { m_text = m_text.substr(0, m_text.find("\r\n")); }
    int caretPosition() const override { return static_cast<int>(m_text.size()); }

    // The bytes as plain text; a rich text's is kept as it stands.
    void loadDocument(std::string_view fileBytes) override { setText(fileBytes); }
    // The text as it is held: the model saves these bytes as they come.
    std::string rtf() const override { return m_text; }
    // Every line end becomes CR LF, as paragraphs are separated in text().
    void setText(std::string_view text) override
    {
        m_text.clear();
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r' || text[i] == '\n') {
                m_text += "\r\n";
                if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                    ++i;
            } else {
                m_text += text[i];
            }
        }
    }

    void setWordWrap(bool on) override { wordWrap = on; }
    void setReadOnly(bool on) override { readOnly = on; }
    void setScrollBars(ScrollBars bars) override { scrollBars = bars; }
    void setColor(int32_t menuColor) override { color = menuColor; }
    void setTextFont(const MenuFont& textFont, bool) override { font = textFont; }
    void setKeyPressFilter(KeyPressFilter keyFilter) override { filter = keyFilter; }

    void clear() override { m_text.clear(); }
    void appendEmptyLine() override { m_text += "\r\n"; }
    void selectAll() override { }
    void copy() override { }
    void cut() override { }
    void paste() override { }

    bool wordWrap { false };
    bool readOnly { false };
    ScrollBars scrollBars { ScrollBars::None };
    int32_t color { 0 };
    MenuFont font;
    KeyPressFilter filter { nullptr };

private:
    std::string m_text;
};

// A countdown that runs only when a test fires it by hand (StandInToolkit::fireTimers).
class StandInTimer final : public TimerPeer {
public:
    StandInTimer(std::set<StandInTimer*>& timers, std::function<void()> handler)
        : m_timers(timers), m_handler(std::move(handler))
    {
        m_timers.insert(this);
    }
    ~StandInTimer() override { m_timers.erase(this); }
    StandInTimer(const StandInTimer&) = delete;
    StandInTimer& operator=(const StandInTimer&) = delete;

    void start(int milliseconds, Repeat repeat) override
    {
        m_interval = milliseconds;
        m_repeat = repeat;
        m_active = true;
    }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }
    int remainingTime() const override { return m_active ? m_interval : -1; }

    // The countdown ran out: the handler runs, and a single one stops first.
    void fire()
    {
        if (!m_active)
            return;
        if (m_repeat == Repeat::Once)
            m_active = false;
        m_handler();
    }

private:
    std::set<StandInTimer*>& m_timers;
    std::function<void()> m_handler;
    int m_interval { 0 };
    Repeat m_repeat { Repeat::Always };
    bool m_active { false };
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
    bool paintChanges() override { return true; }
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
// the wrap width, character by character. Pictures are not decoded: a picture file gives
// none. Memos hold their text; timers run when a test fires them.
class StandInToolkit final : public Toolkit {
public:
    static constexpr int charWidth = 6;
    static constexpr int lineHeight = 10;

    std::unique_ptr<WindowPeer> createWindow(WindowEvents&) override { return std::make_unique<StandInWindow>(); }
    std::unique_ptr<ControlPeer> createButton(WindowPeer&, TLbSpeedButton&) override { return peer(); }
    std::unique_ptr<ControlPeer> createLabel(WindowPeer&, TLabel&) override { return peer(); }
    std::unique_ptr<ImagePeer> createImage(WindowPeer&, TImage&) override { return std::make_unique<StandInImage>(); }
    std::unique_ptr<ControlPeer> createShape(WindowPeer&, TShape&) override { return peer(); }
    std::unique_ptr<MemoPeer> createMemo(WindowPeer&, TRichEdit&) override { return std::make_unique<StandInMemo>(); }
    std::unique_ptr<TimerPeer> createTimer(std::function<void()> handler) override
    {
        return std::make_unique<StandInTimer>(m_timers, std::move(handler));
    }

    // Every running countdown runs out once, in no particular order; a handler that makes
    // or frees a timer waits for the next call.
    void fireTimers()
    {
        std::vector<StandInTimer*> running;
        for (StandInTimer* timer : m_timers) {
            if (timer->isActive())
                running.push_back(timer);
        }
        for (StandInTimer* timer : running) {
            if (m_timers.contains(timer))
                timer->fire();
        }
    }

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
    std::set<StandInTimer*> m_timers;

    std::unique_ptr<ControlPeer> peer()
    {
        auto made = std::make_unique<StandInPeer>();
        lastPeer = made.get();
        return made;
    }
};

}
