#include "objects/TLabel.h"

#include "objects/ChangedValue.h"
#include "objects/Colors.h"
#include "objects/ControlMethods.h"
#include "objects/Cursors.h"
#include "objects/MenuText.h"
#include "objects/PropertySetters.h"
#include "objects/PropertyTable.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace autorun {

namespace {

constexpr Property<TLabel> labelRows[] = {
    { ".x", [](const TLabel& l) { return menuInteger(l.x()); }, setters::left<TLabel> },
    { ".length", [](const TLabel& l) { return menuInteger(static_cast<int64_t>(l.caption().size())); } },
    { ".y", [](const TLabel& l) { return menuInteger(l.y()); }, setters::top<TLabel> },
    { ".w", [](const TLabel& l) { return menuInteger(l.width()); }, setters::width<TLabel> },
    { ".h", [](const TLabel& l) { return menuInteger(l.height()); }, setters::height<TLabel> },
    { ".caption", [](const TLabel& l) { return l.caption(); },
        [](TLabel& l, std::string_view v) { l.setCaption(std::string(v)); } },
    { ".font.name", [](const TLabel& l) { return l.menuFont().name; }, setters::fontName<TLabel> },
    { ".font.size", [](const TLabel& l) { return menuInteger(l.menuFont().size); }, setters::fontSize<TLabel> },
    { ".font.color", [](const TLabel& l) { return menuInteger(l.menuFont().color); }, setters::fontColor<TLabel> },
    { ".group", [](const TLabel& l) { return l.hint(); }, setters::hint<TLabel> },
    { ".name", [](const TLabel& l) { return l.name(); }, setters::name<TLabel> },
    { ".transparent", [](const TLabel& l) { return menuBoolean(l.isTransparent()); },
        [](TLabel& l, std::string_view v) { l.setTransparent(assignedBoolean(v)); } },
    { ".bigtext", [](const TLabel& l) { return menuBoolean(l.wordWrap()); },
        [](TLabel& l, std::string_view v) { l.setWordWrap(assignedBoolean(v)); } },
    { ".enabled", [](const TLabel& l) { return menuBoolean(l.isEnabled()); }, setters::enabled<TLabel> },
    { ".visible", [](const TLabel& l) { return menuBoolean(!l.isHidden()); }, setters::visible<TLabel> },
    // Assigned only: the background colour is not among the label's read-outs.
    { ".color", nullptr, [](TLabel& l, std::string_view v) { l.setColor(assignedInteger(v)); } },
};
constexpr auto labelProperties = makePropertyTable(labelRows);

constexpr Method<TLabel> labelMethods[] = {
    { "repaint", controlMethods::repaint<TLabel> },
    { "refresh", controlMethods::repaint<TLabel> },
    { "tofront", controlMethods::toFront<TLabel> },
    { "toback", controlMethods::toBack<TLabel> },
    { "show", controlMethods::show<TLabel> },
    { "hide", controlMethods::hide<TLabel> },
    { "clear", [](TLabel& l, ObjectMethodContext&) { l.setCaption({}); } },
    { "set.time", [](TLabel& l, ObjectMethodContext& c) { l.setCaption(c.currentTime()); } },
    { "set.date", [](TLabel& l, ObjectMethodContext& c) { l.setCaption(c.currentDate()); } },
    { "cursor.hand", [](TLabel& l, ObjectMethodContext&) { l.setCursorNumber(crHandPoint); } },
    { "jump", controlMethods::jump<TLabel> },
};

// What the caption shows: "&" before a character is not drawn, "&&" draws one "&".
QString withoutMnemonics(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    return shown;
}

}

TLabel::TLabel(QWidget* window, const MenuFont& font)
    : QWidget(window), Component(ComponentKind::Label), m_color(clWhite), m_font(font)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setMouseTracking(true);
    QWidget::setFont(m_font.toQFont(window->font()));
    adjustBounds();
}

std::span<const std::string_view> TLabel::readOutSuffixes() const { return labelProperties.readOutSuffixes(); }
std::string TLabel::readOut(size_t suffixIndex) const { return labelProperties.readOut(*this, suffixIndex); }
bool TLabel::assign(std::string_view suffix, std::string_view value) { return labelProperties.assign(*this, suffix, value); }

bool TLabel::callMethod(std::string_view method, ObjectMethodContext& context)
{
    return autorun::callMethod(labelMethods, *this, method, context);
}

void TLabel::setAlignment(Alignment alignment)
{
    if (assignChanged(m_alignment, alignment))
        update();
}

void TLabel::setAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    adjustBounds();
}

void TLabel::setTransparent(bool transparent)
{
    if (assignChanged(m_transparent, transparent))
        update();
}

void TLabel::setColor(int32_t color)
{
    if (assignChanged(m_color, color))
        update();
}

void TLabel::setMenuFont(const MenuFont& font)
{
    m_font = font;
    QWidget::setFont(m_font.toQFont(parentWidget() ? parentWidget()->font() : QWidget::font()));
    adjustBounds();
    update();
}

void TLabel::setCursorNumber(int16_t number)
{
    m_cursor = number;
    applyCursor(*this, number);
}

void TLabel::setCaption(std::string caption)
{
    // The same text changes nothing: no new bounds, nothing to repaint.
    if (!assignChanged(m_caption, std::move(caption)))
        return;
    adjustBounds();
    update();
}

void TLabel::setWordWrap(bool wordWrap)
{
    m_wordWrap = wordWrap;
    adjustBounds();
    update();
}

int TLabel::textFlags() const
{
    int flags = Qt::TextShowMnemonic | Qt::AlignTop;
    flags |= breaksLines() ? Qt::TextWordWrap : Qt::TextSingleLine;
    switch (m_alignment) {
    case Alignment::Left: flags |= Qt::AlignLeft; break;
    case Alignment::Right: flags |= Qt::AlignRight; break;
    case Alignment::Center: flags |= Qt::AlignHCenter; break;
    }
    return flags;
}

int TLabel::oneLineWidth() const
{
    return QFontMetrics(font()).horizontalAdvance(withoutMnemonics(shownText()));
}

// Qt's line breaking measures in fractions of a pixel and would break a caption whose rounded
// width is exactly the label's: a caption that fits on one line by the label's own measure
// stays on one line, in the size and in the drawing alike.
bool TLabel::breaksLines() const { return m_wordWrap && oneLineWidth() > width(); }

QString TLabel::shownText() const
{
    // An empty caption (or a lone "&") still measures one line high, as a space.
    if (m_caption.empty() || m_caption == "&")
        return toQString(m_caption) + QLatin1Char(' ');
    return toQString(m_caption);
}

void TLabel::adjustBounds()
{
    if (!m_autoSize)
        return;
    // The platform's measure: the caption's advance on one line, or the wrapped block, in
    // lines spaced as Qt draws them.
    const QFontMetrics metrics(font());
    const QString text = shownText();
    QSize extent;
    if (breaksLines()) {
        const int flags = Qt::TextShowMnemonic | Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;
        const QRect block = metrics.boundingRect(QRect(0, 0, std::max(width(), 1), 0x3FFFFFFF), flags, text);
        const int lines = std::max(1, (block.height() + metrics.leading()) / std::max(metrics.lineSpacing(), 1));
        extent = { lines == 1 ? oneLineWidth() : block.width(), lines * metrics.lineSpacing() - metrics.leading() };
    } else {
        extent = { oneLineWidth(), metrics.height() };
    }
    if (extent == size())
        return;
    // A right-aligned label grows to the left: its right edge stays where it was.
    const int left = m_alignment == Alignment::Right ? x() + width() - extent.width() : x();
    setGeometry(left, y(), extent.width(), extent.height());
}

void TLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_transparent)
        painter.fillRect(rect(), colorFromMenu(m_color));
    const QString text = shownText();
    if (isEnabled()) {
        painter.setPen(colorFromMenu(m_font.color));
        painter.drawText(rect(), textFlags(), text);
        return;
    }
    // Greyed text: a light copy one pixel down and right under a shadow-coloured one.
    painter.setPen(colorFromMenu(-16777196)); // button highlight
    painter.drawText(rect().translated(1, 1), textFlags(), text);
    painter.setPen(colorFromMenu(-16777200)); // button shadow
    painter.drawText(rect(), textFlags(), text);
}

void TLabel::mousePressEvent(QMouseEvent* event) { event->accept(); }

void TLabel::mouseMoveEvent(QMouseEvent* event)
{
    // Over a label the window's own mouse-move handler does not see the pointer.
    event->accept();
}

void TLabel::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (onMouseUp)
        onMouseUp(*this);
}

}
