// Adding, renaming and deleting sections. Section names may repeat; a section's record is
// found by its ID, the item data.
#include <QTreeWidgetItem>

#include "platform/MessageBox.h"
#include "res/Strings.h"
#include "res/resource.h"
#include "store/Catalogue.h"
#include "tree/CategoryNameDlg.h"
#include "tree/CategoryTreeCtrl.h"
#include "tree/CategoryTreeDlg.h"

// Adds the record first and the item afterwards, so the tree gains nothing when the store refuses,
// and the item can be given the ID that the store returned in id.
void CCategoryTreeDlg::AddSection() {
    QTreeWidgetItem* channel = m_tree->GetSelectedItem();
    if (!channel) {
        AfxMessageBox(this, LoadResString(IDS_CHOOSE_CHANNEL_OF_SECTION),
                      LoadResString(IDS_ADD_SECTION), MB_OK);
        return;
    }
    // A selected section stands for its channel, so the new section becomes its sibling.
    if (QTreeWidgetItem* parent = CCategoryTreeCtrl::GetParentItem(channel)) channel = parent;
    const int channelId = CCategoryTreeCtrl::GetItemData(channel);

    CCategoryNameDlg dlg;
    dlg.m_strTitle = LoadResString(IDS_ADD_SECTION);
    dlg.m_nMode = 0;
    if (dlg.DoModal() != IDOK) return;
    const QString name = dlg.m_strName;
    if (!m_pStore) return;

    qint64 id = 0;
    Catalogue catalogue(m_pStore);
    if (!catalogue.AddSection(channelId, name, id)) {
        // The channel was deleted meanwhile: nothing was added, the tree shows it gone.
        if (catalogue.ChangedNothing()) emit catalogueStale();
        return;
    }
    QTreeWidgetItem* item = m_tree->InsertItem(name, channel);
    CCategoryTreeCtrl::SetItemData(item, int(id));
}

// Renames by ID, so a section of the same name elsewhere is not touched. Unlike a channel's, the
// new name is not checked against others.
void CCategoryTreeDlg::ModifySection() {
    QTreeWidgetItem* item = m_tree->GetSelectedItem();
    if (!item) {
        AfxMessageBox(this, LoadResString(IDS_CHOOSE_SECTION_TO_MODIFY),
                      LoadResString(IDS_MODIFY_SECTION), MB_OK);
        return;
    }
    // An item without a parent is a channel, whose ID must not be used to look up a section.
    if (!CCategoryTreeCtrl::GetParentItem(item)) {
        AfxMessageBox(this, LoadResString(IDS_CHANNEL_NOT_SECTION_TO_MODIFY),
                      LoadResString(IDS_MODIFY_SECTION), MB_OK);
        return;
    }
    const int sectionId = CCategoryTreeCtrl::GetItemData(item);

    CCategoryNameDlg dlg;
    dlg.m_strTitle = LoadResString(IDS_MODIFY_SECTION);
    dlg.m_nMode = 1;
    dlg.m_strName = CCategoryTreeCtrl::GetItemText(item);
    if (dlg.DoModal() != IDOK) return;
    if (!m_pStore) return;

    Catalogue catalogue(m_pStore);
    const bool renamed = catalogue.RenameSection(sectionId, dlg.m_strName);
    // The section was gone meanwhile: the tree shows the catalogue as it is.
    if (catalogue.ChangedNothing()) {
        // Listeners may rebuild the tree on this signal, so item must not be used after it.
        emit catalogueStale();
        return;
    }
    if (renamed) CCategoryTreeCtrl::SetItemText(item, dlg.m_strName);
}

// Deletes only a section without sites; DeleteSectionWithContents is the way for one that has
// some. The sites are counted before the dialog opens, so the user is not asked about a deletion
// that would be refused.
void CCategoryTreeDlg::DeleteSection() {
    QTreeWidgetItem* item = m_tree->GetSelectedItem();
    if (!item) {
        AfxMessageBox(this, LoadResString(IDS_CHOOSE_SECTION_TO_DELETE),
                      LoadResString(IDS_DELETE_SECTION), MB_OK);
        return;
    }
    QTreeWidgetItem* channel = CCategoryTreeCtrl::GetParentItem(item);
    if (!channel) {
        AfxMessageBox(this, LoadResString(IDS_CHANNEL_NOT_SECTION_TO_DELETE),
                      LoadResString(IDS_DELETE_SECTION), MB_OK);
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
        AfxMessageBox(this, LoadResString(IDS_SECTION_HAS_SITES), LoadResString(IDS_DELETE_SECTION),
                      MB_OK);
        return;
    }

    // In mode 2 the name dialog serves as the confirmation: anything but IDOK leaves the record
    // alone.
    CCategoryNameDlg dlg;
    dlg.m_strTitle = LoadResString(IDS_DELETE_SECTION);
    dlg.m_nMode = 2;
    dlg.m_strName = CCategoryTreeCtrl::GetItemText(item);
    if (dlg.DoModal() != IDOK) return;

    Catalogue catalogue(m_pStore);
    const bool deleted = catalogue.DeleteSection(sectionId);
    // Asked before the result is used: a section that was already gone calls for reading the tree
    // again, while any other failure leaves the tree as it is.
    if (catalogue.ChangedNothing()) {
        emit catalogueStale();
        return;
    }
    // Removing the selected item makes the tree select another one, which reaches OnSelchangedTree
    // and may emit sectionChosen.
    if (deleted) m_tree->DeleteItem(item);
}

// Returns without a message unless a section is selected. The sites are counted first because the
// question names their number.
void CCategoryTreeDlg::DeleteSectionWithContents() {
    QTreeWidgetItem* item = m_tree ? m_tree->GetSelectedItem() : nullptr;
    QTreeWidgetItem* channel = CCategoryTreeCtrl::GetParentItem(item);
    if (!channel || !m_pStore) return;
    const int sectionId = CCategoryTreeCtrl::GetItemData(item);
    const int channelId = CCategoryTreeCtrl::GetItemData(channel);

    Catalogue catalogue(m_pStore);
    int sites = 0;
    if (!catalogue.CountSectionSites(channelId, sectionId, sites)) return;
    // Both values go into one arg call, which replaces the markers in a single pass. With two
    // calls in a row, a section named "Top %2" would have its own "%2" replaced by the number of
    // sites.
    const QString question = LoadResString(IDS_DELETE_SECTION_CONTENTS_QUESTION)
                                 .arg(CCategoryTreeCtrl::GetItemText(item), QString::number(sites));
    if (AfxMessageBox(this, question, LoadResString(IDS_DELETE_SECTION_WITH_CONTENTS), MB_YESNO) !=
        IDYES)
        return;

    if (!catalogue.DeleteSectionWithContents(channelId, sectionId)) {
        if (catalogue.ChangedNothing()) emit catalogueStale();
        return;
    }
    // The item goes before the signal is sent, since the listeners read the tree again and the
    // pointer may not outlive that.
    m_tree->DeleteItem(item);
    emit contentsDeleted();
}
