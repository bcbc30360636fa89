// The site list's rows as the view is handed them: the first ones at a fill, more as it asks,
// and every change told to the view only for rows it has, while the count counts every row.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "sites/SiteListModel.h"

namespace {

constexpr int kMany = SiteListModel::kFirstShown + 10;

SiteListModel::RowSource Numbers() {
    SiteListModel::RowSource source;
    source.name = [](int row) { return QString::number(row); };
    source.address = [](int row) { return QStringLiteral("http://%1.example/").arg(row); };
    source.clicks = [](int) { return QStringLiteral("0"); };
    return source;
}

TEST(SiteListModel, RowsBeyondWhatTheViewHasChangeTheCountAndNothingElse) {
    SiteListModel model;
    QSignalSpy counted(&model, &SiteListModel::countChanged);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.ResetRows(kMany, Numbers());
    EXPECT_EQ(model.Count(), kMany);
    EXPECT_EQ(model.rowCount(), SiteListModel::kFirstShown);
    EXPECT_TRUE(model.canFetchMore(QModelIndex()));
    EXPECT_EQ(counted.count(), 1);

    // Beyond: the text is the source's, the count goes down, the view hears nothing.
    model.SetRowText(kMany - 1, QStringLiteral("x"));
    model.RemoveRow(kMany - 1);
    EXPECT_EQ(model.Count(), kMany - 1);
    EXPECT_EQ(model.rowCount(), SiteListModel::kFirstShown);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(removed.count(), 0);
    EXPECT_EQ(counted.count(), 2);
    // A shown row: the view hears of it.
    model.RemoveRow(0);
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(model.rowCount(), SiteListModel::kFirstShown - 1);

    // A fetch hands over the rest; a row added comes last and is shown at once.
    model.fetchMore(QModelIndex());
    EXPECT_EQ(model.rowCount(), model.Count());
    EXPECT_FALSE(model.canFetchMore(QModelIndex()));
    model.ResetRows(kMany, Numbers());
    model.AppendRow(QStringLiteral("new"));
    EXPECT_EQ(model.Count(), kMany + 1);
    EXPECT_EQ(model.rowCount(), kMany + 1);
    EXPECT_EQ(model.index(kMany).data().toString(), QString::number(kMany));

    // A fill of plain texts as well.
    QStringList names;
    for (int i = 0; i < kMany; ++i) names.append(QString::number(i));
    model.Reset(names);
    EXPECT_EQ(model.rowCount(), SiteListModel::kFirstShown);
    model.ShowRows(kMany + 100);
    EXPECT_EQ(model.rowCount(), kMany);
    EXPECT_EQ(model.index(kMany - 1).data().toString(), QString::number(kMany - 1));
}

}  // namespace
