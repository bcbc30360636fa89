// A restore replaces the catalogue, and with it what the imports remember of it.
#include "bookmarks/ImportMemory.h"
#include "tests/maintenance/MaintenanceFixture.h"

namespace {

using namespace maint;

TEST(RestoreForgetsImports, TheRestoredCatalogueIsImportedIntoAfresh) {
    TempCatalogue catalogue{StarterSql()};
    // The store stays open until the restore below, because RestoreDatabase is handed it and the
    // memory key is read from it.
    std::unique_ptr<CAdoDatabase> store = catalogue.OpenStore();
    TempCatalogue saved{StarterSql()};
    // A second catalogue with the same contents is the control: a restore that forgot the imports
    // of every catalogue would fail the last check.
    TempCatalogue other{StarterSql()};
    std::unique_ptr<CAdoDatabase> otherStore = other.OpenStore();
    const QString key = bookmarks::CatalogueMemoryKey(*store);
    const QString otherKey = bookmarks::CatalogueMemoryKey(*otherStore);
    // Both keys remember the same file and address, so only the key can explain why one memory
    // goes and the other stays.
    ASSERT_TRUE(bookmarks::RememberImport(key, "/a.html", {"https://a.example"}));
    ASSERT_TRUE(bookmarks::RememberImport(otherKey, "/a.html", {"https://a.example"}));

    QWidget frame;
    MessageRecorder messages;
    // Queued before the call, since the restore dialog runs inside RestoreDatabase; the count of
    // zero afterwards shows that the answer was used up.
    TypeRestorePath(saved.Path());
    ASSERT_TRUE(RestoreDatabase(&frame, catalogue.AppDir(), store.get()));
    EXPECT_EQ(PendingModalDrivers(), 0);
    EXPECT_FALSE(bookmarks::RecallImport(key, "/a.html").known);
    EXPECT_TRUE(bookmarks::RecallImport(otherKey, "/a.html").known);
}

}  // namespace
