#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// The built program itself, run to its end as a command line would run it.
struct ProgramRun {
    int exitCode = -1;  // -2: it crashed
    QString out;
    QString err;
};

// This process's environment for the program without a display, as a terminal without a
// desktop gives it: no platform plugin asked for, no X or Wayland display.
inline QProcessEnvironment EnvironmentWithoutDisplay() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromUtf8(name));
    return environment;
}

// Runs build/bin/linvex with the arguments under the environment, for at most a minute.
inline ProgramRun RunProgram(const QStringList& arguments, const QProcessEnvironment& environment) {
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(LINVEX_BIN_DIR "/linvex"), arguments);
    ProgramRun run;
    if (!program.waitForFinished(60000)) {
        program.kill();
        program.waitForFinished();
        run.err = "did not end";
        return run;
    }
    run.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -2;
    run.out = QString::fromUtf8(program.readAllStandardOutput());
    run.err = QString::fromUtf8(program.readAllStandardError());
    return run;
}
