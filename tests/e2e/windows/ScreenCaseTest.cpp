// The shared screen cases that need no typing, on both players: what the window shows
// (title, size, the colours of a few objects) and what clicks on the objects do. The Linux
// player on the X server is the oracle the Windows player under Wine must match.
#include "ScreenCaseRunner.h"

#include <gtest/gtest.h>

namespace autorun {
namespace {

TEST(ScreenCases, TheLinuxPlayerShowsAndDoesWhatEachCaseSays)
{
    test::runScreenCases(test::Player::Linux, false);
}

TEST(ScreenCases, TheWindowsPlayerShowsAndDoesWhatEachCaseSays)
{
    test::runScreenCases(test::Player::Windows, false);
}

}
}
