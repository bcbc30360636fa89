#include "tree/CategoryTreeDlg.h"

#include "res/resource.h"
#include "store/Query.h"
#include "tree/CategoryTreeCtrl.h"

CCategoryTreeDlg::CCategoryTreeDlg(QWidget* parent) : CResizableDialog(IDD_CATEGORY_TREE, parent) {}

CCategoryTreeDlg::~CCategoryTreeDlg() = default;

QWidget* CCategoryTreeDlg::CreateControl(const DialogItem& item, QWidget* host) {
    if (item.id != IDC_CATEGORY_TREE) return nullptr;
    m_tree = new CCategoryTreeCtrl(host);
    return m_tree;
}

bool CCategoryTreeDlg::OnInitDialog() { return CResizableDialog::OnInitDialog(); }

void CCategoryTreeDlg::LoadTree() {}
void CCategoryTreeDlg::LoadChannels(QList<int>&, QStringList&) {}
void CCategoryTreeDlg::LoadSections(const QString&, QList<int>&, QStringList&) {}
void CCategoryTreeDlg::OnSelchangedTree(QTreeWidgetItem*) {}
bool CCategoryTreeDlg::OnCommand(int id) { return CResizableDialog::OnCommand(id); }
void CCategoryTreeDlg::ModifySite() {}
void CCategoryTreeDlg::DeleteSite() {}

Query SectionSitesQuery(int channelId, int sectionId) {
    return Query("网址大全", "\"一级ID\" = ? AND \"二级ID\" = ?", "\"点击率\" DESC",
                 {QString::number(channelId), QString::number(sectionId)});
}
