// The start page over a loopback socket on the large catalogue: the whole page beside the
// same rows read raw (per section its 20 most-clicked sites), one find request beside the
// window's quick find of the same word, and one click counted and redirected beside the
// window's opening of a site.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QTcpSocket>
#include <memory>

#include "bench/BenchFixture.h"
#include "bench/CatalogueGenerator.h"
#include "bench/RawSqlite.h"
#include "find/QuickFindCatalogue.h"
#include "startpage/StartPageContent.h"
#include "startpage/StartPageServer.h"
#include "store/AdoDatabase.h"

namespace bench {
namespace {

// Given to the server and put by Get at the head of each request path, so both sides use the same
// value.
const QString kToken = QStringLiteral("0123456789abcdef0123456789abcdef");

// The page server on the large catalogue with an index of its own, made once.
struct PageServer {
    // Declared before the server, which holds a raw pointer to it: members are destroyed in
    // reverse order, so the index outlives its user.
    std::unique_ptr<QuickFindCatalogue> find;
    std::unique_ptr<StartPageServer> server;
};

// A null return means the state has already been marked as skipped, so callers just return. The
// page lives in a static and is shared by the benchmarks that ask for it, which keeps loading the
// index out of their timed loops.
PageServer* ServerOrSkip(benchmark::State& state) {
    static PageServer page;
    Catalogue* cat = Fixture::Get().At(kLarge);
    if (!cat) {
        state.SkipWithError("no catalogue of that size");
        return nullptr;
    }
    if (!page.server) {
        page.find = std::make_unique<QuickFindCatalogue>(cat->store.get());
        page.find->Load();
        // As `linvex --serve` runs it: the index its own.
        StartPageServer::Options options;
        options.ownIndex = true;
        page.server =
            std::make_unique<StartPageServer>(cat->store.get(), page.find.get(), kToken, options);
        // Port 0 is the socket convention for any free port, hence the callers ask Port() for the
        // real one. Dropping the server after a failed start makes the next call build it again.
        if (page.server->Listen(0) != StartPageServer::Start::Listening) page.server.reset();
    }
    if (!page.server) state.SkipWithError("the page server did not listen");
    return page.server ? &page : nullptr;
}

// One GET over a new loopback connection, served by this thread's event loop: the status and
// the body.
int Get(quint16 port, const QByteArray& rest, QByteArray* body) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    // Written before the connection is up: the socket buffers the request and sends it once
    // connected.
    socket.write("GET /" + kToken.toLatin1() + '/' + rest + " HTTP/1.1\r\nHost: 127.0.0.1:" +
                 QByteArray::number(port) + "\r\nConnection: close\r\n\r\n");
    QByteArray data;
    qsizetype bodyAt = -1;
    qint64 length = -1;
    // Unread bytes keep the loop going after the peer has closed, so the tail of an answer is not
    // lost.
    while (socket.state() != QAbstractSocket::UnconnectedState || socket.bytesAvailable()) {
        // Client and server share this thread. A blocking wait on the socket alone would keep the
        // server from running, and the answer would never come.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        data += socket.readAll();
        // Runs once, when the blank line ending the header first shows up; bodyAt is then no
        // longer negative.
        if (bodyAt < 0 && (bodyAt = data.indexOf("\r\n\r\n")) >= 0) {
            // The search is on a lower-cased copy because header names ignore case.
            // "content-length:" has 15 characters, so the number runs from at + 15 to the next
            // carriage return. A match beyond bodyAt belongs to the body and is ignored; length
            // then stays -1 and the loop waits for the close.
            const qsizetype at = data.toLower().indexOf("content-length:");
            length =
                at >= 0 && at < bodyAt
                    ? data.mid(at + 15, data.indexOf('\r', at) - at - 15).trimmed().toLongLong()
                    : -1;
        }
        // The 4 is the length of the blank-line marker between header and body. With bodyAt at 120
        // and a length of 1000, the answer is complete at 1124 bytes.
        if (bodyAt >= 0 && length >= 0 && data.size() - bodyAt - 4 >= length) break;
    }
    if (bodyAt < 0) return 0;
    if (body) *body = data.mid(bodyAt + 4);
    // In "HTTP/1.1 200 OK" the status starts at position 9. Callers see 0 when no full header
    // arrived, which matches none of the statuses they expect.
    return data.mid(9, 3).toInt();
}

// Per channel its sections, per section its 20 most-clicked sites with what a link needs:
// name, address, row and clicks; the section statement prepared once and bound anew.
bool RawStartPageRows(sqlite3* db, std::size_t* sites) {
    CStrings channels;
    if (!RawRead(db, "SELECT \"ID\", \"类名\" FROM \"一级类\"", {}, channels)) return false;
    sqlite3_stmt* sections = nullptr;
    sqlite3_stmt* rows = nullptr;
    // If the first prepare fails, the second is not tried and rows stays null, which the finalize
    // at the end accepts.
    bool ok =
        sqlite3_prepare_v2(db, "SELECT \"ID\", \"类名\" FROM \"二级类\" WHERE \"一级ID\" = ?", -1,
                           &sections, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db,
                           "SELECT \"网站名称\", \"网址\", rowid, \"点击率\" FROM \"网址大全\" "
                           "WHERE \"一级ID\" = ? AND \"二级ID\" = ? ORDER BY \"点击率\" DESC "
                           "LIMIT 20",
                           -1, &rows, nullptr) == SQLITE_OK;
    CStrings out;
    // Channels come as ID, name pairs, so c stays on the IDs.
    for (std::size_t c = 0; ok && c < channels.Size(); c += 2) {
        sqlite3_reset(sections);
        sqlite3_bind_text(sections, 1, channels.At(c), -1, SQLITE_STATIC);
        int step;
        while ((step = sqlite3_step(sections)) == SQLITE_ROW) {
            out.Add(sqlite3_column_text(sections, 1), sqlite3_column_bytes(sections, 1));
            sqlite3_reset(rows);
            sqlite3_bind_text(rows, 1, channels.At(c), -1, SQLITE_STATIC);
            // This text belongs to the sections statement and dies with its next step, so SQLite
            // is told to copy it. The channel ID above lives in the list for the whole run and
            // needs no copy.
            sqlite3_bind_text(rows, 2,
                              reinterpret_cast<const char*>(sqlite3_column_text(sections, 0)), -1,
                              SQLITE_TRANSIENT);
            int row;
            while ((row = sqlite3_step(rows)) == SQLITE_ROW) {
                for (int column = 0; column < 4; ++column)
                    out.Add(sqlite3_column_text(rows, column), sqlite3_column_bytes(rows, column));
                // Adds to the caller's number without clearing it first.
                ++*sites;
            }
            // An error in one section is remembered while the remaining sections of the channel
            // are still read; the outer loop then stops.
            ok = ok && row == SQLITE_DONE;
        }
        ok = ok && step == SQLITE_DONE;
    }
    sqlite3_finalize(sections);
    sqlite3_finalize(rows);
    return ok;
}

void BM_RawStartPageRows(benchmark::State& state) {
    Catalogue* cat = Fixture::Get().At(kLarge);
    if (!cat) {
        state.SkipWithError("no catalogue of that size");
        return;
    }
    std::size_t sites = 0;
    for (auto _ : state) {
        // Cleared per iteration since RawStartPageRows only adds; otherwise the counter would grow
        // with the number of iterations.
        sites = 0;
        if (!RawStartPageRows(cat->raw, &sites)) {
            state.SkipWithError(sqlite3_errmsg(cat->raw));
            return;
        }
        benchmark::DoNotOptimize(sites);
    }
    state.counters["sites"] = double(sites);
}

void BM_StartPage(benchmark::State& state) {
    PageServer* page = ServerOrSkip(state);
    if (!page) return;
    QByteArray body;
    for (auto _ : state) {
        if (Get(page->server->Port(), "", &body) != 200) {
            state.SkipWithError("the page was not served");
            return;
        }
        benchmark::DoNotOptimize(body.size());
    }
    // The comparison runs after the timed loop, so it costs the measurement nothing. It counts the
    // links of the last body received.
    std::size_t raw = 0;
    RawStartPageRows(Fixture::Get().At(kLarge)->raw, &raw);
    // Depends on the page's exact markup: a change to how site links are written has to be
    // repeated here, or the count falls to 0 and the benchmark reports an error.
    const qsizetype links = body.count("<li><a href=\"go/");
    state.counters["sites"] = double(links);
    state.counters["KB"] = double(body.size()) / 1024.0;
    if (std::size_t(links) != raw) state.SkipWithError("the page does not show the raw rows");
}

void BM_StartPageFind(benchmark::State& state, const char* typed) {
    PageServer* page = ServerOrSkip(state);
    if (!page) return;
    // The word travels as percent-encoded UTF-8: "网" becomes find?q=%E7%BD%91.
    const QByteArray query = "find?q=" + QUrl::toPercentEncoding(QString::fromUtf8(typed));
    QByteArray body;
    for (auto _ : state) {
        if (Get(page->server->Port(), query, &body) != 200) {
            state.SkipWithError("the find was not answered");
            return;
        }
        benchmark::DoNotOptimize(body.size());
    }
    const qsizetype found = body.count("\"go\":");
    state.counters["sites"] = double(found);
    if (found > startpage::kFindResults)
        state.SkipWithError("the find answered with over 200 sites");
}

void BM_StartPageGo(benchmark::State& state) {
    PageServer* page = ServerOrSkip(state);
    if (!page) return;
    Catalogue* cat = Fixture::Get().At(kLarge);
    // The site the window's open-and-count benchmark counts.
    QString address;
    // Tries serials 0, 1, 2 and so on with no upper bound, so the generator has to yield an
    // address starting with http.
    for (int serial = 0; address.isEmpty(); ++serial)
        if (SiteAddress(serial).startsWith(QLatin1String("http"))) address = SiteAddress(serial);
    CStrings rows;
    const QByteArray utf8 = address.toUtf8();
    // One row of two columns gives exactly 2 texts. An address held by two rows would give 4 and
    // is turned down, since the link names a single row.
    if (!RawRead(cat->raw, "SELECT rowid, \"点击率\" FROM \"网址大全\" WHERE \"网址\" = ?",
                 {utf8.constData()}, rows) ||
        rows.Size() != 2) {
        state.SkipWithError("the counted site is not there");
        return;
    }
    const QByteArray link =
        startpage::GoLink(QByteArray(rows.At(0)).toLongLong(), address).toUtf8();
    // Read anew on each call: the library may run this function several times, and earlier runs
    // have already raised the stored count.
    const int before = QByteArray(rows.At(1)).toInt();
    for (auto _ : state) {
        if (Get(page->server->Port(), link, nullptr) != 302) {
            state.SkipWithError("the click was not redirected");
            return;
        }
    }
    CStrings after;
    RawRead(cat->raw, "SELECT \"点击率\" FROM \"网址大全\" WHERE \"网址\" = ?", {utf8.constData()},
            after);
    // With 41 clicks before and 100 iterations, 141 must be stored now. A redirect that skipped
    // the counting would fail here.
    if (after.Size() != 1 || QByteArray(after.At(0)).toInt() - before != int(state.iterations()))
        state.SkipWithError("the click count did not grow by one per request");
}

}  // namespace

// Wall time is what counts here, as waiting in the event loop uses little CPU time. The summary's
// figure table finds these benchmarks by name, so a rename must be made there too.
BENCHMARK(BM_RawStartPageRows)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartPage)->Unit(benchmark::kMillisecond)->UseRealTime();
// The second argument becomes part of the name, here BM_StartPageFind/wang.
BENCHMARK_CAPTURE(BM_StartPageFind, wang, "网")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_StartPageFind, wz, "wz")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_StartPageFind, example, "example")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_StartPageGo)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace bench
