#include "bookmarks/CatalogueImport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QHash>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <limits>

#include "bookmarks/BookmarkFileReader.h"
#include "icons/SiteIcons.h"
#include "res/BookmarkTexts.h"
#include "store/AdoDatabase.h"
#include "store/CatalogueBatch.h"
#include "text/OutsideText.h"

namespace bookmarks {

namespace {

QString Text(const char* text) { return QString::fromUtf8(text); }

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

QString FolderName(const Folder& folder) {
    const QString name = CleanName(folder.title);
    return name.isEmpty() ? Text(bmtext::kUnnamedFolder) : name;
}

QString ChannelName(const Folder& folder) {
    switch (folder.role) {
        case Folder::Role::Toolbar:
            return Text(bmtext::kToolbarChannel);
        case Folder::Role::Unfiled:
            return Text(bmtext::kUnfiledChannel);
        case Folder::Role::Mobile:
            return Text(bmtext::kMobileChannel);
        case Folder::Role::Plain:
            break;
    }
    return FolderName(folder);
}

int ClickCount(const std::optional<qint64>& clicks) {
    return clicks ? int(std::clamp<qint64>(*clicks, 0, std::numeric_limits<int>::max())) : 0;
}

class Planner {
public:
    Planner(const std::vector<CatalogueSnapshot::Channel>& existing,
            const SectionSitesReader& readSites, const ImportOptions& options, ImportPlan& plan)
        : m_readSites(readSites), m_options(options), m_plan(plan) {
        // Of two channels (or sections) with one name, the older one is reused.
        for (const CatalogueSnapshot::Channel& channel : existing) {
            if (!m_existingChannels.contains(channel.name))
                m_existingChannels.insert(channel.name, &channel);
        }
    }

    bool Run(const BookmarkTree& tree) {
        for (const Folder& folder : tree.root.folders) {
            const size_t channel = Channel(ChannelName(folder));
            for (const Folder& child : folder.folders) {
                if (!FileSection(channel, child, FolderName(child))) return false;
            }
            if (!AddLooseLinks(folder.links, [&] { return channel; })) return false;
        }
        return AddLooseLinks(tree.root.links,
                             [&] { return Channel(Text(bmtext::kLooseLinksChannel)); });
    }

private:
    struct Known {
        qint64 siteId = 0;  // 0: a site this import adds
        int clicks = 0;
        size_t index = 0;      // of the planned site, for a site this import adds
        qsizetype raise = -1;  // of its planned raise
    };
    struct SectionState {
        bool sitesRead = false;
        QHash<QString, Known> addresses;
    };
    struct ChannelState {
        const CatalogueSnapshot::Channel* existing = nullptr;
        QHash<QString, size_t> sections;
        std::vector<SectionState> sectionStates;
    };

    // Links outside a section's folder go to the channel's "未分类", made only for links
    // that are imported.
    template <typename ChannelOf>
    bool AddLooseLinks(const std::vector<Link>& links, ChannelOf channelOf) {
        const bool anyWeb = std::any_of(links.begin(), links.end(), [](const Link& link) {
            return IsWebAddress(CleanAddress(link));
        });
        if (!anyWeb) {
            m_plan.summary.nonWeb += int(links.size());
            return true;
        }
        const size_t channel = channelOf();
        return AddLinks(channel, Section(channel, Text(bmtext::kUnsortedSection)), links);
    }

    bool FileSection(size_t channel, const Folder& folder, const QString& path) {
        const size_t section = Section(channel, path);
        if (!AddLinks(channel, section, folder.links)) return false;
        for (const Folder& child : folder.folders) {
            if (!FileSection(channel, child,
                             path + Text(bmtext::kPathSeparator) + FolderName(child)))
                return false;
        }
        return true;
    }

    size_t Channel(const QString& name) {
        if (const auto found = m_channels.constFind(name); found != m_channels.cend())
            return *found;
        ImportPlan::Channel channel;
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

    size_t Section(size_t channel, const QString& name) {
        ChannelState& state = m_channelStates[channel];
        if (const auto found = state.sections.constFind(name); found != state.sections.cend())
            return *found;
        ImportPlan::Section section;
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
        std::vector<ImportPlan::Section>& sections = m_plan.channels[channel].sections;
        sections.push_back(std::move(section));
        state.sectionStates.emplace_back();
        state.sections.insert(name, sections.size() - 1);
        return sections.size() - 1;
    }

    bool AddLinks(size_t channel, size_t sectionIndex, const std::vector<Link>& links) {
        ImportPlan::Section& section = m_plan.channels[channel].sections[sectionIndex];
        SectionState& state = m_channelStates[channel].sectionStates[sectionIndex];
        if (section.id != 0 && !state.sitesRead) {
            std::vector<CatalogueSnapshot::Site> sites;
            if (!m_readSites(m_plan.channels[channel].id, section.id, sites)) return false;
            // Most clicked first: the first site of an address is the one to raise.
            for (const CatalogueSnapshot::Site& site : sites) {
                if (!state.addresses.contains(site.address))
                    state.addresses.insert(site.address, {site.id, site.clicks});
            }
            state.sitesRead = true;
        }
        for (const Link& link : links) {
            const QString address = CleanAddress(link);
            if (!IsWebAddress(address)) {
                ++m_plan.summary.nonWeb;
                continue;
            }
            const int clicks = ClickCount(link.clicks);
            if (const auto found = state.addresses.find(address); found != state.addresses.end()) {
                ++m_plan.summary.duplicates;
                if (m_options.raiseClicks && clicks > found->clicks) Raise(section, *found, clicks);
                continue;
            }
            QString name = CleanName(link.title);
            if (name.isEmpty()) name = address;
            section.sites.push_back({std::move(name), address, clicks});
            state.addresses.insert(address, {0, clicks, section.sites.size() - 1});
            ++m_plan.summary.newSites;
            ++m_plan.steps;
        }
        return true;
    }

    void Raise(ImportPlan::Section& section, Known& known, int clicks) {
        known.clicks = clicks;
        if (known.siteId == 0) {
            section.sites[known.index].clicks = clicks;
        } else if (known.raise < 0) {
            section.raises.push_back({known.siteId, clicks});
            known.raise = qsizetype(section.raises.size()) - 1;
            ++m_plan.summary.raisedClicks;
            ++m_plan.steps;
        } else {
            section.raises[known.raise].clicks = clicks;
        }
    }

    const SectionSitesReader& m_readSites;
    const ImportOptions& m_options;
    ImportPlan& m_plan;
    QHash<QString, const CatalogueSnapshot::Channel*> m_existingChannels;
    QHash<QString, size_t> m_channels;
    std::vector<ChannelState> m_channelStates;
};

// Writes the plan through the batch; every 256 steps the progress may cancel.
ImportStatus Apply(CatalogueBatch& batch, const ImportPlan& plan, const ImportProgress& progress) {
    qint64 done = 0;
    auto step = [&] { return !progress || ++done % 256 != 0 || progress(done, plan.steps); };
    if (progress && !progress(0, plan.steps)) return ImportStatus::Cancelled;
    for (const ImportPlan::Channel& channel : plan.channels) {
        const qint64 channelId = channel.id ? channel.id : batch.AddChannel(channel.name);
        if (channelId == 0) return ImportStatus::Failed;
        if (channel.id == 0 && !step()) return ImportStatus::Cancelled;
        for (const ImportPlan::Section& section : channel.sections) {
            const qint64 sectionId =
                section.id ? section.id : batch.AddSection(channelId, section.name);
            if (sectionId == 0) return ImportStatus::Failed;
            if (section.id == 0 && !step()) return ImportStatus::Cancelled;
            for (const ImportPlan::Site& site : section.sites) {
                if (batch.AddSite(channelId, sectionId, site.name, site.address, site.clicks) == 0)
                    return ImportStatus::Failed;
                if (!step()) return ImportStatus::Cancelled;
            }
            for (const ImportPlan::Raise& raise : section.raises) {
                if (!batch.SetClicks(raise.siteId, raise.clicks) && !batch.IsOpen())
                    return ImportStatus::Failed;
                if (!step()) return ImportStatus::Cancelled;
            }
        }
    }
    if (progress && !progress(plan.steps, plan.steps)) return ImportStatus::Cancelled;
    return batch.Commit() ? ImportStatus::Imported : ImportStatus::Failed;
}

ImportOutcome Outcome(ImportStatus status, const char* reason = nullptr) {
    ImportOutcome outcome;
    outcome.status = status;
    if (reason) outcome.reason = Text(reason);
    return outcome;
}

}  // namespace

bool IsWebAddress(const QString& address) {
    const qsizetype colon = address.indexOf(u':');
    if (colon < 3 || colon > 5) return false;
    const QStringView scheme = QStringView(address).left(colon);
    if (scheme.compare(u"http", Qt::CaseInsensitive) != 0 &&
        scheme.compare(u"https", Qt::CaseInsensitive) != 0 &&
        scheme.compare(u"ftp", Qt::CaseInsensitive) != 0)
        return false;
    const QUrl url(address, QUrl::TolerantMode);
    return url.isValid() && !url.host().isEmpty();
}

bool PlanImport(const BookmarkTree& tree, const std::vector<CatalogueSnapshot::Channel>& existing,
                const SectionSitesReader& readSites, const ImportOptions& options,
                ImportPlan& plan) {
    plan = ImportPlan();
    return Planner(existing, readSites, options, plan).Run(tree);
}

ImportOutcome ImportBookmarkTree(CAdoDatabase& store, const BookmarkTree& tree,
                                 const ImportOptions& options, const ImportProgress& progress) {
    // The catalogue is read inside the transaction that writes, so that the plan is made on
    // the catalogue it changes.
    CatalogueBatch batch(store);
    if (!batch.IsOpen()) return Outcome(ImportStatus::Failed, bmtext::kImportFailed);
    std::vector<CatalogueSnapshot::Channel> existing;
    if (!CatalogueSnapshot::ReadCategories(store, existing))
        return Outcome(ImportStatus::Failed, bmtext::kImportFailed);
    const SectionSitesReader readSites = [&store](qint64 channelId, qint64 sectionId,
                                                  std::vector<CatalogueSnapshot::Site>& sites) {
        return CatalogueSnapshot::ReadSectionSites(store, channelId, sectionId, sites);
    };
    ImportPlan plan;
    if (!PlanImport(tree, existing, readSites, options, plan))
        return Outcome(ImportStatus::Failed, bmtext::kImportFailed);
    ImportOutcome outcome = Outcome(Apply(batch, plan, progress));
    if (outcome.status == ImportStatus::Cancelled) {
        batch.Rollback();
        outcome.reason = Text(bmtext::kImportCancelled);
    } else if (outcome.status == ImportStatus::Failed) {
        outcome.reason = Text(bmtext::kImportFailed);
    } else {
        outcome.summary = plan.summary;
        // The sites' own icons that the source carried go to the icon cache, never into the
        // catalogue; a cache that cannot take them only means globes.
        icons::StoreBookmarkIcons(tree);
    }
    return outcome;
}

ImportOutcome ImportBookmarkFile(CAdoDatabase& store, const QString& path,
                                 const ImportProgress& progress) {
    auto refusal = [&path](const char* text, const QString& why = QString()) {
        ImportOutcome outcome = Outcome(ImportStatus::Refused);
        outcome.reason = why.isNull() ? Text(text).arg(path) : Text(text).arg(path, why);
        return outcome;
    };
    const QByteArray name = QFile::encodeName(path);
    // A device, a pipe or a folder is refused before it is opened: opening alone can block
    // (a pipe without a writer) or act (a device), and reading it may never end.
    struct stat st {};
    if (stat(name.constData(), &st) != 0) return refusal(bmtext::kCannotRead, qt_error_string());
    if (!S_ISREG(st.st_mode)) return refusal(bmtext::kNotARegularFile);
    const int fd = open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return refusal(bmtext::kCannotRead, qt_error_string());
    // What was opened is what was looked at, not something put in its place meanwhile.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return refusal(bmtext::kNotARegularFile);
    }
    if (st.st_size > kMaxBookmarkFileBytes) {
        close(fd);
        return refusal(bmtext::kFileTooLarge);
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
        return readError ? refusal(bmtext::kCannotRead, qt_error_string(readError))
                         : refusal(bmtext::kFileTooLarge);
    }
    if (contents.links == 0 && contents.folders == 0) return refusal(bmtext::kNotABookmarkFile);
    return ImportBookmarkTree(store, contents.tree, {}, progress);
}

QString ImportSummaryLine(const QString& file, const ImportSummary& summary) {
    // One pass over the text: a file name with "%2" in it stays as it is.
    QString line = Text(bmtext::kImportLine)
                       .arg(file, QString::number(summary.newChannels),
                            QString::number(summary.newSections), QString::number(summary.newSites),
                            QString::number(summary.duplicates), QString::number(summary.nonWeb));
    if (summary.raisedClicks > 0) line += Text(bmtext::kRaisedClicksLine).arg(summary.raisedClicks);
    return line;
}

QString ImportSummaryMessage(const ImportSummary& summary) {
    QString message =
        Text(bmtext::kImportSummary)
            .arg(QString::number(summary.newChannels), QString::number(summary.newSections),
                 QString::number(summary.newSites), QString::number(summary.duplicates),
                 QString::number(summary.nonWeb));
    if (summary.raisedClicks > 0)
        message += u'\n' + Text(bmtext::kRaisedClicks).arg(summary.raisedClicks);
    return message;
}

}  // namespace bookmarks
