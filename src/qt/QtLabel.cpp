#include "qt/QtLabel.h"

#include "model/Colors.h"
#include "model/TLabel.h"
#include "qt/QtColors.h"
#include "qt/QtFont.h"
#include "qt/QtText.h"
#include "qt/QtToolkit.h"
#include "qt/QtWindow.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace autorun {

namespace {

// What the caption shows: "&" before a character is not drawn, "&&" draws one "&".
QString withoutMnemonics(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A lone "&" at the very end has no character to mark, so it is kept. In "A&&B" the first
        // "&" is skipped and the second copied as plain text, giving "A&B".
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    return shown;
}

}

QtLabel::QtLabel(QWidget* window, TLabel& label) : QtCaptionControl(window, label)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

int QtLabel::textFlags() const
{
    int flags = Qt::TextShowMnemonic | Qt::AlignTop;
    flags |= m_model.breaksLines() ? Qt::TextWordWrap : Qt::TextSingleLine;
    switch (m_model.alignment()) {
    case TLabel::Alignment::Left: flags |= Qt::AlignLeft; break;
    case TLabel::Alignment::Right: flags |= Qt::AlignRight; break;
    case TLabel::Alignment::Center: flags |= Qt::AlignHCenter; break;
    }
    return flags;
}

void QtLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_model.isTransparent())
        painter.fillRect(rect(), colorFromMenu(m_model.color()));
    const QString text = toQString(m_model.shownCaption());
    if (isEnabled()) {
        painter.setPen(colorFromMenu(m_model.menuFont().color));
        painter.drawText(rect(), textFlags(), text);
        return;
    }
    // Greyed text: a light copy one pixel down and right under a shadow-coloured one.
    painter.setPen(colorFromMenu(clBtnHighlight));
    painter.drawText(rect().translated(1, 1), textFlags(), text);
    painter.setPen(colorFromMenu(clBtnShadow));
    painter.drawText(rect(), textFlags(), text);
}

// QWidget ignores mouse presses by default, which would pass them, and the release that follows,
// to the parent. Accepting the press makes this label receive the release.
void QtLabel::mousePressEvent(QMouseEvent* event) { event->accept(); }

void QtLabel::mouseMoveEvent(QMouseEvent* event) { event->accept(); }

void QtLabel::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    m_model.mouseUp();
}

std::unique_ptr<ControlPeer> QtToolkit::createLabel(WindowPeer& window, TLabel& label)
{
    return std::make_unique<QtLabel>(&windowOf(window), label);
}

// The measure the label's drawing agrees with: the caption's advance on one line, or the
// wrapped block in lines spaced as Qt draws them.
Size QtToolkit::measureCaption(WindowPeer& window, const MenuFont& font, std::string_view caption,
    std::optional<int> wrapWidth)
{
    const QFont qfont = toQFont(font, windowOf(window).font());
    const QString text = toQString(caption);
    if (m_lastCaptionMeasure && m_lastCaptionMeasure->wrapWidth == wrapWidth && m_lastCaptionMeasure->caption == text
        && m_lastCaptionMeasure->font == qfont)
        return m_lastCaptionMeasure->size;
    const QFontMetrics metrics(qfont);
    const int oneLineWidth = metrics.horizontalAdvance(withoutMnemonics(text));
    Size size { oneLineWidth, metrics.height() };
    if (wrapWidth) {
        const int flags = Qt::TextShowMnemonic | Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;
        const QRect block = metrics.boundingRect(QRect(0, 0, std::max(*wrapWidth, 1), 0x3FFFFFFF), flags, text);
        const int lines = std::max(1, (block.height() + metrics.leading()) / std::max(metrics.lineSpacing(), 1));
        size = { lines == 1 ? oneLineWidth : block.width(), lines * metrics.lineSpacing() - metrics.leading() };
    }
    m_lastCaptionMeasure = CaptionMeasure { qfont, text, wrapWidth, size };
    return size;
}

}
