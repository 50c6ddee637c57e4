/*
 * Makes the Qt side of windows, shapes and timers, and answers the model's questions about screen,
 * pointer and clock. Text for the model leaves through fromQString, in the menu's code page.
 * Windows come first, as controls are created on one.
 */
#include "qt/QtToolkit.h"

#include "qt/QtAccessible.h"
#include "qt/QtShape.h"
#include "qt/QtText.h"
#include "qt/QtTimer.h"
#include "qt/QtWindow.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDate>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QTime>
#include <QTimer>

namespace autorun {

namespace {

// The system's long time format as Windows has it: Qt's long format adds the time zone
// ("21:33:00 UTC"), which no menu expects in a clock label.
QString longTimeFormatWithoutZone()
{
    const QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    QString result;
    bool quoted = false;
    for (const QChar c : format) {
        // Quotes are copied too, since they still mark literal text for QTime. "HH:mm:ss t"
        // becomes "HH:mm:ss", while a t inside quotes stays.
        if (c == u'\'')
            quoted = !quoted;
        if (!quoted && c == u't')
            continue;
        result.append(c);
    }
    return result.trimmed();
}

}

// A window of another toolkit makes the reference cast throw std::bad_cast.
QtWindow& QtToolkit::windowOf(WindowPeer& window) { return dynamic_cast<QtWindow&>(window); }

const QtWindow& QtToolkit::windowOf(const WindowPeer& window) { return dynamic_cast<const QtWindow&>(window); }

QtWindow* QtToolkit::mainWindow() const { return m_mainWindow.data(); }

std::unique_ptr<WindowPeer> QtToolkit::createWindow(WindowEvents& events)
{
    installAccessibleControls();
    auto window = std::make_unique<QtWindow>(events);
    // The QPointer turns null by itself when the window is destroyed.
    m_mainWindow = window.get();
    return window;
}

std::unique_ptr<ControlPeer> QtToolkit::createShape(WindowPeer& window, TShape& shape)
{
    return std::make_unique<QtShape>(&windowOf(window), shape);
}

std::unique_ptr<TimerPeer> QtToolkit::createTimer(std::function<void()> onTimeout)
{
    return std::make_unique<QtTimer>(std::move(onTimeout));
}

Size QtToolkit::screenSize() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? Size { screen->geometry().width(), screen->geometry().height() } : Size {};
}

Point QtToolkit::pointerPosition() const
{
    const QPoint at = QCursor::pos();
    return { at.x(), at.y() };
}

std::string QtToolkit::currentTime() const
{
    // Worked out once per run, on the first call.
    static const QString format = longTimeFormatWithoutZone();
    return fromQString(QLocale::system().toString(QTime::currentTime(), format));
}

std::string QtToolkit::currentDate() const
{
    return fromQString(QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
}

// Handlers run inside this call, so the caller's state may have changed when it returns.
void QtToolkit::processPendingEvents() { QCoreApplication::processEvents(); }

void QtToolkit::post(std::function<void()> task)
{
    // A zero timer runs the task from the event loop, after the current handler has returned.
    QTimer::singleShot(0, QCoreApplication::instance(), std::move(task));
}

}
