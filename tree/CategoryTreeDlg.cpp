#include "tree/CategoryTreeDlg.h"

#include <QWidget>

#include "platform/MessageBox.h"
#include "res/resource.h"
#include "store/AdoDatabase.h"
#include "store/Query.h"
#include "tree/CategoryTreeCtrl.h"

namespace {

// A flat ID, name, ID, name ... result as two lists; a value left over is dropped.
void SplitPairs(const QStringList& values, QStringList& ids, QStringList& names) {
    ids.clear();
    names.clear();
    for (qsizetype i = 0; i + 1 < values.size(); i += 2) {
        ids.append(values.at(i));
        names.append(values.at(i + 1));
    }
}

}  // namespace

CCategoryTreeDlg::CCategoryTreeDlg(QWidget* parent) : CResizableDialog(IDD_CATEGORY_TREE, parent) {}

CCategoryTreeDlg::~CCategoryTreeDlg() = default;

QWidget* CCategoryTreeDlg::CreateControl(const DialogItem& item, QWidget* host) {
    if (item.id != IDC_CATEGORY_TREE) return nullptr;
    m_tree = new CCategoryTreeCtrl(host);
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this,
            [this] { OnSelchangedTree(m_tree->GetSelectedItem()); });
    return m_tree;
}

bool CCategoryTreeDlg::OnInitDialog() {
    CResizableDialog::OnInitDialog();
    AddAnchor(m_tree, TOP_LEFT, BOTTOM_RIGHT);
    return true;
}

void CCategoryTreeDlg::LoadChannels(QStringList& ids, QStringList& names) {
    QStringList values;
    m_pStore->GetRecords(Query("一级类"), {QStringLiteral("ID"), QStringLiteral("类名")}, values);
    SplitPairs(values, ids, names);
}

void CCategoryTreeDlg::LoadSections(const QString& channelId, QStringList& ids,
                                    QStringList& names) {
    QStringList values;
    m_pStore->GetRecords(Query("二级类", "\"一级ID\" = ?", "", {channelId}),
                         {QStringLiteral("ID"), QStringLiteral("类名")}, values);
    SplitPairs(values, ids, names);
}

void CCategoryTreeDlg::LoadTree() {
    if (!m_pStore || !m_tree) return;
    QStringList channelIds, channelNames;
    LoadChannels(channelIds, channelNames);
    // The items are made first and join the tree in one change: item by item, the view
    // would take in every insertion and every value set on an item.
    QList<QTreeWidgetItem*> channels;
    channels.reserve(channelIds.size());
    for (qsizetype c = 0; c < channelIds.size(); ++c) {
        QTreeWidgetItem* channel = m_tree->NewItem(channelNames.at(c), TextToInt(channelIds.at(c)));
        QStringList sectionIds, sectionNames;
        LoadSections(channelIds.at(c), sectionIds, sectionNames);
        QList<QTreeWidgetItem*> sections;
        sections.reserve(sectionIds.size());
        for (qsizetype s = 0; s < sectionIds.size(); ++s)
            sections.append(m_tree->NewItem(sectionNames.at(s), TextToInt(sectionIds.at(s))));
        channel->addChildren(sections);
        channels.append(channel);
    }
    m_tree->addTopLevelItems(channels);
    for (QTreeWidgetItem* channel : std::as_const(channels)) channel->setExpanded(true);
    QTreeWidgetItem* first = m_tree->topLevelItem(0);
    if (!first) return;
    m_tree->scrollToItem(first);
    if (QTreeWidgetItem* section = first->child(0))
        emit sectionChosen(CCategoryTreeCtrl::GetItemData(first),
                           CCategoryTreeCtrl::GetItemData(section));
}

void CCategoryTreeDlg::OnSelchangedTree(QTreeWidgetItem* item) {
    QTreeWidgetItem* channel = CCategoryTreeCtrl::GetParentItem(item);
    if (!item || !channel) return;
    emit sectionChosen(CCategoryTreeCtrl::GetItemData(channel),
                       CCategoryTreeCtrl::GetItemData(item));
}

bool CCategoryTreeDlg::OnCommand(int id) {
    bool handled = true;
    if (id >= ID_TREE_ADD_SECTION && id <= ID_TREE_DELETE_SECTION)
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
        default:
            handled = false;
            break;
    }
    return CResizableDialog::OnCommand(id) || handled;
}

void CCategoryTreeDlg::AddSite() {
    const QString title = QStringLiteral("添加网站");
    QTreeWidgetItem* item = m_tree ? m_tree->GetSelectedItem() : nullptr;
    if (!item) {
        AfxMessageBox(this, QStringLiteral("请先选择一个的栏目!"), title, MB_OK);
        return;
    }
    QTreeWidgetItem* parent = CCategoryTreeCtrl::GetParentItem(item);
    if (!parent) {
        AfxMessageBox(this, QStringLiteral("您选择的是频道,请选择一个网站所属的栏目!"), title,
                      MB_OK);
        return;
    }
    emit addSiteRequested(CCategoryTreeCtrl::GetItemIdText(parent),
                          CCategoryTreeCtrl::GetItemIdText(item));
}

void CCategoryTreeDlg::ModifySite() { emit modifySiteRequested(); }

void CCategoryTreeDlg::DeleteSite() { emit deleteSiteRequested(); }

Query SectionSitesQuery(int channelId, int sectionId) {
    return Query("网址大全", "\"一级ID\" = ? AND \"二级ID\" = ?", "\"点击率\" DESC",
                 {QString::number(channelId), QString::number(sectionId)});
}
