#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace {

// One QApplication for the whole program, made before the first test and gone after the
// last, so no widget outlives it.
class QtApplicationEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        // Headless and silent however the program is started; ctest and scripts/test say
        // the same, a run by hand may not.
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        m_application = std::make_unique<QApplication>(m_argc, m_argv);
    }
    void TearDown() override { m_application.reset(); }

private:
    int m_argc { 1 };
    char m_name[16] = "gui_platform";
    char* m_argv[2] = { m_name, nullptr };
    std::unique_ptr<QApplication> m_application;
};

[[maybe_unused]] testing::Environment* const environment = testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

}
