/*
 * Holds the SQL text and the table name of every batch step in one array indexed by the step's
 * number, and a helper that trims blanks from texts. The array's order must follow the BatchStep
 * enumerators: an entry out of place would run another step's statement without any error.
 */
#include "store/Engine.h"

#include "store/StoreNames.h"

namespace {

struct StepText {
    // In updates and deletes ?1 is the key of the row and new values start at ?2; whoever binds a
    // step must keep to this numbering.
    const char* sql;
    const char* table;
};

// Column by column what AddRecord and SetFieldValues would write for the same change.
const StepText kStepText[kBatchSteps] = {
    {R"(INSERT INTO "一级类" ("类名") VALUES (?1))", store::kChannelTable},
    {R"(INSERT INTO "二级类" ("一级ID", "类名") VALUES (?1, ?2))", store::kSectionTable},
    {R"(INSERT INTO "网址大全" ("一级ID", "二级ID", "网站名称", "网址", "点击率") )"
     R"(VALUES (?1, ?2, ?3, ?4, ?5))",
     store::kSiteTable},
    {R"(UPDATE "网址大全" SET "点击率" = ?2 WHERE rowid = ?1)", store::kSiteTable},
    {R"(UPDATE "网址大全" SET "一级ID" = ?2, "二级ID" = ?3 WHERE rowid = ?1)", store::kSiteTable},
    {R"(UPDATE "网址大全" SET "网址" = ?2 WHERE rowid = ?1)", store::kSiteTable},
    {R"(DELETE FROM "网址大全" WHERE rowid = ?1)", store::kSiteTable},
    {R"(INSERT INTO "一级类" ("ID", "类名") VALUES (?1, ?2))", store::kChannelTable},
    {R"(INSERT INTO "二级类" ("ID", "类名", "一级ID") VALUES (?1, ?2, ?3))", store::kSectionTable},
    {R"(INSERT INTO "网址大全" ("一级ID", "二级ID", "网站名称", "网址", "点击率") )"
     R"(VALUES (?1, ?2, ?3, ?4, ?5))",
     store::kSiteTable},
    {R"(UPDATE "一级类" SET "类名" = ?2 WHERE "ID" = ?1)", store::kChannelTable},
    {R"(UPDATE "二级类" SET "类名" = ?2, "一级ID" = ?3 WHERE "ID" = ?1)", store::kSectionTable},
    {R"(UPDATE "网址大全" SET "一级ID" = ?2, "二级ID" = ?3, "网站名称" = ?4, "网址" = ?5, )"
     R"("点击率" = ?6 WHERE rowid = ?1)",
     store::kSiteTable},
    {R"(DELETE FROM "一级类" WHERE "ID" = ?1)", store::kChannelTable},
    {R"(DELETE FROM "二级类" WHERE "ID" = ?1)", store::kSectionTable},
};

}  // namespace

// The index is not checked, so step must be a real step, below kBatchSteps.
const char* BatchStepSql(BatchStep step) { return kStepText[int(step)].sql; }

const char* BatchStepTable(BatchStep step) { return kStepText[int(step)].table; }

// Strips only spaces and the characters from tab to carriage return; other Unicode spaces, such as
// a no-break space, stay, unlike with QString::trimmed.
QString TrimBlanks(const QString& text) {
    const auto blank = [](QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && blank(text[begin])) ++begin;
    while (end > begin && blank(text[end - 1])) --end;
    // For " a b\n" begin is 1 and end 4, which gives "a b". In a text of blanks alone begin
    // reaches end, and the result is empty.
    return text.mid(begin, end - begin);
}
