// The quick find of the main form view: the index of every site, kept in step with the
// store, and the list showing found rows.
#include <QHash>
#include <QKeyEvent>
#include <QListView>
#include <QTimer>
#include <QTreeWidgetItem>
#include <algorithm>
#include <functional>
#include <utility>

#include "find/QuickFindCatalogue.h"
#include "res/Strings.h"
#include "shell/LinvexView.h"
#include "sites/SiteListModel.h"
#include "store/AdoDatabase.h"
#include "store/Catalogue.h"

namespace {

// Calls a function once, on the turn of the event loop after the widget's first paint (its
// picture flushed to the screen by then), or after half a second when no paint comes.
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(QWidget* widget, std::function<void()> then)
        : QObject(widget), m_then(std::move(then)) {
        widget->installEventFilter(this);
        QTimer::singleShot(500, this, [this] { Run(); });
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) QTimer::singleShot(0, this, [this] { Run(); });
        return false;
    }

private:
    void Run() {
        if (auto then = std::exchange(m_then, {})) then();
        deleteLater();
    }

    std::function<void()> m_then;
};

}  // namespace

void CLinvexView::StartQuickFindIndex() {
    m_quickFind = std::make_unique<QuickFindCatalogue>(m_pStore);
    if (m_pStore) {
        connect(m_pStore->Notifier(), &CatalogueNotifier::changed, this,
                [this](CatalogueNotifier::Changes what) {
                    if (!(what & CatalogueNotifier::Sites)) return;
                    m_quickFind->StoreChanged();
                    // The program's own change is told of before the event loop runs again.
                    QTimer::singleShot(0, this, [this] {
                        if (m_quickFind->TakeUnexplained()) ReloadQuickFindIndex();
                    });
                });
    }
    // Read once the window is up; the field works from when the index is made. A window
    // being shown puts its first picture on the screen before: reading every site of a
    // large catalogue would hold it up.
    QTimer::singleShot(0, this, [this] {
        const auto load = [this] {
            m_quickFind->LoadInBackground([this](bool) { emit quickFindReady(); });
        };
        if (isVisible())
            new AfterFirstPaint(this, load);
        else
            load();
    });
}

void CLinvexView::ReloadQuickFindIndex() {
    if (!m_quickFind) return;
    m_quickFind->LoadInBackground([this](bool) {
        // The old slots went with the old index.
        if (m_bQuickFinding) QuickFind(m_strQuickFind);
    });
}

QString CLinvexView::RowAddress(int row) const {
    if (!m_bQuickFinding) return m_arrAddress.value(row);
    if (row < 0 || row >= int(m_foundRows.size())) return QString();
    return m_quickFind->Index().Address(m_foundRows[row]).toString();
}

QString CLinvexView::RowChannelId(int row) const {
    if (!m_bQuickFinding) return m_arrChannelID.value(row);
    if (row < 0 || row >= int(m_foundRows.size())) return QString();
    return m_quickFind->Index().ChannelId(m_foundRows[row]);
}

QString CLinvexView::RowSectionId(int row) const {
    if (!m_bQuickFinding) return m_arrSectionID.value(row);
    if (row < 0 || row >= int(m_foundRows.size())) return QString();
    return m_quickFind->Index().SectionId(m_foundRows[row]);
}

bool CLinvexView::HasRowAddress(int row) const {
    return row >= 0 && row < (m_bQuickFinding ? int(m_foundRows.size()) : m_arrAddress.size());
}

void CLinvexView::QuickFind(const QString& text) {
    if (!m_quickFind || !m_siteModel) return;
    if (text.trimmed().isEmpty()) {
        if (m_bQuickFinding) EndQuickFind();
        return;
    }
    m_strQuickFind = text;
    m_bQuickFinding = true;
    m_arrAddress.clear();
    m_arrChannelID.clear();
    m_arrSectionID.clear();
    m_foundRows = m_quickFind->Index().Find(text);
    m_sharedNames.clear();
    const QuickFindIndex* index = &m_quickFind->Index();
    SiteListModel::RowSource source;
    // Found sites come from anywhere: each tells where it lives, and a name that two sections
    // share shows its section under it.
    source.place = [this](int row) { return RowPlace(row); };
    source.note = [this](int row) {
        if (!NameSharedAcrossSections(row)) return QString();
        const QTreeWidgetItem* section = SectionItem(RowChannelId(row), RowSectionId(row));
        return section ? section->text(0) : QString();
    };
    source.name = [this, index](int row) { return index->Name(m_foundRows[row]).toString(); };
    source.address = [this, index](int row) { return index->Address(m_foundRows[row]).toString(); };
    source.clicks = [this, index](int row) {
        return QString::number(index->Clicks(m_foundRows[row]));
    };
    m_siteModel->ResetRows(int(m_foundRows.size()), std::move(source));
    UpdateListName();
    // As after a search: the first site's address, or the old text when nothing was found.
    if (!m_foundRows.empty()) SetLinkText(RowAddress(0));
}

void CLinvexView::EndQuickFind() {
    LeaveQuickFind();
    // What the list showed before the find: the last search's result, or the section's sites.
    if (m_shownSearch)
        FillSiteList(*m_shownSearch);
    else if (m_shownSectionId != 0)
        FillSiteList(Catalogue::SectionSites(m_shownChannelId, m_shownSectionId));
    else if (m_siteModel)
        m_siteModel->Clear();
}

void CLinvexView::LeaveQuickFind() {
    m_bQuickFinding = false;
    m_foundRows.clear();
    m_sharedNames.clear();
    m_strQuickFind.clear();
}

void CLinvexView::RemoveSiteRow(int row) {
    if (m_bQuickFinding) {
        if (row < 0 || row >= int(m_foundRows.size())) return;
        m_foundRows.erase(m_foundRows.begin() + row);
        m_sharedNames.clear();
        if (m_siteModel) m_siteModel->RemoveRow(row);
        return;
    }
    if (m_siteModel) m_siteModel->RemoveRow(row);
    if (row < m_arrAddress.size()) m_arrAddress.removeAt(row);
    if (row < m_arrChannelID.size()) m_arrChannelID.removeAt(row);
    if (row < m_arrSectionID.size()) m_arrSectionID.removeAt(row);
}

bool CLinvexView::NameSharedAcrossSections(int row) const {
    if (!m_bQuickFinding || row < 0 || row >= int(m_foundRows.size())) return false;
    // Many thousands of found sites are a find still to be narrowed: the pass over them
    // would cost more than the find itself, and tooltip and status bar still tell each
    // site's section.
    constexpr std::size_t kMostNoted = 5000;
    if (m_foundRows.size() > kMostNoted) return false;
    if (m_sharedNames.size() != m_foundRows.size()) {
        // One pass over the found rows by name; the sections of a name are compared only
        // when it comes again, so that many found sites of names of their own cost little.
        const QuickFindIndex& index = m_quickFind->Index();
        auto sectionOf = [&index](quint32 slot) {
            return std::pair(index.ChannelId(slot), index.SectionId(slot));
        };
        constexpr std::size_t kShared = std::size_t(-1);
        QHash<QStringView, std::size_t> firstRow;  // kShared once seen in a second section
        firstRow.reserve(qsizetype(m_foundRows.size()));
        for (std::size_t i = 0; i < m_foundRows.size(); ++i) {
            const QStringView name = index.Name(m_foundRows[i]);
            const auto it = firstRow.constFind(name);
            if (it == firstRow.cend())
                firstRow.insert(name, i);
            else if (*it != kShared && sectionOf(m_foundRows[*it]) != sectionOf(m_foundRows[i]))
                firstRow.insert(name, kShared);
        }
        m_sharedNames.assign(m_foundRows.size(), false);
        for (std::size_t i = 0; i < m_foundRows.size(); ++i)
            m_sharedNames[i] = firstRow.value(index.Name(m_foundRows[i])) == kShared;
    }
    return m_sharedNames[std::size_t(row)];
}

void CLinvexView::FocusFirstResult() {
    if (!m_list || !m_siteModel || m_siteModel->Count() == 0) return;
    const QModelIndex first = m_siteModel->index(0);
    m_list->setFocus(Qt::OtherFocusReason);
    m_list->selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect);
    m_list->scrollTo(first);
}

bool CLinvexView::OnListKey(QKeyEvent* key) {
    if (!m_bQuickFinding) return false;
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (key->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
        emit quickFindFieldWanted(QString());
        return true;
    }
    if (key->key() == Qt::Key_Up && mods == Qt::NoModifier) {
        // Only from the top line of icons; further down Up moves in the list.
        const QModelIndex current = m_list->currentIndex();
        if (current.isValid() &&
            m_list->visualRect(current).top() > m_list->visualRect(m_siteModel->index(0)).top())
            return false;
        emit quickFindFieldWanted(QString());
        return true;
    }
    // A character typed goes on with the find text (the list's own type-ahead would jump).
    if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString text = key->text();
    if (text.isEmpty() ||
        !std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); }))
        return false;
    emit quickFindFieldWanted(text);
    return true;
}
