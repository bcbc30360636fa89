#pragma once

#include <QString>

// Our own string: the catalogue file could not be opened at start-up (%1: the file).
inline constexpr int IDS_CATALOGUE_UNAVAILABLE = 61450;
// The catalogue's server could not be reached at start-up (%1: the server, %2: the database).
inline constexpr int IDS_SERVER_UNAVAILABLE = 61451;

// The window's own texts: 61460-61599.
// Titles of the channel, section and site operations (their dialogs, their refusals, the tree's
// menu).
inline constexpr int IDS_ADD_CHANNEL = 61460;
inline constexpr int IDS_MODIFY_CHANNEL = 61461;
inline constexpr int IDS_DELETE_CHANNEL = 61462;
inline constexpr int IDS_ADD_SECTION = 61463;
inline constexpr int IDS_MODIFY_SECTION = 61464;
inline constexpr int IDS_DELETE_SECTION = 61465;
inline constexpr int IDS_ADD_SITE = 61466;
inline constexpr int IDS_MODIFY_SITE = 61467;
inline constexpr int IDS_DELETE_SITE = 61468;
inline constexpr int IDS_OPEN_SITE = 61469;
// Refusals of those operations.
inline constexpr int IDS_CHOOSE_CHANNEL_TO_MODIFY = 61470;
inline constexpr int IDS_CHOOSE_CHANNEL_TO_DELETE = 61471;
inline constexpr int IDS_CHANNEL_HAS_SECTIONS = 61472;
inline constexpr int IDS_CHOOSE_CHANNEL_OF_SECTION = 61473;
inline constexpr int IDS_CHOOSE_SECTION_TO_MODIFY = 61474;
inline constexpr int IDS_CHANNEL_NOT_SECTION_TO_MODIFY = 61475;
inline constexpr int IDS_CHOOSE_SECTION_TO_DELETE = 61476;
inline constexpr int IDS_CHANNEL_NOT_SECTION_TO_DELETE = 61477;
inline constexpr int IDS_SECTION_HAS_SITES = 61478;
inline constexpr int IDS_CHOOSE_SECTION_OF_SITE = 61479;
inline constexpr int IDS_CHANNEL_NOT_SECTION_OF_SITE = 61480;
inline constexpr int IDS_CHOOSE_SITE_TO_MODIFY = 61481;
inline constexpr int IDS_CHOOSE_SITE_TO_DELETE = 61482;
// Opening a site (%1: the address).
inline constexpr int IDS_NO_ADDRESS = 61483;
inline constexpr int IDS_ADDRESS_DISGUISED = 61484;
inline constexpr int IDS_ADDRESS_NOT_WEB = 61485;
inline constexpr int IDS_BROWSER_FAILED = 61486;
// The main window's tabs and tool bar.
inline constexpr int IDS_TAB_BROWSE = 61487;
inline constexpr int IDS_TAB_SEARCH = 61488;
inline constexpr int IDS_TOOLBAR_TITLE = 61489;
// Backup and restore (%1: a file).
inline constexpr int IDS_BACKUP_CAPTION = 61490;
inline constexpr int IDS_RESTORE_CAPTION = 61491;
inline constexpr int IDS_CATALOGUE_FILE_FILTER = 61492;
inline constexpr int IDS_OVERWRITE_CATALOGUE = 61493;
inline constexpr int IDS_START_AGAIN = 61494;
inline constexpr int IDS_FILE_MISSING = 61495;
inline constexpr int IDS_FILE_NOT_A_FILE = 61496;
inline constexpr int IDS_FILE_UNREADABLE = 61497;
inline constexpr int IDS_FILE_IN_USE = 61498;
inline constexpr int IDS_FILE_NOT_DATABASE = 61499;
inline constexpr int IDS_FILE_DAMAGED = 61500;
inline constexpr int IDS_FILE_FOREIGN = 61501;
inline constexpr int IDS_FILE_TOO_NEW = 61502;
inline constexpr int IDS_FILE_NO_CATALOGUE = 61503;
inline constexpr int IDS_FILE_BAD_VERSION = 61590;
inline constexpr int IDS_FILE_UNUSABLE = 61591;
inline constexpr int IDS_BACKUP_FAILED = 61504;
inline constexpr int IDS_BACKUP_SAME_FILE = 61505;
inline constexpr int IDS_BACKUP_SOURCE_FAILED = 61506;
inline constexpr int IDS_BACKUP_WRITE_FAILED = 61507;
inline constexpr int IDS_BACKUP_CHECK_FAILED = 61508;
inline constexpr int IDS_RESTORE_FAILED = 61509;
inline constexpr int IDS_RESTORE_SAME_FILE = 61510;
inline constexpr int IDS_RESTORE_WRITE_FAILED = 61511;
inline constexpr int IDS_RESTORE_SOURCE_FAILED = 61512;
// The platform's own dialogs and buttons.
inline constexpr int IDS_BROWSE_FOLDER = 61513;
inline constexpr int IDS_BUTTON_YES = 61514;
inline constexpr int IDS_BUTTON_NO = 61515;
inline constexpr int IDS_BUTTON_OK = 61516;
// The site list: its menu, tooltip, order and count (%1: a number).
inline constexpr int IDS_COPY_ADDRESS = 61517;
inline constexpr int IDS_OPEN_MANY_SITES = 61518;
inline constexpr int IDS_SITE_CLICKS = 61519;
inline constexpr int IDS_SORT_BY_CLICKS = 61520;
inline constexpr int IDS_SORT_BY_NAME = 61521;
inline constexpr int IDS_SITE_COUNT = 61522;
// A change that found the catalogue changed by another program, which is read again.
inline constexpr int IDS_CATALOGUE_READ_AGAIN = 61523;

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
inline constexpr int IDS_LINK_REFUSED = 61640;
inline constexpr int IDS_LINK_HOST_NOT_FOUND = 61641;
// A check where no host answered at all.
inline constexpr int IDS_LINK_OFFLINE = 61642;
// The link check's dialog and command line.
inline constexpr int IDS_LINK_CHECK_TITLE = 61610;
inline constexpr int IDS_LINK_CHECKING = 61611;         // %1 sites
inline constexpr int IDS_LINK_CHECK_DONE = 61612;       // %1 sites, %2 fine, %3 not
inline constexpr int IDS_LINK_CHECK_CANCELLED = 61613;  // %1 of %2 checked
inline constexpr int IDS_LINK_DELETE_QUESTION = 61614;  // %1 sites
inline constexpr int IDS_LINK_DELETED = 61615;
inline constexpr int IDS_LINK_UPDATED = 61616;
inline constexpr int IDS_LINK_NOTHING_TO_CHECK = 61617;
inline constexpr int IDS_LINK_SUMMARY = 61618;
inline constexpr int IDS_LINK_NO_CHANNEL = 61619;
inline constexpr int IDS_LINK_NO_SECTION = 61620;
inline constexpr int IDS_COLUMN_SITE_NAME = 61621;
inline constexpr int IDS_COLUMN_ADDRESS = 61622;
inline constexpr int IDS_COLUMN_STATUS = 61623;
inline constexpr int IDS_COLUMN_CHANNEL = 61624;
inline constexpr int IDS_COLUMN_SECTION = 61625;
inline constexpr int IDS_COLUMN_CLICKS = 61626;
// The duplicate finder.
inline constexpr int IDS_DUPLICATES_TITLE = 61630;
inline constexpr int IDS_DUPLICATES_NONE = 61631;
inline constexpr int IDS_DUPLICATES_FOUND = 61632;   // %1 groups
inline constexpr int IDS_DUPLICATES_GROUP = 61633;   // %1 address, %2 sites
inline constexpr int IDS_DUPLICATES_MERGED = 61634;  // %1 kept name, %2 clicks

// The program's string table; empty for an id it does not hold.
QString LoadResString(int id);

// The quick find: the field's placeholder and its command (Ctrl+F).
inline constexpr int IDS_QUICK_FIND = 61800;
// Where a found site lives (%1: the channel, %2: the section), shown after its address (%1:
// the address, %2: the place), and where an added site went (%1: the place).
inline constexpr int IDS_SITE_PLACE = 61801;
inline constexpr int IDS_SITE_ADDRESS_AND_PLACE = 61802;
inline constexpr int IDS_SITE_ADDED_TO = 61803;
// The order of the list in the site menu: the submenu and its two items.
inline constexpr int IDS_SORT_MENU = 61804;
inline constexpr int IDS_SORT_MENU_BY_CLICKS = 61805;
inline constexpr int IDS_SORT_MENU_BY_NAME = 61806;
// The type column of a folder in the file and folder choosers.
inline constexpr int IDS_FILE_TYPE_FOLDER = 61807;
// A channel or section deleted with everything under it: the tree menu's items, the titles of
// the question and the questions (%1: the name, then the numbers of sections and sites).
inline constexpr int IDS_DELETE_CHANNEL_WITH_CONTENTS_MENU = 61850;
inline constexpr int IDS_DELETE_SECTION_WITH_CONTENTS_MENU = 61851;
inline constexpr int IDS_DELETE_CHANNEL_WITH_CONTENTS = 61852;
inline constexpr int IDS_DELETE_SECTION_WITH_CONTENTS = 61853;
inline constexpr int IDS_DELETE_CHANNEL_CONTENTS_QUESTION =
    61854;  // %1 name, %2 sections, %3 sites
inline constexpr int IDS_DELETE_SECTION_CONTENTS_QUESTION = 61855;  // %1 name, %2 sites
