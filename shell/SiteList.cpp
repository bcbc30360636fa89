// The site list of the main form view: fills, rows and the link line's text.
#include <QEvent>
#include <QItemSelectionModel>
#include <QListView>
#include <QMouseEvent>

#include "shell/LinvexView.h"
#include "sites/LinkLine.h"
#include "sites/SiteCellDelegate.h"
#include "sites/SiteListModel.h"
#include "store/Catalogue.h"

QListView* CLinvexView::CreateSiteList(QWidget* host) {
    auto* list = new QListView(host);
    m_siteModel = new CSiteListModel(list);
    list->setViewMode(QListView::IconMode);
    list->setMovement(QListView::Static);
    list->setFlow(QListView::LeftToRight);
    list->setWrapping(true);
    list->setResizeMode(QListView::Adjust);
    list->setIconSize(QSize(CSiteCellDelegate::kIconSize, CSiteCellDelegate::kIconSize));
    list->setWordWrap(true);
    list->setUniformItemSizes(true);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setDragEnabled(false);
    list->setSpacing(4);
    list->setItemDelegate(new CSiteCellDelegate(list));
    list->setFrameShape(QFrame::StyledPanel);
    list->setModel(m_siteModel);
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CLinvexView::OnSiteItemChanged);
    // A double click anywhere in the list opens the site, empty space included.
    list->viewport()->installEventFilter(this);
    return list;
}

bool CLinvexView::eventFilter(QObject* watched, QEvent* event) {
    if (m_list && watched == m_list->viewport() && event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        OnSiteDblClk();
    return CResizableFormView::eventFilter(watched, event);
}

void CLinvexView::FillSiteList(const Query& query) {
    if (!m_pStore) return;
    m_arrAddress.clear();
    m_arrChannelID.clear();
    m_arrSectionID.clear();
    QList<Catalogue::Site> sites;
    // A failure has been reported by the store; the complete rows read before it are shown.
    Catalogue(m_pStore).ReadSites(query, sites);

    QStringList names;
    names.reserve(sites.size());
    m_arrAddress.reserve(sites.size());
    m_arrChannelID.reserve(sites.size());
    m_arrSectionID.reserve(sites.size());
    for (Catalogue::Site& site : sites) {
        names.append(std::move(site.name));
        m_arrAddress.append(std::move(site.address));
        m_arrChannelID.append(std::move(site.channelId));
        m_arrSectionID.append(std::move(site.sectionId));
    }
    m_siteModel->Reset(std::move(names));
    if (!m_arrAddress.isEmpty()) SetLinkText(m_arrAddress.first());
}

void CLinvexView::AppendSiteRow(const QString& name, const QString& address,
                                const QString& channelId, const QString& sectionId) {
    m_siteModel->AppendRow(name);
    m_arrAddress.append(address);
    m_arrChannelID.append(channelId);
    m_arrSectionID.append(sectionId);
}

void CLinvexView::SetLinkText(const QString& address) {
    if (m_linkLine) m_linkLine->setText(address);
}

void CLinvexView::OnSiteItemChanged() {
    const int row = FirstSelectedRow();
    if (row < 0) return;
    if (row < m_arrAddress.size()) SetLinkText(m_arrAddress.at(row));
}

int CLinvexView::FirstSelectedRow() const {
    if (!m_list || !m_list->selectionModel()) return -1;
    int lowest = -1;
    // Ranges, not indexes: with every row selected this stays cheap.
    for (const QItemSelectionRange& range : m_list->selectionModel()->selection())
        if (lowest < 0 || range.top() < lowest) lowest = range.top();
    return lowest;
}

void CLinvexView::OnSiteDblClk() {
    OpenLinkedSite(this, m_pStore, m_linkLine ? m_linkLine->text() : QString());
}
