#pragma once

#include <QString>

// Texts that come from outside the program (bookmark files, browser profiles, dropped links,
// the command line) and texts printed to a terminal. Control characters (C0, DEL and C1) never
// reach the catalogue, and never reach a terminal raw.
namespace OutsideText {

// A site's or a category's name: tabs and line breaks become one space each (a CR LF pair one),
// every other control character is removed.
QString CleanName(const QString& text);

// An address: every control character is removed (tabs and line breaks included, as browsers
// drop them from a typed address).
QString CleanAddress(const QString& text);

// True when the text holds a control character CleanName or CleanAddress would touch.
bool HasControls(const QString& text);

// For printing: every control character shown as \xHH (its code point), the rest as it is.
QString EscapeControls(const QString& text);
// The same for a message of several lines: its line breaks kept, every other control
// character (from a name or a path it quotes) escaped.
QString EscapeControlsInLines(const QString& text);

}  // namespace OutsideText
