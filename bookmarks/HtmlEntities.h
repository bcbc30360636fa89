#pragma once

#include <QString>
#include <QStringView>

namespace bookmarks {

// Replaces HTML character references (named, decimal, hexadecimal) by the characters they
// stand for, as a browser reads them. In an attribute value a named reference needs its
// closing ';' (so that "?a=1&copy=2" stays an address); in text a name that the standard
// knows is taken without one too.
QString DecodeHtmlEntities(QStringView raw, bool inAttribute);

}  // namespace bookmarks
