#include "bookmarks/CatalogueImport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QHash>
#include <QSet>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <limits>

#include "bookmarks/BookmarkFileReader.h"
#include "bookmarks/FolderNames.h"
#include "bookmarks/ImportMemory.h"
#include "icons/SiteIcons.h"
#include "model/WebAddress.h"
#include "res/Strings.h"
#include "store/AdoDatabase.h"
#include "store/CatalogueBatch.h"
#include "store/EverySite.h"
#include "store/Query.h"
#include "store/StoreNames.h"
#include "text/OutsideText.h"

namespace bookmarks {

namespace {

// Inner runs of white space made one space; a name that has none is kept, not copied (an
// import of a million links would otherwise hold every name twice).
QString Simplified(const QString& text) {
    const qsizetype last = text.size() - 1;
    for (qsizetype i = 0; i <= last; ++i) {
        const QChar c = text[i];
        if (c.isSpace() && (c != u' ' || i == 0 || i == last || text[i - 1] == u' '))
            return text.simplified();
    }
    return text;
}

// Names and addresses from outside lose their control characters here, once for every
// source (bookmark files and browser profiles alike).
QString CleanName(const QString& title) { return Simplified(OutsideText::CleanName(title)); }

QString CleanAddress(const Link& link) { return OutsideText::CleanAddress(link.url).trimmed(); }

// The address a site of the link gets: its url, or the address the program's own export
// stored beside it.
QString SiteAddress(const Link& link, bool stored) {
    return stored ? OutsideText::CleanAddress(link.storedAddress).trimmed() : CleanAddress(link);
}

QString FolderName(const Folder& folder) {
    const QString name = CleanName(folder.title);
    return name.isEmpty() ? QString::fromUtf8(foldernames::kUnnamedFolder) : name;
}

QString ChannelName(const Folder& folder) {
    switch (folder.role) {
        case Folder::Role::Toolbar:
            return QString::fromUtf8(foldernames::kToolbarChannel);
        case Folder::Role::Unfiled:
            return QString::fromUtf8(foldernames::kUnfiledChannel);
        case Folder::Role::Mobile:
            return QString::fromUtf8(foldernames::kMobileChannel);
        case Folder::Role::Plain:
            break;
    }
    return FolderName(folder);
}

// Brings a 64-bit count into the range of int: a missing count or -5 gives 0, and 3000000000 gives
// 2147483647.
int ClickCount(const std::optional<qint64>& clicks) {
    return clicks ? int(std::clamp<qint64>(*clicks, 0, std::numeric_limits<int>::max())) : 0;
}

// An address's key (AddressKey) as two independent hashes of it: what the import compares
// addresses by, without a copy of every key (a million links would hold them twice).
struct KeyHash {
    quint64 a = 0;
    quint64 b = 0;
    bool operator==(const KeyHash&) const = default;
};

size_t qHash(const KeyHash& key, size_t seed = 0) { return size_t(key.a) ^ seed; }

// The key is the address itself, or without its final "/", when its scheme and host are
// lower-case ASCII.
bool PlainKey(const QString& address) {
    const qsizetype colon = address.indexOf(u':');
    if (colon <= 0 || QStringView(address).mid(colon + 1, 2) != u"//") return false;
    for (qsizetype i = 0; i < address.size(); ++i) {
        const char16_t c = address[i].unicode();
        if (i > colon + 2 && (c == u'/' || c == u'?' || c == u'#')) break;
        if (c >= 0x80 || (c >= u'A' && c <= u'Z')) return false;
    }
    return true;
}

KeyHash HashOfKey(QStringView key) {
    return {quint64(qHash(key, size_t(0x9E3779B97F4A7C15ull))),
            quint64(qHash(key, size_t(0xC2B2AE3D27D4EB4Full)))};
}

KeyHash KeyOf(const QString& address) {
    if (!PlainKey(address)) return HashOfKey(WebAddress::SameSiteKey(address));
    QStringView key(address);
    if (key.endsWith(u'/')) key.chop(1);
    return HashOfKey(key);
}

// A site of the catalogue that an address already names: the first in tree order.
struct ExistingSite {
    qint64 id = 0;
    int clicks = 0;
    qint64 rank = 0;  // its place in tree order
};

// What the import will write.
struct Plan {
    // A site to add: the link it comes of, whose name and address are cleaned again as it is
    // written (the tree holds the texts of a million links; the plan adds no copy of them).
    struct Site {
        const Link* link = nullptr;
        int clicks = 0;
        bool stored = false;  // the address is the link's stored one, not its url
    };
    struct Section {
        qint64 id = 0;  // an existing section's; 0 for a new one
        QString name;
        std::vector<Site> sites;
    };
    struct Channel {
        qint64 id = 0;  // an existing channel's; 0 for a new one
        QString name;
        std::vector<Section> sections;
    };
    struct Raise {
        qint64 siteId = 0;
        int clicks = 0;
    };
    std::vector<Channel> channels;
    std::vector<Raise> raises;
    ImportSummary summary;
    qint64 steps = 0;  // records to add and counts to raise
};

class Planner {
public:
    Planner(const std::vector<CatalogueSnapshot::Channel>& existing,
            const QHash<KeyHash, ExistingSite>& sites, const ImportOptions& options, Plan& plan)
        : m_sites(sites), m_options(options), m_plan(plan) {
        // Of two channels (or sections) with one name, the older one is reused.
        for (const CatalogueSnapshot::Channel& channel : existing) {
            if (!m_existingChannels.contains(channel.name))
                m_existingChannels.insert(channel.name, &channel);
        }
    }

    // Every link of the tree in the order it is filed.
    template <typename Visit>
    static void EachLink(const BookmarkTree& tree, Visit visit) {
        std::function<void(const Folder&)> walk = [&](const Folder& folder) {
            for (const Folder& child : folder.folders) walk(child);
            for (const Link& link : folder.links) visit(link);
        };
        for (const Folder& folder : tree.root.folders) walk(folder);
        for (const Link& link : tree.root.links) visit(link);
    }

    void Run(const BookmarkTree& tree) {
        m_own = tree.ownExport;
        m_plan.summary.separators = tree.separators;
        m_plan.summary.tagged = tree.tagged;
        if (!m_own) FirstCopies(tree);
        // The first import of a source makes a channel of every top-level folder; sections
        // are made for the sites filed in them.
        const bool eager = m_own || m_options.firstImport;
        for (const Folder& folder : tree.root.folders) {
            const QString channel = ChannelName(folder);
            if (eager) Channel(channel);
            for (const Folder& child : folder.folders)
                FileSection(channel, child, FolderName(child));
            AddLinks(channel, QString::fromUtf8(foldernames::kUnsortedSection), folder.links,
                     false);
        }
        AddLinks(QString::fromUtf8(foldernames::kLooseLinksChannel),
                 QString::fromUtf8(foldernames::kUnsortedSection), tree.root.links, false);
        // The copies are planned: their room goes back before the plan is written.
        QHash<KeyHash, Copies>().swap(m_copies);
    }

private:
    // The source's copies of one address.
    struct Copies {
        const Link* first = nullptr;
        qint64 place = 0;
        int clicks = 0;
    };

    // The first copy of every address in the source and the highest count of its copies.
    void FirstCopies(const BookmarkTree& tree) {
        qint64 index = 0;
        EachLink(tree, [&](const Link& link) {
            // The source's own order first; the tree's order among links of one place.
            const qint64 place = (qint64(link.order) << 32) | index++;
            const QString address = CleanAddress(link);
            if (!WebAddress::IsWeb(address)) return;
            Copies& copies = m_copies[KeyOf(address)];
            const int clicks = ClickCount(link.clicks);
            if (!copies.first || place < copies.place) {
                copies.first = &link;
                copies.place = place;
            }
            copies.clicks = std::max(copies.clicks, clicks);
        });
    }

    void FileSection(const QString& channel, const Folder& folder, const QString& path) {
        const bool section =
            m_own ? folder.section : !folder.links.empty() || folder.folders.empty();
        // A section is made for the sites filed in it; an empty folder makes an empty one
        // the first time only.
        const bool empty = folder.links.empty() && folder.folders.empty();
        if (section)
            AddLinks(channel, path, folder.links, m_own || (empty && m_options.firstImport));
        for (const Folder& child : folder.folders)
            FileSection(channel, child,
                        path + QString::fromUtf8(foldernames::kPathSeparator) + FolderName(child));
    }

    size_t Channel(const QString& name) {
        if (const auto found = m_channels.constFind(name); found != m_channels.cend())
            return *found;
        Plan::Channel channel;
        channel.name = name;
        ChannelState state;
        if (const auto existing = m_existingChannels.constFind(name);
            existing != m_existingChannels.cend()) {
            state.existing = *existing;
            channel.id = state.existing->id;
        } else {
            ++m_plan.summary.newChannels;
            ++m_plan.steps;
        }
        m_plan.channels.push_back(std::move(channel));
        m_channelStates.push_back(std::move(state));
        m_channels.insert(name, m_plan.channels.size() - 1);
        return m_plan.channels.size() - 1;
    }

    Plan::Section& Section(size_t channel, const QString& name) {
        ChannelState& state = m_channelStates[channel];
        std::vector<Plan::Section>& sections = m_plan.channels[channel].sections;
        if (const auto found = state.sections.constFind(name); found != state.sections.cend())
            return sections[*found];
        Plan::Section section;
        section.name = name;
        if (state.existing) {
            for (const CatalogueSnapshot::Section& existing : state.existing->sections) {
                if (existing.name == name) {
                    section.id = existing.id;
                    break;
                }
            }
        }
        if (section.id == 0) {
            ++m_plan.summary.newSections;
            ++m_plan.steps;
        }
        sections.push_back(std::move(section));
        state.sections.insert(name, sections.size() - 1);
        return sections.back();
    }

    // eager: the section is made even when no site is filed in it.
    void AddLinks(const QString& channel, const QString& section, const std::vector<Link>& links,
                  bool eager) {
        Plan::Section* target = eager ? &Section(Channel(channel), section) : nullptr;
        auto add = [&](const Link& link, bool stored, int clicks) {
            if (!target) target = &Section(Channel(channel), section);
            // Room for the rest of the folder at once: a section of a large file is not
            // left with up to twice the room its sites take.
            std::vector<Plan::Site>& sites = target->sites;
            if (sites.size() == sites.capacity())
                sites.reserve(std::max(sites.size() + size_t(&links.back() - &link) + 1,
                                       2 * sites.capacity()));
            sites.push_back({&link, clicks, stored});
            ++m_plan.summary.newSites;
            ++m_plan.steps;
        };
        for (const Link& link : links) {
            if (m_own) {
                // The program's own export gives back every site as it was stored, an address
                // without a scheme or one no browser opens included.
                const bool stored = !link.storedAddress.isEmpty();
                const QString address = SiteAddress(link, stored);
                if (!address.isEmpty()) {
                    AddOwn(channel, section, link, address, stored, add);
                    continue;
                }
            }
            const QString address = CleanAddress(link);
            if (!WebAddress::IsWeb(address)) {
                ++m_plan.summary.nonWeb;
                continue;
            }
            const KeyHash key = KeyOf(address);
            Copies& copies = m_copies[key];
            const bool remembered = m_options.remembered && !m_options.remembered->isEmpty() &&
                                    m_options.remembered->contains(AddressKey(address));
            const auto existing = m_sites.constFind(key);
            if (existing != m_sites.cend()) {
                if (copies.first == &link) Raise(*existing, copies.clicks);
            } else if (!remembered && copies.first == &link) {
                add(link, false, copies.clicks);
                continue;
            }
            ++(remembered ? m_plan.summary.remembered : m_plan.summary.duplicates);
        }
    }

    // A link of the program's own export: left out only when its section had it already.
    template <typename Add>
    void AddOwn(const QString& channel, const QString& section, const Link& link,
                const QString& address, bool stored, Add add) {
        const auto channelFound = m_existingChannels.constFind(channel);
        qint64 sectionId = 0;
        if (channelFound != m_existingChannels.cend()) {
            for (const CatalogueSnapshot::Section& existing : (*channelFound)->sections)
                if (existing.name == section) {
                    sectionId = existing.id;
                    break;
                }
        }
        if (sectionId != 0) {
            const QString key = QString::number(sectionId) + u' ' + address;
            if (m_sectionSites.contains(key)) {
                ++m_plan.summary.duplicates;
                return;
            }
        }
        add(link, stored, ClickCount(link.clicks));
    }

    void Raise(const ExistingSite& site, int clicks) {
        if (clicks <= site.clicks) return;
        m_plan.raises.push_back({site.id, clicks});
        ++m_plan.summary.raisedClicks;
        ++m_plan.steps;
    }

    struct ChannelState {
        const CatalogueSnapshot::Channel* existing = nullptr;
        QHash<QString, size_t> sections;
    };

public:
    // For the own export's check: "section-id address" of every site of a section.
    QSet<QString> m_sectionSites;

private:
    const QHash<KeyHash, ExistingSite>& m_sites;
    const ImportOptions& m_options;
    Plan& m_plan;
    bool m_own = false;
    QHash<KeyHash, Copies> m_copies;
    // Points into the caller's vector, which must stay unchanged while the planner runs.
    QHash<QString, const CatalogueSnapshot::Channel*> m_existingChannels;
    QHash<QString, size_t> m_channels;
    std::vector<ChannelState> m_channelStates;
};

// Writes the plan through the batch; every 256 steps the progress may cancel.
ImportStatus Apply(CAdoDatabase& catalogue, CatalogueBatch& batch, const Plan& plan,
                   const ImportOptions& options, const ImportProgress& progress) {
    qint64 done = 0;
    auto step = [&] { return !progress || ++done % 256 != 0 || progress(done, plan.steps); };
    if (progress && !progress(0, plan.steps)) return ImportStatus::Cancelled;
    if (options.clearCatalogue) {
        // Sites first, so that no site is left without its section even for a moment.
        for (const Query& all :
             {Query(store::kSiteTable), Query(store::kSectionTable), Query(store::kChannelTable)})
            if (!catalogue.DeleteRecords(all) && !batch.IsOpen()) return ImportStatus::Failed;
    }
    for (const Plan::Channel& channel : plan.channels) {
        const qint64 channelId = channel.id ? channel.id : batch.AddChannel(channel.name);
        if (channelId == 0) return ImportStatus::Failed;
        if (channel.id == 0 && !step()) return ImportStatus::Cancelled;
        for (const Plan::Section& section : channel.sections) {
            const qint64 sectionId =
                section.id ? section.id : batch.AddSection(channelId, section.name);
            if (sectionId == 0) return ImportStatus::Failed;
            if (section.id == 0 && !step()) return ImportStatus::Cancelled;
            for (const Plan::Site& site : section.sites) {
                const QString address = SiteAddress(*site.link, site.stored);
                const QString name = CleanName(site.link->title);
                if (batch.AddSite(channelId, sectionId, name.isEmpty() ? address : name, address,
                                  site.clicks) == 0)
                    return ImportStatus::Failed;
                if (!step()) return ImportStatus::Cancelled;
            }
        }
    }
    for (const Plan::Raise& raise : plan.raises) {
        if (!batch.SetClicks(raise.siteId, raise.clicks) && !batch.IsOpen())
            return ImportStatus::Failed;
        if (!step()) return ImportStatus::Cancelled;
    }
    if (progress && !progress(plan.steps, plan.steps)) return ImportStatus::Cancelled;
    return batch.Commit() ? ImportStatus::Imported : ImportStatus::Failed;
}

// The catalogue's sites by address, the first in tree order for each (sites the tree does
// not show come last), and for the own export every section's addresses.
bool ReadSites(CAdoDatabase& store, const std::vector<CatalogueSnapshot::Channel>& channels,
               QHash<KeyHash, ExistingSite>& sites, QSet<QString>& sectionSites) {
    QHash<QByteArray, qint64> sectionRank;
    qint64 rank = 0;
    for (const CatalogueSnapshot::Channel& channel : channels)
        for (const CatalogueSnapshot::Section& section : channel.sections)
            sectionRank.insert(
                QByteArray::number(channel.id) + ' ' + QByteArray::number(section.id), rank++);
    return ReadEverySite(store, [&](const SiteRowView& row) {
        const QString address = QString::fromUtf8(row.address).trimmed();
        const QByteArray section = QByteArray(row.channelId.data(), row.channelId.size()) + ' ' +
                                   QByteArray(row.sectionId.data(), row.sectionId.size());
        const qint64 place = sectionRank.value(section, rank);
        sectionSites.insert(QString::fromUtf8(row.sectionId) + u' ' + address);
        const ExistingSite site{row.rowId, row.clicks, place};
        const KeyHash key = KeyOf(address);
        auto found = sites.find(key);
        if (found == sites.end()) {
            sites.insert(key, site);
        } else if (place < found->rank || (place == found->rank && row.clicks > found->clicks)) {
            // In a section the most clicked site comes first, then the older one.
            *found = site;
        }
    });
}

ImportOutcome Failed() {
    return ImportOutcome(ImportStatus::Failed, LoadResString(IDS_BOOKMARK_IMPORT_FAILED));
}

}  // namespace

QString AddressKey(const QString& address) {
    if (!PlainKey(address)) return WebAddress::SameSiteKey(address);
    return address.endsWith(u'/') ? address.chopped(1) : address;
}

ImportOutcome ImportBookmarkTree(CAdoDatabase& store, const BookmarkTree& tree,
                                 const ImportOptions& options, const ImportProgress& progress) {
    // The catalogue is read inside the transaction that writes, so that the plan is made on
    // the catalogue it changes.
    CatalogueBatch batch(store);
    if (!batch.IsOpen()) return Failed();
    std::vector<CatalogueSnapshot::Channel> existing;
    if (!CatalogueSnapshot::ReadCategories(store, existing)) return Failed();
    // What the import files is all that a cleared catalogue will hold.
    if (options.clearCatalogue) existing.clear();
    QHash<KeyHash, ExistingSite> sites;
    Plan plan;
    Planner planner(existing, sites, options, plan);
    if (!options.clearCatalogue && !ReadSites(store, existing, sites, planner.m_sectionSites))
        return Failed();
    planner.Run(tree);
    switch (Apply(store, batch, plan, options, progress)) {
        case ImportStatus::Imported:
            break;
        case ImportStatus::Cancelled:
            batch.Rollback();
            return ImportOutcome(ImportStatus::Cancelled,
                                 LoadResString(IDS_BOOKMARK_IMPORT_CANCELLED));
        case ImportStatus::Refused:
        case ImportStatus::Failed:
            return Failed();
    }
    // The sites' own icons that the source carried go to the icon cache, never into the
    // catalogue; a cache that cannot take them only means globes. This is the one place an
    // import writes them.
    icons::StoreBookmarkIcons(tree);
    return plan.summary;
}

void EachSourceAddress(const BookmarkTree& tree, const std::function<void(const QString&)>& take) {
    Planner::EachLink(tree, [&](const Link& link) {
        const QString address = CleanAddress(link);
        if (WebAddress::IsWeb(address)) take(AddressKey(address));
    });
}

QStringList SourceAddresses(const BookmarkTree& tree) {
    QStringList addresses;
    EachSourceAddress(tree, [&](const QString& key) { addresses.append(key); });
    return addresses;
}

ImportOutcome ImportRemembering(CAdoDatabase& store, const BookmarkTree& tree,
                                const std::vector<RememberedSource>& sources, ImportOptions options,
                                const ImportProgress& progress) {
    if (tree.ownExport) return ImportBookmarkTree(store, tree, options, progress);
    const QString catalogue = CatalogueMemoryKey(store);
    QSet<QString> remembered;
    options.firstImport = true;
    for (const RememberedSource& source : sources) {
        Recalled recalled = RecallImport(catalogue, source.key);
        if (recalled.known) options.firstImport = false;
        remembered.unite(recalled.addresses);
    }
    options.remembered = &remembered;
    const ImportOutcome outcome = ImportBookmarkTree(store, tree, options, progress);
    if (outcome)
        for (const RememberedSource& source : sources)
            RememberImport(catalogue, source.key, [&](const AddressSink& take) {
                if (source.tree)
                    EachSourceAddress(*source.tree, take);
                else
                    for (const QString& address : source.addresses) take(address);
            });
    return outcome;
}

ImportOutcome ImportBookmarkFile(CAdoDatabase& store, const QString& path,
                                 const ImportProgress& progress, const ImportOptions& options) {
    auto refusal = [&path](int text, const QString& why = QString()) {
        const QString format = LoadResString(text);
        return ImportOutcome(ImportStatus::Refused,
                             why.isNull() ? format.arg(path) : format.arg(path, why));
    };
    const QByteArray name = QFile::encodeName(path);
    // A device, a pipe or a folder is refused before it is opened: opening alone can block
    // (a pipe without a writer) or act (a device), and reading it may never end.
    struct stat st {};
    if (stat(name.constData(), &st) != 0)
        return refusal(IDS_BOOKMARK_CANNOT_READ, qt_error_string());
    if (!S_ISREG(st.st_mode)) return refusal(IDS_BOOKMARK_NOT_A_REGULAR_FILE);
    const int fd = open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return refusal(IDS_BOOKMARK_CANNOT_READ, qt_error_string());
    // What was opened is what was looked at, not something put in its place meanwhile.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return refusal(IDS_BOOKMARK_NOT_A_REGULAR_FILE);
    }
    if (st.st_size > kMaxBookmarkFileBytes) {
        close(fd);
        return refusal(IDS_BOOKMARK_FILE_TOO_LARGE);
    }
    qint64 total = 0;
    int readError = 0;
    const ByteSource source = [&](char* buffer, qsizetype capacity) -> qsizetype {
        while (true) {
            const ssize_t n = read(fd, buffer, size_t(capacity));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) readError = errno;
            // A file that grows past the limit while it is read is refused all the same.
            if (n > 0 && (total += n) > kMaxBookmarkFileBytes) return -1;
            return n;
        }
    };
    BookmarkFileContents contents = ReadBookmarkStream(source);
    close(fd);
    if (contents.readFailed) {
        return readError ? refusal(IDS_BOOKMARK_CANNOT_READ, qt_error_string(readError))
                         : refusal(IDS_BOOKMARK_FILE_TOO_LARGE);
    }
    if (contents.links == 0 && contents.folders == 0)
        return refusal(IDS_BOOKMARK_NOT_A_BOOKMARK_FILE);
    ImportOutcome outcome = ImportRemembering(
        store, contents.tree, {{SourceMemoryKey(path), {}, &contents.tree}}, options, progress);
    outcome.Value().truncated = contents.truncated;
    return outcome;
}

QString ImportSummaryLine(const QString& file, const ImportSummary& summary) {
    // One pass over the text: a file name with "%2" in it stays as it is.
    QString line = LoadResString(IDS_BOOKMARK_IMPORT_LINE)
                       .arg(file, QString::number(summary.newChannels),
                            QString::number(summary.newSections), QString::number(summary.newSites),
                            QString::number(summary.duplicates), QString::number(summary.nonWeb));
    auto add = [&line](int count, int text) {
        if (count > 0) line += LoadResString(text).arg(count);
    };
    add(summary.remembered, IDS_BOOKMARK_REMEMBERED_LINE);
    add(summary.separators, IDS_BOOKMARK_SEPARATORS_LINE);
    add(summary.tagged, IDS_BOOKMARK_TAGGED_LINE);
    add(summary.raisedClicks, IDS_BOOKMARK_RAISED_CLICKS_LINE);
    if (summary.truncated) line += LoadResString(IDS_BOOKMARK_TRUNCATED_LINE);
    return line;
}

QString ImportSummaryMessage(const ImportSummary& summary) {
    QString message =
        LoadResString(IDS_BOOKMARK_IMPORT_SUMMARY)
            .arg(QString::number(summary.newChannels), QString::number(summary.newSections),
                 QString::number(summary.newSites), QString::number(summary.duplicates),
                 QString::number(summary.nonWeb));
    auto add = [&message](int count, int text) {
        if (count > 0) message += u'\n' + LoadResString(text).arg(count);
    };
    add(summary.remembered, IDS_BOOKMARK_REMEMBERED);
    add(summary.separators, IDS_BOOKMARK_SEPARATORS);
    add(summary.tagged, IDS_BOOKMARK_TAGGED);
    add(summary.raisedClicks, IDS_BOOKMARK_RAISED_CLICKS);
    if (summary.truncated)
        message += QStringLiteral("\n\n") + LoadResString(IDS_BOOKMARK_TRUNCATED);
    return message;
}

}  // namespace bookmarks
