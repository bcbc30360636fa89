#pragma once

#include <vector>

// Dialog templates as tables: positions in dialog units, mapped to pixels from the dialog
// font the way the old platform did (x px = x * average char width / 4, y px = y * char
// height / 8; platform/DialogTemplate.h).

enum class DlgClass {
    PushButton,     // "确定" and friends
    DefPushButton,  // the default button
    Edit,
    Label,       // static text
    BlackFrame,  // a black frame rectangle
    GroupBox,
    Radio,   // an automatic radio button that starts a group of its own
    Icon,    // the application icon
    Custom,  // made by the host (tab control, list, tree, link line, ...)
};

// Style flags of a template item.
enum DlgStyle : unsigned {
    kNone = 0,
    kHidden = 1u << 0,    // not visible when created
    kCenter = 1u << 1,    // text centred horizontally
    kCenterV = 1u << 2,   // text centred vertically
    kWordWrap = 1u << 3,  // text wraps
    kTabStop = 1u << 4,
    kBorder = 1u << 5,
};

struct DialogItem {
    int id;  // -1 for an item that nobody looks up
    DlgClass kind;
    int text;  // a text id, 0 for none
    int x, y, cx, cy;
    unsigned style = kNone;
};

struct DialogTemplate {
    int id;
    int caption;  // a text id, 0 for a child window without caption
    int cx, cy;
    std::vector<DialogItem> items;
};

// The template with this id (res/ holds them all); aborts on an unknown id.
const DialogTemplate& FindDialogTemplate(int id);
