/*
 * Checks which values a picture and a memo report about themselves, and in what order. SetUp puts
 * a small bitmap and a text file into a temporary folder and points programDir at it; each test
 * then loads a menu section naming one of them, runs the creator and compares the whole list of
 * read-outs. Because the lists are vectors of pairs, two swapped entries fail just as a wrong
 * value does.
 */
#include "ObjectFixture.h"

#include "model/TImage.h"
#include "model/TRichEdit.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <utility>
#include <vector>

namespace autorun::test {

namespace {

using ReadOuts = std::vector<std::pair<std::string, std::string>>;

ReadOuts readOuts(const Component& component)
{
    ReadOuts result;
    const auto suffixes = component.readOutSuffixes();
    // Suffix and value are matched by index alone, so both must follow the same order.
    for (size_t i = 0; i < suffixes.size(); ++i)
        result.emplace_back(std::string(suffixes[i]), component.readOut(i));
    return result;
}

}

class ReadOutTest : public ObjectFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        programDir = folder.path().toStdString() + "/";
        QImage image(30, 16, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(folder.filePath("p.bmp"), "bmp"));
        QFile text(folder.filePath("t.txt"));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        // Eight bytes, the .length the memo test expects; they are flushed when the file object
        // closes at the end of SetUp.
        text.write("One\r\n\xC4\xE2\xE0"); // "Два" in Windows-1251
    }

    QTemporaryDir folder;
};

TEST_F(ReadOutTest, PictureValuesInTheirOrder)
{
    load("[obj_3]\ntype=picture\nname=Logo\nx=7\ny=-2\nw=50\nh=40\nhint=brand\ntransparent=1\ncenter=1\n"
         "auto_size=1\nfile_name=p.bmp\n");
    pic_create(context(), 3);
    // With auto_size on, the 30 by 16 of p.bmp replaces w=50 and h=40; hint comes out as .group.
    const ReadOuts expected {
        { ".x", "7" }, { ".y", "-2" }, { ".w", "30" }, { ".h", "16" }, { ".group", "brand" }, { ".name", "Logo" },
        { ".transparent", "true" }, { ".center", "true" }, { ".proportional", "false" }, { ".autosize", "true" },
        { ".stretch", "false" }, { ".enabled", "true" }, { ".visible", "true" },
    };
    EXPECT_EQ(readOuts(*components.find("logo")), expected);
}

TEST_F(ReadOutTest, MemoValuesInTheirOrder)
{
    load("[obj_2]\ntype=memo\nname=memo_1\nx=3\ny=4\nw=120\nh=60\nauto_enter=0\nread_only=1\nvisible=0\n"
         "file_name=t.txt\n");
    richedit_create(context(), 2);
    const ReadOuts expected {
        { ".x", "3" }, { ".length", "8" }, { ".y", "4" }, { ".wordwrap", "false" }, { ".w", "120" }, { ".h", "60" },
        { ".font.size", "9" }, { ".font.color", "0" }, { ".font.name", "Verdana" }, { ".text", "One\r\n\xC4\xE2\xE0" },
        { ".group", "" }, { ".name", "memo_1" }, { ".readonly", "true" }, { ".enabled", "true" }, { ".visible", "false" },
    };
    EXPECT_EQ(readOuts(*components.find("memo_1")), expected);
}

}
