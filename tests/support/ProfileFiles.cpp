/*
 * Lays out small Firefox and Chromium profiles under a given home folder, from the SQL and JSON
 * constants in the header. Names must agree across files: "p.default" stands in both ini files and
 * is the folder of the databases, as "Default" is in Local State.
 */
#include "tests/support/ProfileFiles.h"

#include "tests/support/Files.h"

QByteArray FirefoxProfilesIni(const QString& name, const QString& folder) {
    // Both values go in with one call, so a "%2" inside the name is left as it is.
    return QStringLiteral("[Profile0]\nName=%1\nIsRelative=1\nPath=%2\nDefault=1\n")
        .arg(name, folder)
        .toUtf8();
}

void MakeSoundProfiles(const QDir& home) {
    const QDir firefox(home.filePath(".mozilla/firefox"));
    WriteFile(firefox.filePath("profiles.ini"), FirefoxProfilesIni("main", "p.default"));
    WriteFile(firefox.filePath("installs.ini"), "[4F96D1932A9F858E]\nDefault=p.default\n");
    // The tables come before the rows that are inserted into them.
    MakeDatabase(firefox.filePath("p.default/places.sqlite"),
                 std::string(kFirefoxPlacesTable) + kFirefoxBookmarksTable + kFirefoxBookmarkRows);
    MakeDatabase(firefox.filePath("p.default/favicons.sqlite"), kFirefoxIconTables);
    const QDir chromium(home.filePath(".config/chromium"));
    WriteFile(
        chromium.filePath("Local State"),
        R"({"profile": {"last_used": "Default", "info_cache": {"Default": {"name": "Me"}}}})");
    WriteFile(chromium.filePath("Default/Bookmarks"), kChromiumBookmarks);
    MakeDatabase(chromium.filePath("Default/History"), kChromiumHistory);
    MakeDatabase(chromium.filePath("Default/Favicons"), kChromiumIconTables);
}
