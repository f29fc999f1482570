#pragma once

#include <QApplication>
#include <QSize>
#include <QTest>

// A small laptop's screen for the offscreen platform: 1366 × 768 pixels at a scale of 125 %,
// 1093 × 614 logical pixels, with the platform's window frames. prepare() is called before the
// application is made; a run on another platform (xcb under Xvfb, to watch) keeps its own
// screen and takes only the scale.
namespace SmallScreen {

constexpr QSize logicalSize(1093, 614);
// The smallest screen the window must still open on: 1280 × 720 at 125 %.
constexpr QSize smallestLogicalSize(1024, 576);

void prepare();

} // namespace SmallScreen

// QTEST_MAIN for a test of `TestObject` on the small screen.
#define SMALL_SCREEN_TEST_MAIN(TestObject) \
    int main(int argc, char *argv[]) \
    { \
        SmallScreen::prepare(); \
        QApplication app(argc, argv); \
        TestObject test; \
        QTEST_SET_MAIN_SOURCE_PATH \
        return QTest::qExec(&test, argc, argv); \
    }
