#pragma once

#include <QMetaType>
#include <QString>

namespace linkcheck {

// What a check found out about one site.
enum class Status {
    NotAsked,          // an address the launcher would not open as a web page: never asked
    Ok,                // 2xx, also after temporary redirects (302, 303, 307)
    Restricted,        // 401, 403, 429: the site lives but keeps its door shut
    Dead,              // 404, 410, a host that does not resolve, a refused connection
    Moved,             // the first answer was a permanent redirect (301, 308)
    TooManyRedirects,  // more redirects than the checker follows, or a loop
    Timeout,
    CertificateError,
    ServerError,  // 5xx, or a server that broke the exchange off
    OtherError,   // any other answer; the code says which
};

struct Result {
    Status status = Status::NotAsked;
    int httpCode = 0;    // the status code of the last answer; 0 when none came
    QString newAddress;  // Moved: where the site lives now
};

// The status as the results show it: "正常", "已转到 → https://...", "错误 418", ...
QString StatusText(const Result& result);

// The sites the user may want to delete: gone, by the server's word or the network's.
inline bool IsDead(Status status) { return status == Status::Dead; }

}  // namespace linkcheck

Q_DECLARE_METATYPE(linkcheck::Result)
