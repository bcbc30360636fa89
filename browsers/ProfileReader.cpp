/*
 * Picks the reader that fits the browser's family, and counts the links of a tree.
 */
#include "browsers/ProfileReader.h"

namespace browsers {

bool ReadProfile(Browser browser, const QString& folder, bookmarks::BookmarkTree& tree,
                 QString& error, Icons icons) {
    return IsChromiumFamily(browser) ? ReadChromiumProfile(folder, tree, error, icons)
                                     : ReadFirefoxProfile(folder, tree, error, icons);
}

// Counts links, not addresses: one address kept in two folders counts twice.
int CountLinks(const bookmarks::Folder& folder) {
    int count = static_cast<int>(folder.links.size());
    for (const bookmarks::Folder& child : folder.folders) count += CountLinks(child);
    return count;
}

}  // namespace browsers
