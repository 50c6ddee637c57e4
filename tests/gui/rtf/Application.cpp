#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Widgets need an application object; tests run on the offscreen platform.
class Application : public testing::Environment {
public:
    void SetUp() override { m_application = std::make_unique<QApplication>(m_argc, m_argv); }
    void TearDown() override { m_application.reset(); }

private:
    int m_argc { 1 };
    char m_name[16] = "gui_rtf";
    char* m_argv[2] = { m_name, nullptr };
    std::unique_ptr<QApplication> m_application;
};

const auto* const application = testing::AddGlobalTestEnvironment(new Application);

}
