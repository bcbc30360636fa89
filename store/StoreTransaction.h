#pragma once

#include <QtGlobal>

class CAdoDatabase;

// One transaction on the store's connection, held for a scope: begun by the constructor,
// rolled back by the destructor unless Commit ran. The record operations and a
// CatalogueBatch inside it write nothing to the catalogue until Commit, which syncs once.
//
// A failure of any operation inside rolls the whole transaction back and is reported once,
// by that operation; the guard is then no longer active and Commit returns false without a
// second message. Transactions do not nest: a guard begun inside another is reported as a
// write failure, never becomes active, and leaves the outer one untouched.
class StoreTransaction {
public:
    explicit StoreTransaction(CAdoDatabase& store);
    ~StoreTransaction();

    StoreTransaction(const StoreTransaction&) = delete;
    StoreTransaction& operator=(const StoreTransaction&) = delete;

    // Begun, and neither committed nor rolled back (by this guard or by a failure).
    bool IsActive() const;
    // Makes every change inside durable; false (and reported) when that fails, with
    // everything rolled back. False without a message when the guard is not active.
    bool Commit();
    // Abandons every change inside; nothing is reported.
    void Rollback();

    CAdoDatabase& Store() const { return m_store; }

private:
    CAdoDatabase& m_store;
    quint64 m_serial = 0;  // the store's transaction this guard began; 0 none
};
