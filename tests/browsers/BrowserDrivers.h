#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTcpSocket>
#include <QTemporaryDir>

// Real browsers making real profiles for the tests: Firefox driven over Marionette, Chromium
// through an extension of the test's own. Both run headless, on loopback only; every run
// keeps its browser's home, caches and ports to itself so that tests can run side by side.

// The environment a browser runs in: its own HOME, configuration and caches under home,
// no display.
QProcessEnvironment BrowserEnvironment(const QString& home);

// Has Firefox make a profile of this name in folder and list it in home's profiles.ini;
// true once Firefox has ended.
bool CreateFirefoxProfile(const QString& home, const QString& name, const QString& folder);

// A port on 127.0.0.1 that nothing listens on just now.
int FreeLocalPort();

// Preferences that keep a test Firefox quiet and on this machine.
QByteArray QuietFirefoxPrefs(int marionettePort);

// A running headless Firefox on one profile folder. Scripts run in the chrome context with
// PlacesUtils at hand and the helpers of kPlacesHelpers; a script ends by calling
// resolve(value).
class FirefoxSession {
public:
    // home: the HOME the browser runs under (its caches, its profile list).
    FirefoxSession(const QString& profileFolder, const QString& home);
    ~FirefoxSession();
    FirefoxSession(const FirefoxSession&) = delete;
    FirefoxSession& operator=(const FirefoxSession&) = delete;

    // Starts the browser and opens the Marionette session; false with the reason.
    bool Start(QString& error);
    // Runs an asynchronous script; the value it resolves with, or an error text in error.
    QJsonValue Run(const QString& script, QString& error);
    // Sends one Marionette command (Marionette:SetContext, WebDriver:Navigate, ...); the value
    // of its answer, or an error text in error.
    QJsonValue Command(const QString& command, const QJsonValue& parameters, QString& error);
    // Quits the browser the way a user does, so that it writes everything out.
    bool Quit();

private:
    bool Send(const QString& command, const QJsonValue& parameters, QJsonValue& result,
              QString& error);
    bool ReadMessage(QByteArray& message, int timeoutMs);

    QString m_profile;
    QString m_home;
    int m_port = 0;
    int m_messageId = 0;
    QProcess m_process;
    QTcpSocket m_socket;
    QByteArray m_buffer;
};

// Runs a script in the session; true once it resolved with "ok", else the reason in error.
bool RunToOk(FirefoxSession& firefox, const QString& script, QString& error);

// Builds a profile in a headless Firefox: starts it on the profile folder under home, runs
// the script (which resolves with "ok") and quits it, so that everything is on disk.
bool BuildFirefoxProfile(const QString& profileFolder, const QString& home, const QString& script,
                         QString& error);

// JavaScript helpers for Firefox scripts:
//   folder(parentGuid, title) -> guid      bookmark(parentGuid, title, url) -> guid
//   separator(parentGuid)                   visit(url, count)  (count visits in the past)
//   roots.menu / roots.toolbar / roots.unfiled / roots.mobile
extern const char* const kPlacesHelpers;

// The arguments that keep a headless Chromium to this machine and to itself: its own user-data
// folder, no first-run pages, background traffic or default apps, every name but 127.0.0.1
// resolving to nothing (and no sandbox when run as root). The page or pages to open follow.
QStringList HeadlessChromiumArguments(const QString& userDataFolder);

// Starts the browser at the head of a process group of its own, so that EndBrowser can wait
// for every process it started (a helper still writing into the profile) and not only for
// the first.
void StartInOwnGroup(QProcess& browser, const QString& program, const QStringList& arguments);

// Ends a browser the test started: asked first, killed when it does not end; when it was
// started in a group of its own, returns only once every process of the group has ended.
void EndBrowser(QProcess& browser);

// Writes bookmarks and visits into a Chromium user-data folder by running the script in a
// service worker of an unpacked extension (bookmarks and history permissions) with these
// helpers, then waits until the browser has committed them to disk and ends it:
//   await folder(parentId, title) -> id     await bookmark(parentId, title, url) -> id
//   await visit(url, count)
//   roots.bar ("1"), roots.other ("2"), roots.mobile ("3")
// profileDirectory picks the profile inside the user-data folder ("Default" when empty).
bool RunChromium(const QString& userDataFolder, const QString& script, QString& error,
                 const QString& profileDirectory = QString());

// Copies a folder and everything below it.
bool CopyFolder(const QString& from, const QString& to);
