// Adding, renaming and deleting channels. A channel's record is found by its name, so the
// names are kept unique: adding and renaming both refuse a name another channel has.
#include <QTreeWidgetItem>

#include "platform/MessageBox.h"
#include "res/Strings.h"
#include "res/resource.h"
#include "store/Catalogue.h"
#include "tree/CategoryNameDlg.h"
#include "tree/CategoryTreeCtrl.h"
#include "tree/CategoryTreeDlg.h"

void CCategoryTreeDlg::AddChannel() {
    CCategoryNameDlg dlg;
    dlg.m_strTitle = LoadResString(IDS_ADD_CHANNEL);
    dlg.m_nMode = 0;
    if (dlg.DoModal() != IDOK) return;
    const QString name = dlg.m_strName;
    if (!m_pStore) return;

    Catalogue catalogue(m_pStore);
    // A failed count has been reported by the store; going on could add a name twice.
    int count = 0;
    if (!catalogue.CountChannelsNamed(name, count)) return;
    if (count != 0) return;  // the name is taken: refused without a word

    qint64 id = 0;
    if (!catalogue.AddChannel(name, id)) return;
    QTreeWidgetItem* item = m_tree->InsertItem(name);
    CCategoryTreeCtrl::SetItemData(item, int(id));
}

void CCategoryTreeDlg::ModifyChannel() {
    QTreeWidgetItem* item = m_tree->GetSelectedItem();
    if (!item) {
        AfxMessageBox(this, LoadResString(IDS_CHOOSE_CHANNEL_TO_MODIFY),
                      LoadResString(IDS_MODIFY_CHANNEL), MB_OK);
        return;
    }
    if (QTreeWidgetItem* parent = CCategoryTreeCtrl::GetParentItem(item)) item = parent;
    const QString oldName = CCategoryTreeCtrl::GetItemText(item);

    CCategoryNameDlg dlg;
    dlg.m_strTitle = LoadResString(IDS_MODIFY_CHANNEL);
    dlg.m_nMode = 1;
    dlg.m_strName = oldName;
    if (dlg.DoModal() != IDOK) return;
    const QString newName = dlg.m_strName;
    if (!m_pStore) return;

    Catalogue catalogue(m_pStore);
    // Another channel's name is refused like a duplicate on adding; its own name is not.
    if (newName != oldName) {
        int count = 0;
        if (!catalogue.CountChannelsNamed(newName, count)) return;
        if (count != 0) return;
    }

    const bool renamed =
        catalogue.RenameChannel(oldName, CCategoryTreeCtrl::GetItemData(item), newName);
    // The channel was gone or renamed meanwhile: the tree shows the catalogue as it is.
    if (catalogue.ChangedNothing()) {
        emit catalogueStale();
        return;
    }
    if (renamed) CCategoryTreeCtrl::SetItemText(item, newName);
}

void CCategoryTreeDlg::DeleteChannel() {
    QTreeWidgetItem* item = m_tree->GetSelectedItem();
    if (!item) {
        AfxMessageBox(this, LoadResString(IDS_CHOOSE_CHANNEL_TO_DELETE),
                      LoadResString(IDS_DELETE_CHANNEL), MB_OK);
        return;
    }
    if (QTreeWidgetItem* parent = CCategoryTreeCtrl::GetParentItem(item)) item = parent;
    // The tree holds every section of every channel.
    if (CCategoryTreeCtrl::ItemHasChildren(item)) {
        AfxMessageBox(this, LoadResString(IDS_CHANNEL_HAS_SECTIONS),
                      LoadResString(IDS_DELETE_CHANNEL), MB_OK);
        return;
    }
    const QString name = CCategoryTreeCtrl::GetItemText(item);

    CCategoryNameDlg dlg;
    dlg.m_strTitle = LoadResString(IDS_DELETE_CHANNEL);
    dlg.m_nMode = 2;
    dlg.m_strName = name;
    if (dlg.DoModal() != IDOK) return;
    if (!m_pStore) return;

    Catalogue catalogue(m_pStore);
    const bool deleted = catalogue.DeleteChannel(name, CCategoryTreeCtrl::GetItemData(item));
    if (catalogue.ChangedNothing()) {
        emit catalogueStale();
        return;
    }
    if (deleted) m_tree->DeleteItem(item);
}

void CCategoryTreeDlg::DeleteChannelWithContents() {
    QTreeWidgetItem* item = m_tree ? m_tree->GetSelectedItem() : nullptr;
    if (!item || !m_pStore) return;
    if (QTreeWidgetItem* parent = CCategoryTreeCtrl::GetParentItem(item)) item = parent;
    const int channelId = CCategoryTreeCtrl::GetItemData(item);

    Catalogue catalogue(m_pStore);
    // A failed count has been reported by the store; the question would tell the user wrong.
    int sections = 0;
    int sites = 0;
    if (!catalogue.CountChannelContents(channelId, sections, sites)) return;
    const QString question = LoadResString(IDS_DELETE_CHANNEL_CONTENTS_QUESTION)
                                 .arg(CCategoryTreeCtrl::GetItemText(item),
                                      QString::number(sections), QString::number(sites));
    if (AfxMessageBox(this, question, LoadResString(IDS_DELETE_CHANNEL_WITH_CONTENTS), MB_YESNO) !=
        IDYES)
        return;

    if (!catalogue.DeleteChannelWithContents(channelId)) {
        // The channel was gone meanwhile: the tree shows the catalogue as it is.
        if (catalogue.ChangedNothing()) emit catalogueStale();
        return;
    }
    m_tree->DeleteItem(item);
    emit contentsDeleted();
}
