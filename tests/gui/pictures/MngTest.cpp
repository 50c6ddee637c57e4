#include "Fixtures.h"
#include "support/HostilePictures.h"

#include "core/Exception.h"
#include "pictures/Picture.h"

#include <QDeadlineTimer>
#include <QMovie>
#include <QTest>

#include <gtest/gtest.h>

namespace autorun {
namespace {

using test::near;

TEST(Mng, FramesPlayWhateverFrameCountTheHeaderDeclares)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        std::vector<QColor> frames;
        uint32_t declared;
        std::optional<uint32_t> repeats {};
    };
    const Case cases[] = {
        { "count unspecified", { Qt::red, Qt::blue }, 0 },
        { "count given", { Qt::red, Qt::blue }, 2 },
        { "first frame empty", { Qt::transparent, Qt::red, Qt::blue }, 0 },
        { "repeated for ever by TERM", { Qt::red, Qt::blue }, 0, 0x7FFFFFFF },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const Picture picture = loadPicture(test::writeFile(dir, "a.mng", test::mngOf(row.frames, 4, row.declared, row.repeats)));
        ASSERT_TRUE(picture.isAnimated());
        std::vector<QColor> seen;
        QObject::connect(picture.movie.get(), &QMovie::frameChanged, [&] { seen.push_back(picture.movie->currentImage().pixelColor(1, 1)); });
        picture.movie->start();
        // A gtest check after the wait: QTRY_VERIFY would only leave the test on failure.
        const auto shown = [&](QColor color) {
            return std::any_of(seen.begin(), seen.end(), [&](QColor c) { return near(c, color) && c.alpha() == 255; });
        };
        QDeadlineTimer deadline(5000);
        while (!(shown(Qt::red) && shown(Qt::blue)) && picture.movie->state() == QMovie::Running && !deadline.hasExpired())
            QTest::qWait(10);
        picture.movie->stop();
        EXPECT_TRUE(shown(Qt::red));
        EXPECT_TRUE(shown(Qt::blue));
    }
}

// An honest animation that loops for ever goes round its loop again and again.
TEST(Mng, AnAnimationRepeatedForEverKeepsPlaying)
{
    QTemporaryDir dir;
    const Picture picture = loadPicture(test::writeFile(dir, "loop.mng", test::mngOf({ Qt::red, Qt::blue }, 4, 0, 0x7FFFFFFF)));
    ASSERT_TRUE(picture.isAnimated());
    int changes = 0;
    QObject::connect(picture.movie.get(), &QMovie::frameChanged, [&] { ++changes; });
    picture.movie->start();
    // Two frames a turn: seven changes are past the third turn.
    QDeadlineTimer deadline(10000);
    while (changes < 7 && !deadline.hasExpired())
        QTest::qWait(10);
    EXPECT_GE(changes, 7);
    EXPECT_EQ(picture.movie->state(), QMovie::Running);
    picture.movie->stop();
}

// A loop of frames that take no time keeps the decoder in one read for as many turns as the
// TERM chunk asks (for ever, or 0x7FFFFFFE times): the file fails as a damaged one instead.
TEST(Mng, ALoopOfFramesWithoutDelayFailsAsDamaged)
{
    QTemporaryDir dir;
    for (const uint32_t iterations : { 0x7FFFFFFFu, 0x7FFFFFFEu }) {
        SCOPED_TRACE(iterations);
        const std::string path = test::writeFile(dir, "term.mng", QByteArray::fromStdString(test::hostile::mngLoopingWithoutDelay(iterations)));
        std::string error = "no error";
        try {
            loadPicture(path);
        } catch (const Exception& raised) {
            error = raised.message();
        }
        EXPECT_EQ(error, "MNG image is not valid");
    }
}

TEST(Mng, OneFrameIsAStillPicture)
{
    QTemporaryDir dir;
    const Picture picture = loadPicture(test::writeFile(dir, "s.mng", test::mngOf({ Qt::green }, 4, 0)));
    EXPECT_FALSE(picture.isAnimated());
    EXPECT_TRUE(near(picture.image.pixelColor(1, 1), Qt::green));
}

}
}
