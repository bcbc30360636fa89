#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

class CAdoDatabase;

// What the imports brought in, kept outside the catalogue (whose tables have no place for
// it) in $XDG_DATA_HOME/Velqora/ImportMemory.sqlite (else ~/.local/share), a file of the
// user's alone (0600 in folders 0700): for each catalogue and each source (a bookmark file,
// a browser profile) the addresses, as the import compares them, that the source has
// brought in. A second import of the source brings only what is new there. Deleting the
// file forgets everything; a memory that cannot be read or written is as good as empty.
namespace bookmarks {

// The file.
QString ImportMemoryPath();

// The catalogue as the memory names it: its file's canonical path, or the server's data
// source.
QString CatalogueMemoryKey(const CAdoDatabase& store);
// A source as the memory names it: its canonical path.
QString SourceMemoryKey(const QString& path);

struct Recalled {
    bool known = false;  // the source was imported into the catalogue before
    QSet<QString> addresses;
};

Recalled RecallImport(const QString& catalogue, const QString& source);
// Adds the addresses to what the source brought into the catalogue; false when the memory
// could not be written. The feed hands them over one by one (a million need not be held).
using AddressSink = std::function<void(const QString& address)>;
using AddressFeed = std::function<void(const AddressSink& take)>;
bool RememberImport(const QString& catalogue, const QString& source, const AddressFeed& feed);
bool RememberImport(const QString& catalogue, const QString& source, const QStringList& addresses);
// Forgets everything imported into the catalogue (its restore replaced it).
void ForgetImports(const QString& catalogue);

// What one RememberImport added to the memory: the source when it was new there, and the
// addresses it did not hold before.
struct MemoryAddition {
    QString catalogue;
    QString source;
    bool newSource = false;
    QStringList addresses;
};
// Told after each RememberImport that added something (an undo takes it back); one watch, or
// none with an empty function.
using MemoryWatch = std::function<void(const MemoryAddition& addition)>;
void WatchImportMemory(MemoryWatch watch);
// Takes an addition back, as if that import had not been remembered; ReplayAddition
// remembers it again.
bool ForgetAddition(const MemoryAddition& addition);
bool ReplayAddition(const MemoryAddition& addition);

}  // namespace bookmarks
