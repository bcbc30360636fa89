#pragma once

#include <QString>
#include <functional>

// The store tells the user of a failed data access through this one function: the program
// points it at its message box (no owner, OK only), tests at a recorder.
using StoreReporter = std::function<void(const QString& title, const QString& text)>;

void SetStoreReporter(StoreReporter reporter);
void ReportStoreFailure(const QString& title, const QString& text);
