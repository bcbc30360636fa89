/*
 * Ties a scope to one store transaction by its serial, so a guard whose own transaction has
 * already ended leaves a later one alone.
 */
#include "store/StoreTransaction.h"

#include "store/AdoDatabase.h"

StoreTransaction::StoreTransaction(CAdoDatabase& store) : m_store(store) {
    if (!m_store.BeginTransaction(m_serial)) m_serial = 0;
}

StoreTransaction::~StoreTransaction() { Rollback(); }

bool StoreTransaction::IsActive() const {
    return m_serial != 0 && m_store.InTransaction() && m_store.TransactionSerial() == m_serial;
}

bool StoreTransaction::Commit() {
    if (!IsActive()) return false;
    // Cleared first, so that the destructor finds nothing to roll back, however the commit ends.
    m_serial = 0;
    return m_store.CommitTransaction();
}

void StoreTransaction::Rollback() {
    if (IsActive()) m_store.RollbackTransaction();
    m_serial = 0;
}
