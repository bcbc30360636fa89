// Texts that could change a statement, or that a careless conversion would spoil, pass
// through the store unchanged and select only the rows they equal.
#include <gtest/gtest.h>

#include "store/AdoDatabase.h"
#include "store/StoreNames.h"
#include "tests/support/Fixtures.h"

namespace {

QStringList HostileTexts() {
    return {
        "O'Brien",
        "''",
        "say \"hi\"",
        "\"网址大全\"",
        "100%",
        "%",
        "_",
        "a_c",
        "abc",  // what "a_c" would match as a pattern
        "x'; DELETE FROM \"网址大全\"; --",
        "'); DROP TABLE \"一级类\"; --",
        "-- comment",
        "/* comment */ x",
        "a; b",
        "?",
        "  padded  ",
        QString(10000, QChar(u'网')),
        "网址大全 频道 栏目",
        "مرحبا بالعالم",
        "😀👍🏽🇨🇳",
        QString::fromUtf16(u"e\u0301"),  // e + combining acute
        QString::fromUtf16(u"\u00e9"),   // the precomposed é: a different text
        "line\nbreak\ttab",
    };
}

}  // namespace

TEST(StoreBadInput, TextsRoundTripAndSelectOnlyTheirOwnRows) {
    TempCatalogue catalogue(R"(INSERT INTO "一级类" ("类名") VALUES ('频道');)");
    auto store = catalogue.OpenStore();
    MessageRecorder messages;
    const QStringList texts = HostileTexts();
    for (const QString& text : texts)
        ASSERT_TRUE(store->AddRecord(store::kSiteTable,
                                     {"一级ID", "二级ID", "网站名称", "网址", "点击率"},
                                     {"1", "1", text, text, "0"}));

    for (const QString& text : texts) {
        SCOPED_TRACE(text.left(40).toStdString());
        const Query byAddress(store::kSiteTable, "\"网址\" = ?", "", {text});
        int count = 0;
        ASSERT_TRUE(store->GetRecordCount(byAddress, count));
        EXPECT_EQ(count, 1);
        QStringList row;
        ASSERT_TRUE(store->GetRecords(
            Query(store::kSiteTable, "\"网站名称\" = ? AND \"网址\" = ?", "", {text, text}),
            {"网站名称", "网址"}, row));
        EXPECT_EQ(row, (QStringList{text, text}));

        // Written back in a changed form and read again: still exactly that row.
        const QString changed = text + "·改";
        ASSERT_TRUE(store->SetFieldValue(byAddress, "网站名称", changed));
        QString value;
        ASSERT_TRUE(store->GetFieldValue(byAddress, "网站名称", value));
        EXPECT_EQ(value, changed);
        ASSERT_TRUE(store->SetFieldValues(byAddress, {"网站名称"}, {text}));
    }
    EXPECT_EQ(messages.Count(), 0);

    // Nothing was run as a statement: every table and row is still there, the file is sound.
    int count = 0;
    ASSERT_TRUE(store->GetRecordCount(Query(store::kSiteTable), count));
    EXPECT_EQ(count, texts.size());
    ASSERT_TRUE(store->GetRecordCount(Query(store::kChannelTable), count));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(catalogue.Scalar("PRAGMA integrity_check"), "ok");

    // Deleting by each text removes only its own row.
    for (qsizetype i = 0; i < texts.size(); ++i) {
        ASSERT_TRUE(store->DeleteRecords(Query(store::kSiteTable, "\"网址\" = ?", "", {texts[i]})));
        ASSERT_TRUE(store->GetRecordCount(Query(store::kSiteTable), count));
        EXPECT_EQ(count, texts.size() - i - 1) << texts[i].left(40).toStdString();
    }
}
