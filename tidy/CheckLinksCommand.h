#pragma once

#include <QString>
#include <QTextStream>
#include <chrono>

#include "linkcheck/LinkChecker.h"

class CAdoDatabase;

namespace tidy {

// The command line's link check: the sites of the channel (and its sections of that name), or
// of the whole catalogue without a channel. Prints a line for each site that is not fine (its
// status, name and address, control characters escaped; a move's status carries the new
// address) and a summary; 0 when the check ran, 1 with the reason on err when it could not (no
// such channel or section, or no host answered at all: the machine seems offline).
int RunCheckLinks(CAdoDatabase& store, const QString& channel, const QString& section,
                  QTextStream& out, QTextStream& err,
                  std::chrono::milliseconds timePerSite = LinkChecker::kTimePerSite);

}  // namespace tidy
