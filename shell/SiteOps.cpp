// Adding, modifying and deleting sites.
#include <QListView>
#include <QUrl>
#include <algorithm>
#include <optional>

#include "find/QuickFindCatalogue.h"
#include "model/WebAddress.h"
#include "platform/MessageBox.h"
#include "res/Strings.h"
#include "res/resource.h"
#include "shell/LinvexView.h"
#include "sites/LinkLine.h"
#include "sites/SiteDlg.h"
#include "sites/SiteListModel.h"
#include "store/Catalogue.h"
#include "tree/CategoryTreeDlg.h"

namespace {

// The first selected row of the list, as its text and arrays hold it, and the site dialog
// the user confirmed for it.
struct SiteChoice {
    int row;
    QString name;
    QString address;
    QString channelId;
    QString sectionId;
    QString newName;  // as confirmed in the dialog
    QString newAddress;
};

// Shows the site dialog for the first selected row; nothing when no row is selected (refused
// with noSelection, owned by the view) or the dialog was not confirmed.
std::optional<SiteChoice> ChooseSelectedSite(CLinvexView& view, const QString& title, int mode,
                                             const QString& noSelection) {
    const int row = view.FirstSelectedRow();
    if (row < 0) {
        AfxMessageBox(&view, noSelection, title, MB_OK);
        return std::nullopt;
    }
    SiteChoice choice{row,
                      view.m_siteModel ? view.m_siteModel->RowText(row) : QString(),
                      view.RowAddress(row),
                      view.RowChannelId(row),
                      view.RowSectionId(row),
                      QString(),
                      QString()};
    CSiteDlg dlg;
    dlg.m_strTitle = title;
    dlg.m_nMode = mode;
    dlg.m_strName = choice.name;
    dlg.m_strAddress = choice.address;
    if (dlg.DoModal() != IDOK) return std::nullopt;
    choice.newName = dlg.m_strName;
    choice.newAddress = dlg.m_strAddress;
    return choice;
}

// Whether the list's row stands for records of the key: the row's own name and address, in
// the key's section when the key knows both IDs, anywhere otherwise.
bool RowOfKey(const CLinvexView& view, int row, const Catalogue::SiteKey& key) {
    if (!view.m_siteModel || view.m_siteModel->RowText(row) != key.name ||
        !view.HasRowAddress(row) || view.RowAddress(row) != key.address)
        return false;
    const bool bySection = !key.channelId.isEmpty() && !key.sectionId.isEmpty();
    return !bySection ||
           (view.RowChannelId(row) == key.channelId && view.RowSectionId(row) == key.sectionId);
}

}  // namespace

void CLinvexView::AddSite(int channelId, int sectionId) {
    CSiteDlg dlg;
    dlg.m_strTitle = LoadResString(IDS_ADD_SITE);
    dlg.m_nMode = 0;
    if (m_pendingLink) {
        // A dropped link: its title, else its host, and its address, for the user to confirm.
        const DroppedLink& link = *m_pendingLink;
        dlg.m_strName = link.title.isEmpty()
                            ? QUrl(WebAddress::WithScheme(link.address), QUrl::TolerantMode).host()
                            : link.title;
        dlg.m_strAddress = link.address;
    }
    if (dlg.DoModal() != IDOK) return;
    if (!m_pStore) return;

    qint64 id = 0;
    Catalogue catalogue(m_pStore);
    if (!catalogue.AddSite(channelId, sectionId, dlg.m_strName, dlg.m_strAddress, id)) {
        // The section was deleted meanwhile: nothing was added, the tree shows it gone.
        if (catalogue.ChangedNothing()) ReadStaleCatalogue();
        return;
    }
    const QString channel = store::IdText(channelId);
    const QString section = store::IdText(sectionId);
    if (m_quickFind) m_quickFind->SiteAdded(id, channel, section, dlg.m_strName, dlg.m_strAddress);
    // Found sites are the find's: the find runs again over the index that holds the new
    // site, which shows only when it matches; the status bar tells where it went.
    if (m_bQuickFinding) {
        emit statusNote(LoadResString(IDS_SITE_ADDED_TO).arg(PlaceOf(channel, section)));
        QuickFind(m_strQuickFind);
        return;
    }
    // The new row is appended to whatever the list shows, with its own section's IDs.
    AppendSiteRow(dlg.m_strName, dlg.m_strAddress, channel, section);
}

void CLinvexView::MoveSites(const QList<int>& rows, int channelId, int sectionId) {
    QList<Catalogue::SiteKey> keys;
    for (int row : rows) {
        if (!HasRowAddress(row)) continue;
        // Sites already in the section stay as they are.
        if (RowChannelId(row) == store::IdText(channelId) &&
            RowSectionId(row) == store::IdText(sectionId))
            continue;
        keys.append(
            {m_siteModel->RowText(row), RowAddress(row), RowChannelId(row), RowSectionId(row)});
    }
    if (keys.isEmpty() || !m_pStore) return;
    Catalogue catalogue(m_pStore);
    if (!catalogue.MoveSites(keys, channelId, sectionId)) {
        // The section was deleted meanwhile: every site stays where it was.
        if (catalogue.ChangedNothing()) ReadStaleCatalogue();
        return;
    }
    // Found sites stay found where they went: the index is read again and the find runs again.
    if (m_bQuickFinding) return;
    // The list shows what it showed, without the sites that left it.
    if (m_shownSearch)
        ShowSearch(*m_shownSearch);
    else if (m_shownSectionId != 0)
        ShowSection(m_shownChannelId, m_shownSectionId);
}

void CLinvexView::ModifySite() {
    const std::optional<SiteChoice> choice = ChooseSelectedSite(
        *this, LoadResString(IDS_MODIFY_SITE), 1, LoadResString(IDS_CHOOSE_SITE_TO_MODIFY));
    if (!choice || !m_pStore) return;
    const int row = choice->row;
    const Catalogue::SiteKey key{choice->name, choice->address, choice->channelId,
                                 choice->sectionId};
    Catalogue catalogue(m_pStore);
    const bool modified = catalogue.ModifySite(key, choice->newName, choice->newAddress);
    // The site was gone or changed meanwhile: the list shows the catalogue as it is.
    if (catalogue.ChangedNothing()) {
        ReadStaleCatalogue();
        return;
    }
    if (!modified) return;
    if (m_quickFind)
        m_quickFind->SiteModified(key.channelId, key.sectionId, key.name, key.address,
                                  choice->newName, choice->newAddress);
    if (m_siteModel) {
        m_siteModel->SetRowText(row, choice->newName);
        m_siteModel->SetRowAddress(row, choice->newAddress);
    }
    // A new name may share one with a found site of another section, or no longer.
    m_sharedNames.clear();
    if (HasRowAddress(row)) {
        if (!m_bQuickFinding) m_arrAddress[row] = choice->newAddress;
        SetLinkText(choice->newAddress);
    }
}

void CLinvexView::DeleteSite() {
    // Several selected sites go together after one question; one goes as it always did.
    QList<int> selected = SelectedRows();
    selected.removeIf([this](int row) { return !HasRowAddress(row); });
    if (selected.size() > 1) {
        DeleteSelectedSites(selected);
        return;
    }
    const std::optional<SiteChoice> choice = ChooseSelectedSite(
        *this, LoadResString(IDS_DELETE_SITE), 2, LoadResString(IDS_CHOOSE_SITE_TO_DELETE));
    if (!choice || !m_pStore) return;
    const int row = choice->row;
    const QString& oldName = choice->name;
    const QString& oldAddress = choice->address;
    const QString& channelId = choice->channelId;
    const QString& sectionId = choice->sectionId;

    Catalogue catalogue(m_pStore);
    const bool deleted = catalogue.DeleteSite({oldName, oldAddress, channelId, sectionId});
    if (catalogue.ChangedNothing()) {
        ReadStaleCatalogue();
        return;
    }
    if (!deleted) return;
    if (m_quickFind) m_quickFind->SitesDeleted(channelId, sectionId, oldName, oldAddress);
    RemoveRowsOf({{oldName, oldAddress, channelId, sectionId}}, {row});
}

void CLinvexView::DeleteSelectedSites(const QList<int>& rows) {
    const QString title = LoadResString(IDS_DELETE_SITE);
    if (AfxMessageBox(this, LoadResString(IDS_LINK_DELETE_QUESTION).arg(rows.size()), title,
                      MB_YESNO) != IDYES)
        return;
    if (!m_pStore) return;
    QList<Catalogue::SiteKey> keys;
    for (int row : rows) {
        const Catalogue::SiteKey key{m_siteModel->RowText(row), RowAddress(row), RowChannelId(row),
                                     RowSectionId(row)};
        // Copies of one site in one section are one key: it deletes all of them.
        const bool known = std::any_of(keys.cbegin(), keys.cend(), [&](const auto& other) {
            return other.name == key.name && other.address == key.address &&
                   other.channelId == key.channelId && other.sectionId == key.sectionId;
        });
        if (!known) keys.append(key);
    }

    Catalogue catalogue(m_pStore);
    int gone = 0;
    // A failure has been reported; every site is still there, and so is every row.
    if (!catalogue.DeleteSites(keys, gone)) return;
    // Some were gone or changed meanwhile: the list shows the catalogue as it is.
    if (gone > 0) {
        ReadStaleCatalogue();
        return;
    }
    if (m_quickFind)
        for (const Catalogue::SiteKey& key : std::as_const(keys))
            m_quickFind->SitesDeleted(key.channelId, key.sectionId, key.name, key.address);
    RemoveRowsOf(keys, rows);
}

void CLinvexView::RemoveRowsOf(const QList<Catalogue::SiteKey>& keys, const QList<int>& rows) {
    // Every row of the deleted records goes, not only the selected ones: copies of a site in
    // the same section (or, looked up without IDs, anywhere) are gone as well. Removing
    // selected rows changes the selection; the link line keeps what it showed.
    const QString linkText = m_linkLine ? m_linkLine->text() : QString();
    const int count = m_siteModel ? m_siteModel->Count() : 0;
    for (int i = count - 1; i >= 0; --i) {
        const bool deleted = rows.contains(i) ||
                             std::any_of(keys.cbegin(), keys.cend(),
                                         [&](const auto& key) { return RowOfKey(*this, i, key); });
        if (deleted) RemoveSiteRow(i);
    }
    if (m_linkLine) SetLinkText(linkText);
    if (m_list) m_list->viewport()->update();
}
