// The order of the site list in the site menu: the same two choices as the list's own menu.
#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

#include "res/Strings.h"
#include "res/resource.h"
#include "shell/LinvexView.h"
#include "shell/MainFrame.h"

// Finds the menu by what it holds, not by name: the menu under the menu bar, at any depth, whose
// own actions include the ID_FIND_DUPLICATES command. Without that action, or when no menu holds
// it, the result is null, and AddSiteOrderMenu and AddUndoMenu then add nothing.
QMenu* CMainFrame::SiteMenu() const {
    QAction* duplicates = CommandAction(ID_FIND_DUPLICATES);
    if (!duplicates) return nullptr;
    for (QMenu* menu : menuBar()->findChildren<QMenu*>())
        if (menu->actions().contains(duplicates)) return menu;
    return nullptr;
}

void CMainFrame::AddSiteOrderMenu() {
    QMenu* siteMenu = SiteMenu();
    if (!siteMenu) return;

    siteMenu->addSeparator();
    QMenu* order = siteMenu->addMenu(LoadResString(IDS_SORT_MENU));
    order->setObjectName(QStringLiteral("ID_SITE_ORDER"));
    order->menuAction()->setObjectName(order->objectName());
    auto* group = new QActionGroup(order);
    group->setExclusive(true);
    auto add = [&](int id, int text, CLinvexView::SiteOrder siteOrder) {
        QAction* action = order->addAction(LoadResString(text));
        action->setObjectName(QString::number(id));
        action->setData(id);
        action->setCheckable(true);
        group->addAction(action);
        // siteOrder is captured by value because the slot runs long after this call has returned.
        connect(action, &QAction::triggered, this, [this, siteOrder] {
            if (m_pView) m_pView->SetSiteOrder(siteOrder);
        });
        m_actions.insert(id, action);
        return action;
    };
    QAction* byClicks =
        add(ID_LIST_SORT_BY_CLICKS, IDS_SORT_MENU_BY_CLICKS, CLinvexView::SiteOrder::Clicks);
    QAction* byName =
        add(ID_LIST_SORT_BY_NAME, IDS_SORT_MENU_BY_NAME, CLinvexView::SiteOrder::Name);
    byClicks->setChecked(true);
    // The list's menu may have changed the order meanwhile.
    auto showOrder = [this, byClicks, byName] {
        // Without a view the clicks entry carries the mark, as at the start. setChecked emits
        // toggled but not triggered, so refreshing the marks does not set the order again.
        const bool name = m_pView && m_pView->GetSiteOrder() == CLinvexView::SiteOrder::Name;
        byName->setChecked(name);
        byClicks->setChecked(!name);
    };
    // The marks are refreshed when either menu opens, so the submenu is right even when it is
    // opened by itself.
    connect(siteMenu, &QMenu::aboutToShow, this, showOrder);
    connect(order, &QMenu::aboutToShow, this, showOrder);
}
