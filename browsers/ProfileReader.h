#pragma once

#include <QString>

#include "browsers/BrowserProfiles.h"
#include "browsers/ProfileFile.h"
#include "model/BookmarkTree.h"

// Reading a browser profile into the tree the catalogue import takes: the bookmarks in the
// browser's order, each link with the browser's visit count of its exact address (0 when the
// browser has no visit of it) and, where the browser keeps one, its icon.
//
// The top level is the Firefox bookmarks menu, which is what a bookmark file's top level
// holds; the toolbar, other-bookmarks and mobile roots follow as folders marked with their
// role, each only when it holds something. Separators, Firefox's tags and keywords and its
// queries (place: addresses) are left out; the tree counts the separators and the bookmarks
// with tags or a keyword. Each link carries its place in the order toolbar, menu, other
// bookmarks, mobile.
//
// Every file is read through a private copy: the profile is never opened, locked or written.
// A file that is damaged or not the browser's own fails the read with a text naming it.
namespace browsers {

enum class Icons { Skip, Read };

ProfileResult ReadProfile(Browser browser, const QString& folder, bookmarks::BookmarkTree& tree,
                          Icons icons = Icons::Read);
ProfileResult ReadFirefoxProfile(const QString& folder, bookmarks::BookmarkTree& tree,
                                 Icons icons = Icons::Read);
ProfileResult ReadChromiumProfile(const QString& folder, bookmarks::BookmarkTree& tree,
                                  Icons icons = Icons::Read);

// The links in a folder and every folder below it.
int CountLinks(const bookmarks::Folder& folder);

}  // namespace browsers
