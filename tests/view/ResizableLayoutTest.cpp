// The anchor layout: margins, integer arithmetic, the two kinds of host.
#include <gtest/gtest.h>

#include <QSizeGrip>
#include <QStyle>

#include "platform/ResizableLayout.h"
#include "res/resource.h"

namespace {

struct AnchorCase {
    const char* name;
    Anchor topLeft;
    Anchor bottomRight;
    QSize client;
    QRect expected;
};
void PrintTo(const AnchorCase& c, std::ostream* os) { *os << c.name; }

// A control at (10, 20) sized 50 x 30 in a 200 x 100 host.
class AnchorArithmetic : public testing::TestWithParam<AnchorCase> {};

TEST_P(AnchorArithmetic, ControlKeepsItsDistancesToTheAnchorPoints) {
    const AnchorCase& c = GetParam();
    QWidget host;
    host.resize(200, 100);
    QWidget control(&host);
    control.setGeometry(10, 20, 50, 30);

    ResizableLayout layout;
    layout.SetHostSize(host.size());
    layout.AddAnchor(&control, c.topLeft, c.bottomRight);
    layout.ArrangeLayout(c.client);
    EXPECT_EQ(control.geometry(), c.expected);
    // And back: the margins bring it home exactly.
    layout.ArrangeLayout(host.size());
    EXPECT_EQ(control.geometry(), QRect(10, 20, 50, 30));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnchorArithmetic,
    testing::Values(
        AnchorCase{"AllEdges", TOP_LEFT, BOTTOM_RIGHT, {300, 160}, {10, 20, 150, 90}},
        AnchorCase{"TopRightAlone", TOP_RIGHT, NOANCHOR, {300, 160}, {110, 20, 50, 30}},
        AnchorCase{"LeftColumn", TOP_LEFT, BOTTOM_LEFT, {300, 160}, {10, 20, 50, 90}},
        AnchorCase{"BottomStrip", BOTTOM_LEFT, BOTTOM_RIGHT, {300, 160}, {10, 80, 150, 30}},
        // 50 % of 301 is 150 and of 161 is 80, rounded down; margins -90 and -30.
        AnchorCase{"CentreOddSize", MIDDLE_CENTER, NOANCHOR, {301, 161}, {60, 50, 50, 30}},
        AnchorCase{"CentreHalfStretch", TOP_CENTER, BOTTOM_RIGHT, {301, 100}, {60, 20, 101, 30}},
        AnchorCase{"Shrunk", TOP_LEFT, BOTTOM_RIGHT, {150, 80}, {10, 20, 0, 10}}),
    [](const testing::TestParamInfo<AnchorCase>& info) { return info.param.name; });

TEST(AnchorLayout, MovedControlIsPutBackUnlessReAnchored) {
    QWidget host;
    host.resize(200, 100);
    QWidget a(&host), b(&host);
    a.setGeometry(10, 10, 50, 80);
    b.setGeometry(70, 10, 120, 80);
    ResizableLayout layout;
    layout.SetHostSize(host.size());
    layout.AddAnchor(&a, TOP_LEFT, BOTTOM_LEFT);
    layout.AddAnchor(&b, TOP_LEFT, BOTTOM_RIGHT);

    a.setGeometry(10, 10, 70, 80);
    b.setGeometry(90, 10, 100, 80);
    layout.ArrangeLayout({200, 100});
    EXPECT_EQ(a.geometry(), QRect(10, 10, 50, 80));
    EXPECT_EQ(b.geometry(), QRect(70, 10, 120, 80));

    a.setGeometry(10, 10, 70, 80);
    b.setGeometry(90, 10, 100, 80);
    layout.ReAnchor(&a);
    layout.ReAnchor(&b);
    layout.ArrangeLayout({300, 150});
    EXPECT_EQ(a.geometry(), QRect(10, 10, 70, 130));
    EXPECT_EQ(b.geometry(), QRect(90, 10, 200, 130));
}

// A form whose placeholder (control 1006) stands in for an anchored control.
class TestForm : public CResizableFormView {
public:
    TestForm() : CResizableFormView(IDD_LINVEX_FORM) { BuildForm(); }
};

TEST(AnchorLayout, FormMeasuresMarginsAgainstItsDesignedSize) {
    TestForm form;
    QWidget* control = form.GetDlgItem(IDC_PLACEHOLDER);
    ASSERT_NE(control, nullptr);
    const QRect designed = control->geometry();
    const QSize design = form.DesignSize();
    ASSERT_EQ(form.size(), design);

    // The form is given its real size before its controls are anchored.
    form.resize(design + QSize(100, 50));
    form.OnInitialUpdate();
    form.AddAnchor(IDC_PLACEHOLDER, TOP_LEFT, BOTTOM_LEFT);
    EXPECT_EQ(control->geometry(), designed.adjusted(0, 0, 0, 50));
    form.resize(design + QSize(10, 20));
    form.ArrangeLayout();
    EXPECT_EQ(control->geometry(), designed.adjusted(0, 0, 0, 20));

    // Re-anchored where it stands, it keeps that place at the next size.
    control->setGeometry(control->geometry().adjusted(0, 0, 7, 0));
    form.ReAnchor(control);
    form.resize(design);
    form.ArrangeLayout();
    EXPECT_EQ(control->geometry(), designed.adjusted(0, 0, 7, 0));
}

class TestPage : public CResizableDialog {
public:
    TestPage() : CResizableDialog(IDD_SITE_SEARCH) {}
};

TEST(AnchorLayout, DialogHostGripOnlyAsAWindowAndMinimumSize) {
    const int extent = QWidget().style()->pixelMetric(QStyle::PM_ScrollBarExtent);

    // As a window: its first size is the smallest, the grip sits on top in the corner.
    TestPage window;
    window.Create(nullptr);
    const QSize initial = window.size();
    EXPECT_EQ(window.minimumSize(), initial);
    ASSERT_NE(window.SizeGrip(), nullptr);
    window.resize(initial + QSize(40, 30));
    window.show();
    EXPECT_EQ(window.SizeGrip()->geometry(),
              QRect(window.width() - extent, window.height() - extent, extent, extent));
    EXPECT_TRUE(window.SizeGrip()->isVisible());
    window.resize(initial - QSize(20, 20));
    EXPECT_EQ(window.size(), initial);

    // As a page: the form places it, smaller than its template if need be.
    QWidget form;
    form.resize(800, 800);
    TestPage page;
    page.Create(&form);
    EXPECT_EQ(page.MinTrackSize(), initial);
    page.setGeometry(0, 0, initial.width() / 2, initial.height() / 2);
    EXPECT_EQ(page.size(), initial / 2);
    form.show();
    page.show();
    // No grip: it would resize the form's window, not the page.
    EXPECT_EQ(page.SizeGrip(), nullptr);
    EXPECT_TRUE(page.findChildren<QSizeGrip*>().isEmpty());
}

}  // namespace
