#pragma once

class CAdoDatabase;

// Watches the writes a store makes, for a history of changes (undo): each write runs in a
// transaction of its own, or in the one it is part of, and the recorder is told when that
// transaction has begun and when it is about to commit, both times inside it, so what it
// reads then is exactly what the transaction found and left. A click counted is no change
// and is not told.
class ChangeRecorder {
public:
    virtual ~ChangeRecorder() = default;

    // Whether the next transaction is to be watched: its engine then catches the rows it
    // touches, where it can (a recorder's own writes need not be).
    virtual bool Watching() const { return true; }
    // A transaction that writes has begun: nothing is written yet.
    virtual void Began(CAdoDatabase& store) = 0;
    // Every write of it is done and it commits next.
    virtual void Committing(CAdoDatabase& store) = 0;
    // It ended: committed, or rolled back with nothing written.
    virtual void Ended(bool committed) = 0;
};
