// The window on light and dark desktops: text keeps its contrast, read from the pixels drawn.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QStyle>
#include <map>

#include "platform/MenuKit.h"
#include "shell/PaneSplitter.h"
#include "sites/LinkLine.h"
#include "tests/view/ViewFixture.h"

namespace {

QPalette DarkPalette(QColor window, QColor base, QColor text) {
    QPalette p;
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(role, text);
    p.setColor(QPalette::Light, window.lighter(150));
    p.setColor(QPalette::Midlight, window.lighter(125));
    p.setColor(QPalette::Mid, window.lighter(110));
    p.setColor(QPalette::Dark, window.darker(150));
    p.setColor(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::Highlight, QColor(0x35, 0x84, 0xe4));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x78, 0x78, 0x78));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x78, 0x78, 0x78));
    return p;
}

struct Desktop {
    const char* name;
    QPalette palette;
    bool dark;
};

std::vector<Desktop> Desktops() {
    return {
        {"light", QApplication::style()->standardPalette(), false},
        // GTK's Adwaita dark and a darker qt6ct scheme, as the platform themes hand them on.
        {"adwaita-dark",
         DarkPalette(QColor(0x35, 0x35, 0x35), QColor(0x2d, 0x2d, 0x2d), QColor(0xee, 0xee, 0xec)),
         true},
        {"qt6ct-darker",
         DarkPalette(QColor(0x20, 0x20, 0x20), QColor(0x18, 0x18, 0x18), QColor(0xd3, 0xd3, 0xd3)),
         true},
    };
}

// The contrast of the text in an area of an image: the most frequent colour is the
// background, the pixel that stands out most from it the text.
struct AreaColours {
    QColor background;
    QColor text;
    bool hasPureBlue = false;
};

AreaColours Measure(const QImage& image, const QRect& area) {
    std::map<QRgb, int> counts;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) ++counts[image.pixel(x, y) | 0xff000000];
    AreaColours colours;
    int most = 0;
    for (const auto& [rgb, count] : counts)
        if (count > most) most = count, colours.background = QColor(rgb);
    double best = 0;
    for (const auto& [rgb, count] : counts) {
        const double ratio = ContrastRatio(QColor(rgb), colours.background);
        if (ratio > best) best = ratio, colours.text = QColor(rgb);
        if (rgb == qRgb(0, 0, 255)) colours.hasPureBlue = true;
    }
    return colours;
}

class DarkDesktop : public testing::Test {
protected:
    void SetUp() override {
        m_saved = QApplication::palette();
        MenuKit::InstallHook();
    }
    void TearDown() override {
        MenuKit::UninstallHook();
        QApplication::setPalette(m_saved);
    }

private:
    QPalette m_saved;
};

TEST_F(DarkDesktop, MenusAndTheLinkLineKeepTheirTextReadableOnLightAndDarkPalettes) {
    for (const Desktop& desktop : Desktops()) {
        SCOPED_TRACE(desktop.name);
        QApplication::setPalette(desktop.palette);
        ShownFrame f;
        ASSERT_TRUE(f.loaded);
        MenuKit::UpdateMenuBar(&f.frame);

        // The first title of the menu bar, inside its padding.
        QMenuBar* bar = f.frame.menuBar();
        ASSERT_FALSE(bar->actions().isEmpty());
        const QImage barImage = bar->grab().toImage();
        const QRect title = bar->actionGeometry(bar->actions().first()).adjusted(2, 2, -2, -2);
        const AreaColours barColours = Measure(barImage, title);
        EXPECT_GE(ContrastRatio(barColours.text, barColours.background), 4.5)
            << barColours.text.name().toStdString() << " on "
            << barColours.background.name().toStdString();

        // A pull-down: its first item.
        QMenu* menu = bar->actions().first()->menu();
        ASSERT_NE(menu, nullptr);
        MenuKit::StyleMenu(menu);
        menu->ensurePolished();
        menu->resize(menu->sizeHint());
        const QImage menuImage = menu->grab().toImage();
        QAction* first = nullptr;
        for (QAction* action : menu->actions())
            if (!action->isSeparator() && action->isEnabled()) {
                first = action;
                break;
            }
        ASSERT_NE(first, nullptr);
        const AreaColours menuColours =
            Measure(menuImage, menu->actionGeometry(first).adjusted(2, 2, -2, -2));
        EXPECT_GE(ContrastRatio(menuColours.text, menuColours.background), 4.5)
            << menuColours.text.name().toStdString() << " on "
            << menuColours.background.name().toStdString();
        // The pull-downs follow the desktop: dark on a dark one.
        EXPECT_EQ(menuColours.background.lightness() < 128, desktop.dark);

        // The link line: the designed pure blue, on a face light enough to read it.
        CLinkLine* line = f.view->m_linkLine;
        const QImage lineImage = line->grab().toImage();
        const AreaColours lineColours = Measure(lineImage, line->rect().adjusted(3, 3, -3, -3));
        EXPECT_TRUE(lineColours.hasPureBlue);
        EXPECT_GE(ContrastRatio(QColor(0, 0, 255), lineColours.background), 4.5)
            << lineColours.background.name().toStdString();
        if (!desktop.dark) {
            EXPECT_EQ(lineColours.background, desktop.palette.color(QPalette::Button));
        }

        // The splitter bar: the designed colour, on a dark desktop the palette's mid colour.
        const QImage barSplit = f.view->m_splitter->grab().toImage();
        const QColor fill = barSplit.pixelColor(barSplit.width() / 2, barSplit.height() / 2);
        EXPECT_EQ(fill.rgb(),
                  desktop.dark ? desktop.palette.color(QPalette::Mid).rgb() : qRgb(200, 220, 220));
    }
}

TEST_F(DarkDesktop, TheLightDesktopKeepsTheKitsDesignedColours) {
    QApplication::setPalette(QApplication::style()->standardPalette());
    const QString sheet = MenuKit::StyleSheetFor(QApplication::palette());
    for (const char* designed : {"#f4f4f4", "#fcfcfc", "#c1d2ee", "#316ac5", "#c5c5c5"})
        EXPECT_TRUE(sheet.contains(designed)) << designed;
    // A dark one keeps the kit's sizes and separators in its own colours.
    const QString dark = MenuKit::StyleSheetFor(Desktops()[1].palette);
    EXPECT_FALSE(dark.contains("#f4f4f4"));
    for (const char* kept : {"padding: 4px 10px", "padding: 5px 28px 5px 24px",
                             "margin: 3px 6px 3px 24px", "QMenu::separator { height: 1px"})
        EXPECT_TRUE(dark.contains(kept)) << kept;
}

}  // namespace
