/*
 * Sets up what the benchmarks share and takes it down again. The constructor redirects settings,
 * message boxes and browser starts first, so that Prepare can open catalogues without touching the
 * user's settings or waiting for an answer. Prepare gives each size its own file with two
 * connections, the store under test and a raw one; the expected row counts come from the raw one,
 * so a fault in the store cannot hide itself. Main windows are made later, on the first call of
 * Frame for a size.
 */
#include "bench/BenchFixture.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <cstdio>

#include "bench/CatalogueGenerator.h"
#include "bench/RawSqlite.h"
#include "model/Settings.h"
#include "platform/Dialog.h"
#include "platform/Launcher.h"
#include "platform/MessageBox.h"
#include "res/resource.h"
#include "shell/MainFrame.h"
#include "sites/SiteSearchDlg.h"
#include "store/AdoDatabase.h"
#include "store/Catalogue.h"
#include "store/CatalogueFile.h"
#include "store/DataSource.h"
#include "store/StoreReporter.h"

namespace bench {
namespace {

// Returns the first column of the first row, or -1 when the statement cannot be prepared or yields
// no row. An SQL NULL, such as min() over no rows, reads as 0. SQLITE_STATIC makes no copy, so the
// values must outlive the call.
int RawCount(sqlite3* db, const char* sql, std::initializer_list<const char*> values) {
    sqlite3_stmt* stmt = nullptr;
    int count = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK) {
        int index = 1;
        for (const char* value : values) sqlite3_bind_text(stmt, index++, value, -1, SQLITE_STATIC);
        if (sqlite3_step(stmt) == SQLITE_ROW) count = sqlite3_column_int(stmt, 0);
    }
    sqlite3_finalize(stmt);
    return count;
}

}  // namespace

Fixture* Fixture::s_instance = nullptr;

// The body runs before the members are destroyed, so reset() is what closes the store ahead of the
// raw connection. sqlite3_close_v2 accepts null, which lets a half-made catalogue be dropped.
Catalogue::~Catalogue() {
    store.reset();
    sqlite3_close_v2(raw);
}

Fixture::Fixture() {
    s_instance = this;
    // Settings and data-source registrations go to a folder of their own, never the user's.
    QStandardPaths::setTestModeEnabled(true);
    settings::UseFolder(m_settingsDir.path());
    // A yes/no question is answered with No and anything else with OK, so no run stops to wait for
    // a click.
    SetMessageHandler([this](const MessageRecord& record) {
        ++m_messages;
        std::fprintf(stderr, "message box: %s | %s\n", qPrintable(record.title),
                     qPrintable(record.text));
        return record.buttons == MB_YESNO ? IDNO : IDOK;
    });
    // Store reports go through AfxMessageBox to reach the handler above, which counts and prints
    // them like other boxes.
    SetStoreReporter([](const QString& title, const QString& text) {
        AfxMessageBox(nullptr, text, title, MB_OK);
    });
    SetModalWithoutDriverCancels(true);
    // No browser is ever started: openings are counted instead.
    SetLaunchHandler([this](const QString&, const QStringList&) {
        ++m_launches;
        return true;
    });
}

// Windows go before the catalogues they show, and both while the handlers still stand, so a
// message raised during teardown is still caught. The handlers hold this object's pointer and must
// be gone before it is.
Fixture::~Fixture() {
    m_frames.clear();
    m_catalogues.clear();
    SetLaunchHandler({});
    SetStoreReporter({});
    SetMessageHandler({});
    s_instance = nullptr;
}

// Stops at the first size that fails; sizes finished before it stay available. A size given twice
// fails, because QFile::copy does not overwrite a file.
bool Fixture::Prepare(std::initializer_list<int> siteCounts) {
    if (!m_dir.isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return false;
    }
    const QString schema = ReadTextFile(QStringLiteral(LINVEX_SCHEMA_FILE));
    for (int sites : siteCounts) {
        auto catalogue = std::make_unique<Catalogue>();
        catalogue->sites = sites;
        catalogue->appDir = m_dir.path() + QStringLiteral("/sites%1/").arg(sites);
        catalogue->path = catalogue->appDir + QStringLiteral("Database/LinvexDB.mdb");
        QElapsedTimer timer;
        timer.start();
        QString error;
        // The benchmarks write (clicks, imports): each run works on a copy of the cached file.
        const QString cached = CachedCatalogue(sites, schema, &error);
        // The order matters: the folder must exist before the copy, and the copy takes over the
        // cached file's permissions, so write access is set last.
        if (cached.isEmpty() || !QDir().mkpath(catalogue->appDir + QStringLiteral("Database")) ||
            !QFile::copy(cached, catalogue->path) ||
            !QFile::setPermissions(catalogue->path, QFile::ReadOwner | QFile::WriteOwner)) {
            std::fprintf(stderr, "cannot make the catalogue of %d sites: %s\n", sites,
                         qPrintable(error));
            return false;
        }
        const CatalogueShape shape = ShapeFor(sites);
        std::fprintf(stderr, "catalogue: %d sites in %d channels x %d sections, ready in %lld ms\n",
                     sites, shape.channels, kSectionsPerChannel,
                     static_cast<long long>(timer.elapsed()));

        // The name carries the size, as in VelqoraBench10000, so each size has its own
        // registration. The store receives these settings and no path, hence the registration
        // before it opens.
        const StoreSettings settings{QStringLiteral("VelqoraBench%1").arg(sites),
                                     QStringLiteral("KORVANT"), QString()};
        RegisterDataSource(catalogue->path, settings);
        catalogue->store = std::make_unique<CAdoDatabase>(settings);
        catalogue->raw = RawOpen(catalogue->path.toUtf8().constData());
        if (!catalogue->store->Open() || !catalogue->raw) {
            std::fprintf(stderr, "cannot open %s\n", qPrintable(catalogue->path));
            return false;
        }
        catalogue->channelId = RawCount(catalogue->raw, "SELECT min(\"ID\") FROM \"一级类\"", {});
        // The text forms are kept as members because the raw reads bind them by pointer, here and
        // in the benchmarks.
        catalogue->channelIdText = QByteArray::number(catalogue->channelId);
        catalogue->sectionId =
            RawCount(catalogue->raw, "SELECT min(\"ID\") FROM \"二级类\" WHERE \"一级ID\" = ?",
                     {catalogue->channelIdText.constData()});
        catalogue->sectionIdText = QByteArray::number(catalogue->sectionId);
        catalogue->sectionRows =
            RawCount(catalogue->raw,
                     "SELECT count(*) FROM \"网址大全\" WHERE \"一级ID\" = ? AND \"二级ID\" = ?",
                     {catalogue->channelIdText.constData(), catalogue->sectionIdText.constData()});
        const QByteArray pattern = QByteArray("%") + kSearchText + "%";
        catalogue->searchRows =
            RawCount(catalogue->raw, "SELECT count(*) FROM \"网址大全\" WHERE \"网站名称\" LIKE ?",
                     {pattern.constData()});
        // Stored as the last step, so At() does not hand out a catalogue that failed halfway.
        m_catalogues[sites] = std::move(catalogue);
    }
    return true;
}

Catalogue* Fixture::At(int sites) {
    const auto found = m_catalogues.find(sites);
    return found == m_catalogues.end() ? nullptr : found->second.get();
}

CMainFrame* Fixture::Frame(int sites) {
    if (const auto found = m_frames.find(sites); found != m_frames.end())
        return found->second.get();
    Catalogue* catalogue = At(sites);
    if (!catalogue) return nullptr;
    // As the program starts: the frame opens the store on the program folder's catalogue,
    // the view loads the tree and the first section, the window is shown maximized.
    auto frame = std::make_unique<CMainFrame>(catalogue->appDir);
    // A frame that fails to load is not kept, so the next call tries again.
    if (!frame->LoadFrame()) return nullptr;
    frame->showMaximized();
    frame->setWindowTitle(QStringLiteral("Velqora V5.0"));
    // Handles the events of showing the window now, so that they do not fall into the first timed
    // pass.
    QCoreApplication::processEvents();
    return (m_frames[sites] = std::move(frame)).get();
}

Query SearchByNameQuery(const QString& text) {
    // The leading :: is needed: inside this namespace, plain Catalogue means the benchmark's
    // struct.
    return ::Catalogue::SiteSearch(::Catalogue::SearchField::Name,
                                   ::Catalogue::SearchMatch::Contains,
                                   text);  // site names, contains
}

QByteArray RawSiteSelect(const Query& query, const char* tableHint) {
    // The parts are joined without added spaces, so a hint brings its own leading one. The
    // placeholders in the clauses stay open for the caller to bind: two values for a section, one
    // for a search.
    return ("SELECT \"网站名称\", \"网址\", \"一级ID\", \"二级ID\" FROM " +
            QuoteIdentifier(query.Table()) + QLatin1String(tableHint) + query.Clauses())
        .toUtf8();
}

}  // namespace bench
