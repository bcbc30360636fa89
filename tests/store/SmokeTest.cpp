/*
 * Opens a store on the starter catalogue and reads its channel table back.
 */
#include <gtest/gtest.h>

#include "store/AdoDatabase.h"
#include "store/StoreNames.h"
#include "tests/support/Fixtures.h"

TEST(StoreSmoke, StarterCatalogueOpensAndReads) {
    TempCatalogue catalogue(StarterSql());
    auto store = catalogue.OpenStore();
    QStringList values;
    EXPECT_TRUE(store->GetRecords(Query(store::kChannelTable), {"ID", "类名"}, values));
    // Two fields per row in one flat list: four channels.
    EXPECT_EQ(values.size(), 8);
    EXPECT_EQ(values[1], QString("综合门户"));
}
