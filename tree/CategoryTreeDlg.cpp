/*
 * Builds the tree of channels and sections from the store and turns what the user does in it into
 * signals that carry record IDs. LoadTree needs m_pStore to be set and the control to have been
 * made by CreateControl; it reads the records, then adds them to the control in one go. A
 * selection, a drop or the add-site command ends in a signal with the IDs of the channel and the
 * section. OnCommand sends the menu's commands to the operations, which act on the selected item
 * and take an item without a parent for a channel.
 */
#include "tree/CategoryTreeDlg.h"

#include <QHeaderView>
#include <QScopeGuard>
#include <QWidget>

#include "platform/MessageBox.h"
#include "res/Strings.h"
#include "res/resource.h"
#include "store/Catalogue.h"
#include "tree/CategoryTreeCtrl.h"

CCategoryTreeDlg::CCategoryTreeDlg(QWidget* parent) : CResizableDialog(IDD_CATEGORY_TREE, parent) {}

CCategoryTreeDlg::~CCategoryTreeDlg() = default;

// Makes the one control this page supplies itself and returns null for any other dialog item.
// m_tree stays null until this has run, which is why LoadTree and AddSite test it.
QWidget* CCategoryTreeDlg::CreateControl(const DialogItem& item, QWidget* host) {
    if (item.id != IDC_CATEGORY_TREE) return nullptr;
    m_tree = new CCategoryTreeCtrl(host);
    // The signal carries no item, so the handler asks the tree for the selected one, which is null
    // once the selection is cleared.
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this,
            [this] { OnSelchangedTree(m_tree->GetSelectedItem()); });
    // The tree takes drops on sections only, so the section's parent is its channel and both IDs
    // can be read here.
    connect(m_tree, &CCategoryTreeCtrl::droppedOnSection, this,
            [this](QTreeWidgetItem* section, const QMimeData* mime) {
                emit droppedOnSection(
                    CCategoryTreeCtrl::GetItemData(CCategoryTreeCtrl::GetParentItem(section)),
                    CCategoryTreeCtrl::GetItemData(section), mime);
            });
    return m_tree;
}

bool CCategoryTreeDlg::OnInitDialog() {
    CResizableDialog::OnInitDialog();
    // The anchor needs the control, so CreateControl must have set m_tree by now.
    AddAnchor(m_tree, TOP_LEFT, BOTTOM_RIGHT);
    return true;
}

void CCategoryTreeDlg::LoadTree() {
    if (!m_pStore || !m_tree) return;
    // The column, sized to its contents, is measured once, when every item is in: not for
    // each change on the way.
    QHeaderView* header = m_tree->header();
    header->setSectionResizeMode(0, QHeaderView::Interactive);
    // The guard restores the mode on every way out, the early return for an empty catalogue
    // included, and only after the items are in and expanded.
    const auto sized =
        qScopeGuard([header] { header->setSectionResizeMode(0, QHeaderView::ResizeToContents); });
    const Catalogue catalogue(m_pStore);
    QList<Catalogue::Category> channelRecords;
    // A failure has been reported by the store; the records read before it are shown.
    catalogue.ReadChannels(channelRecords);
    // The items are made first and join the tree in one change: item by item, the view
    // would take in every insertion and every value set on an item.
    QList<QTreeWidgetItem*> channels;
    channels.reserve(channelRecords.size());
    for (const Catalogue::Category& record : std::as_const(channelRecords)) {
        QTreeWidgetItem* channel = m_tree->NewItem(record.name, record.id);
        QList<Catalogue::Category> sectionRecords;
        // One read for each channel: a catalogue of 10 channels takes 11 reads, the channels' own
        // included.
        catalogue.ReadSections(record.id, sectionRecords);
        QList<QTreeWidgetItem*> sections;
        sections.reserve(sectionRecords.size());
        for (const Catalogue::Category& section : std::as_const(sectionRecords))
            sections.append(m_tree->NewItem(section.name, section.id));
        channel->addChildren(sections);
        channels.append(channel);
    }
    m_tree->addTopLevelItems(channels);
    // Expanding a channel without sections would open nothing now, yet show its first
    // section added later expanded: such a channel stays collapsed, like one added later.
    QList<QTreeWidgetItem*> withSections;
    for (QTreeWidgetItem* channel : std::as_const(channels))
        if (channel->childCount() > 0) withSections.append(channel);
    m_tree->ExpandItems(withSections);
    QTreeWidgetItem* first = m_tree->topLevelItem(0);
    if (!first) return;
    m_tree->scrollToItem(first);
    // The first channel's first section is announced without being selected. When that channel has
    // no section, nothing is emitted.
    if (QTreeWidgetItem* section = first->child(0))
        emit sectionChosen(CCategoryTreeCtrl::GetItemData(first),
                           CCategoryTreeCtrl::GetItemData(section));
}

// A selected channel emits nothing, so the section chosen last stays the one to show.
void CCategoryTreeDlg::OnSelchangedTree(QTreeWidgetItem* item) {
    QTreeWidgetItem* channel = CCategoryTreeCtrl::GetParentItem(item);
    if (!item || !channel) return;
    emit sectionChosen(CCategoryTreeCtrl::GetItemData(channel),
                       CCategoryTreeCtrl::GetItemData(item));
}

bool CCategoryTreeDlg::OnCommand(int id) {
    bool handled = true;
    // A widget that holds the mouse grab receives all mouse events, so it is released before an
    // operation opens its dialog or message box.
    if (id >= ID_TREE_ADD_SECTION && id <= ID_TREE_DELETE_SECTION_WITH_CONTENTS)
        if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    switch (id) {
        case ID_TREE_ADD_SECTION:
            AddSection();
            break;
        case ID_TREE_MODIFY_CHANNEL:
            ModifyChannel();
            break;
        case ID_TREE_DELETE_CHANNEL:
            DeleteChannel();
            break;
        case ID_TREE_ADD_CHANNEL:
            AddChannel();
            break;
        case ID_TREE_ADD_SITE:
            AddSite();
            break;
        case ID_TREE_MODIFY_SECTION:
            ModifySection();
            break;
        case ID_TREE_DELETE_SECTION:
            DeleteSection();
            break;
        case ID_TREE_DELETE_CHANNEL_WITH_CONTENTS:
            DeleteChannelWithContents();
            break;
        case ID_TREE_DELETE_SECTION_WITH_CONTENTS:
            DeleteSectionWithContents();
            break;
        default:
            handled = false;
            break;
    }
    // The base class stands first in the expression so that it gets the command even when it was
    // handled here; the other way round, || would skip it.
    return CResizableDialog::OnCommand(id) || handled;
}

// Refuses with a message of its own for each case, no selection and a selected channel, and leaves
// the adding itself to the listener of addSiteRequested.
void CCategoryTreeDlg::AddSite() {
    const QString title = LoadResString(IDS_ADD_SITE);
    QTreeWidgetItem* item = m_tree ? m_tree->GetSelectedItem() : nullptr;
    if (!item) {
        AfxMessageBox(this, LoadResString(IDS_CHOOSE_SECTION_OF_SITE), title, MB_OK);
        return;
    }
    QTreeWidgetItem* parent = CCategoryTreeCtrl::GetParentItem(item);
    if (!parent) {
        AfxMessageBox(this, LoadResString(IDS_CHANNEL_NOT_SECTION_OF_SITE), title, MB_OK);
        return;
    }
    emit addSiteRequested(CCategoryTreeCtrl::GetItemData(parent),
                          CCategoryTreeCtrl::GetItemData(item));
}

// Having a parent is what tells a section from a channel; the operation chosen reads the selection
// again by itself.
void CCategoryTreeDlg::ModifySelected() {
    QTreeWidgetItem* item = m_tree ? m_tree->GetSelectedItem() : nullptr;
    if (CCategoryTreeCtrl::GetParentItem(item))
        ModifySection();
    else
        ModifyChannel();
}

void CCategoryTreeDlg::DeleteSelected() {
    QTreeWidgetItem* item = m_tree ? m_tree->GetSelectedItem() : nullptr;
    if (CCategoryTreeCtrl::GetParentItem(item))
        DeleteSection();
    else
        DeleteChannel();
}

void CCategoryTreeDlg::ModifySite() { emit modifySiteRequested(); }

void CCategoryTreeDlg::DeleteSite() { emit deleteSiteRequested(); }
