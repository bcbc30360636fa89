// Adding, modifying and deleting sites.
#include <QListView>
#include <QUrl>
#include <optional>

#include "platform/Launcher.h"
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
                      view.m_arrAddress.value(row),
                      view.m_arrChannelID.value(row),
                      view.m_arrSectionID.value(row),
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

}  // namespace

void CLinvexView::AddSite(int channelId, int sectionId) {
    CSiteDlg dlg;
    dlg.m_strTitle = LoadResString(IDS_ADD_SITE);
    dlg.m_nMode = 0;
    if (m_pendingLink) {
        // A dropped link: its title, else its host, and its address, for the user to confirm.
        const DroppedLink& link = *m_pendingLink;
        dlg.m_strName = link.title.isEmpty()
                            ? QUrl(LaunchAddress(link.address), QUrl::TolerantMode).host()
                            : link.title;
        dlg.m_strAddress = link.address;
    }
    if (dlg.DoModal() != IDOK) return;
    if (!m_pStore) return;

    qint64 id = 0;
    if (!Catalogue(m_pStore).AddSite(channelId, sectionId, dlg.m_strName, dlg.m_strAddress, id))
        return;
    // The new row is appended to whatever the list shows, with its own section's IDs.
    AppendSiteRow(dlg.m_strName, dlg.m_strAddress, store::IdText(channelId),
                  store::IdText(sectionId));
}

void CLinvexView::MoveSites(const QList<int>& rows, int channelId, int sectionId) {
    QList<Catalogue::SiteKey> keys;
    for (int row : rows) {
        if (row < 0 || row >= m_arrAddress.size()) continue;
        // Sites already in the section stay as they are.
        if (m_arrChannelID.value(row) == store::IdText(channelId) &&
            m_arrSectionID.value(row) == store::IdText(sectionId))
            continue;
        keys.append({m_siteModel->RowText(row), m_arrAddress.at(row), m_arrChannelID.value(row),
                     m_arrSectionID.value(row)});
    }
    if (keys.isEmpty() || !m_pStore) return;
    if (!Catalogue(m_pStore).MoveSites(keys, channelId, sectionId)) return;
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
    if (!Catalogue(m_pStore).ModifySite(key, choice->newName, choice->newAddress)) return;
    if (m_siteModel) {
        m_siteModel->SetRowText(row, choice->newName);
        m_siteModel->SetRowAddress(row, choice->newAddress);
    }
    if (row < m_arrAddress.size()) {
        m_arrAddress[row] = choice->newAddress;
        SetLinkText(choice->newAddress);
    }
}

void CLinvexView::DeleteSite() {
    const std::optional<SiteChoice> choice = ChooseSelectedSite(
        *this, LoadResString(IDS_DELETE_SITE), 2, LoadResString(IDS_CHOOSE_SITE_TO_DELETE));
    if (!choice || !m_pStore) return;
    const int row = choice->row;
    const QString& oldName = choice->name;
    const QString& oldAddress = choice->address;
    const QString& channelId = choice->channelId;
    const QString& sectionId = choice->sectionId;

    if (!Catalogue(m_pStore).DeleteSite({oldName, oldAddress, channelId, sectionId})) return;

    // Every row of the deleted records goes, not only the selected one: copies of the
    // site in the same section (or, looked up without IDs, anywhere) are gone as well.
    const bool bySection = !channelId.isEmpty() && !sectionId.isEmpty();
    // Removing selected rows changes the selection; the link line keeps what it showed.
    const QString linkText = m_linkLine ? m_linkLine->text() : QString();
    const int rows = m_siteModel ? m_siteModel->Count() : 0;
    for (int i = rows - 1; i >= 0; --i) {
        const bool same = i == row || (m_siteModel->RowText(i) == oldName &&
                                       i < m_arrAddress.size() && m_arrAddress[i] == oldAddress &&
                                       (!bySection || (m_arrChannelID.value(i) == channelId &&
                                                       m_arrSectionID.value(i) == sectionId)));
        if (!same) continue;
        m_siteModel->RemoveRow(i);
        if (i < m_arrAddress.size()) m_arrAddress.removeAt(i);
        if (i < m_arrChannelID.size()) m_arrChannelID.removeAt(i);
        if (i < m_arrSectionID.size()) m_arrSectionID.removeAt(i);
    }
    if (m_linkLine) SetLinkText(linkText);
    if (m_list) m_list->viewport()->update();
}
