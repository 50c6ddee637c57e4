#include <QApplication>

#include <gtest/gtest.h>

// Widgets need an application object; the tests run on Qt's offscreen platform.
int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
