#include "store/StoreReporter.h"

static StoreReporter& Reporter() {
    static StoreReporter reporter;
    return reporter;
}

void SetStoreReporter(StoreReporter reporter) { Reporter() = std::move(reporter); }

void ReportStoreFailure(const QString& title, const QString& text) {
    // A copy: the message may run code that installs another reporter meanwhile.
    const StoreReporter reporter = Reporter();
    if (reporter) reporter(title, text);
}
