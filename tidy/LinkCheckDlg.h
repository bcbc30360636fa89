#pragma once

#include <QList>
#include <chrono>
#include <functional>

#include "linkcheck/LinkChecker.h"
#include "platform/Dialog.h"
#include "tidy/LinkCheckSession.h"
#include "tidy/TidySites.h"

class CAdoDatabase;
class SiteIcons;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;

// The link check's results: a row per site with its name, address and status, filled in as
// the answers come, a progress bar and a cancel button while it runs. Afterwards the moved
// sites can be given their new addresses, and the sites the user ticks deleted after one
// question, each in one transaction. The sites the server calls gone come ticked, the broken
// and unreachable ones unticked; a check where no host answered at all offers none.
class CLinkCheckDlg : public CDialog {
    Q_OBJECT

public:
    enum Column { kNameColumn, kAddressColumn, kStatusColumn };

    CLinkCheckDlg(CAdoDatabase& store, QList<tidy::Site> sites, QWidget* parent = nullptr,
                  std::chrono::milliseconds timePerSite = LinkChecker::kTimePerSite,
                  SiteIcons* icons = nullptr);

    // Runs after every change the dialog wrote to the catalogue (the window reads it again).
    std::function<void()> m_onChanged;

    tidy::LinkCheckSession& Session() { return m_session; }
    QTableWidget* Results() const { return m_results; }
    // The row of the site with this record identity; -1 when it has none (deleted).
    int RowOfSite(qint64 id) const;

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id) override;
    void OnCancel() override;
    void DoDataExchange() override;
    QWidget* CreateControl(const DialogItem& item, QWidget* host) override;

private:
    void FillRows();
    void OnSiteChecked(int index);
    void OnFinished(bool cancelled);
    void WithdrawOffers();  // no site can be ticked any more
    void UpdateMoved();
    void DeleteTicked();
    void UpdateButtons();
    QList<int> TickedRows() const;
    QList<int> MovedRows() const;
    int SiteIndex(int row) const;

    CAdoDatabase& m_store;
    tidy::LinkCheckSession m_session;
    QList<tidy::Site> m_sites;
    QVector<bool> m_updated;  // a moved site that has its new address
    QLabel* m_text = nullptr;
    QProgressBar* m_progress = nullptr;
    QTableWidget* m_results = nullptr;
    QPushButton* m_stop = nullptr;
    QPushButton* m_update = nullptr;
    QPushButton* m_delete = nullptr;
};

namespace tidy {

// "检查链接": checks the sites of the scope in the results dialog; a scope without sites is
// refused with a message. onChanged runs after each change written.
void CheckLinks(QWidget* owner, CAdoDatabase* store, const SiteScope& scope,
                const std::function<void()>& onChanged);

}  // namespace tidy
