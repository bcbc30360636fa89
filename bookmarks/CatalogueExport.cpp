#include "bookmarks/CatalogueExport.h"

#include <QDateTime>
#include <QHash>
#include <QSaveFile>
#include <algorithm>

#include "bookmarks/BookmarkFileWriter.h"
#include "res/BookmarkTexts.h"
#include "store/CatalogueSnapshot.h"

namespace bookmarks {

namespace {

QString Text(const char* text) { return QString::fromUtf8(text); }

ExportOutcome Refusal(const QString& reason) {
    ExportOutcome outcome;
    outcome.reason = reason;
    return outcome;
}

// Unbuffered, every short write is seen: a buffered QSaveFile takes a write that the file
// system cut short (a full disk, a size limit) for a whole one and commits a truncated file.
bool WriteAll(QSaveFile& file, const QByteArray& bytes) {
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0) {
            file.cancelWriting();
            return false;
        }
        written += n;
    }
    return true;
}

}  // namespace

bool ReadCatalogueTree(CAdoDatabase& store, BookmarkTree& tree, ExportSummary& summary) {
    tree = BookmarkTree();
    summary = ExportSummary();
    std::vector<CatalogueSnapshot::Channel> channels;
    std::vector<CatalogueSnapshot::Site> sites;
    if (!CatalogueSnapshot::ReadCategories(store, channels) ||
        !CatalogueSnapshot::ReadAllSites(store, sites))
        return false;

    // Each section's folder by the ID texts its sites carry, as the list selects them.
    QHash<QString, Folder*> sectionFolders;
    tree.root.folders.reserve(channels.size());
    for (const CatalogueSnapshot::Channel& channel : channels) {
        Folder& channelFolder = tree.root.folders.emplace_back();
        channelFolder.title = channel.name;
        channelFolder.folders.reserve(channel.sections.size());
        for (const CatalogueSnapshot::Section& section : channel.sections) {
            Folder& sectionFolder = channelFolder.folders.emplace_back();
            sectionFolder.title = section.name;
            sectionFolders.insert(QString::number(channel.id) + u'/' + QString::number(section.id),
                                  &sectionFolder);
        }
        summary.sections += int(channel.sections.size());
    }
    summary.channels = int(channels.size());

    // Sites come in the order they were added; the stable sort keeps that order among equal
    // counts, so that an import of the file adds them in the same order again.
    std::stable_sort(sites.begin(), sites.end(),
                     [](const CatalogueSnapshot::Site& a, const CatalogueSnapshot::Site& b) {
                         return a.clicks > b.clicks;
                     });
    for (CatalogueSnapshot::Site& site : sites) {
        // A site whose section the tree does not show is not in the catalogue the user sees.
        Folder* folder = sectionFolders.value(site.channelId + u'/' + site.sectionId);
        if (!folder) continue;
        Link& link = folder->links.emplace_back();
        link.title = std::move(site.name);
        link.url = std::move(site.address);
        link.clicks = site.clicks;
        ++summary.sites;
    }
    return true;
}

ExportOutcome ExportBookmarkFile(CAdoDatabase& store, const QString& path) {
    ExportOutcome outcome;
    BookmarkTree tree;
    if (!ReadCatalogueTree(store, tree, outcome.summary))
        return Refusal(Text(bmtext::kExportReadFailed));
    const QByteArray bytes =
        WriteBookmarkFile(tree, Text(bmtext::kDocumentTitle), QDateTime::currentSecsSinceEpoch());
    tree = BookmarkTree();

    QSaveFile file(path);
    // Never write in place: a failure must leave the old file as it was.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || !WriteAll(file, bytes) ||
        !file.commit())
        return Refusal(Text(bmtext::kCannotWrite).arg(path, file.errorString()));
    outcome.exported = true;
    return outcome;
}

QString ExportSummaryLine(const QString& file, const ExportSummary& summary) {
    return Text(bmtext::kExportLine)
        .arg(file, QString::number(summary.channels), QString::number(summary.sections),
             QString::number(summary.sites));
}

QString ExportSummaryMessage(const QString& file, const ExportSummary& summary) {
    return Text(bmtext::kExportSummary)
        .arg(QString::number(summary.channels), QString::number(summary.sections),
             QString::number(summary.sites), file);
}

}  // namespace bookmarks
