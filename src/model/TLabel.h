#pragma once

#include "model/KindTables.h"
#include "model/TControl.h"
#include "toolkit/Geometry.h"
#include "toolkit/MenuFont.h"

#include <cstdint>
#include <functional>
#include <string>

namespace autorun {

// A text label: one line or a word-wrapped block, "&" underlining the next character. With
// automatic size (the default) the label takes the caption's extent whenever the caption,
// the font, the word wrap or the size switch changes.
class TLabel : public TabledKind<TLabel, TControl> {
public:
    enum class Alignment { Left, Right, Center };

    // A new label takes the window's font.
    TLabel(const ControlSite& site, const MenuFont& font);

    static const KindTables<TLabel>& tables();


    Alignment alignment() const { return m_alignment; }
    void setAlignment(Alignment alignment);
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool autoSize);
    bool isTransparent() const { return m_transparent; }
    void setTransparent(bool transparent);
    int32_t color() const { return m_color; }
    void setColor(int32_t color);
    const MenuFont& menuFont() const { return m_font; }
    void setMenuFont(const MenuFont& font);
    const std::string& caption() const { return m_caption; }
    void setCaption(std::string caption);
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool wordWrap);

    // The text as it is measured and drawn: the caption, or a space after an empty caption or
    // a lone "&", so that the label is still one line high.
    std::string shownCaption() const;
    // Whether the caption is drawn broken into lines: only with word wrap, and only when it
    // does not fit the label's width on one line.
    bool breaksLines() const;

    // The mouse-button-released handler (Label1MouseUp).
    void setOnMouseUp(std::function<void(TLabel&)> handler) { m_onMouseUp = std::move(handler); }
    // A mouse button was released over the label (called by its peer).
    void mouseUp();

private:
    Size oneLineExtent() const;
    void adjustBounds();

    Alignment m_alignment { Alignment::Left };
    bool m_autoSize { true };
    bool m_transparent { false };
    int32_t m_color;
    MenuFont m_font;
    std::string m_caption;
    bool m_wordWrap { false };
    std::function<void(TLabel&)> m_onMouseUp;
};

}
