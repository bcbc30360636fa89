#include "find/QuickFindCatalogue.h"

#include <QElapsedTimer>
#include <algorithm>
#include <condition_variable>
#include <mutex>

#include "find/FlatArray.h"
#include "store/AdoDatabase.h"
#include "store/Catalogue.h"
#include "store/EverySite.h"

// Rows as the scan hands them over, copied into plain memory so that other threads can
// make the index from them while the scan goes on: the store stays on its own thread. Two
// workers take every chunk, one for the names (their folding and readings are most of the
// work), one for the rest of the sites. A chunk both have had is filled again: fresh
// memory for every chunk would cost the scan a page fault every few rows.
class QuickFindCatalogue::RowQueue {
public:
    enum class Half { Names, Sites };

    struct Chunk {
        FlatArray<qint64> ids;
        FlatArray<int> clicks;
        // Per row the ends of its channel ID, section ID, name and address in texts.
        FlatArray<quint32> ends;
        FlatArray<char> texts;
        int workersLeft = 0;
    };

    // Rows per chunk: small enough for the workers to start early, large enough to keep
    // the hand-over cheap.
    static constexpr std::size_t kRows = 2048;

    std::size_t Rows() const { return m_rows; }

    void Add(const SiteRowView& row) {
        ++m_rows;
        if (!m_filling) m_filling = Spare();
        Chunk& chunk = *m_filling;
        chunk.ids.push_back(row.rowId);
        chunk.clicks.push_back(row.clicks);
        quint32* ends = chunk.ends.Extend(4);
        for (QByteArrayView text : {row.channelId, row.sectionId, row.name, row.address}) {
            chunk.texts.Append(text.data(), std::size_t(text.size()));
            *ends++ = quint32(chunk.texts.size());
        }
        if (chunk.ids.size() >= kRows) Hand();
    }

    // No more rows will come.
    void Close() {
        Hand();
        const std::lock_guard lock(m_mutex);
        m_closed = true;
        m_ready.notify_all();
    }

    // The index is not wanted any more: the workers stop after the chunk they are at.
    void Cancel() {
        const std::lock_guard lock(m_mutex);
        m_closed = m_cancelled = true;
        m_ready.notify_all();
    }

    // Adds the half of every row handed over to the index, in order, until the queue is
    // closed.
    void Drain(QuickFindIndex& index, Half half) {
        for (std::size_t taken = 0;; ++taken) {
            Chunk* chunk;
            {
                std::unique_lock lock(m_mutex);
                m_ready.wait(lock, [&] { return m_closed || taken < m_handed.size(); });
                if (m_cancelled || taken == m_handed.size()) return;
                chunk = m_handed[taken];
            }
            const char* texts = chunk->texts.data();
            const quint32* ends = chunk->ends.data();
            const auto text = [&](std::size_t row, int field) {
                const std::size_t end = row * 4 + std::size_t(field);
                const quint32 begin = end ? ends[end - 1] : 0;
                return QByteArrayView(texts + begin, ends[end] - begin);
            };
            const std::size_t rows = chunk->ids.size();
            if (half == Half::Names) {
                for (std::size_t row = 0; row < rows; ++row) index.AddNameUtf8(text(row, 2));
            } else {
                for (std::size_t row = 0; row < rows; ++row)
                    index.AddSiteUtf8(chunk->ids[row], text(row, 0), text(row, 1), text(row, 3),
                                      chunk->clicks[row]);
            }
            const std::lock_guard lock(m_mutex);
            if (--chunk->workersLeft == 0) m_spare.push_back(chunk);
        }
    }

    // Makes the index from the rows with two workers, this thread one of them.
    void Build(QuickFindIndex& index) {
        std::thread sites([&] { Drain(index, Half::Sites); });
        Drain(index, Half::Names);
        sites.join();
        bool cancelled;
        {
            const std::lock_guard lock(m_mutex);
            cancelled = m_cancelled;
        }
        if (!cancelled) index.EndLoad();
    }

private:
    // A chunk to fill: one both workers are done with, or a new one.
    Chunk* Spare() {
        {
            const std::lock_guard lock(m_mutex);
            if (!m_spare.empty()) {
                Chunk* chunk = m_spare.back();
                m_spare.pop_back();
                chunk->ids.clear();
                chunk->clicks.clear();
                chunk->ends.clear();
                chunk->texts.clear();
                return chunk;
            }
        }
        auto chunk = std::make_unique<Chunk>();
        chunk->ids.reserve(kRows);
        chunk->clicks.reserve(kRows);
        chunk->ends.reserve(kRows * 4);
        chunk->texts.reserve(kRows * 96);
        m_chunks.push_back(std::move(chunk));
        return m_chunks.back().get();
    }

    void Hand() {
        if (!m_filling) return;
        m_filling->workersLeft = 2;
        const std::lock_guard lock(m_mutex);
        m_handed.push_back(std::exchange(m_filling, nullptr));
        m_ready.notify_all();
    }

    Chunk* m_filling = nullptr;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    // Every chunk made (the scan's alone), every chunk handed over in order (a chunk filled
    // again comes again), and those both workers are done with.
    std::vector<std::unique_ptr<Chunk>> m_chunks;
    std::vector<Chunk*> m_handed;
    std::vector<Chunk*> m_spare;
    bool m_closed = false;
    bool m_cancelled = false;
    std::size_t m_rows = 0;
};

QuickFindCatalogue::QuickFindCatalogue(CAdoDatabase* store) : m_pStore(store) {
    // Every turn of the event loop that has nothing else to do reads a slice.
    m_sliceTimer.setInterval(0);
    QObject::connect(&m_sliceTimer, &QTimer::timeout, &m_receiver, [this] { ReadSlice(); });
}

QuickFindCatalogue::~QuickFindCatalogue() { Settle(); }

bool QuickFindCatalogue::Scan(QuickFindIndex& index) {
    RowQueue queue;
    index.BeginLoad();
    std::thread worker([&] { queue.Build(index); });
    const bool read =
        m_pStore && ReadEverySite(*m_pStore, [&](const SiteRowView& row) { queue.Add(row); });
    queue.Close();
    worker.join();
    return read;
}

bool QuickFindCatalogue::Load() {
    Settle();
    m_unexplained = 0;
    m_bLoaded = Scan(m_index);
    return m_bLoaded;
}

void QuickFindCatalogue::LoadInBackground(std::function<void(bool read)> ready) {
    Settle();
    m_unexplained = 0;
    m_ready = std::move(ready);
    m_bBuilding = true;
    m_bReading = true;
    m_bBuildRead = true;
    m_readThrough = 0;
    const quint64 generation = ++m_generation;
    // The rows are read on the store's thread; the index is made from them in the worker
    // while they come, and finished there.
    m_queue = std::make_shared<RowQueue>();
    m_building = std::make_unique<QuickFindIndex>();
    m_building->BeginLoad();
    m_worker = std::thread([this, queue = m_queue, generation, index = m_building.get()] {
        queue->Build(*index);
        QMetaObject::invokeMethod(
            &m_receiver, [this, generation] { Deliver(generation); }, Qt::QueuedConnection);
    });
    // A small catalogue is read and made within a frame: ready at once. A larger one has
    // as many rows read now, the rest from the event loop.
    if (!ReadRows(m_foregroundRows + 1)) {
        EndRead();
        if (m_queue->Rows() <= m_foregroundRows) Deliver(generation);
        return;
    }
    m_sliceTimer.start();
}

bool QuickFindCatalogue::ReadRows(std::size_t most) {
    std::size_t rows = 0;
    const bool read =
        m_pStore && ReadSitesAfter(*m_pStore, m_readThrough, most, [&](const SiteRowView& row) {
            m_queue->Add(row);
            m_readThrough = row.rowId;
            ++rows;
        });
    if (!read) m_bBuildRead = false;
    return read && rows == most;
}

void QuickFindCatalogue::ReadSlice() {
    if (!m_bReading) return;
    // Not inside another's transaction (a dialog's event loop): its writes are not yet
    // the catalogue's.
    if (m_pStore && m_pStore->InTransaction()) return;
    std::size_t most = m_sliceRows;
    QElapsedTimer clock;
    if (most == 0) {
        most = m_rowsPerSlice;
        clock.start();
    }
    // A failure's message would turn the event loop while the slice is still read, and
    // what it runs may start another load.
    m_sliceTimer.stop();
    const quint64 generation = m_generation;
    const bool more = ReadRows(most);
    if (generation != m_generation) return;
    if (m_sliceRows == 0) {
        // The next slice as long as the time this one's rows would have needed.
        const qint64 took = std::max<qint64>(clock.nsecsElapsed(), 1000);
        const double rows =
            double(most) * double(std::chrono::nanoseconds(kSliceTime).count()) / double(took);
        m_rowsPerSlice = std::size_t(std::clamp(rows, 256.0, 262'144.0));
    }
    if (!more)
        EndRead();
    else if (m_bReading)
        m_sliceTimer.start();
}

void QuickFindCatalogue::EndRead() {
    m_sliceTimer.stop();
    m_bReading = false;
    m_queue->Close();
    // Changes told of from now on follow every row read.
    m_readThrough = kReadWhole;
}

void QuickFindCatalogue::Restart() {
    if (m_bReading) LoadInBackground(std::exchange(m_ready, {}));
}

void QuickFindCatalogue::Settle() {
    // A load still under way is given up; its delivery is ignored.
    m_sliceTimer.stop();
    if (m_queue) m_queue->Cancel();
    if (m_worker.joinable()) m_worker.join();
    m_queue.reset();
    ++m_generation;
    m_building.reset();
    m_pending.clear();
    m_bBuilding = false;
    m_bReading = false;
}

void QuickFindCatalogue::Deliver(quint64 generation) {
    if (generation != m_generation || !m_building) return;
    if (m_worker.joinable()) m_worker.join();
    m_queue.reset();
    m_index = std::move(*m_building);
    m_building.reset();
    m_bBuilding = false;
    m_bLoaded = m_bBuildRead;
    // What changed since the rows were read, in the order it happened, each change to the
    // rows read before it.
    const std::vector<Pending> pending = std::exchange(m_pending, {});
    for (const Pending& change : pending) change.change(m_index, change.readThrough);
    if (auto ready = std::exchange(m_ready, {})) ready(m_bLoaded);
}

void QuickFindCatalogue::Apply(Change change) {
    // The index being made gets it once it is delivered.
    if (m_bBuilding) m_pending.push_back({m_readThrough, change});
    change(m_index, kReadWhole);
}

namespace {

// The live sites with the name and address (in the section when both IDs are given) among
// those read through readThrough, in the order of their slots.
std::vector<QuickFindIndex::Slot> SitesOfKey(const QuickFindIndex& index, const QString& channelId,
                                             const QString& sectionId, const QString& name,
                                             const QString& address, qint64 readThrough) {
    std::vector<QuickFindIndex::Slot> sites = index.WithAddress(address);
    const bool bySection = !channelId.isEmpty() && !sectionId.isEmpty();
    std::erase_if(sites, [&](QuickFindIndex::Slot slot) {
        return index.Id(slot) > readThrough || index.Name(slot) != name ||
               (bySection &&
                (index.ChannelId(slot) != channelId || index.SectionId(slot) != sectionId));
    });
    return sites;
}

}  // namespace

QuickFindIndex::Slot QuickFindCatalogue::SiteAdded(qint64 rowId, const QString& channelId,
                                                   const QString& sectionId, const QString& name,
                                                   const QString& address) {
    Explained();
    // A new site has no clicks yet.
    const QuickFindIndex::SiteView site{rowId, channelId, sectionId, name, address, 0};
    const QuickFindIndex::Slot slot = m_index.Add(site);
    // The store numbers a new site after every other, so a read still under way gets to it,
    // unless it took the number of the last site read, deleted since: then the site would
    // come after others it goes before.
    if (m_bReading && rowId <= m_readThrough) {
        Restart();
    } else if (m_bBuilding) {
        m_pending.push_back({m_readThrough, [=](QuickFindIndex& index, qint64 readThrough) {
                                 if (rowId <= readThrough)
                                     index.Add({rowId, channelId, sectionId, name, address, 0});
                             }});
    }
    return slot;
}

void QuickFindCatalogue::SiteModified(const QString& channelId, const QString& sectionId,
                                      const QString& oldName, const QString& oldAddress,
                                      const QString& name, const QString& address) {
    Explained();
    if (name == oldName && address == oldAddress) return;
    Apply([=](QuickFindIndex& index, qint64 readThrough) {
        qint64 slot = -1;
        if (readThrough == kReadWhole) {
            slot = index.FirstMatching(channelId, sectionId, oldName, oldAddress);
        } else {
            // The one site of the key, when it was read before the change.
            const auto sites =
                SitesOfKey(index, channelId, sectionId, oldName, oldAddress, readThrough);
            if (!sites.empty()) slot = sites.front();
        }
        if (slot >= 0) index.SetText(QuickFindIndex::Slot(slot), name, address);
    });
    // The store changed the first of the sites of the key in its order: while the rows are
    // read, which of them that was is known only when it was the only one.
    if (m_bReading) {
        int left = 0;
        if (!Catalogue(m_pStore).CountSitesOfKey({oldName, oldAddress, channelId, sectionId},
                                                 left) ||
            left > 0)
            Restart();
    }
}

void QuickFindCatalogue::SitesDeleted(const QString& channelId, const QString& sectionId,
                                      const QString& name, const QString& address) {
    Explained();
    Apply([=](QuickFindIndex& index, qint64 readThrough) {
        for (const QuickFindIndex::Slot slot :
             SitesOfKey(index, channelId, sectionId, name, address, readThrough))
            index.Remove(slot);
    });
}

void QuickFindCatalogue::SiteOpened(const QString& address) {
    // Only the one site at an address is counted.
    if (!m_pStore || (m_index.WithAddress(address).size() != 1 && !m_bBuilding)) return;
    Explained();
    Apply([this, address](QuickFindIndex& index, qint64 readThrough) {
        // Of the sites read before the click: one more there, and the store counted none.
        std::vector<QuickFindIndex::Slot> sites = index.WithAddress(address);
        std::erase_if(sites,
                      [&](QuickFindIndex::Slot slot) { return index.Id(slot) > readThrough; });
        if (sites.size() != 1) return;
        const QuickFindIndex::Slot slot = sites.front();
        ReadSite(*m_pStore, index.Id(slot),
                 [&](const SiteRowView& row) { index.SetClicks(slot, row.clicks); });
    });
}
