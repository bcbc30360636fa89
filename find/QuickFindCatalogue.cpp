#include "find/QuickFindCatalogue.h"

#include <condition_variable>
#include <mutex>

#include "find/FlatArray.h"
#include "store/AdoDatabase.h"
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

    // Adds the half of every row handed over to the index, in order, until the queue is
    // closed.
    void Drain(QuickFindIndex& index, Half half) {
        for (std::size_t taken = 0;; ++taken) {
            Chunk* chunk;
            {
                std::unique_lock lock(m_mutex);
                m_ready.wait(lock, [&] { return m_closed || taken < m_handed.size(); });
                if (taken == m_handed.size()) return;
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
        index.EndLoad();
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
    std::size_t m_rows = 0;
};

QuickFindCatalogue::QuickFindCatalogue(CAdoDatabase* store) : m_pStore(store) {}

QuickFindCatalogue::~QuickFindCatalogue() {
    if (m_worker.joinable()) m_worker.join();
}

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
    m_pending.clear();
    m_bBuilding = true;
    const quint64 generation = ++m_generation;
    // The rows are read here, on the store's thread; the index is made from them in the
    // worker while the scan goes on, and finished there.
    auto queue = std::make_shared<RowQueue>();
    m_building = std::make_unique<QuickFindIndex>();
    m_building->BeginLoad();
    m_worker = std::thread([this, queue, generation, index = m_building.get()] {
        queue->Build(*index);
        QMetaObject::invokeMethod(
            &m_receiver, [this, generation] { Deliver(generation); }, Qt::QueuedConnection);
    });
    m_bBuildRead =
        m_pStore && ReadEverySite(*m_pStore, [&](const SiteRowView& row) { queue->Add(row); });
    queue->Close();
    // A small catalogue is made within a frame: ready at once.
    if (queue->Rows() <= m_foregroundRows) Deliver(generation);
}

void QuickFindCatalogue::Settle() {
    // A build still under way is given up; its delivery is ignored.
    if (m_worker.joinable()) m_worker.join();
    ++m_generation;
    m_building.reset();
    m_pending.clear();
    m_bBuilding = false;
}

void QuickFindCatalogue::Deliver(quint64 generation) {
    if (generation != m_generation || !m_building) return;
    if (m_worker.joinable()) m_worker.join();
    m_index = std::move(*m_building);
    m_building.reset();
    m_bBuilding = false;
    m_bLoaded = m_bBuildRead;
    // What changed since the rows were read, in the order it happened.
    const std::vector<Change> pending = std::exchange(m_pending, {});
    for (const Change& change : pending) change(m_index);
    if (auto ready = std::exchange(m_ready, {})) ready(m_bLoaded);
}

void QuickFindCatalogue::Apply(Change change) {
    // The index being made was read before this change: it gets it once it is delivered.
    if (m_bBuilding) m_pending.push_back(change);
    change(m_index);
}

QuickFindIndex::Slot QuickFindCatalogue::SiteAdded(qint64 rowId, const QString& channelId,
                                                   const QString& sectionId, const QString& name,
                                                   const QString& address) {
    Explained();
    // A new site has no clicks yet.
    const QuickFindIndex::SiteView site{rowId, channelId, sectionId, name, address, 0};
    if (m_bBuilding)
        m_pending.push_back([=](QuickFindIndex& index) {
            index.Add({rowId, channelId, sectionId, name, address, 0});
        });
    return m_index.Add(site);
}

void QuickFindCatalogue::SiteModified(const QString& channelId, const QString& sectionId,
                                      const QString& oldName, const QString& oldAddress,
                                      const QString& name, const QString& address) {
    Explained();
    Apply([=](QuickFindIndex& index) {
        const qint64 slot = index.FirstMatching(channelId, sectionId, oldName, oldAddress);
        if (slot >= 0) index.SetText(QuickFindIndex::Slot(slot), name, address);
    });
}

void QuickFindCatalogue::SitesDeleted(const QString& channelId, const QString& sectionId,
                                      const QString& name, const QString& address) {
    Explained();
    Apply([=](QuickFindIndex& index) {
        for (qint64 slot; (slot = index.FirstMatching(channelId, sectionId, name, address)) >= 0;)
            index.Remove(QuickFindIndex::Slot(slot));
    });
}

void QuickFindCatalogue::SiteOpened(const QString& address) {
    // Only the one site at an address is counted.
    if (!m_pStore || (m_index.WithAddress(address).size() != 1 && !m_bBuilding)) return;
    Explained();
    Apply([this, address](QuickFindIndex& index) {
        const std::vector<QuickFindIndex::Slot> sites = index.WithAddress(address);
        if (sites.size() != 1) return;
        const QuickFindIndex::Slot slot = sites.front();
        ReadSite(*m_pStore, index.Id(slot),
                 [&](const SiteRowView& row) { index.SetClicks(slot, row.clicks); });
    });
}
