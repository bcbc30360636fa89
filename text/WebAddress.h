#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

// What an address the user typed means to a browser: one that names no scheme ("www.example.org",
// "host:8080/x", a host with a port being no scheme) is a web address, opened as http://.
namespace WebAddress {

// The address starts with a scheme and its ":" ("https:", "mailto:").
bool HasScheme(QStringView address);
// The same for the address in UTF-8 (a scheme is ASCII).
bool HasScheme(QByteArrayView utf8);
// The address as a browser is given it: "http://" in front when it names no scheme.
QString WithScheme(const QString& address);

}  // namespace WebAddress
