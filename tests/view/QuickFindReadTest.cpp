// The window while the quick find's index of a large catalogue is read again: timers fire,
// a menu opens and a click is counted, and the find then has it all.
#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include "find/QuickFindCatalogue.h"
#include "shell/LinvexView.h"
#include "shell/MainFrame.h"
#include "store/CatalogueBatch.h"
#include "tests/support/FrameFixture.h"
#include "tests/support/Wait.h"

namespace {

// Section (1, 1) is shown at start: 新浪网 alone.
const char kCatalogue[] = R"sql(
INSERT INTO "一级类" ("ID", "类名") VALUES (1, '门户');
INSERT INTO "二级类" ("ID", "类名", "一级ID") VALUES (1, '综合', '1'), (2, '网站', '1');
INSERT INTO "网址大全" ("一级ID", "二级ID", "网站名称", "网址", "点击率") VALUES
    ('1', '1', '新浪网', 'http://www.sina.com.cn/', 40);
)sql";

class QuickFindRead : public QuickFindFrameTest {
protected:
    QuickFindRead() : QuickFindFrameTest(kCatalogue) {}
};

TEST_F(QuickFindRead, TheWindowAnswersWhileTheIndexIsReadAgain) {
    // An import of many sites: the index is read again.
    constexpr int kSites = 60'000;
    {
        CatalogueBatch batch(*m_frame->m_pStore);
        for (int i = 0; i < kSites; ++i)
            batch.AddSite(1, 2, QStringLiteral("网站%1").arg(i),
                          QStringLiteral("http://w%1.example/").arg(i), 0);
        ASSERT_TRUE(batch.Commit());
    }
    const QuickFindCatalogue* find = m_view->FindIndex();
    LINVEX_TRY_VERIFY(find->IsReading());

    int fired = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { fired += find->IsReading(); });
    timer.start(0);
    QMenu* menu = m_frame->menuBar()->actions().first()->menu();
    ASSERT_NE(menu, nullptr);
    menu->popup(m_frame->geometry().center());
    LINVEX_TRY_VERIFY(menu->isVisible());
    const bool openedWhileRead = find->IsReading();
    menu->close();
    // The site shown is opened and counted.
    SelectListRows(m_view, {0});
    m_view->OpenSelectedSites();
    const bool clickedWhileRead = find->IsReading();
    EXPECT_EQ(m_launcher.Launches().size(), 1);

    LINVEX_TRY_VERIFY_WITH_TIMEOUT(!find->IsBuilding(), 30'000);
    EXPECT_TRUE(openedWhileRead);
    EXPECT_TRUE(clickedWhileRead);
    EXPECT_GT(fired, 0);
    EXPECT_EQ(find->Index().Count(), kSites + 1);
    const auto sina = find->Index().WithAddress(u"http://www.sina.com.cn/");
    ASSERT_EQ(sina.size(), 1u);
    EXPECT_EQ(find->Index().Clicks(sina.front()), 41);
    m_field->setText(QStringLiteral("xinlang"));
    EXPECT_EQ(ListNames(), QStringList{QStringLiteral("新浪网")});
    EXPECT_EQ(m_messages.Count(), 0);
}

}  // namespace
