// Timers of a shown menu whose scripts assign them the values they already hold.
#include "PlayerFixture.h"

#include <QElapsedTimer>

namespace autorun::test {

class TimerAssignmentTest : public PlayerFixture {
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        useEngine = true;
    }

    size_t count(std::string_view text) const
    {
        const std::vector<std::string> shown = messages();
        return static_cast<size_t>(std::count(shown.begin(), shown.end(), text));
    }
};

// A fast timer keeps assigning each slow timer what it already has: the slow ones go on
// counting down from when they started, and the shortest of them ticks.
TEST_F(TimerAssignmentTest, AssigningTheValueATimerHoldsDoesNotRestartIt)
{
    struct Case {
        const char* name;
        uint32_t interval;
        const char* line;
    };
    const Case cases[] = {
        { "on", 300, "on.enabled=1" },
        { "ms", 300, "ms.interval=300" },
        { "sek", 2000, "sek.interval.sek=2" },
        { "min", 60000, "min.interval.min=1" },
        { "method", 1, "method.interval.min" },
    };
    // The method's 1 ms timer ticks at once; it shows only that the method is no change either.
    std::string fast = "[obj_1]\ntype=timer\nname=fast\ninterval=20\nrun1=message(\"fast\")\n";
    std::string slow;
    int k = 1;
    for (const Case& row : cases) {
        ++k;
        fast += "run" + std::to_string(k) + "=" + row.line + "\n";
        slow += "[obj_" + std::to_string(k) + "]\ntype=timer\nname=" + row.name + "\ninterval="
            + std::to_string(row.interval) + "\nrun1=message(\"" + row.name + "\")\n";
    }
    const std::string menu = "[main]\nobj_count=" + std::to_string(k) + "\n" + fast + slow;
    menus["menu1"] = menu;
    QElapsedTimer sinceStart;
    sinceStart.start();
    startShown();

    // With every fast tick restarting them, the slow timers would never tick.
    ASSERT_TRUE(QTest::qWaitFor([&] { return count("on") > 0 && count("ms") > 0; }, 5000))
        << count("fast") << " fast ticks";
    ASSERT_TRUE(QTest::qWaitFor([&] { return count("fast") >= 5 && sinceStart.elapsed() >= 200; }, 5000));
    auto* minute = object<TTimer>("min");
    auto* seconds = object<TTimer>("sek");
    ASSERT_TRUE(minute && seconds);
    EXPECT_TRUE(minute->isRunning());
    EXPECT_LE(minute->remainingTime(), 60000 - 100);
    if (count("sek") == 0) {
        EXPECT_LE(seconds->remainingTime(), 2000 - 100);
    }
    EXPECT_GT(count("method"), 0u);
    EXPECT_TRUE(errorReports().empty());
}

// A change still restarts the countdown, and disabling stops it.
TEST_F(TimerAssignmentTest, AChangedValueRestartsTheCountdown)
{
    menus["menu1"] = "[main]\nobj_count=1\n[obj_1]\ntype=timer\nname=t\ninterval=60000\n";
    startShown();
    auto* timer = object<TTimer>("t");
    ASSERT_TRUE(timer);
    QTest::qWait(150);
    ASSERT_LE(timer->remainingTime(), 60000 - 100);
    timer->setInterval(120000);
    EXPECT_GT(timer->remainingTime(), 100000);
    timer->setEnabled(false);
    EXPECT_FALSE(timer->isRunning());
    timer->setEnabled(true);
    EXPECT_GT(timer->remainingTime(), 100000);
}

}
