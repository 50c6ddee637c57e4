#include "model/TLabel.h"

#include "model/CaptionRows.h"
#include "model/ChangedValue.h"
#include "model/Colors.h"
#include "model/CommonRows.h"
#include "model/ControlMethods.h"
#include "toolkit/Toolkit.h"

#include <vector>

namespace autorun {

namespace {

constexpr Property<TLabel> labelRows[] = {
    rows::x<TLabel>(),
    rows::length<TLabel>(),
    rows::y<TLabel>(),
    rows::w<TLabel>(),
    rows::h<TLabel>(),
    rows::caption<TLabel>(),
    rows::fontName<TLabel>(),
    rows::fontSize<TLabel>(),
    rows::fontColor<TLabel>(),
    rows::group<TLabel>(),
    rows::name<TLabel>(),
    { ".transparent", [](const TLabel& l) { return menuBoolean(l.isTransparent()); },
        [](TLabel& l, std::string_view v) { l.setTransparent(assignedBoolean(v)); } },
    rows::bigText<TLabel>(),
    rows::enabled<TLabel>(),
    rows::visible<TLabel>(),
    // Assigned only: the background colour is not among the label's read-outs.
    { ".color", nullptr, [](TLabel& l, std::string_view v) { l.setColor(assignedInteger(v)); } },
};
constexpr auto labelProperties = makePropertyTable(labelRows);

constexpr Method<TLabel> labelMethods[] = {
    controlMethods::repaint<TLabel>("repaint"),
    controlMethods::repaint<TLabel>("refresh"),
    controlMethods::toFront<TLabel>(),
    controlMethods::toBack<TLabel>(),
    controlMethods::show<TLabel>(),
    controlMethods::hide<TLabel>(),
    captionMethods::clear<TLabel>(),
    captionMethods::setTime<TLabel>(),
    captionMethods::setDate<TLabel>(),
    captionMethods::cursorHand<TLabel>(),
    controlMethods::jump<TLabel>(),
};

}

TLabel::TLabel(const ControlSite& site, const MenuFont& font)
    : TabledKind(ComponentKind::Label, site), m_color(clWhite), m_font(font)
{
    attachPeer(site.toolkit.createLabel(site.window, *this));
    // The first measure sets the bounds, which go to the peer.
    adjustBounds();
}

const KindTables<TLabel>& TLabel::tables()
{
    static const KindTables<TLabel> bound = bindTables<labelProperties, labelMethods>();
    return bound;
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
    adjustBounds();
    update();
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

void TLabel::mouseUp()
{
    if (m_onMouseUp)
        m_onMouseUp(*this);
}

std::string TLabel::shownCaption() const
{
    if (m_caption.empty() || m_caption == "&")
        return m_caption + ' ';
    return m_caption;
}

Size TLabel::oneLineExtent() const
{
    return site().toolkit.measureCaption(site().window, m_font, shownCaption(), std::nullopt);
}

// A toolkit's line breaking may measure in fractions of a pixel and break a caption whose
// rounded width is exactly the label's: a caption that fits on one line by the label's own
// measure stays on one line, in the size and in the drawing alike.
bool TLabel::breaksLines() const { return m_wordWrap && oneLineExtent().width > width(); }

void TLabel::adjustBounds()
{
    if (!m_autoSize)
        return;
    const Size extent = breaksLines()
        ? site().toolkit.measureCaption(site().window, m_font, shownCaption(), std::max(width(), 1))
        : oneLineExtent();
    if (extent == bounds().size())
        return;
    // A right-aligned label grows to the left: its right edge stays where it was.
    const int left = m_alignment == Alignment::Right ? x() + width() - extent.width : x();
    setBounds({ left, y(), extent.width, extent.height });
}

}
