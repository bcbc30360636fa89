#include "bookmarks/CatalogueExport.h"

#include <QDateTime>
#include <QHash>
#include <QSaveFile>
#include <algorithm>

#include "bookmarks/BookmarkFileWriter.h"
#include "res/BookmarkTexts.h"
#include "store/CatalogueSnapshot.h"
#include "store/EverySite.h"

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

// The file's bytes, straight from the catalogue's UTF-8: every site's line is written once
// as it is read, then the lines are put in place section by section; false when the store
// failed (reported).
static bool ExportBytes(CAdoDatabase& store, QByteArray& out, ExportSummary& summary) {
    std::vector<CatalogueSnapshot::Channel> channels;
    if (!CatalogueSnapshot::ReadCategories(store, channels)) return false;
    // Each section by the ID texts its sites carry, as the list selects them.
    QHash<QByteArray, QHash<QByteArray, int>> sectionIndex;
    int sections = 0;
    for (const CatalogueSnapshot::Channel& channel : channels) {
        QHash<QByteArray, int>& index = sectionIndex[QByteArray::number(channel.id)];
        for (const CatalogueSnapshot::Section& section : channel.sections)
            index.insert(QByteArray::number(section.id), sections++);
    }

    struct Line {
        int section;
        int clicks;
        qsizetype offset;
        qsizetype length;
    };
    std::vector<Line> lines;
    QByteArray linkLines;
    const qint64 date = QDateTime::currentSecsSinceEpoch();
    BookmarkFileLines linkWriter(linkLines, date);
    const bool read = ReadEverySite(store, [&](const SiteRowView& site) {
        const auto channel = sectionIndex.constFind(
            QByteArray::fromRawData(site.channelId.data(), site.channelId.size()));
        if (channel == sectionIndex.cend()) return;
        const auto section = channel->constFind(
            QByteArray::fromRawData(site.sectionId.data(), site.sectionId.size()));
        // A site whose section the tree does not show is not in the catalogue the user sees.
        if (section == channel->cend()) return;
        const qsizetype offset = linkLines.size();
        linkWriter.Link(3, site.name, site.address, site.clicks);
        lines.push_back({*section, site.clicks, offset, linkLines.size() - offset});
    });
    if (!read) return false;
    // Sites come in the order they were added; the stable sort keeps that order among equal
    // counts, so that an import of the file adds them in the same order again.
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
        return a.section != b.section ? a.section < b.section : a.clicks > b.clicks;
    });

    out.reserve(linkLines.size() + 256 * (sections + qsizetype(channels.size())) + 1024);
    AppendBookmarkFileHeader(out, Text(bmtext::kDocumentTitle));
    BookmarkFileLines writer(out, date);
    writer.OpenList(0);
    size_t next = 0;
    int section = 0;
    for (const CatalogueSnapshot::Channel& channel : channels) {
        writer.Folder(1, channel.name.toUtf8());
        writer.OpenList(1);
        for (const CatalogueSnapshot::Section& folder : channel.sections) {
            writer.Folder(2, folder.name.toUtf8());
            writer.OpenList(2);
            for (; next < lines.size() && lines[next].section == section; ++next)
                out.append(linkLines.constData() + lines[next].offset, lines[next].length);
            writer.CloseList(2);
            ++section;
        }
        writer.CloseList(1);
    }
    writer.CloseList(0);
    summary.channels = int(channels.size());
    summary.sections = sections;
    summary.sites = int(lines.size());
    return true;
}

ExportOutcome ExportBookmarkFile(CAdoDatabase& store, const QString& path) {
    ExportOutcome outcome;
    QByteArray bytes;
    if (!ExportBytes(store, bytes, outcome.summary))
        return Refusal(Text(bmtext::kExportReadFailed));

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
