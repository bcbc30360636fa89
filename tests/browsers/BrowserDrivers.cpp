/*
 * Drives headless Firefox and Chromium so that tests work on profiles the browsers themselves have
 * written. Firefox is steered through Marionette over a local socket: a session has to be started
 * before a script can run, and quit before its profile is complete on disk. Chromium gets a
 * temporary extension that runs the script and reports to a loopback server; the profile is then
 * polled until the added visits and links have arrived, and only then is the browser ended. Both
 * run with a home folder given by the caller or made for the run, and with settings that keep them
 * off the network.
 */
#include "tests/browsers/BrowserDrivers.h"

#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTcpServer>
#include <QThread>
#include <QUrlQuery>
#include <cerrno>

namespace {

constexpr int kStartTimeoutMs = 60000;
// Firefox is given this limit for scripts, while Send waits 10 s longer, so the browser's own
// timeout error arrives before the wait for it is given up.
constexpr int kScriptTimeoutMs = 60000;

void WriteFile(const QString& path, const QByteArray& bytes) {
    // QFile does not create folders, so the path to the file is made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
}

}  // namespace

// The browser's own HOME and caches: nothing of a test run lands in the user's folders.
QProcessEnvironment BrowserEnvironment(const QString& home) {
    // Starts from the environment of the test run, so that PATH and the like still lead to the
    // browser.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home);
    environment.insert("XDG_CONFIG_HOME", home + "/.config");
    environment.insert("XDG_CACHE_HOME", home + "/.cache");
    environment.insert("XDG_DATA_HOME", home + "/.local/share");
    environment.insert("MOZ_CRASHREPORTER_DISABLE", "1");
    // Without a display to connect to, the browser cannot put a window on the user's desktop.
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    return environment;
}

bool CreateFirefoxProfile(const QString& home, const QString& name, const QString& folder) {
    QProcess create;
    create.setProcessEnvironment(BrowserEnvironment(home));
    // Name and folder form a single argument with a space between them, which is how
    // -CreateProfile expects them.
    create.start("firefox-esr", {"--headless", "-CreateProfile", name + ' ' + folder});
    // True means that the process ended within 60 s; its exit code is not looked at.
    return create.waitForFinished(60000);
}

int FreeLocalPort() {
    QTcpServer server;
    // Port 0 lets the system pick a free one. The server closes on return, so the port is free but
    // not reserved, and the caller should use it soon. 0 means that none was found.
    if (!server.listen(QHostAddress::LocalHost, 0)) return 0;
    return server.serverPort();
}

QByteArray QuietFirefoxPrefs(int marionettePort) {
    // For port 2828 the first line reads user_pref("marionette.port", 2828);
    QByteArray prefs =
        QByteArray("user_pref(\"marionette.port\", ") + QByteArray::number(marionettePort) + ");\n";
    // Every connection goes to a proxy that is not there, so nothing leaves the machine.
    prefs += R"(user_pref("network.proxy.type", 1);
user_pref("network.proxy.http", "127.0.0.1");
user_pref("network.proxy.http_port", 9);
user_pref("network.proxy.ssl", "127.0.0.1");
user_pref("network.proxy.ssl_port", 9);
user_pref("network.proxy.no_proxies_on", "");
user_pref("app.update.enabled", false);
user_pref("app.update.auto", false);
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("browser.startup.page", 0);
user_pref("browser.safebrowsing.malware.enabled", false);
user_pref("browser.safebrowsing.phishing.enabled", false);
user_pref("browser.safebrowsing.downloads.enabled", false);
user_pref("browser.search.update", false);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("datareporting.healthreport.uploadEnabled", false);
user_pref("toolkit.telemetry.enabled", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("extensions.update.enabled", false);
user_pref("network.captive-portal-service.enabled", false);
user_pref("network.connectivity-service.enabled", false);
)";
    return prefs;
}

// Run puts this text before each script, so a script can use roots, folder, bookmark, separator
// and visit directly. The first three functions return the new item's guid, which can serve as the
// parent of the next. visit dates its entries back by a minute each: a count of 3 gives visits
// one, two and three minutes ago, all distinct and none in the future.
const char* const kPlacesHelpers = R"JS(
const { PlacesUtils } = ChromeUtils.importESModule("resource://gre/modules/PlacesUtils.sys.mjs");
const roots = {
  menu: PlacesUtils.bookmarks.menuGuid, toolbar: PlacesUtils.bookmarks.toolbarGuid,
  unfiled: PlacesUtils.bookmarks.unfiledGuid, mobile: PlacesUtils.bookmarks.mobileGuid,
};
async function folder(parentGuid, title) {
  return (await PlacesUtils.bookmarks.insert(
    {parentGuid, title, type: PlacesUtils.bookmarks.TYPE_FOLDER})).guid;
}
async function bookmark(parentGuid, title, url) {
  return (await PlacesUtils.bookmarks.insert({parentGuid, title, url})).guid;
}
async function separator(parentGuid) {
  return (await PlacesUtils.bookmarks.insert(
    {parentGuid, type: PlacesUtils.bookmarks.TYPE_SEPARATOR})).guid;
}
async function visit(url, count) {
  if (count <= 0) return;
  const now = Date.now();
  const visits = [];
  for (let i = 0; i < count; i++)
    visits.push({date: new Date(now - (i + 1) * 60000),
                 transition: PlacesUtils.history.TRANSITIONS.LINK});
  await PlacesUtils.history.insert({url, visits});
}
)JS";

// Only keeps the two paths; no process exists and no folder is made until Start.
FirefoxSession::FirefoxSession(const QString& profileFolder, const QString& home)
    : m_profile(profileFolder), m_home(home) {}

// A last resort for sessions that ended early, for example when a script failed: the browser is
// killed so that it does not outlive the test, with no chance to save its profile.
FirefoxSession::~FirefoxSession() {
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
}

bool FirefoxSession::Start(QString& error) {
    // Chosen before the launch because the port has to be in user.js, which Firefox reads while
    // starting.
    m_port = FreeLocalPort();
    QDir().mkpath(m_profile);
    QDir().mkpath(m_home);
    QFile prefs(QDir(m_profile).filePath("user.js"));
    // Appending keeps preferences that a caller put there earlier. On a second start with the same
    // profile the later marionette.port line wins, so the new port counts.
    if (!prefs.open(QIODevice::WriteOnly | QIODevice::Append)) {
        error = "cannot write user.js";
        return false;
    }
    prefs.write(QuietFirefoxPrefs(m_port));
    prefs.close();

    m_process.setProcessEnvironment(BrowserEnvironment(m_home));
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Output goes to the null device, not to a pipe that would have to be emptied while the test
    // waits; errors still reach the test's own output.
    m_process.setStandardOutputFile(QProcess::nullDevice());
    // System access has to be allowed for the switch to the chrome context at the end of this
    // method.
    m_process.start("firefox-esr", {"--headless", "--marionette", "-remote-allow-system-access",
                                    "--no-remote", "--profile", m_profile});
    if (!m_process.waitForStarted(kStartTimeoutMs)) {
        error = "firefox-esr did not start: " + m_process.errorString();
        return false;
    }
    const QDeadlineTimer deadline(kStartTimeoutMs);
    // The port opens some time after the process has started, so refused connections are expected
    // and retried until the deadline. If the browser has ended meanwhile, the loop gives up at
    // once and does not wait out the minute.
    while (!deadline.hasExpired()) {
        m_socket.connectToHost(QHostAddress::LocalHost, m_port);
        if (m_socket.waitForConnected(1000)) break;
        // Resets the socket, as a new attempt needs it unconnected.
        m_socket.abort();
        if (m_process.state() == QProcess::NotRunning) {
            error = "firefox-esr ended before its Marionette port opened";
            return false;
        }
        QThread::msleep(200);
    }
    QByteArray hello;
    // The loop also ends when time runs out, hence the check of the state. Marionette speaks first
    // after a connection; its greeting shows that the server is ready for commands.
    if (m_socket.state() != QAbstractSocket::ConnectedState || !ReadMessage(hello, 30000)) {
        error = "no Marionette greeting from firefox-esr";
        return false;
    }
    QJsonValue result;
    if (!Send("WebDriver:NewSession",
              QJsonObject{{"capabilities", QJsonObject{}},
                          {"timeouts", QJsonObject{{"script", kScriptTimeoutMs}}}},
              result, error))
        return false;
    // Scripts need the chrome context because the helpers import PlacesUtils through ChromeUtils,
    // which web pages do not have.
    return Send("Marionette:SetContext", QJsonObject{{"value", "chrome"}}, result, error);
}

// Takes one message, framed as its length in bytes, a colon and JSON. For "13:[1,3,null,{}]" the
// colon is at 2, so 2 + 1 + 13 = 16 bytes have to be there. Whatever follows stays in m_buffer for
// the next call, since one read may bring half a message or several.
bool FirefoxSession::ReadMessage(QByteArray& message, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        const qsizetype colon = m_buffer.indexOf(':');
        if (colon > 0) {
            const qsizetype length = m_buffer.left(colon).toLongLong();
            if (m_buffer.size() >= colon + 1 + length) {
                message = m_buffer.mid(colon + 1, length);
                m_buffer.remove(0, colon + 1 + length);
                return true;
            }
        }
        // The deadline covers the whole message, so data trickling in does not extend it.
        if (deadline.hasExpired() || !m_socket.waitForReadyRead(int(deadline.remainingTime())))
            return false;
        m_buffer += m_socket.readAll();
    }
}

// Sends [0, id, command, parameters] and waits for the reply with the same id, whose third element
// is an error or null and whose fourth is the result. On failure error is set and result is left
// as it was.
bool FirefoxSession::Send(const QString& command, const QJsonValue& parameters, QJsonValue& result,
                          QString& error) {
    const int id = ++m_messageId;
    const QByteArray body =
        QJsonDocument(QJsonArray{0, id, command, parameters}).toJson(QJsonDocument::Compact);
    // The length is that of the UTF-8 bytes, not of characters; a Chinese title in a script makes
    // the two differ.
    m_socket.write(QByteArray::number(body.size()) + ':' + body);
    m_socket.flush();
    QByteArray message;
    while (ReadMessage(message, kScriptTimeoutMs + 10000)) {
        const QJsonArray reply = QJsonDocument::fromJson(message).array();
        // Passes over other messages, such as a late answer to a command that was given up
        // earlier.
        if (reply.size() != 4 || reply.at(1).toInt() != id) continue;
        if (!reply.at(2).isNull()) {
            error = command + ": " + reply.at(2).toObject().value("message").toString();
            return false;
        }
        // A reply without "value" gives an undefined QJsonValue and still counts as success.
        result = reply.at(3).toObject().value("value");
        return true;
    }
    error = command + ": no answer from firefox-esr";
    return false;
}

// The script runs inside an async function and has to call resolve itself; otherwise the command
// ends with the script timeout. An exception it throws comes back as text beginning with "ERROR ".
QJsonValue FirefoxSession::Run(const QString& script, QString& error) {
    // ExecuteAsyncScript passes its callback as the last argument. Both texts go into one arg
    // call, which fills them in together, so a "%2" within the helpers or the script would stay as
    // it is.
    const QString wrapped = QStringLiteral(
                                "const resolve = arguments[arguments.length - 1];\n%1\n"
                                "(async () => {\n%2\n})().catch(e => resolve('ERROR ' + e));")
                                .arg(QString::fromUtf8(kPlacesHelpers), script);
    QJsonValue result;
    if (!Send("WebDriver:ExecuteAsyncScript",
              QJsonObject{{"script", wrapped}, {"args", QJsonArray{}}}, result, error))
        return QJsonValue();
    // The text is returned as well, so callers have to look at error and not just at the value.
    if (result.toString().startsWith("ERROR ")) error = result.toString();
    return result;
}

QStringList HeadlessChromiumArguments(const QString& userDataFolder) {
    QStringList arguments = {"--headless",
                             "--disable-gpu",
                             "--no-first-run",
                             "--disable-background-networking",
                             "--disable-component-update",
                             "--disable-sync",
                             "--disable-default-apps",
                             "--no-default-browser-check",
                             "--password-store=basic",
                             "--host-resolver-rules=MAP * ~NOTFOUND , EXCLUDE 127.0.0.1",
                             "--user-data-dir=" + userDataFolder};
#ifdef __linux__
    // Chromium refuses to start as root with its sandbox on, which is the usual case in a
    // container.
    if (geteuid() == 0) arguments.prepend("--no-sandbox");
#endif
    return arguments;
}

constexpr char kGroupProperty[] = "linvexProcessGroup";

void StartInOwnGroup(QProcess& browser, const QString& program, const QStringList& arguments) {
    // Runs in the child between fork and exec. The browser becomes the leader of a new process
    // group, so the group's number equals its process ID, and the helpers it starts belong to the
    // group too.
    browser.setChildProcessModifier([] { setpgid(0, 0); });
    browser.start(program, arguments);
    // Kept beside the process: once the browser has ended, QProcess forgets its number.
    browser.setProperty(kGroupProperty, browser.processId());
}

void EndBrowser(QProcess& browser) {
    // 0 if the browser was not started through StartInOwnGroup or did not start at all.
    const pid_t group = pid_t(browser.property(kGroupProperty).toLongLong());
    // Asks first, so that Chromium can write its profile and shut down; it is killed only after 15
    // s.
    browser.terminate();
    if (!browser.waitForFinished(15000)) {
        browser.kill();
        browser.waitForFinished(5000);
    }
    // Needed because kill with 0 as the target signals the caller's own group, which would hit the
    // test run itself.
    if (group <= 0) return;
    // The rest of the group (renderers, utilities, crash handler) end after the browser; the
    // first that outlives 15 s is killed.
    QDeadlineTimer deadline(15000);
    // Signal 0 delivers nothing and just asks whether the group has members. ESRCH means that none
    // is left; another error, such as a lack of permission, still means that the group exists.
    while (kill(-group, 0) == 0 || errno != ESRCH) {
        if (deadline.hasExpired()) {
            kill(-group, SIGKILL);
            // Gives the killed processes time to disappear before the signal is sent again.
            deadline = QDeadlineTimer(5000);
        }
        QThread::msleep(20);
    }
}

// The script has to finish with resolve('ok'); any other value counts as failure. error should be
// empty on entry, because a text already in it is taken for the reason and kept.
bool RunToOk(FirefoxSession& firefox, const QString& script, QString& error) {
    const QJsonValue value = firefox.Run(script, error);
    if (value.toString() == QLatin1String("ok")) return true;
    // The value is wrapped in an array because a JSON document here needs an array or object at
    // the top, while a script may resolve with a bare string or number.
    if (error.isEmpty())
        error = QStringLiteral("the script resolved with ") +
                QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact));
    return false;
}

bool BuildFirefoxProfile(const QString& profileFolder, const QString& home, const QString& script,
                         QString& error) {
    FirefoxSession firefox(profileFolder, home);
    // On failure the session's destructor ends the browser, so no extra cleanup is needed on this
    // path.
    if (!firefox.Start(error) || !RunToOk(firefox, script, error)) return false;
    // True only once the browser has ended by itself, so the caller can read or copy the profile
    // with no process still writing to it.
    if (firefox.Quit()) return true;
    error = QStringLiteral("Firefox did not quit");
    return false;
}

QJsonValue FirefoxSession::Command(const QString& command, const QJsonValue& parameters,
                                   QString& error) {
    QJsonValue result;
    // A failure gives a null value; since a command may also answer null, error is what tells them
    // apart.
    return Send(command, parameters, result, error) ? result : QJsonValue();
}

bool FirefoxSession::Quit() {
    // Nothing to end: the session was not started or the browser is already gone.
    if (m_process.state() == QProcess::NotRunning) return true;
    QJsonValue result;
    QString error;
    // The outcome is ignored because the connection may close before an answer comes; what counts
    // is that the process ends.
    Send("Marionette:Quit", QJsonObject{{"flags", QJsonArray{"eForceQuit"}}}, result, error);
    m_socket.abort();
    if (m_process.waitForFinished(60000)) return true;
    m_process.kill();
    m_process.waitForFinished(10000);
    // The browser had to be killed, so its profile may lack the latest changes.
    return false;
}

namespace {

// What a Chromium profile holds so far: the visits in History and the links in Bookmarks.
void ChromiumTotals(const QString& profile, qint64& visits, qint64& links) {
    // The totals stay 0 for a profile or file that does not exist yet, as on a first run.
    visits = 0;
    links = 0;
    QFile bookmarks(QDir(profile).filePath("Bookmarks"));
    if (bookmarks.open(QIODevice::ReadOnly)) {
        // Each link in the Bookmarks JSON has "type": "url", while folders have another type, so
        // counting matches counts links without parsing the tree.
        static const QRegularExpression url(R"re("type"\s*:\s*"url")re");
        links = QString::fromUtf8(bookmarks.readAll()).count(url);
    }
    // The running browser keeps History locked, so a copy is read instead.
    QTemporaryDir copyFolder;
    const QString history = QDir(profile).filePath("History");
    if (!QFileInfo::exists(history)) return;
    const QString copy = copyFolder.filePath("History");
    // The journal gets the name that belongs to the copy. If the copy caught a half-written
    // transaction, SQLite can roll it back from there, which is why the database is opened for
    // writing below.
    if (QFileInfo::exists(history + "-journal"))
        QFile::copy(history + "-journal", copy + "-journal");
    if (!QFile::copy(history, copy)) return;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(copy.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        // TOTAL gives 0 for an empty table, where SUM would give NULL. If the statement cannot be
        // prepared, for instance on an incomplete copy, visits stays 0 and the next poll tries
        // again.
        if (sqlite3_prepare_v2(db, "SELECT TOTAL(visit_count) FROM urls", -1, &statement,
                               nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            visits = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
    }
    // Called even when opening failed, as SQLite usually hands out a handle then too.
    sqlite3_close_v2(db);
}

// The counters tell RunChromium what to wait for on disk. Folders are not counted, because
// ChromiumTotals sees only links and visits. The roots are the fixed IDs of Chromium's top
// folders.
const char* const kChromiumHelpers = R"JS(
const roots = {bar: "1", other: "2", mobile: "3"};
let addedVisits = 0, addedLinks = 0;
async function folder(parentId, title) {
  return (await chrome.bookmarks.create({parentId, title})).id;
}
async function bookmark(parentId, title, url) {
  addedLinks++;
  return (await chrome.bookmarks.create({parentId, title, url})).id;
}
async function visit(url, count) {
  for (let i = 0; i < count; i++) await chrome.history.addUrl({url});
  addedVisits += count;
}
)JS";

}  // namespace

bool RunChromium(const QString& userDataFolder, const QString& script, QString& error,
                 const QString& profileDirectory) {
    // Declared before the process object, so it is destroyed after it and the home and extension
    // folders outlast the browser.
    QTemporaryDir work;
    const QString home = work.filePath("home");
    const QString extension = work.filePath("extension");
    QTcpServer server;
    // Listens before the extension is written, as the port is part of the address in bg.js.
    if (!server.listen(QHostAddress::LocalHost, 0)) {
        error = "no loopback port for the extension's report";
        return false;
    }
    const QString report = QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort());
    WriteFile(extension + "/manifest.json", R"({"manifest_version": 3, "name": "fixture",
 "version": "1.0", "permissions": ["bookmarks", "history"],
 "host_permissions": ["http://127.0.0.1/*"], "background": {"service_worker": "bg.js"}})");
    // Script and address are filled in by one arg call, so "%2" in a script is not replaced. An
    // exception in the script leads to the fail address with its text percent-encoded.
    WriteFile(extension + "/bg.js",
              (QString::fromUtf8(kChromiumHelpers) +
               QStringLiteral("(async () => {\n%1\n})().then(\n"
                              "  () => fetch('%2done?visits=' + addedVisits + '&links=' + "
                              "addedLinks),\n"
                              "  e => fetch('%2fail?error=' + encodeURIComponent(String(e))));\n")
                   .arg(script, report))
                  .toUtf8());

    const QString profile =
        QDir(userDataFolder).filePath(profileDirectory.isEmpty() ? "Default" : profileDirectory);
    qint64 visitsBefore = 0, linksBefore = 0;
    // The totals from before the start let the same profile be extended in several runs: with 5
    // visits there and 3 added by the script, the wait below is for 8.
    ChromiumTotals(profile, visitsBefore, linksBefore);

    QProcess chromium;
    chromium.setProcessEnvironment(BrowserEnvironment(home));
    chromium.setStandardOutputFile(QProcess::nullDevice());
    chromium.setStandardErrorFile(QProcess::nullDevice());
    // Names resolve to nothing: nothing but the report to loopback leaves the browser.
    QStringList arguments = HeadlessChromiumArguments(userDataFolder);
    arguments << "--load-extension=" + extension;
    // Without it the browser would open the profile used last.
    arguments << "--profile-directory=" + QDir(profile).dirName();
    arguments << "about:blank";
    StartInOwnGroup(chromium, "chromium", arguments);
    // Once the browser has started, each way out calls this, so no process of the group is left to
    // write to the profile.
    auto stop = [&] { EndBrowser(chromium); };
    if (!chromium.waitForStarted(kStartTimeoutMs)) {
        error = "chromium did not start: " + chromium.errorString();
        return false;
    }

    // The extension's report: GET /done?visits=N&links=M or /fail?error=...
    QString request;
    QDeadlineTimer deadline(kStartTimeoutMs);
    // Waits for the report, but stops early if the browser ends, since no report can come then.
    while (request.isEmpty() && !deadline.hasExpired() &&
           chromium.state() != QProcess::NotRunning) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        server.waitForNewConnection(100);
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            socket->waitForReadyRead(5000);
            const QByteArray line = socket->readLine();
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            socket->waitForBytesWritten(1000);
            socket->close();
            delete socket;
            // The second word of "GET /done?visits=3&links=2 HTTP/1.1" is the part that counts. A
            // request with another method is answered too but does not end the wait.
            if (line.startsWith("GET ")) request = QString::fromUtf8(line.split(' ').value(1));
        }
    }
    // An empty request means that time ran out or the browser ended; anything else not starting
    // with /done is taken as the script's error.
    if (!request.startsWith("/done")) {
        stop();
        error = request.isEmpty()
                    ? QString("no report from the extension")
                    : "extension failed: " + QUrl::fromPercentEncoding(request.toUtf8());
        return false;
    }
    const QUrlQuery query(QUrl(request).query());
    const qint64 visitsWanted = visitsBefore + query.queryItemValue("visits").toLongLong();
    const qint64 linksWanted = linksBefore + query.queryItemValue("links").toLongLong();

    // The browser commits its history every few seconds and writes Bookmarks shortly after a
    // change; it is ended only once both are on disk.
    deadline = QDeadlineTimer(45000);
    qint64 visits = 0, links = 0;
    for (;;) {
        ChromiumTotals(profile, visits, links);
        // At least as many, not exactly: entries that the browser adds by itself must not keep the
        // loop waiting until the deadline.
        if (visits >= visitsWanted && links >= linksWanted) break;
        if (deadline.hasExpired()) {
            stop();
            error = QStringLiteral("chromium wrote %1 of %2 visits and %3 of %4 links")
                        .arg(visits)
                        .arg(visitsWanted)
                        .arg(links)
                        .arg(linksWanted);
            return false;
        }
        QThread::msleep(500);
    }
    stop();
    return true;
}

// Copies a profile folder with its hidden files and empty folders. It stops with false at the
// first file that cannot be copied and leaves what is already there.
bool CopyFolder(const QString& from, const QString& to) {
    const QDir base(from);
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        const QString target = QDir(to).filePath(base.relativeFilePath(path));
        // Tested before isDir, which follows links and would take a link to a folder for a folder.
        if (info.isSymLink()) continue;  // the browser's lock links
        if (info.isDir()) {
            QDir().mkpath(target);
        } else if (!QFile::copy(path, target)) {
            return false;
        }
    }
    return true;
}
