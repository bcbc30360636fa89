#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Starts the web browser on an address: the browser command from the settings, else
// xdg-open, detached, with the address as its one argument (never through a shell).
// An address without a scheme gets "http://" for the launch only (WebAddress::WithScheme);
// which addresses are opened at all is model/WebAddress.h's rule, asked by the callers.
// Returns false when no browser could be started.
bool LaunchBrowser(const QString& address);

// Tests replace the process start: program and arguments as they would be started.
using LaunchHandler = std::function<bool(const QString& program, const QStringList& arguments)>;
void SetLaunchHandler(LaunchHandler handler);
