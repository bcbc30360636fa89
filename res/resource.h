#pragma once

#include "res/Strings.h"

// Resource, control and command ids of the program.

// Message box and dialog results, message box buttons.
inline constexpr int IDOK = 1;
// Also the id of the closing button in dialogs that have nothing to confirm, such as the glossary,
// the link check and the duplicate finder.
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
// Zero sets no bit, so a test with & can never detect it; it means that MB_YESNO is absent.
inline constexpr unsigned MB_OK = 0x0;
inline constexpr unsigned MB_YESNO = 0x4;
// Shared by the controls that code does not need to address. Several may occur in one template, so
// a lookup by this id cannot single one out.
inline constexpr int IDC_STATIC = -1;

// Menu, icons, bitmaps, cursors.
// IDR_MAINFRAME (128), the menu, the application icon and the document string, is declared
// with its string in the text table.
inline constexpr int IDI_ADD_CHANNEL = 133;
inline constexpr int IDI_MODIFY_CHANNEL = 134;
inline constexpr int IDI_DELETE_CHANNEL = 135;
inline constexpr int IDI_ADD_SECTION = 136;
inline constexpr int IDI_MODIFY_SECTION = 137;
inline constexpr int IDI_DELETE_SECTION = 138;
inline constexpr int IDI_ADD_SITE = 139;
inline constexpr int IDI_MODIFY_SITE = 140;
inline constexpr int IDI_DELETE_SITE = 141;
inline constexpr int IDB_TREE_IMAGES = 143;
inline constexpr int IDI_SITE = 144;
// A cursor despite the prefix it shares with the controls below; no dialog template contains it.
inline constexpr int IDC_HAND = 145;

// Dialog templates.
inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDD_LINVEX_FORM = 101;
inline constexpr int IDD_RESTORE = 102;
inline constexpr int IDD_CATEGORY_TREE = 131;
inline constexpr int IDD_SITE_SEARCH = 132;
inline constexpr int IDD_CATEGORY_NAME = 146;
inline constexpr int IDD_SITE = 148;
inline constexpr int IDD_GLOSSARY = 149;
// Two more dialog ids, for the link check and the duplicate finder, stand near the end of this
// header.
inline constexpr int IDD_BROWSER_IMPORT = 170;

// Controls.
inline constexpr int IDC_TAB = 1000;
inline constexpr int IDC_SITE_LIST = 1001;
inline constexpr int IDC_LINK_LINE = 1005;
inline constexpr int IDC_PLACEHOLDER = 1006;
inline constexpr int IDC_CATEGORY_TREE = 1007;
inline constexpr int IDC_SEARCH_TEXT = 1008;
inline constexpr int IDC_SEARCH_BY_NAME = 1009;
inline constexpr int IDC_SEARCH_BY_ADDRESS = 1010;
inline constexpr int IDC_MATCH_EXACT = 1011;
inline constexpr int IDC_MATCH_CONTAINS = 1012;
inline constexpr int IDC_SEARCH = 1013;
inline constexpr int IDC_SEARCH_GROUP = 1014;
inline constexpr int IDC_CATEGORY_NAME = 1015;
inline constexpr int IDC_SITE_NAME = 1016;
inline constexpr int IDC_SITE_ADDRESS = 1017;
inline constexpr int IDC_RESTORE_PATH = 1097;
inline constexpr int IDC_RESTORE_BROWSE = 2001;
inline constexpr int IDC_RESTORE_LABEL = 2004;
// A control id placed among the commands: it follows the last tool-bar command, 32859, and
// precedes the first tree-menu command, 32861, so neither range can grow over it.
inline constexpr int IDC_PANE_SPLITTER = 32860;

// Frame commands.
inline constexpr int ID_BACKUP_DATABASE = 32772;
inline constexpr int ID_RESTORE_DATABASE = 32773;
inline constexpr int ID_ADD_CHANNEL = 32774;
inline constexpr int ID_MODIFY_CHANNEL = 32775;
inline constexpr int ID_DELETE_CHANNEL = 32776;
inline constexpr int ID_ADD_SECTION = 32777;
inline constexpr int ID_MODIFY_SECTION = 32778;
inline constexpr int ID_DELETE_SECTION = 32779;
inline constexpr int ID_ADD_SITE = 32780;
inline constexpr int ID_MODIFY_SITE = 32781;
inline constexpr int ID_DELETE_SITE = 32782;
inline constexpr int ID_GLOSSARY = 32784;
inline constexpr int ID_IMPORT_BOOKMARKS = 32790;
inline constexpr int ID_EXPORT_BOOKMARKS = 32791;
inline constexpr int ID_IMPORT_BROWSER = 32792;
inline constexpr int ID_START_PAGE = 32793;
// This id and the next have the values MFC gives its standard About and Exit commands, 0xE140 and
// 0xE141.
inline constexpr int ID_APP_ABOUT = 57664;
inline constexpr int ID_APP_EXIT = 57665;

// Tool-bar commands.
inline constexpr int ID_TB_ADD_CHANNEL = 32851;
// The tool bar has ids separate from the frame menu's for the same operations, as do the two
// context menus. Adding a site is 32780, 32857, 32865 or 32874 depending on where it was chosen,
// so a change to one operation has to consider each of them.
inline constexpr int ID_TB_MODIFY_CHANNEL = 32852;
inline constexpr int ID_TB_DELETE_CHANNEL = 32853;
inline constexpr int ID_TB_ADD_SECTION = 32854;
inline constexpr int ID_TB_MODIFY_SECTION = 32855;
inline constexpr int ID_TB_DELETE_SECTION = 32856;
inline constexpr int ID_TB_ADD_SITE = 32857;
inline constexpr int ID_TB_MODIFY_SITE = 32858;
inline constexpr int ID_TB_DELETE_SITE = 32859;

// The category tree's context menu.
inline constexpr int ID_TREE_ADD_SECTION = 32861;
inline constexpr int ID_TREE_MODIFY_CHANNEL = 32862;
inline constexpr int ID_TREE_DELETE_CHANNEL = 32863;
inline constexpr int ID_TREE_ADD_CHANNEL = 32864;
inline constexpr int ID_TREE_ADD_SITE = 32865;
inline constexpr int ID_TREE_MODIFY_SECTION = 32866;
inline constexpr int ID_TREE_DELETE_SECTION = 32867;
// After the designed items: a channel or section deleted with everything under it.
inline constexpr int ID_TREE_DELETE_CHANNEL_WITH_CONTENTS = 32868;
inline constexpr int ID_TREE_DELETE_SECTION_WITH_CONTENTS = 32869;

// The site list's context menu.
inline constexpr int ID_LIST_OPEN_SITE = 32870;
inline constexpr int ID_LIST_COPY_ADDRESS = 32871;
inline constexpr int ID_LIST_MODIFY_SITE = 32872;
inline constexpr int ID_LIST_DELETE_SITE = 32873;
inline constexpr int ID_LIST_ADD_SITE = 32874;
inline constexpr int ID_LIST_SORT_BY_CLICKS = 32875;
inline constexpr int ID_LIST_SORT_BY_NAME = 32876;

// Undo and redo, at the end of the site menu.
inline constexpr int ID_EDIT_UNDO = 32877;
inline constexpr int ID_EDIT_REDO = 32878;

inline constexpr int AFX_IDW_TOOLBAR = 0xE800;
// Follows the tool bar directly, though written in decimal: 0xE800 is 59392.
inline constexpr int AFX_IDW_STATUS_BAR = 59393;

// The quick find: the tool bar's find field and the command that puts the focus in it.
inline constexpr int IDC_QUICK_FIND = 1700;
inline constexpr int ID_QUICK_FIND = 33700;
// Keeping the catalogue tidy: the link check and the duplicate finder.
inline constexpr int ID_CHECK_LINKS = 61650;
inline constexpr int ID_FIND_DUPLICATES = 61651;
inline constexpr int IDD_LINK_CHECK = 61652;
inline constexpr int IDD_DUPLICATES = 61653;
inline constexpr int IDC_LINK_CHECK_TEXT = 61654;
inline constexpr int IDC_LINK_CHECK_PROGRESS = 61655;
inline constexpr int IDC_LINK_CHECK_RESULTS = 61656;
inline constexpr int IDC_LINK_CHECK_STOP = 61657;
inline constexpr int IDC_LINK_CHECK_UPDATE = 61658;
inline constexpr int IDC_LINK_CHECK_DELETE = 61659;
inline constexpr int IDC_DUPLICATES_TEXT = 61660;
inline constexpr int IDC_DUPLICATES_GROUPS = 61661;
inline constexpr int IDC_DUPLICATES_MERGE = 61662;
inline constexpr int IDC_BROWSER_PROFILES = 1720;
inline constexpr int IDC_BROWSER_CHOOSE_FOLDER = 1721;
