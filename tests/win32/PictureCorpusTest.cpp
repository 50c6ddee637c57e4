// The shared picture cases on the Windows player's loader, under Wine: each ends as it does
// on the Linux player (tests/gui/pictures/PictureCorpusTest.cpp), but for the few the table
// names as still different, and none ends the player.
#include "PictureFiles.h"
#include "Win32Fixture.h"
#include "support/PictureCorpus.h"

#include "core/Exception.h"
#include "win32/toolkit/Win32PictureData.h"

namespace autorun::test {

namespace {

std::string outcomeOf(Toolkit& toolkit, const std::string& menuPath)
{
    try {
        const auto loaded = toolkit.loadPicture(menuPath);
        const auto& data = dynamic_cast<const win32::Win32PictureData&>(*loaded);
        return corpus::decodedOutcome(data.size().width, data.size().height, data.frameCount() > 1);
    } catch (const Exception& error) {
        return error.what();
    }
}

}

TEST_F(Win32Fixture, TheSharedPictureCasesEndAsOnTheLinuxPlayer)
{
    TemporaryFolder folder;
    for (const corpus::PictureCase& row : corpus::pictureCases(AUTORUN_TEST_SOURCE_DIR)) {
        SCOPED_TRACE(row.file);
        writeBytes(folder.path() / row.file, row.bytes);
        EXPECT_EQ(outcomeOf(toolkit, folder.menuPath() + row.file), row.windowsOutcome.empty() ? row.outcome : row.windowsOutcome);
    }
}

}
