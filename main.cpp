#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "platform/TerminationSignals.h"
#include "shell/LinvexApp.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The program speaks Simplified Chinese whatever the desktop's language: Qt's own dialogs
    // (the file and folder choosers) too.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                     QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtTexts);
    // SIGTERM and SIGINT end the program as closing its window does.
    QuitOnTerminationSignals();
    CLinvexApp linvex;
    if (!linvex.InitInstance()) return 1;
    const int result = linvex.ShouldRun() ? app.exec() : 0;
    linvex.ExitInstance();
    return result;
}
