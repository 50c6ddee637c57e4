/*
 * Implements a Qt widget that draws a caption and, while auto-size is on, keeps its own bounds
 * fitted to it. Text commands come in through readOut, assign and callMethod, and many of them end
 * in the typed setters, which store the value and then repaint or refit. Measuring and painting
 * share shownText and breaksLines, so the size and the drawing agree on whether the caption wraps.
 */
#pragma once

#include "objects/Component.h"
#include "objects/MenuFont.h"

#include <QWidget>

#include <functional>

namespace autorun {

// A text label: one line or a word-wrapped block, "&" underlining the next character.
class TLabel : public QWidget, public Component {
    Q_OBJECT
public:
    enum class Alignment { Left, Right, Center };

    TLabel(QWidget* window, const MenuFont& font);

    QObject& object() override { return *this; }
    QWidget* widget() override { return this; }
    std::span<const std::string_view> readOutSuffixes() const override;
    std::string readOut(size_t suffixIndex) const override;
    bool assign(std::string_view suffix, std::string_view value) override;
    bool callMethod(std::string_view method, ObjectMethodContext& context) override;

    Alignment alignment() const { return m_alignment; }
    void setAlignment(Alignment alignment);
    bool autoSize() const { return m_autoSize; }
    // Switching it on refits the label at once; switching it off keeps the size it has then.
    void setAutoSize(bool autoSize);
    bool isTransparent() const { return m_transparent; }
    void setTransparent(bool transparent);
    int32_t color() const { return m_color; }
    void setColor(int32_t color);
    const MenuFont& menuFont() const { return m_font; }
    void setMenuFont(const MenuFont& font);
    int16_t cursorNumber() const { return m_cursor; }
    void setCursorNumber(int16_t number);
    const std::string& hint() const { return m_hint; }
    void setHint(std::string hint) { m_hint = std::move(hint); }
    const std::string& caption() const { return m_caption; }
    void setCaption(std::string caption);
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool wordWrap);

    // The mouse-button-released handler (Label1MouseUp).
    std::function<void(TLabel&)> onMouseUp;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    int textFlags() const;
    int oneLineWidth() const;
    bool breaksLines() const;
    QString shownText() const;
    // Has to run after a change to the caption, the font or the wrapping, since it measures from
    // those members; with m_autoSize off it returns at once.
    void adjustBounds();

    Alignment m_alignment { Alignment::Left };
    bool m_autoSize { true };
    bool m_transparent { false };
    // Has no default here, so the constructor has to set it.
    int32_t m_color;
    MenuFont m_font;
    int16_t m_cursor { 0 };
    std::string m_hint;
    std::string m_caption;
    bool m_wordWrap { false };
};

}
