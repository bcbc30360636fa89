#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Starts the web browser on an address: the browser command from the settings, else
// xdg-open, detached, with the address as its one argument (never through a shell).
// An address without a scheme gets "http://" for the launch only. Returns false when no
// browser could be started.
bool LaunchBrowser(const QString& address);

// The address as it is handed to the browser.
QString LaunchAddress(const QString& address);

// Whether the launcher hands the address to a browser as a web address: once it has its
// scheme, http, https or ftp with a host.
bool IsOpenableAddress(const QString& address);

// Tests replace the process start: program and arguments as they would be started.
using LaunchHandler = std::function<bool(const QString& program, const QStringList& arguments)>;
void SetLaunchHandler(LaunchHandler handler);
