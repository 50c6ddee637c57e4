#pragma once

#include "model/KindTables.h"
#include "model/TControl.h"
#include "toolkit/MenuFont.h"
#include "toolkit/PictureData.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace autorun {

// The menu's push button in its modern style: a flat face with a one-pixel light and shadow
// edge, its own colours while the pointer is over it and while it is pressed, an optional
// glyph beside the centred caption. Being under the pointer or pressed is the peer's state;
// the colours, the caption and the glyph are the model's.
class TLbSpeedButton : public TabledKind<TLbSpeedButton, TControl> {
public:
    enum class Layout { GlyphLeft, GlyphRight, GlyphTop, GlyphBottom };

    // A new button takes the window's font.
    TLbSpeedButton(const ControlSite& site, const MenuFont& font);

    static const KindTables<TLbSpeedButton>& tables();


    int32_t faceColor() const { return m_faceColor; }
    void setFaceColor(int32_t color);
    int32_t lightColor() const { return m_lightColor; }
    void setLightColor(int32_t color);
    int32_t shadowColor() const { return m_shadowColor; }
    void setShadowColor(int32_t color);
    int32_t hotTrackColor() const { return m_hotTrackColor; }
    void setHotTrackColor(int32_t color);
    int32_t colorWhenDown() const { return m_colorWhenDown; }
    void setColorWhenDown(int32_t color);
    bool isFlat() const { return m_flat; }
    void setFlat(bool flat);
    bool isTransparent() const { return m_transparent; }
    void setTransparent(bool transparent);
    Layout layout() const { return m_layout; }
    void setLayout(Layout layout);
    // The glyph as the toolkit decoded it; null for none.
    const std::shared_ptr<const PictureData>& glyph() const { return m_glyph; }
    void setGlyph(std::shared_ptr<const PictureData> glyph);
    const std::string& caption() const { return m_caption; }
    void setCaption(std::string caption);
    // Whether the caption underlines `key` ("&A"; "&&" is a plain "&"), letters compared
    // without regard to case: pressing it clicks the button.
    bool hasAccelerator(char key) const;
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool wordWrap);
    const MenuFont& menuFont() const { return m_font; }
    void setMenuFont(const MenuFont& font);

    // The click handler (SpeedButton1Click).
    void setOnClick(std::function<void(TLbSpeedButton&)> handler) { m_onClick = std::move(handler); }
    // The user clicked the button (called by its peer).
    void click();

private:
    int32_t m_faceColor;
    int32_t m_lightColor;
    int32_t m_shadowColor { 0 };
    int32_t m_hotTrackColor { 8813945 };
    int32_t m_colorWhenDown { 8421504 };
    bool m_flat { false };
    bool m_transparent { false };
    Layout m_layout { Layout::GlyphLeft };
    std::shared_ptr<const PictureData> m_glyph;
    std::string m_caption;
    bool m_wordWrap { false };
    MenuFont m_font;
    std::function<void(TLbSpeedButton&)> m_onClick;
};

}
