#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace linkcheck {

// The address of the first <link> whose rel names an icon ("icon", "shortcut icon"), as
// the page writes it (entities decoded); empty when the page has none.
QString FindIconLink(const QByteArray& html);

// The bytes a data: address carries (base64 or percent-encoded); nothing for any other.
std::optional<QByteArray> DataUrlBytes(const QString& address);

}  // namespace linkcheck
