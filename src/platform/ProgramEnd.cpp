#include "platform/ProgramEnd.h"

#include <QCoreApplication>

#include <atomic>

namespace autorun::platform {

namespace {

std::atomic<bool> ending { false };

}

bool isProgramEnding()
{
    return ending.load(std::memory_order_acquire);
}

void watchForProgramEnd()
{
    static bool watching = false;
    QCoreApplication* application = QCoreApplication::instance();
    if (watching || !application)
        return;
    watching = true;
    QObject::connect(application, &QCoreApplication::aboutToQuit, [] { ending.store(true, std::memory_order_release); });
}

}
