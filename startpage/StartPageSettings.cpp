/*
 * Keeps the start page's port, its on/off switch and its secret token in the program's settings
 * file, and manages the desktop entry that starts the server at login. The settings are opened
 * afresh at each access, so no state is held here, and what is stored is synced at once.
 */
#include "startpage/StartPageSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSettings>

#include "model/Settings.h"
#include "res/Strings.h"
#include "store/AdoDatabase.h"
#include "store/ProgramStore.h"

namespace startpage {

namespace {

void MakePrivate(const QString& path) {
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool IsToken(const QString& text) {
    if (text.size() != 32) return false;
    for (const QChar c : text)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'))) return false;
    return true;
}

// A value written into the Exec line of a desktop entry: quoted, with the characters that
// the entry's quoting rules reserve escaped.
QString ExecArgument(const QString& path) {
    QString quoted;
    for (const QChar c : path) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += QLatin1String("\\\\");
        quoted += c;
    }
    // A single percent sign starts a field code in an Exec line, so "50%" must be written as
    // "50%%".
    quoted.replace(QLatin1String("%"), QLatin1String("%%"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

}  // namespace

// A missing, unreadable or out-of-range value gives the default: text reads as 0, and 70000 is
// above 65535.
quint16 Port() {
    const int port = settings::Open().value(QString::fromUtf8(kPortKey), kDefaultPort).toInt();
    return port > 0 && port <= 65535 ? quint16(port) : kDefaultPort;
}

void SetPort(quint16 port) {
    QSettings s = settings::Open();
    s.setValue(QString::fromUtf8(kPortKey), int(port));
    s.sync();
}

bool Enabled() { return settings::Open().value(QString::fromUtf8(kEnabledKey), false).toBool(); }

void SetEnabled(bool enabled) {
    QSettings s = settings::Open();
    s.setValue(QString::fromUtf8(kEnabledKey), enabled);
    s.sync();
}

QString Token() {
    QSettings s = settings::Open();
    const QString kept = s.value(QString::fromUtf8(kTokenKey)).toString();
    // A stored value that is not exactly 32 lower-case hex digits is replaced by a new token,
    // which changes the page's address.
    if (IsToken(kept)) return kept;
    quint32 bits[4];
    QRandomGenerator::system()->fillRange(bits);
    QString token;
    // Padding to eight digits keeps the length at 4 x 8 = 32, which IsToken demands: the word
    // 0xabc becomes "00000abc".
    for (const quint32 word : bits)
        token += QStringLiteral("%1").arg(word, 8, 16, QLatin1Char('0'));
    s.setValue(QString::fromUtf8(kTokenKey), token);
    s.sync();
    MakePrivate(s.fileName());
    return token;
}

QString PageAddress(quint16 port, const QString& token) {
    return QStringLiteral("http://127.0.0.1:%1/%2/").arg(port).arg(token);
}

// The canonical path resolves symbolic links, so one file opened by two routes has one name and
// Probe recognises its server.
QString CatalogueName(const CAdoDatabase& store) {
    if (!store.DatabasePath().isEmpty()) return QFileInfo(store.DatabasePath()).canonicalFilePath();
    QString server, database;
    ProgramServer(&server, &database);
    return QStringLiteral("postgresql://%1/%2").arg(server, database);
}

QString AutostartPath() {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/autostart/example.velqora.Velqora-startpage.desktop");
}

bool AutostartInstalled() { return QFileInfo::exists(AutostartPath()); }

// Switching off succeeds when there is no entry. QSaveFile leaves an old entry untouched until
// commit, which also fails if an earlier write did, so the result of write needs no check of its
// own.
bool SetAutostart(bool on, const QString& programPath) {
    const QString path = AutostartPath();
    if (!on) return !QFileInfo::exists(path) || QFile::remove(path);
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // Both values go into one arg call, so a percent sign in the program's path is not taken for a
    // placeholder by a second one.
    const QString entry =
        QStringLiteral(
            "[Desktop Entry]\n"
            "Type=Application\n"
            "Name=%2\n"
            "Exec=%1 --serve\n"
            "NoDisplay=true\n"
            "Terminal=false\n"
            "X-GNOME-Autostart-enabled=true\n")
            .arg(ExecArgument(programPath), LoadResString(IDS_START_PAGE_AUTOSTART_NAME));
    file.write(entry.toUtf8());
    if (!file.commit()) return false;
    MakePrivate(path);
    return true;
}

}  // namespace startpage
