// Adding, renaming and deleting sections. Section names may repeat; a section's record is
// found by its ID, the item data.
#include <QTreeWidgetItem>

#include "platform/MessageBox.h"
#include "res/resource.h"
#include "store/Catalogue.h"
#include "tree/CategoryNameDlg.h"
#include "tree/CategoryTreeCtrl.h"
#include "tree/CategoryTreeDlg.h"

void CCategoryTreeDlg::AddSection() {
    QTreeWidgetItem* channel = m_tree->GetSelectedItem();
    if (!channel) {
        AfxMessageBox(this, QStringLiteral("请先选择一个栏目所属的频道!"),
                      QStringLiteral("添加栏目"), MB_OK);
        return;
    }
    if (QTreeWidgetItem* parent = CCategoryTreeCtrl::GetParentItem(channel)) channel = parent;
    const int channelId = CCategoryTreeCtrl::GetItemData(channel);

    CCategoryNameDlg dlg;
    dlg.m_strTitle = QStringLiteral("添加栏目");
    dlg.m_nMode = 0;
    if (dlg.DoModal() != IDOK) return;
    const QString name = dlg.m_strName;
    if (!m_pStore) return;

    qint64 id = 0;
    if (!Catalogue(m_pStore).AddSection(channelId, name, id)) return;
    QTreeWidgetItem* item = m_tree->InsertItem(name, channel);
    CCategoryTreeCtrl::SetItemData(item, int(id));
}

void CCategoryTreeDlg::ModifySection() {
    QTreeWidgetItem* item = m_tree->GetSelectedItem();
    if (!item) {
        AfxMessageBox(this, QStringLiteral("请选择一个需要修改的栏目!"), QStringLiteral("修改栏目"),
                      MB_OK);
        return;
    }
    if (!CCategoryTreeCtrl::GetParentItem(item)) {
        AfxMessageBox(this, QStringLiteral("您选择的是频道,请选择一个需要修改的栏目!"),
                      QStringLiteral("修改栏目"), MB_OK);
        return;
    }
    const int sectionId = CCategoryTreeCtrl::GetItemData(item);

    CCategoryNameDlg dlg;
    dlg.m_strTitle = QStringLiteral("修改栏目");
    dlg.m_nMode = 1;
    dlg.m_strName = CCategoryTreeCtrl::GetItemText(item);
    if (dlg.DoModal() != IDOK) return;
    if (!m_pStore) return;

    if (Catalogue(m_pStore).RenameSection(sectionId, dlg.m_strName))
        CCategoryTreeCtrl::SetItemText(item, dlg.m_strName);
}

void CCategoryTreeDlg::DeleteSection() {
    QTreeWidgetItem* item = m_tree->GetSelectedItem();
    if (!item) {
        AfxMessageBox(this, QStringLiteral("请选择一个需要删除的栏目!"), QStringLiteral("删除栏目"),
                      MB_OK);
        return;
    }
    QTreeWidgetItem* channel = CCategoryTreeCtrl::GetParentItem(item);
    if (!channel) {
        AfxMessageBox(this, QStringLiteral("您选择的是频道,请选择一个需要删除的栏目!"),
                      QStringLiteral("删除栏目"), MB_OK);
        return;
    }
    const int sectionId = CCategoryTreeCtrl::GetItemData(item);
    const int channelId = CCategoryTreeCtrl::GetItemData(channel);
    if (!m_pStore) return;

    // Sites of a removed section would stay in the catalogue with nothing to show them, so
    // a count that failed (the store has said so) ends the deletion as well.
    int sites = 0;
    if (!Catalogue(m_pStore).CountSectionSites(channelId, sectionId, sites)) return;
    if (sites >= 1) {
        AfxMessageBox(this, QStringLiteral("不能删除有网站的栏目!"), QStringLiteral("删除栏目"),
                      MB_OK);
        return;
    }

    CCategoryNameDlg dlg;
    dlg.m_strTitle = QStringLiteral("删除栏目");
    dlg.m_nMode = 2;
    dlg.m_strName = CCategoryTreeCtrl::GetItemText(item);
    if (dlg.DoModal() != IDOK) return;

    if (Catalogue(m_pStore).DeleteSection(sectionId)) m_tree->DeleteItem(item);
}
