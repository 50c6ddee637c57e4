#pragma once

#include "objects/Component.h"
#include "objects/MenuFont.h"

#include <QAbstractButton>
#include <QPixmap>

#include <functional>

namespace autorun {

// The menu's push button in its modern style: a flat face with a one-pixel light and shadow
// edge, its own colours while the pointer is over it and while it is pressed, an optional
// glyph beside the centred caption.
class TLbSpeedButton : public QAbstractButton, public Component {
    Q_OBJECT
public:
    enum class Layout { GlyphLeft, GlyphRight, GlyphTop, GlyphBottom };

    TLbSpeedButton(QWidget* window, const MenuFont& font);

    QObject& object() override { return *this; }
    QWidget* widget() override { return this; }
    std::span<const std::string_view> readOutSuffixes() const override;
    std::string readOut(size_t suffixIndex) const override;
    bool assign(std::string_view suffix, std::string_view value) override;
    bool callMethod(std::string_view method, ObjectMethodContext& context) override;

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
    const QPixmap& glyph() const { return m_glyph; }
    void setGlyph(const QImage& image); // a null image removes the glyph
    const std::string& caption() const { return m_caption; }
    void setCaption(std::string caption);
    // Whether the caption underlines `key` ("&A"; "&&" is a plain "&"), letters compared
    // without regard to case: pressing it clicks the button.
    bool hasAccelerator(char key) const;
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool wordWrap);
    const MenuFont& menuFont() const { return m_font; }
    void setMenuFont(const MenuFont& font);
    int16_t cursorNumber() const { return m_cursor; }
    void setCursorNumber(int16_t number);
    const std::string& hint() const { return m_hint; }
    void setHint(std::string hint) { m_hint = std::move(hint); }

    // The click handler (SpeedButton1Click).
    std::function<void(TLbSpeedButton&)> onClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void handleClick();

    int32_t m_faceColor;
    int32_t m_lightColor;
    int32_t m_shadowColor { 0 };
    int32_t m_hotTrackColor { 8813945 };
    int32_t m_colorWhenDown { 8421504 };
    bool m_flat { false };
    bool m_transparent { false };
    bool m_hot { false };
    Layout m_layout { Layout::GlyphLeft };
    QPixmap m_glyph;
    std::string m_caption;
    bool m_wordWrap { false };
    MenuFont m_font;
    int16_t m_cursor { 0 };
    std::string m_hint;
};

}
