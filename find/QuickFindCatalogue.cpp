#include "find/QuickFindCatalogue.h"

#include "store/AdoDatabase.h"
#include "store/EverySite.h"

CQuickFindCatalogue::CQuickFindCatalogue(CAdoDatabase* store) : m_pStore(store) {}

bool CQuickFindCatalogue::Load() {
    m_index.BeginLoad();
    m_bLoaded = false;
    const bool read = m_pStore && ReadEverySite(*m_pStore, [this](const SiteRowView& row) {
                          m_index.AddUtf8(row.rowId, row.channelId, row.sectionId, row.name,
                                          row.address, row.clicks);
                      });
    m_index.EndLoad();
    m_bLoaded = read;
    return read;
}

void CQuickFindCatalogue::SiteAdded(const QString& channelId, const QString& sectionId,
                                    const QString& name, const QString& address) {
    bool found = false;
    if (m_pStore) {
        ReadSite(*m_pStore, LastAddedSite(*m_pStore), [&](const SiteRowView& row) {
            m_index.AddUtf8(row.rowId, row.channelId, row.sectionId, row.name, row.address,
                            row.clicks);
            found = true;
        });
    }
    if (!found) m_index.Add({0, channelId, sectionId, name, address, 0});
}

void CQuickFindCatalogue::SiteModified(const QString& channelId, const QString& sectionId,
                                       const QString& oldName, const QString& oldAddress,
                                       const QString& name, const QString& address) {
    const qint64 slot = m_index.FirstMatching(channelId, sectionId, oldName, oldAddress);
    if (slot >= 0) m_index.SetText(CQuickFindIndex::Slot(slot), name, address);
}

void CQuickFindCatalogue::SitesDeleted(const QString& channelId, const QString& sectionId,
                                       const QString& name, const QString& address) {
    for (qint64 slot; (slot = m_index.FirstMatching(channelId, sectionId, name, address)) >= 0;)
        m_index.Remove(CQuickFindIndex::Slot(slot));
}

void CQuickFindCatalogue::SiteOpened(const QString& address) {
    const std::vector<CQuickFindIndex::Slot> sites = m_index.WithAddress(address);
    if (sites.size() != 1 || !m_pStore) return;
    const CQuickFindIndex::Slot slot = sites.front();
    ReadSite(*m_pStore, m_index.Id(slot),
             [&](const SiteRowView& row) { m_index.SetClicks(slot, row.clicks); });
}
