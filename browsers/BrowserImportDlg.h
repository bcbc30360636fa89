#pragma once

#include <QString>
#include <vector>

#include "browsers/BrowserProfiles.h"
#include "platform/Dialog.h"

class QTreeWidget;

// Lists the browser profiles found, each with its browser, name, number of bookmarks and
// folder, the default ones first and checked; the user checks one or several. The caller
// fills m_entries before DoModal and reads m_chosen after IDOK. OK with nothing checked
// stays open. "选择文件夹" adds a profile from any folder: a profile folder or a browser's
// user-data folder, whose default profile is taken.
class CBrowserImportDlg : public CDialog {
    Q_OBJECT

public:
    struct Entry {
        browsers::BrowserProfile profile;
        int bookmarks = 0;
        QString error;  // why the profile cannot be read; such a profile cannot be chosen
    };

    explicit CBrowserImportDlg(QWidget* parent = nullptr);

    std::vector<Entry> m_entries;
    std::vector<browsers::BrowserProfile> m_chosen;
    // The folder chooser opens as soon as the dialog is up (no profile was found).
    bool m_bChooseFolderFirst = false;

    QTreeWidget* ProfileList() const { return m_listProfiles; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(int id) override;
    void DoDataExchange() override;
    QWidget* CreateControl(const DialogItem& item, QWidget* host) override;

private:
    // Adds the profile of a folder the user chose, checked; a folder that is no profile is
    // refused with a message.
    void ChooseFolder();
    void AddItem(const Entry& entry, bool checked);

    QTreeWidget* m_listProfiles = nullptr;
};
