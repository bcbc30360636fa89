// One window per catalogue: the socket's name and folder, a second start that brings the first
// forward, a start after a killed one, names and folders that are not the program's own, and
// clients that send too much or nothing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "app/SingleInstance.h"
#include "shell/ProgramFolder.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ScopedHome.h"
#include "tests/support/Wait.h"

namespace {

mode_t ModeOf(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return 0;
    return info.st_mode;
}

bool Chmod(const QString& path, mode_t mode) {
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// Only root can give a file to another user: the cases of another user's files need it.
constexpr uid_t kOtherUser = 65534;
bool GiveToOtherUser(const QString& path) {
    return ::lchown(QFile::encodeName(path).constData(), kOtherUser, kOtherUser) == 0;
}

// A socket that listens with no room in its queue: one client waits in it, never taken, and
// any further connection is put off rather than refused. The descriptors stay open.
bool ListenWithAFullQueue(const QString& name, std::vector<int>& open) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(name);
    if (path.size() >= qsizetype(sizeof(address.sun_path))) return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int waiting = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    open.push_back(server);
    open.push_back(waiting);
    const auto* raw = reinterpret_cast<const sockaddr*>(&address);
    return server >= 0 && waiting >= 0 && ::bind(server, raw, sizeof(address)) == 0 &&
           ::listen(server, 0) == 0 && ::connect(waiting, raw, sizeof(address)) == 0;
}

// Resident memory of a running process, in kB.
long ResidentKb(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// A program folder with a copy of the delivered catalogue; runtime, cache and home folders of
// the test's own, for this process and for the programs it starts.
class Desktop : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir(m_home.path()).mkpath("Database"));
        ASSERT_TRUE(QFile::copy(LINVEX_BIN_DIR "/Database/LinvexDB.mdb", Catalogue()));
        m_cacheVariable.Set(m_cache.path());
        SetRuntime(m_runtime.path());
    }
    void TearDown() override {
        for (QProcess* program : m_programs) {
            program->kill();
            program->waitForFinished();
            delete program;
        }
        // The fallback folders made under /tmp: the remembered ones and those a test replaced.
        for (const QFileInfo& file :
             QDir(m_cache.path() + "/Velqora").entryInfoList({"socket-folder-*"}, QDir::Files)) {
            QFile remembered(file.filePath());
            if (remembered.open(QIODevice::ReadOnly))
                m_fallbacks.append(QString::fromUtf8(remembered.readAll().trimmed()));
        }
        for (const QString& folder : m_fallbacks)
            if (folder.startsWith("/tmp/velqora-") && !QFileInfo(folder).isSymLink()) {
                Chmod(folder, 0700);
                QDir(folder).removeRecursively();
            } else if (folder.startsWith("/tmp/velqora-")) {
                QFile::remove(folder);
            }
    }
    // The runtime folder of this process and of the programs started after.
    void SetRuntime(const QString& folder) {
        m_runtimeDir = folder;
        if (folder.isNull())
            m_runtimeVariable.Unset();
        else
            m_runtimeVariable.Set(folder);
    }
    QString Catalogue() const { return m_home.path() + "/Database/LinvexDB.mdb"; }
    QString Name() const { return SingleInstance::ServerName(InstanceKey(Catalogue())); }
    // The socket's file name, whatever folder it is in.
    QString FileName() const { return QFileInfo(Name()).fileName(); }

    QProcess* Start() {
        auto* program = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LINVEX_HOME", m_home.path());
        if (m_runtimeDir.isNull())
            env.remove("XDG_RUNTIME_DIR");
        else
            env.insert("XDG_RUNTIME_DIR", m_runtimeDir);
        env.insert("XDG_CONFIG_HOME", m_config.path());
        env.insert("XDG_CACHE_HOME", m_cache.path());
        env.insert("HOME", m_user.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        program->setProcessEnvironment(env);
        program->start(QStringLiteral(LINVEX_BIN_DIR "/linvex"), {});
        m_programs.append(program);
        EXPECT_TRUE(program->waitForStarted(10000));
        return program;
    }
    // True once a program answers on the socket of that name.
    static bool AnswersAt(const QString& name) {
        QLocalSocket socket;
        socket.connectToServer(name);
        return socket.waitForConnected(500);
    }
    bool Answers() const { return AnswersAt(Name()); }
    // A second start on the catalogue ends at once, handing over, and the first stays.
    void ExpectASecondStartHandsOverTo(QProcess* first) {
        QProcess* second = Start();
        LINVEX_TRY_COMPARE_WITH_TIMEOUT(second->state(), QProcess::NotRunning, 15000);
        EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second->exitCode(), 0) << second->readAllStandardError().toStdString();
        EXPECT_EQ(first->state(), QProcess::Running) << first->readAllStandardError().toStdString();
    }

    QTemporaryDir m_home, m_runtime, m_config, m_cache, m_user;
    QString m_runtimeDir;
    // This process's own, as they were before the test.
    ScopedVariable m_runtimeVariable{"XDG_RUNTIME_DIR"};
    ScopedVariable m_cacheVariable{"XDG_CACHE_HOME"};
    QList<QProcess*> m_programs;
    QStringList m_fallbacks;
};

TEST_F(Desktop, TheSocketIsNamedFromTheCanonicalCatalogueAndFitsASocketAddress) {
    const QString name = Name();
    EXPECT_TRUE(name.startsWith(m_runtime.path() + "/velqora-")) << name.toStdString();
    EXPECT_LE(QFile::encodeName(name).size(), 107);
    // The same file under another name is the same catalogue; another file is not.
    ASSERT_TRUE(QFile::link(m_home.path(), m_config.path() + "/link"));
    EXPECT_EQ(
        SingleInstance::ServerName(InstanceKey(m_config.path() + "/link/Database/LinvexDB.mdb")),
        name);
    EXPECT_NE(SingleInstance::ServerName(InstanceKey(m_config.path() + "/other.mdb")), name);
}

TEST_F(Desktop, ASecondStartBringsTheFirstWindowForwardAndEnds) {
    SingleInstance first(InstanceKey(Catalogue()));
    ASSERT_FALSE(first.HandOverOrListen());
    EXPECT_EQ(first.ListeningName(), Name());
    QWidget window, other;
    window.show();
    other.show();
    QObject::connect(&first, &SingleInstance::activationRequested, &window,
                     [&window] { RaiseWindow(&window); });
    window.showMinimized();
    other.activateWindow();
    QSignalSpy asked(&first, &SingleInstance::activationRequested);

    QProcess* second = Start();
    LINVEX_TRY_COMPARE_WITH_TIMEOUT(second->state(), QProcess::NotRunning, 15000);
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0) << second->readAllStandardError().toStdString();
    EXPECT_EQ(asked.count(), 1);
    EXPECT_FALSE(window.isMinimized());
    LINVEX_TRY_VERIFY_WITH_TIMEOUT(window.isActiveWindow(), 5000);
}

TEST_F(Desktop, AStartAfterAKilledOneOpensItsWindow) {
    QProcess* killed = Start();
    LINVEX_TRY_VERIFY_WITH_TIMEOUT(Answers(), 15000);
    ::kill(pid_t(killed->processId()), SIGKILL);
    ASSERT_TRUE(killed->waitForFinished(10000));
    ASSERT_FALSE(Answers());
    ASSERT_TRUE(S_ISSOCK(ModeOf(Name())));  // the socket it left

    QProcess* next = Start();
    LINVEX_TRY_VERIFY_WITH_TIMEOUT(Answers(), 15000);
    EXPECT_EQ(next->state(), QProcess::Running) << next->readAllStandardError().toStdString();
    // And it is the window a further start hands over to.
    SingleInstance third(InstanceKey(Catalogue()));
    EXPECT_TRUE(third.HandOverOrListen());
    EXPECT_EQ(next->state(), QProcess::Running);
}

TEST_F(Desktop, TheSocketFolderIsTheRuntimeFolderOnlyWhenItIsPrivateAndShortEnough) {
    struct Case {
        const char* what;
        std::function<QString(const QString& scratch)> runtime;
        bool used;
    };
    QList<Case> cases = {
        {"private", [](const QString& s) { return s; }, true},
        {"unset", [](const QString&) { return QString(); }, false},
        {"relative", [](const QString&) { return QString("run"); }, false},
        {"missing", [](const QString& s) { return s + "/missing"; }, false},
        {"readable by all (0755)", [](const QString& s) { return Chmod(s, 0755) ? s : QString(); },
         false},
        {"writable by all (0777)", [](const QString& s) { return Chmod(s, 0777) ? s : QString(); },
         false},
        {"a file",
         [](const QString& s) {
             QFile file(s + "/file");
             return file.open(QIODevice::WriteOnly) ? file.fileName() : QString();
         },
         false},
        {"too long for a socket address",
         [](const QString& s) {
             const QString deep = s + '/' + QString(100, 'd');
             return QDir().mkdir(deep) && Chmod(deep, 0700) ? deep : QString();
         },
         false},
    };
    if (::geteuid() == 0)
        cases.append({"another user's (0700)",
                      [](const QString& s) { return GiveToOtherUser(s) ? s : QString(); }, false});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir scratch;
        SetRuntime(c.runtime(scratch.path()));
        const QString folder = SingleInstance::SocketFolder();
        if (c.used) {
            EXPECT_EQ(folder, scratch.path());
            continue;
        }
        // A folder of the user's own, made for the purpose, and the same one the next time.
        EXPECT_TRUE(folder.startsWith("/tmp/velqora-")) << folder.toStdString();
        EXPECT_EQ(ModeOf(folder), mode_t(S_IFDIR | 0700));
        EXPECT_EQ(QFileInfo(folder).ownerId(), ::geteuid());
        EXPECT_EQ(SingleInstance::SocketFolder(), folder);
        EXPECT_TRUE(Name().startsWith(folder + "/velqora-"));
        EXPECT_LE(
            QFile::encodeName(SingleInstance::ServerNames(InstanceKey(Catalogue())).last()).size(),
            107);
    }
    // Its name is kept in the cache folder, where only the user reads and writes.
    const QFileInfoList kept =
        QDir(m_cache.path() + "/Velqora").entryInfoList({"socket-folder-*"}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(ModeOf(kept.first().filePath()), mode_t(S_IFREG | 0600));
    EXPECT_EQ(ModeOf(m_cache.path() + "/Velqora"), mode_t(S_IFDIR | 0700));
}

TEST_F(Desktop, AKeptFolderThatIsNoLongerTheUsersPrivateOneIsReplaced) {
    SetRuntime(QString());
    struct Case {
        const char* what;
        std::function<void(const QString& kept)> spoil;
    };
    QTemporaryDir elsewhere;
    QList<Case> cases = {
        {"opened to others (0755)", [](const QString& kept) { ASSERT_TRUE(Chmod(kept, 0755)); }},
        {"writable by all (0777)", [](const QString& kept) { ASSERT_TRUE(Chmod(kept, 0777)); }},
        {"gone", [](const QString& kept) { ASSERT_TRUE(QDir(kept).removeRecursively()); }},
        {"a link to a private folder",
         [&elsewhere](const QString& kept) {
             ASSERT_TRUE(QDir(kept).removeRecursively());
             ASSERT_TRUE(QFile::link(elsewhere.path(), kept));
         }},
        {"the kept name pointing outside /tmp",
         [this, &elsewhere](const QString&) {
             for (const QFileInfo& file : QDir(m_cache.path() + "/Velqora")
                                              .entryInfoList({"socket-folder-*"}, QDir::Files)) {
                 QFile remembered(file.filePath());
                 ASSERT_TRUE(remembered.open(QIODevice::WriteOnly | QIODevice::Truncate));
                 remembered.write(elsewhere.path().toUtf8() + '\n');
             }
         }},
    };
    if (::geteuid() == 0)
        cases.append({"given to another user",
                      [](const QString& kept) { ASSERT_TRUE(GiveToOtherUser(kept)); }});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString kept = SingleInstance::SocketFolder();
        ASSERT_TRUE(kept.startsWith("/tmp/velqora-"));
        m_fallbacks.append(kept);
        c.spoil(kept);
        const QString made = SingleInstance::SocketFolder();
        EXPECT_NE(made, kept);
        EXPECT_NE(made, elsewhere.path());
        EXPECT_TRUE(made.startsWith("/tmp/velqora-"));
        EXPECT_EQ(ModeOf(made), mode_t(S_IFDIR | 0700));
        EXPECT_EQ(SingleInstance::SocketFolder(), made);
    }
}

TEST_F(Desktop, AnOverLongRuntimeFolderGivesAPrivateFolderThatTheNextStartFindsAgain) {
    const QString deep = m_runtime.path() + '/' + QString(100, 'd');
    ASSERT_TRUE(QDir().mkdir(deep));
    ASSERT_TRUE(Chmod(deep, 0700));
    SetRuntime(deep);

    QProcess* first = Start();
    LINVEX_TRY_VERIFY_WITH_TIMEOUT(Answers(), 15000);
    const QString folder = QFileInfo(Name()).path();
    EXPECT_TRUE(folder.startsWith("/tmp/velqora-")) << folder.toStdString();
    ExpectASecondStartHandsOverTo(first);

    // A start after the first one is gone uses the same folder.
    first->kill();
    ASSERT_TRUE(first->waitForFinished(10000));
    QProcess* next = Start();
    LINVEX_TRY_VERIFY_WITH_TIMEOUT(Answers(), 15000);
    EXPECT_EQ(QFileInfo(Name()).path(), folder);
    EXPECT_EQ(QDir(deep).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
              QStringList());
    ExpectASecondStartHandsOverTo(next);
}

TEST_F(Desktop, APlantedSocketInAFolderNotPrivateIsNeverSpokenTo) {
    for (const mode_t mode : {mode_t(0755), mode_t(0777)}) {
        SCOPED_TRACE(mode);
        QTemporaryDir open;
        SetRuntime(open.path());
        // A program of someone else's at the name an unchecked runtime folder would give.
        QLocalServer planted;
        const QString plantedName = open.path() + '/' + FileName();
        ASSERT_TRUE(planted.listen(plantedName));
        ASSERT_TRUE(Chmod(open.path(), mode));
        QSignalSpy spoken(&planted, &QLocalServer::newConnection);

        QProcess* first = Start();
        LINVEX_TRY_VERIFY_WITH_TIMEOUT(Answers(), 15000);
        EXPECT_TRUE(Name().startsWith("/tmp/velqora-"));
        ExpectASecondStartHandsOverTo(first);
        QTest::qWait(100);
        EXPECT_EQ(spoken.count(), 0);
        EXPECT_FALSE(planted.hasPendingConnections());
        EXPECT_TRUE(S_ISSOCK(ModeOf(plantedName)));
        first->kill();
        first->waitForFinished();
    }
}

TEST_F(Desktop, SomethingElseAtTheSocketsNameIsLeftAloneAndTheWindowListensBeside) {
    // A socket of the user's own elsewhere, for a link to point at.
    QTemporaryDir other;
    QLocalServer linked;
    ASSERT_TRUE(linked.listen(other.path() + "/s"));
    QSignalSpy spokenThroughLink(&linked, &QLocalServer::newConnection);
    std::vector<int> busy;
    std::unique_ptr<QLocalServer> planted;
    int spokenToPlanted = 0;
    struct Case {
        const char* what;
        std::function<bool(const QString& name)> plant;
        mode_t type;
    };
    QList<Case> cases = {
        {"a folder", [](const QString& name) { return QDir().mkdir(name); }, S_IFDIR},
        {"a file",
         [](const QString& name) {
             QFile file(name);
             return file.open(QIODevice::WriteOnly) && file.write("mine") == 4;
         },
         S_IFREG},
        {"a FIFO",
         [](const QString& name) {
             return ::mkfifo(QFile::encodeName(name).constData(), 0600) == 0;
         },
         S_IFIFO},
        {"a link to a live socket",
         [&other](const QString& name) { return QFile::link(other.path() + "/s", name); }, S_IFLNK},
        // Perhaps a live window's, too busy to take a connection: neither spoken to nor removed.
        {"a socket of the user's own whose queue is full",
         [&busy](const QString& name) { return ListenWithAFullQueue(name, busy); }, S_IFSOCK},
    };
    if (::geteuid() == 0)
        cases.append({"another user's live socket",
                      [&planted, &spokenToPlanted](const QString& name) {
                          planted = std::make_unique<QLocalServer>();
                          QObject::connect(planted.get(), &QLocalServer::newConnection,
                                           [&spokenToPlanted] { ++spokenToPlanted; });
                          return planted->listen(name) && GiveToOtherUser(name);
                      },
                      S_IFSOCK});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.plant(Name()));
        QProcess* first = Start();
        const QString beside = SingleInstance::ServerNames(InstanceKey(Catalogue())).value(1);
        LINVEX_TRY_VERIFY_WITH_TIMEOUT(AnswersAt(beside), 15000);
        ExpectASecondStartHandsOverTo(first);
        EXPECT_EQ(ModeOf(Name()) & S_IFMT, c.type);
        first->kill();
        first->waitForFinished();
        QFile::remove(Name());
        QDir().rmdir(Name());
    }
    QTest::qWait(100);
    EXPECT_EQ(spokenThroughLink.count(), 0);
    EXPECT_EQ(spokenToPlanted, 0);
    for (const int fd : busy) ::close(fd);
}

TEST_F(Desktop, AClientThatSendsTooMuchOrNothingIsCutOff) {
    QProcess* window = Start();
    LINVEX_TRY_VERIFY_WITH_TIMEOUT(Answers(), 15000);
    const qint64 pid = window->processId();

    // 100 bytes without a line's end: let go at once, well before the time limit.
    QLocalSocket talker;
    talker.connectToServer(Name());
    ASSERT_TRUE(talker.waitForConnected(2000));
    talker.write(QByteArray(100, 'x'));
    LINVEX_TRY_COMPARE_WITH_TIMEOUT(talker.state(), QLocalSocket::UnconnectedState, 2000);

    // A flood is cut off after a few socket buffers, and the window does not grow by it.
    QTest::qWait(500);
    const long before = ResidentKb(pid);
    QLocalSocket flood;
    qint64 written = 0;
    QObject::connect(&flood, &QLocalSocket::bytesWritten, [&written](qint64 n) { written += n; });
    flood.connectToServer(Name());
    ASSERT_TRUE(flood.waitForConnected(2000));
    flood.write(QByteArray(64 << 20, 'x'));
    LINVEX_TRY_COMPARE_WITH_TIMEOUT(flood.state(), QLocalSocket::UnconnectedState, 10000);
    EXPECT_LT(written, 8 << 20);
    EXPECT_LT(ResidentKb(pid) - before, 16 * 1024) << before;

    // Silence is let go after the time limit.
    QLocalSocket silent;
    silent.connectToServer(Name());
    ASSERT_TRUE(silent.waitForConnected(2000));
    LINVEX_TRY_COMPARE_WITH_TIMEOUT(silent.state(), QLocalSocket::UnconnectedState, 10000);

    // And the window still answers the next start.
    ExpectASecondStartHandsOverTo(window);
}

}  // namespace
