#pragma once

#include <QtGlobal>

// The page cache a catalogue file is read with: room for the whole file and a quarter more for
// its growth, between SQLite's default 2 MB and a cap, so that a search or the quick find's read
// of every site finds again in memory what it read once instead of going back to the file,
// without a large catalogue taking more than the cap for it. SQLite takes pages only as they are
// read, so a small catalogue never holds more than it is.
namespace store {

inline constexpr qint64 kCacheFloorKiB = 2 * 1024;
inline constexpr qint64 kCacheCapKiB = 128 * 1024;
// A batch (an import's one transaction, which may write a catalogue many times larger than it
// was) keeps every page it touches until its commit.
inline constexpr qint64 kBatchCacheKiB = 64 * 1024;

inline qint64 FittedCacheKiB(qint64 fileBytes) {
    const qint64 fileKiB = fileBytes / 1024;
    return qBound(kCacheFloorKiB, fileKiB + fileKiB / 4, kCacheCapKiB);
}

}  // namespace store
