// The progress window of long tasks: the task runs on a thread of its own while the window's
// nested event loop goes on, so timers tick and windows paint meanwhile; closing the window
// cancels the task; what the task raises comes back to the caller.
#include "platform/Factories.h"

#include "core/Exception.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace autorun;
using namespace autorun::platform;

namespace {

constexpr auto Patience = std::chrono::seconds(30);

// The progress window the call under test shows, once it is visible.
QDialog* shownProgressWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible() && dialog->findChild<QProgressBar*>())
            return dialog;
    }
    return nullptr;
}

// Waits, on the task's thread, until `condition` holds; false after the patience is spent.
template<typename Condition>
bool waitFor(Condition condition)
{
    const auto end = std::chrono::steady_clock::now() + Patience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST(QtProgressWindow, TimersTickAndTheWindowPaintsWhileTheTaskRuns)
{
    QWidget owner;
    owner.resize(200, 100);
    owner.show();
    const auto dialogs = createQtDialogs(&owner, "Menu");
    std::atomic<int> ticks { 0 };
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        owner.repaint(); // a paint of the menu's window, done on the GUI thread
    });
    timer.start(5);
    std::atomic<bool> shown { false };
    std::atomic<int> barAtEnd { -1 };
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (QDialog* window = shownProgressWindow()) {
            shown = true;
            barAtEnd = window->findChild<QProgressBar*>()->value();
            EXPECT_EQ(window->findChild<QLabel*>()->text(), "Checking the disc...");
        }
    });
    look.start(5);
    bool sawTicks = false;
    bool sawHalf = false;
    dialogs->runWithProgress("Checking the disc...", [&](TaskProgress& progress) {
        progress.report(50, 100);
        // The task goes on only once the GUI thread has ticked and shown the window meanwhile.
        sawTicks = waitFor([&] { return ticks.load() >= 5 && shown.load(); });
        sawHalf = waitFor([&] { return barAtEnd.load() == 500; });
    });
    EXPECT_TRUE(sawTicks) << "the GUI thread stood still while the task ran: " << ticks.load() << " ticks";
    EXPECT_TRUE(sawHalf) << "the bar shows " << barAtEnd.load();
    EXPECT_EQ(shownProgressWindow(), nullptr) << "the window outlives the task";
}

TEST(QtProgressWindow, ClosingTheWindowCancelsTheTask)
{
    const auto dialogs = createQtDialogs(nullptr, "Menu");
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QDialog* window = shownProgressWindow())
            window->reject();
    });
    closer.start(5);
    bool cancelled = false;
    dialogs->runWithProgress("Checking", [&](TaskProgress& progress) { cancelled = waitFor([&] { return progress.isCancelled(); }); });
    EXPECT_TRUE(cancelled);
}

TEST(QtProgressWindow, WhatTheTaskRaisesReachesTheCaller)
{
    const auto dialogs = createQtDialogs(nullptr, "Menu");
    try {
        dialogs->runWithProgress("Checking", [](TaskProgress&) { raise("Cannot open file \"%s\"", { "x" }); });
        ADD_FAILURE() << "nothing raised";
    } catch (const Exception& error) {
        EXPECT_EQ(error.message(), "Cannot open file \"x\"");
    }
}

}
