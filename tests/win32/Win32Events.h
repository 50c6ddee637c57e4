#pragma once

#include <windows.h>

#include <functional>

namespace autorun::test {

// Delivers the thread's messages until `done` holds; false when it did not within the
// bound, which only a broken toolkit reaches.
bool deliverUntil(const std::function<bool()>& done, DWORD boundMilliseconds = 5000);

}
