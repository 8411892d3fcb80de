/*
 * Checks a scroll bar's position arithmetic by direct calls, then its mouse handling on a shown
 * vertical bar. The range and step sizes are set before any position is requested, because the
 * result depends on them. The mouse tests click at fixed heights on a bar 200 pixels tall, with
 * arrows at both ends and the track with its knob between them. A counter on the change callback
 * tells real moves from clicks without effect.
 */
#include <QTest>
#include <gtest/gtest.h>

#include "controls/BeScrollBar.h"

namespace lumenor {
namespace {

// A request is raised to a multiple of SmallChange, then kept between Min and Max - PageSize. For
// 220 with steps of 16 that gives 224, which is also the end, 320 - 96. If the page exceeds the
// range, only 0 is left.
TEST(ScrollBar, PositionRule) {
    const struct {
        int max, page, small, request, expected;
    } cases[] = {
        {320, 96, 16, 20, 32},     // raised to the next multiple
        {320, 96, 16, 32, 32},     // a multiple stays
        {320, 96, 16, 1000, 224},  // limited to Max - PageSize
        {320, 96, 16, 220, 224},   // raised, then still within the end
        {320, 96, 16, -5, 0},      // limited to Min
        {50, 100, 16, 40, 0},      // page larger than the range
        {1000, 0, 1, 537, 537},
    };
    for (const auto& c : cases) {
        TBeScrollBar bar(Qt::Vertical);
        bar.SetMax(c.max);
        bar.SetPageSize(c.page);
        bar.SetSmallChange(c.small);
        bar.SetPosition(c.request);
        EXPECT_EQ(bar.Position(), c.expected) << "request " << c.request << " max " << c.max;
    }
}

class ScrollBarMouse : public ::testing::Test {
protected:
    // The callback is attached after the setters, so changes counts only what the mouse does.
    void SetUp() override {
        bar.resize(TBeScrollBar::Thickness, 200);
        bar.SetMax(1000);
        bar.SetPageSize(100);
        bar.SetSmallChange(10);
        bar.SetLargeChange(50);
        bar.OnChange = [this] { ++changes; };
        bar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    }

    TBeScrollBar bar{Qt::Vertical};
    int changes = 0;
};

// The bottom arrow adds 10, the track below the knob adds 50, and the track above it takes 50 off
// again. At position 60 the knob has left enough room for y = 18 to hit the track.
TEST_F(ScrollBarMouse, ArrowsMoveBySmallAndTheTrackByLargeChange) {
    QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(8, 195));
    EXPECT_EQ(bar.Position(), 10);
    QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(8, 150));
    EXPECT_EQ(bar.Position(), 60);
    QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(8, 18));
    EXPECT_EQ(bar.Position(), 10);
    QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(8, 5));
    QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(8, 5));
    EXPECT_EQ(bar.Position(), 0);
    EXPECT_EQ(changes, 4);  // the click at the start changed nothing
}

TEST_F(ScrollBarMouse, HoldingAnArrowRepeats) {
    QTest::mousePress(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(8, 195));
    // A single step gives 10, so reaching 50 needs repeats while the button stays down.
    QTRY_VERIFY(bar.Position() >= 50);
    QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(8, 195));
    const int released = bar.Position();
    // Events keep running during this wait, so a repeat that outlived the release would show up as
    // a changed position.
    QTest::qWait(50);
    EXPECT_EQ(bar.Position(), released);
}

TEST_F(ScrollBarMouse, TheKnobCanBeDraggedToTheEnd) {
    // Knob at the top of the track, just below the arrow.
    QTest::mousePress(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(8, 20));
    QTest::mouseMove(&bar, QPoint(8, 120));
    const int middle = bar.Position();
    EXPECT_GT(middle, 0);
    EXPECT_EQ(middle % 10, 0);
    // The point lies far below the bar; the drag still counts and ends at 1000 - 100 = 900.
    QTest::mouseMove(&bar, QPoint(8, 400));
    QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(8, 400));
    EXPECT_EQ(bar.Position(), 900);
}

}  // namespace
}  // namespace lumenor
