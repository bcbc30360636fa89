#pragma once

#include <QString>

#include "find/QuickFindIndex.h"

class CAdoDatabase;

// The quick-find index of one catalogue store, kept in step with it: read whole when the
// catalogue is opened or replaced, and told of every change the program makes to a site,
// which it follows by the rule the store itself used to choose the rows.
class CQuickFindCatalogue {
public:
    explicit CQuickFindCatalogue(CAdoDatabase* store = nullptr);

    void SetStore(CAdoDatabase* store) { m_pStore = store; }
    // Reads every site again; false (the store has said why) leaves the sites read before
    // the failure.
    bool Load();
    bool IsLoaded() const { return m_bLoaded; }
    const CQuickFindIndex& Index() const { return m_index; }

    // The store has just added this site (its identity is the store's last insert).
    void SiteAdded(const QString& channelId, const QString& sectionId, const QString& name,
                   const QString& address);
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

private:
    CAdoDatabase* m_pStore;
    CQuickFindIndex m_index;
    bool m_bLoaded = false;
};
