#pragma once

#include <QList>
#include <functional>

#include "platform/Dialog.h"
#include "tidy/Duplicates.h"
#include "tidy/TidySites.h"

class CAdoDatabase;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The groups of sites that share an address, each site with its channel, section and clicks.
// The user selects the site of a group to keep and merges: it gets the clicks of the group
// added up, the others are deleted, in one transaction.
class CDuplicatesDlg : public CDialog {
    Q_OBJECT

public:
    enum Column { kNameColumn, kChannelColumn, kSectionColumn, kClicksColumn, kAddressColumn };

    CDuplicatesDlg(CAdoDatabase& store, QList<tidy::DuplicateGroup> groups,
                   tidy::CategoryNames names, QWidget* parent = nullptr);

    // Runs after every merge written to the catalogue (the window reads it again).
    std::function<void()> m_onChanged;

    QTreeWidget* Groups() const { return m_groups; }
    // The tree's item of the site with this record identity; null when it has none.
    QTreeWidgetItem* ItemOfSite(qint64 id) const;

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id) override;
    void DoDataExchange() override;
    QWidget* CreateControl(const DialogItem& item, QWidget* host) override;

private:
    void Fill();
    void Merge();
    void UpdateButtons();

    CAdoDatabase& m_store;
    QList<tidy::DuplicateGroup> m_list;
    tidy::CategoryNames m_names;
    QLabel* m_text = nullptr;
    QTreeWidget* m_groups = nullptr;
    QPushButton* m_merge = nullptr;
};

namespace tidy {

// "查找重复网站": the dialog over every group of the catalogue; a catalogue without duplicates
// gets a message instead. onChanged runs after each merge.
void FindDuplicates(QWidget* owner, CAdoDatabase* store, const std::function<void()>& onChanged);

}  // namespace tidy
