/*
 * Turns the result of a check into the one line shown for it. The status alone picks the text; the
 * new address enters it only for Moved and the HTTP code only for OtherError.
 */
#include "linkcheck/LinkStatus.h"

#include "res/Strings.h"

namespace linkcheck {

QString StatusText(const Result& result) {
    switch (result.status) {
        case Status::NotAsked:
            return LoadResString(IDS_LINK_NOT_ASKED);
        case Status::Ok:
            return LoadResString(IDS_LINK_OK);
        case Status::Restricted:
            return LoadResString(IDS_LINK_RESTRICTED);
        case Status::Dead:
            return LoadResString(IDS_LINK_DEAD);
        case Status::Moved:
            return LoadResString(IDS_LINK_MOVED).arg(result.newAddress);
        case Status::TooManyRedirects:
            return LoadResString(IDS_LINK_TOO_MANY_REDIRECTS);
        case Status::Timeout:
            return LoadResString(IDS_LINK_TIMEOUT);
        case Status::CertificateError:
            return LoadResString(IDS_LINK_CERTIFICATE);
        case Status::ServerError:
            return LoadResString(IDS_LINK_SERVER_ERROR);
        case Status::OtherError:
            return LoadResString(IDS_LINK_OTHER_ERROR).arg(result.httpCode);
        // Both share one text for the user, though IsSilent counts only NoRoute as no answer.
        case Status::Refused:
        case Status::NoRoute:
            return LoadResString(IDS_LINK_REFUSED);
        case Status::HostNotFound:
            return LoadResString(IDS_LINK_HOST_NOT_FOUND);
    }
    // Reached only by a value outside the enum, as the cases cover every status.
    return QString();
}

}  // namespace linkcheck
