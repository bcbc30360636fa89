#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

#include "model/BookmarkTree.h"

namespace bookmarks {

// Writes a bookmark file that every reader takes: UTF-8 with its META line, upper-case
// tags, one item per line, HREF the first attribute, each "<DL><p>" and "</DL><p>" on a line
// of its own (line-based readers match "<H3", "<A ... </A>" and "</DL>" on single lines).
// The browsers' special folders carry their markers; a link's known click count its
// attribute; icons are not written. Every item is dated addDate (whole seconds since 1970).
QByteArray WriteBookmarkFile(const BookmarkTree& tree, const QString& documentTitle,
                             qint64 addDate);

// The file's first lines: its kind, its encoding, its title.
void AppendBookmarkFileHeader(QByteArray& out, const QString& documentTitle);

// The lines of such a file one by one, for writers that stream their items (texts in UTF-8):
// the list of a folder opens and closes at its depth, its items stand one deeper.
class BookmarkFileLines {
public:
    BookmarkFileLines(QByteArray& out, qint64 addDate);
    void OpenList(int depth);
    void CloseList(int depth);
    // section: the folder is marked as a section of its own (the program's export).
    void Folder(int depth, QByteArrayView titleUtf8, Folder::Role role = Folder::Role::Plain,
                bool section = false);
    void Link(int depth, QByteArrayView titleUtf8, QByteArrayView urlUtf8,
              std::optional<qint64> clicks);

private:
    QByteArray& m_out;
    QByteArray m_date;
    QByteArray m_linkDate;
};

}  // namespace bookmarks
