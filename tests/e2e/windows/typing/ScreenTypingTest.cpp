// The shared screen cases that type into the players, on both: the Linux player on the X
// server is the oracle the Windows player under Wine must match. They run alone, as the
// programs of one Wine prefix share one Windows desktop.
#include "ScreenCaseRunner.h"

#include <gtest/gtest.h>

namespace autorun {
namespace {

TEST(ScreenTypingCases, TheLinuxPlayerTakesTheKeysAsEachCaseSays)
{
    test::runScreenCases(test::Player::Linux, true);
}

TEST(ScreenTypingCases, TheWindowsPlayerTakesTheKeysAsEachCaseSays)
{
    test::runScreenCases(test::Player::Windows, true);
}

}
}
