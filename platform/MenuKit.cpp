/*
 * Gives the menu bars and menus of marked main windows a flat look through style sheets chosen by
 * the application palette. UpdateMenuBar works only when the frame carries the mark from MarkFrame
 * and the install count in the one static Kit is above zero, so both must come before it. It
 * styles the bar and its menus and connects each menu once; from then on InitMenuPopup checks both
 * conditions again and refreshes the sheet whenever the menu is about to open. Uninstalling stops
 * these refreshes but leaves the sheets already set.
 */
#include "platform/MenuKit.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The relative luminance of WCAG, from 0 for black to 1 for white: each channel is made linear,
// then weighted. toRgb comes first because a QColor may be held in another colour model.
double Luminance(const QColor& colour) {
    auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) +
           0.0722 * channel(rgb.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Disabled items stay dimmer than the others but readable on the menu's face.
QString DisabledText(const QPalette& p) {
    const QColor face = p.color(QPalette::Active, QPalette::Base);
    const QColor text = p.color(QPalette::Active, QPalette::Text);
    QColor dim = p.color(QPalette::Disabled, QPalette::Text);
    // Each step blends the colour left by the step before, so the moves compound: step 0 changes
    // nothing, step 1 leaves 0.9 of the distance to the text colour, step 2 leaves 0.9 * 0.8 =
    // 0.72. The loop stops once the contrast reaches 4.5, WCAG's minimum for normal text. At step
    // 10 the text colour itself is reached, whatever its contrast.
    for (int step = 0; step <= 10 && Contrast(dim, face) < 4.5; ++step) {
        const double t = step / 10.0;
        dim = QColor::fromRgbF(dim.redF() + (text.redF() - dim.redF()) * t,
                               dim.greenF() + (text.greenF() - dim.greenF()) * t,
                               dim.blueF() + (text.blueF() - dim.blueF()) * t);
    }
    return dim.name();
}

// Flat menus: a light bar, pull-downs with a thin border, and a framed highlight.
const char kMenuStyle[] =
    "QMenuBar { background: #f4f4f4; border-bottom: 1px solid #d0d0d0; color: black; }"
    "QMenuBar::item { padding: 4px 10px; background: transparent; color: black; }"
    "QMenuBar::item:selected { background: #c1d2ee; border: 1px solid #316ac5; }"
    "QMenuBar::item:pressed { background: #dfe6f2; border: 1px solid #8a8a8a; }"
    "QMenu { background: #fcfcfc; border: 1px solid #8a8a8a; padding: 2px; }"
    "QMenu::item { padding: 5px 28px 5px 24px; border: 1px solid transparent; color: black; }"
    "QMenu::item:selected { background: #c1d2ee; border: 1px solid #316ac5; color: black; }"
    "QMenu::item:disabled { color: #8d8d8d; }"
    "QMenu::separator { height: 1px; background: #c5c5c5; margin: 3px 6px 3px 24px; }";

// The same flat look in the colours of a dark palette: the same sizes, borders and
// separators, the text in the palette's text colours on its own faces.
QString DarkMenuStyle(const QPalette& p) {
    auto c = [&p](QPalette::ColorGroup group, QPalette::ColorRole role) {
        return p.color(group, role).name();
    };
    const QPalette::ColorGroup on = QPalette::Active;
    // The arguments fill %1 to %8 by position, so their order must stay in step with the numbers
    // in the sheet.
    return QStringLiteral(
               "QMenuBar { background: %1; border-bottom: 1px solid %3; color: %2; }"
               "QMenuBar::item { padding: 4px 10px; background: transparent; color: %2; }"
               "QMenuBar::item:selected { background: %4; border: 1px solid %3; color: %5; }"
               "QMenuBar::item:pressed { background: %4; border: 1px solid %3; color: %5; }"
               "QMenu { background: %6; border: 1px solid %3; padding: 2px; }"
               "QMenu::item { padding: 5px 28px 5px 24px; border: 1px solid transparent;"
               " color: %7; }"
               "QMenu::item:selected { background: %4; border: 1px solid %3; color: %5; }"
               "QMenu::item:disabled { color: %8; }"
               "QMenu::separator { height: 1px; background: %3; margin: 3px 6px 3px 24px; }")
        .arg(c(on, QPalette::Window), c(on, QPalette::WindowText), c(on, QPalette::Mid),
             c(on, QPalette::Highlight), c(on, QPalette::HighlightedText), c(on, QPalette::Base),
             c(on, QPalette::Text), DisabledText(p));
}

const char kKitProperty[] = "linvexKitMenu";
const char kHookedProperty[] = "linvexKitHooked";

struct Kit {
    int installs = 0;
    std::vector<QPointer<QMainWindow>> frames;  // styled since the kit was installed
};

Kit& TheKit() {
    static Kit kit;
    return kit;
}

// Runs at every opening because the connection outlives an uninstall and the palette may have
// changed since the last styling.
void InitMenuPopup(QMainWindow* frame, QMenu* menu) {
    if (TheKit().installs > 0 && MenuKit::IsMarked(frame)) MenuKit::StyleMenu(menu);
}

}  // namespace

namespace MenuKit {

void InstallHook() { ++TheKit().installs; }

// Installs are counted: after two of them the first uninstall keeps the kit active and the second
// forgets the frames. A surplus call is ignored, so the count cannot fall below zero.
void UninstallHook() {
    Kit& kit = TheKit();
    if (kit.installs == 0) return;
    if (--kit.installs == 0) kit.frames.clear();
}

int InstallCount() { return TheKit().installs; }

void MarkFrame(QMainWindow* frame) {
    if (frame) frame->setProperty("XPWndProp_MenuXP", 1);
}

bool IsMarked(const QWidget* frame) {
    return frame && frame->property("XPWndProp_MenuXP").toInt() == 1;
}

QString StyleSheetFor(const QPalette& palette) {
    // The designed light look wherever the desktop is light; a dark desktop's own colours
    // otherwise, so that the titles never turn light on the light bar.
    if (palette.color(QPalette::Window).lightness() >= 128 &&
        palette.color(QPalette::Base).lightness() >= 128)
        return QString::fromLatin1(kMenuStyle);
    return DarkMenuStyle(palette);
}

// Checks neither the mark nor the install count; that is left to the callers.
void StyleMenu(QMenu* menu) {
    if (!menu) return;
    const QString sheet = StyleSheetFor(QApplication::palette());
    // Setting a style sheet makes Qt style the widget anew, so an unchanged one is not set again
    // at each opening.
    if (menu->styleSheet() != sheet) menu->setStyleSheet(sheet);
    menu->setProperty(kKitProperty, true);
}

bool IsKitMenu(const QWidget* menu) { return menu && menu->property(kKitProperty).toBool(); }

// May be called repeatedly, and has to be after menus are added, since only the menus found under
// the bar now are connected.
void UpdateMenuBar(QMainWindow* frame) {
    Kit& kit = TheKit();
    if (!IsMarked(frame) || kit.installs == 0) return;
    QMenuBar* bar = frame->menuBar();
    bar->setStyleSheet(StyleSheetFor(QApplication::palette()));
    bar->setProperty(kKitProperty, true);
    for (QMenu* menu : bar->findChildren<QMenu*>()) {
        StyleMenu(menu);
        // The property on the menu keeps a repeated call from connecting it twice.
        if (!menu->property(kHookedProperty).toBool()) {
            menu->setProperty(kHookedProperty, true);
            // The menu is the connection's context, so the connection ends with it; the frame is
            // held weakly in case it goes first.
            QPointer<QMainWindow> owner(frame);
            QObject::connect(menu, &QMenu::aboutToShow, menu, [owner, menu] {
                if (owner) InitMenuPopup(owner, menu);
            });
        }
    }
    // A frame is listed once however often it is updated, which keeps StyledFrameCount right.
    for (const QPointer<QMainWindow>& known : kit.frames)
        if (known == frame) return;
    kit.frames.emplace_back(frame);
}

int StyledFrameCount() {
    int count = 0;
    // Entries of destroyed frames stay in the list as null until the last uninstall, so they are
    // skipped here.
    for (const QPointer<QMainWindow>& frame : TheKit().frames)
        if (frame) ++count;
    return count;
}

}  // namespace MenuKit
