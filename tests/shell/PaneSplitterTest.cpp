// The splitter bar: its shape, painting, drag lines, moves and notifications.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include "res/resource.h"
#include "shell/PaneSplitter.h"

namespace {

// A parent window with one bar in it, recording every notification.
struct BarOn {
    // The parent is shown last, with the bar and the recording connection in place. The lambda
    // keeps this, so the struct must stay where it was built.
    explicit BarOn(QRect rect) {
        parent.resize(800, 600);
        parent.move(30, 40);
        bar.Create(rect, &parent, IDC_PANE_SPLITTER);
        QObject::connect(&bar, &CPaneSplitter::moved,
                         [this](const PaneSplitterNotify& n) { notes.push_back(n); });
        parent.show();
    }

    // Presses at the bar's middle, moves the pointer by (dx, dy) in steps, releases there.
    void Drag(int dx, int dy, bool checkLinesOnTheWay = false) {
        // For a bar 5 pixels thick the middle is (0 + 4) / 2 = 2, which lies on its centre line,
        // so the pointer's way equals the way of that line.
        const QPoint start = bar.rect().center();
        QTest::mousePress(&bar, Qt::LeftButton, {}, start);
        EXPECT_TRUE(bar.IsDragging());
        EXPECT_TRUE(bar.DragLinesShown());
        for (int step = 1; step <= 4; ++step) {
            // Positions are relative to the bar, which works because the bar stays put until the
            // release. Integer division rounds the steps towards zero, but the last one is exact:
            // -25 gives -6, -12, -18, -25.
            QTest::mouseMove(&bar, start + QPoint(dx * step / 4, dy * step / 4));
            if (checkLinesOnTheWay) {
                EXPECT_TRUE(bar.DragLinesShown());
            }
        }
        QTest::mouseRelease(&bar, Qt::LeftButton, {}, start + QPoint(dx, dy));
        EXPECT_FALSE(bar.IsDragging());
        EXPECT_FALSE(bar.DragLinesShown());
        // The flag and the two line widgets are checked apart, as a cleared flag would not prove
        // that the lines have left the screen.
        EXPECT_FALSE(bar.DragLine(0)->isVisible());
        EXPECT_FALSE(bar.DragLine(1)->isVisible());
    }

    // The order matters: the bar is a child of parent and also a member, so it must be declared
    // after it. It is then destroyed first and leaves the parent's child list, and the parent does
    // not try to delete it.
    QWidget parent;
    CPaneSplitter bar;
    std::vector<PaneSplitterNotify> notes;
};

}  // namespace

TEST(PaneSplitter, ShapeFollowsTheRectangle) {
    struct Case {
        QRect rect;
        int orientation;
        QRect geometry;
        Qt::CursorShape cursor;
    };
    // The longer side gives the direction and the short side becomes 5 pixels, with the top left
    // corner and the length kept. 20 by 21 is just tall enough for a vertical bar, while a square
    // of 40 by 40 counts as horizontal.
    const Case cases[] = {
        {{100, 10, 1, 400}, CPaneSplitter::Vertical, {100, 10, 5, 400}, Qt::SizeHorCursor},
        {{100, 10, 20, 21}, CPaneSplitter::Vertical, {100, 10, 5, 21}, Qt::SizeHorCursor},
        {{50, 60, 40, 40}, CPaneSplitter::Horizontal, {50, 60, 40, 5}, Qt::SizeVerCursor},
        {{0, 300, 600, 1}, CPaneSplitter::Horizontal, {0, 300, 600, 5}, Qt::SizeVerCursor},
    };
    for (const Case& c : cases) {
        BarOn b(c.rect);
        EXPECT_EQ(b.bar.Orientation(), c.orientation);
        EXPECT_EQ(b.bar.geometry(), c.geometry);
        EXPECT_EQ(b.bar.cursor().shape(), c.cursor);
        EXPECT_EQ(b.bar.objectName(), QString::number(IDC_PANE_SPLITTER));
        // The range starts empty, around the centre line.
        EXPECT_EQ(b.bar.LowLimit(), b.bar.CentreLine());
        EXPECT_EQ(b.bar.HighLimit(), b.bar.CentreLine());
    }
}

TEST(PaneSplitter, DragRangeAroundAGivenOrThePresentCentre) {
    BarOn b({200, 0, 1, 300});
    EXPECT_EQ(b.bar.CentreLine(), 202);  // (200 + 205) / 2
    // A centre of -1 takes the present centre line: 202 - 50 = 152 and 202 + 70 = 272. The call
    // below gives 400 instead, so the limits are 400 - 10 and 400 + 20, wherever the bar stands.
    b.bar.SetDragRange(50, 70, -1);
    EXPECT_EQ(b.bar.LowLimit(), 152);
    EXPECT_EQ(b.bar.HighLimit(), 272);
    b.bar.SetDragRange(10, 20, 400);
    EXPECT_EQ(b.bar.LowLimit(), 390);
    EXPECT_EQ(b.bar.HighLimit(), 420);
}

// The limits hold the centre line, not the bar's edge. With the bar at 300 the centre is 302, so
// 30 above allows 332; a pointer moved by 200 leaves the bar at 330 and reports 30. Only the
// movement across the bar counts: the horizontal bar ignores the 9 sideways and goes down by 33.
TEST(PaneSplitter, DragMovesTheBarWithinTheRangeAndTellsTheDistance) {
    struct Case {
        const char* name;
        QRect rect;
        int below, above;  // the range around the centre; -1: as created
        int dx, dy;        // the pointer's way
        QPoint barAt;      // where the bar ends
        int delta;
    };
    const Case cases[] = {
        {"range as created", {300, 0, 1, 400}, -1, -1, 80, 0, {300, 0}, 0},
        {"click without moving", {300, 0, 1, 400}, 100, 100, 0, 0, {300, 0}, 0},
        {"right within range", {300, 0, 1, 400}, 100, 100, 40, 7, {340, 0}, 40},
        {"left within range", {300, 0, 1, 400}, 100, 100, -25, 0, {275, 0}, -25},
        {"beyond the right limit", {300, 0, 1, 400}, 100, 30, 200, 0, {330, 0}, 30},
        {"beyond the left limit", {300, 0, 1, 400}, 20, 100, -90, 0, {280, 0}, -20},
        {"horizontal bar down", {0, 200, 500, 3}, 50, 50, 9, 33, {0, 233}, 33},
        {"horizontal bar beyond the top", {0, 200, 500, 3}, 10, 50, 0, -70, {0, 190}, -10},
    };
    for (const Case& c : cases) {
        BarOn b(c.rect);
        // Without this call both limits equal the centre line, so the first case drags by 80 and
        // ends where it began.
        if (c.below >= 0) b.bar.SetDragRange(c.below, c.above, -1);
        const QSize size = b.bar.size();
        b.Drag(c.dx, c.dy, true);
        EXPECT_EQ(b.bar.pos(), c.barAt) << c.name;
        EXPECT_EQ(b.bar.size(), size) << c.name;
        // One release gives one notification, even when the distance is 0. The count is asserted
        // because the next lines read the first entry.
        ASSERT_EQ(b.notes.size(), 1u) << c.name;
        EXPECT_EQ(b.notes[0].code, PSN_MOVED);
        EXPECT_EQ(b.notes[0].idFrom, IDC_PANE_SPLITTER);
        EXPECT_EQ(b.notes[0].delta, c.delta) << c.name;
    }
}

// The lines stand at the centre line minus and plus one, in the parent's coordinates. From 302
// they move with the pointer until the centre reaches 302 + 50 = 352, and stay there however far
// the pointer goes.
TEST(PaneSplitter, DragLinesFollowThePointerUpToTheLimit) {
    BarOn b({300, 20, 1, 400});
    b.bar.SetDragRange(50, 50, -1);
    const QPoint start = b.bar.rect().center();
    QTest::mousePress(&b.bar, Qt::LeftButton, {}, start);
    // At the centre line at first: one pixel either side of it, along the whole bar.
    EXPECT_EQ(b.bar.DragLine(0)->geometry(), QRect(301, 20, 1, 400));
    EXPECT_EQ(b.bar.DragLine(1)->geometry(), QRect(303, 20, 1, 400));
    QTest::mouseMove(&b.bar, start + QPoint(20, 0));
    // The start is 2 pixels into the bar, so the centre is at 300 + 2 + 20 = 322 and the first
    // line at 321.
    EXPECT_EQ(b.bar.DragLine(0)->x(), 300 + start.x() + 20 - 1);
    QTest::mouseMove(&b.bar, start + QPoint(500, 0));
    EXPECT_EQ(b.bar.DragLine(0)->x(), 352 - 1);  // held at the limit
    EXPECT_EQ(b.bar.DragLine(1)->x(), 352 + 1);
    EXPECT_TRUE(b.bar.DragLine(0)->isVisible());
    EXPECT_EQ(b.bar.pos(), QPoint(300, 20));  // the bar waits for the release
    EXPECT_TRUE(b.notes.empty());
    QTest::mouseRelease(&b.bar, Qt::LeftButton, {}, start + QPoint(500, 0));
    // The centre held at 352 puts the left edge of the 5-pixel bar at 350, so the reported
    // distance is 50 and not the pointer's 500.
    EXPECT_EQ(b.bar.pos(), QPoint(350, 20));
    ASSERT_EQ(b.notes.size(), 1u);
    EXPECT_EQ(b.notes[0].delta, 50);
}

TEST(PaneSplitter, PointerMovesAndReleasesWithoutPressChangeNothing) {
    BarOn b({300, 0, 1, 400});
    b.bar.SetDragRange(100, 100, -1);
    // The range is wide open here, so a bar that reacted to these events would really move and the
    // test would see it.
    QTest::mouseMove(&b.bar, QPoint(2, 50));
    QTest::mouseRelease(&b.bar, Qt::LeftButton, {}, QPoint(40, 50));
    EXPECT_EQ(b.bar.pos(), QPoint(300, 0));
    EXPECT_TRUE(b.notes.empty());
    EXPECT_FALSE(b.bar.DragLinesShown());
    // A right button does not drag.
    QTest::mousePress(&b.bar, Qt::RightButton, {}, QPoint(2, 50));
    EXPECT_FALSE(b.bar.IsDragging());
    QTest::mouseRelease(&b.bar, Qt::RightButton, {}, QPoint(2, 50));
    EXPECT_TRUE(b.notes.empty());
}

TEST(PaneSplitter, MoveBarToPutsTheCentreLineThere) {
    BarOn b({300, 10, 1, 400});
    // A vertical bar takes only x: centre 102 puts its left edge at 100, and 999 is ignored. The
    // horizontal bar below takes only y, where 52 gives a top edge of 50.
    b.bar.MoveBarTo(102, 999);
    EXPECT_EQ(b.bar.geometry(), QRect(100, 10, 5, 400));
    BarOn h({20, 300, 400, 1});
    h.bar.MoveBarTo(999, 52);
    EXPECT_EQ(h.bar.geometry(), QRect(20, 50, 400, 5));
    // Without a parent there is nothing to move in.
    CPaneSplitter loose;
    loose.setGeometry(0, 0, 5, 100);
    loose.MoveBarTo(50, 50);
    EXPECT_EQ(loose.geometry(), QRect(0, 0, 5, 100));
}

// The change is added to the width, and side tells which edge stays. With KeepRight the left edge
// moves the other way: 40 more takes it from 100 to 60, so the right side stays at 60 + 240 = 300.
// The value 3 leaves the window as it was.
TEST(PaneSplitter, AdjustWidthKeepsOneEdge) {
    struct Case {
        int dx, side;
        QRect result;
    };
    const Case cases[] = {
        {10, CPaneSplitter::KeepLeft, {100, 50, 210, 80}},
        {-30, CPaneSplitter::KeepLeft, {100, 50, 170, 80}},
        {-5, CPaneSplitter::KeepRight, {105, 50, 195, 80}},
        {40, CPaneSplitter::KeepRight, {60, 50, 240, 80}},
        {25, 3, {100, 50, 200, 80}},
    };
    QWidget parent;
    for (const Case& c : cases) {
        // A new child for each case, so that no change carries over; it goes out of scope before
        // the parent does.
        QWidget window(&parent);
        window.setGeometry(100, 50, 200, 80);
        CPaneSplitter::AdjustWidth(&window, c.dx, c.side);
        EXPECT_EQ(window.geometry(), c.result) << c.dx << " " << c.side;
    }
    QWidget alone;
    alone.setGeometry(100, 50, 200, 80);
    // A window without a parent keeps its geometry, and a null window must simply be accepted: the
    // last call has no result to check beyond returning.
    CPaneSplitter::AdjustWidth(&alone, 10, CPaneSplitter::KeepLeft);
    EXPECT_EQ(alone.geometry(), QRect(100, 50, 200, 80));
    CPaneSplitter::AdjustWidth(nullptr, 10, CPaneSplitter::KeepLeft);
}

TEST(PaneSplitter, PaintsA3DEdgeAroundAnOutlinedFill) {
    BarOn b({10, 10, 1, 100});
    const QImage image = b.bar.grab().toImage();
    // Asserted before any pixel is read, since the coordinates below count on an image of one
    // pixel per unit, 5 wide and 100 high.
    ASSERT_EQ(image.size(), QSize(5, 100));
    const QRgb light = b.bar.palette().color(QPalette::Light).rgb();
    const QRgb dark = b.bar.palette().color(QPalette::Dark).rgb();
    const QRgb outline = qRgb(200, 200, 200), fill = qRgb(200, 220, 220);
    // A row far from both ends, so that the five columns show the long edges without the corners.
    // The column x = 2 is then read at the top and bottom rows for the short edges.
    const int y = 50;
    EXPECT_EQ(image.pixel(0, y), light);
    EXPECT_EQ(image.pixel(1, y), outline);
    EXPECT_EQ(image.pixel(2, y), fill);
    EXPECT_EQ(image.pixel(3, y), outline);
    EXPECT_EQ(image.pixel(4, y), dark);
    EXPECT_EQ(image.pixel(2, 0), light);
    EXPECT_EQ(image.pixel(2, 1), outline);
    EXPECT_EQ(image.pixel(2, 98), outline);
    EXPECT_EQ(image.pixel(2, 99), dark);
}
