#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

struct sqlite3;

// The baselines: the same rows read with the SQLite C API alone, into plain C strings.
namespace bench {

// Texts read raw: one malloc'd, NUL-terminated copy per value, freed with the list.
class CStrings {
public:
    CStrings() = default;
    ~CStrings();
    CStrings(const CStrings&) = delete;
    CStrings& operator=(const CStrings&) = delete;

    void Add(const unsigned char* text, int bytes);
    std::size_t Size() const { return m_items.size(); }
    const char* At(std::size_t i) const { return m_items[i]; }

private:
    std::vector<char*> m_items;
};

// Prepares sql, binds the texts to its parameters in order, copies every column of every
// row (NULL as an empty text) and finalizes. False on any SQLite error.
bool RawRead(sqlite3* db, const char* sql, std::initializer_list<const char*> values,
             CStrings& out);

// The category tree's reading: every channel ("ID", "类名"), then the sections of each
// channel ("ID", "类名" where "一级ID" is the channel's ID), each read its own statement run
// as the store runs it, but with the section statement prepared once and bound anew.
bool RawLoadTree(sqlite3* db, CStrings& channels, CStrings& sections);

// The click counting of opening a site: count the sites with the address; when there is
// exactly one, read its click count, add one and write it back as decimal text.
// Returns false on an SQLite error; *counted tells whether a count was raised.
bool RawOpenAndCount(sqlite3* db, const char* address, bool* counted);

// Opens a connection to an existing file, read-write, as the store does (no create, no
// mutex, rollback journal synced on every commit).
sqlite3* RawOpen(const char* path);

}  // namespace bench
