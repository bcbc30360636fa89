// Dialog templates of the program, in dialog units.
#include <cstdio>
#include <cstdlib>
#include <map>

#include "res/DialogTemplate.h"
#include "res/resource.h"

namespace {

using C = DlgClass;

// Each template's id is written twice, as map key and as first field, and the two must agree
// because the look-up goes by key. An item row reads id, class, text, x, y, width, height, style;
// a row that leaves out the style gets kNone.
std::map<int, DialogTemplate> MakeTemplates() {
    std::map<int, DialogTemplate> t;

    // The frame at 0, 0 has the dialog's own size, 211 x 71, and so runs around its edge; a new
    // dialog size needs a new frame size too. With a font averaging 8 pixels wide and 16 high, the
    // button at 152, 28 lands at pixel 304, 56, since x * 8 / 4 and y * 16 / 8 both double the
    // value.
    t[IDD_ABOUTBOX] = {IDD_ABOUTBOX,
                       IDS_ABOUT_CAPTION,
                       211,
                       71,
                       {
                           {IDC_STATIC, C::Icon, 0, 14, 26, 21, 20},
                           {IDC_STATIC, C::Label, IDS_ABOUT_WELCOME, 51, 12, 119, 8},
                           {IDC_STATIC, C::Label, IDS_ABOUT_MAKER, 51, 26, 100, 8},
                           {IDC_STATIC, C::Label, IDS_ABOUT_SERVICE, 51, 40, 100, 8},
                           {IDC_STATIC, C::Label, IDS_ABOUT_SUPPORT, 51, 54, 100, 8},
                           {IDOK, C::DefPushButton, IDS_BUTTON_OK, 152, 28, 50, 14, kTabStop},
                           {IDC_STATIC, C::BlackFrame, 0, 0, 0, 211, 71},
                       }};

    // The one button is the default button but carries IDCANCEL, and there is no IDOK item to look
    // up. The wrapping label is 17 units high, room for two lines of the 8 units that the other
    // labels have.
    t[IDD_GLOSSARY] = {
        IDD_GLOSSARY,
        IDS_GLOSSARY_CAPTION,
        211,
        71,
        {
            {IDC_STATIC, C::Icon, 0, 13, 25, 21, 20},
            {IDC_STATIC, C::Label, IDS_GLOSSARY_CHANNEL, 50, 11, 100, 8},
            {IDC_STATIC, C::Label, IDS_GLOSSARY_SECTION, 50, 28, 100, 8},
            {IDC_STATIC, C::Label, IDS_GLOSSARY_HOLDS, 50, 45, 100, 17, kWordWrap},
            {IDCANCEL, C::DefPushButton, IDS_GLOSSARY_UNDERSTOOD, 153, 27, 50, 14, kTabStop},
            {IDC_STATIC, C::BlackFrame, 0, 0, 0, 211, 71},
        }};

    // Caption 0 marks a child window. The tab control ends at x 137 and the list starts at 140;
    // the hidden placeholder, one unit wide at 138, lies in the gap between them. The link line
    // starts at y 180, just below the list, which ends at 179.
    t[IDD_LINVEX_FORM] = {
        IDD_LINVEX_FORM,
        0,
        267,
        200,
        {
            {IDC_TAB, C::Custom, 0, 0, 0, 137, 199},
            {IDC_SITE_LIST, C::Custom, 0, 140, 0, 125, 179, kBorder | kTabStop},
            {IDC_LINK_LINE, C::Custom, IDS_LINK_LINE_START, 140, 180, 125, 18, kCenter | kCenterV},
            {IDC_PLACEHOLDER, C::BlackFrame, 0, 138, 1, 1, 199, kHidden},
        }};

    // The group box ends at y 51, so it encloses the label and the path row, which ends at 28 + 14
    // = 42, and leaves the two buttons below it.
    t[IDD_RESTORE] = {
        IDD_RESTORE,
        IDS_BACKUP_CAPTION,
        253,
        73,
        {
            {IDC_RESTORE_LABEL, C::Label, IDS_RESTORE_LABEL, 10, 15, 82, 9},
            {IDC_RESTORE_PATH, C::Edit, 0, 10, 28, 207, 14, kBorder | kTabStop},
            {IDC_RESTORE_BROWSE, C::PushButton, IDS_RESTORE_BROWSE, 222, 28, 21, 13, kTabStop},
            {IDOK, C::DefPushButton, IDS_BUTTON_OK, 50, 56, 55, 15, kTabStop},
            {IDCANCEL, C::PushButton, IDS_BUTTON_CANCEL, 159, 55, 55, 15, kTabStop},
            {IDC_STATIC, C::GroupBox, 0, 0, 0, 254, 51},
        }};

    // The tree is the only item and starts one unit in from the top left corner; its right edge, 1
    // + 54, meets the template's width of 55.
    t[IDD_CATEGORY_TREE] = {IDD_CATEGORY_TREE,
                            0,
                            55,
                            83,
                            {
                                {IDC_CATEGORY_TREE, C::Custom, 0, 1, 1, 54, 81, kBorder | kTabStop},
                            }};

    // The group box spans y 3 to 86 and holds the search text and the name or address choice; the
    // exact or contains choice, at y 92 and 106, lies below it beside the button. The table does
    // not say which radio buttons start out checked, nor which of them exclude each other, as each
    // one starts a group of its own.
    t[IDD_SITE_SEARCH] = {
        IDD_SITE_SEARCH,
        0,
        100,
        260,
        {
            {IDC_SEARCH_GROUP, C::GroupBox, IDS_SEARCH_GROUP, 1, 3, 98, 83},
            {IDC_STATIC, C::Label, IDS_SEARCH_TEXT_LABEL, 9, 15, 38, 10},
            {IDC_SEARCH_TEXT, C::Edit, 0, 8, 29, 86, 13, kBorder | kTabStop},
            {IDC_SEARCH_BY_NAME, C::Radio, IDS_SEARCH_BY_NAME, 8, 53, 84, 10},
            {IDC_SEARCH_BY_ADDRESS, C::Radio, IDS_SEARCH_BY_ADDRESS, 8, 68, 84, 10},
            {IDC_MATCH_EXACT, C::Radio, IDS_MATCH_EXACT, 8, 92, 32, 10},
            {IDC_MATCH_CONTAINS, C::Radio, IDS_MATCH_CONTAINS, 7, 106, 32, 10},
            {IDC_SEARCH, C::DefPushButton, IDS_SEARCH_BUTTON, 44, 96, 50, 14, kTabStop},
        }};

    // The template has room for one caption only, that of adding a channel; a dialog that uses it
    // for another purpose has to set its own title.
    t[IDD_CATEGORY_NAME] = {
        IDD_CATEGORY_NAME,
        IDS_ADD_CHANNEL,
        172,
        53,
        {
            {IDC_CATEGORY_NAME, C::Edit, 0, 31, 10, 129, 14, kBorder | kTabStop},
            {IDOK, C::DefPushButton, IDS_BUTTON_OK, 31, 32, 50, 14, kTabStop},
            {IDCANCEL, C::PushButton, IDS_BUTTON_CANCEL, 110, 32, 50, 14, kTabStop},
            {IDC_STATIC, C::Label, IDS_CATEGORY_NAME_LABEL, 7, 12, 23, 13},
            {IDC_STATIC, C::BlackFrame, 0, 0, 0, 172, 53},
        }};

    // The labels end at x 45 and both edits start at 47, in line with the OK button. The caption
    // is the one for adding a site, so any other title has to be set by the dialog.
    t[IDD_SITE] = {IDD_SITE,
                   IDS_ADD_SITE,
                   201,
                   73,
                   {
                       {IDC_STATIC, C::Label, IDS_SITE_NAME_LABEL, 7, 13, 38, 10},
                       {IDC_SITE_NAME, C::Edit, 0, 47, 9, 146, 14, kBorder | kTabStop},
                       {IDC_STATIC, C::Label, IDS_SITE_ADDRESS_LABEL, 7, 32, 38, 10},
                       {IDC_SITE_ADDRESS, C::Edit, 0, 47, 30, 146, 14, kBorder | kTabStop},
                       {IDOK, C::DefPushButton, IDS_BUTTON_OK, 47, 52, 50, 14, kTabStop},
                       {IDCANCEL, C::PushButton, IDS_BUTTON_CANCEL, 142, 52, 50, 14, kTabStop},
                       {IDC_STATIC, C::BlackFrame, 0, 0, 0, 201, 73},
                   }};
    // The link check's results: a row per site, the progress while it runs.
    t[IDD_LINK_CHECK] = {
        IDD_LINK_CHECK,
        IDS_LINK_CHECK_TITLE,
        420,
        250,
        {
            {IDC_LINK_CHECK_TEXT, C::Label, 0, 7, 7, 406, 10},
            {IDC_LINK_CHECK_PROGRESS, C::Custom, 0, 7, 19, 406, 10},
            {IDC_LINK_CHECK_RESULTS, C::Custom, 0, 7, 33, 406, 188, kTabStop},
            {IDC_LINK_CHECK_STOP, C::PushButton, IDS_LINK_CHECK_STOP, 7, 229, 60, 14, kTabStop},
            {IDC_LINK_CHECK_UPDATE, C::PushButton, IDS_LINK_CHECK_UPDATE, 173, 229, 90, 14,
             kTabStop},
            {IDC_LINK_CHECK_DELETE, C::PushButton, IDS_LINK_CHECK_DELETE, 268, 229, 90, 14,
             kTabStop},
            {IDCANCEL, C::DefPushButton, IDS_BUTTON_CLOSE, 363, 229, 50, 14, kTabStop},
        }};

    // The groups of sites that share an address, each site with where it is filed.
    t[IDD_DUPLICATES] = {
        IDD_DUPLICATES,
        IDS_DUPLICATES_TITLE,
        420,
        250,
        {
            {IDC_DUPLICATES_TEXT, C::Label, 0, 7, 5, 406, 20, kWordWrap},
            {IDC_DUPLICATES_GROUPS, C::Custom, 0, 7, 27, 406, 194, kTabStop},
            {IDC_DUPLICATES_MERGE, C::PushButton, IDS_DUPLICATES_MERGE, 308, 229, 50, 14, kTabStop},
            {IDCANCEL, C::DefPushButton, IDS_BUTTON_CLOSE, 363, 229, 50, 14, kTabStop},
        }};

    // The list and the Cancel button share their right edge: 7 + 306 and 263 + 50 both give 313,
    // which leaves the same margin of 7 units as on the left. Widening the dialog means moving
    // both.
    t[IDD_BROWSER_IMPORT] = {
        IDD_BROWSER_IMPORT,
        IDS_BROWSER_IMPORT_TITLE,
        320,
        170,
        {
            {IDC_STATIC, C::Label, IDS_BROWSER_IMPORT_PROMPT, 7, 7, 306, 9},
            {IDC_BROWSER_PROFILES, C::Custom, 0, 7, 19, 306, 124, kBorder | kTabStop},
            {IDC_BROWSER_CHOOSE_FOLDER, C::PushButton, IDS_BROWSER_IMPORT_CHOOSE_FOLDER, 7, 150, 80,
             14, kTabStop},
            {IDOK, C::DefPushButton, IDS_BROWSER_IMPORT_BUTTON, 204, 150, 50, 14, kTabStop},
            {IDCANCEL, C::PushButton, IDS_BUTTON_CANCEL, 263, 150, 50, 14, kTabStop},
        }};
    return t;
}

}  // namespace

const DialogTemplate& FindDialogTemplate(int id) {
    // Built on the first look-up and kept until the program ends, so the references returned below
    // stay valid and callers may hold on to them.
    static const std::map<int, DialogTemplate> templates = MakeTemplates();
    const auto it = templates.find(id);
    // With no template to refer to, the unknown id is printed and the process ends here; callers
    // therefore need no check for a missing template.
    if (it == templates.end()) {
        std::fprintf(stderr, "no dialog template %d\n", id);
        std::abort();
    }
    return it->second;
}
