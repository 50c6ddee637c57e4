// Linked into every test program: the environment that the tests expect, also when a test
// binary is started by hand rather than through ctest. Values already set are kept.
#include <cstdlib>

namespace {

void setDefault(const char* name, const char* value)
{
#ifdef _WIN32
    if (!std::getenv(name))
        _putenv_s(name, value);
#else
    setenv(name, value, 0);
#endif
}

struct TestEnvironment {
    TestEnvironment()
    {
        setDefault("QT_QPA_PLATFORM", "offscreen");
        setDefault("SDL_AUDIODRIVER", "dummy");
        setDefault("AUTORUN_BUILD_BIN", AUTORUN_TEST_BUILD_BIN);
        setDefault("AUTORUN_SOURCE_DIR", AUTORUN_TEST_SOURCE_DIR);
    }
};

const TestEnvironment environment;

}
