#include "app/LinvexMain.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QLibraryInfo>
#include <QLocale>
#include <QStatusBar>
#include <QStringList>
#include <QTextStream>
#include <QTimer>
#include <QTranslator>
#include <cstdio>
#include <memory>
#include <optional>

#include "app/ChangeWatch.h"
#include "app/CommandLine.h"
#include "app/CommandModes.h"
#include "app/SingleInstance.h"
#include "browsers/CopyFolder.h"
#include "maintenance/DailyBackup.h"
#include "model/Settings.h"
#include "platform/TerminationSignals.h"
#include "res/Strings.h"
#include "shell/LinvexApp.h"
#include "shell/LinvexView.h"
#include "shell/MainFrame.h"
#include "shell/ProgramFolder.h"

namespace {

int RunWindow(int argc, char** argv) {
    QApplication app(argc, argv);
    // The program speaks Simplified Chinese whatever the desktop's language: Qt's own dialogs
    // (the file and folder choosers) too.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                     QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtTexts);
    // The menu entry the window belongs to (the Wayland application id).
    QGuiApplication::setDesktopFileName(QStringLiteral("example.velqora.Velqora"));
    // SIGTERM and SIGINT end the program as closing its window does.
    QuitOnTerminationSignals();

    // One window per catalogue: a second start brings the first forward and ends.
    SingleInstance instance(ProgramInstanceKey(ProgramFolder()));
    if (instance.HandOverOrListen()) return 0;

    CLinvexApp linvex;
    QObject::connect(&instance, &SingleInstance::activationRequested, &instance,
                     [&linvex] { RaiseWindow(linvex.MainFrame()); });
    if (!linvex.InitInstance()) return 1;
    std::unique_ptr<ChangeWatch> watch;
    std::unique_ptr<DailyBackupJob> backup;
    if (CMainFrame* frame = linvex.MainFrame()) {
        watch = std::make_unique<ChangeWatch>(frame);
        // The day's backup is made in a worker once the window is up; a failure is told in
        // the status bar when it ends.
        if (frame->m_pStore) {
            backup = std::make_unique<DailyBackupJob>(*frame->m_pStore, frame->m_strAppDir,
                                                      QDate::currentDate(), DailyBackupKeep(),
                                                      frame->m_wndStatusBar);
            // It starts once the quick find's index is made, so that the check's page cache
            // and the index's making never hold their memory at once.
            if (CLinvexView* view = frame->GetActiveView())
                QObject::connect(view, &CLinvexView::quickFindReady, backup.get(),
                                 &DailyBackupJob::Start, Qt::SingleShotConnection);
            else
                QTimer::singleShot(0, backup.get(), &DailyBackupJob::Start);
        }
    }
    const int result = linvex.ShouldRun() ? app.exec() : 0;
    // A backup still running is cut short before the store and the window go.
    backup.reset();
    linvex.ExitInstance();
    return result;
}

}  // namespace

// With no platform named, the list is empty and the two display variables alone decide.
// "wayland;xcb" also leads to them, while "offscreen", alone or in a list, returns false at once
// because it needs no display.
bool DisplayMissing() {
    // "xcb", "wayland-egl:options", or a list to try in turn ("wayland;xcb").
    const QString platforms = qEnvironmentVariable("QT_QPA_PLATFORM");
    for (const QString& entry : platforms.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // Drops the options after the colon: "wayland-egl:options" is compared as "wayland-egl".
        const QString platform = entry.section(QLatin1Char(':'), 0, 0).trimmed();
        if (platform != QLatin1String("xcb") && !platform.startsWith(QLatin1String("wayland")))
            return false;
    }
    return qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

int LinvexMain(int argc, char** argv) {
    CommandLine line;
    if (const std::optional<int> answered = ReadProgramArguments(argc, argv, &line))
        return *answered;
    // The settings file is the user's alone, the more so when it holds the password.
    settings::KeepPrivate();
    browsers::RemoveLeftoverCopies();  // private copies of profiles a killed run left
    if (line.mode != CommandMode::Window)
        return RunWithoutWindow(argc, argv, line, &RunCommandMode);
    if (DisplayMissing()) {
        QTextStream(stderr) << LoadResString(IDS_CMD_NO_DISPLAY) << Qt::endl;
        return 1;
    }
    return RunWindow(argc, argv);
}
