#pragma once

#include <QString>

// Why an address is not opened (a message for the user), or empty when it is a web
// address that may be handed to the browser. Needs no widgets: the command line's --open
// asks it too.
QString LinkRefusal(const QString& address);
