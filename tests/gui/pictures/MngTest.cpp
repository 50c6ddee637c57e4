#include "Fixtures.h"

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
    };
    const Case cases[] = {
        { "count unspecified", { Qt::red, Qt::blue }, 0 },
        { "count given", { Qt::red, Qt::blue }, 2 },
        { "first frame empty", { Qt::transparent, Qt::red, Qt::blue }, 0 },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const Picture picture = loadPicture(test::writeFile(dir, "a.mng", test::mngOf(row.frames, 4, row.declared)));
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

TEST(Mng, OneFrameIsAStillPicture)
{
    QTemporaryDir dir;
    const Picture picture = loadPicture(test::writeFile(dir, "s.mng", test::mngOf({ Qt::green }, 4, 0)));
    EXPECT_FALSE(picture.isAnimated());
    EXPECT_TRUE(near(picture.image.pixelColor(1, 1), Qt::green));
}

}
}
