#pragma once

#include "platform/ResizableLayout.h"

class CAdoDatabase;
class CCategoryTreeCtrl;
#include <QMimeData>
class QTreeWidgetItem;

// The category tree page, first tab of the form. Also home of the channel, section and
// add-site operations, which act on the tree's selected item.
class CCategoryTreeDlg : public CResizableDialog {
    Q_OBJECT

public:
    explicit CCategoryTreeDlg(QWidget* parent = nullptr);
    ~CCategoryTreeDlg() override;

    void LoadTree();

    void AddChannel();
    void ModifyChannel();
    void DeleteChannel();
    void AddSection();
    void ModifySection();
    void DeleteSection();
    // The selected channel (or the channel of the selected section) with its sections and
    // sites, or the selected section with its sites, after asking; in one transaction.
    void DeleteChannelWithContents();
    void DeleteSectionWithContents();
    // The add-site command: refused without a selected section, otherwise handed to whoever
    // files sites (addSiteRequested).
    void AddSite();
    // The keys F2 and Delete on the tree: the modify or delete of the selected item's kind.
    void ModifySelected();
    void DeleteSelected();
    // The frame's modify-site and delete-site commands, passed on to the view.
    void ModifySite();
    void DeleteSite();

    // Command dispatch of the context menu (32861-32869); true when handled.
    bool OnCommand(int id) override;
    void OnSelchangedTree(QTreeWidgetItem* item);

    CAdoDatabase* m_pStore = nullptr;
    CCategoryTreeCtrl* m_tree = nullptr;

signals:
    // A section is the one to show: the selected one, or the first one after a load.
    void sectionChosen(int channelId, int sectionId);
    // A site is to be added to the selected section.
    void addSiteRequested(int channelId, int sectionId);
    void modifySiteRequested();
    void deleteSiteRequested();
    // Sites or a link were dropped on a section.
    void droppedOnSection(int channelId, int sectionId, const QMimeData* mime);
    // A rename, delete or add found its record, or the channel it was to go under, gone or
    // changed by another program: the tree and the list are to be read again.
    void catalogueStale();
    // A channel or section went with everything under it: the tree, the list and the
    // quick find's index are to be read again.
    void contentsDeleted();

protected:
    bool OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    QWidget* CreateControl(const DialogItem& item, QWidget* host) override;
};
