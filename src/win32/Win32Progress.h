#pragma once

#include "toolkit/Dialogs.h"

#include <windows.h>

#include <functional>
#include <string_view>

namespace autorun::win32 {

// Runs `task` on a thread of its own while a small window, modal to `owner`, shows `text`
// and the task's progress. The calling thread dispatches its messages meanwhile, so the
// owner repaints and its timers tick; Cancel or closing the window cancels the task.
// Returns when the task has ended, rethrowing what it raised. `caption` is menu text.
void runWithProgressWindow(HWND owner, std::string_view caption, std::string_view text,
    const std::function<void(TaskProgress&)>& task);

}
