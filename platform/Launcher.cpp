#include "platform/Launcher.h"

#include <QProcess>
#include <QRegularExpression>
#include <QUrl>

#include "store/Settings.h"
#include "text/WebAddress.h"

static LaunchHandler& Handler() {
    static LaunchHandler handler;
    return handler;
}

void SetLaunchHandler(LaunchHandler handler) { Handler() = std::move(handler); }

QString LaunchAddress(const QString& address) { return WebAddress::WithScheme(address); }

bool IsOpenableAddress(const QString& address) {
    const QUrl url(LaunchAddress(address), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
           scheme == QLatin1String("ftp");
}

bool LaunchBrowser(const QString& address) {
    QStringList command =
        QProcess::splitCommand(settings::Open().value(settings::kBrowserKey).toString());
    if (command.isEmpty()) command = QStringList{QStringLiteral("xdg-open")};
    const QString program = command.takeFirst();
    command.append(LaunchAddress(address));
    if (Handler()) return Handler()(program, command);
    return QProcess::startDetached(program, command);
}
