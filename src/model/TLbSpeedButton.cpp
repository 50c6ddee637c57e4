/*
 * Holds the button's state and links its script-visible names to it: one table maps property names
 * to getters and setters, the other maps method names to actions, and tables() binds both to the
 * class. Changes from a script or from the window's code end in the same setters, which store the
 * value and ask for a repaint. Clicks travel the other way, through click() to the attached
 * handler.
 */
#include "model/TLbSpeedButton.h"

#include "core/Cp1251.h"
#include "model/CaptionRows.h"
#include "model/ChangedValue.h"
#include "model/Colors.h"
#include "model/CommonRows.h"
#include "model/ControlMethods.h"
#include "toolkit/Toolkit.h"

#include <vector>

namespace autorun {

namespace {

using B = TLbSpeedButton;

// A row with only a getter, such as ".hotcolor" or ".flat", gives scripts no setter here, although
// the class has one for other code.
constexpr Property<B> buttonRows[] = {
    rows::x<B>(),
    rows::length<B>(),
    rows::y<B>(),
    rows::w<B>(),
    { ".hotcolor", [](const B& b) { return menuInteger(b.hotTrackColor()); } },
    rows::h<B>(),
    rows::caption<B>(),
    { ".flat", [](const B& b) { return menuFlag(b.isFlat()); } },
    { ".transparent", [](const B& b) { return menuFlag(b.isTransparent()); },
        [](B& b, std::string_view v) { b.setTransparent(assignedBoolean(v)); } },
    rows::fontName<B>(),
    rows::fontSize<B>(),
    rows::fontColor<B>(),
    { ".ligthcolor", [](const B& b) { return menuInteger(b.lightColor()); } },
    { ".downcolor", [](const B& b) { return menuInteger(b.colorWhenDown()); } },
    { ".shadowcolor", [](const B& b) { return menuInteger(b.shadowColor()); } },
    rows::group<B>(),
    rows::name<B>(),
    rows::bigText<B>(),
    rows::enabled<B>(),
    rows::visible<B>(),
    // Assigned only: the face colour is not among the button's read-outs.
    { ".color", nullptr, [](B& b, std::string_view v) { b.setFaceColor(assignedInteger(v)); } },
};
constexpr auto buttonProperties = makePropertyTable(buttonRows);

// "click" goes through the context rather than straight to click(), so the script's host decides
// how the handler runs.
constexpr Method<B> buttonMethods[] = {
    controlMethods::repaint<B>("repaint"),
    controlMethods::repaint<B>("refresh"),
    controlMethods::toFront<B>(),
    controlMethods::toBack<B>(),
    controlMethods::show<B>(),
    controlMethods::hide<B>(),
    captionMethods::clear<B>(),
    captionMethods::setTime<B>(),
    captionMethods::setDate<B>(),
    captionMethods::cursorHand<B>(),
    controlMethods::jump<B>(),
    { "click", [](B& b, ObjectMethodContext& c) { c.click(b); } },
};

}

// The peer is attached in the body, when the colours and font it may ask for are already set.
TLbSpeedButton::TLbSpeedButton(const ControlSite& site, const MenuFont& font)
    : TabledKind(ComponentKind::Button, site), m_faceColor(clSilver), m_lightColor(clWhite), m_font(font)
{
    attachPeer(site.toolkit.createButton(site.window, *this));
}

const KindTables<TLbSpeedButton>& TLbSpeedButton::tables()
{
    // Bound once, on the first call, and shared by all buttons.
    static const KindTables<TLbSpeedButton> bound = bindTables<buttonProperties, buttonMethods>();
    return bound;
}

// These setters repaint only when the value differs, so assigning the same one again costs no
// redraw.
void TLbSpeedButton::setFaceColor(int32_t color) { if (assignChanged(m_faceColor, color)) update(); }
void TLbSpeedButton::setLightColor(int32_t color) { if (assignChanged(m_lightColor, color)) update(); }
void TLbSpeedButton::setShadowColor(int32_t color) { if (assignChanged(m_shadowColor, color)) update(); }
void TLbSpeedButton::setHotTrackColor(int32_t color) { if (assignChanged(m_hotTrackColor, color)) update(); }
void TLbSpeedButton::setColorWhenDown(int32_t color) { if (assignChanged(m_colorWhenDown, color)) update(); }
void TLbSpeedButton::setFlat(bool flat) { if (assignChanged(m_flat, flat)) update(); }
void TLbSpeedButton::setTransparent(bool transparent) { if (assignChanged(m_transparent, transparent)) update(); }
void TLbSpeedButton::setLayout(Layout layout) { if (assignChanged(m_layout, layout)) update(); }
// Unlike a label, a button keeps its bounds whatever the caption's length.
void TLbSpeedButton::setCaption(std::string caption) { if (assignChanged(m_caption, std::move(caption))) update(); }
void TLbSpeedButton::setWordWrap(bool wordWrap) { if (assignChanged(m_wordWrap, wordWrap)) update(); }

// Repaints even for the same glyph, as the pointers are not compared.
void TLbSpeedButton::setGlyph(std::shared_ptr<const PictureData> glyph)
{
    m_glyph = std::move(glyph);
    update();
}

void TLbSpeedButton::setMenuFont(const MenuFont& font)
{
    m_font = font;
    update();
}

// Without a handler a click does nothing.
void TLbSpeedButton::click()
{
    if (m_onClick)
        m_onClick(*this);
}

// The first single "&" decides, ignoring case; later ones are not looked at. In "A&&B &Cut" the
// pair is passed over and "c" matches.
bool TLbSpeedButton::hasAccelerator(char key) const
{
    // Written as i + 1 < size so that an empty caption does not wrap below zero and a trailing "&"
    // underlines nothing.
    for (size_t i = 0; i + 1 < m_caption.size(); ++i) {
        if (m_caption[i] != '&')
            continue;
        if (m_caption[i + 1] != '&')
            return equalsIgnoreCaseAnsi(std::string_view(&m_caption[i + 1], 1), std::string_view(&key, 1));
        // Steps over the second "&" of a pair, which would otherwise be taken for the start of an
        // accelerator.
        ++i;
    }
    return false;
}

}
