/*
 * Checks a list of sites in a dialog and lets the user store the new addresses of moved sites or
 * delete broken ones. OnInitDialog fills the table and starts m_session, whose signals bring
 * results to OnSiteChecked and the end to OnFinished. UpdateMoved and DeleteTicked write to the
 * catalogue first and change the table only when that worked. Rows and site indexes are separate:
 * m_sites, m_updated and the session's results share one index that never changes, while rows move
 * up after a deletion, so SiteIndex translates.
 */
#include "tidy/LinkCheckDlg.h"

#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

#include "icons/SiteIcons.h"
#include "platform/MessageBox.h"
#include "res/Resources.h"
#include "res/Strings.h"
#include "res/resource.h"

using linkcheck::Status;

namespace {

// Sites whose check says something is broken; the user may tick them for deletion.
bool MayBeDeleted(Status status) {
    switch (status) {
        case Status::Dead:
        case Status::TooManyRedirects:
        case Status::Timeout:
        case Status::CertificateError:
        case Status::ServerError:
        case Status::OtherError:
        case Status::Refused:
        case Status::NoRoute:
        case Status::HostNotFound:
            return true;
        // Ok, Moved, Restricted and NotAsked end here, as would a status added later: deletion is
        // offered only for those listed above.
        default:
            return false;
    }
}

// Only the server's own word that a page is gone comes ticked: a site that could not be
// reached may be back tomorrow.
Qt::CheckState OfferedState(Status status) {
    return linkcheck::IsDead(status) ? Qt::Checked : Qt::Unchecked;
}

QTableWidgetItem* ReadOnlyItem(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    // These flags replace Qt's defaults, which include ItemIsUserCheckable; TickedRows relies on a
    // row having that flag only once OnSiteChecked offers it.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setToolTip(text);
    return item;
}

}  // namespace

// m_updated takes its size from m_sites because sites has been moved from by then. Members are
// built in the order the class declares them, so m_sites must come before m_updated there.
CLinkCheckDlg::CLinkCheckDlg(CAdoDatabase& store, QList<tidy::Site> sites, QWidget* parent,
                             std::chrono::milliseconds timePerSite, SiteIcons* icons)
    : CDialog(IDD_LINK_CHECK, parent),
      m_store(store),
      m_session(timePerSite, icons),
      m_sites(std::move(sites)),
      m_updated(m_sites.size(), false) {
    connect(&m_session, &tidy::LinkCheckSession::SiteChecked, this, &CLinkCheckDlg::OnSiteChecked);
    connect(&m_session, &tidy::LinkCheckSession::Progress, this, [this](int done, int) {
        // The bar is null until DoDataExchange has run; the total is ignored because OnInitDialog
        // sets the range.
        if (m_progress) m_progress->setValue(done);
    });
    connect(&m_session, &tidy::LinkCheckSession::Finished, this, &CLinkCheckDlg::OnFinished);
}

QWidget* CLinkCheckDlg::CreateControl(const DialogItem& item, QWidget* host) {
    if (item.id == IDC_LINK_CHECK_PROGRESS) return new QProgressBar(host);
    if (item.id == IDC_LINK_CHECK_RESULTS) {
        auto* table = new QTableWidget(0, 3, host);
        table->setHorizontalHeaderLabels({LoadResString(IDS_COLUMN_SITE_NAME),
                                          LoadResString(IDS_COLUMN_ADDRESS),
                                          LoadResString(IDS_COLUMN_STATUS)});
        table->verticalHeader()->hide();
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->setWordWrap(false);
        table->horizontalHeader()->setStretchLastSection(true);
        return table;
    }
    return nullptr;
}

void CLinkCheckDlg::DoDataExchange() {
    m_text = Item<QLabel>(IDC_LINK_CHECK_TEXT);
    m_progress = Item<QProgressBar>(IDC_LINK_CHECK_PROGRESS);
    m_results = Item<QTableWidget>(IDC_LINK_CHECK_RESULTS);
    m_stop = Item<QPushButton>(IDC_LINK_CHECK_STOP);
    m_update = Item<QPushButton>(IDC_LINK_CHECK_UPDATE);
    m_delete = Item<QPushButton>(IDC_LINK_CHECK_DELETE);
    // itemChanged also fires for changes made by the code, not just for ticks, which is why
    // FillRows, OnSiteChecked and WithdrawOffers block the table's signals.
    connect(m_results, &QTableWidget::itemChanged, this, [this] { UpdateButtons(); });
}

bool CLinkCheckDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    setWindowIcon(LoadResIcon(IDR_MAINFRAME));
    FillRows();
    m_text->setText(LoadResString(IDS_LINK_CHECKING).arg(m_sites.size()));
    // A maximum of 0 would show Qt's busy bar; CheckLinks opens no dialog for an empty list.
    m_progress->setRange(0, int(m_sites.size()));
    m_progress->setValue(0);
    // The rows must be there first, since OnSiteChecked looks for the site's row. UpdateButtons
    // follows so that it sees the running session and enables Stop.
    m_session.Start(m_sites);
    UpdateButtons();
    return true;
}

void CLinkCheckDlg::FillRows() {
    // Without the blocker, setting an item would run UpdateButtons, and TickedRows would read the
    // name items of rows that have none yet.
    const QSignalBlocker quiet(m_results);
    m_results->setRowCount(int(m_sites.size()));
    for (int i = 0; i < m_sites.size(); ++i) {
        QTableWidgetItem* name = ReadOnlyItem(m_sites[i].name);
        // The row carries its site index, as the two part after a deletion: with row 1 of three
        // gone, site 2 stands in row 1.
        name->setData(Qt::UserRole, i);
        m_results->setItem(i, kNameColumn, name);
        m_results->setItem(i, kAddressColumn, ReadOnlyItem(m_sites[i].address));
        m_results->setItem(i, kStatusColumn, ReadOnlyItem(QString()));
    }
    // The table has its template size already; its viewport is laid out only when shown.
    const int width = m_results->width();
    m_results->setColumnWidth(kNameColumn, width * 3 / 10);
    m_results->setColumnWidth(kAddressColumn, width * 9 / 20);
}

int CLinkCheckDlg::SiteIndex(int row) const {
    const QTableWidgetItem* item = m_results->item(row, kNameColumn);
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

int CLinkCheckDlg::RowOfSite(qint64 id) const {
    for (int row = 0; row < m_results->rowCount(); ++row) {
        const int index = SiteIndex(row);
        if (index >= 0 && m_sites[index].id == id) return row;
    }
    return -1;
}

void CLinkCheckDlg::OnSiteChecked(int index) {
    for (int row = 0; row < m_results->rowCount(); ++row) {
        if (SiteIndex(row) != index) continue;
        const linkcheck::Result& result = m_session.ResultOf(index);
        // Held until the end of this pass, so the text, flag and tick changes lead to a single
        // UpdateButtons below.
        const QSignalBlocker quiet(m_results);
        m_results->item(row, kStatusColumn)->setText(linkcheck::StatusText(result));
        m_results->item(row, kStatusColumn)->setToolTip(linkcheck::StatusText(result));
        if (MayBeDeleted(result.status)) {
            QTableWidgetItem* name = m_results->item(row, kNameColumn);
            name->setFlags(name->flags() | Qt::ItemIsUserCheckable);
            name->setCheckState(OfferedState(result.status));
        }
        break;
    }
    UpdateButtons();
}

void CLinkCheckDlg::OnFinished(bool cancelled) {
    int fine = 0;
    for (int i = 0; i < m_sites.size(); ++i) {
        // A cancelled check can leave sites without a result, so HasResult is asked before
        // ResultOf.
        if (m_session.HasResult(i) && m_session.ResultOf(i).status == Status::Ok) ++fine;
    }
    if (m_session.SeemsOffline()) {
        // Offline, the failures say nothing about the sites, so no deletion is offered, even if
        // the check was cancelled.
        WithdrawOffers();
        m_text->setText(LoadResString(IDS_LINK_OFFLINE));
        if (!cancelled) m_progress->setValue(m_progress->maximum());
    } else if (cancelled) {
        m_text->setText(
            LoadResString(IDS_LINK_CHECK_CANCELLED).arg(m_session.DoneCount()).arg(m_sites.size()));
    } else {
        // With 10 results, 7 of them Ok, the text gets 7 and 3; moved and restricted sites count
        // among the 3.
        m_text->setText(LoadResString(IDS_LINK_CHECK_DONE)
                            .arg(m_sites.size())
                            .arg(fine)
                            .arg(m_session.DoneCount() - fine));
        m_progress->setValue(m_progress->maximum());
    }
    UpdateButtons();
}

void CLinkCheckDlg::WithdrawOffers() {
    const QSignalBlocker quiet(m_results);
    for (int row = 0; row < m_results->rowCount(); ++row) {
        QTableWidgetItem* name = m_results->item(row, kNameColumn);
        name->setFlags(name->flags() & ~Qt::ItemIsUserCheckable);
        // An empty value takes the box away; Unchecked would still draw one.
        name->setData(Qt::CheckStateRole, QVariant());
    }
}

QList<int> CLinkCheckDlg::TickedRows() const {
    QList<int> rows;
    for (int row = 0; row < m_results->rowCount(); ++row) {
        const QTableWidgetItem* name = m_results->item(row, kNameColumn);
        if ((name->flags() & Qt::ItemIsUserCheckable) && name->checkState() == Qt::Checked) {
            rows.append(row);
        }
    }
    return rows;
}

QList<int> CLinkCheckDlg::MovedRows() const {
    QList<int> rows;
    for (int row = 0; row < m_results->rowCount(); ++row) {
        const int index = SiteIndex(row);
        // The session keeps saying Moved after the new address was stored, so m_updated is what
        // takes the row off the list.
        if (m_session.HasResult(index) && m_session.ResultOf(index).status == Status::Moved &&
            !m_updated[index]) {
            rows.append(row);
        }
    }
    return rows;
}

void CLinkCheckDlg::UpdateButtons() {
    // Null until DoDataExchange has run; m_stop stands for the other buttons set with it.
    if (!m_stop) return;
    const bool running = m_session.IsRunning();
    m_stop->setEnabled(running);
    m_update->setEnabled(!running && !MovedRows().isEmpty());
    m_delete->setEnabled(!running && !TickedRows().isEmpty());
}

bool CLinkCheckDlg::OnCommand(int id) {
    switch (id) {
        case IDC_LINK_CHECK_STOP:
            m_session.Cancel();
            return true;
        case IDC_LINK_CHECK_UPDATE:
            UpdateMoved();
            return true;
        case IDC_LINK_CHECK_DELETE:
            DeleteTicked();
            return true;
        default:
            return CDialog::OnCommand(id);
    }
}

void CLinkCheckDlg::OnCancel() {
    // Stopped first, so the check does not go on behind a closed dialog.
    m_session.Cancel();
    CDialog::OnCancel();
}

void CLinkCheckDlg::UpdateMoved() {
    if (m_session.IsRunning()) return;
    const QList<int> rows = MovedRows();
    QList<std::pair<qint64, QString>> addresses;
    for (const int row : rows) {
        const int index = SiteIndex(row);
        // addresses[i] belongs to rows[i]; the loop after the write depends on that.
        addresses.append({m_sites[index].id, m_session.ResultOf(index).newAddress});
    }
    if (addresses.isEmpty() || !tidy::SetAddresses(m_store, addresses)) return;
    for (int i = 0; i < rows.size(); ++i) {
        const int index = SiteIndex(rows[i]);
        m_updated[index] = true;
        m_sites[index].address = addresses[i].second;
        m_results->item(rows[i], kAddressColumn)->setText(addresses[i].second);
        m_results->item(rows[i], kStatusColumn)->setText(LoadResString(IDS_LINK_OK));
    }
    m_text->setText(LoadResString(IDS_LINK_UPDATED).arg(rows.size()));
    UpdateButtons();
    if (m_onChanged) m_onChanged();
}

void CLinkCheckDlg::DeleteTicked() {
    if (m_session.IsRunning()) return;
    const QList<int> rows = TickedRows();
    if (rows.isEmpty()) return;
    if (AfxMessageBox(this, LoadResString(IDS_LINK_DELETE_QUESTION).arg(rows.size()),
                      LoadResString(IDS_LINK_CHECK_TITLE), MB_YESNO) != IDYES) {
        return;
    }
    QList<qint64> ids;
    // The ids are gathered while the rows still exist, as SiteIndex reads them from the table.
    for (const int row : rows) ids.append(m_sites[SiteIndex(row)].id);
    if (!tidy::DeleteSites(m_store, ids)) return;
    // From last to first, as removing a row moves the later ones up: with rows 2 and 5 ticked,
    // removing 2 first would put the second site in row 4, and removing row 5 would take its
    // neighbour. This needs TickedRows to give its rows in ascending order.
    for (auto row = rows.crbegin(); row != rows.crend(); ++row) m_results->removeRow(*row);
    m_text->setText(LoadResString(IDS_LINK_DELETED).arg(rows.size()));
    UpdateButtons();
    if (m_onChanged) m_onChanged();
}

namespace tidy {

void CheckLinks(QWidget* owner, CAdoDatabase* store, const SiteScope& scope,
                const std::function<void()>& onChanged) {
    if (!store) return;
    QList<Site> sites;
    if (!ReadSites(*store, scope, sites)) return;  // reported by the store
    if (sites.isEmpty()) {
        AfxMessageBox(owner, LoadResString(IDS_LINK_NOTHING_TO_CHECK),
                      LoadResString(IDS_LINK_CHECK_TITLE), MB_OK);
        return;
    }
    CLinkCheckDlg dialog(*store, std::move(sites), owner, LinkChecker::kTimePerSite,
                         &SiteIcons::Instance());
    // Set before DoModal, which returns only when the dialog is closed.
    dialog.m_onChanged = onChanged;
    dialog.DoModal();
}

}  // namespace tidy
