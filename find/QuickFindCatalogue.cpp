#include "find/QuickFindCatalogue.h"

#include "store/AdoDatabase.h"
#include "store/EverySite.h"

CQuickFindCatalogue::CQuickFindCatalogue(CAdoDatabase* store) : m_pStore(store) {}

bool CQuickFindCatalogue::Load() {
    m_index.BeginLoad();
    m_bLoaded = false;
    m_unexplained = 0;
    const bool read = m_pStore && ReadEverySite(*m_pStore, [this](const SiteRowView& row) {
                          m_index.AddUtf8(row.rowId, row.channelId, row.sectionId, row.name,
                                          row.address, row.clicks);
                      });
    m_index.EndLoad();
    m_bLoaded = read;
    return read;
}

CQuickFindIndex::Slot CQuickFindCatalogue::SiteAdded(qint64 rowId, const QString& channelId,
                                                     const QString& sectionId, const QString& name,
                                                     const QString& address) {
    Explained();
    // A new site has no clicks yet.
    return m_index.Add({rowId, channelId, sectionId, name, address, 0});
}

void CQuickFindCatalogue::SiteModified(const QString& channelId, const QString& sectionId,
                                       const QString& oldName, const QString& oldAddress,
                                       const QString& name, const QString& address) {
    Explained();
    const qint64 slot = m_index.FirstMatching(channelId, sectionId, oldName, oldAddress);
    if (slot >= 0) m_index.SetText(CQuickFindIndex::Slot(slot), name, address);
}

void CQuickFindCatalogue::SitesDeleted(const QString& channelId, const QString& sectionId,
                                       const QString& name, const QString& address) {
    Explained();
    for (qint64 slot; (slot = m_index.FirstMatching(channelId, sectionId, name, address)) >= 0;)
        m_index.Remove(CQuickFindIndex::Slot(slot));
}

void CQuickFindCatalogue::SiteOpened(const QString& address) {
    const std::vector<CQuickFindIndex::Slot> sites = m_index.WithAddress(address);
    // Only the one site at an address is counted.
    if (sites.size() != 1 || !m_pStore) return;
    Explained();
    const CQuickFindIndex::Slot slot = sites.front();
    ReadSite(*m_pStore, m_index.Id(slot),
             [&](const SiteRowView& row) { m_index.SetClicks(slot, row.clicks); });
}
