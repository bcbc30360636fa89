#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
#include <limits>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "find/QuickFindIndex.h"

class CAdoDatabase;

// The quick-find index of one catalogue store, kept in step with it: read whole when the
// catalogue is opened or replaced, and told of every change the program makes to a site,
// which it follows by the rule the store itself used to choose the rows.
class QuickFindCatalogue {
public:
    explicit QuickFindCatalogue(CAdoDatabase* store = nullptr);
    ~QuickFindCatalogue();
    QuickFindCatalogue(const QuickFindCatalogue&) = delete;
    QuickFindCatalogue& operator=(const QuickFindCatalogue&) = delete;

    void SetStore(CAdoDatabase* store) { m_pStore = store; }
    // Reads every site again; false (the store has said why) leaves the sites read before
    // the failure.
    bool Load();
    // The same, with the index made in a worker thread while the rows are read here, a
    // slice at a time from this thread's event loop (each slice a short read of its own,
    // a few milliseconds), so that the window goes on answering meanwhile: the index in use
    // stays until the new one is delivered, through the event loop, with every change told
    // of meanwhile applied to it as far as the rows were read before it; then `ready` is
    // called. A catalogue of no more rows than SetForegroundRows says is read whole, and
    // ready, before LoadInBackground returns; a larger one has as many rows read at once.
    void LoadInBackground(std::function<void(bool read)> ready);
    void SetForegroundRows(std::size_t rows) { m_foregroundRows = rows; }
    // Rows a slice reads; 0 (the default): as many as take about kSliceTime.
    void SetSliceRows(std::size_t rows) { m_sliceRows = rows; }
    // A background load is under way (IsBuilding), its rows still being read (IsReading).
    bool IsBuilding() const { return m_bBuilding; }
    bool IsReading() const { return m_bReading; }
    bool IsLoaded() const { return m_bLoaded; }
    const QuickFindIndex& Index() const { return m_index; }

    // The store has just added this site as record rowId; its slot in the index.
    QuickFindIndex::Slot SiteAdded(qint64 rowId, const QString& channelId, const QString& sectionId,
                                   const QString& name, const QString& address);
    // The first site in list order with the old name and address (in the section when both
    // IDs are given) has the new ones.
    void SiteModified(const QString& channelId, const QString& sectionId, const QString& oldName,
                      const QString& oldAddress, const QString& name, const QString& address);
    // Every site with the name and address (in the section when both IDs are given) is gone.
    void SitesDeleted(const QString& channelId, const QString& sectionId, const QString& name,
                      const QString& address);
    // The site at this address was opened: when it is the only one there, its count is
    // read again.
    void SiteOpened(const QString& address);

    // The store told of a committed change to its sites. Each change the program tells of
    // above accounts for one; what is left unaccounted for (an import, another view's write)
    // asks for the catalogue to be read again.
    void StoreChanged() { ++m_unexplained; }
    bool TakeUnexplained() { return std::exchange(m_unexplained, 0) > 0; }

private:
    class RowQueue;
    // A change told of, applied to an index: readThrough is the identity of the last row
    // read before the change (kReadWhole: every row was), so that a load gives it to the rows
    // it read before; the rows it read later had it already.
    using Change = std::function<void(QuickFindIndex& index, qint64 readThrough)>;
    struct Pending {
        qint64 readThrough;
        Change change;
    };
    static constexpr qint64 kReadWhole = std::numeric_limits<qint64>::max();
    static constexpr std::chrono::milliseconds kSliceTime{4};

    bool Scan(QuickFindIndex& index);
    void Settle();
    // Reads the next rows, at most `most`; false once no more are to be read.
    bool ReadRows(std::size_t most);
    void ReadSlice();
    void EndRead();
    // The rows read so far may not be what the changes told of need: the load starts again.
    void Restart();
    void Deliver(quint64 generation);
    void Apply(Change change);
    void Explained() {
        if (m_unexplained > 0) --m_unexplained;
    }

    CAdoDatabase* m_pStore;
    int m_unexplained = 0;
    QuickFindIndex m_index;
    bool m_bLoaded = false;
    // The background load: the rows handed over to the worker, the index being made, the
    // changes it is still to get, and what to call when it is delivered. A newer load makes
    // an older delivery void.
    QObject m_receiver;
    QTimer m_sliceTimer;
    std::thread m_worker;
    std::shared_ptr<RowQueue> m_queue;
    std::unique_ptr<QuickFindIndex> m_building;
    std::vector<Pending> m_pending;
    std::function<void(bool)> m_ready;
    quint64 m_generation = 0;
    bool m_bBuilding = false;
    bool m_bReading = false;
    bool m_bBuildRead = false;
    qint64 m_readThrough = 0;  // the identity of the last row read
    std::size_t m_foregroundRows = 20'000;
    std::size_t m_sliceRows = 0;
    std::size_t m_rowsPerSlice = 4096;  // as many as took about kSliceTime last
};
