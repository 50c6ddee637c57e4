/*
 * On Linux, a directly started program must get one path from both functions and the resolved
 * /proc/self/exe.
 */
#include "package/OwnExecutable.h"

#include <gtest/gtest.h>

#include <filesystem>

#ifdef __linux__
TEST(OwnExecutable, AProgramStartedAsItselfIsItsOwnExecutable)
{
    const std::string own = autorun::ownExecutablePath();
    EXPECT_EQ(own, std::filesystem::canonical("/proc/self/exe").string());
    EXPECT_EQ(own, autorun::processExecutablePath());
}
#endif
