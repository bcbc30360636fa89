#include "find/QuickFindCatalogue.h"

#include <QByteArray>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "store/AdoDatabase.h"
#include "store/EverySite.h"

// Rows as the scan hands them over, copied into plain memory so that another thread can
// make the index from them while the scan goes on: the store stays on its own thread.
class CQuickFindCatalogue::RowQueue {
public:
    struct Chunk {
        std::vector<qint64> ids;
        std::vector<int> clicks;
        // Per row the ends of its channel ID, section ID, name and address in texts.
        std::vector<qsizetype> ends;
        QByteArray texts;
    };

    // Rows per chunk: small enough for the worker to start early, large enough to keep
    // the hand-over cheap.
    static constexpr std::size_t kRows = 4096;

    std::size_t Rows() const { return m_rows; }

    void Add(const SiteRowView& row) {
        ++m_rows;
        if (!m_filling) {
            m_filling = std::make_unique<Chunk>();
            m_filling->ids.reserve(kRows);
            m_filling->clicks.reserve(kRows);
            m_filling->ends.reserve(kRows * 4);
            m_filling->texts.reserve(qsizetype(kRows) * 96);
        }
        Chunk& chunk = *m_filling;
        chunk.ids.push_back(row.rowId);
        chunk.clicks.push_back(row.clicks);
        for (QByteArrayView text : {row.channelId, row.sectionId, row.name, row.address}) {
            chunk.texts.append(text);
            chunk.ends.push_back(chunk.texts.size());
        }
        if (chunk.ids.size() >= kRows) Hand();
    }

    // No more rows will come.
    void Close() {
        Hand();
        const std::lock_guard lock(m_mutex);
        m_closed = true;
        m_ready.notify_one();
    }

    // Adds every row handed over to the index, in order, until the queue is closed.
    void Drain(CQuickFindIndex& index) {
        for (;;) {
            std::unique_ptr<Chunk> chunk;
            {
                std::unique_lock lock(m_mutex);
                m_ready.wait(lock, [this] { return m_closed || !m_chunks.empty(); });
                if (m_chunks.empty()) return;
                chunk = std::move(m_chunks.front());
                m_chunks.pop_front();
            }
            const char* texts = chunk->texts.constData();
            qsizetype at = 0;
            auto next = [&](std::size_t end) {
                const QByteArrayView text(texts + at, chunk->ends[end] - at);
                at = chunk->ends[end];
                return text;
            };
            for (std::size_t row = 0; row < chunk->ids.size(); ++row) {
                const QByteArrayView channelId = next(row * 4);
                const QByteArrayView sectionId = next(row * 4 + 1);
                const QByteArrayView name = next(row * 4 + 2);
                const QByteArrayView address = next(row * 4 + 3);
                index.AddUtf8(chunk->ids[row], channelId, sectionId, name, address,
                              chunk->clicks[row]);
            }
        }
    }

private:
    void Hand() {
        if (!m_filling) return;
        const std::lock_guard lock(m_mutex);
        m_chunks.push_back(std::move(m_filling));
        m_ready.notify_one();
    }

    std::unique_ptr<Chunk> m_filling;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<std::unique_ptr<Chunk>> m_chunks;
    bool m_closed = false;
    std::size_t m_rows = 0;
};

CQuickFindCatalogue::CQuickFindCatalogue(CAdoDatabase* store) : m_pStore(store) {}

CQuickFindCatalogue::~CQuickFindCatalogue() {
    if (m_worker.joinable()) m_worker.join();
}

bool CQuickFindCatalogue::Scan(CQuickFindIndex& index) {
    RowQueue queue;
    index.BeginLoad();
    std::thread worker([&] {
        queue.Drain(index);
        index.EndLoad();
    });
    const bool read =
        m_pStore && ReadEverySite(*m_pStore, [&](const SiteRowView& row) { queue.Add(row); });
    queue.Close();
    worker.join();
    return read;
}

bool CQuickFindCatalogue::Load() {
    Settle();
    m_unexplained = 0;
    m_bLoaded = Scan(m_index);
    return m_bLoaded;
}

void CQuickFindCatalogue::LoadInBackground(std::function<void(bool read)> ready) {
    Settle();
    m_unexplained = 0;
    m_ready = std::move(ready);
    m_pending.clear();
    m_bBuilding = true;
    const quint64 generation = ++m_generation;
    // The rows are read here, on the store's thread; the index is made from them in the
    // worker while the scan goes on, and finished there.
    auto queue = std::make_shared<RowQueue>();
    m_building = std::make_unique<CQuickFindIndex>();
    m_building->BeginLoad();
    m_worker = std::thread([this, queue, generation, index = m_building.get()] {
        queue->Drain(*index);
        index->EndLoad();
        QMetaObject::invokeMethod(
            &m_receiver, [this, generation] { Deliver(generation); }, Qt::QueuedConnection);
    });
    m_bBuildRead =
        m_pStore && ReadEverySite(*m_pStore, [&](const SiteRowView& row) { queue->Add(row); });
    queue->Close();
    // A small catalogue is made within a frame: ready at once.
    if (queue->Rows() <= m_foregroundRows) Deliver(generation);
}

void CQuickFindCatalogue::Settle() {
    // A build still under way is given up; its delivery is ignored.
    if (m_worker.joinable()) m_worker.join();
    ++m_generation;
    m_building.reset();
    m_pending.clear();
    m_bBuilding = false;
}

void CQuickFindCatalogue::Deliver(quint64 generation) {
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

void CQuickFindCatalogue::Apply(Change change) {
    // The index being made was read before this change: it gets it once it is delivered.
    if (m_bBuilding) m_pending.push_back(change);
    change(m_index);
}

CQuickFindIndex::Slot CQuickFindCatalogue::SiteAdded(qint64 rowId, const QString& channelId,
                                                     const QString& sectionId, const QString& name,
                                                     const QString& address) {
    Explained();
    // A new site has no clicks yet.
    const CQuickFindIndex::SiteView site{rowId, channelId, sectionId, name, address, 0};
    if (m_bBuilding)
        m_pending.push_back([=](CQuickFindIndex& index) {
            index.Add({rowId, channelId, sectionId, name, address, 0});
        });
    return m_index.Add(site);
}

void CQuickFindCatalogue::SiteModified(const QString& channelId, const QString& sectionId,
                                       const QString& oldName, const QString& oldAddress,
                                       const QString& name, const QString& address) {
    Explained();
    Apply([=](CQuickFindIndex& index) {
        const qint64 slot = index.FirstMatching(channelId, sectionId, oldName, oldAddress);
        if (slot >= 0) index.SetText(CQuickFindIndex::Slot(slot), name, address);
    });
}

void CQuickFindCatalogue::SitesDeleted(const QString& channelId, const QString& sectionId,
                                       const QString& name, const QString& address) {
    Explained();
    Apply([=](CQuickFindIndex& index) {
        for (qint64 slot; (slot = index.FirstMatching(channelId, sectionId, name, address)) >= 0;)
            index.Remove(CQuickFindIndex::Slot(slot));
    });
}

void CQuickFindCatalogue::SiteOpened(const QString& address) {
    // Only the one site at an address is counted.
    if (!m_pStore || (m_index.WithAddress(address).size() != 1 && !m_bBuilding)) return;
    Explained();
    Apply([this, address](CQuickFindIndex& index) {
        const std::vector<CQuickFindIndex::Slot> sites = index.WithAddress(address);
        if (sites.size() != 1) return;
        const CQuickFindIndex::Slot slot = sites.front();
        ReadSite(*m_pStore, index.Id(slot),
                 [&](const SiteRowView& row) { index.SetClicks(slot, row.clicks); });
    });
}
