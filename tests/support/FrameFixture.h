#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <memory>

#include "platform/Dialog.h"
#include "res/resource.h"
#include "shell/LinvexView.h"
#include "shell/MainFrame.h"
#include "sites/SiteListModel.h"
#include "tests/support/Fixtures.h"
#include "tests/support/LaunchRecorder.h"
#include "tests/support/Wait.h"

// The names the site list shows, top to bottom.
inline QStringList ListNames(const CLinvexView* view) {
    QStringList names;
    for (int row = 0; row < view->m_siteModel->Count(); ++row)
        names.append(view->m_siteModel->RowText(row));
    return names;
}

// Selects exactly these rows of the site list, as clicks with Ctrl held would.
inline void SelectListRows(const CLinvexView* view, std::initializer_list<int> rows) {
    QItemSelectionModel* selection = view->m_list->selectionModel();
    selection->clearSelection();
    for (int row : rows)
        selection->select(view->m_siteModel->index(row), QItemSelectionModel::Select);
}

// A drag over and a drop onto a point of a widget, as a user's drag ends; whether the widget
// took the drop (false at once when the drag is refused).
inline bool DropOn(QWidget* target, const QPoint& point, QMimeData* mime) {
    QDragEnterEvent enter(point, Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(point, Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, {});
    QApplication::sendEvent(target, &move);
    if (!move.isAccepted()) return false;
    QDropEvent drop(QPointF(point), Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, {});
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

// The main frame on a catalogue of the test's own, shown (offscreen) at a fixed size, with its
// message boxes recorded and its browser starts caught. No dialog driver outlives a test.
class FrameTest : public testing::Test {
protected:
    FrameTest(const char* dataSql, QSize size)
        : m_catalogue(QString::fromUtf8(dataSql)), m_size(size) {}

    void SetUp() override {
        ClearModalDrivers();
        m_frame = std::make_unique<CMainFrame>(m_catalogue.AppDir());
        ASSERT_TRUE(m_frame->LoadFrame());
        m_view = m_frame->GetActiveView();
        ASSERT_NE(m_view, nullptr);
        m_frame->resize(m_size);
        m_frame->show();
        m_messages.Clear();
    }
    void TearDown() override { ClearModalDrivers(); }

    QStringList ListNames() const { return ::ListNames(m_view); }

    TempCatalogue m_catalogue;
    MessageRecorder m_messages;
    LaunchRecorder m_launcher;
    std::unique_ptr<CMainFrame> m_frame;
    CLinvexView* m_view = nullptr;

private:
    QSize m_size;
};

// The frame wide enough for the tool bar and the quick find field in one row, the field at
// hand once the window has read its index.
class QuickFindFrameTest : public FrameTest {
protected:
    explicit QuickFindFrameTest(const char* dataSql) : FrameTest(dataSql, QSize(1280, 720)) {}

    void SetUp() override {
        FrameTest::SetUp();
        if (HasFatalFailure()) return;
        m_field = m_frame->findChild<QLineEdit*>(QString::number(IDC_QUICK_FIND));
        ASSERT_NE(m_field, nullptr);
        EXPECT_EQ(m_field, m_frame->m_quickFindEdit);
        // The index is read once the window is up.
        LINVEX_TRY_VERIFY(m_field->isEnabled());
        m_messages.Clear();
    }

    QLineEdit* m_field = nullptr;
};
