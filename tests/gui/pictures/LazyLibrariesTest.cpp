// The decoders of metafiles map their libraries only when the first such
// picture is decoded. Each case runs in a fresh copy of the test program (a death-test
// child), so what earlier tests decoded is not mapped there yet.
#include "Fixtures.h"

#include "pictures/Picture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace autorun {
namespace {

bool isMapped(const std::string& library)
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        // The system's file carries the full version after the soname.
        if (line.find("/" + library) != std::string::npos)
            return true;
    }
    return false;
}

struct Case {
    const char* file;
    QByteArray (*content)();
    const char* library; // mapped once the picture is decoded
};

const Case cases[] = {
    { "w.wmf", test::tinyWmf, "libwmf-0.2.so.7" },
    { "e.emf", test::tinyEmf, "libemf2svg.so.1" },
};

// Exits 0 when the library is unmapped after a JPEG and mapped after the picture; at once,
// without tearing down the application object that the child still holds.
void decodeAndCheck(const Case& row)
{
    QTemporaryDir dir;
    (void)loadPicture(test::saveImage(dir, "plain.jpg", test::filled(4, 4, Qt::red), "JPEG"));
    if (isMapped(row.library))
        std::_Exit(1);
    if (loadPicture(test::writeFile(dir, row.file, row.content())).image.isNull())
        std::_Exit(2);
    std::_Exit(isMapped(row.library) ? 0 : 3);
}

TEST(LazyLibraries, APictureMapsItsDecodersLibraryOnlyWhenDecoded)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Case& row : cases) {
        SCOPED_TRACE(row.library);
        // 1: mapped before any such picture; 2: not decoded; 3: not mapped after it.
        EXPECT_EXIT(decodeAndCheck(row), testing::ExitedWithCode(0), "");
    }
}

// PCX pictures are read by the player's own reader: no SDL library is mapped for them.
void decodePcxAndCheck()
{
    QTemporaryDir dir;
    if (loadPicture(test::writeFile(dir, "p.pcx", test::tinyPcx())).image.isNull())
        std::_Exit(2);
    std::_Exit(isMapped("libSDL2-2.0.so.0") || isMapped("libSDL2_image-2.0.so.0") ? 3 : 0);
}

TEST(LazyLibraries, PcxNeedsNoLibrary)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(decodePcxAndCheck(), testing::ExitedWithCode(0), "");
}

}
}
