#pragma once

#include <QStringList>
#include <optional>

#include "platform/ResizableLayout.h"
#include "store/Query.h"

class CAdoDatabase;
class CCategoryTreeDlg;
class CLinkLine;
class CPaneSplitter;
class CSiteListModel;
class CSiteSearchDlg;
class CTabCtrl;
class QListView;

// The main form: the tab control with the category tree page and the search page on the
// left, the site list with the link line on the right, the splitter bar between them.
class CLinvexView : public CResizableFormView {
    Q_OBJECT

public:
    explicit CLinvexView(QWidget* parent = nullptr);
    ~CLinvexView() override;

    void OnInitialUpdate() override;
    void LayoutPages();
    void InvalidatePages();
    void OnTabSelChanging();
    void OnTabSelChange();
    void OnSplitterMoved(int delta);
    // Reads the catalogue again and shows it (after a restore, an import, a change made by
    // another program, or on the user's asking): the tree is read afresh, the channel or
    // section that was selected is selected again while the catalogue still holds its ID,
    // and the list is filled again with what it showed: that section's sites, or the last
    // search's. Otherwise the list shows the first section, as after the start. The tab stays.
    void ReloadCatalogue();
    // Narrows the splitter's drag range so that both panes keep some width.
    void KeepDragRangeInside();

    // The site list.
    void FillSiteList(const Query& query);
    // Appends one row; the IDs keep the row tied to its own section.
    void AppendSiteRow(const QString& name, const QString& address, const QString& channelId,
                       const QString& sectionId);
    void SetLinkText(const QString& address);
    void OnSiteItemChanged();
    void OnSiteDblClk();
    // The selected row with the lowest index, or -1.
    int FirstSelectedRow() const;

    // Site operations. Adding files a site under the section the tree page chose.
    void AddSite(int channelId, int sectionId);
    void ModifySite();
    void DeleteSite();

    CAdoDatabase* m_pStore = nullptr;
    CSiteListModel* m_siteModel = nullptr;  // the rows of the list, each with the site icon
    QStringList m_arrAddress;
    QStringList m_arrChannelID;
    QStringList m_arrSectionID;
    CTabCtrl* m_tab = nullptr;
    CLinkLine* m_linkLine = nullptr;
    QWidget* m_placeholder = nullptr;
    QListView* m_list = nullptr;
    CPaneSplitter* m_splitter = nullptr;
    bool m_bInitializing = true;
    CCategoryTreeDlg* m_treePage = nullptr;
    CSiteSearchDlg* m_searchPage = nullptr;
    // What the list shows: the search whose result it is, or else the section of these IDs
    // (0: none).
    std::optional<Query> m_shownSearch;
    int m_shownChannelId = 0;
    int m_shownSectionId = 0;

    // The form's designed size: the frame fits itself to it before it is shown.
    QSize sizeHint() const override;

protected:
    QWidget* CreateControl(const DialogItem& item, QWidget* host) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QListView* CreateSiteList(QWidget* host);
    void ShowSection(int channelId, int sectionId);
    void ShowSearch(const Query& query);
};
