#pragma once

#include <QMetaType>
#include <QString>

namespace linkcheck {

// What a check found out about one site.
enum class Status {
    NotAsked,          // an address the launcher would not open as a web page: never asked
    Ok,                // 2xx, also after temporary redirects (302, 303, 307)
    Restricted,        // 401, 403, 429: the site lives but keeps its door shut
    Dead,              // 404, 410: the server says the page is gone
    Moved,             // the first answer was a permanent redirect (301, 308)
    TooManyRedirects,  // more redirects than the checker follows, or a loop
    Timeout,
    CertificateError,
    ServerError,   // 5xx, or an exchange that failed otherwise (a garbled answer)
    OtherError,    // any other answer; the code says which
    Refused,       // the connection was refused, or closed or reset before an answer
    NoRoute,       // no way to the host (unreachable network or host): no answer at all
    HostNotFound,  // the host name does not resolve
};

struct Result {
    Status status = Status::NotAsked;
    int httpCode = 0;    // the status code of the last answer; 0 when none came
    QString newAddress;  // Moved: where the site lives now
};

// The status as the results show it: "正常", "已转到 → https://...", "错误 418", ...
QString StatusText(const Result& result);

// The sites the user may want to delete: gone, by the server's word.
inline bool IsDead(Status status) { return status == Status::Dead; }

// Nothing came back from the host at all. A machine without network gives every site one of
// these, so a check where every host failed this way says nothing about the sites.
inline bool IsSilent(Status status) {
    return status == Status::HostNotFound || status == Status::Timeout || status == Status::NoRoute;
}

// A check over this many different hosts, none of which answered, took place offline.
inline constexpr int kOfflineHosts = 3;

}  // namespace linkcheck

Q_DECLARE_METATYPE(linkcheck::Result)
