/*
 * Shows the groups of duplicate sites as a tree and merges the one the user picks a site from.
 * tidy::FindDuplicates reads the groups and category names and opens the dialog; Fill turns them
 * into rows that carry their group index and site id as item data. Merge reads these back from the
 * selected row, writes to the catalogue, and only then removes the group from the tree. m_list
 * keeps merged groups too, so the indexes stored in the remaining rows stay valid.
 */
#include "tidy/DuplicatesDlg.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include "platform/MessageBox.h"
#include "res/Resources.h"
#include "res/Strings.h"
#include "res/resource.h"
#include "store/AdoDatabase.h"

namespace {

// kGroupRole holds an index into m_list on headings and site rows; kSiteRole holds the site's id
// and is set on site rows only.
constexpr int kGroupRole = Qt::UserRole;
constexpr int kSiteRole = Qt::UserRole + 1;

}  // namespace

CDuplicatesDlg::CDuplicatesDlg(CAdoDatabase& store, QList<tidy::DuplicateGroup> groups,
                               tidy::CategoryNames names, QWidget* parent)
    : CDialog(IDD_DUPLICATES, parent),
      m_store(store),
      m_list(std::move(groups)),
      m_names(std::move(names)) {}

QWidget* CDuplicatesDlg::CreateControl(const DialogItem& item, QWidget* host) {
    if (item.id != IDC_DUPLICATES_GROUPS) return nullptr;
    auto* tree = new QTreeWidget(host);
    tree->setColumnCount(5);
    // The labels must follow the order of enum Column, since Fill sets texts by those numbers.
    tree->setHeaderLabels({LoadResString(IDS_COLUMN_SITE_NAME), LoadResString(IDS_COLUMN_CHANNEL),
                           LoadResString(IDS_COLUMN_SECTION), LoadResString(IDS_COLUMN_CLICKS),
                           LoadResString(IDS_COLUMN_ADDRESS)});
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setRootIsDecorated(true);
    tree->setUniformRowHeights(true);
    tree->header()->setStretchLastSection(true);
    return tree;
}

void CDuplicatesDlg::DoDataExchange() {
    m_text = Item<QLabel>(IDC_DUPLICATES_TEXT);
    m_groups = Item<QTreeWidget>(IDC_DUPLICATES_GROUPS);
    m_merge = Item<QPushButton>(IDC_DUPLICATES_MERGE);
    connect(m_groups, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    connect(m_groups, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        // A heading has no parent, so a double click on it merges nothing.
        if (item && item->parent()) Merge();
    });
}

bool CDuplicatesDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    setWindowIcon(LoadResIcon(IDR_MAINFRAME));
    Fill();
    UpdateButtons();
    return true;
}

void CDuplicatesDlg::Fill() {
    m_groups->clear();
    QList<QTreeWidgetItem*> tops;
    for (int g = 0; g < m_list.size(); ++g) {
        const tidy::DuplicateGroup& group = m_list[g];
        auto* top = new QTreeWidgetItem();
        // first() needs a group that is not empty; tidy::FindDuplicates passes on groups of two or
        // more.
        top->setText(kNameColumn, LoadResString(IDS_DUPLICATES_GROUP)
                                      .arg(group.sites.first().address)
                                      .arg(group.sites.size()));
        top->setText(kClicksColumn, QString::number(tidy::GroupClicks(group)));
        top->setData(kNameColumn, kGroupRole, g);
        // Without ItemIsSelectable a heading cannot be selected, so a selection names the site to
        // keep.
        top->setFlags(Qt::ItemIsEnabled);
        top->setFirstColumnSpanned(false);
        for (const tidy::Site& site : group.sites) {
            auto* child = new QTreeWidgetItem(top);
            child->setText(kNameColumn, site.name);
            child->setText(kChannelColumn, m_names.channels.value(TextToInt(site.channelId)));
            child->setText(kSectionColumn, m_names.sections.value(TextToInt(site.sectionId)));
            child->setText(kClicksColumn, QString::number(site.clicks));
            child->setText(kAddressColumn, site.address);
            child->setData(kNameColumn, kGroupRole, g);
            child->setData(kNameColumn, kSiteRole, site.id);
        }
        tops.append(top);
    }
    // The tree takes ownership of the items, added in one go after their children are in place.
    m_groups->addTopLevelItems(tops);
    m_groups->expandAll();
    const int width = m_groups->width();
    // At a width of 800 the columns get 280, 100, 100 and 80; the address, as the stretched last
    // section, takes the remaining 240 or so.
    m_groups->setColumnWidth(kNameColumn, width * 7 / 20);
    m_groups->setColumnWidth(kChannelColumn, width / 8);
    m_groups->setColumnWidth(kSectionColumn, width / 8);
    m_groups->setColumnWidth(kClicksColumn, width / 10);
    m_text->setText(LoadResString(IDS_DUPLICATES_FOUND).arg(m_groups->topLevelItemCount()));
}

QTreeWidgetItem* CDuplicatesDlg::ItemOfSite(qint64 id) const {
    for (int g = 0; g < m_groups->topLevelItemCount(); ++g) {
        QTreeWidgetItem* top = m_groups->topLevelItem(g);
        for (int s = 0; s < top->childCount(); ++s) {
            if (top->child(s)->data(kNameColumn, kSiteRole).toLongLong() == id) {
                return top->child(s);
            }
        }
    }
    return nullptr;
}

void CDuplicatesDlg::UpdateButtons() {
    const QList<QTreeWidgetItem*> selected = m_groups->selectedItems();
    m_merge->setEnabled(!selected.isEmpty() && selected.first()->parent());
}

bool CDuplicatesDlg::OnCommand(int id) {
    if (id == IDC_DUPLICATES_MERGE) {
        Merge();
        return true;
    }
    return CDialog::OnCommand(id);
}

void CDuplicatesDlg::Merge() {
    const QList<QTreeWidgetItem*> selected = m_groups->selectedItems();
    // A double click gets here without the button, so the button's condition is tested again.
    if (selected.isEmpty() || !selected.first()->parent()) return;
    QTreeWidgetItem* kept = selected.first();
    const int g = kept->data(kNameColumn, kGroupRole).toInt();
    const qint64 id = kept->data(kNameColumn, kSiteRole).toLongLong();
    const tidy::DuplicateGroup& group = m_list[g];
    if (!tidy::MergeDuplicates(m_store, group, id)) return;  // reported by the store
    // Copied now because deleting the parent below frees kept with it.
    const QString name = kept->text(kNameColumn);
    // The whole group goes, the kept site included: with one site left it is no duplicate any
    // more.
    delete kept->parent();
    m_text->setText(LoadResString(IDS_DUPLICATES_MERGED).arg(name).arg(tidy::GroupClicks(group)));
    UpdateButtons();
    if (m_onChanged) m_onChanged();
}

namespace tidy {

void FindDuplicates(QWidget* owner, CAdoDatabase* store, const std::function<void()>& onChanged) {
    if (!store) return;
    QList<DuplicateGroup> groups;
    CategoryNames names;
    // With two arguments this calls the overload that fills the groups, not this function. If
    // either read fails, no dialog opens.
    if (!FindDuplicates(*store, groups) || !ReadCategoryNames(*store, names)) return;
    if (groups.isEmpty()) {
        AfxMessageBox(owner, LoadResString(IDS_DUPLICATES_NONE),
                      LoadResString(IDS_DUPLICATES_TITLE), MB_OK);
        return;
    }
    CDuplicatesDlg dialog(*store, std::move(groups), std::move(names), owner);
    dialog.m_onChanged = onChanged;
    dialog.DoModal();
}

}  // namespace tidy
