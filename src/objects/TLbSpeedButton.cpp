/*
 * Draws and runs a push button whose look depends on whether it is pressed, under the pointer,
 * disabled or idle. Text commands enter through assign and callMethod, are looked up in two
 * constant tables and reach the setters, which store a value and request a repaint. paintEvent
 * then derives the whole picture from the members, so no layout is cached between repaints. Clicks
 * take another path: Qt's clicked signal leads to handleClick, which calls onClick.
 */
#include "objects/TLbSpeedButton.h"

#include "core/Cp1251.h"

#include "objects/ChangedValue.h"
#include "objects/Colors.h"
#include "objects/ControlMethods.h"
#include "objects/Cursors.h"
#include "objects/MenuText.h"
#include "objects/PropertySetters.h"
#include "objects/PropertyTable.h"

#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace autorun {

namespace {

using B = TLbSpeedButton;

// Each row pairs a suffix with a reader and, where the value can be assigned, a setter; .hotcolor,
// for example, has a reader alone. The .length row counts the stored bytes, "&" included, so
// "&Play" reads as 5. The .visible row tests isHidden, the button's own state, so hiding the
// window around it does not change the answer.
constexpr Property<B> buttonRows[] = {
    { ".x", [](const B& b) { return menuInteger(b.x()); }, setters::left<B> },
    { ".length", [](const B& b) { return menuInteger(static_cast<int64_t>(b.caption().size())); } },
    { ".y", [](const B& b) { return menuInteger(b.y()); }, setters::top<B> },
    { ".w", [](const B& b) { return menuInteger(b.width()); }, setters::width<B> },
    { ".hotcolor", [](const B& b) { return menuInteger(b.hotTrackColor()); } },
    { ".h", [](const B& b) { return menuInteger(b.height()); }, setters::height<B> },
    { ".caption", [](const B& b) { return b.caption(); }, [](B& b, std::string_view v) { b.setCaption(std::string(v)); } },
    { ".flat", [](const B& b) { return menuFlag(b.isFlat()); } },
    { ".transparent", [](const B& b) { return menuFlag(b.isTransparent()); },
        [](B& b, std::string_view v) { b.setTransparent(assignedBoolean(v)); } },
    { ".font.name", [](const B& b) { return b.menuFont().name; }, setters::fontName<B> },
    { ".font.size", [](const B& b) { return menuInteger(b.menuFont().size); }, setters::fontSize<B> },
    { ".font.color", [](const B& b) { return menuInteger(b.menuFont().color); }, setters::fontColor<B> },
    { ".ligthcolor", [](const B& b) { return menuInteger(b.lightColor()); } },
    { ".downcolor", [](const B& b) { return menuInteger(b.colorWhenDown()); } },
    { ".shadowcolor", [](const B& b) { return menuInteger(b.shadowColor()); } },
    { ".group", [](const B& b) { return b.hint(); }, setters::hint<B> },
    { ".name", [](const B& b) { return b.name(); }, setters::name<B> },
    { ".bigtext", [](const B& b) { return menuBoolean(b.wordWrap()); },
        [](B& b, std::string_view v) { b.setWordWrap(assignedBoolean(v)); } },
    { ".enabled", [](const B& b) { return menuBoolean(b.isEnabled()); }, setters::enabled<B> },
    { ".visible", [](const B& b) { return menuBoolean(!b.isHidden()); }, setters::visible<B> },
    // Assigned only: the face colour is not among the button's read-outs.
    { ".color", nullptr, [](B& b, std::string_view v) { b.setFaceColor(assignedInteger(v)); } },
};
constexpr auto buttonProperties = makePropertyTable(buttonRows);

// "repaint" and "refresh" share one handler. "click" goes through the context instead of calling
// onClick directly, and the caption entries go through setCaption, so they repaint only when the
// text really changes.
constexpr Method<B> buttonMethods[] = {
    { "repaint", controlMethods::repaint<B> },
    { "refresh", controlMethods::repaint<B> },
    { "tofront", controlMethods::toFront<B> },
    { "toback", controlMethods::toBack<B> },
    { "show", controlMethods::show<B> },
    { "hide", controlMethods::hide<B> },
    { "clear", [](B& b, ObjectMethodContext&) { b.setCaption({}); } },
    { "set.time", [](B& b, ObjectMethodContext& c) { b.setCaption(c.currentTime()); } },
    { "set.date", [](B& b, ObjectMethodContext& c) { b.setCaption(c.currentDate()); } },
    { "cursor.hand", [](B& b, ObjectMethodContext&) { b.setCursorNumber(crHandPoint); } },
    { "jump", controlMethods::jump<B> },
    { "click", [](B& b, ObjectMethodContext& c) { c.click(b); } },
};

// Pixels between glyph and caption, applied only when both are present.
constexpr int glyphSpacing = 4;

// Glyphs without their own transparency take the colour of their lower-left pixel as
// see-through, as the platform's glyph bitmaps do.
QPixmap glyphPixmap(const QImage& image)
{
    // Must come first: a null image has no lower-left pixel to read.
    if (image.isNull())
        return {};
    if (image.hasAlphaChannel())
        return QPixmap::fromImage(image);
    QPixmap pixmap = QPixmap::fromImage(image);
    // Rows count from the top, so in a 16 by 16 image this is pixel (0, 15). The match is exact
    // and covers the whole image: the same colour inside the picture turns see-through too, while
    // a slightly different shade stays visible.
    const QRgb key = image.pixel(0, image.height() - 1);
    pixmap.setMask(QBitmap::fromImage(image.createMaskFromColor(key, Qt::MaskInColor)));
    return pixmap;
}

}

// The window must not be null, because its font is read here. The face and light colours have no
// defaults in the class, so they are set in this list.
TLbSpeedButton::TLbSpeedButton(QWidget* window, const MenuFont& font)
    : QAbstractButton(window), Component(ComponentKind::Button), m_faceColor(clSilver), m_lightColor(clWhite),
      m_font(font)
{
    // A click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    // Without tracking, Qt sends move events only while a mouse button is held.
    setMouseTracking(true);
    QWidget::setFont(m_font.toQFont(window->font()));
    connect(this, &QAbstractButton::clicked, this, &TLbSpeedButton::handleClick);
}

std::span<const std::string_view> TLbSpeedButton::readOutSuffixes() const { return buttonProperties.readOutSuffixes(); }
std::string TLbSpeedButton::readOut(size_t suffixIndex) const { return buttonProperties.readOut(*this, suffixIndex); }

bool TLbSpeedButton::assign(std::string_view suffix, std::string_view value)
{
    return buttonProperties.assign(*this, suffix, value);
}

bool TLbSpeedButton::callMethod(std::string_view method, ObjectMethodContext& context)
{
    return autorun::callMethod(buttonMethods, *this, method, context);
}

// These setters repaint only when the value differs from the stored one, so assigning the same
// value repeatedly costs no redraw. setGlyph is the exception: it makes no comparison and repaints
// on each call. None of them resizes the button.
void TLbSpeedButton::setFaceColor(int32_t color) { if (assignChanged(m_faceColor, color)) update(); }
void TLbSpeedButton::setLightColor(int32_t color) { if (assignChanged(m_lightColor, color)) update(); }
void TLbSpeedButton::setShadowColor(int32_t color) { if (assignChanged(m_shadowColor, color)) update(); }
void TLbSpeedButton::setHotTrackColor(int32_t color) { if (assignChanged(m_hotTrackColor, color)) update(); }
void TLbSpeedButton::setColorWhenDown(int32_t color) { if (assignChanged(m_colorWhenDown, color)) update(); }
void TLbSpeedButton::setFlat(bool flat) { if (assignChanged(m_flat, flat)) update(); }
void TLbSpeedButton::setTransparent(bool transparent) { if (assignChanged(m_transparent, transparent)) update(); }
void TLbSpeedButton::setLayout(Layout layout) { if (assignChanged(m_layout, layout)) update(); }
void TLbSpeedButton::setGlyph(const QImage& image) { m_glyph = glyphPixmap(image); update(); }
void TLbSpeedButton::setCaption(std::string caption) { if (assignChanged(m_caption, std::move(caption))) update(); }
void TLbSpeedButton::setWordWrap(bool wordWrap) { if (assignChanged(m_wordWrap, wordWrap)) update(); }

void TLbSpeedButton::setMenuFont(const MenuFont& font)
{
    m_font = font;
    // The parent's font is the base for the conversion, as in the constructor; a button without a
    // parent falls back on its own current font.
    QWidget::setFont(m_font.toQFont(parentWidget() ? parentWidget()->font() : QWidget::font()));
    update();
}

void TLbSpeedButton::setCursorNumber(int16_t number)
{
    m_cursor = number;
    applyCursor(*this, number);
}

void TLbSpeedButton::handleClick()
{
    // Calling an empty std::function would throw, so a button without a handler ignores the click.
    if (onClick)
        onClick(*this);
}

void TLbSpeedButton::enterEvent(QEnterEvent* event)
{
    // Only records the pointer; paintEvent combines it with isEnabled, so a disabled button under
    // the pointer is not drawn as hot.
    m_hot = true;
    update();
    QAbstractButton::enterEvent(event);
}

void TLbSpeedButton::leaveEvent(QEvent* event)
{
    m_hot = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void TLbSpeedButton::mouseMoveEvent(QMouseEvent* event)
{
    QAbstractButton::mouseMoveEvent(event);
    // Comes after the base call, which may ignore the event; an ignored move would travel on to
    // the parent widget.
    event->accept();
}

void TLbSpeedButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool down = isDown();
    const bool hot = m_hot && isEnabled();
    const QRect box = rect();

    // The first match wins: pressed, then hot, then the plain face. Transparency suppresses only
    // the face, so a transparent button still fills its background while hot or pressed.
    if (down)
        painter.fillRect(box, colorFromMenu(m_colorWhenDown));
    else if (hot)
        painter.fillRect(box, colorFromMenu(m_hotTrackColor));
    else if (!m_transparent)
        painter.fillRect(box, colorFromMenu(m_faceColor));

    // A flat button shows its edge only while it is under the pointer or pressed.
    if ((!m_flat || hot || down) && box.width() > 1 && box.height() > 1) {
        // Swapping the two colours while pressed makes the raised edge look sunken.
        const QColor topLeft = colorFromMenu(down ? m_shadowColor : m_lightColor);
        const QColor bottomRight = colorFromMenu(down ? m_lightColor : m_shadowColor);
        painter.setPen(topLeft);
        painter.drawLine(box.topLeft(), box.topRight());
        painter.drawLine(box.topLeft(), box.bottomLeft());
        // Drawn second on purpose: the bottom-left and top-right corner pixels belong to both
        // pairs of lines and end up in this colour.
        painter.setPen(bottomRight);
        painter.drawLine(box.bottomLeft(), box.bottomRight());
        painter.drawLine(box.topRight(), box.bottomRight());
    }

    const QString text = toQString(m_caption);
    const int flags = Qt::TextShowMnemonic | (m_wordWrap ? Qt::TextWordWrap : Qt::TextSingleLine);
    const QFontMetrics metrics(font());
    const bool hasText = !text.isEmpty();
    const QSize glyphSize = m_glyph.isNull() ? QSize() : m_glyph.deviceIndependentSize().toSize();
    const bool horizontal = m_layout == Layout::GlyphLeft || m_layout == Layout::GlyphRight;
    const int spacing = hasText && !glyphSize.isEmpty() ? glyphSpacing : 0;

    // Leaves four pixels of the width free. A glyph beside the text takes its share too: a
    // 100-pixel button with a 16-pixel glyph has 100 - 4 - 16 - 4 = 76 pixels for the caption.
    int textRoom = box.width() - 4;
    if (horizontal && !glyphSize.isEmpty())
        textRoom -= glyphSize.width() + spacing;
    // The huge height leaves the width as the only limit on wrapping, and a width of at least 1
    // keeps the rectangle valid on very narrow buttons. Without word wrap the text may measure
    // wider than textRoom.
    const QSize textSize = hasText
        ? metrics.boundingRect(QRect(0, 0, std::max(textRoom, 1), 0x3FFFFFFF), flags, text).size()
        : QSize(0, 0);

    // Glyph and caption are laid out as one block centred on the face.
    const int blockWidth = horizontal ? glyphSize.width() + spacing + textSize.width()
                                      : std::max(glyphSize.width(), textSize.width());
    const int blockHeight = horizontal ? std::max(glyphSize.height(), textSize.height())
                                       : glyphSize.height() + spacing + textSize.height();
    const int offset = down ? 1 : 0;
    // Example: a 16 by 16 glyph left of a 40 by 14 caption makes a block of 60 by 16. On a 100 by
    // 30 button it starts at (20, 7), the glyph sits there and the caption goes to (40, 8).
    // Pressing moves everything by one pixel. A block wider than the button gives a negative left
    // and is cut off at both sides.
    const int left = (box.width() - blockWidth) / 2 + offset;
    const int top = (box.height() - blockHeight) / 2 + offset;

    QPoint glyphAt;
    QRect textRect;
    // Along the layout's direction the two parts follow each other with the spacing between them;
    // across it, each is centred in the block, so the smaller one lines up with the middle of the
    // larger.
    switch (m_layout) {
    case Layout::GlyphLeft:
        glyphAt = { left, top + (blockHeight - glyphSize.height()) / 2 };
        textRect = { left + glyphSize.width() + spacing, top + (blockHeight - textSize.height()) / 2, textSize.width(), textSize.height() };
        break;
    case Layout::GlyphRight:
        textRect = { left, top + (blockHeight - textSize.height()) / 2, textSize.width(), textSize.height() };
        glyphAt = { left + textSize.width() + spacing, top + (blockHeight - glyphSize.height()) / 2 };
        break;
    case Layout::GlyphTop:
        glyphAt = { left + (blockWidth - glyphSize.width()) / 2, top };
        textRect = { left + (blockWidth - textSize.width()) / 2, top + glyphSize.height() + spacing, textSize.width(), textSize.height() };
        break;
    case Layout::GlyphBottom:
        textRect = { left + (blockWidth - textSize.width()) / 2, top, textSize.width(), textSize.height() };
        glyphAt = { left + (blockWidth - glyphSize.width()) / 2, top + textSize.height() + spacing };
        break;
    }

    if (!m_glyph.isNull()) {
        if (!isEnabled())
            painter.setOpacity(0.4);
        painter.drawPixmap(glyphAt, m_glyph);
        // Restores full opacity, otherwise the caption of a disabled button would be faded as well
        // as grey.
        painter.setOpacity(1.0);
    }
    if (hasText) {
        painter.setPen(isEnabled() ? colorFromMenu(m_font.color) : colorFromMenu(-16777199)); // grey text
        // Uses the same wrapping flags as the measurement, so the lines break where textSize
        // assumed. The horizontal alignment centres shorter lines within the block.
        painter.drawText(textRect, flags | Qt::AlignHCenter | Qt::AlignTop, text);
    }
}

}

namespace autorun {

// Only the first single "&" decides, even if another follows. In "A&&B&C" the pair is skipped as a
// whole, then "&C" is compared with the key. A trailing "&" has no character after it and an empty
// caption never enters the loop, so both give false.
bool TLbSpeedButton::hasAccelerator(char key) const
{
    for (size_t i = 0; i + 1 < m_caption.size(); ++i) {
        if (m_caption[i] != '&')
            continue;
        if (m_caption[i + 1] != '&')
            return equalsIgnoreCaseAnsi(std::string_view(&m_caption[i + 1], 1), std::string_view(&key, 1));
        // Together with the loop's own step this passes both characters of "&&"; otherwise the
        // second one would be taken for a mnemonic marker.
        ++i;
    }
    return false;
}

}
