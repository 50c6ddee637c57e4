// A timer's rules are the model's: when it runs, which section a reused one takes, and the
// long intervals counted in steps. The stand-in's countdowns run out only when fired.
#include "StandInFixture.h"

#include "model/TTimer.h"

namespace autorun::test {

using TimerRulesTest = StandInFixture;

TEST_F(TimerRulesTest, OnlyAnEnabledTimerWithAnIntervalTicks)
{
    load("[obj_1]\ntype=timer\nname=fast\ninterval=10\n"
         "[obj_2]\ntype=timer\nname=zero\ninterval=0\n"
         "[obj_3]\ntype=timer\nname=off\ninterval=10\nenabled=0\n");
    for (int k = 1; k <= 3; ++k)
        timer_create(context(), k);
    for (int round = 0; round < 3; ++round)
        toolkit.fireTimers();
    EXPECT_EQ(fired, (std::vector<std::string> { "timer", "timer", "timer" }));
    for (const char* silent : { "zero", "off" })
        EXPECT_FALSE(object<TTimer>(silent).isRunning()) << silent;
    object<TTimer>("fast").setEnabled(false);
    toolkit.fireTimers();
    EXPECT_EQ(fired.size(), 3u);
}

TEST_F(TimerRulesTest, TheLargestIntervalRunsWithoutWrappingIntoAShortOne)
{
    load("[obj_4]\ntype=timer\nname=huge\ninterval=-1\n");
    timer_create(context(), 4);
    EXPECT_TRUE(object<TTimer>("huge").isRunning());
    EXPECT_EQ(object<TTimer>("huge").interval(), 4294967295u);
    // Counted in steps of the countdown's largest span: one step is far from the end.
    toolkit.fireTimers();
    EXPECT_TRUE(fired.empty());
    EXPECT_TRUE(object<TTimer>("huge").isRunning());
}

TEST_F(TimerRulesTest, AReusedTimerTakesTheNewSection)
{
    load("[obj_1]\ntype=timer\nname=t\ninterval=5000\n[obj_7]\ntype=timer\nname=T\ninterval=10\n");
    timer_create(context(), 1);
    timer_create(context(), 7);
    EXPECT_EQ(components.count(), 1u);
    EXPECT_EQ(object<TTimer>("t").tag(), 7);
    toolkit.fireTimers();
    EXPECT_EQ(fired, (std::vector<std::string> { "timer" }));
}

}
