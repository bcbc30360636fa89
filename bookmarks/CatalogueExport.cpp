#include "bookmarks/CatalogueExport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "bookmarks/BookmarkFileWriter.h"
#include "bookmarks/FolderNames.h"
#include "find/FlatArray.h"
#include "res/Strings.h"
#include "store/AdoDatabase.h"
#include "store/CatalogueSnapshot.h"
#include "store/EverySite.h"

namespace bookmarks {

namespace {

// A bookmark file as the export makes it: the folders' lines in one buffer, every site's line
// once in another, the sites' lines in the order of the file, and the parts that make it in
// turn (a run of the folders' lines, a run of sites' lines), so that the sites' lines are not
// copied a second time to be written.
struct ExportFile {
    struct Line {
        int section;
        int clicks;
        qsizetype offset;  // in links
        qsizetype length;
    };
    struct Part {
        bool lines;  // lines [from, to), else the frame's bytes [from, to)
        std::size_t from;
        std::size_t to;
    };
    QByteArray frame;
    FlatArray<char> links;
    FlatArray<Line> lines;
    std::vector<Part> parts;
};

// Gathers pieces of bytes and writes them to a file with writev, a batch at a time.
class GatheredWrite {
public:
    explicit GatheredWrite(int fd) : m_fd(fd) { m_batch.reserve(kBatch); }

    // 0 or the error of a write.
    int Add(const char* data, std::size_t length) {
        if (length == 0) return 0;
        char* const at = const_cast<char*>(data);
        // Pieces that follow each other in their buffer go as one.
        if (!m_batch.empty() &&
            static_cast<char*>(m_batch.back().iov_base) + m_batch.back().iov_len == at) {
            m_batch.back().iov_len += length;
            return 0;
        }
        if (m_batch.size() == kBatch)
            if (const int error = Flush()) return error;
        m_batch.push_back({at, length});
        return 0;
    }

    int Flush() {
        for (std::size_t first = 0; first < m_batch.size();) {
            const ssize_t n = writev(m_fd, m_batch.data() + first, int(m_batch.size() - first));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return n < 0 ? errno : ENOSPC;
            // A short write goes on from where it stopped.
            std::size_t left = std::size_t(n);
            while (first < m_batch.size() && left >= m_batch[first].iov_len)
                left -= m_batch[first++].iov_len;
            if (left > 0) {
                m_batch[first].iov_base = static_cast<char*>(m_batch[first].iov_base) + left;
                m_batch[first].iov_len -= left;
            }
        }
        m_batch.clear();
        return 0;
    }

private:
    static constexpr std::size_t kBatch = 1024;  // the most one writev takes on Linux
    int m_fd;
    std::vector<iovec> m_batch;
};

// Writes file to fd; 0 or the error.
int WriteParts(int fd, const ExportFile& file) {
    GatheredWrite write(fd);
    for (const ExportFile::Part& part : file.parts) {
        if (!part.lines) {
            if (const int error =
                    write.Add(file.frame.constData() + part.from, part.to - part.from))
                return error;
            continue;
        }
        for (std::size_t i = part.from; i < part.to; ++i) {
            const ExportFile::Line& line = file.lines[i];
            if (const int error =
                    write.Add(file.links.data() + line.offset, std::size_t(line.length)))
                return error;
        }
    }
    return write.Flush();
}

// The number whose decimal text, as the program writes an ID, is exactly text.
std::optional<qint64> DecimalId(QByteArrayView text) {
    const bool negative = text.startsWith('-');
    if (negative) text = text.sliced(1);
    // Nineteen digits stay within 64 bits unsigned; a leading zero is another text.
    if (text.isEmpty() || text.size() > 19 || (text[0] == '0' && (negative || text.size() > 1)))
        return std::nullopt;
    quint64 value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + quint64(c - '0');
    }
    constexpr quint64 kMax = quint64(std::numeric_limits<qint64>::max());
    if (value > kMax + (negative ? 1 : 0)) return std::nullopt;
    return negative ? qint64(0 - value) : qint64(value);
}

ExportCheck Refused(const QString& path) {
    return ExportCheck(ExportStatus::Refused, LoadResString(IDS_BOOKMARK_EXPORT_REFUSED).arg(path));
}

struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileId&) const = default;
};

// The file at path, links followed.
std::optional<FileId> IdOf(const QByteArray& path) {
    struct stat st {};
    if (stat(path.constData(), &st) != 0) return std::nullopt;
    return FileId{st.st_dev, st.st_ino};
}

// The program folder's Database/ and backups/, and the open catalogue with its journals:
// what an export never writes over or into.
struct Guarded {
    std::vector<FileId> folders;
    std::vector<FileId> files;
};

Guarded GuardedFiles(const CAdoDatabase& store, QString programFolder) {
    const QString catalogue = store.DatabasePath();
    if (programFolder.isEmpty() && !catalogue.isEmpty()) {
        const QDir folder = QFileInfo(catalogue).absoluteDir();
        if (folder.dirName() == QLatin1String("Database"))
            programFolder = QFileInfo(folder.absolutePath()).absolutePath() + u'/';
    }
    Guarded guarded;
    auto addFile = [&guarded](const QString& path) {
        if (const auto id = IdOf(QFile::encodeName(path))) guarded.files.push_back(*id);
    };
    if (!catalogue.isEmpty()) {
        for (const char* suffix : {"", "-journal", "-wal", "-shm"})
            addFile(catalogue + QLatin1String(suffix));
    }
    if (!programFolder.isEmpty()) {
        for (const char* name : {"Database", "backups"}) {
            const QString folder = programFolder + QLatin1String(name);
            const auto id = IdOf(QFile::encodeName(folder));
            if (!id) continue;
            guarded.folders.push_back(*id);
            const QDir dir(folder);
            for (const QString& entry : dir.entryList(QDir::AllEntries | QDir::Hidden |
                                                      QDir::System | QDir::NoDotAndDotDot))
                addFile(dir.filePath(entry));
        }
    }
    return guarded;
}

bool Contains(const std::vector<FileId>& ids, const FileId& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The first bytes of a bookmark file, after a byte-order mark and white space.
bool StartsLikeBookmarkFile(const QByteArray& path) {
    const int fd = open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    char head[512];
    ssize_t n;
    do {
        n = read(fd, head, sizeof head);
    } while (n < 0 && errno == EINTR);
    close(fd);
    if (n <= 0) return false;
    const QByteArray bytes(head, n);
    QString text;
    if (bytes.startsWith("\xFF\xFE"))
        text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                  (n - 2) / 2);
    else if (bytes.startsWith("\xFE\xFF"))
        for (qsizetype i = 2; i + 1 < n; i += 2)
            text += QChar(char16_t((uchar(bytes[i]) << 8) | uchar(bytes[i + 1])));
    else
        text = QString::fromLatin1(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace()) ++i;
    return QStringView(text).mid(i).startsWith(u"<!DOCTYPE NETSCAPE-Bookmark-file",
                                               Qt::CaseInsensitive);
}

// The absolute file that a write at path makes or replaces (symbolic links followed); empty
// when path is a link that leads nowhere.
QString FinalTarget(const QString& path, bool& exists) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    exists = lstat(name.constData(), &st) == 0;
    if (exists) {
        char* real = realpath(name.constData(), nullptr);
        if (!real) return QString();
        const QString target = QFile::decodeName(real);
        free(real);
        return target;
    }
    const QFileInfo info(path);
    char* real = realpath(QFile::encodeName(info.absolutePath()).constData(), nullptr);
    // A missing folder: the write fails with its own reason.
    if (!real) return info.absoluteFilePath();
    const QString folder = QFile::decodeName(real);
    free(real);
    return folder + u'/' + info.fileName();
}

ExportCheck WriteError(const QString& path, int error) {
    return ExportCheck(ExportStatus::WriteFailed,
                       LoadResString(IDS_BOOKMARK_CANNOT_WRITE).arg(path, qt_error_string(error)));
}

// Writes bytes under a temporary name beside target, syncs and closes it, renames it over
// target; on failure the temporary file is gone.
ExportCheck WriteReplacing(const QString& path, const QString& target, const ExportFile& bytes) {
    const QFileInfo info(target);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    const QByteArray finalName = QFile::encodeName(target);
    struct stat old {};
    const bool replacing = stat(finalName.constData(), &old) == 0;
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = folder + "/." + QFile::encodeName(info.fileName()) + '.' +
                    QByteArray::number(QRandomGenerator::global()->generate(), 36);
        // A bookmark file tells what the user visits: a new one is the user's alone, one
        // that is replaced keeps its mode.
        fd =
            open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (fd < 0 && errno != EEXIST) return WriteError(path, errno);
    }
    if (fd < 0) return WriteError(path, EEXIST);
    int error = 0;
    if (replacing && fchmod(fd, old.st_mode & 07777) != 0) error = errno;
    if (!error) error = WriteParts(fd, bytes);
    // A full disk or a failing device may tell only here.
    if (!error && fsync(fd) != 0) error = errno;
    if (close(fd) != 0 && !error) error = errno;
    // What came to stand at the target meanwhile is checked once more: a rename over a
    // device's name would replace it.
    struct stat now {};
    if (!error && lstat(finalName.constData(), &now) == 0 && !S_ISREG(now.st_mode)) {
        unlink(temporary.constData());
        return Refused(path);
    }
    if (!error && rename(temporary.constData(), finalName.constData()) != 0) error = errno;
    if (error) {
        unlink(temporary.constData());
        return WriteError(path, error);
    }
    // The new name survives a crash only once its folder is synced.
    const int dir = open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        if (fsync(dir) != 0 && errno != EINVAL) error = errno;
        close(dir);
    }
    return error ? WriteError(path, error) : ExportCheck();
}

}  // namespace

// The file's bytes, straight from the catalogue's UTF-8: every site's line is written once
// as it is read, then the lines are put in place section by section; false when the store
// failed (reported).
static bool ExportBytes(CAdoDatabase& store, ExportFile& file, ExportSummary& summary) {
    std::vector<CatalogueSnapshot::Channel> channels;
    if (!CatalogueSnapshot::ReadCategories(store, channels)) return false;
    // Each section by its ID, with the channel it stands under: a site is in the section
    // whose ID texts it carries, as the list selects them.
    struct Place {
        qint64 channel;
        int index;
    };
    QHash<qint64, Place> sectionIndex;
    int sections = 0;
    for (const CatalogueSnapshot::Channel& channel : channels)
        for (const CatalogueSnapshot::Section& section : channel.sections)
            sectionIndex.insert(section.id, {channel.id, sections++});

    using Line = ExportFile::Line;
    // The lines of a large catalogue run to hundreds of megabytes: they go into arrays that
    // grow without copying, in huge pages, each line made in a small buffer that stays in the
    // processor's cache.
    FlatArray<Line> lines;
    FlatArray<char>& linkLines = file.links;
    const qint64 date = QDateTime::currentSecsSinceEpoch();
    QByteArray line;
    BookmarkFileLines linkWriter(line, date);
    // Sites of one section mostly come one after another: the last section is kept to spare
    // the lookups.
    qint64 lastChannel = 0;
    qint64 lastSection = 0;
    int lastIndex = -1;
    // How many sites each section has, then where its lines go.
    std::vector<std::pair<size_t, size_t>> sectionLines(size_t(sections), {0, 0});
    const bool read = ReadEverySite(store, [&](const SiteRowView& site) {
        const std::optional<qint64> channel = DecimalId(site.channelId);
        const std::optional<qint64> sectionId = DecimalId(site.sectionId);
        if (!channel || !sectionId) return;
        if (lastIndex < 0 || *channel != lastChannel || *sectionId != lastSection) {
            const auto section = sectionIndex.constFind(*sectionId);
            // A site whose section the tree does not show is not in the catalogue the user
            // sees.
            if (section == sectionIndex.cend() || section->channel != *channel) return;
            lastChannel = *channel;
            lastSection = *sectionId;
            lastIndex = section->index;
        }
        line.truncate(0);
        linkWriter.Link(3, site.name, site.address, site.clicks);
        lines.push_back({lastIndex, site.clicks, qsizetype(linkLines.size()), line.size()});
        ++sectionLines[size_t(lastIndex)].second;
        linkLines.Append(line.constData(), std::size_t(line.size()));
    });
    if (!read) return false;
    // Sites come in the order they were added and keep that order among equal counts, so
    // that an import of the file adds them in the same order again. They are dealt into
    // their sections first (counted as they were read, then placed in read order), then each
    // section, a few hundred sites that stay in the processor's cache, is ordered by its
    // counts.
    for (size_t i = 0, start = 0; i < sectionLines.size(); ++i) {
        const size_t count = sectionLines[i].second;
        sectionLines[i] = {start, start};
        start += count;
    }
    FlatArray<Line>& ordered = file.lines;
    Line* const dealt = ordered.Extend(lines.size());
    for (const Line& site : lines) dealt[sectionLines[size_t(site.section)].second++] = site;
    lines = FlatArray<Line>();
    for (const auto& [from, to] : sectionLines)
        std::stable_sort(dealt + from, dealt + to,
                         [](const Line& a, const Line& b) { return a.clicks > b.clicks; });

    QByteArray& out = file.frame;
    out.reserve(256 * (sections + qsizetype(channels.size())) + 1024);
    AppendBookmarkFileHeader(out, LoadResString(IDS_BOOKMARK_DOCUMENT_TITLE));
    BookmarkFileLines writer(out, date);
    qsizetype framed = 0;  // how much of the frame's lines have their part
    auto endFrame = [&] {
        if (out.size() > framed) file.parts.push_back({false, size_t(framed), size_t(out.size())});
        framed = out.size();
    };
    auto writeLines = [&](int section) {
        endFrame();
        const auto [from, to] = sectionLines[size_t(section)];
        file.parts.push_back({true, from, to});
    };
    // The folders a browser shows: a section "a / b" is folder b inside folder a, "未分类"
    // the links of its channel's folder, and "导入的书签"'s "未分类" the links at the top.
    struct Node {
        QString name;
        std::vector<int> sections;  // two sections of one name make one folder
        std::vector<Node> children;
    };
    const QString unsorted = QString::fromUtf8(foldernames::kUnsortedSection);
    const QString separator = QString::fromUtf8(foldernames::kPathSeparator);
    std::function<void(const Node&, int)> writeNode = [&](const Node& node, int depth) {
        writer.Folder(depth, node.name.toUtf8(), Folder::Role::Plain, !node.sections.empty());
        writer.OpenList(depth);
        for (const Node& child : node.children) writeNode(child, depth + 1);
        for (int index : node.sections) writeLines(index);
        writer.CloseList(depth);
    };
    writer.OpenList(0);
    int section = 0;
    int topLinks = -1;
    for (const CatalogueSnapshot::Channel& channel : channels) {
        Node root;
        int loose = -1;
        for (const CatalogueSnapshot::Section& folder : channel.sections) {
            const int index = section++;
            if (folder.name == unsorted && loose < 0) {
                loose = index;
                continue;
            }
            Node* node = &root;
            for (const QString& part : folder.name.split(separator)) {
                auto found = std::find_if(node->children.begin(), node->children.end(),
                                          [&](const Node& child) { return child.name == part; });
                if (found == node->children.end()) {
                    node->children.push_back({part, {}, {}});
                    found = node->children.end() - 1;
                }
                node = &*found;
            }
            node->sections.push_back(index);
        }
        if (channel.name == QString::fromUtf8(foldernames::kLooseLinksChannel) && loose >= 0 &&
            topLinks < 0) {
            topLinks = loose;
            loose = -1;
            if (root.children.empty()) continue;
        }
        Folder::Role role = Folder::Role::Plain;
        if (channel.name == QString::fromUtf8(foldernames::kToolbarChannel))
            role = Folder::Role::Toolbar;
        if (channel.name == QString::fromUtf8(foldernames::kUnfiledChannel))
            role = Folder::Role::Unfiled;
        writer.Folder(1, channel.name.toUtf8(), role);
        writer.OpenList(1);
        for (const Node& child : root.children) writeNode(child, 2);
        if (loose >= 0) writeLines(loose);
        writer.CloseList(1);
    }
    if (topLinks >= 0) writeLines(topLinks);
    writer.CloseList(0);
    endFrame();
    summary.channels = int(channels.size());
    summary.sections = sections;
    summary.sites = int(ordered.size());
    return true;
}

ExportCheck ExportRefusal(const CAdoDatabase& store, const QString& path,
                          const QString& programFolder) {
    bool exists = false;
    const QString target = FinalTarget(path, exists);
    if (target.isEmpty()) return Refused(path);
    const Guarded guarded = GuardedFiles(store, programFolder);
    if (const auto folder = IdOf(QFile::encodeName(QFileInfo(target).absolutePath()));
        folder && Contains(guarded.folders, *folder))
        return Refused(path);
    if (!exists) return {};
    const QByteArray name = QFile::encodeName(target);
    struct stat st {};
    if (stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode)) return Refused(path);
    if (Contains(guarded.files, FileId{st.st_dev, st.st_ino})) return Refused(path);
    if (st.st_size > 0 && !StartsLikeBookmarkFile(name)) return Refused(path);
    return {};
}

ExportOutcome ExportBookmarkFile(CAdoDatabase& store, const QString& path,
                                 const QString& programFolder) {
    if (ExportCheck refused = ExportRefusal(store, path, programFolder); !refused)
        return ExportOutcome(refused.Code(), refused.Text());
    ExportOutcome outcome;
    ExportFile bytes;
    if (!ExportBytes(store, bytes, outcome.Value()))
        return ExportOutcome(ExportStatus::ReadFailed,
                             LoadResString(IDS_BOOKMARK_EXPORT_READ_FAILED));
    bool exists = false;
    const QString target = FinalTarget(path, exists);
    if (target.isEmpty()) return ExportOutcome(ExportStatus::Refused, Refused(path).Text());
    if (ExportCheck written = WriteReplacing(path, target, bytes); !written)
        return ExportOutcome(written.Code(), written.Text());
    return outcome;
}

QString ExportSummaryLine(const QString& file, const ExportSummary& summary) {
    return LoadResString(IDS_BOOKMARK_EXPORT_LINE)
        .arg(file, QString::number(summary.channels), QString::number(summary.sections),
             QString::number(summary.sites));
}

QString ExportSummaryMessage(const QString& file, const ExportSummary& summary) {
    return LoadResString(IDS_BOOKMARK_EXPORT_SUMMARY)
        .arg(QString::number(summary.channels), QString::number(summary.sections),
             QString::number(summary.sites), file);
}

}  // namespace bookmarks
