// The stacking of memos among labels and buttons, kept on the old objects until labels and
// buttons stand on the model (tests/gui/model/MemoTest.cpp has the rest).
#include "ObjectFixture.h"

#include "core/Exception.h"
#include "objects/AuxiliaryComponents.h"
#include "objects/MemoComponent.h"
#include "objects/PictureComponent.h"
#include "objects/TLabel.h"
#include "objects/TLbSpeedButton.h"
#include "objects/TShape.h"

#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

namespace autorun::test {

class MemoStackingTest : public ObjectFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        programDir = folder.path().toStdString() + "/";
        // "Line one", CR LF, then "Строка" in Windows-1251.
        write("plain.txt", "Line one\r\n\xD1\xF2\xF0\xEE\xEA\xE0");
        write("readme.rtf", "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0 Verdana;}}\\f0 {\\b Bold} text\\par "
                            "\\'cf\\'f0\\'e8\\'e2\\'e5\\'f2}");
        std::string many;
        for (int line = 0; line < 60; ++line)
            many += "line " + std::to_string(line) + "\r\n";
        write("long.txt", many);
    }

    void write(const char* name, std::string_view bytes)
    {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        // A fatal assertion returns only from this helper, which is why it must return void; the
        // caller carries on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }

    MemoComponent& build(std::string_view keys, int32_t k = 1)
    {
        load("[obj_" + std::to_string(k) + "]\ntype=memo\nname=m\n" + std::string(keys));
        richedit_create(context(), k);
        return object<MemoComponent>("m");
    }

    QTemporaryDir folder;
};

// Memos are windows on the platform: graphic controls built after them still lie below.
TEST_F(MemoStackingTest, MemosLieAboveLabelsButtonsPicturesAndShapes)
{
    // The picture is as large as the other graphic controls, so any of them would cover a memo
    // completely if it were stacked above.
    QImage red(100, 100, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(folder.filePath("red.png"), "png"));
    // The first memo covers rows 0 to 49 and the second rows 40 to 69, while the graphic controls
    // fill all 100 rows. Colours keep red in the lowest byte: 65280 is green, and 16776960, or
    // 0xFFFF00, is cyan.
    load("[obj_1]\ntype=memo\nname=m1\nx=0\ny=0\nw=100\nh=50\ncolor=65280\n"
         "[obj_2]\ntype=label\nname=l\nauto_size=0\nx=0\ny=0\nw=100\nh=100\ncolor=255\n"
         "[obj_3]\ntype=picture\nname=p\nx=0\ny=0\nw=100\nh=100\nfile_name=red.png\n"
         "[obj_4]\ntype=shape\nname=s\nx=0\ny=0\nw=100\nh=100\ncolor=16711680\n"
         "[obj_5]\ntype=button\nname=b\nx=0\ny=0\nw=100\nh=100\n"
         "[obj_6]\ntype=memo\nname=m2\nx=0\ny=40\nw=100\nh=30\ncolor=16776960\n"
         "[obj_7]\ntype=shape\nname=s2\nx=0\ny=0\nw=100\nh=100\ncolor=0\n");
    // The order of these calls is what is being tested: a memo comes first and a shape last, so
    // plain creation order would leave the black shape covering everything.
    richedit_create(context(), 1);
    txt_create(context(), 2);
    pic_create(context(), 3);
    shape_create(context(), 4);
    knk_create(context(), 5);
    richedit_create(context(), 6);
    shape_create(context(), 7);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Row 20 belongs to the first memo alone, row 60 to the second alone, and row 90 lies below
    // both, where the topmost graphic control shows. The order of the two memos between themselves
    // is settled by the child list further down.
    const QImage image = window.grab().toImage();
    EXPECT_EQ(QColor(image.pixel(50, 20)), QColor(0, 255, 0)); // the first memo
    EXPECT_EQ(QColor(image.pixel(50, 60)), QColor(0, 255, 255)); // the second, above the first
    EXPECT_EQ(QColor(image.pixel(50, 90)), QColor(Qt::black)); // the last shape, above the button

    // Graphic controls keep their own order below the memos.
    QList<QWidget*> order;
    // Qt keeps child widgets in stacking order, the lowest first, so this list also reveals the
    // controls that are completely covered. Children that are not widgets are skipped, which makes
    // the static_cast valid.
    for (QObject* child : window.children())
        if (child->isWidgetType())
            order.push_back(static_cast<QWidget*>(child));
    const QList<QWidget*> expected { &object<TLabel>("l"), &object<PictureComponent>("p"), &object<TShape>("s"),
        &object<TLbSpeedButton>("b"), &object<TShape>("s2"), &object<MemoComponent>("m1"), &object<MemoComponent>("m2") };
    EXPECT_EQ(order, expected);
}

TEST_F(MemoStackingTest, TheHiddenPrototypeEditorsDoNotHoldGraphicControlsDown)
{
    // The prototype is a memo too, and it is in the window before anything else. If it counted as
    // an ordinary memo, both labels would have to go beneath it.
    MemoComponent* prototype = createAuxiliaryMemo(window, windowFont, RichEdit1KeyPress);
    components.add(*prototype);
    // The mark is set before any creator runs, so it is already in place when the first label is
    // stacked.
    prototype->setAuxiliary(true);
    components.setName(*prototype, "RichEdit1");
    load("[obj_1]\ntype=label\nname=l1\n[obj_2]\ntype=memo\nname=m\n[obj_3]\ntype=label\nname=l2\n");
    txt_create(context(), 1);
    richedit_create(context(), 2);
    txt_create(context(), 3);
    QList<QWidget*> order;
    for (QObject* child : window.children())
        if (child->isWidgetType())
            order.push_back(static_cast<QWidget*>(child));
    // The first label stays above the prototype, and the second, though built after the memo "m",
    // still goes below it: only an ordinary memo holds graphic controls down.
    const QList<QWidget*> expected { prototype, &object<TLabel>("l1"), &object<TLabel>("l2"), &object<MemoComponent>("m") };
    EXPECT_EQ(order, expected);
}

}
