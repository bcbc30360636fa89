#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The one rule of what a web address is, asked by every feature that opens, takes in, checks
// or writes out an address. An address that names no scheme ("www.example.org", "host:8080/x",
// a host with a port being no scheme) is a web address opened as http://; with its scheme, it
// is one when the scheme is http, https or ftp and it names a host. It is read as a browser
// reads what it is given: a space or a stray "%" in the path is the browser's to mend, not a
// reason to refuse ("http://example.com/a b" is a web address).
//
// What each caller does with each kind (Classify):
// - the link line and `linvex --open` open a Web address (scheme-less ones as http://) and
//   refuse the others, each kind with its own message;
// - the launcher (platform/Launcher.h) is handed only what its callers found Web, and puts
//   http:// in front of a scheme-less one;
// - a dropped text is taken as a link only when it is a Web address, on one line without
//   blanks; a dropped link of a browser's own type that is no Web address is refused with the
//   link line's reason;
// - the bookmark and browser imports file Web addresses and skip the others (the program's
//   own file, which says so, brings back every site as stored);
// - the link check asks the Web addresses over http and https (ftp ones are not asked);
// - the bookmark export writes a scheme-less address with http:// in front, the stored text
//   kept beside it.
// No caller makes an exception: the link line opens exactly what is Web here, scheme-less
// addresses included, and refuses an empty, disguised or other address with a message rather
// than handing it to the browser, since the desktop's opener would give other kinds (file:,
// javascript:, smb: ...) to whatever program is registered for them.
namespace WebAddress {

// The address starts with a scheme and its ":" ("https:", "mailto:").
bool HasScheme(QStringView address);
// The same for the address in UTF-8 (a scheme is ASCII).
bool HasScheme(QByteArrayView utf8);
// The address as a browser is given it: "http://" in front when it names no scheme.
QString WithScheme(const QString& address);

enum class Kind {
    Empty,      // nothing but blanks
    Disguised,  // holds a character that can hide what the address is (controls, line
                // separators, invisible format characters such as zero-width spaces)
    NotWeb,     // another scheme (file:, javascript:, mailto: ...), or no host
    Web,        // http, https or ftp with a host, once it has its scheme
};
Kind Classify(const QString& address);
inline bool IsWeb(const QString& address) { return Classify(address) == Kind::Web; }

// The address as sites are compared for being the same: with its scheme, the scheme and host
// in lower case and a trailing "/" left out. The stored address stays as it is.
QString SameSiteKey(const QString& address);

}  // namespace WebAddress
