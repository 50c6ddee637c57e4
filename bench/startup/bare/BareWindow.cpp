// The bare Qt program the player's start-up is measured against: one window with a plain Qt
// widget for each object of the demo menu, in the demo's fonts. It ends from its event loop
// once the window has painted for the first time.
//
// Both programs do the same work: the player, given the start script "close", asks its event
// loop to end before the window is shown, and that loop's first pass still delivers the
// window's expose, so the player paints every object once before it ends. Ending here with
// Qt's quit() queued before the first paint would be cheaper and unfair: quit() closes the
// windows first, and a closed window never paints.
#include "DemoLikeWindow.h"

#include <QApplication>
#include <QByteArray>
#include <QLabel>
#include <QPixmap>
#include <QMetaObject>
#include <QWidget>

namespace {

class FirstPaintWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent* event) override
    {
        QWidget::paintEvent(event);
        if (m_painted)
            return;
        m_painted = true;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    }

private:
    bool m_painted { false };
};

}

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    FirstPaintWindow window;
    // "--objects N": N labels and buttons in place of the demo's objects.
    if (argc == 3 && QByteArray(argv[1]) == "--objects")
        bench::buildObjectsWindow(window, QByteArray(argv[2]).toInt());
    else
        bench::buildDemoLikeWindow(window);
    // "--picture FILE": the demo's window with the picture in a QLabel under its objects, as
    // large as the window and drawn at its own size, as the player's background shows it.
    if (argc == 3 && QByteArray(argv[1]) == "--picture") {
        auto* background = new QLabel(&window);
        background->setPixmap(QPixmap(QString::fromLocal8Bit(argv[2])));
        background->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        background->setGeometry(0, 0, window.width(), window.height());
        background->lower();
    }
    window.show();
    return application.exec();
}
