#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string_view>

namespace autorun {

enum class MessageKind {
    Plain,       // no icon, the application's title as caption
    Information, // caption "Information"
    Error,       // caption "Error"
    Warning,     // caption "Warning"
};

// What a long task tells the window that shows its progress, from the task's own thread, and
// what that window tells the task: whether the user stopped it.
class TaskProgress {
public:
    void report(uint64_t done, uint64_t total)
    {
        m_total.store(total, std::memory_order_relaxed);
        m_done.store(done, std::memory_order_relaxed);
    }
    // In thousandths of the task, 0 while the total is unknown.
    int permille() const
    {
        const uint64_t total = m_total.load(std::memory_order_relaxed);
        const uint64_t done = m_done.load(std::memory_order_relaxed);
        return total == 0 ? 0 : static_cast<int>(std::min<uint64_t>(done, total) * 1000 / total);
    }
    void cancel() { m_cancelled.store(true, std::memory_order_relaxed); }
    bool isCancelled() const { return m_cancelled.load(std::memory_order_relaxed); }

private:
    std::atomic<uint64_t> m_done { 0 };
    std::atomic<uint64_t> m_total { 0 };
    std::atomic<bool> m_cancelled { false };
};

// Modal boxes with one OK button. Texts are menu bytes (Windows-1251). Both calls return
// when the user has closed the box; the event loop runs meanwhile, so timer ticks and clicks
// may run scripts nested inside the call.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual void showMessage(MessageKind kind, std::string_view text) = 0;
    // The error report of an entry point: error icon, the application's title, OK.
    virtual void showErrorReport(std::string_view text) = 0;
    // Runs `task` and returns when it has ended, rethrowing what it raised. A toolkit runs it
    // on a thread of its own and shows `text` and a progress bar in a small modal window
    // meanwhile, whose event loop keeps the menu's window painting and its timers ticking;
    // closing that window cancels the task. Here, for toolkits without one, on the calling
    // thread.
    virtual void runWithProgress(std::string_view /*text*/, const std::function<void(TaskProgress&)>& task)
    {
        TaskProgress progress;
        task(progress);
    }
};

}
