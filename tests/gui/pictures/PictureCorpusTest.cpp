// The shared picture cases on the Linux player's loader: the outcomes the Windows player's
// test holds its own loader to (tests/win32/PictureCorpusTest.cpp).
#include "support/Files.h"
#include "support/PictureCorpus.h"

#include "core/Exception.h"
#include "pictures/Picture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace autorun {
namespace {

std::string outcomeOf(const std::string& path)
{
    try {
        const Picture picture = loadPicture(path);
        return test::corpus::decodedOutcome(picture.image.width(), picture.image.height(), picture.isAnimated());
    } catch (const Exception& error) {
        return error.what();
    }
}

TEST(PictureCorpus, EachFileEndsAsTheTableSays)
{
    QTemporaryDir dir;
    for (const test::corpus::PictureCase& row : test::corpus::pictureCases(AUTORUN_TEST_SOURCE_DIR)) {
        SCOPED_TRACE(row.file);
        const std::string path = dir.filePath(QString::fromStdString(row.file)).toStdString();
        test::writeFile(path, row.bytes);
        EXPECT_EQ(outcomeOf(path), row.outcome);
    }
}

}
}
