/*
 * Writes the look of the window to the settings and puts it back at the next start, each part
 * under a key of its own. Saving reads the frame first and then its view, and stops after the
 * frame when there is no view. Showing goes the same way: the geometry is checked against the
 * screens and the frame is shown, then site order, splitter, tab and section are applied to the
 * view. Tab and splitter are changed through the view's own handlers, so the rest of the view
 * follows as it does for the user.
 */
#include "shell/WindowMemory.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTreeWidgetItem>

#include "model/Settings.h"
#include "shell/LinvexView.h"
#include "shell/MainFrame.h"
#include "shell/PaneSplitter.h"
#include "shell/TabCtrl.h"
#include "tree/CategoryTreeCtrl.h"
#include "tree/CategoryTreeDlg.h"

namespace {

// Values are found again by these exact strings; a renamed key loses what was saved under the old
// one. The geometry is an opaque byte array, so the frame is kept beside it as a plain rectangle
// that OnSomeScreen can test.
const QString kGeometry = QStringLiteral("Window/Geometry");
const QString kFrame = QStringLiteral("Window/Frame");  // the normal geometry, for the check
const QString kState = QStringLiteral("Window/State");
const QString kSplit = QStringLiteral("Window/Split");
const QString kTab = QStringLiteral("Window/Tab");
const QString kChannel = QStringLiteral("Window/Channel");
const QString kSection = QStringLiteral("Window/Section");
const QString kOrder = QStringLiteral("Window/SiteOrder");

// A window whose title bar no screen shows could not be taken hold of again.
bool OnSomeScreen(const QRect& frame) {
    if (!frame.isValid()) return false;
    const QRect titleBar(frame.left(), frame.top(), frame.width(), 24);
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect shared = screen->availableGeometry().intersected(titleBar);
        // The top 24 pixels of the frame must share at least 40 by 8 pixels with one screen's
        // available area; parts on two screens are not added up. On a screen 1920 wide starting at
        // 0, a frame with its left edge at 1880 still passes with 40 pixels, one at 1890 fails
        // with 30.
        if (shared.width() >= 40 && shared.height() >= 8) return true;
    }
    return false;
}

}  // namespace

void SaveWindowMemory(const CMainFrame& frame) {
    QSettings settings = settings::Open();
    settings.setValue(kGeometry, frame.saveGeometry());
    settings.setValue(kFrame, frame.normalGeometry());
    settings.setValue(kState, frame.saveState());
    const CLinvexView* view = frame.GetActiveView();
    if (!view) return;
    if (view->m_splitter) settings.setValue(kSplit, view->m_splitter->CentreLine());
    if (view->m_tab) settings.setValue(kTab, view->m_tab->GetCurSel());
    // Stored as a word; ShowRemembered tests for "Name", so a missing or different value leaves
    // the order the view started with.
    settings.setValue(kOrder, view->GetSiteOrder() == CLinvexView::SiteOrder::Name
                                  ? QStringLiteral("Name")
                                  : QStringLiteral("Clicks"));
    // Both stay 0 unless the selected item has a parent, that is, unless it is a section.
    // ShowRemembered takes section 0 as nothing to select.
    int channelId = 0;
    int sectionId = 0;
    if (view->m_treePage && view->m_treePage->m_tree) {
        const QTreeWidgetItem* selected = view->m_treePage->m_tree->GetSelectedItem();
        if (const QTreeWidgetItem* channel = CCategoryTreeCtrl::GetParentItem(selected)) {
            channelId = CCategoryTreeCtrl::GetItemData(channel);
            sectionId = CCategoryTreeCtrl::GetItemData(selected);
        }
    }
    settings.setValue(kChannel, channelId);
    settings.setValue(kSection, sectionId);
}

void ShowRemembered(CMainFrame& frame) {
    const QSettings settings = settings::Open();
    const QByteArray geometry = settings.value(kGeometry).toByteArray();
    // The screen check comes first because restoreGeometry already moves the window. It also
    // brings back the maximized state, so a plain show is enough afterwards.
    if (!geometry.isEmpty() && OnSomeScreen(settings.value(kFrame).toRect()) &&
        frame.restoreGeometry(geometry)) {
        frame.restoreState(settings.value(kState).toByteArray());
        frame.show();
    } else {
        frame.showMaximized();
    }

    CLinvexView* view = frame.GetActiveView();
    if (!view) return;
    if (settings.value(kOrder).toString() == QLatin1String("Name"))
        view->SetSiteOrder(CLinvexView::SiteOrder::Name);
    // A missing key would read as 0 and be bounded to the low limit, hence the contains test. A
    // saved place outside the present limits moves to the nearer one: with limits 150 and 600, 900
    // becomes 600.
    if (view->m_splitter && settings.contains(kSplit)) {
        const int from = view->m_splitter->CentreLine();
        const int to = qBound(view->m_splitter->LowLimit(), settings.value(kSplit).toInt(),
                              view->m_splitter->HighLimit());
        if (to != from) {
            view->m_splitter->MoveBarTo(to, 0);
            // The view gets the signed distance: from 200 to 260 it is 60, from 260 to 200 it is
            // -60.
            view->OnSplitterMoved(to - from);
        }
    }
    if (view->m_tab && settings.value(kTab).toInt() == 1 && view->m_tab->GetCurSel() != 1) {
        // SetCurSel notifies nobody, so the two handlers are called by hand, in the order a user's
        // change gives: the first while the old tab is still current, the second once the new one
        // is.
        view->OnTabSelChanging();
        view->m_tab->SetCurSel(1);
        view->OnTabSelChange();
    }
    const int channelId = settings.value(kChannel).toInt();
    const int sectionId = settings.value(kSection).toInt();
    if (sectionId != 0 && view->m_treePage && view->m_treePage->m_tree) {
        CCategoryTreeCtrl* tree = view->m_treePage->m_tree;
        // The section is looked for under its own channel, so both IDs have to match. Without a
        // match the loops end and the selection stays as it was.
        for (int c = 0; c < tree->topLevelItemCount(); ++c) {
            QTreeWidgetItem* channel = tree->topLevelItem(c);
            if (CCategoryTreeCtrl::GetItemData(channel) != channelId) continue;
            for (int i = 0; i < channel->childCount(); ++i) {
                if (CCategoryTreeCtrl::GetItemData(channel->child(i)) != sectionId) continue;
                tree->SelectItem(channel->child(i));
                tree->scrollToItem(channel->child(i));
            }
        }
    }
}
