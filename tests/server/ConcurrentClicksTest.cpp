// Eight programs counting clicks on one site at once, through the real command line:
// every click is counted, on the local file and on the server.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "model/Settings.h"
#include "tests/server/EngineFixture.h"

namespace {

// 8 programs with 500 clicks each give the 4000 in the test's name; the two constants and the name
// change together.
constexpr int kPrograms = 8;
constexpr int kClicksEach = 500;

// The counts start at 10 and 3 and not at zero, so a click that overwrites the count, or lands on
// the wrong site, shows in the result.
const char kCatalogue[] = R"(
INSERT INTO "一级类" ("ID", "类名") VALUES (1, '门户');
INSERT INTO "二级类" ("ID", "类名", "一级ID") VALUES (1, '综合', '1');
INSERT INTO "网址大全" ("一级ID", "二级ID", "网站名称", "网址", "点击率") VALUES
    ('1', '1', '热门', 'http://hot.example/', 10),
    ('1', '1', '别的', 'http://other.example/', 3);
)";

class ConcurrentClicks : public EngineTest {};

}  // namespace

// Each program is a shell that starts linvex 500 times in a row, so up to eight separate
// processes, each with its own connection, write the same record at a time.
TEST_P(ConcurrentClicks, EightProgramsTimesFiveHundredOpensCountExactlyFourThousand) {
    EngineCatalogue catalogue(GetParam(), kCatalogue);
    QTemporaryDir work;
    // The browser is a recorder: one line for every start.
    const QString launched = work.filePath("launched.txt");
    const QString recorder = work.filePath("browser.sh");
    {
        QFile script(recorder);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // arg() fills the %1 and leaves $1 to the shell, where it is the address. The script
        // appends with >>, since the starts overlap and must not erase each other's lines.
        script.write(QStringLiteral("#!/bin/sh\necho \"$1\" >> '%1'\n").arg(launched).toUtf8());
    }
    {
        QSettings s = settings::Open();
        s.setValue(settings::kDataSourceKey, catalogue.DataSource());
        s.setValue(settings::kBrowserKey, "/bin/sh " + recorder);
        // QSettings delays its writes; the child processes read the file, so it has to be on disk
        // before they start.
        s.sync();
    }
    // The programs read the same settings file as this test, and the same program folder.
    const QString settingsFile = settings::Open().fileName();
    // The settings file lies one folder below the configuration root, so the parent of its folder
    // is what the children need: for /tmp/c/org/app.conf that is /tmp/c/org/.., or /tmp/c.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME",
                       QFileInfo(settingsFile).absoluteDir().absolutePath() + "/..");
    if (catalogue.Kind() == Place::File) {
        environment.insert("LINVEX_HOME", catalogue.AppDir());
    }
    // Without these variables linvex finds no display, so counting a click has to work without
    // one.
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");

    const QString linvex = QStringLiteral(LINVEX_BIN_DIR "/linvex");
    ASSERT_TRUE(QFile::exists(linvex));
    // The first failing start ends the loop with 1, so an exit code of 0 below stands for 500
    // successful opens.
    const QString loop = QStringLiteral(
                             "i=0; while [ $i -lt %1 ]; do \"%2\" --open http://hot.example/ "
                             ">/dev/null || exit 1; i=$((i+1)); done")
                             .arg(kClicksEach)
                             .arg(linvex);
    QElapsedTimer timer;
    timer.start();
    // A QProcess can be neither copied nor moved, so the vector holds pointers.
    std::vector<std::unique_ptr<QProcess>> programs;
    for (int i = 0; i < kPrograms; ++i) {
        auto program = std::make_unique<QProcess>();
        program->setProcessEnvironment(environment);
        program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program->start("/bin/sh", {"-c", loop});
        ASSERT_TRUE(program->waitForStarted());
        programs.push_back(std::move(program));
    }
    for (auto& program : programs) {
        // The limit is 200 seconds for each wait, not for the whole test.
        ASSERT_TRUE(program->waitForFinished(200000));
        EXPECT_EQ(program->exitCode(), 0);
    }
    const double seconds = timer.elapsed() / 1000.0;
    const int total = kPrograms * kClicksEach;
    // The speed is printed for information; no expectation depends on it.
    std::printf("%s: %d clicks by %d programs in %.1f s, %.0f clicks per second\n",
                EngineName({GetParam(), 0}).c_str(), total, kPrograms, seconds, total / seconds);

    // 10 + 4000 = 4010; a lost update would leave the count lower.
    EXPECT_EQ(
        catalogue.Scalar(R"(SELECT "点击率" FROM "网址大全" WHERE "网址" = 'http://hot.example/')"),
        QString::number(10 + total));
    EXPECT_EQ(catalogue.Scalar(
                  R"(SELECT "点击率" FROM "网址大全" WHERE "网址" = 'http://other.example/')"),
              "3");
    QFile lines(launched);
    ASSERT_TRUE(lines.open(QIODevice::ReadOnly));
    EXPECT_EQ(lines.readAll().count('\n'), total);  // the browser started every time
}

INSTANTIATE_TEST_SUITE_P(BothEngines, ConcurrentClicks, testing::Values(Place::File, Place::Server),
                         EngineName);
