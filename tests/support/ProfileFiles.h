#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <string>

// Browser profiles written file by file, as small as the profile reader takes them: the
// tables it reads and a bookmark or two. (Profiles as the browsers themselves make them come
// from the real browsers, tests/browsers/BrowserDrivers.h.)

// Firefox's places.sqlite: the two tables read, and a root, a toolbar and one link "A" to
// https://a.example/ with 3 visits.
inline constexpr char kFirefoxPlacesTable[] =
    "CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url TEXT, visit_count INTEGER);";
inline constexpr char kFirefoxBookmarksTable[] =
    "CREATE TABLE moz_bookmarks (id INTEGER PRIMARY KEY, type INTEGER, fk INTEGER, "
    "parent INTEGER, position INTEGER, title TEXT, guid TEXT);";
inline constexpr char kFirefoxBookmarkRows[] =
    "INSERT INTO moz_places VALUES (1, 'https://a.example/', 3);"
    "INSERT INTO moz_bookmarks VALUES (1, 2, NULL, 0, 0, '', 'root________'),"
    " (2, 2, NULL, 1, 0, 'Toolbar', 'toolbar_____'), (3, 1, 1, 2, 0, 'A', 'a');";
// Firefox's favicons.sqlite, without icons.
inline constexpr char kFirefoxIconTables[] =
    "CREATE TABLE moz_icons (id INTEGER PRIMARY KEY, data BLOB, width INTEGER);"
    "CREATE TABLE moz_pages_w_icons (id INTEGER PRIMARY KEY, page_url TEXT);"
    "CREATE TABLE moz_icons_to_pages (page_id INTEGER, icon_id INTEGER);";

// A Chromium Bookmarks file: the bar "Bar" with one link "A" to https://a.example/.
inline constexpr char kChromiumBookmarks[] =
    R"({"roots": {"bookmark_bar": {"type": "folder", "name": "Bar",
    "children": [{"type": "url", "name": "A", "url": "https://a.example/"}]}}, "version": 1})";
// Chromium's History: the table read, and with 3 visits of https://a.example/.
inline constexpr char kChromiumUrlsTable[] =
    "CREATE TABLE urls (id INTEGER PRIMARY KEY, url TEXT, visit_count INTEGER);";
inline const std::string kChromiumHistory =
    std::string(kChromiumUrlsTable) + "INSERT INTO urls VALUES (1, 'https://a.example/', 3);";
// Chromium's Favicons, without icons.
inline constexpr char kChromiumIconTables[] =
    "CREATE TABLE icon_mapping (page_url TEXT, icon_id INTEGER);"
    "CREATE TABLE favicon_bitmaps (icon_id INTEGER, image_data BLOB, width INTEGER);";

// A profiles.ini listing one profile, relative to the list, as the default.
QByteArray FirefoxProfilesIni(const QString& name, const QString& folder);

// A home folder with one sound profile of Firefox (~/.mozilla/firefox/p.default, "main") and
// one of Chromium (~/.config/chromium/Default, "Me"), each the default and each with every
// file the import reads.
void MakeSoundProfiles(const QDir& home);
