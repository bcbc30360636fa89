// Adding, renaming and deleting channels. A channel's record is found by its name, so the
// names are kept unique: adding and renaming both refuse a name another channel has.
#include <QTreeWidgetItem>

#include "platform/MessageBox.h"
#include "res/resource.h"
#include "store/AdoDatabase.h"
#include "store/Query.h"
#include "store/StoreNames.h"
#include "tree/CategoryNameDlg.h"
#include "tree/CategoryTreeCtrl.h"
#include "tree/CategoryTreeDlg.h"

namespace {

// The channels of one name; the newest first when reading back a new channel's ID.
Query ChannelByName(const QString& name) {
    return Query(store::kChannelTable, "\"类名\" = ?", "", {name});
}

// The record of a channel item: its name, and its ID where the item knows it, so that a
// catalogue that already holds two channels of one name never loses the other one.
Query ChannelOfItem(const QString& name, int id) {
    if (id <= 0) return ChannelByName(name);
    return Query::WithId(store::kChannelTable, "\"类名\" = ? AND \"ID\" = %d", id, "", {name});
}

Query ChannelByNameNewestFirst(const QString& name) {
    return Query(store::kChannelTable, "\"类名\" = ?", "\"ID\" DESC", {name});
}

}  // namespace

void CCategoryTreeDlg::AddChannel() {
    CCategoryNameDlg dlg;
    dlg.m_strTitle = QStringLiteral("添加频道");
    dlg.m_nMode = 0;
    if (dlg.DoModal() != IDOK) return;
    const QString name = dlg.m_strName;
    if (!m_pStore) return;

    // A failed count has been reported by the store; going on could add a name twice.
    int count = 0;
    if (!m_pStore->GetRecordCount(ChannelByNameNewestFirst(name), count)) return;
    if (count != 0) return;  // the name is taken: refused without a word

    if (!m_pStore->AddRecord(store::kChannelTable, {store::kFieldClassName}, {name})) return;
    QTreeWidgetItem* item = m_tree->InsertItem(name);

    // The new record carries the highest ID of its name.
    QString id;
    m_pStore->GetFieldValue(ChannelByNameNewestFirst(name), store::kFieldId, id);
    CCategoryTreeCtrl::SetItemData(item, TextToInt(id));
}

void CCategoryTreeDlg::ModifyChannel() {
    QTreeWidgetItem* item = m_tree->GetSelectedItem();
    if (!item) {
        AfxMessageBox(this, QStringLiteral("请选择一个需要修改的频道!"), QStringLiteral("修改频道"),
                      MB_OK);
        return;
    }
    if (QTreeWidgetItem* parent = CCategoryTreeCtrl::GetParentItem(item)) item = parent;
    const QString oldName = CCategoryTreeCtrl::GetItemText(item);

    CCategoryNameDlg dlg;
    dlg.m_strTitle = QStringLiteral("修改频道");
    dlg.m_nMode = 1;
    dlg.m_strName = oldName;
    if (dlg.DoModal() != IDOK) return;
    const QString newName = dlg.m_strName;
    if (!m_pStore) return;

    // Another channel's name is refused like a duplicate on adding; its own name is not.
    if (newName != oldName) {
        int count = 0;
        if (!m_pStore->GetRecordCount(ChannelByName(newName), count)) return;
        if (count != 0) return;
    }

    if (m_pStore->SetFieldValue(ChannelOfItem(oldName, CCategoryTreeCtrl::GetItemData(item)),
                                store::kFieldClassName, newName))
        CCategoryTreeCtrl::SetItemText(item, newName);
}

void CCategoryTreeDlg::DeleteChannel() {
    QTreeWidgetItem* item = m_tree->GetSelectedItem();
    if (!item) {
        AfxMessageBox(this, QStringLiteral("请选择一个需要删除的频道!"), QStringLiteral("删除频道"),
                      MB_OK);
        return;
    }
    if (QTreeWidgetItem* parent = CCategoryTreeCtrl::GetParentItem(item)) item = parent;
    // The tree holds every section of every channel.
    if (CCategoryTreeCtrl::ItemHasChildren(item)) {
        AfxMessageBox(this, QStringLiteral("不能删除有栏目的频道!"), QStringLiteral("删除频道"),
                      MB_OK);
        return;
    }
    const QString name = CCategoryTreeCtrl::GetItemText(item);

    CCategoryNameDlg dlg;
    dlg.m_strTitle = QStringLiteral("删除频道");
    dlg.m_nMode = 2;
    dlg.m_strName = name;
    if (dlg.DoModal() != IDOK) return;
    if (!m_pStore) return;

    if (m_pStore->DeleteRecords(ChannelOfItem(name, CCategoryTreeCtrl::GetItemData(item))))
        m_tree->DeleteItem(item);
}
