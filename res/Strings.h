#pragma once

#include <QString>

// Our own string: the catalogue file could not be opened at start-up (%1: the file).
inline constexpr int IDS_CATALOGUE_UNAVAILABLE = 61450;

// The link check's statuses (%1: the new address of a move, the code of another answer).
inline constexpr int IDS_LINK_OK = 61600;
inline constexpr int IDS_LINK_RESTRICTED = 61601;
inline constexpr int IDS_LINK_DEAD = 61602;
inline constexpr int IDS_LINK_MOVED = 61603;
inline constexpr int IDS_LINK_TOO_MANY_REDIRECTS = 61604;
inline constexpr int IDS_LINK_TIMEOUT = 61605;
inline constexpr int IDS_LINK_CERTIFICATE = 61606;
inline constexpr int IDS_LINK_SERVER_ERROR = 61607;
inline constexpr int IDS_LINK_OTHER_ERROR = 61608;
inline constexpr int IDS_LINK_NOT_ASKED = 61609;

// The program's string table; empty for an id it does not hold.
QString LoadResString(int id);
