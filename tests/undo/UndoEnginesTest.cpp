// Undo and redo of each kind of change on both engines: an undo gives back exactly the rows
// that were there (IDs included), a redo exactly the rows the change left, and a catalogue
// another program changed meanwhile is left alone.
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "bookmarks/CatalogueImport.h"
#include "bookmarks/ImportMemory.h"
#include "store/Catalogue.h"
#include "store/CatalogueBatch.h"
#include "tests/server/EngineFixture.h"
#include "tidy/Duplicates.h"
#include "tidy/TidySites.h"
#include "undo/UndoHistory.h"

namespace {

// Several rows are there for particular tests. 百度 and 百度新闻 differ in address only by the trailing
// slash and form the one group of duplicates. 失所 is filed under section 9, which does not exist,
// and channel 空的 has no sections. The highest IDs, 4 and 21, matter too: TenMixedChanges counts on
// the next ones being 5 and 22.
const char kCatalogue[] = R"(
INSERT INTO "一级类" ("ID", "类名") VALUES (1, '门户'), (2, '新闻'), (4, '空的');
INSERT INTO "二级类" ("ID", "类名", "一级ID") VALUES (11, '综合', '1'), (12, '搜索', '1'), (21, '要闻', '2');
INSERT INTO "网址大全" ("一级ID", "二级ID", "网站名称", "网址", "点击率") VALUES
    ('1', '11', '网易', 'https://www.163.com/', 9),
    ('1', '11', '新浪', 'https://www.sina.com.cn/', 12),
    ('1', '12', '百度', 'https://www.baidu.com/', 25),
    ('1', '12', '必应', 'https://www.bing.com/', 8),
    ('2', '21', '百度新闻', 'https://www.baidu.com', 3),
    ('1', '9', '失所', 'http://lost.example/', 4);
)";

// Every row of the three tables, IDs and counts included, in one order whatever the row
// numbers are.
const char kEverything[] = R"(
SELECT 'c', CAST("ID" AS TEXT), "类名", '', '', '' FROM "一级类" UNION ALL
SELECT 's', CAST("ID" AS TEXT), "类名", "一级ID", '', '' FROM "二级类" UNION ALL
SELECT 'w', "一级ID", "二级ID", "网站名称", "网址", CAST("点击率" AS TEXT) FROM "网址大全"
ORDER BY 1, 2, 3, 4, 5, 6)";

using undo::UndoHistory;

// Each test changes the catalogue through m_words, a batch or the tidy functions, and m_history,
// attached to the same store, collects the steps by itself. The tests then compare Everything
// before and after an undo or redo.
class UndoEngines : public EngineStoreTest {
public:  // the cases' lambdas reach the fixture
    UndoEngines() : EngineStoreTest(kCatalogue) {}

    QStringList Everything() const { return m_catalogue.Rows(kEverything); }
    // Reads the site's current place and address, so it must be called just before the change that
    // needs the key. The name goes into the SQL as it is and must not contain a quote; if several
    // rows share it, the first is taken.
    Catalogue::SiteKey Key(const char* name) const {
        const QStringList row = m_catalogue.Rows(
            QStringLiteral(
                R"(SELECT "一级ID", "二级ID", "网址" FROM "网址大全" WHERE "网站名称" = '%1')")
                .arg(QString::fromUtf8(name)));
        const QStringList fields = row.value(0).split('|');
        return {QString::fromUtf8(name), fields.value(2), fields.value(0), fields.value(1)};
    }
    // Looked up by name each time, because a site that an undo has put back need not have its old
    // row number. Gives 0 when no site has the name.
    qint64 SiteId(const char* name) const {
        QList<tidy::Site> sites;
        EXPECT_TRUE(tidy::ReadSites(*m_store, {}, sites));
        for (const tidy::Site& site : sites)
            if (site.name == QString::fromUtf8(name)) return site.id;
        return 0;
    }

    // Takes *m_store while the fixture is being built, so the base class must have opened the
    // store in its constructor. As a member of the derived class it is destroyed before the store.
    UndoHistory m_history{*m_store};
};

// One change for each way into the catalogue: the single edits, the bulk ones, the deletions with
// contents and those of the tidy functions. Each must form exactly one step with the label given,
// since a single Undo has to restore all the rows.
TEST_P(UndoEngines, EveryKindOfChangeIsUndoneAndRedoneRowForRow) {
    const struct {
        const char* label;  // what the menu names the change
        std::function<bool(UndoEngines&)> change;
    } cases[] = {
        {"添加频道“体育”",
         [](UndoEngines& t) {
             qint64 id = 0;
             return t.m_words.AddChannel("体育", id);
         }},
        {"修改频道“新闻”",
         [](UndoEngines& t) { return t.m_words.RenameChannel("新闻", 2, "资讯"); }},
        {"删除频道“空的”", [](UndoEngines& t) { return t.m_words.DeleteChannel("空的", 4); }},
        {"添加栏目“地方”",
         [](UndoEngines& t) {
             qint64 id = 0;
             return t.m_words.AddSection(2, "地方", id);
         }},
        {"修改栏目“要闻”", [](UndoEngines& t) { return t.m_words.RenameSection(21, "头条"); }},
        {"添加网站“知乎”",
         [](UndoEngines& t) {
             qint64 id = 0;
             return t.m_words.AddSite(2, 21, "知乎", "https://www.zhihu.com/", id);
         }},
        {"修改网站“网易”",
         [](UndoEngines& t) {
             return t.m_words.ModifySite(t.Key("网易"), "网易首页", "https://163.com/");
         }},
        {"删除网站“百度”", [](UndoEngines& t) { return t.m_words.DeleteSite(t.Key("百度")); }},
        {"删除 3 个网站",
         [](UndoEngines& t) {
             int gone = 0;
             return t.m_words.DeleteSites({t.Key("网易"), t.Key("新浪"), t.Key("必应")}, gone);
         }},
        {"移动 2 个网站",
         [](UndoEngines& t) {
             // Two sites from different sections move to one target, so the undo has to return
             // each to its own: 网易 to 11 and 百度 to 12.
             return t.m_words.MoveSites({t.Key("网易"), t.Key("百度")}, 2, 21);
         }},
        {"删除频道“门户”及其内容",
         [](UndoEngines& t) { return t.m_words.DeleteChannelWithContents(1); }},
        {"删除栏目“综合”及其内容",
         [](UndoEngines& t) { return t.m_words.DeleteSectionWithContents(1, 11); }},
        {"修改目录",  // a merge: the kept site gathers the group's clicks
         [](UndoEngines& t) {
             // The size check guards the index that follows and makes sure the group is the
             // expected pair, 百度 and 百度新闻.
             QList<tidy::DuplicateGroup> groups;
             return tidy::FindDuplicates(*t.m_store, groups) && groups.size() == 1 &&
                    tidy::MergeDuplicates(*t.m_store, groups[0], groups[0].sites[0].id);
         }},
        {"修改网站“必应”",  // the link check's new address
         [](UndoEngines& t) {
             return tidy::SetAddresses(*t.m_store, {{t.SiteId("必应"), "https://cn.bing.com/"}});
         }},
        {"删除 2 个网站",  // the link check's deletion
         [](UndoEngines& t) {
             // 失所 had no existing section even before the deletion, and it must still come back.
             // This differs from a section deleted after the change, which makes an undo refuse.
             return tidy::DeleteSites(*t.m_store, {t.SiteId("必应"), t.SiteId("失所")});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QStringList before = Everything();
        ASSERT_TRUE(c.change(*this));
        const QStringList after = Everything();
        // A change that wrote nothing would let the comparisons below pass without proving
        // anything, so the test stops here.
        ASSERT_NE(after, before);
        ASSERT_EQ(m_history.UndoLabel(), QString::fromUtf8(c.label));

        EXPECT_EQ(m_history.Undo(), UndoHistory::Outcome::Done);
        EXPECT_EQ(Everything(), before);
        EXPECT_EQ(m_history.RedoLabel(), QString::fromUtf8(c.label));
        EXPECT_EQ(m_history.Redo(), UndoHistory::Outcome::Done);
        EXPECT_EQ(Everything(), after);
        // Back to the start for the next case.
        EXPECT_EQ(m_history.Undo(), UndoHistory::Outcome::Done);
        // The last undo leaves the rows as the case found them, so the next case can look up the
        // same names and IDs.
        EXPECT_EQ(Everything(), before);
    }
    // Undo and redo report through their outcome; none of these runs may bring up a message.
    EXPECT_EQ(m_messages.Count(), 0) << m_messages.Texts().join('\n').toStdString();
}

// The steps of one batch make one entry in the history, and what counts is the difference between
// the start and the end of the batch, not the states in between.
TEST_P(UndoEngines, ARowTouchedSeveralTimesInOneChangeGoesBackAsTheChangeFoundIt) {
    const struct {
        const char* name;
        std::function<void(CatalogueBatch&, qint64 site)> steps;  // site: 网易's row
        // Whether the batch has a net effect. If it has none, it must not enter the history, or
        // the user would get an undo that does nothing visible.
        bool changes;
    } cases[] = {
        {"a site's address written twice",
         [](CatalogueBatch& b, qint64 site) {
             b.SetAddress(site, "https://a.example/");
             b.SetAddress(site, "https://b.example/");
         },
         true},
        {"a site deleted and another put under its section, which is renamed twice",
         [](CatalogueBatch& b, qint64 site) {
             // The new site has the name, place and clicks of the deleted one and differs only in
             // its address, so the undo must not confuse the two. Section 11 is also renamed twice
             // and moved to channel 2, and has to return as 综合 under channel 1.
             b.DeleteSites({site});
             b.PutSite("1", "11", "网易", "https://163.com/", 9);
             b.SetSection(11, "改名", "1");
             b.SetSection(11, "又改名", "2");
         },
         true},
        {"a site moved and moved back",
         [](CatalogueBatch& b, qint64 site) {
             b.MoveSite(site, 2, 21);
             b.MoveSite(site, 1, 11);
         },
         false},
        {"a channel, a section and a site added and deleted again",
         [](CatalogueBatch& b, qint64) {
             // The IDs come from the calls themselves, as the rows exist only within this batch.
             // They are removed from the inside out: site, section, channel.
             const qint64 channel = b.AddChannel("临时");
             const qint64 section = b.AddSection(channel, "临时");
             b.DeleteSites({b.AddSite(channel, section, "临时", "https://tmp.example/")});
             b.DeleteSection(section);
             b.DeleteChannel(channel);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the history so that CanUndo below speaks of this case's batch alone.
        m_history.Clear();
        const QStringList before = Everything();
        const qint64 site = SiteId("网易");
        {
            // The inner block ends the batch before the catalogue is read and the undo runs.
            CatalogueBatch batch(*m_store);
            c.steps(batch, site);
            ASSERT_TRUE(batch.Commit());
        }
        const QStringList after = Everything();
        ASSERT_EQ(m_history.CanUndo(), c.changes);
        if (!c.changes) {
            EXPECT_EQ(after, before);
            // Nothing was entered, so there is no step to undo.
            continue;
        }
        EXPECT_EQ(m_history.Undo(), UndoHistory::Outcome::Done);
        EXPECT_EQ(Everything(), before);
        EXPECT_EQ(m_history.Redo(), UndoHistory::Outcome::Done);
        EXPECT_EQ(Everything(), after);
        EXPECT_EQ(m_history.Undo(), UndoHistory::Outcome::Done);
    }
}

// Clicks are counted outside the history, yet a step that restores a site has to respect them: an
// undo may take back its own share of a count but not the clicks that came later.
TEST_P(UndoEngines, ClicksCountedSinceStayAndAClickIsNoChange) {
    // A click alone enters nothing.
    ASSERT_TRUE(m_words.CountClick("https://www.163.com/"));
    EXPECT_FALSE(m_history.CanUndo());

    // A merged site comes back with its own count; the kept one keeps the clicks counted
    // after the merge.
    QList<tidy::DuplicateGroup> groups;
    ASSERT_TRUE(tidy::FindDuplicates(*m_store, groups));
    ASSERT_EQ(groups.size(), 1);
    // 百度 comes first in the group as the most clicked and is kept with 25 + 3 = 28 clicks. Two
    // more make 30; the undo takes off only the 3 that the merge added, leaving 27, and 百度新闻
    // returns with its 3.
    ASSERT_TRUE(tidy::MergeDuplicates(*m_store, groups[0], groups[0].sites[0].id));
    ASSERT_TRUE(m_words.CountClick("https://www.baidu.com/"));
    ASSERT_TRUE(m_words.CountClick("https://www.baidu.com/"));
    ASSERT_EQ(m_history.Undo(), UndoHistory::Outcome::Done);
    const char kCounts[] =
        R"(SELECT "网站名称", CAST("点击率" AS TEXT) FROM "网址大全" WHERE "网站名称" LIKE '百度%' ORDER BY 1)";
    EXPECT_EQ(m_catalogue.Rows(kCounts), QStringList({"百度|27", "百度新闻|3"}));

    // A deleted site that comes back, is clicked and deleted again comes back with that click.
    ASSERT_TRUE(m_words.DeleteSite(Key("网易")));
    ASSERT_EQ(m_history.Undo(), UndoHistory::Outcome::Done);
    ASSERT_TRUE(m_words.CountClick("https://www.163.com/"));
    // The redo deletes the site with the count it has now, and the next undo must restore that
    // one, not the count from the first deletion. 网易 started at 9, was clicked at the top of this
    // test and once more above, hence 11.
    ASSERT_EQ(m_history.Redo(), UndoHistory::Outcome::Done);
    ASSERT_EQ(m_history.Undo(), UndoHistory::Outcome::Done);
    EXPECT_EQ(m_catalogue.Scalar(R"(SELECT "点击率" FROM "网址大全" WHERE "网站名称" = '网易')"),
              "11");
}

// Later steps in the history refer to channels and sections by ID. If a row came back under
// another ID, or its ID went to a new row, those steps would act on the wrong one.
TEST_P(UndoEngines, AChannelComesBackWithItsIdWhichNothingElseIsGiven) {
    qint64 first = 0;
    ASSERT_TRUE(m_words.AddChannel("体育", first));
    ASSERT_EQ(m_history.Undo(), UndoHistory::Outcome::Done);
    ASSERT_EQ(m_history.Redo(), UndoHistory::Outcome::Done);
    EXPECT_EQ(m_catalogue.Scalar(R"(SELECT "ID" FROM "一级类" WHERE "类名" = '体育')"),
              QString::number(first));
    ASSERT_EQ(m_history.Undo(), UndoHistory::Outcome::Done);
    qint64 next = 0;
    // Added while 体育 is undone and absent from the table. Its ID must still count as taken, so the
    // new channel gets a higher one.
    ASSERT_TRUE(m_words.AddChannel("财经", next));
    EXPECT_GT(next, first);
    // The channel deleted and put back keeps its ID too, and so do its sections.
    ASSERT_TRUE(m_words.DeleteChannelWithContents(2));
    ASSERT_EQ(m_history.Undo(), UndoHistory::Outcome::Done);
    EXPECT_EQ(m_catalogue.Rows(R"(SELECT "ID", "类名", "一级ID" FROM "二级类" WHERE "ID" = 21)"),
              QStringList({"21|要闻|2"}));
    qint64 section = 0;
    // Section 21 was deleted with its channel and put back in between; the new section must still
    // be numbered above it.
    ASSERT_TRUE(m_words.AddSection(2, "地方", section));
    EXPECT_GT(section, 21);
}

// The changes build on each other: the section goes into the new channel, sites go into that
// section, and later both sections and channels are deleted with what they hold. Undo and redo
// therefore work only in strict order and with the original IDs.
TEST_P(UndoEngines, TenMixedChangesAreUndoneToTheStartAndRedoneToTheEnd) {
    const std::function<bool()> changes[] = {
        [&] { return m_words.DeleteSite(Key("百度")); },
        [&] {
            qint64 id = 0;
            return m_words.AddChannel("体育", id);
        },
        [&] {
            qint64 id = 0;
            // Channel 5 is 体育 from the change before and section 22 is the one made here; the
            // numbers follow from the highest IDs in kCatalogue, 4 and 21.
            return m_words.AddSection(5, "足球", id);
        },
        [&] {
            qint64 id = 0;
            return m_words.AddSite(5, 22, "懂球帝", "https://www.dongqiudi.com/", id);
        },
        [&] {
            // The keys are read when the change runs, not when the list is built, so they describe
            // the sites as the earlier changes left them.
            return m_words.MoveSites({Key("网易"), Key("新浪")}, 5, 22);
        },
        [&] { return m_words.RenameChannel("体育", 5, "运动"); },
        [&] { return m_words.ModifySite(Key("新浪"), "新浪网", "https://sina.cn/"); },
        [&] { return m_words.DeleteSectionWithContents(5, 22); },
        [&] {
            qint64 id = 0;
            return m_words.AddSite(1, 12, "搜狗", "https://www.sogou.com/", id);
        },
        [&] { return m_words.DeleteChannelWithContents(1); },
    };
    // states[0] is the untouched catalogue and states[i] the one after i changes, eleven in all.
    // The undos therefore compare with 9 down to 0 and the redos with 1 up to 10.
    std::vector<QStringList> states{Everything()};
    for (const auto& change : changes) {
        ASSERT_TRUE(change());
        states.push_back(Everything());
    }
    ASSERT_EQ(m_history.UndoDepth(), 10);
    for (int i = 9; i >= 0; --i) {
        ASSERT_EQ(m_history.Undo(), UndoHistory::Outcome::Done) << i;
        EXPECT_EQ(Everything(), states[i]) << i;
    }
    // At the bottom of the history a further undo is an outcome of its own, neither a refusal nor
    // a failure.
    EXPECT_EQ(m_history.Undo(), UndoHistory::Outcome::Nothing);
    for (int i = 1; i <= 10; ++i) {
        ASSERT_EQ(m_history.Redo(), UndoHistory::Outcome::Done) << i;
        EXPECT_EQ(Everything(), states[i]) << i;
    }
    EXPECT_FALSE(m_history.CanRedo());
}

// An undo first has to find the rows as its change left them. If a name, an ID or a whole row is
// different, it must refuse before writing anything; a different click count alone does not
// matter.
TEST_P(UndoEngines, AnotherProgramsChangeMakesTheUndoRefuseWithNothingWritten) {
    const struct {
        const char* name;
        std::function<bool(UndoEngines&)> change;
        const char* behind;  // another program's statement after the change
    } cases[] = {
        {"moved site renamed",
         [](UndoEngines& t) { return t.m_words.MoveSites({t.Key("网易")}, 2, 21); },
         R"(UPDATE "网址大全" SET "网站名称" = '网易X' WHERE "网站名称" = '网易')"},
        {"renamed channel renamed again",
         [](UndoEngines& t) { return t.m_words.RenameChannel("新闻", 2, "资讯"); },
         R"(UPDATE "一级类" SET "类名" = '时事' WHERE "ID" = 2)"},
        {"deleted channel's ID taken",
         [](UndoEngines& t) { return t.m_words.DeleteChannel("空的", 4); },
         R"(INSERT INTO "一级类" ("ID", "类名") VALUES (4, '别人的'))"},
        {"added site deleted",
         [](UndoEngines& t) {
             qint64 id = 0;
             return t.m_words.AddSite(2, 21, "知乎", "https://www.zhihu.com/", id);
         },
         R"(DELETE FROM "网址大全" WHERE "网站名称" = '知乎')"},
    };
    // The changes are not taken back between the cases, so each one uses rows that the earlier
    // cases left usable.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_history.Clear();
        ASSERT_TRUE(c.change(*this));
        // Undone at once, this leaves a step to redo above the one that will be refused, so the
        // test can see that the refusal does not cost the rest of the history.
        ASSERT_TRUE(m_words.DeleteSite(Key("必应")));  // a change of its own on top
        ASSERT_EQ(m_history.Undo(), UndoHistory::Outcome::Done);
        m_catalogue.Exec(QString::fromUtf8(c.behind));
        // Taken after the foreign statement, so a difference could only come from the refused
        // undo.
        const QByteArray untouched = m_catalogue.Snapshot();
        EXPECT_EQ(m_history.Undo(), UndoHistory::Outcome::Refused);
        EXPECT_EQ(m_catalogue.Snapshot(), untouched);
        // The refused step is dropped, not kept for another try; it was the only one left to undo.
        EXPECT_FALSE(m_history.CanUndo());
        // The change above it can still be redone.
        EXPECT_EQ(m_history.Redo(), UndoHistory::Outcome::Done);
        // Also puts 必应 back, which the next case deletes again.
        EXPECT_EQ(m_history.Undo(), UndoHistory::Outcome::Done);
    }
    // Clicks counted elsewhere are no obstacle.
    m_history.Clear();
    ASSERT_TRUE(m_words.MoveSites({Key("新浪")}, 2, 21));
    // 新浪 has 12 clicks, so this makes 17. The undo moves the site back to section 11 and keeps the
    // 17.
    m_catalogue.Exec(R"(UPDATE "网址大全" SET "点击率" = "点击率" + 5 WHERE "网站名称" = '新浪')");
    EXPECT_EQ(m_history.Undo(), UndoHistory::Outcome::Done);
    EXPECT_EQ(
        m_catalogue.Rows(R"(SELECT "二级ID", "点击率" FROM "网址大全" WHERE "网站名称" = '新浪')"),
        QStringList({"11|17"}));
    // A change another program made never enters the history.
    m_history.Clear();
    // Written past the store, so the history does not hear of it. The undo below restores 新浪,
    // deleted through m_words, and leaves 百度 deleted.
    m_catalogue.Exec(R"(DELETE FROM "网址大全" WHERE "网站名称" = '百度')");
    ASSERT_TRUE(m_words.DeleteSite(Key("新浪")));
    ASSERT_EQ(m_history.Undo(), UndoHistory::Outcome::Done);
    EXPECT_EQ(m_catalogue.Scalar(R"(SELECT count(*) FROM "网址大全" WHERE "网站名称" = '百度')"),
              "0");
    // A site never goes back under a section deleted meanwhile.
    ASSERT_TRUE(m_words.DeleteSite(Key("必应")));
    // 必应 was filed under section 12. Restoring it now would leave a site under a section that is
    // gone, so the undo has to refuse.
    m_catalogue.Exec(R"(DELETE FROM "二级类" WHERE "ID" = 12)");
    const QByteArray untouched = m_catalogue.Snapshot();
    EXPECT_EQ(m_history.Undo(), UndoHistory::Outcome::Refused);
    EXPECT_EQ(m_catalogue.Snapshot(), untouched);
}

// An import changes two things, the catalogue and the memory of what was imported. Both must go
// back and forth in one step; otherwise an undone import would still be remembered as done.
TEST_P(UndoEngines, AnImportIsUndoneWithItsMemoryAndTheStarterSitesItCleared) {
    QTemporaryDir dir;
    const QString file = dir.filePath("bookmarks.html");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(R"(<!DOCTYPE NETSCAPE-Bookmark-file-1>
<DL><p>
<DT><H3>书签工具栏</H3>
<DL><p>
<DT><A HREF="https://www.zhihu.com/">知乎</A>
<DT><A HREF="https://www.baidu.com/">百度一下</A>
</DL><p>
</DL><p>
)");
    // Closing writes out what QFile still holds in its buffer; the import opens the file by its
    // name and must find it complete.
    out.close();
    const QString catalogue = bookmarks::CatalogueMemoryKey(*m_store);
    const QString source = bookmarks::SourceMemoryKey(file);
    // Starts without a memory for this catalogue, so that a known import found below can come only
    // from this test.
    bookmarks::ForgetImports(catalogue);
    // Has to be in place before the import runs, since it hangs the forgetting and replaying of
    // the memory on the step being recorded. The addition is captured by value because the two
    // functions are called long after this call has returned.
    bookmarks::WatchImportMemory([&](const bookmarks::MemoryAddition& addition) {
        m_history.AttachExtra([addition] { bookmarks::ForgetAddition(addition); },
                              [addition] { bookmarks::ReplayAddition(addition); });
    });

    const QStringList before = Everything();
    {
        // Joins the clearing of the catalogue and the imported rows into one step with this label.
        // The inner block ends the group before the history is asked for its depth.
        UndoHistory::Group import(&m_history, "导入书签");
        bookmarks::ImportOptions options;
        options.clearCatalogue = true;  // as when the starter sites make room
        ASSERT_EQ(bookmarks::ImportBookmarkFile(*m_store, file, {}, options).Code(),
                  bookmarks::ImportStatus::Imported);
    }
    const QStringList after = Everything();
    ASSERT_EQ(m_history.UndoDepth(), 1);
    EXPECT_EQ(m_history.UndoLabel(), "导入书签");
    // The memory is the program's catalogue's (a test's server catalogue has none).
    const bool remembers = !catalogue.isEmpty();
    // Where the catalogue has no memory key the import must stay unknown, so the same test holds
    // on both engines.
    EXPECT_EQ(bookmarks::RecallImport(catalogue, source).known, remembers);

    ASSERT_EQ(m_history.Undo(), UndoHistory::Outcome::Done);
    EXPECT_EQ(Everything(), before);
    EXPECT_FALSE(bookmarks::RecallImport(catalogue, source).known);
    ASSERT_EQ(m_history.Redo(), UndoHistory::Outcome::Done);
    EXPECT_EQ(Everything(), after);
    // The two bookmarked addresses are back in the memory after the redo, or none where there is
    // no memory.
    EXPECT_EQ(bookmarks::RecallImport(catalogue, source).addresses.size(), remembers ? 2 : 0);
    // The watcher refers to this fixture's history and must be removed before the fixture is
    // destroyed.
    bookmarks::WatchImportMemory({});
    bookmarks::ForgetImports(catalogue);
}

// Adds five sites more than the history can hold, so the five oldest steps fall out and can no
// longer be undone.
TEST_P(UndoEngines, TheHistoryKeepsTheLastHundred) {
    for (int i = 0; i < UndoHistory::kDepth + 5; ++i) {
        qint64 id = 0;
        ASSERT_TRUE(m_words.AddSite(2, 21, QString::number(i),
                                    QStringLiteral("https://%1.example/").arg(i), id));
    }
    EXPECT_EQ(m_history.UndoDepth(), UndoHistory::kDepth);
    // The loop needs no body: it undoes until the outcome is no longer Done, that is, until the
    // steps are used up.
    while (m_history.Undo() == UndoHistory::Outcome::Done) {
    }
    // The five sites whose steps fell out remain, together with 百度新闻, which was in section 21 from
    // the start: 5 + 1 = 6.
    EXPECT_EQ(m_catalogue.Scalar(R"(SELECT count(*) FROM "网址大全" WHERE "二级ID" = '21')"), "6");
}

// Runs each TEST_P above once on a catalogue file and once on a server, so an expectation written
// there has to hold for both engines.
INSTANTIATE_TEST_SUITE_P(Engines, UndoEngines, testing::Values(Place::File, Place::Server),
                         EngineName);

}  // namespace
