// `linvex --serve`: the program itself, without a display, serving its catalogue's page until
// SIGTERM, and what it does when the port is held.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>

#include "model/Settings.h"
#include "startpage/StartPageContent.h"
#include "startpage/StartPageHost.h"
#include "startpage/StartPageSettings.h"
#include "store/AdoDatabase.h"
#include "tests/startpage/HttpExchange.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ProgramRun.h"

namespace {

// Written both to the started program's settings and to this process's own, so that both mean the
// same page path.
const QString kToken = QStringLiteral("fedcba9876543210fedcba9876543210");

// Port 0 lets the system choose. The probe closes when it goes out of scope, which leaves the
// number for the program to listen on.
quint16 FreePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// The program's environment: the catalogue's folder, settings of its own with the page's
// port and token, and no display at all.
class ServeMode : public ::testing::Test {
protected:
    // All four folders point into the temporary home, so the program reads and writes nothing in
    // the user's own; LINVEX_HOME names the test catalogue's folder.
    void SetUp() override {
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "HOME"})
            environment.insert(QString::fromUtf8(name), home.path());
        environment.insert(QStringLiteral("LINVEX_HOME"), catalogue.AppDir());
    }
    // XDG_CONFIG_HOME is the temporary home, so <home>/<organization>/<application>.conf is where
    // QSettings looks in the started program. Call this before starting it.
    void WriteSettings(quint16 port) {
        QSettings s(QDir(home.path())
                        .filePath(QStringLiteral("%1/%2.conf")
                                      .arg(QString::fromUtf8(settings::kOrganization),
                                           QString::fromUtf8(settings::kApplication))),
                    QSettings::IniFormat);
        s.setValue(QString::fromUtf8(startpage::kPortKey), int(port));
        s.setValue(QString::fromUtf8(startpage::kTokenKey), kToken);
        // Puts the values on disk now, since another process is about to read them.
        s.sync();
    }
    QByteArray Path(const QString& rest = QString()) const {
        return ('/' + kToken + '/' + rest).toUtf8();
    }

    // One site with 12 clicks; following its link once below must make it 13.
    TempCatalogue catalogue{QStringLiteral(
        "INSERT INTO \"一级类\" VALUES (1, '常用'); INSERT INTO \"二级类\" VALUES (1, '门户', '1');"
        "INSERT INTO \"网址大全\" VALUES ('1', '1', '新浪', 'https://www.sina.com.cn/', 12);")};
    QTemporaryDir home;
    QProcessEnvironment environment = EnvironmentWithoutDisplay();
};

TEST_F(ServeMode, ServesWithoutADisplayUntilSigtermAndIsKnownAsThisCataloguesServer) {
    const quint16 port = FreePort();
    WriteSettings(port);
    QProcess serve;
    serve.setProcessEnvironment(environment);
    serve.start(QStringLiteral(LINVEX_BIN_DIR "/linvex"), {QStringLiteral("--serve")});
    ASSERT_TRUE(serve.waitForStarted(10000));
    QString out;
    // The line may arrive in pieces, so output is gathered up to the newline. The loop also ends
    // when 20 s pass without output or the program exits, and the comparison below then fails with
    // its error output.
    while (!out.contains(QLatin1Char('\n')) && serve.waitForReadyRead(20000))
        out += QString::fromUtf8(serve.readAllStandardOutput());
    EXPECT_EQ(out, QStringLiteral("起始页：http://127.0.0.1:%1/%2/\n").arg(port).arg(kToken))
        << serve.readAllStandardError().toStdString();

    // Plain Exchange will do here: the server is another process and doesn't need this thread's
    // event loop.
    const HttpReply page = Exchange(port, Request(port, Path()));
    EXPECT_EQ(page.status, 200);
    EXPECT_TRUE(page.body.contains("新浪"));
    const qint64 row =
        catalogue.Scalar(QStringLiteral("SELECT rowid FROM \"网址大全\"")).toLongLong();
    // The link carries the row and the address; following it must both redirect to the site and
    // add one to its clicks.
    EXPECT_EQ(
        Exchange(port, Request(port, Path(startpage::GoLink(row, u"https://www.sina.com.cn/"))))
            .Header("Location"),
        "https://www.sina.com.cn/");
    EXPECT_EQ(catalogue.Scalar(QStringLiteral("SELECT \"点击率\" FROM \"网址大全\"")),
              QStringLiteral("13"));
    // Another program's change is on the page at its next load.
    catalogue.Exec(QStringLiteral(
        "INSERT INTO \"网址大全\" VALUES ('1', '1', '新来的站', 'https://new.example/', 0)"));
    EXPECT_TRUE(Exchange(port, Request(port, Path())).body.contains("新来的站"));
    // "xldz" are the initials of 新来的站, so the find must have taken in the new row too, not just
    // the page.
    EXPECT_TRUE(Exchange(port, Request(port, Path(QStringLiteral("find?q=xldz"))))
                    .body.contains("新来的站"));

    // A second start, and the window, find the page served and start none.
    const ProgramRun second = RunProgram({QStringLiteral("--serve")}, environment);
    // A page already served by this program counts as success, unlike a port held by a stranger,
    // which ends with 1 in the test below.
    EXPECT_EQ(second.exitCode, 0) << second.err.toStdString();
    EXPECT_EQ(second.out, QStringLiteral("起始页已由本程序在端口 %1 提供。\n").arg(port));
    {
        // The host below runs in this process and so uses this process's settings, not the file
        // WriteSettings made. It needs the same token and port to recognise the running server.
        QSettings s = settings::Open();
        s.setValue(QString::fromUtf8(startpage::kTokenKey), kToken);
        s.sync();
    }
    startpage::SetPort(port);
    startpage::SetEnabled(true);
    std::unique_ptr<CAdoDatabase> store = catalogue.OpenStore();
    StartPageHost window([&store] { return store.get(); }, [] { return nullptr; });
    EXPECT_EQ(window.Apply(), StartPageHost::State::ServedElsewhere);
    EXPECT_EQ(window.Server(), nullptr);
    // Switched off again so that the setting doesn't stay on for tests that run later in this
    // process.
    startpage::SetEnabled(false);

    // terminate() sends SIGTERM. NormalExit with code 0 shows that the program handled the signal
    // and left by itself; dying from it would be reported as CrashExit.
    serve.terminate();
    ASSERT_TRUE(serve.waitForFinished(10000));
    EXPECT_EQ(serve.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(serve.exitCode(), 0);
    // With nobody listening the connect fails, and Exchange returns its default reply with
    // answered false.
    EXPECT_FALSE(Exchange(port, Request(port, Path())).answered);
}

TEST_F(ServeMode, APortHeldByAnotherProgramEndsItWithTheReason) {
    // A bare listener that speaks no HTTP, so the program can't take it for its own page.
    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress::LocalHost, 0));
    WriteSettings(other.serverPort());
    const ProgramRun run = RunProgram({QStringLiteral("--serve")}, environment);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, QStringLiteral("端口 %1 已被另一个程序占用。\n").arg(other.serverPort()));
}

}  // namespace
