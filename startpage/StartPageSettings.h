#pragma once

#include <QString>
#include <QtGlobal>

class CAdoDatabase;

// The start page's settings in the program's settings file, and its autostart entry.
namespace startpage {

inline constexpr const char kPortKey[] = "StartPage/Port";
inline constexpr const char kEnabledKey[] = "StartPage/Enabled";
inline constexpr const char kTokenKey[] = "StartPage/Token";
inline constexpr quint16 kDefaultPort = 47731;

quint16 Port();
void SetPort(quint16 port);
// The page is served while the window is open.
bool Enabled();
void SetEnabled(bool enabled);
// The secret first part of every path: 128 random bits as 32 hex digits, made at the first
// call and kept; the settings file is then readable by its owner only.
QString Token();
// http://127.0.0.1:P/<token>/
QString PageAddress(quint16 port, const QString& token);

// What tells one catalogue from another to the page servers of the program: the catalogue
// file's full path, or the server and database that the data source names.
QString CatalogueName(const CAdoDatabase& store);

// The desktop's autostart entry that runs `linvex --serve` at login:
// $XDG_CONFIG_HOME/autostart/example.velqora.Velqora-startpage.desktop (~/.config when unset).
QString AutostartPath();
bool AutostartInstalled();
// Writes the entry for the program at programPath, or removes it; false when that failed.
bool SetAutostart(bool on, const QString& programPath);

}  // namespace startpage
