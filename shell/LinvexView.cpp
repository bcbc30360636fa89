#include "shell/LinvexView.h"

#include <QColor>
#include <QListView>
#include <QResizeEvent>

#include "find/QuickFindCatalogue.h"
#include "icons/SiteIcons.h"
#include "res/Resources.h"
#include "res/Strings.h"
#include "res/resource.h"
#include "shell/MainFrame.h"
#include "shell/PaneSplitter.h"
#include "shell/TabCtrl.h"
#include "sites/LinkLine.h"
#include "sites/SiteListModel.h"
#include "sites/SiteSearchDlg.h"
#include "store/Catalogue.h"
#include "tree/CategoryTreeCtrl.h"
#include "tree/CategoryTreeDlg.h"

CLinvexView::CLinvexView(QWidget* parent) : CResizableFormView(IDD_LINVEX_FORM, parent) {
    // The form paints its own background, so that a page's repaint stops here: reaching the
    // frame, it would run the frame's paint, which invalidates the pages again, without end.
    setAutoFillBackground(true);
    m_arrAddress.clear();
    m_arrChannelID.clear();
    m_arrSectionID.clear();
    BuildForm();
    m_placeholder = GetDlgItem(IDC_PLACEHOLDER);
    // The pages exist from here on; their windows are made in OnInitialUpdate.
    m_treePage = new CCategoryTreeDlg(this);
    m_searchPage = new CSiteSearchDlg(this);
    // The pages say what to show and which site operation was asked for; the view does it.
    connect(m_treePage, &CCategoryTreeDlg::sectionChosen, this,
            [this](int channelId, int sectionId) { ShowSection(channelId, sectionId); });
    connect(m_treePage, &CCategoryTreeDlg::addSiteRequested, this, &CLinvexView::AddSite);
    connect(m_treePage, &CCategoryTreeDlg::modifySiteRequested, this, &CLinvexView::ModifySite);
    connect(m_treePage, &CCategoryTreeDlg::deleteSiteRequested, this, &CLinvexView::DeleteSite);
    connect(m_searchPage, &CSiteSearchDlg::searchRequested, this, &CLinvexView::ShowSearch);
    connect(m_treePage, &CCategoryTreeDlg::droppedOnSection, this, &CLinvexView::OnDrop);
    connect(m_treePage, &CCategoryTreeDlg::catalogueStale, this, &CLinvexView::ReadStaleCatalogue);
    connect(m_treePage, &CCategoryTreeDlg::contentsDeleted, this, &CLinvexView::ReloadCatalogue);
}

CLinvexView::~CLinvexView() = default;

QWidget* CLinvexView::CreateControl(const DialogItem& item, QWidget* host) {
    switch (item.id) {
        case IDC_TAB:
            m_tab = new CTabCtrl(host);
            connect(m_tab, &CTabCtrl::selChanging, this, &CLinvexView::OnTabSelChanging);
            connect(m_tab, &CTabCtrl::selChange, this, &CLinvexView::OnTabSelChange);
            return m_tab;
        case IDC_SITE_LIST:
            m_list = CreateSiteList(host);
            return m_list;
        case IDC_LINK_LINE: {
            m_linkLine = new CLinkLine(host);
            m_strLinkTemplate = LoadResString(item.text);
            m_linkLine->setText(m_strLinkTemplate);
            Qt::Alignment align = (item.style & kCenter) ? Qt::AlignHCenter : Qt::AlignLeft;
            align |= (item.style & kCenterV) ? Qt::AlignVCenter : Qt::AlignTop;
            m_linkLine->setAlignment(align);
            return m_linkLine;
        }
        default:
            return nullptr;
    }
}

QSize CLinvexView::sizeHint() const {
    return DesignSize().isValid() ? DesignSize() : CResizableFormView::sizeHint();
}

void CLinvexView::OnInitialUpdate() {
    CResizableFormView::OnInitialUpdate();

    CMainFrame* frame = GetParentFrame(this);
    if (frame) {
        // Fit the frame to the form, shrinking only.
        const QSize fit = frame->sizeHint();
        if (fit.isValid() && (frame->width() > fit.width() || frame->height() > fit.height()))
            frame->resize(qMin(frame->width(), fit.width()), qMin(frame->height(), fit.height()));
        m_pStore = frame->m_pStore;
    }

    const QRect tabRect = m_tab->geometry();
    m_tab->InsertItem(0, LoadResString(IDS_TAB_BROWSE));
    m_tab->InsertItem(1, LoadResString(IDS_TAB_SEARCH));

    m_treePage->Create(this);
    m_treePage->m_pStore = m_pStore;
    m_treePage->LoadTree();
    m_treePage->setGeometry(tabRect);
    m_treePage->show();

    m_searchPage->Create(this);
    m_searchPage->setGeometry(tabRect);
    m_searchPage->hide();

    // Assistive technology knows the pages by their tabs and the tree by what it holds.
    m_treePage->setAccessibleName(LoadResString(IDS_TAB_BROWSE));
    m_searchPage->setAccessibleName(LoadResString(IDS_TAB_SEARCH));
    m_treePage->m_tree->setAccessibleName(LoadResString(IDS_ACC_CATEGORY_TREE));
    UpdateListName();

    m_tab->SetCurSel(0);

    m_splitter = new CPaneSplitter();
    m_splitter->Create(m_placeholder ? m_placeholder->geometry() : QRect(), this,
                       IDC_PANE_SPLITTER);
    m_splitter->SetDragRange(1000, 1000, -1);
    KeepDragRangeInside();
    connect(m_splitter, &CPaneSplitter::moved, this,
            [this](const PaneSplitterNotify& notify) { OnSplitterMoved(notify.delta); });

    m_linkLine->SetLink(true);
    m_linkLine->SetLinkTextColor(QColor(0, 0, 255));
    m_linkLine->SetFontSize(16);
    m_linkLine->SetLinkCursor(LoadResCursor(IDC_HAND));
    m_linkLine->m_pStore = m_pStore;
    // The link line opens and counts its site: the find's index follows.
    connect(m_linkLine, &CLinkLine::opened, this, [this](const QString& address) {
        if (m_quickFind) m_quickFind->SiteOpened(address);
    });

    m_siteModel->SetIcon(LoadResIcon(IDI_SITE));
    // Each site shows its own icon where the icon cache knows one, the globe otherwise.
    SiteIcons& icons = SiteIcons::Instance();
    m_siteModel->SetIconLookup([this, &icons](int row) {
        return HasRowAddress(row) ? icons.IconFor(RowAddress(row)) : QIcon();
    });
    connect(&icons, &SiteIcons::Changed, m_list->viewport(), qOverload<>(&QWidget::update));
    StartQuickFindIndex();

    // Tab goes the way the eye reads the right side: the list, the link line under it, then
    // back to the page on the left.
    QWidget::setTabOrder(m_list, m_linkLine);
    if (m_treePage->m_tree) QWidget::setTabOrder(m_linkLine, m_treePage->m_tree);

    AddAnchor(m_tab, TOP_LEFT, BOTTOM_LEFT);
    AddAnchor(m_placeholder, TOP_LEFT, BOTTOM_LEFT);
    AddAnchor(m_splitter, TOP_LEFT, BOTTOM_LEFT);
    AddAnchor(m_list, TOP_LEFT, BOTTOM_RIGHT);
    AddAnchor(m_linkLine, BOTTOM_LEFT, BOTTOM_RIGHT);

    m_bInitializing = false;
}

void CLinvexView::LayoutPages() {
    if (m_bInitializing) return;
    const QRect r = m_tab->geometry();
    const int strip = m_tab->StripHeight();
    const QRect pageRect(r.left(), r.top() + strip, r.width(), r.height() - strip);
    m_treePage->setGeometry(pageRect);
    m_searchPage->setGeometry(pageRect);
}

void CLinvexView::InvalidatePages() {
    if (m_bInitializing) return;
    m_treePage->update();
    m_searchPage->update();
}

void CLinvexView::OnTabSelChanging() {
    if (m_tab->GetCurSel() == 0)
        m_treePage->hide();
    else
        m_searchPage->hide();
}

void CLinvexView::OnTabSelChange() {
    if (m_tab->GetCurSel() == 0)
        m_treePage->show();
    else
        m_searchPage->show();
}

void CLinvexView::OnSplitterMoved(int delta) {
    CPaneSplitter::AdjustWidth(m_tab, delta, CPaneSplitter::KeepLeft);
    CPaneSplitter::AdjustWidth(m_list, -delta, CPaneSplitter::KeepRight);
    CPaneSplitter::AdjustWidth(m_linkLine, -delta, CPaneSplitter::KeepRight);
    // The split the user chose is the one later resizes keep.
    for (QWidget* moved : {static_cast<QWidget*>(m_tab), static_cast<QWidget*>(m_splitter),
                           static_cast<QWidget*>(m_list), static_cast<QWidget*>(m_linkLine)})
        ReAnchor(moved);
    KeepDragRangeInside();
    LayoutPages();
    repaint();
}

void CLinvexView::ShowSection(int channelId, int sectionId) {
    m_shownSearch.reset();
    m_shownChannelId = channelId;
    m_shownSectionId = sectionId;
    FillSiteList(Catalogue::SectionSites(channelId, sectionId), m_siteOrder);
}

void CLinvexView::ShowSearch(const Query& query) {
    m_shownSearch = query;
    FillSiteList(query);
}

namespace {

// The item of a channel (sectionId 0) or of one of its sections, by record IDs; null when
// the tree holds none.
QTreeWidgetItem* FindItem(const CCategoryTreeCtrl& tree, int channelId, int sectionId) {
    if (channelId == 0) return nullptr;
    for (int c = 0; c < tree.topLevelItemCount(); ++c) {
        QTreeWidgetItem* channel = tree.topLevelItem(c);
        if (CCategoryTreeCtrl::GetItemData(channel) != channelId) continue;
        if (sectionId == 0) return channel;
        for (int i = 0; i < channel->childCount(); ++i)
            if (CCategoryTreeCtrl::GetItemData(channel->child(i)) == sectionId)
                return channel->child(i);
    }
    return nullptr;
}

}  // namespace

const QTreeWidgetItem* CLinvexView::SectionItem(const QString& channelId,
                                                const QString& sectionId) const {
    if (!m_treePage || !m_treePage->m_tree) return nullptr;
    const QTreeWidgetItem* section =
        FindItem(*m_treePage->m_tree, channelId.toInt(), sectionId.toInt());
    return section && section->parent() ? section : nullptr;
}

QString CLinvexView::PlaceOf(const QString& channelId, const QString& sectionId) const {
    const QTreeWidgetItem* section = SectionItem(channelId, sectionId);
    if (!section) return QString();
    return LoadResString(IDS_SITE_PLACE).arg(section->parent()->text(0), section->text(0));
}

void CLinvexView::UpdateListName() {
    if (!m_list) return;
    QString shows;
    if (m_bQuickFinding || m_shownSearch) {
        shows = LoadResString(IDS_ACC_FOUND_SITES);
    } else if (m_treePage && m_treePage->m_tree) {
        if (const QTreeWidgetItem* section =
                FindItem(*m_treePage->m_tree, m_shownChannelId, m_shownSectionId))
            shows = section->text(0);
    }
    m_list->setAccessibleName(LoadResString(IDS_ACC_SITE_LIST).arg(shows));
}

void CLinvexView::ReloadCatalogue() {
    if (!m_treePage || !m_treePage->m_tree) return;
    CCategoryTreeCtrl* tree = m_treePage->m_tree;
    // The selection and what the list shows by record IDs: the items go with the old tree.
    int channelId = 0;
    int sectionId = 0;
    QTreeWidgetItem* selected = tree->GetSelectedItem();
    if (QTreeWidgetItem* channel = CCategoryTreeCtrl::GetParentItem(selected)) {
        channelId = CCategoryTreeCtrl::GetItemData(channel);
        sectionId = CCategoryTreeCtrl::GetItemData(selected);
    } else if (selected) {
        channelId = CCategoryTreeCtrl::GetItemData(selected);
    }
    const std::optional<Query> search = m_shownSearch;
    const int shownChannelId = m_shownChannelId;
    const int shownSectionId = m_shownSectionId;
    // A find goes on over the catalogue read again; the field keeps its text.
    const QString finding = m_strQuickFind;
    LeaveQuickFind();

    m_arrAddress.clear();
    m_arrChannelID.clear();
    m_arrSectionID.clear();
    if (m_siteModel) m_siteModel->Clear();
    // No address of the catalogue that was shown stays: the line shows what the list read
    // again gives, the template's text while it is empty.
    SetLinkText(m_strLinkTemplate);
    m_shownSearch.reset();
    m_shownChannelId = m_shownSectionId = 0;
    tree->clear();
    // Shows the first section, as after the start.
    m_treePage->LoadTree();

    if (QTreeWidgetItem* keep = FindItem(*tree, channelId, sectionId)) {
        // A section selected fills the list with its sites.
        tree->SelectItem(keep);
        tree->scrollToItem(keep);
    }
    if (search) {
        ShowSearch(*search);
    } else if ((shownChannelId != m_shownChannelId || shownSectionId != m_shownSectionId) &&
               shownSectionId != 0 && FindItem(*tree, shownChannelId, shownSectionId)) {
        ShowSection(shownChannelId, shownSectionId);
    }
    ReloadQuickFindIndex();
    if (!finding.isEmpty()) QuickFind(finding);
}

void CLinvexView::ReadStaleCatalogue() {
    ReloadCatalogue();
    emit staleCatalogueRead();
}

void CLinvexView::KeepDragRangeInside() {
    // 1000 pixels either way, but never so far that a pane vanishes: a bar dragged out of the
    // window could not be dragged back.
    if (!m_splitter) return;
    const int kMinPane = 40;
    const QRect bar = m_splitter->geometry();
    const int centre = (bar.left() + bar.left() + bar.width()) / 2;
    const int below = qBound(0, centre - kMinPane, 1000);
    const int above = qBound(0, width() - kMinPane - centre, 1000);
    m_splitter->SetDragRange(below, above, centre);
}

void CLinvexView::resizeEvent(QResizeEvent* event) {
    CResizableFormView::resizeEvent(event);
    KeepDragRangeInside();
    LayoutPages();
}
