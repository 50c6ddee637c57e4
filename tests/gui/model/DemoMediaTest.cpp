/*
 * Loads the demo's background picture and rich-text memo from the source tree through pic_create
 * and richedit_create, then checks the picture's size, the memo's text and the format of its
 * heading. The folder comes from the AUTORUN_SOURCE_DIR environment variable, which must be set.
 */
#include "ObjectFixture.h"

#include "model/TImage.h"
#include "model/TRichEdit.h"
#include "qt/QtRichEdit.h"

#include <QTextBlock>

#include <cstdlib>

namespace autorun::test {

// The demo's own background picture and memo text load through the creators.
class DemoMediaTest : public ObjectFixture {
protected:
    void SetUp() override
    {
        const char* source = std::getenv("AUTORUN_SOURCE_DIR");
        // A failed assertion here also skips the test body, and it keeps a null pointer from
        // reaching std::string.
        ASSERT_NE(source, nullptr);
        programDir = std::string(source) + "/demo/media/";
        window.resize(580, 440);
    }
};

TEST_F(DemoMediaTest, TheBackgroundFillsTheWindowAndTheReadmeIsRichText)
{
    load("[obj_1]\ntype=picture\nname=background\nauto_size=1\nfile_name=background.png\n"
         "[obj_2]\ntype=memo\nname=readme\nx=48\ny=136\nw=488\nh=160\nread_only=1\nscroll_bars=3\n"
         "color=15791607\nfile_name=readme.rtf\n");
    pic_create(context(), 1);
    richedit_create(context(), 2);
    EXPECT_EQ(widgetOf(object<TImage>("background")).size(), QSize(580, 440));

    const auto& memo = object<TRichEdit>("readme");
    // Searching backwards from position 0 can match only at the start, so this means "begins
    // with". Lines end in a carriage return and line feed.
    EXPECT_EQ(memo.text().rfind("Two weeks on the coast\r\n", 0), 0u);
    // "Приятного просмотра!" closes the text, in Windows-1251.
    EXPECT_NE(memo.text().find("\xCF\xF0\xE8\xFF\xF2\xED\xEE\xE3\xEE \xEF\xF0\xEE\xF1\xEC\xEE\xF2\xF0\xE0!"),
        std::string::npos);
    const QTextCharFormat heading = dynamic_cast<const QtRichEdit&>(memo.editor()).document()->firstBlock().begin().fragment().charFormat();
    EXPECT_TRUE(heading.font().bold());
    EXPECT_EQ(heading.foreground().color(), QColor(34, 52, 74));
}

}
