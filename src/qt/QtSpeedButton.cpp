/*
 * Paints a flat or raised button from its model and passes clicks back to it. Pointer entry and
 * exit set the hot flag and queue a repaint; painting then fills the face, fetches the glyph, lays
 * it out with the caption and draws both. The layout is worked out afresh at each paint, so
 * changes to the model's caption or colours need only a repaint, while the glyph's pixmap is kept
 * until the model holds another glyph.
 */
#include "qt/QtSpeedButton.h"

#include "model/Colors.h"
#include "model/TLbSpeedButton.h"
#include "qt/QtColors.h"
#include "qt/QtGlyph.h"
#include "qt/QtText.h"
#include "qt/QtToolkit.h"
#include "qt/QtWindow.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace autorun {

namespace {

constexpr int glyphSpacing = 4;

}

// Where the glyph and the caption go on the face.
struct QtSpeedButton::Content {
    QString text;
    // Used both to measure and to draw the caption, so that its lines break at the same places.
    int flags { 0 };
    QPoint glyphAt;
    QRect textRect;
};

QtSpeedButton::QtSpeedButton(QWidget* window, TLbSpeedButton& button) : QtCaptionControl(window, button)
{
    // A click must not take the keyboard focus from the control that has it.
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::clicked, this, [this] { m_model.click(); });
}

const QPixmap& QtSpeedButton::glyphPixmap()
{
    // Compared by pointer, not by content. Holding the shared pointer keeps the old glyph alive,
    // so a new one cannot turn up at the same address and pass for it.
    if (m_glyphSource != m_model.glyph()) {
        m_glyphSource = m_model.glyph();
        const auto* glyph = dynamic_cast<const QtGlyph*>(m_glyphSource.get());
        m_glyph = glyph ? glyph->pixmap() : QPixmap();
    }
    return m_glyph;
}

void QtSpeedButton::enterEvent(QEnterEvent* event)
{
    m_hot = true;
    QWidget::update();
    QAbstractButton::enterEvent(event);
}

void QtSpeedButton::leaveEvent(QEvent* event)
{
    m_hot = false;
    QWidget::update();
    QAbstractButton::leaveEvent(event);
}

void QtSpeedButton::mouseMoveEvent(QMouseEvent* event)
{
    QAbstractButton::mouseMoveEvent(event);
    // The base class ignores a move made with no button held, and an ignored mouse event goes on
    // to the parent widget; accepting it afterwards ends it here.
    event->accept();
}

void QtSpeedButton::keyPressEvent(QKeyEvent* event) { event->ignore(); }
void QtSpeedButton::keyReleaseEvent(QKeyEvent* event) { event->ignore(); }

void QtSpeedButton::paintFace(QPainter& painter, bool down, bool hot) const
{
    const QRect box = rect();
    // Pressed wins over hot, and hot over the plain face. A transparent button that is neither
    // fills nothing, so what lies behind it shows.
    if (down)
        painter.fillRect(box, colorFromMenu(m_model.colorWhenDown()));
    else if (hot)
        painter.fillRect(box, colorFromMenu(m_model.hotTrackColor()));
    else if (!m_model.isTransparent())
        painter.fillRect(box, colorFromMenu(m_model.faceColor()));

    // A flat button shows its edge only while it is under the pointer or pressed.
    if ((!m_model.isFlat() || hot || down) && box.width() > 1 && box.height() > 1) {
        // Light above and shadow below look raised; swapping the two when pressed makes the face
        // look sunken.
        const QColor topLeft = colorFromMenu(down ? m_model.shadowColor() : m_model.lightColor());
        const QColor bottomRight = colorFromMenu(down ? m_model.lightColor() : m_model.shadowColor());
        painter.setPen(topLeft);
        painter.drawLine(box.topLeft(), box.topRight());
        painter.drawLine(box.topLeft(), box.bottomLeft());
        painter.setPen(bottomRight);
        painter.drawLine(box.bottomLeft(), box.bottomRight());
        painter.drawLine(box.topRight(), box.bottomRight());
    }
}

// Glyph and caption are laid out as one block centred on the face; pressed, the block sits
// one pixel down and right.
QtSpeedButton::Content QtSpeedButton::layOut(const QSize& glyphSize, bool down) const
{
    using Layout = TLbSpeedButton::Layout;
    // For example, a 100x30 face with a 16x16 glyph on the left and a 40x13 caption gives a 60x16
    // block at (20, 7): the glyph goes to (20, 7) and the caption to (40, 8). Pressed, both move
    // by (1, 1).
    const QRect box = rect();
    Content content;
    content.text = toQString(m_model.caption());
    content.flags = Qt::TextShowMnemonic | (m_model.wordWrap() ? Qt::TextWordWrap : Qt::TextSingleLine);
    const QFontMetrics metrics(font());
    const bool hasText = !content.text.isEmpty();
    const Layout layout = m_model.layout();
    const bool horizontal = layout == Layout::GlyphLeft || layout == Layout::GlyphRight;
    const int spacing = hasText && !glyphSize.isEmpty() ? glyphSpacing : 0;

    // Two pixels stay free at each side, and a glyph beside the caption takes its width and the
    // gap: 100 - 4 - 16 - 4 leaves 76 for wrapping.
    int textRoom = box.width() - 4;
    if (horizontal && !glyphSize.isEmpty())
        textRoom -= glyphSize.width() + spacing;
    // The huge height keeps the measure from being limited vertically, and the floor of 1 keeps
    // the width positive on a face narrower than its glyph.
    const QSize textSize = hasText
        ? metrics.boundingRect(QRect(0, 0, std::max(textRoom, 1), 0x3FFFFFFF), content.flags, content.text).size()
        : QSize(0, 0);

    const int blockWidth = horizontal ? glyphSize.width() + spacing + textSize.width()
                                      : std::max(glyphSize.width(), textSize.width());
    const int blockHeight = horizontal ? std::max(glyphSize.height(), textSize.height())
                                       : glyphSize.height() + spacing + textSize.height();
    const int offset = down ? 1 : 0;
    // A block larger than the face gives a negative start, so it overhangs on both sides.
    const int left = (box.width() - blockWidth) / 2 + offset;
    const int top = (box.height() - blockHeight) / 2 + offset;

    // Along the block, glyph and caption follow each other with the gap between; across it, the
    // smaller one is centred on the larger.
    switch (layout) {
    case Layout::GlyphLeft:
        content.glyphAt = { left, top + (blockHeight - glyphSize.height()) / 2 };
        content.textRect = { left + glyphSize.width() + spacing, top + (blockHeight - textSize.height()) / 2,
            textSize.width(), textSize.height() };
        break;
    case Layout::GlyphRight:
        content.textRect = { left, top + (blockHeight - textSize.height()) / 2, textSize.width(), textSize.height() };
        content.glyphAt = { left + textSize.width() + spacing, top + (blockHeight - glyphSize.height()) / 2 };
        break;
    case Layout::GlyphTop:
        content.glyphAt = { left + (blockWidth - glyphSize.width()) / 2, top };
        content.textRect = { left + (blockWidth - textSize.width()) / 2, top + glyphSize.height() + spacing,
            textSize.width(), textSize.height() };
        break;
    case Layout::GlyphBottom:
        content.textRect = { left + (blockWidth - textSize.width()) / 2, top, textSize.width(), textSize.height() };
        content.glyphAt = { left + (blockWidth - glyphSize.width()) / 2, top + textSize.height() + spacing };
        break;
    }
    return content;
}

void QtSpeedButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool down = isDown();
    // A disabled button keeps its hot flag but is not drawn as hot.
    const bool hot = m_hot && isEnabled();
    paintFace(painter, down, hot);

    const QPixmap& glyph = glyphPixmap();
    const QSize glyphSize = glyph.isNull() ? QSize() : glyph.deviceIndependentSize().toSize();
    const Content content = layOut(glyphSize, down);
    if (!glyph.isNull()) {
        if (!isEnabled())
            painter.setOpacity(0.4);
        // Layout is in device-independent units: a 32-pixel glyph with a pixel ratio of 2 takes up
        // 16. Opacity goes back to 1.0 afterwards, so the caption is not dimmed along with the
        // glyph.
        painter.drawPixmap(content.glyphAt, glyph);
        painter.setOpacity(1.0);
    }
    if (!content.text.isEmpty()) {
        painter.setPen(isEnabled() ? colorFromMenu(m_model.menuFont().color) : colorFromMenu(clGrayText));
        // The rectangle is as wide as the widest line, so centring matters for the shorter lines
        // of a wrapped caption.
        painter.drawText(content.textRect, content.flags | Qt::AlignHCenter | Qt::AlignTop, content.text);
    }
}

std::unique_ptr<ControlPeer> QtToolkit::createButton(WindowPeer& window, TLbSpeedButton& button)
{
    return std::make_unique<QtSpeedButton>(&windowOf(window), button);
}

}
