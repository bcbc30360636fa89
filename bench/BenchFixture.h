#pragma once

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <map>
#include <memory>

#include "store/Query.h"

struct sqlite3;
class CAdoDatabase;
class CMainFrame;

namespace bench {

// The catalogue sizes every catalogue benchmark runs at.
inline constexpr int kSmall = 10'000;
inline constexpr int kLarge = 100'000;
inline constexpr int kHuge = 1'000'000;

// Runs a benchmark at every catalogue size (its one argument).
inline void EverySize(benchmark::internal::Benchmark* b) {
    for (int sites : {kSmall, kLarge, kHuge}) b->Arg(sites);
}

// One generated catalogue in a program folder of its own (<appDir>/Database/LinvexDB.mdb),
// with a store and a raw connection on it.
struct Catalogue {
    int sites = 0;
    QString appDir;  // with a trailing "/"
    QString path;
    std::unique_ptr<CAdoDatabase> store;
    sqlite3* raw = nullptr;
    // The first section of the first channel: the section query of the benchmarks.
    int channelId = 0;
    int sectionId = 0;
    QByteArray channelIdText;
    QByteArray sectionIdText;
    int sectionRows = 0;  // its sites, counted raw
    int searchRows = 0;   // sites whose name contains the search text, counted raw

    ~Catalogue();
};

// Everything the benchmarks share: the catalogues, the main window on the large one, and
// the seams that keep message boxes and the browser out of the way. Made once by main,
// before the benchmarks run, and taken down before the application object.
class Fixture {
public:
    Fixture();
    ~Fixture();

    static Fixture& Get() { return *s_instance; }

    // Makes the catalogues; false with the reason on stderr.
    bool Prepare(std::initializer_list<int> siteCounts);
    Catalogue* At(int sites);
    // The program's main window on the catalogue of this size, shown (offscreen) like the
    // program shows it; made on first use.
    CMainFrame* Frame(int sites);

    // Message boxes (the store's failure reports included) seen so far; each is also
    // printed on stderr.
    int Messages() const { return m_messages; }
    int Launches() const { return m_launches; }

private:
    static Fixture* s_instance;
    QTemporaryDir m_dir;
    QTemporaryDir m_settingsDir;
    std::map<int, std::unique_ptr<Catalogue>> m_catalogues;
    std::map<int, std::unique_ptr<CMainFrame>> m_frames;
    int m_messages = 0;
    int m_launches = 0;
};

// The contains-search by name for text, most-clicked first: the search page's own query.
Query SearchByNameQuery(const QString& text);

// The raw statement of a site query: the four columns the site list shows, under the
// query's own condition and order, so that the baseline reads the same rows the same way.
// tableHint follows the table's name (" NOT INDEXED": a plan of the baseline's own choosing).
QByteArray RawSiteSelect(const Query& query, const char* tableHint = "");

}  // namespace bench
