/*
 * Lists browser profiles with their bookmark counts, takes in further ones from folders the user
 * picks, and on OK leaves the checked ones in m_chosen. Row n of the list stands for m_entries[n]:
 * filling, adding and reading the checks all rely on it, so the two must grow together and the
 * list must not be sorted. A profile that could not be read keeps its row but cannot be checked.
 * The dialog only chooses and does not write to the catalogue.
 */
#include "browsers/BrowserImportDlg.h"

#include <QDir>
#include <QHeaderView>
#include <QTimer>
#include <QTreeWidget>

#include "browsers/BrowserImport.h"
#include "browsers/ProfileReader.h"
#include "platform/FolderBrowser.h"
#include "platform/MessageBox.h"
#include "res/Strings.h"
#include "res/resource.h"

namespace {

// The order is that of the header labels in CreateControl, and the loops over columns count on
// FolderColumn being last.
enum Column { BrowserColumn, ProfileColumn, BookmarksColumn, FolderColumn };

}  // namespace

CBrowserImportDlg::CBrowserImportDlg(QWidget* parent) : CDialog(IDD_BROWSER_IMPORT, parent) {}

QWidget* CBrowserImportDlg::CreateControl(const DialogItem& item, QWidget* host) {
    if (item.id != IDC_BROWSER_PROFILES) return CDialog::CreateControl(item, host);
    auto* list = new QTreeWidget(host);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHeaderLabels(
        {LoadResString(IDS_BROWSER_COLUMN_BROWSER), LoadResString(IDS_BROWSER_COLUMN_PROFILE),
         LoadResString(IDS_BROWSER_COLUMN_BOOKMARKS), LoadResString(IDS_BROWSER_COLUMN_FOLDER)});
    list->header()->setStretchLastSection(true);
    return list;
}

void CBrowserImportDlg::DoDataExchange() {
    m_listProfiles = Item<QTreeWidget>(IDC_BROWSER_PROFILES);
}

void CBrowserImportDlg::AddItem(const Entry& entry, bool checked) {
    // Giving the list as parent appends the item as its last row, which keeps rows and entries in
    // step.
    auto* item = new QTreeWidgetItem(m_listProfiles);
    const browsers::BrowserProfile& profile = entry.profile;
    item->setText(BrowserColumn, browsers::BrowserDisplayName(profile.browser));
    item->setText(ProfileColumn, profile.isDefault
                                     ? LoadResString(IDS_BROWSER_DEFAULT_PROFILE).arg(profile.name)
                                     : profile.name);
    // A readable profile without bookmarks shows 0, which sets it apart from one that could not be
    // read.
    item->setText(BookmarksColumn, entry.error.isEmpty()
                                       ? QString::number(entry.bookmarks)
                                       : LoadResString(IDS_BROWSER_UNREADABLE_COUNT));
    item->setTextAlignment(BookmarksColumn, Qt::AlignRight | Qt::AlignVCenter);
    item->setText(FolderColumn, QDir::toNativeSeparators(profile.path));
    item->setToolTip(FolderColumn, item->text(FolderColumn));
    // The checkable flag is set for readable profiles only, and ChooseFolder and OnOK go by it.
    if (entry.error.isEmpty()) {
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(BrowserColumn, checked ? Qt::Checked : Qt::Unchecked);
    } else {
        item->setFlags(Qt::ItemIsSelectable);
        // The folder column is left out, as its tooltip already holds the whole path.
        for (int column = BrowserColumn; column <= BookmarksColumn; ++column)
            item->setToolTip(column, entry.error);
    }
}

bool CBrowserImportDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_listProfiles->clear();
    for (const Entry& entry : m_entries) AddItem(entry, entry.profile.isDefault);
    // The folder column is not sized to its contents: as the last section it stretches over the
    // width that is left.
    for (int column = BrowserColumn; column < FolderColumn; ++column)
        m_listProfiles->resizeColumnToContents(column);
    if (m_listProfiles->topLevelItemCount() > 0)
        m_listProfiles->setCurrentItem(m_listProfiles->topLevelItem(0));
    m_listProfiles->setFocus();
    // The zero timer lets initialisation return to the event loop before the folder chooser opens.
    if (m_bChooseFolderFirst) QTimer::singleShot(0, this, &CBrowserImportDlg::ChooseFolder);
    return false;
}

bool CBrowserImportDlg::OnCommand(int id) {
    if (id != IDC_BROWSER_CHOOSE_FOLDER) return CDialog::OnCommand(id);
    ChooseFolder();
    return true;
}

void CBrowserImportDlg::ChooseFolder() {
    BrowseInfo info;
    info.owner = this;
    info.title = LoadResString(IDS_BROWSER_CHOOSE_FOLDER);
    info.flags = BIF_RETURNONLYFSDIRS;
    info.root = QDir::homePath();
    const std::optional<QString> folder = BrowseForFolder(info);
    if (!folder) return;
    const browsers::ProfileChoice chosen = browsers::ProfileInAnyFolder(*folder);
    if (!chosen) {
        AfxMessageBox(this, chosen.Text(), windowTitle(), MB_OK);
        return;
    }
    Entry entry;
    entry.profile = chosen.Value();
    // A profile the list has already is checked there.
    for (size_t row = 0; row < m_entries.size(); ++row) {
        // Only the path is compared, not the browser: ProfileInAnyFolder tries just Firefox and
        // Chromium, while the listed entry may name another browser. The listed entry is kept as
        // it is.
        if (m_entries[row].profile.path != entry.profile.path) continue;
        QTreeWidgetItem* item = m_listProfiles->topLevelItem(int(row));
        // A listed profile that could not be read is only made the current row and gets no check.
        if (item->flags() & Qt::ItemIsUserCheckable)
            item->setCheckState(BrowserColumn, Qt::Checked);
        m_listProfiles->setCurrentItem(item);
        return;
    }
    bookmarks::BookmarkTree tree;
    // The tree serves only for the count and is then dropped, so icons are skipped. A failed read
    // does not end the method: the profile is still listed, with the reason as its error.
    if (const browsers::ProfileResult read = browsers::ReadProfile(
            entry.profile.browser, entry.profile.path, tree, browsers::Icons::Skip))
        entry.bookmarks = browsers::CountLinks(tree.root);
    else
        entry.error = read.Text();
    // Entry and row are added together, so the new row is the last index: with three entries, row
    // 2.
    m_entries.push_back(entry);
    AddItem(entry, true);
    m_listProfiles->setCurrentItem(m_listProfiles->topLevelItem(int(m_entries.size()) - 1));
}

void CBrowserImportDlg::OnOK() {
    // Cleared first, so that profiles from an earlier OK are not handed over again.
    m_chosen.clear();
    for (int row = 0; row < m_listProfiles->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = m_listProfiles->topLevelItem(row);
        // With rows 0 and 2 checked and row 1 unreadable, the profiles of entries 0 and 2 are
        // taken, in that order.
        if ((item->flags() & Qt::ItemIsUserCheckable) &&
            item->checkState(BrowserColumn) == Qt::Checked)
            m_chosen.push_back(m_entries[size_t(row)].profile);
    }
    // With nothing checked the dialog stays open and the focus goes back to the list.
    if (m_chosen.empty()) {
        m_listProfiles->setFocus();
        return;
    }
    CDialog::OnOK();
}
