// The anchor of the idle benches: a bare Qt window with one label that a 250 ms timer sets
// to the time of day, as the demo's clock label is set. Qt's label ignores a text it already
// shows, so like the clock it changes once a second. Runs until it is killed.
#include <QApplication>
#include <QLabel>
#include <QTime>
#include <QTimer>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QLabel label;
    label.resize(200, 40);
    label.show();
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { label.setText(QTime::currentTime().toString()); });
    timer.start(250);
    return application.exec();
}
