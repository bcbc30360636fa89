// One window per catalogue: the socket's name, a second start that brings the first
// forward, and a start after a killed one.
#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include "app/SingleInstance.h"
#include "shell/ProgramFolder.h"
#include "tests/support/Fixtures.h"
#include "tests/support/Wait.h"

namespace {

// A program folder with a copy of the delivered catalogue, and a runtime folder.
class Desktop : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir(m_home.path()).mkpath("Database"));
        ASSERT_TRUE(QFile::copy(LINVEX_BIN_DIR "/Database/LinvexDB.mdb", Catalogue()));
        m_savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toUtf8());
    }
    void TearDown() override {
        for (QProcess* program : m_programs) {
            program->kill();
            program->waitForFinished();
            delete program;
        }
        qputenv("XDG_RUNTIME_DIR", m_savedRuntime);
    }
    QString Catalogue() const { return m_home.path() + "/Database/LinvexDB.mdb"; }
    QString Name() const { return SingleInstance::ServerName(InstanceKey(Catalogue())); }

    QProcess* Start() {
        auto* program = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LINVEX_HOME", m_home.path());
        env.insert("XDG_RUNTIME_DIR", m_runtime.path());
        env.insert("XDG_CONFIG_HOME", m_config.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        program->setProcessEnvironment(env);
        program->start(QStringLiteral(LINVEX_BIN_DIR "/linvex"), {});
        m_programs.append(program);
        EXPECT_TRUE(program->waitForStarted(10000));
        return program;
    }
    // True once a program answers on the catalogue's socket.
    bool Answers() const {
        QLocalSocket socket;
        socket.connectToServer(Name());
        return socket.waitForConnected(500);
    }

    QTemporaryDir m_home, m_runtime, m_config;
    QByteArray m_savedRuntime;
    QList<QProcess*> m_programs;
};

TEST_F(Desktop, TheSocketIsNamedFromTheCanonicalCatalogueAndFitsASocketAddress) {
    const QString name = Name();
    EXPECT_TRUE(name.startsWith(m_runtime.path() + "/velqora-")) << name.toStdString();
    // The same file under another name is the same catalogue; another file is not.
    ASSERT_TRUE(QFile::link(m_home.path(), m_config.path() + "/link"));
    EXPECT_EQ(
        SingleInstance::ServerName(InstanceKey(m_config.path() + "/link/Database/LinvexDB.mdb")),
        name);
    EXPECT_NE(SingleInstance::ServerName(InstanceKey(m_config.path() + "/other.mdb")), name);

    // A runtime folder too deep for a socket address: the name goes where Qt puts bare names.
    const QString deep = m_runtime.path() + '/' + QString(100, 'd');
    ASSERT_TRUE(QDir().mkpath(deep));
    ASSERT_TRUE(
        QFile::setPermissions(deep, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    qputenv("XDG_RUNTIME_DIR", deep.toUtf8());
    EXPECT_FALSE(Name().contains('/'));
    EXPECT_LE(QFile::encodeName(QDir::temp().filePath(Name())).size(), 107);
}

TEST_F(Desktop, ASecondStartBringsTheFirstWindowForwardAndEnds) {
    SingleInstance first(InstanceKey(Catalogue()));
    ASSERT_FALSE(first.HandOverOrListen());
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
    ASSERT_TRUE(QFile::exists(Name()));  // the socket it left

    QProcess* next = Start();
    LINVEX_TRY_VERIFY_WITH_TIMEOUT(Answers(), 15000);
    EXPECT_EQ(next->state(), QProcess::Running) << next->readAllStandardError().toStdString();
    // And it is the window a further start hands over to.
    SingleInstance third(InstanceKey(Catalogue()));
    EXPECT_TRUE(third.HandOverOrListen());
    EXPECT_EQ(next->state(), QProcess::Running);
}

}  // namespace
