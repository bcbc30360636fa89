#include "bookmarks/BookmarkFileReader.h"

#include <QStringView>
#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

#include "bookmarks/HtmlEntities.h"
#include "bookmarks/TextDecoder.h"

namespace bookmarks {

namespace {

// Just these five characters separate names and values; a no-break space, which QChar::isSpace
// would accept, stays part of them.
bool IsHtmlSpace(QChar c) {
    const char16_t u = c.unicode();
    return u == ' ' || u == '\t' || u == '\n' || u == '\r' || u == '\f';
}

bool IsAsciiLetter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

enum class TagKind { Other, List, Term, Description, Heading, Anchor, Rule, Title, Page };

// Names are compared whole and without regard to case. Tags that come out as Other leave a title
// open, so "a<b>b</b>" inside a link still gives the title "ab".
TagKind KindOf(QStringView name) {
    auto is = [&name](const char* what) {
        return name.compare(QLatin1StringView(what), Qt::CaseInsensitive) == 0;
    };
    if (is("dl")) return TagKind::List;
    if (is("dt")) return TagKind::Term;
    if (is("dd")) return TagKind::Description;
    if (is("h3")) return TagKind::Heading;
    if (is("a")) return TagKind::Anchor;
    if (is("hr")) return TagKind::Rule;
    if (is("title")) return TagKind::Title;
    if (is("h1")) return TagKind::Page;
    return TagKind::Other;
}

struct Attribute {
    QStringView name;
    QStringView value;
};

// The decoded text of a file from the reader's position on, refilled as the reader moves.
class TextWindow {
public:
    TextWindow(const ByteSource& source, const ReadWindow& window)
        : m_source(source), m_window(window) {
        m_chunk.resize(std::max<qsizetype>(window.chunkBytes, 1));
        // The encoding is chosen from the file's first bytes, which are then decoded a chunk
        // at a time like the rest.
        while (!m_sourceDone && m_head.size() < HtmlStreamDecoder::kHeadBytes) {
            const qsizetype n = Pull();
            if (n > 0) m_head.append(m_chunk.constData(), n);
        }
        m_decoder.Start(m_head);
        Fill();
    }

    QStringView Text() const { return m_text; }
    // Every byte is decoded: the text is the rest of the file.
    bool AtEnd() const { return m_sourceDone && m_headUsed >= m_head.size(); }
    bool Failed() const { return m_failed; }
    QByteArray Encoding() const { return m_decoder.Encoding(); }

    // Drops the text before from and decodes more.
    void Advance(qsizetype from) {
        m_text.remove(0, from);
        Fill();
    }

private:
    // Twice the lookahead, unless the file ends first: a reader that advances only when less
    // than the lookahead is left moves on by at least the lookahead each time, so that what
    // it looks for again after an advance costs no more than once per character.
    void Fill() {
        while (m_headUsed < m_head.size() && m_text.size() < 2 * m_window.lookahead) {
            const qsizetype n = std::min(m_head.size() - m_headUsed, m_chunk.size());
            m_headUsed += n;
            m_decoder.Decode(m_head.constData() + m_headUsed - n, n,
                             m_sourceDone && m_headUsed == m_head.size(), m_text);
        }
        if (m_headUsed < m_head.size()) return;
        m_head = QByteArray();
        while (!m_sourceDone && m_text.size() < 2 * m_window.lookahead) {
            const qsizetype n = Pull();
            m_decoder.Decode(m_chunk.constData(), std::max<qsizetype>(n, 0), m_sourceDone, m_text);
        }
    }

    qsizetype Pull() {
        const qsizetype n = m_source(m_chunk.data(), m_chunk.size());
        if (n <= 0) {
            m_sourceDone = true;
            m_failed = n < 0;
        }
        return n;
    }

    const ByteSource& m_source;
    const ReadWindow m_window;
    QByteArray m_chunk;
    QByteArray m_head;
    qsizetype m_headUsed = 0;
    HtmlStreamDecoder m_decoder;
    QString m_text;
    bool m_sourceDone = false;
    bool m_failed = false;
};

// For "data:image/png;base64,..." the header is "image/png;base64", the part between "data:" and
// the comma. Without ";base64" the data is read as percent-encoded; anything but a data: value, or
// one with no comma, gives an empty icon.
QByteArray DecodeIcon(QStringView value) {
    if (!value.startsWith(u"data:", Qt::CaseInsensitive)) return QByteArray();
    const qsizetype comma = value.indexOf(u',');
    if (comma < 0) return QByteArray();
    const QStringView header = value.mid(5, comma - 5);
    const QByteArray data = value.mid(comma + 1).toLatin1();
    if (header.endsWith(u";base64", Qt::CaseInsensitive)) return QByteArray::fromBase64(data);
    return QByteArray::fromPercentEncoding(data);
}

// Accepts digits with one optional leading plus: "+12" gives 12, while "", "-1" and "1x" give no
// count at all, which is different from 0.
std::optional<qint64> ReadClicks(QStringView value) {
    value = value.trimmed();
    if (value.startsWith(u'+')) value = value.mid(1);
    if (value.isEmpty()) return std::nullopt;
    qint64 clicks = 0;
    for (QChar c : value) {
        if (c < u'0' || c > u'9') return std::nullopt;
        // Stops short of overflow: up to (max - 9) / 10 another digit is sure to fit, above it the
        // value becomes the maximum and stays there. The loop still runs on, so a later non-digit
        // rejects the whole value.
        clicks = clicks > (std::numeric_limits<qint64>::max() - 9) / 10
                     ? std::numeric_limits<qint64>::max()
                     : clicks * 10 + (c.unicode() - '0');
    }
    return clicks;
}

QString ReadAddress(QStringView value) {
    // Entities are decoded first, so line breaks and tabs that the decoding yields are removed as
    // well.
    QString address = DecodeHtmlEntities(value, true);
    // Line breaks and tabs are never part of an address; exports that wrap long lines put
    // them there.
    address.remove(u'\n');
    address.remove(u'\r');
    address.remove(u'\t');
    return address.trimmed();
}

// The address as the end of the url where the url ends with it (an address without a scheme
// goes to the browsers with http:// in front): one text held for both, not two.
QString SharingTail(const QString& url, QString address) {
    const qsizetype from = url.size() - address.size();
    if (address.isEmpty() || from < 0 || QStringView(url).sliced(from) != address) return address;
    QString::DataPointer tail = url.data_ptr();
    tail.setBegin(tail.data() + from);
    tail.size = address.size();
    return QString(std::move(tail));
}

class Reader {
public:
    Reader(TextWindow& window, qsizetype lookahead)
        : m_window(window), m_text(window.Text()), m_lookahead(lookahead) {
        m_frames.push_back({&m_contents.tree.root, 0});
    }

    BookmarkFileContents Read() {
        qsizetype i = 0;
        while (true) {
            const qsizetype n = m_text.size();
            const qsizetype lt = m_text.indexOf(u'<', i);
            if (lt < 0) {
                Text(i, n);
                if (m_window.AtEnd()) break;
                Advance(n);
                i = 0;
                continue;
            }
            Text(i, lt);
            // Markup is read only with the lookahead in view (or the whole rest of the file).
            if (!m_window.AtEnd() && n - lt < m_lookahead) {
                Advance(lt);
                i = 0;
                continue;
            }
            i = Markup(lt);
        }
        if (m_collecting == Collecting::LinkTitle) {
            // The file ends inside a link's element: the link is cut off, not imported.
            m_contents.truncated = true;
            m_collecting = Collecting::Nothing;
            Top().folder->links.pop_back();
            --m_contents.links;
            if (m_lastLinkTagged) --m_contents.tree.tagged;
        }
        EndText();
        m_contents.encoding = m_window.Encoding();
        m_contents.readFailed = m_window.Failed();
        return std::move(m_contents);
    }

private:
    struct Frame {
        // Points into the parent's folder list. New folders are added only to the top frame's
        // folder, so the lists that hold the open folders do not grow and the pointers stay valid.
        Folder* folder;
        // Lists opened in this folder without a heading of their own: their ends do not
        // end the folder.
        int extraLists;
    };
    enum class Collecting { Nothing, LinkTitle, FolderTitle };

    void Advance(qsizetype from) {
        m_window.Advance(from);
        m_text = m_window.Text();
        // New text may hold what the old view did not.
        m_noCommentEnd = m_noDoubleQuote = m_noSingleQuote = false;
    }

    // Searches that failed once fail for every later start in the same view: the scan only
    // moves forward, so a file full of unclosed quotes or comments stays linear.
    qsizetype Find(QStringView needle, qsizetype from, bool& exhausted) const {
        if (exhausted) return -1;
        const qsizetype at = m_text.indexOf(needle, from);
        if (at < 0) exhausted = true;
        return at;
    }

    // The markup at text[at] == '<'; the index after it.
    qsizetype Markup(qsizetype at) {
        const qsizetype n = m_text.size();
        const QChar next = at + 1 < n ? m_text[at + 1] : QChar();
        if (next == u'!') {
            if (m_text.mid(at).startsWith(u"<!--")) {
                const qsizetype end = Find(u"-->", at + 4, m_noCommentEnd);
                if (end >= 0) return end + 3;
            }
            return SkipPast(at + 2, u'>');
        }
        if (next == u'?') return SkipPast(at + 2, u'>');
        if (next == u'/' && at + 2 < n && IsAsciiLetter(m_text[at + 2])) {
            const qsizetype nameEnd = NameEnd(at + 2);
            const qsizetype end = SkipPast(nameEnd, u'>');
            if (m_text.indexOf(u'>', nameEnd) < 0 && m_window.AtEnd()) {
                m_contents.truncated = true;
                return end;
            }
            EndTag(KindOf(m_text.mid(at + 2, nameEnd - at - 2)));
            return end;
        }
        if (IsAsciiLetter(next)) return StartTag(at + 1);
        Text(at, at + 1);
        return at + 1;
    }

    qsizetype SkipPast(qsizetype from, QChar c) const {
        const qsizetype at = m_text.indexOf(c, from);
        // With no such character left the result is the end of the text, which ends the loop in
        // Read.
        return at < 0 ? m_text.size() : at + 1;
    }

    qsizetype NameEnd(qsizetype from) const {
        qsizetype i = from;
        while (i < m_text.size() && !IsHtmlSpace(m_text[i]) && m_text[i] != u'/' &&
               m_text[i] != u'>')
            ++i;
        return i;
    }

    qsizetype SkipSpace(qsizetype i) const {
        while (i < m_text.size() && IsHtmlSpace(m_text[i])) ++i;
        return i;
    }

    // A start tag whose name begins at text[from]; the index after its '>'.
    qsizetype StartTag(qsizetype from) {
        const qsizetype n = m_text.size();
        qsizetype i = NameEnd(from);
        const TagKind kind = KindOf(m_text.mid(from, i - from));
        m_attributes.clear();
        while (true) {
            while (i < n && (IsHtmlSpace(m_text[i]) || m_text[i] == u'/')) ++i;
            if (i >= n) {
                // A tag without its '>' at the end of the file: the file was cut short
                // there, and the tag is not taken.
                if (m_window.AtEnd()) {
                    m_contents.truncated = true;
                    return n;
                }
                break;
            }
            if (m_text[i] == u'>') {
                ++i;
                break;
            }
            const qsizetype nameStart = i;
            while (i < n && !IsHtmlSpace(m_text[i]) && m_text[i] != u'=' && m_text[i] != u'>' &&
                   m_text[i] != u'/')
                ++i;
            Attribute attribute{m_text.mid(nameStart, i - nameStart), QStringView()};
            i = SkipSpace(i);
            if (i < n && m_text[i] == u'=') {
                i = SkipSpace(i + 1);
                if (i < n && (m_text[i] == u'"' || m_text[i] == u'\'')) {
                    const QChar quote = m_text[i];
                    bool& exhausted = quote == u'"' ? m_noDoubleQuote : m_noSingleQuote;
                    const qsizetype close = Find(QStringView(&quote, 1), i + 1, exhausted);
                    if (close >= 0) {
                        attribute.value = m_text.mid(i + 1, close - i - 1);
                        i = close + 1;
                    } else {
                        // A quote that never closes: the value ends with the tag.
                        qsizetype gt = m_text.indexOf(u'>', i + 1);
                        if (gt < 0) gt = n;
                        attribute.value = m_text.mid(i + 1, gt - i - 1);
                        i = gt;
                    }
                } else {
                    const qsizetype valueStart = i;
                    while (i < n && !IsHtmlSpace(m_text[i]) && m_text[i] != u'>') ++i;
                    attribute.value = m_text.mid(valueStart, i - valueStart);
                }
            }
            m_attributes.push_back(attribute);
        }
        StartTag(kind);
        return i;
    }

    // The first of several attributes with the same name wins. The pointer holds until the next
    // start tag clears the list.
    const Attribute* FindAttribute(const char* name) const {
        for (const Attribute& attribute : m_attributes) {
            if (attribute.name.compare(QLatin1StringView(name), Qt::CaseInsensitive) == 0)
                return &attribute;
        }
        return nullptr;
    }

    bool AttributeIsTrue(const char* name) const {
        const Attribute* attribute = FindAttribute(name);
        return attribute && attribute->value.trimmed().compare(u"true", Qt::CaseInsensitive) == 0;
    }

    Frame& Top() { return m_frames.back(); }

    void StartTag(TagKind kind) {
        switch (kind) {
            case TagKind::List:
                EndText();
                if (m_pendingFolder >= 0 && int(m_frames.size()) <= kMaxFolderDepth) {
                    Confirm();
                    m_frames.push_back({&Top().folder->folders[m_pendingFolder], 0});
                } else {
                    ++Top().extraLists;
                }
                m_pendingFolder = -1;
                break;
            case TagKind::Heading: {
                EndText();
                Folder folder;
                if (AttributeIsTrue("PERSONAL_TOOLBAR_FOLDER"))
                    folder.role = Folder::Role::Toolbar;
                else if (AttributeIsTrue("UNFILED_BOOKMARKS_FOLDER"))
                    folder.role = Folder::Role::Unfiled;
                if (AttributeIsTrue(kSectionAttribute)) {
                    folder.section = true;
                    m_contents.tree.ownExport = true;
                }
                Top().folder->folders.push_back(std::move(folder));
                m_pendingFolder = qsizetype(Top().folder->folders.size()) - 1;
                m_pendingConfirmed = false;
                m_collecting = Collecting::FolderTitle;
                break;
            }
            case TagKind::Anchor: {
                EndText();
                m_pendingFolder = -1;
                const Attribute* href = FindAttribute("HREF");
                if (!href) break;
                Link link;
                link.url = ReadAddress(href->value);
                link.order = m_contents.links;
                if (const Attribute* clicks = FindAttribute(kClicksAttribute)) {
                    link.clicks = ReadClicks(clicks->value);
                    m_contents.tree.ownExport = true;
                }
                if (const Attribute* stored = FindAttribute(kAddressAttribute)) {
                    link.storedAddress = SharingTail(link.url, ReadAddress(stored->value));
                    m_contents.tree.ownExport = true;
                }
                // The catalogue has no place for a bookmark's tags or keyword.
                m_lastLinkTagged = HasValue("TAGS") || HasValue("SHORTCUTURL");
                if (m_lastLinkTagged) ++m_contents.tree.tagged;
                if (const Attribute* icon = FindAttribute("ICON"))
                    link.icon = DecodeIcon(icon->value);
                Top().folder->links.push_back(std::move(link));
                ++m_contents.links;
                m_collecting = Collecting::LinkTitle;
                break;
            }
            case TagKind::Rule:
                EndText();
                ++m_contents.tree.separators;
                break;
            case TagKind::Term:
            case TagKind::Description:
            case TagKind::Title:
            case TagKind::Page:
                EndText();
                break;
            case TagKind::Other:
                break;
        }
    }

    bool HasValue(const char* name) const {
        const Attribute* attribute = FindAttribute(name);
        return attribute && !attribute->value.trimmed().isEmpty();
    }

    void EndTag(TagKind kind) {
        switch (kind) {
            case TagKind::List:
                EndText();
                m_pendingFolder = -1;
                if (Top().extraLists > 0)
                    --Top().extraLists;
                else if (m_frames.size() > 1) {
                    // A closed folder takes no more links: the room kept for more is given
                    // back (a quarter of what a large file's links take).
                    Top().folder->links.shrink_to_fit();
                    m_frames.pop_back();
                }
                break;
            case TagKind::Heading:
                if (m_collecting == Collecting::FolderTitle) Confirm();
                EndText();
                break;
            case TagKind::Anchor:
            case TagKind::Term:
            case TagKind::Title:
            case TagKind::Page:
                EndText();
                break;
            case TagKind::Description:
            case TagKind::Rule:
            case TagKind::Other:
                break;
        }
    }

    // The pending folder's heading closed or its list opened: it is a folder of the file.
    void Confirm() {
        // Both the heading's end and the list's start call this; the flag makes the folder count
        // once.
        if (m_pendingFolder < 0 || m_pendingConfirmed) return;
        m_pendingConfirmed = true;
        ++m_contents.folders;
    }

    void Text(qsizetype from, qsizetype to) {
        if (m_collecting == Collecting::Nothing || to <= from) return;
        // A title that never ends is not collected whole: what lies beyond the limit is
        // dropped as it goes by.
        const qsizetype room = kMaxTitleChars - m_title.size();
        if (room > 0) m_title.append(m_text.mid(from, std::min(to - from, room)));
    }

    // Relies on the title's owner still being the last link of the top folder, or the folder at
    // m_pendingFolder. With nothing being collected it changes no title, so it can be called at
    // any tag.
    void EndText() {
        if (m_collecting == Collecting::LinkTitle)
            Top().folder->links.back().title = Title();
        else if (m_collecting == Collecting::FolderTitle)
            Top().folder->folders[m_pendingFolder].title = Title();
        m_collecting = Collecting::Nothing;
        m_title.clear();
    }

    // Decoding runs on the whole title, after its pieces are joined. Then outer whitespace goes
    // and inner runs become one space: "  My \n page " gives "My page".
    QString Title() const { return DecodeHtmlEntities(m_title, false).simplified(); }

    TextWindow& m_window;
    QStringView m_text;
    const qsizetype m_lookahead;
    bool m_noCommentEnd = false;
    bool m_noDoubleQuote = false;
    bool m_noSingleQuote = false;
    BookmarkFileContents m_contents;
    std::vector<Frame> m_frames;
    std::vector<Attribute> m_attributes;
    // The folder whose heading came last in the current folder: the next list is its.
    qsizetype m_pendingFolder = -1;
    bool m_pendingConfirmed = false;
    Collecting m_collecting = Collecting::Nothing;
    bool m_lastLinkTagged = false;
    QString m_title;
};

}  // namespace

BookmarkFileContents ReadBookmarkStream(const ByteSource& source, const ReadWindow& window) {
    ReadWindow sizes = window;
    sizes.lookahead = std::max<qsizetype>(sizes.lookahead, 1);
    TextWindow text(source, sizes);
    return Reader(text, sizes.lookahead).Read();
}

BookmarkFileContents ReadBookmarkFile(const QByteArray& bytes) {
    qsizetype offset = 0;
    return ReadBookmarkStream([&](char* buffer, qsizetype capacity) {
        const qsizetype n = std::min(capacity, bytes.size() - offset);
        memcpy(buffer, bytes.constData() + offset, size_t(n));
        offset += n;
        return n;
    });
}

}  // namespace bookmarks
