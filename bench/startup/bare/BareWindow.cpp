// The bare Qt program the player's start-up is measured against: one fixed-size window
// with as many plain widgets as the demo menu has objects (labels, push buttons, frames and
// a timer), shown once; it ends as soon as the event loop runs, like a menu whose start
// script says "close".
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setFixedSize(580, 420);
    window.setWindowTitle(QStringLiteral("Summer Photos 2026"));
    for (int i = 0; i < 4; ++i) {
        auto* frame = new QFrame(&window);
        frame->setGeometry(10 * i, 10 * i, 100, 50);
        frame->setFrameShape(QFrame::Box);
    }
    for (int i = 0; i < 5; ++i) {
        auto* label = new QLabel(QStringLiteral("Label number %1").arg(i), &window);
        label->move(20, 30 * i);
        label->adjustSize();
    }
    for (int i = 0; i < 4; ++i) {
        auto* button = new QPushButton(QStringLiteral("Button %1").arg(i), &window);
        button->setGeometry(40, 136 + 56 * i, 260, 42);
    }
    QTimer timer;
    timer.start(1000);
    window.show();
    QMetaObject::invokeMethod(&application, &QCoreApplication::quit, Qt::QueuedConnection);
    return application.exec();
}
