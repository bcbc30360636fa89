#include <QApplication>

#include "platform/TerminationSignals.h"
#include "shell/LinvexApp.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // SIGTERM and SIGINT end the program as closing its window does.
    QuitOnTerminationSignals();
    CLinvexApp linvex;
    if (!linvex.InitInstance()) return 1;
    const int result = linvex.ShouldRun() ? app.exec() : 0;
    linvex.ExitInstance();
    return result;
}
