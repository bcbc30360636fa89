#include "bookmarks/BookmarkFileWriter.h"

#include "bookmarks/BookmarkFileReader.h"

namespace bookmarks {

namespace {

// Text and attribute values alike: the four characters of the markup, and the line breaks
// and tabs that would split an item over lines, as character references.
void AppendEscaped(QByteArray& out, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    for (char c : utf8) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\n':
                out += "&#10;";
                break;
            case '\r':
                out += "&#13;";
                break;
            case '\t':
                out += "&#9;";
                break;
            default:
                out += c;
        }
    }
}

class Writer {
public:
    Writer(QByteArray& out, qint64 addDate) : m_out(out), m_date(QByteArray::number(addDate)) {}

    void Contents(const Folder& folder, int depth) {
        m_out += Indent(depth);
        m_out += "<DL><p>\n";
        for (const Folder& child : folder.folders) {
            m_out += Indent(depth + 1);
            m_out += "<DT><H3 ADD_DATE=\"" + m_date + "\" LAST_MODIFIED=\"" + m_date + '"';
            if (child.role == Folder::Role::Toolbar) m_out += " PERSONAL_TOOLBAR_FOLDER=\"true\"";
            if (child.role == Folder::Role::Unfiled) m_out += " UNFILED_BOOKMARKS_FOLDER=\"true\"";
            m_out += '>';
            AppendEscaped(m_out, child.title);
            m_out += "</H3>\n";
            Contents(child, depth + 1);
        }
        for (const Link& link : folder.links) {
            m_out += Indent(depth + 1);
            m_out += "<DT><A HREF=\"";
            AppendEscaped(m_out, link.url);
            m_out += "\" ADD_DATE=\"" + m_date + '"';
            if (link.clicks) {
                m_out += ' ';
                m_out += kClicksAttribute;
                m_out += "=\"" + QByteArray::number(*link.clicks) + '"';
            }
            m_out += '>';
            AppendEscaped(m_out, link.title);
            m_out += "</A>\n";
        }
        m_out += Indent(depth);
        m_out += "</DL><p>\n";
    }

private:
    static QByteArray Indent(int depth) { return QByteArray(4 * depth, ' '); }

    QByteArray& m_out;
    QByteArray m_date;
};

}  // namespace

QByteArray WriteBookmarkFile(const BookmarkTree& tree, const QString& documentTitle,
                             qint64 addDate) {
    QByteArray out =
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
    Writer(out, addDate).Contents(tree.root, 0);
    return out;
}

}  // namespace bookmarks
