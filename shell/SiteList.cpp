// The site list of the main form view: fills, rows and the link line's text; its menu,
// order, copy, drags and drops.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QHash>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListView>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QTreeWidgetItem>
#include <algorithm>
#include <functional>
#include <numeric>

#include "find/NameOrder.h"
#include "find/QuickFindCatalogue.h"
#include "platform/AccessibleFocus.h"
#include "platform/BCMenu.h"
#include "platform/MessageBox.h"
#include "res/Strings.h"
#include "res/resource.h"
#include "shell/LinvexView.h"
#include "sites/LinkLine.h"
#include "sites/SiteCellDelegate.h"
#include "sites/SiteListModel.h"
#include "store/Catalogue.h"
#include "tree/CategoryTreeCtrl.h"
#include "tree/CategoryTreeDlg.h"

namespace {

// Row numbers of the program's own drag: the process first, so that a drag from another
// copy of the program moves nothing here.
QByteArray RowsPayload(const QList<int>& rows) {
    // Process 4711 dragging rows 2 and 5 writes "4711", "2" and "5", each ended by a line break.
    // RowsOfPayload splits at those breaks, so the two must change together.
    QByteArray payload = QByteArray::number(QCoreApplication::applicationPid()) + '\n';
    for (int row : rows) payload += QByteArray::number(row) + '\n';
    return payload;
}

// Three answers. No value: the data carries no rows, so the caller may look for a link in it. An
// empty list: rows, but of another process. A filled list: rows of this process. Callers that test
// just for a value therefore refuse foreign rows too, and do not take them for a link.
std::optional<QList<int>> RowsOfPayload(const QMimeData* mime) {
    const QString format = QString::fromLatin1(kSiteRowsMime);
    if (!mime || !mime->hasFormat(format)) return std::nullopt;
    const QList<QByteArray> lines = mime->data(format).split('\n');
    if (lines.value(0) != QByteArray::number(QCoreApplication::applicationPid()))
        return QList<int>();
    QList<int> rows;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        bool ok = false;
        const int row = lines.at(i).toInt(&ok);
        // The piece after the last line break is empty and is no number, so it drops out here.
        if (ok) rows.append(row);
    }
    return rows;
}

// The list's own model gives row numbers without the process; the view's drag adds it.
class SiteListView : public QListView {
public:
    using QListView::QListView;

    // Opens the current site as a double click does (the view's open and count).
    std::function<void()> openCurrent;

    // Every row, not only those the model has handed over so far.
    void selectAll() override {
        ShowEveryRow();
        QListView::selectAll();
    }

protected:
    // End (and Ctrl+End, Shift+End) goes to the list's last site.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override {
        // The base class finds the last row from what the model has handed over, so the rest must
        // be shown before it looks.
        if (action == MoveEnd) ShowEveryRow();
        return QListView::moveCursor(action, modifiers);
    }

    // Takes the place of the base class's drag, which removes the dragged rows itself once a move
    // is done. Here the result of exec is not looked at, so the drag alone takes no row out of the
    // list.
    void startDrag(Qt::DropActions) override {
        const QModelIndexList indexes = selectedIndexes();
        if (indexes.isEmpty()) return;
        QMimeData* mime = model()->mimeData(indexes);
        QList<int> rows;
        for (const QModelIndex& index : indexes) rows.append(index.row());
        // The selection gives its indexes in no promised order; sorted, the rows travel in list
        // order.
        std::sort(rows.begin(), rows.end());
        // Replaces whatever the model stored under the same format, so this must come after
        // mimeData.
        mime->setData(QString::fromLatin1(kSiteRowsMime), RowsPayload(rows));
        auto* drag = new QDrag(this);
        drag->setMimeData(mime);
        drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
    }

private:
    void ShowEveryRow() {
        if (auto* sites = qobject_cast<SiteListModel*>(model())) sites->ShowRows(sites->Count());
    }
};

// A site of the list as a screen reader has it: its name, its address and click count as
// the description, and the actions Toggle (select) and "打开" (open and count).
class SiteItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // The item holds a row number, not a site: after the list is filled anew, the same object
    // speaks for the site now in that row.
    SiteItemAccessible(SiteListView* view, int row) : m_view(view), m_row(row) {}

    int Row() const { return m_row; }
    // False once the view is gone or the list has become shorter than this row. A reader may hold
    // on to the item that long, so the methods that call Index ask this first.
    bool isValid() const override {
        return m_view && m_view->model() && m_row < m_view->model()->rowCount();
    }
    // A site is no QObject. It is therefore registered and found by an id, which the list's
    // interface keeps.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        // Asking Qt gives the interface it already keeps for the view, the same object that
        // indexOfChild compares with.
        return QAccessible::queryAccessibleInterface(m_view.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        if (!isValid()) return QString();
        if (t == QAccessible::Name) return Index().data(Qt::DisplayRole).toString();
        if (t == QAccessible::Description)
            return Index().data(Qt::AccessibleDescriptionRole).toString();
        return QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) return QRect();
        // visualRect counts from the viewport's corner, a reader from the screen's: a cell at 10,
        // 20 in a viewport at 300, 200 becomes 310, 220.
        QRect r = m_view->visualRect(Index());
        r.translate(m_view->viewport()->mapToGlobal(QPoint(0, 0)));
        return r;
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.selectable = true;
        s.focusable = true;
        s.selected = m_view->selectionModel()->isSelected(Index());
        // Focused needs both the list's focus and the current row. Selected is separate: with
        // Toggle a row can be current and yet not selected.
        s.focused = m_view->hasFocus() && m_view->currentIndex() == Index();
        if (!m_view->viewport()->rect().intersects(m_view->visualRect(Index()))) s.offscreen = true;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast matters: the action interface is the second base class and lies at another
        // address than this object, and the caller gets a bare void pointer that it can no longer
        // adjust.
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    // The open action has its text from the resources as its key, so that text is also what
    // doAction compares with and what the two methods below return unchanged.
    QStringList actionNames() const override { return {toggleAction(), OpenAction()}; }
    QString localizedActionName(const QString& name) const override {
        if (name == OpenAction()) return name;
        return QAccessibleActionInterface::localizedActionName(name);
    }
    QString localizedActionDescription(const QString& name) const override {
        if (name == OpenAction()) return name;
        return QAccessibleActionInterface::localizedActionDescription(name);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    // Toggle changes this row alone and leaves the others selected; open first makes this row the
    // sole selection. An unknown name does nothing.
    void doAction(const QString& name) override {
        if (!isValid()) return;
        QItemSelectionModel* selection = m_view->selectionModel();
        if (name == toggleAction()) {
            selection->setCurrentIndex(Index(), QItemSelectionModel::Toggle);
            return;
        }
        if (name != OpenAction()) return;
        // As a double click: the site becomes the one selected (the link line shows it),
        // then it is opened from the event loop, so that the caller is answered first.
        selection->setCurrentIndex(Index(), QItemSelectionModel::ClearAndSelect);
        // The item itself may be deleted before the timer fires, so the lambda holds the view and
        // not this object. With the view as the timer's context, the call is dropped if the view
        // goes first.
        QPointer<SiteListView> view(m_view);
        QTimer::singleShot(0, view, [view] {
            if (view && view->openCurrent) view->openCurrent();
        });
    }

    static QString OpenAction() { return LoadResString(IDS_ACC_OPEN); }

private:
    // Needs a living view with a model; call it after isValid has said yes.
    QModelIndex Index() const { return m_view->model()->index(m_row, 0); }

    QPointer<SiteListView> m_view;
    int m_row;
};

// The list as a screen reader has it: a list named by the view, its sites its children.
class SiteListAccessible : public QAccessibleWidget {
public:
    explicit SiteListAccessible(SiteListView* view) : QAccessibleWidget(view, QAccessible::List) {}
    // Qt's registry owns the items made in child. Without this they would stay registered after
    // their list is gone.
    ~SiteListAccessible() override {
        for (QAccessible::Id id : std::as_const(m_items))
            QAccessible::deleteAccessibleInterface(id);
    }

    // Counts the rows the model has handed over so far, so the number can grow while the list is
    // scrolled.
    int childCount() const override { return View()->model() ? View()->model()->rowCount() : 0; }
    // Items are made when first asked for and then kept per row, so a reader gets the same object
    // for the same row each time. If the list shrinks, the entries beyond its end stay in the
    // table but are not given out; they serve again when the list grows.
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) return nullptr;
        const auto known = m_items.constFind(index);
        if (known != m_items.constEnd()) return QAccessible::accessibleInterface(*known);
        auto* item = new SiteItemAccessible(View(), index);
        m_items.insert(index, QAccessible::registerAccessibleInterface(item));
        return item;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto* item = dynamic_cast<const SiteItemAccessible*>(child);
        // An item of another list has another parent and gets -1, as does null or an interface of
        // some other kind.
        return item && item->parent() == this ? item->Row() : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // The point comes in screen coordinates, indexAt wants those of the viewport. Between two
        // cells there is no index and so no child.
        const QModelIndex index = View()->indexAt(View()->viewport()->mapFromGlobal(QPoint(x, y)));
        return index.isValid() ? child(index.row()) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        if (View()->hasFocus() && View()->currentIndex().isValid())
            return child(View()->currentIndex().row());
        return nullptr;
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.multiSelectable = true;
        s.extSelectable = true;
        return s;
    }

private:
    // The cast holds because the constructor takes nothing but a SiteListView.
    SiteListView* View() const { return static_cast<SiteListView*>(widget()); }

    // Row number to registry id. Mutable because child, a const method, fills it.
    mutable QHash<int, QAccessible::Id> m_items;
};

// Qt offers every object to each factory; null means "not mine" and lets it ask further.
// SiteListView has no Q_OBJECT of its own, so dynamic_cast has to tell it from a plain QListView.
QAccessibleInterface* SiteListFactory(const QString&, QObject* object) {
    if (auto* view = dynamic_cast<SiteListView*>(object)) return new SiteListAccessible(view);
    return nullptr;
}

}  // namespace

// The data of a drag for rows the caller names, in the caller's order; startDrag builds the same
// for the selection. The new object is the caller's to pass on or delete.
QMimeData* CLinvexView::DragMimeData(const QList<int>& rows) const {
    QModelIndexList indexes;
    for (int row : rows) indexes.append(m_siteModel->index(row));
    QMimeData* mime = m_siteModel->mimeData(indexes);
    mime->setData(QString::fromLatin1(kSiteRowsMime), RowsPayload(rows));
    return mime;
}

QListView* CLinvexView::CreateSiteList(QWidget* host) {
    // Factories are installed for the whole process, so this runs once however many lists are
    // made. It stands before the list is built, because Qt keeps the first interface it makes for
    // an object.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(SiteListFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    auto* list = new SiteListView(host);
    // A reader hears of the current site when the list takes the focus, not of the list.
    TellFocusByCurrentItem(list);
    // The view opens what the link line shows, so whoever calls this must have selected the site
    // first.
    list->openCurrent = [this] { OnSiteDblClk(); };
    m_siteModel = new SiteListModel(list);
    list->setViewMode(QListView::IconMode);
    list->setMovement(QListView::Static);
    list->setFlow(QListView::LeftToRight);
    list->setWrapping(true);
    list->setResizeMode(QListView::Adjust);
    list->setIconSize(QSize(SiteCellDelegate::kIconSize, SiteCellDelegate::kIconSize));
    list->setWordWrap(true);
    list->setUniformItemSizes(true);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Sites are dragged out (to the tree, to a browser); links are dropped in.
    list->setDragEnabled(true);
    list->setAcceptDrops(true);
    list->viewport()->setAcceptDrops(true);
    list->setDragDropMode(QAbstractItemView::DragDrop);
    // Without tracking, the entered and viewportEntered signals used below would come only while a
    // button is held down.
    list->setMouseTracking(true);
    // The right button press is handled in eventFilter; this keeps Qt from sending a context menu
    // event for the same click, here or to the parent.
    list->setContextMenuPolicy(Qt::PreventContextMenu);
    list->setSpacing(4);
    list->setItemDelegate(new SiteCellDelegate(list));
    list->setFrameShape(QFrame::StyledPanel);
    // Has to come before the connection below: setModel gives the list a new selection model, and
    // a connection to an earlier one would hear nothing.
    list->setModel(m_siteModel);
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CLinvexView::OnSiteItemChanged);
    // The address of the site under the pointer, for the status bar.
    connect(list, &QListView::entered, this,
            [this](const QModelIndex& index) { emit siteHovered(SiteStatusText(index.row())); });
    connect(list, &QListView::viewportEntered, this, [this] { emit siteHovered(QString()); });
    // A double click anywhere in the list opens the site, empty space included; the right
    // button, drags and drops are the view's as well.
    list->viewport()->installEventFilter(this);
    // Keys that lead back to the quick-find field.
    list->installEventFilter(this);
    return list;
}

// Serves two objects: the list itself for keys, its viewport for mouse, drags and drops. Returning
// true keeps the event from the list; a break lets the list handle it as well. While m_list is
// null everything goes to the base class.
bool CLinvexView::eventFilter(QObject* watched, QEvent* event) {
    if (m_list && watched == m_list && event->type() == QEvent::KeyPress &&
        OnListKey(static_cast<QKeyEvent*>(event)))
        return true;
    if (!m_list || watched != m_list->viewport())
        return CResizableFormView::eventFilter(watched, event);

    switch (event->type()) {
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) OnSiteDblClk();
            break;
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::RightButton) break;
            OnSiteContextMenu(mouse->position().toPoint());
            // The press is kept from the list, which would change the selection by its own rules;
            // OnSiteContextMenu has already settled it.
            return true;
        }
        case QEvent::Leave:
            emit siteHovered(QString());
            break;
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // Links are taken in; the list's own rows stay where they are.
            auto* drag = static_cast<QDragMoveEvent*>(event);
            // QDragEnterEvent derives from QDragMoveEvent, so the one cast fits both cases.
            // Accepted or not, the event ends here, and the list's own drag code does not get to
            // overrule the answer.
            const QMimeData* mime = drag->mimeData();
            if (!RowsOfPayload(mime) && MayCarryLink(mime))
                drag->acceptProposedAction();
            else
                drag->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            if (RowsOfPayload(drop->mimeData()) || !MayCarryLink(drop->mimeData())) {
                drop->ignore();
                return true;
            }
            drop->acceptProposedAction();
            // Zero for both ids means that no section was dropped on, so OnDrop leaves the tree's
            // selection as it is.
            OnDrop(0, 0, drop->mimeData());
            return true;
        }
        default:
            break;
    }
    return CResizableFormView::eventFilter(watched, event);
}

void CLinvexView::FillSiteList(const Query& query) { FillSiteList(query, SiteOrder::Clicks); }

// Replaces the whole list. Only the order by name sorts here; otherwise the rows stay as ReadSites
// delivers them. Without a store nothing is touched, not even a running quick find.
void CLinvexView::FillSiteList(const Query& query, SiteOrder order) {
    if (!m_pStore) return;
    if (m_bQuickFinding) {
        LeaveQuickFind();
        // The frame answers by emptying the field with its signals blocked; otherwise the emptied
        // text would start a find again in the middle of this fill.
        emit quickFindEnded();
    }
    // These three lists and the model run in parallel: entry n of each belongs to the site in row
    // n. Whatever adds, removes or reorders rows must do it in all of them.
    m_arrAddress.clear();
    m_arrChannelID.clear();
    m_arrSectionID.clear();
    QList<Catalogue::Site> sites;
    // A failure has been reported by the store; the complete rows read before it are shown.
    Catalogue(m_pStore).ReadSites(query, sites);
    if (order == SiteOrder::Name) {
        // Chinese and Latin names under one alphabet; equal names keep the catalogue's order.
        QStringList byName;
        byName.reserve(sites.size());
        for (const Catalogue::Site& site : std::as_const(sites)) byName.append(site.name);
        QList<Catalogue::Site> sorted;
        sorted.reserve(sites.size());
        // The positions point into the unsorted list: for the names B, C, A they are 2, 0, 1,
        // which gives A, B, C. Each position must come once, since its site is moved out.
        for (int at : find::NameOrder().SortedPositions(byName))
            sorted.append(std::move(sites[at]));
        sites = std::move(sorted);
    }

    QStringList names;
    QStringList clicks;
    names.reserve(sites.size());
    clicks.reserve(sites.size());
    m_arrAddress.reserve(sites.size());
    m_arrChannelID.reserve(sites.size());
    m_arrSectionID.reserve(sites.size());
    for (Catalogue::Site& site : sites) {
        names.append(std::move(site.name));
        m_arrAddress.append(std::move(site.address));
        m_arrChannelID.append(std::move(site.channelId));
        m_arrSectionID.append(std::move(site.sectionId));
        clicks.append(std::move(site.clicks));
    }
    // The addresses are copied because the view goes on using its own list; names and clicks are
    // needed only by the model and are moved.
    m_siteModel->Reset(std::move(names), m_arrAddress, std::move(clicks));
    UpdateListName();
    // No row is selected by this, yet a double click on empty space now opens the first site. An
    // empty result leaves the old address standing.
    if (!m_arrAddress.isEmpty()) SetLinkText(m_arrAddress.first());
}

// The new row goes to the end whatever the order in force, with a click count of 0. All the
// parallel lists grow by one, so row numbers given out before stay right.
void CLinvexView::AppendSiteRow(const QString& name, const QString& address,
                                const QString& channelId, const QString& sectionId) {
    m_siteModel->AppendRow(name, address, QStringLiteral("0"));
    m_arrAddress.append(address);
    m_arrChannelID.append(channelId);
    m_arrSectionID.append(sectionId);
}

// More than display: OnSiteDblClk opens the address it reads back from the link line.
void CLinvexView::SetLinkText(const QString& address) {
    if (m_linkLine) m_linkLine->setText(address);
}

// With several rows selected the topmost counts: rows 7, 3 and 5 show the address of row 3. When
// the selection becomes empty, the link line keeps its last address.
void CLinvexView::OnSiteItemChanged() {
    const int row = FirstSelectedRow();
    if (row < 0) return;
    if (HasRowAddress(row)) SetLinkText(RowAddress(row));
    // A found site, chosen by the keyboard, tells where it lives as one under the pointer does.
    if (m_bQuickFinding && HasRowAddress(row)) emit siteHovered(SiteStatusText(row));
}

// Empty for a row without an address, which clears the status text. The place is added only during
// a quick find, and only if the row has one.
QString CLinvexView::SiteStatusText(int row) const {
    if (!HasRowAddress(row)) return QString();
    const QString address = RowAddress(row);
    const QString place = m_bQuickFinding ? RowPlace(row) : QString();
    return place.isEmpty() ? address
                           : LoadResString(IDS_SITE_ADDRESS_AND_PLACE).arg(address, place);
}

// Ranges come in no row order, so all are looked at: 8 to 12 and 2 to 4 give 2. The answer is -1
// when nothing is selected or there is no list yet.
int CLinvexView::FirstSelectedRow() const {
    if (!m_list || !m_list->selectionModel()) return -1;
    int lowest = -1;
    // Ranges, not indexes: with every row selected this stays cheap.
    for (const QItemSelectionRange& range : m_list->selectionModel()->selection())
        if (lowest < 0 || range.top() < lowest) lowest = range.top();
    return lowest;
}

// Sorted from the top down, so that opening and copying follow the order seen in the list.
QList<int> CLinvexView::SelectedRows() const {
    QList<int> rows;
    if (!m_list || !m_list->selectionModel()) return rows;
    for (const QModelIndex& index : m_list->selectionModel()->selectedIndexes())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The point is in viewport coordinates. A click on a selected row keeps the whole selection, so
// that the command applies to all of it; a click on another row selects that one alone.
void CLinvexView::OnSiteContextMenu(const QPoint& point) {
    const QModelIndex hit = m_list->indexAt(point);
    if (hit.isValid() && !m_list->selectionModel()->isSelected(hit)) {
        m_list->selectionModel()->select(hit, QItemSelectionModel::ClearAndSelect);
        // NoUpdate moves the current row without touching the selection just made, so that the
        // keyboard goes on from the clicked row.
        m_list->selectionModel()->setCurrentIndex(hit, QItemSelectionModel::NoUpdate);
    }
    // Zero matches no case of the switch below. The menu's block ends before the switch, so the
    // menu is gone when a command opens a dialog or fills the list anew.
    int command = 0;
    {
        BCMenu menu(this);
        if (hit.isValid()) {
            menu.AppendMenu(ID_LIST_OPEN_SITE, LoadResString(IDS_OPEN_SITE));
            menu.AppendMenu(ID_LIST_COPY_ADDRESS, LoadResString(IDS_COPY_ADDRESS));
            menu.AppendSeparator();
            menu.AppendMenu(ID_LIST_MODIFY_SITE, LoadResString(IDS_MODIFY_SITE));
            menu.AppendMenu(ID_LIST_DELETE_SITE, LoadResString(IDS_DELETE_SITE));
        } else {
            menu.AppendMenu(ID_LIST_ADD_SITE, LoadResString(IDS_ADD_SITE));
            menu.AppendSeparator();
            menu.AppendMenu(ID_LIST_SORT_BY_CLICKS, LoadResString(IDS_SORT_BY_CLICKS));
            menu.AppendMenu(ID_LIST_SORT_BY_NAME, LoadResString(IDS_SORT_BY_NAME));
            const QList<QAction*> actions = menu.actions();
            for (QAction* action : actions) {
                const int id = action->data().toInt();
                if (id != ID_LIST_SORT_BY_CLICKS && id != ID_LIST_SORT_BY_NAME) continue;
                action->setCheckable(true);
                // True when both sides agree: in order of name, the name entry compares true with
                // true and is checked, the clicks entry false with true and is not.
                action->setChecked((id == ID_LIST_SORT_BY_NAME) ==
                                   (m_siteOrder == SiteOrder::Name));
            }
        }
        command = menu.TrackPopupMenu(m_list->viewport()->mapToGlobal(point));
    }
    switch (command) {
        case ID_LIST_OPEN_SITE:
            OpenSelectedSites();
            break;
        case ID_LIST_COPY_ADDRESS:
            CopySelectedAddresses();
            break;
        case ID_LIST_MODIFY_SITE:
            ModifySite();
            break;
        case ID_LIST_DELETE_SITE:
            DeleteSite();
            break;
        case ID_LIST_ADD_SITE:
            if (m_treePage) m_treePage->AddSite();
            break;
        case ID_LIST_SORT_BY_CLICKS:
            SetSiteOrder(SiteOrder::Clicks);
            break;
        case ID_LIST_SORT_BY_NAME:
            SetSiteOrder(SiteOrder::Name);
            break;
        default:
            break;
    }
}

// Ten sites open at once, eleven ask first. Any answer but yes opens none of them.
void CLinvexView::OpenSelectedSites() {
    const QList<int> rows = SelectedRows();
    if (rows.size() > 10 && AfxMessageBox(this, LoadResString(IDS_OPEN_MANY_SITES).arg(rows.size()),
                                          LoadResString(IDS_OPEN_SITE), MB_YESNO) != IDYES)
        return;
    // The addresses first: a count may change nothing of the list, but a message box
    // between two opens lets the user act on the window.
    QStringList addresses;
    for (int row : rows) addresses.append(RowAddress(row));
    for (const QString& address : std::as_const(addresses)) {
        OpenLinkedSite(this, m_pStore, address);
        if (m_quickFind) m_quickFind->SiteOpened(address);
    }
}

void CLinvexView::CopySelectedAddresses() {
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty()) return;
    QStringList addresses, names;
    for (int row : rows) {
        addresses.append(RowAddress(row));
        names.append(m_siteModel->RowText(row));
    }
    QMimeData* mime = SitesMimeData(addresses, names, {});
    // A clipboard outlives the rows it was copied from: after another fill the same numbers would
    // mean other sites. Names and addresses stay valid.
    mime->removeFormat(QString::fromLatin1(kSiteRowsMime));
    QApplication::clipboard()->setMimeData(mime);
}

// The new order is remembered in any case, but the list is filled again only if it shows a
// section; the results of a search stay as they are.
void CLinvexView::SetSiteOrder(SiteOrder order) {
    if (m_siteOrder == order) return;
    m_siteOrder = order;
    if (!m_shownSearch && m_shownSectionId != 0) ShowSection(m_shownChannelId, m_shownSectionId);
}

// Rows are looked for first, since a drag of sites may carry their addresses as well and would
// pass for a link. A section id of 0 stands for no section: rows then stay put, while a link is
// still offered for adding.
void CLinvexView::OnDrop(int channelId, int sectionId, const QMimeData* mime) {
    if (const std::optional<QList<int>> rows = RowsOfPayload(mime)) {
        if (sectionId != 0) MoveSites(*rows, channelId, sectionId);
        return;
    }
    const std::optional<DroppedLink> link = DroppedLinkOf(mime);
    if (!link) return;
    const QString refusal = LinkRefusal(link->address);
    if (!refusal.isEmpty()) {
        AfxMessageBox(this, refusal, LoadResString(IDS_ADD_SITE), MB_OK);
        return;
    }
    if (sectionId != 0 && m_treePage && m_treePage->m_tree) {
        // The section dropped on is selected first: the list shows it.
        CCategoryTreeCtrl* tree = m_treePage->m_tree;
        for (int c = 0; c < tree->topLevelItemCount(); ++c) {
            QTreeWidgetItem* channel = tree->topLevelItem(c);
            // Channels are the top level and sections their children; both ids have to match. If
            // none does, the selection stays and the link is still offered for adding.
            if (CCategoryTreeCtrl::GetItemData(channel) != channelId) continue;
            for (int i = 0; i < channel->childCount(); ++i)
                if (CCategoryTreeCtrl::GetItemData(channel->child(i)) == sectionId)
                    tree->SelectItem(channel->child(i));
        }
    }
    // Set just for the length of the AddSite call and cleared afterwards whatever came of it, so
    // that a later add from the menu does not find this link.
    m_pendingLink = link;
    if (m_treePage) m_treePage->AddSite();
    m_pendingLink.reset();
}

// Opens the address in the link line and does not ask which row was hit, which is why empty space
// works too. The quick find is told of the opened address, as in OpenSelectedSites.
void CLinvexView::OnSiteDblClk() {
    const QString address = m_linkLine ? m_linkLine->text() : QString();
    OpenLinkedSite(this, m_pStore, address);
    if (m_quickFind) m_quickFind->SiteOpened(address);
}
