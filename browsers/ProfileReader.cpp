/*
 * Picks the reader for a profile by its browser's family and counts a tree's links by recursion.
 */
#include "browsers/ProfileReader.h"

namespace browsers {

ProfileResult ReadProfile(Browser browser, const QString& folder, bookmarks::BookmarkTree& tree,
                          Icons icons) {
    // A browser outside the Chromium family is read as Firefox.
    return IsChromiumFamily(browser) ? ReadChromiumProfile(folder, tree, icons)
                                     : ReadFirefoxProfile(folder, tree, icons);
}

int CountLinks(const bookmarks::Folder& folder) {
    int count = static_cast<int>(folder.links.size());
    for (const bookmarks::Folder& child : folder.folders) count += CountLinks(child);
    return count;
}

}  // namespace browsers
