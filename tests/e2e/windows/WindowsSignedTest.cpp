// A packed autorun.exe that carries the author's version information and is signed plays
// its menu under Wine as an unsigned one does.
#include "PackRunner.h"
#include "TestCertificate.h"
#include "WineRunner.h"

#include <gtest/gtest.h>

namespace autorun {
namespace {

// Applied twice, once to the window's appearance and once to its closing, so waiting on the player
// can take about two minutes.
constexpr auto WindowTimeout = std::chrono::seconds(60);

TEST(WindowsSignedPlayer, PlaysItsMenu)
{
    // Only these exact paths count: a tool installed elsewhere skips the test.
    if (!std::filesystem::exists("/usr/bin/osslsigncode") || !std::filesystem::exists("/usr/bin/openssl"))
        GTEST_SKIP() << "osslsigncode and openssl are installed by scripts/setup";
    test::TemporaryFolder folder;
    const auto certificate = test::makeTestCertificate(folder.path(), "signer");
    ASSERT_FALSE(certificate.certificate.empty());
    test::writeFile(folder.file("menu1.ini"), "[main]\r\ncaption=Signed disc\r\nw=300\r\nh=200\r\n");
    const auto packed = test::runProgram(test::packProgram(),
        { "-o", folder.file("autorun.exe"), "--windows", "--player", (test::buildBin() / "autorun.exe").string(), "--product",
            "Signed disc", "--company", "Test", "--sign", certificate.certificate, "--key", certificate.key, "menu1.ini" },
        folder.path());
    ASSERT_EQ(packed.exitCode, 0) << packed.err;

    // Declared before the player, so destroyed after it: the player is killed while its X server
    // still runs.
    test::VirtualDisplay display;
    test::WineProgram player(display, folder.file("autorun.exe"), folder.path());
    // The size below is read once, without waiting, so the window must be shown first.
    ASSERT_TRUE(test::waitForShownWindow(display, "Signed disc", WindowTimeout))
        << "shown: " << ::testing::PrintToString(test::shownWindowTitles(display));
    EXPECT_EQ(test::shownWindowSize(display, "Signed disc"), std::pair(300, 200));
    // The close request is repeated about every second until the player ends. A death by signal
    // gives -1 and a timeout nullopt, so neither passes for 0.
    EXPECT_EQ(test::closeAndWaitForExit(display, player, "Signed disc", WindowTimeout), 0);
}

}
}
