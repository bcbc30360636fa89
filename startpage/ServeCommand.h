#pragma once

#include <QTextStream>

class CAdoDatabase;

namespace startpage {

// `linvex --serve`: serves the start page of the catalogue without a window until SIGTERM or
// SIGINT. 0 after such an end, or at once when this catalogue's page server already holds
// the port; 1 when another program holds it.
int RunServe(CAdoDatabase& store, QTextStream& out, QTextStream& err);

}  // namespace startpage
