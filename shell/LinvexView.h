#pragma once

#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "platform/LinkMime.h"
#include "platform/ResizableLayout.h"
#include "store/Catalogue.h"
#include "store/Query.h"

class CAdoDatabase;
class QuickFindCatalogue;
class CCategoryTreeDlg;
class CLinkLine;
class CPaneSplitter;
class SiteListModel;
class CSiteSearchDlg;
class CTabCtrl;
class QKeyEvent;
class QTreeWidgetItem;
class QListView;
#include <QMimeData>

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
    // A change found its record, or the section it was filed under, gone or changed by
    // another program: the catalogue is read again and the window says so.
    void ReadStaleCatalogue();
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
    // Every selected row, in row order.
    QList<int> SelectedRows() const;

    // The list's everyday use. The menu of a right click at a viewport point: on a site (selected
    // first when it was not) open, copy, modify, delete; on empty space add and the order.
    void OnSiteContextMenu(const QPoint& point);
    // Opens every selected site, each counted; more than ten only after asking.
    void OpenSelectedSites();
    // The selected sites' addresses to the clipboard: one a line, and as a URI list.
    void CopySelectedAddresses();
    // The order of a section's sites: most clicked first (the designed order) or by name.
    // Search results keep theirs.
    enum class SiteOrder { Clicks, Name };
    void SetSiteOrder(SiteOrder order);
    SiteOrder GetSiteOrder() const { return m_siteOrder; }
    // A drop on a section of the tree (channelId, sectionId) or, with both 0, on the list.
    void OnDrop(int channelId, int sectionId, const QMimeData* mime);

    // What the list keeps beside row `row`, whether it shows a query's rows or found ones.
    QString RowAddress(int row) const;
    QString RowChannelId(int row) const;
    QString RowSectionId(int row) const;
    bool HasRowAddress(int row) const;

    // Quick find: the list shows every site that matches the text, most-clicked first, from
    // the index of the whole catalogue; an empty text shows again what the list showed
    // before the find. Any other fill of the list ends the find (quickFindEnded).
    void QuickFind(const QString& text);
    bool IsQuickFinding() const { return m_bQuickFinding; }
    // From the field: the focus goes to the first found site, selected; nothing without one.
    void FocusFirstResult();
    // Where a site lives, as "频道名 / 栏目名" by the tree's names; empty when the tree holds
    // neither.
    QString PlaceOf(const QString& channelId, const QString& sectionId) const;
    QString RowPlace(int row) const { return PlaceOf(RowChannelId(row), RowSectionId(row)); }
    // What the status bar shows of a row: its address, during a find with where it lives.
    QString SiteStatusText(int row) const;
    // The index; null before the initial update.
    QuickFindCatalogue* FindIndex() const { return m_quickFind.get(); }

    // Site operations. Adding files a site under the section the tree page chose.
    void AddSite(int channelId, int sectionId);
    // Files the listed rows under another section in one transaction, then refills the list.
    void MoveSites(const QList<int>& rows, int channelId, int sectionId);
    void ModifySite();
    // With several sites selected, all of them after one question.
    void DeleteSite();

    CAdoDatabase* m_pStore = nullptr;
    SiteListModel* m_siteModel = nullptr;  // the rows of the list, each with the site icon
    QStringList m_arrAddress;
    QStringList m_arrChannelID;
    QStringList m_arrSectionID;
    CTabCtrl* m_tab = nullptr;
    CLinkLine* m_linkLine = nullptr;
    QString m_strLinkTemplate;  // the link line's text in the form's template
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
    SiteOrder m_siteOrder = SiteOrder::Clicks;
    // A link dropped in, waiting for the add-site dialog it fills.
    std::optional<DroppedLink> m_pendingLink;

    std::unique_ptr<QuickFindCatalogue> m_quickFind;
    // While finding: the index slot of every row.
    std::vector<quint32> m_foundRows;
    // Of every found row, whether another section has a found site of its name (made when
    // first asked, per find).
    mutable std::vector<bool> m_sharedNames;
    bool m_bQuickFinding = false;
    QString m_strQuickFind;

    // The form's designed size: the frame fits itself to it before it is shown.
    QSize sizeHint() const override;

signals:
    // The address of the site under the pointer (during a find, with where it lives; the
    // selected one's too); empty once it is over none.
    void siteHovered(const QString& address);
    // The catalogue was read again after a change found it changed by another program.
    void staleCatalogueRead();

protected:
    QWidget* CreateControl(const DialogItem& item, QWidget* host) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public:
    // What a drag of these rows carries (the list's own drag builds the same).
    QMimeData* DragMimeData(const QList<int>& rows) const;

signals:
    // The index is read; the find works from now on.
    void quickFindReady();
    // The list shows something else than found sites (a section, a search).
    void quickFindEnded();
    // During a find, the list hands the keyboard back to the field: Up from the top line,
    // Esc, or a typed character (typed) that goes on with the find text.
    void quickFindFieldWanted(const QString& typed);
    // A passing note for the status bar.
    void statusNote(const QString& text);

private:
    QListView* CreateSiteList(QWidget* host);
    void FillSiteList(const Query& query, SiteOrder order);
    void StartQuickFindIndex();
    void ReloadQuickFindIndex();
    void EndQuickFind();
    void LeaveQuickFind();
    bool OnListKey(QKeyEvent* key);
    // The tree's item of a section by its IDs as the rows hold them; null when it has none.
    const QTreeWidgetItem* SectionItem(const QString& channelId, const QString& sectionId) const;
    // Found rows that share their name with a found site of another section.
    bool NameSharedAcrossSections(int row) const;
    void RemoveSiteRow(int row);
    // Several selected site rows deleted in one transaction, after one question.
    void DeleteSelectedSites(const QList<int>& rows);
    // The rows of deleted records (and the deleted rows themselves) leave the list.
    void RemoveRowsOf(const QList<Catalogue::SiteKey>& keys, const QList<int>& rows);
    void ShowSection(int channelId, int sectionId);
    void ShowSearch(const Query& query);
    // The list is named after what it shows: a section's sites or found ones.
    void UpdateListName();
};
