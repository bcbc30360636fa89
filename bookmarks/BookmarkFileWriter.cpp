#include "bookmarks/BookmarkFileWriter.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "bookmarks/BookmarkFileReader.h"
#include "model/WebAddress.h"

namespace bookmarks {

namespace {

// Text and attribute values alike: the four characters of the markup, and the line breaks
// and tabs that would split an item over lines, as character references.
struct References {
    // For each byte, its reference, or nothing when it stands as it is.
    QByteArrayView of[256];
    constexpr References() {
        of[uchar('&')] = "&amp;";
        of[uchar('<')] = "&lt;";
        of[uchar('>')] = "&gt;";
        of[uchar('"')] = "&quot;";
        of[uchar('\n')] = "&#10;";
        of[uchar('\r')] = "&#13;";
        of[uchar('\t')] = "&#9;";
    }
};
constexpr References kReferences;
// The longest reference: the most bytes one byte of text can take.
constexpr qsizetype kMostPerByte = 6;

char* Put(char* to, QByteArrayView bytes) {
    if (!bytes.isEmpty()) std::memcpy(to, bytes.data(), std::size_t(bytes.size()));
    return to + bytes.size();
}

// Writes utf8 escaped at to, which has room for kMostPerByte bytes for each of its bytes,
// runs without a reference copied whole; gives where it ends.
char* PutEscaped(char* to, QByteArrayView utf8) {
    const char* begin = utf8.data();
    const char* const end = begin + utf8.size();
    for (const char* p = begin; p != end; ++p) {
        const QByteArrayView reference = kReferences.of[uchar(*p)];
        if (reference.isEmpty()) continue;
        to = Put(to, QByteArrayView(begin, p - begin));
        to = Put(to, reference);
        begin = p + 1;
    }
    return Put(to, QByteArrayView(begin, end - begin));
}

void AppendEscapedUtf8(QByteArray& out, QByteArrayView utf8) {
    const qsizetype start = out.size();
    out.resize(start + kMostPerByte * utf8.size());
    out.truncate(PutEscaped(out.data() + start, utf8) - out.constData());
}

void AppendEscaped(QByteArray& out, const QString& text) { AppendEscapedUtf8(out, text.toUtf8()); }

QByteArrayView Indent(int depth) {
    static const QByteArray spaces(4 * (kMaxFolderDepth + 2), ' ');
    return QByteArrayView(spaces).first(std::clamp<qsizetype>(4 * depth, 0, spaces.size()));
}

void Contents(BookmarkFileLines& lines, const Folder& folder, int depth) {
    lines.OpenList(depth);
    for (const Folder& child : folder.folders) {
        lines.Folder(depth + 1, child.title.toUtf8(), child.role);
        Contents(lines, child, depth + 1);
    }
    for (const Link& link : folder.links) {
        // The address as stored, where a file of the program's own gave it apart from its HREF.
        const QString& address = link.storedAddress.isEmpty() ? link.url : link.storedAddress;
        lines.Link(depth + 1, link.title.toUtf8(), address.toUtf8(), link.clicks);
    }
    lines.CloseList(depth);
}

}  // namespace

void AppendBookmarkFileHeader(QByteArray& out, const QString& documentTitle) {
    out +=
        "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
        "<!-- This is an automatically generated file.\n"
        "     It will be read and overwritten.\n"
        "     DO NOT EDIT! -->\n"
        "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n";
    out += "<TITLE>";
    AppendEscaped(out, documentTitle);
    out += "</TITLE>\n<H1>";
    AppendEscaped(out, documentTitle);
    out += "</H1>\n";
}

QByteArray WriteBookmarkFile(const BookmarkTree& tree, const QString& documentTitle,
                             qint64 addDate) {
    QByteArray out;
    AppendBookmarkFileHeader(out, documentTitle);
    BookmarkFileLines lines(out, addDate);
    Contents(lines, tree.root, 0);
    return out;
}

BookmarkFileLines::BookmarkFileLines(QByteArray& out, qint64 addDate)
    : m_out(out),
      m_date(QByteArray::number(addDate)),
      m_linkDate("\" ADD_DATE=\"" + m_date + '"') {}

void BookmarkFileLines::OpenList(int depth) {
    m_out += Indent(depth);
    m_out += "<DL><p>\n";
}

void BookmarkFileLines::CloseList(int depth) {
    m_out += Indent(depth);
    m_out += "</DL><p>\n";
}

void BookmarkFileLines::Folder(int depth, QByteArrayView titleUtf8, Folder::Role role,
                               bool section) {
    m_out += Indent(depth);
    m_out += "<DT><H3 ADD_DATE=\"" + m_date + "\" LAST_MODIFIED=\"" + m_date + '"';
    if (role == Folder::Role::Toolbar) m_out += " PERSONAL_TOOLBAR_FOLDER=\"true\"";
    if (role == Folder::Role::Unfiled) m_out += " UNFILED_BOOKMARKS_FOLDER=\"true\"";
    if (section) {
        m_out += ' ';
        m_out += kSectionAttribute;
        m_out += "=\"true\"";
    }
    m_out += '>';
    AppendEscapedUtf8(m_out, titleUtf8);
    m_out += "</H3>\n";
}

void BookmarkFileLines::Link(int depth, QByteArrayView titleUtf8, QByteArrayView urlUtf8,
                             std::optional<qint64> clicks) {
    // What a browser can open; the address as stored beside it when that differs.
    const bool schemeless = !urlUtf8.isEmpty() && !WebAddress::HasScheme(urlUtf8);
    static constexpr QByteArrayView kOpen = "<DT><A HREF=\"";
    static constexpr QByteArrayView kScheme = "http://";
    const QByteArrayView indent = Indent(depth);
    char number[24];
    QByteArrayView count;
    if (clicks)
        count = QByteArrayView(number,
                               std::to_chars(number, number + sizeof number, *clicks).ptr - number);
    // The line is written in place, into room for the longest it can be (its markup takes
    // less than 128 bytes).
    const qsizetype most = indent.size() + 128 + m_linkDate.size() + count.size() +
                           kMostPerByte * (2 * urlUtf8.size() + titleUtf8.size());
    const qsizetype start = m_out.size();
    m_out.resize(start + most);
    char* to = Put(m_out.data() + start, indent);
    to = Put(to, kOpen);
    if (schemeless) to = Put(to, kScheme);
    to = PutEscaped(to, urlUtf8);
    if (schemeless) {
        to = Put(to, "\" ");
        to = Put(to, kAddressAttribute);
        to = Put(to, "=\"");
        to = PutEscaped(to, urlUtf8);
    }
    to = Put(to, m_linkDate);
    if (clicks) {
        *to++ = ' ';
        to = Put(to, kClicksAttribute);
        to = Put(to, "=\"");
        to = Put(to, count);
        *to++ = '"';
    }
    *to++ = '>';
    to = PutEscaped(to, titleUtf8);
    to = Put(to, "</A>\n");
    m_out.truncate(to - m_out.constData());
}

}  // namespace bookmarks
