/*
 * Keeps, in one SQLite file, the addresses each source has brought into each catalogue. Every
 * operation opens the file through a Memory object and closes it on return, so no handle outlives
 * a call. The sources table numbers each catalogue and source pair, and the addresses table refers
 * to that number. Writers work inside a BEGIN IMMEDIATE transaction. What lasts in the process is
 * the watch: RememberImport reports to it what was new, and that record is what ForgetAddition and
 * ReplayAddition take.
 */
#include "bookmarks/ImportMemory.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "model/PrivateFiles.h"
#include "store/AdoDatabase.h"
#include "store/ProgramStore.h"

namespace bookmarks {

namespace {

// An open memory; closed when it goes.
class Memory {
public:
    // create: make the file where there is none (a recall never does).
    explicit Memory(bool create) {
        // Each early return leaves m_db null; Exec and Prepare then fail, so callers need no
        // separate check of the opening.
        const QString path = ImportMemoryPath();
        // The file has to exist before SQLite opens it, since the open flags below lack
        // SQLITE_OPEN_CREATE.
        if (!QFileInfo::exists(path) && (!create || !MakePrivateFile(path))) return;
        const QFileInfo info(path);
        // Only a regular file of the user's: never a device or a pipe put in its place.
        if (!info.isFile() || info.isSymLink()) return;
        // NOFOLLOW makes SQLite itself refuse a symbolic link, also one that appears after the
        // check above.
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr) != SQLITE_OK) {
            // SQLite usually hands back a handle even when opening fails, and it still has to be
            // closed.
            Close();
            return;
        }
        // While another connection holds the lock, a statement retries for up to 5000 ms before it
        // fails as busy.
        sqlite3_busy_timeout(m_db, 5000);
        // Each catalogue and source once; an address row names its pair by number.
        if (!Exec("CREATE TABLE IF NOT EXISTS sources (id INTEGER PRIMARY KEY, catalogue TEXT "
                  "NOT NULL, source TEXT NOT NULL, UNIQUE (catalogue, source));"
                  "CREATE TABLE IF NOT EXISTS addresses (source INTEGER NOT NULL, address TEXT "
                  "NOT NULL, PRIMARY KEY (source, address)) WITHOUT ROWID;"))
            Close();
    }
    ~Memory() { Close(); }
    Memory(const Memory&) = delete;
    Memory& operator=(const Memory&) = delete;

    sqlite3* Handle() const { return m_db; }

    bool Exec(const char* sql) {
        return m_db && sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    // The statement with its texts bound, for one step or many.
    sqlite3_stmt* Prepare(const char* sql, const QList<QByteArray>& texts) {
        // Null when the memory is not open or the SQL does not compile. The caller owns the
        // statement and must finalize it before the Memory goes, because sqlite3_close refuses a
        // connection with live statements.
        sqlite3_stmt* statement = nullptr;
        if (!m_db || sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) != SQLITE_OK)
            return nullptr;
        // SQLite counts parameters from 1, so texts[0] becomes ?1. SQLITE_TRANSIENT makes SQLite
        // copy the bytes, so the list need not outlive this call. Parameters beyond the list are
        // left for the caller to bind.
        for (int i = 0; i < texts.size(); ++i)
            sqlite3_bind_text(statement, i + 1, texts[i].constData(), int(texts[i].size()),
                              SQLITE_TRANSIENT);
        return statement;
    }

private:
    // Setting the handle to null lets the destructor run after a failed constructor step has
    // already closed it.
    void Close() {
        if (m_db) sqlite3_close(m_db);
        m_db = nullptr;
    }

    sqlite3* m_db = nullptr;
};

}  // namespace

QString ImportMemoryPath() {
    // An unset or relative XDG_DATA_HOME is not an absolute path, so both cases fall back to the
    // folder under the home directory.
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (!QDir::isAbsolutePath(data)) data = QDir::home().filePath(QStringLiteral(".local/share"));
    return QDir(data).filePath(QStringLiteral("Velqora/ImportMemory.sqlite"));
}

// A store without a file path is named by ProgramCatalogueKey. Otherwise links to one file share a
// key; canonicalFilePath is empty for a file that does not exist, and then the absolute path
// serves.
QString CatalogueMemoryKey(const CAdoDatabase& store) {
    const QString path = store.DatabasePath();
    if (path.isEmpty()) return ProgramCatalogueKey(QString());
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical;
}

QString SourceMemoryKey(const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical;
}

// The source row is looked up apart from its addresses, so a source that brought in nothing still
// counts as known. A memory that cannot be opened yields no statement and therefore an unknown
// source with an empty set.
Recalled RecallImport(const QString& catalogue, const QString& source) {
    Recalled recalled;
    if (catalogue.isEmpty()) return recalled;
    Memory memory(false);
    const QList<QByteArray> keys = {catalogue.toUtf8(), source.toUtf8()};
    if (sqlite3_stmt* known =
            memory.Prepare("SELECT 1 FROM sources WHERE catalogue = ?1 AND source = ?2", keys)) {
        recalled.known = sqlite3_step(known) == SQLITE_ROW;
        sqlite3_finalize(known);
    }
    if (!recalled.known) return recalled;
    if (sqlite3_stmt* rows =
            memory.Prepare("SELECT a.address FROM addresses a JOIN sources s ON s.id = a.source "
                           "WHERE s.catalogue = ?1 AND s.source = ?2",
                           keys)) {
        while (sqlite3_step(rows) == SQLITE_ROW)
            recalled.addresses.insert(
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(rows, 0)),
                                  sqlite3_column_bytes(rows, 0)));
        sqlite3_finalize(rows);
    }
    return recalled;
}

bool RememberImport(const QString& catalogue, const QString& source, const QStringList& addresses) {
    return RememberImport(catalogue, source, [&addresses](const AddressSink& take) {
        for (const QString& address : addresses) take(address);
    });
}

namespace {

// One watch for the whole process, created on first use.
MemoryWatch& Watch() {
    static MemoryWatch watch;
    return watch;
}

}  // namespace

void WatchImportMemory(MemoryWatch watch) { Watch() = std::move(watch); }

bool RememberImport(const QString& catalogue, const QString& source, const AddressFeed& feed) {
    if (catalogue.isEmpty()) return false;
    // With a watch set, the work takes two rounds: this branch wraps the feed to note what is new,
    // then calls the same function again with the watch off to do the writing.
    if (Watch()) {
        // What the memory held, to tell the watch what this adds to it.
        const Recalled before = RecallImport(catalogue, source);
        MemoryAddition addition{catalogue, source, !before.known, {}};
        QSet<QString> seen;
        const MemoryWatch watch = Watch();
        // Without clearing the watch, the inner call would enter this branch again and recurse
        // without end.
        Watch() = {};
        const bool remembered = RememberImport(catalogue, source, [&](const AddressSink& take) {
            feed([&](const QString& address) {
                // If the memory holds a and the feed gives a, b, b, the addition lists b once,
                // while all three are still passed on to be written.
                if (!before.addresses.contains(address) && !seen.contains(address)) {
                    seen.insert(address);
                    addition.addresses.append(address);
                }
                take(address);
            });
        });
        Watch() = watch;
        // Told only after the write succeeded and the watch is back in place; an import that added
        // nothing is not reported.
        if (remembered && (addition.newSource || !addition.addresses.isEmpty())) watch(addition);
        return remembered;
    }
    Memory memory(true);
    // IMMEDIATE takes the write lock at once, so no other writer can come between finding the
    // source's number and adding its addresses. This also fails when the memory did not open.
    if (!memory.Exec("BEGIN IMMEDIATE")) return false;
    const QList<QByteArray> keys = {catalogue.toUtf8(), source.toUtf8()};
    bool ok = false;
    // A pair already there is ignored, which is why its number is then read by a SELECT that
    // serves old and new pairs alike.
    if (sqlite3_stmt* add = memory.Prepare(
            "INSERT OR IGNORE INTO sources (catalogue, source) VALUES (?1, ?2)", keys)) {
        ok = sqlite3_step(add) == SQLITE_DONE;
        sqlite3_finalize(add);
    }
    qint64 id = 0;
    if (sqlite3_stmt* find =
            ok ? memory.Prepare("SELECT id FROM sources WHERE catalogue = ?1 AND source = ?2", keys)
               : nullptr) {
        ok = sqlite3_step(find) == SQLITE_ROW;
        id = sqlite3_column_int64(find, 0);
        sqlite3_finalize(find);
    }
    if (sqlite3_stmt* add =
            ok ? memory.Prepare("INSERT OR IGNORE INTO addresses VALUES (?1, ?2)", {}) : nullptr) {
        sqlite3_bind_int64(add, 1, id);
        feed([&](const QString& address) {
            // A feed cannot be stopped from here, so after a failed insert the remaining addresses
            // are passed over.
            if (!ok) return;
            const QByteArray text = address.toUtf8();
            // SQLITE_STATIC avoids a copy: text lives until the step is done, and the next address
            // binds its own bytes before stepping.
            sqlite3_bind_text(add, 2, text.constData(), int(text.size()), SQLITE_STATIC);
            ok = sqlite3_step(add) == SQLITE_DONE;
            // A reset keeps the bindings, so the source number in ?1 holds for every address.
            sqlite3_reset(add);
        });
        sqlite3_finalize(add);
    }
    if (ok) return memory.Exec("COMMIT");
    memory.Exec("ROLLBACK");
    return false;
}

bool ForgetAddition(const MemoryAddition& addition) {
    if (addition.catalogue.isEmpty()) return false;
    Memory memory(false);
    if (!memory.Handle() || !memory.Exec("BEGIN IMMEDIATE")) return false;
    const QList<QByteArray> keys = {addition.catalogue.toUtf8(), addition.source.toUtf8()};
    bool ok = true;
    // A source that was new goes entirely, addresses first, because their DELETE finds the number
    // through the sources row. A source known before keeps its row and loses only the listed
    // addresses.
    if (addition.newSource) {
        for (const char* sql : {"DELETE FROM addresses WHERE source IN "
                                "(SELECT id FROM sources WHERE catalogue = ?1 AND source = ?2)",
                                "DELETE FROM sources WHERE catalogue = ?1 AND source = ?2"}) {
            sqlite3_stmt* statement = memory.Prepare(sql, keys);
            ok = ok && statement && sqlite3_step(statement) == SQLITE_DONE;
            sqlite3_finalize(statement);
        }
    } else if (sqlite3_stmt* statement =
                   memory.Prepare("DELETE FROM addresses WHERE address = ?3 AND source IN "
                                  "(SELECT id FROM sources WHERE catalogue = ?1 AND source = ?2)",
                                  keys)) {
        // ?1 and ?2 stay bound by Prepare; only ?3 changes from one address to the next.
        for (const QString& address : addition.addresses) {
            if (!ok) break;
            const QByteArray text = address.toUtf8();
            sqlite3_bind_text(statement, 3, text.constData(), int(text.size()), SQLITE_STATIC);
            ok = sqlite3_step(statement) == SQLITE_DONE;
            sqlite3_reset(statement);
        }
        sqlite3_finalize(statement);
    } else {
        ok = false;
    }
    memory.Exec(ok ? "COMMIT" : "ROLLBACK");
    return ok;
}

bool ReplayAddition(const MemoryAddition& addition) {
    // The watch is off during the replay, so putting an addition back is not reported as a fresh
    // one.
    const MemoryWatch watch = Watch();
    Watch() = {};
    const bool remembered = RememberImport(addition.catalogue, addition.source, addition.addresses);
    Watch() = watch;
    return remembered;
}

void ForgetImports(const QString& catalogue) {
    if (catalogue.isEmpty()) return;
    // Opened without creating: where there is no file, there is nothing to forget.
    Memory memory(false);
    if (!memory.Handle() || !memory.Exec("BEGIN IMMEDIATE")) return;
    const QList<QByteArray> key = {catalogue.toUtf8()};
    bool ok = true;
    // Addresses go before sources, since the subquery needs the source rows to find them.
    for (const char* sql : {"DELETE FROM addresses WHERE source IN "
                            "(SELECT id FROM sources WHERE catalogue = ?1)",
                            "DELETE FROM sources WHERE catalogue = ?1"}) {
        sqlite3_stmt* statement = memory.Prepare(sql, key);
        ok = ok && statement && sqlite3_step(statement) == SQLITE_DONE;
        sqlite3_finalize(statement);
    }
    memory.Exec(ok ? "COMMIT" : "ROLLBACK");
}

}  // namespace bookmarks
