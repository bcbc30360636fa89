#include "bookmarks/BookmarkFileWriter.h"

#include <algorithm>

#include "bookmarks/BookmarkFileReader.h"
#include "model/WebAddress.h"

namespace bookmarks {

namespace {

// Text and attribute values alike: the four characters of the markup, and the line breaks
// and tabs that would split an item over lines, as character references. Runs without them
// are copied whole.
void AppendEscapedUtf8(QByteArray& out, QByteArrayView utf8) {
    const char* begin = utf8.constData();
    const char* const end = begin + utf8.size();
    for (const char* p = begin; p != end; ++p) {
        const char* reference = nullptr;
        switch (*p) {
            case '&':
                reference = "&amp;";
                break;
            case '<':
                reference = "&lt;";
                break;
            case '>':
                reference = "&gt;";
                break;
            case '"':
                reference = "&quot;";
                break;
            case '\n':
                reference = "&#10;";
                break;
            case '\r':
                reference = "&#13;";
                break;
            case '\t':
                reference = "&#9;";
                break;
            default:
                continue;
        }
        out.append(begin, p - begin);
        out.append(reference);
        begin = p + 1;
    }
    out.append(begin, end - begin);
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
    m_out += Indent(depth);
    m_out += "<DT><A HREF=\"";
    // What a browser can open; the address as stored beside it when that differs.
    const bool schemeless = !urlUtf8.isEmpty() && !WebAddress::HasScheme(urlUtf8);
    if (schemeless) m_out += "http://";
    AppendEscapedUtf8(m_out, urlUtf8);
    if (schemeless) {
        m_out += "\" ";
        m_out += kAddressAttribute;
        m_out += "=\"";
        AppendEscapedUtf8(m_out, urlUtf8);
    }
    m_out += m_linkDate;
    if (clicks) {
        m_out += ' ';
        m_out += kClicksAttribute;
        m_out += "=\"";
        m_out += QByteArray::number(*clicks);
        m_out += '"';
    }
    m_out += '>';
    AppendEscapedUtf8(m_out, titleUtf8);
    m_out += "</A>\n";
}

}  // namespace bookmarks
