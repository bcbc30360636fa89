#include <QApplication>

#include "shell/LinvexApp.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    CLinvexApp linvex;
    if (!linvex.InitInstance()) return 1;
    const int result = app.exec();
    linvex.ExitInstance();
    return result;
}
