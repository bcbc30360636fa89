// The program in a real X session (Xvfb with openbox), driven as a user drives it through
// xdotool: a minimized modal dialog comes back when the user turns to the main window.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <memory>

#include "tests/support/Fixtures.h"

namespace {

QString Tool(const char* name) { return QStandardPaths::findExecutable(QString::fromLatin1(name)); }

bool WaitFor(const std::function<bool()>& done, int ms = 10000) {
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        if (done()) return true;
        QThread::msleep(100);
    }
    return done();
}

void Stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning) return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished();
    }
}

// An X server of its own with openbox on it, for as long as the object lives.
class XSession {
public:
    bool Start() {
        // A display number no other session of this machine is likely to use.
        for (int attempt = 0; attempt < 20; ++attempt) {
            m_display = 140 + int((QCoreApplication::applicationPid() + attempt * 7) % 400);
            if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(m_display))) continue;
            m_xvfb.start(Tool("Xvfb"), {Name(), "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
            if (!m_xvfb.waitForStarted()) return false;
            if (WaitFor([&] { return Run("xdotool", {"getdisplaygeometry"}).contains("1280"); }))
                break;
            Stop(m_xvfb);
        }
        if (m_xvfb.state() != QProcess::Running) return false;
        m_openbox.setProcessEnvironment(Environment());
        m_openbox.start(Tool("openbox"), {});
        return m_openbox.waitForStarted() && WaitFor([&] {
                   return Run("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id");
               });
    }
    ~XSession() {
        Stop(m_openbox);
        Stop(m_xvfb);
    }

    QString Name() const { return QStringLiteral(":%1").arg(m_display); }
    QProcessEnvironment Environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", Name());
        env.remove("WAYLAND_DISPLAY");
        return env;
    }
    // The tool's standard output, trimmed.
    QString Run(const char* tool, const QStringList& arguments) const {
        QProcess process;
        process.setProcessEnvironment(Environment());
        process.start(Tool(tool), arguments);
        if (!process.waitForFinished(10000)) {
            process.kill();
            process.waitForFinished();
        }
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }
    QString Window(const QString& title) const {
        return Run("xdotool", {"search", "--name", title}).section(QLatin1Char('\n'), 0, 0);
    }
    QString WmState(const QString& window) const {
        const QString text = Run("xprop", {"-id", window, "WM_STATE"});
        const QRegularExpressionMatch state =
            QRegularExpression(QStringLiteral("window state: (\\w+)")).match(text);
        return state.captured(1);
    }
    // The window manager's active window, as xdotool names windows (in decimal).
    QString ActiveWindow() const {
        const QString text = Run("xprop", {"-root", "_NET_ACTIVE_WINDOW"});
        bool ok = false;
        const qulonglong id = text.section(QLatin1Char(' '), -1).toULongLong(&ok, 16);
        return ok ? QString::number(id) : text;
    }

private:
    int m_display = 0;
    QProcess m_xvfb;
    QProcess m_openbox;
};

TEST(ModalUnderOpenbox, AMinimizedAboutComesBackWhenTheUserTurnsToTheMainWindow) {
    for (const char* tool : {"Xvfb", "openbox", "xdotool", "xprop"})
        if (Tool(tool).isEmpty()) GTEST_SKIP() << tool << " is not installed";
    XSession x;
    ASSERT_TRUE(x.Start());

    TempCatalogue catalogue;
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QDir(home.path()).mkpath("runtime");
    QFile::setPermissions(home.filePath("runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = x.Environment();
    env.insert("LINVEX_HOME", catalogue.AppDir());
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    env.insert("XDG_CACHE_HOME", home.filePath("cache"));
    env.insert("XDG_RUNTIME_DIR", home.filePath("runtime"));
    env.insert("QT_QPA_PLATFORM", "xcb");
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(LINVEX_BIN_DIR "/linvex"), {});
    ASSERT_TRUE(program.waitForStarted());
    struct StopAtEnd {
        QProcess& process;
        ~StopAtEnd() { Stop(process); }
    } stopProgram{program};

    QString main;
    ASSERT_TRUE(WaitFor([&] { return !(main = x.Window("^Velqora V5.0$")).isEmpty(); }));
    ASSERT_TRUE(WaitFor([&] { return x.WmState(main) == "Normal"; }));

    // 帮助 by its mnemonic, 关于 its last item.
    QString about;
    ASSERT_TRUE(WaitFor(
        [&] {
            x.Run("xdotool", {"windowactivate", "--sync", main});
            x.Run("xdotool", {"key", "--clearmodifiers", "alt+h"});
            QThread::msleep(300);
            x.Run("xdotool", {"key", "Up", "Return"});
            return WaitFor([&] { return !(about = x.Window("^关于")).isEmpty(); }, 2000);
        },
        20000));
    ASSERT_TRUE(WaitFor([&] { return x.WmState(about) == "Normal"; }));

    // Minimized, the dialog (and with it, as openbox does, the window it belongs to) is gone
    // from the screen while it still holds the program.
    x.Run("xdotool", {"windowminimize", about});
    ASSERT_TRUE(WaitFor([&] { return x.WmState(about) == "Iconic"; }));

    // The user turns to the main window (as from a task bar), which takes the keyboard
    // itself, as a window manager that focuses the window clicked does, and clicks on it.
    x.Run("xdotool", {"windowmap", main});
    ASSERT_TRUE(WaitFor([&] { return x.WmState(main) == "Normal"; }));
    QThread::msleep(500);
    x.Run("xdotool", {"windowfocus", "--sync", main});
    x.Run("xdotool", {"mousemove", "--window", main, "600", "400", "click", "1"});

    // The dialog is back on screen, with the keyboard: Esc closes it.
    EXPECT_TRUE(WaitFor([&] { return x.WmState(about) == "Normal"; }));
    WaitFor([&] { return x.ActiveWindow() == about; });
    EXPECT_EQ(x.ActiveWindow(), about);
    x.Run("xdotool", {"key", "Escape"});
    EXPECT_TRUE(WaitFor([&] { return x.Window("^关于").isEmpty(); }));

    // And the program goes on: Ctrl+Q ends it.
    x.Run("xdotool", {"windowactivate", "--sync", main});
    x.Run("xdotool", {"key", "--clearmodifiers", "ctrl+q"});
    EXPECT_TRUE(program.waitForFinished(10000));
}

}  // namespace
