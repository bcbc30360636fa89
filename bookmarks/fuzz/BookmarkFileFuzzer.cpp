// libFuzzer target: any bytes read as a bookmark file. Beyond finding crashes, hangs and
// undefined behaviour, it checks that what the reader makes of a file survives the writer:
// written and read again, the tree is the same.
#include <cstdio>
#include <cstdlib>

#include "bookmarks/BookmarkFileReader.h"
#include "bookmarks/BookmarkFileWriter.h"

namespace {

// The address as the site stores it: a file of the program's own gives it apart from the HREF
// a browser opens.
const QString& Address(const bookmarks::Link& link) {
    return link.storedAddress.isEmpty() ? link.url : link.storedAddress;
}

bool SameFolder(const bookmarks::Folder& a, const bookmarks::Folder& b) {
    if (a.title != b.title || a.role != b.role || a.folders.size() != b.folders.size() ||
        a.links.size() != b.links.size())
        return false;
    for (size_t i = 0; i < a.links.size(); ++i) {
        const bookmarks::Link& x = a.links[i];
        const bookmarks::Link& y = b.links[i];
        if (x.title != y.title || Address(x) != Address(y) || x.clicks != y.clicks) return false;
    }
    for (size_t i = 0; i < a.folders.size(); ++i) {
        if (!SameFolder(a.folders[i], b.folders[i])) return false;
    }
    return true;
}

void Print(const bookmarks::Folder& folder, int depth) {
    for (const bookmarks::Folder& child : folder.folders) {
        std::fprintf(stderr, "%*s+ [%d] %s\n", 2 * depth, "", int(child.role),
                     qUtf8Printable(child.title));
        Print(child, depth + 1);
    }
    for (const bookmarks::Link& link : folder.links) {
        std::fprintf(stderr, "%*s- %s | %s\n", 2 * depth, "", qUtf8Printable(link.title),
                     qUtf8Printable(Address(link)));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // fromRawData makes no copy: bytes is valid only while libFuzzer's buffer is, which covers
    // this call.
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const bookmarks::BookmarkFileContents first = bookmarks::ReadBookmarkFile(bytes);
    const QByteArray written =
        bookmarks::WriteBookmarkFile(first.tree, QStringLiteral("Bookmarks"), 0);
    const bookmarks::BookmarkFileContents second = bookmarks::ReadBookmarkFile(written);
    // The two readings are compared, not the input with the written bytes, since arbitrary input
    // need not look like the writer's output.
    if (!SameFolder(first.tree.root, second.tree.root)) {
        std::fprintf(stderr, "read:\n");
        Print(first.tree.root, 1);
        std::fprintf(stderr, "written and read again:\n");
        Print(second.tree.root, 1);
        // Aborting makes libFuzzer report the input as a crash and keep it.
        std::abort();
    }
    return 0;
}
