#pragma once

#include <QString>
#include <optional>

class QMimeData;

// Links as programs drag them: a browser's "text/x-moz-url" (address, then title), the
// "text/uri-list" of browsers and file managers, or plain text that is one address.

struct DroppedLink {
    QString address;
    QString title;  // empty when the drag carried none
};

// The first link the data carries, or nothing, its control characters removed (a title's
// tabs and line breaks become spaces). Plain text counts only when it is one web address;
// the address of the other two formats is taken as it is, to be judged by the caller (a
// file: address is a link too, but not one to open).
std::optional<DroppedLink> DroppedLinkOf(const QMimeData* mime);

// Whether the data may carry a link (for accepting a drag before its drop).
bool MayCarryLink(const QMimeData* mime);

// The format of rows dragged inside the program's own site list: their row numbers.
inline constexpr char kSiteRowsMime[] = "application/x-linvex-site-rows";
