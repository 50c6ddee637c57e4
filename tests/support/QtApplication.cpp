// Linked into every widget test program: one QApplication for the whole program, made
// before the first test and gone after the last, so no widget outlives it. The offscreen
// platform and the dummy audio driver come from TestEnvironment.cpp.
#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

class QtApplication : public testing::Environment {
public:
    void SetUp() override { m_application = std::make_unique<QApplication>(m_argc, m_argv); }
    void TearDown() override { m_application.reset(); }

private:
    int m_argc { 1 };
    char m_name[16] = "autorun-tests";
    char* m_argv[2] = { m_name, nullptr };
    std::unique_ptr<QApplication> m_application;
};

[[maybe_unused]] testing::Environment* const application = testing::AddGlobalTestEnvironment(new QtApplication);

}
