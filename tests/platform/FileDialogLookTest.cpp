// Qt's file dialog as the program shows it: Chinese types, sizes and dates, columns not cut.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLocale>
#include <QTemporaryDir>
#include <QTreeView>

#include "platform/QtDialogLook.h"
#include "tests/support/Wait.h"

namespace {

TEST(FileDialogLook, TypesSizesAndDatesAreChineseAndTheColumnsFit) {
    // A default-constructed QLocale is a copy of the current default. That default is shared by
    // the whole process, so it is put back at the end for the tests that follow.
    const QLocale before;
    UseChineseLocale();
    EXPECT_EQ(QLocale().name(), "zh_CN");

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir("书签"));
    QFile page(dir.filePath("bookmarks.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    // 24000 / 1024 is 23.44, which the size column must show as "23.4 kB".
    page.write(QByteArray(24000, 'x'));
    // Closing writes out what is still buffered, so the size and the time read next are final.
    page.close();
    const QDateTime modified = QFileInfo(page.fileName()).lastModified();

    QFileDialog dialog(nullptr, QString(), dir.path(), QStringLiteral("HTML (*.html)"));
    // Qt's own dialog is needed: the "treeView" and "sidebar" children looked up below do not
    // exist in a native one.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    DressFileDialog(dialog);
    dialog.show();
    auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(details, nullptr);
    QAbstractItemModel* model = details->model();
    // The file model reads the folder in the background, so the rows are waited for: the subfolder
    // and the page.
    LINVEX_TRY_COMPARE(model->rowCount(details->rootIndex()), 2);

    // Keyed by the name in the first column, so the checks do not depend on the sort order.
    QMap<QString, QStringList> rows;
    for (int row = 0; row < 2; ++row) {
        QStringList columns;
        for (int column = 0; column < 4; ++column)
            columns.append(model->index(row, column, details->rootIndex()).data().toString());
        rows.insert(columns.first(), columns);
    }
    EXPECT_EQ(rows.value("书签").value(2), "文件夹");
    EXPECT_EQ(rows.value("bookmarks.html").value(1), "23.4 kB");
    EXPECT_EQ(rows.value("bookmarks.html").value(2), "HTML 文档");
    EXPECT_EQ(rows.value("bookmarks.html").value(3),
              QLocale(QLocale::Chinese, QLocale::China).toString(modified, QLocale::ShortFormat));
    // The check above would also accept a short format with a two-digit year; this one insists on
    // all four digits first.
    EXPECT_TRUE(rows.value("bookmarks.html").value(3).startsWith(modified.toString("yyyy/")));

    // Every column as wide as its texts, the places beside them too.
    EXPECT_GE(dialog.width(), 800);
    auto* places = dialog.findChild<QWidget*>(QStringLiteral("sidebar"));
    ASSERT_NE(places, nullptr);
    EXPECT_GE(places->width(), 180);
    // Lets queued layout and resize events run before the column widths are measured.
    QApplication::processEvents();
    // Starts at column 1, so the name column is not measured. The width must exceed that of the
    // bare text, as equality would leave no room for the cell's margins.
    for (const QStringList& columns : std::as_const(rows))
        for (int column = 1; column < 4; ++column)
            EXPECT_GT(details->header()->sectionSize(column),
                      details->fontMetrics().horizontalAdvance(columns.at(column)))
                << columns.at(column).toStdString();
    QLocale::setDefault(before);
}

}  // namespace
