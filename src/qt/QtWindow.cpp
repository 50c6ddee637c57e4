#include "qt/QtWindow.h"

#include "core/Cp1251.h"
#include "model/Colors.h"
#include "platform/WindowTitle.h"
#include "qt/QtColors.h"
#include "qt/QtCursors.h"
#include "qt/QtFocusRing.h"
#include "qt/QtFont.h"
#include "qt/QtText.h"
#include "toolkit/ControlPeer.h"

#include <QApplication>
#include <QBitmap>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

#include <optional>

namespace autorun {

namespace {

// The window's frame before a menu sets one: a fixed single frame with the system menu and
// the minimise button.
constexpr Qt::WindowFlags singleFrame = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
    | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;

QSize screenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(0, 0);
}

}

QtWindow::QtWindow(WindowEvents& events)
    : QWidget(nullptr, singleFrame), m_events(events), m_color(clSilver)
{
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(12);
    QWidget::setFont(font);
    setAutoFillBackground(true);
    setColor(clSilver);
    setMouseTracking(true);
    setFixedSize(m_outerSize);
    // Tab and Shift+Tab reach the model before any control sees them, a memo included; a
    // click into a memo moves the model's focus there.
    qApp->installEventFilter(this);
}

QtWindow::~QtWindow() { qApp->removeEventFilter(this); }

QSize QtWindow::frameExtra() const
{
    const QSize extra = frameGeometry().size() - geometry().size();
    return { std::max(extra.width(), 0), std::max(extra.height(), 0) };
}

Rect QtWindow::outerGeometry() const
{
    const QRect outer = frameGeometry();
    return { outer.x(), outer.y(), outer.width(), outer.height() };
}

void QtWindow::setOuterSize(int width, int height)
{
    m_outerSize = { width, height };
    const QSize extra = frameExtra();
    m_frameExtraUsed = extra;
    // Every frame a menu can choose is fixed: the user cannot resize the window.
    setFixedSize(std::max(width - extra.width(), 0), std::max(height - extra.height(), 0));
}

void QtWindow::setFrameStyle(FrameStyle style)
{
    Qt::WindowFlags flags;
    switch (style) {
    case FrameStyle::Single:
        return;
    case FrameStyle::Dialog:
        flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint;
        break;
    case FrameStyle::None:
        flags = Qt::Window | Qt::FramelessWindowHint;
        break;
    case FrameStyle::ToolWindow:
        flags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        break;
    }
    if (flags == windowFlags())
        return;
    const bool shown = QWidget::isVisible();
    const QPoint position = pos();
    // Qt hides a window whose flags change; a shown menu window stays where it was.
    setWindowFlags(flags);
    move(position);
    if (shown)
        show();
}

void QtWindow::setTitle(std::string_view title) { setWindowTitle(toQString(title)); }
std::string QtWindow::title() const { return fromQString(windowTitle()); }

void QtWindow::setColor(int32_t menuColor)
{
    m_color = menuColor;
    QPalette shades = palette();
    shades.setColor(QPalette::Window, colorFromMenu(menuColor));
    setPalette(shades);
}

void QtWindow::setFont(const MenuFont& font) { QWidget::setFont(toQFont(font, QWidget::font())); }

void QtWindow::setCursor(int16_t number) { applyCursor(*this, number); }

void QtWindow::setColorKey(std::optional<int32_t> menuColor)
{
    m_colorKey = menuColor;
    updateColorKey();
}

void QtWindow::updateColorKey()
{
    if (!m_colorKey) {
        if (!mask().isEmpty())
            clearMask();
        return;
    }
    // The key colour becomes a hole in the window's shape: those pixels show what lies behind
    // the window, and clicks on them reach it too.
    QImage image(size(), QImage::Format_RGB32);
    // A window's own background is not part of what render() draws for it.
    image.fill(colorFromMenu(m_color));
    // The whole window, whatever shape it has now: render() would otherwise draw only what
    // the present mask leaves, and put that region's corner, not the window's, at the
    // image's origin.
    render(&image, QPoint(), QRegion(rect()), QWidget::DrawChildren | QWidget::IgnoreMask);
    const QRgb key = colorFromMenu(*m_colorKey).rgb();
    QRegion shape(QBitmap::fromImage(image.createMaskFromColor(key, Qt::MaskInColor)));
    // An empty mask means no mask at all: a window of nothing but the key colour keeps a
    // pixel outside itself instead, which leaves all of it see-through.
    if (shape.isEmpty())
        shape = QRegion(-1, -1, 1, 1);
    const QRegion before = mask();
    if (shape == before)
        return;
    setMask(shape);
    // Painting was clipped to the shape the window had: what the new one takes in is
    // painted now.
    if (!before.isEmpty())
        update(shape - before);
}

bool QtWindow::paintChanges()
{
    // A control's update() posts one update request to its window; delivering it now paints
    // the marked regions and flushes them. With nothing marked there is no request and
    // nothing is painted.
    QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);
    return true;
}

bool QtWindow::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    // An empty caption, or none after a failed start-up, is an empty title bar; the native
    // window is made again when the frame style changes.
    case QEvent::WindowTitleChange:
    case QEvent::WinIdChange:
    case QEvent::Show:
        platform::showEmptyTitleAsEmpty(*this);
        break;
    // What was just painted may have moved, shown or hidden the key colour: the shape
    // follows it, as the system's colour key follows every pixel.
    case QEvent::UpdateRequest:
        if (m_colorKey)
            updateColorKey();
        break;
    default:
        break;
    }
    return handled;
}

void QtWindow::centreOnScreen()
{
    const QSize screen = screenSize();
    const QSize outer = frameGeometry().size();
    move(std::max((screen.width() - outer.width()) / 2, 0), std::max((screen.height() - outer.height()) / 2, 0));
}

void QtWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // The first show centres the window, whatever position the menu or its script set.
    centreOnScreen();
    updateColorKey();
}

void QtWindow::adoptFrame()
{
    // The window manager adds its frame only once the window is on screen: keep the menu's
    // outer size and the centring with the real frame.
    if (frameExtra() == m_frameExtraUsed)
        return;
    setOuterSize(m_outerSize.width(), m_outerSize.height());
    centreOnScreen();
}

void QtWindow::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (m_paintedOnce)
        return;
    m_paintedOnce = true;
    QTimer::singleShot(0, this, [this] { adoptFrame(); });
    Q_EMIT firstShown();
}

void QtWindow::closeEvent(QCloseEvent* event)
{
    m_events.windowClosing();
    event->accept();
}

void QtWindow::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    m_events.windowMouseMoved(at.x(), at.y());
}

void QtWindow::showFocus(ControlPeer* control, FocusRing ring)
{
    auto* widget = dynamic_cast<QWidget*>(control);
    // Made when first shown: until the keyboard is used the window has only its controls.
    if (!m_ring && widget && ring == FocusRing::Shown)
        m_ring = new QtFocusRing(this);
    if (m_ring)
        m_ring->follow(ring == FocusRing::Shown ? widget : nullptr);
    // With no object to focus the input focus stays where Qt has it (a read-only memo the
    // user clicked, say).
    if (widget)
        widget->setFocus(Qt::TabFocusReason);
    // The ring's pixels are no holes of a see-through colour key.
    if (m_colorKey)
        updateColorKey();
}

QWidget* QtWindow::focusRingControl() const
{
    return m_ring && m_ring->isVisibleTo(this) ? m_ring->control() : nullptr;
}

bool QtWindow::focusNextPrevChild(bool) { return true; }

bool QtWindow::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::FocusIn && widget && widget->parentWidget() == this
        && static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason) {
        if (auto* control = dynamic_cast<ControlPeer*>(widget))
            m_events.windowControlFocused(*control);
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    if (!tab || !widget || widget->window() != this || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return QWidget::eventFilter(watched, event);
    const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
    m_events.windowKeyPressed(back ? WindowKey::BackTab : WindowKey::Tab);
    return true;
}

// A key that no control takes (memos take their own) may click a button whose caption
// underlines it, with or without Alt; Return, Space and Escape then go to the model's
// keyboard rules.
void QtWindow::keyPressEvent(QKeyEvent* event)
{
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape)) {
        const WindowKey key = event->key() == Qt::Key_Escape ? WindowKey::Escape : WindowKey::Return;
        if (m_events.windowKeyPressed(key)) {
            event->accept();
            return;
        }
    }
    const QString text = event->text();
    std::optional<std::string> key;
    if (text.size() == 1 && text[0].isPrint())
        key = utf8ToCp1251(text.toStdString());
    else if ((event->modifiers() & Qt::AltModifier) && event->key() >= Qt::Key_0 && event->key() <= Qt::Key_Z)
        key = std::string(1, static_cast<char>(event->key()));
    if (key && key->size() == 1 && m_events.windowKeyTyped((*key)[0])) {
        event->accept();
        return;
    }
    if (plain && event->key() == Qt::Key_Space && m_events.windowKeyPressed(WindowKey::Space)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

}
